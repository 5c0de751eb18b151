#!/usr/bin/env python3
"""Writes the tiny pictures and the sprite sheet the widget-kit tests load."""
import struct
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent.parent.parent / "tests" / "engine" / "ui" / "assets"


def png(path, width, height, rgba=(200, 120, 40, 255)):
    row = b"\x00" + bytes(rgba) * width
    raw = row * height

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")
    path.write_bytes(data)


# name: (x, y, w, h) in the sheet picture
FRAMES = {
    "btn_normal.png": (0, 0, 80, 40),
    "btn_pressed.png": (80, 0, 80, 40),
    "btn_disabled.png": (160, 0, 80, 40),
    "box_bg.png": (0, 40, 30, 30),
    "box_mark.png": (30, 40, 20, 20),
    "panel_bg.png": (50, 40, 60, 60),
}


def sheet():
    entries = []
    for name, (x, y, w, h) in FRAMES.items():
        entries.append(
            f"""    <key>{name}</key>
    <dict>
      <key>frame</key><string>{{{{{x},{y}}},{{{w},{h}}}}}</string>
      <key>offset</key><string>{{0,0}}</string>
      <key>rotated</key><false/>
      <key>sourceSize</key><string>{{{w},{h}}}</string>
    </dict>""")
    text = f"""<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>frames</key>
  <dict>
{chr(10).join(entries)}
  </dict>
  <key>metadata</key>
  <dict>
    <key>format</key><integer>2</integer>
    <key>textureFileName</key><string>ui_sheet.png</string>
  </dict>
</dict>
</plist>
"""
    (HERE / "ui_sheet.plist").write_text(text)
    png(HERE / "ui_sheet.png", 240, 100)


if __name__ == "__main__":
    png(HERE / "bar_100x10.png", 100, 10)
    png(HERE / "image_64x32.png", 64, 32)
    png(HERE / "image_20x50.png", 20, 50)
    sheet()
