#!/usr/bin/python3
"""A phone's first visit to the page, on a slow link, for two builds side by side in one run.

usage: web_load.py [SITE_DIR] [--before DIR [--before-is-site]] [--runs N]

SITE_DIR (default build-web/site) is served by the page's own server (platform/backends/web/serve.py);
--before DIR, an older build's page folder, by Python's plain http.server handler, as it used
to be, or with --before-is-site (an older output folder of this page) by the page's server too. Each run opens a fresh headless chromium as a 390x844 phone at scale 3 with touch, on a
link of 1.6 Mbit/s down, 750 kbit/s up and 150 ms latency, with the processor slowed 4 times,
and measures:
  bytes     everything the server sent for the visit (headers and bodies, counted at the
            socket), the service worker's copy included, and the number of requests
  drawn     the first frame the game draws into its canvas (a WebGL draw call), from the
            start of the navigation
  tappable  the home screen shown with the boot bar gone (its PLAY, or the welcome card's)
  busy      the main thread's busy share over 10 s of the still home screen, from 8 s after
            it became tappable (PLAY's pulse beats for the first 6 s nobody touches it)
            (Performance.getMetrics' TaskDuration)
Prints each run and the medians."""

import argparse
import os
import statistics
import sys
import threading
import time
from functools import partial
from http.server import SimpleHTTPRequestHandler, ThreadingHTTPServer

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "platform", "backends", "web"))
import cdp  # noqa: E402
import serve  # noqa: E402  (found through cdp's path)

WIDTH, HEIGHT, SCALE = 390, 844, 3
LINK = {"offline": False, "latency": 150, "downloadThroughput": 1.6e6 / 8, "uploadThroughput": 750e3 / 8}
CPU_SLOWDOWN = 4
IDLE_SECONDS = 10
SETTLE_SECONDS = 8

# Notes the time of the page's first WebGL draw call, whatever build it is.
FIRST_DRAW = """
(function () {
  for (const Context of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
    if (!Context) continue;
    for (const name of ['drawElements', 'drawArrays']) {
      const draw = Context.prototype[name];
      Context.prototype[name] = function () {
        if (window.__firstDraw === undefined) window.__firstDraw = performance.now();
        return draw.apply(this, arguments);
      };
    }
  }
})();
"""
TAPPABLE = """
(function () {
  if (!window.spireleap || !window.Module || !Module.calledRun) return null;
  const s = window.spireleap.ask('status');
  const shown = window.spireleap.ask('button PlayButton') || window.spireleap.ask('button Play');
  return s.scene === 'UI' && !s.loading && shown ? performance.now() : null;
})()
"""


class Counted:
    """Counts the bytes a handler writes to its socket."""
    sent = 0
    requests = 0
    lock = threading.Lock()

    def setup(self):
        super().setup()
        raw = self.wfile
        handler = type(self)

        class Writer:
            def write(self, data):
                with handler.lock:
                    handler.sent += len(data)
                return raw.write(data)

            def __getattr__(self, name):
                return getattr(raw, name)
        self.wfile = Writer()

    def handle_one_request(self):
        super().handle_one_request()
        if getattr(self, "command", None):
            with type(self).lock:
                type(self).requests += 1


class Plain(SimpleHTTPRequestHandler):
    extensions_map = {**SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".webmanifest": "application/manifest+json"}

    def log_message(self, *args):
        pass


def start_server(folder, plain):
    if plain:
        handler = type("CountedPlain", (Counted, Plain), {"sent": 0, "requests": 0})
        server = ThreadingHTTPServer(("127.0.0.1", 0), partial(handler, directory=folder))
    else:
        base = serve.make_server(folder, quiet=True).RequestHandlerClass
        handler = type("CountedPage", (Counted, base), {"sent": 0, "requests": 0})
        server = ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, handler


def task_seconds(page):
    metrics = page.send("Performance.getMetrics")["metrics"]
    return next(m["value"] for m in metrics if m["name"] == "TaskDuration")


def visit(folder, plain):
    server, counter = start_server(folder, plain)
    page = cdp.Browser(WIDTH, HEIGHT)
    try:
        for domain in ("Runtime", "Page", "Network", "Performance"):
            page.send(domain + ".enable")
        page.send("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT, deviceScaleFactor=SCALE, mobile=True)
        page.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        page.send("Network.emulateNetworkConditions", **LINK)
        page.send("Emulation.setCPUThrottlingRate", rate=CPU_SLOWDOWN)
        page.send("Page.addScriptToEvaluateOnNewDocument", source=FIRST_DRAW)
        page.send("Page.navigate", url="http://127.0.0.1:%d/" % server.server_address[1])
        tappable = page.wait_for("the home screen to be tappable", lambda: page.evaluate(TAPPABLE), 180)
        drawn = page.evaluate("window.__firstDraw")
        # The still home screen: nothing touched. A service worker, where there is one, keeps
        # its copy meanwhile (its requests are counted with the rest).
        page.pump(SETTLE_SECONDS)
        start_tasks, start = task_seconds(page), time.time()
        page.pump(IDLE_SECONDS)
        busy = (task_seconds(page) - start_tasks) / (time.time() - start)
        if not plain:
            page.wait_for("the service worker", lambda: page.evaluate(
                "navigator.serviceWorker.getRegistration().then(r => !!(r && r.active))"), 60)
        return {"bytes": counter.sent, "requests": counter.requests, "drawn": drawn / 1000,
                "tappable": tappable / 1000, "busy": busy}
    finally:
        page.close()
        server.shutdown()
        server.server_close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site_dir", nargs="?", default="build-web/site")
    parser.add_argument("--before", help="an older build's page folder, served as plain files")
    parser.add_argument("--before-is-site", action="store_true",
                        help="the older build is an output folder of this page: served by its own server")
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    builds = ([("before", args.before, not args.before_is_site)] if args.before else []) + [("after", args.site_dir, False)]
    results = {name: [] for name, _, _ in builds}
    print("390x844 at scale %d, %.1f Mbit/s, %d ms latency, CPU slowed %dx; %d runs" %
          (SCALE, LINK["downloadThroughput"] * 8 / 1e6, LINK["latency"], CPU_SLOWDOWN, args.runs), flush=True)
    for run in range(args.runs):
        for name, folder, plain in builds:  # alternating, so both see the same machine
            r = visit(folder, plain)
            results[name].append(r)
            print("run %d %-6s %8.1f KB in %2d requests, first frame %5.2f s, tappable %5.2f s, "
                  "idle main thread %4.1f%%" % (run + 1, name, r["bytes"] / 1000, r["requests"], r["drawn"],
                                                r["tappable"], r["busy"] * 100), flush=True)
    for name, runs in results.items():
        med = {k: statistics.median(r[k] for r in runs) for k in runs[0]}
        print("median %-6s %8.1f KB in %2d requests, first frame %5.2f s, tappable %5.2f s, idle main thread %4.1f%%" %
              (name, med["bytes"] / 1000, med["requests"], med["drawn"], med["tappable"], med["busy"] * 100))


if __name__ == "__main__":
    main()
