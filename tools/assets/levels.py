"""Pictures of the 31 levels. Sizes follow the layouts: buttons a little
smaller than the spacing of their grid, pictures sized to the free area."""

import math

from draw import (BLUE, BROWN, CREAM, DARK, GREEN, GREY, HONEY, LEAF, ORANGE, PURPLE, RED, SAND,
                  SKY, TAN, WHITE, YELLOW, Canvas, darker, lighter)

PICTURES = {}


def picture(path):
    def reg(fn):
        PICTURES[path] = fn
        return fn
    return reg


# --- shared pieces ----------------------------------------------------------

def lamp(size, color, lit=False):
    c = Canvas(size, size)
    r = size / 2 - 8
    if lit:
        import cairo
        g = cairo.RadialGradient(size / 2, size / 2, r * 0.5, size / 2, size / 2, size / 2)
        g.add_color_stop_rgba(0, *lighter(color, 0.5), 0.7)
        g.add_color_stop_rgba(1, *color, 0.0)
        c.ctx.set_source(g)
        c.ctx.paint()
    c.ball(size / 2, size / 2 - 2, r * (0.86 if lit else 0.84), color,
           border=darker(color, 0.35), bw=4, shadow=not lit)
    return c


def socket(size):
    c = Canvas(size, size)
    c.circle_path(size / 2, size / 2, size / 2 - 4)
    c.fill(darker(BROWN, 0.25))
    c.circle_path(size / 2, size / 2, size / 2 - 12)
    c.fill_radial(size / 2, size / 2, size / 2 - 12, (0.25, 0.2, 0.15), (0.12, 0.09, 0.06))
    return c


def slot(w, h, r=None):
    """The recessed back of a digit or letter box."""
    c = Canvas(w, h)
    r = r if r is not None else min(w, h) * 0.18
    c.rounded(2, 2, w - 4, h - 4, r)
    c.fill(darker(BROWN, 0.15))
    c.rounded(8, 8, w - 16, h - 16, r * 0.8)
    c.fill_vgrad(8, h - 8, darker(TAN, 0.45), darker(TAN, 0.25))
    return c


def tile(w, h, top=CREAM, bottom=SAND, border=BROWN, r=None):
    """The raised face of a digit or letter box, the button itself."""
    c = Canvas(w, h)
    r = r if r is not None else min(w, h) * 0.16
    c.panel(4, 4, w - 8, h - 12, r, top, bottom, border=border, bw=max(3, w / 40))
    return c


def pattern_card(w, h, cols, rows, on, cell_color=GREEN):
    """A small picture of a lamp pattern; `on` lists cell indices counted
    from the bottom-left, left to right, upwards."""
    c = Canvas(w, h)
    c.panel(4, 4, w - 8, h - 8, 18, (1, 1, 0.96), CREAM, border=TAN, bw=4)
    pad = 18
    cw = (w - 2 * pad) / cols
    ch = (h - 2 * pad) / rows
    r = min(cw, ch) * 0.34
    for i in range(cols * rows):
        col, row = i % cols, i // cols
        cx = pad + cw * (col + 0.5)
        cy = h - pad - ch * (row + 0.5)
        c.circle_path(cx, cy, r)
        if i in on:
            c.fill_radial(cx, cy, r, lighter(cell_color, 0.5), cell_color)
        else:
            c.fill((0.78, 0.76, 0.72))
    return c


def shape_outline(c, pts, color, width=8):
    c.polygon(pts)
    c.ctx.set_source_rgb(*lighter(color, 0.55))
    c.ctx.fill_preserve()
    c.stroke(darker(color, 0.2), width)


# --- level 1 ---------------------------------------------------------------

@picture("1/1_lock_ic.png")
def l1_lock():
    c = Canvas(180, 220)
    c.ctx.new_sub_path()
    c.ctx.arc(90, 92, 52, math.pi, 0)
    c.stroke(GREY, 20)
    c.panel(20, 90, 140, 116, 22, lighter(HONEY, 0.3), ORANGE, border=darker(ORANGE, 0.35), bw=6)
    c.circle_path(90, 138, 14)
    c.fill(DARK)
    c.rounded(84, 140, 12, 40, 5)
    c.fill(DARK)
    return c


