#!/usr/bin/env python3
"""Writes every skeletal figure of the sample assets under Resources/ui/, and the skeleton test fixture.

Run from anywhere; it rewrites every file it owns and leaves all others alone. Each figure is a Spine 2.1
JSON skeleton of a few parts (one bone and one slot each), an atlas in the libgdx text format and its
picture; parts taller than wide are packed a quarter turn counter-clockwise ("rotate: true").

spine/role/<id>.*                    the runners named by data/role.csv's File column: legs, arms, body
                                     and head that run, jump, spin, fall, glide, slide, dash and die
spine/monster/<id>.*, obstacle/<id>.*  the world's monsters (body, eyes, feet) and obstacles: asleep
                                     "hide" (looping), "active" once, then "show" (looping)
spine/effect/*.*                     the effects: bursts (core and sparks), pulses (core and ring), the
                                     hand, the halo, the swipe hint
spine/StartAnimation/Shot1-4.*       the intro's four shots: a runner crossing a coloured panel
effect/*.*                           the menus' glows: Quickstart, scgm, yjmj, vip (two animations)

and tests/engine/media/assets/spine/figure.* (the runtime's fixture: its poses are computed by hand in
tests/engine/media/SkeletonPoseTest.cpp).

Every animation keeps the name and the length the game's timing relies on (listed below).
"""
import csv
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_boot_assets as boot  # noqa: E402

ROOT = boot.ROOT
write = boot.write
FIXTURES = os.path.normpath(os.path.join(HERE, "..", "..", "tests", "engine", "media", "assets", "spine"))

# --- pictures of parts: paint(x, y, w, h) -> (r, g, b, a), x from the left, y from the top ------------


def box(colour, edge=(40, 40, 40)):
    def paint(x, y, w, h):
        border = x < 2 or y < 2 or x >= w - 2 or y >= h - 2
        return (*edge, 255) if border else (*colour, 255)
    return paint


def solid(colour):
    return lambda x, y, w, h: (*colour, 255)


def disc(colour, edge=(40, 40, 40)):
    def paint(x, y, w, h):
        d = math.hypot((x + 0.5 - w / 2) / (w / 2), (y + 0.5 - h / 2) / (h / 2))
        if d > 1:
            return (0, 0, 0, 0)
        return (*edge, 255) if d > 1 - 4 / max(w, h) else (*colour, 255)
    return paint


def glow(colour):
    """A soft disc, opaque at the centre, fading to the rim."""
    def paint(x, y, w, h):
        d = math.hypot((x + 0.5 - w / 2) / (w / 2), (y + 0.5 - h / 2) / (h / 2))
        return (*colour, 0 if d > 1 else int(255 * (1 - d) ** 0.5))
    return paint


def ring(colour, thickness=0.18):
    def paint(x, y, w, h):
        d = math.hypot((x + 0.5 - w / 2) / (w / 2), (y + 0.5 - h / 2) / (h / 2))
        return (*colour, 255) if 1 - thickness <= d <= 1 else (0, 0, 0, 0)
    return paint


def spike(colour, edge=(40, 40, 40)):
    """A triangle pointing up."""
    def paint(x, y, w, h):
        half = (y + 0.5) / h * w / 2
        inside = abs(x + 0.5 - w / 2) <= half
        near = abs(x + 0.5 - w / 2) > half - 2 or y >= h - 2
        return ((*edge, 255) if near else (*colour, 255)) if inside else (0, 0, 0, 0)
    return paint


def spark(colour):
    """A four-pointed star."""
    def paint(x, y, w, h):
        u, v = abs(x + 0.5 - w / 2) / (w / 2), abs(y + 0.5 - h / 2) / (h / 2)
        return (*colour, 255) if u * v < 0.06 and u + v < 1 else (0, 0, 0, 0)
    return paint


def hexc(colour, alpha=255):
    return "%02x%02x%02x%02x" % (*colour, alpha)


# --- figures ---------------------------------------------------------------------------------------------


