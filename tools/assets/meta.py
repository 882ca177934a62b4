"""Pictures of the screens around the levels: header bar, dialogs, home
screen, level complete screen, shop and rate dialog."""

import math

from draw import (BLACK, BLUE, BROWN, CREAM, DARK, GREEN, GREY, HONEY, LEAF, ORANGE, PICTURES,
                  PURPLE, RED, SAND, SKY, TAN, WHITE, YELLOW, Canvas, darker, lighter, picture)



# --- building blocks -----------------------------------------------------

def round_button(size, color, icon, pad=8):
    c = Canvas(size, size)
    r = size / 2 - pad
    c.ball(size / 2, size / 2 - 2, r, color, border=darker(color, 0.35), bw=max(3, size / 30))
    icon(c, size / 2, size / 2 - 2, r)
    return c


def wide_button(w, h, color, label, size=None, icon=None):
    c = Canvas(w, h)
    c.panel(8, 6, w - 16, h - 20, (h - 20) / 2, lighter(color, 0.3), color,
            border=darker(color, 0.35), bw=5)
    tx = w / 2
    if icon:
        icon(c, 12 + (h - 20) / 2, h / 2 - 6, (h - 20) * 0.32)
        tx = w / 2 + (h - 20) * 0.25
    c.text(label, tx, h / 2 - 7, size or h * 0.36, WHITE, outline=darker(color, 0.45), ow=3)
    return c


def coin(c, cx, cy, r):
    c.ball(cx, cy, r, HONEY, border=darker(ORANGE, 0.2), bw=max(2, r / 8), shadow=r > 20)
    c.circle_path(cx, cy, r * 0.62)
    c.stroke(darker(ORANGE, 0.1), max(1.5, r / 12), alpha=0.8)
    c.text("$", cx, cy, r * 0.9, darker(ORANGE, 0.25))


def play_triangle(c, cx, cy, r, color=WHITE):
    c.polygon([(cx - r * 0.45, cy - r * 0.6), (cx + r * 0.65, cy), (cx - r * 0.45, cy + r * 0.6)])
    c.fill(color)


def note_icon(c, cx, cy, r):
    ctx = c.ctx
    c.circle_path(cx - r * 0.28, cy + r * 0.35, r * 0.2)
    c.fill(WHITE)
    c.circle_path(cx + r * 0.32, cy + r * 0.22, r * 0.2)
    c.fill(WHITE)
    ctx.move_to(cx - r * 0.1, cy + r * 0.35)
    ctx.line_to(cx - r * 0.1, cy - r * 0.45)
    ctx.line_to(cx + r * 0.5, cy - r * 0.58)
    ctx.line_to(cx + r * 0.5, cy + r * 0.22)
    c.stroke(WHITE, r * 0.12)


def speaker_icon(c, cx, cy, r):
    c.polygon([(cx - r * 0.55, cy - r * 0.2), (cx - r * 0.3, cy - r * 0.2), (cx, cy - r * 0.5),
               (cx, cy + r * 0.5), (cx - r * 0.3, cy + r * 0.2), (cx - r * 0.55, cy + r * 0.2)])
    c.fill(WHITE)
    for k in (1, 2):
        c.ctx.new_sub_path()
        c.ctx.arc(cx + r * 0.02, cy, r * 0.25 * k, -0.8, 0.8)
        c.stroke(WHITE, r * 0.1)


def cross_out(c, cx, cy, r):
    c.ctx.move_to(cx - r * 0.6, cy - r * 0.6)
    c.ctx.line_to(cx + r * 0.6, cy + r * 0.6)
    c.stroke(RED, r * 0.2)


def lock_shape(c, cx, cy, s, body=GREY):
    c.ctx.new_sub_path()
    c.ctx.arc(cx, cy - s * 0.1, s * 0.32, math.pi, 0)
    c.stroke(darker(body, 0.3), s * 0.13)
    c.panel(cx - s * 0.5, cy - s * 0.12, s, s * 0.75, s * 0.14, lighter(body, 0.3), body,
            border=darker(body, 0.35), bw=max(2, s / 20), shadow=False)
    c.circle_path(cx, cy + s * 0.2, s * 0.09)
    c.fill(darker(body, 0.5))


