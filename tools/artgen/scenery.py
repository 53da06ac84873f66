"""World-space art: pig houses, grass tufts, hint dot, smoke puff, tutorial hand,
editor palette icons and the ground texture."""

import math
import random

import cairo

from common import (GOLD, GRASS, GRASS_DARK, INK, WHITE, circle, darken, ellipse, fill_stroke,
                    frame, hexc, lighten, mix, outline_of, polygon, rgb,
                    rounded_rect, smooth_closed, soft_shadow, star_path)

WOOD = hexc("c07a43")
GLASS = hexc("bfe9ff")


# ------------------------------------------------------------ pig houses

def _house(ctx, w, h, cfg):
    fur, accent = rgb(cfg["color"]), rgb(cfg["tailColor"])
    sid = int(cfg["id"])
    wall = lighten(fur, 0.42)
    roof = mix(accent, darken(fur, 0.25), 0.25)
    if sid % 3 == 0:
        roof = darken(accent, 0.08)
    soft_shadow(ctx, w / 2, h - 12, 70, 10, 0.25)
    # chimney
    rounded_rect(ctx, 106, 30, 18, 40, 3)
    fill_stroke(ctx, mix(WOOD, roof, 0.3), outline_of(roof), 4, grad=(30, 70))
    rounded_rect(ctx, 102, 26, 26, 10, 3)
    fill_stroke(ctx, lighten(mix(WOOD, roof, 0.3), 0.15), outline_of(roof), 4)
    # walls
    rounded_rect(ctx, 24, 78, 112, 86, 10)
    fill_stroke(ctx, wall, outline_of(wall), 4.5, grad=(78, 164))
    ctx.save()
    rounded_rect(ctx, 24, 78, 112, 86, 10)
    ctx.clip()
    ctx.set_source_rgba(*darken(wall, 0.12), 1)
    ctx.rectangle(24, 146, 112, 20)
    ctx.fill()
    ctx.set_source_rgba(*darken(wall, 0.08), 0.8)
    ctx.set_line_width(2)
    for y in (100, 122):
        ctx.move_to(28, y)
        ctx.line_to(132, y)
    ctx.stroke()
    ctx.restore()
    # roof with a pattern that varies by skin
    roof_pts = [(8, 86), (80, 16), (152, 86)]
    ctx.save()
    smooth_closed(ctx, roof_pts, 0.12)
    fill_stroke(ctx, roof, outline_of(roof), 4.5, grad=(16, 86))
    smooth_closed(ctx, roof_pts, 0.12)
    ctx.clip()
    style = sid % 4
    dark = darken(roof, 0.16)
    ctx.set_source_rgb(*dark)
    ctx.set_line_width(2.4)
    if style == 0:
        for row, y in enumerate(range(40, 90, 12)):
            off = 8 if row % 2 else 0
            for x in range(-8 + off, 170, 16):
                ctx.new_sub_path()
                ctx.arc(x, y, 8, 0, math.pi)
            ctx.stroke()
    elif style == 1:
        for x in range(-80, 200, 16):
            ctx.move_to(x, 90)
            ctx.line_to(x + 60, 10)
        ctx.stroke()
    elif style == 2:
        ctx.set_source_rgba(*lighten(roof, 0.45), 0.9)
        for row, y in enumerate(range(38, 90, 13)):
            for x in range(0 + (row % 2) * 8, 170, 16):
                circle(ctx, x, y, 3)
        ctx.fill()
    else:
        for y in range(40, 90, 12):
            ctx.move_to(0, y)
            ctx.line_to(170, y)
        ctx.stroke()
    ctx.restore()
    smooth_closed(ctx, roof_pts, 0.12)
    ctx.set_source_rgb(*outline_of(roof))
    ctx.set_line_width(4.5)
    ctx.stroke()
    # eaves trim
    ctx.move_to(10, 86)
    ctx.line_to(150, 86)
    ctx.set_source_rgb(*lighten(roof, 0.5))
    ctx.set_line_width(4)
    ctx.stroke()
    # round attic window with the pig's snout as the house sign
    circle(ctx, 80, 56, 13)
    fill_stroke(ctx, lighten(fur, 0.2), outline_of(roof), 3.5)
    ellipse(ctx, 80, 57, 8, 5.5)
    fill_stroke(ctx, mix(accent, fur, 0.35), outline_of(accent), 2)
    for dx in (-3, 3):
        ellipse(ctx, 80 + dx, 57, 1.5, 2.2)
        ctx.set_source_rgb(*darken(accent, 0.45))
        ctx.fill()
    # door
    ctx.move_to(64, 164)
    ctx.line_to(64, 124)
    ctx.arc(80, 124, 16, math.pi, 0)
    ctx.line_to(96, 164)
    ctx.close_path()
    fill_stroke(ctx, WOOD, outline_of(WOOD), 4, grad=(108, 164))
    ctx.set_source_rgb(*darken(WOOD, 0.18))
    ctx.set_line_width(2)
    for x in (72, 80, 88):
        ctx.move_to(x, 114 if x == 80 else 117)
        ctx.line_to(x, 162)
    ctx.stroke()
    circle(ctx, 90, 142, 2.8)
    ctx.set_source_rgb(*GOLD)
    ctx.fill()
    # heart on the door
    _heart(ctx, 80, 124, 5.5, hexc("ff6b8b"))
    # window with curtains
    rounded_rect(ctx, 32, 104, 24, 26, 5)
    fill_stroke(ctx, GLASS, outline_of(wall), 3.5)
    ctx.save()
    rounded_rect(ctx, 32, 104, 24, 26, 5)
    ctx.clip()
    ctx.set_source_rgb(*accent)
    ctx.move_to(32, 104)
    ctx.curve_to(40, 110, 38, 120, 33, 130)
    ctx.line_to(32, 130)
    ctx.close_path()
    ctx.move_to(56, 104)
    ctx.curve_to(48, 110, 50, 120, 55, 130)
    ctx.line_to(56, 130)
    ctx.close_path()
    ctx.fill()
    ctx.restore()
    rounded_rect(ctx, 29, 128, 30, 6, 2)
    fill_stroke(ctx, WOOD, outline_of(WOOD), 2.5)
    # flower box under the right side and a bush on the left
    rounded_rect(ctx, 104, 112, 24, 14, 4)
    fill_stroke(ctx, GLASS, outline_of(wall), 3.5)
    for i, x in enumerate((108, 116, 124)):
        star_path(ctx, x, 106, 4.5, 2.4, 5, 0, 0.9)
        fill_stroke(ctx, (hexc("ff6b8b"), WHITE, hexc("ffd23f"))[(i + sid) % 3], INK, 1.5)
    rounded_rect(ctx, 102, 122, 28, 8, 2)
    fill_stroke(ctx, WOOD, outline_of(WOOD), 2.5)
    _bush(ctx, [(16, 156, 11), (30, 150, 14), (42, 159, 9)])
    _bush(ctx, [(132, 154, 11), (144, 159, 9)])
    # door step
    rounded_rect(ctx, 58, 160, 44, 8, 3)
    fill_stroke(ctx, hexc("c9c3cf"), outline_of(hexc("c9c3cf")), 3)


