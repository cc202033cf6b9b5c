"""Menu pictures: backgrounds, the equip screen's items, quest, leaderboard, gift, shop and
gallery rows and badges, the life icon, the title and the maker's logo."""
import math
import random

from draw import SUPER, Canvas, darker, lighter, mix
from palette import BLOCK_COLOURS, INK, PANEL, WHITE
import art_animals
import art_blocks
import art_effects
import ui

# item codes 0 to 7 in order: the icon key of the effects sheet and the item's title
ITEMS = [
    ("ashield", "防御盾"),
    ("doubleff", "双倍效果"),
    ("phyfree", "稳固面包塔"),
    ("happyboost", "开心加成"),
    ("ecombo", "连击延长"),
    ("time30", "时间+30"),
    ("doublup", "双倍甜甜圈"),
    ("arrplus", "重新码放"),
]


def screen_bg(w, h, top, bottom, seed, pattern="dots"):
    rnd = random.Random(seed)
    c = Canvas(w, h)
    c.gradient_rect(0, 0, w, h, top, bottom)
    for _ in range(60):
        x, y = rnd.uniform(0, w), rnd.uniform(0, h)
        r = rnd.uniform(6, 22)
        if pattern == "dots":
            c.circle(x, y, r, fill=(255, 255, 255, 40))
        else:
            c.star(x, y, r, r * 0.45, fill=(255, 255, 255, 50))
    return c.finish()


def title_bg(w, h):
    c = Canvas(w, h)
    c.paste(screen_bg(w, h, (130, 210, 255), (255, 236, 200), 3).resize((w * SUPER, h * SUPER)), 0, 0)
    c.ellipse(-100, h * 0.72, w + 100, h * 1.2, fill=(120, 200, 100))
    # a little tower of blocks between two animals
    for k, col in enumerate(["blue", "red", "green", "yellow", "blue", "green"]):
        blk = art_blocks.colour_block(88, 76, col)
        c.paste(blk.resize((88 * SUPER, 76 * SUPER)), w / 2 - 44 + (k % 2) * 6 - 3, h * 0.8 - 60 * (k + 1))
    for kind, x, flip in (("frog", 20, True), ("fox", w - 190, False)):
        img = art_animals.figure(kind, eyes="happy", mouth=0.6, blush=1.0)
        if flip:
            img = img.transpose(0)
        c.paste(img.resize((170 * SUPER, 187 * SUPER)), x, h * 0.8 - 150)
    return c.finish()


def title_logo(w, h):
    c = Canvas(w, h)
    c.rect(20, 30, w - 20, h - 40, fill=(255, 250, 240, 235), outline=(230, 120, 60), width=6, radius=50)
    colours = [BLOCK_COLOURS[k] for k in ("blue", "green", "red", "yellow")]
    text = "TOVARO"
    for i, ch in enumerate(text):
        x = w / 2 + (i - (len(text) - 1) / 2) * 78
        y = h * 0.42 + (8 if i % 2 else -8)
        c.text(x, y, ch, 84, colours[i % 4], stroke=WHITE, stroke_width=6)
    c.fit_text(w / 2, h * 0.76, "甜品动物塔", 40, w - 120, (230, 100, 60), stroke=WHITE, stroke_width=4)
    c.outline(2, (120, 60, 30))
    return c.finish()


def producer_logo(w, h):
    c = Canvas(w, h)
    c.fit_text(w / 2, h * 0.45, "QORUN", 86, w - 40, (40, 110, 200))
    c.fit_text(w / 2, h * 0.8, "GAMES", 30, w - 40, (120, 130, 150))
    return c.finish()


def producer_logo_frame(w, h, index):
    """The maker's logo animation: the letters drop in one by one and the last frames settle."""
    c = Canvas(w, h)
    letters = "QORUN"
    shown = min(len(letters), index)
    for i in range(len(letters)):
        x = w / 2 + (i - 2) * 70
        if i < shown:
            drop = 0 if i < shown - 1 or index > 5 else -24
            c.text(x, h * 0.42 + drop, letters[i], 80, (40, 110, 200))
        else:
            c.text(x, h * 0.42, letters[i], 80, (225, 232, 240))
    if index >= 6:
        t = (index - 5) / 4
        c.fit_text(w / 2, h * 0.8, "GAMES", 30, w - 40, mix((255, 255, 255), (120, 130, 150), t))
        c.star(w * 0.86, h * 0.2, 10 + 4 * t, 4, n=4, fill=(255, 200, 60))
    return c.finish()