def gift_box(c, cx, cy, s, tilt=0.0, lid=0.0, sparkle=0):
    ctx = c.ctx
    ctx.save()
    ctx.translate(cx, cy + s * 0.5)
    ctx.rotate(tilt)
    ctx.translate(0, -s * 0.5)
    c.panel(-s * 0.42, -s * 0.05, s * 0.84, s * 0.5, s * 0.08, lighter(RED, 0.2), RED,
            border=darker(RED, 0.3), bw=3, shadow=False)
    ctx.rectangle(-s * 0.08, -s * 0.05, s * 0.16, s * 0.5)
    c.fill(YELLOW)
    ctx.save()
    ctx.translate(0, -lid)
    c.panel(-s * 0.48, -s * 0.22, s * 0.96, s * 0.2, s * 0.06, lighter(RED, 0.35), RED,
            border=darker(RED, 0.3), bw=3, shadow=False)
    ctx.rectangle(-s * 0.08, -s * 0.22, s * 0.16, s * 0.2)
    c.fill(YELLOW)
    for sx in (-1, 1):
        ctx.save()
        ctx.translate(sx * s * 0.14, -s * 0.3)
        ctx.scale(s * 0.16, s * 0.09)
        c.circle_path(0, 0, 1)
        ctx.restore()
        c.fill(YELLOW)
    ctx.restore()
    ctx.restore()
    for k in range(sparkle):
        a = k * 2.1 + sparkle * 0.6
        x = cx + math.cos(a) * s * 0.46
        y = cy - s * 0.05 + math.sin(a) * s * 0.4
        c.star(x, y, s * 0.08, inner=0.35, n=4)
        c.fill(WHITE)


# --- shared images ---------------------------------------------------------

@picture("img/img_bg.png")
def img_bg():
    # Drawn at scale 2: 720 x 1200 covers 1440 x 2400 design units, every
    # screen shape from 3:4 to 9:20. Image y = (2160 - design y) / 2.
    import cairo
    c = Canvas(720, 1200)
    c.ctx.rectangle(0, 0, 720, 1200)
    c.fill_vgrad(0, 1200, (0.99, 0.90, 0.72), (0.95, 0.76, 0.52))
    for row in range(0, 26):
        for col in range(0, 16):
            x = col * 48 + (24 if row % 2 else 0)
            y = row * 48
            c.circle_path(x, y, 5)
            c.fill(WHITE, 0.18)
    # The header band (design y 1572 and up): deep enough that the bar's
    # white labels read at better than 4.5:1.
    c.ctx.rectangle(0, 0, 720, 300)
    g = cairo.LinearGradient(0, 0, 0, 300)
    g.add_color_stop_rgb(0, 0.36, 0.21, 0.11)
    g.add_color_stop_rgb(0.8, 0.45, 0.27, 0.14)
    g.add_color_stop_rgb(1, 0.47, 0.29, 0.15)
    c.ctx.set_source(g)
    c.ctx.fill()
    c.ctx.rectangle(0, 294, 720, 10)
    g = cairo.LinearGradient(0, 294, 0, 304)
    g.add_color_stop_rgba(0, 0.30, 0.17, 0.08, 0.6)
    g.add_color_stop_rgba(1, 0.30, 0.17, 0.08, 0.0)
    c.ctx.set_source(g)
    c.ctx.fill()
    return c


# The level frame: outer edge x 22..1058, y 136..1566 in design units, a
# rim of 18 inside that, so rows of six items (x 60..1020) and the pieces
# of levels 21 and 24 lie within it. The picture is centred at (540, 960),
# so its top part is left empty.
BOX_W, BOX_H = 1040, 1648
BOX_TOP = 960 + BOX_H / 2 - 1566  # canvas y of the frame's top edge


@picture("img/img_box.png")
def img_box():
    # Some levels put their buttons below it (lower z): its middle is
    # nearly clear.
    c = Canvas(BOX_W, BOX_H)
    x, y, w, h = 0, BOX_TOP, BOX_W, BOX_H - BOX_TOP
    c.ctx.set_fill_rule(1)  # even-odd: the ring between the two outlines
    c.rounded(x, y, w, h, 48)
    c.rounded(x + 18, y + 18, w - 36, h - 36, 32)
    c.fill_vgrad(y, y + h, (1.0, 0.97, 0.90), (0.98, 0.90, 0.76))
    c.ctx.set_fill_rule(0)
    c.rounded(x + 18, y + 18, w - 36, h - 36, 32)
    c.fill((1.0, 0.98, 0.93), 0.30)
    c.rounded(x + 2, y + 2, w - 4, h - 4, 46)
    c.stroke(TAN, 4)
    c.rounded(x + 18, y + 18, w - 36, h - 36, 32)
    c.stroke(lighter(TAN, 0.1), 3)
    return c


