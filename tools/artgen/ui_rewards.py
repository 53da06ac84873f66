"""Frames of the daily bonus calendar and the box room, for the "UI" atlas.

Calendar cells in three states (a day to come, the day to claim next, a day
claimed), the claimed mark, the count-down bar, the boxes closed and open on
their slots, the glow behind the room's prize and the keys.
"""

import math

import cairo

from common import (CREAM, GOLD, GOLD_DARK, GREEN, WHITE, circle, darken, fill_stroke, frame, hexc, lighten,
                    outline_of, polygon, rounded_rect, soft_shadow, star_path, vgrad)
import ui

WOOD = hexc("c57a3c")
TRIM = hexc("ffc93c")


# ------------------------------------------------------------ calendar

def _cell(band, body, rim, glow=False):
    def draw(ctx, w, h):
        if glow:
            rounded_rect(ctx, 3.5, 3.5, w - 7, h - 7, 19)
            ctx.set_source_rgba(*hexc("ffe066"), 0.9)
            ctx.set_line_width(3)
            ctx.stroke()
        rounded_rect(ctx, 4, 8, w - 8, h - 10, 16)
        ctx.set_source_rgba(0, 0, 0, 0.16)
        ctx.fill()
        rounded_rect(ctx, 4, 4, w - 8, h - 10, 16)
        fill_stroke(ctx, body, rim, 3, grad=(4, h - 6))
        # the band the day's number sits on
        ctx.save()
        rounded_rect(ctx, 4, 4, w - 8, h - 10, 16)
        ctx.clip()
        ctx.rectangle(4, 4, w - 8, 26)
        ctx.set_source(vgrad(4, 30, lighten(band, 0.2), band))
        ctx.fill()
        ctx.rectangle(4, 30, w - 8, 2.5)
        ctx.set_source_rgb(*darken(band, 0.25))
        ctx.fill()
        ctx.restore()
        rounded_rect(ctx, 4, 4, w - 8, h - 10, 16)
        ctx.set_source_rgb(*rim)
        ctx.set_line_width(3)
        ctx.stroke()
        if glow:
            for x, y, r in ((16, 44, 5), (w - 14, h - 26, 6)):
                star_path(ctx, x, y, r, r * 0.35, 4, 0)
                ctx.set_source_rgb(*hexc("fff2a8"))
                ctx.fill()
    return draw


def _claimed_shade(ctx, w, h):
    rounded_rect(ctx, 4, 4, w - 8, h - 10, 16)
    ctx.set_source_rgba(1, 1, 1, 0.45)
    ctx.fill()


def _check(ctx, w, h):
    circle(ctx, w / 2, h / 2 + 2, w / 2 - 4)
    ctx.set_source_rgba(0, 0, 0, 0.18)
    ctx.fill()
    circle(ctx, w / 2, h / 2, w / 2 - 4)
    fill_stroke(ctx, GREEN, outline_of(GREEN), 3.5, grad=(4, h - 4))
    ctx.move_to(w * 0.28, h * 0.52)
    ctx.line_to(w * 0.44, h * 0.67)
    ctx.line_to(w * 0.73, h * 0.36)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_source_rgb(*WHITE)
    ctx.set_line_width(7)
    ctx.stroke()


def _bar(ctx, w, h):
    rounded_rect(ctx, 3, 3, w - 6, h - 6, (h - 6) / 2)
    fill_stroke(ctx, hexc("f3deb8"), hexc("d2a76a"), 3)
    rounded_rect(ctx, 8, 7, w - 16, (h - 14) * 0.4, (h - 14) * 0.2)
    ctx.set_source_rgba(1, 1, 1, 0.35)
    ctx.fill()


# ------------------------------------------------------------ box room

def _slot(ctx, w, h):
    rounded_rect(ctx, 4, 10, w - 8, h - 14, 30)
    ctx.set_source_rgba(0, 0, 0, 0.14)
    ctx.fill()
    rounded_rect(ctx, 4, 4, w - 8, h - 14, 30)
    fill_stroke(ctx, hexc("fff1d6"), hexc("e0b878"), 3.5, grad=(4, h - 10))
    rounded_rect(ctx, 14, 14, w - 28, h - 34, 22)
    ctx.set_source(vgrad(14, h - 20, hexc("fbe6c2"), hexc("f1d3a2")))
    ctx.fill()


def _box_closed(ctx, w, h):
    soft_shadow(ctx, w / 2, h - 14, 64, 10, 0.25)
    ui._chest_body(ctx, w, h)
    circle(ctx, 40, 52, 4)
    ctx.set_source_rgba(1, 1, 1, 0.6)
    ctx.fill()


