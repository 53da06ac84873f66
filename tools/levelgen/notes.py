#!/usr/bin/python3
"""Rewrites docs/levels.md: every level's idea (from the plan) with the
checker's figures. Run after changing levels: tools/levelgen/notes.py"""
import json, os, re, subprocess

root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
plan = {e["id"]: e for e in json.load(open(os.path.join(root, "tools/levelgen/plan.json")))}
out = subprocess.run([os.path.join(root, "build/tools/vorpane-levelcheck"), "--bands"], capture_output=True, text=True)
if out.returncode != 0:
    raise SystemExit(out.stdout + out.stderr)
rows, bands = [], []
for line in out.stdout.splitlines():
    m = re.match(r"level +(\d+) +(\d) lines? +ok +random-win +([\d.]+) %", line)
    if m:
        i = int(m.group(1))
        e = plan.get(i, {})
        kinds = e.get("kinds", "")
        rows.append(f"| {i} | {e.get('idea', '')} | {e.get('ground', 'hand-made')} | {kinds} | {m.group(2)} | {m.group(3)} % |")
    m = re.match(r" +levels +(\d+)- *(\d+) +mean +([\d.]+) % +median +([\d.]+) %", line)
    if m:
        bands.append(f"| {m.group(1)}-{m.group(2)} | {m.group(3)} % | {m.group(4)} % |")
head = """# Level notes

Designer's notes for the level set: what each level is about, how many lines it
allows and how forgiving it is. This page is written by `tools/levelgen/notes.py`
from the plan (`tools/levelgen/plan.json`) and the checker's figures; how the
levels are made and checked is in [level-tools.md](level-tools.md).

**Random-win share** is the share of 3000 attempts with random lines that win
(`vorpane-levelcheck`, seed 1): each line is either a long stroke across the
screen through a random point of the board at a random angle, or a segment
between two random points, always between the top bar and the buttons; lines
that are refused or cut nothing are drawn again (40 tries a line), as a player
would. It is a rough guide: players aim, random lines do not, so 0.2 % is not
unplayable, but it compares levels well.

The set rises from one line (1-7, 13-14, 17, 19, 25) to two (from 8), three
(from 51, a tutorial) and four (from 75). Ideas arrive one at a time: corridors
(3), grass (5), one kind (13), several pieces (25), concave ground (40, a
tutorial), drift over three lines (51, a tutorial), then combinations, with a
breather closing most runs of twelve (32, 60, 72, 84, 96, 108). Tutorial levels
(1, 40, 51) show their solution dots and a hand tracing the first line.

Wolves and grass alone, or pigs and grass alone, never make a level: the uncut
board must lose, and a pig whose piece has no grass can never gain one by
cutting, so grass always comes with wolves and pigs together.
"""
with open(os.path.join(root, "docs/levels.md"), "w") as f:
    f.write(head)
    f.write("\n## The curve\n\n| Levels | Mean random-win share | Median |\n|---|---:|---:|\n" + "\n".join(bands) + "\n")
    f.write("\n## Every level\n\n| Level | Idea | Ground | Kinds | Lines | Random-win share |\n|---:|---|---|---|---:|---:|\n")
    f.write("\n".join(rows) + "\n")