# The dialog panel, centred at (540, 960) (the settings panel at 860):
# x 20..1060, y 600..1340, with a title band over its top 180 units that
# holds every title (y 1220 to 1240) and, in its rounded right corner,
# the close button at (1000, 1280). The pause menu's resume button at
# y 440 stands below it.
DLG_W, DLG_H = 1080, 820
DLG_TOP = 960 + DLG_H / 2 - 1340


@picture("img/img_dialog.png")
def img_dialog():
    import cairo
    c = Canvas(DLG_W, DLG_H)
    x, y, w, h, r = 20, DLG_TOP, 1040, 740, 60
    c.shadow(lambda k: k.rounded(x, y, w, h, r), blur=10, dy=8, alpha=0.45)
    c.rounded(x, y, w, h, r)
    c.fill_vgrad(y, y + h, CREAM, SAND)
    band = 180
    c.ctx.save()
    c.rounded(x, y, w, h, r)
    c.ctx.clip()
    c.ctx.rectangle(x, y, w, band)
    g = cairo.LinearGradient(0, y, 0, y + band)
    g.add_color_stop_rgb(0, *lighter(ORANGE, 0.45))
    g.add_color_stop_rgb(1, *lighter(ORANGE, 0.15))
    c.ctx.set_source(g)
    c.ctx.fill()
    c.ctx.rectangle(x, y + band - 5, w, 5)
    c.fill(darker(ORANGE, 0.25), 0.7)
    c.ctx.restore()
    c.rounded(x + 4, y + 4, w - 8, h - 8, r - 4)
    c.stroke(BROWN, 8)
    return c


def text_box(w=1000, h=280):
    """The box every dialog text, picture and the level grid sit in:
    1000 x 280 at (540, 1000), so x 40..1040 and y 860..1140."""
    c = Canvas(w, h)
    c.rounded(4, 4, w - 8, h - 8, 36)
    c.fill((1.0, 0.99, 0.95))
    c.rounded(4, 4, w - 8, h - 8, 36)
    c.stroke(TAN, 5)
    return c


@picture("img/img_texbox.png")
def img_texbox():
    return text_box()


@picture("img/img_txtbox_lock.png")
def img_txtbox_lock():
    # The lock stays in the corner, clear of a question that runs the
    # box's whole width.
    c = text_box()
    c.ctx.push_group()
    lock_shape(c, 940, 52, 50, body=TAN)
    c.ctx.pop_group_to_source()
    c.ctx.paint_with_alpha(0.6)
    return c


def switch_button(icon, on):
    color = GREEN if on else GREY

    def draw(c, cx, cy, r):
        icon(c, cx, cy, r)
        if not on:
            cross_out(c, cx, cy, r)
    return lambda: round_button(170, color, draw)


PICTURES["img/img_btn_mon.png"] = switch_button(note_icon, True)
PICTURES["img/img_btn_moff.png"] = switch_button(note_icon, False)
PICTURES["img/img_btn_aon.png"] = switch_button(speaker_icon, True)
PICTURES["img/img_btn_aoff.png"] = switch_button(speaker_icon, False)


@picture("img/img_btn_home.png")
def img_btn_home():
    def house(c, cx, cy, r):
        c.polygon([(cx, cy - r * 0.6), (cx + r * 0.62, cy - r * 0.02), (cx + r * 0.42, cy - r * 0.02),
                   (cx + r * 0.42, cy + r * 0.52), (cx - r * 0.42, cy + r * 0.52),
                   (cx - r * 0.42, cy - r * 0.02), (cx - r * 0.62, cy - r * 0.02)])
        c.fill(WHITE)
        c.rounded(cx - r * 0.13, cy + r * 0.16, r * 0.26, r * 0.36, r * 0.06)
        c.fill(ORANGE)
    return round_button(170, ORANGE, house)


@picture("img/img_btn_resume.png")
def img_btn_resume():
    return wide_button(380, 150, GREEN, "Resume", icon=lambda c, x, y, r: play_triangle(c, x, y, r))


@picture("img/img_btn_cancel.png")
def img_btn_cancel():
    def x_mark(c, cx, cy, r):
        for s in (1, -1):
            c.ctx.move_to(cx - r * 0.42, cy - s * r * 0.42)
            c.ctx.line_to(cx + r * 0.42, cy + s * r * 0.42)
            c.stroke(WHITE, r * 0.22)
    return round_button(120, RED, x_mark, pad=6)


