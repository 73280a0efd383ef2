"""Writes every rig of the board into content/rigs/ and the mine's into content/rigs/mine/ (run from
anywhere: python3 scripts/make_rigs.py).

The JSON files are what the game loads; this script is how they are authored. Edit the looks and
animations in the rig_*.py modules beside it and run it again, then `spireleap pack-rigs` to write
the board rigs' pack again (the game reads a changed rig from its JSON until then).
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import rig_cast  # noqa: E402
import rig_creatures  # noqa: E402
import rig_mine  # noqa: E402
import rig_props  # noqa: E402


def write_all(rigs, out):
    os.makedirs(out, exist_ok=True)
    names = set()
    for rig in rigs:
        assert rig.name not in names, rig.name
        names.add(rig.name)
        rig.write(out)
    stale = [f for f in os.listdir(out) if f.endswith(".json") and f[:-5] not in names]
    for f in stale:
        os.remove(os.path.join(out, f))
    print("%d rigs written to %s" % (len(rigs), os.path.normpath(out)))


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "rigs")
    write_all(rig_cast.all_rigs() + rig_creatures.all_rigs() + rig_props.all_rigs(), out)
    write_all(rig_mine.all_rigs(), os.path.join(out, "mine"))


if __name__ == "__main__":
    main()
