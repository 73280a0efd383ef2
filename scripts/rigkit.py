"""Small helpers for authoring rigs in our JSON rig format (docs/RIG_FORMAT.md).

Shapes, bones, slots and animations are plain dicts; Rig.write() saves the JSON that the game
loads. Colours are "#RRGGBB" or "#RRGGBBAA" strings.
"""

import json
import os

OUTLINE = "#2a2238"
OUTLINE_WIDTH = 0.035


def _style(d, fill, outline, width):
    d["fill"] = fill
    if outline:
        d["outline"] = outline
        d["outlineWidth"] = width
    return d


def rect(x, y, w, h, fill, r=0, rot=0, outline=OUTLINE, ow=OUTLINE_WIDTH):
    d = {"type": "rect", "x": x, "y": y, "width": w, "height": h}
    if r:
        d["radius"] = r
    if rot:
        d["rotation"] = rot
    return _style(d, fill, outline, ow)


def circle(x, y, r, fill, outline=OUTLINE, ow=OUTLINE_WIDTH):
    return _style({"type": "circle", "x": x, "y": y, "radius": r}, fill, outline, ow)


def ellipse(x, y, w, h, fill, rot=0, outline=OUTLINE, ow=OUTLINE_WIDTH):
    d = {"type": "ellipse", "x": x, "y": y, "width": w, "height": h}
    if rot:
        d["rotation"] = rot
    return _style(d, fill, outline, ow)


def poly(points, fill, outline=OUTLINE, ow=OUTLINE_WIDTH):
    return _style({"type": "polygon", "points": [[round(x, 4), round(y, 4)] for x, y in points]}, fill, outline, ow)


def capsule(a, b, w, fill, outline=OUTLINE, ow=OUTLINE_WIDTH):
    return _style({"type": "capsule", "from": list(a), "to": list(b), "width": w}, fill, outline, ow)


def bare(shape):
    """The shape without its outline (small details: eyes, glints, shading)."""
    shape.pop("outline", None)
    shape.pop("outlineWidth", None)
    return shape


class Anim:
    def __init__(self, duration):
        self.duration = duration
        self.bones = {}
        self.slots = {}
        self.events = []

    def _bone(self, bone, kind, keys):
        self.bones.setdefault(bone, {})[kind] = keys
        return self

    def rot(self, bone, keys):
        out = []
        for k in keys:
            d = {"time": k[0], "angle": k[1]}
            if len(k) > 2:
                d["curve"] = k[2]
            out.append(d)
        return self._bone(bone, "rotate", out)

    def tr(self, bone, keys):
        out = []
        for k in keys:
            d = {"time": k[0], "x": k[1], "y": k[2]}
            if len(k) > 3:
                d["curve"] = k[3]
            out.append(d)
        return self._bone(bone, "translate", out)

    def sc(self, bone, keys):
        """Keys (time, x, y[, curve]) or, for a uniform scale, (time, s[, curve])."""
        out = []
        for k in keys:
            if len(k) > 2 and not isinstance(k[2], str):
                d = {"time": k[0], "x": k[1], "y": k[2]}
                rest = k[3:]
            else:
                d = {"time": k[0], "x": k[1], "y": k[1]}
                rest = k[2:]
            if rest:
                d["curve"] = rest[0]
            out.append(d)
        return self._bone(bone, "scale", out)

    def color(self, slot, keys):
        out = []
        for k in keys:
            d = {"time": k[0], "color": k[1]}
            if len(k) > 2:
                d["curve"] = k[2]
            out.append(d)
        self.slots.setdefault(slot, {})["color"] = out
        return self

    def alpha(self, slot, keys):
        out = []
        for k in keys:
            d = {"time": k[0], "alpha": k[1]}
            if len(k) > 2:
                d["curve"] = k[2]
            out.append(d)
        self.slots.setdefault(slot, {})["alpha"] = out
        return self

    def event(self, name, time):
        self.events.append({"name": name, "time": time})
        return self

    def to_json(self):
        d = {"duration": self.duration}
        if self.bones:
            d["bones"] = self.bones
        if self.slots:
            d["slots"] = self.slots
        if self.events:
            d["events"] = sorted(self.events, key=lambda e: e["time"])
        return d


class Rig:
    def __init__(self, name):
        self.name = name
        self.bones = []
        self.slots = []
        self.anims = {}
        self._bone_names = set()
        self._slot_names = set()

    def bone(self, name, parent=None, x=0, y=0, rot=0, sx=1, sy=1):
        assert name not in self._bone_names, name
        assert parent is None or parent in self._bone_names, (name, parent)
        d = {"name": name}
        if parent:
            d["parent"] = parent
        for key, value, default in (("x", x, 0), ("y", y, 0), ("rotation", rot, 0), ("scaleX", sx, 1),
                                    ("scaleY", sy, 1)):
            if value != default:
                d[key] = round(value, 4)
        self.bones.append(d)
        self._bone_names.add(name)
        return name

    def has_bone(self, name):
        return name in self._bone_names

    def has_slot(self, name):
        return name in self._slot_names

    def slot(self, name, bone, order, shapes, color=None):
        assert name not in self._slot_names, name
        assert bone in self._bone_names, (name, bone)
        d = {"name": name, "bone": bone, "order": order, "shapes": shapes}
        if color:
            d["color"] = color
        self.slots.append(d)
        self._slot_names.add(name)
        return name

    def anim(self, name, a):
        for bone in a.bones:
            assert bone in self._bone_names, (self.name, name, bone)
        for slot in a.slots:
            assert slot in self._slot_names, (self.name, name, slot)
        self.anims[name] = a
        return a

    def write(self, folder):
        def tidy(v):
            if isinstance(v, float):
                v = round(v, 4)
                return int(v) if v == int(v) else v
            if isinstance(v, list):
                return [tidy(x) for x in v]
            if isinstance(v, dict):
                return {k: tidy(x) for k, x in v.items()}
            return v

        doc = tidy({
            "name": self.name,
            "bones": self.bones,
            "slots": self.slots,
            "animations": {k: v.to_json() for k, v in self.anims.items()},
        })
        path = os.path.join(folder, self.name + ".json")
        with open(path, "w") as f:
            f.write(_dump(doc))
            f.write("\n")
        return path


def _dump(v, indent=0, width=160):
    """JSON with every value that fits the width on one line: small files, readable diffs."""
    flat = json.dumps(v, separators=(", ", ": "))
    points = isinstance(v, list) and all(isinstance(p, list) for p in v)
    if points or len(flat) + indent <= width or not isinstance(v, (dict, list)) or not v:
        return flat
    pad = " " * (indent + 1)
    if isinstance(v, list):
        items = [pad + _dump(x, indent + 1, width) for x in v]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    items = [pad + json.dumps(k) + ": " + _dump(x, indent + 1, width) for k, x in v.items()]
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
