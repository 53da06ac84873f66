"""Skyline packer and atlas writer.

Frames are placed bottom-left first on a skyline; every frame keeps PAD pixels of
clear space on each side, and its edge pixels are copied one pixel outwards so
linear filtering at the frame edge never pulls in a neighbour or transparency.
"""

import json
import os

import cairo

import pixpage

PAD = 2
MAX_SIDE = 2048


class Skyline:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.segments = [[0, 0, width]]   # x, y, width

    def _fit(self, i, w, h):
        """Lowest y at which a w x h box starting at segment i fits, or None."""
        x = self.segments[i][0]
        if x + w > self.width:
            return None
        y = 0
        left = w
        j = i
        while left > 0:
            if j >= len(self.segments):
                return None
            y = max(y, self.segments[j][1])
            if y + h > self.height:
                return None
            left -= self.segments[j][2]
            j += 1
        return y

    def insert(self, w, h):
        best = None
        for i in range(len(self.segments)):
            y = self._fit(i, w, h)
            if y is None:
                continue
            key = (y + h, self.segments[i][0])
            if best is None or key < best[0]:
                best = (key, i, y)
        if best is None:
            return None
        _, i, y = best
        x = self.segments[i][0]
        self._place(i, x, y, w, h)
        return x, y

    def _place(self, i, x, y, w, h):
        new = [x, y + h, w]
        self.segments.insert(i, new)
        j = i + 1
        while j < len(self.segments):
            seg = self.segments[j]
            end = new[0] + new[2]
            if seg[0] >= end:
                break
            cut = end - seg[0]
            if seg[2] <= cut:
                self.segments.pop(j)
                continue
            seg[0] += cut
            seg[2] -= cut
            break
        # merge neighbours of equal height
        k = 0
        while k < len(self.segments) - 1:
            a, b = self.segments[k], self.segments[k + 1]
            if a[1] == b[1]:
                a[2] += b[2]
                self.segments.pop(k + 1)
            else:
                k += 1

    def used_height(self):
        return max(s[1] for s in self.segments)


def _order(frames):
    # Tallest first gives tight skylines; equal sizes keep their drawing order,
    # so one skin's animation frames stay together on a page.
    order = {id(f): i for i, f in enumerate(frames)}
    return sorted(frames, key=lambda f: (-f.h, -f.w, order[id(f)]))


def _pack_pages(frames, width):
    pages = []          # list of (skyline, [(frame, x, y)])
    for f in _order(frames):
        cw, ch = f.w + 2 * PAD, f.h + 2 * PAD
        if cw > width or ch > MAX_SIDE:
            raise ValueError("frame %s (%dx%d) does not fit a %d page" % (f.name, f.w, f.h, width))
        placed = None
        for sky, items in pages:
            pos = sky.insert(cw, ch)
            if pos is not None:
                placed = (items, pos)
                break
        if placed is None:
            sky = Skyline(width, MAX_SIDE)
            items = []
            pages.append((sky, items))
            placed = (items, sky.insert(cw, ch))
        items, (x, y) = placed
        items.append((f, x + PAD, y + PAD))
    return pages


