"""Skin accessories.

Each skin id has a look: a few accessories, each drawn on one layer of the actor:
  back         body coordinates, behind everything (capes, wings)
  body         body coordinates, over the body (stripes)
  behind_head  head coordinates, before the head shape (ear flaps)
  skin         head coordinates, on the head before the face (spots, bolts)
  face         head coordinates, after eyes and nose (glasses, masks)
  top          head coordinates, last (hats, crowns, helmets)
  neck         head coordinates, after the head (scarves, collars, ties)
Head coordinates: head centre at the origin, head top near y = -38, chin near
y = +33, eyes near y = -6 (wolf) / -10 (pig), y down.
"""

import math

import cairo

from common import (GOLD, GOLD_DARK, RED, WHITE, circle, darken, ellipse, fill_stroke, hexc,
                    lighten, outline_of, polygon, rotate_about, rounded_rect,
                    smooth_closed, star_path)

LW = 3.5


def _fs(ctx, color, y0=None, y1=None, width=LW, line=None):
    grad = (y0, y1) if y0 is not None else None
    fill_stroke(ctx, color, line or outline_of(color), width, grad=grad)


def _dots(ctx, pts, r, color):
    ctx.set_source_rgb(*color)
    for x, y in pts:
        circle(ctx, x, y, r)
        ctx.fill()


# ------------------------------------------------------------ neck items

def scarf(color, stripe=WHITE):
    def draw(ctx, sk, p):
        band = [(-34, 22), (0, 34), (34, 22), (36, 32), (0, 46), (-36, 32)]
        smooth_closed(ctx, band, 0.4)
        _fs(ctx, color, 20, 46)
        ctx.save()
        smooth_closed(ctx, band, 0.4)
        ctx.clip()
        ctx.set_source_rgba(*stripe, 0.85)
        ctx.set_line_width(3.5)
        for x in (-20, -6, 8, 22):
            ctx.move_to(x - 4, 20)
            ctx.line_to(x + 4, 48)
        ctx.stroke()
        ctx.restore()
        ctx.save()
        rotate_about(ctx, 18, 38, -0.25 - p.sway * 2)
        rounded_rect(ctx, 11, 34, 15, 30, 5)
        _fs(ctx, color, 34, 64)
        ctx.set_source_rgba(*stripe, 0.85)
        ctx.set_line_width(3)
        ctx.move_to(12.5, 48)
        ctx.line_to(24.5, 48)
        ctx.stroke()
        ctx.set_source_rgb(*darken(color, 0.25))
        ctx.set_line_width(2.4)
        for x in (14, 18.5, 23):
            ctx.move_to(x, 64)
            ctx.line_to(x, 69)
        ctx.stroke()
        ctx.restore()
    return draw


def bandana_neck(color):
    def draw(ctx, sk, p):
        polygon(ctx, [(-32, 24), (32, 24), (0, 52)])
        _fs(ctx, color, 24, 52)
        _dots(ctx, [(-16, 30), (0, 30), (16, 30), (-8, 38), (8, 38), (0, 45)], 2.2, WHITE)
        circle(ctx, 0, 27, 5)
        _fs(ctx, darken(color, 0.15), width=2.5)
    return draw


def collar(color, stud=(0.85, 0.88, 0.92)):
    def draw(ctx, sk, p):
        band = [(-32, 22), (0, 31), (32, 22), (33, 30), (0, 40), (-33, 30)]
        smooth_closed(ctx, band, 0.4)
        _fs(ctx, color, 22, 40)
        for x in (-22, -8, 8, 22):
            y = 30 - abs(x) * 0.1 + (2 if abs(x) < 10 else 0)
            polygon(ctx, [(x, y - 5), (x + 4, y + 2), (x - 4, y + 2)])
            _fs(ctx, stud, width=1.8)
    return draw


def bow_tie(color):
    def draw(ctx, sk, p):
        for side in (-1, 1):
            ctx.move_to(0, 32)
            ctx.curve_to(side * 8, 22, side * 18, 22, side * 18, 32)
            ctx.curve_to(side * 18, 42, side * 8, 42, 0, 32)
            ctx.close_path()
            _fs(ctx, color, 22, 42)
        rounded_rect(ctx, -5, 27, 10, 10, 3)
        _fs(ctx, darken(color, 0.15), width=2.5)
    return draw


def neckerchief(color):
    def draw(ctx, sk, p):
        band = [(-30, 24), (0, 32), (30, 24), (30, 31), (0, 40), (-30, 31)]
        smooth_closed(ctx, band, 0.4)
        _fs(ctx, color, 24, 40)
        polygon(ctx, [(-6, 34), (6, 34), (12, 50), (0, 45), (-12, 50)])
        _fs(ctx, color, 34, 50)
        ctx.set_source_rgb(*WHITE)
        ctx.set_line_width(2)
        ctx.move_to(-28, 29)
        ctx.curve_to(-10, 35, 10, 35, 28, 29)
        ctx.stroke()
    return draw


def lei():
    cols = [hexc("ff6f91"), hexc("ffc75f"), hexc("f9f871"), hexc("ff9671"), hexc("c34a9e")]

    def draw(ctx, sk, p):
        for i in range(9):
            a = math.pi * (0.12 + 0.76 * i / 8.0)
            x, y = -math.cos(a) * 34, 24 + math.sin(a) * 14
            c = cols[i % len(cols)]
            star_path(ctx, x, y, 7.5, 4.5, 5, a, 0.9)
            _fs(ctx, c, width=2)
            circle(ctx, x, y, 2)
            ctx.set_source_rgb(*hexc("ffe9a8"))
            ctx.fill()
    return draw


def ermine():
    def draw(ctx, sk, p):
        band = [(-36, 20), (0, 32), (36, 20), (38, 32), (0, 44), (-38, 32)]
        smooth_closed(ctx, band, 0.45)
        _fs(ctx, WHITE, 20, 44, line=outline_of((0.8, 0.8, 0.85)))
        _dots(ctx, [(-24, 29), (-8, 36), (8, 36), (24, 29)], 2.2, (0.15, 0.12, 0.18))
    return draw


def space_collar():
    def draw(ctx, sk, p):
        ellipse(ctx, 0, 34, 40, 11)
        _fs(ctx, (0.92, 0.94, 0.98), 24, 46)
        rounded_rect(ctx, -9, 32, 18, 8, 3)
        _fs(ctx, hexc("ff7b54"), width=2)
    return draw


