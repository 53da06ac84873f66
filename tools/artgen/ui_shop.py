"""The shop's frames in the "UI" atlas: tabs, cells, price pills, the popular
badge and the balance pill. The pictures inside the cells (diamond packs, the
starter pack, remove ads, hint, remember) are ui.py's.
"""

import math

import cairo

from common import (CREAM, GOLD, GOLD_DARK, GREEN, ORANGE, RED, WHITE, darken, fill_stroke, frame,
                    hexc, lighten, outline_of, polygon, rounded_rect, star_path, vgrad)

TAB_ON = hexc("ffa21f")
TAB_OFF = hexc("e9cf9f")
CELL_RIM = hexc("e0b878")
CELL_CARD = hexc("fff6e4")
CELL_WINDOW = (hexc("e8f6ff"), hexc("cde8fa"))
PACK_RIM = hexc("f29a3a")
PACK_CARD = (hexc("fff3c4"), hexc("ffd98a"))


def _tab(color, lifted):
    """A tab with rounded top corners; the chosen one stands taller and glows."""
    def draw(ctx, w, h):
        top = 4 if lifted else 14
        line = outline_of(color)
        rounded_rect(ctx, 4, top + 6, w - 8, h - top + 20, 28)
        ctx.set_source_rgba(0, 0, 0, 0.14)
        ctx.fill()
        rounded_rect(ctx, 4, top, w - 8, h - top + 20, 28)
        fill_stroke(ctx, color, line, 3.5, grad=(top, h))
        rounded_rect(ctx, 18, top + 8, w - 36, (h - top) * 0.36, 14)
        g = cairo.LinearGradient(0, top + 8, 0, top + 8 + (h - top) * 0.36)
        g.add_color_stop_rgba(0, 1, 1, 1, 0.45 if lifted else 0.25)
        g.add_color_stop_rgba(1, 1, 1, 1, 0.05)
        ctx.set_source(g)
        ctx.fill()
        # the bottom edge is cut straight: the tab sits on the page below it
        ctx.rectangle(0, h - 3, w, 3)
        ctx.set_operator(cairo.OPERATOR_CLEAR)
        ctx.fill()
        ctx.set_operator(cairo.OPERATOR_OVER)
    return draw


def _cell(ctx, w, h):
    rounded_rect(ctx, 4, 10, w - 8, h - 14, 26)
    ctx.set_source_rgba(0, 0, 0, 0.16)
    ctx.fill()
    rounded_rect(ctx, 4, 4, w - 8, h - 14, 26)
    fill_stroke(ctx, CELL_CARD, CELL_RIM, 3.5, grad=(4, h - 10))
    rounded_rect(ctx, 14, 14, w - 28, h - 102, 18)
    ctx.set_source(vgrad(14, h - 88, *CELL_WINDOW))
    ctx.fill()


def _pack_cell(ctx, w, h):
    rounded_rect(ctx, 4, 10, w - 8, h - 14, 30)
    ctx.set_source_rgba(0, 0, 0, 0.18)
    ctx.fill()
    rounded_rect(ctx, 4, 4, w - 8, h - 14, 30)
    ctx.set_source(vgrad(4, h - 10, *PACK_CARD))
    ctx.fill_preserve()
    ctx.set_source_rgb(*outline_of(PACK_RIM))
    ctx.set_line_width(4)
    ctx.stroke()
    # rays behind the gift on the left
    ctx.save()
    rounded_rect(ctx, 12, 12, w - 24, h - 30, 24)
    ctx.clip()
    cx, cy = 110, h / 2 - 4
    g = cairo.RadialGradient(cx, cy, 0, cx, cy, 190)
    g.add_color_stop_rgba(0, 1, 1, 1, 0.75)
    g.add_color_stop_rgba(1, 1, 1, 1, 0.0)
    for k in range(16):
        a = k * math.pi / 8
        ctx.move_to(cx, cy)
        ctx.arc(cx, cy, 220, a - 0.09, a + 0.09)
        ctx.close_path()
    ctx.set_source(g)
    ctx.fill()
    ctx.restore()
    rounded_rect(ctx, 12, 12, w - 24, h - 30, 24)
    ctx.set_source_rgba(*lighten(PACK_RIM, 0.5), 0.9)
    ctx.set_line_width(3)
    ctx.set_dash([9, 7])
    ctx.stroke()
    ctx.set_dash([])
    for x, y, r in ((30, 30, 9), (w - 34, 34, 8), (w - 60, h - 40, 7), (226, 28, 6)):
        star_path(ctx, x, y, r, r * 0.45, 4, -math.pi / 2, 0.2)
        ctx.set_source_rgba(1, 1, 1, 0.9)
        ctx.fill()