@picture("img/img_btn_review.png")
def img_btn_review():
    def st(c, x, y, r):
        c.star(x, y, r * 1.1)
        c.fill(YELLOW)
    return wide_button(380, 150, ORANGE, "Rate us", icon=st)


@picture("img/img_btn_watchads.png")
def img_btn_watchads():
    return wide_button(420, 150, BLUE, "Watch", icon=lambda c, x, y, r: play_triangle(c, x, y, r))


@picture("img/img_buyhints.png")
def img_buyhints():
    c = wide_button(420, 150, GREEN, "Buy  45", icon=lambda c, x, y, r: coin(c, x, y, r * 1.1))
    return c


def level_cell(locked):
    c = Canvas(170, 200)
    top, bottom = ((0.80, 0.78, 0.75), (0.62, 0.60, 0.57)) if locked else (lighter(ORANGE, 0.4),
                                                                          ORANGE)
    c.panel(8, 8, 154, 178, 34, top, bottom, border=darker(bottom, 0.35), bw=5)
    return c


PICTURES["img/img_level_unlock.png"] = lambda: level_cell(False)
PICTURES["img/img_level_lock.png"] = lambda: level_cell(True)


# The badges of the level grid sit at (x + 40, 90) under a number centred at
# (x, 130): each is drawn on the cell's lower right corner, below the
# digits' foot.
def grid_badge(draw):
    c = Canvas(96, 124)
    draw(c, 66, 94)
    return c


@picture("img/img_level_pass.png")
def img_level_pass():
    def draw(c, x, y):
        c.ball(x, y, 24, GREEN, border=darker(GREEN, 0.3), bw=3, shadow=False)
        c.ctx.move_to(x - 11, y + 1)
        c.ctx.line_to(x - 3, y + 9)
        c.ctx.line_to(x + 12, y - 9)
        c.stroke(WHITE, 6)
    return grid_badge(draw)


@picture("img/img_lock_ic.png")
def img_lock_ic():
    return grid_badge(lambda c, x, y: lock_shape(c, x, y - 2, 40, body=(0.55, 0.53, 0.50)))


@picture("img/paper.png")
def img_paper():
    # A round button like the others, with the note on it.
    def sheet(c, cx, cy, r):
        c.ctx.save()
        c.ctx.translate(cx, cy)
        c.ctx.rotate(-0.12)
        c.panel(-r * 0.42, -r * 0.55, r * 0.84, r * 1.1, r * 0.1, WHITE, (0.97, 0.94, 0.84),
                border=darker(HONEY, 0.45), bw=3, shadow=False, gloss=False)
        for k in range(4):
            c.ctx.move_to(-r * 0.26, -r * 0.3 + k * r * 0.2)
            c.ctx.line_to(r * (0.26 - (k == 3) * 0.22), -r * 0.3 + k * r * 0.2)
            c.stroke(lighter(BROWN, 0.2), max(2, r * 0.06))
        c.ctx.restore()
    return round_button(130, HONEY, sheet, pad=6)


@picture("img/hint_paper.png")
def img_hint_paper():
    # Centred at (540, 1280), at scale 1 (level 30) or 0.8: the sheet starts
    # 104 pixels down, so that even at scale 1 it ends below the header
    # (design y 1566). What levels put on it lies between its own y 130 and
    # 650, counted from its bottom.
    c = Canvas(1000, 780)
    top, bottom = 104, 756
    c.panel(30, top, 940, bottom - top, 24, (1, 0.99, 0.94), (0.98, 0.94, 0.83), border=TAN,
            bw=6, gloss=False)
    for k in range(1, 8):
        y = top + k * 80
        c.ctx.move_to(90, y)
        c.ctx.line_to(910, y)
        c.stroke(SKY, 3, alpha=0.7)
    c.ctx.move_to(150, top + 16)
    c.ctx.line_to(150, bottom - 16)
    c.stroke(RED, 3, alpha=0.5)
    c.ctx.rectangle(420, top - 18, 160, 44)
    c.fill(lighter(HONEY, 0.3), 0.8)
    return c


