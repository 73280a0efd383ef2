"""Items, weapon pick-ups and the teleport portal."""

import rig_humanoid as H
import rig_weapons as W
from rigkit import Anim, Rig, bare, capsule, circle, ellipse, poly, rect

SHADOW = H.SHADOW + "55"
GOLD = "#f2c14e"
GOLD_DARK = "#c9962a"
HIDDEN = "#ffffff00"


def _base(name, shadow_w=0.7):
    r = Rig(name)
    r.bone("root")
    r.bone("body", "root", 0, 0)
    r.slot("shadow", "root", 0, [bare(ellipse(0, 0.01, shadow_w, 0.14, SHADOW))])
    return r


def _bob(r, period=1.2, height=0.06, bone="body", spin=0):
    a = Anim(period)
    h = period / 2
    a.tr(bone, [(0, 0, 0, "inOutSine"), (h, 0, height, "inOutSine"), (period, 0, 0)])
    if spin:
        a.rot(bone, [(0, -spin, "inOutSine"), (h, spin, "inOutSine"), (period, -spin)])
    return r.anim("idle", a)


def _sparkle_slot(r, bone, order, points):
    r.bone("sparkle", bone, 0, 0)
    r.slot("sparkle", "sparkle", order, [bare(poly(H.star(x, y, s, s * 0.3, 4), "#ffffff")) for x, y, s in points],
           color="#ffffff00")


def _sparkle(a, period):
    a.alpha("sparkle", [(0, 0), (period * 0.3, 0), (period * 0.45, 1, "outQuad"), (period * 0.65, 0)])
    a.sc("sparkle", [(0, 0.6), (period * 0.3, 0.6), (period * 0.45, 1.1), (period * 0.65, 0.7)])


def potion():
    r = _base("item_potion", 0.6)
    r.slot("glass", "body", 1, [
        circle(0, 0.36, 0.3, "#f4f1ff"),
        bare(poly(H.arc(0, 0.36, 0.26, 200, 340, 12), "#e2384f")),
        bare(rect(0, 0.3, 0.5, 0.16, "#e2384f", r=0.06)),
        rect(0, 0.72, 0.2, 0.18, "#f4f1ff", r=0.04),
        rect(0, 0.84, 0.26, 0.1, "#a9713f", r=0.04),
        bare(ellipse(-0.12, 0.46, 0.08, 0.16, "#ffffffcc", rot=20)),
        bare(circle(0.08, 0.22, 0.04, "#ff8a9a")),
        bare(circle(-0.05, 0.16, 0.025, "#ff8a9a"))])
    _sparkle_slot(r, "body", 2, [(0.22, 0.68, 0.09), (-0.25, 0.2, 0.06)])
    a = _bob(r, 1.1, 0.07, spin=4)
    _sparkle(a, 1.1)
    return r


def gem():
    r = _base("item_gem", 0.6)
    top, mid, bot = 0.72, 0.52, 0.05
    r.slot("gem", "body", 1, [
        poly([(-0.32, mid), (-0.18, top), (0.18, top), (0.32, mid), (0, bot)], "#46c6f0"),
        bare(poly([(-0.18, top), (0.18, top), (0.1, mid), (-0.1, mid)], "#9be6ff")),
        bare(poly([(-0.32, mid), (-0.1, mid), (0, bot)], "#2f9fd0")),
        bare(poly([(0.32, mid), (0.1, mid), (0, bot)], "#1f7fb8")),
        bare(poly([(-0.14, 0.68), (-0.06, 0.68), (-0.12, 0.56)], "#ffffffcc"))])
    _sparkle_slot(r, "body", 2, [(0.25, 0.75, 0.1), (-0.28, 0.3, 0.07)])
    a = _bob(r, 1.0, 0.08)
    a.sc("body", [(0, 1, 1, "inOutSine"), (0.5, 0.92, 1, "inOutSine"), (1.0, 1, 1)])
    _sparkle(a, 1.0)
    return r


