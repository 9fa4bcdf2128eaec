"""The real HTTP layer (the probe) against loopback servers of our own and a real proxy.
  test_net.py PROBE GROUP   (runs the tests whose names begin with test_GROUP)"""
import gzip
import os
import socket
import socketserver
import ssl
import subprocess
import sys
import threading
import time
from types import SimpleNamespace

import pytest
import trustme

PROBE = sys.argv[1]
# Endings of both kinds, a CR inside a line and no final LF: still the three keys.
SETTING = "BBS_TITLE=Test\r board\r\nBBS_TITLE_PICTURE=./ba.gif\nBBS_BG_PICTURE=../bg.gif"
TITLE, OLD = "Test board", "old title"  # SETTING's; the probe's stale one: no body came
FAILED = "fetch failed"
LIMITS = (30000, 60000, 0)  # no progress, whole transfer (ms), waits: far beyond a loaded machine's
# Talking to loopback servers must not depend on the machine's proxy.
CLEAN = {k: v for k, v in os.environ.items() if not k.lower().endswith("_proxy")}


def response(body, status="200 OK"):
    return f"HTTP/1.0 {status}\r\nContent-Type: text/plain\r\n\r\n{body}".encode("latin-1")


SERVES = response(SETTING)


def redirect(to):
    moved = f"HTTP/1.0 302 Found\r\nLocation: {to}\r\n\r\n".encode()
    return lambda head, sock: sock.sendall(moved if head.startswith(b"GET /news/") else SERVES)


def hold(first, chunk=b"", count=0, pause=0):
    """Sends `first`, then `chunk` `count` times or else waits 10 s for the client to hang up:
    true if the client left first."""
    def handler(head, sock):
        try:
            sock.sendall(first)
            for _ in range(count):
                time.sleep(pause)
                sock.sendall(chunk)
            return count == 0 and sock.recv(1) == b""
        except OSError:  # a send refused, or a wait run out (TimeoutError)
            return count > 0
    return handler


class Server(socketserver.ThreadingTCPServer):
    """On an ephemeral loopback port: keeps each request head and sends `answer`, or lets it reply
    and keeps what it returns in `left`. Every socket wait is bounded."""

    def __init__(self, answer, tls=None):
        super().__init__(("127.0.0.1", 0), None)
        self.answer = answer if callable(answer) else lambda head, sock: sock.sendall(answer)
        self.heads, self.left = [], None
        if tls:  # the handshake on accepting: a client that does not trust it is not served
            self.socket = tls.wrap_socket(self.socket, server_side=True)
        self.address = f"127.0.0.1:{self.server_address[1]}"
        threading.Thread(target=self.serve_forever, args=(0.05,)).start()

    def finish_request(self, sock, address):
        sock.settimeout(10)
        head = b""
        while b"\r\n\r\n" not in head and (chunk := sock.recv(4096)):
            head += chunk
        self.heads.append(head.decode("latin-1"))
        if head.endswith(b"\r\n\r\n"):
            self.left = self.answer(head, sock)

    def stop(self):
        self.shutdown()
        self.server_close()  # waits for the handlers


@pytest.fixture
def serve():
    servers = []
    yield lambda *args: servers.append(Server(*args)) or servers[-1]
    for server in servers:
        server.stop()


def wait_for(done, seconds):
    end = time.monotonic() + seconds
    while not done() and time.monotonic() < end:
        time.sleep(0.01)


def listens(port):
    with socket.socket() as sock:
        return sock.connect_ex(("127.0.0.1", port)) == 0


def unused_port():
    with socket.socket() as sock:
        sock.bind(("127.0.0.1", 0))
        return sock.getsockname()[1]


def probe(*args, env=None, early=None):
    """The probe's lines; `early` runs while an early retrieval waits for the view's."""
    command = [str(arg).encode("latin-1") for arg in (PROBE, *args)]
    with subprocess.Popen(command, env={**CLEAN, **(env or {})}, stdin=subprocess.PIPE,
                          stdout=subprocess.PIPE) as process:
        if early:
            early()
        out = process.communicate(b"\n")[0]  # the probe ends itself within 90 s
    assert process.returncode == 0  # a sanitizer's finding too
    return out.decode("latin-1").splitlines()


def fetch(host, board="news", proxy=(0, "", ""), env=None, ca="", limits=LIMITS, early=None):
    """One retrieval of the thread's board at `host`."""
    lines = probe("fetch", f"http://{host}/test/read.cgi/{board}/1234567890/", *proxy, ca,
                  *limits, "early" if early else "live", env=env, early=early)
    return SimpleNamespace(lines=lines, title=lines[-2].removeprefix("title "),
                           told=[line[5:] for line in lines if line.startswith("told ")],
                           log=[line for line in lines if line.startswith(("page ", "session "))])


def ending(page):
    """The page and the session let go: after a message page, before the signboard."""
    return (["session released", "page signboard"] if page == "signboard"
            else [f"page {page}", "session released"])


