#!/usr/bin/env python3
"""Writes the sample map segments and coin patterns under Resources/ui/map/.

Run from anywhere; it rewrites every file it owns and leaves all others alone.

Every segment is 40 x 12 tiles of 64 x 64 px (2560 x 768). Ground rows 9 to 11 are one-way "platform"
tiles, so the ground's top edge is y 192 and a runner stands at y 175. Tile 1 is "platform", tile 2
"floor" (solid only while the floor effect shows it), tile 3 has no "type" (scenery).

Object coordinates below are written the way the game reads them: "x" from the segment's left edge and
"y" the object's bottom edge, y up. The TMX file stores the top edge measured down from the map's top,
so the writer converts: y_file = 768 - y - height.
"""
import os
import struct
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Resources", "ui", "map"))

TILE = 64
COLS = 40
ROWS = 12
H = ROWS * TILE
PLATFORM, FLOOR, SCENERY = 1, 2, 3
GROUND_TOP = 192


def write(rel, text):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def png(width, height, pixel):
    """A plain RGBA PNG; pixel(x, y) gives (r, g, b, a)."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def tile_pixel(x, y):
    kind = x // TILE
    edge = x % TILE in (0, TILE - 1) or y in (0, TILE - 1)
    colours = [(110, 80, 50), (90, 160, 220), (60, 140, 60)]  # platform, floor, scenery
    r, g, b = colours[kind]
    if edge:
        r, g, b = r // 2, g // 2, b // 2
    return (r, g, b, 255)


TILESET = ('<tileset firstgid="1" name="ground" tilewidth="64" tileheight="64" tilecount="3" columns="3">\n'
           '  <image source="tiles.png" width="192" height="64"/>\n'
           '  <tile id="0"><properties><property name="type" value="platform"/></properties></tile>\n'
           '  <tile id="1"><properties><property name="type" value="floor"/></properties></tile>\n'
           '  <tile id="2"><properties><property name="name" value="scenery"/></properties></tile>\n'
           ' </tileset>\n')


class Segment:
    def __init__(self, name, ground=True, sprite=True):
        self.name = name
        self.cells = [[0] * COLS for _ in range(ROWS)]
        self.objects = []
        self.has_ground = ground
        self.sprite = sprite
        if ground:
            self.fill(9, 11, 0, COLS - 1, PLATFORM)

    def fill(self, row0, row1, col0, col1, gid):
        for r in range(row0, row1 + 1):
            for c in range(col0, col1 + 1):
                self.cells[r][c] = gid
        return self

    def pit(self, col0, col1):
        return self.fill(9, 11, col0, col1, 0)

    def bridged_pit(self, col0, col1):
        self.pit(col0, col1)
        return self.fill(9, 9, col0, col1, FLOOR)

    def platform(self, row, col0, col1):
        return self.fill(row, row, col0, col1, PLATFORM)

    def obj(self, kind, x, y, w, h, **props):
        self.objects.append((kind, x, y, w, h, props))
        return self

    def coin(self, x, y=GROUND_TOP + 20, code=None):
        props = {} if code is None else {"code": code}
        return self.obj("coin", x, y, 40, 40, **props)

    def coin_line(self, x0, count, step=60, y=GROUND_TOP + 20):
        for i in range(count):
            self.coin(x0 + i * step, y)
        return self

    def pattern(self, x, pattern_id, y=GROUND_TOP + 60, w=80, h=60):
        props = {} if pattern_id is None else {"id": pattern_id}
        return self.obj("coins", x, y, w, h, **props)

    def obstacle(self, x, code, w=64, h=64, y=GROUND_TOP):
        props = {} if code is None else {"code": code}
        return self.obj("obstacle", x, y, w, h, **props)

    def monster(self, x, code, y=GROUND_TOP + 100, w=64, h=64):
        return self.obj("monster", x, y, w, h, code=code)

    def prop(self, x, code, y=GROUND_TOP + 20, w=60, h=60):
        return self.obj("prop", x, y, w, h, code=code)

    def xml(self):
        out = ['<?xml version="1.0" encoding="UTF-8"?>\n',
               f'<map version="1.2" orientation="orthogonal" renderorder="right-down" width="{COLS}" '
               f'height="{ROWS}" tilewidth="{TILE}" tileheight="{TILE}">\n', " ", TILESET]
        if self.has_ground:
            rows = [",".join(str(g) for g in row) for row in self.cells]
            out.append(f' <layer name="ground" width="{COLS}" height="{ROWS}">\n  <data encoding="csv">\n')
            out.append(",\n".join(rows) + "\n  </data>\n </layer>\n")
        else:
            rows = [",".join("0" for _ in range(COLS)) for _ in range(ROWS)]
            out.append(f' <layer name="scenery" width="{COLS}" height="{ROWS}">\n  <data encoding="csv">\n')
            out.append(",\n".join(rows) + "\n  </data>\n </layer>\n")
        if self.sprite:
            out.append(' <objectgroup name="sprite">\n')
            for kind, x, y, w, h, props in self.objects:
                y_file = H - y - h
                line = f'  <object name="{kind}" x="{x}" y="{y_file}" width="{w}" height="{h}"'
                if props:
                    out.append(line + ">\n   <properties>\n")
                    for k, v in props.items():
                        out.append(f'    <property name="{k}" value="{v}"/>\n')
                    out.append("   </properties>\n  </object>\n")
                else:
                    out.append(line + "/>\n")
            out.append(" </objectgroup>\n")
        out.append("</map>\n")
        return "".join(out)


def pattern_xml(coins, extra=(), group=True):
    """A coin pattern on a 4 x 4 map of 64 px tiles; coins as (x, y bottom, w, h, code or None)."""
    height = 4 * 64
    out = ['<?xml version="1.0" encoding="UTF-8"?>\n',
           '<map version="1.2" orientation="orthogonal" width="4" height="4" tilewidth="64" tileheight="64">\n']
    if group:
        out.append(' <objectgroup name="sprite">\n')
        for name, x, y, w, h, code in list(coins) + list(extra):
            y_file = height - y - h
            line = f'  <object name="{name}" x="{x}" y="{y_file}" width="{w}" height="{h}"'
            if code is None:
                out.append(line + "/>\n")
            else:
                out.append(line + f'>\n   <properties><property name="code" value="{code}"/></properties>\n  </object>\n')
        out.append(" </objectgroup>\n")
    out.append("</map>\n")
    return "".join(out)


def dense_segment(name):
    """64 coins, three coin patterns of each of two kinds, five obstacles, three monsters, two props."""
    dense = Segment(name).platform(6, 4, 34)
    for i in range(32):
        dense.coin(80 + 75 * i, GROUND_TOP + 20)
        dense.coin(80 + 75 * i, 384 + 20)
    for x in (500, 1300, 1900):
        dense.pattern(x, "p_tri", 300).pattern(x + 120, "p_line", 450)
    for x in (700, 1100, 1700, 2100, 2400):
        dense.obstacle(x, 4001, 70, 70)
    for x in (900, 1500, 2300):
        dense.monster(x, 3001, 300)
    dense.prop(1200, 1005, 430).prop(2000, 1006, 430)
    return dense


def segments():
    s = {}

    # --- level 1201 (forest): start, a1|a2, b1, end1, end2 -------------------------------------
    # The start segment's objects never spawn. Its "floor" ledge (row 6, columns 3 to 14) lies in the
    # columns decided at a run's first frame: hidden in the process's first run, left shown in later ones.
    s["forest_start"] = (Segment("forest_start").fill(6, 6, 3, 14, FLOOR)
                         .coin(600).obstacle(1000, 4001).monster(1400, 3001))
    # Spawn order and budget: five coins then an obstacle; coins with code 2, without code, with an
    # unknown code; two objects at one x (file order kept); an unknown kind; an obstacle without code.
    a1 = Segment("forest_a1").pit(26, 29)
    for i in range(5):
        a1.coin(100 + 40 * i)
    a1.obstacle(300, 4001, 70, 70)
    a1.coin(500, code=2).coin(560).coin(620, code=99)
    a1.coin(900, GROUND_TOP + 20, code=2).coin(900, GROUND_TOP + 120)
    a1.obj("decor", 1000, GROUND_TOP, 64, 64)
    a1.obstacle(1100, None)
    a1.monster(1500, 3003, GROUND_TOP)
    a1.coin_line(2100, 5)
    s["forest_a1"] = a1
    # Coin patterns (one missing, one without id) and the four monster kinds.
    a2 = Segment("forest_a2").platform(6, 18, 24).pit(30, 33)
    a2.pattern(300, "p_tri").pattern(500, "p_missing").pattern(700, None).pattern(800, "p_mixed")
    a2.monster(1000, 3001, 300).monster(1300, 3002, 384).monster(1800, 3003, GROUND_TOP).monster(2000, 3999)
    s["forest_a2"] = a2
    # A platform row (top edge 384), a plain pit, a floor-bridged pit, scenery tiles, the obstacle kinds
    # and the world props.
    b1 = (Segment("forest_b1").platform(6, 8, 14).pit(18, 21).bridged_pit(26, 31).fill(8, 8, 2, 4, SCENERY))
    b1.obstacle(400, 4001, 70, 70).obstacle(1500, 4002, 80, 60).obstacle(2200, 4003, 120, 40)
    b1.obstacle(2400, 4004, 60, 50)
    for i, code in enumerate([1001, 1003, 1004, 1005, 1006, 1008, 1009]):
        b1.prop(600 + 70 * i, code, GROUND_TOP + 230)
    s["forest_b1"] = b1
    s["forest_end1"] = (Segment("forest_end1").prop(600, 1002).prop(900, 1026).prop(1200, 1007)
                        .monster(1600, 3001, 300).monster(1900, 3004, 320).coin_line(2200, 5))
    s["forest_end2"] = Segment("forest_end2", sprite=False)

    # --- level 1202 (snow) ----------------------------------------------------------------------
    s["snow_start"] = Segment("snow_start").coin_line(800, 6)
    s["snow_a1"] = Segment("snow_a1").pit(14, 17).platform(6, 22, 28).coin_line(1400, 6, 60, 400).obstacle(2000, 4002, 80, 60)
    s["snow_b1"] = Segment("snow_b1").pit(10, 13).pit(28, 31).pattern(1000, "p_line").obstacle(1500, 4001, 70, 70)
    # The densest segment: the benchmark's world.
    s["snow_b2"] = dense_segment("snow_b2").pit(12, 15).pit(24, 27)
    s["snow_end1"] = Segment("snow_end1").coin_line(600, 8).prop(1500, 1002)
    s["snow_end2"] = Segment("snow_end2").coin_line(400, 4)

    # --- level 1401 (cave, stage 2 and up) ---------------------------------------------------------
    s["cave_start"] = Segment("cave_start").coin_line(900, 5)
    s["cave_a1"] = Segment("cave_a1").pit(8, 11).pit(22, 25).platform(6, 14, 19).obstacle(1700, 4004, 60, 50)
    s["cave_b1"] = Segment("cave_b1").bridged_pit(12, 17).coin_line(1400, 6).monster(2200, 3002, 300)
    s["cave_b2"] = Segment("cave_b2").pit(18, 21).pattern(600, "p_tri").obstacle(2000, 4002, 80, 60)
    s["cave_end1"] = Segment("cave_end1").coin_line(500, 10)
    s["cave_end2"] = Segment("cave_end2").coin_line(300, 4)

    # --- bonus stages: low ground for the rival, targets, coins -------------------------------------
    s["bonus_start"] = Segment("bonus_start").coin_line(900, 6)
    s["bonus_a1"] = Segment("bonus_a1").coin_line(200, 20, 100).monster(1600, 3001, 300)
    s["bonus_a2"] = Segment("bonus_a2").pattern(400, "p_tri").pattern(1200, "p_line").monster(1800, 3004, 320)
    s["bonus_b1"] = Segment("bonus_b1").coin_line(300, 15, 120).obstacle(1900, 4001, 70, 70)
    s["bonus_end1"] = Segment("bonus_end1").coin_line(400, 10, 150)
    s["bonus_end2"] = Segment("bonus_end2").coin_line(300, 6, 150)
    s["guide_bonus_start"] = Segment("guide_bonus_start").coin_line(900, 6)
    s["guide_bonus_1"] = Segment("guide_bonus_1").coin_line(200, 16, 120)

    # --- the tutorial run (level 1101): tutorial props drive the steps in order ----------------------
    # After each guided move (steps 1, 2, 3, 5) the controls are off until a step-4 prop, so a player
    # who touches only the spotlights meets no hazard but the one the move clears and, once, the pit
    # behind the step-4 prop that hands the controls back: that death opens the tutorial's relay,
    # whose first card (of five) the relay's spotlight covers. A runner touches a prop 20 px before
    # the prop's x; a jump from the ground carries it 270 px, landing 200 px past a 2-tile pit that it
    # leaves 80 px before. A relayed runner drops about 450 px past the pit's left edge and lands
    # some 230 px further on, so the props after the pit stand beyond 700 px from it.
    s["guide_start"] = Segment("guide_start").coin_line(1000, 5)
    # Step props stand 720 px tall so the runner meets them at any height.
    g1 = Segment("guide_1").pit(16, 17)
    g1.prop(300, 1010, 0, 80, 720).prop(964, 1011, 0, 80, 720).prop(1900, 1012, 0, 80, 720)
    g1.coin_line(1300, 4)
    s["guide_1"] = g1
    g2 = Segment("guide_2").pit(16, 19)
    g2.prop(300, 1013, 0, 80, 720).prop(700, 1014, 0, 80, 720).prop(1900, 1021, 0, 80, 720)
    g2.prop(2200, 1015, 0, 80, 720).coin_line(1400, 5)
    s["guide_2"] = g2
    # The pointers (steps 7 to 10) and the end (step 6) lie in the last chain segment: the switch to the
    # bonus stage replaces the world 1.5 s after the camera enters guide_end1.
    g3 = Segment("guide_3")
    for i, code in enumerate([1017, 1018, 1019, 1020]):
        g3.prop(300 + 400 * i, code, 0, 80, 720)
    g3.prop(2100, 1016, 0, 80, 720)
    s["guide_3"] = g3
    s["guide_end1"] = Segment("guide_end1").coin_line(400, 6)
    s["guide_end2"] = Segment("guide_end2").coin_line(500, 6)

    # --- test-only segments (not in any level) --------------------------------------------------
    s["test_noground"] = Segment("test_noground", ground=False).coin(300)
    s["test_emptysprite"] = Segment("test_emptysprite")
    # One object of each "y" rule case: a coin whose bottom edge is 175 (file y 553).
    s["test_objecty"] = Segment("test_objecty").coin(640, 175).obstacle(1200, 4001, 64, 64, 175)
    # The densest segment without its pits: the benchmark's world where a runner keeps running.
    s["test_dense"] = dense_segment("test_dense")
    # Two partner props 400 px apart (relay distance).
    s["test_partners"] = Segment("test_partners").prop(1000, 1002).prop(1400, 1002)
    return s


def patterns():
    return {
        "p_tri": pattern_xml([("coin", 100, 50, 20, 20, None), ("coin", 160, 50, 20, 20, None),
                              ("coin", 130, 90, 20, 20, None)]),
        "p_line": pattern_xml([("coin", 20 + 50 * i, 10, 40, 40, None) for i in range(5)]),
        "p_mixed": pattern_xml([("coin", 10, 10, 40, 40, 2), ("coin", 70, 30, 40, 40, None)],
                               extra=[("star", 0, 0, 10, 10, None)]),
        "p_nogroup": pattern_xml([], group=False),
    }


def main():
    write_bytes = os.path.join(ROOT, "tiles.png")
    os.makedirs(ROOT, exist_ok=True)
    with open(write_bytes, "wb") as f:
        f.write(png(3 * TILE, TILE, tile_pixel))
    for name, seg in segments().items():
        write(name + ".tmx", seg.xml())
    for name, text in patterns().items():
        write("coins/" + name + ".tmx", text)


if __name__ == "__main__":
    main()
