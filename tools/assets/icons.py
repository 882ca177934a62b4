"""The web build's icons (web/icons/): the home screen's sky and hills with
the hint bulb of the header bar, which is also the desktop window's icon.
"icon-N" has rounded corners; "icon-maskable-512" fills its square and keeps
the bulb inside the circle a launcher may cut it to."""

import math

from draw import BLUE, GREEN, Canvas, lighter
from meta import hint_bulb, round_button


def backdrop(size, corner):
    c = Canvas(size, size)
    s = size / 512.0
    c.rounded(0, 0, size, size, corner * size)
    c.ctx.save()
    c.ctx.clip()
    c.ctx.rectangle(0, 0, size, size)
    c.fill_vgrad(0, size, (0.62, 0.84, 0.94), (0.99, 0.88, 0.66))
    for k, (col, base) in enumerate([(lighter(GREEN, 0.45), 360), (lighter(GREEN, 0.25), 410),
                                     (GREEN, 460)]):
        c.ctx.move_to(0, size)
        for x in range(0, 513, 8):
            c.ctx.line_to(x * s, (base + 22 * math.sin(x / 70.0 + k * 1.7)) * s)
        c.ctx.line_to(size, size)
        c.ctx.close_path()
        c.fill(col)
    c.ctx.restore()
    return c


def icon(size, maskable=False):
    c = backdrop(size, 0 if maskable else 0.22)
    # The bulb's button, drawn at its size here rather than scaled up.
    button = round_button(int(size * (0.52 if maskable else 0.64)), BLUE, hint_bulb,
                          pad=max(2, size // 64))
    img = c.image()
    b = button.image()
    img.alpha_composite(b, ((size - b.width) // 2, (size - b.height) // 2 - size // 24))
    return img


ICONS = {
    "icon-32.png": lambda: icon(32),  # the tab's: small, as it comes while the game loads
    "icon-180.png": lambda: icon(180),
    "icon-192.png": lambda: icon(192),
    "icon-512.png": lambda: icon(512),
    "icon-maskable-512.png": lambda: icon(512, maskable=True),
}