def _box_open(ctx, w, h):
    soft_shadow(ctx, w / 2, h - 14, 64, 10, 0.25)
    dark = hexc("8a4f22")
    # the lid thrown back, its inside showing
    polygon(ctx, [(26, 80), (134, 80), (144, 36), (16, 36)])
    fill_stroke(ctx, darken(WOOD, 0.2), outline_of(WOOD), 4, grad=(36, 80))
    polygon(ctx, [(34, 74), (126, 74), (134, 42), (26, 42)])
    ctx.set_source_rgb(*darken(WOOD, 0.38))
    ctx.fill()
    for x in (46, 114):
        polygon(ctx, [(x - 6, 80), (x + 6, 80), (x + 8 + (x - 80) * 0.1, 36), (x - 8 + (x - 80) * 0.1, 36)])
        fill_stroke(ctx, TRIM, outline_of(TRIM), 3)
    # the empty inside with a warm light rising from it
    rounded_rect(ctx, 24, 78, 112, 18, 6)
    ctx.set_source_rgb(*hexc("5a3316"))
    ctx.fill()
    g = cairo.RadialGradient(80, 84, 4, 80, 84, 70)
    g.add_color_stop_rgba(0, 1, 0.93, 0.6, 0.75)
    g.add_color_stop_rgba(1, 1, 0.93, 0.6, 0.0)
    ctx.rectangle(0, 0, w, 90)
    ctx.set_source(g)
    ctx.fill()
    rounded_rect(ctx, 20, 88, 120, 54, 10)
    fill_stroke(ctx, WOOD, outline_of(WOOD), 4, grad=(88, 142))
    ctx.set_source_rgb(*dark)
    ctx.set_line_width(2.5)
    ctx.move_to(24, 114)
    ctx.line_to(136, 114)
    ctx.stroke()
    for x in (44, 116):
        rounded_rect(ctx, x - 6, 88, 12, 54, 3)
        fill_stroke(ctx, TRIM, outline_of(TRIM), 3)
    rounded_rect(ctx, 68, 90, 24, 22, 5)
    fill_stroke(ctx, TRIM, outline_of(TRIM), 3)


def _glow(ctx, w, h):
    cx, cy, r = w / 2, h / 2, w / 2 - 2
    g = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
    g.add_color_stop_rgba(0, 1, 0.95, 0.6, 0.95)
    g.add_color_stop_rgba(0.55, 1, 0.85, 0.35, 0.55)
    g.add_color_stop_rgba(1, 1, 0.8, 0.3, 0.0)
    for k in range(14):
        a = k * 2 * math.pi / 14
        ctx.move_to(cx, cy)
        ctx.arc(cx, cy, r, a - 0.11, a + 0.11)
        ctx.close_path()
    circle(ctx, cx, cy, r * 0.5)
    ctx.set_source(g)
    ctx.fill()


def _key(filled):
    def draw(ctx, w, h):
        col = GOLD if filled else hexc("cdbfa8")
        line = GOLD_DARK if filled else hexc("a8977c")
        ctx.save()
        ctx.translate(w / 2, h / 2)
        ctx.rotate(-math.pi / 4)
        # bow
        circle(ctx, -16, 0, 15)
        circle(ctx, -16, 0, 6.5)
        ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
        fill_stroke(ctx, col, line, 3)
        ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
        # shaft and bit
        rounded_rect(ctx, -2, -5, 34, 10, 4)
        fill_stroke(ctx, col, line, 3)
        polygon(ctx, [(18, 4), (24, 4), (24, 14), (18, 14)])
        fill_stroke(ctx, col, line, 3)
        polygon(ctx, [(27, 4), (32, 4), (32, 11), (27, 11)])
        fill_stroke(ctx, col, line, 3)
        if filled:
            circle(ctx, -21, -6, 3)
            ctx.set_source_rgba(1, 1, 1, 0.7)
            ctx.fill()
        ctx.restore()
    return draw


def reward_frames():
    return [
        frame("daily_cell", 116, 114, _cell(hexc("3fa9f5"), CREAM, hexc("7fb8e0"))),
        frame("daily_cell_today", 116, 114, _cell(hexc("ffa21f"), hexc("fff4cf"), hexc("e89a1c"), glow=True)),
        frame("daily_cell_claimed", 116, 114, _cell(hexc("6cc644"), hexc("eaf6de"), hexc("8ec46a"))),
        frame("daily_claimed_shade", 116, 114, _claimed_shade),
        frame("daily_check", 64, 64, _check),
        frame("daily_time_bar", 300, 64, _bar, border=(32, 20, 32, 20)),
        frame("box_slot", 180, 180, _slot, border=(40, 46, 40, 40)),
        frame("box_closed", 160, 160, _box_closed),
        frame("box_open", 160, 160, _box_open),
        frame("box_glow", 200, 200, _glow),
        frame("key", 74, 74, _key(True)),
        frame("key_empty", 74, 74, _key(False)),
    ]
