"""The "UI" atlas: buttons, panels, icons, shop pictures, logo and backgrounds.

Everything is drawn at the 720 x 1280 canvas size (one pixel per canvas unit).
"""

import math
import random

import cairo

import actors
from common import (CREAM, GEM, GOLD, GOLD_DARK, GREEN, INK, RED, WHITE, circle,
                    darken, ellipse, fill_stroke, frame, gloss, hexc, lighten, outline_of,
                    polygon, rotate_about, rounded_rect, smooth_closed, soft_shadow, star_path,
                    text_path, vgrad)

BUTTON_COLOURS = {
    "green": hexc("6cc644"),
    "orange": hexc("ffa21f"),
    "blue": hexc("3fa9f5"),
    "red": hexc("f2545b"),
    "grey": hexc("a7aebd"),
}
GLYPH_SHADOW = (0.0, 0.0, 0.0, 0.22)


# ------------------------------------------------------------ buttons

def _button(color, w=220, h=112, r=36):
    def draw(ctx, fw, fh):
        lip = darken(color, 0.28)
        line = outline_of(color)
        rounded_rect(ctx, 3, 9, w - 6, h - 12, r)
        ctx.set_source_rgba(0, 0, 0, 0.16)
        ctx.fill()
        rounded_rect(ctx, 3, 3, w - 6, h - 12, r)
        ctx.set_source_rgb(*lip)
        ctx.fill_preserve()
        ctx.set_source_rgb(*line)
        ctx.set_line_width(3)
        ctx.stroke()
        rounded_rect(ctx, 5, 5, w - 10, h - 26, r - 3)
        ctx.set_source(vgrad(5, h - 21, lighten(color, 0.25), color))
        ctx.fill()
        rounded_rect(ctx, 14, 10, w - 28, (h - 26) * 0.42, r * 0.55)
        g = cairo.LinearGradient(0, 10, 0, 10 + (h - 26) * 0.42)
        g.add_color_stop_rgba(0, 1, 1, 1, 0.42)
        g.add_color_stop_rgba(1, 1, 1, 1, 0.08)
        ctx.set_source(g)
        ctx.fill()
    return draw


def _round_button(color):
    def draw(ctx, w, h):
        cx, r = w / 2, w / 2 - 4
        circle(ctx, cx, r + 10, r)
        ctx.set_source_rgba(0, 0, 0, 0.16)
        ctx.fill()
        circle(ctx, cx, r + 5, r)
        ctx.set_source_rgb(*darken(color, 0.28))
        ctx.fill_preserve()
        ctx.set_source_rgb(*outline_of(color))
        ctx.set_line_width(3)
        ctx.stroke()
        circle(ctx, cx, r + 1, r - 2.5)
        ctx.set_source(vgrad(4, 2 * r, lighten(color, 0.28), color))
        ctx.fill()
        ellipse(ctx, cx, r * 0.55 + 2, r * 0.66, r * 0.34)
        g = cairo.LinearGradient(0, r * 0.2, 0, r * 0.9)
        g.add_color_stop_rgba(0, 1, 1, 1, 0.45)
        g.add_color_stop_rgba(1, 1, 1, 1, 0.05)
        ctx.set_source(g)
        ctx.fill()
    return draw


# ------------------------------------------------------------ glyphs (white, on buttons)

def _glyph(draw_fn, size=88):
    """A white glyph with a soft drop shadow; draw_fn draws in a 100 x 100 box."""
    def draw(ctx, w, h):
        s = w / 100.0
        for dy, rgba in ((4, GLYPH_SHADOW), (0, (1, 1, 1, 1))):
            ctx.save()
            ctx.translate(0, dy)
            ctx.scale(s, s)
            ctx.set_source_rgba(*rgba)
            draw_fn(ctx, rgba)
            ctx.restore()
    return lambda name: frame(name, size, size, draw)


def _g_home(ctx, c):
    polygon(ctx, [(50, 14), (90, 50), (80, 50), (80, 86), (60, 86), (60, 64), (40, 64), (40, 86),
                  (20, 86), (20, 50), (10, 50)])
    ctx.set_line_width(6)
    ctx.fill_preserve()
    ctx.stroke()


def _g_retry(ctx, c):
    ctx.set_line_width(13)
    ctx.arc(50, 52, 28, math.radians(-60), math.radians(220))
    ctx.stroke()
    polygon(ctx, [(58, 6), (84, 26), (54, 38)])
    ctx.set_line_width(5)
    ctx.fill_preserve()
    ctx.stroke()


def _g_skip(ctx, c):
    ctx.set_line_width(5)
    for x in (14, 44):
        polygon(ctx, [(x, 22), (x + 32, 50), (x, 78)])
        ctx.fill_preserve()
        ctx.stroke()
    rounded_rect(ctx, 76, 22, 11, 56, 4)
    ctx.fill()


def _g_play(ctx, c):
    smooth_closed(ctx, [(30, 16), (86, 50), (30, 84)], 0.15)
    ctx.set_line_width(8)
    ctx.fill_preserve()
    ctx.stroke()


def _g_levels(ctx, c):
    for i in range(3):
        for j in range(3):
            rounded_rect(ctx, 14 + i * 26, 14 + j * 26, 20, 20, 5)
    ctx.fill()


def _g_close(ctx, c):
    ctx.set_line_width(16)
    ctx.move_to(24, 24)
    ctx.line_to(76, 76)
    ctx.move_to(76, 24)
    ctx.line_to(24, 76)
    ctx.stroke()


def _speaker(ctx):
    polygon(ctx, [(12, 38), (28, 38), (50, 18), (50, 82), (28, 62), (12, 62)])
    ctx.set_line_width(5)
    ctx.fill_preserve()
    ctx.stroke()


def _g_sound(ctx, c):
    ctx.save()
    ctx.translate(-6, 0)
    _speaker(ctx)
    ctx.restore()
    ctx.set_line_width(7)
    for r in (14, 28):
        ctx.new_sub_path()
        ctx.arc(50, 50, r, -0.85, 0.85)
    ctx.stroke()


def _g_music(ctx, c):
    ctx.set_line_width(8)
    ctx.move_to(38, 72)
    ctx.line_to(38, 22)
    ctx.line_to(80, 14)
    ctx.line_to(80, 64)
    ctx.stroke()
    polygon(ctx, [(38, 20), (80, 12), (80, 28), (38, 36)])
    ctx.fill()
    ellipse(ctx, 28, 74, 13, 10)
    ctx.fill()
    ellipse(ctx, 70, 66, 13, 10)
    ctx.fill()