def level_up():
    r = _base("item_lvup", 0.6)
    r.bone("star", "body", 0, 0.45)
    r.slot("halo", "star", 1, [bare(circle(0, 0, 0.42, "#fff3a055")), bare(circle(0, 0, 0.34, "#fff3a077"))])
    r.slot("star", "star", 2, [poly(H.star(0, 0, 0.36, 0.16, 5), "#ffd23f"),
                               bare(poly(H.star(0, 0.02, 0.24, 0.1, 5), "#ffe98a")),
                               poly([(-0.09, -0.02), (0, 0.12), (0.09, -0.02), (0.04, -0.02), (0.04, -0.12),
                                     (-0.04, -0.12), (-0.04, -0.02)], "#3fc46a", ow=0.025)])
    _sparkle_slot(r, "body", 3, [(0.32, 0.8, 0.08), (-0.3, 0.2, 0.07), (0.3, 0.15, 0.05)])
    a = Anim(1.2)
    a.tr("star", [(0, 0, 0, "inOutSine"), (0.6, 0, 0.1, "inOutSine"), (1.2, 0, 0)])
    a.sc("star", [(0, 1, 1, "inOutSine"), (0.3, 0.82, 1, "inOutSine"), (0.6, 1, 1, "inOutSine"),
                  (0.9, 0.82, 1, "inOutSine"), (1.2, 1, 1)])
    _sparkle(a, 1.2)
    r.anim("idle", a)
    return r


def bear_trap():
    r = _base("item_trap", 0.9)
    r.bone("jawB", "body", -0.05, 0.08)
    r.bone("jawF", "body", 0.05, 0.08)
    teeth = lambda sign: [poly([(sign * (0.06 + 0.08 * i), 0.0), (sign * (0.1 + 0.08 * i), 0.1),
                                (sign * (0.14 + 0.08 * i), 0.0)], "#e9edf3", ow=0.02) for i in range(4)]
    jaw = lambda sign, c: teeth(sign) + [rect(sign * 0.24, -0.02, 0.46, 0.07, c, r=0.03)]
    r.slot("plate", "body", 1, [ellipse(0, 0.06, 0.9, 0.16, "#6b7080"), bare(ellipse(0, 0.07, 0.3, 0.07, "#b44a3c")),
                                capsule((-0.62, 0.04), (-0.45, 0.06), 0.06, "#5d6270")])
    r.slot("jawB", "jawB", 2, jaw(-1, "#8d94a5"))
    r.slot("jawF", "jawF", 3, jaw(1, "#a7aebd"))
    r.slot("warn", "body", 4, [poly([(-0.12, 0.5), (0.12, 0.5), (0, 0.72)], "#ffcf3a", ow=0.025),
                               bare(rect(0, 0.6, 0.03, 0.08, "#2a2238")), bare(circle(0, 0.53, 0.017, "#2a2238"))])
    a = Anim(1.0)
    a.rot("jawB", [(0, -62, "inOutSine"), (0.5, -58, "inOutSine"), (1.0, -62)])
    a.rot("jawF", [(0, 62, "inOutSine"), (0.5, 58, "inOutSine"), (1.0, 62)])
    a.sc("body", [(0, 1, 1), (0.5, 1.02, 0.98, "inOutSine"), (1.0, 1, 1)])
    r.anim("idle", a)
    a = Anim(0.45)  # snaps shut on the hero's boot
    a.rot("jawB", [(0, -62), (0.08, -5, "inCubic"), (0.12, -12), (0.45, -8)])
    a.rot("jawF", [(0, 62), (0.08, 5, "inCubic"), (0.12, 12), (0.45, 8)])
    a.sc("body", [(0, 1, 1), (0.08, 1.12, 0.85, "outQuad"), (0.2, 0.96, 1.04), (0.45, 1, 1)])
    a.tr("root", [(0, 0, 0), (0.08, 0, 0.05), (0.16, 0, 0), (0.45, 0, 0)])
    a.alpha("warn", [(0, 1), (0.1, 0)])
    a.event("attack", 0.08)
    r.anim("attack", a)
    return r


