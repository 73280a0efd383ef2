"""The looks of the two-legged cast: the hero with each weapon, the enemies, two bosses and
the two characters to rescue."""

import rig_humanoid as H
import rig_weapons as W
from rigkit import Anim, bare, capsule, circle, ellipse, poly, rect

# ---------------------------------------------------------------- the hero

HERO_SKIN = "#f6cda6"
TEAL = "#1fb3a4"
TEAL_DARK = "#137f78"
BLUE = "#2f6fd6"
BLUE_DARK = "#23499b"
STEEL = "#dbe3ee"
STEEL_DARK = "#8d9bb0"
GOLD = "#f2c14e"


def knight_helmet(b):
    hr, s = b.head_r, b.s
    cy = hr * 0.9
    # The dome covers the crown and the back of the head and leaves the face open under the brim.
    dome = H.arc(0, cy, hr * 1.08, 22, 200, 18) + [(-hr * 1.02, cy - hr * 0.55), (-hr * 0.5, cy - hr * 0.62),
                                                   (-hr * 0.25, cy + hr * 0.05), (hr * 0.2, cy + hr * 0.36)]
    return [poly(dome, STEEL),
            bare(poly(H.arc(0, cy, hr * 0.9, 70, 150, 8) + [(-hr * 0.3, cy + hr * 0.55)], "#ffffff88")),
            rect(hr * 0.45, cy + hr * 0.42, hr * 1.3, 0.07 * s, STEEL_DARK, r=0.03 * s),
            poly([(-hr * 0.1, cy + hr * 1.0), (hr * 0.05, cy + hr * 1.5), (-hr * 0.55, cy + hr * 1.65),
                  (-hr * 1.05, cy + hr * 1.25), (-hr * 0.7, cy + hr * 0.95)], TEAL),
            bare(poly([(-hr * 0.2, cy + hr * 1.15), (-hr * 0.55, cy + hr * 1.5), (-hr * 0.8, cy + hr * 1.3)],
                      "#7de8dc")),
            circle(-hr * 0.05, cy + hr * 1.02, 0.04 * s, GOLD)]


def knight_cape(b):
    w, h, s = b.torso_w, b.torso_h, b.s
    return [poly([(-w * 0.2, h * 0.95), (-w * 0.7, h * 0.9), (-w * 0.95, -0.05 * s), (-w * 0.1, 0.02 * s)],
                 BLUE)]


def hero_look(weapon):
    look = {
        "sleeve": STEEL, "sleeve_b": STEEL_DARK, "hand": "#6b4a8a" if weapon == "none" else "#7a5030",
        "leg": BLUE, "leg_b": BLUE_DARK, "boot": "#5a3a28",
        "torso": H.tunic(TEAL, plate=STEEL, belt="#5a3a28"),
        "head": H.round_head(HERO_SKIN),
        "headgear": knight_helmet, "back": knight_cape, "weapon": weapon,
    }
    if weapon == "none":
        # Bare-handed the hero wears big padded gloves so the punches read.
        look["hand_f"] = lambda b: [circle(0.01, -0.01, 0.12 * b.s, "#e0533c"),
                                    bare(circle(-0.03, 0.02, 0.04 * b.s, "#ffffff77"))]
        look["hand_b"] = lambda b: [circle(0, 0, 0.11 * b.s, "#b83a2a")]
    if weapon in ("sword", "dagger"):
        look["offhand"] = hero_shield
    return look


def hero_shield(b):
    s = b.s
    return [poly([(-0.02, 0.2 * s), (0.2 * s, 0.16 * s), (0.2 * s, -0.08 * s), (0.09 * s, -0.22 * s),
                  (-0.02, -0.08 * s)], BLUE),
            bare(poly([(0.04 * s, 0.12 * s), (0.14 * s, 0.1 * s), (0.14 * s, -0.05 * s), (0.09 * s, -0.12 * s),
                       (0.04 * s, -0.05 * s)], GOLD))]


HERO_ATTACKS = {
    "none": ("jab", "hook", "upper"),
    "sword": ("slash", "slash_up", "thrust"),
    "hammer": ("smash", "sweep", "smash"),
    "mace": ("chop", "sweep", "smash"),
    "dagger": ("thrust", "jab", "slash"),
    "axe": ("chop", "smash", "sweep"),
}