def _g_vibrate(ctx, c):
    rounded_rect(ctx, 34, 14, 32, 72, 8)
    ctx.fill()
    ctx.set_line_width(6)
    for side in (-1, 1):
        x = 50 + side * 26
        ctx.move_to(x, 28)
        ctx.line_to(x + side * 7, 36)
        ctx.line_to(x, 44)
        ctx.line_to(x + side * 7, 52)
        ctx.line_to(x, 60)
        ctx.line_to(x + side * 7, 68)
    ctx.stroke()


def _g_mail(ctx, c):
    rounded_rect(ctx, 12, 24, 76, 54, 8)
    ctx.fill()
    # the flap is cut out of the envelope, so it reads on any button colour
    ctx.save()
    ctx.set_operator(cairo.OPERATOR_DEST_OUT)
    ctx.set_line_width(6)
    ctx.move_to(16, 30)
    ctx.line_to(50, 56)
    ctx.line_to(84, 30)
    ctx.stroke()
    ctx.restore()


def _g_settings(ctx, c):
    teeth = 8
    pts = []
    for i in range(teeth * 4):
        a = i * 2 * math.pi / (teeth * 4)
        r = 42 if (i % 4) in (0, 1) else 32
        pts.append((50 + r * math.cos(a + 0.2), 50 + r * math.sin(a + 0.2)))
    polygon(ctx, pts)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    circle(ctx, 50, 50, 14)
    ctx.set_line_width(3)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.fill()


def _g_skin(ctx, c):
    # a t-shirt: the wardrobe of skins
    polygon(ctx, [(34, 16), (44, 22), (56, 22), (66, 16), (92, 32), (82, 50), (72, 44), (72, 86),
                  (28, 86), (28, 44), (18, 50), (8, 32)])
    ctx.set_line_width(6)
    ctx.fill_preserve()
    ctx.stroke()


def _g_video(ctx, c):
    rounded_rect(ctx, 8, 24, 62, 52, 10)
    ctx.fill()
    polygon(ctx, [(74, 42), (94, 28), (94, 72), (74, 58)])
    ctx.set_line_width(4)
    ctx.fill_preserve()
    ctx.stroke()


def _g_left(ctx, c):
    smooth_closed(ctx, [(24, 50), (70, 16), (70, 84)], 0.12)
    ctx.set_line_width(8)
    ctx.fill_preserve()
    ctx.stroke()


def _g_right(ctx, c):
    smooth_closed(ctx, [(76, 50), (30, 16), (30, 84)], 0.12)
    ctx.set_line_width(8)
    ctx.fill_preserve()
    ctx.stroke()


def _g_shop(ctx, c):
    ctx.set_line_width(7)
    ctx.move_to(8, 20)
    ctx.line_to(22, 20)
    ctx.line_to(32, 64)
    ctx.line_to(80, 64)
    ctx.stroke()
    polygon(ctx, [(24, 30), (90, 30), (82, 56), (30, 56)])
    ctx.fill()
    circle(ctx, 38, 80, 7)
    circle(ctx, 74, 80, 7)
    ctx.fill()


# ------------------------------------------------------------ switches, panels, bars

def _switch(on):
    def draw(ctx, w, h):
        col = hexc("6cc644") if on else hexc("b3b9c6")
        r = (h - 8) / 2
        rounded_rect(ctx, 2, 5, w - 4, h - 8, r)
        ctx.set_source_rgba(0, 0, 0, 0.15)
        ctx.fill()
        rounded_rect(ctx, 2, 2, w - 4, h - 8, r)
        ctx.set_source(vgrad(2, h - 6, darken(col, 0.12), lighten(col, 0.1)))
        ctx.fill_preserve()
        ctx.set_source_rgb(*outline_of(col))
        ctx.set_line_width(3)
        ctx.stroke()
        kx = w - 2 - r if on else 2 + r
        circle(ctx, kx, 2 + r + 2, r - 5)
        ctx.set_source_rgba(0, 0, 0, 0.18)
        ctx.fill()
        circle(ctx, kx, 2 + r, r - 5)
        ctx.set_source(vgrad(2, 2 * r, WHITE, hexc("e4e8ef")))
        ctx.fill_preserve()
        ctx.set_source_rgb(*outline_of(col))
        ctx.set_line_width(2.5)
        ctx.stroke()
        ctx.set_source_rgba(1, 1, 1, 0.9)
        ctx.set_line_width(5)
        if on:
            ctx.move_to(22, h / 2 - 2)
            ctx.line_to(30, h / 2 + 6)
            ctx.line_to(44, h / 2 - 10)
        else:
            ctx.move_to(w - 42, h / 2 - 11)
            ctx.line_to(w - 24, h / 2 + 7)
            ctx.move_to(w - 24, h / 2 - 11)
            ctx.line_to(w - 42, h / 2 + 7)
        ctx.stroke()
    return draw


def _panel(ctx, w, h):
    rim = hexc("ffd993")
    rounded_rect(ctx, 4, 12, w - 8, h - 16, 46)
    ctx.set_source_rgba(0, 0, 0, 0.22)
    ctx.fill()
    rounded_rect(ctx, 4, 4, w - 8, h - 16, 46)
    ctx.set_source(vgrad(4, h - 12, lighten(rim, 0.2), darken(rim, 0.06)))
    ctx.fill_preserve()
    ctx.set_source_rgb(*hexc("b9783c"))
    ctx.set_line_width(4)
    ctx.stroke()
    rounded_rect(ctx, 18, 18, w - 36, h - 44, 34)
    ctx.set_source_rgb(*darken(CREAM, 0.06))
    ctx.fill()
    rounded_rect(ctx, 18, 22, w - 36, h - 48, 34)
    ctx.set_source_rgb(*CREAM)
    ctx.fill()


