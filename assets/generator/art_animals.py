"""The four animals and their six actions. Each animal is drawn facing left (the right-hand
animal faces the tower unmirrored); an action is a pose curve over its frames, so every action
is a visible motion: idle bobs and blinks, angry shakes and steams, attack lunges at the tower,
eat chomps, happy jumps with hearts, damage is knocked back with stars."""
import math

from draw import Canvas, darker, lighter, transform_frame
from palette import BLOCK_COLOURS, INK, WHITE

KINDS = {
    # prefix: (body colour, belly colour, accent colour)
    "bird": (BLOCK_COLOURS["blue"], (200, 230, 255), (255, 160, 40)),
    "frog": (BLOCK_COLOURS["green"], (214, 246, 170), (236, 90, 110)),
    "fmonkey": (BLOCK_COLOURS["red"], (255, 214, 180), (150, 40, 40)),
    "fox": ((246, 170, 30), (255, 246, 226), (120, 70, 20)),
}

# frames per action, by kind; the game builds its animations from the same table
FRAME_COUNTS = {
    "bird": {"angry": 14, "attack": 13, "eat": 9, "happy": 15, "damage": 7, "idle": 15},
    "frog": {"angry": 26, "attack": 9, "eat": 12, "happy": 16, "damage": 7, "idle": 25},
    "fmonkey": {"angry": 25, "attack": 8, "eat": 13, "happy": 17, "damage": 7, "idle": 11},
    "fox": {"angry": 21, "attack": 18, "eat": 9, "happy": 20, "damage": 7, "idle": 18},
}
ACTIONS = ["angry", "attack", "eat", "happy", "damage", "idle"]

HEAD = (70, 72, 40)    # centre x, centre y, radius of the head in a neutral pose
BODY = (86, 130, 48, 38)


def _eyes(c, kind, style, hx, hy):
    ex = [hx - 22, hx + 2]
    ey = hy - 6 if kind != "frog" else hy - 30
    for i, x in enumerate(ex):
        r = 9 if kind != "frog" else 10
        if style == "closed":
            c.arc(x - r, ey - 2, x + r, ey + 8, 200, 340, INK, 3)
        elif style == "happy":
            c.arc(x - r, ey - 4, x + r, ey + 10, 200, 340, INK, 3.5)
        elif style == "dizzy":
            c.line([(x - 6, ey - 6), (x + 6, ey + 6)], INK, 3)
            c.line([(x + 6, ey - 6), (x - 6, ey + 6)], INK, 3)
        else:
            c.circle(x, ey, r, fill=WHITE, outline=INK, width=2)
            c.circle(x - 3, ey + 1, r * 0.5, fill=INK)
            c.circle(x - 5, ey - 2, r * 0.2, fill=WHITE)
        if style == "angry":
            slope = 7 if i == 0 else -7
            c.line([(x - 10, ey - 16 - slope * 0.5), (x + 10, ey - 16 + slope * 0.5)], INK, 4)


def _mouth(c, kind, open_, hx, hy, accent):
    mx, my = hx - 24, hy + 16
    if kind == "bird":
        top = [(mx - 22, my - 6 - open_ * 4), (mx + 8, my - 14), (mx + 8, my - 2)]
        bottom = [(mx - 18, my - 2 + open_ * 8), (mx + 8, my - 2), (mx + 8, my + 6)]
        c.poly(bottom, fill=darker(accent, 0.15), outline=INK, width=1.5)
        c.poly(top, fill=accent, outline=INK, width=1.5)
        return
    if open_ > 0.1:
        ry = 3 + open_ * 11
        c.ellipse(mx - 12, my - ry / 2, mx + 12, my + ry, fill=(120, 30, 40), outline=INK, width=2)
        c.ellipse(mx - 6, my + ry * 0.3, mx + 6, my + ry * 0.9, fill=(240, 110, 120))
    else:
        c.arc(mx - 12, my - 8, mx + 12, my + 6, 20, 160, INK, 3)


