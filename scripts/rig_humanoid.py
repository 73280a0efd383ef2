"""The two-legged characters: one skeleton, many looks, and the animation sets that go with it.

Rigs are drawn facing right; a look with facing -1 mirrors the whole rig under its "flip" bone,
so enemies face the hero on their left. Every animation keys the bones under "flip", so a
mirrored rig plays them mirrored.
"""

from rigkit import Anim, Rig, bare, capsule, circle, ellipse, poly, rect
import rig_weapons

SHADOW = "#1b1526"
# The cast is drawn larger than its proportions so it reads at phone size.
CAST_SCALE = 1.18


class Body:
    """Proportions of a two-legged character (world units)."""

    def __init__(self, leg=0.3, torso_h=0.46, torso_w=0.5, head_r=0.33, arm=0.3, limb_w=0.15, scale=1.0):
        s = scale
        self.leg = leg * s
        self.torso_h = torso_h * s
        self.torso_w = torso_w * s
        self.head_r = head_r * s
        self.arm = arm * s
        self.limb_w = limb_w * s
        self.hip_y = self.leg + 0.06 * s
        self.shoulder_y = self.torso_h - 0.1 * s
        self.s = s


def build(name, look, body, facing=1):
    """A rig with the standard bones and the look's slots. `look` is a dict of colours and
    accessory functions (see the callers); returns the rig, with no animations yet."""
    r = Rig(name)
    b = body
    r.bone("flip", sx=facing * CAST_SCALE, sy=CAST_SCALE)
    r.bone("root", "flip")
    r.bone("hip", "root", 0, b.hip_y)
    r.bone("torso", "hip", 0, 0)
    r.bone("head", "torso", 0, b.torso_h - 0.04 * b.s)
    r.bone("armB", "torso", -0.08 * b.s, b.shoulder_y)
    r.bone("armF", "torso", 0.08 * b.s, b.shoulder_y, rot=look.get("arm_rest", 0))
    r.bone("handB", "armB", 0, -b.arm)
    r.bone("handF", "armF", 0, -b.arm)
    r.bone("weapon", "handF", 0, 0, rot=look.get("weapon_rest", -55))
    r.bone("legB", "hip", -0.1 * b.s, 0)
    r.bone("legF", "hip", 0.1 * b.s, 0)
    r.bone("fx", "root", 0, b.hip_y + b.torso_h * 0.5)

    r.slot("shadow", "flip", 0, [bare(ellipse(0, 0.01, 0.95 * b.s + 0.1, 0.18, SHADOW + "55"))])
    r.slot("aura", "fx", 1, [bare(ellipse(0, 0.05, 1.5 * b.s + 0.2, 1.9 * b.s + 0.2, "#fff3a0")),
                             bare(ellipse(0, 0.05, 1.1 * b.s + 0.1, 1.45 * b.s + 0.1, "#ffffff"))],
           color="#ffffff00")
    if look.get("back"):
        r.slot("back", "torso", 2, look["back"](b))
    r.slot("armB", "armB", 3, [capsule((0, 0), (0, -b.arm), b.limb_w, look["sleeve_b"])])
    r.slot("handB", "handB", 4, look.get("hand_b", lambda b: [circle(0, 0, 0.085 * b.s, look["hand"])])(b))
    if look.get("offhand"):
        r.slot("offhand", "handB", 5, look["offhand"](b))
    legs = look.get("legs", lambda b, c: default_leg(b, c, look))
    r.slot("legB", "legB", 6, legs(b, look["leg_b"]))
    r.slot("legF", "legF", 7, legs(b, look["leg"]))
    r.slot("torso", "torso", 8, look["torso"](b))
    r.slot("head", "head", 9, look["head"](b))
    r.slot("face", "head", 10, look.get("face", default_face)(b))
    if look.get("headgear"):
        r.slot("headgear", "head", 11, look["headgear"](b))
    r.slot("weapon", "weapon", 12, rig_weapons.shapes(look.get("weapon", "none"), b.s))
    r.slot("armF", "armF", 13, [capsule((0, 0), (0, -b.arm), b.limb_w, look["sleeve"])])
    r.slot("handF", "handF", 14, look.get("hand_f", lambda b: [circle(0, 0, 0.09 * b.s, look["hand"])])(b))
    r.slot("flash", "fx", 15, [bare(circle(0.55 * b.s, 0.1, 0.3 * b.s, "#ffffff")),
                               bare(poly(star(0.55 * b.s, 0.1, 0.48 * b.s, 0.16 * b.s, 8), "#fff6c8"))],
           color="#ffffff00")
    return r


