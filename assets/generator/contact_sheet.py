"""The review contact sheet: every frame of every sheet in the pack, on a grid, with its name.

It is drawn from the written property lists and textures, so it also shows what the engine will
read. One picture for the whole pack, plus one per sheet, which is easier to look at closely."""
import os
import re
import xml.etree.ElementTree as ET

from PIL import Image, ImageDraw

from draw import plain_font

CELL_W, CELL_H, LABEL_H, COLUMNS = 150, 130, 28, 12
HEADER_H = 34
_RECT = re.compile(r"\{\{(-?\d+),(-?\d+)\},\{(\d+),(\d+)\}\}")


def read_sheet(path):
    """(texture path, [(name, (x, y, w, h))]) of a sprite sheet, or None for other plists."""
    root = ET.parse(path).getroot().find("dict")
    items = list(root)
    top = {items[i].text: items[i + 1] for i in range(0, len(items) - 1, 2) if items[i].tag == "key"}
    if "frames" not in top or "metadata" not in top:
        return None
    meta = list(top["metadata"])
    meta = {meta[i].text: meta[i + 1] for i in range(0, len(meta) - 1, 2)}
    frames = []
    fr = list(top["frames"])
    for i in range(0, len(fr) - 1, 2):
        d = list(fr[i + 1])
        d = {d[j].text: d[j + 1] for j in range(0, len(d) - 1, 2)}
        m = _RECT.match(d["frame"].text)
        frames.append((fr[i].text, tuple(int(v) for v in m.groups())))
    return os.path.join(os.path.dirname(path), meta["textureFileName"].text), frames


def sheets_under(root):
    found = []
    for folder, dirs, files in os.walk(root):
        dirs.sort()
        for f in sorted(files):
            if f.endswith(".plist"):
                p = os.path.join(folder, f)
                s = read_sheet(p)
                if s:
                    found.append((os.path.relpath(p, root), s))
    return found


def _checker(w, h):
    img = Image.new("RGB", (w, h), (236, 236, 236))
    d = ImageDraw.Draw(img)
    for y in range(0, h, 10):
        for x in range((y // 10) % 2 * 10, w, 20):
            d.rectangle([x, y, x + 9, y + 9], fill=(214, 214, 214))
    return img


def _draw_sheet(canvas, y, rel, tex_path, frames):
    d = ImageDraw.Draw(canvas)
    d.rectangle([0, y, canvas.width, y + HEADER_H - 1], fill=(60, 60, 80))
    d.text((10, y + 6), "%s  (%d frames)" % (rel, len(frames)), font=plain_font(18), fill=(255, 255, 255))
    y += HEADER_H
    tex = Image.open(tex_path).convert("RGBA")
    cell_bg = _checker(CELL_W - 6, CELL_H - 6)
    label_font = plain_font(11)
    for i, (name, (x, fy, w, h)) in enumerate(sorted(frames)):
        col, row = i % COLUMNS, i // COLUMNS
        cx, cy = col * CELL_W, y + row * (CELL_H + LABEL_H)
        canvas.paste(cell_bg, (cx + 3, cy + 3))
        img = tex.crop((x, fy, x + w, fy + h))
        k = min(1.0, (CELL_W - 10) / w, (CELL_H - 10) / h)
        if k < 1.0:
            img = img.resize((max(1, int(w * k)), max(1, int(h * k))), Image.LANCZOS)
        px = cx + (CELL_W - img.width) // 2
        py = cy + (CELL_H - img.height) // 2
        canvas.paste(img, (px, py), img)
        label = name if len(name) <= 24 else name[:22] + ".."
        d.text((cx + CELL_W // 2, cy + CELL_H + 2), label, font=label_font, fill=(20, 20, 20), anchor="mt")
        d.text((cx + CELL_W // 2, cy + CELL_H + 15), "%dx%d" % (w, h), font=label_font, fill=(110, 110, 110),
               anchor="mt")
    rows = (len(frames) + COLUMNS - 1) // COLUMNS
    return y + rows * (CELL_H + LABEL_H) + 8


def _height(frames):
    rows = (len(frames) + COLUMNS - 1) // COLUMNS
    return HEADER_H + rows * (CELL_H + LABEL_H) + 8


def write(asset_root, review_dir):
    os.makedirs(review_dir, exist_ok=True)
    sheets = sheets_under(asset_root)
    total = sum(_height(fr) for _, (_, fr) in sheets)
    canvas = Image.new("RGB", (CELL_W * COLUMNS, total), (250, 250, 250))
    y = 0
    for rel, (tex, frames) in sheets:
        y = _draw_sheet(canvas, y, rel, tex, frames)
        one = Image.new("RGB", (CELL_W * COLUMNS, _height(frames)), (250, 250, 250))
        _draw_sheet(one, 0, rel, tex, frames)
        stem = rel.replace("/", "_").replace(".plist", "")
        one.save(os.path.join(review_dir, "sheet_%s.png" % stem), format="PNG", compress_level=1)
    canvas.save(os.path.join(review_dir, "contact_sheet.png"), format="PNG", compress_level=1)
    return sum(len(fr) for _, (_, fr) in sheets)
