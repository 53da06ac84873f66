#!/usr/bin/python3
"""A small web server on 127.0.0.1 for the HTTP transport's tests.

    http_test_server.py FOLDER [--tls] [--seconds N] [--requests N]

Prints "port N" once it listens. Every request it reads is appended to
FOLDER/requests.jsonl (method, path, headers as received, body). With --tls it
serves https with a self-signed certificate it makes in FOLDER/cert.pem.
It ends after SECONDS (30 unless given), after REQUESTS requests (200 unless
given), or on SIGTERM.

Paths: /text (200 "hello"), /empty (200, no body), /missing (404 with a body),
/bytes (200, the bytes 0..255), /to-file (a redirect to a file: address),
/huge (17 MiB), /trickle (20 bytes, one each 0.1 s), /silent (reads the request, never answers).
"""
import argparse
import http.server
import json
import os
import signal
import ssl
import subprocess
import sys
import threading
import time

stop = threading.Event()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def record(self, body):
        entry = {
            "method": self.command,
            "path": self.path,
            "headers": [[k, v] for k, v in self.headers.items()],
            "body": body.decode("utf-8", "replace"),
        }
        with self.server.lock:
            with open(os.path.join(self.server.folder, "requests.jsonl"), "a", encoding="utf-8") as f:
                f.write(json.dumps(entry) + "\n")
            self.server.count += 1
            if self.server.count >= self.server.limit:
                stop.set()

    def reply(self, status, body, content_type="text/plain"):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def handle_any(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length > 0 else b""
        self.record(body)
        path = self.path.split("?")[0]
        if path == "/silent":
            stop.wait(self.server.seconds)
            self.close_connection = True
        elif path == "/empty":
            self.reply(200, b"")
        elif path == "/missing":
            self.reply(404, b"the body of a missing page")
        elif path == "/to-file":
            self.send_response(302)
            self.send_header("Location", "file:///etc/hostname")
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif path == "/trickle":
            self.send_response(200)
            self.send_header("Content-Length", "20")
            self.end_headers()
            self.wfile.flush()
            for _ in range(20):
                if stop.wait(0.1):
                    break
                self.wfile.write(b"t")
                self.wfile.flush()
        elif path == "/huge":
            size = 17 * 1024 * 1024
            self.send_response(200)
            self.send_header("Content-Length", str(size))
            self.end_headers()
            chunk = b"x" * 65536
            try:
                for _ in range(size // len(chunk)):
                    self.wfile.write(chunk)
            except OSError:
                pass
        elif path == "/bytes":
            self.reply(200, bytes(range(256)), "application/octet-stream")
        else:
            self.reply(200, b"hello")

    do_GET = handle_any
    do_POST = handle_any


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--tls", action="store_true")
    parser.add_argument("--seconds", type=float, default=30)
    parser.add_argument("--requests", type=int, default=200)
    args = parser.parse_args()

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.folder = args.folder
    server.seconds = args.seconds
    server.limit = args.requests
    server.count = 0
    server.lock = threading.Lock()
    if args.tls:
        cert = os.path.join(args.folder, "cert.pem")
        key = os.path.join(args.folder, "key.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
                        "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                        "-keyout", key, "-out", cert], check=True, capture_output=True)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
        server.socket = context.wrap_socket(server.socket, server_side=True)

    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print("port %d" % server.server_address[1], flush=True)
    started = time.monotonic()
    while not stop.wait(0.1) and time.monotonic() - started < args.seconds:
        pass
    stop.set()
    server.shutdown()
    sys.exit(0)


if __name__ == "__main__":
    main()
