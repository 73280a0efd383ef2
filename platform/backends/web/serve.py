#!/usr/bin/python3
"""Serves the page's output folder (make_site.py) as a static host should, with Python's standard
library only.

usage: serve.py FOLDER [--port P] [--host ADDR]

Only the files of FOLDER itself are served: regular files with plain names (no folders, no
listings, no links, no hidden files, nothing outside). For each file:
  - the copy compressed ahead (FILE.br, FILE.gz) that the browser takes, brotli first, with
    Content-Encoding and Vary: Accept-Encoding; the file itself otherwise;
  - an ETag of the bytes sent (each encoding its own), and 304 to an If-None-Match that has it;
  - Cache-Control: a year and immutable for names that carry their content's hash
    (NAME.HASH.EXT), no-cache (always revalidated) for the rest: index.html, sw.js, the manifest;
  - the type by extension (application/wasm for the program, which browsers compile as it
    streams in only with that type)."""

import argparse
import hashlib
import os
import re
import socket
import stat
import sys
import threading
from http import HTTPStatus
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import unquote, urlsplit

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".svg": "image/svg+xml",
    ".png": "image/png",
    ".woff2": "font/woff2",
    ".txt": "text/plain; charset=utf-8",
}
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))  # in the order preferred
NAME = re.compile(r"^[A-Za-z0-9_-][A-Za-z0-9_.-]*$")
HASHED = re.compile(r"^[A-Za-z0-9_-]+\.[0-9a-f]{8,64}\.[A-Za-z0-9]+$")
IMMUTABLE = "public, max-age=31536000, immutable"
REVALIDATE = "no-cache"


def accepted(header):
    """The content codings an Accept-Encoding header takes (q > 0), lower case."""
    taken, refused, star = set(), set(), False
    for part in (header or "").split(","):
        fields = [f.strip() for f in part.split(";")]
        coding = fields[0].lower()
        if not coding:
            continue
        q = 1.0
        for f in fields[1:]:
            if f.lower().startswith("q="):
                try:
                    q = float(f[2:])
                except ValueError:
                    q = 0.0
        if coding == "*":
            star = q > 0
        elif q > 0:
            taken.add(coding)
        else:
            refused.add(coding)
    if star:
        taken |= {c for c, _ in ENCODINGS if c not in refused}
    return taken


def regular_file(path):
    """The file's stat when `path` is a regular file and not a link, else None."""
    try:
        st = os.lstat(path)
    except OSError:
        return None
    return st if stat.S_ISREG(st.st_mode) else None


class Files:
    """The folder's files, their bytes and tags read once per version of each (size, mtime)."""

    def __init__(self, folder):
        self.folder = os.path.realpath(folder)
        self.lock = threading.Lock()
        self.kept = {}

    def read(self, name):
        """(bytes, etag) of a regular file of the folder, or None."""
        path = os.path.join(self.folder, name)
        st = regular_file(path)
        if st is None:
            return None
        key = (name, st.st_size, st.st_mtime_ns)
        with self.lock:
            if key in self.kept:
                return self.kept[key]
        try:
            with open(path, "rb") as f:
                data = f.read()
        except OSError:
            return None
        entry = (data, '"%s"' % hashlib.sha256(data).hexdigest()[:32])
        with self.lock:
            self.kept = {k: v for k, v in self.kept.items() if k[0] != name}
            self.kept[key] = entry
        return entry


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    files = None  # set per server
    quiet = False

    def version_string(self):
        return "spireleap-page"

    def log_message(self, format, *args):
        if not self.quiet:
            sys.stderr.write("%s %s\n" % (self.address_string(), format % args))

    def do_GET(self):
        self.answer(body=True)

    def do_HEAD(self):
        self.answer(body=False)

    def refuse(self, code, text):
        body = (text + "\n").encode()
        self.send_response(code)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        if code == HTTPStatus.METHOD_NOT_ALLOWED:
            self.send_header("Allow", "GET, HEAD")
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def answer(self, body):
        path = unquote(urlsplit(self.path).path)
        name = path[1:] if path.startswith("/") else ""
        if name == "":
            name = "index.html"
        ext = os.path.splitext(name)[1]
        # Plain names of the folder itself; the compressed copies are not files of the page.
        if not NAME.match(name) or ext in (".br", ".gz") or ext not in TYPES:
            return self.refuse(HTTPStatus.NOT_FOUND, "not found")
        plain = self.files.read(name)
        if plain is None:
            return self.refuse(HTTPStatus.NOT_FOUND, "not found")
        data, etag = plain
        encoding = None
        taken = accepted(self.headers.get("Accept-Encoding"))
        for coding, suffix in ENCODINGS:
            if coding in taken:
                packed = self.files.read(name + suffix)
                if packed is not None:
                    (data, etag), encoding = packed, coding
                    break
        headers = [("Content-Type", TYPES[ext]),
                   ("Cache-Control", IMMUTABLE if HASHED.match(name) else REVALIDATE),
                   ("ETag", etag), ("Vary", "Accept-Encoding"), ("X-Content-Type-Options", "nosniff")]
        if encoding:
            headers.append(("Content-Encoding", encoding))
        wanted = self.headers.get("If-None-Match")
        if wanted and (wanted.strip() == "*" or etag in [t.strip().removeprefix("W/") for t in wanted.split(",")]):
            self.send_response(HTTPStatus.NOT_MODIFIED)
            for k, v in headers:
                if k != "Content-Type":
                    self.send_header(k, v)
            self.end_headers()
            return
        self.send_response(HTTPStatus.OK)
        for k, v in headers:
            self.send_header(k, v)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if body:
            self.wfile.write(data)

    def __getattr__(self, attr):
        # Any other method (POST, PUT, ...) is refused the same way.
        if attr.startswith("do_"):
            return lambda: self.refuse(HTTPStatus.METHOD_NOT_ALLOWED, "only GET and HEAD")
        raise AttributeError(attr)


class PageServer(ThreadingHTTPServer):
    """Keeps the connections it serves, so that closing it closes them too (a browser keeps
    its connections open for more requests)."""
    daemon_threads = True

    def __init__(self, *args, **kwargs):
        self.connections = set()
        self.connections_lock = threading.Lock()
        super().__init__(*args, **kwargs)

    def process_request(self, request, client_address):
        with self.connections_lock:
            self.connections.add(request)
        super().process_request(request, client_address)

    def shutdown_request(self, request):
        with self.connections_lock:
            self.connections.discard(request)
        super().shutdown_request(request)

    def server_close(self):
        super().server_close()
        with self.connections_lock:
            open_now = list(self.connections)
        for connection in open_now:
            try:
                connection.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass


def make_server(folder, host="127.0.0.1", port=0, quiet=False):
    """A threading server for `folder` (not started); port 0 takes a free one."""
    handler = type("PageHandler", (Handler,), {"files": Files(folder), "quiet": quiet})
    return PageServer((host, port), handler)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--host", default="127.0.0.1")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.folder, "index.html")):
        raise SystemExit("serve.py: %s holds no index.html (is the page built?)" % args.folder)
    try:
        server = make_server(args.folder, args.host, args.port)
    except OSError as e:
        raise SystemExit("serve.py: cannot listen on %s:%d: %s" % (args.host, args.port, e.strerror))
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
