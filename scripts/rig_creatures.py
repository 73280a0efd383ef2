"""The enemies that are not two-legged people: the wolf, the slime and the dragon boss.
They keep the enemy animation names so the board drives them like any other enemy."""

import rig_humanoid as H
from rigkit import Anim, Rig, bare, capsule, circle, ellipse, poly, rect

SHADOW = H.SHADOW + "55"


def _flash_slots(r, bone, x, y, size):
    r.slot("flash", bone, 30, [bare(circle(x, y, 0.32 * size, "#ffffff")),
                               bare(poly(H.star(x, y, 0.5 * size, 0.16 * size, 8), "#fff6c8"))],
           color="#ffffff00")


def _flash(a, t):
    a.alpha("flash", [(0, 0), (t - 0.02, 0), (t, 1, "outQuad"), (t + 0.12, 0)])


def _hit_colour(a, r, slots):
    for s in slots:
        if r.has_slot(s):
            a.color(s, [(0, "#ffffff"), (0.04, "#ff9a9a"), (0.2, "#ffffff")])


# ---------------------------------------------------------------- wolf

GREY = "#8d96a8"
GREY_DARK = "#6b7386"
GREY_LIGHT = "#c9cfdb"


def wolf():
    r = Rig("enemy_wolf")
    # A little smaller than drawn so it keeps to one place on a floor.
    r.bone("flip", sx=-0.85 * H.CAST_SCALE, sy=0.85 * H.CAST_SCALE)
    r.bone("root", "flip")
    r.bone("body", "root", 0, 0.55)
    r.bone("head", "body", 0.38, 0.18)
    r.bone("jaw", "head", 0.22, -0.08)
    r.bone("tail", "body", -0.42, 0.1, rot=30)
    r.bone("legFF", "body", 0.26, -0.12)
    r.bone("legFB", "body", 0.18, -0.12)
    r.bone("legBF", "body", -0.24, -0.12)
    r.bone("legBB", "body", -0.32, -0.12)
    r.bone("fx", "root", 0.6, 0.7)

    leg = lambda c: [capsule((0, 0), (0, -0.36), 0.13, c), ellipse(0.04, -0.4, 0.17, 0.09, c)]
    r.slot("shadow", "flip", 0, [bare(ellipse(0, 0.01, 1.3, 0.18, SHADOW))])
    r.slot("legFB", "legFB", 1, leg(GREY_DARK))
    r.slot("legBB", "legBB", 2, leg(GREY_DARK))
    r.slot("tail", "tail", 3, [poly([(0, -0.07), (-0.25, 0.05), (-0.5, 0.2), (-0.32, -0.03), (0, 0.07)], GREY),
                               bare(poly([(-0.35, 0.1), (-0.5, 0.2), (-0.4, 0.04)], GREY_LIGHT))])
    r.slot("body", "body", 4, [ellipse(0, 0, 0.95, 0.5, GREY),
                               bare(ellipse(0.1, -0.12, 0.6, 0.2, GREY_LIGHT)),
                               poly([(0.15, 0.22), (0.3, 0.3), (0.42, 0.12), (0.2, 0.05)], GREY_DARK)])
    r.slot("legFF", "legFF", 5, leg(GREY))
    r.slot("legBF", "legBF", 6, leg(GREY))
    r.slot("jaw", "jaw", 7, [poly([(-0.1, 0.02), (0.22, 0.0), (0.18, -0.07), (-0.08, -0.08)], GREY_DARK),
                             bare(poly([(0.02, 0.0), (0.05, 0.05), (0.08, 0.0)], "#ffffff")),
                             bare(poly([(0.12, 0.0), (0.15, 0.05), (0.18, 0.0)], "#ffffff"))])
    r.slot("head", "head", 8, [
        poly([(-0.12, 0.14), (-0.08, 0.42), (0.06, 0.2)], GREY_DARK),
        poly([(0.02, 0.16), (0.12, 0.44), (0.18, 0.16)], GREY),
        bare(poly([(0.06, 0.2), (0.12, 0.36), (0.15, 0.2)], "#e9a3b0")),
        ellipse(0.02, 0.02, 0.42, 0.36, GREY),
        poly([(0.1, 0.1), (0.42, 0.02), (0.44, -0.07), (0.1, -0.1)], GREY),
        bare(ellipse(0.08, -0.06, 0.26, 0.12, GREY_LIGHT)),
        circle(0.43, -0.02, 0.045, "#2a2238"),
        bare(ellipse(0.12, 0.07, 0.1, 0.08, "#ffdf40")),
        bare(circle(0.13, 0.07, 0.025, "#2a2238")),
        bare(rect(0.12, 0.13, 0.14, 0.035, "#2a2238", rot=-20))])
    _flash_slots(r, "fx", 0, 0, 1)

    def gait(a, period, amp):
        for bone, phase in (("legFF", 0), ("legBB", 0), ("legFB", 1), ("legBF", 1)):
            s = amp if phase == 0 else -amp
            a.rot(bone, [(0, s), (period / 2, -s), (period, s)])

    a = Anim(1.0)
    a.tr("body", [(0, 0, 0, "inOutSine"), (0.5, 0, -0.025, "inOutSine"), (1.0, 0, 0)])
    a.rot("head", [(0, 0, "inOutSine"), (0.5, -4, "inOutSine"), (1.0, 0)])
    a.rot("tail", [(0, 0, "inOutSine"), (0.25, 12, "inOutSine"), (0.5, 0, "inOutSine"), (0.75, 12, "inOutSine"),
                   (1.0, 0)])
    a.rot("jaw", [(0, 0), (0.5, -8, "inOutSine"), (1.0, 0)])
    r.anim("idle", a)

    def bite(name, dur, t, end, lunge, events=True):
        a = Anim(dur)
        w = t * 0.55
        a.tr("root", [(0, 0, 0), (w, -0.12, 0, "outQuad"), (t, lunge, 0.18, "inCubic"), (t + 0.1, lunge * 0.8, 0),
                      (dur, 0, 0, "inOutSine")])
        a.rot("body", [(0, 0), (w, 8), (t, -12, "inCubic"), (dur, 0)])
        a.rot("head", [(0, 0), (w, 15), (t, -10), (dur, 0)])
        a.rot("jaw", [(0, 0), (w, -35, "outQuad"), (t, 0, "inCubic"), (t + 0.1, -10), (dur, 0)])
        a.rot("legFF", [(0, 0), (t, 45), (dur, 0)])
        a.rot("legFB", [(0, 0), (t, 35), (dur, 0)])
        a.rot("legBB", [(0, 0), (t, -30), (dur, 0)])
        _flash(a, t)
        if events:
            a.event("attack", t)
            a.event("end", end)
        return r.anim(name, a)

    bite("attack", 0.55, 0.3, 0.45, 0.45)
    bite("attack2", 0.6, 0.33, 0.5, 0.55)
    a = bite("attack3", 0.65, 0.36, 0.55, 0.3)
    a.rot("head", [(0, 0), (0.2, 20), (0.36, -25), (0.5, 10), (0.65, 0)])

    a = Anim(0.3)
    a.tr("root", [(0, 0, 0), (0.06, -0.14, 0, "outQuad"), (0.3, 0, 0)])
    a.rot("body", [(0, 0), (0.06, 10), (0.3, 0)])
    a.rot("head", [(0, 0), (0.06, 18), (0.3, 0)])
    _hit_colour(a, r, ("body", "head", "legFF", "legBF", "tail"))
    r.anim("hit1", a)
    a = Anim(0.3)
    a.tr("root", [(0, 0, 0), (0.12, -0.08, -0.05, "outQuad"), (0.3, -0.06, -0.04)])
    a.rot("head", [(0, 0), (0.12, -10), (0.3, -8)])
    a.rot("jaw", [(0, 0), (0.12, -25), (0.3, -20)])
    r.anim("attack-to-hit", a)
    a = Anim(0.6)
    a.tr("root", [(0, 0, 0), (0.15, -0.1, 0.25, "outQuad"), (0.4, -0.3, -0.2, "inQuad"), (0.6, -0.3, -0.22)])
    a.rot("root", [(0, 0), (0.4, 175, "inQuad"), (0.5, 170), (0.6, 172)])
    a.rot("legFF", [(0, 0), (0.4, 30)])
    a.rot("legBF", [(0, 0), (0.4, -30)])
    a.alpha("shadow", [(0, 1), (0.6, 0)])
    r.anim("dead", a)
    return r