def cape_clasp(color):
    def draw(ctx, sk, p):
        band = [(-30, 24), (0, 30), (30, 24), (30, 30), (0, 37), (-30, 30)]
        smooth_closed(ctx, band, 0.4)
        _fs(ctx, color, 24, 37)
        for side in (-1, 1):
            circle(ctx, side * 20, 30, 5)
            _fs(ctx, GOLD, width=2.2)
    return draw


# ------------------------------------------------------------ back items

def cape(color, lining=None):
    def draw(ctx, sk, p):
        wave = p.sway * 30 + p.tail * 6
        ctx.move_to(-24, 8)
        ctx.curve_to(-40, 30, -48 - wave * 0.3, 50, -44 - wave, 64)
        ctx.curve_to(-20, 58, 20, 70, 44 - wave, 62)
        ctx.curve_to(48 - wave * 0.3, 48, 40, 30, 24, 8)
        ctx.close_path()
        _fs(ctx, color, 8, 66)
        if lining:
            ctx.move_to(-38, 56)
            ctx.curve_to(-20, 52, 20, 62, 38, 56)
            ctx.set_source_rgb(*lining)
            ctx.set_line_width(4)
            ctx.stroke()
    return draw


def wings(color=WHITE, small=True):
    def draw(ctx, sk, p):
        flap = p.tail * 0.5
        for side in (-1, 1):
            ctx.save()
            rotate_about(ctx, side * 22, 20, side * (-0.2 + flap))
            pts = [(side * 20, 24), (side * 38, 0), (side * 58, -6), (side * 62, 8),
                   (side * 56, 22), (side * 46, 30), (side * 30, 34)]
            smooth_closed(ctx, pts, 0.55)
            if small:
                _fs(ctx, color, -6, 34, line=outline_of((0.8, 0.82, 0.9)))
                ctx.set_source_rgb(*outline_of((0.8, 0.82, 0.9)))
                ctx.set_line_width(2)
                for k in (0, 1):
                    ctx.move_to(side * (36 + k * 8), 10 + k * 4)
                    ctx.line_to(side * (46 + k * 6), 22 + k * 2)
                ctx.stroke()
            else:
                ctx.set_source_rgba(0.85, 0.95, 1.0, 0.75)
                ctx.fill_preserve()
                ctx.set_source_rgb(*hexc("5a6b8c"))
                ctx.set_line_width(3)
                ctx.stroke()
            ctx.restore()
    return draw


# ------------------------------------------------------------ body items

def stripes(color):
    def draw(ctx, sk, p):
        ctx.save()
        smooth_closed(ctx, [(0, 3), (24, 10), (31, 34), (24, 54), (0, 58), (-24, 54), (-31, 34), (-24, 10)])
        ctx.clip()
        ctx.set_source_rgb(*color)
        for y in (20, 38):
            ctx.rectangle(-40, y, 80, 9)
        ctx.fill()
        ctx.restore()
    return draw


# ------------------------------------------------------------ face items

def shades(frame_color=(0.12, 0.1, 0.16)):
    def draw(ctx, sk, p):
        ex, ey = _eye(sk)
        for side in (-1, 1):
            x = side * ex
            ctx.move_to(x - 12, ey - 8)
            ctx.line_to(x + 12, ey - 8)
            ctx.curve_to(x + 13, ey + 4, x + 8, ey + 9, x, ey + 9)
            ctx.curve_to(x - 8, ey + 9, x - 13, ey + 4, x - 12, ey - 8)
            ctx.close_path()
            ctx.set_source(_lens_grad(ey))
            ctx.fill_preserve()
            ctx.set_source_rgb(*frame_color)
            ctx.set_line_width(3)
            ctx.stroke()
            ctx.set_source_rgba(1, 1, 1, 0.75)
            ctx.set_line_width(2.4)
            ctx.move_to(x - 6, ey - 4)
            ctx.line_to(x - 2, ey - 6)
            ctx.stroke()
        ctx.set_source_rgb(*frame_color)
        ctx.set_line_width(3.4)
        ctx.move_to(-ex + 12, ey - 6)
        ctx.curve_to(-3, ey - 10, 3, ey - 10, ex - 12, ey - 6)
        ctx.move_to(-ex - 12, ey - 7)
        ctx.line_to(-ex - 22, ey - 10)
        ctx.move_to(ex + 12, ey - 7)
        ctx.line_to(ex + 22, ey - 10)
        ctx.stroke()
    return draw


def _lens_grad(ey):
    g = cairo.LinearGradient(0, ey - 8, 0, ey + 9)
    g.add_color_stop_rgb(0, 0.28, 0.26, 0.40)
    g.add_color_stop_rgb(1, 0.08, 0.06, 0.12)
    return g


def _eye(sk):
    return (16.0, -6.0) if sk.kind == "wolf" else (18.0, -10.0)


def round_glasses(color):
    def draw(ctx, sk, p):
        ex, ey = _eye(sk)
        for side in (-1, 1):
            circle(ctx, side * ex, ey, 11.5)
            ctx.set_source_rgba(0.8, 0.92, 1.0, 0.35)
            ctx.fill_preserve()
            ctx.set_source_rgb(*color)
            ctx.set_line_width(4)
            ctx.stroke()
            ctx.set_source_rgba(1, 1, 1, 0.8)
            ctx.set_line_width(2)
            ctx.arc(side * ex, ey, 7.5, math.pi * 1.1, math.pi * 1.45)
            ctx.stroke()
        ctx.set_source_rgb(*color)
        ctx.set_line_width(3.5)
        ctx.move_to(-ex + 11, ey - 2)
        ctx.curve_to(-3, ey - 7, 3, ey - 7, ex - 11, ey - 2)
        ctx.stroke()
    return draw


def eye_patch():
    def draw(ctx, sk, p):
        ex, ey = _eye(sk)
        ctx.set_source_rgb(0.12, 0.1, 0.14)
        ctx.set_line_width(3)
        ctx.move_to(-42, -30)
        ctx.line_to(40, 8)
        ctx.stroke()
        ellipse(ctx, -ex, ey, 10, 9)
        _fs(ctx, (0.16, 0.13, 0.19), width=2.5, line=(0.08, 0.06, 0.1))
    return draw


