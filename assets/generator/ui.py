"""The user-interface kit: captioned buttons in their normal, pressed and disabled states,
pop-up panels, rows, badges and icons. Captions are drawn with the wqy-microhei face."""
from draw import Canvas, darker, lighter, mix
from palette import INK, PANEL, PANEL_EDGE, WHITE

BUTTON_STYLES = {
    "green": (96, 200, 80),
    "orange": (255, 156, 40),
    "blue": (70, 150, 240),
    "red": (236, 80, 80),
    "pink": (250, 110, 170),
    "purple": (160, 100, 230),
    "yellow": (250, 200, 40),
    "grey": (160, 160, 170),
    "brown": (190, 120, 60),
}


def button(w, h, caption, style="green", state="n", size=None, icon=None):
    """A rounded, raised button. state: n normal, s pressed (sunk and darker), d disabled (grey)."""
    base = BUTTON_STYLES[style]
    if state == "d":
        base = (170, 170, 170)
    c = Canvas(w, h)
    sink = 3 if state == "s" else 0
    body = darker(base, 0.15) if state == "s" else base
    c.rect(1, 5, w - 1, h - 1, fill=darker(base, 0.45), radius=h * 0.3)
    c.gradient_rect(1, 1 + sink, w - 1, h - 5 + sink, lighter(body, 0.35), body, radius=h * 0.3)
    c.rect(8, 4 + sink, w - 8, h * 0.38 + sink, fill=(255, 255, 255, 70), radius=h * 0.18)
    c.rect(1, 1 + sink, w - 1, h - 5 + sink, outline=darker(base, 0.55), width=2, radius=h * 0.3)
    text_col = (235, 235, 235) if state == "d" else WHITE
    cy = (h - 5) / 2 + sink + 1
    if icon:
        icon(c, h * 0.42, cy, h * 0.28)
        if caption:
            c.fit_text(w / 2 + h * 0.22, cy, caption, size or h * 0.42, w - h * 0.9, text_col,
                       stroke=darker(base, 0.6), stroke_width=2)
    elif caption:
        c.fit_text(w / 2, cy, caption, size or h * 0.45, w - 16, text_col, stroke=darker(base, 0.6), stroke_width=2)
    return c.finish()


def round_button(w, h, caption, style="orange", state="n", icon=None):
    """A round icon button with a short caption underneath, as in the bottom bar."""
    base = BUTTON_STYLES[style]
    if state == "d":   # the bottom bar shows the open tab as its disabled button: lit, not grey
        base = lighter(base, 0.25)
    c = Canvas(w, h)
    sink = 3 if state == "s" else 0
    r = min(w, h) / 2 - 3
    cx, cy = w / 2, h / 2 - 2
    c.circle(cx, cy + 4, r, fill=darker(base, 0.45))
    c.gradient_ellipse(cx - r, cy - r + sink, cx + r, cy + r + sink, lighter(base, 0.35),
                       darker(base, 0.1) if state == "s" else base)
    c.circle(cx, cy + sink, r, outline=darker(base, 0.55), width=2)
    if state == "d":
        c.circle(cx, cy, r + 1, outline=(255, 250, 160), width=3)
    if icon:
        icon(c, cx, cy - r * 0.22 + sink, r * 0.42)
    if caption:
        c.fit_text(cx, cy + r * 0.5 + sink, caption, r * 0.42, w - 14, WHITE, stroke=darker(base, 0.6), stroke_width=2)
    return c.finish()


