"""Drawing helpers shared by every art module.

Art is drawn on a canvas SUPER times larger than the frame and scaled down once, which gives
smooth edges without relying on anti-aliased primitives. Every helper takes frame coordinates
(pixels of the final frame) and scales them itself.
"""
import math

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

SUPER = 3  # supersampling factor of every canvas
FONT_PATH = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"

_font_cache = {}


def font(size):
    """The wqy-microhei face at `size` frame pixels (already scaled for the canvas)."""
    key = int(round(size * SUPER))
    if key not in _font_cache:
        _font_cache[key] = ImageFont.truetype(FONT_PATH, key, index=0)
    return _font_cache[key]


def plain_font(size):
    """The face at `size` real pixels, for drawing without supersampling."""
    key = ("plain", int(size))
    if key not in _font_cache:
        _font_cache[key] = ImageFont.truetype(FONT_PATH, int(size), index=0)
    return _font_cache[key]


def rgba(c, a=None):
    if len(c) == 4 and a is None:
        return tuple(c)
    return (c[0], c[1], c[2], 255 if a is None else a)


def mix(c1, c2, t):
    """Linear blend of two colours, t = 0 gives c1."""
    c1, c2 = rgba(c1), rgba(c2)
    return tuple(int(round(a + (b - a) * t)) for a, b in zip(c1, c2))


def lighter(c, t=0.4):
    return mix(c, (255, 255, 255, rgba(c)[3]), t)


def darker(c, t=0.4):
    return mix(c, (0, 0, 0, rgba(c)[3]), t)


