"""Checks of the art generator's output: what the engine relies on.

  /usr/bin/python3 -m unittest discover -s tools/artgen -p "test_*.py"
"""

import json
import os
import shutil
import sys
import tempfile
import unittest

import cairo

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import artgen   # noqa: E402
import packer   # noqa: E402
from common import Frame, new_surface   # noqa: E402

CONFIG = os.path.join(HERE, "..", "..", "assets", "Vorpane", "Config")

UI_NAMES = [
    "white", "carrot", "diamond", "hint", "remember", "lock",
    "btn_green", "btn_orange", "btn_blue", "btn_red", "btn_grey", "btn_round",
    "icon_home", "icon_retry", "icon_skip", "icon_skin", "icon_settings", "icon_play",
    "icon_levels", "icon_close", "icon_sound", "icon_music", "icon_vibrate", "icon_mail",
    "switch_on", "switch_off", "panel", "panel_header", "tile_level", "tile_level_locked",
    "progress_bg", "progress_fill", "star", "topbar", "logo", "bg_home", "bg_game",
    "diamond_pack_1", "diamond_pack_2", "diamond_pack_3", "diamond_pack_4",
    "remove_ads", "starter_pack", "chest",
]
SQUARE_FIXED = ["grass", "grass_2", "grass_3", "dot", "hand"] + ["smoke_%d" % n for n in range(1, 7)]
NINE_SLICED = ["white", "btn_green", "btn_orange", "btn_blue", "btn_red", "btn_grey", "panel",
               "panel_header", "tile_level", "tile_level_locked", "progress_bg", "progress_fill",
               "topbar"]
# Frames that are meant to run to their edges (backgrounds and 9-sliced pieces).
FULL_BLEED = set(NINE_SLICED) | {"bg_home", "bg_game", "switch_on", "switch_off", "skin_select"}


def skin_ids(name):
    with open(os.path.join(CONFIG, name)) as fh:
        return [row["id"] for row in json.load(fh)]


class Output:
    """One generation shared by the tests (it takes a few seconds)."""
    dir = None

    @classmethod
    def get(cls):
        if cls.dir is None:
            cls.dir = tempfile.mkdtemp(prefix="artgen-test-")
            artgen.build(CONFIG, cls.dir, log=lambda *_: None)
        return os.path.join(cls.dir, "Vorpane")

    @classmethod
    def index(cls, atlas):
        with open(os.path.join(cls.get(), atlas + ".json")) as fh:
            return json.load(fh)

    @classmethod
    def pages(cls, atlas):
        idx = cls.index(atlas)
        return [cairo.ImageSurface.create_from_png(os.path.join(cls.get(), p)) for p in idx["pages"]]


def tearDownModule():
    if Output.dir:
        shutil.rmtree(Output.dir, ignore_errors=True)


def alpha_at(page, x, y):
    data, stride = page.get_data(), page.get_stride()
    return data[y * stride + x * 4 + 3]   # ARGB32 little-endian: alpha is the 4th byte


def frame_pixels(page, f):
    """Bytes of a frame's rows, for comparing frames with each other."""
    data, stride = page.get_data(), page.get_stride()
    return b"".join(bytes(data[(f["y"] + r) * stride + f["x"] * 4:(f["y"] + r) * stride + (f["x"] + f["w"]) * 4])
                    for r in range(f["h"]))