def _bush(ctx, blobs):
    # outline every lump first, then fill them all: one merged silhouette
    for x, y, r in blobs:
        circle(ctx, x, y, r)
    ctx.set_source_rgb(*GRASS_LINE)
    ctx.set_line_width(7)
    ctx.stroke()
    for x, y, r in blobs:
        circle(ctx, x, y, r)
    g = cairo.LinearGradient(0, 138, 0, 168)
    g.add_color_stop_rgb(0, *lighten(GRASS, 0.2))
    g.add_color_stop_rgb(1, *darken(GRASS, 0.1))
    ctx.set_source(g)
    ctx.fill()
    for x, y, r in blobs:
        circle(ctx, x - r * 0.3, y - r * 0.35, r * 0.3)
    ctx.set_source_rgba(1, 1, 1, 0.3)
    ctx.fill()


def _heart(ctx, cx, cy, r, color):
    ctx.move_to(cx, cy + r)
    ctx.curve_to(cx - r * 2.2, cy - r * 0.4, cx - r * 0.9, cy - r * 1.9, cx, cy - r * 0.6)
    ctx.curve_to(cx + r * 0.9, cy - r * 1.9, cx + r * 2.2, cy - r * 0.4, cx, cy + r)
    ctx.close_path()
    fill_stroke(ctx, color, outline_of(color), 1.5)