HERO_WEAPONS = ("none", "sword", "hammer", "mace", "dagger", "axe")
WEAPON_NAMES = ("fists", "sword", "hammer", "mace", "dagger", "axe")


def hero(weapon, name):
    body = H.Body()
    r = H.build(name, hero_look(weapon), body)
    H.hero_set(r, HERO_ATTACKS[weapon])
    return r


# ---------------------------------------------------------------- enemies

def brute_head(b):
    hr, s = b.head_r, b.s
    cy = hr * 0.9
    return [circle(0, cy, hr, "#e0a77c"),
            poly([(-hr * 0.2, cy - hr * 0.1), (hr * 1.0, cy - hr * 0.2), (hr * 0.8, cy - hr * 0.85),
                  (hr * 0.1, cy - hr * 0.95), (-hr * 0.5, cy - hr * 0.55)], "#5b3b2a")]


def brute_bandana(b):
    hr, s = b.head_r, b.s
    cy = hr * 0.9
    return [poly(H.arc(0, cy, hr * 1.04, 25, 180, 14) + [(-hr * 0.9, cy + hr * 0.25)], "#d23b3b"),
            poly([(-hr * 0.9, cy + hr * 0.4), (-hr * 1.45, cy + hr * 0.6), (-hr * 1.35, cy + hr * 0.1)], "#b02a2a"),
            bare(circle(hr * 0.1, cy + hr * 0.7, 0.03 * s, "#ffffff")),
            bare(circle(-hr * 0.35, cy + hr * 0.75, 0.03 * s, "#ffffff"))]


def angry_face(eye="#20182c", brow="#2a1c14"):
    def make(b):
        hr, s = b.head_r, b.s
        cy = hr * 0.92
        return H.default_face(b, eye)[:4] + [
            bare(rect(hr * 0.22, cy + 0.1 * s, 0.13 * s, 0.04 * s, brow, rot=-18)),
            bare(rect(hr * 0.68, cy + 0.1 * s, 0.12 * s, 0.04 * s, brow, rot=18))]
    return make


def brute_look(weapon="none"):
    return {"sleeve": "#e0a77c", "sleeve_b": "#c98e66", "hand": "#e0a77c", "leg": "#4a4f6b",
            "leg_b": "#383c55", "boot": "#3a2a20",
            "torso": H.tunic("#7a4b8c", belt="#3a2a20"), "head": brute_head, "face": angry_face(),
            "headgear": brute_bandana, "weapon": weapon, "weapon_rest": -50}


def goblin_head(b):
    hr, s = b.head_r, b.s
    cy = hr * 0.9
    return [poly([(hr * 0.3, cy + hr * 0.4), (hr * 1.55, cy + hr * 0.75), (hr * 0.7, cy - hr * 0.05)], "#6fbf4a"),
            poly([(-hr * 0.5, cy + hr * 0.4), (-hr * 1.6, cy + hr * 0.8), (-hr * 0.8, cy - hr * 0.1)], "#5aa33c"),
            circle(0, cy, hr, "#7fd05a"),
            ellipse(hr * 0.95, cy - hr * 0.2, 0.16 * s, 0.13 * s, "#6fbf4a")]


def goblin_look():
    return {"sleeve": "#7fd05a", "sleeve_b": "#5aa33c", "hand": "#7fd05a", "leg": "#6b4a2f", "leg_b": "#4e3522",
            "boot": "#3a2a20", "torso": H.tunic("#a0522d", belt="#4e3522"), "head": goblin_head,
            "face": angry_face("#3a0f0f", "#2d5a1e"),
            "headgear": lambda b: [poly(H.arc(0, b.head_r * 0.9, b.head_r * 1.05, 40, 170, 10) +
                                        [(-b.head_r * 0.2, b.head_r * 1.5)], "#8b5a2b")],
            "weapon": "dagger", "weapon_rest": -70}