def _panel_header(ctx, w, h):
    red = hexc("f2545b")
    dark = darken(red, 0.3)
    line = outline_of(red)
    for side in (-1, 1):
        x0 = 0 if side < 0 else w
        polygon(ctx, [(x0, 32), (x0 - side * 78, 32), (x0 - side * 78, 96), (x0, 96),
                      (x0 - side * 18, 64)])
        fill_stroke(ctx, dark, line, 3.5)
        polygon(ctx, [(x0 - side * 58, 82), (x0 - side * 78, 96), (x0 - side * 78, 82)])
        ctx.set_source_rgb(*darken(red, 0.5))
        ctx.fill()
    rounded_rect(ctx, 58, 6, w - 116, 76, 14)
    fill_stroke(ctx, red, line, 3.5, grad=(6, 82))
    rounded_rect(ctx, 70, 12, w - 140, 22, 10)
    ctx.set_source_rgba(1, 1, 1, 0.28)
    ctx.fill()
    ctx.set_source_rgba(1, 1, 1, 0.5)
    ctx.set_line_width(2.5)
    ctx.set_dash([7, 6])
    rounded_rect(ctx, 64, 12, w - 128, 64, 10)
    ctx.stroke()
    ctx.set_dash([])


def _tile(locked):
    def draw(ctx, w, h):
        if locked:
            card, rim, win = hexc("c3c9d6"), hexc("9ea6b8"), hexc("aeb6c6")
        else:
            card, rim, win = WHITE, hexc("7fc8f8"), hexc("e5f6ff")
        rounded_rect(ctx, 4, 12, w - 8, h - 16, 30)
        ctx.set_source_rgba(0, 0, 0, 0.18)
        ctx.fill()
        rounded_rect(ctx, 4, 4, w - 8, h - 14, 30)
        ctx.set_source_rgb(*rim)
        ctx.fill_preserve()
        ctx.set_source_rgb(*outline_of(rim))
        ctx.set_line_width(3)
        ctx.stroke()
        rounded_rect(ctx, 4, 4, w - 8, h - 22, 30)
        ctx.set_source(vgrad(4, h - 18, card, darken(card, 0.05)))
        ctx.fill()
        rounded_rect(ctx, 16, 16, w - 32, h - 76, 20)
        ctx.set_source_rgb(*win)
        ctx.fill()
        if locked:
            ctx.save()
            rounded_rect(ctx, 16, 16, w - 32, h - 76, 20)
            ctx.clip()
            ctx.set_source_rgba(1, 1, 1, 0.14)
            for k in range(-10, 20):
                ctx.move_to(k * 24, 0)
                ctx.line_to(k * 24 + 12, 0)
                ctx.line_to(k * 24 + 12 - h, h)
                ctx.line_to(k * 24 - h, h)
                ctx.close_path()
            ctx.fill()
            ctx.restore()
        else:
            gloss(ctx, 26, 20, w - 52, 20, 0.5)
    return draw


def _progress_bg(ctx, w, h):
    r = (h - 4) / 2
    rounded_rect(ctx, 2, 2, w - 4, h - 4, r)
    ctx.set_source_rgb(*hexc("5b4a70"))
    ctx.fill_preserve()
    ctx.set_source_rgb(*hexc("3b2d4c"))
    ctx.set_line_width(3)
    ctx.stroke()
    rounded_rect(ctx, 6, 6, w - 12, h - 12, r - 4)
    ctx.set_source(vgrad(6, h - 6, hexc("3d2f52"), hexc("6a5a82")))
    ctx.fill()


def _progress_fill(ctx, w, h):
    r = (h - 12) / 2
    col = hexc("7ed957")
    rounded_rect(ctx, 6, 6, w - 12, h - 12, r)
    ctx.set_source(vgrad(6, h - 6, lighten(col, 0.25), darken(col, 0.12)))
    ctx.fill()
    rounded_rect(ctx, 12, 9, w - 24, (h - 12) * 0.32, r * 0.5)
    ctx.set_source_rgba(1, 1, 1, 0.45)
    ctx.fill()


def _topbar(ctx, w, h):
    col = hexc("45a6e6")
    ctx.move_to(0, 0)
    ctx.line_to(w, 0)
    ctx.line_to(w, h - 50)
    ctx.arc(w - 40, h - 50, 40, 0, math.pi / 2)
    ctx.line_to(40, h - 10)
    ctx.arc(40, h - 50, 40, math.pi / 2, math.pi)
    ctx.close_path()
    ctx.set_source_rgb(*darken(col, 0.25))
    ctx.fill()
    ctx.move_to(0, 0)
    ctx.line_to(w, 0)
    ctx.line_to(w, h - 58)
    ctx.arc(w - 40, h - 58, 40, 0, math.pi / 2)
    ctx.line_to(40, h - 18)
    ctx.arc(40, h - 58, 40, math.pi / 2, math.pi)
    ctx.close_path()
    ctx.set_source(vgrad(0, h - 18, lighten(col, 0.1), col))
    ctx.fill()
    ctx.rectangle(0, 6, w, 3)
    ctx.set_source_rgba(1, 1, 1, 0.25)
    ctx.fill()


# ------------------------------------------------------------ items and pictures

def draw_gem(ctx, cx, cy, r, color=GEM):
    """A cut gem, r = half its width."""
    top, girdle, bottom = cy - r * 0.62, cy - r * 0.18, cy + r * 0.86
    tw = r * 0.52
    outline = darken(color, 0.55)
    out = [(cx - tw, top), (cx + tw, top), (cx + r, girdle), (cx, bottom), (cx - r, girdle)]
    polygon(ctx, out)
    ctx.set_source_rgb(*color)
    ctx.fill()
    facets = [
        ([(cx - tw, top), (cx - tw * 0.35, girdle), (cx - r, girdle)], lighten(color, 0.35)),
        ([(cx - tw, top), (cx + tw, top), (cx + tw * 0.35, girdle), (cx - tw * 0.35, girdle)],
         lighten(color, 0.55)),
        ([(cx + tw, top), (cx + r, girdle), (cx + tw * 0.35, girdle)], lighten(color, 0.15)),
        ([(cx - r, girdle), (cx - tw * 0.35, girdle), (cx, bottom)], lighten(color, 0.1)),
        ([(cx - tw * 0.35, girdle), (cx + tw * 0.35, girdle), (cx, bottom)], darken(color, 0.05)),
        ([(cx + tw * 0.35, girdle), (cx + r, girdle), (cx, bottom)], darken(color, 0.22)),
    ]
    for pts, c in facets:
        polygon(ctx, pts)
        ctx.set_source_rgb(*c)
        ctx.fill()
    ctx.set_source_rgba(*darken(color, 0.3), 0.5)
    ctx.set_line_width(max(1.0, r * 0.035))
    for pts, c in facets:
        polygon(ctx, pts)
        ctx.stroke()
    polygon(ctx, out)
    ctx.set_source_rgb(*outline)
    ctx.set_line_width(max(2.0, r * 0.09))
    ctx.stroke()
    star_path(ctx, cx - r * 0.42, top + r * 0.22, r * 0.2, r * 0.05, 4, 0)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()


