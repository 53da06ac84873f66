#!/usr/bin/python3
"""Draws Vorpane's art and packs it into atlases.

  /usr/bin/python3 tools/artgen/artgen.py --config assets/Vorpane/Config --out OUTDIR

Writes OUTDIR/Vorpane/{UI,SquareUI,SkinsUI}.json with their pixel pages
(UI.pix, SquareUI_wolf_3.pix ...: one group of frames a page, see
page_group) and OUTDIR/Vorpane/Textures/ground.pix.
The output depends only on the skin tables and this code: no clock, no
unseeded randomness. docs/art.md describes the frame index.
"""

import argparse
import json
import os
import re
import sys
import time

sys.dont_write_bytecode = True   # keep the source tree clean when run from the build
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import actors      # noqa: E402
import dogs        # noqa: E402
import icons       # noqa: E402
import packer      # noqa: E402
import pixpage     # noqa: E402
import scenery     # noqa: E402
import ui          # noqa: E402
import ui_shop     # noqa: E402
import ui_win      # noqa: E402
import ui_rewards  # noqa: E402
import ui_store    # noqa: E402
import ui_community  # noqa: E402

# World atlas: 128 pixels make one world unit (animals are ~0.9 units tall).
SQUARE_PPU = 128
# UI atlases are drawn at the 720 x 1280 canvas size: one pixel per canvas unit.
UI_PPU = 1


# Page groups: a screen loads the pages of the frames it draws, so frames shown
# together share pages and frames shown apart do not. A level draws one wolf
# skin and one pig skin (with its house) out of all of them.
PAGE_GROUPS = {
    "SquareUI": [(r"^wolf(run)?_(\d+)_\d+$", r"wolf_\2"),
                 (r"^pig(run)?_(\d+)_\d+$", r"pig_\2"),
                 (r"^toilet_man_(\d+)$", r"pig_\1"),
                 (r"^(editor|state)_", "editor"),
                 (r"^(dog_\d+_\d+|medal_\d+)$", "dog")],
}


def page_group(atlas, frame_name):
    """The page group of a frame; "" is the atlas's shared pages."""
    for pattern, group in PAGE_GROUPS.get(atlas, []):
        m = re.match(pattern, frame_name)
        if m:
            return m.expand(group)
    return ""


def write_atlas(frames, root, name, ppu):
    packer.write_atlas(frames, root, name, ppu, group_of=lambda n: page_group(name, n), power_of_two=name == "UI")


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
    square += dogs.dog_frames(wolves) + dogs.medal_frames()
    write_atlas(square, root, "SquareUI", SQUARE_PPU)

    skins = [actors.portrait("wolf", c, "skin_%d" % int(c["id"])) for c in wolves]
    skins += [actors.portrait("pig", c, "toilet_%d" % int(c["id"])) for c in pigs]
    write_atlas(skins, root, "SkinsUI", UI_PPU)

    write_atlas(ui.ui_frames(wolves, pigs) + ui_shop.shop_frames() + ui_win.win_frames() + ui_rewards.reward_frames()
                + ui_store.store_frames(), root, "UI", UI_PPU)

    write_atlas(ui_community.community_frames(), root, "CommunityUI", UI_PPU)

    textures = os.path.join(root, "Textures")
    if os.path.exists(os.path.join(textures, "ground.png")):   # the form earlier builds wrote
        os.remove(os.path.join(textures, "ground.png"))
    pixpage.write(os.path.join(textures, "ground" + pixpage.EXT), scenery.ground())
    icons.write_icons(out_dir, wolves[0], pigs[0])
    log("artgen: %d wolf and %d pig skins -> %s (%.1f s)" % (len(wolves), len(pigs), root, time.time() - t0))


def main(argv=None):
    ap = argparse.ArgumentParser(description="Generate Vorpane's sprite atlases and textures.")
    ap.add_argument("--config", required=True, help="folder holding SkinConfigs.json and SkinConfigs_2.json")
    ap.add_argument("--out", required=True, help="output root; files go to OUT/Vorpane/")
    args = ap.parse_args(argv)
    build(args.config, args.out)


if __name__ == "__main__":
    main()
