#!/usr/bin/env python3
"""Writes the placeholder assets of the logo and loading scenes under Resources/ui/.

Run from anywhere; it rewrites every file it owns and leaves all others alone.

logo/0.jpg, logo/egame1.png     the splash logos (1280 x 720)
image/back/init.jpg             the loading background (1280 x 720)
loading_slot.png, loading_bar.png the loading bar's slot and its nine-slice bar
sound/soundlist.txt, sound/*.wav  the effect preload list (CRLF) and short silent effects, and the
                                  effects the tables name (monsters', obstacles', skills')
the eight sprite-frame sheets the loading scene preloads, with their pictures (drawn by art.py)
the digit sheets of the settlement, the records, the sign-in rank, the head bar's countdown, the
league rows and the role levels (the game font's "0" to "9", art.py)
image/skill/<id>.png              the league rows' skill pictures

The JPEGs come from a small baseline encoder below: every 8 x 8 block is one flat colour, so only
DC coefficients are coded, which keeps the encoder short while the files stay ordinary JPEGs.
"""
import math
import os
import struct
import zlib

import art

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Resources", "ui"))


def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    mode = "wb" if isinstance(data, (bytes, bytearray)) else "w"
    with open(path, mode, **({} if mode == "wb" else {"encoding": "utf-8", "newline": ""})) as f:
        f.write(data)


# --- PNG ---------------------------------------------------------------------------------------