def orc_head(b):
    hr, s = b.head_r, b.s
    cy = hr * 0.9
    return [circle(0, cy, hr, "#5f8f4e"),
            poly([(hr * 0.1, cy - hr * 0.2), (hr * 1.05, cy - hr * 0.15), (hr * 0.95, cy - hr * 0.8),
                  (hr * 0.05, cy - hr * 0.85)], "#4f7a40"),
            poly([(hr * 0.3, cy - hr * 0.45), (hr * 0.38, cy - hr * 0.05), (hr * 0.48, cy - hr * 0.45)], "#fff6dc"),
            poly([(hr * 0.78, cy - hr * 0.45), (hr * 0.84, cy - hr * 0.12), (hr * 0.94, cy - hr * 0.45)], "#fff6dc")]


def orc_helmet(b):
    hr, s = b.head_r, b.s
    cy = hr * 0.9
    return [poly(H.arc(0, cy, hr * 1.06, 30, 190, 14), "#6d6a75"),
            poly([(-hr * 0.2, cy + hr * 0.95), (-hr * 0.05, cy + hr * 1.45), (hr * 0.15, cy + hr * 0.95)], "#cfc6b8"),
            bare(rect(-hr * 0.2, cy + hr * 0.55, hr * 1.3, 0.04 * s, "#8c8a96"))]


def orc_look():
    return {"sleeve": "#5f8f4e", "sleeve_b": "#4f7a40", "hand": "#5f8f4e", "leg": "#5c4632", "leg_b": "#463424",
            "boot": "#2e2420", "torso": H.tunic("#6b5344", plate="#8c8a96", belt="#2e2420"), "head": orc_head,
            "face": angry_face("#ffdf40", "#2d3a1e"), "headgear": orc_helmet, "weapon": "axe"}


BONE = "#efe9dc"
BONE_DARK = "#c9c0ad"


def skull_head(b):
    hr, s = b.head_r, b.s
    cy = hr * 0.92
    return [circle(0, cy, hr, BONE),
            rect(hr * 0.45, cy - hr * 0.75, hr * 0.9, hr * 0.45, BONE, r=0.05 * s),
            bare(rect(hr * 0.35, cy - hr * 0.75, 0.02 * s, hr * 0.3, BONE_DARK)),
            bare(rect(hr * 0.6, cy - hr * 0.75, 0.02 * s, hr * 0.3, BONE_DARK))]


def skull_face(glow):
    def make(b):
        hr, s = b.head_r, b.s
        cy = hr * 0.92
        return [bare(ellipse(hr * 0.2, cy, 0.15 * s, 0.16 * s, "#2a2238")),
                bare(ellipse(hr * 0.7, cy, 0.13 * s, 0.15 * s, "#2a2238")),
                bare(circle(hr * 0.22, cy, 0.035 * s, glow)),
                bare(circle(hr * 0.7, cy, 0.032 * s, glow)),
                bare(poly([(hr * 0.42, cy - hr * 0.3), (hr * 0.5, cy - hr * 0.12), (hr * 0.58, cy - hr * 0.3)],
                          "#2a2238"))]
    return make


def ribcage(colour_band):
    def make(b):
        w, h, s = b.torso_w, b.torso_h, b.s
        out = [rect(0, h * 0.5, w * 0.9, h, "#3a3347", r=0.1 * s)]
        for i in range(3):
            out.append(rect(0, h * (0.45 + 0.17 * i), w * 0.8, 0.06 * s, BONE, r=0.03 * s))
        out.append(rect(0, h * 0.55, 0.07 * s, h * 0.8, BONE, r=0.03 * s))
        out.append(rect(0, h * 0.12, w * 0.95, 0.1 * s, colour_band, r=0.03 * s))
        return out
    return make


def skeleton_look():
    shield = lambda b: [circle(0.04 * b.s, 0, 0.2 * b.s, "#8a5a35"),
                        circle(0.04 * b.s, 0, 0.07 * b.s, "#9aa3b2")]
    return {"sleeve": BONE, "sleeve_b": BONE_DARK, "hand": BONE, "leg": BONE, "leg_b": BONE_DARK,
            "boot": "#5a5f6b", "torso": ribcage("#8a3b3b"), "head": skull_head, "face": skull_face("#ff5a5a"),
            "headgear": lambda b: [poly(H.arc(0, b.head_r * 0.92, b.head_r * 1.07, 35, 185, 14),
                                        "#8c7a5a")],
            "weapon": "sword", "offhand": shield, "limb_w": 0.1}


