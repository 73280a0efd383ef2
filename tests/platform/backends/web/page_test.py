#!/usr/bin/python3
"""The game in a phone's browser: Debian's chromium, headless, at 390x844 with touch, plays the
page of build-web/site/ as a player would. The page loads with no console error, the home
screen shows, a tap on PLAY starts level 1, a touch drag of the hero onto the enemy's floor wins
it (the saved level and the panel read from the page's hook, and a screenshot that shows a
picture), and after a reload the saved level is still 2. A page once opened can be installed,
draws nothing while its screen stays still, suspends its sound and frames while hidden, starts
and plays from its save with the network gone (its boot bar filling in the page, not the
canvas), and takes a new build whole at its next start. Screens of several shapes, held
sideways, and with a notch and a home bar keep the game whole and its backgrounds to the
edges. A
second copy of the page reads the save and says the game is open in another tab; with the
storage full the save is still read and the page says progress is not being saved.

usage: page_test.py SITE_DIR SPIRELEAP [--shots DIR]
SITE_DIR is the page's output folder (build-web/site), served by the page's own server.
SPIRELEAP is the desktop program, asked for level 1's winning drop (`solve`)."""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

# What the test needs but does not build: reported as skipped (CTest's code 77), never passed.
SKIPPED = 77

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
try:
    import cdp  # noqa: E402
except ImportError as e:
    print("skipped: %s (Debian's python3-websocket drives the browser)" % e)
    sys.exit(SKIPPED)

WIDTH, HEIGHT = 390, 844
DRAG_STEPS = 24
# A picture of the game has many colours; a blank or single-colour page has one or two.
MIN_COLOURS = 24

checks = []


def check(what, ok, detail=""):
    checks.append(ok)
    print(("ok    " if ok else "FAIL  ") + what + ((": " + detail) if detail and not ok else ""), flush=True)
    if not ok:
        raise SystemExit(finish())


def finish():
    failed = checks.count(False)
    print("%d passed, %d failed" % (len(checks) - failed, failed))
    return 1 if failed else 0


def status(page):
    return page.ask("status") or {}


def wait_status(page, what, test, timeout=90):
    seen = {}

    def matches():
        seen.update(status(page))
        return dict(seen) if seen and test(seen) else None

    try:
        return page.wait_for(what, matches, timeout)
    except AssertionError:
        check(what, False, "last status %r" % seen)


def next_frames(page, count=1):
    """Waits until the game has run `count` more frames, so each touch is seen in a frame of its own."""
    start = status(page).get("frames", 0)
    wait_status(page, "%d more frames" % count, lambda s: s.get("frames", 0) >= start + count, timeout=30)


def tap(page, point):
    page.touch("touchStart", point["x"], point["y"])
    next_frames(page, 2)
    page.touch("touchEnd")


def shot(page, folder, name):
    data = page.screenshot()
    if folder:
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    return data


def notice(page):
    """The line the page shows along its top about its saving ("" when none shows)."""
    return page.evaluate("(() => { var n = document.getElementById('spireleap-notice');"
                         " return n && !n.hidden ? n.textContent : ''; })()") or ""


def winning_drop(program):
    out = subprocess.run([program, "solve", "--level", "1"], capture_output=True, text=True, timeout=60)
    first = out.stdout.split()[0] if out.returncode == 0 and out.stdout.split() else ""
    tower, _, floor = first.partition(":")
    if not (tower.isdigit() and floor.isdigit()):
        raise SystemExit("cannot read level 1's winning drop from `%s solve --level 1`: %r %r" %
                         (program, out.stdout, out.stderr))
    return int(tower), int(floor)


def open_level1(server, insets=None):
    """A fresh phone page (no save) brought to level 1, ready to drag."""
    page = open_home(server.port, insets)
    play = page.ask("button PlayButton")
    tap(page, play)
    wait_status(page, "level 1 ready to drag", lambda s: s.get("scene") == "Game" and s.get("state") == "ready")
    page.pump(2.0)
    wait_status(page, "level 1 still ready", lambda s: s.get("state") == "ready")
    return page