def gift_frame(n):
    # The box stays in the picture's upper part: the countdown label sits
    # 40 units below the centre.
    def draw():
        c = Canvas(140, 140)
        tilt = [0, -0.12, 0.12, -0.08, 0.08, 0, 0, 0][n]
        lid = [0, 0, 0, 3, 3, 6, 8, 4][n]
        # 28 left of the middle: over the countdown, which is laid out from
        # the left so that it ends clear of the screen's edge
        gift_box(c, 42, 42, 74, tilt=tilt, lid=lid, sparkle=0 if n == 0 else 1 + n % 3)
        return c
    return draw


for _n in range(8):
    PICTURES["img/img_gift%d.png" % _n] = gift_frame(_n)


# --- header bar ------------------------------------------------------------

@picture("header/bh_bgcoins.png")
def bh_bgcoins():
    # From 168 units left of the centre to 142 right: the count, which
    # starts 140 left of it, has room before it, and the coin icon (200
    # left) and the add button (200 right) stay clear of the ends.
    c = Canvas(420, 100)
    c.rounded(42, 8, 310, 84, 42)
    c.fill(DARK, 0.35)
    c.rounded(45, 11, 304, 78, 39)
    c.fill(CREAM, 0.95)
    return c


@picture("header/bh_ic_coins.png")
def bh_ic_coins():
    # A little left of the picture's centre, clear of the bar's end.
    c = Canvas(96, 96)
    coin(c, 36, 48, 36)
    return c


def plus_icon(c, cx, cy, r):
    c.ctx.move_to(cx - r * 0.5, cy)
    c.ctx.line_to(cx + r * 0.5, cy)
    c.ctx.move_to(cx, cy - r * 0.5)
    c.ctx.line_to(cx, cy + r * 0.5)
    c.stroke(WHITE, r * 0.24)


@picture("header/bh_add_coins.png")
def bh_add_coins():
    return round_button(100, GREEN, plus_icon, pad=4)


@picture("header/bh_pause.png")
def bh_pause():
    def bars(c, cx, cy, r):
        for dx in (-0.25, 0.25):
            c.rounded(cx + dx * r - r * 0.12, cy - r * 0.45, r * 0.24, r * 0.9, r * 0.08)
            c.fill(WHITE)
    return round_button(140, ORANGE, bars)


def hint_bulb(c, cx, cy, r):
    c.circle_path(cx, cy - r * 0.15, r * 0.42)
    c.fill(YELLOW)
    c.rounded(cx - r * 0.2, cy + r * 0.2, r * 0.4, r * 0.3, r * 0.06)
    c.fill(WHITE)
    c.ctx.move_to(cx - r * 0.12, cy + r * 0.6)
    c.ctx.line_to(cx + r * 0.12, cy + r * 0.6)
    c.stroke(WHITE, r * 0.1)


@picture("header/bh_hint.png")
def bh_hint():
    return round_button(140, BLUE, hint_bulb)


@picture("header/bh_freecoins.png")
def bh_freecoins():
    def icon(c, cx, cy, r):
        coin(c, cx - r * 0.15, cy + r * 0.1, r * 0.5)
        c.circle_path(cx + r * 0.38, cy - r * 0.38, r * 0.3)
        c.fill(RED)
        play_triangle(c, cx + r * 0.4, cy - r * 0.38, r * 0.3)
    # Smaller than its picture, so it ends above the loose pieces that
    # some levels lay out just below the header.
    return round_button(140, LEAF, icon, pad=26)


# --- home screen ---------------------------------------------------------

@picture("menu/menu_bg.jpg")
def menu_bg():
    c = Canvas(720, 1200)
    c.ctx.rectangle(0, 0, 720, 1200)
    c.fill_vgrad(0, 1200, (0.62, 0.84, 0.94), (0.99, 0.88, 0.66))
    # soft hills
    for k, (col, base) in enumerate([(lighter(GREEN, 0.45), 900), (lighter(GREEN, 0.25), 980),
                                     (GREEN, 1060)]):
        c.ctx.move_to(0, 1200)
        for x in range(0, 721, 20):
            c.ctx.line_to(x, base + 40 * math.sin(x / 110.0 + k * 1.7))
        c.ctx.line_to(720, 1200)
        c.ctx.close_path()
        c.fill(col)
    # Floating shapes of the puzzles between the title and the play button
    # (the picture is drawn at scale 2: these are half their size on screen).
    for (x, y, r, col) in [(150, 500, 22, GREEN), (560, 480, 18, ORANGE), (450, 665, 15, BLUE)]:
        c.ball(x, y, r, col, border=darker(col, 0.3), bw=2)
    for (x, y, txt, col, sz) in [(245, 640, "7", BROWN, 52), (590, 610, "A", RED, 46),
                                 (360, 520, "?", DARK, 58)]:
        c.panel(x - sz * 0.45, y - sz * 0.55, sz * 0.9, sz * 1.1, sz * 0.18, WHITE, CREAM,
                border=TAN, bw=2)
        c.text(txt, x, y, sz * 0.7, col)
    c.star(130, 650, 18)
    c.fill(YELLOW)
    c.star(505, 560, 14)
    c.fill(YELLOW)
    for (x, y, s) in [(120, 160, 1.0), (520, 240, 0.8), (330, 90, 0.6)]:
        for dx, dy, r in [(0, 0, 40), (40, 10, 32), (-40, 12, 30), (10, 22, 34)]:
            c.circle_path(x + dx * s, y + dy * s, r * s)
            c.fill(WHITE, 0.85)
    return c


