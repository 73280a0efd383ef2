#!/usr/bin/python3
"""Makes the page's output folder: only the files a browser is sent, nothing of the build tree.

usage: make_site.py PROGRAM_DIR PAGE_DIR OUT

PROGRAM_DIR holds the linked spireleap.js and spireleap.wasm, PAGE_DIR our page (index.html,
the manifest, the icons, sw.js). OUT is replaced whole: it ends up holding

  index.html, sw.js, manifest.webmanifest      fixed names, revalidated on every visit
  NAME.HASH.EXT                                 everything else, named after its content, kept
                                                by browsers for good
  FILE.br, FILE.gz                              the same bytes compressed ahead, for servers that
                                                send a compressed copy when the browser takes it

The two text faces are cut down to the characters the game writes (Latin-1, the stat
operators, arrows, dashes and quotes) as WOFF2. index.html and sw.js name the hashed files
through the placeholders {{NAME.EXT}} ({{build}} is the build's own hash, which names the
service worker's cache)."""

import gzip
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile

import brotli

FACES = {"DejaVuSans.woff2": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
         "DejaVuSans-Bold.woff2": "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}
# Latin-1, the multiply and divide signs of the stats (in it), dashes, quotes, the ellipsis,
# the bullet and the arrows.
FACE_CHARACTERS = "U+0020-007E,U+00A0-00FF,U+2013-2014,U+2018-201D,U+2022,U+2026,U+2190-2193"
# What stays under its own name: the page's address, the worker's (browsers look it up by
# name for updates) and the manifest's (an installed app keeps its address).
FIXED = ("index.html", "sw.js", "manifest.webmanifest")
COMPRESSED = (".html", ".js", ".wasm", ".svg", ".webmanifest", ".json")
PLACEHOLDER = re.compile(r"\{\{([A-Za-z0-9_.-]+)\}\}")


def digest(data):
    return hashlib.sha256(data).hexdigest()[:12]


def hashed_name(name, data):
    stem, ext = os.path.splitext(name)
    return "%s.%s%s" % (stem, digest(data), ext)


def cut_face(source, target):
    subprocess.run(["pyftsubset", source, "--unicodes=" + FACE_CHARACTERS, "--flavor=woff2",
                    "--layout-features=*", "--no-hinting", "--drop-tables+=FFTM", "--output-file=" + target], check=True)


def fill(text, names, where):
    def name_of(m):
        if m.group(1) not in names:
            raise SystemExit("make_site: %s names {{%s}}, which the page does not have" % (where, m.group(1)))
        return names[m.group(1)]
    return PLACEHOLDER.sub(name_of, text)


def precompress(folder, name):
    with open(os.path.join(folder, name), "rb") as f:
        data = f.read()
    packed = {".br": brotli.compress(data, quality=11),
              ".gz": gzip.compress(data, compresslevel=9, mtime=0)}
    for ext, body in packed.items():
        if len(body) < len(data):  # a copy that saves nothing is not worth a second name
            with open(os.path.join(folder, name + ext), "wb") as f:
                f.write(body)


def main():
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    program_dir, page_dir, out = sys.argv[1:]
    out = os.path.abspath(out)
    work = tempfile.mkdtemp(prefix=".site-", dir=os.path.dirname(out))
    try:
        sources = {}  # name in the page -> bytes
        for name in ("spireleap.js", "spireleap.wasm"):
            with open(os.path.join(program_dir, name), "rb") as f:
                sources[name] = f.read()
        for name in sorted(os.listdir(page_dir)):
            path = os.path.join(page_dir, name)
            if os.path.isfile(path) and not name.startswith("."):
                with open(path, "rb") as f:
                    sources[name] = f.read()
        for name, ttf in FACES.items():
            target = os.path.join(work, name)
            cut_face(ttf, target)
            with open(target, "rb") as f:
                sources[name] = f.read()
            os.remove(target)

        names = {name: hashed_name(name, data) for name, data in sources.items() if name not in FIXED}
        # The manifest names the icons; index.html names the manifest's siblings and the
        # program; the worker names everything. Each is filled after what it names.
        manifest = fill(sources["manifest.webmanifest"].decode(), names, "manifest.webmanifest").encode()
        page = fill(sources["index.html"].decode(), names, "index.html").encode()
        files = {names[n]: sources[n] for n in names}
        files["manifest.webmanifest"] = manifest
        files["index.html"] = page
        build = digest(b"".join(name.encode() + b"\0" + digest(data).encode()
                                for name, data in sorted(files.items())))
        names["build"] = build
        # The worker keeps the page (as its folder's address) and every file it names.
        names["files"] = ", ".join('"%s"' % n for n in ["./"] + sorted(f for f in files if f != "index.html"))
        files["sw.js"] = fill(sources["sw.js"].decode(), names, "sw.js").encode()

        for name, data in files.items():
            with open(os.path.join(work, name), "wb") as f:
                f.write(data)
            if name.endswith(COMPRESSED):
                precompress(work, name)
        for name in os.listdir(work):
            os.chmod(os.path.join(work, name), 0o644)
        os.chmod(work, 0o755)
        if os.path.isdir(out):
            shutil.rmtree(out)
        os.rename(work, out)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("make_site: %s (build %s, %d files)" % (out, build, len(os.listdir(out))))


if __name__ == "__main__":
    main()