def producer_emblem(w, h):
    """The maker's emblem the logo screen opens with: a blue roundel holding a little tower of
    the four block colours under a star."""
    c = Canvas(w, h)
    cx, cy, r = w / 2, h / 2, min(w, h) / 2 - 6
    c.circle(cx, cy, r, fill=(40, 110, 200))
    c.circle(cx, cy, r * 0.8, fill=WHITE)
    bw, bh = r * 0.62, r * 0.26
    for k, key in enumerate(("blue", "green", "red", "yellow")):
        y = cy + r * 0.42 - (k + 0.5) * (bh + 4)
        x = cx + (k % 2 - 0.5) * 10
        c.rect(x - bw / 2, y - bh / 2, x + bw / 2, y + bh / 2, fill=BLOCK_COLOURS[key],
               outline=darker(BLOCK_COLOURS[key], 0.3), width=3, radius=8)
    c.star(cx, cy - r * 0.55, r * 0.16, r * 0.07, n=5, fill=(255, 200, 60))
    return c.finish()


def tap_area(w, h):
    """Nothing to see: the picture of a button that covers the whole screen (the intro's skip)."""
    return Canvas(w, h).finish()


def item_icon(w, h, k, disabled=False):
    """Item button k (1 to 8): the item's badge on a rounded tile."""
    key, _ = ITEMS[k - 1]
    colour = art_effects.ITEM_ICONS[key][0]
    c = Canvas(w, h)
    tile = (200, 200, 200) if disabled else lighter(colour, 0.55)
    c.rect(2, 4, w - 2, h - 2, fill=darker(tile, 0.35), radius=18)
    c.rect(2, 2, w - 2, h - 6, fill=tile, radius=18)
    inner = Canvas(w - 14, w - 14)
    art_effects.item_badge(inner, w - 14, w - 14, key)
    img = inner.finish()
    if disabled:
        img = img.convert("LA").convert("RGBA")
    c.paste(img.resize(((w - 14) * SUPER, (w - 14) * SUPER)), 7, 4)
    if disabled:
        ui.icon_lock(c, w - 22, h - 26, 12)
    return c.finish()


def item_title(w, h, k):
    text = "道具选择" if k == 0 else ITEMS[k - 1][1]
    colour = (230, 120, 50) if k == 0 else art_effects.ITEM_ICONS[ITEMS[k - 1][0]][0]
    c = Canvas(w, h)
    c.rect(2, 2, w - 2, h - 2, fill=colour, outline=darker(colour, 0.4), width=3, radius=h / 2)
    c.fit_text(w / 2, h / 2, text, h * 0.58, w - 40, WHITE, stroke=darker(colour, 0.5), stroke_width=2.5)
    return c.finish()


def item_selected(w, h):
    c = Canvas(w, h)
    c.rect(2, 2, w - 2, h - 2, outline=(255, 220, 40), width=5, radius=18)
    c.circle(w - 18, 18, 15, fill=(60, 190, 80), outline=WHITE, width=3)
    c.line([(w - 25, 18), (w - 19, 25), (w - 10, 11)], WHITE, 4)
    return c.finish()


def slot_bg(w, h):
    c = Canvas(w, h)
    c.rect(2, 2, w - 2, h - 2, fill=(255, 255, 255, 120), outline=(200, 150, 90), width=3, radius=18)
    c.text(w / 2, h / 2, "+", h * 0.5, (200, 150, 90))
    return c.finish()


def slot_locked(w, h):
    c = Canvas(w, h)
    c.rect(2, 2, w - 2, h - 2, fill=(90, 90, 100, 220), outline=(60, 60, 70), width=3, radius=18)
    ui.icon_lock(c, w / 2, h / 2 - 8, 18)
    c.text(w / 2, h - 18, "30", 18, (160, 250, 190), stroke=INK, stroke_width=2)
    return c.finish()


