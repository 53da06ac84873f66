"""Frames of the reward popup and the lucky spin, in the "UI" atlas."""

import math

import cairo

from common import GOLD, frame, hexc, lighten, darken, rounded_rect, vgrad


def _reward_rays(ctx, w, h):
    """A soft golden sunburst that sits behind a reward."""
    cx, cy, r = w / 2, h / 2, min(w, h) / 2
    glow = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
    glow.add_color_stop_rgba(0, 1.0, 0.95, 0.70, 0.95)
    glow.add_color_stop_rgba(0.45, 1.0, 0.86, 0.45, 0.55)
    glow.add_color_stop_rgba(1, 1.0, 0.80, 0.35, 0.0)
    rays = 16
    for k in range(rays):
        a = k * 2 * math.pi / rays
        ctx.move_to(cx, cy)
        ctx.arc(cx, cy, r, a - 0.09, a + 0.09)
        ctx.close_path()
    ctx.set_source(glow)
    ctx.fill()
    halo = cairo.RadialGradient(cx, cy, 0, cx, cy, r * 0.55)
    halo.add_color_stop_rgba(0, 1, 1, 0.92, 0.9)
    halo.add_color_stop_rgba(1, 1, 0.95, 0.7, 0.0)
    ctx.arc(cx, cy, r * 0.55, 0, 2 * math.pi)
    ctx.set_source(halo)
    ctx.fill()


def _slot_window(ctx, w, h):
    """The lucky spin's reel: a dark glass window in a golden rim."""
    rim = GOLD
    rounded_rect(ctx, 4, 10, w - 8, h - 14, 30)
    ctx.set_source_rgba(0, 0, 0, 0.25)
    ctx.fill()
    rounded_rect(ctx, 4, 4, w - 8, h - 14, 30)
    ctx.set_source(vgrad(4, h - 10, lighten(rim, 0.25), darken(rim, 0.15)))
    ctx.fill_preserve()
    ctx.set_source_rgb(*darken(rim, 0.45))
    ctx.set_line_width(3)
    ctx.stroke()
    rounded_rect(ctx, 16, 16, w - 32, h - 38, 20)
    ctx.set_source(vgrad(16, h - 22, hexc("2b1846"), hexc("4a2c74")))
    ctx.fill()
    # Glass: a shine across the top half and dark bands at the reel's ends.
    rounded_rect(ctx, 24, 22, w - 48, (h - 38) * 0.38, 14)
    ctx.set_source_rgba(1, 1, 1, 0.12)
    ctx.fill()
    for y0, y1, a0, a1 in ((16, 40, 0.45, 0.0), (h - 46, h - 22, 0.0, 0.45)):
        g = cairo.LinearGradient(0, y0, 0, y1)
        g.add_color_stop_rgba(0, 0, 0, 0, a0)
        g.add_color_stop_rgba(1, 0, 0, 0, a1)
        ctx.rectangle(16, y0, w - 32, y1 - y0)
        ctx.set_source(g)
        ctx.fill()


def _slot_arrow(right):
    """A pointer beside the reel, pointing at it."""
    def draw(ctx, w, h):
        if not right:
            ctx.translate(w, 0)
            ctx.scale(-1, 1)
        ctx.move_to(5, 7)
        ctx.line_to(w - 7, h / 2)
        ctx.line_to(5, h - 7)
        ctx.close_path()
        ctx.set_source(vgrad(6, h - 6, hexc("ff7a7f"), hexc("d8323a")))
        ctx.fill_preserve()
        ctx.set_source_rgb(*hexc("8e1e25"))
        ctx.set_line_width(3)
        ctx.stroke()
    return draw


def store_frames():
    return [
        frame("reward_rays", 360, 360, _reward_rays),
        frame("slot_window", 200, 160, _slot_window, border=(48, 52, 48, 40)),
        frame("slot_arrow_right", 48, 60, _slot_arrow(True)),
        frame("slot_arrow_left", 48, 60, _slot_arrow(False)),
    ]
