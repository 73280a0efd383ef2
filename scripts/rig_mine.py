"""The mine's figures: the worker and the princess as they look outside the board (no cage, no
call for help), with the mine's walking, digging and standing loops, and the tutorial's hand.

Both figures face left at rest; the mine mirrors them to walk right, towards the mine entrance.
"""

from rigkit import Anim, Rig, bare, capsule, circle, ellipse, poly, rect
import rig_cast as C
import rig_humanoid as H


def walk(r, name, period=0.6, lean=-4, carry=False):
    """A steady walk; `carry` keeps the front arm up, holding the pick-axe on the shoulder."""
    a = Anim(period)
    h = period / 2
    a.rot("legF", [(0, 25, "inOutSine"), (h, -25, "inOutSine"), (period, 25)])
    a.rot("legB", [(0, -25, "inOutSine"), (h, 25, "inOutSine"), (period, -25)])
    if carry:
        a.rot("armF", [(0, 120, "inOutSine"), (h, 112, "inOutSine"), (period, 120)])
    else:
        a.rot("armF", [(0, -25, "inOutSine"), (h, 25, "inOutSine"), (period, -25)])
    a.rot("armB", [(0, 25, "inOutSine"), (h, -25, "inOutSine"), (period, 25)])
    q = period / 4
    a.tr("hip", [(0, 0, 0), (q, 0, 0.035, "outQuad"), (h, 0, 0), (3 * q, 0, 0.035, "outQuad"), (period, 0, 0)])
    a.rot("torso", [(0, lean)])
    return r.anim(name, a)


def stand(r, period=1.4):
    """Held up by the player's finger: legs dangling a little, arms out."""
    a = Anim(period)
    h = period / 2
    a.rot("legF", [(0, 12, "inOutSine"), (h, -8, "inOutSine"), (period, 12)])
    a.rot("legB", [(0, -10, "inOutSine"), (h, 10, "inOutSine"), (period, -10)])
    a.rot("armF", [(0, 60, "inOutSine"), (h, 75, "inOutSine"), (period, 60)])
    a.rot("armB", [(0, -60, "inOutSine"), (h, -75, "inOutSine"), (period, -60)])
    a.rot("head", [(0, 0, "inOutSine"), (h, 6, "inOutSine"), (period, 0)])
    return r.anim("stand", a)


def dig(r, period=0.7, hit=0.42):
    """Pick-axe over the head and down on the rock; the "effect" event marks the strike."""
    a = Anim(period)
    a.rot("armF", [(0, 40), (0.3, 175, "outQuad"), (hit, 10, "inQuad"), (period, 40, "inOutSine")])
    a.rot("armB", [(0, 20), (0.3, 150, "outQuad"), (hit, 0, "inQuad"), (period, 20, "inOutSine")])
    a.rot("torso", [(0, -4), (0.3, 8, "outQuad"), (hit, -16, "inQuad"), (period, -4, "inOutSine")])
    a.tr("hip", [(0, 0, 0), (hit, 0, -0.05, "inQuad"), (period, 0, 0, "inOutSine")])
    a.rot("head", [(0, 0), (hit, -6), (period, 0)])
    a.event("effect", hit)
    return r.anim("daovang", a)


def worker():
    look = {"sleeve": "#3f6fb5", "sleeve_b": "#2f558c", "hand": "#f0c49c", "leg": "#3f6fb5", "leg_b": "#2f558c",
            "boot": "#5a3a28", "torso": H.tunic("#e8782a", belt="#5a3a28"),
            "head": H.round_head("#f0c49c"), "headgear": C.miner_helmet, "weapon": "pickaxe", "weapon_rest": -30}
    r = H.build("mine_worker", look, H.Body(leg=0.26, torso_h=0.42, head_r=0.32), facing=-1)
    walk(r, "walk2", carry=True)
    dig(r)
    walk(r, "walk", period=0.55, carry=True)
    stand(r)
    H.idle(r)
    H.win(r)
    return r


def princess():
    look = {"sleeve": "#ffb3d4", "sleeve_b": "#f08cba", "hand": "#f6d2b0", "leg": "#f6d2b0", "leg_b": "#e8c09c",
            "boot": "#ff7eb6", "torso": C.princess_dress, "head": H.round_head("#f6d2b0"),
            "headgear": C.princess_front_hair, "back": C.princess_hair, "weapon": "none"}
    r = H.build("mine_princess", look, H.Body(leg=0.26, torso_h=0.42, torso_w=0.44, head_r=0.31, limb_w=0.12),
                facing=-1)
    H.idle(r, period=1.6, sway=1.4)
    r.anims["stand"] = r.anims.pop("idle")
    stand_held = Anim(1.4)  # lifted by the finger
    stand_held.rot("armF", [(0, 60, "inOutSine"), (0.7, 75, "inOutSine"), (1.4, 60)])
    stand_held.rot("armB", [(0, -60, "inOutSine"), (0.7, -75, "inOutSine"), (1.4, -60)])
    r.anim("free", stand_held)
    walk(r, "walk", period=0.7, lean=0)
    H.win(r)
    return r


def hand():
    """A pointing hand, fingertip at the origin: "tap" presses and lifts, "hold" presses and stays."""
    r = Rig("mine_hand")
    r.bone("root")
    r.bone("palm", "root", 0, 0)
    skin, rim = "#ffe0c2", "#5b3a29"
    r.slot("shadow", "palm", 0, [bare(ellipse(0.02, -0.02, 0.26, 0.1, "#00000040"))])
    r.slot("hand", "palm", 1, [
        capsule((0, 0), (0, -0.42), 0.17, skin, outline=rim, ow=0.03),
        rect(0.13, -0.56, 0.44, 0.38, skin, r=0.14, outline=rim, ow=0.03),
        capsule((0.15, -0.38), (0.16, -0.5), 0.15, skin, outline=rim, ow=0.025),
        capsule((0.29, -0.42), (0.3, -0.52), 0.14, skin, outline=rim, ow=0.025),
        rect(0.14, -0.83, 0.4, 0.18, "#4fb3ff", r=0.05, outline=rim, ow=0.03),
    ])
    r.slot("ring", "root", 2, [bare(circle(0, 0, 0.16, "#ffffff"))], color="#ffffff00")
    a = Anim(0.9)
    a.tr("palm", [(0, 0.05, 0.12, "inOutSine"), (0.3, 0, 0, "inQuad"), (0.45, 0, 0), (0.9, 0.05, 0.12, "inOutSine")])
    a.sc("palm", [(0, 1), (0.3, 0.92, "inQuad"), (0.45, 0.92), (0.9, 1, "inOutSine")])
    a.alpha("ring", [(0, 0), (0.3, 0.8), (0.7, 0)])
    r.anim("tap", a)
    a = Anim(1.0)
    a.tr("palm", [(0, 0, 0)])
    a.sc("palm", [(0, 0.92)])
    a.alpha("ring", [(0, 0.6), (0.5, 0.3, "inOutSine"), (1.0, 0.6, "inOutSine")])
    r.anim("hold", a)
    return r


def all_rigs():
    return [worker(), princess(), hand()]