def domino(color):
    def draw(ctx, sk, p):
        ex, ey = _eye(sk)
        ctx.save()
        ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)   # eye holes
        smooth_closed(ctx, [(-ex - 18, ey - 6), (-ex, ey - 13), (0, ey - 7), (ex, ey - 13),
                            (ex + 18, ey - 6), (ex + 14, ey + 8), (ex, ey + 11), (0, ey + 4),
                            (-ex, ey + 11), (-ex - 14, ey + 8)], 0.5)
        for side in (-1, 1):
            ellipse(ctx, side * ex, ey, 7.5, 9)
        ctx.set_source_rgb(*color)
        ctx.fill_preserve()
        ctx.set_source_rgb(*outline_of(color))
        ctx.set_line_width(2.6)
        ctx.stroke()
        ctx.restore()
        # tails of the mask knot
        ctx.set_source_rgb(*color)
        ctx.set_line_width(5)
        ctx.move_to(ex + 17, ey - 4)
        ctx.curve_to(ex + 26, ey - 10 + p.tail * 8, ex + 30, ey - 2, ex + 36, ey - 6 + p.tail * 8)
        ctx.stroke()
    return draw


def ninja_mask(color):
    def draw(ctx, sk, p):
        ctx.move_to(-44, 0)
        ctx.curve_to(-20, -6, 20, -6, 44, 0)
        ctx.curve_to(46, 18, 30, 33, 0, 35)
        ctx.curve_to(-30, 33, -46, 18, -44, 0)
        ctx.close_path()
        _fs(ctx, color, -4, 35)
        ctx.set_source_rgb(*darken(color, 0.3))
        ctx.set_line_width(2)
        ctx.move_to(-20, 14)
        ctx.curve_to(-8, 20, 8, 20, 20, 14)
        ctx.stroke()
    return draw


def headband(color):
    def draw(ctx, sk, p):
        ctx.save()
        ctx.move_to(-44, -22)
        ctx.curve_to(-20, -34, 20, -34, 44, -22)
        ctx.line_to(45, -12)
        ctx.curve_to(20, -24, -20, -24, -45, -12)
        ctx.close_path()
        _fs(ctx, color, -34, -12)
        rounded_rect(ctx, -8, -32, 16, 11, 2)
        _fs(ctx, (0.82, 0.84, 0.88), width=2)
        ctx.restore()
        w = p.tail * 10
        for k, dy in enumerate((0, 7)):
            ctx.move_to(42, -18 + dy)
            ctx.curve_to(50, -22 + dy + w, 54, -10 + dy, 62, -16 + dy + w * 1.5)
            ctx.set_source_rgb(*outline_of(color))
            ctx.set_line_width(8.5)
            ctx.stroke_preserve()
            ctx.set_source_rgb(*color)
            ctx.set_line_width(4.5)
            ctx.stroke()
    return draw


def moustache(color):
    def draw(ctx, sk, p):
        for side in (-1, 1):
            ctx.move_to(0, 11)
            ctx.curve_to(side * 6, 7, side * 14, 8, side * 17, 12)
            ctx.curve_to(side * 20, 15, side * 24, 13, side * 23, 9)
            ctx.curve_to(side * 25, 17, side * 16, 20, side * 10, 16)
            ctx.curve_to(side * 6, 14, side * 2, 15, 0, 15)
            ctx.close_path()
            _fs(ctx, color, width=2)
    return draw


def monocle():
    def draw(ctx, sk, p):
        ex, ey = _eye(sk)
        circle(ctx, ex, ey, 10)
        ctx.set_source_rgba(0.85, 0.95, 1, 0.3)
        ctx.fill_preserve()
        ctx.set_source_rgb(*GOLD_DARK)
        ctx.set_line_width(3)
        ctx.stroke()
        ctx.set_line_width(1.6)
        ctx.move_to(ex + 7, ey + 7)
        ctx.curve_to(ex + 14, ey + 20, ex + 6, ey + 28, ex + 16, ey + 36)
        ctx.stroke()
    return draw


# ------------------------------------------------------------ hats

def tricorn():
    black = (0.17, 0.14, 0.2)

    def draw(ctx, sk, p):
        ctx.move_to(-54, -30)
        ctx.curve_to(-40, -40, -30, -72, 0, -70)
        ctx.curve_to(30, -72, 40, -40, 54, -30)
        ctx.curve_to(30, -36, -30, -36, -54, -30)
        ctx.close_path()
        _fs(ctx, black, -72, -30, line=(0.06, 0.05, 0.08))
        ctx.set_source_rgb(*GOLD)
        ctx.set_line_width(3)
        ctx.move_to(-48, -32)
        ctx.curve_to(-30, -37, 30, -37, 48, -32)
        ctx.stroke()
        # skull
        circle(ctx, 0, -54, 7)
        ctx.set_source_rgb(*WHITE)
        ctx.fill()
        ctx.rectangle(-4, -50, 8, 5)
        ctx.fill()
        ctx.set_source_rgb(*black)
        circle(ctx, -2.6, -55, 1.8)
        ctx.fill()
        circle(ctx, 2.6, -55, 1.8)
        ctx.fill()
        ctx.set_source_rgb(*WHITE)
        ctx.set_line_width(2.4)
        ctx.move_to(-10, -40)
        ctx.line_to(10, -48)
        ctx.move_to(10, -40)
        ctx.line_to(-10, -48)
        ctx.stroke()
    return draw


def cowboy_hat(color):
    def draw(ctx, sk, p):
        ctx.move_to(-58, -36)
        ctx.curve_to(-50, -22, 50, -22, 58, -36)
        ctx.curve_to(46, -28, 30, -30, 22, -36)
        ctx.line_to(-22, -36)
        ctx.curve_to(-30, -30, -46, -28, -58, -36)
        ctx.close_path()
        _fs(ctx, color, -40, -24)
        ctx.move_to(-24, -34)
        ctx.curve_to(-26, -56, -20, -66, -8, -64)
        ctx.curve_to(-3, -60, 3, -60, 8, -64)
        ctx.curve_to(20, -66, 26, -56, 24, -34)
        ctx.curve_to(10, -30, -10, -30, -24, -34)
        ctx.close_path()
        _fs(ctx, color, -66, -30)
        ctx.move_to(-24, -40)
        ctx.curve_to(-10, -36, 10, -36, 24, -40)
        ctx.line_to(24, -34)
        ctx.curve_to(10, -30, -10, -30, -24, -34)
        ctx.close_path()
        ctx.set_source_rgb(*darken(color, 0.45))
        ctx.fill()
        rounded_rect(ctx, -5, -40, 10, 8, 2)
        _fs(ctx, GOLD, width=1.8)
    return draw


