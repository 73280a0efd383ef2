#!/usr/bin/python3
"""Frame time of the full board of level 182 in the browser build, in headless chromium
(software WebGL through SwiftShader) at 540x960, the size the window's bench_window_frame uses.

usage: web_board_frame.py [SITE_DIR] [--runs N] [--frames N] [--shot PNG]

Each run plays `frames` whole frames back to back inside the page (the world's step and its
drawing, as the window's RunFrame) and reports per-frame milliseconds: once as the main thread
spends them (WebGL calls queued), once waiting each frame until WebGL has drawn it (glFinish:
the browser's GPU side, SwiftShader here). Prints min and median over the runs."""

import argparse
import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import cdp  # noqa: E402

LEVEL = 182


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("page_dir", nargs="?", default="build-web/site")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--frames", type=int, default=300)
    parser.add_argument("--shot", help="a PNG of the board to save")
    args = parser.parse_args()
    server = cdp.Server(args.page_dir)
    page = cdp.Browser(540, 960)
    try:
        page.send("Runtime.enable")
        page.send("Emulation.setDeviceMetricsOverride", width=540, height=960, deviceScaleFactor=1, mobile=True)
        page.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
        page.send("Page.navigate", url="http://127.0.0.1:%d/index.html" % server.port)
        page.wait_for("the home screen", lambda: (page.ask("status") or {}).get("scene") == "UI", 120)
        # A first start is greeted by the house card, which would cover the board.
        card = page.wait_for("the welcome card", lambda: page.ask("button Play"), 60)
        page.touch("touchStart", card["x"], card["y"])
        page.pump(0.2)
        page.touch("touchEnd")
        page.wait_for("the card to close", lambda: not page.ask("button Play") and page.ask("button PlayButton"), 60)
        answer = page.ask("level %d" % LEVEL)
        if "error" in answer:
            raise SystemExit(answer["error"])
        page.wait_for("level %d ready" % LEVEL, lambda: (page.ask("status") or {}).get("state") == "ready", 120)
        page.pump(2.0)
        page.ask("frames 60")  # every mesh and text of the board is made
        if args.shot:
            with open(args.shot, "wb") as f:
                f.write(page.screenshot())
        figures = {"main thread": [], "drawn (glFinish)": []}
        for _ in range(args.runs):
            figures["main thread"].append(page.ask("frames %d" % args.frames))
            figures["drawn (glFinish)"].append(page.ask("frames %d finish" % args.frames))
        renderer = page.evaluate("(function(){var g=document.createElement('canvas').getContext('webgl');"
                                 "var e=g&&g.getExtension('WEBGL_debug_renderer_info');"
                                 "return e?g.getParameter(e.UNMASKED_RENDERER_WEBGL):'unknown';})()")
        print("level %d board, 540x960, %d runs of %d frames, WebGL renderer: %s" %
              (LEVEL, args.runs, args.frames, renderer))
        for name, runs in figures.items():
            medians = [r["median"] for r in runs]
            print("%-18s per frame: min %.2f ms, median %.2f ms (run medians %s)" %
                  (name, min(r["min"] for r in runs), statistics.median(medians),
                   ", ".join("%.2f" % m for m in medians)))
        last = figures["drawn (glFinish)"][-1]
        print("draw calls so far %d, meshes made so far %d" % (last["drawCalls"], last["meshesMade"]))
    finally:
        page.close()
        server.close()


if __name__ == "__main__":
    main()