def _gem_frame(ctx, w, h):
    draw_gem(ctx, w / 2, h / 2 + h * 0.04, w * 0.44)


def _bulb(ctx, w, h):
    ctx.translate(w * 0.06, h * 0.06)
    ctx.scale(0.88, 0.88)
    cx = w / 2
    ctx.set_source_rgba(*GOLD, 0.9)
    ctx.set_line_width(5)
    for k in range(7):
        a = math.pi * (1.0 + k / 6.0)
        ctx.move_to(cx + 38 * math.cos(a), 44 + 38 * math.sin(a))
        ctx.line_to(cx + 47 * math.cos(a), 44 + 47 * math.sin(a))
    ctx.stroke()
    g = cairo.RadialGradient(cx - 8, 34, 4, cx, 44, 30)
    g.add_color_stop_rgb(0, *hexc("fffbd6"))
    g.add_color_stop_rgb(1, *hexc("ffd23f"))
    ctx.move_to(cx - 14, 70)
    ctx.curve_to(cx - 14, 60, cx - 28, 56, cx - 28, 42)
    ctx.curve_to(cx - 28, 26, cx - 16, 16, cx, 16)
    ctx.curve_to(cx + 16, 16, cx + 28, 26, cx + 28, 42)
    ctx.curve_to(cx + 28, 56, cx + 14, 60, cx + 14, 70)
    ctx.close_path()
    ctx.set_source(g)
    ctx.fill_preserve()
    ctx.set_source_rgb(*GOLD_DARK)
    ctx.set_line_width(4)
    ctx.stroke()
    ctx.set_source_rgb(*GOLD_DARK)
    ctx.set_line_width(3)
    ctx.move_to(cx - 7, 68)
    ctx.line_to(cx - 5, 48)
    ctx.line_to(cx, 54)
    ctx.line_to(cx + 5, 48)
    ctx.line_to(cx + 7, 68)
    ctx.stroke()
    metal = hexc("a9b2c3")
    for i, y in enumerate((70, 78)):
        rounded_rect(ctx, cx - 15, y, 30, 9, 4)
        fill_stroke(ctx, lighten(metal, 0.1 * i), outline_of(metal), 3)
    rounded_rect(ctx, cx - 8, 86, 16, 7, 3)
    fill_stroke(ctx, darken(metal, 0.2), outline_of(metal), 3)
    ellipse(ctx, cx - 12, 32, 5, 8)
    ctx.set_source_rgba(1, 1, 1, 0.85)
    ctx.fill()


def _remember(ctx, w, h):
    cx, cy, r = w / 2 + 3, h / 2 + 2, 34
    col = hexc("7b6cf0")
    circle(ctx, cx, cy + 3, r)
    ctx.set_source_rgba(0, 0, 0, 0.18)
    ctx.fill()
    circle(ctx, cx, cy, r)
    fill_stroke(ctx, col, outline_of(col), 4, grad=(cy - r, cy + r))
    circle(ctx, cx, cy, r - 10)
    ctx.set_source(vgrad(cy - r, cy + r, WHITE, hexc("e9e6ff")))
    ctx.fill()
    ctx.set_source_rgb(*outline_of(col))
    for k in range(12):
        a = k * math.pi / 6
        ctx.set_line_width(3 if k % 3 == 0 else 1.6)
        ctx.move_to(cx + (r - 14) * math.cos(a), cy + (r - 14) * math.sin(a))
        ctx.line_to(cx + (r - 18) * math.cos(a), cy + (r - 18) * math.sin(a))
        ctx.stroke()
    ctx.set_line_width(4.5)
    ctx.move_to(cx, cy)
    ctx.line_to(cx, cy - 17)
    ctx.move_to(cx, cy)
    ctx.line_to(cx - 12, cy + 6)
    ctx.stroke()
    circle(ctx, cx, cy, 3.5)
    ctx.set_source_rgb(*RED)
    ctx.fill()
    # the rewind arrow: "the line you drew last"
    ctx.set_source_rgb(*hexc("ffb020"))
    ctx.set_line_width(7)
    ctx.arc_negative(cx, cy, r + 2, math.radians(-20), math.radians(-160))
    ctx.stroke()
    a = math.radians(-160)
    tip = (cx + (r + 2) * math.cos(a), cy + (r + 2) * math.sin(a))
    polygon(ctx, [(tip[0] - 11, tip[1] - 2), (tip[0] + 9, tip[1] - 6), (tip[0] - 1, tip[1] + 14)])
    fill_stroke(ctx, hexc("ffb020"), outline_of(hexc("ffb020")), 2.5)


def _lock(ctx, w, h):
    gold, dark = hexc("ffc93c"), hexc("c78a12")
    ctx.set_source_rgb(*outline_of(hexc("b6bcc9")))
    ctx.set_line_width(16)
    ctx.arc(w / 2, 34, 18, math.pi, 0)
    ctx.line_to(w / 2 + 18, 42)
    ctx.move_to(w / 2 - 18, 42)
    ctx.line_to(w / 2 - 18, 34)
    ctx.stroke()
    ctx.set_source_rgb(*hexc("d6dbe4"))
    ctx.set_line_width(9)
    ctx.arc(w / 2, 34, 18, math.pi, 0)
    ctx.line_to(w / 2 + 18, 42)
    ctx.move_to(w / 2 - 18, 42)
    ctx.line_to(w / 2 - 18, 34)
    ctx.stroke()
    rounded_rect(ctx, 8, 40, w - 16, h - 46, 12)
    fill_stroke(ctx, gold, dark, 4, grad=(40, h - 6))
    rounded_rect(ctx, 14, 44, w - 28, 10, 5)
    ctx.set_source_rgba(1, 1, 1, 0.45)
    ctx.fill()
    circle(ctx, w / 2, 62, 7)
    ctx.set_source_rgb(*darken(dark, 0.35))
    ctx.fill()
    polygon(ctx, [(w / 2 - 4, 64), (w / 2 + 4, 64), (w / 2 + 5, 76), (w / 2 - 5, 76)])
    ctx.fill()