class Figure:
    """Bones, slots and region attachments in setup order (slots back to front), and their pictures."""

    def __init__(self, name, width, height):
        self.name, self.width, self.height = name, width, height
        self.bones = [{"name": "root"}]
        self.slots = []
        self.skin = {}
        self.regions = {}  # region name -> (w, h, paint)
        self.turned = set()  # regions packed turned although not taller than wide

    def bone(self, name, parent="root", **setup):
        self.bones.append({"name": name, "parent": parent, **{k: round(v, 3) if isinstance(v, float) else v
                                                               for k, v in setup.items()}})
        return name

    def part(self, slot, bone, region, w, h, paint, attachment=None, **place):
        """A slot on `bone` showing `region` (w x h, centred at the place's x, y of the bone); a region
        given again later (self.regions) may be smaller than w x h, and is stretched."""
        attachment = attachment or region
        if not any(s["name"] == slot for s in self.slots):
            self.slots.append({"name": slot, "bone": bone, "attachment": attachment})
        self.skin.setdefault(slot, {})[attachment] = {
            **({"name": region} if region != attachment else {}), **place, "width": w, "height": h}
        self.regions.setdefault(region, (w, h, paint))

    def skeleton(self, animations):
        return json.dumps({
            "skeleton": {"hash": self.name.lower(), "spine": "2.1.27", "width": self.width, "height": self.height},
            "bones": self.bones,
            "slots": self.slots,
            "skins": {"default": self.skin},
            "animations": animations,
        }, indent=1) + "\n"

    def atlas(self, picture):
        """The atlas text and the page's PNG: shelves 2 px apart, tall parts turned."""
        placed, x, y, shelf, width = [], 2, 2, 0, 2
        page_width = max(64, max(max(w, h) for w, h, _ in self.regions.values()) + 4)
        for name, (w, h, paint) in self.regions.items():
            turn = h > w or name in self.turned
            bw, bh = (h, w) if turn else (w, h)
            if x + bw + 2 > page_width:
                x, y, shelf = 2, y + shelf + 2, 0
            placed.append((name, x, y, w, h, turn, paint))
            x += bw + 2
            shelf = max(shelf, bh)
            width = max(width, x)
        page_w, page_h = width, y + shelf + 2
        pixels = [[(0, 0, 0, 0)] * page_w for _ in range(page_h)]
        for name, rx, ry, w, h, turn, paint in placed:
            for s in range(w):
                for t in range(h):
                    # Upright pixel (s, t); turned, the picture's top runs down the block's left edge.
                    px, py = (rx + t, ry + w - 1 - s) if turn else (rx + s, ry + t)
                    pixels[py][px] = paint(s, t, w, h)
        text = f"\n{picture}\nsize: {page_w},{page_h}\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
        for name, rx, ry, w, h, turn, _ in placed:
            text += (f"{name}\n  rotate: {'true' if turn else 'false'}\n  xy: {rx}, {ry}\n  size: {w}, {h}\n"
                     f"  orig: {w}, {h}\n  offset: 0, 0\n  index: -1\n")
        return text, boot.png(page_w, page_h, lambda px, py: pixels[py][px])

    def write(self, base, animations, root=ROOT):
        """base: the path without ".json", under `root`."""
        picture = os.path.basename(base) + ".png"
        text, png = self.atlas(picture)
        for suffix, data in ((".json", self.skeleton(animations)), (".atlas", text), (".png", png)):
            path = os.path.join(root, base + suffix)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb" if isinstance(data, bytes) else "w",
                      **({} if isinstance(data, bytes) else {"encoding": "utf-8", "newline": ""})) as f:
                f.write(data)


# --- timeline helpers ------------------------------------------------------------------------------------


