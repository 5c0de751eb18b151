#!/usr/bin/env python3
"""Writes the placeholder assets of the runner, the run's controls and its effects under Resources/ui/.

Run from anywhere; it rewrites every file it owns and leaves all others alone.

particle/*.plist, particle.png       the run's particle definitions
run/ui_run.plist, ui_run.png         the run's sprite sheet: the frames the loading scene's version had,
                                     plus every frame the runner, the controls and the HUD name
image/number/*.png                   the bitmap digit sheets and plus signs of the counts and scores

and the runner tests' fixture segments under tests/play/fixtures/map/ (runner_*.tmx): 64 x 64 tiles,
40 x 12 segments, ground rows 9-11 (top edge at y 192) unless a fixture says otherwise.

The PNG and sheet writers are the loading scene's (make_boot_assets.py); the skeletal figures are
make_skeletons.py's.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import art  # noqa: E402
import make_boot_assets as boot  # noqa: E402

ROOT = boot.ROOT
write = boot.write

# --- particles -----------------------------------------------------------------------------------------

# name -> (maxParticles, duration (-1: until stopped), lifespan, lifespan variance, emitter keys): each
# effect moves and fades its own way, drawn from the white disc particle.png tinted by its colours.
PARTICLES = {
    # The snow storm: flakes falling across the screen until the storm stops.
    "bigsnow": (200, -1, 3.0, 0.5, {"angle": 250, "angleVariance": 15, "speed": 160, "speedVariance": 40,
                                    "sourcePositionVariancex": 700, "startParticleSize": 10,
                                    "startParticleSizeVariance": 4, "finishParticleSize": 6,
                                    "startColor": (1, 1, 1, 0.9), "finishColor": (0.85, 0.9, 1, 0.3)}),
    # The dash's speed lines: streaks blown back while the dash lasts.
    "dash": (80, -1, 0.6, 0.1, {"angle": 180, "angleVariance": 4, "speed": 900, "speedVariance": 200,
                                "sourcePositionVariancey": 120, "startParticleSize": 14, "finishParticleSize": 4,
                                "startColor": (0.6, 0.9, 1, 0.9), "finishColor": (0.3, 0.6, 1, 0)}),
    # A coin taken: a short golden spark bursting outwards.
    "takecoin": (12, 0.1, 0.4, 0.1, {"angle": 90, "angleVariance": 180, "speed": 160, "speedVariance": 40,
                                     "startParticleSize": 14, "finishParticleSize": 2,
                                     "startColor": (1, 0.9, 0.3, 1), "finishColor": (1, 0.7, 0.1, 0)}),
    # A big ice shot's trail: pale crystals left behind while the shot flies.
    "bigice": (60, -1, 0.5, 0.1, {"angle": 180, "angleVariance": 20, "speed": 60, "speedVariance": 20,
                                  "startParticleSize": 16, "finishParticleSize": 4,
                                  "startColor": (0.7, 0.9, 1, 1), "finishColor": (0.4, 0.7, 1, 0)}),
    # The dash's start and end burst: a ring thrown out in every direction.
    "dashboom": (40, 0.2, 0.5, 0.1, {"angle": 0, "angleVariance": 180, "speed": 320, "speedVariance": 60,
                                     "startParticleSize": 24, "finishParticleSize": 6,
                                     "startColor": (1, 1, 0.8, 1), "finishColor": (1, 0.5, 0.2, 0)}),
    # A flying monster's trail: feathers drifting down while it lives.
    "feather": (20, -1, 0.8, 0.2, {"angle": 270, "angleVariance": 40, "speed": 40, "gravityy": -60,
                                   "startParticleSize": 12, "finishParticleSize": 8, "rotationEnd": 180,
                                   "startColor": (1, 1, 1, 1), "finishColor": (0.9, 0.9, 0.9, 0)}),
    # A bat's trail: dark smoke rising while it lives.
    "dark": (20, -1, 0.8, 0.2, {"angle": 90, "angleVariance": 30, "speed": 30, "startParticleSize": 16,
                                "finishParticleSize": 28, "startColor": (0.25, 0.1, 0.35, 0.8),
                                "finishColor": (0.1, 0.05, 0.15, 0)}),
}


def particle_plist(max_particles, duration, life, life_var, keys):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', '<dict>']
    numbers = [("maxParticles", max_particles), ("duration", duration), ("particleLifespan", life),
               ("particleLifespanVariance", life_var), ("emitterType", 0)]
    for key, value in keys.items():
        if isinstance(value, tuple):
            prefix = "startColor" if key == "startColor" else "finishColor"
            numbers += [(prefix + channel, v) for channel, v in zip(("Red", "Green", "Blue", "Alpha"), value)]
        else:
            numbers.append((key, value))
    for key, value in numbers:
        lines += [f'    <key>{key}</key>', f'    <real>{value}</real>']
    lines += ['    <key>textureFileName</key>', '    <string>particle.png</string>', '</dict>', '</plist>', '']
    return "\n".join(lines)


# --- the run's sprite sheet ------------------------------------------------------------------------------

RUN_FRAMES = [
    # controls
    ("ui_run_jump.png", 160, 160), ("ui_run_roll.png", 160, 160),
    ("ui_run_pause_normal.png", 80, 80), ("ui_run_pause_down.png", 80, 80),
    ("image/ico/attack.png", 80, 80), ("image/ico/defense.png", 80, 80), ("image/ico/dash.png", 80, 80),
    # HUD
    ("ui_run_blood_slot.png", 300, 30), ("ui_run_blood_bar.png", 290, 20),
    ("ui_run_energy_back.png", 120, 120), ("ui_run_energy_ring.png", 120, 120), ("ui_run_skill_back.png", 100, 100),
    ("ui_run_disatanceback.png", 260, 60), ("ui_run_disatancem.png", 30, 40),
    ("ui_run_incentive_slot.png", 100, 100), ("ui_run_incentive_bar.png", 96, 96),
    ("ui_run_incentive_mark.png", 40, 40), ("ui_run_roleinfoback.png", 300, 120),
    ("ui_run_speedup.png", 400, 100), ("ui_run_huode.png", 200, 60),
    ("ui_run_datijuandi.png", 200, 80), ("ui_run_datijuqn.png", 200, 80),
    # world objects named by the tables
    ("ui_run_coin_01.png", 40, 40), ("ui_run_coin_02.png", 60, 60),
] + [(f"prop_{code}.png", 60, 60) for code in range(1001, 1010)] \
  + [(f"prop_paper_{n}.png", 60, 60) for n in (1, 2, 3)] \
  + [(f"skill_{code}.png", 80, 80) for code in range(1001, 1005)]

def write_run_sheet():
    sizes = list(boot.SHEETS["run/ui_run"])  # the loading scene's frames stay, first
    known = {name for name, _, _ in sizes}
    sizes += [frame for frame in RUN_FRAMES if frame[0] not in known]
    frames = boot.pack_row(sizes)
    text, width, height = boot.plist_sheet("ui_run.png", frames)
    write("run/ui_run.plist", text)
    write("run/ui_run.png", art.sheet_png(frames, width, height))


# --- digits ---------------------------------------------------------------------------------------------

def digit_sheet(cell_w, cell_h, colour):
    """Ten cells "0".."9": the game font's digits, outlined."""
    return art.glyph_strip(cell_w, cell_h, colour)