def chest():
    r = _base("item_chest", 1.0)
    r.bone("lid", "body", -0.4, 0.5)
    r.bone("loot", "body", 0, 0.5)
    r.slot("back", "body", 1, [rect(0, 0.55, 0.76, 0.2, "#5a3218", r=0.05)])
    r.slot("loot", "loot", 2, [circle(-0.16, 0.05, 0.1, GOLD, ow=0.025), circle(0.02, 0.1, 0.11, GOLD, ow=0.025),
                               circle(0.18, 0.04, 0.1, GOLD, ow=0.025),
                               bare(poly(H.star(0.04, 0.12, 0.06, 0.02, 4), "#ffffff")),
                               poly([(-0.05, 0.1), (0.05, 0.24), (0.12, 0.1), (0.05, 0.02)], "#e2384f", ow=0.025)],
           color="#ffffff00")
    r.slot("box", "body", 3, [rect(0, 0.27, 0.84, 0.48, "#9b5a2e", r=0.06),
                              bare(rect(0, 0.38, 0.78, 0.05, "#7a4422")),
                              rect(-0.3, 0.27, 0.09, 0.5, GOLD, r=0.02), rect(0.3, 0.27, 0.09, 0.5, GOLD, r=0.02),
                              rect(0, 0.42, 0.16, 0.2, GOLD, r=0.03), bare(circle(0, 0.42, 0.03, "#2a2238"))])
    r.slot("lid", "lid", 4, [rect(0.4, 0.1, 0.88, 0.24, "#a8653a", r=0.08),
                             bare(rect(0.4, 0.16, 0.78, 0.05, "#c47a48")),
                             rect(0.1, 0.1, 0.09, 0.26, GOLD, r=0.02), rect(0.7, 0.1, 0.09, 0.26, GOLD, r=0.02)])
    r.slot("glow", "loot", 5, [bare(ellipse(0, 0.1, 0.9, 0.5, "#fff3a077")),
                               bare(poly([(-0.3, 0.0), (-0.45, 0.8), (-0.15, 0.05)], "#fff6c888")),
                               bare(poly([(-0.08, 0.05), (0.0, 0.95), (0.08, 0.05)], "#fff6c888")),
                               bare(poly([(0.15, 0.05), (0.45, 0.8), (0.3, 0.0)], "#fff6c888"))],
           color="#ffffff00")
    _sparkle_slot(r, "body", 6, [(0.36, 0.7, 0.09), (-0.34, 0.62, 0.06)])
    a = Anim(1.4)
    a.rot("lid", [(0, 0), (0.9, 0), (0.97, 6, "outQuad"), (1.05, 0), (1.12, 4), (1.2, 0)])
    a.sc("body", [(0, 1, 1), (0.9, 1, 1), (0.97, 1.04, 0.96), (1.2, 1, 1)])
    _sparkle(a, 1.4)
    r.anim("idle", a)

    def opening(name, dur, pop):
        a = Anim(dur)
        a.sc("body", [(0, 1, 1), (0.1, 1.1, 0.88, "outQuad"), (0.2, 0.95, 1.06), (0.3, 1, 1)])
        a.rot("lid", [(0, 0), (0.1, -4), (0.25, 115, "outBack"), (dur, 105)])
        a.alpha("loot", [(0, 0), (0.15, 0), (0.22, 1)])
        a.tr("loot", [(0, 0, -0.2), (0.15, 0, -0.2), (0.35, 0, pop, "outQuad"), (dur, 0, 0.1, "inOutSine")])
        a.alpha("glow", [(0, 0), (0.18, 0), (0.3, 1, "outQuad"), (dur, 0.8)])
        return r.anim(name, a)

    opening("open", 0.6, 0.35)
    opening("open2", 0.7, 0.5).rot("body", [(0, 0), (0.1, -5), (0.2, 5), (0.3, 0)])
    a = Anim(1.0)
    a.rot("lid", [(0, 105)])
    a.alpha("loot", [(0, 1)])
    a.tr("loot", [(0, 0, 0.1, "inOutSine"), (0.5, 0, 0.16, "inOutSine"), (1.0, 0, 0.1)])
    a.alpha("glow", [(0, 0.8, "inOutSine"), (0.5, 0.45, "inOutSine"), (1.0, 0.8)])
    _sparkle(a, 1.0)
    r.anim("open-idle", a)
    return r


PICKUPS = (("sword", "weapon_sword"), ("hammer", "weapon_hammer"), ("mace", "weapon_mace"),
           ("dagger", "weapon_dagger"), ("axe", "weapon_axe"))


def weapon_pickup(kind, name):
    r = _base(name, 0.9)
    r.bone("glow", "root", 0, 0.75)
    r.bone("float", "root", 0, 0.42)
    r.bone("weapon", "float", 0.05 if kind != "dagger" else 0, -0.05, rot=-35)
    r.slot("glow", "glow", 1, [bare(circle(0, 0, 0.5, "#8fe8ff44")), bare(circle(0, 0, 0.36, "#c9f4ff55"))])
    r.slot("pedestal", "root", 2, [rect(0, 0.12, 0.7, 0.22, "#8c8a96", r=0.05),
                                   rect(0, 0.27, 0.56, 0.1, "#a9a7b3", r=0.04),
                                   bare(rect(-0.12, 0.12, 0.2, 0.05, "#ffffff33", r=0.02))])
    scale = 1.0 if kind != "dagger" else 1.35
    r.slot("weapon", "weapon", 3, W.shapes(kind, scale))
    _sparkle_slot(r, "float", 4, [(0.3, 0.6, 0.09), (-0.3, 0.25, 0.06)])
    a = Anim(1.4)
    a.tr("float", [(0, 0, 0, "inOutSine"), (0.7, 0, 0.1, "inOutSine"), (1.4, 0, 0)])
    a.rot("weapon", [(0, 0, "inOutSine"), (0.7, 8, "inOutSine"), (1.4, 0)])
    a.sc("glow", [(0, 1, 1, "inOutSine"), (0.7, 1.15, 1.15, "inOutSine"), (1.4, 1, 1)])
    _sparkle(a, 1.4)
    r.anim("idle", a)
    return r