@picture("1/1_boxswipe.png")
def l1_swipe():
    # Centred at 540: spans x 80..1000, so the knob's path 260..beyond 820 lies inside.
    c = Canvas(920, 170)
    c.rounded(6, 10, 908, 150, 75)
    c.fill(DARK, 0.85)
    c.rounded(14, 18, 892, 134, 67)
    c.fill_vgrad(18, 152, (0.30, 0.22, 0.14), (0.42, 0.31, 0.20))
    for k in range(3):
        x = 640 + k * 70
        c.polygon([(x, 60), (x + 30, 85), (x, 110)])
        c.fill(WHITE, 0.35 + 0.2 * k)
    c.text("slide to unlock", 440, 85, 40, lighter(TAN, 0.4), bold=False)
    return c


@picture("1/1_block.png")
def l1_block():
    c = Canvas(150, 150)
    c.ball(75, 72, 62, GREEN, border=darker(GREEN, 0.35), bw=5)
    c.polygon([(60, 48), (94, 72), (60, 96)])
    c.fill(WHITE)
    return c


# --- level 2 ---------------------------------------------------------------

PICTURES["2/2_black_circle.png"] = lambda: socket(230)
PICTURES["2/2_gray_ball.png"] = lambda: lamp(200, GREY)
PICTURES["2/2_green_ball.png"] = lambda: lamp(220, GREEN, lit=True)
# Target {0,1,1,0,1,0,1,1,0} by cell index.
PICTURES["2/2_tips.png"] = lambda: pattern_card(180, 180, 3, 3, {1, 2, 4, 6, 7})


# --- level 3 ---------------------------------------------------------------

@picture("3/3_tips.png")
def l3_tips():
    c = Canvas(440, 180)
    c.panel(4, 4, 432, 172, 24, (1, 1, 0.96), CREAM, border=TAN, bw=4)
    for cx, n, col in [(80, 6, BLUE), (220, 4, RED), (360, 5, GREEN)]:
        rot = -math.pi / 2 if n != 4 else -math.pi / 4
        pts = [(cx + 58 * math.cos(rot + 2 * math.pi * k / n),
                92 + 58 * math.sin(rot + 2 * math.pi * k / n)) for k in range(n)]
        shape_outline(c, pts, col)
    return c


PICTURES["3/3_nb0.png"] = lambda: slot(256, 286)
PICTURES["3/3_nb1.png"] = lambda: tile(230, 260)


# --- level 4 ---------------------------------------------------------------

@picture("4/4_bc.png")
def l4_base():
    c = Canvas(170, 200)
    c.rounded(40, 150, 90, 40, 12)
    c.fill(darker(BROWN, 0.1))
    c.circle_path(85, 85, 80)
    c.fill(darker(BROWN, 0.25), 0.5)
    return c


PICTURES["4/4_bg.png"] = lambda: lamp(150, GREY)
PICTURES["4/4_b_br.png"] = lambda: lamp(170, YELLOW, lit=True)


# --- level 5 ---------------------------------------------------------------

PICTURES["5/5_bc.png"] = lambda: socket(186)
PICTURES["5/5_bgray.png"] = lambda: lamp(166, GREY)
PICTURES["5/5_b_green.png"] = lambda: lamp(180, GREEN, lit=True)


# --- level 6 ---------------------------------------------------------------

PICTURES["6/6_nb0.png"] = lambda: slot(214, 250)
PICTURES["6/6_nb1.png"] = lambda: tile(194, 228)


# --- level 7 ---------------------------------------------------------------

PICTURES["7/7_bc.png"] = lambda: socket(206)
PICTURES["7/7_b_gray.png"] = lambda: lamp(184, GREY)
PICTURES["7/7_b_green.png"] = lambda: lamp(200, GREEN, lit=True)
# Target {0,0,1,0,1,1,1,1,0,0,1,0}: a cross, 4 columns by 3 rows.
PICTURES["7/7_tips.png"] = lambda: pattern_card(240, 190, 4, 3, {2, 4, 5, 6, 7, 10})


# --- level 8: one 664 x 664 picture cut into sixteen tiles ----------------