@picture("menu/menu_title.png")
def menu_title():
    c = Canvas(920, 380)
    c.panel(40, 40, 840, 300, 120, lighter(ORANGE, 0.35), ORANGE, border=BROWN, bw=10)
    c.text("Brainvale", 460, 175, 150, WHITE, outline=BROWN, ow=8)
    c.text("puzzle brain teasers", 460, 288, 44, DARK, bold=True)
    return c


@picture("menu/menu_play.png")
def menu_play():
    return wide_button(440, 200, GREEN, "PLAY", size=84,
                       icon=lambda c, x, y, r: play_triangle(c, x + 8, y, r * 1.1))


@picture("menu/menu_setting.png")
def menu_setting():
    def gear(c, cx, cy, r):
        n = 8
        pts = []
        for k in range(n * 2):
            a = math.pi * k / n
            rr = r * (0.62 if k % 2 == 0 else 0.48)
            for da in (-0.18, 0.18):
                pts.append((cx + rr * math.cos(a + da), cy + rr * math.sin(a + da)))
        c.polygon(pts)
        c.fill(WHITE)
        c.circle_path(cx, cy, r * 0.2)
        c.fill(BROWN)
    return round_button(140, BROWN, gear)


# --- level complete screen ---------------------------------------------------

# The box sprite stands at (472, 800), scale 1.7: a 400 x 400 picture
# covers x 132..812, y 460..1140. The box is drawn 40 pixels right of the
# picture's centre, under the rays and coins at x 540, and its bottom stays
# above the home and next buttons (y 515..685).
BOX_CX, BOX_BASE = 240, 250


def reward_box(tilt, open_):
    def draw():
        c = Canvas(400, 400)
        ctx = c.ctx
        c.shadow(lambda k: (k.ctx.save(), k.ctx.translate(BOX_CX, BOX_BASE + 4),
                            k.ctx.scale(120, 14), k.circle_path(0, 0, 1), k.ctx.restore()),
                 blur=6, dy=0, alpha=0.45)
        ctx.save()
        ctx.translate(BOX_CX, BOX_BASE)
        ctx.rotate(tilt)
        if open_:
            # light from inside, behind the box and its lid
            import cairo
            g = cairo.RadialGradient(0, -150, 10, 0, -150, 125)
            g.add_color_stop_rgba(0, 1, 0.95, 0.6, 0.9)
            g.add_color_stop_rgba(1, 1, 0.85, 0.3, 0.0)
            c.circle_path(0, -150, 125)
            ctx.set_source(g)
            ctx.fill()
        c.panel(-110, -140, 220, 136, 18, lighter(BROWN, 0.35), BROWN, border=DARK, bw=6,
                shadow=False)
        ctx.rectangle(-22, -140, 44, 136)
        c.fill(HONEY)
        if open_:
            # The box's dark inside, and the lid popped open on its hinge
            # at the back left, wholly within the picture.
            c.rounded(-100, -136, 200, 22, 8)
            c.fill(darker(BROWN, 0.55))
            ctx.save()
            ctx.translate(-118, -140)
            ctx.rotate(-0.3)
            c.panel(0, -40, 230, 40, 12, lighter(BROWN, 0.45), BROWN, border=DARK, bw=6,
                    shadow=False)
            ctx.rectangle(93, -40, 44, 40)
            c.fill(HONEY)
            ctx.restore()
            for k, (x, y) in enumerate([(40, -166), (92, -196), (132, -160)]):
                c.star(x, y, 20 - 4 * (k % 2), inner=0.4)
                c.fill(YELLOW)
        else:
            c.panel(-122, -184, 244, 48, 14, lighter(BROWN, 0.45), BROWN, border=DARK, bw=6,
                    shadow=False)
            ctx.rectangle(-22, -184, 44, 48)
            c.fill(HONEY)
        ctx.restore()
        return c
    return draw


