"""Weapon drawings in the grip's space (the grip at the origin, the weapon pointing along +y),
and the bow's shot."""

from rigkit import Anim, bare, capsule, circle, ellipse, poly, rect

STEEL = "#dfe6ef"
STEEL_DARK = "#8c99ad"
WOOD = "#8a5a35"
WOOD_DARK = "#6b4226"
GOLD = "#f2c14e"
GLINT = "#ffffffaa"


def sword(s=1.0):
    return [rect(0, -0.02 * s, 0.07 * s, 0.16 * s, WOOD_DARK, r=0.02 * s),
            circle(0, -0.11 * s, 0.045 * s, GOLD),
            poly([(-0.05 * s, 0.08 * s), (0.05 * s, 0.08 * s), (0.05 * s, 0.66 * s), (0, 0.76 * s),
                  (-0.05 * s, 0.66 * s)], STEEL),
            bare(rect(-0.015 * s, 0.38 * s, 0.02 * s, 0.52 * s, GLINT)),
            rect(0, 0.07 * s, 0.28 * s, 0.06 * s, GOLD, r=0.025 * s)]


def dagger(s=1.0):
    return [rect(0, -0.01 * s, 0.07 * s, 0.13 * s, "#5b3a6e", r=0.02 * s),
            circle(0, -0.09 * s, 0.04 * s, GOLD),
            poly([(-0.045 * s, 0.07 * s), (0.045 * s, 0.07 * s), (0.03 * s, 0.33 * s), (0, 0.4 * s),
                  (-0.03 * s, 0.33 * s)], STEEL),
            bare(rect(-0.01 * s, 0.22 * s, 0.016 * s, 0.22 * s, GLINT)),
            rect(0, 0.06 * s, 0.2 * s, 0.05 * s, GOLD, r=0.02 * s)]


def hammer(s=1.0):
    return [rect(0, 0.22 * s, 0.07 * s, 0.62 * s, WOOD, r=0.03 * s),
            rect(0, 0.58 * s, 0.44 * s, 0.25 * s, STEEL_DARK, r=0.05 * s),
            bare(rect(0, 0.62 * s, 0.38 * s, 0.07 * s, "#ffffff55", r=0.02 * s)),
            rect(-0.2 * s, 0.58 * s, 0.06 * s, 0.29 * s, GOLD, r=0.02 * s),
            rect(0.2 * s, 0.58 * s, 0.06 * s, 0.29 * s, GOLD, r=0.02 * s)]


def mace(s=1.0):
    spikes = []
    import math
    for i in range(8):
        a = math.radians(i * 45)
        cx, cy = 0, 0.56 * s
        px, py = cx + math.cos(a) * 0.21 * s, cy + math.sin(a) * 0.21 * s
        qx, qy = cx + math.cos(a + 0.35) * 0.13 * s, cy + math.sin(a + 0.35) * 0.13 * s
        rx, ry = cx + math.cos(a - 0.35) * 0.13 * s, cy + math.sin(a - 0.35) * 0.13 * s
        spikes.append(poly([(qx, qy), (px, py), (rx, ry)], STEEL))
    return [rect(0, 0.22 * s, 0.07 * s, 0.56 * s, WOOD_DARK, r=0.03 * s),
            rect(0, 0.02 * s, 0.09 * s, 0.12 * s, "#b44a3c", r=0.03 * s)] + spikes + [
            circle(0, 0.56 * s, 0.15 * s, STEEL_DARK),
            bare(circle(-0.04 * s, 0.6 * s, 0.05 * s, "#ffffff66"))]


def axe(s=1.0):
    return [rect(0, 0.26 * s, 0.07 * s, 0.7 * s, WOOD, r=0.03 * s),
            poly([(0.02 * s, 0.66 * s), (0.2 * s, 0.78 * s), (0.3 * s, 0.62 * s), (0.28 * s, 0.42 * s),
                  (0.18 * s, 0.34 * s), (0.02 * s, 0.46 * s)], STEEL),
            bare(poly([(0.22 * s, 0.72 * s), (0.28 * s, 0.62 * s), (0.26 * s, 0.44 * s), (0.21 * s, 0.4 * s),
                       (0.24 * s, 0.6 * s)], "#ffffff88")),
            poly([(-0.02 * s, 0.64 * s), (-0.14 * s, 0.6 * s), (-0.14 * s, 0.5 * s), (-0.02 * s, 0.48 * s)],
                 STEEL_DARK),
            rect(0, 0.56 * s, 0.1 * s, 0.22 * s, "#5a5f6b", r=0.02 * s)]