def keys(kind, seconds, values):
    """Evenly spaced keys over `seconds`: rotate takes angles, translate and scale (x, y) pairs."""
    step = seconds / (len(values) - 1)
    out = []
    for i, v in enumerate(values):
        key = {"time": round(i * step, 4)}
        if kind == "rotate":
            key["angle"] = v
        elif kind == "color":
            key["color"] = v
        else:
            key["x"], key["y"] = v
        out.append(key)
    return out


def anim(seconds, bones=None, slots=None):
    """An animation of `seconds`; bones: {bone: {kind: values}}, slots: {slot: {kind: values}} (evenly spaced)."""
    out = {}
    if bones:
        out["bones"] = {b: {k: keys(k, seconds, v) for k, v in tl.items()} for b, tl in bones.items()}
    if slots:
        out["slots"] = {}
        for s, tl in slots.items():
            out["slots"][s] = {}
            for k, v in tl.items():
                if k == "attachment":  # (time, name) pairs as given
                    out["slots"][s][k] = [{"time": t, "name": n} for t, n in v]
                else:
                    out["slots"][s][k] = keys(k, seconds, v)
    return out


# --- runners -----------------------------------------------------------------------------------------------

# Animation name -> seconds: the runner's state machine waits on these lengths.
ROLE_ANIMATIONS = {"run1": 0.5, "jumpup1": 0.3, "jumpsecond1": 0.4, "jumpdown1": 0.3, "Glide": 0.6,
                   "huachan1": 0.5, "siwang": 1.0, "chongci": 0.4}
ROLE_SIZE = (120, 160)  # the figure's bounds; the runner's box is 60 x 100
ROLE_COLOURS = [(240, 240, 250), (230, 150, 60), (150, 200, 255), (90, 80, 80)]
SKIN = (250, 210, 170)


def role_files():
    """(id, json path) of every role row, read from data/role.csv (title, header, types, rows)."""
    with open(os.path.join(ROOT, "data", "role.csv"), encoding="utf-8") as f:
        rows = list(csv.reader(f))
    header = rows[1]
    id_col, file_col = header.index("ID"), header.index("File")
    return [(row[id_col], row[file_col]) for row in rows[3:] if len(row) > file_col and row[file_col]]