def l8_picture():
    c = Canvas(664, 664)
    c.ctx.rectangle(0, 0, 664, 664)
    c.fill_vgrad(0, 664, (0.55, 0.80, 0.95), (0.98, 0.86, 0.62))
    c.circle_path(500, 150, 90)
    c.fill_radial(500, 150, 90, lighter(YELLOW, 0.4), ORANGE)
    for k in range(12):
        a = 2 * math.pi * k / 12
        c.ctx.move_to(500 + 110 * math.cos(a), 150 + 110 * math.sin(a))
        c.ctx.line_to(500 + 140 * math.cos(a), 150 + 140 * math.sin(a))
        c.stroke(ORANGE, 10)
    c.ctx.move_to(0, 664)
    for x in range(0, 665, 16):
        c.ctx.line_to(x, 470 + 50 * math.sin(x / 90.0))
    c.ctx.line_to(664, 664)
    c.ctx.close_path()
    c.fill(GREEN)
    # a little house, so every tile has something to line up
    c.polygon([(110, 420), (250, 300), (390, 420)])
    c.fill(RED)
    c.ctx.rectangle(140, 420, 220, 170)
    c.fill(CREAM)
    c.ctx.rectangle(220, 490, 60, 100)
    c.fill(BROWN)
    c.ctx.rectangle(160, 450, 44, 44)
    c.fill(SKY)
    c.ctx.rectangle(300, 450, 44, 44)
    c.fill(SKY)
    # a tree
    c.ctx.rectangle(500, 430, 30, 130)
    c.fill(BROWN)
    c.circle_path(515, 400, 80)
    c.fill_radial(515, 400, 80, lighter(LEAF, 0.4), LEAF)
    # clouds
    for (x, y) in [(120, 120), (300, 200)]:
        for dx, dy, r in [(0, 0, 36), (36, 8, 28), (-36, 10, 26)]:
            c.circle_path(x + dx, y + dy, r)
            c.fill(WHITE, 0.9)
    return c.image()


def l8_tile(n):
    def draw():
        img = l8_picture()
        col, row_from_bottom = n % 4, n // 4
        x, y = col * 166, (3 - row_from_bottom) * 166
        t = img.crop((x, y, x + 166, y + 166))
        c = Canvas(166, 166)
        c.paste(t)
        c.rounded(1.5, 1.5, 163, 163, 10)
        c.stroke(DARK, 3, alpha=0.6)
        return c
    return draw


for _n in range(16):
    PICTURES["8/8_%d.png" % _n] = l8_tile(_n)


@picture("8/8_hints.png")
def l8_hints():
    c = Canvas(680, 680)
    c.paste(l8_picture(), 8, 8)
    c.ctx.rectangle(8, 8, 166, 166)
    c.fill(darker(BROWN, 0.2))  # the empty cell, top left
    for k in range(1, 4):
        c.ctx.move_to(8 + 166 * k, 8)
        c.ctx.line_to(8 + 166 * k, 672)
        c.ctx.move_to(8, 8 + 166 * k)
        c.ctx.line_to(672, 8 + 166 * k)
        c.stroke(DARK, 3, alpha=0.6)
    return c


# --- level 9 and the letter levels ---------------------------------------

PICTURES["9/9_textbox1.png"] = lambda: slot(214, 254)
PICTURES["9/9_textbox2.png"] = lambda: tile(194, 232)
PICTURES["13/13_txtbox1.png"] = lambda: slot(168, 214)
PICTURES["13/13_txtbox2.png"] = lambda: tile(152, 196)
PICTURES["15/15_0.png"] = lambda: slot(150, 194)
PICTURES["15/15_1.png"] = lambda: tile(136, 178)
PICTURES["18/18_1.png"] = lambda: slot(132, 176)
PICTURES["18/18_2.png"] = lambda: tile(120, 160)


# --- level 10 ------------------------------------------------------------

@picture("10/10_green_dot.png")
def l10_dot():
    c = Canvas(100, 100)
    c.ball(50, 48, 38, GREEN, border=darker(GREEN, 0.35), bw=4)
    return c


@picture("10/10_img_sel.png")
def l10_sel():
    c = Canvas(130, 130)
    c.circle_path(65, 65, 56)
    c.stroke(ORANGE, 10)
    c.circle_path(65, 65, 56)
    c.stroke(YELLOW, 4)
    return c


def line_image(color, width):
    def draw():
        c = Canvas(width, 200)
        c.rounded(0, 0, width, 200, width / 2)
        c.fill(color)
        return c
    return draw


PICTURES["10/10_lines.png"] = line_image((0.80, 0.74, 0.66), 14)
PICTURES["10/10_lines1.png"] = line_image(ORANGE, 22)