def hood(colour, shade):
    def make(b):
        hr, s = b.head_r, b.s
        cy = hr * 0.9
        # Round the back and over the top; the front edge frames the face.
        outline = H.arc(0, cy, hr * 1.12, 45, 290, 20) + [(hr * 0.45, cy - hr * 0.95), (hr * 0.0, cy - hr * 0.55),
                                                          (-hr * 0.2, cy), (hr * 0.1, cy + hr * 0.5),
                                                          (hr * 0.7, cy + hr * 0.62)]
        return [poly(outline, colour),
                bare(poly(H.arc(0, cy, hr * 1.0, 120, 240, 8) + [(-hr * 0.45, cy)], shade)),
                poly([(-hr * 0.9, cy + hr * 0.6), (-hr * 1.55, cy + hr * 0.2), (-hr * 1.0, cy + hr * 0.05)], colour)]
    return make


def quiver(b):
    w, h, s = b.torso_w, b.torso_h, b.s
    return [rect(-w * 0.45, h * 0.7, 0.16 * s, 0.5 * s, "#7a4a2a", r=0.04 * s, rot=-20),
            poly([(-w * 0.35, h * 1.05), (-w * 0.25, h * 1.25), (-w * 0.2, h * 1.02)], "#e8e2d0"),
            poly([(-w * 0.55, h * 1.0), (-w * 0.5, h * 1.22), (-w * 0.42, h * 0.98)], "#e8e2d0")]


def archer_look():
    return {"sleeve": "#3f7a4a", "sleeve_b": "#2f5c38", "hand": "#f0c49c", "leg": "#5a4632", "leg_b": "#443424",
            "boot": "#3a2a20", "torso": H.tunic("#3f7a4a", belt="#7a4a2a", trim="#c9a45a"),
            "head": H.round_head("#f0c49c"), "face": angry_face("#20182c", "#5a3a20"),
            "headgear": hood("#2f6b3c", "#1f4a2a"), "back": quiver, "weapon": "bow", "weapon_rest": 0}


def add_nocked_arrow(r):
    r.slot("nocked", "weapon", 13, [capsule((-0.12, 0.0), (0.38, 0.0), 0.035, "#7a4a2a", outline=None),
                                    poly([(0.38, 0.05), (0.5, 0.0), (0.38, -0.05)], "#c9d2de"),
                                    poly([(-0.12, 0.0), (-0.2, 0.06), (-0.2, -0.06)], "#e8e2d0", outline=None)],
           color="#ffffff00")


def enemy(name, look, body, attacks, period=1.3, bow=False, boss=False):
    if look.get("limb_w"):
        body.limb_w = look["limb_w"] * body.s
    r = H.build(name, look, body, facing=-1)
    if bow:
        add_nocked_arrow(r)
    H.enemy_set(r, attacks, period, boss=boss, bow=bow)
    return r


BRUTE_ATTACKS = {"none": ("hook", "jab", "upper"), "sword": ("slash", "thrust", "slash_up"),
                 "hammer": ("smash", "sweep", "smash"), "mace": ("chop", "smash", "sweep"),
                 "dagger": ("thrust", "jab", "slash"), "axe": ("chop", "smash", "sweep")}


def brute(weapon, name):
    return enemy(name, brute_look(weapon), H.Body(torso_w=0.6, torso_h=0.5, head_r=0.32, limb_w=0.18),
                 BRUTE_ATTACKS[weapon], 1.2)


def goblin():
    return enemy("enemy_goblin", goblin_look(), H.Body(leg=0.24, torso_h=0.38, torso_w=0.44, head_r=0.34),
                 ("thrust", "jab", "slash"), 0.9)


def orc():
    return enemy("enemy_orc", orc_look(), H.Body(torso_w=0.62, torso_h=0.52, head_r=0.33, limb_w=0.18),
                 ("chop", "smash", "sweep"), 1.4)


def skeleton():
    return enemy("enemy_skeleton", skeleton_look(), H.Body(torso_w=0.46, head_r=0.33),
                 ("slash", "thrust", "slash_up"), 1.1)


def archer():
    return enemy("enemy_archer", archer_look(), H.Body(torso_w=0.46), ("shoot", "shoot", "shoot"), 1.3, bow=True)


