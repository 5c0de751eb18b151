#!/usr/bin/env python3
"""Writes the placeholder assets of the start screen and its dialogs under Resources/ui/.

Run from anywhere; it rewrites every file it owns and leaves all others alone.

startui.plist, startui.png          the menu sheet: every frame the start screen, the role pager, the
                                    prop rows, the stamina counter and its popups, the shortage
                                    dialog, the shop, the pay-pack offer, the VIP popup, the task list
                                    and the league groups name that no other sheet holds (sizes chosen
                                    so the fixed positions make sense: the quick-start button 280 x 110
                                    at (960, 70) and so on)
start/earthA.png                    one arc of the start screen's earth
shop/dashuzi_01.png, qian_shuzi_01  the shop's digit strips (the game font's "0" to "9" in 33 x 45 and
                                    24 x 35 cells)
pack/pack_0N.png                    the pay-pack pictures
sets/daditu_01.png                  the settings dialog's record page

The PNG and sheet writers are the loading scene's (make_boot_assets.py), the pictures are drawn by
art.py; the menus' skeletal glows are make_skeletons.py's.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import art  # noqa: E402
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
    # shop
    ("kuang_03.png", 64, 64), ("kuang_05.png", 64, 64), ("kuang_06.png", 64, 64),
    ("shop/jinbicheckbox_01.png", 200, 70), ("shop/jinbicheckbox_02.png", 200, 70),
    ("shop/zuanshicheckbox_01.png", 200, 70), ("shop/zuanshicheckbox_02.png", 200, 70),
    ("shop/shouchongdi_01.png", 216, 345), ("shop/jinbidi_01.png", 216, 345), ("shop/zuanshidi_01.png", 216, 345),
    ("shop/jinbi_001.png", 120, 100), ("shop/jinbi_002.png", 120, 100), ("shop/zuanshi_001.png", 120, 100),
    ("shop/zuanshi_002.png", 120, 100), ("shop/zhekou_01.png", 70, 50), ("shop/goumai_01.png", 160, 90),
    ("shop/goumai_02.png", 160, 90),
    # mailbox and quiz paper
    ("gouxuan_01.png", 40, 40), ("gouxuan_02.png", 40, 40), ("tijiaodaan_01.png", 200, 70),
    ("tijiaodaan_02.png", 200, 70), ("fenxiangqiuzhu_01.png", 200, 70), ("fenxiangqiuzhu_02.png", 200, 70),
    ("an_01.png", 200, 70), ("an_02.png", 200, 70), ("happyTip.png", 200, 80),
    # group popup
    ("sets/wodefenzu_01.png", 200, 70), ("sets/wodefenzu_02.png", 200, 70), ("sets/wangzhezilu_01.png", 200, 70),
    ("sets/wangzhezilu_02.png", 200, 70), ("sets/groupbk_01.png", 64, 64), ("sets/groupbk_02.png", 64, 64),
    ("start/paiming_01.png", 50, 50), ("start/paiming_02.png", 50, 50), ("start/paiming_03.png", 50, 50),
    # gift codes and the daily share
    ("code/jihuomajiangli_01.png", 200, 70), ("code/jihuomajiangli_02.png", 200, 70),
    ("code/fenxiangjiangli_01.png", 200, 70), ("code/fenxiangjiangli_02.png", 200, 70),
    ("code/lingqujiangli_01.png", 180, 65), ("code/lingqujiangli_02.png", 180, 65),
    ("code/fenxiangyouli_01.png", 220, 80), ("code/fenxiangyouli_02.png", 220, 80),
    # settings dialog
    ("sets/on.png", 120, 50), ("sets/off.png", 120, 50), ("sets/youxishezhi_01.png", 200, 70),
    ("sets/youxishezhi_02.png", 200, 70), ("sets/wodejilu_01.png", 200, 70), ("sets/wodejilu_02.png", 200, 70),
    ("sets/banbengxinxi_01.png", 200, 70), ("sets/banbengxinxi_02.png", 200, 70),
    ("sets/genggaimingzi_01.png", 220, 80), ("sets/genggaimingzi_02.png", 220, 80), ("sets/tuichu_01.png", 220, 80),
    ("sets/tuichu_02.png", 220, 80), ("sets/zuigaojilu_01.png", 200, 40), ("sets/feng-01.png", 40, 40),
    # pay-pack offer
    ("discoount/lingqu01.png", 220, 80), ("discoount/lingqu02.png", 220, 80),
    ("discoount/guanbi01.png", 60, 60), ("discoount/guanbi02.png", 60, 60),
    # VIP, super VIP and monthly card
    ("shop/vip1_01.png", 200, 70), ("shop/vip1_02.png", 200, 70), ("shop/vip2_01.png", 200, 70),
    ("shop/vip2_02.png", 200, 70), ("shop/yuekafanli_01.png", 200, 70), ("shop/yuekafanli_02.png", 200, 70),
    ("shop/vip1tequan_01.png", 300, 60), ("shop/vip2tequan_01.png", 300, 60), ("shop/svip_ico.png", 100, 100),
    ("shop/yueka.png", 200, 120), ("roleskill/uplevelBt_01.png", 220, 92), ("roleskill/uplevelBt_02.png", 220, 92),
    ("roleskill/manji_01.png", 240, 100), ("roleskill/manji_02.png", 240, 100),
    # league side panel and its daily-task tab
    ("task/meirijinsai_01.png", 150, 70), ("task/meirijinsai_02.png", 150, 70),
    ("task/meirirenwu_01.png", 150, 70), ("task/meirirenwu_02.png", 150, 70),
    ("start/shezhi_01.png", 66, 66), ("start/shezhi_02.png", 66, 66),
    ("start/vip_01.png", 120, 65), ("start/vip_02.png", 120, 65),
    ("start/email_01.png", 120, 65), ("start/email_02.png", 120, 65),
    ("start/fenzu_01.png", 358, 65), ("start/fenzu_02.png", 358, 65),
    ("start/dailybk.png", 64, 64), ("task/anniu_01.png", 130, 60), ("start/yiduijingbi_01.png", 80, 80),
    ("start/rt_zuanshianniu_01.png", 130, 70), ("start/rt_zuanshianniu_02.png", 130, 70),
    # task list (the tasks popup and the settlement): its tab, the rows' icons and progress bar
    ("task/mubiaorenwu_01.png", 150, 50), ("task/loading_progress_bg.png", 180, 24),
    ("task/loading_progress_bar.png", 180, 24),
] + [(f"task_{kind}.png", 70, 70) for kind in ("run", "coin", "jump", "score", "role", "skill", "prop", "egg",
                                                "bonus", "monster", "paper", "relay", "share")] \
  + [(f"group_{n}.png", 80, 80) for n in range(10, 18)]  # the league groups' badges (data/group.csv)

# A frame another sheet holds stays there only (every frame name is in one sheet).
_ELSEWHERE = {name for sheet, sizes in boot.SHEETS.items() for name, _, _ in sizes}
START_FRAMES = [frame for frame in START_FRAMES if frame[0] not in _ELSEWHERE]


def sheet(name, sizes):
    frames = boot.pack_row(sizes)
    picture = name + ".png"
    text, width, height = boot.plist_sheet(picture, frames)
    write(name + ".plist", text)
    write(picture, art.sheet_png(frames, width, height))


def code_view(x, y):
    """The gift-code panel: a white input box where the game lays its text field (325 x 65, lower-left
    corner at (118, 275) of the 770 x 388 panel; rows run down)."""
    left, top, right, bottom = 118, 388 - 275 - 65, 118 + 325, 388 - 275
    if left <= x < right and top <= y < bottom:
        edge = x < left + 3 or x >= right - 3 or y < top + 3 or y >= bottom - 3
        return (132, 100, 58, 255) if edge else (255, 255, 255, 255)
    return (240, 220, 180, 255)


def main():
    sheet("startui", START_FRAMES)
    # One arc of the earth: its top-right corner sits on the surface line.
    write("start/earthA.png", boot.png(1340, 400, lambda x, y: (70, 150 - y // 4, 60, 255)))
    # The shop's digit strips: ten glyphs from "0".
    write("shop/dashuzi_01.png", art.glyph_strip(33, 45, (255, 230, 90)))
    write("shop/qian_shuzi_01.png", art.glyph_strip(24, 35, (255, 255, 255)))
    # The settings dialog's record page background, a plain file: light, under its brown texts.
    write("sets/daditu_01.png", art.panel_png(714, 297, (238, 222, 180)))
    # The group popup's own-group background, a plain file: light, under the brown texts written on it.
    write("sets/fenzubeijin_01.png", art.panel_png(400, 337, (238, 218, 168)))
    # The gift-code and share panels' backgrounds, plain files.
    write("code/codeview.png", boot.png(770, 388, code_view))
    write("code/shareview.png", boot.png(770, 388, lambda x, y: (230, 210, 170, 255)))
    # The pay-pack pictures named by data/packa.csv.
    for n in range(1, 5):
        write(f"pack/pack_0{n}.png", art.panel_png(600, 400, (200 - 30 * n, 90 + 25 * n, 160), "超值礼包"))


if __name__ == "__main__":
    main()