def _star(ctx, w, h):
    cx, cy = w / 2, h / 2 + 3
    star_path(ctx, cx, cy + 3, 44, 22, 5, -math.pi / 2, 0.35)
    ctx.set_source_rgba(0, 0, 0, 0.18)
    ctx.fill()
    star_path(ctx, cx, cy, 44, 22, 5, -math.pi / 2, 0.35)
    fill_stroke(ctx, GOLD, GOLD_DARK, 4, grad=(cy - 44, cy + 40))
    star_path(ctx, cx - 2, cy - 4, 26, 13, 5, -math.pi / 2, 0.35)
    ctx.set_source_rgba(1, 1, 1, 0.35)
    ctx.fill()


def _white(ctx, w, h):
    ctx.set_source_rgb(1, 1, 1)
    ctx.paint()


def _page_dot(on):
    def draw(ctx, w, h):
        circle(ctx, w / 2, h / 2, w / 2 - 3)
        col = hexc("ffa21f") if on else hexc("c9ced9")
        fill_stroke(ctx, col, outline_of(col), 2.5, grad=(0, h))
    return draw


def _skin_cell(ctx, w, h):
    rounded_rect(ctx, 4, 10, w - 8, h - 14, 26)
    ctx.set_source_rgba(0, 0, 0, 0.14)
    ctx.fill()
    rounded_rect(ctx, 4, 4, w - 8, h - 14, 26)
    fill_stroke(ctx, hexc("fff1d6"), hexc("e0b878"), 3.5, grad=(4, h - 10))
    rounded_rect(ctx, 14, 14, w - 28, h - 34, 18)
    ctx.set_source(vgrad(14, h - 20, hexc("e8f6ff"), hexc("cfe9fb")))
    ctx.fill()


def _gold_frame(ctx, w, h):
    rounded_rect(ctx, 5, 5, w - 10, h - 10, 28)
    ctx.set_source_rgb(*hexc("ffd23f"))
    ctx.set_line_width(9)
    ctx.stroke()
    rounded_rect(ctx, 5, 5, w - 10, h - 10, 28)
    ctx.set_source_rgb(*hexc("ff9f1c"))
    ctx.set_line_width(3)
    ctx.stroke()


def _skin_select(ctx, w, h):
    _gold_frame(ctx, w, h)
    circle(ctx, w - 26, 26, 17)
    fill_stroke(ctx, GREEN, outline_of(GREEN), 3)
    ctx.set_source_rgb(1, 1, 1)
    ctx.set_line_width(5)
    ctx.move_to(w - 34, 26)
    ctx.line_to(w - 28, 32)
    ctx.line_to(w - 18, 20)
    ctx.stroke()


def _badge_done(ctx, w, h):
    # A won level's mark: a green coin with a tick.
    circle(ctx, w / 2, h / 2 + 2, w / 2 - 4)
    ctx.set_source_rgba(0, 0, 0, 0.18)
    ctx.fill()
    circle(ctx, w / 2, h / 2, w / 2 - 4)
    fill_stroke(ctx, GREEN, outline_of(GREEN), 3, grad=(0, h))
    ctx.set_source_rgb(1, 1, 1)
    ctx.set_line_width(w * 0.12)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.move_to(w * 0.30, h * 0.52)
    ctx.line_to(w * 0.45, h * 0.66)
    ctx.line_to(w * 0.71, h * 0.36)
    ctx.stroke()


# shop pictures ------------------------------------------------

def _gem_pile(ctx, gems, scale=1.0):
    for x, y, r, col in gems:
        draw_gem(ctx, x, y, r * scale, col)


PINK_GEM = hexc("ff7eb6")
PURPLE_GEM = hexc("a98bff")
GREEN_GEM = hexc("58e0a0")


def _pack(n):
    def draw(ctx, w, h):
        soft_shadow(ctx, w / 2, h - 18, 60, 10, 0.25)
        _burst(ctx, w / 2, h / 2, 76, n)
        if n == 1:
            _gem_pile(ctx, [(54, 100, 24, GEM), (106, 100, 24, PINK_GEM), (80, 72, 32, GEM)])
        elif n == 2:
            _gem_pile(ctx, [(40, 110, 20, PURPLE_GEM), (120, 110, 20, GEM), (64, 104, 24, GEM),
                            (98, 104, 24, PINK_GEM), (80, 66, 34, GEM), (48, 72, 18, GREEN_GEM),
                            (114, 70, 18, GEM)])
        elif n == 3:
            _bag(ctx, w, h)
        else:
            _chest_body(ctx, w, h, open_=True)
    return draw


def _burst(ctx, cx, cy, r, n):
    col = (hexc("ffe9a8"), hexc("ffd6f0"), hexc("d6f0ff"), hexc("fff2b3"))[(n - 1) % 4]
    ctx.save()
    g = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
    g.add_color_stop_rgba(0, *col, 0.95)
    g.add_color_stop_rgba(1, *col, 0.0)
    for k in range(12):
        a = k * math.pi / 6
        ctx.move_to(cx, cy)
        ctx.arc(cx, cy, r, a - 0.13, a + 0.13)
        ctx.close_path()
    circle(ctx, cx, cy, r * 0.6)
    ctx.set_source(g)
    ctx.fill()
    ctx.restore()


def _bag(ctx, w, h):
    bag = hexc("b07adf")
    ctx.move_to(44, 76)
    ctx.curve_to(18, 100, 24, 142, 80, 142)
    ctx.curve_to(136, 142, 142, 100, 116, 76)
    ctx.close_path()
    fill_stroke(ctx, bag, outline_of(bag), 4, grad=(70, 142))
    _gem_pile(ctx, [(58, 66, 20, GEM), (100, 64, 20, PINK_GEM), (80, 52, 26, GEM),
                    (66, 44, 14, GREEN_GEM), (98, 42, 16, PURPLE_GEM)])
    ctx.move_to(40, 80)
    ctx.curve_to(60, 88, 100, 88, 120, 80)
    ctx.set_source_rgb(*hexc("ffd23f"))
    ctx.set_line_width(8)
    ctx.stroke()
    draw_gem(ctx, 80, 112, 14, hexc("ffd23f"))
    ellipse(ctx, 52, 108, 6, 14)
    ctx.set_source_rgba(1, 1, 1, 0.3)
    ctx.fill()


