#include "platform/curl_proxy.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <utility>

namespace bolta {
namespace {

TEST(ProxyUri, spells_out_the_scheme_and_port_libcurl_would_use_and_keeps_what_it_cannot_read) {
  const std::pair<const char*, const char*> cases[] = {
      // proxy name, URI
      {"127.0.0.1:3128", "http://127.0.0.1:3128/"},
      {"proxy.example/:", "http://proxy.example:1080/:"},  // no port: libcurl's proxy default
      {"https://proxy.example", "https://proxy.example:443/"},
      {"user:secret@proxy.example:8080", "http://user:secret@proxy.example:8080/"},
      {"socks5://[::1]:9050", "socks5://[::1]:9050/"},
      {"proxy.example:", "proxy.example:"},  // the port left empty: libcurl refuses it too
  };
  for (const auto& [name, uri] : cases) EXPECT_EQ(ProxyUri(name), uri) << name;
}

TEST(EnvironmentProxyRoutes, reads_the_variables_as_libcurl_does) {
  // The variables set, the routes they give.
  const std::pair<std::map<std::string, std::string>, std::optional<ProxyRoutes>> cases[] = {
      {{}, std::nullopt},
      {{{"HTTP_PROXY", "p:1"}, {"no_proxy", "a"}}, std::nullopt},  // capitals: not for http
      {{{"http_proxy", "p:1"},
        {"HTTPS_PROXY", "https://q:2"},
        {"no_proxy", " a.jp, .b,,10.0.0.0/8"}},
       ProxyRoutes{"http://p:1/", "https://q:2/", {"a.jp", ".b", "10.0.0.0/8"}}},
      {{{"ALL_PROXY", "p:1"}, {"https_proxy", ""}}, ProxyRoutes{"http://p:1/", "", {}}},
      {{{"all_proxy", "p:1"}, {"NO_PROXY", "*"}}, ProxyRoutes{}},
  };
  const auto fields = [](const std::optional<ProxyRoutes>& r) {
    return r ? std::optional(std::tuple(r->http, r->https, r->bypass)) : std::nullopt;
  };
  for (const auto& [env, expected] : cases) {
    const auto routes = EnvironmentProxyRoutes([&variables = env](const char* name) {
      const auto found = variables.find(name);
      return found == variables.end() ? nullptr : found->second.c_str();
    });
    EXPECT_EQ(fields(routes), fields(expected));
  }
}

}  // namespace
}  // namespace bolta