# ---------------------------------------------------------------- bosses (drawn at enemy size)

def ogre_head(b):
    hr, s = b.head_r, b.s
    cy = hr * 0.88
    skin, shade = "#d98c5f", "#bf7448"
    return [poly([(-hr * 0.7, cy + hr * 0.2), (-hr * 1.4, cy + hr * 0.6), (-hr * 0.85, cy - hr * 0.15)], shade),
            circle(0, cy, hr, skin),
            ellipse(hr * 0.95, cy - hr * 0.05, hr * 0.34, hr * 0.3, shade),
            # A wide grin with two tusks standing up from the lower jaw.
            bare(rect(hr * 0.45, cy - hr * 0.5, hr * 0.9, 0.05 * s, "#5a2a1a", r=0.02 * s)),
            poly([(hr * 0.12, cy - hr * 0.48), (hr * 0.2, cy - hr * 0.15), (hr * 0.3, cy - hr * 0.48)], "#fff6dc",
                 ow=0.025),
            poly([(hr * 0.62, cy - hr * 0.48), (hr * 0.7, cy - hr * 0.18), (hr * 0.8, cy - hr * 0.48)], "#fff6dc",
                 ow=0.025)]


def crown(colour="#f5c542", gem="#e2384f", lift=1.0):
    def make(b):
        hr, s = b.head_r, b.s
        cy = hr * 0.9 + hr * 0.82 * lift
        w = hr * 1.2
        pts = [(-w / 2, cy), (-w / 2, cy + hr * 0.45), (-w / 4, cy + hr * 0.22), (0, cy + hr * 0.55),
               (w / 4, cy + hr * 0.22), (w / 2, cy + hr * 0.45), (w / 2, cy)]
        return [poly(pts, colour), bare(circle(0, cy + hr * 0.12, 0.045 * s, gem)),
                bare(circle(-w / 2, cy + hr * 0.47, 0.03 * s, "#ffffff")),
                bare(circle(w / 2, cy + hr * 0.47, 0.03 * s, "#ffffff")),
                bare(circle(0, cy + hr * 0.57, 0.03 * s, "#ffffff"))]
    return make


def ogre_belly(b):
    w, h, s = b.torso_w, b.torso_h, b.s
    return [rect(0, h * 0.5, w, h, "#a33a3a", r=0.16 * s),
            ellipse(w * 0.12, h * 0.42, w * 0.8, h * 0.75, "#d98c5f"),
            bare(ellipse(w * 0.05, h * 0.55, w * 0.3, h * 0.25, "#ffffff33")),
            rect(0, h * 0.12, w * 1.04, 0.1 * s, "#5a3a20", r=0.03 * s),
            rect(w * 0.08, h * 0.12, 0.14 * s, 0.12 * s, GOLD, r=0.03 * s),
            poly([(-w * 0.5, h * 0.95), (-w * 0.3, h * 1.02), (-w * 0.58, h * 0.2)], "#f4efe2")]


def ogre_king():
    look = {"sleeve": "#d98c5f", "sleeve_b": "#bf7448", "hand": "#d98c5f", "leg": "#6b4a2f", "leg_b": "#553a24",
            "boot": "#3a2a20", "torso": ogre_belly, "head": ogre_head, "face": angry_face("#20182c", "#7a3b1f"),
            "headgear": crown(lift=1.0), "weapon": "club", "weapon_rest": -40,
            "back": lambda b: [poly([(-b.torso_w * 0.3, b.torso_h), (-b.torso_w * 0.85, b.torso_h * 0.95),
                                     (-b.torso_w * 1.0, -0.05), (-b.torso_w * 0.1, 0.0)], "#6a2a8a")]}
    return enemy("boss_ogre_king", look, H.Body(leg=0.26, torso_w=0.72, torso_h=0.56, head_r=0.32, limb_w=0.2),
                 ("smash", "sweep", "chop"), 1.5, boss=True)