# ---------------------------------------------------------------- slime

SLIME = "#8a6cf0"
SLIME_DARK = "#6a4fd0"


def slime():
    r = Rig("enemy_slime")
    r.bone("flip", sx=-H.CAST_SCALE, sy=H.CAST_SCALE)
    r.bone("root", "flip")
    r.bone("body", "root", 0, 0)
    r.bone("face", "body", 0.12, 0.42)
    r.bone("fx", "root", 0.5, 0.45)
    blob = [(-0.5, 0.02), (-0.52, 0.2), (-0.42, 0.48), (-0.2, 0.7), (0.0, 0.76), (0.2, 0.72), (0.42, 0.52),
            (0.54, 0.22), (0.5, 0.02)]
    r.slot("shadow", "flip", 0, [bare(ellipse(0, 0.01, 1.1, 0.18, SHADOW))])
    r.slot("body", "body", 1, [poly(blob, SLIME),
                               bare(poly([(-0.5, 0.04), (0.5, 0.04), (0.44, 0.14), (-0.44, 0.14)], SLIME_DARK)),
                               bare(ellipse(-0.22, 0.55, 0.16, 0.1, "#ffffffaa", rot=30)),
                               bare(circle(-0.08, 0.64, 0.035, "#ffffffaa")),
                               poly([(0.0, 0.74), (0.08, 0.95), (0.14, 0.72)], SLIME),
                               bare(circle(0.3, 0.2, 0.05, SLIME_DARK)), bare(circle(-0.3, 0.3, 0.035, SLIME_DARK))])
    r.slot("face", "face", 2, [bare(ellipse(-0.06, 0.0, 0.13, 0.17, "#ffffff")),
                               bare(ellipse(0.2, 0.0, 0.12, 0.16, "#ffffff")),
                               bare(circle(-0.03, -0.01, 0.045, "#2a2238")),
                               bare(circle(0.22, -0.01, 0.042, "#2a2238")),
                               bare(poly([(0.0, -0.14), (0.16, -0.14), (0.08, -0.22)], "#2a2238")),
                               bare(rect(-0.05, 0.12, 0.13, 0.035, "#2a2238", rot=-20)),
                               bare(rect(0.2, 0.12, 0.12, 0.035, "#2a2238", rot=20))])
    _flash_slots(r, "fx", 0, 0, 1)

    a = Anim(0.9)
    a.sc("body", [(0, 1, 1, "inOutSine"), (0.45, 1.07, 0.92, "inOutSine"), (0.9, 1, 1)])
    a.tr("face", [(0, 0, 0, "inOutSine"), (0.45, 0, -0.05, "inOutSine"), (0.9, 0, 0)])
    r.anim("idle", a)

    def pounce(name, dur, t, end, dist, height):
        a = Anim(dur)
        w = t * 0.45
        a.sc("body", [(0, 1, 1), (w, 1.25, 0.7, "outQuad"), (t * 0.8, 0.8, 1.25), (t, 1.2, 0.85, "outQuad"),
                      (t + 0.12, 0.95, 1.05), (dur, 1, 1)])
        a.tr("root", [(0, 0, 0), (w, 0, 0), (t * 0.8, dist * 0.6, height, "outQuad"), (t, dist, 0.05, "inQuad"),
                      (t + 0.1, dist * 0.9, 0), (dur, 0, 0, "inOutSine")])
        _flash(a, t)
        a.event("attack", t)
        a.event("end", end)
        return r.anim(name, a)

    pounce("attack", 0.55, 0.3, 0.45, 0.45, 0.35)
    pounce("attack2", 0.6, 0.33, 0.5, 0.6, 0.55)
    pounce("attack3", 0.65, 0.36, 0.55, 0.3, 0.2)

    a = Anim(0.3)
    a.sc("body", [(0, 1, 1), (0.06, 0.8, 1.2, "outQuad"), (0.18, 1.1, 0.9), (0.3, 1, 1)])
    a.tr("root", [(0, 0, 0), (0.06, -0.12, 0), (0.3, 0, 0)])
    _hit_colour(a, r, ("body",))
    r.anim("hit1", a)
    a = Anim(0.3)
    a.sc("body", [(0, 1, 1), (0.12, 1.15, 0.85, "outQuad"), (0.3, 1.12, 0.88)])
    r.anim("attack-to-hit", a)
    a = Anim(0.6)
    a.sc("body", [(0, 1, 1), (0.15, 0.8, 1.3, "outQuad"), (0.45, 1.6, 0.2, "inQuad"), (0.6, 1.7, 0.1)])
    a.alpha("body", [(0, 1), (0.4, 1), (0.6, 0)])
    a.alpha("face", [(0, 1), (0.3, 0)])
    a.alpha("shadow", [(0, 1), (0.6, 0)])
    r.anim("dead", a)
    return r