class FrameIndexTest(unittest.TestCase):
    def test_every_name_the_game_asks_for_exists(self):
        wolves, pigs = skin_ids("SkinConfigs.json"), skin_ids("SkinConfigs_2.json")
        expected = {
            "SquareUI": SQUARE_FIXED
            + ["%s%s%d_%d" % (a, k, i, n) for a, ids in (("wolf", wolves), ("pig", pigs))
               for k in ("_", "run_") for i in ids for n in range(1, 7)]
            + ["toilet_man_%d" % i for i in pigs],
            "SkinsUI": ["skin_%d" % i for i in wolves] + ["toilet_%d" % i for i in pigs],
            "UI": UI_NAMES,
        }
        for atlas, names in expected.items():
            frames = Output.index(atlas)["frames"]
            missing = [n for n in names if n not in frames]
            self.assertEqual(missing, [], atlas)

    def test_index_shape_and_units(self):
        for atlas, ppu in (("UI", 1), ("SkinsUI", 1), ("SquareUI", 128)):
            idx = Output.index(atlas)
            self.assertEqual(list(idx.keys()), ["pixelsPerUnit", "pages", "frames"])
            self.assertEqual(idx["pixelsPerUnit"], ppu)
            pages = Output.pages(atlas)
            for p in pages:
                self.assertLessEqual(max(p.get_width(), p.get_height()), 2048, atlas)
            for name, f in idx["frames"].items():
                self.assertTrue(0 <= f["page"] < len(pages), name)
                page = pages[f["page"]]
                self.assertTrue(f["x"] >= 0 and f["y"] >= 0 and f["w"] > 0 and f["h"] > 0, name)
                self.assertLessEqual(f["x"] + f["w"], page.get_width(), name)
                self.assertLessEqual(f["y"] + f["h"], page.get_height(), name)
                self.assertEqual(len(f["pivot"]), 2, name)
                self.assertTrue(all(0.0 <= v <= 1.0 for v in f["pivot"]), name)

    def test_frames_keep_their_padding_apart(self):
        for atlas in ("UI", "SkinsUI", "SquareUI"):
            by_page = {}
            for name, f in Output.index(atlas)["frames"].items():
                by_page.setdefault(f["page"], []).append((name, f))
            for items in by_page.values():
                items.sort(key=lambda t: t[1]["x"])
                for i, (na, a) in enumerate(items):
                    for nb, b in items[i + 1:]:
                        if b["x"] >= a["x"] + a["w"] + 2 * packer.PAD:
                            break
                        apart = (b["y"] >= a["y"] + a["h"] + 2 * packer.PAD
                                 or a["y"] >= b["y"] + b["h"] + 2 * packer.PAD)
                        self.assertTrue(apart, "%s: %s and %s are closer than the padding" % (atlas, na, nb))

    def test_nine_slice_borders(self):
        frames = Output.index("UI")["frames"]
        for name in NINE_SLICED:
            f = frames[name]
            l, b, r, t = f["border"]
            self.assertTrue(min(l, b, r, t) >= 0, name)
            self.assertLess(l + r, f["w"], name)
            self.assertLess(t + b, f["h"], name)
        self.assertNotIn("border", frames["diamond"])


class PixelsTest(unittest.TestCase):
    def test_no_art_is_cut_by_its_frame(self):
        # A hat or a tail reaching the frame edge means the drawing was clipped.
        for atlas in ("SquareUI", "SkinsUI", "UI"):
            pages = Output.pages(atlas)
            for name, f in Output.index(atlas)["frames"].items():
                if name in FULL_BLEED:
                    continue
                page = pages[f["page"]]
                x0, y0, x1, y1 = f["x"], f["y"], f["x"] + f["w"] - 1, f["y"] + f["h"] - 1
                edge = [(x, y0) for x in range(x0, x1 + 1)] + [(x, y1) for x in range(x0, x1 + 1)] + \
                       [(x0, y) for y in range(y0, y1 + 1)] + [(x1, y) for y in range(y0, y1 + 1)]
                worst = max(alpha_at(page, x, y) for x, y in edge)
                self.assertLessEqual(worst, 8, "%s/%s touches its frame edge" % (atlas, name))

    def test_white_and_dot_are_pure_white(self):
        idx, pages = Output.index("UI"), Output.pages("UI")
        f = idx["frames"]["white"]
        page = pages[f["page"]]
        data, stride = page.get_data(), page.get_stride()
        for y in range(f["y"], f["y"] + f["h"]):
            for x in range(f["x"], f["x"] + f["w"]):
                self.assertEqual(bytes(data[y * stride + x * 4:y * stride + x * 4 + 4]), b"\xff\xff\xff\xff")
        idx, pages = Output.index("SquareUI"), Output.pages("SquareUI")
        f = idx["frames"]["dot"]
        page = pages[f["page"]]
        cx, cy = f["x"] + f["w"] // 2, f["y"] + f["h"] // 2
        off = cy * page.get_stride() + cx * 4
        self.assertEqual(bytes(page.get_data()[off:off + 4]), b"\xff\xff\xff\xff")

    def test_animations_move_and_skins_differ(self):
        idx, pages = Output.index("SquareUI"), Output.pages("SquareUI")
        frames = idx["frames"]

        def px(name):
            return frame_pixels(pages[frames[name]["page"]], frames[name])
        for animal in ("wolf", "pig"):
            for kind in ("_", "run_"):
                seq = [px("%s%s1_%d" % (animal, kind, n)) for n in range(1, 7)]
                self.assertGreaterEqual(len(set(seq)), 4, animal + kind)
            ids = skin_ids("SkinConfigs.json" if animal == "wolf" else "SkinConfigs_2.json")
            firsts = [px("%s_%d_1" % (animal, i)) for i in ids]
            self.assertEqual(len(set(firsts)), len(ids), animal)

    def test_ground_texture_covers_the_board(self):
        ground = cairo.ImageSurface.create_from_png(os.path.join(Output.get(), "Textures", "ground.png"))
        self.assertEqual((ground.get_width(), ground.get_height()), (800, 1000))