def told_once(told, host, after, words):
    """One line for the failed fetch of `host`'s SETTING.TXT, with `words` after the address."""
    address = f"cannot fetch http://{host}/news/SETTING.TXT{after}"
    return len(told) == 1 and told[0].startswith(address) and words in told[0][len(address):]


@pytest.mark.parametrize("use, host, board, target, variable", [
    (2, "localhost", "news", "http://localhost/news/SETTING.TXT", None),  # any USE_PROXY but 0
    (1, "localhost", "news", "http://localhost/news/SETTING.TXT", "no_proxy"),  # not for it
    (0, None, "news", "/news/SETTING.TXT", None),  # None: the server; past the stored proxy
    (0, "localhost:81", "b", "http://localhost:81/b/SETTING.TXT", "http_proxy"),
    (0, None, "", "/SETTING.TXT", None),
    (0, None, "-_~.!$&'()*+,;=:@ #?\"<>\\^`{|}\x94\xc2%4%41",
     "/-_~.!$&'()*+,;=:@%20%23%3F%22%3C%3E%5C%5E%60%7B%7C%7D%94%C2%254%41/SETTING.TXT", None),
    (0, None, "..", "/../SETTING.TXT", None),
    (1, "127.0.0.1:0", "news", None, None),  # a name that is none (more in fuzz.http_target)
])
def test_request_reaches_the_server_or_the_proxy_as_formed_or_no_one(
        serve, use, host, board, target, variable):
    server, proxy = serve(SERVES), serve(SERVES)
    host = host or server.address
    env = {variable: "*" if variable == "no_proxy" else f"http://{proxy.address}"}
    run = fetch(host, board, (use, *proxy.server_address), env if variable else None)
    sent = [f"GET {target} HTTP/1.0\r\nHost: {host}\r\nAccept: text/*\r\n"
            "User-Agent: Porvestra/1.00 (Bolta/2.00)\r\n\r\n"] if target else []
    proxied = use != 0 or variable == "http_proxy"
    assert (proxy.heads, server.heads) == ((sent, []) if proxied else ([], sent))
    assert run.log == ending("signboard" if target else FAILED)
    assert len(run.told) == (0 if target else 1)


def test_request_through_a_proxy_without_a_name_or_gone_fails(serve):
    server, gone = serve(SERVES), unused_port()
    assert fetch(server.address, proxy=(1, "", "")).log == ending(FAILED)  # a lone ":"
    told = fetch(server.address, proxy=(1, "127.0.0.1", gone)).told
    assert told_once(told, server.address, f" through the proxy 127.0.0.1:{gone}: ",
                     "Connection refused"), told
    assert server.heads == []


GZIP = b"HTTP/1.0 200 OK\r\nContent-Encoding: gzip\r\n\r\n"
SLOW, SHORT, GIVEN_UP = (1000, 60000, 0), (30000, 2000, 0), (30000, 60000, 3)


@pytest.mark.parametrize("case, answer, page, title, told, limits", [
    ("gzip body, unasked", GZIP + gzip.compress(SETTING.encode()), "signboard", TITLE, None, None),
    ("error status with a page", response("<html>Not Found</html>\n", "404 Not Found"),
     "parse failed", "", "the server answered HTTP/1.0 404 Not Found", None),
    ("a title but no pictures", response(f"BBS_TITLE={TITLE}\n"), "parse failed", TITLE, None,
     None),
    ("redirect to another path", redirect("/moved/SETTING.TXT"), "signboard", TITLE, None, None),
    ("redirects without end", redirect("/news/a/SETTING.TXT"), FAILED, OLD, "redirects", None),
    ("redirect to a file", redirect("file:///etc/os-release"), FAILED, OLD, "file", None),
    ("body that does not decode", GZIP + SETTING.encode(), FAILED, "", "unencoding", None),
    ("refused connection", None, FAILED, OLD, "Connection refused", None),
    ("break after the keys", b"HTTP/1.0 200 OK\r\nContent-Length: 1000\r\n\r\n" + SETTING.encode(),
     FAILED, TITLE, "remaining", None),
    ("stall after the first line", hold(response(f"BBS_TITLE={TITLE}\n")), FAILED, TITLE,
     "too slow", SLOW),
    ("silence after the request", hold(b""), FAILED, OLD, "too slow", SLOW),
    ("trickle that never ends", hold(response(""), b"x", 100, 0.1), FAILED, "", "timed out",
     SHORT),
    ("body without end", hold(response(""), b"x" * 4096, 2500), FAILED, "", "larger than 1 MiB",
     None),
    ("given up while it waits: at once, untold", hold(b""), FAILED, OLD, None, GIVEN_UP),
])
def test_outcome_shows_its_page_with_the_session_closed_by_its_limits(
        serve, case, answer, page, title, told, limits):
    server = serve(answer) if answer else None
    host = server.address if server else f"127.0.0.1:{unused_port()}"
    run = fetch(host, limits=limits or LIMITS)
    assert (run.log, run.title) == (ending(page), title)
    assert told_once(run.told, host, ": ", told) if told else run.told == [], run.told
    if server:
        server.stop()
        assert server.left is not False, "the client's limits ended it"