PICTURES["end/end_box0.png"] = reward_box(0.0, False)
PICTURES["end/end_box1.png"] = reward_box(-0.10, False)
PICTURES["end/end_box2.png"] = reward_box(0.10, False)
PICTURES["end/end_box3.png"] = reward_box(0.0, True)


@picture("end/end_bg.png")
def end_bg():
    # The screen's own backdrop, drawn at scale 2 (1440 x 2400 units): a
    # deep stage that the gold rays and the buttons stand out on.
    import cairo
    c = Canvas(720, 1200)
    g = cairo.RadialGradient(360, 480, 40, 360, 520, 760)
    g.add_color_stop_rgb(0, 0.30, 0.42, 0.72)
    g.add_color_stop_rgb(0.55, 0.17, 0.23, 0.48)
    g.add_color_stop_rgb(1, 0.09, 0.11, 0.27)
    c.ctx.rectangle(0, 0, 720, 1200)
    c.ctx.set_source(g)
    c.ctx.fill()
    # confetti, from a fixed list so every run draws the same
    cols = [YELLOW, ORANGE, GREEN, SKY, RED, HONEY, PURPLE]
    for k in range(70):
        x = (k * 137) % 720
        y = (k * 263 + (k * k * 11) % 97) % 1200
        a = k * 0.9
        ctx = c.ctx
        ctx.save()
        ctx.translate(x, y)
        ctx.rotate(a)
        c.rounded(-7, -3, 14, 6, 2)
        ctx.restore()
        c.fill(cols[k % len(cols)], 0.55)
    return c


@picture("end/end_light.png")
def end_light():
    import cairo
    c = Canvas(760, 760)
    for k in range(12):
        a0 = 2 * math.pi * k / 12
        c.polygon([(380, 380), (380 + 380 * math.cos(a0 - 0.12), 380 + 380 * math.sin(a0 - 0.12)),
                   (380 + 380 * math.cos(a0 + 0.12), 380 + 380 * math.sin(a0 + 0.12))])
        g = cairo.RadialGradient(380, 380, 20, 380, 380, 380)
        g.add_color_stop_rgba(0, 1.0, 0.88, 0.40, 0.85)
        g.add_color_stop_rgba(1, 1.0, 0.72, 0.15, 0.0)
        c.ctx.set_source(g)
        c.ctx.fill()
    return c


@picture("end/end_spotslight.png")
def end_spotslight():
    import cairo
    c = Canvas(520, 520)
    g = cairo.RadialGradient(260, 260, 10, 260, 260, 260)
    g.add_color_stop_rgba(0, 1, 0.95, 0.70, 0.9)
    g.add_color_stop_rgba(1, 1, 0.80, 0.35, 0.0)
    c.ctx.set_source(g)
    c.ctx.paint()
    return c


@picture("end/end_finale.png")
def end_finale():
    # The ribbon under "Every puzzle solved!" after the last level, with
    # folded tails at both ends.
    c = Canvas(980, 170)
    for side in (0, 1):
        x = 40 if side == 0 else 940
        d = 1 if side == 0 else -1
        c.polygon([(x - d * 40, 40), (x + d * 90, 40), (x + d * 90, 150), (x - d * 40, 150),
                   (x - d * 10, 95)])
        c.fill(darker(ORANGE, 0.3))
    c.panel(90, 14, 800, 120, 26, lighter(HONEY, 0.2), ORANGE, border=darker(ORANGE, 0.4), bw=5)
    return c


@picture("img/img_coin_fly.png")
def img_coin_fly():
    c = Canvas(64, 64)
    coin(c, 32, 32, 28)
    return c


@picture("end/end_coinreward.png")
def end_coinreward():
    c = Canvas(280, 260)
    for (x, y, r) in [(90, 170, 62), (190, 170, 62), (140, 110, 70)]:
        coin(c, x, y, r)
    return c


for _i, _word in enumerate(["Great!", "Well done!", "Brilliant!"]):
    def _banner(word=_word, col=[GREEN, ORANGE, BLUE][_i]):
        c = Canvas(760, 240)
        c.panel(20, 30, 720, 170, 85, lighter(col, 0.35), col, border=darker(col, 0.4), bw=8)
        c.text(word, 380, 110, 96, WHITE, outline=darker(col, 0.5), ow=6)
        return c
    PICTURES["end/end_e%d.png" % _i] = _banner