def star(cx, cy, outer, inner, n, turn=90):
    import math
    pts = []
    for i in range(2 * n):
        rad = outer if i % 2 == 0 else inner
        a = math.radians(turn + i * 180.0 / n)
        pts.append((cx + rad * math.cos(a), cy + rad * math.sin(a)))
    return pts


def arc(cx, cy, r, a0, a1, steps=14):
    import math
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]


def default_leg(b, colour, look):
    boot = look.get("boot", "#4a3426")
    return [capsule((0, 0), (0, -b.leg + 0.04 * b.s), b.limb_w * 1.05, colour),
            rect(0.045 * b.s, -b.leg, 0.24 * b.s, 0.12 * b.s, boot, r=0.05 * b.s)]


def default_face(b, eye="#20182c"):
    hr = b.head_r
    cy = hr * 0.92
    return [bare(ellipse(hr * 0.22, cy, 0.075 * b.s, 0.11 * b.s, eye)),
            bare(ellipse(hr * 0.66, cy, 0.07 * b.s, 0.105 * b.s, eye)),
            bare(circle(hr * 0.24, cy + 0.025 * b.s, 0.018 * b.s, "#ffffff")),
            bare(circle(hr * 0.68, cy + 0.025 * b.s, 0.017 * b.s, "#ffffff")),
            bare(ellipse(hr * 0.1, cy - 0.13 * b.s, 0.1 * b.s, 0.05 * b.s, "#ff8f8f88")),
            bare(ellipse(hr * 0.82, cy - 0.13 * b.s, 0.08 * b.s, 0.05 * b.s, "#ff8f8f88"))]


def round_head(colour, extra=()):
    def make(b):
        hr = b.head_r
        return [circle(0, hr * 0.9, hr, colour)] + [s(b) for s in extra]
    return make


def tunic(colour, trim=None, belt=None, plate=None):
    def make(b):
        w, h = b.torso_w, b.torso_h
        out = [rect(0, h * 0.5, w, h, colour, r=0.12 * b.s)]
        if plate:
            out.append(rect(0.03 * b.s, h * 0.6, w * 0.78, h * 0.62, plate, r=0.1 * b.s))
            out.append(bare(rect(0.1 * b.s, h * 0.68, w * 0.18, h * 0.34, "#ffffff66", r=0.04 * b.s)))
        if trim:
            out.append(bare(rect(0, h * 0.95, w * 0.7, 0.05 * b.s, trim, r=0.02)))
        if belt:
            out.append(rect(0, h * 0.16, w * 1.02, 0.09 * b.s, belt, r=0.02))
            out.append(rect(0.06 * b.s, h * 0.16, 0.1 * b.s, 0.1 * b.s, "#f2c14e", r=0.02))
        return out
    return make


# ---------------------------------------------------------------- animation sets

def idle(r, period=1.2, sway=1.0):
    a = Anim(period)
    h = period / 2
    a.tr("hip", [(0, 0, 0, "inOutSine"), (h, 0, -0.025, "inOutSine"), (period, 0, 0)])
    a.rot("torso", [(0, 0, "inOutSine"), (h, -2 * sway, "inOutSine"), (period, 0)])
    a.rot("head", [(0, 0, "inOutSine"), (h, 3 * sway, "inOutSine"), (period, 0)])
    a.rot("armF", [(0, 0, "inOutSine"), (h, 6 * sway, "inOutSine"), (period, 0)])
    a.rot("armB", [(0, 0, "inOutSine"), (h, -6 * sway, "inOutSine"), (period, 0)])
    return r.anim("idle", a)


