#!/usr/bin/env python3
"""The web tests' server on 127.0.0.1 (a free port, printed first on standard output).

Serves the files of ROOT in the ways a web server answers, logs every request line and the agent to
ROOT/requests.log, and stops when its standard input closes, after 200 requests or after 120
seconds, whichever comes first. With CERT and KEY it speaks https.

  web_server.py ROOT [CERT KEY]
"""
import base64
import http.server
import os
import ssl
import sys
import threading

ROOT = sys.argv[1]
LOG_LOCK = threading.Lock()
COUNT = [0]
PROXY_AUTH = "Basic " + base64.b64encode(b"grain:secret").decode()


def stop():
    os._exit(0)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, code, body, headers=()):
        self.send_response(code)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def file(self, name):
        with open(os.path.join(ROOT, os.path.basename(name)), "rb") as f:
            return f.read()

    def do_GET(self):
        with LOG_LOCK:
            COUNT[0] += 1
            with open(os.path.join(ROOT, "requests.log"), "a") as log:
                log.write("%s %s\n" % (self.path, self.headers.get("User-Agent", "")))
            if COUNT[0] >= 200:
                threading.Timer(0.5, stop).start()
        path = self.path
        if path.startswith("http://"):
            # Asked as a proxy: the absolute address, with the proxy's credentials.
            if self.headers.get("Proxy-Authorization") != PROXY_AUTH:
                return self.answer(407, b"who are you", [("Proxy-Authenticate", 'Basic realm="grain"')])
            path = "/" + path.split("/", 3)[3]
        parts = path.split("/")
        kind, name = (parts[1], parts[2]) if len(parts) > 2 else (parts[1], "")
        try:
            if kind == "len":
                return self.answer(200, self.file(name), [("Content-Type", "image/x")])
            if kind == "close":
                body = self.file(name)
                self.send_response(200)
                self.send_header("Connection", "close")
                self.end_headers()
                self.wfile.write(body)
                self.close_connection = True
                return
            if kind == "chunked":
                body = self.file(name)
                self.send_response(200)
                self.send_header("Transfer-Encoding", "chunked")
                self.end_headers()
                for i in range(0, len(body), 1000):
                    piece = body[i:i + 1000]
                    self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
                self.wfile.write(b"0\r\n\r\n")
                return
            if kind == "redirect":
                return self.answer(302, b"", [("Location", "/len/" + name)])
            if kind == "cut":
                body = self.file(name)
                self.send_response(200)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body[: len(body) // 2])
                self.close_connection = True
                return
            if kind == "big":
                # 256 MiB announced; the client is expected to hang up long before.
                size = 256 << 20
                self.send_response(200)
                self.send_header("Content-Length", str(size))
                self.end_headers()
                block = self.file(name).ljust(65536, b"\0")[:65536]
                sent = 0
                while sent < size:
                    self.wfile.write(block)
                    sent += len(block)
                return
        except (BrokenPipeError, ConnectionResetError):
            self.close_connection = True
            return
        except OSError:
            pass
        self.answer(404, b"<html><body>Not found</body></html>", [("Content-Type", "text/html")])


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
if len(sys.argv) > 3:
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[2], sys.argv[3])
    server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
threading.Timer(120, stop).start()
threading.Thread(target=server.serve_forever, daemon=True).start()
sys.stdin.read()
stop()