def drag_points(hero, target, finger, steps=DRAG_STEPS):
    for i in range(1, steps + 1):
        t = i / steps
        yield {"x": hero["x"] + (target["x"] - hero["x"]) * t, "y": hero["y"] + (target["y"] - hero["y"]) * t,
               "id": finger}


def drag_over(page, hero, target, finger=0, resting=()):
    """Moves `finger` from the hero to the target a frame a step, other fingers resting where they are."""
    for point in drag_points(hero, target, finger):
        page.send("Input.dispatchTouchEvent", type="touchMove", touchPoints=list(resting) + [point])
        next_frames(page)


def touch_cases(server, tower, floor):
    """A phone's touches: the system taking a touch away mid-drag, and a finger already resting
    on the sky while another drags the hero."""
    page = open_level1(server)
    try:
        hero, target = page.ask("hero"), page.ask("floor %d %d" % (tower, floor))
        check("the hero and the winning floor are on the page", bool(hero and target), "%r %r" % (hero, target))

        # A call takes the touch while the hero is held over the winning floor: no drop.
        page.touch("touchStart", hero["x"], hero["y"])
        next_frames(page, 2)
        drag_over(page, hero, target)
        held = page.ask("hero")
        page.touch("touchCancel")
        next_frames(page, 3)
        page.pump(2.0)
        s = wait_status(page, "the board after the cancel", lambda s: s.get("state") == "ready")
        back = page.ask("hero")
        check("the hero was carried over the floor before the cancel", held["x"] - hero["x"] > 40, "%r %r" % (hero, held))
        check("a touchcancel is not a drop", s.get("panel") != "win" and s.get("level") == 1, str(s))
        check("the cancelled hero is back where it was taken from",
              abs(back["x"] - hero["x"]) < 2 and abs(back["y"] - hero["y"]) < 2, "%r then %r" % (hero, back))
        errors = page.console_errors()
        check("no console error after a touchcancel", not errors, "; ".join(errors[:5]))

        # One finger rests on the sky; a second drags the hero and wins.
        rest = {"x": WIDTH * 0.5, "y": HEIGHT * 0.3, "id": 5}
        page.touch("touchStart", rest["x"], rest["y"], finger=5)
        next_frames(page, 2)
        page.send("Input.dispatchTouchEvent", type="touchStart", touchPoints=[rest, {"x": hero["x"], "y": hero["y"], "id": 6}])
        next_frames(page, 2)
        drag_over(page, hero, target, finger=6, resting=[rest])
        moved = page.ask("hero")
        check("the hero follows the second finger past a resting one", moved["x"] - hero["x"] > 40, "%r %r" % (hero, moved))
        next_frames(page, 2)
        page.touch("touchEnd")  # both lift: the resting finger's end is not the drag's
        s = wait_status(page, "the win panel", lambda s: s.get("panel") == "win", timeout=60)
        check("a drag beside a resting finger wins level 1", s["level"] == 2, str(s))
        errors = page.console_errors()
        check("no console errors in the touch cases", not errors, "; ".join(errors[:5]))
    finally:
        page.close()


def open_home(port, insets=None):
    """A fresh phone page brought to the home screen, the welcome card (a first touch, which
    lets the page's sound start) closed; with `insets` (CSS pixels by side), on a screen whose
    safe area leaves them out (a notch, a home bar)."""
    page = cdp.Browser(WIDTH, HEIGHT)
    for domain in ("Runtime", "Log", "Page"):
        page.send(domain + ".enable")
    page.phone()
    if insets:
        sides = {}
        for side in ("top", "bottom", "left", "right"):
            sides[side] = sides[side + "Max"] = insets.get(side, 0)
        page.send("Emulation.setSafeAreaInsetsOverride", insets=sides)
    page.send("Page.navigate", url="http://127.0.0.1:%d/" % port)
    wait_status(page, "the home screen", lambda s: s.get("scene") == "UI" and s.get("frames", 0) > 30)
    card = page.wait_for("the welcome card", lambda: page.ask("button Play"))
    tap(page, card)
    page.wait_for("PLAY on the home screen", lambda: not page.ask("button Play") and page.ask("button PlayButton"))
    wait_status(page, "the boot bar to end", lambda s: not s.get("loading"))
    return page


