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
import pixpage  # noqa: E402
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
    "shop_tab_on", "shop_tab_off", "shop_cell", "shop_pack_cell", "shop_price", "shop_price_free",
    "shop_badge", "shop_balance",
]
SQUARE_FIXED = ["grass", "grass_2", "grass_3", "dot", "hand"] + ["smoke_%d" % n for n in range(1, 7)]
NINE_SLICED = ["white", "btn_green", "btn_orange", "btn_blue", "btn_red", "btn_grey", "panel",
               "panel_header", "tile_level", "tile_level_locked", "progress_bg", "progress_fill",
               "topbar", "shop_tab_on", "shop_tab_off", "shop_cell", "shop_price", "shop_price_free",
               "shop_badge", "shop_balance"]
# Frames that are meant to run to their edges (backgrounds and 9-sliced pieces).
FULL_BLEED = set(NINE_SLICED) | {"bg_home", "bg_game", "switch_on", "switch_off", "skin_select", "tile_current"}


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
        return [pixpage.read(os.path.join(cls.get(), p)) for p in idx["pages"]]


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
            + ["toilet_man_%d" % i for i in pigs]
            + ["dog_%d_%d" % (i, n) for i in wolves for n in range(1, 8)],
            "SkinsUI": ["skin_%d" % i for i in wolves] + ["toilet_%d" % i for i in pigs],
            "UI": UI_NAMES,
        }
        for atlas, names in expected.items():
            frames = Output.index(atlas)["frames"]
            missing = [n for n in names if n not in frames]
            self.assertEqual(missing, [], atlas)

    def test_every_sprite_a_template_names_exists(self):
        # A frame a screen names but the atlas lacks draws as nothing, silently.
        assets = os.path.join(HERE, "..", "..", "assets")
        missing = []

        def walk(node, path):
            for c in node.get("components", []):
                if c.get("component") == "Image" and c.get("sprite"):
                    atlas = c.get("atlas", "UI").split("/")[-1]
                    if c["sprite"] not in Output.index(atlas)["frames"]:
                        missing.append("%s: %s/%s" % (os.path.relpath(path, assets), atlas, c["sprite"]))
            for child in node.get("children", []):
                walk(child, path)

        for folder, _, files in os.walk(assets):
            if os.path.basename(folder) == "Config":
                continue
            for name in files:
                if name.endswith(".json"):
                    path = os.path.join(folder, name)
                    with open(path) as fh:
                        node = json.load(fh)
                    if isinstance(node, dict):
                        walk(node, path)
        self.assertEqual(missing, [])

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
        houses = [px("toilet_man_%d" % i) for i in skin_ids("SkinConfigs_2.json")]
        self.assertEqual(len(set(houses)), len(houses), "every pig skin has its own house")
        dogs = [px("dog_1_%d" % n) for n in range(1, 8)]
        self.assertEqual(len(set(dogs)), 7, "every pose of the dog differs")
        firsts = [px("dog_%d_1" % i) for i in skin_ids("SkinConfigs.json")]
        self.assertEqual(len(set(firsts)), len(firsts), "every wolf skin has its own dog")

    def test_every_skin_has_its_own_portrait(self):
        idx, pages = Output.index("SkinsUI"), Output.pages("SkinsUI")
        frames = idx["frames"]
        for prefix, table in (("skin_", "SkinConfigs.json"), ("toilet_", "SkinConfigs_2.json")):
            ids = skin_ids(table)
            shots = [frame_pixels(pages[frames[prefix + str(i)]["page"]], frames[prefix + str(i)]) for i in ids]
            self.assertEqual(len(set(shots)), len(ids), prefix)

    def test_ground_texture_covers_the_board(self):
        w, h, px = pixpage.read_pixels(os.path.join(Output.get(), "Textures", "ground.pix"))
        self.assertEqual((w, h), (800, 1000))
        self.assertTrue((px[:, :, 3] == 255).all(), "the ground is opaque")


class PageGroupTest(unittest.TestCase):
    def test_a_skin_has_pages_of_its_own(self):
        idx = Output.index("SquareUI")
        frames, pages = idx["frames"], idx["pages"]
        for animal, table, extra in (("wolf", "SkinConfigs.json", []), ("pig", "SkinConfigs_2.json", ["toilet_man_%d"])):
            for i in skin_ids(table):
                with self.subTest(animal=animal, skin=i):
                    names = ["%s%s%d_%d" % (animal, k, i, n) for k in ("_", "run_") for n in range(1, 7)]
                    names += [e % i for e in extra]
                    own = {frames[n]["page"] for n in names}
                    self.assertEqual([pages[p] for p in own], ["SquareUI_%s_%d.pix" % (animal, i)])
                    others = sorted(n for n, f in frames.items() if f["page"] in own and n not in names)
                    self.assertEqual(others, [])

    def test_the_board_dogs_share_one_page_of_their_own(self):
        # A board shows many skins at once: one page for all dogs, nothing else on it.
        idx = Output.index("SquareUI")
        frames, pages = idx["frames"], idx["pages"]
        dogs = [n for n in frames if n.startswith("dog_")]
        self.assertEqual(len(dogs), 7 * len(skin_ids("SkinConfigs.json")))
        dogs += ["medal_1", "medal_2", "medal_3"]
        self.assertEqual({pages[frames[n]["page"]] for n in dogs}, {"SquareUI_dog.pix"})
        page = frames[dogs[0]]["page"]
        self.assertEqual(sorted(n for n, f in frames.items() if f["page"] == page), sorted(dogs))

    def test_groups_and_page_names(self):
        cases = [
            ("SquareUI", "wolf_12_3", "wolf_12"), ("SquareUI", "wolfrun_2_6", "wolf_2"),
            ("SquareUI", "pigrun_18_1", "pig_18"), ("SquareUI", "toilet_man_4", "pig_4"),
            ("SquareUI", "editor_wall", "editor"), ("SquareUI", "state_moving", "editor"),
            ("SquareUI", "dog_18_7", "dog"), ("SquareUI", "medal_2", "dog"), ("SquareUI", "grass_2", ""), ("SquareUI", "fire_ball", ""), ("UI", "bg_home", ""),
            ("SkinsUI", "skin_3", ""),
        ]
        for atlas, frame_name, group in cases:
            self.assertEqual(artgen.page_group(atlas, frame_name), group, frame_name)
        self.assertEqual(packer.page_files("SquareUI", "", 1), ["SquareUI.pix"])
        self.assertEqual(packer.page_files("SquareUI", "pig_3", 2), ["SquareUI_pig_3_0.pix", "SquareUI_pig_3_1.pix"])