def _chest_body(ctx, w, h, open_=False):
    wood, dark, trim = hexc("c57a3c"), hexc("8a4f22"), hexc("ffc93c")
    if open_:
        # lid tilted back, gems spilling over the front
        polygon(ctx, [(30, 60), (130, 60), (138, 26), (22, 26)])
        fill_stroke(ctx, darken(wood, 0.15), outline_of(wood), 4, grad=(26, 60))
        _gem_pile(ctx, [(48, 78, 18, GEM), (112, 78, 18, PINK_GEM), (80, 70, 24, GEM),
                        (62, 62, 14, GREEN_GEM), (98, 60, 15, PURPLE_GEM), (80, 52, 14, GEM)])
    else:
        ctx.move_to(22, 78)
        ctx.line_to(22, 60)
        ctx.curve_to(22, 30, 138, 30, 138, 60)
        ctx.line_to(138, 78)
        ctx.close_path()
        fill_stroke(ctx, wood, outline_of(wood), 4, grad=(34, 78))
        for x in (44, 116):
            rounded_rect(ctx, x - 6, 38, 12, 40, 3)
            fill_stroke(ctx, trim, outline_of(trim), 3)
    rounded_rect(ctx, 20, 78, 120, 64, 10)
    fill_stroke(ctx, wood, outline_of(wood), 4, grad=(78, 142))
    ctx.set_source_rgb(*dark)
    ctx.set_line_width(2.5)
    for y in (98, 118):
        ctx.move_to(24, y)
        ctx.line_to(136, y)
    ctx.stroke()
    for x in (44, 116):
        rounded_rect(ctx, x - 6, 78, 12, 64, 3)
        fill_stroke(ctx, trim, outline_of(trim), 3)
    rounded_rect(ctx, 66, 74, 28, 32, 6)
    fill_stroke(ctx, trim, outline_of(trim), 3.5)
    circle(ctx, 80, 86, 4.5)
    ctx.set_source_rgb(*darken(dark, 0.3))
    ctx.fill()
    polygon(ctx, [(78, 88), (82, 88), (83, 98), (77, 98)])
    ctx.fill()


def _chest(ctx, w, h):
    soft_shadow(ctx, w / 2, h - 14, 64, 10, 0.25)
    _chest_body(ctx, w, h)
    for x, y, r in ((34, 40, 7), (128, 30, 9), (140, 62, 5)):
        star_path(ctx, x, y, r, r * 0.3, 4, 0)
        ctx.set_source_rgb(*hexc("fff2a8"))
        ctx.fill()


def _remove_ads(ctx, w, h):
    soft_shadow(ctx, w / 2, h - 16, 56, 9, 0.25)
    tv = hexc("3fa9f5")
    rounded_rect(ctx, 18, 34, 124, 94, 18)
    fill_stroke(ctx, tv, outline_of(tv), 4, grad=(34, 128))
    rounded_rect(ctx, 30, 46, 100, 70, 10)
    ctx.set_source_rgb(*WHITE)
    ctx.fill()
    text_path(ctx, "AD", 42, 80, 82)
    ctx.set_source_rgb(*hexc("2b4a7a"))
    ctx.fill()
    ctx.set_source_rgb(*outline_of(tv))
    ctx.set_line_width(5)
    ctx.move_to(60, 34)
    ctx.line_to(48, 16)
    ctx.move_to(100, 34)
    ctx.line_to(112, 16)
    ctx.stroke()
    red = hexc("f2545b")
    circle(ctx, 80, 82, 52)
    ctx.set_source_rgb(*outline_of(red))
    ctx.set_line_width(17)
    ctx.stroke()
    circle(ctx, 80, 82, 52)
    ctx.set_source_rgb(*red)
    ctx.set_line_width(11)
    ctx.stroke()
    ctx.move_to(80 - 36, 82 - 36)
    ctx.line_to(80 + 36, 82 + 36)
    ctx.set_source_rgb(*outline_of(red))
    ctx.set_line_width(17)
    ctx.stroke()
    ctx.move_to(80 - 36, 82 - 36)
    ctx.line_to(80 + 36, 82 + 36)
    ctx.set_source_rgb(*red)
    ctx.set_line_width(11)
    ctx.stroke()


def _gift(ctx, w, h):
    soft_shadow(ctx, w / 2, h - 16, 56, 9, 0.25)
    _burst(ctx, w / 2, h / 2, 76, 4)
    box, rib = hexc("f2545b"), hexc("ffd23f")
    rounded_rect(ctx, 30, 74, 100, 66, 8)
    fill_stroke(ctx, box, outline_of(box), 4, grad=(74, 140))
    rounded_rect(ctx, 22, 56, 116, 24, 8)
    fill_stroke(ctx, lighten(box, 0.1), outline_of(box), 4, grad=(56, 80))
    ctx.rectangle(70, 58, 20, 80)
    fill_stroke(ctx, rib, outline_of(rib), 3)
    for side in (-1, 1):
        ctx.move_to(80, 56)
        ctx.curve_to(80 + side * 10, 30, 80 + side * 40, 26, 80 + side * 36, 48)
        ctx.curve_to(80 + side * 32, 58, 80 + side * 14, 58, 80, 56)
        ctx.close_path()
        fill_stroke(ctx, rib, outline_of(rib), 3.5)
    circle(ctx, 80, 54, 8)
    fill_stroke(ctx, darken(rib, 0.08), outline_of(rib), 3)
    draw_gem(ctx, 116, 118, 16)
    star_path(ctx, 42, 106, 14, 7, 5, -math.pi / 2, 0.3)
    fill_stroke(ctx, GOLD, GOLD_DARK, 3)


def _free_pack(ctx, w, h):
    soft_shadow(ctx, w / 2, h - 18, 56, 9, 0.25)
    _burst(ctx, w / 2, h / 2, 76, 3)
    draw_gem(ctx, 76, 76, 40)
    circle(ctx, 118, 112, 24)
    fill_stroke(ctx, GREEN, outline_of(GREEN), 4, grad=(88, 136))
    smooth_closed(ctx, [(111, 100), (131, 112), (111, 124)], 0.15)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()


# logo and backgrounds -----------------------------------------