def audio_state(page):
    return page.evaluate("Module.sound && Module.sound.context ? Module.sound.context.state : 'none'")


def hidden_cases(page):
    """Another tab over the page: its sound is suspended and its frames stop; back, both go on."""
    check("the page's sound runs after the first touch", page.wait_for(
        "the sound to run", lambda: audio_state(page) == "running", 10), audio_state(page))
    tab = page.send("Target.createTarget", url="about:blank")["targetId"]
    try:
        page.wait_for("the page to be hidden", lambda: page.evaluate("document.visibilityState") == "hidden", 10)
        page.wait_for("the sound to be suspended", lambda: audio_state(page) == "suspended", 10)
        frames = status(page)["frames"]
        page.pump(1.0)
        still = status(page)["frames"]
        check("a hidden page suspends its sound and runs no frames",
              audio_state(page) == "suspended" and still == frames, "%s, frames %d then %d" % (audio_state(page), frames, still))
    finally:
        page.send("Target.closeTarget", targetId=tab)
    page.wait_for("the page to be shown", lambda: page.evaluate("document.visibilityState") == "visible", 10)
    frames = status(page)["frames"]
    page.wait_for("the sound to run again", lambda: audio_state(page) == "running", 10)
    next_frames(page, 10)
    check("shown again, its sound and frames go on", audio_state(page) == "running" and status(page)["frames"] > frames + 9)


def still_cases(page):
    """A home screen nobody touches comes to rest and draws nothing; a touch draws again."""
    resting = page.wait_for("the home screen to rest", lambda: (lambda a, b: b if b["drawn"] == a["drawn"] else None)(
        status(page), (page.pump(1.0), status(page))[1]), 30)
    page.pump(2.0)
    s = status(page)
    check("a still home screen draws no frames", s["drawn"] == resting["drawn"] and s["frames"] > resting["frames"],
          "%r then %r" % (resting, s))
    settings = page.ask("button SettingButton")
    check("the settings button is on the page", bool(settings), repr(settings))
    page.touch("touchStart", settings["x"], settings["y"])
    next_frames(page, 2)
    page.touch("touchEnd")
    next_frames(page, 2)
    check("a touch draws it again", status(page)["drawn"] > s["drawn"], str(status(page)))


def worker_files(page):
    """The caches the page's service worker keeps, each with the file names it holds."""
    return page.evaluate(
        "caches.keys().then(keys => Promise.all(keys.map(k => caches.open(k).then(c => c.keys())"
        ".then(rs => [k, rs.map(r => new URL(r.url).pathname.slice(1)).sort()]))))")


def next_build(site, folder):
    """A copy of the page's output folder as a next build would make it: the program under a new
    name, the page, the worker and its cache named for it."""
    shutil.copytree(site, folder)
    old = next(n for n in os.listdir(folder) if n.startswith("spireleap.") and n.endswith(".js"))
    new = "spireleap.%s.js" % ("f" * 12)
    for ext in ("", ".br", ".gz"):
        if os.path.exists(os.path.join(folder, old + ext)):
            os.rename(os.path.join(folder, old + ext), os.path.join(folder, new + ext))
    for name in ("index.html", "sw.js"):
        path = os.path.join(folder, name)
        with open(path) as f:
            text = f.read().replace(old, new)
        if name == "sw.js":
            text = re.sub(r"spireleap-[0-9a-f]+", "spireleap-" + "e" * 12, text)
        with open(path, "w") as f:
            f.write(text)
        for ext in (".br", ".gz"):  # the copies compressed ahead are of the old text
            if os.path.exists(path + ext):
                os.remove(path + ext)
    return old, new


def program_name(page):
    return page.evaluate("[...document.scripts].map(s => s.src.split('/').pop()).filter(n => n.endsWith('.js'))[0]")


