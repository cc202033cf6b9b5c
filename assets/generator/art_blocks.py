"""Blocks: the four colours with their damaged overlays, the upgrade blocks (metal doughnuts and
the diamond), item, obstruction and bomb blocks, the white masks and the bomb's fuse and blast."""
import math

from draw import Canvas, darker, lighter, mix, rgba
from palette import BLOCK_COLOURS, INK, METALS, PURPLE, WHITE


def _emblem(c, kind, cx, cy, r, fill):
    """Each colour carries its own emblem, so colours can be told apart without hue."""
    if kind == "blue":
        c.poly([(cx, cy - r), (cx + r * 0.75, cy + r * 0.2), (cx, cy + r), (cx - r * 0.75, cy + r * 0.2)],
               fill=fill)  # a drop-like diamond
        c.circle(cx, cy + r * 0.28, r * 0.72, fill=fill)
    elif kind == "green":
        c.poly([(cx, cy - r), (cx + r, cy + r * 0.8), (cx - r, cy + r * 0.8)], fill=fill)
    elif kind == "red":
        c.circle(cx - r * 0.45, cy - r * 0.2, r * 0.52, fill=fill)
        c.circle(cx + r * 0.45, cy - r * 0.2, r * 0.52, fill=fill)
        c.poly([(cx - r * 0.95, cy), (cx + r * 0.95, cy), (cx, cy + r)], fill=fill)
    else:
        c.star(cx, cy + r * 0.08, r * 1.05, r * 0.45, fill=fill)


def colour_block(w, h, colour):
    base = BLOCK_COLOURS[colour]
    c = Canvas(w, h)
    c.rect(2, 4, w - 2, h - 2, fill=darker(base, 0.45), radius=14)          # side shade
    c.gradient_rect(2, 2, w - 2, h - 6, lighter(base, 0.25), base, radius=14)
    # frosting along the top with two drips
    icing = lighter(base, 0.65)
    c.rect(6, 5, w - 6, 22, fill=icing, radius=9)
    for dx in (0.28, 0.66):
        x = w * dx
        c.rect(x - 5, 12, x + 5, 32, fill=icing, radius=5)
    c.rect(10, 8, w * 0.45, 12, fill=(255, 255, 255, 170), radius=2)       # shine
    _emblem(c, colour, w / 2, h * 0.6, h * 0.2, lighter(base, 0.8))
    c.rect(2, 2, w - 2, h - 2, outline=darker(base, 0.6), width=2.5, radius=14)
    return c.finish()


def damage_overlay(w, h, colour):
    """Cracks and a bandage across the block; the block sits at (12, 10) from the lower-left."""
    base = BLOCK_COLOURS[colour]
    crack = darker(base, 0.75)
    c = Canvas(w, h)
    bx0, by0 = 12, 10            # block rectangle inside the overlay (top-down coordinates)
    bx1, by1 = w - 12, h - 10
    cx = (bx0 + bx1) / 2
    cracks = [
        ([(cx - 6, by0 + 2), (cx + 4, by0 + 20), (cx - 8, by0 + 34), (cx + 6, by1 - 14), (cx - 2, by1 - 2)], 4.5),
        ([(cx + 4, by0 + 20), (bx1 - 6, by0 + 28)], 3.5),
        ([(cx - 8, by0 + 34), (bx0 + 6, by0 + 44)], 3.5),
        ([(bx1 - 20, by1 - 4), (bx1 - 10, by1 - 18), (bx1 - 2, by1 - 20)], 3.0),
    ]
    for pts, width in cracks:     # a pale rim first, so the cracks show on every colour
        c.line(pts, fill=(255, 255, 255, 200), width=width + 3)
    for pts, width in cracks:
        c.line(pts, fill=crack, width=width)
    # a sticking plaster on the upper left corner, reaching past the edge
    plaster = c.layer()
    plaster.rect(bx0 - 8, by0 + 4, bx0 + 34, by0 + 18, fill=(250, 214, 170), outline=(180, 130, 90),
                 width=1.5, radius=6)
    plaster.rect(bx0 + 8, by0 + 5, bx0 + 18, by0 + 17, fill=(236, 190, 140))
    plaster.rotated(28)
    c.merge(plaster)
    # chips knocked off the corners
    c.poly([(bx1 - 3, by0 - 4), (bx1 + 8, by0 + 2), (bx1 + 2, by0 + 8)], fill=crack)
    c.poly([(bx0 - 6, by1 - 2), (bx0 + 2, by1 + 6), (bx0 - 4, by1 + 8)], fill=crack)
    return c.finish()