def _logo(wolf_cfg, pig_cfg):
    def draw(ctx, w, h):
        word = "Vorpane"
        ctx.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
        size, kern = 148.0, -8.0
        ctx.set_font_size(size)
        widths = [ctx.text_extents(ch)[4] for ch in word]
        total = sum(widths) + kern * (len(word) - 1)
        # fit the word inside the frame with room for its outline
        fit = min(1.0, (w - 56) / total)
        size, kern = size * fit, kern * fit
        ctx.set_font_size(size)
        widths = [ctx.text_extents(ch)[4] for ch in word]
        total = sum(widths) + kern * (len(word) - 1)
        x0 = (w - total) / 2
        base = h - 70
        cols = [hexc("ffb020"), hexc("ff7a45"), hexc("ffb020"), hexc("6cc644"), hexc("3fa9f5"),
                hexc("ff6f91"), hexc("ffb020")]
        glyphs = []
        x = x0
        for i, ch in enumerate(word):
            ang = (-0.07, 0.05, -0.04, 0.06, -0.05, 0.04, 0.07)[i]
            dy = (0, -10, 4, -6, 2, -10, 0)[i]
            glyphs.append((ch, x, base + dy, ang, cols[i]))
            x += widths[i] + kern

        def path(ch, gx, gy, ang):
            ctx.save()
            rotate_about(ctx, gx + 36, gy - 50, ang)
            ctx.move_to(gx, gy)
            ctx.text_path(ch)
            ctx.restore()

        # the wolf and the pig that lean in from behind the title are frames of
        # their own (logo_wolf, logo_pig), so the home screen can let them idle
        # back to front: shadow, thick outline, white rim, fill
        for ch, gx, gy, ang, col in glyphs:
            ctx.new_path()
            path(ch, gx, gy + 10, ang)
            ctx.set_source_rgba(0, 0, 0, 0.22)
            ctx.set_line_width(30)
            ctx.stroke_preserve()
            ctx.fill()
        for ch, gx, gy, ang, col in glyphs:
            ctx.new_path()
            path(ch, gx, gy, ang)
            ctx.set_source_rgb(*INK)
            ctx.set_line_width(28)
            ctx.stroke()
        for ch, gx, gy, ang, col in glyphs:
            ctx.new_path()
            path(ch, gx, gy, ang)
            ctx.set_source_rgb(1, 1, 1)
            ctx.set_line_width(14)
            ctx.stroke()
        for ch, gx, gy, ang, col in glyphs:
            ctx.new_path()
            path(ch, gx, gy, ang)
            ctx.set_source(vgrad(gy - 110, gy + 4, lighten(col, 0.35), darken(col, 0.1)))
            ctx.set_line_width(5)
            ctx.stroke_preserve()
            ctx.fill()
            ctx.save()
            path(ch, gx, gy, ang)
            ctx.clip()
            ctx.rectangle(gx - 10, gy - 120, 140, 48)
            ctx.set_source_rgba(1, 1, 1, 0.28)
            ctx.fill()
            ctx.restore()
        # the slice: a dashed cut across the word ending in a spark
        ctx.set_source_rgba(1, 1, 1, 0.95)
        ctx.set_line_width(6)
        ctx.set_dash([14, 10])
        ctx.move_to(30, h - 28)
        ctx.line_to(w - 44, h - 118)
        ctx.stroke()
        ctx.set_dash([])
        star_path(ctx, w - 44, h - 118, 18, 5, 4, 0)
        ctx.set_source_rgb(*hexc("fff2a8"))
        ctx.fill()
    return draw


def _logo_head(kind, cfg, ang):
    # One of the two heads that peep over the title, centred in its frame.
    def draw(ctx, w, h):
        sk = actors.Skin(kind, cfg)
        ctx.save()
        ctx.translate(w / 2, h / 2 + 6)
        ctx.rotate(ang)
        ctx.scale(1.25, 1.25)
        actors.draw_head(ctx, sk, actors.Pose(), sk.look)
        ctx.restore()
    return draw


def _cloud_frame(ctx, w, h):
    _cloud(ctx, w / 2, 62, 1.2)


def _cloud(ctx, x, y, s, alpha=1.0):
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(s, s)
    ctx.push_group()
    for cx, cy, r in ((-40, 6, 26), (-12, -10, 34), (24, -4, 30), (50, 10, 20), (0, 14, 26)):
        circle(ctx, cx, cy, r)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()
    rounded_rect(ctx, -62, 8, 130, 28, 14)
    ctx.fill()
    ellipse(ctx, 0, 34, 60, 5)
    ctx.set_source_rgba(*hexc("cfe6f7"), 1)
    ctx.fill()
    ctx.pop_group_to_source()
    ctx.paint_with_alpha(alpha)
    ctx.restore()


def _hill(ctx, w, y, amp, phase, col, h):
    ctx.move_to(0, h)
    ctx.line_to(0, y)
    steps = 36
    for i in range(steps + 1):
        x = w * i / steps
        yy = y - amp * math.sin(phase + x / w * math.pi * 1.6) - amp * 0.35 * math.sin(phase * 2 + x / w * 7)
        ctx.line_to(x, yy)
    ctx.line_to(w, h)
    ctx.close_path()
    ctx.set_source(vgrad(y - amp, h, lighten(col, 0.1), darken(col, 0.1)))
    ctx.fill()


def _tree(ctx, x, y, s):
    trunk = hexc("a0673a")
    rounded_rect(ctx, x - 6 * s, y - 30 * s, 12 * s, 34 * s, 4 * s)
    fill_stroke(ctx, trunk, outline_of(trunk), 3)
    for cx, cy, r in ((0, -52, 26), (-18, -40, 18), (18, -40, 18)):
        circle(ctx, x + cx * s, y + cy * s, r * s)
        fill_stroke(ctx, hexc("4fb548"), outline_of(hexc("4fb548")), 3, grad=(y - 78 * s, y - 20 * s))
    circle(ctx, x - 8 * s, y - 62 * s, 8 * s)
    ctx.set_source_rgba(1, 1, 1, 0.25)
    ctx.fill()


