"""The play screen's pictures: satiety and buff gauges, count-down digits, the ready, go and
end signs, judgement pictures, the level gauge, the play backgrounds and the head-up display."""
import math
import random

from draw import Canvas, darker, lighter, mix
from palette import BLOCK_COLOURS, INK, WHITE
import ui

BUFF_COLOURS = {4: (80, 200, 90), 8: (60, 160, 240), 16: (170, 90, 230), 32: (255, 150, 30), 64: (240, 60, 90)}


def satiety_bg(w, h):
    c = Canvas(w, h)
    c.rect(1, 1, w - 1, h - 1, fill=(60, 40, 30), radius=w / 2)
    c.rect(4, 4, w - 4, h - 4, fill=(120, 100, 90), radius=w / 2 - 3)
    for k in range(1, 4):   # quarter marks
        y = 4 + (h - 8) * k / 4
        c.line([(6, y), (w - 6, y)], (90, 70, 60), 1.5)
    return c.finish()


def satiety_front(w, h, colour):
    base = BLOCK_COLOURS[colour]
    c = Canvas(w, h)
    c.rect(0, 0, w, h, fill=base, radius=w / 2)
    c.rect(w * 0.18, 4, w * 0.42, h - 4, fill=lighter(base, 0.5), radius=w * 0.12)
    return c.finish()


def satiety_base(w, h):
    """The bowl the satiety gauge stands in."""
    c = Canvas(w, h)
    c.ellipse(2, 2, w - 2, h * 0.5, fill=(255, 240, 200), outline=(120, 70, 30), width=2)
    c.poly([(2, h * 0.25), (w - 2, h * 0.25), (w * 0.78, h - 3), (w * 0.22, h - 3)], fill=(230, 120, 60))
    c.ellipse(2, 2, w - 2, h * 0.5, fill=(250, 200, 120), outline=(120, 70, 30), width=2)
    c.line([(w * 0.22, h - 3), (w * 0.78, h - 3)], (120, 70, 30), 2)
    c.text(w / 2, h * 0.68, "饱", 14, WHITE, stroke=(120, 50, 20), stroke_width=2)
    return c.finish()


def buffer_bg(w, h):
    c = Canvas(w, h)
    c.star(w / 2, h / 2, w * 0.5, w * 0.38, n=16, rot=0, fill=(255, 230, 120, 230))
    c.rect(w * 0.12, h * 0.08, w * 0.88, h * 0.92, fill=(90, 40, 20, 220), outline=(255, 220, 120), width=3,
           radius=20)
    return c.finish()


def buffer_gauge(w, h, mult, lit):
    col = BUFF_COLOURS[mult]
    c = Canvas(w, h)
    if lit:
        c.gradient_rect(6, 6, w - 6, h - 6, lighter(col, 0.4), col, radius=16)
        c.fit_text(w / 2, h * 0.44, "X%d" % mult, h * 0.34, w - 18, WHITE, stroke=darker(col, 0.6), stroke_width=3)
        c.text(w / 2, h * 0.8, "分数加倍", h * 0.12, WHITE, stroke=darker(col, 0.6), stroke_width=1.5)
    else:
        dim = mix(col, (60, 60, 60), 0.7)
        c.rect(6, 6, w - 6, h - 6, fill=dim, radius=16)
        c.fit_text(w / 2, h * 0.44, "X%d" % mult, h * 0.34, w - 18, lighter(dim, 0.2), stroke=darker(dim, 0.4),
                   stroke_width=3)
    c.rect(6, 6, w - 6, h - 6, outline=(255, 240, 200), width=2.5, radius=16)
    return c.finish()


COUNT_COLOURS = [(255, 70, 60), (255, 70, 60), (255, 140, 0), (255, 140, 0), (255, 140, 0), (255, 140, 0)]


def count_num(w, h, n):
    col = COUNT_COLOURS[n] if n < len(COUNT_COLOURS) else (80, 170, 255)
    c = Canvas(w, h)
    c.fit_text(w / 2, h / 2, str(n), h * 0.85, w - 6, col, stroke=WHITE, stroke_width=6)
    c.outline(2, INK)
    return c.finish()


def count_bg(w, h):
    """White so that the game's tint (white, orange, red) shows as it is."""
    c = Canvas(w, h)
    c.circle(w / 2, h / 2, w / 2 - 2, fill=(255, 255, 255, 150))
    c.circle(w / 2, h / 2, w / 2 - 14, fill=(255, 255, 255, 200))
    c.circle(w / 2, h / 2, w / 2 - 2, outline=WHITE, width=5)
    return c.finish()