def life_icon(w, h, empty=False):
    c = Canvas(w, h)
    ui.draw_berry(c, w / 2, h / 2 + 3, w * 0.4)
    img = c.finish()
    if empty:
        img = img.convert("LA").convert("RGBA")
    return img


def counter_box(w, h, kind):
    c = Canvas(w, h)
    c.rect(h / 2, 6, w - 2, h - 6, fill=(60, 30, 10, 200), outline=(255, 220, 150), width=2, radius=(h - 12) / 2)
    if kind == "coin":
        ui.draw_coin(c, h / 2, h / 2, h / 2 - 3)
    else:
        ui.draw_topaz(c, h / 2, h / 2, h / 2 - 4)
    return c.finish()


def icon(w, h, kind):
    c = Canvas(w, h)
    if kind == "coin":
        ui.draw_coin(c, w / 2, h / 2, w / 2 - 3)
    elif kind == "topaz":
        ui.draw_topaz(c, w / 2, h / 2, w / 2 - 3)
    elif kind == "berry":
        ui.draw_berry(c, w / 2, h / 2 + 2, w * 0.42)
    return c.finish()


def shop_icon(w, h, kind):
    """A heap of coins or berries with a cross, the shop's row icon."""
    c = Canvas(w, h)
    for dx, dy in ((-14, 8), (14, 8), (0, -8)):
        if kind == "coin":
            ui.draw_coin(c, w / 2 + dx, h / 2 + dy, w * 0.24)
        else:
            ui.draw_berry(c, w / 2 + dx, h / 2 + dy, w * 0.22)
    c.text(w - 12, h - 12, "x", 20, WHITE, stroke=INK, stroke_width=2)
    return c.finish()


def medal(w, h, kind):
    light, dark = {"gold": ((255, 214, 60), (190, 120, 0)), "silver": ((220, 226, 236), (120, 128, 140)),
                   "bronze": ((220, 150, 90), (130, 70, 30))}[kind]
    text = {"gold": "1", "silver": "2", "bronze": "3"}[kind]
    c = Canvas(w, h)
    ui.draw_medal(c, w, h, light, dark, text)
    return c.finish()


def step_icon(w, h, level):
    colours = [(120, 200, 90), (70, 160, 240), (170, 100, 230), (250, 150, 40), (240, 70, 90), (90, 90, 110)]
    col = colours[(level - 1) % len(colours)]
    c = Canvas(w, h)
    c.star(w / 2, h / 2 + 2, w / 2 - 2, w / 2 - 10, n=10, rot=0, fill=darker(col, 0.3))
    c.circle(w / 2, h / 2, w / 2 - 10, fill=col, outline=WHITE, width=3)
    c.text(w / 2, h / 2 - 8, "LV", 13, WHITE)
    c.text(w / 2, h / 2 + 9, str(level), 24, WHITE, stroke=darker(col, 0.5), stroke_width=2)
    return c.finish()


def quest_lv_star(w, h, level):
    c = Canvas(w, h)
    c.star(w / 2, h / 2 + 6, w / 2 - 4, w / 4, fill=(255, 210, 40), outline=(180, 100, 0), width=4)
    c.text(w / 2, h / 2 + 12, str(level), w * 0.3, WHITE, stroke=(180, 100, 0), stroke_width=3)
    return c.finish()


def item_row(w, h):
    """A quest or gift row: dark, under its white and yellow texts, with a light plate in its
    bottom-left corner for a gift's date (brown text, 25..125 x 6..26 points from the corner)."""
    img = ui.row(w, h, (132, 84, 50), (84, 50, 28))
    c = Canvas(w, h)
    c.paste(img.resize((img.width * SUPER, img.height * SUPER)), 0, 0)
    c.rect(18, h - 32, 132, h - 4, fill=(255, 246, 224), outline=(196, 150, 100), width=2, radius=10)
    return c.finish()


def cover(w, h, fill, text=None, lock=False):
    c = Canvas(w, h)
    c.rect(0, 0, w, h, fill=fill, radius=18)
    if lock:
        ui.icon_lock(c, w / 2, h / 2 - 6, 20)
    if text:
        c.fit_text(w / 2, h / 2 + (26 if lock else 0), text, 22, w - 40, WHITE, stroke=INK, stroke_width=2)
    return c.finish()