def plus_sign(size, colour):
    def pixel(x, y):
        c = size // 2
        inside = (abs(x - c) < size // 8 and 4 <= y < size - 4) or (abs(y - c) < size // 8 and 4 <= x < size - 4)
        return (*colour, 255) if inside else (0, 0, 0, 0)
    return boot.png(size, size, pixel)


# --- test fixtures -----------------------------------------------------------------------------------

FIXTURES = os.path.join(HERE, "..", "..", "tests", "play", "fixtures", "map")
COLUMNS, ROWS, TILE = 40, 12, 64
PLATFORM, FLOOR = 1, 2


def segment_tmx(grid):
    """A segment whose "ground" layer is grid[row][column] (row 0 at the top); no "sprite" group."""
    data = ",\n".join(",".join(str(g) for g in row) for row in grid)
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<map version="1.0" orientation="orthogonal" renderorder="right-down" width="{COLUMNS}" '
            f'height="{ROWS}" tilewidth="{TILE}" tileheight="{TILE}">\n'
            f' <tileset firstgid="1" name="ground" tilewidth="{TILE}" tileheight="{TILE}" tilecount="2" columns="2">\n'
            f'  <image source="tiles.png" width="{2 * TILE}" height="{TILE}"/>\n'
            f'  <tile id="0"><properties><property name="type" value="platform"/></properties></tile>\n'
            f'  <tile id="1"><properties><property name="type" value="floor"/></properties></tile>\n'
            f' </tileset>\n'
            f' <layer name="ground" width="{COLUMNS}" height="{ROWS}">\n  <data encoding="csv">\n{data}\n</data>\n'
            f' </layer>\n</map>\n')


