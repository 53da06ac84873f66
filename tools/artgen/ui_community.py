"""The community screens' frames, an atlas of their own ("CommunityUI"): the
start screen's two entrance glyphs, the lobby's tabs, bands and rows, the
like heart, the small figures of a row and the moderation badges.
"""

import math

import cairo

from common import (CREAM, GOLD, GOLD_DARK, GREEN, ORANGE, RED, WHITE, BLUE, circle, darken, fill_stroke, frame,
                    gloss, hexc, lighten, outline_of, polygon, rounded_rect, smooth_closed, vgrad)
import ui

ROW_RIM = hexc("7fc8f8")
ROW_WINDOW = hexc("e5f6ff")
BROKEN_RIM = hexc("9ea6b8")
BAND = (hexc("bfe6fb"), hexc("9fd6f5"))
TAB_ON = hexc("ffa21f")
TAB_OFF = hexc("f3f8fc")
GREY = hexc("9aa3b2")


# ------------------------------------------------------------ glyphs (white, on round buttons)

def _g_community(ctx, c):
    """Two players, one half behind the other: a head and shoulders each."""
    def person(cx, head_y, r, shoulders, bottom):
        circle(ctx, cx, head_y, r)
        ctx.new_sub_path()
        ctx.save()
        ctx.translate(cx, bottom)
        ctx.scale(shoulders, shoulders * 0.9)
        ctx.arc(0, 0, 1, math.pi, 2 * math.pi)
        ctx.restore()
        ctx.close_path()

    person(66, 30, 12, 22, 72)
    ctx.fill()
    # a gap around the one in front keeps the two apart
    person(40, 40, 16, 30, 92)
    ctx.save()
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    ctx.set_line_width(9)
    ctx.stroke_preserve()
    ctx.restore()
    ctx.fill()


def _g_trophy(ctx, c):
    ctx.move_to(26, 14)
    ctx.line_to(74, 14)
    ctx.curve_to(74, 46, 64, 60, 50, 60)
    ctx.curve_to(36, 60, 26, 46, 26, 14)
    ctx.close_path()
    ctx.fill()
    ctx.set_line_width(7)
    for side in (-1, 1):
        x = 50 + side * 24
        ctx.move_to(x, 22)
        ctx.curve_to(x + side * 18, 22, x + side * 16, 44, x - side * 4, 46)
        ctx.stroke()
    ctx.rectangle(44, 58, 12, 14)
    ctx.fill()
    rounded_rect(ctx, 30, 72, 40, 14, 4)
    ctx.fill()


# ------------------------------------------------------------ lobby pieces

def _tab(color, lifted):
    def draw(ctx, w, h):
        line = outline_of(color) if lifted else hexc("9fb9cc")
        r = (h - 10) / 2
        rounded_rect(ctx, 3, 7, w - 6, h - 10, r)
        ctx.set_source_rgba(0, 0, 0, 0.16)
        ctx.fill()
        rounded_rect(ctx, 3, 3, w - 6, h - 10, r)
        fill_stroke(ctx, color, line, 3, grad=(3, h - 7))
        rounded_rect(ctx, 14, 7, w - 28, (h - 10) * 0.38, r * 0.6)
        ctx.set_source_rgba(1, 1, 1, 0.45 if lifted else 0.6)
        ctx.fill()
    return draw


def _band(ctx, w, h):
    """The opaque strip behind the title and tabs (and the bottom bar): rows scroll under it."""
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(vgrad(0, h, *BAND))
    ctx.fill()
    ctx.rectangle(0, h - 6, w, 6)
    ctx.set_source_rgb(*darken(BAND[1], 0.12))
    ctx.fill()
    ctx.rectangle(0, 0, w, 4)
    ctx.set_source_rgba(1, 1, 1, 0.7)
    ctx.fill()