@pytest.fixture(scope="module")
def tinyproxy(tmp_path_factory):
    """A real proxy on loopback, logging the tunnels it opens."""
    folder, port = tmp_path_factory.mktemp("tinyproxy"), unused_port()
    (folder / "conf").write_text(f"Port {port}\nListen 127.0.0.1\nAllow 127.0.0.1\n"
                                 f'LogLevel Connect\nLogFile "{folder}/log"\n')
    with subprocess.Popen(["tinyproxy", "-d", "-c", folder / "conf"]) as process:
        try:  # a loaded machine may take long to start it
            wait_for(lambda: listens(port) or process.poll() is not None, 60)
            assert process.poll() is None and listens(port), "no tinyproxy"
            yield port, folder / "log"
        finally:
            process.kill()


@pytest.mark.parametrize("proxied", [False, True])
@pytest.mark.parametrize("trusted", [True, False])
def test_https_board_shows_directly_or_through_a_real_proxy_if_trusted(
        serve, tinyproxy, tmp_path, proxied, trusted):
    authority, tls = trustme.CA(), ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    authority.issue_cert("127.0.0.1").configure_cert(tls)
    authority.cert_pem.write_to_path(tmp_path / "ca.pem")
    secure = serve(SERVES, tls)
    plain = serve(redirect(f"https://{secure.address}/news/SETTING.TXT"))
    port, log = tinyproxy
    # Untrusted: the system's authorities, which do not know ours.
    run = fetch(plain.address, proxy=(int(proxied), "127.0.0.1", port),
                ca=tmp_path / "ca.pem" if trusted else "")
    assert run.log == ending("signboard" if trusted else FAILED)
    assert run.title == (TITLE if trusted else OLD)
    # The proxy relays the plain request and then the tunnel.
    assert ("tinyproxy" in plain.heads[-1]) == proxied
    assert (f"CONNECT {secure.address} " in log.read_text()) == proxied


def test_early_request_is_the_one_the_view_would_make_and_answers_it(serve):
    server = serve(response("BBS_TITLE=T\nBBS_TITLE_PICTURE=http://p/t.png\n"
                            "BBS_BG_PICTURE=http://p/b.gif\n"))
    live = fetch(server.address)

    def before_the_view_asks():
        wait_for(lambda: len(server.heads) == 2, 5)
        assert server.heads[1:] == server.heads[:1]  # byte for byte

    assert fetch(server.address, early=before_the_view_asks).lines == live.lines
    assert len(server.heads) == 2  # and only then


WAITING = (30000, 60000, 100)  # the view waits half a second or more


def test_early_failure_is_told_once_where_the_view_meets_it_and_a_wait_can_end_it(serve):
    mute = serve(b"")  # hangs up without an answer
    run = fetch(mute.address, limits=WAITING, early=lambda: None)
    assert run.log == ending(FAILED) and len(run.told) == 1, run.told
    assert mute.address in run.told[0]
    # The view's wait gives the fetch up, and so does the early run: no wait on the server.
    started = time.monotonic()
    run = fetch(serve(hold(b"")).address, limits=WAITING, early=lambda: None)
    assert (run.log, run.told) == (ending(FAILED), [])
    assert time.monotonic() - started < 5


def test_proxy_uri_spells_out_the_scheme_and_port_libcurl_would_use():
    uris = {
        "127.0.0.1:3128": "http://127.0.0.1:3128/",
        "proxy.example/:": "http://proxy.example:1080/:",  # no port: libcurl's proxy default
        "https://proxy.example": "https://proxy.example:443/",
        "user:secret@proxy.example:8080": "http://user:secret@proxy.example:8080/",
        "socks5://[::1]:9050": "socks5://[::1]:9050/",
        "proxy.example:": "proxy.example:",  # the port left empty: libcurl refuses it too
    }
    assert probe("proxy-uri", *uris) == list(uris.values())


@pytest.mark.parametrize("env, routes", [  # routes: http|https|bypass,
    ({}, "none"),
    ({"HTTP_PROXY": "p:1", "no_proxy": "a"}, "none"),  # capitals: not for http
    ({"http_proxy": "p:1", "HTTPS_PROXY": "https://q:2", "no_proxy": " a.jp, .b,,10.0.0.0/8"},
     "http://p:1/|https://q:2/|a.jp,.b,10.0.0.0/8,"),
    ({"ALL_PROXY": "p:1", "https_proxy": ""}, "http://p:1/||"),
    ({"all_proxy": "p:1", "NO_PROXY": "*"}, "||"),
])
def test_proxy_routes_from_the_environment_as_libcurl_reads_them(env, routes):
    assert probe("routes", env=env) == [routes]


if __name__ == "__main__":
    sys.exit(pytest.main([__file__, "-q", "-p", "no:cacheprovider", "-k", f"test_{sys.argv[2]}",
                          *sys.argv[3:]]))
