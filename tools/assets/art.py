"""Drawing of the sample pictures: digit strips rendered from the game's font, and every sprite-sheet
frame drawn by what its name says it is (a button with its caption, a coin, an egg, a panel...).

Uses Pillow (Debian's python3-pil) for the font; the PNG bytes are written here, so a rerun writes
byte-identical files.
"""
import csv
import os
import re
import struct
import zlib

try:
    from PIL import Image, ImageDraw, ImageFont
except ImportError:
    raise SystemExit("the asset generators need Pillow: install python3-pil (scripts/setup does) and run them "
                     "with /usr/bin/python3")

FONT_FILE = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"  # the build copies it to fonts/gamefont.ttf
DATA = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Resources", "ui",
                                     "data"))

_fonts = {}


def font(px):
    if px not in _fonts:
        _fonts[px] = ImageFont.truetype(FONT_FILE, px)
    return _fonts[px]


def encode(img):
    """An RGBA image as PNG bytes (no ancillary chunks, so reruns are identical)."""
    img = img.convert("RGBA")
    w, h = img.size
    raw = img.tobytes()
    stride = 4 * w
    rows = b"".join(b"\x00" + raw[y * stride:(y + 1) * stride] for y in range(h))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def shade(colour, k):
    return tuple(max(0, min(255, int(c * k))) for c in colour[:3]) + tuple(colour[3:])


# --- text ---------------------------------------------------------------------------------------------

def fitted(text, width, height, largest):
    """The largest font size (at most `largest`) at which `text` fits width x height."""
    px = max(6, largest)
    while px > 6:
        left, top, right, bottom = font(px).getbbox(text)
        if right - left <= width and bottom - top <= height:
            break
        px -= 1
    return px