def teleport(name, rim, swirl, core):
    """A swirling oval portal standing on the ground. Its setup pose is hidden, so the frame it
    is shown in, before "start" has posed it, shows nothing."""
    r = Rig(name)
    r.bone("root")
    r.bone("portal", "root", 0, 1.0)
    r.bone("oval", "portal", 0, 0, sx=0.62)
    r.bone("swirl", "oval", 0, 0)
    r.bone("swirl2", "oval", 0, 0, rot=60)
    r.slot("shadow", "root", 0, [bare(ellipse(0, 0.02, 1.3, 0.22, SHADOW))], color=HIDDEN)
    r.slot("rim", "oval", 1, [bare(circle(0, 0, 1.05, rim + "66")), circle(0, 0, 0.92, rim, ow=0.05),
                              bare(circle(0, 0, 0.8, core))], color=HIDDEN)
    def arm(rad, w, c, turn=0):
        # A tapering arc: thick at its start, pointed at its end, turned by `turn` degrees.
        pts = H.arc(0, 0, rad, turn, turn + 140, 12) + list(reversed(H.arc(0, 0, rad - w, turn + 10, turn + 140, 12)))
        return bare(poly(pts, c))

    r.slot("swirl", "swirl", 2, [arm(0.78, 0.12, swirl), arm(0.78, 0.12, swirl, 180), arm(0.55, 0.1, swirl, 90)],
           color=HIDDEN)
    r.slot("swirl2", "swirl2", 3, [arm(0.66, 0.1, "#ffffffaa"), bare(circle(0, 0, 0.25, "#ffffff88"))], color=HIDDEN)
    r.slot("sparks", "portal", 4, [bare(poly(H.star(0.62, 0.7, 0.12, 0.04, 4), "#ffffff")),
                                   bare(poly(H.star(-0.6, -0.4, 0.1, 0.03, 4), "#ffffff")),
                                   bare(poly(H.star(-0.45, 0.85, 0.07, 0.02, 4), "#ffffff"))], color=HIDDEN)

    def spin(a, dur, turns=1.0):
        steps = 4
        a.rot("swirl", [(dur * i / steps, -360 * turns * i / steps) for i in range(steps + 1)])
        a.rot("swirl2", [(dur * i / steps, -540 * turns * i / steps) for i in range(steps + 1)])

    a = Anim(0.5)
    a.sc("portal", [(0, 0.05, 0.05), (0.35, 1.12, 1.12, "outBack"), (0.5, 1, 1)])
    for s in ("rim", "swirl", "swirl2", "sparks", "shadow"):
        a.alpha(s, [(0, 0), (0.25, 1)])
    spin(a, 0.5, 0.6)
    r.anim("start", a)
    a = Anim(1.2)
    spin(a, 1.2, 1.0)
    for s in ("rim", "swirl", "swirl2", "shadow"):
        a.alpha(s, [(0, 1)])
    a.sc("portal", [(0, 1, 1, "inOutSine"), (0.6, 1.04, 0.98, "inOutSine"), (1.2, 1, 1)])
    a.alpha("sparks", [(0, 1, "inOutSine"), (0.6, 0.3, "inOutSine"), (1.2, 1)])
    r.anim("idle", a)
    a = Anim(0.4)
    a.sc("portal", [(0, 1, 1), (0.12, 1.1, 1.1, "outQuad"), (0.4, 0.02, 0.02, "inBack")])
    for s in ("rim", "swirl", "swirl2", "sparks", "shadow"):
        a.alpha(s, [(0, 1), (0.3, 1), (0.4, 0)])
    spin(a, 0.4, 0.8)
    r.anim("close", a)
    return r


def all_rigs():
    rigs = [potion(), bear_trap(), gem(), chest(), level_up()]
    rigs += [weapon_pickup(k, n) for k, n in PICKUPS]
    rigs += [teleport("teleport_entry", "#5fd6ff", "#b8f0ff", "#2a4fb8"),
             teleport("teleport_exit", "#c77dff", "#f0d0ff", "#5a2a9e")]
    return rigs
