#!/usr/bin/env python3
"""Writes the placeholder assets of the run's heads-up display and its parallax background under
Resources/ui/ (the energy ring's and the ice shots' skeletal effects are make_skeletons.py's).

Run from anywhere; it rewrites every file it owns and leaves all others alone.

image/number/01.png, 08.png          the score digits (31 x 48) and the distance-mark digits (21 x 32)
bg/<stratum>_<theme>.png             the background strata that data/level.csv names: far 1400 x 720,
                                     centre 1600 x 360, near 2048 x 200
bg/center_cave.tmx, near_snow.tmx    the two strata that level.csv gives as tiled maps (64 px tiles,
                                     1600 x 384 and 2048 x 192), with their tile sheet bg/bg_tiles.png

The writers are the loading scene's and the runner's (make_boot_assets.py, make_runner_assets.py).
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_boot_assets as boot  # noqa: E402
import make_runner_assets as runner  # noqa: E402

write = boot.write

# theme -> sky colour, hill colour, ground-detail colour
THEMES = {
    "forest": ((120, 180, 230), (60, 130, 70), (40, 90, 40)),
    "bonus": ((250, 200, 120), (220, 120, 90), (160, 80, 60)),
    "snow": ((190, 210, 235), (235, 240, 250), (170, 190, 210)),
    "cave": ((40, 35, 50), (80, 70, 90), (60, 50, 45)),
}

# stratum -> (width, height); every copy is wider than the screen, so two cover it while scrolling.
STRATA = {"far": (1400, 720), "center": (1600, 360), "near": (2048, 200)}
# The strata level.csv names as tiled maps: (stratum, theme) -> columns, rows of 64 px tiles.
TILED = {("center", "cave"): (25, 6), ("near", "snow"): (32, 3)}
TILE = 64


def stratum_picture(stratum, theme):
    width, height = STRATA[stratum]
    sky, hill, detail = THEMES[theme]
    if stratum == "far":
        # Sky over a band of distant hills; the band's top rises and falls twice over the copy, so
        # the copies join without a seam.
        def pixel(x, y):
            row = height - 1 - y
            crest = 180 + 60 * (1 + ((2 * x * 4 // width) % 4 in (1, 2)))
            return (*(hill if row < crest else sky), 255)
    else:
        opaque = 255 if stratum == "near" else 230

        def pixel(x, y):
            row = height - 1 - y
            crest = height * 2 // 3 if (x // 200) % 2 == 0 else height // 2
            if row >= crest:
                return (0, 0, 0, 0)
            return (*(detail if (x // 40 + row // 40) % 2 else hill), opaque)
    return boot.png(width, height, pixel)


def tile_sheet():
    """Three 64 px tiles: sky (clear), hill top, hill body."""
    def pixel(x, y):
        kind = x // TILE
        if kind == 0:
            return (0, 0, 0, 0)
        edge = x % TILE in (0, TILE - 1) or y in (0, TILE - 1)
        colour = (120, 110, 130) if kind == 1 else (90, 80, 100)
        return (*(tuple(c // 2 for c in colour) if edge else colour), 255)
    return boot.png(3 * TILE, TILE, pixel)


def stratum_tmx(columns, rows):
    cells = []
    for r in range(rows):
        for c in range(columns):
            top = rows - 1 - (1 if (c // 4) % 2 else 0)  # a hill line one tile higher every other 4 columns
            cells.append("0" if r < top else ("2" if r == top else "3"))
    data = ",".join(cells)
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<map version="1.0" orientation="orthogonal" width="{columns}" height="{rows}" '
            f'tilewidth="{TILE}" tileheight="{TILE}">\n'
            f' <tileset firstgid="1" name="bg" tilewidth="{TILE}" tileheight="{TILE}">\n'
            f'  <image source="bg_tiles.png" width="{3 * TILE}" height="{TILE}"/>\n'
            f' </tileset>\n'
            f' <layer name="back" width="{columns}" height="{rows}">\n'
            f'  <data encoding="csv">{data}</data>\n'
            f' </layer>\n'
            f'</map>\n')


def main():
    write("image/number/01.png", runner.digit_sheet(31, 48, (255, 255, 255)))
    write("image/number/08.png", runner.digit_sheet(21, 32, (255, 240, 200)))

    write("bg/bg_tiles.png", tile_sheet())
    for theme in THEMES:
        for stratum in STRATA:
            if (stratum, theme) in TILED:
                write(f"bg/{stratum}_{theme}.tmx", stratum_tmx(*TILED[(stratum, theme)]))
            else:
                write(f"bg/{stratum}_{theme}.png", stratum_picture(stratum, theme))


if __name__ == "__main__":
    main()