def grid_with(rows_and_columns):
    """rows_and_columns: {row: (first column, last column, gid)}; ground rows 9-11 everywhere."""
    grid = [[0] * COLUMNS for _ in range(ROWS)]
    for row in (9, 10, 11):
        grid[row] = [PLATFORM] * COLUMNS
    for row, spans in rows_and_columns.items():
        for first, last, gid in spans:
            for column in range(first, last + 1):
                grid[row][column] = gid
    return grid


def write_fixtures():
    os.makedirs(FIXTURES, exist_ok=True)
    fixtures = {
        # plain ground
        "runner_flat": grid_with({}),
        # a one-way platform in row 6 (top edge y 384) over columns 5-37 (from x 320, so the first
        # runner, falling from the sky at x 0, lands on the ground below it)
        "runner_ledge": grid_with({6: [(5, 37, PLATFORM)]}),
        # platforms in rows 3 (top edge y 576) and 6 (top edge y 384) over columns 5-37
        "runner_rows": grid_with({3: [(5, 37, PLATFORM)], 6: [(5, 37, PLATFORM)]}),
        # a pit over columns 10-14 (x 640 to 960) and a "floor" bridge over columns 20-24
        "runner_pit": grid_with({r: [(10, 14, 0), (20, 24, FLOOR)] for r in (9, 10, 11)}),
    }
    for name, grid in fixtures.items():
        with open(os.path.join(FIXTURES, name + ".tmx"), "w", encoding="utf-8", newline="") as f:
            f.write(segment_tmx(grid))


def main():
    write_fixtures()
    for name, definition in PARTICLES.items():
        write(f"particle/{name}.plist", particle_plist(*definition))
    write("particle/particle.png", boot.disc(32, (255, 255, 255)))

    write_run_sheet()

    write("image/number/00.png", digit_sheet(24, 32, (255, 255, 255)))
    # distance, countdown, balance and price digits of the pause and relay scenes
    write("image/number/02.png", digit_sheet(24, 40, (255, 255, 255)))
    write("image/number/03.png", digit_sheet(42, 71, (255, 230, 90)))
    write("image/number/04.png", digit_sheet(14, 23, (255, 255, 255)))
    write("image/number/05.png", digit_sheet(14, 23, (255, 230, 90)))
    write("image/number/06.png", digit_sheet(26, 40, (255, 230, 90)))
    write("image/number/07.png", digit_sheet(26, 40, (255, 120, 60)))
    write("image/number/add.png", plus_sign(40, (255, 230, 90)))
    write("image/number/add2.png", plus_sign(40, (255, 120, 60)))


if __name__ == "__main__":
    main()
