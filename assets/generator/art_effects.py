"""Effect pictures: the cake event, the animal cut-ins, the buff and stand glows, the rising
sparkles, the item icons, the notices, the count-down backdrop, the badges and the volcano."""
import math
import random

from draw import SUPER, Canvas, darker, lighter, mix, star_points
from palette import BLOCK_COLOURS, INK, PINK, WHITE
import art_animals
import ui


def cake_dim(w, h):
    c = Canvas(w, h)
    c.rect(0, 0, w, h, fill=(0, 0, 0, 204))
    return c.finish()


def cake_band(w, h, colour, vertical):
    """A colour burst band of the cake event, with the matching animal's colour and emblem."""
    base = BLOCK_COLOURS[colour]
    c = Canvas(w, h)
    c.rect(0, 0, w, h, fill=base + (230,), radius=30)
    n = 9
    for k in range(n):
        if vertical:
            x = w * (k + 0.5) / n
            c.poly([(x - 8, 0), (x + 8, 0), (x + 20, h), (x - 20, h)], fill=lighter(base, 0.35) + (200,))
        else:
            y = h * (k + 0.5) / n
            c.poly([(0, y - 8), (0, y + 8), (w, y + 20), (w, y - 20)], fill=lighter(base, 0.35) + (200,))
    c.star(w / 2, h / 2, min(w, h) * 0.3, min(w, h) * 0.13, fill=(255, 255, 255, 230))
    c.rect(0, 0, w, h, outline=WHITE, width=6, radius=30)
    return c.finish()


def cake_light(w, h):
    c = Canvas(w, h)
    for k in range(16):
        a0 = math.radians(k * 22.5)
        a1 = math.radians(k * 22.5 + 9)
        r = w / 2
        c.poly([(w / 2, h / 2), (w / 2 + math.cos(a0) * r, h / 2 + math.sin(a0) * r),
                (w / 2 + math.cos(a1) * r, h / 2 + math.sin(a1) * r)], fill=(255, 250, 190, 150))
    c.circle(w / 2, h / 2, w * 0.2, fill=(255, 255, 230, 200))
    c.glow(6, 0.8)
    return c.finish()


def cake_star(w, h):
    c = Canvas(w, h)
    rnd = random.Random(7)
    for _ in range(14):
        x, y = rnd.uniform(20, w - 20), rnd.uniform(20, h - 20)
        r = rnd.uniform(8, 22)
        c.star(x, y, r, r * 0.4, n=4, rot=rnd.uniform(0, 90), fill=rnd.choice([(255, 255, 200), (255, 220, 90), WHITE]))
    c.glow(3, 0.9)
    return c.finish()


def cake(w, h):
    """The big celebration cake."""
    c = Canvas(w, h)
    cx = w / 2
    c.ellipse(cx - 100, h - 40, cx + 100, h - 8, fill=(230, 230, 240))          # plate
    tiers = [(96, h - 100, h - 30, (250, 190, 200)), (72, h - 160, h - 96, (255, 230, 170)),
             (48, h - 206, h - 156, (255, 200, 220))]
    for half, top, bottom, col in tiers:
        c.rect(cx - half, top, cx + half, bottom, fill=col, outline=(160, 80, 90), width=2, radius=10)
        c.rect(cx - half, top, cx + half, top + 14, fill=WHITE, radius=7)
        for k in range(int(half / 12)):
            x = cx - half + 12 + k * 24
            c.circle(x, top + 14, 6, fill=WHITE)
        for k in range(int(half / 16)):
            x = cx - half + 16 + k * 32
            c.circle(x, (top + bottom) / 2 + 6, 5, fill=(230, 60, 90))
    for dx in (-24, 0, 24):    # candles
        c.rect(cx + dx - 4, h - 232, cx + dx + 4, h - 204, fill=(120, 180, 255))
        c.ellipse(cx + dx - 5, h - 246, cx + dx + 5, h - 230, fill=(255, 180, 40))
    c.star(cx, 12, 10, 4, fill=(255, 240, 120))
    return c.finish()


def cake_wow(w, h):
    c = Canvas(w, h)
    c.fit_text(w / 2, h / 2, "哇!蛋糕!", h * 0.62, w - 10, (255, 90, 150), stroke=WHITE, stroke_width=5)
    c.outline(2, (140, 30, 70))
    return c.finish()


def cake_cha_back(w, h):
    """The four animals cheering together, shown under the cake."""
    c = Canvas(w, h)
    c.rect(6, h * 0.45, w - 6, h - 4, fill=(255, 240, 200, 230), outline=(220, 150, 60), width=3, radius=30)
    for k, kind in enumerate(["bird", "frog", "fmonkey", "fox"]):
        img = art_animals.figure(kind, eyes="happy", mouth=0.7, blush=1.0, arm=0.6).resize((72, 79))
        c.paste(img.resize((72 * SUPER, 79 * SUPER)), 8 + k * 72, h - 84)
    return c.finish()


