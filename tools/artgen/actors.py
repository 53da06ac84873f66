"""Wolves and pigs: a front-facing chibi body, a pose per animation frame, and
skin looks (colours from the skin tables, accessories from looks.py).

Design coordinates: origin at the figure's centre, y down, the body's feet on
y = +58 and the ear tips near y = -74. ACTOR_SCALE maps them to frame pixels.
"""

import math

import cairo

from common import (BLUSH, EYE, WHITE, circle, darken, ellipse, fill_stroke, frame, lighten,
                    mix, outline_of, rgb, rotate_about, rounded_rect, smooth_closed,
                    soft_shadow)
import looks

FRAME_W, FRAME_H = 140, 172
ORIGIN_Y = 108          # frame row of the design origin: hats need the room above
ACTOR_SCALE = 0.9
FRAMES = 6

# The actor's position is the design origin (between chest and chin).
PIVOT = (0.5, 1.0 - ORIGIN_Y / float(FRAME_H))

HEAD_Y = -16.0          # head centre in body coordinates
BODY_Y = 30.0
GROUND_Y = 58.0


class Skin:
    def __init__(self, kind, cfg):
        self.kind = kind
        self.id = int(cfg["id"])
        self.fur = rgb(cfg["color"])
        self.accent = rgb(cfg["tailColor"])
        self.line = outline_of(self.fur)
        self.look = looks.look_for(kind, self.id)


class Pose:
    def __init__(self):
        self.body_dy = 0.0
        self.sx = 1.0
        self.sy = 1.0
        self.head_dy = 0.0
        self.head_rot = 0.0
        self.sway = 0.0
        self.blink = 0.0        # 0 open .. 1 closed
        self.tail = 0.0
        self.ear = 0.0
        self.mouth = "smile"
        self.lift = [0.0, 0.0, 0.0, 0.0]   # hind L, hind R, front L, front R
        self.shadow = 1.0


def idle_pose(n):
    p = Pose()
    t = n / float(FRAMES)
    s = math.sin(2 * math.pi * t)
    p.sy = 1.0 + 0.03 * s
    p.sx = 1.0 - 0.018 * s
    p.body_dy = -0.8 * s
    p.head_dy = -1.6 * s
    p.head_rot = 0.025 * math.sin(2 * math.pi * t + 0.8)
    p.tail = 0.22 * math.sin(2 * math.pi * t)
    p.ear = 0.06 * math.sin(2 * math.pi * t + 1.2)
    p.blink = 1.0 if n == 4 else (0.45 if n == 3 else 0.0)
    return p


def run_pose(n):
    p = Pose()
    ph = 2 * math.pi * (n / float(FRAMES) + 1.0 / 12)
    s = math.sin(ph)
    hop = abs(s)
    p.body_dy = -9.0 * hop
    p.head_dy = 1.5 * hop
    p.sy = 1.0 - 0.04 * (1 - hop)
    p.sx = 1.0 + 0.03 * (1 - hop)
    p.sway = 0.07 * s
    p.head_rot = -0.05 * s
    p.tail = 0.5 * math.sin(2 * ph)
    p.ear = -0.18 * hop
    p.mouth = "open"
    a, b = max(0.0, s), max(0.0, -s)
    p.lift = [6 * b, 6 * a, 8 * a, 8 * b]   # diagonal pairs step together
    p.shadow = 1.0 - 0.18 * hop
    return p


# ------------------------------------------------------------------ parts

def _legs_front(ctx, sk, p):
    for i, x in ((2, -12.0), (3, 12.0)):
        lift = p.lift[i]
        top, bot = BODY_Y + 2, GROUND_Y - lift
        rounded_rect(ctx, x - 8.5, top, 17, bot - top, 8)
        fill_stroke(ctx, sk.fur, sk.line, grad=(top, bot))
        paw = sk.accent if sk.kind == "wolf" else darken(sk.accent, 0.05)
        ellipse(ctx, x, bot - 3, 10.5, 7.0)
        fill_stroke(ctx, paw, sk.line)
        ctx.set_source_rgb(*sk.line)
        ctx.set_line_width(2.0)
        if sk.kind == "wolf":
            for dx in (-3.2, 3.2):
                ctx.move_to(x + dx, bot - 7)
                ctx.line_to(x + dx, bot - 2.5)
        else:
            ctx.move_to(x, bot - 8)
            ctx.line_to(x, bot - 1)
        ctx.stroke()


