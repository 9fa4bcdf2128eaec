#include "platform/curl_proxy.h"

#include <gtest/gtest.h>

namespace bolta {
namespace {

TEST(ProxyUri, spells_out_the_scheme_and_port_libcurl_would_use_and_keeps_what_it_cannot_read) {
  const struct {
    const char* name;
    const char* uri;
  } cases[] = {
      {"127.0.0.1:3128", "http://127.0.0.1:3128/"},
      {"proxy.example/:", "http://proxy.example:1080/:"},  // no port: libcurl's proxy default
      {"https://proxy.example", "https://proxy.example:443/"},
      {"user:secret@proxy.example:8080", "http://user:secret@proxy.example:8080/"},
      {"socks5://[::1]:9050", "socks5://[::1]:9050/"},
      {"proxy.example:", "proxy.example:"},  // the port left empty: libcurl refuses it too
  };
  for (const auto& c : cases) EXPECT_EQ(ProxyUri(c.name), c.uri) << c.name;
}

}  // namespace
}  // namespace bolta