# --- level 11 ------------------------------------------------------------

PICTURES["11/11_black_circle.png"] = lambda: socket(150)
PICTURES["11/11_gray_ball.png"] = lambda: lamp(132, GREY)
PICTURES["11/11_green_ball.png"] = lambda: lamp(146, GREEN, lit=True)


# --- level 12: dots numbered in sequence; the boxes name four colours -------

L12_DOTS = [GREEN, RED, BLUE, PURPLE, ORANGE, (0.95, 0.55, 0.70), (0.45, 0.35, 0.25), YELLOW,
            SKY]  # sequence numbers 1..9: red 2, purple 4, orange 5, yellow 8


@picture("12/12_tips.png")
def l12_tips():
    c = Canvas(900, 200)
    c.panel(4, 4, 892, 192, 30, (1, 1, 0.96), CREAM, border=TAN, bw=4)
    for k, col in enumerate(L12_DOTS):
        x = 70 + k * 95
        c.ball(x, 80, 36, col, border=darker(col, 0.35), bw=3)
        c.text("%d" % (k + 1), x, 150, 40, DARK)
    return c


def l12_box(col):
    def draw():
        c = Canvas(180, 214)
        c.ball(150, 30, 24, col, border=darker(col, 0.35), bw=3)
        return c
    return draw


for _i, _col in enumerate([RED, PURPLE, YELLOW, ORANGE]):
    PICTURES["12/12_%d.png" % _i] = l12_box(_col)
PICTURES["12/12_numberbox.png"] = lambda: tile(172, 206)


# --- level 14: animals by their legs: 2, 4, 2, 8 -----------------------------

def legs(c, x0, y, n, spread, length, color=DARK):
    for k in range(n):
        x = x0 + (k - (n - 1) / 2) * spread
        c.ctx.move_to(x, y)
        c.ctx.line_to(x, y + length)
        c.stroke(color, 7)


def bird(c, cx, cy):
    c.ctx.save()
    c.ctx.translate(cx, cy)
    c.ctx.scale(1.2, 0.85)
    c.circle_path(0, 0, 45)
    c.ctx.restore()
    c.fill(SKY)
    c.circle_path(cx + 42, cy - 34, 24)
    c.fill(SKY)
    c.polygon([(cx + 64, cy - 38), (cx + 86, cy - 30), (cx + 64, cy - 24)])
    c.fill(ORANGE)
    c.circle_path(cx + 48, cy - 38, 5)
    c.fill(DARK)
    legs(c, cx, cy + 36, 2, 26, 44, ORANGE)


def dog(c, cx, cy):
    legs(c, cx, cy + 16, 4, 30, 52)
    c.rounded(cx - 62, cy - 30, 124, 60, 28)
    c.fill(TAN)
    c.circle_path(cx + 62, cy - 38, 30)
    c.fill(TAN)
    c.ctx.save()
    c.ctx.translate(cx + 50, cy - 50)
    c.ctx.scale(0.6, 1.3)
    c.circle_path(0, 0, 16)
    c.ctx.restore()
    c.fill(BROWN)
    c.circle_path(cx + 72, cy - 44, 5)
    c.fill(DARK)
    c.ctx.move_to(cx - 60, cy - 20)
    c.ctx.line_to(cx - 84, cy - 50)
    c.stroke(TAN, 10)


def chicken(c, cx, cy):
    c.circle_path(cx, cy, 48)
    c.fill(WHITE)
    c.circle_path(cx, cy, 48)
    c.stroke(GREY, 3)
    c.circle_path(cx + 30, cy - 48, 24)
    c.fill(WHITE)
    c.polygon([(cx + 22, cy - 74), (cx + 30, cy - 90), (cx + 40, cy - 72)])
    c.fill(RED)
    c.polygon([(cx + 52, cy - 52), (cx + 70, cy - 46), (cx + 52, cy - 40)])
    c.fill(ORANGE)
    c.circle_path(cx + 36, cy - 52, 4)
    c.fill(DARK)
    legs(c, cx, cy + 44, 2, 24, 38, ORANGE)