class PixelPageTest(unittest.TestCase):
    def test_pages_hold_exactly_the_drawn_pixels(self):
        # Soft edges at every alpha: taking the alpha out and back must lose nothing.
        frames = []
        for i, (w, h) in enumerate([(40, 30), (17, 64), (64, 9)]):
            surf, ctx = new_surface(w, h)
            grad = cairo.LinearGradient(0, 0, w, h)
            grad.add_color_stop_rgba(0, 0.9, 0.2 + 0.2 * i, 0.1, 0.0)
            grad.add_color_stop_rgba(1, 0.1, 0.5, 0.95, 1.0)
            ctx.set_source(grad)
            ctx.paint()
            surf.flush()
            frames.append(Frame("g%d" % i, surf))
        out = tempfile.mkdtemp(prefix="artgen-test-")
        try:
            index = packer.write_atlas(frames, out, "Probe", 1, group_of=lambda n: "odd" if n == "g1" else "")
            self.assertEqual(index["pages"], ["Probe.pix", "Probe_odd.pix"])
            pages = [pixpage.read(os.path.join(out, p)) for p in index["pages"]]
            for f in frames:
                entry = index["frames"][f.name]
                got = frame_pixels(pages[entry["page"]], entry)
                want = frame_pixels(f.surface, {"x": 0, "y": 0, "w": f.w, "h": f.h})
                self.assertTrue(got == want, f.name)
            # A rerun with fewer groups leaves no stale page behind.
            packer.write_atlas(frames, out, "Probe", 1)
            self.assertEqual(sorted(n for n in os.listdir(out) if n.endswith(".pix")), ["Probe.pix"])
        finally:
            shutil.rmtree(out, ignore_errors=True)

    def test_broken_pages_are_refused(self):
        out = tempfile.mkdtemp(prefix="artgen-test-")
        try:
            path = os.path.join(out, "p.pix")
            pixpage.write(path, new_surface(4, 4)[0])
            with open(path, "rb") as fh:
                good = fh.read()
            for label, data in (("empty", b""), ("other magic", b"XPIX" + good[4:]), ("version 2", good[:4] + b"\x02" + good[5:]),
                                ("cut", good[:-6])):
                with self.subTest(label):
                    with open(path, "wb") as fh:
                        fh.write(data)
                    with self.assertRaises(Exception):
                        pixpage.read_pixels(path)
        finally:
            shutil.rmtree(out, ignore_errors=True)


class DeterminismTest(unittest.TestCase):
    def test_two_runs_write_the_same_bytes(self):
        other = tempfile.mkdtemp(prefix="artgen-test-")
        try:
            artgen.build(CONFIG, other, log=lambda *_: None)
            first, second = os.path.dirname(Output.get()), other   # the atlases and the icons
            names = sorted(os.path.relpath(os.path.join(d, f), first)
                           for d, _, fs in os.walk(first) for f in fs)
            self.assertEqual(names, sorted(os.path.relpath(os.path.join(d, f), second)
                                           for d, _, fs in os.walk(second) for f in fs))
            for n in names:
                with open(os.path.join(first, n), "rb") as a, open(os.path.join(second, n), "rb") as b:
                    self.assertTrue(a.read() == b.read(), n)
        finally:
            shutil.rmtree(other, ignore_errors=True)


class IconsTest(unittest.TestCase):
    def test_every_hicolor_size_and_the_svg(self):
        root = os.path.join(os.path.dirname(Output.get()), "icons", "hicolor")
        for size in (16, 22, 24, 32, 48, 64, 128, 256, 512):
            png = os.path.join(root, "%dx%d" % (size, size), "apps", "io.github.vorpane.Vorpane.png")
            img = cairo.ImageSurface.create_from_png(png)
            self.assertEqual((img.get_width(), img.get_height()), (size, size), png)
            # rounded corners stay clear, the middle is drawn
            self.assertEqual(alpha_at(img, 0, 0), 0, png)
            self.assertEqual(alpha_at(img, size // 2, size // 2), 255, png)
        import xml.etree.ElementTree as ET
        svg = ET.parse(os.path.join(root, "scalable", "apps", "io.github.vorpane.Vorpane.svg")).getroot()
        self.assertTrue(svg.tag.endswith("svg"))
        self.assertGreater(len(list(svg.iter())), 20)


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
        pages = packer.pack(self._frames([(1000, 1000)] * 5), power_of_two=True)
        self.assertEqual(len(pages), 2)
        self.assertEqual(sum(len(items) for _, _, items in pages), 5)
        with self.assertRaises(ValueError):
            packer.pack(self._frames([(2100, 10)]))
        with self.assertRaises(ValueError):
            packer.pack(self._frames([(10, 10)]) + [Frame("f0", new_surface(4, 4)[0])])


if __name__ == "__main__":
    unittest.main()