def cake_cupcake(w, h):
    c = Canvas(w, h)
    c.poly([(14, h * 0.5), (w - 14, h * 0.5), (w - 26, h - 4), (26, h - 4)], fill=(120, 190, 255),
           outline=(40, 90, 160), width=2)
    for k in range(5):
        x = 22 + k * (w - 44) / 4
        c.line([(x, h * 0.5), (x + (w / 2 - x) * 0.2, h - 4)], (60, 120, 200), 2)
    for k, (x, y, r) in enumerate(((w / 2, h * 0.32, 30), (w * 0.3, h * 0.44, 20), (w * 0.7, h * 0.44, 20))):
        c.circle(x, y, r, fill=(255, 200, 220), outline=(200, 100, 140), width=2)
    c.circle(w / 2, h * 0.12, 10, fill=(230, 30, 60))
    for x, y in ((w * 0.4, h * 0.3), (w * 0.6, h * 0.36), (w * 0.5, h * 0.42), (w * 0.32, h * 0.4)):
        c.rect(x - 4, y - 1.5, x + 4, y + 1.5, fill=(255, 240, 100), radius=1)
    return c.finish()


def cutin(w, h, colour, angry):
    """A cut-in banner: the animal of this colour leaves, happy when full or angry when hungry."""
    kind = art_animals_kind(colour)
    base = BLOCK_COLOURS[colour]
    c = Canvas(w, h)
    pts = [(10, 6), (w - 2, 0), (w - 10, h - 4), (0, h)]
    c.poly(pts, fill=(base if not angry else darker(base, 0.3)) + (240,))
    for k in range(6):
        y = 10 + k * (h - 20) / 5
        c.line([(16, y), (w * 0.45, y + 4)], (255, 255, 255, 90), 3)
    face = art_animals.figure(kind, eyes="angry" if angry else "happy", mouth=0.8, blush=1.0,
                              angry_face=1.0 if angry else 0.0)
    face = face.crop((0, 0, 160, 150)).resize((100, 94))
    c.paste(face.resize((100 * SUPER, 94 * SUPER)), 2, h - 96)
    c.fit_text(w * 0.68, h * 0.4, "生气!" if angry else "吃饱了!", 30, w * 0.56, WHITE, stroke=INK, stroke_width=3)
    c.fit_text(w * 0.68, h * 0.74, "ANGRY" if angry else "HAPPY", 18, w * 0.56, (255, 240, 120), stroke=INK,
               stroke_width=2)
    c.poly(pts, outline=WHITE, width=3)
    return c.finish()


def art_animals_kind(colour):
    return {"blue": "bird", "green": "frog", "red": "fmonkey", "yellow": "fox"}[colour]


def glow(w, h, colour, frame):
    """A glow rising from the bottom edge; four frames pulse in height and brightness."""
    grow = [0.75, 0.9, 1.0, 0.88][frame - 1]
    c = Canvas(w, h)
    top = h * (1 - grow)
    for k in range(6):
        t = k / 5
        c.ellipse(w * (0.1 + 0.25 * t), top + (h - top) * t * 0.6, w * (0.9 - 0.25 * t), h + h * 0.3,
                  fill=colour + (int(40 + 30 * t),))
    rnd = random.Random(frame * 31 + sum(colour))
    for _ in range(10):
        x, y = rnd.uniform(w * 0.15, w * 0.85), rnd.uniform(top + 20, h - 10)
        c.star(x, y, 6, 2, n=4, fill=(255, 255, 255, 220))
    c.glow(8, 0.9)
    return c.finish()


def sparkle(w, h, name, frame):
    """The rising sparkles: "add_effect" is a gold shower, "buzz" a pink fizz."""
    rnd = random.Random(hash_name(name) + frame)
    c = Canvas(w, h)
    col = (255, 220, 60) if name == "add_effect" else PINK
    for _ in range(10):
        x, y = rnd.uniform(14, w - 14), rnd.uniform(14, h - 14)
        r = rnd.uniform(6, 16)
        c.star(x, y, r, r * 0.35, n=4, rot=45 * (frame - 1), fill=col)
        c.circle(x, y, r * 0.25, fill=WHITE)
    c.glow(3, 0.8)
    return c.finish()


def hash_name(name):
    return sum(ord(ch) * (i + 1) for i, ch in enumerate(name))


ITEM_ICONS = {
    # frame name: (colour, drawing, short caption)
    "ashield": ((80, 140, 230), "shield", "护盾"),
    "doubleff": ((240, 120, 40), "x2", "效果"),
    "phyfree": ((120, 200, 80), "tower", "稳固"),
    "happyboost": ((250, 100, 160), "heart", "开心"),
    "ecombo": ((160, 90, 230), "combo", "连击"),
    "time30": ((60, 180, 230), "clock", "+30"),
    "doublup": ((250, 190, 30), "doughnut", "x2"),
    "arrplus": ((90, 170, 170), "arrows", "码放"),
}