def chef_hat():
    def draw(ctx, sk, p):
        line = (0.62, 0.64, 0.72)
        for x, y, r in ((-16, -62, 14), (16, -62, 14), (0, -70, 16)):
            circle(ctx, x, y, r)
            fill_stroke(ctx, WHITE, line, 3.2)
        rounded_rect(ctx, -24, -60, 48, 28, 6)
        fill_stroke(ctx, WHITE, line, 3.2)
        ctx.set_source_rgb(*WHITE)
        ellipse(ctx, 0, -60, 22, 7)
        ctx.fill()
        ctx.set_source_rgb(*line)
        ctx.set_line_width(2)
        for x in (-10, 0, 10):
            ctx.move_to(x, -54)
            ctx.line_to(x, -38)
        ctx.stroke()
    return draw


def party_hat(c1, c2):
    def draw(ctx, sk, p):
        ctx.translate(0, -34)
        ctx.scale(0.92, 0.88)
        ctx.translate(0, 34)
        ctx.save()
        rotate_about(ctx, 8, -36, 0.32)
        pts = [(-18, -34), (18, -34), (2, -88)]
        polygon(ctx, pts)
        _fs(ctx, c1, -88, -34)
        ctx.save()
        polygon(ctx, pts)
        ctx.clip()
        ctx.set_source_rgb(*c2)
        for k in range(4):
            y = -40 - k * 13
            ctx.move_to(-30, y)
            ctx.line_to(30, y - 8)
            ctx.line_to(30, y - 14)
            ctx.line_to(-30, y - 6)
            ctx.close_path()
        ctx.fill()
        ctx.restore()
        polygon(ctx, pts)
        ctx.set_source_rgb(*outline_of(c1))
        ctx.set_line_width(LW)
        ctx.stroke()
        for k in range(6):
            a = k * math.pi / 3
            circle(ctx, 2 + 7 * math.cos(a), -88 + 7 * math.sin(a), 4)
            _fs(ctx, GOLD, width=1.5)
        circle(ctx, 2, -88, 4.5)
        ctx.set_source_rgb(*GOLD)
        ctx.fill()
        ctx.restore()
    return draw


def viking_helmet():
    metal = (0.72, 0.75, 0.80)

    def draw(ctx, sk, p):
        for side in (-1, 1):
            ctx.move_to(side * 34, -30)
            ctx.curve_to(side * 52, -34, side * 60, -50, side * 56, -72)
            ctx.curve_to(side * 50, -58, side * 44, -50, side * 32, -46)
            ctx.close_path()
            _fs(ctx, hexc("fff1d0"), -72, -30)
        ctx.move_to(-42, -20)
        ctx.curve_to(-44, -56, 44, -56, 42, -20)
        ctx.curve_to(20, -26, -20, -26, -42, -20)
        ctx.close_path()
        _fs(ctx, metal, -56, -20)
        ctx.move_to(-43, -24)
        ctx.curve_to(-20, -32, 20, -32, 43, -24)
        ctx.line_to(43, -16)
        ctx.curve_to(20, -24, -20, -24, -43, -16)
        ctx.close_path()
        _fs(ctx, hexc("c98a3c"), -32, -16)
        _dots(ctx, [(-30, -23), (-10, -27), (10, -27), (30, -23)], 2.2, hexc("ffe08a"))
        rounded_rect(ctx, -4, -50, 8, 24, 3)
        _fs(ctx, hexc("c98a3c"), width=2.2)
        ellipse(ctx, -16, -42, 10, 4)
        ctx.set_source_rgba(1, 1, 1, 0.5)
        ctx.fill()
    return draw


def wizard_hat(color):
    def draw(ctx, sk, p):
        ctx.translate(0, -32)
        ctx.scale(1.0, 0.86)
        ctx.translate(0, 32)
        ellipse(ctx, 0, -32, 52, 11)
        _fs(ctx, color, -43, -21)
        ctx.move_to(-28, -34)
        ctx.curve_to(-22, -56, -14, -80, 8, -94)
        ctx.curve_to(14, -98, 30, -92, 34, -84)
        ctx.curve_to(22, -84, 18, -80, 16, -74)
        ctx.curve_to(20, -60, 24, -46, 28, -34)
        ctx.curve_to(10, -30, -10, -30, -28, -34)
        ctx.close_path()
        _fs(ctx, color, -98, -30)
        ctx.move_to(-26, -40)
        ctx.curve_to(-10, -36, 10, -36, 27, -40)
        ctx.set_source_rgb(*GOLD)
        ctx.set_line_width(4)
        ctx.stroke()
        for x, y, r in ((-6, -58, 6), (10, -72, 4.5), (4, -46, 3.5)):
            star_path(ctx, x, y, r, r * 0.45)
            ctx.set_source_rgb(*GOLD)
            ctx.fill()
        star_path(ctx, 34, -84, 6, 2.8)
        _fs(ctx, GOLD, width=1.5)
    return draw


def space_helmet():
    def draw(ctx, sk, p):
        circle(ctx, 0, -16, 68)
        g = cairo.RadialGradient(-18, -40, 8, 0, -16, 70)
        g.add_color_stop_rgba(0, 1, 1, 1, 0.45)
        g.add_color_stop_rgba(0.6, 0.7, 0.88, 1.0, 0.16)
        g.add_color_stop_rgba(1, 0.55, 0.78, 1.0, 0.35)
        ctx.set_source(g)
        ctx.fill_preserve()
        ctx.set_source_rgb(0.92, 0.94, 0.98)
        ctx.set_line_width(5)
        ctx.stroke_preserve()
        ctx.set_source_rgb(*hexc("6a7a99"))
        ctx.set_line_width(2)
        ctx.stroke()
        ctx.set_source_rgba(1, 1, 1, 0.85)
        ctx.set_line_width(5)
        ctx.arc(0, -16, 58, math.pi * 1.12, math.pi * 1.38)
        ctx.stroke()
        ctx.set_line_width(3)
        ctx.arc(0, -16, 58, math.pi * 1.45, math.pi * 1.52)
        ctx.stroke()
    return draw


def top_hat():
    black = (0.16, 0.13, 0.2)

    def draw(ctx, sk, p):
        ctx.save()
        rotate_about(ctx, 0, -36, -0.12)
        ellipse(ctx, 0, -34, 36, 8)
        _fs(ctx, black, line=(0.06, 0.05, 0.08))
        rounded_rect(ctx, -22, -84, 44, 50, 5)
        _fs(ctx, black, -84, -34, line=(0.06, 0.05, 0.08))
        ctx.rectangle(-22, -50, 44, 10)
        ctx.set_source_rgb(*RED)
        ctx.fill()
        ctx.set_source_rgba(1, 1, 1, 0.2)
        ctx.rectangle(-16, -80, 6, 28)
        ctx.fill()
        ctx.restore()
    return draw


