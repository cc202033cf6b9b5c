"""The help pages' pictures (Data/Help/help_TTPP.png), one scene per page, drawn from the game's
own art: each shows what its page's text says (assets/Data/Help/help_TTPP_en.txt). A page is
(topic, page); topics are 1 tips, 2 profile, 3 blocks, 4 score."""
from PIL import Image

import art_animals
import art_blocks
import art_effects
import art_menus
import art_play
from draw import SUPER, Canvas, darker
from palette import WHITE

RED = (226, 70, 50)
GREEN = (40, 150, 60)
TEXT = (120, 70, 30)


def _put(c, img, cx, cy, scale=1.0):
    """Pastes a finished frame centred on (cx, cy), scaled."""
    w, h = max(1, int(img.width * scale)), max(1, int(img.height * scale))
    big = img.resize((w * SUPER, h * SUPER), Image.LANCZOS)
    c.paste(big, cx - w / 2, cy - h / 2)


def _arrow(c, x0, y0, x1, y1, colour=RED, width=7):
    """A straight arrow from (x0, y0) to (x1, y1) with its head at the end."""
    c.line([(x0, y0), (x1, y1)], colour, width)
    dx, dy = x1 - x0, y1 - y0
    n = max(1.0, (dx * dx + dy * dy) ** 0.5)
    ux, uy = dx / n, dy / n
    c.poly([(x1 + ux * 10, y1 + uy * 10), (x1 - ux * 16 - uy * 14, y1 - uy * 16 + ux * 14),
            (x1 - ux * 16 + uy * 14, y1 - uy * 16 - ux * 14)], fill=colour)


def _label(c, cx, cy, text, size=24, colour=TEXT):
    c.text(cx, cy, text, size, colour, stroke=WHITE, stroke_width=3)


def _block(colour):
    return art_blocks.colour_block(88, 76, colour)


def _animal(kind, **pose):
    return art_animals.figure(kind, **pose)


def _tower(c, cx, bottom, colours, scale=0.7, lean=0.0):
    """A column of colour blocks standing on `bottom`, each `lean` points further right."""
    for k, colour in enumerate(colours):
        _put(c, _block(colour), cx + k * lean, bottom - 76 * scale * (k + 0.5), scale)


# ---- tips -----------------------------------------------------------------------------------
def tips_throw(c, w, h):
    """Drag a block out of the tower to the animal of its colour: +100."""
    _tower(c, w / 2, h - 20, ["red", "yellow", "green", "red"], 0.62)
    _put(c, _animal("bird", mouth=0.8, eyes="happy"), 80, h - 90, 0.8)
    _put(c, _animal("fmonkey"), w - 80, h - 90, 0.8)
    _put(c, _block("blue"), 185, 120, 0.62)
    _arrow(c, 250, 120, 200, 120)
    _arrow(c, 160, 130, 110, 170, GREEN)
    _label(c, 100, 60, "+100", 30, GREEN)
    _label(c, w - 110, 60, "同色才吃", 24)


def tips_tower(c, w, h):
    """A block on the floor ends the game; the animals push the tower."""
    c.rect(0, h - 20, w, h, fill=(180, 130, 80), radius=4)
    _tower(c, w / 2 - 20, h - 20, ["green", "blue", "yellow", "green", "red"], 0.55, 6)
    block = _block("red").rotate(-35, expand=True, resample=Image.BICUBIC)
    _put(c, block, w / 2 + 120, h - 45, 0.55)
    c.line([(w / 2 + 85, h - 75), (w / 2 + 155, h - 15)], RED, 8)
    c.line([(w / 2 + 155, h - 75), (w / 2 + 85, h - 15)], RED, 8)
    _put(c, _animal("frog", eyes="angry", angry_face=1.0, arm=1.0), 80, h - 95, 0.8)
    _arrow(c, 140, 150, 190, 150)
    _label(c, w / 2 + 120, 60, "掉到地上就结束", 24, RED)
    _label(c, 110, 50, "90秒", 34, TEXT)