@picture("end/end_btn_home.png")
def end_btn_home():
    return wide_button(280, 170, ORANGE, "Home", size=56)


@picture("end/end_btn_next.png")
def end_btn_next():
    return wide_button(280, 170, GREEN, "Next", size=56)


# --- shop -------------------------------------------------------------------

@picture("shop/shop_popup.png")
def shop_popup():
    c = Canvas(1020, 1640)
    c.panel(10, 10, 1000, 1610, 70, CREAM, SAND, border=BROWN, bw=10, gloss=False)
    c.rounded(290, 50, 440, 130, 65)
    c.fill(lighter(ORANGE, 0.4))
    return c


def shop_tab(col):
    def draw():
        c = Canvas(920, 196)
        # The amounts on the rows are drawn in the labels' default white.
        c.panel(10, 8, 900, 172, 46, lighter(col, 0.25), col, border=darker(col, 0.35), bw=5)
        return c
    return draw


PICTURES["shop/shop_tab1.png"] = shop_tab(darker(GREEN, 0.25))
PICTURES["shop/shop_tab2.png"] = shop_tab(darker(ORANGE, 0.3))


def plate(col):
    def draw():
        c = Canvas(270, 116)
        c.panel(6, 6, 258, 98, 40, lighter(col, 0.5), col, border=darker(col, 0.35), bw=4)
        return c
    return draw


PICTURES["shop/shop_bg_buy0.png"] = plate(GREEN)
PICTURES["shop/shop_bg_buy1.png"] = plate(ORANGE)


@picture("shop/shop_icfree.png")
def shop_icfree():
    c = Canvas(110, 60)
    c.panel(4, 4, 102, 50, 14, lighter(RED, 0.3), RED, bw=3, shadow=False)
    c.text("FREE", 55, 29, 28, WHITE)
    return c


@picture("shop/shop_p_free.png")
def shop_p_free():
    c = Canvas(140, 140)
    coin(c, 70, 74, 56)
    return c


for _i, _n in enumerate([3, 5, 7, 10]):
    def _pile(n=_n):
        c = Canvas(160, 150)
        pos = [(50, 110), (110, 110), (80, 80), (30, 75), (130, 75), (55, 50), (105, 50), (80, 28),
               (20, 40), (140, 40)]
        for (x, y) in sorted(pos[:n], key=lambda p: p[1]):
            coin(c, x, y, 24)
        return c
    PICTURES["shop/shop_p%d.png" % _i] = _pile


@picture("shop/shop_video_ic.png")
def shop_video_ic():
    c = Canvas(90, 64)
    c.panel(4, 8, 60, 46, 10, lighter(BLUE, 0.3), BLUE, bw=3, shadow=False)
    c.polygon([(64, 31), (86, 16), (86, 46)])
    c.fill(BLUE)
    play_triangle(c, 34, 31, 14)
    return c


# --- rate dialog -------------------------------------------------------------

def rate_star(filled):
    def draw():
        c = Canvas(160, 160)
        c.shadow(lambda k: k.star(80, 82, 70), blur=5, dy=4)
        c.star(80, 80, 70)
        if filled:
            c.fill_radial(80, 80, 70, lighter(YELLOW, 0.5), ORANGE)
        else:
            c.fill((0.93, 0.90, 0.84))
        c.star(80, 80, 70)
        c.stroke(darker(ORANGE, 0.3) if filled else GREY, 5)
        return c
    return draw


PICTURES["rate/rate_star0.png"] = rate_star(False)
PICTURES["rate/rate_star1.png"] = rate_star(True)


@picture("rate/rate_btn_cancel.png")
def rate_btn_cancel():
    return wide_button(380, 150, GREY, "Close")


_unused = (BLACK, SKY)


@picture("img/img_star.png")
def img_star():
    # The stars that burst from a solved level.
    c = Canvas(84, 84)
    c.shadow(lambda k: k.star(42, 43, 36, inner=0.46), blur=3, dy=2, alpha=0.3)
    c.star(42, 42, 36, inner=0.46)
    c.fill_radial(42, 42, 36, lighter(YELLOW, 0.6), ORANGE, preserve=True)
    c.stroke(darker(ORANGE, 0.3), 3)
    return c
