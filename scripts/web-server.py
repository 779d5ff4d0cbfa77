#!/usr/bin/env python3
"""Serves the browser build on 127.0.0.1: python3 scripts/web-server.py PORT FOLDER

Each file goes out as the browser asks for it: the brotli copy beside it (name.br) when the request
accepts br, else the gzip copy (name.gz) when it accepts gzip, else the file itself; with its own
content type (application/wasm for the module, which streaming compilation requires) and the
Content-Encoding of what was sent. Every answer is revalidated (no-cache): the service worker keeps
the site for offline play, and a new build must be seen at the next start.
"""
import email.utils
import http.server
import os
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".png": "image/png",
}


def accepted(header):
    """The encodings a request accepts (q=0 refuses one)."""
    out = set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        q = 1.0
        for p in params.split(";"):
            k, _, v = p.strip().partition("=")
            if k == "q":
                try:
                    q = float(v)
                except ValueError:
                    q = 0.0
        if name and q > 0:
            out.add(name.strip().lower())
    return out


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    root = "."

    def log_message(self, fmt, *args):  # quiet: tests and benchmarks read their own output
        pass

    def resolve(self):
        path = self.path.split("?", 1)[0].split("#", 1)[0]
        if path.endswith("/"):
            path += "index.html"
        parts = [p for p in path.split("/") if p not in ("", ".")]
        if any(p == ".." for p in parts):
            return None
        full = os.path.join(self.root, *parts)
        return full if os.path.isfile(full) else None

    def answer(self, body):
        full = self.resolve()
        if not full:
            self.send_response(404)
            self.send_header("Content-Type", "text/plain")
            self.send_header("Content-Length", "10")
            self.end_headers()
            if body:
                self.wfile.write(b"not found\n")
            return
        ext = os.path.splitext(full)[1].lower()
        encodings = accepted(self.headers.get("Accept-Encoding"))
        sent, encoding = full, None
        for name, suffix in (("br", ".br"), ("gzip", ".gz")):
            if name in encodings and os.path.isfile(full + suffix):
                sent, encoding = full + suffix, name
                break
        stat = os.stat(sent)
        etag = '"%x-%x%s"' % (int(stat.st_mtime_ns), stat.st_size, "-" + encoding if encoding else "")
        if self.headers.get("If-None-Match") == etag:
            self.send_response(304)
            self.send_header("ETag", etag)
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(ext, "application/octet-stream"))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("Cache-Control", "no-cache")
        self.send_header("ETag", etag)
        self.send_header("Last-Modified", email.utils.formatdate(stat.st_mtime, usegmt=True))
        self.end_headers()
        if body:
            with open(sent, "rb") as f:
                while chunk := f.read(65536):
                    self.wfile.write(chunk)

    def do_GET(self):
        try:
            self.answer(True)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def do_HEAD(self):
        self.answer(False)


def main():
    if len(sys.argv) != 3:
        print("usage: web-server.py PORT FOLDER", file=sys.stderr)
        return 2
    Handler.root = os.path.abspath(sys.argv[2])
    server = http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[1])), Handler)
    server.daemon_threads = True
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