def metal_doughnut(w, h, metal):
    light, dark = METALS[metal]
    c = Canvas(w, h)
    c.ellipse(3, 6, w - 3, h - 2, fill=darker(dark, 0.3))
    c.gradient_ellipse(3, 2, w - 3, h - 6, lighter(light, 0.3), dark)
    # inner bevel ring and the hole
    c.ellipse(14, 12, w - 14, h - 16, outline=lighter(light, 0.5), width=3)
    c.gradient_ellipse(w / 2 - 15, h / 2 - 14, w / 2 + 15, h / 2 + 8, darker(dark, 0.5), dark)
    c.ellipse(w / 2 - 15, h / 2 - 14, w / 2 + 15, h / 2 + 8, outline=darker(dark, 0.4), width=2)
    # sparkles and sprinkles pressed into the metal
    c.star(w * 0.24, h * 0.3, 8, 2.5, n=4, fill=(255, 255, 255, 235))
    c.star(w * 0.78, h * 0.62, 5, 1.6, n=4, fill=(255, 255, 255, 200))
    for i in range(6):
        a = math.radians(i * 60 + 20)
        x, y = w / 2 + math.cos(a) * 30, h / 2 - 3 + math.sin(a) * 23
        c.circle(x, y, 2.2, fill=lighter(light, 0.6))
    c.ellipse(3, 2, w - 3, h - 6, outline=darker(dark, 0.55), width=2.5)
    label = {"bronze": "铜", "silver": "银", "gold": "金"}[metal]
    c.text(w - 14, h - 14, label, 15, lighter(light, 0.7), stroke=darker(dark, 0.5), stroke_width=2)
    return c.finish()


def _gem_points(w, h):
    return [(w * 0.25, 4), (w * 0.75, 4), (w - 3, h * 0.34), (w / 2, h - 3), (3, h * 0.34)]


def diamond(w, h):
    c = Canvas(w, h)
    pts = _gem_points(w, h)
    c.poly(pts, fill=(120, 220, 255))
    top = h * 0.34
    facets = [
        ([(w * 0.25, 4), (w * 0.5, 4), (w * 0.38, top)], (220, 250, 255)),
        ([(w * 0.5, 4), (w * 0.75, 4), (w * 0.62, top)], (180, 238, 255)),
        ([(w * 0.5, 4), (w * 0.38, top), (w * 0.62, top)], (150, 228, 255)),
        ([(3, top), (w * 0.25, 4), (w * 0.38, top)], (160, 232, 255)),
        ([(w - 3, top), (w * 0.75, 4), (w * 0.62, top)], (90, 190, 240)),
        ([(3, top), (w * 0.38, top), (w / 2, h - 3)], (110, 210, 250)),
        ([(w * 0.38, top), (w * 0.62, top), (w / 2, h - 3)], (170, 240, 255)),
        ([(w * 0.62, top), (w - 3, top), (w / 2, h - 3)], (60, 160, 225)),
    ]
    for poly, col in facets:
        c.poly(poly, fill=col)
    for poly, _ in facets:
        c.poly(poly, outline=(40, 120, 190), width=1.2)
    c.poly(pts, outline=(20, 80, 150), width=2.5)
    c.star(w * 0.32, h * 0.18, 10, 2.5, n=4, fill=WHITE)
    c.star(w * 0.7, h * 0.52, 6, 1.8, n=4, fill=WHITE)
    return c.finish()


def coin_block(w, h):
    c = Canvas(w, h)
    c.ellipse(6, 5, w - 6, h - 1, fill=(170, 110, 10))
    c.gradient_ellipse(6, 1, w - 6, h - 5, (255, 236, 120), (230, 160, 20))
    c.ellipse(15, 9, w - 15, h - 13, outline=(200, 130, 10), width=3)
    c.text(w / 2, h / 2 - 2, "金", 30, (255, 250, 210), stroke=(190, 120, 0), stroke_width=2.5)
    c.star(w * 0.25, h * 0.22, 7, 2, n=4, fill=WHITE)
    c.ellipse(6, 1, w - 6, h - 5, outline=(150, 90, 0), width=2.5)
    return c.finish()