def _row(rim, card):
    def draw(ctx, w, h):
        rounded_rect(ctx, 4, 12, w - 8, h - 16, 30)
        ctx.set_source_rgba(0, 0, 0, 0.16)
        ctx.fill()
        rounded_rect(ctx, 4, 4, w - 8, h - 14, 30)
        ctx.set_source_rgb(*rim)
        ctx.fill_preserve()
        ctx.set_source_rgb(*outline_of(rim))
        ctx.set_line_width(3)
        ctx.stroke()
        rounded_rect(ctx, 4, 4, w - 8, h - 20, 30)
        ctx.set_source(vgrad(4, h - 16, card, darken(card, 0.05)))
        ctx.fill()
        gloss(ctx, 30, 10, w - 60, 18, 0.5)
    return draw


def _window(color):
    def draw(ctx, w, h):
        rounded_rect(ctx, 4, 4, w - 8, h - 8, 22)
        ctx.set_source_rgb(*color)
        ctx.fill_preserve()
        ctx.set_source_rgba(*darken(color, 0.12), 1)
        ctx.set_line_width(2)
        ctx.stroke()
    return draw


def _heart_path(ctx, cx, cy, s):
    ctx.move_to(cx, cy + 0.34 * s)
    ctx.curve_to(cx - 0.62 * s, cy - 0.08 * s, cx - 0.42 * s, cy - 0.56 * s, cx, cy - 0.26 * s)
    ctx.curve_to(cx + 0.42 * s, cy - 0.56 * s, cx + 0.62 * s, cy - 0.08 * s, cx, cy + 0.34 * s)
    ctx.close_path()


def _like(liked):
    """The like button: a round white plate, the heart red once liked, a pale outline before."""
    def draw(ctx, w, h):
        cx, r = w / 2, w / 2 - 5
        circle(ctx, cx, r + 9, r)
        ctx.set_source_rgba(0, 0, 0, 0.15)
        ctx.fill()
        circle(ctx, cx, r + 4, r)
        fill_stroke(ctx, WHITE if not liked else hexc("fff0f2"), hexc("e3b8c0") if liked else hexc("c9d6e0"), 3)
        _heart_path(ctx, cx, r + 8, w * 0.62)
        if liked:
            fill_stroke(ctx, RED, outline_of(RED), 3, grad=(r - 14, r + 30))
            ellipse_shine(ctx, cx - w * 0.12, r - 4, w * 0.08)
        else:
            ctx.set_source_rgb(*hexc("d7e0e8"))
            ctx.fill_preserve()
            ctx.set_source_rgb(*hexc("a9b7c4"))
            ctx.set_line_width(4)
            ctx.stroke()
    return draw


def ellipse_shine(ctx, cx, cy, r):
    circle(ctx, cx, cy, r)
    ctx.set_source_rgba(1, 1, 1, 0.6)
    ctx.fill()


def _small_heart(ctx, w, h):
    _heart_path(ctx, w / 2, h / 2 + 2, w * 0.86)
    fill_stroke(ctx, RED, outline_of(RED), 2.5, grad=(6, h - 6))


def _small_plays(ctx, w, h):
    circle(ctx, w / 2, h / 2, w / 2 - 3)
    fill_stroke(ctx, BLUE, outline_of(BLUE), 2.5, grad=(3, h - 3))
    smooth_closed(ctx, [(w * 0.40, h * 0.28), (w * 0.72, h * 0.5), (w * 0.40, h * 0.72)], 0.15)
    ctx.set_source_rgb(*WHITE)
    ctx.fill()


def _small_wins(ctx, w, h):
    """A gold cup: how often the level is won."""
    ctx.move_to(w * 0.22, h * 0.14)
    ctx.line_to(w * 0.78, h * 0.14)
    ctx.curve_to(w * 0.78, h * 0.52, w * 0.64, h * 0.64, w * 0.5, h * 0.64)
    ctx.curve_to(w * 0.36, h * 0.64, w * 0.22, h * 0.52, w * 0.22, h * 0.14)
    ctx.close_path()
    fill_stroke(ctx, GOLD, outline_of(GOLD_DARK), 2.5, grad=(4, h * 0.64))
    rounded_rect(ctx, w * 0.3, h * 0.72, w * 0.4, h * 0.16, 3)
    fill_stroke(ctx, GOLD_DARK, outline_of(GOLD_DARK), 2)
    ctx.rectangle(w * 0.45, h * 0.62, w * 0.1, h * 0.12)
    ctx.set_source_rgb(*GOLD_DARK)
    ctx.fill()


