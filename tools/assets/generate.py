#!/usr/bin/python3
"""Makes every picture, the font and the sounds of the game under assets/.

    tools/assets/generate.py [--out assets] [--sheet build/contact_sheet.png]
                             [--only PREFIX] [--no-sounds]

The contact sheet (every picture with its name and size, on one PNG) goes
into the build folder for review; the web build's icons into web/icons.

Every PNG is made as small as it can be without a visible change
(shrink.py: pngquant where nobody can tell, then optipng and zopflipng), in
a pool of processes.

Deterministic and offline. Needs Debian's python3-cairo, python3-pil,
python3-fonttools, fonts-comfortaa, lame, pngquant, optipng and zopfli
(tools/assets/generate installs them).
"""

import argparse
import io
import multiprocessing
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from PIL import Image, ImageDraw, ImageFont  # noqa: E402

import fontcut  # noqa: E402
import icons  # noqa: E402
import levels  # noqa: E402,F401  (fills PICTURES)
import meta  # noqa: E402,F401  (fills PICTURES)
import shrink  # noqa: E402
import sounds  # noqa: E402
from draw import PICTURES  # noqa: E402

FONT_SRC = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"
FONT_LICENCE = "/usr/share/doc/fonts-comfortaa/copyright"


def encode(img, name):
    buf = io.BytesIO()
    if name.endswith(".jpg"):
        img.convert("RGB").save(buf, "JPEG", quality=90, optimize=True)
    else:
        img.save(buf, "PNG")
    return buf.getvalue()


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def contact_sheet(items, path):
    cell, label = 220, 28
    cols = 10
    rows = (len(items) + cols - 1) // cols
    sheet = Image.new("RGBA", (cols * cell, rows * (cell + label)), (60, 60, 60, 255))
    draw = ImageDraw.Draw(sheet)
    try:
        font = ImageFont.truetype(FONT_SRC, 14)
    except OSError:
        font = ImageFont.load_default()
    for k, (name, img) in enumerate(items):
        x, y = (k % cols) * cell, (k // cols) * (cell + label)
        # checkerboard shows transparency
        for cy in range(0, cell, 20):
            for cx in range(0, cell, 20):
                shade = 200 if (cx + cy) // 20 % 2 else 170
                draw.rectangle([x + cx, y + cy, x + cx + 19, y + cy + 19], fill=(shade,) * 3 + (255,))
        thumb = img.copy()
        thumb.thumbnail((cell - 8, cell - 8))
        sheet.alpha_composite(thumb, (x + (cell - thumb.width) // 2, y + (cell - thumb.height) // 2))
        draw.text((x + 4, y + cell + 4), "%s %dx%d" % (name, img.width, img.height), font=font,
                  fill=(255, 255, 255, 255))
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    sheet.save(path, "PNG")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(HERE, "..", "..", "assets"))
    ap.add_argument("--sheet", default=os.path.join(HERE, "..", "..", "build", "contact_sheet.png"),
                    help="where the contact sheet of every picture goes ('' for none)")
    ap.add_argument("--icons", default=os.path.join(HERE, "..", "..", "web", "icons"),
                    help="where the web build's icons go")
    ap.add_argument("--only", default="")
    ap.add_argument("--no-sounds", action="store_true")
    args = ap.parse_args()
    out = os.path.abspath(args.out)

    missing = [t for t in shrink.TOOLS if not shutil.which(t)]
    if missing:
        sys.exit("generate: %s missing (Debian's pngquant, optipng, zopfli; tools/assets/generate "
                 "installs them)" % ", ".join(missing))
    made = {}
    # Drawing stays in this process (some pictures share what an earlier
    # one computed); the PNGs are shrunk in the pool as they come.
    with multiprocessing.Pool(min(8, os.cpu_count() or 1)) as pool:
        jobs = []
        for name in sorted(PICTURES):
            if args.only and not name.startswith(args.only):
                continue
            result = PICTURES[name]()
            img = result.image() if hasattr(result, "image") else result
            data = encode(img, name)
            if name.endswith(".png"):
                jobs.append(pool.apply_async(shrink.shrink_job, ((name, data),)))
            else:
                write(os.path.join(out, name), data)
                made[name] = img
        icon_jobs = []
        if not args.only:
            for name in sorted(icons.ICONS):
                data = encode(icons.ICONS[name](), name)
                icon_jobs.append(pool.apply_async(shrink.shrink_job, ((name, data),)))
        for job in jobs:
            name, data = job.get()
            write(os.path.join(out, name), data)
            made[name] = Image.open(io.BytesIO(data)).convert("RGBA")  # the sheet shows what ships
        for job in icon_jobs:
            name, data = job.get()
            write(os.path.join(os.path.abspath(args.icons), name), data)

    if not args.only:
        os.makedirs(os.path.join(out, "fonts"), exist_ok=True)
        fontcut.make(FONT_SRC, os.path.join(out, "fonts", "fonts_games.TTF"))
        shutil.copyfile(FONT_LICENCE, os.path.join(out, "fonts", "LICENSE-fonts_games.txt"))
        if not args.no_sounds:
            sounds.make_all(os.path.join(out, "raw"))
    if args.sheet:
        contact_sheet(sorted(made.items()), args.sheet)
    print("%d pictures written to %s" % (len(made), out))


if __name__ == "__main__":
    main()