def gift_icon(w, h):
    c = Canvas(w, h)
    c.rect(10, 40, w - 10, h - 6, fill=(240, 80, 110), outline=(140, 30, 50), width=3, radius=8)
    c.rect(4, 28, w - 4, 46, fill=(255, 110, 140), outline=(140, 30, 50), width=3, radius=6)
    c.rect(w / 2 - 8, 28, w / 2 + 8, h - 6, fill=(255, 220, 60))
    c.ellipse(w / 2 - 30, 8, w / 2, 32, outline=(255, 220, 60), width=6)
    c.ellipse(w / 2, 8, w / 2 + 30, 32, outline=(255, 220, 60), width=6)
    return c.finish()


def gallery_layer_bg(w, h):
    c = Canvas(w, h)
    c.rect(2, 2, w - 2, h - 2, fill=(255, 246, 220), outline=(200, 140, 70), width=4, radius=24)
    c.rect(14, 170, w - 14, h - 14, fill=(255, 236, 190), radius=16)
    return c.finish()


def gallery_btn(w, h, kind, state):
    c = Canvas(w, h)
    col = BLOCK_COLOURS[{"fmonkey": "red", "frog": "green", "fox": "yellow", "bird": "blue"}[kind]]
    sink = 3 if state == "s" else 0
    c.rect(2, 5, w - 2, h - 2, fill=darker(col, 0.4), radius=16)
    c.rect(2, 2 + sink, w - 2, h - 5 + sink, fill=lighter(col, 0.55 if state == "n" else 0.3), radius=16)
    img = art_animals.portrait(w - 12, h - 36, kind)
    c.paste(img.resize((img.width * SUPER, img.height * SUPER)), 6, 8 + sink)
    name = {"fmonkey": "猴子", "frog": "青蛙", "fox": "狐狸", "bird": "小鸟"}[kind]
    c.fit_text(w / 2, h - 20 + sink, name, 18, w - 12, WHITE, stroke=darker(col, 0.5), stroke_width=2)
    return c.finish()


def nickname_edit(w, h):
    """A 9-slice edit box: rounded corners that the engine keeps while it stretches the middle."""
    c = Canvas(w, h)
    c.rect(1, 1, w - 1, h - 1, fill=(60, 40, 30, 230), outline=(255, 220, 150), width=3, radius=14)
    return c.finish()


def loading_text(w, h):
    """The loading screen's caption. The screen centres the picture 100 points below the middle
    of the window, with its two-line hint 25 points lower still and the host's busy spinner in
    the middle of the window: the caption keeps to the picture's bottom 60 pixels, under the hint,
    and the rest stays clear."""
    c = Canvas(w, h)
    c.fit_text(w / 2, h - 30, "加载中...", 46, w - 20, WHITE, stroke=(200, 100, 40), stroke_width=4)
    return c.finish()


def tutorial_hand(w, h):
    """The tutorial's finger: a white glove pointing up, its fingertip at the top, a little left
    of the centre (the point that touches: an anchor of (0.36, 1))."""
    c = Canvas(w, h)
    skin, edge = (255, 255, 255), (90, 70, 60)
    fx = w * 0.36
    # the pointing finger
    c.rect(fx - 9, 2, fx + 9, h * 0.55, fill=skin, outline=edge, width=3, radius=9)
    # the fist with three folded fingers and the thumb
    c.rect(w * 0.18, h * 0.42, w * 0.86, h * 0.86, fill=skin, outline=edge, width=3, radius=16)
    for k in range(3):
        x = w * 0.54 + k * w * 0.11
        c.line([(x, h * 0.44), (x, h * 0.62)], edge, 2)
    c.rect(w * 0.06, h * 0.5, w * 0.32, h * 0.7, fill=skin, outline=edge, width=3, radius=10)
    # the cuff
    c.rect(w * 0.24, h * 0.84, w * 0.8, h - 2, fill=(250, 140, 60), outline=edge, width=3, radius=6)
    return c.finish()
