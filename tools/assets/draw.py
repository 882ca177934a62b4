"""Drawing primitives shared by every picture of the game.

Pictures are drawn with cairo on ARGB surfaces; soft shadows are blurred
with Pillow. Everything is deterministic: no clock, no unseeded randomness.
"""

import io
import math

import cairo
from PIL import Image, ImageFilter

# Every picture the game ships, by its path under assets/, as the function
# that draws it (returning a Canvas or an image); meta.py and levels.py fill
# it, generate.py writes it.
PICTURES = {}


def picture(path):
    """Registers the decorated function as the drawing of `path`."""
    def reg(fn):
        PICTURES[path] = fn
        return fn
    return reg


# The palette: warm, friendly, close to the browns the game's text uses.
CREAM = (1.00, 0.96, 0.86)
SAND = (0.96, 0.87, 0.68)
TAN = (0.90, 0.74, 0.50)
ORANGE = (0.96, 0.62, 0.22)
HONEY = (0.98, 0.78, 0.30)
BROWN = (112 / 255, 77 / 255, 42 / 255)
DARK = (78 / 255, 55 / 255, 31 / 255)
GREEN = (0.45, 0.76, 0.27)
LEAF = (0.30, 0.60, 0.22)
RED = (0.89, 0.33, 0.24)
BLUE = (0.30, 0.62, 0.88)
SKY = (0.58, 0.82, 0.93)
PURPLE = (0.58, 0.38, 0.74)
YELLOW = (0.99, 0.85, 0.20)
GREY = (0.62, 0.60, 0.57)
WHITE = (1.0, 1.0, 1.0)
BLACK = (0.1, 0.08, 0.06)

FONT = "Comfortaa"


def lighter(c, f=0.35):
    return tuple(v + (1 - v) * f for v in c)


def darker(c, f=0.3):
    return tuple(v * (1 - f) for v in c)