def houses(pigs):
    return [frame("toilet_man_%d" % int(c["id"]), 160, 180,
                  lambda ctx, w, h, c=c: _house(ctx, w, h, c)) for c in pigs]


# ------------------------------------------------------------ grass

GRASS_LIGHT = hexc("b4ec63")
GRASS_MID = hexc("7fd13f")
GRASS_LINE = hexc("2f6b24")


def _tuft(ctx, w, h, variant):
    """A lush lime tuft on a little soil mound: brighter than the ground so a
    player spots the pigs' food at a glance."""
    soft_shadow(ctx, w / 2, h - 9, 36, 7, 0.28)
    base_y = h - 14
    soil = hexc("a8743f")
    ellipse(ctx, w / 2, base_y + 1, 30, 8)
    fill_stroke(ctx, soil, outline_of(soil), 3)
    rnd = random.Random(100 + variant)
    blades = []
    n = 7
    for i in range(n):
        t = i / (n - 1.0)
        x = w / 2 + (t - 0.5) * 44
        height = 30 + 26 * math.sin(math.pi * (0.15 + 0.7 * t)) + rnd.uniform(-3, 3)
        lean = (t - 0.5) * 30 + rnd.uniform(-3, 3)
        blades.append((x, height, lean, abs(t - 0.5), i))
    # outer blades behind, centre ones in front
    for x, hgt, lean, d, i in sorted(blades, key=lambda b: -b[3]):
        col = GRASS_MID if d > 0.3 else GRASS_LIGHT
        wb = 9.0
        ctx.move_to(x - wb, base_y)
        ctx.curve_to(x - wb * 0.7, base_y - hgt * 0.55, x + lean - 3, base_y - hgt * 0.85,
                     x + lean, base_y - hgt)
        ctx.curve_to(x + lean * 0.7 + 3, base_y - hgt * 0.6, x + wb * 0.7, base_y - hgt * 0.3,
                     x + wb, base_y)
        ctx.close_path()
        g = cairo.LinearGradient(0, base_y - hgt, 0, base_y)
        g.add_color_stop_rgb(0, *lighten(col, 0.25))
        g.add_color_stop_rgb(1, *darken(col, 0.12))
        ctx.set_source(g)
        ctx.fill_preserve()
        ctx.set_source_rgb(*GRASS_LINE)
        ctx.set_line_width(3)
        ctx.stroke()
        if d <= 0.3:
            ctx.move_to(x - 1.5, base_y - 6)
            ctx.curve_to(x - 1, base_y - hgt * 0.4, x + lean * 0.45, base_y - hgt * 0.7,
                         x + lean * 0.75, base_y - hgt * 0.86)
            ctx.set_source_rgba(1, 1, 1, 0.55)
            ctx.set_line_width(2.2)
            ctx.stroke()
    if variant == 2:
        _daisy(ctx, w / 2 + 18, base_y - 38, WHITE)
    elif variant == 3:
        _daisy(ctx, w / 2 - 18, base_y - 34, hexc("ffd23f"))
        _daisy(ctx, w / 2 + 16, base_y - 44, hexc("ff8fab"))


def _daisy(ctx, x, y, color):
    ctx.set_source_rgb(*GRASS_DARK)
    ctx.set_line_width(2.5)
    ctx.move_to(x, y + 4)
    ctx.line_to(x - 1, y + 22)
    ctx.stroke()
    for k in range(6):
        a = k * math.pi / 3
        ellipse(ctx, x + 5 * math.cos(a), y + 5 * math.sin(a), 4.2, 4.2)
        fill_stroke(ctx, color, outline_of(color), 1.6)
    circle(ctx, x, y, 3.5)
    fill_stroke(ctx, hexc("ffb703"), outline_of(hexc("ffb703")), 1.4)


# ------------------------------------------------------------ effects

def _dot(ctx, w, h):
    circle(ctx, w / 2, h / 2, w / 2 - 2)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()


