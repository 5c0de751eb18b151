#!/usr/bin/env python3
"""Writes the placeholder assets of the start screen and its dialogs under Resources/ui/.

Run from anywhere; it rewrites every file it owns and leaves all others alone.

startui.plist, startui.png          the menu sheet: every frame the start screen, the role pager, the
                                    prop rows, the stamina counter and its popups and the shortage
                                    dialog name (sizes chosen so the fixed positions make sense:
                                    the quick-start button 280 x 110 at (960, 70) and so on)
gameBK.png, start/earthA.png        the start screen's background and one arc of the earth
effect/Quickstart.*                 the looping glow on the classic and quick-start buttons
spine/effect/SweepLeft.*            the looping swipe hint of the role-pager spotlight

The PNG, sheet and atlas writers are the loading scene's (make_boot_assets.py).
"""
import os
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_boot_assets as boot  # noqa: E402

write = boot.write

# (name, width, height); nine-slice plates are small and stretched by the screens.
START_FRAMES = [
    # start screen
    ("ditu_04.png", 64, 64), ("start/renwu_01.png", 100, 100), ("start/renwutishi_01.png", 24, 24),
    ("start/chuangguanmoshi_01.png", 280, 110), ("start/jindianmoshi_01.png", 280, 110),
    ("start/jindianmoshi_02.png", 280, 110), ("start/kuaisukaishi_01.png", 280, 110),
    ("start/kuaisukaishi_02.png", 280, 110), ("start/back_1.png", 90, 90), ("start/back_2.png", 90, 90),
    # role pager
    ("imgLock.png", 60, 70), ("start/jinengkuang_01.png", 100, 100),
    # prop rows and price label
    ("ditu_05.png", 64, 64), ("ditu_06.png", 64, 64), ("tubiaokuang_01.png", 80, 80),
    ("start/tubiaoshangdeshuzi_01.png", 36, 26), ("start/shoucimianfei_01.png", 90, 30),
    ("start/goumaitool_01.png", 130, 60), ("start/goumaitool_02.png", 130, 60),
    ("jinbi_01.png", 40, 40), ("zuanshi_01.png", 40, 40), ("ui_egg_01.png", 60, 60),
    # stamina counter and popups
    ("start/nengliang_01.png", 60, 60), ("start/xian_01.png", 2, 40), ("shuzidi_01.png", 40, 40),
    ("start/jia_01.png", 50, 50), ("start/jia_02.png", 50, 50), ("di_01.png", 64, 64), ("di_02.png", 64, 64),
    ("guanbi_01.png", 60, 60), ("guanbi_02.png", 60, 60), ("start/daojishi_01.png", 120, 40),
    ("start/lijihuifu_01.png", 200, 70), ("start/lijihuifu_02.png", 200, 70),
    ("start/zzuanshi_01.png", 220, 80), ("start/zzuanshi_02.png", 220, 80),
    # guide hints of the start screen
    ("ui_guide_14.png", 300, 80), ("ui_guide_17.png", 300, 80), ("ui_guide_18.png", 300, 80),
]


def sheet(name, sizes):
    frames = boot.pack_row(sizes)
    picture = name + ".png"
    text, width, height = boot.plist_sheet(picture, frames)
    write(name + ".plist", text)
    shade = zlib.crc32(name.encode()) & 0xFF

    def pixel(x, y):
        inside = any(fx <= x < fx + fw and fy <= y < fy + fh for _, fx, fy, fw, fh in frames)
        return (shade, 200, 255 - shade, 255) if inside else (0, 0, 0, 0)
    write(picture, boot.png(width, height, pixel))


def glow(path, name, size):
    """A looping skeletal glow: one disc that swells and fades back in 1 s."""
    anim = {"bones": {"effect": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.5, "x": 1.1, "y": 1.1},
                                           {"time": 1.0, "x": 1, "y": 1}]}}}
    write(f"{path}/{name}.json", boot.skeleton(name, size, anim))
    write(f"{path}/{name}.atlas", boot.atlas(f"{name}.png", name, size))
    write(f"{path}/{name}.png", boot.disc(size, (255, 240, 160)))


def main():
    sheet("startui", START_FRAMES)
    write("gameBK.png", boot.png(1280, 720, lambda x, y: (60, 120 + y // 8, 200, 255)))
    # One arc of the earth: its top-right corner sits on the surface line.
    write("start/earthA.png", boot.png(1340, 400, lambda x, y: (70, 150 - y // 4, 60, 255)))
    glow("effect", "Quickstart", 128)
    glow("spine/effect", "SweepLeft", 96)


if __name__ == "__main__":
    main()