def spider(c, cx, cy):
    for side in (-1, 1):
        for k in range(4):
            a = -0.7 + k * 0.45
            c.ctx.move_to(cx, cy)
            kx = cx + side * 52 * math.cos(a)
            ky = cy + 52 * math.sin(a) - 14
            c.ctx.line_to(kx, ky)
            c.ctx.line_to(kx + side * 26, ky + 44)
            c.stroke(DARK, 6)
    c.circle_path(cx, cy, 30)
    c.fill(DARK)
    c.circle_path(cx, cy - 34, 18)
    c.fill(DARK)
    for dx in (-7, 7):
        c.circle_path(cx + dx, cy - 38, 5)
        c.fill(WHITE)


@picture("14/14_tips.png")
def l14_tips():
    c = Canvas(900, 300)
    c.panel(4, 4, 892, 292, 30, (1, 1, 0.96), CREAM, border=TAN, bw=4)
    # Over the boxes at x 240, 440, 640, 840 (picture centred at 540).
    for fn, x in [(bird, 150), (dog, 350), (chicken, 550), (spider, 750)]:
        fn(c, x, 130)
    return c


PICTURES["14/14_0.png"] = lambda: slot(186, 222)
PICTURES["14/14_1.png"] = lambda: tile(166, 200)


# --- level 15: pine + apple ------------------------------------------------

@picture("15/15_pic1.png")
def l15_pine():
    c = Canvas(340, 340)
    c.panel(6, 6, 328, 328, 36, (1, 1, 0.96), CREAM, border=TAN, bw=5)
    c.ctx.rectangle(156, 250, 28, 60)
    c.fill(BROWN)
    for k, (w, y) in enumerate([(120, 80), (160, 140), (200, 200)]):
        c.polygon([(170, y - 60), (170 + w / 2 + 20, y + 60), (170 - w / 2 - 20, y + 60)])
        c.fill(darker(LEAF, 0.1 * k))
    return c


@picture("15/15_pic2.png")
def l15_apple():
    c = Canvas(340, 340)
    c.panel(6, 6, 328, 328, 36, (1, 1, 0.96), CREAM, border=TAN, bw=5)
    for dx in (-42, 42):
        c.circle_path(170 + dx, 190, 86)
        c.fill_radial(170 + dx, 190, 86, lighter(RED, 0.45), RED)
    c.ctx.move_to(170, 110)
    c.ctx.curve_to(176, 80, 186, 70, 196, 60)
    c.stroke(BROWN, 10)
    c.ctx.save()
    c.ctx.translate(214, 86)
    c.ctx.rotate(-0.5)
    c.ctx.scale(34, 16)
    c.circle_path(0, 0, 1)
    c.ctx.restore()
    c.fill(GREEN)
    return c


# --- level 16: matchsticks, upright, 120 units apart -------------------------

@picture("16/16_1.png")
def l16_stick():
    c = Canvas(28, 118)
    c.rounded(6, 10, 16, 104, 6)
    c.fill_vgrad(10, 114, (0.98, 0.86, 0.60), (0.90, 0.72, 0.44))
    c.ctx.save()
    c.ctx.translate(14, 16)
    c.ctx.scale(11, 14)
    c.circle_path(0, 0, 1)
    c.ctx.restore()
    c.fill_radial(14, 16, 13, lighter(RED, 0.4), darker(RED, 0.2))
    return c


@picture("16/16_0.png")
def l16_groove():
    c = Canvas(28, 118)
    c.rounded(6, 6, 16, 108, 7)
    c.fill(DARK, 0.22)
    return c


# --- level 18: hot dog --------------------------------------------------------

@picture("18/18_tips.png")
def l18_tips():
    c = Canvas(760, 460)
    c.panel(6, 6, 748, 448, 40, (1, 1, 0.96), CREAM, border=TAN, bw=5)
    # a thermometer in red (hot) beside a dog
    c.rounded(90, 80, 44, 260, 22)
    c.fill(WHITE)
    c.rounded(90, 80, 44, 260, 22)
    c.stroke(GREY, 5)
    c.rounded(102, 160, 20, 170, 10)
    c.fill(RED)
    c.circle_path(112, 350, 40)
    c.fill(RED)
    for k in range(5):
        c.ctx.move_to(140, 110 + k * 40)
        c.ctx.line_to(160, 110 + k * 40)
        c.stroke(GREY, 4)
    c.text("+", 260, 230, 120, BROWN)
    dog_c = Canvas(400, 300)
    dog(dog_c, 200, 150)
    img = dog_c.image().resize((560, 420))
    c.paste(img, 280, 30)
    return c


_unused = (HONEY, SAND)