def _bg_home(ctx, w, h):
    ctx.set_source(vgrad(0, h * 0.7, hexc("6fc8f6"), hexc("dff4ff")))
    ctx.paint()
    # sun with soft rays
    sx, sy = w * 0.8, h * 0.12
    ctx.save()
    for k in range(14):
        a = k * math.pi / 7
        ctx.move_to(sx, sy)
        ctx.arc(sx, sy, 420, a - 0.09, a + 0.09)
        ctx.close_path()
    g = cairo.RadialGradient(sx, sy, 40, sx, sy, 420)
    g.add_color_stop_rgba(0, 1, 1, 0.85, 0.45)
    g.add_color_stop_rgba(1, 1, 1, 0.85, 0.0)
    ctx.set_source(g)
    ctx.fill()
    ctx.restore()
    circle(ctx, sx, sy, 62)
    ctx.set_source_rgba(1, 0.95, 0.6, 0.35)
    ctx.fill()
    circle(ctx, sx, sy, 48)
    ctx.set_source(vgrad(sy - 48, sy + 48, hexc("fff6b0"), hexc("ffd23f")))
    ctx.fill()
    # the clouds are frames of their own that drift over this sky
    _hill(ctx, w, h * 0.66, 40, 0.5, hexc("a9e37e"), h)
    _hill(ctx, w, h * 0.74, 46, 2.3, hexc("86d15a"), h)
    # trees clear of the buttons (Levels spans x 160..560 at about y 0.73 h)
    for x, y, s in ((90, h * 0.73, 1.1), (660, h * 0.71, 1.3), (610, h * 0.77, 0.8)):
        _tree(ctx, x, y, s)
    _hill(ctx, w, h * 0.83, 34, 4.1, hexc("6cc644"), h)
    rnd = random.Random(9)
    for _ in range(40):
        x, y = rnd.uniform(10, w - 10), rnd.uniform(h * 0.86, h - 10)
        c = (WHITE, hexc("fff07a"), hexc("ffb3c8"))[rnd.randrange(3)]
        for k in range(5):
            a = k * 2 * math.pi / 5
            circle(ctx, x + 5 * math.cos(a), y + 5 * math.sin(a), 4)
        ctx.set_source_rgba(*c, 0.95)
        ctx.fill()
        circle(ctx, x, y, 3)
        ctx.set_source_rgb(*hexc("ffb703"))
        ctx.fill()
    ctx.set_source_rgba(*darken(hexc("6cc644"), 0.25), 0.6)
    ctx.set_line_width(3)
    for _ in range(70):
        x, y = rnd.uniform(0, w), rnd.uniform(h * 0.85, h)
        ctx.move_to(x - 4, y + 5)
        ctx.line_to(x - 1, y - 4)
        ctx.move_to(x + 2, y + 5)
        ctx.line_to(x + 5, y - 5)
    ctx.stroke()


def _bg_game(ctx, w, h):
    ctx.set_source(vgrad(0, h, hexc("bfe8ff"), hexc("e9f8ef")))
    ctx.paint()
    # a soft diagonal pattern of rounded diamonds, barely there
    ctx.save()
    ctx.set_source_rgba(1, 1, 1, 0.22)
    step = 90
    for j in range(-1, h // step + 2):
        for i in range(-1, w // step + 2):
            x = i * step + (step / 2 if j % 2 else 0)
            y = j * step
            ctx.save()
            ctx.translate(x, y)
            ctx.rotate(math.pi / 4)
            rounded_rect(ctx, -14, -14, 28, 28, 8)
            ctx.restore()
    ctx.fill()
    ctx.restore()
    for x, y, s, a in ((110, 150, 1.0, 0.55), (600, 300, 0.8, 0.45), (140, 1060, 0.9, 0.35),
                       (620, 1180, 0.7, 0.3)):
        _cloud(ctx, x, y, s, a)


# ------------------------------------------------------------ assembly

def ui_frames(wolves, pigs):
    f = []
    f.append(frame("white", 16, 16, _white, border=(6, 6, 6, 6)))
    f.append(frame("diamond", 96, 96, _gem_frame))
    f.append(frame("carrot", 96, 96, _gem_frame))
    f.append(frame("hint", 100, 100, _bulb))
    f.append(frame("remember", 100, 100, _remember))
    f.append(frame("lock", 72, 92, _lock))
    for name, col in BUTTON_COLOURS.items():
        # border: left, bottom, right, top - the corners and the lip stay unstretched
        f.append(frame("btn_" + name, 220, 112, _button(col), border=(40, 48, 40, 40)))
    f.append(frame("btn_round", 120, 128, _round_button(hexc("ffc93c"))))
    glyphs = [("icon_home", _g_home), ("icon_retry", _g_retry), ("icon_skip", _g_skip),
              ("icon_skin", _g_skin), ("icon_settings", _g_settings), ("icon_play", _g_play),
              ("icon_levels", _g_levels), ("icon_close", _g_close), ("icon_sound", _g_sound),
              ("icon_music", _g_music), ("icon_vibrate", _g_vibrate), ("icon_mail", _g_mail),
              ("icon_video", _g_video), ("icon_left", _g_left), ("icon_right", _g_right),
              ("icon_shop", _g_shop)]
    for name, fn in glyphs:
        f.append(_glyph(fn)(name))
    f.append(frame("switch_on", 128, 68, _switch(True)))
    f.append(frame("switch_off", 128, 68, _switch(False)))
    f.append(frame("panel", 200, 200, _panel, border=(64, 72, 64, 64)))
    f.append(frame("panel_header", 340, 100, _panel_header, border=(96, 30, 96, 30)))
    f.append(frame("tile_level", 200, 220, _tile(False), border=(44, 70, 44, 44)))
    f.append(frame("tile_level_locked", 200, 220, _tile(True), border=(44, 70, 44, 44)))
    f.append(frame("progress_bg", 320, 44, _progress_bg, border=(22, 18, 22, 18)))
    f.append(frame("progress_fill", 320, 44, _progress_fill, border=(22, 18, 22, 18)))
    f.append(frame("star", 100, 100, _star))
    f.append(frame("topbar", 720, 140, _topbar, border=(48, 60, 48, 20)))
    f.append(frame("page_dot_on", 28, 28, _page_dot(True)))
    f.append(frame("page_dot_off", 28, 28, _page_dot(False)))
    f.append(frame("skin_cell", 180, 200, _skin_cell, border=(40, 46, 40, 40)))
    f.append(frame("skin_select", 180, 200, _skin_select, border=(40, 40, 40, 40)))
    f.append(frame("badge_done", 64, 64, _badge_done))
    f.append(frame("tile_current", 180, 200, _gold_frame, border=(40, 40, 40, 40)))
    for n in range(1, 5):
        f.append(frame("diamond_pack_%d" % n, 160, 160, _pack(n)))
    f.append(frame("diamond_pack_free", 160, 160, _free_pack))
    f.append(frame("remove_ads", 160, 160, _remove_ads))
    f.append(frame("starter_pack", 160, 160, _gift))
    f.append(frame("chest", 160, 160, _chest))
    f.append(frame("logo", 660, 330, _logo(wolves[0], pigs[0])))
    f.append(frame("logo_wolf", 220, 220, _logo_head("wolf", wolves[0], -0.22)))
    f.append(frame("logo_pig", 220, 220, _logo_head("pig", pigs[0], 0.2)))
    f.append(frame("cloud", 220, 120, _cloud_frame))
    f.append(frame("bg_home", 720, 1280, _bg_home))
    f.append(frame("bg_game", 720, 1280, _bg_game))
    return f