def lich_robe(b):
    w, h, s = b.torso_w, b.torso_h, b.s
    return [poly([(-w * 0.45, h), (w * 0.45, h), (w * 0.75, -0.42 * s), (w * 0.3, -0.36 * s), (0, -0.44 * s),
                  (-w * 0.3, -0.36 * s), (-w * 0.75, -0.42 * s)], "#4b2a7a"),
            bare(poly([(-w * 0.1, h), (w * 0.12, h), (w * 0.2, -0.38 * s), (-w * 0.15, -0.4 * s)], "#6a3fa8")),
            rect(0, h * 0.55, w * 0.95, 0.08 * s, GOLD, r=0.03 * s),
            poly([(-w * 0.55, h * 1.02), (w * 0.55, h * 1.02), (w * 0.4, h * 0.8), (-w * 0.4, h * 0.8)], "#2e1a4d")]


def lich():
    look = {"sleeve": "#4b2a7a", "sleeve_b": "#3a2060", "hand": BONE, "leg": "#00000000", "leg_b": "#00000000",
            "legs": lambda b, c: [bare(circle(0, 0, 0.001, "#00000000"))],
            "torso": lich_robe, "head": skull_head, "face": skull_face("#7dffb0"),
            "headgear": crown("#9ee8c0", "#7a3bd6", lift=1.0), "weapon": "staff", "weapon_rest": -45,
            "arm_rest": 45}
    r = enemy("boss_lich", look, H.Body(torso_w=0.6, torso_h=0.5, head_r=0.33, limb_w=0.16), ("smash", "thrust", "upper"),
              1.6, boss=True)
    # It floats: the whole body bobs above its shadow in every pose.
    r.bones[[b["name"] for b in r.bones].index("root")]["y"] = 0.12
    return r


# ---------------------------------------------------------------- the ones to rescue

def miner_helmet(b):
    hr, s = b.head_r, b.s
    cy = hr * 0.9
    return [poly(H.arc(0, cy, hr * 1.08, 5, 185, 16), "#f5c518"),
            rect(hr * 0.2, cy + hr * 0.02, hr * 2.3, 0.07 * s, "#d9a800", r=0.03 * s),
            circle(hr * 0.35, cy + hr * 0.55, 0.09 * s, "#fffbe0"),
            bare(circle(hr * 0.35, cy + hr * 0.55, 0.05 * s, "#ffe066"))]


def worker():
    look = {"sleeve": "#3f6fb5", "sleeve_b": "#2f558c", "hand": "#f0c49c", "leg": "#3f6fb5", "leg_b": "#2f558c",
            "boot": "#5a3a28", "torso": H.tunic("#e8782a", belt="#5a3a28"),
            "head": H.round_head("#f0c49c"), "headgear": miner_helmet, "weapon": "pickaxe", "weapon_rest": -30}
    r = H.build("item_worker", look, H.Body(leg=0.26, torso_h=0.42, head_r=0.32), facing=-1)
    a = Anim(1.0)  # waving for help
    a.rot("armB", [(0, 150), (0.25, 175, "inOutSine"), (0.5, 150, "inOutSine"), (0.75, 175, "inOutSine"), (1.0, 150)])
    a.rot("head", [(0, 0), (0.5, 6, "inOutSine"), (1.0, 0)])
    a.tr("hip", [(0, 0, 0), (0.5, 0, -0.02, "inOutSine"), (1.0, 0, 0)])
    r.anim("idle", a)
    H.win(r)
    return r


def princess_dress(b):
    w, h, s = b.torso_w, b.torso_h, b.s
    return [poly([(-w * 0.35, h), (w * 0.35, h), (w * 0.85, -0.34 * s), (-w * 0.85, -0.34 * s)], "#ff7eb6"),
            bare(poly([(-w * 0.7, -0.2 * s), (w * 0.7, -0.2 * s), (w * 0.85, -0.34 * s), (-w * 0.85, -0.34 * s)],
                      "#ffd1e6")),
            rect(0, h * 0.7, w * 0.62, 0.08 * s, "#ffd1e6", r=0.03 * s),
            bare(circle(0, h * 0.85, 0.04 * s, "#7fd6ff"))]


def princess_hair(b):
    hr, s = b.head_r, b.s
    cy = hr * 0.9
    return [poly(H.arc(0, cy, hr * 1.1, 20, 200, 16) + [(-hr * 1.25, cy - hr * 1.4), (-hr * 0.5, cy - hr * 1.1)],
                 "#f7c948")]