def _broken(ctx, w, h):
    """A board split by a crack, for a level whose content does not read."""
    rounded_rect(ctx, 10, 14, w - 20, h - 28, 12)
    fill_stroke(ctx, hexc("c9ced8"), hexc("8b93a3"), 3.5)
    polygon(ctx, [(w * 0.52, 14), (w * 0.42, h * 0.38), (w * 0.58, h * 0.52), (w * 0.46, h - 14),
                  (w * 0.52, h - 14), (w * 0.66, h * 0.52), (w * 0.50, h * 0.38), (w * 0.60, 14)])
    ctx.set_source_rgb(*hexc("f4f7fb"))
    ctx.fill_preserve()
    ctx.set_source_rgb(*hexc("8b93a3"))
    ctx.set_line_width(2.5)
    ctx.stroke()


def _badge(color, mark):
    """A moderation badge: a pill with its mark in a disc on the left; the word sits to the right."""
    def draw(ctx, w, h):
        line = outline_of(color)
        r = (h - 8) / 2
        rounded_rect(ctx, 3, 6, w - 6, h - 8, r)
        ctx.set_source_rgb(*darken(color, 0.28))
        ctx.fill()
        rounded_rect(ctx, 3, 3, w - 6, h - 9, r)
        fill_stroke(ctx, color, line, 2.5, grad=(3, h - 6))
        cx, cy = 3 + r, 3 + (h - 9) / 2
        circle(ctx, cx, cy, r - 6)
        ctx.set_source_rgb(*WHITE)
        ctx.fill()
        ctx.set_source_rgb(*darken(color, 0.1))
        ctx.set_line_width(4)
        if mark == "clock":
            circle(ctx, cx, cy, r - 11)
            ctx.stroke()
            ctx.move_to(cx, cy - (r - 15))
            ctx.line_to(cx, cy)
            ctx.line_to(cx + (r - 16), cy)
            ctx.stroke()
        elif mark == "tick":
            ctx.move_to(cx - 8, cy)
            ctx.line_to(cx - 2, cy + 7)
            ctx.line_to(cx + 9, cy - 7)
            ctx.stroke()
        else:
            ctx.move_to(cx - 8, cy - 8)
            ctx.line_to(cx + 8, cy + 8)
            ctx.move_to(cx + 8, cy - 8)
            ctx.line_to(cx - 8, cy + 8)
            ctx.stroke()
    return draw


def community_frames():
    return [
        ui._glyph(_g_community)("icon_community"),
        ui._glyph(_g_trophy)("icon_trophy"),
        frame("lobby_tab_on", 150, 64, _tab(TAB_ON, True), border=(30, 28, 30, 28)),
        frame("lobby_tab_off", 150, 64, _tab(TAB_OFF, False), border=(30, 28, 30, 28)),
        frame("lobby_band", 120, 120, _band, border=(8, 16, 8, 8)),
        frame("lobby_row", 200, 180, _row(ROW_RIM, WHITE), border=(44, 50, 44, 44)),
        frame("lobby_row_broken", 200, 180, _row(BROKEN_RIM, hexc("dfe3ea")), border=(44, 50, 44, 44)),
        frame("lobby_window", 120, 120, _window(ROW_WINDOW), border=(30, 30, 30, 30)),
        frame("like_off", 84, 84, _like(False)),
        frame("like_on", 84, 84, _like(True)),
        frame("stat_likes", 40, 40, _small_heart),
        frame("stat_plays", 40, 40, _small_plays),
        frame("stat_wins", 40, 40, _small_wins),
        frame("level_broken", 110, 110, _broken),
        frame("badge_waiting", 200, 56, _badge(ORANGE, "clock"), border=(56, 24, 30, 24)),
        frame("badge_approved", 200, 56, _badge(GREEN, "tick"), border=(56, 24, 30, 24)),
        frame("badge_hidden", 200, 56, _badge(GREY, "cross"), border=(56, 24, 30, 24)),
    ]