def caption(draw, box, text, fill=(255, 255, 255), stroke=(40, 30, 20), largest=None):
    """`text` centred in box (x0, y0, x1, y1), as large as fits, outlined for contrast."""
    x0, y0, x1, y1 = box
    w, h = x1 - x0, y1 - y0
    if w < 10 or h < 10 or not text:
        return
    px = fitted(text, w - 4, h - 4, largest or int(h * 0.6))
    sw = max(1, px // 12)
    draw.text(((x0 + x1) / 2, (y0 + y1) / 2), text, font=font(px), fill=fill, anchor="mm", stroke_width=sw,
              stroke_fill=stroke)


def glyph_strip(cell_w, cell_h, fill, chars="0123456789", stroke=(40, 30, 20)):
    """The character sheet of a digit label: one cell a character, each glyph centred and outlined."""
    img = Image.new("RGBA", (cell_w * len(chars), cell_h), (0, 0, 0, 0))
    draw = ImageDraw.Draw(img)
    # One size for every glyph, so digits line up: the widest and tallest fits its cell.
    px = max(6, int(cell_h * 1.1))
    while px > 6:
        sw = max(1, px // 14)
        boxes = [font(px).getbbox(c, stroke_width=sw) for c in chars]
        if max(b[2] - b[0] for b in boxes) <= cell_w - 2 and max(b[3] - b[1] for b in boxes) <= cell_h - 2:
            break
        px -= 1
    sw = max(1, px // 14)
    for i, c in enumerate(chars):
        draw.text((i * cell_w + cell_w / 2, cell_h / 2), c, font=font(px), fill=(*fill, 255), anchor="mm",
                  stroke_width=sw, stroke_fill=(*stroke, 255))
    return encode(img)


# --- the tables' names ---------------------------------------------------------------------------------

def table_names(table, id_col, name_col):
    """{id: name} of a sample table (title line, header, types, rows)."""
    with open(os.path.join(DATA, table), encoding="utf-8") as f:
        rows = list(csv.reader(f))
    header = rows[1]
    i, n = header.index(id_col), header.index(name_col)
    return {row[i]: row[n] for row in rows[3:] if len(row) > max(i, n)}


ROLE_NAMES = table_names("role.csv", "ID", "Name")
SKILL_NAMES = table_names("skill.csv", "ID", "Name")
PROP_NAMES = table_names("prop.csv", "code", "name")
GROUP_NAMES = table_names("group.csv", "ID", "GroupName")
ROLE_COLOURS = {"1001": (240, 240, 250), "1002": (230, 150, 60), "1003": (150, 200, 255), "1004": (90, 80, 80)}
SKILL_COLOURS = {"1001": (255, 220, 90), "1002": (90, 170, 255), "1003": (170, 230, 255), "1004": (220, 240, 255)}

# The hint pictures' instructions (tutorial run, relay, start screen, role screen, settlement).
GUIDE_TEXTS = {
    "ui_guide_00": "欢迎来到新手教学，跟着提示奔跑吧", "ui_guide_01": "点击跳跃按钮，跳过障碍",
    "ui_guide_02": "点击滑行按钮，从障碍下钻过", "ui_guide_03": "点击这里使用道具",
    "ui_guide_04": "现在自己试试吧", "ui_guide_05": "在空中再点一次跳跃，二段跳",
    "ui_guide_06": "做得好！", "ui_guide_07": "这里可以暂停游戏", "ui_guide_08": "能量满了就能释放技能",
    "ui_guide_09": "吃金币增加得分", "ui_guide_10": "这里是你的生命值，小心障碍",
    "ui_guide_14": "点击这里，免费幸运抽奖", "ui_guide_15": "点击关闭，返回主界面",
    "ui_guide_16": "点击升级你的角色", "ui_guide_17": "点击头像，查看角色",
    "ui_guide_18": "左右滑动，挑选角色", "ui_guide_20": "点击确定，回到主界面",
    "ui_guide_27": "选择伙伴，接力继续奔跑", "ui_guide_text_jump": "点击跳跃",
    "ui_guide_text_roll": "点击滑行",
}

# The lucky draw's prize pictures (data/award.csv "ICO").
EGG_PRIZES = {"egg_coin": "金币", "egg_diamond": "钻石", "egg_prop": "道具", "egg_tili": "体力", "egg_big": "大奖"}

# The task icons' captions (data/task.csv "Ico").
TASK_ICONS = {"task_run": "奔跑", "task_coin": "金币", "task_jump": "跳跃", "task_score": "得分", "task_role": "角色",
              "task_skill": "技能", "task_prop": "道具", "task_egg": "彩蛋", "task_bonus": "奖励",
              "task_monster": "怪物", "task_paper": "答题", "task_relay": "接力", "task_share": "分享"}

# Frame name (without folder and ".png", and without a trailing _01/_02 state) -> caption.
CAPTIONS = {
    # start screen and its popups
    "chuangguanmoshi": "闯关模式", "jindianmoshi": "经典模式", "kuaisukaishi": "快速开始", "back": "返回",
    "renwu": "任务", "shoucimianfei": "首次免费", "goumaitool": "购买", "lijihuifu": "立即恢复",
    "zzuanshi": "确定", "daojishi": "", "shezhi": "设置", "vip": "VIP", "svip": "SVIP", "email": "邮件",
    "meirijinsai": "每日竞赛", "meirirenwu": "每日任务", "anniu": "领取",
    "dalibao": "大礼包", "xingyuncaidan": "幸运彩蛋", "mianfeizuanshi": "免费钻石",
    "kanshipin": "看视频", "shi": "是", "fou": "否", "tishi": "提示", "happyTip": "恭喜获得",
    # shop, VIP, offers
    "jinbicheckbox": "金币", "zuanshicheckbox": "钻石", "goumai": "购买",
    # The goods cells carry no caption: the discount badge stands at their top.
    "shouchongdi": "首充特惠", "vip1": "VIP", "vip2": "超级VIP",
    "yuekafanli": "月卡返利", "vip1tequan": "VIP特权", "vip2tequan": "超级VIP特权", "svip_ico": "SVIP",
    "yueka": "月卡", "lingqu": "领取", "shop_title": "商店",
    # mailbox, quiz, group, codes, settings
    "tijiaodaan": "提交答案", "fenxiangqiuzhu": "分享求助", "an": "确定", "wodefenzu": "我的分组",
    "wangzhezilu": "王者之路", "jihuomajiangli": "激活码奖励", "fenxiangjiangli": "分享奖励",
    "lingqujiangli": "领取奖励", "fenxiangyouli": "分享有礼", "on": "开", "off": "关",
    "youxishezhi": "游戏设置", "wodejilu": "我的记录", "banbengxinxi": "版本信息", "genggaimingzi": "更改名字",
    "tuichu": "退出", "zuigaojilu": "最高纪录", "feng-01": "分", "mubiaorenwu": "目标任务",
    # role and skill screens, lucky draw, sign-in, league
    "roleup_title": "角色", "lv": "Lv", "manjianniu": "已满级", "shiyong": "使用",
    "gongji": "攻击", "fangyu": "防御", "chongci": "冲刺", "citie": "磁铁", "shoujinengliang-01": "能量",
    "shengminghuifu": "回复", "skill_title": "技能", "zacaidan": "砸彩蛋", "sig_lingqujiangli": "领取奖励",
    "signin_gift": "礼包", "meirujingsai": "每日竞赛排行", "meirijingsaichengjifabiao": "每日竞赛成绩发布",
    "quedin": "确定", "zaijiezaili": "再接再厉",
    # settlement
    "end_title": "结算", "end_restart": "重新开始", "fenxianghaoyou": "分享好友", "chongxingkaishi": "重新开始",
    "queding": "确定", "lishizuigao": "历史最高", "paimingshangsheng": "排名上升",
    # run and relay
    "ui_run_resume": "继续游戏", "ui_run_restart": "重新开始", "ui_run_jump": "跳跃", "ui_run_roll": "滑行",
    "ui_run_pause": "暂停", "attack": "攻击", "defense": "防御", "dash": "冲刺", "ui_run_speedup": "加速！",
    "ui_run_huode": "获得", "ui_run_datijuandi": "答题卷", "ui_run_datijuqn": "答题卷", "ui_run_disatancem": "m",
    "ui_relay_end": "结束", "ui_relay_coin_txt": "金币", "ui_relay_diamond_txt": "钻石", "ui_relay_mi": "米",
    "ui_relay_button": "接力", "ui_relay_tile": "接力奔跑", "prop_paper": "答题卷",
}
for _n in range(1, 9):
    CAPTIONS[f"0{_n}"] = f"第{_n}天"
for _n in range(1, 4):
    CAPTIONS[f"paiming_0{_n}"] = str(_n)

# Kinds by the name's stem; the first match wins.
KINDS = [
    ("close", r"^(guanbi_?0\d|guanbi0\d)$"),
    ("plus", r"^jia_0\d$"),
    ("coin", r"^(jinbi_0\d|ui_run_coin_0\d|ui_relay_coin|signin_coin_0\d|shop_coin_icon|jinbi_00\d|"
             r"yiduijingbi_01|qian_roleskill)$"),
    ("diamond", r"^(zuanshi_0\d|ui_relay_diamond|signin_diamond_0\d|zuanshi_00\d)$"),
    ("egg", r"^(caidan_0\d|ui_egg_01|egg_[a-z]+)$"),
    ("hammer", r"^cuizi_01$"),
    ("star", r"^star_[fb]$"),
    ("lock", r"^(imgLock|roleup_lock)$"),
    ("hand", r"^ui_guide_hand$"),
    ("tick", r"^gouxuan_0\d$"),
    ("arrow", r"^shangsheng_01$"),
    ("colon", r"^daojishishuzi_maohao$"),
    ("stamina", r"^(nengliang_01|tili_01)$"),
    ("hint", r"^ui_guide_"),
    ("badge", r"^renwutishi_01$"),
    ("avatar", r"^(touxiang_\d+_0\d|roleImg_\d+|role_\d+)$"),
    ("skill", r"(^skill_\d+_0\d$|^skill_\d+$|^image/skill/\d+\.png$)"),
    ("group", r"^group_\d+$"),
    ("task", r"^task_[a-z]+$"),
    ("prop", r"^prop_\d+$"),
    ("bar", r"(shengming_0|jindutiao_0|blood_|incentive_bar|incentive_slot|energy_ring|loading_progress|xian_01)"),
    # The timer plate and the name box hold brown text.
    ("frame", r"(kuang|jinengkuang|frame_prop|lumiankuang|skillback|skill_back|energy_back|incentive_mark|"
              r"^daojishi_01$)"),
    ("panel", r"(^ditu_|^di_0|dailybk|groupbk|beijin|wenzidi|_back$|back$|_tile$|touyin|roleinfo|^defenbeijin|"
              r"signin/di_|(shouchong|jinbi|zuanshi)di_01$|zacaidan|ui_relay_button|^shuzidi_01$)"),
]

PALETTE = {
    # The game's labels are mostly brown: panels are light, cards a darker tan, both outlined.
    "panel": ((248, 234, 196, 245), (110, 66, 24)),
    "card": ((214, 168, 100, 255), (96, 56, 16)),
    "darkcard": ((140, 88, 40, 255), (70, 40, 10)),
    "inner": ((238, 216, 166, 255), (120, 76, 30)),
    "frame": ((255, 251, 238, 255), (150, 80, 20)),
    "button": ((248, 158, 40, 255), (96, 48, 8)),
    "tab": ((64, 156, 232, 255), (20, 50, 100)),
    "yes": ((70, 190, 90, 255), (20, 70, 30)),
    "no": ((220, 70, 60, 255), (90, 20, 20)),
    "title": ((200, 54, 54, 255), (250, 220, 120)),
    "text": ((20, 24, 40, 200), (250, 220, 120)),
}
# Buttons the game writes its own title on: no caption of their own.
# The role and skill screens' upgrade buttons show only their price, and the VIP screen writes its own
# captions on the same pictures.
TITLED = ("shiyong", "manjianniu", "zzuanshi", "anniu", "fenzu", "rt_zuanshianniu", "zhekou", "uplevelBt",
          "zuanshianniu", "manji_", "denjiditu")
# Pictures the game writes a text across (the daily tasks' gift row): faint, so the text reads.
WATERMARKS = ("yiduijingbi_01",)
# Plates the game writes light digits or text on (the relay's balances, the currency and stamina counters,
# the settlement's best-score row with its pale caption).
DARK_PLATES = ("ui_relay_money_back", "shuzidi_01", "wenzibeijin_01")
# Tabs whose check mark (the chosen look) is their "_02" picture: the "_01" is the darker one.
MARK_02_TABS = ("jihuomajiangli", "fenxiangjiangli")
# A screen's title plate: its caption fills it.
TITLE_PLATES = ("ui_relay_tile",)
# Boards the game stands its eggs on, over their top third.
EGG_BOARDS = ("zacaidan_01",)
# Pictures the game places half past the screen's left edge (the start screen's task tab).
HALF_SHOWN = ("renwu_01",)
PRICED = ("goumai_",)
PRICE_DIGIT_HEIGHT = 35
TABS = ("checkbox", "meiri", "wodefenzu", "wangzhezilu", "youxishezhi", "wodejilu", "banbengxinxi",
        "jihuomajiangli", "fenxiangjiangli", "vip1_", "vip2_", "yuekafanli", "mubiaorenwu")
TEXTS = ("wenzi", "nextlevel", "zuigaojilu", "meirujingsai", "meirijingsaichengjifabiao", "zaijiezaili",
         "paimingshangsheng", "lishizuigao", "happyTip", "tishi", "speedup", "huode", "_txt", "tequan", "shoucimianfei", "zhekou")


def stem_of(name):
    base = os.path.basename(name)
    return base[:-4] if base.endswith(".png") else base


def caption_of(stem):
    if stem in GUIDE_TEXTS:
        return GUIDE_TEXTS[stem]
    if stem in CAPTIONS:
        return CAPTIONS[stem]
    key = re.sub(r"(_normal|_down|_?0\d\d?)$", "", stem)
    if key in CAPTIONS:
        return CAPTIONS[key]
    return CAPTIONS.get(re.sub(r"_\d+$", "", stem), "")


def pressed(stem):
    return bool(re.search(r"(_02|_002|[a-z]02|_down|^back_2)$", stem))


def kind_of(name):
    stem = stem_of(name)
    for kind, pattern in KINDS:
        if re.search(pattern, stem) or re.search(pattern, name):
            return kind
    return "plate"


def _box(draw, w, h, fill, outline, radius=None, width=None):
    width = width or max(1, min(3, min(w, h) // 12))
    radius = min(w, h) // 5 if radius is None else radius
    draw.rounded_rectangle((0, 0, w - 1, h - 1), radius=radius, fill=fill, outline=outline, width=width)


def _disc(draw, w, h, fill, outline, inset=1):
    d = min(w, h) - 2 * inset
    x0, y0 = (w - d) // 2, (h - d) // 2
    draw.ellipse((x0, y0, x0 + d - 1, y0 + d - 1), fill=fill, outline=outline, width=max(2, d // 14))
    return x0, y0, x0 + d, y0 + d


def frame_image(name, w, h):
    """The picture of sheet frame `name` at w x h."""
    img = _frame_image(name, w, h)
    if stem_of(name) in WATERMARKS:
        img.putalpha(img.getchannel("A").point(lambda a: a * 35 // 100))
    return img


def _frame_image(name, w, h):
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    draw = ImageDraw.Draw(img)
    stem = stem_of(name)
    kind = kind_of(name)
    # A coin's or a diamond's second picture is a bigger one, not a pressed state.
    darker = stem.endswith("_01") if stem.startswith(MARK_02_TABS) else pressed(stem)
    k = 0.72 if darker and (kind not in ("coin", "diamond") or stem.startswith("signin")) else 1.0
    text = caption_of(stem)
    ink = (40, 30, 20)
    if kind == "close":
        _disc(draw, w, h, shade((220, 60, 50, 255), k), (255, 255, 255))
        m, t = min(w, h) * 0.3, max(3, min(w, h) // 9)
        draw.line((m, m, w - m, h - m), fill=(255, 255, 255), width=t)
        draw.line((w - m, m, m, h - m), fill=(255, 255, 255), width=t)
    elif kind == "plus":
        _disc(draw, w, h, shade((60, 180, 80, 255), k), (255, 255, 255))
        m, t = min(w, h) * 0.25, max(3, min(w, h) // 8)
        draw.line((m, h / 2, w - m, h / 2), fill=(255, 255, 255), width=t)
        draw.line((w / 2, m, w / 2, h - m), fill=(255, 255, 255), width=t)
    elif kind == "coin":
        box = _disc(draw, w, h, shade((255, 200, 40, 255), k), (150, 90, 0))
        d = box[2] - box[0]
        draw.ellipse((box[0] + d // 4, box[1] + d // 4, box[2] - d // 4 - 1, box[3] - d // 4 - 1),
                     outline=(190, 120, 0), width=max(1, d // 16))
    elif kind == "diamond":
        cx, cy = w / 2, h / 2
        pts = [(cx, 1), (w - 2, cy * 0.7), (cx, h - 2), (1, cy * 0.7)]
        draw.polygon(pts, fill=shade((90, 220, 255, 255), k), outline=(20, 80, 140))
        draw.line((1, cy * 0.7, w - 2, cy * 0.7), fill=(20, 80, 140), width=max(1, w // 24))
    elif kind == "egg":
        colours = {"caidan_02": (250, 140, 160), "caidan_03": (150, 210, 120)}
        fill = colours.get(stem, (255, 236, 170))
        m = max(2, w // 10)
        draw.ellipse((m, 2, w - m - 1, h - 3), fill=(*fill, 255), outline=(110, 70, 30), width=max(2, w // 25))
        for i, (fx, fy) in enumerate(((0.35, 0.4), (0.62, 0.55), (0.45, 0.72))):
            r = max(2, w // 12)
            draw.ellipse((w * fx - r, h * fy - r, w * fx + r, h * fy + r), fill=(200, 80 + 40 * i, 60))
        caption(draw, (m, h // 4, w - m, h * 3 // 4), EGG_PRIZES.get(stem, ""), largest=int(h * 0.3))
    elif kind == "hammer":
        draw.rectangle((w * 0.45, h * 0.3, w * 0.55, h - 4), fill=(150, 100, 50), outline=(60, 40, 20))
        draw.rounded_rectangle((w * 0.15, 4, w * 0.85, h * 0.35), radius=4, fill=(200, 200, 210),
                               outline=(60, 60, 70), width=2)
    elif kind == "star":
        import math
        cx, cy, r = w / 2, h / 2, min(w, h) / 2 - 1
        pts = [(cx + (r if i % 2 == 0 else r * 0.45) * math.sin(i * math.pi / 5),
                cy - (r if i % 2 == 0 else r * 0.45) * math.cos(i * math.pi / 5)) for i in range(10)]
        draw.polygon(pts, fill=(255, 215, 40) if stem == "star_f" else (120, 120, 130), outline=(80, 60, 10))
    elif kind == "lock":
        draw.rounded_rectangle((w * 0.15, h * 0.45, w * 0.85, h - 3), radius=4, fill=(230, 180, 60),
                               outline=(80, 50, 10), width=3)
        draw.arc((w * 0.28, h * 0.1, w * 0.72, h * 0.7), 180, 360, fill=(80, 80, 90), width=max(3, w // 10))
    elif kind == "hand":
        draw.rounded_rectangle((w * 0.38, 2, w * 0.62, h * 0.6), radius=int(w * 0.12), fill=(255, 220, 185),
                               outline=(120, 70, 40), width=3)
        draw.rounded_rectangle((w * 0.2, h * 0.45, w * 0.85, h - 3), radius=int(w * 0.2), fill=(255, 220, 185),
                               outline=(120, 70, 40), width=3)
    elif kind == "tick":
        draw.rounded_rectangle((2, 2, w - 3, h - 3), radius=5, fill=(255, 255, 255), outline=(60, 60, 60), width=3)
        # A check box's "_02" is its empty box, "_01" the check mark drawn over it when chosen.
        if stem.endswith("01"):
            draw.line((w * 0.2, h * 0.5, w * 0.42, h * 0.75, w * 0.82, h * 0.22), fill=(40, 170, 60),
                      width=max(3, w // 8))
    elif kind == "arrow":
        draw.polygon([(w / 2, 2), (w - 2, h * 0.45), (w * 0.68, h * 0.45), (w * 0.68, h - 2), (w * 0.32, h - 2),
                      (w * 0.32, h * 0.45), (2, h * 0.45)], fill=(80, 220, 90), outline=(20, 80, 30))
    elif kind == "colon":
        r = max(2, w // 3)
        for cy in (h * 0.32, h * 0.7):
            draw.ellipse((w / 2 - r, cy - r, w / 2 + r, cy + r), fill=(255, 255, 255), outline=ink)
    elif kind == "stamina":
        _disc(draw, w, h, (250, 90, 110, 255), (120, 20, 40))
        caption(draw, (0, 0, w, h), "体", largest=int(h * 0.55))
    elif kind == "badge":
        _disc(draw, w, h, (230, 40, 40, 255), (255, 255, 255))
        caption(draw, (0, 0, w, h), "!", largest=h)
    elif kind == "hint":
        _box(draw, w, h, (20, 24, 40, 215), (255, 220, 120), radius=h // 4, width=3)
        caption(draw, (6, 0, w - 6, h), text, fill=(255, 245, 200), largest=int(h * 0.4))
    elif kind in ("avatar", "skill", "prop"):
        ident = re.search(r"\d+", stem).group(0)
        if kind == "avatar":
            fill, label = ROLE_COLOURS.get(ident, (200, 200, 200)), ROLE_NAMES.get(ident, ident)
        elif kind == "skill":
            fill, label = SKILL_COLOURS.get(ident, (200, 200, 200)), SKILL_NAMES.get(ident, ident)
        else:
            fill = (120 + (int(ident) * 37) % 120, 200, 120 + (int(ident) * 71) % 120)
            label = PROP_NAMES.get(ident, ident)
        if w > 2 * h:  # a name plate
            _box(draw, w, h, shade((60, 70, 110, 255), k), (240, 230, 200))
            caption(draw, (4, 0, w - 4, h), label)
        else:
            _box(draw, w, h, (250, 238, 200, 255), (120, 70, 30), width=max(2, w // 20))
            m = max(3, w // 8)
            draw.ellipse((m, m, w - m - 1, h - m - 1), fill=(*shade(fill, k), 255), outline=(60, 40, 20),
                         width=max(1, w // 30))
            caption(draw, (m, m, w - m, h - m), label, largest=int(h * 0.28))
    elif kind == "group":
        ident = stem.split("_")[1]
        level = int(ident) - 10
        metal = [(205, 127, 50), (200, 200, 210), (255, 205, 50), (170, 225, 230), (120, 210, 255),
                 (190, 120, 240), (240, 90, 90), (255, 170, 40)][level % 8]
        box = _disc(draw, w, h, (*metal, 255), (70, 40, 20))
        caption(draw, box, GROUP_NAMES.get(ident, ident)[:2], largest=int(h * 0.3))
    elif kind == "task":
        _box(draw, w, h, (250, 238, 200, 255), (120, 70, 30), width=max(2, w // 20))
        caption(draw, (4, 4, w - 4, h - 4), TASK_ICONS.get(stem, stem[5:]), fill=(120, 60, 10),
                stroke=(255, 250, 230))
    elif kind == "bar":
        full = bool(re.search(r"(_02|_04|_bar|ring)", stem)) or stem.endswith("loading_progress_bar")
        fill = (90, 220, 90, 255) if full else (40, 40, 50, 230)
        if "shengming_02" in stem or "blood_bar" in stem:
            fill = (230, 60, 60, 255)
        if "energy_ring" in stem:
            _disc(draw, w, h, None, (255, 210, 60), inset=3)
        else:
            _box(draw, w, h, fill, (240, 240, 240) if full else (200, 200, 210), radius=min(w, h) // 2,
                 width=max(1, min(w, h) // 10))
    elif kind == "frame":
        _box(draw, w, h, shade(PALETTE["frame"][0], k), PALETTE["frame"][1], width=max(2, min(w, h) // 16))
        caption(draw, (4, 4, w - 4, h - 4), text)
    elif kind == "panel":
        fill, line = PALETTE["panel"]
        if re.search(r"signin/di_", name):
            fill, line = PALETTE["darkcard"]  # white day names and yellow amounts stand on these
        elif re.search(r"ui_relay_button", name):
            fill, line = PALETTE["card"]  # role figures stand on these
        elif re.search(r"(^di_0|ditu_0[5-9]|groupbk|dailybk)", name):
            fill, line = PALETTE["inner"]
        elif stem in DARK_PLATES:
            fill, line = PALETTE["text"]  # white digits stand on these
        _box(draw, w, h, shade(fill, k), line, width=max(2, min(w, h) // 20))
        band = min(h - 8, max(20, h // 6))
        top = 4
        if stem in EGG_BOARDS:
            top = h // 3  # the eggs stand over the board's top edge
        elif stem in TITLE_PLATES:
            band = h - 8
        caption(draw, (6, top, w - 6, top + band), text)
    else:
        style = "button"
        if any(stem.startswith(t) for t in TITLED):
            text = ""
        elif stem in ("shi_01", "shi_02", "on") or stem.startswith("shi_"):
            style = "yes"
        elif stem.startswith("fou_") or stem == "off":
            style = "no"
        elif any(t in stem for t in TABS):
            style = "tab"
        elif stem.endswith("title"):
            style = "title"
        elif any(t in stem for t in TEXTS) or (not text and not any(stem.startswith(t) for t in TITLED)):
            style = "text"
        fill, line = PALETTE[style]
        if stem == "off":
            fill = (130, 130, 140, 255)
        _box(draw, w, h, shade(fill, k), line, width=max(2, min(w, h) // 14))
        ink = (255, 255, 255) if style != "text" else (255, 240, 190)
        if stem in HALF_SHOWN:
            # Half of it lies past the screen's left edge: the caption stands in the right half, a character a line.
            rows = max(1, len(text))
            for i, ch in enumerate(text):
                caption(draw, (w / 2, 3 + (h - 6) * i / rows, w - 6, 3 + (h - 6) * (i + 1) / rows), ch, fill=ink)
            return img
        # The shop's buy button, which the game writes its price on (digits 35 high, centred), keeps its
        # caption in the band above them.
        top = h / 2 - PRICE_DIGIT_HEIGHT / 2 - 2 if any(stem.startswith(p) for p in PRICED) else h - 3
        caption(draw, (6, 3, w - 6, top), text, fill=ink)
    return img


def sheet_png(frames, width, height):
    """A sheet picture: frames [(name, x, y, w, h)] each drawn by frame_image."""
    img = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    for name, x, y, w, h in frames:
        img.paste(frame_image(name, w, h), (x, y))
    return encode(img)


def picture(name, w, h):
    """A plain file drawn like the frame of that name."""
    return encode(frame_image(name, w, h))


def panel_png(w, h, fill, title=""):
    """A plain full panel (a popup's background file), outlined, with an optional title at its top."""
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    draw = ImageDraw.Draw(img)
    _box(draw, w, h, (*fill, 255), (250, 240, 210), radius=min(w, h) // 12, width=4)
    if title:
        caption(draw, (10, 6, w - 10, 6 + max(24, h // 8)), title)
    return encode(img)