class DeterminismTest(unittest.TestCase):
    def test_two_runs_write_the_same_bytes(self):
        other = tempfile.mkdtemp(prefix="artgen-test-")
        try:
            artgen.build(CONFIG, other, log=lambda *_: None)
            first, second = Output.get(), os.path.join(other, "Vorpane")
            names = sorted(os.path.relpath(os.path.join(d, f), first)
                           for d, _, fs in os.walk(first) for f in fs)
            self.assertEqual(names, sorted(os.path.relpath(os.path.join(d, f), second)
                                           for d, _, fs in os.walk(second) for f in fs))
            for n in names:
                with open(os.path.join(first, n), "rb") as a, open(os.path.join(second, n), "rb") as b:
                    self.assertTrue(a.read() == b.read(), n)
        finally:
            shutil.rmtree(other, ignore_errors=True)


class BadTablesTest(unittest.TestCase):
    def test_bad_skin_rows_are_reported_with_the_file(self):
        good = {"id": 1, "image": "skin_1", "price": 0, "type": 1, "name": "A", "enName": "A",
                "tailColor": "1#2#3", "color": "4#5#6"}
        cases = [
            ("not json", "[{", "cannot read"),
            ("empty", [], "non-empty array"),
            ("missing colour", [{k: v for k, v in good.items() if k != "color"}], "has no color"),
            ("bad colour", [dict(good, tailColor="red")], "is not r#g#b"),
            ("ids out of order", [dict(good, id=2)], "expected 1"),
        ]
        for label, rows, message in cases:
            with self.subTest(label):
                d = tempfile.mkdtemp(prefix="artgen-test-")
                try:
                    with open(os.path.join(d, "SkinConfigs.json"), "w") as fh:
                        fh.write(rows if isinstance(rows, str) else json.dumps(rows))
                    with self.assertRaises(SystemExit) as cm:
                        artgen.read_skins(d, "SkinConfigs.json")
                    self.assertIn("SkinConfigs.json", str(cm.exception))
                    self.assertIn(message, str(cm.exception))
                finally:
                    shutil.rmtree(d, ignore_errors=True)


class PackerTest(unittest.TestCase):
    def _frames(self, sizes):
        out = []
        for i, (w, h) in enumerate(sizes):
            surf, _ = new_surface(w, h)
            out.append(Frame("f%d" % i, surf))
        return out

    def test_overflow_goes_to_more_pages_and_oversize_is_refused(self):
        pages = packer.pack(self._frames([(1000, 1000)] * 5))
        self.assertEqual(len(pages), 2)
        self.assertEqual(sum(len(items) for _, _, items in pages), 5)
        with self.assertRaises(ValueError):
            packer.pack(self._frames([(2100, 10)]))
        with self.assertRaises(ValueError):
            packer.pack(self._frames([(10, 10)]) + [Frame("f0", new_surface(4, 4)[0])])


if __name__ == "__main__":
    unittest.main()
