"""Pictures of the 31 levels. Sizes follow the layouts: buttons a little
smaller than the spacing of their grid, pictures sized to the free area."""

import functools
import math

from draw import (BLUE, BROWN, CREAM, DARK, GREEN, GREY, HONEY, LEAF, ORANGE, PICTURES, PURPLE,
                  RED, SAND, SKY, TAN, WHITE, YELLOW, Canvas, darker, lighter, picture)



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


def placed(w, h, art, x, y):
    """A w x h picture with `art` (a Canvas) pasted at (x, y), y down: the
    sprite keeps its place and the art sits where it fits the screen."""
    c = Canvas(w, h)
    c.paste(art.image(), x, y)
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


def diagonal_sky(c, w, h):
    """A sky that changes colour across and down, so that every tile cut
    from it can be told apart."""
    import cairo
    g = cairo.LinearGradient(0, 0, w, h)
    g.add_color_stop_rgb(0, 0.98, 0.72, 0.62)
    g.add_color_stop_rgb(0.5, 0.62, 0.84, 0.96)
    g.add_color_stop_rgb(1, 0.36, 0.58, 0.92)
    c.ctx.rectangle(0, 0, w, h)
    c.ctx.set_source(g)
    c.ctx.fill()


# --- level 1 ---------------------------------------------------------------

# The lock at (860, 960) stands clear of the bar (its top at 875): the body
# ends 17 units above it. Its shackle is a picture of its own, behind the
# body, so that the lock can open.
L1_SHACKLE = (90, 92, 52)  # centre and radius of the shackle's arc in the lock's picture


@picture("1/1_lock_ic.png")
def l1_lock():
    c = Canvas(180, 276)
    c.panel(20, 90, 140, 116, 22, lighter(HONEY, 0.3), ORANGE, border=darker(ORANGE, 0.35), bw=6)
    c.circle_path(90, 138, 14)
    c.fill(DARK)
    c.rounded(84, 140, 12, 40, 5)
    c.fill(DARK)
    return c


@picture("1/1_lock_shackle.png")
def l1_shackle():
    # 124 x 120: the arc and its two legs, which reach into the body.
    cx, cy, r = 62, 62, L1_SHACKLE[2]
    c = Canvas(124, 120)
    c.ctx.new_sub_path()
    c.ctx.arc(cx, cy, r, math.pi, 0)
    c.ctx.line_to(cx + r, 112)
    c.ctx.move_to(cx - r, 112)
    c.ctx.line_to(cx - r, cy)
    c.stroke(GREY, 20)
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
# At (940, 1200) the card is drawn above the top-right lamp (840, 1100),
# centred on its column, 29 units clear of its socket.
PICTURES["2/2_tips.png"] = lambda: placed(380, 440, pattern_card(180, 180, 3, 3, {1, 2, 4, 6, 7}),
                                          0, 0)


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
# At (880, 480) the card is drawn 40 units lower, 26 clear of the lamp above.
PICTURES["7/7_tips.png"] = lambda: placed(240, 270, pattern_card(240, 190, 4, 3,
                                                                 {2, 4, 5, 6, 7, 10}), 0, 80)


# --- level 8: one 664 x 664 picture cut into sixteen tiles ----------------

@functools.lru_cache(maxsize=None)
def l8_picture():
    c = Canvas(664, 664)
    diagonal_sky(c, 664, 664)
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


def cut_part(img, x, y, size, outline):
    """One square part of a picture, with a thin outline so the parts read
    as tiles; `outline` builds the outline's path on the part's canvas."""
    c = Canvas(size, size)
    c.paste(img.crop((x, y, x + size, y + size)))
    outline(c)
    c.stroke(DARK, 3, alpha=0.6)
    return c