def down(r):
    a = Anim(0.25)
    a.sc("root", [(0, 1.12, 0.84, "outQuad"), (0.1, 0.94, 1.07, "inOutSine"), (0.18, 1.02, 0.98), (0.25, 1, 1)])
    a.rot("armF", [(0, 40), (0.12, -10), (0.25, 0)])
    a.rot("armB", [(0, -40), (0.12, 10), (0.25, 0)])
    return r.anim("down", a)


def up(r):
    a = Anim(0.6)
    a.rot("root", [(0, -5, "inOutSine"), (0.3, 5, "inOutSine"), (0.6, -5)])
    a.rot("armF", [(0, 150, "inOutSine"), (0.3, 165, "inOutSine"), (0.6, 150)])
    a.rot("armB", [(0, -150, "inOutSine"), (0.3, -165, "inOutSine"), (0.6, -150)])
    a.rot("legF", [(0, 20, "inOutSine"), (0.3, -10, "inOutSine"), (0.6, 20)])
    a.rot("legB", [(0, -15, "inOutSine"), (0.3, 15, "inOutSine"), (0.6, -15)])
    a.tr("root", [(0, 0, 0.05), (0.3, 0, 0.1), (0.6, 0, 0.05)])
    return r.anim("up", a)


def run(r, name="run", period=0.4, lean=-8):
    a = Anim(period)
    q = period / 4
    a.rot("legF", [(0, 35), (2 * q, -35), (period, 35)])
    a.rot("legB", [(0, -35), (2 * q, 35), (period, -35)])
    a.rot("armF", [(0, -35), (2 * q, 40), (period, -35)])
    a.rot("armB", [(0, 40), (2 * q, -35), (period, 40)])
    a.tr("hip", [(0, 0, 0), (q, 0, 0.06, "outQuad"), (2 * q, 0, 0), (3 * q, 0, 0.06, "outQuad"), (period, 0, 0)])
    a.rot("torso", [(0, lean)])
    return r.anim(name, a)


def dash(r):
    a = Anim(0.3)
    a.rot("torso", [(0, -18)])
    a.rot("head", [(0, 8)])
    a.rot("armF", [(0, -60), (0.15, -50), (0.3, -60)])
    a.rot("armB", [(0, -70), (0.15, -60), (0.3, -70)])
    a.rot("legF", [(0, 50), (0.15, -30), (0.3, 50)])
    a.rot("legB", [(0, -30), (0.15, 50), (0.3, -30)])
    a.tr("root", [(0, 0, 0.03), (0.075, 0, 0.08), (0.15, 0, 0.03), (0.225, 0, 0.08), (0.3, 0, 0.03)])
    return r.anim("dash", a)


def aura_pulse(a, t0, t1, peak=0.85):
    m = (t0 + t1) / 2
    a.alpha("aura", [(0, 0), (t0, 0), (m, peak, "outQuad"), (t1, 0.0)])
    a.sc("fx", [(0, 0.6), (t0, 0.6), (m, 1.1, "outBack"), (t1, 1.25)])


def zoom(r):
    a = Anim(0.5)
    a.tr("hip", [(0, 0, 0), (0.15, 0, -0.08, "outQuad"), (0.35, 0, 0.04, "outBack"), (0.5, 0, 0)])
    a.rot("armF", [(0, 0), (0.15, 30), (0.35, 130, "outBack"), (0.5, 110)])
    a.rot("armB", [(0, 0), (0.15, -30), (0.35, -130, "outBack"), (0.5, -110)])
    a.rot("head", [(0, 0), (0.15, -10), (0.35, 12), (0.5, 5)])
    aura_pulse(a, 0.1, 0.5, 0.9)
    return r.anim("zoom", a)