def figure(kind, mouth=0.0, eyes="open", blush=0.0, arm=0.0, angry_face=0.0):
    """The animal in a neutral stance, 160 x 176, feet on the bottom edge."""
    body, belly, accent = KINDS[kind]
    c = Canvas(160, 176)
    hx, hy, hr = HEAD
    bx, by, bw, bh = BODY
    face = body
    if angry_face:
        face = darker(body, 0.18 * angry_face)
        blush = max(blush, angry_face)
    outline = darker(body, 0.55)
    # tails and back parts, their tips a few points inside the canvas
    if kind == "fox":
        c.poly([(bx + 30, by + 10), (144, by - 46), (152, by - 20), (bx + 40, by + 30)], fill=body, outline=outline, width=2)
        c.ellipse(118, by - 60, 152, by - 24, fill=WHITE, outline=outline, width=2)
    elif kind == "fmonkey":
        c.arc(104, by - 50, 152, by + 10, 100, 400, darker(body, 0.15), 7)
    elif kind == "bird":
        c.poly([(bx + 40, by - 4), (152, by - 20), (144, by + 10)], fill=darker(body, 0.2), outline=outline, width=2)
    # feet
    foot = accent if kind == "bird" else darker(body, 0.25)
    for fx in (bx - 22, bx + 14):
        c.ellipse(fx - 14, 162, fx + 14, 175, fill=foot, outline=INK, width=1.5)
    # body
    c.ellipse(bx - bw, by - bh, bx + bw, by + bh, fill=body, outline=outline, width=2.5)
    c.ellipse(bx - bw * 0.7, by - bh * 0.55, bx + bw * 0.5, by + bh * 0.9, fill=belly)
    # the far arm / wing, then the head, then the near arm reaching forward
    # head parts behind the head
    if kind == "fox":
        for ex in (hx - 18, hx + 20):
            c.poly([(ex - 14, hy - 26), (ex + 2, hy - 64), (ex + 16, hy - 24)], fill=face, outline=outline, width=2)
            c.poly([(ex - 6, hy - 30), (ex + 2, hy - 52), (ex + 9, hy - 30)], fill=(60, 30, 20))
    elif kind == "fmonkey":
        for ex in (hx - 34, hx + 34):
            c.circle(ex, hy - 6, 15, fill=face, outline=outline, width=2)
            c.circle(ex, hy - 6, 8, fill=belly)
    elif kind == "frog":
        for ex in (hx - 22, hx + 2):
            c.circle(ex, hy - 30, 16, fill=face, outline=outline, width=2)
    elif kind == "bird":
        for k, (dx, ln) in enumerate(((-6, 30), (4, 36), (14, 28))):
            c.poly([(hx + dx - 5, hy - hr + 6), (hx + dx + 6 + k * 4, hy - hr - ln + 14), (hx + dx + 8, hy - hr + 8)],
                   fill=darker(body, 0.15), outline=outline, width=1.5)
    # head
    if kind == "frog":
        c.ellipse(hx - 48, hy - 28, hx + 42, hy + 34, fill=face, outline=outline, width=2.5)
    else:
        c.circle(hx, hy, hr, fill=face, outline=outline, width=2.5)
    if kind == "fox":
        c.poly([(hx - 10, hy + 2), (hx - 58, hy + 18), (hx - 12, hy + 32)], fill=WHITE, outline=outline, width=2)
        c.circle(hx - 56, hy + 17, 5, fill=INK)
    elif kind == "fmonkey":
        c.ellipse(hx - 40, hy - 16, hx + 14, hy + 34, fill=belly)
    elif kind == "frog":
        c.ellipse(hx - 40, hy + 4, hx + 20, hy + 30, fill=belly)
    _eyes(c, kind, eyes, hx, hy)
    if kind == "fox":
        _mouth(c, kind, mouth, hx - 4, hy + 12, accent)
    else:
        _mouth(c, kind, mouth, hx, hy + (8 if kind == "frog" else 0), accent)
    if blush:
        for x in (hx - 30, hx + 10):
            red = (230, 40, 40) if angry_face else (255, 110, 130)
            c.ellipse(x - 9, hy + 9, x + 9, hy + 19, fill=red + (int(170 * blush),))
    # the near arm or wing, reaching towards the tower as `arm` grows
    reach = arm * 34
    ax, ay = bx - 20, by - 8
    limb = darker(body, 0.1)
    if kind == "bird":
        c.poly([(ax + 18, ay - 10), (ax - 16 - reach, ay + 4 - arm * 10), (ax + 12, ay + 24)], fill=limb,
               outline=outline, width=2)
    else:
        c.line([(ax + 8, ay), (ax - 18 - reach, ay + 14 - arm * 16)], fill=outline, width=13)
        c.line([(ax + 8, ay), (ax - 18 - reach, ay + 14 - arm * 16)], fill=limb, width=9)
        c.circle(ax - 20 - reach, ay + 14 - arm * 16, 8, fill=limb, outline=outline, width=2)
    img = c.finish()
    _check_inside(img, kind)
    return img


def _check_inside(img, kind):
    """The figure's art ends inside its canvas at the sides and the top (its feet stand on the
    bottom edge): whatever crosses an edge would be cut off straight on the screen."""
    alpha = img.getchannel("A")
    w, h = img.size
    for edge, box in (("left", (0, 0, 1, h)), ("right", (w - 1, 0, w, h)), ("top", (0, 0, w, 1))):
        if alpha.crop(box).getextrema()[1] > 0:
            raise ValueError("the %s figure crosses its canvas's %s edge" % (kind, edge))