def _smoke(ctx, w, h, n):
    t = n / 5.0
    rnd = random.Random(42)
    puffs = [(rnd.uniform(0, 2 * math.pi), rnd.uniform(0.6, 1.0), rnd.uniform(0.7, 1.1)) for _ in range(7)]
    spread = 10 + 36 * (1 - (1 - t) ** 2)
    alpha = 1.0 if t < 0.5 else 1.0 - (t - 0.5) * 1.7
    rscale = 0.55 + 0.6 * math.sin(min(1.0, t * 1.4) * math.pi / 2) - 0.35 * max(0, t - 0.6)
    ctx.push_group()
    for a, dist, size in puffs:
        x = w / 2 + math.cos(a) * spread * dist
        y = h / 2 + math.sin(a) * spread * dist * 0.85
        r = 17 * size * rscale
        circle(ctx, x, y, r)
        ctx.set_source_rgb(*hexc("9aa3b5"))
        ctx.set_line_width(6)
        ctx.stroke()
    for a, dist, size in puffs:
        x = w / 2 + math.cos(a) * spread * dist
        y = h / 2 + math.sin(a) * spread * dist * 0.85
        r = 17 * size * rscale
        circle(ctx, x, y, r)
        g = cairo.RadialGradient(x - r * 0.3, y - r * 0.4, r * 0.1, x, y, r)
        g.add_color_stop_rgb(0, 1, 1, 1)
        g.add_color_stop_rgb(1, *hexc("dde3ee"))
        ctx.set_source(g)
        ctx.fill()
    ctx.pop_group_to_source()
    ctx.paint_with_alpha(max(0.0, min(1.0, alpha)))


def _hand(ctx, w, h):
    skin = hexc("ffd7b5")
    line = outline_of(hexc("e8a77c"))
    sleeve = hexc("3fa9f5")
    ctx.translate(w / 2 - 4, 8)
    # fingertip at (0, 0); the hand below it, tilted a little
    ctx.rotate(-0.18)
    # index finger
    rounded_rect(ctx, -9, 0, 18, 56, 9)
    fill_stroke(ctx, skin, line, 4)
    # palm with the folded fingers
    smooth_closed(ctx, [(-10, 40), (8, 36), (30, 44), (40, 60), (40, 88), (26, 104),
                        (-4, 106), (-20, 92), (-24, 66), (-18, 48)], 0.6)
    fill_stroke(ctx, skin, line, 4, grad=(36, 106))
    ctx.set_source_rgb(*line)
    ctx.set_line_width(3)
    for y in (56, 70, 84):
        ctx.move_to(10, y)
        ctx.curve_to(24, y - 4, 36, y - 2, 40, y + 4)
    ctx.stroke()
    # thumb
    smooth_closed(ctx, [(-12, 56), (-30, 50), (-38, 58), (-30, 70), (-16, 76)], 0.6)
    fill_stroke(ctx, skin, line, 4)
    ellipse(ctx, -2, 10, 4, 6)
    ctx.set_source_rgba(1, 1, 1, 0.6)
    ctx.fill()
    # cuff
    rounded_rect(ctx, -20, 100, 52, 22, 8)
    fill_stroke(ctx, sleeve, outline_of(sleeve), 4, grad=(100, 122))


def world_frames():
    out = [frame("grass", 96, 84, lambda c, w, h: _tuft(c, w, h, 1)),
           frame("grass_2", 96, 84, lambda c, w, h: _tuft(c, w, h, 2)),
           frame("grass_3", 96, 84, lambda c, w, h: _tuft(c, w, h, 3)),
           frame("dot", 24, 24, _dot)]
    for n in range(6):
        out.append(frame("smoke_%d" % (n + 1), 128, 128, lambda c, w, h, n=n: _smoke(c, w, h, n)))
    # pivot on the fingertip so the guide path runs under it
    out.append(frame("hand", 120, 144, _hand, pivot=(0.5 - 0.04 / 1.2, 1.0 - 8 / 144.0)))
    out += editor_frames()
    return out


# ------------------------------------------------------------ editor palette

