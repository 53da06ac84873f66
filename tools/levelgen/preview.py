#!/usr/bin/python3
"""Screenshots levels for review: the first frame and the board after the
solution lines, side by side, via a scripted headless session.

usage: preview.py OUT_DIR ID [ID ...]   (VORPANE_ASSETS may point at levels being designed)
"""
import json, os, subprocess, sys, tempfile

import cairo

root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
out, ids = sys.argv[1], [int(a) for a in sys.argv[2:]]
os.makedirs(out, exist_ok=True)
table = os.path.join(os.environ.get("VORPANE_ASSETS", os.path.join(root, "assets")), "Vorpane/Config/LevelConfigs.json")
hints = {e["id"]: e["lineHints"] for e in json.load(open(table))}
lines = []
for i in ids:
    lines += [f"play-level {i}", "wait 0.6", f"screenshot {out}/level{i:03d}-a.png"]
    for h in hints[i]:
        a, b = h["points"]
        lines += [f"draw-line {a['x']} {a['y']} {b['x']} {b['y']}", "wait 0.3"]
    lines += ["wait 1.2", f"screenshot {out}/level{i:03d}-b.png"]
lines.append("quit")
with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
    f.write("\n".join(lines) + "\n")
data = tempfile.mkdtemp()
subprocess.run([os.path.join(root, "build/apps/vorpane/vorpane"), "--headless", "--data-dir", data, "--size", "360x640",
                "--script", f.name], check=False)
# One sheet: a row per level, first frame beside the solved board.
shots = [(cairo.ImageSurface.create_from_png(f"{out}/level{i:03d}-a.png"),
          cairo.ImageSurface.create_from_png(f"{out}/level{i:03d}-b.png")) for i in ids]
w, h = shots[0][0].get_width(), shots[0][0].get_height()
cols = 2
rows = (len(shots) + cols - 1) // cols
sheet = cairo.ImageSurface(cairo.FORMAT_RGB24, cols * 2 * w + (cols - 1) * 16, rows * h)
ctx = cairo.Context(sheet)
ctx.set_source_rgb(1, 1, 1)
ctx.paint()
for k, (a, b) in enumerate(shots):
    x, y = (k % cols) * (2 * w + 16), (k // cols) * h
    for j, s_ in enumerate((a, b)):
        ctx.set_source_surface(s_, x + j * w, y)
        ctx.paint()
sheet.write_to_png(f"{out}/sheet.png")