# ---------------------------------------------------------------- dragon boss

RED = "#e0493c"
RED_DARK = "#b03228"
CREAM = "#ffd9a0"


def dragon():
    r = Rig("boss_dragon")
    r.bone("flip", sx=-H.CAST_SCALE, sy=H.CAST_SCALE)
    r.bone("root", "flip")
    r.bone("hip", "root", 0, 0.4)
    r.bone("torso", "hip", 0, 0)
    r.bone("neck", "torso", 0.12, 0.55)
    r.bone("head", "neck", 0.1, 0.22)
    r.bone("jaw", "head", 0.22, -0.1)
    r.bone("fire", "head", 0.55, -0.05)
    r.bone("wingB", "torso", -0.15, 0.5, rot=10)
    r.bone("wingF", "torso", -0.05, 0.48, rot=-5)
    r.bone("tail", "hip", -0.3, 0.05)
    r.bone("armF", "torso", 0.22, 0.38)
    r.bone("armB", "torso", 0.12, 0.4)
    r.bone("legF", "hip", 0.12, 0)
    r.bone("legB", "hip", -0.12, 0)
    r.bone("fx", "root", 0.55, 0.75)

    wing = lambda c, m: [poly([(0, 0), (-0.25, 0.55), (-0.55, 0.75), (-0.62, 0.45), (-0.75, 0.3), (-0.55, 0.12),
                               (-0.45, -0.05), (-0.2, -0.05)], c),
                         bare(poly([(-0.05, 0.05), (-0.5, 0.6), (-0.55, 0.45), (-0.12, 0.02)], m))]
    leg = lambda c: [capsule((0, 0), (0, -0.3), 0.2, c), ellipse(0.06, -0.34, 0.28, 0.12, c),
                     bare(poly([(0.18, -0.34), (0.24, -0.4), (0.14, -0.4)], "#ffffff"))]
    arm = lambda c: [capsule((0, 0), (0.0, -0.22), 0.11, c), circle(0.0, -0.24, 0.07, c)]
    r.slot("shadow", "flip", 0, [bare(ellipse(0, 0.01, 1.2, 0.2, SHADOW))])
    r.slot("wingB", "wingB", 1, wing(RED_DARK, "#8a241c"))
    r.slot("tail", "tail", 2, [poly([(0.05, 0.12), (-0.35, 0.0), (-0.62, -0.3), (-0.75, -0.36), (-0.6, -0.2),
                                     (-0.3, -0.1), (0.05, -0.12)], RED),
                               poly([(-0.62, -0.28), (-0.85, -0.2), (-0.72, -0.45)], CREAM)])
    r.slot("armB", "armB", 3, arm(RED_DARK))
    r.slot("legB", "legB", 4, leg(RED_DARK))
    r.slot("legF", "legF", 5, leg(RED))
    r.slot("torso", "torso", 6, [ellipse(0, 0.3, 0.7, 0.8, RED),
                                 ellipse(0.1, 0.26, 0.42, 0.62, CREAM),
                                 bare(rect(0.1, 0.12, 0.34, 0.025, "#e8b070")),
                                 bare(rect(0.11, 0.26, 0.38, 0.025, "#e8b070")),
                                 bare(rect(0.1, 0.4, 0.34, 0.025, "#e8b070")),
                                 poly([(-0.2, 0.68), (-0.12, 0.8), (-0.06, 0.66)], CREAM),
                                 poly([(-0.3, 0.5), (-0.24, 0.62), (-0.16, 0.5)], CREAM)])
    r.slot("wingF", "wingF", 7, wing(RED, RED_DARK))
    r.slot("neck", "neck", 8, [capsule((0, 0), (0.08, 0.22), 0.26, RED)])
    r.slot("jaw", "jaw", 9, [poly([(-0.1, 0.0), (0.32, -0.02), (0.3, -0.1), (-0.08, -0.1)], RED_DARK),
                             bare(poly([(0.08, -0.02), (0.11, 0.04), (0.14, -0.02)], "#ffffff")),
                             bare(poly([(0.2, -0.02), (0.23, 0.04), (0.26, -0.02)], "#ffffff"))])
    r.slot("head", "head", 10, [
        poly([(-0.12, 0.12), (-0.32, 0.38), (-0.02, 0.18)], CREAM),
        poly([(0.02, 0.16), (-0.1, 0.44), (0.12, 0.18)], CREAM),
        ellipse(0.05, 0.04, 0.42, 0.34, RED),
        rect(0.28, -0.01, 0.36, 0.2, RED, r=0.08),
        bare(circle(0.42, 0.04, 0.025, "#2a2238")),
        bare(ellipse(0.1, 0.08, 0.12, 0.12, "#ffe14d")),
        bare(ellipse(0.11, 0.08, 0.04, 0.1, "#2a2238")),
        bare(rect(0.12, 0.17, 0.16, 0.04, "#2a2238", rot=-18))])
    r.slot("fire", "fire", 11, [bare(poly([(0, 0), (0.4, 0.2), (0.9, 0.12), (1.1, 0), (0.9, -0.14), (0.4, -0.2)],
                                         "#ff9a3c")),
                                bare(poly([(0, 0), (0.35, 0.1), (0.7, 0.06), (0.8, 0), (0.7, -0.07), (0.35, -0.1)],
                                          "#ffe066"))], color="#ffffff00")
    r.slot("armF", "armF", 12, arm(RED))
    _flash_slots(r, "fx", 0, 0, 1.1)

    a = Anim(1.6)
    a.tr("hip", [(0, 0, 0, "inOutSine"), (0.8, 0, -0.03, "inOutSine"), (1.6, 0, 0)])
    a.rot("wingB", [(0, 0, "inOutSine"), (0.8, 14, "inOutSine"), (1.6, 0)])
    a.rot("wingF", [(0, 0, "inOutSine"), (0.8, 12, "inOutSine"), (1.6, 0)])
    a.rot("tail", [(0, 0, "inOutSine"), (0.8, 10, "inOutSine"), (1.6, 0)])
    a.rot("neck", [(0, 0, "inOutSine"), (0.8, -5, "inOutSine"), (1.6, 0)])
    a.rot("head", [(0, 0, "inOutSine"), (0.8, 6, "inOutSine"), (1.6, 0)])
    r.anim("idle", a)

    def claw(name, dur, t, end):
        a = Anim(dur)
        w = t * 0.55
        a.rot("armF", [(0, 0), (w, 160, "outQuad"), (t, 40, "inCubic"), (dur, 0)])
        a.rot("armB", [(0, 0), (w, 120), (t, 30, "inCubic"), (dur, 0)])
        a.rot("torso", [(0, 0), (w, 8), (t, -14, "inCubic"), (dur, 0)])
        a.tr("root", [(0, 0, 0), (w, -0.06, 0), (t, 0.25, 0, "inCubic"), (dur, 0, 0, "inOutSine")])
        a.rot("wingF", [(0, 0), (w, 25), (t, -10), (dur, 0)])
        a.rot("wingB", [(0, 0), (w, 30), (t, -5), (dur, 0)])
        _flash(a, t)
        a.event("attack", t)
        a.event("end", end)
        return r.anim(name, a)

    claw("attack", 0.6, 0.32, 0.48)
    a = Anim(0.65)  # the bite
    a.rot("neck", [(0, 0), (0.18, 25, "outQuad"), (0.34, -35, "inCubic"), (0.65, 0)])
    a.rot("head", [(0, 0), (0.18, 15), (0.34, -15), (0.65, 0)])
    a.rot("jaw", [(0, 0), (0.18, -40, "outQuad"), (0.34, 0, "inCubic"), (0.45, -8), (0.65, 0)])
    a.rot("torso", [(0, 0), (0.34, -10), (0.65, 0)])
    a.tr("root", [(0, 0, 0), (0.34, 0.2, 0, "inCubic"), (0.65, 0, 0)])
    _flash(a, 0.34)
    a.event("attack", 0.34)
    a.event("end", 0.52)
    r.anim("attack2", a)
    a = Anim(0.7)  # fire breath
    a.rot("neck", [(0, 0), (0.2, 20, "outQuad"), (0.3, -12, "outQuad"), (0.55, -10), (0.7, 0)])
    a.rot("jaw", [(0, 0), (0.2, -10), (0.3, -35, "outQuad"), (0.55, -35), (0.7, 0)])
    a.alpha("fire", [(0, 0), (0.28, 0), (0.32, 1, "outQuad"), (0.55, 1), (0.65, 0)])
    a.sc("fire", [(0, 0.2, 0.5), (0.28, 0.2, 0.5), (0.4, 1.1, 1.2, "outBack"), (0.55, 1.0, 1.0), (0.65, 1.2, 0.6)])
    a.rot("wingF", [(0, 0), (0.3, 30), (0.7, 0)])
    a.rot("wingB", [(0, 0), (0.3, 35), (0.7, 0)])
    a.event("attack", 0.36)
    a.event("end", 0.56)
    r.anim("attack3", a)

    a = Anim(0.3)
    a.tr("root", [(0, 0, 0), (0.06, -0.14, 0, "outQuad"), (0.3, 0, 0)])
    a.rot("torso", [(0, 0), (0.06, 10), (0.3, 0)])
    a.rot("neck", [(0, 0), (0.06, 20), (0.3, 0)])
    _hit_colour(a, r, ("torso", "head", "neck", "wingF", "legF", "tail"))
    r.anim("hit1", a)
    a = Anim(0.3)
    a.rot("wingF", [(0, 0), (0.12, 40, "outQuad"), (0.3, 35)])
    a.rot("neck", [(0, 0), (0.12, 12), (0.3, 10)])
    a.tr("root", [(0, 0, 0), (0.12, -0.06, 0), (0.3, -0.05, 0)])
    r.anim("attack-to-hit", a)
    a = Anim(0.6)
    a.tr("root", [(0, 0, 0), (0.15, -0.1, 0.2, "outQuad"), (0.4, -0.35, 0.05, "inQuad"), (0.6, -0.35, 0.03)])
    a.rot("root", [(0, 0), (0.4, 85, "inQuad"), (0.6, 88)])
    a.rot("neck", [(0, 0), (0.4, 30)])
    a.alpha("shadow", [(0, 1), (0.6, 0)])
    r.anim("dead", a)
    a = Anim(0.5)
    a.tr("root", [(0, 0, 0), (0.15, 0, 0.25, "outQuad"), (0.3, 0, 0, "inQuad"), (0.5, 0, 0.02)])
    a.rot("wingF", [(0, 0), (0.1, 50), (0.2, -10), (0.3, 50), (0.5, 0)])
    a.rot("wingB", [(0, 0), (0.1, 55), (0.2, -5), (0.3, 55), (0.5, 0)])
    for s in ("torso", "head"):
        a.color(s, [(0, "#ffffff"), (0.1, "#ffb0b0"), (0.5, "#ffffff")])
    r.anim("up", a)
    a = Anim(0.45)
    a.rot("legF", [(0, 35), (0.225, -35), (0.45, 35)])
    a.rot("legB", [(0, -35), (0.225, 35), (0.45, -35)])
    a.rot("wingF", [(0, 0), (0.11, 40), (0.225, 0), (0.34, 40), (0.45, 0)])
    a.rot("wingB", [(0, 0), (0.11, 45), (0.225, 0), (0.34, 45), (0.45, 0)])
    a.tr("hip", [(0, 0, 0), (0.11, 0, 0.06), (0.225, 0, 0), (0.34, 0, 0.06), (0.45, 0, 0)])
    a.rot("torso", [(0, -8)])
    r.anim("run", a)
    return r


def all_rigs():
    return [wolf(), slime(), dragon()]