FILL = (0xFF, 0xB7, 0x03)  # the boot bar's fill, under its highlight


def boot_bar_cases(page):
    """A start with nothing over the loading screen (no card offline): the boot bar fills in
    an element of the page over the bar's place, in the bar's colour, while the canvas is not
    drawn again; once the boot is over the element is gone."""
    first = wait_status(page, "the boot bar in the page", lambda s: s.get("barInPage"))
    box = "(() => { var b = document.getElementById('boot-bar'); var r = b && b.getBoundingClientRect();" \
          " return r && r.width >= 30 && getComputedStyle(b).display !== 'none' ?" \
          " {left: r.left, top: r.top, width: r.width, height: r.height} : null; })()"
    shown = page.wait_for("the boot bar to fill 30 px", lambda: page.evaluate(box), 30)
    s = status(page)
    check("the boot bar fills in the page while the canvas is not drawn again",
          s.get("barInPage") and s["drawn"] == first["drawn"] and s["pageChanges"] > first["pageChanges"] + 5,
          "%r -> %r" % (first, s))
    fill = page.ask("rect Fill")
    check("the page's bar is where the canvas would draw it", bool(fill) and abs(fill["left"] - shown["left"]) <= 1 and
          abs(fill["top"] - shown["top"]) <= 1 and abs(fill["bottom"] - fill["top"] - shown["height"]) <= 1,
          "%r %r" % (fill, shown))
    width, height, bpp, pixels = cdp.png_pixels(page.screenshot())
    x, y = int(shown["left"] + 20), int(shown["top"] + shown["height"] * 0.62)
    colour = tuple(pixels[y][x * bpp:x * bpp + 3])
    check("the page's bar shows the fill's colour", all(abs(colour[i] - FILL[i]) <= 8 for i in range(3)), repr(colour))
    wait_status(page, "the boot bar to end", lambda s: not s.get("loading"))
    s = wait_status(page, "the bar to be the canvas's again", lambda s: not s.get("barInPage"))
    check("after the boot the page's bar is gone", page.evaluate(
        "(() => { var b = document.getElementById('boot-bar'); return !b || getComputedStyle(b).display === 'none'; })()"),
          "still shown")