def _legs_hind(ctx, sk, p):
    for i, x in ((0, -27.0), (1, 27.0)):
        y = GROUND_Y - 5 - p.lift[i]
        ellipse(ctx, x, y, 12.5, 8.5)
        fill_stroke(ctx, sk.fur if sk.kind == "wolf" else sk.fur, sk.line, grad=(y - 8, y + 8))
        ellipse(ctx, x + (3 if x < 0 else -3), y + 3, 6.5, 3.8)
        ctx.set_source_rgb(*(sk.accent if sk.kind == "wolf" else darken(sk.accent, 0.05)))
        ctx.fill()


def _body(ctx, sk, p):
    smooth_closed(ctx, [(0, BODY_Y - 27), (24, BODY_Y - 20), (31, BODY_Y + 4), (24, BODY_Y + 24),
                        (0, BODY_Y + 28), (-24, BODY_Y + 24), (-31, BODY_Y + 4), (-24, BODY_Y - 20)])
    fill_stroke(ctx, sk.fur, sk.line, grad=(BODY_Y - 27, BODY_Y + 28))
    # belly / chest patch
    if sk.kind == "wolf":
        smooth_closed(ctx, [(0, BODY_Y - 16), (13, BODY_Y - 4), (15, BODY_Y + 12), (0, BODY_Y + 22),
                            (-15, BODY_Y + 12), (-13, BODY_Y - 4)])
        ctx.set_source_rgb(*sk.accent)
    else:
        ellipse(ctx, 0, BODY_Y + 8, 16, 15)
        ctx.set_source_rgb(*lighten(sk.fur, 0.35))
    ctx.fill()


def _tail(ctx, sk, p):
    ctx.save()
    rotate_about(ctx, 20, BODY_Y + 14, p.tail)
    if sk.kind == "wolf":
        pts = [(18, BODY_Y + 16), (30, BODY_Y + 2), (42, BODY_Y - 16), (50, BODY_Y - 34),
               (56, BODY_Y - 20), (52, BODY_Y + 2), (36, BODY_Y + 18)]
        smooth_closed(ctx, pts)
        fill_stroke(ctx, sk.fur, sk.line, grad=(BODY_Y - 34, BODY_Y + 18))
        # light tip
        ctx.save()
        smooth_closed(ctx, pts)
        ctx.clip()
        ellipse(ctx, 52, BODY_Y - 28, 11, 11)
        ctx.set_source_rgb(*sk.accent)
        ctx.fill()
        ctx.restore()
        smooth_closed(ctx, pts)
        ctx.set_source_rgb(*sk.line)
        ctx.set_line_width(4)
        ctx.stroke()
    else:
        # curly pig tail
        ctx.set_source_rgb(*sk.line)
        ctx.set_line_width(9)
        _curl(ctx)
        ctx.stroke()
        ctx.set_source_rgb(*sk.accent)
        ctx.set_line_width(4.5)
        _curl(ctx)
        ctx.stroke()
    ctx.restore()


def _curl(ctx):
    # a short stalk from the body, then one and a half turns of spiral
    cx, cy = 40.0, BODY_Y + 2
    ctx.move_to(22, BODY_Y + 12)
    ctx.curve_to(28, BODY_Y + 12, 32, BODY_Y + 11, cx, cy + 9)
    steps = 28
    for i in range(1, steps + 1):
        t = i / float(steps)
        a = math.pi / 2 - t * 2.4 * math.pi
        r = 9.0 * (1 - 0.55 * t)
        ctx.line_to(cx + r * math.cos(a) * 1.1, cy + r * math.sin(a))


def _wolf_head_path(ctx):
    smooth_closed(ctx, [
        (0, -38), (-19, -36), (-33, -29), (-42, -16), (-46, -3), (-56, 8), (-43, 11), (-49, 21),
        (-28, 24), (-13, 31), (0, 33), (13, 31), (28, 24), (49, 21), (43, 11), (56, 8),
        (46, -3), (42, -16), (33, -29), (19, -36)], 0.6)