def knight_helmet():
    metal = (0.74, 0.77, 0.83)

    def draw(ctx, sk, p):
        # plume, rooted in the crest of the helmet
        pl = hexc("e8455a")
        ctx.move_to(-4, -46)
        ctx.curve_to(-8, -70, 10, -88, 34, -86)
        ctx.curve_to(24, -80, 28, -72, 38, -68)
        ctx.curve_to(24, -62, 18, -52, 8, -44)
        ctx.close_path()
        _fs(ctx, pl, -88, -44)
        ctx.move_to(-46, -8)
        ctx.curve_to(-50, -62, 50, -62, 46, -8)
        ctx.line_to(32, -12)
        ctx.curve_to(24, -20, 8, -22, 0, -20)
        ctx.curve_to(-8, -22, -24, -20, -32, -12)
        ctx.close_path()
        _fs(ctx, metal, -62, -8)
        rounded_rect(ctx, -4, -24, 8, 22, 3)
        _fs(ctx, metal, width=2.6)
        ctx.move_to(-40, -34)
        ctx.curve_to(-20, -44, 20, -44, 40, -34)
        ctx.set_source_rgb(*darken(metal, 0.25))
        ctx.set_line_width(2.5)
        ctx.stroke()
        _dots(ctx, [(-30, -36), (30, -36), (-12, -42), (12, -42)], 2, darken(metal, 0.35))
        ellipse(ctx, -18, -46, 12, 4)
        ctx.set_source_rgba(1, 1, 1, 0.6)
        ctx.fill()
    return draw


def mohawk(color):
    def draw(ctx, sk, p):
        pts = [(-16, -34)]
        spikes = [(-20, -58), (-8, -40), (-6, -72), (4, -42), (8, -78), (14, -40), (22, -66), (22, -36)]
        pts += spikes
        ctx.move_to(-18, -30)
        for x, y in spikes:
            ctx.line_to(x, y + p.ear * 20)
        ctx.curve_to(10, -32, -4, -30, -18, -30)
        ctx.close_path()
        _fs(ctx, color, -78, -30)
        ctx.set_source_rgba(1, 1, 1, 0.35)
        ctx.set_line_width(2.2)
        ctx.move_to(-4, -44)
        ctx.line_to(-5, -62)
        ctx.stroke()
    return draw


def nightcap(color, trim=WHITE):
    def draw(ctx, sk, p):
        droop = p.tail * 5
        ctx.move_to(-38, -24)
        ctx.curve_to(-40, -60, -10, -74, 16, -70)
        ctx.curve_to(40, -66, 52, -48, 56 + droop, -26)
        ctx.curve_to(48, -44, 36, -44, 36, -26)
        ctx.close_path()
        _fs(ctx, color, -74, -24)
        _dots(ctx, [(-20, -48), (2, -60), (18, -46), (38, -52)], 2.6, lighten(color, 0.7))
        circle(ctx, 56 + droop, -24, 8.5)
        _fs(ctx, trim, width=3, line=outline_of((0.8, 0.82, 0.88)))
        ctx.move_to(-44, -22)
        ctx.curve_to(-20, -38, 20, -38, 44, -22)
        ctx.line_to(44, -14)
        ctx.curve_to(20, -30, -20, -30, -44, -14)
        ctx.close_path()
        _fs(ctx, trim, line=outline_of((0.8, 0.82, 0.88)))
    return draw


def headphones(color):
    def draw(ctx, sk, p):
        ctx.set_source_rgb(*outline_of(color))
        ctx.set_line_width(12)
        ctx.arc(0, -6, 46, math.pi * 1.03, math.pi * 1.97)
        ctx.stroke()
        ctx.set_source_rgb(*color)
        ctx.set_line_width(6.5)
        ctx.arc(0, -6, 46, math.pi * 1.03, math.pi * 1.97)
        ctx.stroke()
        for side in (-1, 1):
            rounded_rect(ctx, side * 46 - 9, -20, 18, 32, 8)
            _fs(ctx, color, -20, 12)
            rounded_rect(ctx, side * 46 - (13 if side < 0 else -5) , -14, 8, 20, 3)
            _fs(ctx, (0.2, 0.18, 0.25), width=2)
            circle(ctx, side * 46, -4, 3.5)
            ctx.set_source_rgb(*WHITE)
            ctx.fill()
    return draw


def crown():
    def draw(ctx, sk, p):
        pts = [(-28, -30), (-32, -66), (-16, -48), (0, -74), (16, -48), (32, -66), (28, -30)]
        polygon(ctx, pts)
        _fs(ctx, GOLD, -74, -30, line=GOLD_DARK)
        ctx.move_to(-29, -38)
        ctx.curve_to(-10, -34, 10, -34, 29, -38)
        ctx.set_source_rgb(*GOLD_DARK)
        ctx.set_line_width(2.2)
        ctx.stroke()
        for x, y, c in ((-32, -66, WHITE), (0, -74, WHITE), (32, -66, WHITE)):
            circle(ctx, x, y, 4.5)
            _fs(ctx, c, width=2, line=GOLD_DARK)
        for x, c in ((-16, hexc("3fa9f5")), (0, RED), (16, hexc("6cc644"))):
            star_path(ctx, x, -44, 5.5, 5.5 * 0.7, 4, 0)
            _fs(ctx, c, width=1.8)
        ellipse(ctx, -16, -56, 4, 8)
        ctx.set_source_rgba(1, 1, 1, 0.5)
        ctx.fill()
    return draw


def bow(color):
    def draw(ctx, sk, p):
        ctx.save()
        ctx.translate(22, -36)
        ctx.rotate(0.35 + p.ear * 0.5)
        for side in (-1, 1):
            ctx.move_to(0, 0)
            ctx.curve_to(side * 10, -16, side * 24, -14, side * 22, 0)
            ctx.curve_to(side * 24, 14, side * 10, 16, 0, 0)
            ctx.close_path()
            _fs(ctx, color, -16, 16)
        _dots(ctx, [(-14, -3), (-10, 6), (13, -4), (16, 5)], 2.2, WHITE)
        circle(ctx, 0, 0, 6)
        _fs(ctx, darken(color, 0.12), width=2.6)
        ctx.restore()
    return draw