def hit(r, name="hit1"):
    a = Anim(0.3)
    a.tr("root", [(0, 0, 0), (0.06, -0.14, 0, "outQuad"), (0.3, 0, 0, "inOutSine")])
    a.rot("torso", [(0, 0), (0.06, 14, "outQuad"), (0.3, 0)])
    a.rot("head", [(0, 0), (0.06, 14, "outQuad"), (0.3, 0)])
    a.rot("armF", [(0, 0), (0.06, 35), (0.3, 0)])
    a.rot("armB", [(0, 0), (0.06, -35), (0.3, 0)])
    for slot in ("torso", "head", "armF", "armB", "legF", "legB"):
        if r.has_slot(slot):
            a.color(slot, [(0, "#ffffff"), (0.04, "#ff9a9a"), (0.2, "#ffffff")])
    return r.anim(name, a)


def attack_to_hit(r):
    """The brace an enemy takes while the hero winds up at it."""
    a = Anim(0.3)
    a.tr("root", [(0, 0, 0), (0.12, -0.06, 0, "outQuad"), (0.3, -0.04, 0)])
    a.rot("torso", [(0, 0), (0.12, 8), (0.3, 6)])
    a.rot("head", [(0, 0), (0.12, -8), (0.3, -6)])
    a.rot("armF", [(0, 0), (0.12, 80, "outBack"), (0.3, 75)])
    a.rot("armB", [(0, 0), (0.12, 60, "outBack"), (0.3, 55)])
    return r.anim("attack-to-hit", a)


def dead(r, fade=True):
    a = Anim(0.6)
    a.tr("root", [(0, 0, 0), (0.15, -0.1, 0.22, "outQuad"), (0.4, -0.3, 0.05, "inQuad"), (0.6, -0.32, 0.03)])
    a.rot("root", [(0, 0), (0.15, 25), (0.4, 90, "inQuad"), (0.5, 84), (0.6, 88)])
    a.rot("head", [(0, 0), (0.4, 15), (0.6, 10)])
    a.rot("armF", [(0, 0), (0.2, 120), (0.6, 100)])
    a.rot("armB", [(0, 0), (0.2, -110), (0.6, -90)])
    a.rot("legF", [(0, 0), (0.3, 30), (0.6, 20)])
    if fade:
        a.alpha("shadow", [(0, 1), (0.6, 0)])
    return r.anim("dead", a)


def dodge(r):
    a = Anim(0.35)
    a.tr("root", [(0, 0, 0), (0.12, -0.4, 0.3, "outQuad"), (0.25, -0.2, 0.08, "inQuad"), (0.35, 0, 0, "outQuad")])
    a.rot("root", [(0, 0), (0.12, 18), (0.25, 6), (0.35, 0)])
    a.rot("legF", [(0, 0), (0.12, 40), (0.35, 0)])
    a.rot("legB", [(0, 0), (0.12, 20), (0.35, 0)])
    a.rot("armB", [(0, 0), (0.12, -60), (0.35, 0)])
    return r.anim("dodge", a)


def pickup(r):
    a = Anim(0.5)
    a.tr("hip", [(0, 0, 0), (0.2, 0, -0.12, "outQuad"), (0.3, 0, -0.1), (0.45, 0, 0.02, "outQuad"), (0.5, 0, 0)])
    a.rot("torso", [(0, 0), (0.2, -22, "outQuad"), (0.3, -18), (0.45, 4), (0.5, 0)])
    a.rot("armF", [(0, 0), (0.2, 70, "outQuad"), (0.25, 75), (0.42, 175, "outBack"), (0.5, 160)])
    a.rot("armB", [(0, 0), (0.2, 40), (0.42, -40), (0.5, -20)])
    a.event("pick", 0.25)
    aura_pulse(a, 0.25, 0.5, 0.6)
    return r.anim("pickup", a)