def phase_block(w, h):
    c = Canvas(w, h)
    hexagon = [(w * 0.25, 3), (w * 0.75, 3), (w - 3, h / 2), (w * 0.75, h - 3), (w * 0.25, h - 3), (3, h / 2)]
    c.poly(hexagon, fill=darker(PURPLE, 0.1))
    inner = [(w * 0.29, 9), (w * 0.71, 9), (w - 11, h / 2), (w * 0.71, h - 9), (w * 0.29, h - 9), (11, h / 2)]
    c.poly(inner, fill=lighter(PURPLE, 0.25))
    c.poly([(w / 2, 12), (w / 2 + 18, 34), (w / 2 + 7, 34), (w / 2 + 7, 56), (w / 2 - 7, 56),
            (w / 2 - 7, 34), (w / 2 - 18, 34)], fill=(255, 240, 120), outline=(140, 70, 20), width=2)
    c.text(w * 0.8, h * 0.78, "+1", 14, WHITE, stroke=(80, 30, 120), stroke_width=2)
    c.poly(hexagon, outline=(70, 30, 120), width=2.5)
    return c.finish()


def time_block(w, h):
    c = Canvas(w, h)
    r = h / 2 - 3
    cx, cy = w / 2, h / 2
    c.circle(cx, cy + 2, r, fill=(20, 90, 150))
    c.circle(cx, cy, r, fill=(60, 170, 240))
    c.circle(cx, cy, r - 7, fill=(255, 255, 250))
    for i in range(12):
        a = math.radians(i * 30)
        r0 = r - 11 if i % 3 == 0 else r - 10
        c.line([(cx + math.cos(a) * r0, cy + math.sin(a) * r0), (cx + math.cos(a) * (r - 8), cy + math.sin(a) * (r - 8))],
               fill=(40, 60, 90), width=2 if i % 3 == 0 else 1)
    c.line([(cx, cy), (cx, cy - r + 16)], fill=(40, 50, 70), width=3.5)
    c.line([(cx, cy), (cx + r - 18, cy + 6)], fill=(220, 60, 60), width=3)
    c.circle(cx, cy, 3.5, fill=(40, 50, 70))
    # the bell on top tells it from a plain disc
    c.rect(cx - 8, 0, cx + 8, 6, fill=(20, 90, 150), radius=2)
    c.text(w - 12, h - 11, "+", 20, (255, 250, 120), stroke=(20, 70, 130), stroke_width=2.5)
    return c.finish()


def _stone_block(c, w, h):
    c.rect(2, 4, w - 2, h - 2, fill=(70, 70, 76), radius=6)
    c.gradient_rect(2, 2, w - 2, h - 5, (170, 172, 178), (120, 122, 130), radius=6)
    for row in range(3):
        y = 2 + row * (h - 7) / 3
        c.line([(4, y), (w - 4, y)], fill=(90, 90, 98), width=2)
        off = 0 if row % 2 == 0 else (w - 4) / 4
        for k in range(3):
            x = 2 + off + k * (w - 4) / 2
            if 4 < x < w - 4:
                c.line([(x, y), (x, y + (h - 7) / 3)], fill=(90, 90, 98), width=2)


def obstruction_stone(w, h):
    c = Canvas(w, h)
    _stone_block(c, w, h)
    c.line([(w * 0.3, h * 0.28), (w * 0.7, h * 0.72)], fill=(200, 40, 40), width=7)
    c.line([(w * 0.7, h * 0.28), (w * 0.3, h * 0.72)], fill=(200, 40, 40), width=7)
    c.rect(2, 2, w - 2, h - 2, outline=(50, 50, 56), width=2.5, radius=6)
    return c.finish()


def obstruction_crate(w, h, broken):
    wood, dark = (196, 140, 76), (110, 70, 30)
    c = Canvas(w, h)
    c.rect(2, 3, w - 2, h - 2, fill=dark, radius=5)
    c.gradient_rect(2, 2, w - 2, h - 5, lighter(wood, 0.2), wood, radius=5)
    for k in range(1, 4):
        y = 2 + k * (h - 7) / 4
        c.line([(6, y), (w - 6, y)], fill=darker(wood, 0.3), width=1.5)
    iron = (96, 100, 110)
    c.rect(2, 10, w - 2, 20, fill=iron)
    c.rect(2, h - 24, w - 2, h - 14, fill=iron)
    for x in (10, w - 10):
        for y in (15, h - 19):
            c.circle(x, y, 3, fill=(200, 204, 214))
    c.rect(w / 2 - 12, h / 2 - 12, w / 2 + 12, h / 2 + 10, fill=(240, 200, 60), outline=(120, 80, 10),
           width=2, radius=4)
    c.circle(w / 2, h / 2 - 3, 3.5, fill=(90, 60, 10))
    c.rect(w / 2 - 1.5, h / 2 - 2, w / 2 + 1.5, h / 2 + 6, fill=(90, 60, 10))
    if broken:
        c.line([(w * 0.18, 4), (w * 0.34, h * 0.4), (w * 0.22, h * 0.62), (w * 0.4, h - 4)], fill=(50, 26, 8), width=3.5)
        c.line([(w * 0.78, 4), (w * 0.64, h * 0.5), (w * 0.82, h - 6)], fill=(50, 26, 8), width=3.5)
        c.poly([(w - 16, 2), (w - 2, 2), (w - 2, 14)], fill=(0, 0, 0, 0))
        c.rect(w * 0.55, h * 0.62, w * 0.75, h * 0.74, fill=(110, 70, 30), radius=2)
    c.rect(2, 2, w - 2, h - 2, outline=(70, 40, 16), width=2.5, radius=5)
    return c.finish()