def panel(w, h, title=None, colour=PANEL, edge=PANEL_EDGE, radius=28, title_colour=(240, 120, 50)):
    """A pop-up panel with an optional title ribbon."""
    c = Canvas(w, h)
    c.rect(4, 10, w - 4, h - 2, fill=(0, 0, 0, 60), radius=radius)
    c.rect(2, 2, w - 2, h - 8, fill=edge, radius=radius)
    c.gradient_rect(10, 10, w - 10, h - 16, lighter(colour, 0.3), colour, radius=radius - 8)
    # a dotted seam inside the edge
    for x in range(int(radius), int(w - radius), 18):
        c.circle(x, 18, 2, fill=darker(colour, 0.12))
        c.circle(x, h - 24, 2, fill=darker(colour, 0.12))
    if title:
        rw = min(w - 60, max(280, len(title) * 46 + 100))
        c.rect(w / 2 - rw / 2, 10, w / 2 + rw / 2, 76, fill=darker(title_colour, 0.3), radius=24)
        c.gradient_rect(w / 2 - rw / 2, 4, w / 2 + rw / 2, 70, lighter(title_colour, 0.3), title_colour, radius=24)
        c.fit_text(w / 2, 37, title, 38, rw - 36, WHITE, stroke=darker(title_colour, 0.5), stroke_width=3)
    return c.finish()


def row(w, h, colour=(255, 250, 236), edge=(226, 180, 120), highlight=None):
    """A list row background."""
    c = Canvas(w, h)
    c.rect(1, 3, w - 1, h - 1, fill=darker(edge, 0.2), radius=18)
    c.gradient_rect(1, 1, w - 1, h - 4, lighter(colour, 0.4), colour, radius=18)
    c.rect(1, 1, w - 1, h - 4, outline=edge, width=3, radius=18)
    if highlight:
        c.rect(8, 8, w - 8, h - 11, outline=highlight, width=3, radius=14)
    return c.finish()


def badge_text(w, h, text, colour, size=None, text_colour=WHITE):
    c = Canvas(w, h)
    c.rect(1, 1, w - 1, h - 1, fill=darker(colour, 0.35), radius=h / 2)
    c.gradient_rect(3, 3, w - 3, h - 3, lighter(colour, 0.3), colour, radius=h / 2 - 2)
    c.fit_text(w / 2, h / 2, text, size or h * 0.55, w - 10, text_colour, stroke=darker(colour, 0.6), stroke_width=2)
    return c.finish()


def caption(w, h, text, colour, stroke=INK, size=None, stroke_width=3, glow=None):
    """Big outlined text on a transparent ground (signs, titles)."""
    c = Canvas(w, h)
    c.fit_text(w / 2, h / 2, text, size or h * 0.6, w - 12, colour, stroke=stroke, stroke_width=stroke_width)
    if glow:
        c.glow(4, glow)
    return c.finish()


# small vector icons used on buttons -------------------------------------------------------------
def icon_house(c, cx, cy, r):
    c.poly([(cx - r * 1.1, cy), (cx, cy - r * 1.1), (cx + r * 1.1, cy)], fill=WHITE)
    c.rect(cx - r * 0.75, cy - 1, cx + r * 0.75, cy + r, fill=WHITE)
    c.rect(cx - r * 0.22, cy + r * 0.25, cx + r * 0.22, cy + r, fill=(200, 120, 40))


def icon_trophy(c, cx, cy, r):
    c.rect(cx - r * 0.8, cy - r, cx + r * 0.8, cy + r * 0.1, fill=(255, 230, 80), radius=r * 0.5)
    c.rect(cx - r * 0.15, cy, cx + r * 0.15, cy + r * 0.7, fill=(255, 230, 80))
    c.rect(cx - r * 0.6, cy + r * 0.6, cx + r * 0.6, cy + r, fill=(255, 230, 80), radius=3)


def icon_person(c, cx, cy, r):
    c.circle(cx, cy - r * 0.45, r * 0.5, fill=WHITE)
    c.ellipse(cx - r * 0.9, cy + r * 0.1, cx + r * 0.9, cy + r * 1.3, fill=WHITE)


def icon_gear(c, cx, cy, r):
    c.star(cx, cy, r, r * 0.72, n=8, rot=0, fill=WHITE)
    c.circle(cx, cy, r * 0.35, fill=(120, 120, 130))


def icon_question(c, cx, cy, r):
    c.circle(cx, cy, r, fill=WHITE)
    c.text(cx, cy, "?", r * 1.5, (80, 120, 220))