class Canvas:
    """A cairo surface whose coordinates have y down, origin top-left."""

    def __init__(self, w, h):
        self.w, self.h = int(w), int(h)
        self.surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, self.w, self.h)
        self.ctx = cairo.Context(self.surface)
        self.ctx.set_antialias(cairo.ANTIALIAS_BEST)

    # --- output ---------------------------------------------------------
    def image(self):
        buf = io.BytesIO()
        self.surface.write_to_png(buf)
        buf.seek(0)
        return Image.open(buf).convert("RGBA")

    def paste(self, img, x=0, y=0):
        """Composites a Pillow RGBA image at (x, y)."""
        buf = io.BytesIO()
        img.save(buf, "PNG")
        buf.seek(0)
        src = cairo.ImageSurface.create_from_png(buf)
        self.ctx.save()
        self.ctx.set_source_surface(src, x, y)
        self.ctx.paint()
        self.ctx.restore()

    # --- paths ------------------------------------------------------------
    def rounded(self, x, y, w, h, r):
        c = self.ctx
        r = min(r, w / 2, h / 2)
        c.new_sub_path()
        c.arc(x + w - r, y + r, r, -math.pi / 2, 0)
        c.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
        c.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
        c.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
        c.close_path()

    def circle_path(self, cx, cy, r):
        self.ctx.new_sub_path()
        self.ctx.arc(cx, cy, r, 0, 2 * math.pi)
        self.ctx.close_path()

    # --- fills --------------------------------------------------------
    def fill(self, color, alpha=1.0):
        self.ctx.set_source_rgba(*color, alpha)
        self.ctx.fill()

    def fill_vgrad(self, y0, y1, top, bottom, preserve=False):
        g = cairo.LinearGradient(0, y0, 0, y1)
        g.add_color_stop_rgb(0, *top)
        g.add_color_stop_rgb(1, *bottom)
        self.ctx.set_source(g)
        self.ctx.fill_preserve() if preserve else self.ctx.fill()

    def fill_radial(self, cx, cy, r, inner, outer, preserve=False):
        g = cairo.RadialGradient(cx - r * 0.3, cy - r * 0.35, r * 0.1, cx, cy, r)
        g.add_color_stop_rgb(0, *inner)
        g.add_color_stop_rgb(1, *outer)
        self.ctx.set_source(g)
        self.ctx.fill_preserve() if preserve else self.ctx.fill()

    def stroke(self, color, width, alpha=1.0):
        self.ctx.set_source_rgba(*color, alpha)
        self.ctx.set_line_width(width)
        self.ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        self.ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        self.ctx.stroke()

    # --- compound shapes -------------------------------------------------
    def shadow(self, shape, blur=10, dy=6, alpha=0.35):
        """Draws a blurred shadow of `shape` (a callable that builds a path
        on a Canvas) offset downwards."""
        sh = Canvas(self.w, self.h)
        sh.ctx.translate(0, dy)
        shape(sh)
        sh.fill(DARK, alpha)
        img = sh.image().filter(ImageFilter.GaussianBlur(blur))
        self.paste(img)

    def panel(self, x, y, w, h, r, top, bottom, border=None, bw=6, shadow=True, gloss=True):
        if shadow:
            # Small enough to fade out inside the picture's margin; a larger
            # blur would be cut off at the picture's edge and show a box.
            self.shadow(lambda c: c.rounded(x, y, w, h, r), blur=min(max(3, r / 4), 4),
                        dy=min(max(2, r / 6), 4))
        self.rounded(x, y, w, h, r)
        self.fill_vgrad(y, y + h, top, bottom)
        if gloss:
            self.ctx.save()
            self.rounded(x, y, w, h, r)
            self.ctx.clip()
            self.rounded(x + bw, y + bw, w - 2 * bw, h * 0.45, r * 0.8)
            g = cairo.LinearGradient(0, y, 0, y + h * 0.45)
            g.add_color_stop_rgba(0, 1, 1, 1, 0.35)
            g.add_color_stop_rgba(1, 1, 1, 1, 0.0)
            self.ctx.set_source(g)
            self.ctx.fill()
            self.ctx.restore()
        if border:
            self.rounded(x + bw / 2, y + bw / 2, w - bw, h - bw, r - bw / 2)
            self.stroke(border, bw)

    def ball(self, cx, cy, r, color, border=None, bw=4, shadow=True):
        if shadow:
            self.shadow(lambda c: c.circle_path(cx, cy, r), blur=min(max(2, r / 8), 5),
                        dy=min(max(2, r / 12), 4))
        self.circle_path(cx, cy, r)
        self.fill_radial(cx, cy, r, lighter(color, 0.55), color)
        if border:
            self.circle_path(cx, cy, r - bw / 2)
            self.stroke(border, bw)
        # highlight
        self.ctx.save()
        self.ctx.translate(cx - r * 0.32, cy - r * 0.42)
        self.ctx.scale(r * 0.42, r * 0.26)
        self.circle_path(0, 0, 1)
        self.ctx.restore()
        self.fill(WHITE, 0.45)

    def text(self, s, cx, cy, size, color=DARK, bold=True, outline=None, ow=0, font=FONT):
        c = self.ctx
        c.select_font_face(font, cairo.FONT_SLANT_NORMAL,
                           cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
        c.set_font_size(size)
        ext = c.text_extents(s)
        x = cx - ext.width / 2 - ext.x_bearing
        y = cy - ext.height / 2 - ext.y_bearing
        c.move_to(x, y)
        c.text_path(s)
        if outline:
            c.set_source_rgb(*outline)
            c.set_line_width(ow * 2)
            c.set_line_join(cairo.LINE_JOIN_ROUND)
            c.stroke_preserve()
        c.set_source_rgb(*color)
        c.fill()

    def polygon(self, pts):
        c = self.ctx
        c.move_to(*pts[0])
        for p in pts[1:]:
            c.line_to(*p)
        c.close_path()

    def regular(self, cx, cy, r, n, rot=-math.pi / 2):
        self.polygon([(cx + r * math.cos(rot + 2 * math.pi * k / n),
                       cy + r * math.sin(rot + 2 * math.pi * k / n)) for k in range(n)])

    def star(self, cx, cy, r, inner=0.45, n=5):
        pts = []
        for k in range(2 * n):
            rr = r if k % 2 == 0 else r * inner
            a = -math.pi / 2 + math.pi * k / n
            pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        self.polygon(pts)
