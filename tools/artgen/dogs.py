"""The little running dog of a leaderboard row: each wolf skin drawn small in
seven poses, "dog_<skin>_<n>". The row plays them in the order of its frame
table: 1 stands, 2..4 trot, 5 blinks with a wag, 6 tilts its head, 7 hops.
"""

import actors
from common import circle, fill_stroke, frame, gloss, lighten, outline_of, soft_shadow

DOG_W, DOG_H = 88, 112
# The wolf's own frame shrunk to the dog's size, so hats and capes still fit.
DOG_SCALE = DOG_W / float(actors.FRAME_W)
POSES = 7


def dog_pose(n):
    """Pose n (1..7) of the dog."""
    if n in (2, 3, 4):
        return actors.run_pose(2 * (n - 2))
    p = actors.idle_pose(0)
    if n == 5:
        p.blink = 1.0
        p.tail = 0.45
    elif n == 6:
        p.head_rot = 0.2
        p.ear = 0.14
        p.tail = -0.3
    elif n == 7:
        p.body_dy = -8.0
        p.mouth = "open"
        p.ear = -0.2
        p.lift = [5.0, 5.0, 7.0, 7.0]
        p.shadow = 0.75
    return p


def dog_frames(wolves):
    frames = []
    for cfg in wolves:
        sk = actors.Skin("wolf", cfg)
        for n in range(1, POSES + 1):
            def draw(ctx, w, h, sk=sk, pose=dog_pose(n)):
                ctx.translate(0, (DOG_H - DOG_W * actors.FRAME_H / float(actors.FRAME_W)) / 2.0 + 2.0)
                ctx.scale(DOG_SCALE, DOG_SCALE)
                ctx.translate(actors.FRAME_W / 2.0, actors.ORIGIN_Y)
                ctx.scale(actors.ACTOR_SCALE, actors.ACTOR_SCALE)
                actors.draw_actor(ctx, sk, pose)
            frames.append(frame("dog_%d_%d" % (sk.id, n), DOG_W, DOG_H, draw))
    return frames


MEDAL = 64
# Gold, silver and bronze behind the first three ranks of a board.
MEDAL_COLOURS = [(0.98, 0.76, 0.18), (0.76, 0.79, 0.86), (0.85, 0.53, 0.27)]


def medal_frames():
    frames = []
    for n, colour in enumerate(MEDAL_COLOURS, 1):
        def draw(ctx, w, h, colour=colour):
            c = w / 2.0
            soft_shadow(ctx, c, c + 4, 27, 25)
            circle(ctx, c, c, 27)
            fill_stroke(ctx, colour, outline_of(colour), 3.0, grad=(c - 27, c + 27))
            circle(ctx, c, c, 20)
            ctx.set_source_rgb(*lighten(colour, 0.18))
            ctx.set_line_width(2.5)
            ctx.stroke()
            gloss(ctx, c - 17, c - 24, 34, 18, 0.5)
        frames.append(frame("medal_%d" % n, MEDAL, MEDAL, draw))
    return frames