def runner(name, colour):
    """Feet at the origin, facing right: hip 62 up, legs hang from it, body, arms and head above."""
    f = Figure(name, *ROLE_SIZE)
    dark = tuple(c * 3 // 5 for c in colour)
    f.bone("hip", y=62.0)
    f.bone("legR", "hip", x=6.0)
    f.bone("armR", "hip", x=2.0, y=46.0)
    f.bone("body", "hip")
    f.bone("head", "body", y=70.0)
    f.bone("legL", "hip", x=-4.0)
    f.bone("armL", "hip", x=-2.0, y=46.0)
    f.part("legR", "legR", "leg", 18, 60, box((60, 70, 120)), attachment="leg", y=-30.0)
    f.part("armR", "armR", "arm", 14, 44, box(dark), attachment="arm", y=-18.0)
    f.part("body", "body", "body", 46, 58, box(colour), y=28.0)
    f.part("head", "head", "head", 46, 46, disc(SKIN), y=0.0)
    f.part("eye", "head", "eye", 8, 10, solid((30, 30, 30)), x=10.0, y=4.0)
    f.part("legL", "legL", "leg", 18, 60, box((60, 70, 120)), attachment="leg", y=-30.0)
    f.part("armL", "armL", "arm", 14, 44, box(dark), attachment="arm", y=-18.0)

    def limbs(seconds, legs, arms, **more):
        bones = {"legL": {"rotate": legs}, "legR": {"rotate": [-a for a in legs]},
                 "armL": {"rotate": arms}, "armR": {"rotate": [-a for a in arms]}}
        for bone, tl in more.items():
            bones.setdefault(bone, {}).update(tl)
        return anim(seconds, bones)

    animations = {
        "run1": limbs(0.5, [35, 0, -35, 0, 35], [-40, 0, 40, 0, -40],
                      hip={"translate": [(0, 0), (0, 6), (0, 0), (0, 6), (0, 0)]}, body={"rotate": [-8, -8]}),
        "jumpup1": limbs(0.3, [0, -50], [0, 120], hip={"translate": [(0, 0), (0, 8)]}),
        # a forward somersault about the hip, in thirds
        "jumpsecond1": limbs(0.4, [-60, -60], [100, 100], hip={"rotate": [0, -120, -240, -360]}),
        "jumpdown1": limbs(0.3, [-20, 15], [140, 60]),
        "Glide": limbs(0.6, [20, 30, 20], [95, 85, 95], body={"rotate": [-20, -20]},
                       hip={"translate": [(0, 0), (0, -4), (0, 0)]}),
        # the slide: low, leaning back, legs forward
        "huachan1": limbs(0.5, [-80, -80], [30, 30], hip={"translate": [(0, -34), (0, -34)]},
                          body={"rotate": [40, 40]}),
        "siwang": anim(1.0, {"hip": {"rotate": [0, 45, 90], "translate": [(0, 0), (0, -20), (0, -44)]},
                             "armL": {"rotate": [0, 150]}, "armR": {"rotate": [0, 170]}},
                       {"body": {"color": [hexc((255, 255, 255)), hexc((150, 150, 150))]}}),
        "chongci": limbs(0.4, [50, -50, 50], [-70, 70, -70], body={"rotate": [-25, -25]}),
    }
    assert {k: max(max(kk["time"] for kk in tl) for b in v["bones"].values() for tl in b.values())
            for k, v in animations.items()} == ROLE_ANIMATIONS
    return f, animations


# --- world objects ----------------------------------------------------------------------------------------

def monster(name, size, colour):
    """A round body on two feet, with eyes that are shut while it sleeps."""
    f = Figure(name, size, size)
    s = size / 80
    f.bone("footR", x=12 * s, y=8 * s)
    f.bone("body", y=size * 0.55)
    f.bone("eyes", "body", x=10 * s, y=8 * s)
    f.bone("footL", x=-12 * s, y=8 * s)
    f.part("footR", "footR", "foot", int(22 * s), int(14 * s), box((50, 40, 40)))
    f.part("body", "body", "body", int(size * 0.8), int(size * 0.75), disc(colour))
    f.part("eyes", "eyes", "eyes", int(30 * s), int(12 * s), eyes_paint, attachment="eyes")
    f.part("eyes", "eyes", "shut", int(30 * s), int(4 * s), solid((30, 30, 30)), attachment="shut")
    f.part("footL", "footL", "foot", int(22 * s), int(14 * s), box((50, 40, 40)))
    return f, {
        "hide": {**anim(1.0, {"body": {"scale": [(1, 1), (1.05, 0.92), (1, 1)]}}),
                 "slots": {"eyes": {"attachment": [{"time": 0, "name": "shut"}]}}},
        "active": {**anim(0.3, {"body": {"translate": [(0, 0), (0, 14 * s), (0, 0)], "scale": [(1, 1), (0.9, 1.15), (1, 1)]}}),
                   "slots": {"eyes": {"attachment": [{"time": 0, "name": "eyes"}]}}},
        "show": anim(0.8, {"footL": {"translate": [(0, 0), (0, 6 * s), (0, 0), (0, 0), (0, 0)]},
                           "footR": {"translate": [(0, 0), (0, 0), (0, 0), (0, 6 * s), (0, 0)]},
                           "body": {"translate": [(0, 0), (0, 3 * s), (0, 0), (0, 3 * s), (0, 0)],
                                    "rotate": [0, 5, 0, -5, 0]}}),
    }


def eyes_paint(x, y, w, h):
    r = h / 2
    for cx in (w * 0.25, w * 0.75):
        d = math.hypot(x + 0.5 - cx, y + 0.5 - r) / r
        if d <= 1:
            return (30, 30, 30, 255) if d < 0.5 else (255, 255, 255, 255)
    return (0, 0, 0, 0)


def obstacle(name, size, colour, kind):
    f = Figure(name, size, size)
    if kind == "crate":  # a crate with a lid
        f.bone("crate", y=size * 0.4)
        f.bone("lid", "crate", y=size * 0.42)
        f.part("crate", "crate", "crate", size, int(size * 0.8), box(colour))
        f.part("lid", "lid", "lid", size + 6, int(size * 0.16), box(tuple(min(255, c + 50) for c in colour)))
        moving = {"crate": {"scale": [(1, 1), (1.03, 0.97), (1, 1)]}}
        woken = {"lid": {"translate": [(0, 0), (0, 10), (0, 0)], "rotate": [0, 12, 0]}}
    elif kind == "spikes":  # three spikes on a base
        f.bone("base", y=size * 0.1)
        for i, dx in enumerate((-0.3, 0.0, 0.3)):
            f.bone(f"spike{i}", "base", x=dx * size, y=size * 0.1)
            f.part(f"spike{i}", f"spike{i}", "spike", int(size * 0.34), int(size * 0.7), spike(colour),
                   y=size * 0.35)
        f.part("base", "base", "base", size, int(size * 0.2), box((90, 90, 100)))
        moving = {f"spike{i}": {"scale": [(1, 1), (1, 1.08), (1, 1)]} for i in range(3)}
        woken = {f"spike{i}": {"translate": [(0, -size * 0.2), (0, 6), (0, 0)]} for i in range(3)}
    else:  # a cloud of three puffs
        f.bone("cloud", y=size * 0.35)
        for i, (dx, dy, d) in enumerate(((-0.28, 0, 0.5), (0.28, 0, 0.5), (0, 0.12, 0.62))):
            f.bone(f"puff{i}", "cloud", x=dx * size, y=dy * size)
            f.part(f"puff{i}", f"puff{i}", f"puff{i}", int(size * d), int(size * d * 0.8), disc(colour, (180, 190, 220)))
        moving = {"cloud": {"translate": [(0, 0), (0, 4), (0, 0)]}}
        woken = {"cloud": {"scale": [(1, 1), (1.1, 0.9), (1, 1)]}}
    animations = {"hide": anim(1.0, moving), "active": anim(0.3, woken), "show": anim(0.8, moving)}
    if kind == "cloud":
        animations["step"] = anim(0.3, {"cloud": {"scale": [(1, 1), (1.2, 0.7), (1, 1)],
                                                  "translate": [(0, 0), (0, -8), (0, 0)]}})
    return f, animations


# --- effects --------------------------------------------------------------------------------------------

def faint(paint, opacity):
    """paint at a fraction of its alpha."""
    def painted(x, y, w, h):
        r, g, b, a = paint(x, y, w, h)
        return (r, g, b, int(a * opacity))
    return painted


def effect(name, size, colour, opacity=1.0):
    """A soft core, a ring and four sparks about the origin; core and ring at `opacity`."""
    f = Figure(name, size, size)
    f.bone("core")
    f.bone("ring")
    f.part("ring", "ring", "ring", size, size, faint(ring(colour), opacity))
    f.part("core", "core", "core", int(size * 0.7), int(size * 0.7), faint(glow(colour), opacity))
    for i in range(4):
        f.bone(f"spark{i}", rotation=float(45 + 90 * i))
        f.part(f"spark{i}", f"spark{i}", "spark", int(size * 0.22), int(size * 0.22), spark((255, 255, 255)),
               x=size * 0.3)
    return f


def burst(seconds):
    """Once: the core swells, the ring opens, the sparks fly out, all fading."""
    fade = [hexc((255, 255, 255)), hexc((255, 255, 255), 0)]
    def out(i, r):
        a = math.radians(45 + 90 * i)
        return (round(r * math.cos(a), 2), round(r * math.sin(a), 2))
    sparks = {f"spark{i}": {"translate": [(0, 0), out(i, 30)], "scale": [(0.5, 0.5), (1.6, 1.6)]} for i in range(4)}
    return anim(seconds, {"core": {"scale": [(0.4, 0.4), (1.4, 1.4)]}, "ring": {"scale": [(0.3, 0.3), (1.2, 1.2)]},
                          **sparks},
                {s: {"color": fade} for s in ["core", "ring"] + [f"spark{i}" for i in range(4)]})


def pulse(seconds):
    """A loop: the core breathes, the ring turns once, the sparks twinkle."""
    half = [(1, 1), (1.12, 1.12), (1, 1)]
    return anim(seconds, {"core": {"scale": half}, "ring": {"rotate": [0, -120, -240, -360]},
                          **{f"spark{i}": {"scale": [(0.6, 0.6), (1.1, 1.1), (0.6, 0.6)]} for i in range(4)}})


def slow_glow(seconds):
    """A loop: the core's glow swells and dims."""
    return anim(seconds, {"core": {"scale": [(1, 1), (1.08, 1.08), (1, 1)]}},
                {"core": {"color": [hexc((255, 255, 255), 200), hexc((255, 255, 255)), hexc((255, 255, 255), 200)]},
                 **{f"spark{i}": {"color": [hexc((255, 255, 255), 0), hexc((255, 255, 255)),
                                            hexc((255, 255, 255), 0)]} for i in range(4)}})


# name -> (size, colour, {animation: timeline}); the lengths are what the game waits for.
EFFECTS = {
    "Jump": (128, (255, 250, 220), {"animation": burst(0.4)}),
    "JumpSecond": (128, (200, 240, 255), {"animation": burst(0.5)}),
    "Ice": (160, (170, 220, 255), {"active": burst(0.3), "show": pulse(0.8), "hide": burst(0.3)}),
    "IceBig": (220, (120, 190, 255), {"active": burst(0.4), "show": pulse(1.0), "hide": burst(0.4)}),
    "LightShield": (180, (255, 240, 120), {"active": burst(0.3), "show": pulse(0.6), "blast": burst(0.4)}),
    "WaterShield": (180, (90, 170, 255), {"active": burst(0.3), "show": pulse(0.8), "blast": burst(0.4)}),
    "Attract": (200, (255, 200, 80), {"animation": pulse(0.5)}),
    "UnitDie": (128, (255, 255, 255), {"animation": burst(0.5)}),
    "Hurt": (128, (255, 90, 90), {"animation": burst(0.4)}),
    "qiliu": (256, (220, 240, 255), {"animation": pulse(1.0)}),
    "warn": (96, (255, 80, 40), {"animation": burst(0.5)}),
    "TakeProp": (128, (255, 255, 160), {"animation": burst(0.4)}),
    "AddLife": (160, (120, 255, 120), {"animation": burst(0.6)}),
    "EnergyFull": (160, (255, 220, 90), {"active": pulse(0.6)}),
    "Cold": (48, (190, 230, 255), {"animation": pulse(0.3)}),
    "ColdBig": (96, (140, 200, 255), {"animation": pulse(0.4)}),
    "Halo": (256, (255, 230, 140), {"animation": slow_glow(2.0)}),
}

# The menus' glows (folder, name, size, animations), drawn over buttons at this share of their alpha.
MENU_GLOW_OPACITY = 0.3
GLOWS = [
    ("effect", "Quickstart", 128, {"animation": slow_glow(1.0)}),
    ("effect", "scgm", 96, {"animation": slow_glow(1.0)}),
    ("effect", "yjmj", 128, {"animation": slow_glow(1.0)}),
    ("effect", "vip", 64, {"saoguang": anim(1.0, {"core": {"translate": [(-40, 0), (40, 0)]}}),
                           "shanyao": anim(0.8, {"core": {"scale": [(0.8, 0.8), (1.2, 1.2), (0.8, 0.8)]},
                                                 "ring": {"rotate": [0, -120, -240]}})}),
]


def hand():
    """The spotlight's pointing hand: a palm and a finger, tapping once a second."""
    f = Figure("Hand", 96, 96)
    f.bone("hand", y=-30.0)
    f.bone("finger", "hand", y=24.0)
    f.part("palm", "hand", "palm", 40, 44, box(SKIN, (120, 80, 60)))
    f.part("finger", "finger", "finger", 14, 34, box(SKIN, (120, 80, 60)), y=14.0)
    return f, {"animation": anim(1.0, {"hand": {"translate": [(0, 0), (0, -12), (0, 0)]},
                                       "finger": {"rotate": [0, 10, 0]}})}


def sweep():
    """The swipe hint: a hand moving from right to left, fading at the end."""
    f = Figure("SweepLeft", 96, 96)
    f.bone("hand")
    f.part("palm", "hand", "palm", 36, 40, box(SKIN, (120, 80, 60)))
    f.part("arrow", "root", "arrow", 90, 12, solid((255, 255, 255)), y=-30.0)
    return f, {"animation": anim(1.0, {"hand": {"translate": [(40, 0), (0, 0), (-40, 0)]}},
                                 {"palm": {"color": [hexc((255, 255, 255)), hexc((255, 255, 255)),
                                                     hexc((255, 255, 255), 0)]}})}


def sky(top, bottom):
    """A vertical gradient, framed in white."""
    def paint(x, y, w, h):
        if x < 1 or y < 1 or x >= w - 1 or y >= h - 1:
            return (255, 255, 255, 255)
        k = y / (h - 1)
        return (*(round(a + (b - a) * k) for a, b in zip(top, bottom)), 255)
    return paint


def shot(n):
    """One intro shot (2 s, once): a runner crossing a 1000 x 560 scene under a sun, over a hill."""
    colour = (60 * n, 200, 255 - 40 * n)
    f = Figure(f"Shot{n}", 1000, 560)
    f.bone("panel")
    f.bone("sun", x=330.0, y=170.0)
    f.bone("hill", y=-200.0)
    f.bone("figure", x=-380.0, y=-170.0, scaleX=2.5, scaleY=2.5)
    f.bone("head", "figure", y=58.0)
    # Small pictures stretched over the scene: the attachment's size is what is drawn.
    f.part("panel", "panel", "panel", 1000, 560, None)
    f.regions["panel"] = (100, 56, sky(colour, (255, 255, 255)))
    f.part("sun", "sun", "sun", 120, 120, disc((255, 230, 100), (255, 200, 60)))
    f.part("hill", "hill", "hill", 1000, 160, None)
    f.regions["hill"] = (100, 16, box((70, 150, 70), (50, 110, 50)))
    f.part("figure", "figure", "figure", 36, 80, box(ROLE_COLOURS[(n - 1) % 4]), y=20.0)
    f.part("head", "head", "head", 36, 36, disc(SKIN))
    return f, {"animation": anim(2.0, {"figure": {"translate": [(0, 0), (280, 50), (580, 0)]},
                                       "panel": {"scale": [(0.96, 0.96), (1, 1)]},
                                       "sun": {"rotate": [0, -30], "translate": [(0, -20), (0, 10)]}})}


# --- the runtime's test fixture ---------------------------------------------------------------------------

def fixture():
    """Three bones in a chain (hip, arm, hand) and three slots; the poses are checked by hand in the tests."""
    f = Figure("figure", 160, 120)
    f.bone("hip", x=40.0, y=30.0)
    f.bone("arm", "hip", x=20.0, length=20.0)
    f.bones.append({"name": "hand", "parent": "arm", "x": 40.0, "inheritRotation": False, "inheritScale": False})

    def wide(x, y, w, h):
        # left third green, right third blue, middle white above and black below
        if x < w // 3:
            return (0, 255, 0, 255)
        if x >= 2 * w // 3:
            return (0, 0, 255, 255)
        return (255, 255, 255, 255) if y < h // 2 else (0, 0, 0, 255)
    f.part("back", "hip", "red", 10, 10, solid((255, 0, 0)))
    f.part("back", "hip", "green", 10, 10, solid((0, 255, 0)))
    f.part("front", "arm", "wide", 30, 10, wide, x=15.0)
    f.part("tip", "hand", "red", 10, 10, solid((255, 0, 0)))
    f.slots[2]["color"] = "ffffff80"
    # "wide" is wider than tall; pack it turned all the same, so the fixture has a rotated region.
    f.turned.add("wide")
    return f, {
        "swing": anim(1.0, {"hip": {"rotate": [0, 90]}, "arm": {"translate": [(0, 0), (10, 0)],
                                                            "scale": [(1, 1), (2, 1)]}}),
        "colours": {"slots": {"tip": {"color": keys("color", 1.0, ["ffffffff", "00000000"])},
                              "back": {"attachment": [{"time": 0.5, "name": "green"}, {"time": 0.75, "name": None}]}}},
        "order": {"drawOrder": [{"time": 0.5, "offsets": [{"slot": "back", "offset": 2}]}, {"time": 0.8}],
                  "bones": {"hip": {"rotate": keys("rotate", 1.0, [0, 0])}}},
        "beat": {"events": [{"time": 0.25, "name": "step"}], "bones": {"hip": {"rotate": keys("rotate", 1.0, [0, 0])}}},
        "left": anim(1.0, {"hip": {"rotate": [0, 0]}}),
        "up": anim(1.0, {"hip": {"rotate": [90, 90]}}),
        "eased": {"bones": {"hip": {"translate": [{"time": 0, "x": 0, "y": 0, "curve": "stepped"},
                                                  {"time": 0.5, "x": 10, "y": 0, "curve": [0.5, 0, 0.5, 1]},
                                                  {"time": 1.0, "x": 20, "y": 0}]}}},
    }


def fixture_write():
    f, animations = fixture()
    f.write("figure", animations, root=FIXTURES)
    # The event's defaults: the key names it, the file gives its values.
    path = os.path.join(FIXTURES, "figure.json")
    with open(path, encoding="utf-8") as fh:
        data = json.load(fh)
    data["events"] = {"step": {"int": 7, "string": "left"}}
    with open(path, "w", encoding="utf-8", newline="") as fh:
        fh.write(json.dumps(data, indent=1) + "\n")


def main():
    fixture_write()
    for index, (_, path) in enumerate(role_files()):
        f, animations = runner(os.path.basename(path)[:-5], ROLE_COLOURS[index % len(ROLE_COLOURS)])
        f.write(path[:-5], animations)
    for base, size, colour in (("spine/monster/3001", 80, (90, 90, 200)), ("spine/monster/3002", 90, (120, 80, 40)),
                               ("spine/monster/3004", 60, (60, 40, 80))):
        f, animations = monster(os.path.basename(base), size, colour)
        f.write(base, animations)
    for base, size, colour, kind in (("spine/obstacle/4001", 70, (150, 100, 50), "crate"),
                                     ("spine/obstacle/4002", 80, (220, 60, 60), "spikes"),
                                     ("spine/obstacle/4003", 120, (240, 240, 255), "cloud")):
        f, animations = obstacle(os.path.basename(base), size, colour, kind)
        f.write(base, animations)
    for name, (size, colour, animations) in EFFECTS.items():
        effect(name, size, colour).write(f"spine/effect/{name}", animations)
    for folder, name, size, animations in GLOWS:
        # Over a button's caption and price: faint enough that they read through it.
        effect(name, size, (255, 240, 160), MENU_GLOW_OPACITY).write(f"{folder}/{name}", animations)
    for make, base in ((hand, "spine/effect/Hand"), (sweep, "spine/effect/SweepLeft")):
        f, animations = make()
        f.write(base, animations)
    for n in range(1, 5):
        f, animations = shot(n)
        f.write(f"spine/StartAnimation/Shot{n}", animations)


if __name__ == "__main__":
    main()