def tips_time(c, w, h):
    """The gem offer at time-up and the time block."""
    _put(c, art_play.count_num(120, 140, 0), 90, 120, 0.9)
    _label(c, 90, 215, "时间到", 26, RED)
    _arrow(c, 160, 120, 215, 120)
    topaz = art_menus.icon(60, 60, "topaz")
    _put(c, topaz, 260, 100, 1.0)
    _label(c, 260, 160, "×10", 26, TEXT)
    _label(c, 260, 210, "+30秒", 30, GREEN)
    _put(c, art_blocks.time_block(88, 76), 420, 100, 0.9)
    _label(c, 420, 165, "喂出 +3秒", 22, GREEN)
    _label(c, 420, 205, "合成 +6秒", 22, GREEN)


# ---- profile --------------------------------------------------------------------------------
def profile_level(c, w, h):
    """Score becomes experience; levels open items and raise the bonus."""
    _label(c, 110, 50, "总分 → 经验", 26)
    bg = art_play.lv_gauge_bg(128, 26)
    bar = art_play.lv_gauge_bar(120, 18)
    _put(c, bg, 150, 110, 2.0)
    _put(c, bar.crop((0, 0, 84, 18)), 150 - 36 * 2 / 2 - 2, 110, 2.0)
    _label(c, 150, 160, "升级！等级加成 +0.5%", 22, GREEN)
    for k in range(1, 5):
        icon = art_menus.item_icon(96, 96, k, disabled=k > 2)
        _put(c, icon, 310 + (k - 1) * 58, 230, 0.55)
    _label(c, 400, 170, "每升两级开放一种道具", 20)


def profile_lives(c, w, h):
    """A game costs a berry; one comes back every five minutes, up to five."""
    for k in range(5):
        _put(c, art_menus.life_icon(52, 52, empty=k == 4), 70 + k * 62, 90, 1.0)
    _arrow(c, 318, 90, 370, 90)
    _label(c, 440, 90, "开始 -1", 28, RED)
    _label(c, 190, 170, "04:59 后 +1", 30, GREEN)
    _label(c, 190, 230, "最多自动恢复到 5 个", 22)
    _put(c, art_menus.icon(60, 60, "topaz"), 440, 200, 1.0)
    _label(c, 440, 250, "商店兑换", 22)


def profile_quests(c, w, h):
    """Quests give coins, experience, gems; the information screen and the gallery."""
    c.rect(20, 40, 300, 130, fill=(255, 244, 210), outline=(220, 160, 80), width=3, radius=16)
    _label(c, 110, 70, "任务完成!", 24, RED)
    _put(c, art_menus.icon(40, 40, "coin"), 60, 105)
    _label(c, 110, 105, "+100", 22, TEXT)
    _put(c, art_menus.icon(40, 40, "topaz"), 180, 105)
    _label(c, 230, 105, "+5", 22, TEXT)
    for k, kind in enumerate(["fmonkey", "frog", "fox", "bird"]):
        _put(c, art_animals.portrait(96, 90, kind), 80 + k * 120, 215, 0.9)
    _label(c, 420, 80, "图鉴", 30, GREEN)


# ---- blocks ---------------------------------------------------------------------------------
def blocks_merge(c, w, h):
    """Three alike make a bronze doughnut; three of a metal make the next."""
    for k in range(3):
        _put(c, _block("red"), 60, 240 - k * 50, 0.62)
    _arrow(c, 110, 190, 160, 190)
    _put(c, art_blocks.metal_doughnut(88, 76, "bronze"), 205, 190, 0.8)
    _label(c, 205, 250, "铜", 26)
    _arrow(c, 250, 190, 290, 190)
    _put(c, art_blocks.metal_doughnut(88, 76, "silver"), 330, 190, 0.8)
    _label(c, 330, 250, "银", 26)
    _arrow(c, 375, 190, 405, 190)
    _put(c, art_blocks.metal_doughnut(88, 76, "gold"), 440, 150, 0.65)
    _put(c, art_blocks.diamond(96, 84), 470, 225, 0.65)
    _label(c, 200, 60, "三块同色挨在一起就合成", 24)


