"""The desktop icon: a ground piece cut in two by a drawn line, a pig safe on
one half and a wolf on the other. Written as hicolor PNGs in the usual sizes
and as a scalable SVG, all from one vector drawing.

  OUT/icons/hicolor/NxN/apps/ICON_ID.png, OUT/icons/hicolor/scalable/apps/ICON_ID.svg
"""

import os
import re

import cairo

import actors
from common import darken, ellipse, fill_stroke, hexc, lighten, polygon, rounded_rect

ICON_ID = "io.github.vorpane.Vorpane"
SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)
# Below this many pixels the animals are only smudges: the icon is the cut alone.
ANIMALS_FROM = 32

SKY_TOP, SKY_BOTTOM = hexc("8fd8ff"), hexc("3fa9e8")
GROUND = hexc("c9925a")
TURF = hexc("7fd13f")
CUT = hexc("ffffff")


def _halves():
    """A square piece cut along its diagonal, the halves slid apart from the cut."""
    upper = [(11, 11), (81, 11), (11, 81)]
    lower = [(89, 19), (89, 89), (19, 89)]
    return upper, lower


def _piece(ctx, pts):
    polygon(ctx, pts)
    fill_stroke(ctx, GROUND, darken(GROUND, 0.45), 2.2, grad=(min(y for _, y in pts), max(y for _, y in pts)))
    # turf on the piece: the ground's green top
    ctx.save()
    polygon(ctx, pts)
    ctx.clip()
    cx = sum(x for x, _ in pts) / 3.0
    cy = sum(y for _, y in pts) / 3.0
    ellipse(ctx, cx, cy + 7, 22, 9)
    ctx.set_source_rgb(*lighten(TURF, 0.1))
    ctx.fill()
    ctx.restore()


def _head(ctx, kind, cfg, cx, cy, scale):
    sk = actors.Skin(kind, cfg)
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(scale, scale)
    actors.draw_head(ctx, sk, actors.Pose(), sk.look)
    ctx.restore()


def draw(ctx, size, wolf, pig):
    """The icon on a 100 x 100 canvas scaled to `size` pixels."""
    ctx.save()
    ctx.scale(size / 100.0, size / 100.0)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    rounded_rect(ctx, 3, 3, 94, 94, 20)
    g = cairo.LinearGradient(0, 3, 0, 97)
    g.add_color_stop_rgb(0, *SKY_TOP)
    g.add_color_stop_rgb(1, *SKY_BOTTOM)
    ctx.set_source(g)
    ctx.fill_preserve()
    ctx.set_source_rgb(*darken(SKY_BOTTOM, 0.35))
    ctx.set_line_width(2.5)
    ctx.stroke()
    upper, lower = _halves()
    _piece(ctx, upper)
    _piece(ctx, lower)
    # the drawn line, through the gap between the halves
    ctx.save()
    rounded_rect(ctx, 4.5, 4.5, 91, 91, 18.5)
    ctx.clip()
    ctx.move_to(0, 100)
    ctx.line_to(100, 0)
    ctx.set_source_rgba(*CUT, 0.95)
    ctx.set_line_width(5 if size < ANIMALS_FROM else 3.5)
    ctx.stroke()
    ctx.restore()
    if size >= ANIMALS_FROM:
        _head(ctx, "wolf", wolf, 32, 31, 0.31)
        _head(ctx, "pig", pig, 68, 67, 0.31)
    ctx.restore()


def write_icons(out_dir, wolf, pig):
    """Every PNG size and the SVG under OUT/icons/hicolor."""
    root = os.path.join(out_dir, "icons", "hicolor")
    for size in SIZES:
        folder = os.path.join(root, "%dx%d" % (size, size), "apps")
        os.makedirs(folder, exist_ok=True)
        surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, size, size)
        ctx = cairo.Context(surf)
        ctx.set_antialias(cairo.ANTIALIAS_BEST)
        draw(ctx, size, wolf, pig)
        surf.flush()
        surf.write_to_png(os.path.join(folder, ICON_ID + ".png"))
    folder = os.path.join(root, "scalable", "apps")
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, ICON_ID + ".svg")
    svg = cairo.SVGSurface(path, 256, 256)
    draw(cairo.Context(svg), 256, wolf, pig)
    svg.finish()
    # cairo numbers surfaces across the whole process: one name keeps the file the same every run
    with open(path) as fh:
        text = re.sub(r'id="surface\d+"', 'id="icon"', fh.read())
    with open(path, "w") as fh:
        fh.write(text)