def png(width, height, pixel):
    """An RGBA PNG; pixel(x, y) -> (r, g, b, a)."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


# --- baseline JPEG (flat 8 x 8 blocks) ---------------------------------------------------------

# The standard DC Huffman tables (ITU T.81, K.3): luminance and chrominance.
DC_TABLES = {
    0: ([0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0], list(range(12))),
    1: ([0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0], list(range(12))),
}
# Flat blocks need one AC symbol only: end of block (0x00), coded as "0".
AC_BITS = [1] + [0] * 15
AC_VALS = [0x00]
QUANT = 8  # DC step: a flat block of value p codes as p - 128


def huffman_codes(bits, vals):
    codes, code, k = {}, 0, 0
    for length in range(1, 17):
        for _ in range(bits[length - 1]):
            codes[vals[k]] = (code, length)
            code += 1
            k += 1
        code <<= 1
    return codes


class BitWriter:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.n = 0

    def put(self, value, length):
        for i in range(length - 1, -1, -1):
            self.acc = (self.acc << 1) | ((value >> i) & 1)
            self.n += 1
            if self.n == 8:
                self.out.append(self.acc)
                if self.acc == 0xFF:
                    self.out.append(0x00)  # byte stuffing
                self.acc = 0
                self.n = 0

    def flush(self):
        while self.n:
            self.put(1, 1)
        return bytes(self.out)


def segment(marker, payload):
    return b"\xff" + bytes([marker]) + struct.pack(">H", len(payload) + 2) + payload


def rgb_to_ycbcr(r, g, b):
    y = 0.299 * r + 0.587 * g + 0.114 * b
    cb = 128 - 0.168736 * r - 0.331264 * g + 0.5 * b
    cr = 128 + 0.5 * r - 0.418688 * g - 0.081312 * b
    return [max(0, min(255, int(round(v)))) for v in (y, cb, cr)]


def jpeg(width, height, block_colour):
    """A baseline YCbCr 4:4:4 JPEG; block_colour(bx, by) -> (r, g, b) of that 8 x 8 block."""
    out = b"\xff\xd8"
    out += segment(0xE0, b"JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00")
    for table in (0, 1):
        out += segment(0xDB, bytes([table]) + bytes([QUANT] + [16] * 63))
    out += segment(0xC0, bytes([8]) + struct.pack(">HH", height, width) + b"\x03" +
                   b"\x01\x11\x00" + b"\x02\x11\x01" + b"\x03\x11\x01")
    for table, (bits, vals) in DC_TABLES.items():
        out += segment(0xC4, bytes([0x00 | table]) + bytes(bits) + bytes(vals))
        out += segment(0xC4, bytes([0x10 | table]) + bytes(AC_BITS) + bytes(AC_VALS))
    out += segment(0xDA, b"\x03" + b"\x01\x00" + b"\x02\x11" + b"\x03\x11" + b"\x00\x3f\x00")
    dc_codes = {t: huffman_codes(*DC_TABLES[t]) for t in DC_TABLES}
    eob = huffman_codes(AC_BITS, AC_VALS)[0]
    bw = BitWriter()
    previous = [0, 0, 0]
    for by in range((height + 7) // 8):
        for bx in range((width + 7) // 8):
            ycc = rgb_to_ycbcr(*block_colour(bx, by))
            for c in range(3):
                dc = ycc[c] - 128  # 8 * (p - 128) / QUANT
                diff = dc - previous[c]
                previous[c] = dc
                size = 0 if diff == 0 else int(math.log2(abs(diff))) + 1
                code, length = dc_codes[0 if c == 0 else 1][size]
                bw.put(code, length)
                if size:
                    bw.put(diff if diff > 0 else diff + (1 << size) - 1, size)
                bw.put(*eob)
    out += bw.flush()
    return out + b"\xff\xd9"


# --- WAV -----------------------------------------------------------------------------------------

def mp3(seconds=1.0):
    """Silent MPEG-1 Layer III frames (128 kbit/s, 44.1 kHz, mono): the two music tracks."""
    header = bytes([0xFF, 0xFB, 0x90, 0xC4])
    frame = header + b"\x00" * (417 - len(header))
    return frame * int(seconds * 44100 / 1152)


def wav(seconds=0.08, rate=22050):
    frames = int(seconds * rate)
    data = b"\x00\x00" * frames  # 16-bit mono silence
    fmt = struct.pack("<HHIIHH", 1, 1, rate, rate * 2, 2, 16)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


# --- sprite-frame sheets ---------------------------------------------------------------------------

def plist_sheet(picture, frames):
    """A format-2 sheet; frames: list of (name, x, y, w, h)."""
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple Computer//DTD PLIST 1.0//EN" '
             '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', '<dict>', '    <key>frames</key>', '    <dict>']
    for name, x, y, w, h in frames:
        lines += [f'        <key>{name}</key>', '        <dict>',
                  '            <key>frame</key>', f'            <string>{{{{{x},{y}}},{{{w},{h}}}}}</string>',
                  '            <key>offset</key>', '            <string>{0,0}</string>',
                  '            <key>rotated</key>', '            <false/>',
                  '            <key>sourceColorRect</key>', f'            <string>{{{{0,0}},{{{w},{h}}}}}</string>',
                  '            <key>sourceSize</key>', f'            <string>{{{w},{h}}}</string>',
                  '        </dict>']
    width = max(x + w for _, x, _, w, _ in frames)
    height = max(y + h for _, _, y, _, h in frames)
    lines += ['    </dict>', '    <key>metadata</key>', '    <dict>',
              '        <key>format</key>', '        <integer>2</integer>',
              '        <key>realTextureFileName</key>', f'        <string>{picture}</string>',
              '        <key>size</key>', f'        <string>{{{width},{height}}}</string>',
              '        <key>textureFileName</key>', f'        <string>{picture}</string>',
              '    </dict>', '</dict>', '</plist>', '']
    return "\n".join(lines), width, height


SHEET_WIDTH = 1024


def pack_row(sizes):
    """Places (name, w, h) frames in rows 2 px apart, no row wider than SHEET_WIDTH."""
    frames, x, y, row_h = [], 0, 0, 0
    for name, w, h in sizes:
        if x and x + w > SHEET_WIDTH:
            x, y, row_h = 0, y + row_h + 2, 0
        frames.append((name, x, y, w, h))
        x += w + 2
        row_h = max(row_h, h)
    return frames


# The role and skill screens' frames (the sample tables' roles 1001..1004 and skills 1001..1004), with
# the panels and close button they share with other popups (the prices' icons are in mainui).
ROLE_SCREEN_FRAMES = (
    [("ditu_04.png", 64, 64), ("ditu_05.png", 64, 64), ("guanbi_01.png", 60, 60), ("guanbi_02.png", 60, 60),
     ("roleskill/lv.png", 30, 33),
     ("roleskill/shengming_01.png", 200, 20), ("roleskill/shengming_02.png", 200, 20),
     ("roleskill/jindutiao_01.png", 150, 20), ("roleskill/jindutiao_02.png", 150, 20),
     ("roleskill/jindutiao_04.png", 150, 20), ("roleskill/nextlevel_wenzi.png", 40, 40),
     ("roleskill/uplevelBt_01.png", 220, 92), ("roleskill/uplevelBt_02.png", 220, 92),
     ("roleskill/zuanshianniu_01.png", 220, 92), ("roleskill/zuanshianniu_02.png", 220, 92),
     ("roleskill/manjianniu_01.png", 220, 92), ("roleskill/shiyong_01.png", 220, 92),
     ("roleskill/shiyong_02.png", 220, 92), ("roleskill/manji_01.png", 240, 100),
     ("roleskill/manji_02.png", 240, 100)]
    + [(f"roleskill/{name}.png", 64, 64) for name in
       ("gongji_01", "fangyu_01", "chongci_01", "citie_01", "shoujinengliang-01", "shengminghuifu_01")]
    + [(f"roleskill/touxiang_{r}_{k}.png", 90, 90) for r in range(1001, 1005) for k in ("01", "02")]
    + [(f"roleskill/role_{r}.png", 200, 60) for r in range(1001, 1005)]
    # The change-name dialog's input box and confirm button.
    + [("start/daojishi_01.png", 64, 56), ("start/zzuanshi_01.png", 200, 80), ("start/zzuanshi_02.png", 200, 80)])
SKILL_SCREEN_FRAMES = (
    [(f"roleskill/skill_{s}_{k}.png", 110, 110) for s in range(1001, 1005) for k in ("01", "02")]
    + [(f"roleskill/skill_{s}.png", 200, 60) for s in range(1001, 1005)]
    # The lucky egg board (its prize panel's frames are in mainui).
    + [("rand/zacaidan_01.png", 520, 300), ("rand/caidan_01.png", 110, 140), ("rand/caidan_02.png", 110, 140),
       ("rand/caidan_03.png", 110, 140), ("rand/cuizi_01.png", 100, 100)]
    # The lucky draw's prize pictures (data/award.csv).
    + [(f"egg_{prize}.png", 80, 100) for prize in ("coin", "diamond", "prop", "tili", "big")]
    # The sign-in calendar, its reward pictures and the daily league popups.
    + [("signin/sig_lingqujiangli_01.png", 240, 80), ("signin/sig_lingqujiangli_02.png", 240, 80),
       ("signin/di_03.png", 130, 140), ("signin/di_04.png", 130, 140), ("signin_coin_01.png", 64, 64),
       ("signin_coin_02.png", 64, 64), ("signin_diamond_01.png", 64, 64), ("signin_diamond_02.png", 64, 64),
       ("signin_gift.png", 64, 64), ("kuang_05.png", 64, 64), ("kuang_06.png", 64, 64),
       ("signin/meirujingsai_02.png", 610, 40), ("signin/meirijingsaichengjifabiao_01.png", 400, 60),
       ("signin/quedin_01.png", 200, 70), ("signin/quedin_02.png", 200, 70), ("signin/zaijiezaili_01.png", 300, 50),
       ("signin/lingqu_01.png", 200, 70), ("signin/lingqu_02.png", 200, 70)]
    # League rows.
    + [("kuang_08.png", 64, 64), ("ditu_06.png", 64, 64), ("start/denjiditu_01.png", 80, 30),
       ("start/vip.png", 40, 24), ("start/svip.png", 48, 24)]
    + [(f"start/paiming_0{n}.png", 44, 48) for n in (1, 2, 3)])

# Frames several screens' sheets would otherwise each hold: one copy, in the shared sheet, so no frame
# name is in two sheets (the last sheet loaded would decide its size).
SHARED_FRAMES = [("ditu_04.png", 64, 64), ("ditu_05.png", 64, 64), ("ditu_06.png", 64, 64),
                 ("guanbi_01.png", 60, 60), ("guanbi_02.png", 60, 60), ("kuang_05.png", 64, 64),
                 ("kuang_06.png", 64, 64), ("roleskill/manji_01.png", 240, 100), ("roleskill/manji_02.png", 240, 100),
                 ("roleskill/uplevelBt_01.png", 220, 92), ("roleskill/uplevelBt_02.png", 220, 92),
                 ("start/daojishi_01.png", 120, 40), ("start/zzuanshi_01.png", 220, 80),
                 ("start/zzuanshi_02.png", 220, 80)] + [(f"start/paiming_0{n}.png", 50, 50) for n in (1, 2, 3)]
SHARED_NAMES = {name for name, _, _ in SHARED_FRAMES}
ROLE_SCREEN_FRAMES = [f for f in ROLE_SCREEN_FRAMES if f[0] not in SHARED_NAMES]
SKILL_SCREEN_FRAMES = [f for f in SKILL_SCREEN_FRAMES if f[0] not in SHARED_NAMES]

SHEETS = {
    "run/ui_run": [("ui_run_touyin.png", 90, 24), ("ui_run_frame_prop.png", 96, 96),
                   ("ui_run_lumiankuang.png", 72, 72), ("ui_run_resume_normal.png", 260, 90),
                   ("ui_run_resume_down.png", 260, 90), ("ui_run_restart_normal.png", 260, 90),
                   ("ui_run_restart_down.png", 260, 90)],
    "guide/ui_guide": [("ui_guide_hand.png", 80, 96), ("ui_guide_text_jump.png", 420, 80),
                       ("ui_guide_text_roll.png", 420, 80), ("ui_guide_20.png", 420, 80),
                       ("ui_guide_15.png", 300, 80), ("ui_guide_16.png", 300, 80)]
                      # The spotlights' hint pictures: the tutorial props' (00 to 10) and the
                      # relay's first card (27).
                      + [(f"ui_guide_{n:02d}.png", 420, 80) for n in (*range(11), 27)],
    "relay/ui_relay": [("ui_relay_mi.png", 40, 40), ("ui_relay_tile.png", 360, 80),
                       # The end button, centred at x 330, ends short of the tip line that starts at 420.
                       ("ui_relay_end_normal.png", 160, 80), ("ui_relay_end_down.png", 160, 80),
                       ("ui_relay_coin.png", 40, 40), ("ui_relay_diamond.png", 40, 40),
                       ("ui_relay_button_normal.png", 189, 271), ("ui_relay_button_down.png", 189, 271),
                       ("ui_relay_coin_txt.png", 60, 30), ("ui_relay_money_back.png", 140, 40),
                       ("ui_relay_diamond_txt.png", 60, 30), ("ui_relay_skillback.png", 72, 72)],
    "mainui": [("ditu_07.png", 64, 64), ("shi_01.png", 150, 64), ("shi_02.png", 150, 64),
               ("fou_01.png", 150, 64), ("fou_02.png", 150, 64),
               # toast frame, got-items panel and its pictures, star slots
               ("tishi_01.png", 60, 30), ("di_01.png", 96, 96), ("di_02.png", 64, 64), ("happyTip.png", 200, 80),
               ("jinbi_01.png", 56, 56), ("zuanshi_01.png", 56, 48), ("start/star_f.png", 32, 32),
               ("start/star_b.png", 32, 32)]
              # Currency bar, head bar and the after-run tips.
              + [("shuzidi_01.png", 40, 40), ("start/jia_01.png", 48, 48), ("start/jia_02.png", 48, 48),
                 ("start/dalibao_01.png", 90, 90), ("start/dalibao_02.png", 90, 90),
                 ("start/xingyuncaidan_01.png", 90, 90), ("start/xingyuncaidan_02.png", 90, 90),
                 ("start/mianfeizuanshi_001.png", 90, 90), ("start/mianfeizuanshi_002.png", 90, 90),
                 ("start/kanshipin_001.png", 90, 90), ("start/kanshipin_002.png", 90, 90),
                 ("start/daojishishuzi_maohao.png", 8, 24)]
              + [(f"start/roleImg_{role}.png", 90, 90) for role in (1001, 1002, 1003, 1004)]
              + [(f"signin/0{badge}.png", 100, 60) for badge in range(1, 9)] + SHARED_FRAMES
              # The got-items panel's pictures of skill points, stamina and skills.
              + [("roleskill/qian_roleskill.png", 56, 56), ("tili_01.png", 56, 56)]
              + [(f"image/skill/{skill}.png", 60, 60) for skill in range(1001, 1005)],
    "roleupui": [("roleup_title.png", 300, 60), ("roleup_lock.png", 64, 64)] + ROLE_SCREEN_FRAMES,
    "shopui": [("shop_title.png", 300, 60), ("shop_coin_icon.png", 96, 96)],
    "endui": [("end_title.png", 300, 60), ("end_restart.png", 220, 80)]
             # The settlement and the after-run tips.
             + [(f"settleout/{name}", w, h) for name, w, h in (
                 ("fenxianghaoyou_01.png", 220, 80), ("fenxianghaoyou_02.png", 220, 80),
                 ("chongxingkaishi_01.png", 220, 80), ("chongxingkaishi_02.png", 220, 80),
                 ("queding_01.png", 220, 80), ("queding_02.png", 220, 80),
                 ("kuang_01.png", 60, 60), ("defenbeijin_01.png", 400, 140), ("lishizuigao_01.png", 120, 120),
                 ("wenzibeijin_01.png", 40, 40), ("wenzidi_01.png", 540, 120),
                 ("paimingshangsheng_01.png", 300, 70), ("shangsheng_01.png", 40, 56))],
    "skillui": [("skill_title.png", 300, 60), ("skill_frame.png", 120, 120)] + SKILL_SCREEN_FRAMES,
}


# --- pictures ----------------------------------------------------------------------------------------

def disc(size, colour):
    r = size / 2

    def pixel(x, y):
        d = math.hypot(x + 0.5 - r, y + 0.5 - r) / r
        alpha = 0 if d > 1 else int(255 * (1 - d) ** 0.5)
        return (*colour, alpha)
    return png(size, size, pixel)


# The effects the loading scene preloads; one header line, then names separated by ",".
SOUNDS = [
    ["key", "turn", "levelup", "take_prop", "result", "buy"],
    ["nengliang", "destory", "waterjiesu", "jump_xiahua", "jump", "icezishen"],
    ["water", "take_coin", "stepmushroom", "snowhuangj", "savepartner", "run"],
    ["landing", "icegongji", "eagle", "die"],
]


def main():
    # Splash logos and the loading background.
    write("logo/0.jpg", jpeg(1280, 720, lambda bx, by: (255, 255, 255) if abs(bx - 80) > 20 or abs(by - 45) > 12
                             else (230 - by, 120, 40 + bx)))
    write("logo/egame1.png", png(1280, 720, lambda x, y: (255, 255, 255, 255) if abs(x - 640) > 200 or
                                 abs(y - 360) > 80 else (20, 150, 60, 255)))
    write("image/back/init.jpg", jpeg(1280, 720, lambda bx, by: (40 + by, 90 + by, 170 + bx // 4)))

    # The loading bar: a slot across the screen and a small bar picture stretched by nine-slice.
    write("loading_slot.png", png(1280, 12, lambda x, y: (30, 30, 30, 200)))
    write("loading_bar.png", png(16, 8, lambda x, y: (250, 200 - 10 * y, 40, 255)))

    # Pictures the settlement, its tips and the head bar read as files: the
    # back, the turning lights and the bitmap digits (ten glyphs "0" to "9").
    write("gameBK.png", png(1280, 720, lambda x, y: (60 + y // 8, 120, 200 - y // 8, 255)))
    for name in ("guang_01", "guang_02"):
        write(f"settleout/{name}.png", disc(200, (255, 240, 160)))
    # The settings' best score stands on a light page: dark digits, light outline.
    dark_digits = ((123, 61, 11), (255, 248, 225))
    ink = (40, 30, 20)
    for path, w, h, colour, stroke in (("settleout/shuzi_01.png", 54, 80, (255, 220, 70), ink),
                                       ("sets/shuziinfo.png", 18, 27, *dark_digits),
                                       ("signin/sigin_shuzi_01.png", 160, 249, (255, 200, 60), ink),
                                       ("start/daojishishuzi.png", 16, 24, (255, 255, 255), ink),
                                       ("start/tili_shuzi_01.png", 26, 37, (255, 240, 200), ink)):
        write(path, art.glyph_strip(w, h, colour, stroke=stroke))

    # The league rows' skill pictures, plain files (the got-items panel has them as frames).
    for skill in range(1001, 1005):
        write(f"image/skill/{skill}.png", art.picture(f"image/skill/{skill}.png", 60, 60))

    # The preload list: every line ended by CRLF.
    write("sound/soundlist.txt", "".join(line + "\r\n" for line in ["name"] + [",".join(l) for l in SOUNDS]))
    for line in SOUNDS:
        for name in line:
            write(f"sound/{name}.wav", wav())
    # Effects the tables name (monsters', obstacles' and skills' sounds).
    for name in ("bat", "bird", "boar", "mushroom", "skill_ice", "skill_shield", "skill_snow", "skill_water"):
        write(f"sound/{name}.wav", wav())
    for track in ("music/run", "music/ui"):
        write(track + ".mp3", mp3())

    # The role and skill screens' background, digit strips and button glow.
    write("roleskill_bk.jpg", jpeg(1280, 720, lambda bx, by: (200, 170 + by // 2, 120)))
    write("roleskill/lvshuzi.png", art.glyph_strip(20, 33, (255, 220, 60)))
    write("signin/sig_guang_01.png", disc(256, (255, 250, 200)))

    for sheet, sizes in SHEETS.items():
        # The run's sheet grows with the run's frames: make_runner_assets.py
        # (tests/play) writes it, starting from this list.
        if sheet == "run/ui_run":
            continue
        frames = pack_row(sizes)
        picture = os.path.basename(sheet) + ".png"
        text, width, height = plist_sheet(picture, frames)
        write(sheet + ".plist", text)
        write(os.path.join(os.path.dirname(sheet), picture), art.sheet_png(frames, width, height))


if __name__ == "__main__":
    main()