def _effects(c, action, t, kind):
    """Marks around the animal that show what it is doing."""
    if action == "angry":
        for k in range(2):
            p = (t + k * 0.5) % 1.0
            x, y = 96 + k * 26, 28 - p * 26
            c.circle(x, y, 8 + p * 8, fill=(255, 255, 255, int(220 * (1 - p))))
            c.circle(x + 6, y + 4, 6 + p * 6, fill=(235, 235, 240, int(200 * (1 - p))))
        c.text(116, 40, "#", 24, (230, 30, 30), stroke=WHITE, stroke_width=2)
    elif action == "happy":
        for k, x0 in enumerate((14, 146, 132)):   # beside and above the head, never on the face
            p = (t + k / 3) % 1.0
            x, y = x0, (70 if k < 2 else 40) - p * 36
            a = int(255 * (1 - p))
            c.circle(x - 5, y, 6, fill=(255, 80, 120, a))
            c.circle(x + 5, y, 6, fill=(255, 80, 120, a))
            c.poly([(x - 11, y + 2), (x + 11, y + 2), (x, y + 14)], fill=(255, 80, 120, a))
    elif action == "damage":
        for k in range(3):
            a = math.radians(t * 360 + k * 120)
            x, y = 76 + math.cos(a) * 40, 26 + math.sin(a) * 10
            c.star(x, y, 9, 4, fill=(255, 230, 60), outline=(200, 120, 0), width=1.5)
    elif action == "attack":
        if 0.25 < t < 0.75:
            for k in range(3):
                y = 100 + k * 16
                c.line([(4, y), (26, y)], fill=(255, 255, 255, 230), width=4)
    elif action == "eat":
        if t > 0.3:
            for k in range(4):
                p = ((t - 0.3) / 0.7 + k * 0.13) % 1.0
                c.rect(26 + k * 10, 100 + p * 50, 32 + k * 10, 106 + p * 50, fill=(240, 190, 120), radius=2)


def frame(kind, action, index, count):
    """Frame `index` (1-based) of an action with `count` frames."""
    t = (index - 1) / count
    s = math.sin(2 * math.pi * t)
    dx = dy = angle = 0.0
    sx = sy = 1.0
    pose = {}
    if action == "idle":
        dy = -4 * abs(s)
        sy = 1 + 0.03 * s
        pose["eyes"] = "closed" if abs(t - 0.6) < 0.04 or (count <= 12 and index == count - 2) else "open"
    elif action == "angry":
        dx = 5 * math.sin(6 * math.pi * t)
        dy = -6 * abs(math.sin(2 * math.pi * t))
        pose.update(eyes="angry", angry_face=1.0, mouth=0.3 + 0.3 * abs(math.sin(4 * math.pi * t)), arm=0.3)
    elif action == "attack":
        p = math.sin(math.pi * t)
        dx = -14 * p          # a lunge at the tower, which lies to the left, inside the frame
        dy = -6 * p
        angle = 16 * p
        pose.update(eyes="angry", mouth=0.8 * p, arm=p)
    elif action == "eat":
        open_ = abs(math.sin(3 * math.pi * t))
        dy = -2 * open_
        sx = 1 + 0.04 * (1 - open_)
        pose.update(mouth=open_, blush=0.6, eyes="closed" if open_ < 0.2 else "open")
    elif action == "happy":
        jump = abs(math.sin(2 * math.pi * t))
        dy = -22 * jump
        sy = 1 - 0.08 * (1 - jump) if jump < 0.3 else 1 + 0.04 * jump
        pose.update(eyes="happy", mouth=0.7, blush=1.0, arm=0.4 + 0.4 * jump)
    elif action == "damage":
        back = 1 - t
        dx = 14 * back
        angle = -14 * back
        sy = 0.9 + 0.1 * t
        pose.update(eyes="dizzy", mouth=0.4)
    img = figure(kind, **pose)
    if action == "damage" and index <= 2:
        flash = img.copy()
        white = flash.point(lambda v: 255)
        white.putalpha(flash.getchannel("A").point(lambda v: int(v * 0.55)))
        img.alpha_composite(white)
    # the figure stands at 86 % so that jumps and lunges stay inside the frame
    out = transform_frame(img, 160, 176, dx=dx, dy=dy, sx=sx * 0.86, sy=sy * 0.86, angle=angle)
    c = Canvas(160, 176)
    _effects(c, action, t, kind)
    out.alpha_composite(c.finish())
    return out


def frames(kind):
    """Every frame of one animal: (name, image) in action order."""
    result = []
    for action in ACTIONS:
        n = FRAME_COUNTS[kind][action]
        for i in range(1, n + 1):
            result.append(("%s_%s%04d.png" % (kind, action, i), frame(kind, action, i, n)))
    return result


def portrait(w, h, kind):
    """The animal's head and shoulders, fitted into w x h, for buttons and pictures."""
    from PIL import Image
    img = figure(kind, eyes="open", mouth=0.3, blush=0.6).crop((0, 0, 160, 150))
    k = min(w / 160, h / 150)
    img = img.resize((max(1, int(160 * k)), max(1, int(150 * k))), Image.LANCZOS)
    out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    out.alpha_composite(img, ((w - img.width) // 2, (h - img.height) // 2))
    return out
