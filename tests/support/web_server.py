#!/usr/bin/env python3
"""The web tests' server on 127.0.0.1, and on ::1 at the same port where it is free (the port
printed first on standard output).

Serves the files of ROOT in the ways a web server answers, and misbehaves as servers do (stalls,
drips a body or headers, cuts, loops, sends interim answers without end, compresses unasked, in a
transfer coding, or behind a redirect with a long or compressed body), redirects to another name,
logs every request line and the agent to ROOT/requests.log, and stops when its standard input
closes, after 200 requests or after 120 seconds, whichever comes first. A stalled answer keeps its
connection for HOLD seconds at most. With CERT and KEY it speaks https.

  web_server.py ROOT [CERT KEY]
"""
import base64
import gzip
import http.server
import os
import socket
import ssl
import sys
import threading
import time

ROOT = sys.argv[1]
LOG_LOCK = threading.Lock()
COUNT = [0]
PROXY_AUTH = "Basic " + base64.b64encode(b"grain:secret").decode()
HOLD = 30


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

    def head(self, headers):
        self.send_response(200)
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()

    def hold(self):
        """Keeps the connection open and silent until the client hangs up (HOLD seconds at most)."""
        self.wfile.flush()
        self.connection.settimeout(HOLD)
        try:
            while self.connection.recv(65536):
                pass
        except OSError:
            pass
        self.close_connection = True

    def misbehave(self, kind, name):
        """The answers of servers that stall, drip, loop or compress; False for another kind."""
        if kind == "silent":
            self.hold()
        elif kind == "halfhead":
            self.wfile.write(b"HTTP/1.1 200 OK\r\nContent-Le")
            self.hold()
        elif kind == "halfclose":
            self.wfile.write(b"HTTP/1.1 200 OK\r\nContent-Le")
            self.close_connection = True
        elif kind == "headers":
            self.head([("Content-Length", str(len(self.file(name))))])
            self.hold()
        elif kind == "midbody":
            body = self.file(name)
            self.head([("Transfer-Encoding", "chunked")])
            self.wfile.write(b"%x\r\n%s" % (len(body), body[: len(body) // 2]))
            self.hold()
        elif kind == "longer":
            body = self.file(name)
            self.head([("Content-Length", str(len(body) + 100))])
            self.wfile.write(body)
            self.hold()
        elif kind == "drip":
            # A byte a second.
            body = self.file(name)
            self.head([("Content-Length", str(len(body)))])
            for i in range(min(len(body), HOLD)):
                if i:
                    time.sleep(1)
                self.wfile.write(body[i:i + 1])
                self.wfile.flush()
            self.close_connection = True
        elif kind == "headdrip":
            # A header line a second, the headers never ending.
            self.wfile.write(b"HTTP/1.1 200 OK\r\n")
            for i in range(HOLD):
                self.wfile.write(b"X-Drip-%d: %d\r\n" % (i, i))
                self.wfile.flush()
                time.sleep(1)
            self.close_connection = True
        elif kind == "continues":
            # Interim answers without end (up to 8 MB, or until the client hangs up).
            block = b"HTTP/1.1 100 Continue\r\n\r\n" * 1000
            for _ in range((8 << 20) // len(block)):
                self.wfile.write(block)
            self.close_connection = True
        elif kind == "huge":
            self.head([("Content-Length", str(1 << 40))])
            self.hold()
        elif kind == "late":
            time.sleep(1)
            self.answer(200, self.file(name))
        elif kind == "gzip":
            # Compressed unless the request asks for the body as it is.
            body = self.file(name)
            if "identity" in self.headers.get("Accept-Encoding", "gzip"):
                self.answer(200, body)
            else:
                self.answer(200, gzip.compress(body), [("Content-Encoding", "gzip")])
        elif kind == "tegzip":
            # Compressed as a transfer coding, which no request asks for.
            packed = gzip.compress(self.file(name))
            self.head([("Transfer-Encoding", "gzip, chunked")])
            self.wfile.write(b"%x\r\n%s\r\n0\r\n\r\n" % (len(packed), packed))
        elif kind == "teidentity":
            # In the identity transfer coding, which is none: the body until the connection closes.
            self.head([("Transfer-Encoding", "identity")])
            self.wfile.write(self.file(name))
            self.close_connection = True
        elif kind == "tegzipredirect":
            # A redirect whose own body, which the client drops, comes in gzip as a transfer coding.
            packed = gzip.compress(b"moved " * 1000)
            self.wfile.write(b"HTTP/1.1 302 Found\r\nLocation: /len/%s\r\nTransfer-Encoding: gzip, chunked\r\n\r\n"
                             % name.encode())
            self.wfile.write(b"%x\r\n%s\r\n0\r\n\r\n" % (len(packed), packed))
        elif kind == "cegzipredirect":
            # The same with gzip as the content's coding.
            self.answer(302, gzip.compress(b"moved " * 1000), [("Location", "/len/" + name), ("Content-Encoding", "gzip")])
        elif kind == "heavyredirect":
            # A redirect whose body of 4 GiB the client drops.
            size = 4 << 30
            self.send_response(302)
            self.send_header("Location", "/len/" + name)
            self.send_header("Content-Length", str(size))
            self.end_headers()
            block = bytes(1 << 20)
            for _ in range(size // len(block)):
                self.wfile.write(block)
        elif kind == "idn":
            # To the server's own port under a name of other letters than ASCII, as UTF-8 bytes.
            where = "http://b\u00fccher.test:%d/len/%s" % (self.server.server_address[1], name)
            self.wfile.write(b"HTTP/1.1 302 Found\r\nLocation: %s\r\nContent-Length: 0\r\n\r\n" % where.encode())
        elif kind == "to":
            # To the server's own port under another name, as a redirect.
            where = "http://%s:%d/len/four.bin" % (name, self.server.server_address[1])
            self.answer(302, b"", [("Location", where)])
        elif kind == "empty":
            self.answer(200, b"")
        elif kind == "loop":
            self.answer(302, b"", [("Location", "/loop/" + name)])
        elif kind == "ftp":
            self.answer(302, b"", [("Location", "ftp://127.0.0.1/" + name)])
        elif kind == "bighead":
            self.answer(200, self.file(name), [("X-Filler-%d" % i, "g" * 1000) for i in range(400)])
        else:
            return False
        return True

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
            if self.misbehave(kind, name):
                return
            if kind == "noauth":
                # The file, unless credentials came with the request.
                if self.headers.get("Authorization") is not None:
                    return self.answer(400, b"credentials came")
                return self.answer(200, self.file(name))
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


class Server4(http.server.ThreadingHTTPServer):
    # Room for a hundred clients that connect at once: beyond the queue a connection waits a second
    # for the system to try again.
    request_queue_size = 128


class Server6(Server4):
    address_family = socket.AF_INET6


server = Server4(("127.0.0.1", 0), Handler)
servers = [server]
try:
    servers.append(Server6(("::1", server.server_address[1]), Handler))
except OSError:
    pass
for each in servers:
    each.daemon_threads = True
    if len(sys.argv) > 3:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[2], sys.argv[3])
        each.socket = context.wrap_socket(each.socket, server_side=True)
print(server.server_address[1], flush=True)
threading.Timer(120, stop).start()
for each in servers:
    threading.Thread(target=each.serve_forever, daemon=True).start()
sys.stdin.read()
stop()