def icon_play(c, cx, cy, r):
    c.poly([(cx - r * 0.6, cy - r), (cx + r, cy), (cx - r * 0.6, cy + r)], fill=WHITE)


def icon_pause(c, cx, cy, r):
    c.rect(cx - r * 0.8, cy - r, cx - r * 0.2, cy + r, fill=WHITE, radius=2)
    c.rect(cx + r * 0.2, cy - r, cx + r * 0.8, cy + r, fill=WHITE, radius=2)


def icon_close(c, cx, cy, r):
    c.line([(cx - r, cy - r), (cx + r, cy + r)], WHITE, r * 0.45)
    c.line([(cx + r, cy - r), (cx - r, cy + r)], WHITE, r * 0.45)


def icon_arrow(direction):
    def draw(c, cx, cy, r):
        k = -1 if direction == "left" else 1
        c.poly([(cx - k * r * 0.7, cy - r), (cx + k * r, cy), (cx - k * r * 0.7, cy + r)], fill=WHITE)
    return draw


def icon_note(muted):
    def draw(c, cx, cy, r):
        c.circle(cx - r * 0.3, cy + r * 0.6, r * 0.38, fill=WHITE)
        c.rect(cx - r * 0.0, cy - r, cx + r * 0.16, cy + r * 0.6, fill=WHITE)
        c.poly([(cx + r * 0.1, cy - r), (cx + r * 0.9, cy - r * 0.6), (cx + r * 0.1, cy - r * 0.3)], fill=WHITE)
        if muted:
            c.line([(cx - r, cy - r), (cx + r, cy + r)], (230, 40, 40), r * 0.3)
    return draw


def icon_speaker(muted):
    def draw(c, cx, cy, r):
        c.poly([(cx - r, cy - r * 0.35), (cx - r * 0.4, cy - r * 0.35), (cx + r * 0.2, cy - r),
                (cx + r * 0.2, cy + r), (cx - r * 0.4, cy + r * 0.35), (cx - r, cy + r * 0.35)], fill=WHITE)
        if muted:
            c.line([(cx - r, cy - r), (cx + r, cy + r)], (230, 40, 40), r * 0.3)
        else:
            c.arc(cx - r * 0.2, cy - r * 0.6, cx + r * 0.8, cy + r * 0.6, 300, 60, WHITE, r * 0.2)
    return draw


def icon_gift(c, cx, cy, r):
    c.rect(cx - r, cy - r * 0.3, cx + r, cy + r, fill=WHITE, radius=3)
    c.rect(cx - r * 1.1, cy - r * 0.7, cx + r * 1.1, cy - r * 0.2, fill=WHITE, radius=3)
    c.rect(cx - r * 0.15, cy - r * 0.7, cx + r * 0.15, cy + r, fill=(230, 70, 90))


def icon_scroll(c, cx, cy, r):
    c.rect(cx - r * 0.8, cy - r, cx + r * 0.8, cy + r, fill=WHITE, radius=3)
    for k in range(3):
        y = cy - r * 0.5 + k * r * 0.5
        c.line([(cx - r * 0.5, y), (cx + r * 0.5, y)], (120, 120, 140), r * 0.15)


def icon_share(c, cx, cy, r):
    for x, y in ((cx - r * 0.7, cy), (cx + r * 0.6, cy - r * 0.7), (cx + r * 0.6, cy + r * 0.7)):
        c.circle(x, y, r * 0.32, fill=WHITE)
    c.line([(cx - r * 0.7, cy), (cx + r * 0.6, cy - r * 0.7)], WHITE, r * 0.16)
    c.line([(cx - r * 0.7, cy), (cx + r * 0.6, cy + r * 0.7)], WHITE, r * 0.16)


def icon_lock(c, cx, cy, r):
    c.arc(cx - r * 0.6, cy - r * 1.2, cx + r * 0.6, cy, 180, 360, WHITE, r * 0.25)
    c.rect(cx - r * 0.85, cy - r * 0.5, cx + r * 0.85, cy + r, fill=WHITE, radius=4)
    c.circle(cx, cy + r * 0.2, r * 0.18, fill=(120, 120, 130))