def _pig_head_path(ctx):
    ellipse(ctx, 0, -2, 47, 37)


def head_path(ctx, sk):
    if sk.kind == "wolf":
        _wolf_head_path(ctx)
    else:
        _pig_head_path(ctx)


def _ears(ctx, sk, p):
    for side in (-1, 1):
        ctx.save()
        if sk.kind == "wolf":
            base = (side * 24, -28)
            rotate_about(ctx, base[0], base[1], side * (0.12 + p.ear))
            outer = [(side * 8, -30), (side * 30, -72), (side * 42, -20)]
            ctx.move_to(*outer[0])
            ctx.curve_to(side * 14, -48, side * 22, -66, side * 30, -72)
            ctx.curve_to(side * 38, -62, side * 44, -42, side * 42, -20)
            ctx.close_path()
            fill_stroke(ctx, sk.fur, sk.line, grad=(-72, -20))
            ctx.move_to(side * 16, -32)
            ctx.curve_to(side * 20, -46, side * 25, -56, side * 29.5, -61)
            ctx.curve_to(side * 34, -52, side * 36, -40, side * 35, -28)
            ctx.close_path()
            ctx.set_source_rgb(*mix(sk.accent, BLUSH, 0.35))
            ctx.fill()
        else:
            base = (side * 28, -30)
            rotate_about(ctx, base[0], base[1], side * (0.05 + p.ear * 1.5))
            ctx.move_to(side * 12, -32)
            ctx.curve_to(side * 20, -54, side * 42, -60, side * 56, -52)
            ctx.curve_to(side * 58, -38, side * 50, -26, side * 40, -18)
            ctx.close_path()
            fill_stroke(ctx, sk.fur, sk.line, grad=(-60, -18))
            ctx.move_to(side * 22, -33)
            ctx.curve_to(side * 28, -47, side * 42, -52, side * 50, -48)
            ctx.curve_to(side * 50, -38, side * 45, -31, side * 38, -25)
            ctx.close_path()
            ctx.set_source_rgb(*sk.accent)
            ctx.fill()
            # the folded-over tip makes it a pig's ear rather than a cat's
            ctx.move_to(side * 44, -57)
            ctx.curve_to(side * 52, -58, side * 58, -54, side * 57, -48)
            ctx.curve_to(side * 54, -44, side * 50, -44, side * 46, -46)
            ctx.close_path()
            fill_stroke(ctx, lighten(sk.fur, 0.12), sk.line, 3.0)
        ctx.restore()


def _eyes(ctx, sk, p, look):
    ex, ey = (16.0, -6.0) if sk.kind == "wolf" else (18.0, -10.0)
    blink = p.blink
    if look.sleepy:
        blink = max(blink, 0.55)
    for side in (-1, 1):
        x = side * ex
        if blink >= 0.99:
            ctx.set_source_rgb(*EYE)
            ctx.set_line_width(3.2)
            ctx.move_to(x - 6.5, ey + 1)
            ctx.curve_to(x - 3, ey + 5, x + 3, ey + 5, x + 6.5, ey + 1)
            ctx.stroke()
            continue
        ry = 8.5 * (1 - blink) + 1.5 * blink
        ellipse(ctx, x, ey, 6.8, ry)
        ctx.set_source_rgb(*EYE)
        ctx.fill()
        if blink < 0.6:
            circle(ctx, x + 2.2, ey - 3.2 * (1 - blink), 2.7)
            ctx.set_source_rgb(*WHITE)
            ctx.fill()
            circle(ctx, x - 2.2, ey + 3.5 * (1 - blink), 1.2)
            ctx.fill()
        if blink > 0:
            # eyelid in fur colour
            ctx.save()
            ellipse(ctx, x, ey, 7.6, 9.4)
            ctx.clip()
            ctx.rectangle(x - 9, ey - 10, 18, 19 * blink * 0.95)
            ctx.set_source_rgb(*sk.fur)
            ctx.fill()
            ctx.set_source_rgb(*EYE)
            ctx.set_line_width(2.4)
            ctx.move_to(x - 8, ey - 10 + 19 * blink * 0.95)
            ctx.line_to(x + 8, ey - 10 + 19 * blink * 0.95)
            ctx.stroke()
            ctx.restore()