_SHAPES = {
    "editor_rectangle": [(-1, -0.55), (1, -0.55), (1, 0.55), (-1, 0.55)],
    "editor_square": [(-0.85, -0.85), (0.85, -0.85), (0.85, 0.85), (-0.85, 0.85)],
    "editor_triangle": [(0, -0.9), (0.95, 0.8), (-0.95, 0.8)],
    "editor_l_shape": [(-0.8, -0.9), (-0.2, -0.9), (-0.2, 0.3), (0.8, 0.3), (0.8, 0.9), (-0.8, 0.9)],
    "editor_u_shape": [(-0.9, -0.8), (-0.4, -0.8), (-0.4, 0.3), (0.4, 0.3), (0.4, -0.8), (0.9, -0.8),
                       (0.9, 0.85), (-0.9, 0.85)],
    "editor_t_shape": [(-0.9, -0.85), (0.9, -0.85), (0.9, -0.3), (0.3, -0.3), (0.3, 0.9), (-0.3, 0.9),
                       (-0.3, -0.3), (-0.9, -0.3)],
    "editor_trapezoid": [(-0.5, -0.6), (0.5, -0.6), (0.95, 0.6), (-0.95, 0.6)],
    "editor_polygon": [(math.cos(a) * 0.9, math.sin(a) * 0.9)
                       for a in [math.pi * (-0.5 + 2 * k / 6.0) for k in range(6)]],
}


def _ground_shape(pts):
    def draw(ctx, w, h):
        s = w / 2 - 8
        q = [(w / 2 + x * s, h / 2 + y * s) for x, y in pts]
        polygon(ctx, [(x, y + 5) for x, y in q])
        ctx.set_source_rgb(*hexc("a8743f"))
        ctx.fill()
        polygon(ctx, q)
        fill_stroke(ctx, GRASS, GRASS_DARK, 3.5, grad=(8, h - 8))
    return draw


def _icon_from(fn, w, h, scale, dy=0):
    def draw(ctx, ww, hh):
        ctx.translate(ww / 2, hh / 2 + dy)
        ctx.scale(scale, scale)
        ctx.translate(-w / 2, -h / 2)
        fn(ctx, w, h)
    return draw


def _wall(ctx, w, h):
    brick = hexc("c8674a")
    for row in range(4):
        y = 8 + row * 12
        off = 0 if row % 2 == 0 else -10
        for x in range(off + 6, w - 6, 20):
            x0, x1 = max(6, x), min(w - 6, x + 18)
            rounded_rect(ctx, x0, y, x1 - x0, 10, 2)
            fill_stroke(ctx, brick, outline_of(brick), 2)


def _ball(color, mark):
    def draw(ctx, w, h):
        r = w / 2 - 6
        circle(ctx, w / 2, h / 2, r)
        g = cairo.RadialGradient(w / 2 - r * 0.35, h / 2 - r * 0.4, r * 0.1, w / 2, h / 2, r)
        g.add_color_stop_rgb(0, *lighten(color, 0.55))
        g.add_color_stop_rgb(0.7, *color)
        g.add_color_stop_rgb(1, *darken(color, 0.25))
        ctx.set_source(g)
        ctx.fill_preserve()
        ctx.set_source_rgb(*outline_of(color))
        ctx.set_line_width(3)
        ctx.stroke()
        ctx.set_source_rgba(1, 1, 1, 0.85)
        ctx.set_line_width(3.5)
        cx, cy = w / 2, h / 2
        if mark == "flame":
            ctx.move_to(cx, cy - 14)
            ctx.curve_to(cx + 12, cy - 2, cx + 8, cy + 12, cx, cy + 12)
            ctx.curve_to(cx - 8, cy + 12, cx - 12, cy, cx - 4, cy - 6)
            ctx.curve_to(cx - 2, cy, cx + 2, cy, cx, cy - 14)
            ctx.fill()
        elif mark == "flake":
            for k in range(3):
                a = k * math.pi / 3
                ctx.move_to(cx + 13 * math.cos(a), cy + 13 * math.sin(a))
                ctx.line_to(cx - 13 * math.cos(a), cy - 13 * math.sin(a))
            ctx.stroke()
        elif mark == "bolt":
            polygon(ctx, [(cx + 3, cy - 15), (cx - 8, cy + 2), (cx, cy + 2), (cx - 3, cy + 15),
                          (cx + 8, cy - 2), (cx, cy - 2)])
            ctx.fill()
        elif mark == "ghost":
            ctx.arc(cx, cy - 2, 9, math.pi, 0)
            ctx.line_to(cx + 9, cy + 11)
            ctx.line_to(cx + 4.5, cy + 7)
            ctx.line_to(cx, cy + 11)
            ctx.line_to(cx - 4.5, cy + 7)
            ctx.line_to(cx - 9, cy + 11)
            ctx.close_path()
            ctx.fill()
        else:
            for dy in (-6, 4):
                ctx.move_to(cx - 13, cy + dy)
                ctx.curve_to(cx - 6, cy + dy - 7, cx - 2, cy + dy + 7, cx + 4, cy + dy)
                ctx.curve_to(cx + 8, cy + dy - 5, cx + 11, cy + dy - 3, cx + 13, cy + dy)
            ctx.stroke()
    return draw