def bomb(w, h):
    c = Canvas(w, h)
    cx, cy, r = w * 0.44, h * 0.56, h * 0.42
    c.rect(cx + r * 0.45, cy - r - 4, cx + r * 0.95, cy - r * 0.55, fill=(90, 90, 100), radius=3)
    c.circle(cx, cy + 2, r, fill=(10, 10, 16))
    c.gradient_ellipse(cx - r, cy - r, cx + r, cy + r, (90, 90, 110), (20, 20, 30))
    c.ellipse(cx - r * 0.6, cy - r * 0.7, cx - r * 0.05, cy - r * 0.25, fill=(255, 255, 255, 120))
    # a pale dial for the seconds left, where the count label stands
    c.circle(w * 0.78, h * 0.26, 14, fill=(255, 240, 200, 235), outline=(120, 40, 20), width=2)
    c.line([(cx - 14, cy + 8), (cx - 4, cy + 18), (cx + 10, cy + 4)], fill=(230, 60, 50), width=4)
    c.circle(cx, cy, r, outline=(0, 0, 0), width=2)
    return c.finish()


def bomb_fire(w, h, frame):
    c = Canvas(w, h)
    sway = -3 if frame == 1 else 3
    outer = [(w / 2 + sway, 1), (w - 3, h * 0.55), (w / 2 + 8, h - 2), (w / 2 - 8, h - 2), (3, h * 0.55)]
    c.poly(outer, fill=(255, 110, 20))
    inner = [(w / 2 - sway * 0.5, h * 0.28), (w * 0.7, h * 0.65), (w / 2, h - 5), (w * 0.3, h * 0.65)]
    c.poly(inner, fill=(255, 230, 90))
    c.circle(w / 2, h * 0.78, 4 if frame == 1 else 5, fill=WHITE)
    c.glow(2, 0.8)
    return c.finish()


def boom(w, h):
    c = Canvas(w, h)
    c.star(w / 2, h / 2, w * 0.49, w * 0.3, n=12, rot=-90, fill=(255, 120, 20))
    c.star(w / 2, h / 2, w * 0.38, w * 0.24, n=10, rot=-72, fill=(255, 200, 40))
    c.circle(w / 2, h / 2, w * 0.18, fill=(255, 250, 200))
    c.text(w / 2, h / 2, "轰!", 26, (200, 30, 20), stroke=WHITE, stroke_width=2)
    return c.finish()


def white_box(w, h):
    c = Canvas(w, h)
    c.rect(1, 1, w - 1, h - 1, fill=(255, 255, 255, 175), outline=(255, 255, 255, 255), width=4, radius=14)
    return c.finish()


def white_doughnut(w, h):
    c = Canvas(w, h)
    c.ellipse(2, 1, w - 2, h - 4, fill=(255, 255, 255, 180), outline=WHITE, width=4)
    c.ellipse(w / 2 - 15, h / 2 - 14, w / 2 + 15, h / 2 + 8, fill=(0, 0, 0, 0))
    c.d.ellipse(c.box(w / 2 - 15, h / 2 - 14, w / 2 + 15, h / 2 + 8), fill=(0, 0, 0, 0))
    c.ellipse(w / 2 - 15, h / 2 - 14, w / 2 + 15, h / 2 + 8, outline=WHITE, width=3)
    return c.finish()


def white_diamond(w, h):
    c = Canvas(w, h)
    c.poly(_gem_points(w, h), fill=(255, 255, 255, 180), outline=WHITE, width=4)
    return c.finish()