def _mouth(ctx, sk, p, y):
    ctx.set_source_rgb(*outline_of(sk.fur if sk.kind == "pig" else sk.accent))
    ctx.set_line_width(2.6)
    if p.mouth == "open":
        ctx.move_to(-7, y)
        ctx.curve_to(-6, y + 10, 6, y + 10, 7, y)
        ctx.close_path()
        ctx.set_source_rgb(*darken(BLUSH, 0.55))
        ctx.fill_preserve()
        ctx.save()
        ctx.clip_preserve()
        ellipse(ctx, 0, y + 8, 5, 3.5)
        ctx.set_source_rgb(*BLUSH)
        ctx.fill()
        ctx.restore()
        ctx.set_source_rgb(*EYE)
        ctx.stroke()
    else:
        ctx.move_to(-7, y)
        ctx.curve_to(-5, y + 4, -1, y + 4, 0, y + 0.5)
        ctx.curve_to(1, y + 4, 5, y + 4, 7, y)
        ctx.set_source_rgb(*EYE)
        ctx.stroke()


def _wolf_face(ctx, sk, p, look):
    # husky mask: light blaze between the eyes down to the muzzle
    ctx.save()
    _wolf_head_path(ctx)
    ctx.clip()
    ctx.move_to(0, -26)
    ctx.curve_to(7, -26, 9, -14, 12, -6)
    ctx.curve_to(30, 0, 30, 26, 0, 28)
    ctx.curve_to(-30, 26, -30, 0, -12, -6)
    ctx.curve_to(-9, -14, -7, -26, 0, -26)
    ctx.close_path()
    ctx.set_source_rgb(*sk.accent)
    ctx.fill()
    # lower cheeks light too
    for side in (-1, 1):
        ellipse(ctx, side * 38, 15, 14, 9)
        ctx.fill()
    ctx.restore()
    # brow dots
    for side in (-1, 1):
        ellipse(ctx, side * 16, -20, 4.2, 3.0)
        ctx.set_source_rgb(*sk.accent)
        ctx.fill()
    _eyes(ctx, sk, p, look)
    # muzzle bump, then the nose on it
    ellipse(ctx, 0, 9, 17, 12.5)
    fill_stroke(ctx, sk.accent, mix(outline_of(sk.accent), sk.line, 0.5), 2.6, grad=(-3, 22))
    ctx.move_to(-9, 3)
    ctx.curve_to(-9, -2, 9, -2, 9, 3)
    ctx.curve_to(9, 7, 2, 10.5, 0, 10.5)
    ctx.curve_to(-2, 10.5, -9, 7, -9, 3)
    ctx.close_path()
    ctx.set_source_rgb(*EYE)
    ctx.fill()
    ellipse(ctx, -3, 2, 3, 1.7)
    ctx.set_source_rgba(1, 1, 1, 0.7)
    ctx.fill()
    ctx.set_source_rgb(*EYE)
    ctx.set_line_width(2.6)
    ctx.move_to(0, 10)
    ctx.line_to(0, 13)
    ctx.stroke()
    _mouth(ctx, sk, p, 13)
    for side in (-1, 1):
        ellipse(ctx, side * 27, 6, 6.5, 4)
        ctx.set_source_rgba(BLUSH[0], BLUSH[1], BLUSH[2], 0.45)
        ctx.fill()


def _pig_face(ctx, sk, p, look):
    _eyes(ctx, sk, p, look)
    for side in (-1, 1):
        ellipse(ctx, side * 31, 6, 8, 5)
        ctx.set_source_rgba(BLUSH[0], BLUSH[1], BLUSH[2], 0.5)
        ctx.fill()
    # snout
    ellipse(ctx, 0, 8, 17, 12)
    fill_stroke(ctx, mix(sk.accent, sk.fur, 0.35), outline_of(sk.accent), 3.2, grad=(-4, 20))
    ellipse(ctx, -3, 3, 7, 3)
    ctx.set_source_rgba(1, 1, 1, 0.35)
    ctx.fill()
    for side in (-1, 1):
        ellipse(ctx, side * 6, 8.5, 3.2, 4.6)
        ctx.set_source_rgb(*darken(sk.accent, 0.45))
        ctx.fill()
    _mouth(ctx, sk, p, 23)