def _pill(color):
    def draw(ctx, w, h):
        line = outline_of(color)
        r = (h - 10) / 2
        rounded_rect(ctx, 3, 7, w - 6, h - 10, r)
        ctx.set_source_rgb(*darken(color, 0.28))
        ctx.fill()
        rounded_rect(ctx, 3, 3, w - 6, h - 10, r)
        fill_stroke(ctx, color, line, 3, grad=(3, h - 7))
        rounded_rect(ctx, 14, 7, w - 28, (h - 10) * 0.38, r * 0.6)
        ctx.set_source_rgba(1, 1, 1, 0.35)
        ctx.fill()
    return draw


def _badge(ctx, w, h):
    """A ribbon with folded tails, for the word on it."""
    dark = darken(RED, 0.35)
    for side in (-1, 1):
        x0 = 0 if side < 0 else w
        polygon(ctx, [(x0, 16), (x0 - side * 26, 16), (x0 - side * 26, h - 4), (x0, h - 4),
                      (x0 - side * 9, (16 + h - 4) / 2)])
        fill_stroke(ctx, darken(RED, 0.18), outline_of(RED), 2.5)
    for side in (-1, 1):
        x0 = 18 if side < 0 else w - 18
        polygon(ctx, [(x0, h - 12), (x0 + side * -8, h - 4), (x0 + side * -8, h - 12)])
        ctx.set_source_rgb(*dark)
        ctx.fill()
    rounded_rect(ctx, 16, 4, w - 32, h - 16, 8)
    fill_stroke(ctx, RED, outline_of(RED), 3, grad=(4, h - 12))
    rounded_rect(ctx, 24, 8, w - 48, (h - 16) * 0.35, 5)
    ctx.set_source_rgba(1, 1, 1, 0.3)
    ctx.fill()


def _balance(ctx, w, h):
    r = h / 2 - 4
    rounded_rect(ctx, 4, 6, w - 8, h - 8, r)
    ctx.set_source_rgba(0, 0, 0, 0.12)
    ctx.fill()
    rounded_rect(ctx, 4, 4, w - 8, h - 10, r)
    ctx.set_source(vgrad(4, h - 6, darken(CREAM, 0.14), darken(CREAM, 0.05)))
    ctx.fill_preserve()
    ctx.set_source_rgb(*CELL_RIM)
    ctx.set_line_width(3)
    ctx.stroke()


def shop_frames():
    return [
        frame("shop_tab_on", 270, 96, _tab(TAB_ON, True), border=(40, 20, 40, 44)),
        frame("shop_tab_off", 270, 96, _tab(TAB_OFF, False), border=(40, 20, 40, 44)),
        frame("shop_cell", 190, 226, _cell, border=(44, 104, 44, 44)),
        frame("shop_pack_cell", 590, 226, _pack_cell),
        frame("shop_price", 168, 62, _pill(GREEN), border=(30, 28, 30, 28)),
        frame("shop_price_free", 168, 62, _pill(ORANGE), border=(30, 28, 30, 28)),
        frame("shop_badge", 150, 50, _badge, border=(40, 20, 40, 20)),
        frame("shop_balance", 240, 64, _balance, border=(32, 30, 32, 30)),
    ]