def blocks_feed(c, w, h):
    """Doughnuts feed any animal and multiply merges and combos for a while."""
    rows = [("bronze", 4, "+1200"), ("silver", 8, "+4800"), ("gold", 16, "+9600")]
    for k, (metal, mult, score) in enumerate(rows):
        y = 55 + k * 78
        _put(c, art_blocks.metal_doughnut(88, 76, metal), 60, y, 0.7)
        _label(c, 150, y, score, 26, GREEN)
        _put(c, art_play.buffer_gauge(118, 158, mult, True), 240, y, 0.42)
    _put(c, art_blocks.diamond(96, 84), 340, 110, 0.9)
    _arrow(c, 340, 160, 340, 190)
    _put(c, art_effects.cake(240, 240), 400, 235, 0.42)
    _put(c, art_play.buffer_gauge(118, 158, 32, True), 470, 170, 0.42)
    _label(c, 420, 40, "蛋糕派对", 28, RED)


def blocks_special(c, w, h):
    """Coin, phase and time blocks help merges; stones and crates get in the way; the bomb."""
    pieces = [(art_blocks.coin_block(88, 76), "金币"), (art_blocks.phase_block(88, 76), "阶段"),
              (art_blocks.time_block(88, 76), "时间"), (art_blocks.obstruction_stone(88, 76), "石头"),
              (art_blocks.obstruction_crate(88, 76, False), "木箱"), (art_blocks.bomb(88, 76), "炸弹")]
    for k, (img, name) in enumerate(pieces):
        x = 55 + k * 82
        _put(c, img, x, 130, 0.72)
        _label(c, x, 190, name, 22)
    c.line([(20, 230), (w - 20, 230)], darker((255, 230, 180), 0.2), 2)
    _label(c, 140, 262, "帮你合成", 22, GREEN)
    _label(c, 390, 262, "挡路 · 不能拖", 22, RED)


# ---- score ----------------------------------------------------------------------------------
def score_points(c, w, h):
    """Feeding, merges, combos and departures."""
    _put(c, _block("blue"), 60, 70, 0.6)
    _label(c, 150, 70, "+100", 28, GREEN)
    _put(c, _block("red"), 260, 70, 0.6)
    _label(c, 350, 70, "-100", 28, RED)
    _label(c, 130, 150, "连击 3C", 28, (240, 120, 20))
    _label(c, 130, 200, "+3×300", 26, GREEN)
    _put(c, _animal("fox", eyes="happy", mouth=0.7, blush=1.0), 380, 190, 0.7)
    _label(c, 380, 270, "吃饱离开 +8000", 22, GREEN)


def score_result(c, w, h):
    """The result: item and level bonuses on top of the game's score."""
    c.rect(30, 30, 330, 270, fill=(255, 246, 226), outline=(210, 150, 80), width=3, radius=18)
    _label(c, 180, 65, "游戏结果", 26, (240, 120, 50))
    _label(c, 180, 115, "得分 100,000", 24)
    _label(c, 180, 160, "道具 +15%", 24, GREEN)
    _label(c, 180, 205, "等级 +0.5%", 24, GREEN)
    _label(c, 180, 250, "总分 115,500", 24, RED)
    for k in range(3):
        _put(c, art_menus.item_icon(96, 96, k + 1), 410 + (k % 2) * 60, 90 + (k // 2) * 70, 0.55)
    _put(c, art_menus.icon(60, 60, "coin"), 440, 235, 0.9)
    _label(c, 440, 275, "合成钻石 +30", 20)


PAGES = {
    (1, 1): tips_throw, (1, 2): tips_tower, (1, 3): tips_time,
    (2, 1): profile_level, (2, 2): profile_lives, (2, 3): profile_quests,
    (3, 1): blocks_merge, (3, 2): blocks_feed, (3, 3): blocks_special,
    (4, 1): score_points, (4, 2): score_result,
}
# help topic -> number of pages (the page count the topic's first data file gives)
HELP_PAGES = {t: max(p for (tt, p) in PAGES if tt == t) for (t, _) in PAGES}


def help_picture(w, h, topic, page):
    """The picture of one help page: its scene on the help panel's paper."""
    c = Canvas(w, h)
    c.rect(0, 0, w, h, fill=(255, 250, 236), outline=(210, 150, 80), width=4, radius=20)
    PAGES[(topic, page)](c, w, h)
    return c.finish()