def leaf_cap():
    leaf = hexc("5cb845")

    def draw(ctx, sk, p):
        for k in range(5):
            a = math.pi * (1.15 + 0.7 * k / 4.0)
            ctx.save()
            ctx.translate(0, -34)
            ctx.rotate(a + math.pi / 2)
            ctx.move_to(0, 0)
            ctx.curve_to(-9, -8, -6, -22, 0, -26)
            ctx.curve_to(6, -22, 9, -8, 0, 0)
            ctx.close_path()
            _fs(ctx, leaf, width=2.8)
            ctx.restore()
        rounded_rect(ctx, -3.5, -58, 7, 20, 3)
        _fs(ctx, hexc("3e8a2e"), width=2.4)
    return draw


def seeds():
    def draw(ctx, sk, p):
        ctx.set_source_rgb(*hexc("ffe37a"))
        for x, y in ((-28, -22), (-12, -28), (10, -26), (28, -20), (-36, 0), (36, 2),
                     (-26, 18), (24, 18), (0, -32)):
            ellipse(ctx, x, y, 1.8, 2.8)
            ctx.fill()
    return draw


def straw_hat():
    straw = hexc("f2c96b")

    def draw(ctx, sk, p):
        ellipse(ctx, 0, -32, 60, 12)
        _fs(ctx, straw, -44, -20)
        ctx.move_to(-28, -34)
        ctx.curve_to(-28, -66, 28, -66, 28, -34)
        ctx.curve_to(10, -30, -10, -30, -28, -34)
        ctx.close_path()
        _fs(ctx, straw, -62, -30)
        ctx.move_to(-28, -42)
        ctx.curve_to(-10, -38, 10, -38, 28, -42)
        ctx.line_to(28, -35)
        ctx.curve_to(10, -31, -10, -31, -28, -35)
        ctx.close_path()
        ctx.set_source_rgb(*RED)
        ctx.fill()
        ctx.set_source_rgba(*darken(straw, 0.3), 0.7)
        ctx.set_line_width(1.4)
        for k in range(-3, 4):
            ctx.move_to(k * 14, -24)
            ctx.line_to(k * 16, -36)
        ctx.stroke()
        # wheat sprig
        ctx.set_source_rgb(*hexc("d99b2b"))
        ctx.set_line_width(2)
        ctx.move_to(20, -40)
        ctx.line_to(34, -62)
        ctx.stroke()
        for k in range(3):
            ellipse(ctx, 28 + k * 2.5, -50 - k * 5, 2.5, 4)
            ctx.fill()
    return draw


def sailor_cap():
    def draw(ctx, sk, p):
        ctx.save()
        rotate_about(ctx, 0, -36, 0.15)
        navy = hexc("2d4f9a")
        ellipse(ctx, 0, -56, 34, 11)
        _fs(ctx, WHITE, -67, -45, line=outline_of((0.75, 0.78, 0.85)))
        ctx.move_to(-28, -54)
        ctx.curve_to(-28, -44, -26, -38, -24, -34)
        ctx.curve_to(-10, -30, 10, -30, 24, -34)
        ctx.curve_to(26, -38, 28, -44, 28, -54)
        ctx.curve_to(10, -48, -10, -48, -28, -54)
        ctx.close_path()
        _fs(ctx, WHITE, -56, -30, line=outline_of((0.75, 0.78, 0.85)))
        ctx.move_to(-25, -40)
        ctx.curve_to(-10, -36, 10, -36, 25, -40)
        ctx.line_to(24, -34)
        ctx.curve_to(10, -30, -10, -30, -24, -34)
        ctx.close_path()
        ctx.set_source_rgb(*navy)
        ctx.fill()
        ctx.set_source_rgb(*navy)
        ctx.set_line_width(2.2)
        ctx.move_to(0, -52)
        ctx.line_to(0, -43)
        ctx.move_to(-4, -49)
        ctx.line_to(4, -49)
        ctx.stroke()
        ctx.arc(0, -46, 4, 0.1, math.pi - 0.1)
        ctx.stroke()
        ctx.restore()
    return draw


def flower_crown():
    cols = [hexc("ff8fab"), hexc("fff07a"), hexc("ffffff"), hexc("b794f6"), hexc("ff8fab")]

    def draw(ctx, sk, p):
        ctx.set_source_rgb(*hexc("5cb845"))
        ctx.set_line_width(4)
        ctx.move_to(-40, -26)
        ctx.curve_to(-20, -42, 20, -42, 40, -26)
        ctx.stroke()
        for k in range(5):
            t = k / 4.0
            x = -36 + 72 * t
            y = -28 - math.sin(math.pi * t) * 12
            for j in range(2):
                a = t * 3 + j * 2.5
                ellipse(ctx, x + 7 * math.cos(a), y + 5 * math.sin(a), 4, 2.2)
                ctx.set_source_rgb(*hexc("6cc644"))
                ctx.fill()
            star_path(ctx, x, y, 9, 5.5, 5, t, 0.9)
            _fs(ctx, cols[k], width=2.2)
            circle(ctx, x, y, 3)
            ctx.set_source_rgb(*hexc("ffb703"))
            ctx.fill()
    return draw


def bunny_ears():
    def draw(ctx, sk, p):
        ctx.set_source_rgb(*hexc("ff7eb3"))
        ctx.set_line_width(5)
        ctx.arc(0, -4, 40, math.pi * 1.1, math.pi * 1.9)
        ctx.stroke()
        for side in (-1, 1):
            ctx.save()
            rotate_about(ctx, side * 14, -38, side * (0.2 + p.ear) + (0.25 if side > 0 else 0))
            ellipse(ctx, side * 15, -62, 10.5, 25)
            fill_stroke(ctx, WHITE, outline_of((0.82, 0.82, 0.88)), LW, grad=(-87, -37))
            ellipse(ctx, side * 15, -61, 5, 18)
            ctx.set_source_rgb(*hexc("ffb3c8"))
            ctx.fill()
            ctx.restore()
    return draw


def beanie(color):
    def draw(ctx, sk, p):
        circle(ctx, 0, -70, 10)
        _fs(ctx, lighten(color, 0.6), width=3)
        ctx.move_to(-42, -18)
        ctx.curve_to(-46, -66, 46, -66, 42, -18)
        ctx.close_path()
        _fs(ctx, color, -66, -18)
        ctx.save()
        ctx.move_to(-42, -18)
        ctx.curve_to(-46, -66, 46, -66, 42, -18)
        ctx.close_path()
        ctx.clip()
        ctx.set_source_rgba(*darken(color, 0.2), 0.6)
        ctx.set_line_width(2)
        for x in range(-36, 40, 9):
            ctx.move_to(x, -20)
            ctx.line_to(x * 0.7, -62)
        ctx.stroke()
        ctx.restore()
        ctx.move_to(-46, -26)
        ctx.curve_to(-20, -38, 20, -38, 46, -26)
        ctx.line_to(46, -12)
        ctx.curve_to(20, -24, -20, -24, -46, -12)
        ctx.close_path()
        _fs(ctx, lighten(color, 0.25), -36, -12)
    return draw


