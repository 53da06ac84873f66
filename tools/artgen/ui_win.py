"""Frames of the win dialog, in the "UI" atlas: the glow behind the stars,
the empty star slot, the plate under the reward and the confetti above it.
"""

import math
import random

import cairo

from common import (CREAM, GOLD, GOLD_DARK, darken, fill_stroke, frame, hexc, lighten,
                    rounded_rect, star_path)


def _rays(ctx, w, h):
    """A soft golden sunburst that fades toward its rim; drawn stretched."""
    cx, cy, r = w / 2, h / 2, w / 2
    n = 16
    for i in range(n):
        a0 = i * 2 * math.pi / n
        a1 = a0 + math.pi / n * 0.9
        ctx.move_to(cx, cy)
        ctx.arc(cx, cy, r, a0, a1)
        ctx.close_path()
    g = cairo.RadialGradient(cx, cy, r * 0.08, cx, cy, r)
    g.add_color_stop_rgba(0, 1.0, 0.97, 0.72, 0.95)
    g.add_color_stop_rgba(0.55, 1.0, 0.86, 0.38, 0.45)
    g.add_color_stop_rgba(1, 1.0, 0.80, 0.22, 0.0)
    ctx.set_source(g)
    ctx.fill()
    glow = cairo.RadialGradient(cx, cy, 0, cx, cy, r * 0.55)
    glow.add_color_stop_rgba(0, 1, 1, 0.9, 0.9)
    glow.add_color_stop_rgba(1, 1, 0.95, 0.6, 0.0)
    ctx.set_source(glow)
    ctx.arc(cx, cy, r * 0.55, 0, 2 * math.pi)
    ctx.fill()


def _star_slot(ctx, w, h):
    """Where a star not earned sits: a sunken, dusky star."""
    cx, cy = w / 2, h / 2 + 3
    base = hexc("c9a27a")
    star_path(ctx, cx, cy - 2, 44, 22, 5, -math.pi / 2, 0.35)
    ctx.set_source_rgba(1, 1, 1, 0.55)
    ctx.fill()
    star_path(ctx, cx, cy, 44, 22, 5, -math.pi / 2, 0.35)
    fill_stroke(ctx, darken(base, 0.12), darken(base, 0.38), 4, grad=(cy + 40, cy - 44))
    star_path(ctx, cx, cy + 3, 30, 15, 5, -math.pi / 2, 0.35)
    ctx.set_source_rgba(0, 0, 0, 0.12)
    ctx.fill()


def _reward_plate(ctx, w, h):
    """A cream plate with a golden rim for the reward amount; 9-sliced."""
    rim = GOLD
    rounded_rect(ctx, 3, 8, w - 6, h - 11, 30)
    ctx.set_source_rgba(0, 0, 0, 0.16)
    ctx.fill()
    rounded_rect(ctx, 3, 3, w - 6, h - 11, 30)
    fill_stroke(ctx, rim, GOLD_DARK, 3.5, grad=(3, h - 8))
    rounded_rect(ctx, 12, 11, w - 24, h - 27, 22)
    ctx.set_source_rgb(*darken(CREAM, 0.10))
    ctx.fill()
    rounded_rect(ctx, 12, 14, w - 24, h - 30, 22)
    ctx.set_source_rgb(*lighten(CREAM, 0.3))
    ctx.fill()


def _found_pill(ctx, w, h):
    """The soft pill that shows the diamonds found in the level; 9-sliced."""
    col = hexc("ffd993")
    rounded_rect(ctx, 3, 6, w - 6, h - 8, (h - 8) / 2)
    ctx.set_source_rgba(0, 0, 0, 0.12)
    ctx.fill()
    rounded_rect(ctx, 3, 3, w - 6, h - 8, (h - 8) / 2)
    fill_stroke(ctx, col, darken(col, 0.3), 2.5, grad=(3, h - 5))
    rounded_rect(ctx, 14, 7, w - 28, (h - 8) * 0.35, (h - 8) * 0.17)
    ctx.set_source_rgba(1, 1, 1, 0.35)
    ctx.fill()


def _confetti(ctx, w, h):
    """Bright paper bits and tiny stars, scattered the same way on every build."""
    rnd = random.Random(20)
    colours = [hexc("f2545b"), hexc("3fa9f5"), hexc("6cc644"), hexc("ffa21f"), hexc("b07cf0"), GOLD]
    for i in range(46):
        x, y = rnd.uniform(10, w - 10), rnd.uniform(10, h - 10)
        col = colours[i % len(colours)]
        ctx.save()
        ctx.translate(x, y)
        ctx.rotate(rnd.uniform(0, math.pi))
        if i % 5 == 0:
            star_path(ctx, 0, 0, 9, 4, 5, -math.pi / 2, 0.2)
            fill_stroke(ctx, GOLD, GOLD_DARK, 1.5)
        elif i % 2 == 0:
            rounded_rect(ctx, -7, -3, 14, 6, 2)
            fill_stroke(ctx, col, darken(col, 0.3), 1.2)
        else:
            ctx.arc(0, 0, 4, 0, 2 * math.pi)
            fill_stroke(ctx, col, darken(col, 0.3), 1.2)
        ctx.restore()


def win_frames():
    return [
        frame("win_rays", 320, 320, _rays),
        frame("star_slot", 100, 100, _star_slot),
        frame("reward_plate", 200, 100, _reward_plate, border=(40, 40, 40, 40)),
        frame("found_pill", 120, 64, _found_pill, border=(30, 28, 30, 28)),
        frame("win_confetti", 560, 150, _confetti),
    ]
