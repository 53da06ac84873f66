"""Shared drawing helpers: colours, shapes, gradients and the frame surface type."""

import math

import cairo

# One palette for everything, so UI, actors and scenery look like one game.
INK = (0.20, 0.15, 0.24)          # outline base: a soft plum, never pure black
WHITE = (1.0, 1.0, 1.0)
EYE = (0.16, 0.12, 0.20)
BLUSH = (1.0, 0.45, 0.52)
GOLD = (1.0, 0.80, 0.22)
GOLD_DARK = (0.86, 0.56, 0.10)
RED = (0.93, 0.30, 0.33)
GREEN = (0.42, 0.78, 0.27)
BLUE = (0.25, 0.66, 0.96)
ORANGE = (1.0, 0.62, 0.11)
CREAM = (1.0, 0.965, 0.90)
GRASS = (0.45, 0.80, 0.30)
GRASS_DARK = (0.26, 0.58, 0.20)
SKY = (0.55, 0.83, 0.98)
GEM = (0.30, 0.82, 0.98)

OUTLINE = 4.0   # outline width of actors at 128 pixels per unit


def rgb(s):
    """Parse an "r#g#b" table colour into 0..1 floats."""
    parts = [int(p) for p in s.split("#")]
    if len(parts) != 3:
        raise ValueError("colour %r is not r#g#b" % s)
    return tuple(max(0, min(255, p)) / 255.0 for p in parts)


def hexc(s):
    s = s.lstrip("#")
    return tuple(int(s[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def lighten(c, t):
    return mix(c, WHITE, t)


def darken(c, t):
    return tuple(max(0.0, x * (1.0 - t)) for x in c)


def outline_of(c):
    """Outline colour for a fill: a darker shade pulled toward the shared ink."""
    return mix(darken(c, 0.55), INK, 0.45)


def luminance(c):
    return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2]


def new_surface(w, h):
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, int(w), int(h))
    ctx = cairo.Context(surf)
    ctx.set_antialias(cairo.ANTIALIAS_BEST)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    return surf, ctx


class Frame:
    """A drawn sprite waiting to be packed."""

    def __init__(self, name, surface, pivot=(0.5, 0.5), border=None):
        self.name = name
        self.surface = surface
        self.w = surface.get_width()
        self.h = surface.get_height()
        self.pivot = pivot
        self.border = border


def frame(name, w, h, draw, pivot=(0.5, 0.5), border=None):
    surf, ctx = new_surface(w, h)
    draw(ctx, w, h)
    surf.flush()
    return Frame(name, surf, pivot, border)


# ---------------------------------------------------------------- paths

def rounded_rect(ctx, x, y, w, h, r):
    r = max(0.0, min(r, w / 2.0, h / 2.0))
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    ctx.close_path()


def ellipse(ctx, cx, cy, rx, ry):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(max(rx, 1e-3), max(ry, 1e-3))
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()


def circle(ctx, cx, cy, r):
    ctx.new_sub_path()
    ctx.arc(cx, cy, r, 0, 2 * math.pi)


def polygon(ctx, pts):
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    ctx.close_path()


def smooth_closed(ctx, pts, tension=0.5):
    """Closed Catmull-Rom curve through pts (soft, hand-drawn looking blobs)."""
    n = len(pts)
    ctx.move_to(*pts[0])
    for i in range(n):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 3.0, p1[1] + (p2[1] - p0[1]) * tension / 3.0)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 3.0, p2[1] - (p3[1] - p1[1]) * tension / 3.0)
        ctx.curve_to(c1[0], c1[1], c2[0], c2[1], p2[0], p2[1])
    ctx.close_path()


def star_path(ctx, cx, cy, r_out, r_in, points=5, rot=-math.pi / 2, round_=0.0):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = rot + i * math.pi / points
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    if round_ > 0:
        smooth_closed(ctx, pts, round_)
    else:
        polygon(ctx, pts)


# ---------------------------------------------------------------- fills

def vgrad(y0, y1, top, bottom, alpha=1.0):
    g = cairo.LinearGradient(0, y0, 0, y1)
    g.add_color_stop_rgba(0, top[0], top[1], top[2], alpha)
    g.add_color_stop_rgba(1, bottom[0], bottom[1], bottom[2], alpha)
    return g


def shaded(ctx, color, y0, y1, light=0.22, dark=0.10):
    """Fill the current path with a soft top-lit gradient of color."""
    g = cairo.LinearGradient(0, y0, 0, y1)
    c0, c2 = lighten(color, light), darken(color, dark)
    g.add_color_stop_rgb(0, *c0)
    g.add_color_stop_rgb(0.55, *color)
    g.add_color_stop_rgb(1, *c2)
    ctx.set_source(g)


def fill_stroke(ctx, fill, stroke=None, width=OUTLINE, grad=None):
    """Fill then outline the current path. grad=(y0, y1) shades the fill."""
    if grad is not None:
        shaded(ctx, fill, grad[0], grad[1])
    else:
        ctx.set_source_rgb(*fill)
    if stroke is None or width <= 0:
        ctx.fill()
        return
    ctx.fill_preserve()
    ctx.set_source_rgb(*stroke)
    ctx.set_line_width(width)
    ctx.stroke()


def gloss(ctx, x, y, w, h, alpha=0.35):
    """A soft white highlight ellipse, the usual casual-game shine."""
    g = cairo.LinearGradient(0, y, 0, y + h)
    g.add_color_stop_rgba(0, 1, 1, 1, alpha)
    g.add_color_stop_rgba(1, 1, 1, 1, 0)
    ellipse(ctx, x + w / 2, y + h / 2, w / 2, h / 2)
    ctx.set_source(g)
    ctx.fill()


def soft_shadow(ctx, cx, cy, rx, ry, alpha=0.22):
    g = cairo.RadialGradient(0, 0, 0, 0, 0, 1)
    g.add_color_stop_rgba(0, INK[0], INK[1], INK[2], alpha)
    g.add_color_stop_rgba(0.7, INK[0], INK[1], INK[2], alpha * 0.7)
    g.add_color_stop_rgba(1, INK[0], INK[1], INK[2], 0)
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(rx, ry)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.set_source(g)
    ctx.fill()
    ctx.restore()


def text_path(ctx, text, size, cx, cy, bold=True, family="DejaVu Sans"):
    """Adds centred text to the path; returns its extents (w, h)."""
    ctx.select_font_face(family, cairo.FONT_SLANT_NORMAL,
                         cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)
    xb, yb, tw, th, _, _ = ctx.text_extents(text)
    ctx.move_to(cx - tw / 2 - xb, cy - th / 2 - yb)
    ctx.text_path(text)
    return tw, th


def rotate_about(ctx, cx, cy, angle):
    ctx.translate(cx, cy)
    ctx.rotate(angle)
    ctx.translate(-cx, -cy)