def _item_symbol(c, kind, cx, cy, r):
    if kind == "shield":
        c.poly([(cx - r, cy - r * 0.8), (cx, cy - r), (cx + r, cy - r * 0.8), (cx + r * 0.8, cy + r * 0.3),
                (cx, cy + r), (cx - r * 0.8, cy + r * 0.3)], fill=WHITE, outline=INK, width=2)
        c.line([(cx, cy - r * 0.7), (cx, cy + r * 0.7)], (80, 140, 230), 4)
    elif kind == "x2":
        c.text(cx, cy, "x2", r * 1.4, WHITE, stroke=INK, stroke_width=2)
    elif kind == "tower":
        for k in range(3):
            c.rect(cx - r * 0.6, cy + r * 0.4 - k * r * 0.62, cx + r * 0.6, cy + r * 0.95 - k * r * 0.62,
                   fill=[(52, 120, 232), (226, 56, 62), (250, 196, 30)][k], outline=INK, width=1.5, radius=4)
    elif kind == "heart":
        c.circle(cx - r * 0.45, cy - r * 0.25, r * 0.5, fill=WHITE)
        c.circle(cx + r * 0.45, cy - r * 0.25, r * 0.5, fill=WHITE)
        c.poly([(cx - r * 0.92, cy - r * 0.05), (cx + r * 0.92, cy - r * 0.05), (cx, cy + r * 0.9)], fill=WHITE)
    elif kind == "combo":
        c.text(cx, cy, "C", r * 1.6, WHITE, stroke=INK, stroke_width=2)
    elif kind == "clock":
        c.circle(cx, cy, r, fill=WHITE, outline=INK, width=2)
        c.line([(cx, cy), (cx, cy - r * 0.7)], INK, 3)
        c.line([(cx, cy), (cx + r * 0.5, cy + r * 0.2)], INK, 3)
    elif kind == "doughnut":
        c.circle(cx, cy, r, fill=(255, 220, 120), outline=INK, width=2)
        c.circle(cx, cy, r * 0.35, fill=(0, 0, 0, 0))
        c.circle(cx, cy, r * 0.35, outline=INK, width=2)
    elif kind == "arrows":
        c.poly([(cx - r, cy), (cx - r * 0.3, cy - r * 0.6), (cx - r * 0.3, cy + r * 0.6)], fill=WHITE)
        c.poly([(cx + r, cy), (cx + r * 0.3, cy - r * 0.6), (cx + r * 0.3, cy + r * 0.6)], fill=WHITE)
        c.rect(cx - r * 0.35, cy - r * 0.18, cx + r * 0.35, cy + r * 0.18, fill=WHITE)


def item_badge(c, w, h, key):
    colour, kind, text = ITEM_ICONS[key]
    r = min(w, h) / 2 - 3
    c.circle(w / 2, h / 2 + 2, r, fill=darker(colour, 0.4))
    c.gradient_ellipse(w / 2 - r, h / 2 - r, w / 2 + r, h / 2 + r, lighter(colour, 0.35), colour)
    c.circle(w / 2, h / 2, r, outline=WHITE, width=3)
    _item_symbol(c, kind, w / 2, h / 2 - r * 0.15, r * 0.5)
    c.fit_text(w / 2, h / 2 + r * 0.6, text, r * 0.34, r * 1.4, WHITE, stroke=darker(colour, 0.6), stroke_width=2)


def item_eff(w, h, key):
    c = Canvas(w, h)
    item_badge(c, w, h, key)
    return c.finish()


def game_notice(w, h, title, colour):
    c = Canvas(w, h)
    c.rect(2, 2, w - 2, h - 2, fill=(255, 255, 255, 220), outline=colour, width=4, radius=20)
    c.rect(2, 2, w - 2, 40, fill=colour, radius=20)
    c.rect(2, 24, w - 2, 40, fill=colour)
    c.fit_text(w / 2, 22, title, 22, w - 20, WHITE, stroke=darker(colour, 0.5), stroke_width=2)
    return c.finish()


def push_new(w, h, frame):
    c = Canvas(w, h)
    r = w / 2 - 2 if frame == 1 else w / 2 - 5
    c.circle(w / 2, h / 2, r, fill=(240, 40, 40), outline=WHITE, width=3)
    c.text(w / 2, h / 2, "新", r * 0.95, WHITE)
    return c.finish()


def volcano_mountain(w, h):
    c = Canvas(w, h)
    c.poly([(0, h), (w * 0.38, h * 0.2), (w * 0.62, h * 0.2), (w, h)], fill=(120, 80, 60), outline=(60, 30, 20), width=3)
    c.poly([(w * 0.38, h * 0.2), (w * 0.62, h * 0.2), (w * 0.56, h * 0.42), (w * 0.5, h * 0.3), (w * 0.44, h * 0.46)],
           fill=(240, 80, 20))
    return c.finish()


def volcano_smoke(w, h):
    c = Canvas(w, h)
    for x, y, r in ((0.5, 0.7, 0.28), (0.3, 0.5, 0.22), (0.7, 0.45, 0.24), (0.5, 0.28, 0.26)):
        c.circle(w * x, h * y, w * r, fill=(200, 200, 205, 220))
    return c.finish()


def volcano_rock(w, h):
    c = Canvas(w, h)
    c.circle(w / 2, h / 2, w / 2 - 3, fill=(255, 110, 20))
    c.circle(w / 2, h / 2, w / 3, fill=(255, 220, 80))
    c.glow(3, 0.9)
    return c.finish()