def draw_head(ctx, sk, p, look):
    """Head at the current origin (head centre)."""
    if not look.hide_ears:
        _ears(ctx, sk, p)
    look.draw(ctx, sk, "behind_head", p)
    head_path(ctx, sk)
    fill_stroke(ctx, sk.fur, sk.line, grad=(-40, 34))
    # soft top shine
    ctx.save()
    head_path(ctx, sk)
    ctx.clip()
    ellipse(ctx, -10, -26, 22, 9)
    ctx.set_source_rgba(1, 1, 1, 0.18)
    ctx.fill()
    ctx.restore()
    look.draw(ctx, sk, "skin", p)
    if sk.kind == "wolf":
        _wolf_face(ctx, sk, p, look)
    else:
        _pig_face(ctx, sk, p, look)
    look.draw(ctx, sk, "face", p)
    look.draw(ctx, sk, "top", p)


def draw_actor(ctx, sk, p):
    look = sk.look
    soft_shadow(ctx, 0, GROUND_Y + 2, 40 * p.shadow, 8 * p.shadow)
    ctx.save()
    ctx.translate(0, p.body_dy)
    rotate_about(ctx, 0, GROUND_Y, p.sway)
    look.draw(ctx, sk, "back", p)
    _tail(ctx, sk, p)
    _legs_hind(ctx, sk, p)
    ctx.save()
    ctx.translate(0, GROUND_Y)
    ctx.scale(p.sx, p.sy)
    ctx.translate(0, -GROUND_Y)
    _body(ctx, sk, p)
    look.draw(ctx, sk, "body", p)
    ctx.restore()
    _legs_front(ctx, sk, p)
    ctx.save()
    ctx.translate(0, HEAD_Y + p.head_dy + (p.sy - 1) * -20)
    ctx.rotate(p.head_rot)
    draw_head(ctx, sk, p, look)
    ctx.restore()
    ctx.save()
    ctx.translate(0, HEAD_Y + p.head_dy * 0.5)
    look.draw(ctx, sk, "neck", p)
    ctx.restore()
    ctx.restore()


def actor_frames(kind, skins):
    """All idle and walk frames of every skin of one kind."""
    frames = []
    word = "wolf" if kind == "wolf" else "pig"
    for cfg in skins:
        sk = Skin(kind, cfg)
        for anim, posef in (("_", idle_pose), ("run_", run_pose)):
            for n in range(FRAMES):
                def draw(ctx, w, h, sk=sk, pose=posef(n)):
                    ctx.translate(w / 2.0, ORIGIN_Y)
                    ctx.scale(ACTOR_SCALE, ACTOR_SCALE)
                    draw_actor(ctx, sk, pose)
                frames.append(frame("%s%s%d_%d" % (word, anim, sk.id, n + 1), FRAME_W, FRAME_H, draw,
                                    pivot=PIVOT))
    return frames


def portrait(kind, cfg, name, size=160):
    """Head portrait for the skin screen: the same size for every skin unless a
    tall hat needs it smaller to fit."""
    sk = Skin(kind, cfg)

    def paint(ctx):
        draw_head(ctx, sk, Pose(), sk.look)
        sk.look.draw(ctx, sk, "neck", Pose())

    rec = cairo.RecordingSurface(cairo.CONTENT_COLOR_ALPHA, None)
    rctx = cairo.Context(rec)
    rctx.set_line_join(cairo.LINE_JOIN_ROUND)
    rctx.set_line_cap(cairo.LINE_CAP_ROUND)
    paint(rctx)
    x0, y0, bw, bh = rec.ink_extents()
    margin = 8.0
    base = size / 118.0
    s = min(base, (size - 2 * margin) / bw, (size - 2 * margin) / bh)

    # centre on the face, shifted sideways only as far as a hat needs
    dx = 0.0
    left, right = size / 2.0 + x0 * s, size / 2.0 + (x0 + bw) * s
    if left < margin:
        dx = margin - left
    elif right > size - margin:
        dx = size - margin - right

    def draw(ctx, w, h):
        ctx.translate(w / 2.0 + dx, h / 2.0 - (y0 + bh / 2.0) * s)
        ctx.scale(s, s)
        paint(ctx)
    return frame(name, size, size, draw)