def _state(mark, color):
    def draw(ctx, w, h):
        circle(ctx, w / 2, h / 2, w / 2 - 4)
        fill_stroke(ctx, color, outline_of(color), 3, grad=(4, h - 4))
        cx, cy = w / 2, h / 2
        ctx.set_source_rgb(1, 1, 1)
        ctx.set_line_width(4)
        if mark == "normal":
            circle(ctx, cx, cy, 7)
            ctx.fill()
        elif mark == "fixed":
            rounded_rect(ctx, cx - 9, cy - 2, 18, 13, 3)
            ctx.fill()
            ctx.arc(cx, cy - 3, 6, math.pi, 0)
            ctx.stroke()
        elif mark == "moving":
            ctx.move_to(cx - 12, cy)
            ctx.line_to(cx + 12, cy)
            ctx.stroke()
            polygon(ctx, [(cx + 14, cy), (cx + 6, cy - 7), (cx + 6, cy + 7)])
            polygon(ctx, [(cx - 14, cy), (cx - 6, cy - 7), (cx - 6, cy + 7)])
            ctx.fill()
        elif mark == "rotating":
            ctx.arc(cx, cy, 10, -0.3, math.pi * 1.4)
            ctx.stroke()
            polygon(ctx, [(cx + 13, cy - 1), (cx + 5, cy - 2), (cx + 10, cy - 10)])
            ctx.fill()
        else:
            ctx.move_to(cx, cy - 12)
            ctx.line_to(cx, cy + 8)
            ctx.stroke()
            polygon(ctx, [(cx, cy + 14), (cx - 8, cy + 4), (cx + 8, cy + 4)])
            ctx.fill()
    return draw


def editor_frames():
    out = []
    for name, pts in _SHAPES.items():
        out.append(frame(name, 80, 80, _ground_shape(pts)))
    out.append(frame("editor_wall", 80, 60, _wall))
    out.append(frame("editor_grass", 80, 80, _icon_from(lambda c, w, h: _tuft(c, w, h, 1), 96, 84, 0.8)))
    out.append(frame("editor_diamond", 80, 80, _gem_icon))
    # the level pickup at world size (0.56 units across, collider radius 0.25)
    out.append(frame("diamond", 72, 72, _gem_icon))
    balls = [("fire_ball", hexc("ff7043"), "flame"), ("ice_ball", hexc("6ec6ff"), "flake"),
             ("thunder_ball", hexc("ffc83d"), "bolt"), ("ghost_ball", hexc("a48bd6"), "ghost"),
             ("wave_ball", hexc("3fb6c6"), "wave")]
    for name, col, mark in balls:
        out.append(frame(name, 64, 64, _ball(col, mark)))
    states = [("state_normal", "normal", hexc("8a94a6")), ("state_fixed", "fixed", hexc("e0894a")),
              ("state_moving", "moving", hexc("3fa9f5")), ("state_rotating", "rotating", hexc("6cc644")),
              ("state_falling", "falling", hexc("f2545b"))]
    for name, mark, col in states:
        out.append(frame(name, 56, 56, _state(mark, col)))
    return out