class Canvas:
    """A supersampled RGBA drawing surface for one frame of w x h pixels."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.img = Image.new("RGBA", (w * SUPER, h * SUPER), (0, 0, 0, 0))
        self.d = ImageDraw.Draw(self.img)
        self._scratch = None

    # blending ----------------------------------------------------------------
    # ImageDraw replaces pixels; a translucent colour is therefore drawn on a scratch layer and
    # composited, so it tints what lies below instead of punching a see-through hole. A fully
    # transparent colour still replaces: that is how holes are cut on purpose.
    def _begin(self, *colours):
        alphas = [rgba(c)[3] for c in colours if c]
        if any(0 < a < 255 for a in alphas):
            self._scratch = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
            return ImageDraw.Draw(self._scratch)
        self._scratch = None
        return self.d

    def _end(self):
        if self._scratch is not None:
            self.img = Image.alpha_composite(self.img, self._scratch)
            self.d = ImageDraw.Draw(self.img)
            self._scratch = None

    # coordinates -------------------------------------------------------------
    @staticmethod
    def s(v):
        return v * SUPER

    def box(self, x0, y0, x1, y1):
        return [x0 * SUPER, y0 * SUPER, x1 * SUPER - 1, y1 * SUPER - 1]

    def pts(self, points):
        return [(x * SUPER, y * SUPER) for x, y in points]

    # primitives --------------------------------------------------------------
    def rect(self, x0, y0, x1, y1, fill=None, outline=None, width=0, radius=0):
        b = self.box(x0, y0, x1, y1)
        fill = rgba(fill) if fill else None
        outline = rgba(outline) if outline else None
        d = self._begin(fill, outline)
        if radius:
            d.rounded_rectangle(b, radius=radius * SUPER, fill=fill, outline=outline,
                                width=int(width * SUPER))
        else:
            d.rectangle(b, fill=fill, outline=outline, width=int(width * SUPER))
        self._end()

    def ellipse(self, x0, y0, x1, y1, fill=None, outline=None, width=0):
        d = self._begin(fill, outline)
        d.ellipse(self.box(x0, y0, x1, y1), fill=rgba(fill) if fill else None,
                  outline=rgba(outline) if outline else None, width=int(width * SUPER))
        self._end()

    def circle(self, cx, cy, r, fill=None, outline=None, width=0):
        self.ellipse(cx - r, cy - r, cx + r, cy + r, fill, outline, width)

    def poly(self, points, fill=None, outline=None, width=0):
        p = self.pts(points)
        if fill:
            d = self._begin(fill)
            d.polygon(p, fill=rgba(fill))
            self._end()
        if outline and width:
            d = self._begin(outline)
            d.line(p + [p[0]], fill=rgba(outline), width=int(width * SUPER), joint="curve")
            self._end()

    def line(self, points, fill, width=1):
        d = self._begin(fill)
        d.line(self.pts(points), fill=rgba(fill), width=max(1, int(width * SUPER)), joint="curve")
        r = width * SUPER / 2
        for x, y in self.pts([points[0], points[-1]]):
            d.ellipse([x - r, y - r, x + r, y + r], fill=rgba(fill))
        self._end()

    def arc(self, x0, y0, x1, y1, start, end, fill, width=1):
        d = self._begin(fill)
        d.arc(self.box(x0, y0, x1, y1), start, end, fill=rgba(fill), width=int(width * SUPER))
        self._end()

    def star(self, cx, cy, r_out, r_in, n=5, rot=-90, fill=None, outline=None, width=0):
        self.poly(star_points(cx, cy, r_out, r_in, n, rot), fill, outline, width)

    def text(self, cx, cy, txt, size, fill, stroke=None, stroke_width=0, anchor="mm"):
        f = font(size)
        d = self._begin(fill, stroke)
        d.text((cx * SUPER, cy * SUPER), txt, font=f, fill=rgba(fill), anchor=anchor,
               stroke_width=int(round(stroke_width * SUPER)),
               stroke_fill=rgba(stroke) if stroke else None)
        self._end()

    def fit_text(self, cx, cy, txt, size, max_w, fill, stroke=None, stroke_width=0):
        """Text centred at (cx, cy), shrunk until it is at most max_w wide."""
        while size > 8:
            b = self.d.textbbox((0, 0), txt, font=font(size), stroke_width=int(stroke_width * SUPER))
            if (b[2] - b[0]) / SUPER <= max_w:
                break
            size -= 1
        self.text(cx, cy, txt, size, fill, stroke, stroke_width)

    def gradient_rect(self, x0, y0, x1, y1, top, bottom, radius=0):
        """A vertical gradient clipped to a (rounded) rectangle."""
        w, h = int((x1 - x0) * SUPER), int((y1 - y0) * SUPER)
        if w <= 0 or h <= 0:
            return
        grad = vertical_gradient(w, h, rgba(top), rgba(bottom))
        mask = Image.new("L", (w, h), 0)
        ImageDraw.Draw(mask).rounded_rectangle([0, 0, w - 1, h - 1], radius=radius * SUPER, fill=255)
        self.paste(grad, x0, y0, mask)

    def gradient_ellipse(self, x0, y0, x1, y1, top, bottom):
        w, h = int((x1 - x0) * SUPER), int((y1 - y0) * SUPER)
        grad = vertical_gradient(w, h, rgba(top), rgba(bottom))
        mask = Image.new("L", (w, h), 0)
        ImageDraw.Draw(mask).ellipse([0, 0, w - 1, h - 1], fill=255)
        self.paste(grad, x0, y0, mask)

    def paste(self, img, x, y, mask=None):
        """Composite an image given in canvas pixels at frame position (x, y)."""
        layer = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
        if mask is not None:
            src = img.copy()
            a = ImageChops.multiply(src.getchannel("A"), mask)
            src.putalpha(a)
        else:
            src = img
        layer.paste(src, (int(x * SUPER), int(y * SUPER)))
        self.img = Image.alpha_composite(self.img, layer)
        self.d = ImageDraw.Draw(self.img)

    def layer(self):
        """A fresh transparent canvas of the same size, to be merged with merge()."""
        return Canvas(self.w, self.h)

    def merge(self, other, opacity=1.0):
        src = other.img
        if opacity < 1.0:
            src = src.copy()
            src.putalpha(src.getchannel("A").point(lambda v: int(v * opacity)))
        self.img = Image.alpha_composite(self.img, src)
        self.d = ImageDraw.Draw(self.img)

    def glow(self, blur, opacity=1.0):
        """Adds a soft blurred copy of the current drawing under itself."""
        g = self.img.filter(ImageFilter.GaussianBlur(blur * SUPER))
        if opacity != 1.0:
            g.putalpha(g.getchannel("A").point(lambda v: min(255, int(v * opacity))))
        self.img = Image.alpha_composite(g, self.img)
        self.d = ImageDraw.Draw(self.img)

    def outline(self, width, colour):
        """Puts a solid outline of `width` frame pixels around everything drawn so far."""
        a = self.img.getchannel("A")
        grown = a.filter(ImageFilter.MaxFilter(_odd(width * SUPER * 2)))
        base = Image.new("RGBA", self.img.size, rgba(colour))
        base.putalpha(grown)
        self.img = Image.alpha_composite(base, self.img)
        self.d = ImageDraw.Draw(self.img)

    def shadow(self, dx, dy, blur, opacity):
        a = self.img.getchannel("A").filter(ImageFilter.GaussianBlur(blur * SUPER))
        a = a.point(lambda v: int(v * opacity))
        sh = Image.new("RGBA", self.img.size, (0, 0, 0, 255))
        sh.putalpha(a)
        moved = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
        moved.paste(sh, (int(dx * SUPER), int(dy * SUPER)))
        self.img = Image.alpha_composite(moved, self.img)
        self.d = ImageDraw.Draw(self.img)

    def rotated(self, angle):
        """The drawing turned by `angle` degrees counter-clockwise about the centre."""
        self.img = self.img.rotate(angle, resample=Image.BICUBIC, center=(self.img.width / 2, self.img.height / 2))
        self.d = ImageDraw.Draw(self.img)

    def finish(self):
        """The frame at its real size."""
        return self.img.resize((self.w, self.h), Image.LANCZOS)


def _odd(v):
    v = max(1, int(round(v)))
    return v if v % 2 == 1 else v + 1


def vertical_gradient(w, h, top, bottom):
    col = Image.new("RGBA", (1, h))
    for y in range(h):
        t = y / max(1, h - 1)
        col.putpixel((0, y), mix(top, bottom, t))
    return col.resize((w, h), Image.NEAREST)


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def scale_alpha(img, factor):
    out = img.copy()
    out.putalpha(out.getchannel("A").point(lambda v: int(v * factor)))
    return out


def transform_frame(img, w, h, dx=0.0, dy=0.0, sx=1.0, sy=1.0, angle=0.0):
    """Places `img` (a finished frame) into a w x h frame, moved, scaled about its bottom centre
    and turned about its centre: the motion of one animation frame."""
    src = img
    if angle:
        src = src.rotate(angle, resample=Image.BICUBIC, center=(src.width / 2, src.height * 0.6))
    nw, nh = max(1, int(round(src.width * sx))), max(1, int(round(src.height * sy)))
    if (nw, nh) != src.size:
        src = src.resize((nw, nh), Image.LANCZOS)
    out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    x = int(round((w - nw) / 2 + dx))
    y = int(round(h - nh + dy))
    out.alpha_composite(src, (max(0, x), max(0, y)), (max(0, -x), max(0, -y)))
    return out
