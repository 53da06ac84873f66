"""Contact sheet of generated atlases, for looking at the art.

  /usr/bin/python3 tools/artgen/sheet.py OUTDIR/Vorpane SHEET.png [--only PREFIX,...] [--scale S]

Lays every frame of UI, SquareUI and SkinsUI (or those whose names start with
one of the prefixes) on a checked grey background with its name underneath.
"""

import argparse
import json
import os
import sys

import cairo

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pixpage  # noqa: E402


def load(atlas_dir, name):
    path = os.path.join(atlas_dir, name + ".json")
    with open(path) as fh:
        idx = json.load(fh)
    pages = [pixpage.read(os.path.join(atlas_dir, p)) for p in idx["pages"]]
    return idx, pages


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("atlas_dir")
    ap.add_argument("out")
    ap.add_argument("--only", default="")
    ap.add_argument("--atlases", default="SquareUI,SkinsUI,UI")
    ap.add_argument("--scale", type=float, default=1.0)
    ap.add_argument("--width", type=int, default=1800)
    ap.add_argument("--bg", default="checker")
    args = ap.parse_args()
    prefixes = [p for p in args.only.split(",") if p]
    items = []
    for atlas in args.atlases.split(","):
        idx, pages = load(args.atlas_dir, atlas)
        for name, f in idx["frames"].items():
            if prefixes and not any(name.startswith(p) for p in prefixes):
                continue
            items.append((name, f, pages[f["page"]]))
    s = args.scale
    x = y = 8
    row_h = 0
    placed = []
    for name, f, page in items:
        w, h = f["w"] * s, max(f["h"] * s, 10)
        if x + w > args.width - 8:
            x = 8
            y += row_h + 22
            row_h = 0
        placed.append((name, f, page, x, y))
        x += max(w, 60) + 10
        row_h = max(row_h, h)
    H = int(y + row_h + 30)
    surf = cairo.ImageSurface(cairo.FORMAT_RGB24, args.width, H)
    ctx = cairo.Context(surf)
    if args.bg == "checker":
        ctx.set_source_rgb(0.78, 0.80, 0.84)
        ctx.paint()
        ctx.set_source_rgb(0.72, 0.74, 0.78)
        for yy in range(0, H, 16):
            for xx in range(0, args.width, 16):
                if (xx // 16 + yy // 16) % 2:
                    ctx.rectangle(xx, yy, 16, 16)
        ctx.fill()
    else:
        r, g, b = (int(args.bg[i:i + 2], 16) / 255.0 for i in (0, 2, 4))
        ctx.set_source_rgb(r, g, b)
        ctx.paint()
    ctx.select_font_face("DejaVu Sans")
    ctx.set_font_size(10)
    for name, f, page, x, y in placed:
        ctx.save()
        ctx.translate(x, y)
        ctx.scale(s, s)
        ctx.rectangle(0, 0, f["w"], f["h"])
        ctx.clip()
        ctx.set_source_surface(page, -f["x"], -f["y"])
        ctx.paint()
        ctx.restore()
        ctx.set_source_rgb(0.1, 0.1, 0.15)
        ctx.move_to(x, y + f["h"] * s + 12)
        ctx.show_text(name)
    surf.write_to_png(args.out)


if __name__ == "__main__":
    main()