def _gem_icon(ctx, w, h):
    import ui
    ui.draw_gem(ctx, w / 2, h / 2, w * 0.42)


def editor_actor_frames(wolf_cfg, pig_cfg, pig_house_cfg):
    """Editor palette pictures of the actors, drawn with the default skins."""
    import actors
    out = []
    for name, kind, cfg in (("editor_wolf", "wolf", wolf_cfg), ("editor_pig", "pig", pig_cfg)):
        sk = actors.Skin(kind, cfg)

        def draw(ctx, w, h, sk=sk):
            ctx.translate(w / 2, h / 2 + 2)
            ctx.scale(0.55, 0.55)
            actors.draw_actor(ctx, sk, actors.Pose())
        out.append(frame(name, 80, 96, draw))
    out.append(frame("editor_house", 80, 90, _icon_from(lambda c, w, h: _house(c, w, h, pig_house_cfg),
                                                        160, 180, 0.46)))
    return out


# ------------------------------------------------------------ ground texture

GROUND_W, GROUND_H = 800, 1000     # x -4..4, y -5..5 at 100 pixels per unit


def ground():
    """The opaque ground texture."""
    surf = cairo.ImageSurface(cairo.FORMAT_RGB24, GROUND_W, GROUND_H)
    ctx = cairo.Context(surf)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    base = hexc("7ccf4f")
    ctx.set_source_rgb(*base)
    ctx.paint()
    # broad soft patches of lighter and darker green, like an uneven lawn
    rnd = random.Random(2024)
    for _ in range(46):
        x, y = rnd.uniform(0, GROUND_W), rnd.uniform(0, GROUND_H)
        r = rnd.uniform(60, 150)
        tone = lighten(base, 0.12) if rnd.random() < 0.5 else darken(base, 0.07)
        g = cairo.RadialGradient(x, y, 0, x, y, r)
        g.add_color_stop_rgba(0, *tone, 0.55)
        g.add_color_stop_rgba(1, *tone, 0.0)
        ctx.set_source(g)
        ctx.arc(x, y, r, 0, 2 * math.pi)
        ctx.fill()
    # faint mowing stripes
    ctx.save()
    ctx.rotate(-0.5)
    for k in range(-20, 30):
        ctx.rectangle(k * 70, -600, 35, 2400)
    ctx.set_source_rgba(1, 1, 1, 0.035)
    ctx.fill()
    ctx.restore()
    # small blade ticks in two shades
    for shade, alpha, count in ((darken(base, 0.22), 0.55, 1500), (lighten(base, 0.35), 0.6, 1100)):
        ctx.set_source_rgba(*shade, alpha)
        ctx.set_line_width(2.2)
        for _ in range(count):
            x, y = rnd.uniform(-10, GROUND_W + 10), rnd.uniform(-10, GROUND_H + 10)
            s = rnd.uniform(4, 8)
            ctx.move_to(x - s * 0.6, y + s * 0.4)
            ctx.line_to(x - s * 0.2, y - s * 0.5)
            ctx.move_to(x + s * 0.1, y + s * 0.4)
            ctx.line_to(x + s * 0.5, y - s * 0.6)
        ctx.stroke()
    # a sprinkle of tiny flowers and clover
    for _ in range(70):
        x, y = rnd.uniform(0, GROUND_W), rnd.uniform(0, GROUND_H)
        if rnd.random() < 0.55:
            c = (WHITE, hexc("fff07a"), hexc("ffc2d4"))[rnd.randrange(3)]
            for k in range(5):
                a = k * 2 * math.pi / 5
                circle(ctx, x + 2.6 * math.cos(a), y + 2.6 * math.sin(a), 2.1)
            ctx.set_source_rgba(*c, 0.9)
            ctx.fill()
            circle(ctx, x, y, 1.5)
            ctx.set_source_rgb(*hexc("ffb703"))
            ctx.fill()
        else:
            ctx.set_source_rgba(*darken(base, 0.18), 0.6)
            for k in range(3):
                a = k * 2 * math.pi / 3 - math.pi / 2
                circle(ctx, x + 3 * math.cos(a), y + 3 * math.sin(a), 2.8)
            ctx.fill()
    surf.flush()
    return surf
