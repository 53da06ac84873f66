#!/usr/bin/python3
"""Draws Vorpane's art and packs it into atlases.

  /usr/bin/python3 tools/artgen/artgen.py --config assets/Vorpane/Config --out OUTDIR

Writes OUTDIR/Vorpane/{UI,SquareUI,SkinsUI}.png + .json (pages UI_0.png ...
when one 2048 page is not enough) and OUTDIR/Vorpane/Textures/ground.png.
The output depends only on the skin tables and this code: no clock, no
unseeded randomness. docs/art.md describes the frame index.
"""

import argparse
import json
import os
import sys
import time

sys.dont_write_bytecode = True   # keep the source tree clean when run from the build
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import actors      # noqa: E402
import packer      # noqa: E402
import scenery     # noqa: E402
import ui          # noqa: E402

# World atlas: 128 pixels make one world unit (animals are ~0.9 units tall).
SQUARE_PPU = 128
# UI atlases are drawn at the 720 x 1280 canvas size: one pixel per canvas unit.
UI_PPU = 1


def read_skins(config_dir, name):
    path = os.path.join(config_dir, name)
    try:
        with open(path) as fh:
            rows = json.load(fh)
    except (OSError, ValueError) as e:
        raise SystemExit("artgen: cannot read %s: %s" % (path, e))
    if not isinstance(rows, list) or not rows:
        raise SystemExit("artgen: %s: expected a non-empty array of skins" % path)
    for i, r in enumerate(rows):
        for key in ("id", "color", "tailColor"):
            if key not in r:
                raise SystemExit("artgen: %s: skin #%d has no %s" % (path, i + 1, key))
        if int(r["id"]) != i + 1:
            raise SystemExit("artgen: %s: skin #%d has id %s, expected %d" % (path, i + 1, r["id"], i + 1))
        for key in ("color", "tailColor"):
            parts = str(r[key]).split("#")
            if len(parts) != 3 or not all(p.strip().isdigit() for p in parts):
                raise SystemExit("artgen: %s: skin %d: %s %r is not r#g#b" % (path, i + 1, key, r[key]))
    return rows


def build(config_dir, out_dir, log=print):
    t0 = time.time()
    wolves = read_skins(config_dir, "SkinConfigs.json")
    pigs = read_skins(config_dir, "SkinConfigs_2.json")
    root = os.path.join(out_dir, "Vorpane")
    os.makedirs(os.path.join(root, "Textures"), exist_ok=True)

    square = actors.actor_frames("wolf", wolves) + actors.actor_frames("pig", pigs)
    square += scenery.houses(pigs)
    square += scenery.world_frames()
    square += scenery.editor_actor_frames(wolves[0], pigs[0], pigs[0])
    packer.write_atlas(square, root, "SquareUI", SQUARE_PPU)

    skins = [actors.portrait("wolf", c, "skin_%d" % int(c["id"])) for c in wolves]
    skins += [actors.portrait("pig", c, "toilet_%d" % int(c["id"])) for c in pigs]
    packer.write_atlas(skins, root, "SkinsUI", UI_PPU)

    packer.write_atlas(ui.ui_frames(wolves, pigs), root, "UI", UI_PPU)

    scenery.write_ground(os.path.join(root, "Textures", "ground.png"))
    log("artgen: %d wolf and %d pig skins -> %s (%.1f s)" % (len(wolves), len(pigs), root, time.time() - t0))


def main(argv=None):
    ap = argparse.ArgumentParser(description="Generate Vorpane's sprite atlases and textures.")
    ap.add_argument("--config", required=True, help="folder holding SkinConfigs.json and SkinConfigs_2.json")
    ap.add_argument("--out", required=True, help="output root; files go to OUT/Vorpane/")
    args = ap.parse_args(argv)
    build(args.config, args.out)


if __name__ == "__main__":
    main()