def l8_tile(n):
    # Tile n belongs on cell n: column n mod 4, row n div 4 from the bottom.
    return lambda: cut_part(l8_picture(), (n % 4) * 166, (3 - n // 4) * 166, 166,
                            lambda c: c.rounded(1.5, 1.5, 163, 163, 10))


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
        # inside the box's top right corner, clear of the digit
        c.ball(148, 32, 18, col, border=darker(col, 0.35), bw=3)
        return c
    return draw


for _i, _col in enumerate([RED, PURPLE, YELLOW, ORANGE]):
    PICTURES["12/12_%d.png" % _i] = l12_box(_col)
# Dark, since the digits on it are drawn in the label's default white.
PICTURES["12/12_numberbox.png"] = lambda: tile(172, 206, lighter(BROWN, 0.3), BROWN, DARK)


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



# --- level 17: U P S I D E ----------------------------------------------------

def umbrella(c, cx, cy):
    c.ctx.new_sub_path()
    c.ctx.arc(cx, cy, 52, math.pi, 0)
    c.ctx.close_path()
    c.fill(RED)
    c.ctx.move_to(cx, cy)
    c.ctx.line_to(cx, cy + 50)
    c.ctx.arc_negative(cx - 10, cy + 50, 10, 0, math.pi)
    c.stroke(DARK, 5)


def pear(c, cx, cy):
    c.circle_path(cx, cy + 16, 34)
    c.fill(lighter(GREEN, 0.2))
    c.circle_path(cx, cy - 20, 22)
    c.fill(lighter(GREEN, 0.2))
    c.ctx.move_to(cx, cy - 40)
    c.ctx.line_to(cx + 6, cy - 56)
    c.stroke(BROWN, 5)


def sun(c, cx, cy):
    for k in range(10):
        a = 2 * math.pi * k / 10
        c.ctx.move_to(cx + 38 * math.cos(a), cy + 38 * math.sin(a))
        c.ctx.line_to(cx + 54 * math.cos(a), cy + 54 * math.sin(a))
        c.stroke(ORANGE, 6)
    c.circle_path(cx, cy, 30)
    c.fill(YELLOW)


def igloo(c, cx, cy):
    c.ctx.new_sub_path()
    c.ctx.arc(cx, cy + 30, 54, math.pi, 0)
    c.ctx.close_path()
    c.fill(WHITE)
    c.ctx.new_sub_path()
    c.ctx.arc(cx, cy + 30, 54, math.pi, 0)
    c.stroke(SKY, 4)
    for y in (0, 18):
        c.ctx.move_to(cx - 50, cy + 10 + y)
        c.ctx.line_to(cx + 50, cy + 10 + y)
        c.stroke(SKY, 3)
    c.ctx.new_sub_path()
    c.ctx.arc(cx, cy + 30, 18, math.pi, 0)
    c.ctx.close_path()
    c.fill(DARK)


def duck(c, cx, cy):
    c.ctx.save()
    c.ctx.translate(cx - 4, cy + 16)
    c.ctx.scale(1.4, 0.9)
    c.circle_path(0, 0, 32)
    c.ctx.restore()
    c.fill(YELLOW)
    c.circle_path(cx + 22, cy - 22, 20)
    c.fill(YELLOW)
    c.polygon([(cx + 38, cy - 24), (cx + 58, cy - 18), (cx + 38, cy - 12)])
    c.fill(ORANGE)
    c.circle_path(cx + 26, cy - 26, 4)
    c.fill(DARK)


def egg(c, cx, cy):
    c.ctx.save()
    c.ctx.translate(cx, cy + 4)
    c.ctx.scale(0.78, 1.0)
    c.circle_path(0, 0, 48)
    c.ctx.restore()
    c.fill_radial(cx, cy, 48, WHITE, (0.93, 0.88, 0.78))


L17 = [("Umbrella", umbrella), ("Pear", pear), ("Sun", sun), ("Igloo", igloo), ("Duck", duck),
       ("Egg", egg)]


def l17_picture(n):
    def draw():
        name, fn = L17[n]
        c = Canvas(140, 180)
        c.panel(4, 4, 132, 172, 18, (1, 1, 0.97), CREAM, border=TAN, bw=3, shadow=False)
        fn(c, 70, 74)
        c.text(name, 70, 152, 24, DARK)
        return c
    return draw


for _n in range(6):
    PICTURES["17/17_%d.png" % _n] = l17_picture(_n)
PICTURES["17/17_bg.png"] = lambda: slot(154, 196)


# --- level 19: one 960 x 480 picture in eighteen parts -----------------------

@functools.lru_cache(maxsize=None)
def l19_picture():
    c = Canvas(960, 480)
    diagonal_sky(c, 960, 480)
    for k in range(7):
        x, y = 90 + k * 130, 40 + (k * 53) % 150
        c.ctx.move_to(x - 16, y)
        c.ctx.curve_to(x - 8, y - 10, x - 2, y - 8, x, y)
        c.ctx.curve_to(x + 2, y - 8, x + 8, y - 10, x + 16, y)
        c.stroke(DARK, 3)
    c.ctx.move_to(0, 480)
    for x in range(0, 961, 20):
        c.ctx.line_to(x, 380 + 30 * math.sin(x / 70.0))
    c.ctx.line_to(960, 480)
    c.fill(BLUE)
    # a sailing boat and a lighthouse
    c.polygon([(300, 330), (560, 330), (520, 390), (340, 390)])
    c.fill(BROWN)
    c.polygon([(430, 90), (430, 320), (600, 320)])
    c.fill(WHITE)
    c.polygon([(420, 130), (420, 320), (300, 320)])
    c.fill(lighter(ORANGE, 0.4))
    c.ctx.rectangle(424, 80, 8, 250)
    c.fill(DARK)
    c.polygon([(790, 120), (850, 120), (870, 400), (770, 400)])
    c.fill(WHITE)
    for k in range(3):
        c.polygon([(784 - k * 4, 170 + k * 80), (856 + k * 4, 170 + k * 80), (860 + k * 4, 210 + k * 80),
                   (780 - k * 4, 210 + k * 80)])
        c.fill(RED)
    c.rounded(776, 80, 88, 44, 10)
    c.fill(YELLOW)
    c.circle_path(140, 110, 60)
    c.fill_radial(140, 110, 60, lighter(YELLOW, 0.4), ORANGE)
    for (x, y) in [(620, 70), (250, 200)]:
        for dx, dy, r in [(0, 0, 30), (32, 6, 24), (-32, 8, 22)]:
            c.circle_path(x + dx, y + dy, r)
            c.fill(WHITE, 0.9)
    for k in range(6):
        x, y = 60 + k * 160, 440 - (k % 2) * 26
        c.ctx.save()
        c.ctx.translate(x, y)
        c.ctx.scale(22, 11)
        c.circle_path(0, 0, 1)
        c.ctx.restore()
        c.fill([ORANGE, YELLOW, RED][k % 3])
        c.polygon([(x - 20, y), (x - 34, y - 10), (x - 34, y + 10)])
        c.fill([ORANGE, YELLOW, RED][k % 3])
    return c.image()


def l19_part(n):
    # Part n belongs at place n, in reading order from the top left.
    return lambda: cut_part(l19_picture(), (n % 6) * 160, (n // 6) * 160, 160,
                            lambda c: c.ctx.rectangle(1.5, 1.5, 157, 157))


for _n in range(18):
    PICTURES["19/19_%d.png" % _n] = l19_part(_n)


@picture("19/19_hints.png")
def l19_hints():
    c = Canvas(980, 500)
    c.paste(l19_picture(), 10, 10)
    c.ctx.rectangle(10, 10, 960, 480)
    c.stroke(DARK, 4)
    return c


@picture("19/19_sel.png")
def l19_sel():
    c = Canvas(166, 166)
    c.rounded(5, 5, 156, 156, 14)
    c.stroke(ORANGE, 10)
    return c


# --- level 20: nine points, fourteen lines ------------------------------------

L20_POINTS = [(232, 1048), (532, 1140), (830, 1048), (404, 856), (668, 862), (180, 652), (432, 580),
              (648, 580), (896, 660)]
L20_LINES = [(0, 1), (0, 3), (0, 5), (1, 2), (1, 3), (1, 4), (2, 4), (2, 8), (3, 4), (3, 6),
             (4, 7), (5, 6), (6, 7), (7, 8)]
L20_W, L20_H = 880, 720  # centred at (540, 860)
L20_COLORS = [RED, ORANGE, YELLOW, GREEN, LEAF, SKY, BLUE, PURPLE, GREY]


def l20_px(p):
    return (p[0] - 540 + L20_W / 2, L20_H / 2 - (p[1] - 860))


def l20_figure():
    c = Canvas(L20_W, L20_H)
    for a, b in L20_LINES:
        c.ctx.move_to(*l20_px(L20_POINTS[a]))
        c.ctx.line_to(*l20_px(L20_POINTS[b]))
        c.stroke(darker(TAN, 0.2), 18)
    for p in L20_POINTS:
        x, y = l20_px(p)
        c.circle_path(x, y, 62)
        c.fill(darker(TAN, 0.35))
        c.circle_path(x, y, 54)
        c.fill(lighter(TAN, 0.3))
    return c


PICTURES["20/20_pattern.png"] = l20_figure


def l20_piece(n, c=None, at=None):
    own = c is None
    if own:
        c = Canvas(120, 120)
        at = (60, 60)
    col = L20_COLORS[n]
    c.ball(at[0], at[1] - 2, 50, col, border=darker(col, 0.35), bw=4)
    c.text("%d" % (n + 1), at[0], at[1], 50, WHITE, outline=darker(col, 0.5), ow=3)
    return c


for _n in range(9):
    PICTURES["20/20_%d.png" % _n] = (lambda n=_n: l20_piece(n))


@picture("20/20_hints.png")
def l20_hints():
    c = l20_figure()
    for n in range(8):
        l20_piece(n, c, l20_px(L20_POINTS[n]))
    return c


# --- level 21: seven pieces that fill the 672 x 672 board ---------------------

L21_COLORS = [RED, ORANGE, YELLOW, GREEN, SKY, BLUE, PURPLE]


@functools.lru_cache(maxsize=None)
def l21_cut():
    import l21_cut as cut
    found, owner = cut.find()
    clashes = cut.report(found, owner)[0]
    if clashes:
        raise SystemExit("level 21: the cut found has %d clashes at the start" % clashes)
    return found, owner


def l21_loops(n):
    """The outline of piece n as loops of design points (interior on the
    left, y up): the union of its cells."""
    cut, owner = l21_cut()
    cells = {divmod(k, cut.nc)[::-1] for k in range(len(owner)) if owner[k] == n}  # (col, row)
    x0, y0, _ = BOARD21

    def pt(c, r):
        return (x0 + cut.cols[c], y0 + cut.rows[r])
    edges = {}
    for (c, r) in cells:
        if (c, r - 1) not in cells:
            edges[(c, r)] = (c + 1, r)
        if (c + 1, r) not in cells:
            edges[(c + 1, r)] = (c + 1, r + 1)
        if (c, r + 1) not in cells:
            edges[(c + 1, r + 1)] = (c, r + 1)
        if (c - 1, r) not in cells:
            edges[(c, r + 1)] = (c, r)
    loops = []
    while edges:
        start = min(edges)
        loop = [start]
        nxt = edges.pop(start)
        while nxt != start:
            loop.append(nxt)
            nxt = edges.pop(nxt)
        pts = [pt(*p) for p in loop]
        keep = []
        for i, p in enumerate(pts):
            q, r = pts[i - 1], pts[(i + 1) % len(pts)]
            if (p[0] - q[0]) * (r[1] - p[1]) - (p[1] - q[1]) * (r[0] - p[0]) != 0:
                keep.append(p)
        loops.append(keep)
    return loops


BOARD21 = (204, 484, 672)


def l21_draw_piece(c, loops, to_px, col):
    pts = [to_px(p) for loop in loops for p in loop]
    c.ctx.set_fill_rule(1)  # even-odd: a piece may wrap round another
    for loop in loops:
        c.polygon([to_px(p) for p in loop])
    c.fill_vgrad(min(p[1] for p in pts), max(p[1] for p in pts), lighter(col, 0.35), col,
                 preserve=True)
    c.ctx.save()
    c.ctx.clip()
    for loop in loops:
        c.polygon([to_px(p) for p in loop])
    c.stroke(darker(col, 0.4), 8)
    c.ctx.restore()
    c.ctx.set_fill_rule(0)


def l21_piece(n):
    def draw():
        import l21_cut as cut
        loops = l21_loops(n)
        tx, ty = cut.TARGETS[n]
        pts = [p for loop in loops for p in loop]
        hw = max(abs(p[0] - tx) for p in pts) + 2
        hh = max(abs(p[1] - ty) for p in pts) + 2
        w, h = int(math.ceil(2 * hw)), int(math.ceil(2 * hh))
        c = Canvas(w, h)
        l21_draw_piece(c, loops, lambda p: (p[0] - tx + w / 2, h / 2 - (p[1] - ty)), L21_COLORS[n])
        return c
    return draw


for _n in range(7):
    PICTURES["21/21_%d.png" % _n] = l21_piece(_n)


@picture("21/21_hints.png")
def l21_hints():
    x0, y0, s = BOARD21
    c = Canvas(s + 20, s + 20)
    c.ctx.rectangle(0, 0, s + 20, s + 20)
    c.fill((91 / 255, 61 / 255, 31 / 255))
    for n in range(7):
        l21_draw_piece(c, l21_loops(n), lambda p: (p[0] - x0 + 10, s + 10 - (p[1] - y0)),
                       L21_COLORS[n])
    return c


# --- level 22: bottles 5 blue, 5 yellow, 2 red ------------------------------

def bottle(c, cx, cy, col, s=1.0):
    c.rounded(cx - 22 * s, cy - 30 * s, 44 * s, 86 * s, 12 * s)
    c.fill_vgrad(cy - 30 * s, cy + 56 * s, lighter(col, 0.35), col)
    c.rounded(cx - 9 * s, cy - 58 * s, 18 * s, 32 * s, 5 * s)
    c.fill(lighter(col, 0.2))
    c.rounded(cx - 11 * s, cy - 64 * s, 22 * s, 10 * s, 3 * s)
    c.fill(BROWN)


@picture("22/22_tips.png")
def l22_tips():
    c = Canvas(800, 460)
    order = [BLUE, YELLOW, RED, BLUE, YELLOW, BLUE, YELLOW, BLUE, RED, YELLOW, BLUE, YELLOW]
    for k, col in enumerate(order):
        x = 70 + (k % 6) * 132
        y = 120 + (k // 6) * 210
        bottle(c, x, y, col, 1.3)
    return c


PICTURES["22/22_3.png"] = lambda: slot(184, 232)
for _i, _col in enumerate([BLUE, YELLOW, RED]):
    PICTURES["22/22_%d.png" % _i] = (lambda col=_col: tile(166, 212, lighter(col, 0.75),
                                                            lighter(col, 0.45), darker(col, 0.3)))


# --- level 23 ------------------------------------------------------------------

# Tiles and fixed cells carry labels in the default white: deep colours.
# A tile and the sign beside it are 120 apart: the faces are 116 and 100
# wide (the button stays 144 wide).
PICTURES["23/23_1.png"] = lambda: placed(144, 184, tile(124, 184, lighter(ORANGE, 0.1),
                                                        darker(ORANGE, 0.2), darker(ORANGE, 0.5)),
                                         10, 0)


@picture("23/23_0.png")
def l23_fixed():
    c = Canvas(144, 184)
    c.rounded(22, 14, 100, 156, 18)
    c.fill(darker(TAN, 0.45), 0.9)
    return c


# --- level 24: two-colour pieces on a 4 x 4 board -----------------------------

L24_COL = {1: ORANGE, 2: BLUE}
L24_ROT0 = [(1, 0, 1, 2), (2, 2, 0, 0), (2, 2, 1, 0), (1, 2, 0, 1), (1, 2, 0, 0)]


# The pattern the win test wants, rows 0 (bottom) to 3.
L24_WIN = [[1, 1, 1, 2], [2, 1, 2, 2], [2, 1, 2, 1], [2, 2, 1, 1]]


def l24_slot(c, x, y, v):
    """One cell of the board at canvas (x, y), tinted with the colour the
    finished board has there."""
    col = L24_COL[v]
    c.rounded(x + 6, y + 6, 148, 148, 16)
    c.fill(darker(TAN, 0.2))
    c.rounded(x + 14, y + 14, 132, 132, 12)
    c.fill_vgrad(y + 14, y + 146, lighter(col, 0.55), lighter(col, 0.35))
    c.circle_path(x + 80, y + 80, 24)
    c.stroke(darker(col, 0.1), 5, alpha=0.55)


@picture("24/24_table.png")
def l24_table():
    # 680 x 680 at (540, 800): the cells start at (220, 484), 160 units
    # each; each shows the colour the pieces must lay on it. The board is
    # no larger than its cells, since pieces start on the rows just above
    # and below it.
    c = Canvas(680, 680)
    c.panel(20, 16, 640, 640, 20, darker(TAN, 0.35), darker(TAN, 0.5), border=DARK, bw=4,
            shadow=False)
    for r in range(4):
        for k in range(4):
            l24_slot(c, 20 + k * 160, 16 + (3 - r) * 160, L24_WIN[r][k])
    return c


@picture("24/24_bg_item.png")
def l24_box():
    # The container is only what is dragged and hit-tested: nothing of it shows.
    return Canvas(320, 320)


# Box cells in the order (left, bottom), (right, bottom), (left, top),
# (right, top), as (column, row) with row 0 at the bottom.
L24_PLACES = [(0, 0), (1, 0), (0, 1), (1, 1)]


def l24_outline(cells, inset):
    """The outline of the union of the given (column, row) cells of 160,
    on a 320 x 320 canvas (y down), moved `inset` inwards: one polygon,
    its vertices in order."""
    cells = set(cells)
    edges = {}  # start -> end
    for (x, y) in cells:
        # corners on the grid of cells, canvas y down: row 0 is the lower half
        x0, y0 = x, 1 - y
        for (a, b, n) in [((x0, y0 + 1), (x0 + 1, y0 + 1), (x, y - 1)),
                          ((x0 + 1, y0 + 1), (x0 + 1, y0), (x + 1, y)),
                          ((x0 + 1, y0), (x0, y0), (x, y + 1)),
                          ((x0, y0), (x0, y0 + 1), (x - 1, y))]:
            if n not in cells:
                edges[a] = b
    start = next(iter(sorted(edges)))
    loop = [start]
    while True:
        nxt = edges[loop[-1]]
        if nxt == start:
            break
        loop.append(nxt)
    # drop points in the middle of a straight run
    pts = []
    for i, p in enumerate(loop):
        q, r = loop[i - 1], loop[(i + 1) % len(loop)]
        if (p[0] - q[0]) * (r[1] - p[1]) - (p[1] - q[1]) * (r[0] - p[0]) != 0:
            pts.append(p)
    out = []
    for i, p in enumerate(pts):
        q, r = pts[i - 1], pts[(i + 1) % len(pts)]
        d1 = (p[0] - q[0], p[1] - q[1])
        d2 = (r[0] - p[0], r[1] - p[1])
        # inward normals of the two edges (the loop runs anticlockwise on
        # screen, y down)
        n1 = (_sgn(d1[1]), -_sgn(d1[0]))
        n2 = (_sgn(d2[1]), -_sgn(d2[0]))
        out.append((p[0] * 160 + inset * (n1[0] + n2[0]), p[1] * 160 + inset * (n1[1] + n2[1])))
    return out


def _sgn(v):
    return (v > 0) - (v < 0)


def rounded_polygon(c, pts, r):
    ctx = c.ctx
    n = len(pts)
    for i in range(n):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % n]
        a = (p0[0] - p1[0], p0[1] - p1[1])
        b = (p2[0] - p1[0], p2[1] - p1[1])
        la, lb = math.hypot(*a), math.hypot(*b)
        rr = min(r, la / 2, lb / 2)
        s0 = (p1[0] + a[0] / la * rr, p1[1] + a[1] / la * rr)
        s1 = (p1[0] + b[0] / lb * rr, p1[1] + b[1] / lb * rr)
        if i == 0:
            ctx.move_to(*s0)
        else:
            ctx.line_to(*s0)
        ctx.curve_to(p1[0], p1[1], p1[0], p1[1], *s1)
    ctx.close_path()


def l24_shape(c, cells):
    """One piece: its cells joined into one shape with one outline, each
    cell in its colour."""
    filled = [(L24_PLACES[k], v) for k, v in enumerate(cells) if v > 0]
    outline = l24_outline([p for p, _ in filled], 8)
    c.shadow(lambda k: rounded_polygon(k, outline, 22), blur=4, dy=4, alpha=0.4)
    c.ctx.save()
    rounded_polygon(c, outline, 22)
    c.ctx.clip()
    for (x, y), v in filled:
        col = L24_COL[v]
        px, py = x * 160, (1 - y) * 160
        c.ctx.rectangle(px, py, 160, 160)
        c.fill_vgrad(py, py + 160, lighter(col, 0.35), col)
        c.circle_path(px + 80, py + 80, 24)
        c.fill(WHITE, 0.5)
    # a faint seam where two colours meet
    for (x, y), v in filled:
        for (x2, y2), v2 in filled:
            if v2 != v and abs(x - x2) + abs(y - y2) == 1 and (x, y) < (x2, y2):
                if x == x2:
                    c.ctx.move_to(x * 160, 160)
                    c.ctx.line_to(x * 160 + 160, 160)
                else:
                    c.ctx.move_to(160, (1 - y) * 160)
                    c.ctx.line_to(160, (1 - y) * 160 + 160)
                c.stroke(WHITE, 4, alpha=0.6)
    c.ctx.restore()
    rounded_polygon(c, l24_outline([p for p, _ in filled], 10.5), 20)
    c.stroke(DARK, 5, alpha=0.8)


def l24_piece(t):
    def draw():
        c = Canvas(320, 320)
        l24_shape(c, L24_ROT0[t])
        return c
    return draw


for _t in range(5):
    PICTURES["24/24_%d.png" % _t] = l24_piece(_t)


@picture("24/24_hints.png")
def l24_hints():
    # The finished board: the pattern covered by the six pieces.
    c = Canvas(680, 680)
    c.panel(4, 4, 672, 672, 24, darker(TAN, 0.35), darker(TAN, 0.5), border=DARK, bw=6)
    for r in range(4):
        for k in range(4):
            v = L24_WIN[r][k]
            c.panel(20 + k * 160 + 6, 20 + (3 - r) * 160 + 6, 148, 148, 20, lighter(L24_COL[v], 0.4),
                    L24_COL[v], border=darker(L24_COL[v], 0.35), bw=5, shadow=False)
    return c


# --- level 25 ---------------------------------------------------------------

for _n in range(1, 10):
    def _num(n=_n):
        # 164 of the cell's 180, so that the sum beside the last row stays clear
        c = placed(180, 180, tile(164, 164, lighter(SKY, 0.6), lighter(SKY, 0.2),
                                  darker(BLUE, 0.3)), 8, 8)
        c.text("%d" % n, 90, 86, 100, DARK)
        return c
    PICTURES["25/25_0%d.png" % _n] = _num


@picture("25/img_sel.png")
def l25_sel():
    c = Canvas(196, 196)
    c.rounded(12, 10, 172, 172, 28)
    c.stroke(ORANGE, 10)
    return c


# --- level 26: fourteen card faces and the back --------------------------------

L26_FACES = [("star", YELLOW), ("heart", RED), ("circle", BLUE), ("square", GREEN),
             ("triangle", ORANGE), ("diamond", PURPLE), ("moon", HONEY), ("drop", SKY),
             ("leaf", LEAF), ("cross", RED), ("ring", ORANGE), ("flower", PURPLE),
             ("bolt", YELLOW), ("note", BLUE)]


def face_symbol(c, kind, col, cx, cy, r):
    if kind == "star":
        c.star(cx, cy, r)
    elif kind == "heart":
        c.ctx.move_to(cx, cy + r * 0.8)
        c.ctx.curve_to(cx - r * 1.3, cy - r * 0.1, cx - r * 0.6, cy - r * 1.1, cx, cy - r * 0.4)
        c.ctx.curve_to(cx + r * 0.6, cy - r * 1.1, cx + r * 1.3, cy - r * 0.1, cx, cy + r * 0.8)
    elif kind == "circle":
        c.circle_path(cx, cy, r * 0.8)
    elif kind == "square":
        c.rounded(cx - r * 0.7, cy - r * 0.7, r * 1.4, r * 1.4, r * 0.15)
    elif kind == "triangle":
        c.regular(cx, cy + r * 0.1, r * 0.9, 3)
    elif kind == "diamond":
        c.polygon([(cx, cy - r), (cx + r * 0.65, cy), (cx, cy + r), (cx - r * 0.65, cy)])
    elif kind == "moon":
        c.ctx.new_sub_path()
        c.ctx.arc(cx, cy, r * 0.85, 0.6, 2 * math.pi - 0.6)
        c.ctx.arc_negative(cx + r * 0.35, cy, r * 0.6, 2 * math.pi - 1.1, 1.1)
        c.ctx.close_path()
    elif kind == "drop":
        c.ctx.move_to(cx, cy - r)
        c.ctx.curve_to(cx + r * 0.9, cy, cx + r * 0.7, cy + r * 0.9, cx, cy + r * 0.9)
        c.ctx.curve_to(cx - r * 0.7, cy + r * 0.9, cx - r * 0.9, cy, cx, cy - r)
    elif kind == "leaf":
        c.ctx.move_to(cx - r * 0.8, cy + r * 0.8)
        c.ctx.curve_to(cx - r * 0.8, cy - r * 0.6, cx + r * 0.4, cy - r, cx + r * 0.8, cy - r * 0.8)
        c.ctx.curve_to(cx + r * 0.9, cy + r * 0.2, cx + r * 0.2, cy + r * 0.9, cx - r * 0.8, cy + r * 0.8)
    elif kind == "cross":
        c.rounded(cx - r * 0.25, cy - r * 0.8, r * 0.5, r * 1.6, r * 0.1)
        c.rounded(cx - r * 0.8, cy - r * 0.25, r * 1.6, r * 0.5, r * 0.1)
    elif kind == "ring":
        c.circle_path(cx, cy, r * 0.8)
        c.circle_path(cx, cy, r * 0.45)
        c.ctx.set_fill_rule(1)  # even-odd
    elif kind == "flower":
        for k in range(5):
            a = 2 * math.pi * k / 5
            c.circle_path(cx + r * 0.45 * math.cos(a), cy + r * 0.45 * math.sin(a), r * 0.38)
    elif kind == "bolt":
        c.polygon([(cx + r * 0.2, cy - r), (cx - r * 0.5, cy + r * 0.1), (cx - r * 0.05, cy + r * 0.1),
                   (cx - r * 0.25, cy + r), (cx + r * 0.5, cy - r * 0.15), (cx + r * 0.05, cy - r * 0.15)])
    elif kind == "note":
        c.circle_path(cx - r * 0.3, cy + r * 0.5, r * 0.3)
        c.rounded(cx - r * 0.05, cy - r * 0.9, r * 0.16, r * 1.4, r * 0.05)
        c.polygon([(cx + r * 0.1, cy - r * 0.9), (cx + r * 0.7, cy - r * 0.6), (cx + r * 0.1, cy - r * 0.4)])
    c.ctx.set_source_rgb(*col)
    c.ctx.fill_preserve()
    c.ctx.set_fill_rule(0)
    c.stroke(darker(col, 0.35), 3)


def l26_face(n):
    def draw():
        kind, col = L26_FACES[n]
        c = Canvas(110, 164)
        c.panel(3, 3, 104, 154, 14, WHITE, (0.97, 0.95, 0.90), border=TAN, bw=3, shadow=False)
        face_symbol(c, kind, col, 55, 78, 36)
        return c
    return draw


for _n in range(14):
    PICTURES["26/26_%d.png" % _n] = l26_face(_n)


@picture("26/26_00.png")
def l26_back():
    c = Canvas(110, 164)
    c.panel(3, 3, 104, 154, 14, lighter(ORANGE, 0.3), ORANGE, border=darker(ORANGE, 0.35), bw=4)
    c.rounded(16, 16, 78, 128, 10)
    c.stroke(WHITE, 3, alpha=0.7)
    c.text("?", 55, 80, 60, WHITE, outline=darker(ORANGE, 0.4), ow=2)
    return c


# --- level 27: sliding blocks ---------------------------------------------------

@picture("27/27_table.png")
def l27_table():
    # 840 x 720 at (540, 840): cell (c, r) covers x 140 + 200c .. 340 + 200c and
    # y 558 + 124r .. 682 + 124r, so the grid starts 20 px from the left and
    # 22 px from the top.
    c = Canvas(840, 720)
    c.panel(6, 2, 828, 660, 30, darker(TAN, 0.35), darker(TAN, 0.5), border=DARK, bw=8)
    for r in range(5):
        for k in range(4):
            c.rounded(20 + k * 200 + 4, 22 + r * 124 + 4, 192, 116, 12)
            c.fill(darker(TAN, 0.2))
    # the exit gap under the middle of the bottom row
    c.ctx.rectangle(220, 640, 400, 24)
    c.fill(lighter(GREEN, 0.3))
    return c


@picture("27/27_down.png")
def l27_down():
    # At (540, 540) under the board, whose frame ends at 534: the marker is
    # drawn in the lower part of its picture, 8 units below the frame.
    c = Canvas(400, 160)
    c.panel(4, 94, 392, 60, 20, lighter(GREEN, 0.3), GREEN, border=darker(GREEN, 0.35), bw=4,
            shadow=False)
    for x in (120, 200, 280):
        c.polygon([(x - 18, 112), (x + 18, 112), (x, 138)])
        c.fill(WHITE)
    return c


@picture("27/27_bi.png")
def l27_container():
    return Canvas(400, 248)


def l27_block(w, h, col):
    def draw():
        c = Canvas(w, h)
        c.panel(4, 4, w - 8, h - 10, 18, lighter(col, 0.35), col, border=darker(col, 0.35), bw=5)
        return c
    return draw


PICTURES["27/27_0.png"] = l27_block(192, 116, HONEY)
PICTURES["27/27_1.png"] = l27_block(392, 116, GREEN)
PICTURES["27/27_2.png"] = l27_block(192, 240, SKY)
PICTURES["27/27_3.png"] = l27_block(392, 240, RED)


@picture("27/27_hints.png")
def l27_hints():
    # The goal: the large block in the middle of the bottom row, over the exit.
    c = Canvas(440, 380)
    c.panel(4, 4, 432, 352, 20, darker(TAN, 0.35), darker(TAN, 0.5), border=DARK, bw=6)
    for r in range(5):
        for k in range(4):
            c.rounded(20 + k * 100 + 3, 20 + r * 62 + 3, 94, 56, 8)
            c.fill(darker(TAN, 0.2))
    c.panel(120 + 3, 20 + 3 * 62 + 3, 194, 118, 14, lighter(RED, 0.35), RED, border=darker(RED, 0.35),
            bw=4, shadow=False)
    c.polygon([(200, 340), (240, 340), (220, 372)])
    c.fill(GREEN)
    return c


# --- level 28: two rings; tokens with colour and symbol -------------------------

L28_TOKENS = [(RED, "circle"), (BLUE, "triangle"), (GREEN, "square"), (YELLOW, "star")]


@picture("28/28_circle.png")
def l28_ring():
    c = Canvas(328, 328)
    c.circle_path(164, 164, 150)
    c.stroke(darker(TAN, 0.3), 26)
    c.circle_path(164, 164, 150)
    c.stroke(lighter(TAN, 0.3), 12)
    c.circle_path(164, 164, 120)
    c.fill(WHITE, 0.25)
    c.ctx.new_sub_path()
    c.ctx.arc(164, 164, 60, -0.4, 1.6)
    c.stroke(BROWN, 8, alpha=0.6)
    c.polygon([(164 + 60 * math.cos(1.6) - 14, 164 + 60 * math.sin(1.6) - 6),
               (164 + 60 * math.cos(1.6) + 10, 164 + 60 * math.sin(1.6) - 18),
               (164 + 60 * math.cos(1.6) + 6, 164 + 60 * math.sin(1.6) + 10)])
    c.fill(BROWN, 0.6)
    return c


def l28_token(k, c=None, at=None, r=40):
    own = c is None
    if own:
        c = Canvas(100, 100)
        at = (50, 50)
    col, sym = L28_TOKENS[k]
    c.ball(at[0], at[1] - 2, r, col, border=darker(col, 0.4), bw=4)
    if sym == "circle":
        c.circle_path(at[0], at[1], r * 0.4)
    elif sym == "triangle":
        c.regular(at[0], at[1] + r * 0.06, r * 0.5, 3)
    elif sym == "square":
        c.rounded(at[0] - r * 0.35, at[1] - r * 0.35, r * 0.7, r * 0.7, r * 0.08)
    else:
        c.star(at[0], at[1], r * 0.52)
    c.fill(WHITE)
    return c


for _k in range(4):
    PICTURES["28/28_%d.png" % _k] = (lambda k=_k: l28_token(k))


@picture("28/28_hints.png")
def l28_hints():
    # Wanted colours (top, right, bottom, left): ring 0 = 3, 0, 1, 2; ring 1 = 1, 2, 0, 0.
    c = Canvas(700, 380)
    places = [(0, -150), (150, 0), (0, 150), (-150, 0)]
    for ring, cx, wanted in [(0, 200, [3, 0, 1, 2]), (1, 500, [1, 2, 0, 0])]:
        c.circle_path(cx, 190, 150)
        c.stroke(darker(TAN, 0.3), 20)
        for p, k in enumerate(wanted):
            l28_token(k, c, (cx + places[p][0], 190 + places[p][1]), r=32)
    return c


# --- level 29: shirts numbered 9 5 3 / 4 7 2 / 8 6 1 -----------------------------

def shirt(c, cx, cy, col, number):
    c.polygon([(cx - 30, cy - 60), (cx - 80, cy - 36), (cx - 64, cy), (cx - 44, cy - 10),
               (cx - 44, cy + 64), (cx + 44, cy + 64), (cx + 44, cy - 10), (cx + 64, cy),
               (cx + 80, cy - 36), (cx + 30, cy - 60), (cx, cy - 44)])
    c.ctx.set_source_rgb(*col)
    c.ctx.fill_preserve()
    c.stroke(darker(col, 0.35), 4)
    c.text(str(number), cx, cy + 16, 58, WHITE, outline=darker(col, 0.5), ow=3)


@picture("29/29_tips.png")
def l29_tips():
    c = Canvas(720, 500)
    nums = [9, 5, 3, 4, 7, 2, 8, 6, 1]
    cols = [RED, BLUE, GREEN, ORANGE, PURPLE, SKY, LEAF, HONEY, BROWN]
    for i, n in enumerate(nums):
        shirt(c, 130 + (i % 3) * 230, 90 + (i // 3) * 160, cols[i], n)
    return c


PICTURES["29/29_0.png"] = lambda: tile(176, 176)


# --- level 30: people by shirt colour: blue 6, green 6, yellow 4, red 2 ---------

def person(c, cx, cy, col, s=1.0):
    c.circle_path(cx, cy - 46 * s, 20 * s)
    c.fill((0.96, 0.80, 0.64))
    c.rounded(cx - 26 * s, cy - 22 * s, 52 * s, 60 * s, 16 * s)
    c.fill(col)
    c.rounded(cx - 20 * s, cy + 36 * s, 16 * s, 34 * s, 6 * s)
    c.fill(DARK)
    c.rounded(cx + 4 * s, cy + 36 * s, 16 * s, 34 * s, 6 * s)
    c.fill(DARK)


@picture("30/30_tips.png")
def l30_tips():
    # The order the boxes count in: blue, green, yellow, red. At (240, 660)
    # the card is drawn centred under the four boxes (x 240 to 840), 16
    # units below them.
    card = Canvas(600, 260)
    card.panel(4, 4, 592, 252, 32, (1, 1, 0.96), CREAM, border=TAN, bw=5)
    for k, col in enumerate([BLUE, GREEN, YELLOW, RED]):
        person(card, 120 + k * 120, 120, col, 1.55)
    return placed(1200, 420, card, 600, 157)


@picture("30/30_tips2.png")
def l30_tips2():
    # 800 x 500: on the note paper it stays inside the sheet.
    c = Canvas(800, 500)
    crowd = [BLUE, GREEN, YELLOW, BLUE, RED, GREEN, BLUE, GREEN, YELLOW, BLUE, GREEN, RED,
             YELLOW, BLUE, GREEN, YELLOW, GREEN, BLUE]
    for k, col in enumerate(crowd):
        person(c, 66 + (k % 6) * 134, 92 + (k // 6) * 160, col, 1.15)
    return c


PICTURES["30/30_0.png"] = lambda: slot(186, 226)
PICTURES["30/30_1.png"] = lambda: tile(168, 206)


# --- level 31 -------------------------------------------------------------------

PICTURES["31/31_0.png"] = lambda: slot(164, 206)
PICTURES["31/31_1.png"] = lambda: tile(148, 188)


# --- picture hints -----------------------------------------------------------

# Where the hint dialog puts each picture hint (its centre) and at what
# scale. The dialog's text box is 1000 x 280 at (540, 1000).
HINT_PLACES = {
    "8/8_hints.png": (900, 0.6), "19/19_hints.png": (900, 0.8), "20/20_hints.png": (920, 0.6),
    "21/21_hints.png": (900, 0.6), "24/24_hints.png": (900, 0.6), "27/27_hints.png": (1000, 1.0),
    "28/28_hints.png": (1000, 1.0),
}
HINT_FIT = (920, 236)  # the most a picture may take of the box, on screen


def fit_hint(draw, y, scale):
    """The picture drawn by `draw`, shrunk to fit the text box with a margin
    and padded below so that its middle lands on the box's middle."""
    def fitted():
        from PIL import Image
        result = draw()
        img = result.image() if hasattr(result, "image") else result
        f = min(HINT_FIT[0] / (img.width * scale), HINT_FIT[1] / (img.height * scale), 1.0)
        if f < 1.0:
            img = img.resize((round(img.width * f), round(img.height * f)), Image.LANCZOS)
        shift = round((1000 - y) / scale)  # pixels the picture's middle moves up
        out = Image.new("RGBA", (img.width, img.height + 2 * shift), (0, 0, 0, 0))
        out.paste(img, (0, 0))
        return out
    return fitted


for _path, (_y, _scale) in HINT_PLACES.items():
    PICTURES[_path] = fit_hint(PICTURES[_path], _y, _scale)
