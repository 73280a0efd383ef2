#!/usr/bin/python3
"""The page's server (platform/backends/web/serve.py) answers as a static host should: only the folder's
own files, the compressed copy the browser takes, tags and revalidation, and how long each file
may be kept."""

import gzip
import http.client
import os
import shutil
import sys
import tempfile
import threading
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "platform", "backends", "web"))
import serve  # noqa: E402

PAGE = b"<!doctype html><title>page</title>" + b" " * 200
GZ_PAGE = gzip.compress(PAGE, mtime=0)
PROGRAM = b"\0asm" + bytes(range(256)) * 8
HASHED_JS = "spireleap.0123456789ab.js"


class Site(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.outside = tempfile.mkdtemp(prefix="serve-outside-")
        with open(os.path.join(cls.outside, "secret.txt"), "w") as f:
            f.write("not the page's")
        cls.folder = tempfile.mkdtemp(prefix="serve-site-")
        files = {"index.html": PAGE, "index.html.br": b"BR-PAGE", "index.html.gz": GZ_PAGE,
                 HASHED_JS: b"var a = 1;" * 50, HASHED_JS + ".gz": gzip.compress(b"var a = 1;" * 50),
                 "spireleap.0123456789ab.wasm": PROGRAM, "sw.js": b"// worker", ".hidden.txt": b"hidden"}
        for name, data in files.items():
            with open(os.path.join(cls.folder, name), "wb") as f:
                f.write(data)
        os.mkdir(os.path.join(cls.folder, "sub"))
        with open(os.path.join(cls.folder, "sub", "index.html"), "wb") as f:
            f.write(PAGE)
        os.symlink(os.path.join(cls.outside, "secret.txt"), os.path.join(cls.folder, "link.txt"))
        cls.server = serve.make_server(cls.folder, quiet=True)
        cls.thread = threading.Thread(target=cls.server.serve_forever, daemon=True)
        cls.thread.start()

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        cls.server.server_close()
        shutil.rmtree(cls.folder)
        shutil.rmtree(cls.outside)

    def get(self, path, method="GET", **headers):
        conn = http.client.HTTPConnection("127.0.0.1", self.server.server_address[1], timeout=10)
        try:
            conn.request(method, path, headers=headers)
            r = conn.getresponse()
            return r.status, {k.lower(): v for k, v in r.getheaders()}, r.read()
        finally:
            conn.close()

    def test_only_the_folders_own_files(self):
        cases = [
            ("/", 200), ("/index.html", 200), ("/sw.js", 200), ("/" + HASHED_JS, 200),
            ("/sub/index.html", 404),        # no folders
            ("/sub/", 404), ("/sub", 404),   # no listings
            ("/link.txt", 404),              # a link, here leading out
            ("/../secret.txt", 404), ("/%2e%2e/secret.txt", 404), ("/..%2fsecret.txt", 404),
            ("/.hidden.txt", 404),
            ("/index.html.br", 404), ("/" + HASHED_JS + ".gz", 404),  # encodings, not files
            ("/missing.js", 404), ("/index.html?v=2", 200),
        ]
        for path, code in cases:
            with self.subTest(path=path):
                status, _, body = self.get(path)
                self.assertEqual(status, code)
                if code == 404:
                    self.assertNotIn(b"not the page's", body)

    def test_sends_the_compressed_copy_the_browser_takes(self):
        cases = [
            ("gzip, deflate, br", "br", b"BR-PAGE"),
            ("br;q=0, gzip", "gzip", GZ_PAGE),
            ("gzip;q=0.5, br;q=0.1", "br", b"BR-PAGE"),  # any br taken is preferred: it is smaller
            ("*", "br", b"BR-PAGE"),
            ("*, br;q=0", "gzip", GZ_PAGE),
            ("identity", None, PAGE),
            ("", None, PAGE),
        ]
        for accept, coding, body in cases:
            with self.subTest(accept=accept):
                status, headers, data = self.get("/index.html", **{"Accept-Encoding": accept})
                self.assertEqual(status, 200)
                self.assertEqual(headers.get("content-encoding"), coding)
                self.assertEqual(data, body)
                self.assertEqual(int(headers["content-length"]), len(body))
                self.assertEqual(headers["vary"], "Accept-Encoding")
                self.assertEqual(headers["content-type"], "text/html; charset=utf-8")
        # A file with no compressed copy goes as it is, whatever the browser takes.
        status, headers, data = self.get("/spireleap.0123456789ab.wasm", **{"Accept-Encoding": "br, gzip"})
        self.assertEqual((status, headers.get("content-encoding"), data), (200, None, PROGRAM))
        self.assertEqual(headers["content-type"], "application/wasm")

    def test_hashed_names_are_kept_for_good_the_rest_revalidated(self):
        cases = [("/" + HASHED_JS, "public, max-age=31536000, immutable"), ("/", "no-cache"),
                 ("/index.html", "no-cache"), ("/sw.js", "no-cache")]
        for path, cache in cases:
            with self.subTest(path=path):
                self.assertEqual(self.get(path)[1]["cache-control"], cache)

    def test_etag_per_encoding_and_not_modified(self):
        _, plain, _ = self.get("/index.html")
        _, packed, _ = self.get("/index.html", **{"Accept-Encoding": "br"})
        self.assertNotEqual(plain["etag"], packed["etag"])
        cases = [({"If-None-Match": plain["etag"]}, 304), ({"If-None-Match": '"other", ' + plain["etag"]}, 304),
                 ({"If-None-Match": packed["etag"]}, 200),  # the tag of another encoding
                 ({"If-None-Match": packed["etag"], "Accept-Encoding": "br"}, 304),
                 ({"If-None-Match": '"other"'}, 200)]
        for headers, code in cases:
            with self.subTest(headers=headers):
                status, got, body = self.get("/index.html", **headers)
                self.assertEqual(status, code)
                if code == 304:
                    self.assertEqual(body, b"")
                    self.assertEqual(got["etag"], headers["If-None-Match"].split(", ")[-1])

    def test_head_and_other_methods(self):
        status, headers, body = self.get("/index.html", method="HEAD")
        self.assertEqual((status, body, int(headers["content-length"])), (200, b"", len(PAGE)))
        status, headers, _ = self.get("/index.html", method="POST")
        self.assertEqual((status, headers.get("allow")), (405, "GET, HEAD"))

    def test_a_changed_file_is_read_again(self):
        path = os.path.join(self.folder, "sw.js")
        _, before, _ = self.get("/sw.js")
        with open(path, "wb") as f:
            f.write(b"// the next build's worker")
        os.utime(path, ns=(1, 1))
        status, after, body = self.get("/sw.js")
        self.assertEqual((status, body), (200, b"// the next build's worker"))
        self.assertNotEqual(before["etag"], after["etag"])


if __name__ == "__main__":
    unittest.main()
