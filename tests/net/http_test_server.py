#!/usr/bin/env python3
"""Loopback HTTP and HTTPS server for the HTTP client's tests.

Listens on 127.0.0.1 only, on ports the system picks, and prints one JSON line with them, then
serves until its standard input closes (the test process ends or closes the pipe).

Endpoints:
  /delay/<ms>     waits <ms> milliseconds, answers 200 "delay <ms>"
  /echo           answers 200 with "<METHOD> <path>", the request's header lines as received,
                  an empty line, then the request body bytes
  /status/<code>  answers <code> with the body "status <code>"
  /bytes/<n>      answers 200 with <n> bytes of "x"

With --tls, two HTTPS listeners are added, each with its own self-signed certificate made with the
openssl command: "https_ok" (certificate for IP 127.0.0.1, file "ca_ok") and "https_wrong_host"
(certificate for the name wrong-host.invalid, file "ca_wrong_host").
"""
import argparse
import http.server
import json
import os
import ssl
import subprocess
import sys
import tempfile
import threading
import time


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        pass

    def setup(self):
        super().setup()
        if hasattr(self.request, "do_handshake"):
            self.request.do_handshake()

    def do_GET(self):
        self.route()

    def do_POST(self):
        self.route()

    def route(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        parts = self.path.split("?")[0].strip("/").split("/")
        if parts[0] == "delay" and len(parts) == 2:
            time.sleep(int(parts[1]) / 1000.0)
            self.reply(200, ("delay " + parts[1]).encode())
        elif parts[0] == "echo":
            # Header values were decoded as ISO-8859-1, so encoding them back gives the bytes sent.
            lines = [(self.command + " " + self.path).encode("latin-1")]
            lines += [(k + ": " + v).encode("latin-1") for k, v in self.headers.items()]
            self.reply(200, b"\n".join(lines) + b"\n\n" + body)
        elif parts[0] == "status" and len(parts) == 2:
            code = int(parts[1])
            self.reply(code, ("status %d" % code).encode())
        elif parts[0] == "bytes" and len(parts) == 2:
            self.reply(200, b"x" * int(parts[1]))
        else:
            self.reply(404, b"no such endpoint")

    def reply(self, code, body):
        self.send_response(code)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, tls_context=None):
        super().__init__(("127.0.0.1", 0), Handler)
        self.tls_context = tls_context

    def get_request(self):
        sock, address = self.socket.accept()
        if self.tls_context:
            # The handshake runs in the handler's thread (Handler.setup), so a client that refuses
            # the certificate does not hold up the listener.
            sock = self.tls_context.wrap_socket(sock, server_side=True,
                                                do_handshake_on_connect=False)
        return sock, address

    def handle_error(self, request, client_address):
        pass  # refused handshakes and dropped connections are what some tests do


def make_certificate(folder, name, subject_alt_name):
    cert = os.path.join(folder, name + ".pem")
    key = os.path.join(folder, name + ".key")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                    "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2", "-subj",
                    "/CN=tovaro test " + name, "-addext", "subjectAltName=" + subject_alt_name,
                    "-keyout", key, "-out", cert],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return cert, key


def tls_context(cert, key):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    return context


def serve(server):
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tls", action="store_true")
    args = parser.parse_args()

    servers = {"http": Server()}
    info = {}
    folder = tempfile.mkdtemp(prefix="tovaro-http-test-")
    if args.tls:
        ok_cert, ok_key = make_certificate(folder, "ok", "IP:127.0.0.1")
        wrong_cert, wrong_key = make_certificate(folder, "wrong_host", "DNS:wrong-host.invalid")
        servers["https_ok"] = Server(tls_context(ok_cert, ok_key))
        servers["https_wrong_host"] = Server(tls_context(wrong_cert, wrong_key))
        info["ca_ok"] = ok_cert
        info["ca_wrong_host"] = wrong_cert
    for name, server in servers.items():
        info[name] = server.server_address[1]
        serve(server)
    print(json.dumps(info), flush=True)

    sys.stdin.read()  # until the test closes the pipe
    for server in servers.values():
        server.shutdown()
    for name in os.listdir(folder):
        os.remove(os.path.join(folder, name))
    os.rmdir(folder)


if __name__ == "__main__":
    main()