def icon_book(c, cx, cy, r):
    c.rect(cx - r, cy - r * 0.8, cx - 1, cy + r * 0.8, fill=WHITE, radius=2)
    c.rect(cx + 1, cy - r * 0.8, cx + r, cy + r * 0.8, fill=WHITE, radius=2)


def icon_berry(c, cx, cy, r):
    draw_berry(c, cx, cy, r)


def draw_berry(c, cx, cy, r):
    """A strawberry: how the game shows a life."""
    c.poly([(cx - r, cy - r * 0.35), (cx + r, cy - r * 0.35), (cx + r * 0.6, cy + r * 0.55), (cx, cy + r),
            (cx - r * 0.6, cy + r * 0.55)], fill=(236, 40, 60))
    c.circle(cx - r * 0.45, cy - r * 0.3, r * 0.56, fill=(236, 40, 60))
    c.circle(cx + r * 0.45, cy - r * 0.3, r * 0.56, fill=(236, 40, 60))
    for dx, dy in ((-0.4, 0.0), (0.3, -0.1), (0.0, 0.35), (-0.2, 0.6), (0.45, 0.3), (-0.6, -0.35), (0.1, -0.45)):
        c.ellipse(cx + dx * r - r * 0.07, cy + dy * r - r * 0.1, cx + dx * r + r * 0.07, cy + dy * r + r * 0.1,
                  fill=(255, 230, 120))
    c.star(cx, cy - r * 0.8, r * 0.6, r * 0.25, n=5, fill=(60, 170, 60))


def draw_coin(c, cx, cy, r):
    c.circle(cx, cy + r * 0.12, r, fill=(170, 110, 10))
    c.gradient_ellipse(cx - r, cy - r, cx + r, cy + r, (255, 236, 120), (230, 160, 20))
    c.circle(cx, cy, r * 0.7, outline=(200, 130, 10), width=max(1, r * 0.12))
    c.text(cx, cy, "金", r * 0.95, (255, 250, 210), stroke=(190, 120, 0), stroke_width=max(1, r * 0.08))


def draw_topaz(c, cx, cy, r):
    """A gem: the game's premium currency."""
    pts = [(cx - r * 0.55, cy - r * 0.8), (cx + r * 0.55, cy - r * 0.8), (cx + r, cy - r * 0.2), (cx, cy + r),
           (cx - r, cy - r * 0.2)]
    c.poly(pts, fill=(60, 200, 120))
    c.poly([(cx - r * 0.55, cy - r * 0.8), (cx + r * 0.55, cy - r * 0.8), (cx + r * 0.3, cy - r * 0.2),
            (cx - r * 0.3, cy - r * 0.2)], fill=(160, 250, 190))
    c.poly([(cx - r * 0.3, cy - r * 0.2), (cx + r * 0.3, cy - r * 0.2), (cx, cy + r)], fill=(110, 230, 160))
    c.poly(pts, outline=(20, 110, 60), width=max(1, r * 0.1))


def draw_medal(c, w, h, light, dark, text):
    c.poly([(w * 0.25, 0), (w * 0.45, 0), (w * 0.6, h * 0.45), (w * 0.4, h * 0.45)], fill=(220, 60, 60))
    c.poly([(w * 0.75, 0), (w * 0.55, 0), (w * 0.4, h * 0.45), (w * 0.6, h * 0.45)], fill=(60, 100, 220))
    r = w * 0.42
    c.circle(w / 2, h - r - 2, r, fill=dark)
    c.gradient_ellipse(w / 2 - r + 3, h - 2 * r + 1, w / 2 + r - 3, h - 5, lighter(light, 0.3), light)
    c.text(w / 2, h - r - 2, text, r * 1.0, WHITE, stroke=darker(dark, 0.3), stroke_width=2)