def offline_cases(site):
    """A phone that has opened the page once: installable, kind when hidden, playing from its
    save with the network gone, and taking a new build whole."""
    server = cdp.Server(site)
    port = server.port
    page = open_home(port)
    spare = tempfile.mkdtemp(prefix="spireleap-next-build-")
    try:
        errors = page.send("Page.getInstallabilityErrors")["installabilityErrors"]
        check("the page can be installed", not errors, repr(errors))
        manifest = page.send("Page.getAppManifest")
        check("it opens as an app of its own", '"display": "standalone"' in manifest.get("data", ""), repr(manifest)[:300])
        still_cases(page)
        hidden_cases(page)

        answer = page.ask("level 3")
        check("level 3 is saved to play", answer.get("level") == 3, repr(answer))
        wait_status(page, "level 3 ready", lambda s: s.get("scene") == "Game" and s.get("state") == "ready")
        page.wait_for("the service worker", lambda: page.evaluate(
            "navigator.serviceWorker.getRegistration().then(r => !!(r && r.active))"), 60)
        with open(os.path.join(site, "sw.js")) as f:
            cache = re.search(r"spireleap-[0-9a-f]+", f.read()).group(0)
        kept = worker_files(page)
        wanted = sorted(n for n in os.listdir(site) if not n.endswith((".br", ".gz")) and n not in ("index.html", "sw.js"))
        check("the first visit keeps every file of its build", kept == [[cache, sorted([""] + wanted)]], repr(kept))

        # The network gone: the server down and the browser offline.
        server.close()
        server = None
        page.send("Network.enable")
        page.send("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1, uploadThroughput=-1)
        page.send("Page.reload")
        boot_bar_cases(page)
        s = wait_status(page, "the home screen offline", lambda s: s.get("scene") == "UI" and s.get("frames", 0) > 30)
        check("offline, a reload starts the game at the saved level", s["level"] == 3, str(s))
        play = page.wait_for("PLAY offline", lambda: page.ask("button PlayButton"))
        wait_status(page, "the boot bar to end offline", lambda s: not s.get("loading"))
        tap(page, play)
        s = wait_status(page, "level 3 ready offline", lambda s: s.get("scene") == "Game" and s.get("state") == "ready")
        check("offline, PLAY opens the saved level", s["level"] == 3, str(s))
        page.send("Network.emulateNetworkConditions", offline=False, latency=0, downloadThroughput=-1, uploadThroughput=-1)

        # A new build in place: the open page keeps its own build whole, the next start has the new one.
        folder = os.path.join(spare, "site")
        old, new = next_build(site, folder)
        server = cdp.Server(folder, port)
        page.send("Page.reload")
        wait_status(page, "the home screen after the new build", lambda s: s.get("scene") == "UI" and s.get("frames", 0) > 10)
        check("a page open when a new build comes keeps its own", program_name(page) == old, program_name(page))
        page.wait_for("the new build's worker to wait", lambda: page.evaluate(
            "navigator.serviceWorker.getRegistration().then(r => !!(r && r.waiting))"), 60)
        page.send("Page.navigate", url="about:blank")
        page.pump(1.0)
        page.send("Page.navigate", url="http://127.0.0.1:%d/" % port)
        s = wait_status(page, "the home screen of the new build", lambda s: s.get("scene") == "UI" and s.get("frames", 0) > 10)
        check("the next start has the new build, at the saved level", program_name(page) == new and s["level"] == 3,
              "%s, %s" % (program_name(page), s))
        kept = page.wait_for("the old build's cache to go", lambda: (lambda k: k if len(k) == 1 else None)(worker_files(page)), 30)
        check("only the new build's files are kept", kept[0][0] == "spireleap-" + "e" * 12 and new in kept[0][1] and old not in kept[0][1],
              repr(kept))
        page.pump(0.5)
        errors = [e for e in page.console_errors() if "ERR_INTERNET_DISCONNECTED" not in e]
        check("no console errors offline or across builds", not errors, "; ".join(errors[:5]))
    finally:
        page.close()
        if server:
            server.close()
        shutil.rmtree(spare, ignore_errors=True)


BAND = (0x0B, 0x0B, 0x10)


def band_share(data, rows, top=True, bottom=True):
    """The share of pixels of the dark band colour in the top and bottom `rows` rows of a PNG."""
    width, height, bpp, pixels = cdp.png_pixels(data)
    seen = dark = 0
    for y in (list(range(rows)) if top else []) + (list(range(height - rows, height)) if bottom else []):
        row = pixels[y]
        for x in range(0, width, 2):
            seen += 1
            if all(abs(row[x * bpp + i] - BAND[i]) <= 6 for i in range(3)):
                dark += 1
    return dark / max(seen, 1)


def resize(page, width, height):
    page.send("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=1, mobile=True)
    page.pump(1.0)


def screen_cases(server, tower, floor, shots):
    """Upright screens of several shapes filled to their edges, and a phone held sideways asked
    to turn upright while the game waits."""
    page = open_level1(server)
    try:
        level = shot(page, shots, "web-level1-390x844.png")
        share = band_share(level, 60)
        check("no dark bands at 390x844", share < 0.02, "%.0f%% of the top and bottom strips" % (share * 100))
        for width, height in ((360, 640), (768, 1024)):
            resize(page, width, height)
            picture = shot(page, shots, "web-level1-%dx%d.png" % (width, height))
            share = band_share(picture, 40)
            check("no dark bands at %dx%d" % (width, height), share < 0.02, "%.0f%%" % (share * 100))

        resize(page, HEIGHT, WIDTH)
        turn = page.evaluate("getComputedStyle(document.getElementById('turn')).display")
        check("held sideways, the page asks to turn the phone upright", turn == "flex", turn)
        before = status(page).get("frames", 0)
        page.pump(1.0)
        shot(page, shots, "web-sideways-844x390.png")
        check("held sideways, the game waits", status(page).get("frames", 0) == before,
              "%d -> %d" % (before, status(page).get("frames", 0)))

        resize(page, WIDTH, HEIGHT)
        turn = page.evaluate("getComputedStyle(document.getElementById('turn')).display")
        check("upright again, the picture is gone", turn == "none", turn)
        next_frames(page, 5)
        hero, target = page.ask("hero"), page.ask("floor %d %d" % (tower, floor))
        page.touch("touchStart", hero["x"], hero["y"])
        next_frames(page, 2)
        drag_over(page, hero, target)
        page.touch("touchEnd")
        s = wait_status(page, "the win panel", lambda s: s.get("panel") == "win", timeout=60)
        check("upright again, the level plays on and is won", s["level"] == 2, str(s))
        errors = page.console_errors()
        check("no console errors in the screen cases", not errors, "; ".join(errors[:5]))
    finally:
        page.close()


# What keeps to the top and to the bottom of the screen's safe area in a level.
TOP_EDGE = ("CoinPill", "LevelText", "LevelProgress", "HomeButton", "ReplayButton")
BOTTOM_EDGE = ("PowerButton", "SkipButton")
NOTCH = {"top": 47, "bottom": 34}


def notch_cases(server, shots):
    """A phone with a notch and a home bar (the browser's safe-area insets set): the header and
    the HUD's buttons keep their gaps to the edges of the safe area, the gaps they keep to the
    screen's edges on the same screen with no insets, while the sky and the ground reach the
    screen's edges under the notch and the home bar."""
    page = open_level1(server, NOTCH)
    try:
        said = page.evaluate("['--safe-top', '--safe-bottom'].map(n => getComputedStyle(document.documentElement)"
                             ".getPropertyValue(n).trim())")
        check("the page reads the notch and the home bar", said == ["%dpx" % NOTCH["top"], "%dpx" % NOTCH["bottom"]],
              repr(said))
        picture = shot(page, shots, "web-level1-notch-390x844.png")
        for rows, where in ((NOTCH["top"], "notch"), (NOTCH["bottom"], "home bar")):
            share = band_share(picture, rows, top=where == "notch", bottom=where != "notch")
            check("the background reaches the screen's edge under the %s" % where, share < 0.02, "%.0f%% dark" % (share * 100))
        # A level past the first shows the HUD's buttons.
        answer = page.ask("level 3")
        check("level 3 opens", answer.get("level") == 3, repr(answer))
        wait_status(page, "level 3 ready", lambda s: s.get("scene") == "Game" and s.get("state") == "ready")
        page.pump(1.0)
        notched = {name: page.ask("rect " + name) for name in TOP_EDGE + BOTTOM_EDGE}
        check("the header and the HUD's buttons are on the page", all(notched.values()), repr(notched))
        # The same screen without the insets (the page reads them again at a resize).
        page.send("Emulation.setSafeAreaInsetsOverride", insets={})
        resize(page, WIDTH, HEIGHT - 2)
        resize(page, WIDTH, HEIGHT)
        plain = {name: page.ask("rect " + name) for name in TOP_EDGE + BOTTOM_EDGE}
        check("the header and the HUD's buttons are on the page without insets", all(plain.values()), repr(plain))
        for name in TOP_EDGE:
            wanted = plain[name]["top"] + NOTCH["top"]
            check("under the notch, %s keeps its gap to the safe area's top" % name,
                  abs(notched[name]["top"] - wanted) <= 1, "top %.1f, wanted %.1f" % (notched[name]["top"], wanted))
        for name in BOTTOM_EDGE:
            wanted = plain[name]["bottom"] - NOTCH["bottom"]
            check("over the home bar, %s keeps its gap to the safe area's bottom" % name,
                  abs(notched[name]["bottom"] - wanted) <= 1, "bottom %.1f, wanted %.1f" % (notched[name]["bottom"], wanted))
        errors = page.console_errors()
        check("no console errors in the notch cases", not errors, "; ".join(errors[:5]))
    finally:
        page.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("page_dir")
    parser.add_argument("program")
    parser.add_argument("--shots", help="folder to save web-home.png, web-level1-drag.png, web-win.png in")
    args = parser.parse_args()
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)
    if not os.path.exists(os.path.join(args.page_dir, "sw.js")):
        print("skipped: no page's output folder in %s (scripts/deps.sh build_web, or ./play.sh --web, makes it)" % args.page_dir)
        return SKIPPED
    if not shutil.which("chromium"):
        print("skipped: no chromium to play the page in")
        return SKIPPED
    tower, floor = winning_drop(args.program)

    server = cdp.Server(args.page_dir)
    page = cdp.Browser(WIDTH, HEIGHT)
    try:
        for domain in ("Runtime", "Log", "Page"):
            page.send(domain + ".enable")
        page.phone()
        page.send("Page.navigate", url="http://127.0.0.1:%d/index.html" % server.port)

        s = wait_status(page, "the home screen", lambda s: s.get("scene") == "UI" and s.get("frames", 0) > 30)
        check("the page boots to the home screen", s["scene"] == "UI")
        check("a fresh page starts at level 1", s["level"] == 1, str(s))
        # A first start is greeted by the house card; its button goes on to the game.
        card = page.wait_for("the welcome card or PLAY", lambda: page.ask("button Play") or page.ask("button PlayButton"))
        if page.ask("button Play"):
            tap(page, card)
        play = page.wait_for("PLAY on the home screen", lambda: not page.ask("button Play") and page.ask("button PlayButton"))
        wait_status(page, "the boot bar to end", lambda s: not s.get("loading"))
        page.pump(1.0)  # the loader's fade is over
        home = shot(page, args.shots, "web-home.png")
        check("the home screen shows a picture", cdp.distinct_colours(home) >= MIN_COLOURS,
              "%d colours" % cdp.distinct_colours(home))

        tap(page, play)
        s = wait_status(page, "level 1 ready to drag", lambda s: s.get("scene") == "Game" and s.get("state") == "ready")
        # As the simulator does: the board has settled once the hero stays draggable for 2 s.
        page.pump(2.0)
        s = wait_status(page, "level 1 still ready", lambda s: s.get("state") == "ready")
        check("a tap on PLAY starts level 1", s["level"] == 1 and s["state"] == "ready", str(s))

        hero, target = page.ask("hero"), page.ask("floor %d %d" % (tower, floor))
        check("the hero and floor %d:%d are on the page" % (tower, floor), bool(hero and target), "%r %r" % (hero, target))
        # Halfway, a second finger lands on the sky and wanders off: only the first drives the drag.
        second = {"x": WIDTH * 0.5, "y": HEIGHT * 0.25, "id": 1}
        page.touch("touchStart", hero["x"], hero["y"])
        next_frames(page, 2)
        for i in range(1, DRAG_STEPS + 1):
            t = i / DRAG_STEPS
            first = {"x": hero["x"] + (target["x"] - hero["x"]) * t, "y": hero["y"] + (target["y"] - hero["y"]) * t, "id": 0}
            if i < DRAG_STEPS // 2:
                page.send("Input.dispatchTouchEvent", type="touchMove", touchPoints=[first])
            else:
                if i > DRAG_STEPS // 2:
                    second["x"] -= 6
                kind = "touchStart" if i == DRAG_STEPS // 2 else "touchMove"
                page.send("Input.dispatchTouchEvent", type=kind, touchPoints=[first, dict(second)])
            next_frames(page)
            if i == DRAG_STEPS * 2 // 3:
                shot(page, args.shots, "web-level1-drag.png")
        next_frames(page, 2)
        page.touch("touchEnd")
        s = wait_status(page, "the win panel", lambda s: s.get("panel") == "win", timeout=60)
        check("the drag wins level 1 and saves level 2", s["panel"] == "win" and s["level"] == 2, str(s))
        page.pump(2.0)  # the panel has come in
        win = shot(page, args.shots, "web-win.png")
        colours = cdp.distinct_colours(win)
        check("the win panel's screenshot shows a picture", colours >= MIN_COLOURS, "%d colours" % colours)

        # The save keeps its keys hashed and its values scrambled, as the desktop's file does.
        saved = page.evaluate("Object.keys(localStorage).filter(k => k.startsWith('spireleap/save/'))"
                              ".map(k => [k, localStorage.getItem(k)])")
        entries = [(k[len("spireleap/save/"):], v) for k, v in saved if not k.startswith("spireleap/save/#")]
        check("the save is in the page's storage", len(entries) > 0, repr(saved))
        plain = [k for k, v in entries if not (len(k) == 32 and all(c in "0123456789abcdef" for c in k))]
        check("the save's keys are hashed", not plain, repr(plain[:3]))
        # An int 2 kept plain would read "1" (the type) and its four bytes "02000000".
        check("the saved level 2 is not kept as it is", not any(v == "1" + "02000000" for _, v in entries), repr(entries[:5]))

        page.send("Page.reload")
        s = wait_status(page, "the home screen after a reload", lambda s: s.get("scene") == "UI" and s.get("frames", 0) > 10)
        check("after a reload the saved level is still 2", s["level"] == 2, str(s))
        check("the reloaded page says nothing of its saving", not notice(page), notice(page))

        # A second copy of the game in this browser (a frame stands in for a tab) plays from the
        # save but says another tab has it, and writes nothing over it.
        page.evaluate("(() => { var f = document.createElement('iframe'); f.id = 'second'; f.src = 'index.html';"
                      " f.style.cssText = 'position:fixed;left:0;top:0;width:390px;height:844px;border:0';"
                      " document.body.appendChild(f); return 1; })()")
        second = page.wait_for("the second copy's home screen", lambda: page.evaluate(
            "(() => { var w = document.getElementById('second').contentWindow;"
            " var s = w.spireleap && w.spireleap.ask('status'); return s && s.scene === 'UI' && s.frames > 10 ? s : null; })()"))
        check("the second copy reads the save", second.get("level") == 2, str(second))
        said = page.wait_for("the second copy's notice", lambda: page.evaluate(
            "(() => { var n = document.getElementById('second').contentDocument.getElementById('spireleap-notice');"
            " return n && !n.hidden ? {text: n.textContent} : null; })()"))["text"]
        check("the second copy says the game is open in another tab", "open in another tab" in said, said)
        check("the first copy still writes the save", not notice(page), notice(page))
        page.evaluate("document.getElementById('second').remove()")

        # Storage full: the saved game is still read and played from, and the page says that
        # progress is not being saved.
        filled = page.evaluate("(() => { var n = 0; for (var size = 1 << 20; size >= 1; size >>= 1) {"
                               " var chunk = 'j'.repeat(size); try { for (;;) localStorage.setItem('junk/' + n++, chunk); }"
                               " catch (e) {} } return n; })()")
        page.send("Page.reload")
        s = wait_status(page, "the home screen with the storage full",
                        lambda s: s.get("scene") == "UI" and s.get("frames", 0) > 10)
        check("with the storage full the saved level is still read (%d pieces of junk)" % filled, s["level"] == 2, str(s))
        said = notice(page)
        check("with the storage full the page says progress is not being saved", "not being saved" in said, said)
        shot(page, args.shots, "web-storage-full.png")
        page.evaluate("Object.keys(localStorage).filter(k => k.startsWith('junk/')).forEach(k => localStorage.removeItem(k))")
        page.pump(0.5)
        errors = page.console_errors()
        check("no console errors", not errors, "; ".join(errors[:5]))
        page.close()
        touch_cases(server, tower, floor)
        screen_cases(server, tower, floor, args.shots)
        notch_cases(server, args.shots)
    finally:
        page.close()
        server.close()
    offline_cases(args.page_dir)
    return finish()


if __name__ == "__main__":
    sys.exit(main())