def tiara():
    silver = (0.86, 0.88, 0.94)

    def draw(ctx, sk, p):
        ctx.move_to(-32, -32)
        ctx.curve_to(-24, -44, -14, -44, -12, -38)
        ctx.curve_to(-8, -52, 8, -52, 12, -38)
        ctx.curve_to(14, -44, 24, -44, 32, -32)
        ctx.curve_to(10, -38, -10, -38, -32, -32)
        ctx.close_path()
        _fs(ctx, silver, -52, -32, line=outline_of((0.7, 0.72, 0.8)))
        star_path(ctx, 0, -46, 7, 7 * 0.65, 4, 0)
        _fs(ctx, hexc("ff5fa2"), width=2)
        for x in (-20, 20):
            circle(ctx, x, -40, 3.2)
            _fs(ctx, hexc("7fd3ff"), width=1.6)
    return draw


def unicorn_horn():
    def draw(ctx, sk, p):
        cols = [hexc("ff8fab"), hexc("8fd3ff"), hexc("fff07a")]
        for k, (x, c) in enumerate(((-20, cols[0]), (-30, cols[1]), (-12, cols[2]))):
            circle(ctx, x, -34 + k * 4, 9)
            _fs(ctx, c, width=2.6)
        polygon(ctx, [(-9, -34), (9, -34), (2, -84)])
        _fs(ctx, GOLD, -84, -34, line=GOLD_DARK)
        ctx.set_source_rgb(*GOLD_DARK)
        ctx.set_line_width(2)
        for k in range(4):
            y = -42 - k * 10
            w = 8 - k * 1.7
            ctx.move_to(-w, y + 3)
            ctx.line_to(w, y - 3)
        ctx.stroke()
    return draw


def aviator_cap():
    leather = hexc("8a5a3c")

    def draw(ctx, sk, p):
        ctx.move_to(-46, 4)
        ctx.curve_to(-54, -64, 54, -64, 46, 4)
        ctx.curve_to(44, 18, 34, 20, 32, 8)
        ctx.curve_to(30, -24, -30, -24, -32, 8)
        ctx.curve_to(-34, 20, -44, 18, -46, 4)
        ctx.close_path()
        _fs(ctx, leather, -64, 18)
        for side in (-1, 1):
            circle(ctx, side * 14, -34, 11)
            _fs(ctx, (0.55, 0.58, 0.64), width=3)
            circle(ctx, side * 14, -34, 7)
            ctx.set_source_rgb(*hexc("8fe0ff"))
            ctx.fill()
            ctx.set_source_rgba(1, 1, 1, 0.8)
            circle(ctx, side * 14 - 2.5, -36.5, 2.4)
            ctx.fill()
        ctx.set_source_rgb(*(0.4, 0.42, 0.48))
        ctx.set_line_width(3)
        ctx.move_to(-3, -34)
        ctx.line_to(3, -34)
        ctx.stroke()
    return draw


def baseball_cap(color, visor):
    def draw(ctx, sk, p):
        ctx.move_to(-40, -26)
        ctx.curve_to(-42, -66, 42, -66, 40, -26)
        ctx.curve_to(20, -32, -20, -32, -40, -26)
        ctx.close_path()
        _fs(ctx, color, -66, -26)
        ctx.move_to(-34, -28)
        ctx.curve_to(-20, -42, 40, -44, 60, -26)
        ctx.curve_to(40, -20, -10, -20, -34, -28)
        ctx.close_path()
        _fs(ctx, visor, -44, -20)
        circle(ctx, 0, -58, 4)
        _fs(ctx, visor, width=2)
        star_path(ctx, -4, -44, 7, 3.2)
        ctx.set_source_rgb(*WHITE)
        ctx.fill()
    return draw


def antennae():
    def draw(ctx, sk, p):
        for side in (-1, 1):
            w = p.ear * 30 * side
            ctx.move_to(side * 12, -34)
            ctx.curve_to(side * 14, -52, side * 22 + w, -62, side * 26 + w, -70)
            ctx.set_source_rgb(0.15, 0.12, 0.18)
            ctx.set_line_width(3.5)
            ctx.stroke()
            circle(ctx, side * 26 + w, -72, 6)
            _fs(ctx, (0.2, 0.17, 0.24), width=2, line=(0.1, 0.08, 0.12))
            circle(ctx, side * 26 + w - 2, -74, 1.8)
            ctx.set_source_rgba(1, 1, 1, 0.8)
            ctx.fill()
    return draw


def mortarboard():
    navy = hexc("2d3a6b")

    def draw(ctx, sk, p):
        ctx.move_to(-30, -30)
        ctx.curve_to(-30, -44, 30, -44, 30, -30)
        ctx.curve_to(10, -26, -10, -26, -30, -30)
        ctx.close_path()
        _fs(ctx, navy, -44, -26)
        polygon(ctx, [(-52, -48), (0, -62), (52, -48), (0, -36)])
        _fs(ctx, navy, -62, -36, line=(0.08, 0.1, 0.2))
        ctx.set_source_rgb(*GOLD)
        ctx.set_line_width(2.8)
        ctx.move_to(0, -49)
        ctx.curve_to(20, -50, 36, -46, 40, -40)
        ctx.line_to(42 + p.tail * 4, -20)
        ctx.stroke()
        rounded_rect(ctx, 38 + p.tail * 4, -24, 8, 12, 2)
        _fs(ctx, GOLD, width=1.6, line=GOLD_DARK)
        circle(ctx, 0, -49, 3.5)
        ctx.set_source_rgb(*GOLD)
        ctx.fill()
    return draw


def hibiscus():
    def draw(ctx, sk, p):
        c = hexc("ff4f79")
        x, y = 34, -30
        for k in range(5):
            a = k * 2 * math.pi / 5 - 0.3
            ellipse(ctx, x + 8 * math.cos(a), y + 8 * math.sin(a), 7.5, 7.5)
            _fs(ctx, c, width=2.4)
        circle(ctx, x, y, 5)
        ctx.set_source_rgb(*hexc("ffd23f"))
        ctx.fill()
        ctx.set_source_rgb(*hexc("ffd23f"))
        ctx.set_line_width(2.5)
        ctx.move_to(x, y)
        ctx.line_to(x - 8, y - 12)
        ctx.stroke()
    return draw