def win(r):
    a = Anim(0.7)
    a.tr("root", [(0, 0, 0, "outQuad"), (0.3, 0, 0.28, "inQuad"), (0.6, 0, 0), (0.7, 0, 0)])
    a.sc("root", [(0, 1.08, 0.92), (0.12, 0.95, 1.06), (0.55, 1, 1), (0.62, 1.08, 0.92), (0.7, 1.08, 0.92)])
    a.rot("armF", [(0, 140), (0.3, 175, "outBack"), (0.7, 140)])
    a.rot("armB", [(0, -140), (0.3, -175, "outBack"), (0.7, -140)])
    a.rot("legF", [(0, 0), (0.3, 25), (0.6, 0)])
    a.rot("legB", [(0, 0), (0.3, -20), (0.6, 0)])
    a.rot("head", [(0, 0), (0.3, 8), (0.7, 0)])
    return r.anim("win", a)


def open_anim(r):
    a = Anim(0.6)
    a.rot("torso", [(0, 0), (0.2, -15, "outQuad"), (0.45, 8), (0.6, 0)])
    a.rot("armF", [(0, 0), (0.2, 85, "outQuad"), (0.35, 150, "outBack"), (0.6, 120)])
    a.rot("armB", [(0, 0), (0.2, 80, "outQuad"), (0.35, -140, "outBack"), (0.6, -120)])
    a.tr("root", [(0, 0, 0), (0.35, -0.06, 0.12, "outQuad"), (0.6, 0, 0)])
    a.rot("head", [(0, 0), (0.35, 12), (0.6, 6)])
    return r.anim("open", a)


def lvup(r):
    a = Anim(0.7)
    a.tr("root", [(0, 0, 0), (0.1, 0, -0.05), (0.35, 0, 0.35, "outQuad"), (0.6, 0, 0, "inQuad"), (0.7, 0, 0)])
    a.sc("root", [(0, 1, 1), (0.1, 1.1, 0.9), (0.3, 0.95, 1.08), (0.6, 1.06, 0.94), (0.7, 1, 1)])
    a.rot("armF", [(0, 0), (0.3, 170, "outBack"), (0.7, 0)])
    a.rot("armB", [(0, 0), (0.3, -170, "outBack"), (0.7, 0)])
    aura_pulse(a, 0.05, 0.7, 1.0)
    return r.anim("lvup", a)


def flash(a, t):
    a.alpha("flash", [(0, 0), (t - 0.02, 0), (t, 1, "outQuad"), (t + 0.12, 0)])
    a.sc("fx", [(0, 0.5), (t - 0.02, 0.5), (t + 0.12, 1.3)])


# Swings: (wind-up angle of the front arm, strike angle, body lean, lunge).
SWINGS = {
    # Wind-ups stay off the face: low behind the body, or up behind the head (past 200).
    "slash": (-60, 115, -14, 0.18),
    "slash_up": (-30, 175, 10, 0.12),
    "thrust": (40, 95, -18, 0.3),
    "smash": (235, 25, -22, 0.12),
    "chop": (225, 60, -16, 0.15),
    "sweep": (-40, 120, -10, 0.2),
    "jab": (60, 95, -12, 0.28),
    "hook": (-30, 105, -20, 0.2),
    "upper": (-20, 165, 8, 0.16),
}


def swing(r, name, kind, dur=0.55, hit=0.3, end=0.45, events=True, back_arm=True):
    wind, strike, lean, lunge = SWINGS[kind]
    a = Anim(dur)
    w = hit * 0.55
    a.rot("armF", [(0, 0), (w, wind, "outQuad"), (hit, strike, "inCubic"), (hit + 0.1, strike - 8),
                   (dur, 0, "inOutSine")])
    if back_arm:
        a.rot("armB", [(0, 0), (w, -40), (hit, 50, "inCubic"), (dur, 0)])
    a.rot("torso", [(0, 0), (w, -lean * 0.5), (hit, lean, "inCubic"), (hit + 0.12, lean * 0.8), (dur, 0)])
    a.tr("root", [(0, 0, 0), (w, -0.05, 0), (hit, lunge, 0, "inCubic"), (hit + 0.12, lunge * 0.8, 0),
                  (dur, 0, 0, "inOutSine")])
    a.rot("legF", [(0, 0), (hit, -20), (dur, 0)])
    a.rot("legB", [(0, 0), (hit, 25), (dur, 0)])
    flash(a, hit)
    if events:
        a.event("attack", hit)
        a.event("end", end)
    return r.anim(name, a)