def pack(frames, power_of_two=False):
    """Choose a page width and pack; returns [(page_w, page_h, [(frame, x, y)])]."""
    names = [f.name for f in frames]
    if len(set(names)) != len(names):
        dup = sorted({n for n in names if names.count(n) > 1})
        raise ValueError("duplicate frame names: %s" % ", ".join(dup))
    best = None
    # Any width in steps of 64, and the widest frame's own width: pages need
    # not be powers of two, and a lone full-canvas picture then wastes nothing.
    widest = max(f.w for f in frames) + 2 * PAD
    widths = sorted(set(range(64, MAX_SIDE + 1, 64)) | ({(widest + 3) // 4 * 4} if widest <= MAX_SIDE else set()))
    if power_of_two:
        widths = [w for w in (256, 512, 1024, 2048) if w >= widest]
    for width in widths:
        if any(f.w + 2 * PAD > width for f in frames):
            continue
        pages = _pack_pages(frames, width)
        if len(pages) > 1 and width < MAX_SIDE:
            continue
        result = []
        for sky, items in pages:
            h = sky.used_height()
            h = (h + 3) // 4 * 4
            result.append((width, h, items))
        # fewest pages, then the squarest page, then the least area
        key = (len(result), max(max(w, h) for w, h, _ in result), sum(w * h for w, h, _ in result))
        if best is None or key < best[0]:
            best = (key, result)
    if best is None:
        big = max(frames, key=lambda f: f.w)
        raise ValueError("frame %s (%dx%d) is wider than a %d page" % (big.name, big.w, big.h, MAX_SIDE))
    return best[1]


def _blit(ctx, f, x, y):
    # Edge extrusion: the source pattern pads its border pixels outwards.
    ctx.save()
    ctx.set_source_surface(f.surface, x, y)
    ctx.get_source().set_extend(cairo.EXTEND_PAD)
    ctx.rectangle(x - 1, y - 1, f.w + 2, f.h + 2)
    ctx.fill()
    ctx.restore()


def page_files(name, group, count):
    """File names of a group's pages: NAME.pix for the shared group, NAME_GROUP.pix
    for a named one, with _0, _1 ... when the group needs more than one page."""
    stem = name if not group else "%s_%s" % (name, group)
    return [stem + pixpage.EXT] if count == 1 else ["%s_%d%s" % (stem, i, pixpage.EXT) for i in range(count)]


def _remove_old_pages(out_dir, name):
    # drop pages of an earlier run so a shrinking atlas leaves nothing stale
    for old in os.listdir(out_dir):
        stem, ext = os.path.splitext(old)
        if ext in (".png", pixpage.EXT) and (stem == name or stem.startswith(name + "_")):
            os.remove(os.path.join(out_dir, old))


def write_atlas(frames, out_dir, name, pixels_per_unit, group_of=lambda frame_name: "", power_of_two=False):
    """Pack frames into pixel pages plus name.json.

    group_of names the page group of a frame: frames of one group share pages
    and no page holds two groups, so a screen loads only the groups it shows.
    The shared group ("") comes first, then the groups in drawing order.
    """
    names = [f.name for f in frames]
    if len(set(names)) != len(names):
        raise ValueError("duplicate frame names: %s" % ", ".join(sorted({n for n in names if names.count(n) > 1})))
    groups = {}
    for f in frames:
        groups.setdefault(group_of(f.name), []).append(f)
    order = sorted(groups, key=lambda g: g != "")
    _remove_old_pages(out_dir, name)
    index = {"pixelsPerUnit": pixels_per_unit, "pages": [], "frames": {}}
    placed = []
    for group in order:
        pages = pack(groups[group], power_of_two)
        files = page_files(name, group, len(pages))
        for (w, h, items), file in zip(pages, files):
            p = len(index["pages"])
            index["pages"].append(file)
            surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
            ctx = cairo.Context(surf)
            ctx.set_operator(cairo.OPERATOR_SOURCE)
            for f, x, y in items:
                _blit(ctx, f, x, y)
                placed.append((f, p, x, y))
            pixpage.write(os.path.join(out_dir, file), surf)
    # Index in the order frames were drawn, which reads naturally.
    drawn = {f.name: i for i, f in enumerate(frames)}
    for f, p, x, y in sorted(placed, key=lambda t: drawn[t[0].name]):
        entry = {"page": p, "x": x, "y": y, "w": f.w, "h": f.h,
                 "pivot": [round(f.pivot[0], 4), round(f.pivot[1], 4)]}
        if f.border is not None:
            entry["border"] = [int(b) for b in f.border]
        index["frames"][f.name] = entry
    with open(os.path.join(out_dir, name + ".json"), "w") as fh:
        json.dump(index, fh, indent=1)
        fh.write("\n")
    return index
