"""Sprite sheets: packs frames into one texture and writes the property list the engine reads
(frame rectangle, offset, rotation, source size; metadata with the texture file and size)."""
import os

from PIL import Image

PADDING = 2        # pixels between frames; the inner pixel of it repeats the frame's edge
MAX_SIDE = 4096
PREFERRED_SIDE = 2048   # what every phone's GPU takes; larger only when the frames need it
WIDTH_STEP = 8     # texture widths tried when packing to the content, in pixels
# "content" (the default): a texture as large as its frames need; "pow2": power-of-two sides, as
# the pack had before (the benchmarks' yardstick, `--packing pow2`).
PACKING = os.environ.get("TOVARO_SHEET_PACKING", "content")


def _skyline_pack(sizes, width):
    """Skyline packing: each frame goes where its top edge ends lowest, leftmost on ties.
    Returns the frames' positions and the height used."""
    sky = [(0, 0, width)]        # segments (x, y, w) of the current top outline
    pos = []
    for w, h in sizes:
        w2, h2 = w + 2 * PADDING, h + 2 * PADDING
        if w2 > width:
            return None, None
        best = None
        for i, (x, _, _) in enumerate(sky):
            if x + w2 > width:
                break
            y, j, covered = 0, i, 0
            while covered < w2:
                y = max(y, sky[j][1])
                covered += sky[j][2]
                j += 1
            if best is None or (y + h2, x) < (best[0] + h2, best[1]):
                best = (y, x, i)
        y, x, i = best
        pos.append((x + PADDING, y + PADDING))
        new = [(x, y + h2, w2)]
        end = x + w2
        for sx, sy, sw in sky:
            if sx + sw <= x or sx >= end:
                continue
            if sx < x:
                new.insert(0, (sx, sy, x - sx))
            if sx + sw > end:
                new.append((end, sy, sx + sw - end))
        sky = [seg for seg in sky if seg[0] + seg[2] <= x] + new + [seg for seg in sky if seg[0] >= end]
        merged = []
        for seg in sky:
            if merged and merged[-1][1] == seg[1]:
                merged[-1] = (merged[-1][0], seg[1], merged[-1][2] + seg[2])
            else:
                merged.append(seg)
        sky = merged
    return pos, max(sy for _, sy, _ in sky)


def _pow2(v):
    p = 1
    while p < v:
        p *= 2
    return p


def _pack_pow2(sizes, widest):
    """The smallest power-of-two rectangle that holds the frames."""
    best = None
    width = _pow2(widest)
    while width <= MAX_SIDE:
        pos, used_h = _skyline_pack(sizes, width)
        height = _pow2(used_h)
        if height <= MAX_SIDE:
            cand = (width * height, max(width, height), width, height, pos)
            if best is None or cand[:2] < best[:2]:
                best = cand
        width *= 2
    return best


def _pack_content(sizes, widest):
    """The smallest rectangle the frames fill, over widths from the widest frame up in steps of
    WIDTH_STEP (sides up to PREFERRED_SIDE first): the texture ends where its frames do."""
    for limit in (PREFERRED_SIDE, MAX_SIDE):
        best = None
        for width in range(widest, limit + 1, WIDTH_STEP):
            pos, used_h = _skyline_pack(sizes, width)
            if pos is None or used_h > limit:
                continue
            used_w = max(x + w + PADDING for (x, _), (w, _) in zip(pos, sizes))
            cand = (used_w * used_h, max(used_w, used_h), used_w, used_h, pos)
            if best is None or cand[:2] < best[:2]:
                best = cand
        if best is not None:
            return best
    return None


def pack(frames):
    """frames: list of (name, image). Returns (texture, {name: (x, y, w, h)}).

    Frames go tallest first (ties by name), so the layout depends only on the frames themselves.
    The texture is the smallest rectangle that holds them (PACKING "pow2": the smallest with
    power-of-two sides)."""
    order = sorted(frames, key=lambda f: (-f[1].height, -f[1].width, f[0]))
    sizes = [img.size for _, img in order]
    widest = max(w for w, _ in sizes) + 2 * PADDING
    area = sum((w + 2 * PADDING) * (h + 2 * PADDING) for w, h in sizes)
    best = _pack_pow2(sizes, widest) if PACKING == "pow2" else _pack_content(sizes, widest)
    if best is None:
        raise ValueError("frames do not fit in a %d texture" % MAX_SIDE)
    _, _, width, height, pos = best
    if area > width * height:
        raise ValueError("packing overflow")
    tex = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    rects = {}
    for (name, img), (x, y) in zip(order, pos):
        img = img.convert("RGBA")
        _extrude(tex, img, x, y)
        tex.paste(img, (x, y))
        rects[name] = (x, y, img.width, img.height)
    return tex, rects


def _extrude(tex, img, x, y):
    """Repeats the frame's edge pixels one pixel outwards, so scaled sprites keep clean edges."""
    w, h = img.size
    tex.paste(img.crop((0, 0, w, 1)), (x, y - 1))
    tex.paste(img.crop((0, h - 1, w, h)), (x, y + h))
    tex.paste(img.crop((0, 0, 1, h)), (x - 1, y))
    tex.paste(img.crop((w - 1, 0, w, h)), (x + w, y))
    for cx, cy, dx, dy in ((0, 0, -1, -1), (w - 1, 0, w, -1), (0, h - 1, -1, h), (w - 1, h - 1, w, h)):
        tex.putpixel((x + dx, y + dy), img.getpixel((cx, cy)))


def plist_text(rects, texture_name, tex_size):
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<plist version="1.0">',
        "<dict>",
        "    <key>frames</key>",
        "    <dict>",
    ]
    for name in sorted(rects):
        x, y, w, h = rects[name]
        lines += [
            "        <key>%s</key>" % xml_escape(name),
            "        <dict>",
            "            <key>frame</key><string>{{%d,%d},{%d,%d}}</string>" % (x, y, w, h),
            "            <key>offset</key><string>{0,0}</string>",
            "            <key>rotated</key><false/>",
            "            <key>sourceSize</key><string>{%d,%d}</string>" % (w, h),
            "        </dict>",
        ]
    lines += [
        "    </dict>",
        "    <key>metadata</key>",
        "    <dict>",
        "        <key>format</key><integer>2</integer>",
        "        <key>textureFileName</key><string>%s</string>" % xml_escape(texture_name),
        "        <key>size</key><string>{%d,%d}</string>" % tex_size,
        "    </dict>",
        "</dict>",
        "</plist>",
        "",
    ]
    return "\n".join(lines)


def xml_escape(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def save_png(img, path):
    """PNGs are written with fixed options and no metadata, so equal pixels give equal bytes."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, format="PNG", optimize=False, compress_level=6)


def write_sheet(out_dir, plist_path, texture_name, frames):
    names = [n for n, _ in frames]
    dupes = sorted({n for n in names if names.count(n) > 1})
    if dupes:
        raise ValueError("%s defines frames twice: %s" % (plist_path, ", ".join(dupes)))
    tex, rects = pack(frames)
    folder = os.path.dirname(os.path.join(out_dir, plist_path))
    save_png(tex, os.path.join(folder, texture_name))
    with open(os.path.join(out_dir, plist_path), "w", encoding="utf-8", newline="\n") as f:
        f.write(plist_text(rects, texture_name, tex.size))
    return len(rects), tex.size