def club(s=1.0):
    return [poly([(-0.04 * s, -0.08 * s), (0.04 * s, -0.08 * s), (0.13 * s, 0.62 * s), (0.06 * s, 0.74 * s),
                  (-0.08 * s, 0.74 * s), (-0.14 * s, 0.6 * s)], WOOD),
            bare(ellipse(0.02 * s, 0.5 * s, 0.06 * s, 0.08 * s, WOOD_DARK)),
            bare(ellipse(-0.05 * s, 0.3 * s, 0.04 * s, 0.06 * s, WOOD_DARK)),
            circle(0.1 * s, 0.56 * s, 0.035 * s, "#cfd3da"),
            circle(-0.1 * s, 0.44 * s, 0.03 * s, "#cfd3da")]


def pickaxe(s=1.0):
    return [rect(0, 0.2 * s, 0.06 * s, 0.6 * s, WOOD, r=0.03 * s),
            poly([(-0.3 * s, 0.4 * s), (-0.12 * s, 0.52 * s), (0.12 * s, 0.52 * s), (0.3 * s, 0.4 * s),
                  (0.1 * s, 0.58 * s), (-0.1 * s, 0.58 * s)], STEEL_DARK)]


def staff(s=1.0):
    return [rect(0, 0.2 * s, 0.07 * s, 1.0 * s, "#4b3a5e", r=0.03 * s),
            poly([(-0.1 * s, 0.66 * s), (0, 0.74 * s), (0.1 * s, 0.66 * s), (0.08 * s, 0.84 * s),
                  (-0.08 * s, 0.84 * s)], "#c9b6e4"),
            circle(0, 0.9 * s, 0.12 * s, "#7dffb0"),
            bare(circle(-0.035 * s, 0.94 * s, 0.04 * s, "#ffffffcc"))]


def bow(s=1.0):
    # The bow held upright in front, the string on the archer's side (-x).
    import math
    outer, inner = [], []
    for i in range(13):
        a = math.radians(-70 + 140 * i / 12)
        outer.append((math.cos(a) * 0.16 * s + 0.02 * s, math.sin(a) * 0.48 * s))
        inner.append((math.cos(a) * 0.1 * s + 0.02 * s, math.sin(a) * 0.44 * s))
    limb = poly(outer + list(reversed(inner)), WOOD)
    top = outer[-1]
    bottom = outer[0]
    return [capsule(bottom, top, 0.018 * s, "#f4efe2", outline=None), limb,
            rect(0.17 * s, 0, 0.07 * s, 0.14 * s, "#c0392b", r=0.02 * s)]


DRAWINGS = {"sword": sword, "dagger": dagger, "hammer": hammer, "mace": mace, "axe": axe, "club": club,
            "pickaxe": pickaxe, "staff": staff, "bow": bow}


def shapes(name, s=1.0):
    if name == "none":
        return [bare(circle(0, 0, 0.001, "#00000000"))]
    return DRAWINGS[name](s)


def bow_shot(r, name, with_end):
    """The archer draws, looses at "attack" (the arrow leaves there) and recovers. A shot that
    ends the hero holds the pose until its arrow (0.25 s in flight) has struck, so the blow
    comes after the hit, never before it."""
    a = Anim(0.8 if with_end else 0.55)
    a.rot("armF", [(0, 0), (0.15, 90, "outQuad"), (0.35, 92), (0.45, 85), (0.55, 0)])
    a.rot("weapon", [(0, 0), (0.15, -90, "outQuad"), (0.45, -90), (0.55, 0)])
    a.rot("armB", [(0, 0), (0.15, 75, "outQuad"), (0.32, 60, "inQuad"), (0.35, 80, "outQuad"), (0.55, 0)])
    a.tr("handB", [(0, 0, 0), (0.15, 0, 0), (0.32, 0, 0.12), (0.35, 0, 0), (0.55, 0, 0)])
    a.alpha("nocked", [(0, 0), (0.12, 0, "stepped"), (0.14, 1, "stepped"), (0.35, 0)])
    a.rot("torso", [(0, 0), (0.15, 6), (0.35, 8), (0.4, -4), (0.55, 0)])
    a.tr("root", [(0, 0, 0), (0.35, 0, 0), (0.4, -0.06, 0), (0.55, 0, 0)])
    a.event("attack", 0.35)
    if with_end:
        a.event("end", 0.7)
    return r.anim(name, a)