def sign(w, h, text, sub, colour):
    c = Canvas(w, h)
    c.rect(20, 20, w - 20, h - 20, fill=(255, 255, 255, 210), outline=darker(colour, 0.3), width=5, radius=40)
    c.fit_text(w / 2, h * 0.44, text, h * 0.42, w - 80, colour, stroke=WHITE, stroke_width=5)
    c.fit_text(w / 2, h * 0.76, sub, h * 0.14, w - 80, darker(colour, 0.3))
    c.shadow(0, 6, 6, 0.4)
    return c.finish()


def good_job(w, h):
    c = Canvas(w, h)
    c.star(40, h / 2, 34, 14, fill=(255, 220, 60), outline=(200, 110, 0), width=2)
    c.fit_text(w / 2 + 22, h / 2, "太棒了!", h * 0.5, w - 90, (255, 120, 40), stroke=WHITE, stroke_width=4)
    c.outline(1.5, (150, 60, 20))
    return c.finish()


def lv_gauge_bg(w, h):
    c = Canvas(w, h)
    c.rect(1, 1, w - 1, h - 1, fill=(80, 50, 30), radius=h / 2)
    c.rect(4, 4, w - 4, h - 4, fill=(150, 120, 100), radius=h / 2 - 3)
    return c.finish()


def lv_gauge_bar(w, h):
    c = Canvas(w, h)
    c.gradient_rect(0, 0, w, h, (140, 240, 120), (50, 170, 60), radius=h / 2)
    c.rect(6, 3, w - 6, h * 0.4, fill=(255, 255, 255, 110), radius=3)
    return c.finish()


def popup_successtitle(w, h):
    c = Canvas(w, h)
    c.poly([(0, h * 0.3), (40, h * 0.3), (40, h), (10, h), (24, h * 0.65)], fill=(200, 60, 40))
    c.poly([(w, h * 0.3), (w - 40, h * 0.3), (w - 40, h), (w - 10, h), (w - 24, h * 0.65)], fill=(200, 60, 40))
    c.rect(24, 4, w - 24, h - 12, fill=(240, 90, 60), outline=(150, 40, 20), width=3, radius=14)
    c.fit_text(w / 2, h / 2 - 4, "成功!", h * 0.5, w - 80, (255, 250, 200), stroke=(150, 40, 20), stroke_width=3)
    return c.finish()


def game_bg(w, h, variant):
    """Two play backgrounds: a sunny meadow and a sunset; the tower stands in the middle."""
    rnd = random.Random(100 + variant)
    if variant == 0:
        sky_top, sky_bottom, hill, hill2 = (120, 200, 255), (220, 244, 255), (120, 200, 100), (90, 170, 80)
    else:
        sky_top, sky_bottom, hill, hill2 = (250, 150, 120), (255, 226, 170), (200, 150, 90), (170, 120, 70)
    c = Canvas(w, h)
    c.gradient_rect(0, 0, w, h, sky_top, sky_bottom)
    c.circle(w * 0.8, h * 0.12, 36, fill=(255, 250, 200) if variant == 0 else (255, 200, 120))
    for _ in range(5):
        x, y = rnd.uniform(0, w), rnd.uniform(h * 0.05, h * 0.4)
        for k in range(3):
            c.circle(x + k * 22, y + (k % 2) * 6, 20, fill=(255, 255, 255, 200))
    c.ellipse(-w * 0.4, h * 0.62, w * 0.9, h * 1.3, fill=hill2)
    c.ellipse(w * 0.2, h * 0.66, w * 1.5, h * 1.3, fill=hill)
    c.rect(0, h * 0.955, w, h, fill=darker(hill, 0.3))    # the floor line of the play field
    for _ in range(40):
        x, y = rnd.uniform(0, w), rnd.uniform(h * 0.72, h * 0.95)
        col = rnd.choice([(255, 255, 255), (255, 220, 80), (255, 140, 180)])
        c.circle(x, y, 3, fill=col)
    # a faint column marks where the tower stands
    c.rect(w / 2 - 34, h * 0.1, w / 2 + 34, h * 0.955, fill=(255, 255, 255, 40), radius=20)
    return c.finish()


def hud_bar(w, h):
    """The strip behind the time and score labels at the top of the play screen."""
    c = Canvas(w, h)
    c.gradient_rect(0, 0, w, h - 10, (110, 60, 30, 230), (160, 90, 40, 230))
    c.rect(0, h - 14, w, h - 6, fill=(255, 220, 140))
    c.rect(16, 14, 250, h - 26, fill=(60, 30, 10, 200), radius=16)
    c.rect(w - 300, 14, w - 16, h - 26, fill=(60, 30, 10, 200), radius=16)
    c.text(40, 28, "时间", 18, (255, 230, 160), anchor="lm")
    c.text(w - 284, 28, "分数", 18, (255, 230, 160), anchor="lm")
    return c.finish()


def judge_text(w, h, text, colour):
    return ui.caption(w, h, text, colour, stroke=WHITE, stroke_width=4)
