"""A small DevTools-protocol client for the page tests: starts Debian's chromium headless on a
fresh profile, serves a folder on the loopback, and drives one page by touch."""

import base64
import json
import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

import websocket

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "platform", "backends", "web"))
import serve  # noqa: E402  the page's own server, as ./play.sh --web runs it

CHROMIUM_FLAGS = [
    "--headless", "--disable-gpu", "--use-gl=swiftshader", "--enable-unsafe-swiftshader", "--disable-quic",
    "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--no-default-browser-check", "--mute-audio", "--autoplay-policy=user-gesture-required",
]


class Server:
    """Serves the page's output folder `folder` on 127.0.0.1 on a free port until closed, with
    the page's own server."""

    def __init__(self, folder, port=0):
        self.httpd = serve.make_server(folder, port=port, quiet=True)
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class Browser:
    """One headless chromium with one page, driven over its DevTools socket."""

    def __init__(self, width, height, timeout=60):
        self.profile = tempfile.mkdtemp(prefix="spireleap-chromium-")
        flags = CHROMIUM_FLAGS + ["--user-data-dir=" + self.profile, "--remote-debugging-port=0",
                                  "--remote-allow-origins=*", "--window-size=%d,%d" % (width, height)]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")  # chromium refuses to start as root with its sandbox
        self.process = subprocess.Popen(["chromium"] + flags + ["about:blank"], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, start_new_session=True)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.time() + timeout
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if time.time() > deadline or self.process.poll() is not None:
                self.close()
                raise RuntimeError("chromium did not start (exit %s)" % self.process.poll())
            time.sleep(0.1)
        port = int(open(port_file).read().split()[0])
        self.ws = None
        deadline = time.time() + timeout
        while self.ws is None:
            try:
                import urllib.request
                targets = json.load(urllib.request.urlopen("http://127.0.0.1:%d/json" % port, timeout=5))
                page = next(t for t in targets if t.get("type") == "page")
                self.ws = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=timeout)
            except (OSError, StopIteration, websocket.WebSocketException):
                if time.time() > deadline:
                    self.close()
                    raise
                time.sleep(0.2)
        self.next_id = 0
        self.events = []
        self.width, self.height = width, height

    def close(self):
        if getattr(self, "ws", None):
            try:
                self.ws.close()
            except websocket.WebSocketException:
                pass
        if self.process.poll() is None:
            os.killpg(self.process.pid, 15)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, 9)
                self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)

    def send(self, method, **params):
        self.next_id += 1
        wanted = self.next_id
        self.ws.send(json.dumps({"id": wanted, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get("id") == wanted:
                if "error" in message:
                    raise RuntimeError("%s: %s" % (method, message["error"]))
                return message.get("result", {})
            if "method" in message:
                self.events.append(message)

    def pump(self, seconds):
        """Reads events for `seconds`."""
        end = time.time() + seconds
        self.ws.settimeout(0.05)
        try:
            while time.time() < end:
                try:
                    message = json.loads(self.ws.recv())
                except websocket.WebSocketTimeoutException:
                    continue
                if "method" in message:
                    self.events.append(message)
        finally:
            self.ws.settimeout(60)

    def phone(self, scale=1):
        """An upright phone screen with touch."""
        self.send("Emulation.setDeviceMetricsOverride", width=self.width, height=self.height,
                  deviceScaleFactor=scale, mobile=True)
        self.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError("%s: %s" % (expression, result["exceptionDetails"].get("text")))
        return result["result"].get("value")

    def ask(self, question):
        return self.evaluate("window.spireleap && window.spireleap.ask(%s)" % json.dumps(question))

    def wait_for(self, what, check, timeout=60):
        """Asks `check()` until it gives something true; fails naming `what` after `timeout`."""
        deadline = time.time() + timeout
        last = None
        while time.time() < deadline:
            try:
                last = check()
            except RuntimeError as e:
                last = str(e)
            if last and not isinstance(last, str):
                return last
            self.pump(0.1)
        raise AssertionError("timed out waiting for %s (last: %r)" % (what, last))

    def touch(self, kind, x=None, y=None, finger=0):
        points = [] if kind in ("touchEnd", "touchCancel") else [{"x": x, "y": y, "id": finger}]
        self.send("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def screenshot(self):
        return base64.b64decode(self.send("Page.captureScreenshot", format="png")["data"])

    def console_errors(self):
        """Errors the page reported: console.error, uncaught exceptions, failed loads."""
        errors = []
        for e in self.events:
            p = e.get("params", {})
            if e["method"] == "Runtime.consoleAPICalled" and p.get("type") in ("error", "assert"):
                errors.append(" ".join(str(a.get("value", a.get("description", ""))) for a in p.get("args", [])))
            elif e["method"] == "Runtime.exceptionThrown":
                details = p.get("exceptionDetails", {})
                errors.append(details.get("exception", {}).get("description") or details.get("text", "exception"))
            elif e["method"] == "Log.entryAdded" and p.get("entry", {}).get("level") == "error":
                entry = p["entry"]
                errors.append("%s %s" % (entry.get("text", ""), entry.get("url", "")))
        return errors


def png_pixels(data):
    """(width, height, rows of RGB(A) bytes) of an 8-bit PNG, as chromium writes them."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, chunks, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        pos += 12 + length
    width, height, depth, color = header[:4]
    assert depth == 8 and color in (2, 6), "unexpected PNG form %d/%d" % (depth, color)
    bpp = 3 if color == 2 else 4
    raw = zlib.decompress(b"".join(chunks))
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, bpp, rows


def distinct_colours(data, step=4):
    """How many different colours a PNG shows, sampling every `step`-th pixel each way."""
    width, height, bpp, rows = png_pixels(data)
    seen = set()
    for y in range(0, height, step):
        row = rows[y]
        for x in range(0, width, step):
            seen.add(row[x * bpp:x * bpp + 3])
    return len(seen)