def princess_front_hair(b):
    hr, s = b.head_r, b.s
    cy = hr * 0.9
    return [bare(poly([(hr * 0.95, cy + hr * 0.3), (hr * 0.2, cy + hr * 0.75), (hr * 0.55, cy + hr * 0.35)],
                      "#f7c948"))] + crown("#ffd84a", "#4fb3ff", lift=1.05)(b)


def cage(r):
    """Bars behind and in front of her; the front bars are a door hinged on the cage's side,
    which opens by folding flat against its hinge."""
    r.bone("cage", "flip", 0, 0)
    w, top = 1.0, 1.7
    r.bone("door", "cage", w / 2, 0)
    back = [rect(-w / 2 + 0.2 * i, top / 2, 0.04, top, "#5d6270", outline=None) for i in range(6)]
    r.slot("cageBack", "cage", 1, [bare(rect(0, top / 2, w, top, "#00000022"))] + back)
    r.slot("cageFloor", "cage", 2, [rect(0, 0.04, w + 0.12, 0.1, "#6b7080", r=0.03)])
    bars = [rect(-w + 0.1 + 0.2 * i, top / 2, 0.05, top, "#8d94a5", r=0.02) for i in range(5)]
    bars.append(rect(-w / 2, 0.25, w, 0.06, "#8d94a5", r=0.02))
    bars.append(rect(-w / 2, top - 0.3, w, 0.06, "#8d94a5", r=0.02))
    bars.append(circle(-w + 0.08, top / 2, 0.07, GOLD))
    r.slot("door", "door", 16, bars)
    r.slot("cageRoof", "cage", 17, [poly([(-w / 2 - 0.1, top), (w / 2 + 0.1, top), (0, top + 0.35)], "#6b7080"),
                                    circle(0, top + 0.38, 0.06, GOLD)])


def princess():
    look = {"sleeve": "#ffb3d4", "sleeve_b": "#f08cba", "hand": "#f6d2b0", "leg": "#f6d2b0", "leg_b": "#e8c09c",
            "boot": "#ff7eb6", "torso": princess_dress, "head": H.round_head("#f6d2b0"),
            "headgear": princess_front_hair, "back": princess_hair, "weapon": "none"}
    r = H.build("item_princess", look, H.Body(leg=0.26, torso_h=0.42, torso_w=0.44, head_r=0.31, limb_w=0.12),
                facing=-1)
    cage(r)
    a = Anim(1.2)  # calling out from inside
    a.rot("armB", [(0, 160), (0.3, 140, "inOutSine"), (0.6, 160, "inOutSine"), (0.9, 140, "inOutSine"), (1.2, 160)])
    a.rot("armF", [(0, 20), (0.6, 30, "inOutSine"), (1.2, 20)])
    a.rot("head", [(0, 0), (0.6, 5, "inOutSine"), (1.2, 0)])
    a.tr("hip", [(0, 0, 0), (0.6, 0, -0.02, "inOutSine"), (1.2, 0, 0)])
    r.anim("idle", a)
    a = Anim(0.6)  # the door swings up and she hops out of the corner
    a.sc("door", [(0, 1, 1), (0.06, 1.06, 1), (0.25, 0.1, 1, "outBack"), (0.6, 0.12, 1)])
    a.tr("root", [(0, 0, 0), (0.25, 0, 0), (0.4, 0.1, 0.2, "outQuad"), (0.6, 0, 0, "inQuad")])
    a.rot("armF", [(0, 20), (0.4, 160, "outBack"), (0.6, 150)])
    a.rot("armB", [(0, 160), (0.4, -160, "outBack"), (0.6, -150)])
    r.anim("free", a)
    w = H.win(r)
    w.sc("door", [(0, 0.12, 1)])
    return r


def all_rigs():
    rigs = [hero(w, "hero_" + n) for w, n in zip(HERO_WEAPONS, WEAPON_NAMES)]
    rigs += [brute(w, "enemy_brute" if w == "none" else "enemy_brute_" + n)
             for w, n in zip(HERO_WEAPONS, WEAPON_NAMES)]
    rigs += [goblin(), orc(), skeleton(), archer(), ogre_king(), lich(), worker(), princess()]
    return rigs