def robot_bits():
    metal = (0.62, 0.66, 0.74)

    def draw(ctx, sk, p):
        ctx.set_source_rgb(*darken(metal, 0.35))
        ctx.set_line_width(3)
        ctx.move_to(0, -38)
        ctx.line_to(0, -58)
        ctx.stroke()
        circle(ctx, 0, -62, 7)
        _fs(ctx, hexc("ff5a5f"), width=2.5)
        circle(ctx, -2, -64, 2.2)
        ctx.set_source_rgba(1, 1, 1, 0.85)
        ctx.fill()
        rounded_rect(ctx, -10, -42, 20, 7, 3)
        _fs(ctx, metal, width=2.4)
    return draw


def robot_skin():
    def draw(ctx, sk, p):
        for side in (-1, 1):
            circle(ctx, side * 40, 2, 5)
            _fs(ctx, (0.72, 0.76, 0.84), width=2.2)
            ctx.set_source_rgb(0.4, 0.42, 0.5)
            ctx.set_line_width(1.6)
            ctx.move_to(side * 40 - 3, 2)
            ctx.line_to(side * 40 + 3, 2)
            ctx.stroke()
        ctx.set_source_rgba(*darken(sk.fur, 0.3), 0.8)
        ctx.set_line_width(2)
        ctx.move_to(-18, -30)
        ctx.line_to(-18, -22)
        ctx.line_to(18, -22)
        ctx.line_to(18, -30)
        ctx.stroke()
        _dots(ctx, [(-12, -26), (0, -26), (12, -26)], 1.8, hexc("7ef0c0"))
    return draw


def halo():
    def draw(ctx, sk, p):
        y = -56 + p.head_dy * 2
        ellipse(ctx, 0, y, 26, 8)
        ctx.set_source_rgba(1, 0.9, 0.4, 0.35)
        ctx.set_line_width(11)
        ctx.stroke()
        ellipse(ctx, 0, y, 26, 8)
        ctx.set_source_rgb(*GOLD_DARK)
        ctx.set_line_width(7)
        ctx.stroke()
        ellipse(ctx, 0, y, 26, 8)
        ctx.set_source_rgb(*hexc("ffe36e"))
        ctx.set_line_width(4)
        ctx.stroke()
    return draw


# ------------------------------------------------------------ looks

class Look:
    def __init__(self, items=(), hide_ears=False, sleepy=False):
        self.items = list(items)     # (layer, draw)
        self.hide_ears = hide_ears
        self.sleepy = sleepy

    def draw(self, ctx, sk, layer, pose):
        for lay, fn in self.items:
            if lay == layer:
                ctx.save()
                fn(ctx, sk, pose)
                ctx.restore()


def _wolf_looks():
    return {
        1: Look(),
        2: Look([("neck", scarf(hexc("e84a5f")))]),
        3: Look([("face", shades()), ("neck", collar(hexc("2b2d42")))]),
        4: Look([("face", ninja_mask(hexc("3a3d4f"))), ("top", headband(hexc("e63946")))]),
        5: Look([("face", eye_patch()), ("top", tricorn())]),
        6: Look([("neck", bandana_neck(hexc("e63946"))), ("top", cowboy_hat(hexc("a0673a")))]),
        7: Look([("top", chef_hat()), ("neck", bow_tie(hexc("e63946")))]),
        8: Look([("top", party_hat(hexc("3fa9f5"), hexc("ffd23f")))]),
        9: Look([("top", viking_helmet())], hide_ears=True),
        10: Look([("top", wizard_hat(hexc("3d4aa8")))]),
        11: Look([("neck", space_collar()), ("top", space_helmet())]),
        12: Look([("face", moustache(hexc("3b2a22"))), ("face", monocle()), ("top", top_hat())]),
        13: Look([("top", knight_helmet())], hide_ears=True),
        14: Look([("back", cape(hexc("e63946"), hexc("ffd23f"))), ("face", domino(hexc("e63946"))),
                  ("neck", cape_clasp(hexc("e63946")))]),
        15: Look([("top", mohawk(hexc("ff3fa4"))), ("neck", collar(hexc("2b2d42")))]),
        16: Look([("top", nightcap(hexc("4a6fd1")))], sleepy=True),
        17: Look([("top", headphones(hexc("ff9f1c"))), ("face", shades(hexc("ff9f1c")))]),
        18: Look([("back", cape(hexc("e63946"), WHITE)), ("neck", ermine()), ("top", crown())]),
    }


def _pig_looks():
    return {
        1: Look(),
        2: Look([("top", bow(hexc("e63946")))]),
        3: Look([("skin", seeds()), ("top", leaf_cap())]),
        4: Look([("top", straw_hat())]),
        5: Look([("neck", neckerchief(hexc("2d4f9a"))), ("top", sailor_cap())]),
        6: Look([("top", flower_crown())]),
        7: Look([("top", bunny_ears())], hide_ears=True),
        8: Look([("face", round_glasses(hexc("6b3e26"))), ("neck", bow_tie(hexc("e63946")))]),
        9: Look([("top", beanie(hexc("ff7f51")))]),
        10: Look([("top", tiara()), ("neck", bow_tie(hexc("ff5fa2")))]),
        11: Look([("top", unicorn_horn())]),
        12: Look([("top", aviator_cap()), ("neck", scarf(WHITE, hexc("d9dde8")))], hide_ears=True),
        13: Look([("top", baseball_cap(hexc("3f7be0"), hexc("e63946")))]),
        14: Look([("back", wings(small=False)), ("body", stripes(hexc("3b3040"))), ("top", antennae())]),
        15: Look([("top", mortarboard())]),
        16: Look([("neck", lei()), ("top", hibiscus())]),
        17: Look([("skin", robot_skin()), ("top", robot_bits())]),
        18: Look([("back", wings()), ("top", halo())]),
    }


_LOOKS = {"wolf": _wolf_looks(), "pig": _pig_looks()}


def look_for(kind, skin_id):
    """The look of a skin; ids past the designed ones reuse them in turn."""
    table = _LOOKS[kind]
    if skin_id in table:
        return table[skin_id]
    keys = sorted(table)
    return table[keys[(skin_id - 1) % len(keys)]]