def combo(r, kinds):
    """Three blows and a finishing pose: the boss-killing flurry."""
    a = Anim(1.0)
    hits = (0.22, 0.47, 0.72)
    arm = [(0, 0)]
    torso = [(0, 0)]
    root = [(0, 0, 0)]
    prev = 0
    for t, kind in zip(hits, kinds):
        wind, strike, lean, lunge = SWINGS[kind]
        arm += [(prev + (t - prev) * 0.5, wind, "outQuad"), (t, strike, "inCubic")]
        torso += [(prev + (t - prev) * 0.5, -lean * 0.4), (t, lean, "inCubic")]
        root += [(t, lunge * 1.2, 0.0, "inCubic")]
        prev = t
    arm += [(0.85, 150, "outBack"), (1.0, 130)]
    torso += [(0.85, 6), (1.0, 0)]
    root += [(0.85, 0.1, 0.12, "outQuad"), (1.0, 0, 0, "inQuad")]
    a.rot("armF", arm)
    a.rot("torso", torso)
    a.tr("root", root)
    a.rot("armB", [(0, 0), (0.22, 50), (0.47, -40), (0.72, 50), (0.85, -140, "outBack"), (1.0, -120)])
    a.alpha("flash", [(0, 0), (0.2, 0), (0.22, 1), (0.32, 0), (0.45, 0), (0.47, 1), (0.57, 0), (0.7, 0),
                      (0.72, 1), (0.84, 0)])
    a.sc("fx", [(0, 0.6), (0.22, 0.6), (0.32, 1.3), (0.47, 0.6), (0.57, 1.3), (0.72, 0.6), (0.84, 1.5)])
    aura_pulse(a, 0.72, 1.0, 0.7)
    for t in hits:
        a.event("attack", t)
    a.event("end", 0.9)
    return r.anim("combo", a)


def hero_set(r, attack_kinds):
    idle(r)
    down(r)
    up(r)
    dash(r)
    zoom(r)
    combo(r, attack_kinds)
    dead(r, fade=False)
    run(r)
    hit(r)
    dodge(r)
    pickup(r)
    win(r)
    open_anim(r)
    lvup(r)
    for i, kind in enumerate(attack_kinds):
        swing(r, "attack%d" % (i + 1), kind, dur=0.5 + 0.05 * i, hit=0.26 + 0.03 * i, end=0.42 + 0.04 * i)


def enemy_set(r, attack_kinds, period=1.3, boss=False, bow=False):
    idle(r, period)
    hit(r)
    attack_to_hit(r)
    dead(r)
    names = ("attack", "attack2", "attack3")
    for i, kind in enumerate(attack_kinds):
        if bow:
            rig_weapons.bow_shot(r, names[i], with_end=(i > 0))
        else:
            swing(r, names[i], kind, dur=0.55 + 0.05 * i, hit=0.3 + 0.03 * i, end=0.45 + 0.05 * i)
    if boss:
        boss_up(r)
        run(r, lean=-4, period=0.45)


def boss_up(r):
    """A beaten boss staggers up before it runs off."""
    a = Anim(0.5)
    a.tr("root", [(0, 0, 0), (0.15, 0, 0.2, "outQuad"), (0.3, 0, 0, "inQuad"), (0.5, 0, 0.02)])
    a.rot("root", [(0, 0), (0.15, 8), (0.3, -6), (0.5, 0)])
    a.rot("armF", [(0, 0), (0.15, 150, "outBack"), (0.5, 40)])
    a.rot("armB", [(0, 0), (0.15, -150, "outBack"), (0.5, -40)])
    for slot in ("torso", "head"):
        a.color(slot, [(0, "#ffffff"), (0.1, "#ffb0b0"), (0.5, "#ffffff")])
    return r.anim("up", a)
