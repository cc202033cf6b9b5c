"""Bitmap fonts in the AngelCode text format: one page image per font, glyphs drawn with the
wqy-microhei face, a fill gradient and an outline. Every font covers the digits and the signs
the game prints: , + - C X space : . / % ( )"""
import os

from PIL import Image, ImageDraw

from draw import plain_font, vertical_gradient
from sheets import pack, save_png

CHARSET = "0123456789,+-CX :./%()"

# name: (size in px, fill top, fill bottom, outline colour, outline width)
FONTS = {
    "lv_num": (30, (255, 255, 255), (255, 230, 170), (90, 40, 20), 3),
    "point_num_p": (38, (200, 255, 120), (60, 200, 60), (20, 80, 20), 3),
    "point_num_m": (38, (255, 180, 170), (230, 40, 40), (100, 10, 10), 3),
    "combo": (64, (255, 250, 150), (255, 130, 20), (120, 40, 0), 5),
    "rank": (40, (255, 240, 200), (200, 130, 60), (90, 50, 20), 3),
    "score2": (34, (255, 255, 255), (200, 225, 255), (30, 60, 120), 3),
    "shop_price": (28, (255, 255, 255), (230, 250, 230), (40, 100, 50), 3),
    # faces for the layouts' own labels
    "time_num": (40, (255, 255, 255), (210, 240, 255), (30, 50, 90), 3),
    "score_num": (40, (255, 250, 180), (255, 200, 40), (110, 60, 0), 3),
    "menu_num": (26, (255, 255, 255), (255, 240, 200), (80, 40, 20), 2),
    "result_num": (44, (255, 240, 150), (255, 140, 40), (110, 40, 0), 4),
}


def _glyph(ch, size, top, bottom, outline, stroke):
    f = plain_font(size)
    x0, y0, x1, y1 = f.getbbox(ch, anchor="ls", stroke_width=stroke)
    if ch == " ":
        x0, y0, x1, y1 = 0, -1, 1, 0
    pad = 1
    w, h = x1 - x0 + 2 * pad, y1 - y0 + 2 * pad
    org = (pad - x0, pad - y0)
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    if ch != " ":
        d = ImageDraw.Draw(img)
        d.text(org, ch, font=f, anchor="ls", fill=outline + (255,), stroke_width=stroke, stroke_fill=outline + (255,))
        mask = Image.new("L", (w, h), 0)
        ImageDraw.Draw(mask).text(org, ch, font=f, anchor="ls", fill=255)
        grad = vertical_gradient(w, h, top + (255,), bottom + (255,))
        img.paste(grad, (0, 0), mask)
    advance = int(round(f.getlength(ch))) + stroke + 1
    return img, x0 - pad, y0 - pad, advance


def write_font(out_dir, name):
    size, top, bottom, outline, stroke = FONTS[name]
    f = plain_font(size)
    ascent, descent = f.getmetrics()
    base = ascent + stroke
    line_height = ascent + descent + 2 * stroke
    glyphs = {}
    frames = []
    for ch in CHARSET:
        img, xo, yo, adv = _glyph(ch, size, top, bottom, outline, stroke)
        glyphs[ch] = (xo, yo, adv)
        frames.append(("%d" % ord(ch), img))
    page, rects = pack(frames)
    folder = os.path.join(out_dir, "Fonts")
    save_png(page, os.path.join(folder, name + ".png"))
    lines = [
        'info face="%s" size=%d bold=0 italic=0 charset="" unicode=1 stretchH=100 smooth=1 aa=1 '
        'padding=0,0,0,0 spacing=1,1' % (name, size),
        "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0" % (line_height, base, page.width,
                                                                             page.height),
        'page id=0 file="%s.png"' % name,
        "chars count=%d" % len(CHARSET),
    ]
    for ch in sorted(CHARSET, key=ord):
        x, y, w, h = rects["%d" % ord(ch)]
        xo, yo, adv = glyphs[ch]
        if ch == " ":
            w = h = 0
        lines.append("char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=0 chnl=15"
                     % (ord(ch), x, y, w, h, xo, base + yo, adv))
    lines.append("kernings count=0")
    with open(os.path.join(folder, name + ".fnt"), "w", encoding="utf-8", newline="\n") as fh:
        fh.write("\n".join(lines) + "\n")
    return name


def write_all(out_dir):
    return [write_font(out_dir, n) for n in sorted(FONTS)]
