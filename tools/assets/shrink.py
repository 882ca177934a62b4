"""Makes a PNG small: a palette of at most 256 colours (pngquant) where the
picture cannot be told from the original, then lossless recompression
(optipng's reductions, zopflipng's deflate). Deterministic: the same picture
gives the same bytes."""

import io
import os
import subprocess
import tempfile

from PIL import Image, ImageChops

# A palette version is taken only when, composited over black and over
# white, 99.9 % of its pixels are within LOSSY_P999 levels of the original in
# every channel and the mean difference stays under LOSSY_MEAN. Smooth
# gradients (shaded balls, glows) fail and stay true colour: banding there
# is what one would see.
LOSSY_P999 = 6
LOSSY_MEAN = 0.5

TOOLS = ("pngquant", "optipng", "zopflipng")


def difference(a, b):
    """(99.9th percentile, mean) of the largest channel difference per
    pixel, the worse of the two backgrounds."""
    worst = (0, 0.0)
    for bg in ((0, 0, 0, 255), (255, 255, 255, 255)):
        base = Image.new("RGBA", a.size, bg)
        ca = Image.alpha_composite(base, a).convert("RGB")
        cb = Image.alpha_composite(base, b).convert("RGB")
        r, g, bl = ImageChops.difference(ca, cb).split()
        hist = ImageChops.lighter(ImageChops.lighter(r, g), bl).histogram()
        n = sum(hist)
        mean = sum(i * c for i, c in enumerate(hist)) / n
        seen, p999 = 0, 0
        for i, c in enumerate(hist):
            seen += c
            if seen >= n * 0.999:
                p999 = i
                break
        worst = (max(worst[0], p999), max(worst[1], mean))
    return worst


def palette(png, original):
    """The palette version of `png` when it passes, else None."""
    run = subprocess.run(["pngquant", "--speed", "1", "--strip", "--nofs", "-", "--output", "-"],
                         input=png, capture_output=True)
    if run.returncode != 0 or not run.stdout:  # 99: the quality could not be met
        return None
    p999, mean = difference(original, Image.open(io.BytesIO(run.stdout)).convert("RGBA"))
    return run.stdout if p999 <= LOSSY_P999 and mean <= LOSSY_MEAN else None


def recompress(png):
    """The same pixels in fewer bytes."""
    with tempfile.TemporaryDirectory() as tmp:
        src, opt, out = (os.path.join(tmp, n) for n in ("a.png", "b.png", "c.png"))
        with open(src, "wb") as f:
            f.write(png)
        subprocess.run(["optipng", "-quiet", "-o2", "-strip", "all", "-out", opt, src], check=True)
        subprocess.run(["zopflipng", "-y", opt, out], check=True,
                       stdout=subprocess.DEVNULL)
        best = png
        for path in (opt, out):
            with open(path, "rb") as f:
                data = f.read()
            if len(data) < len(best):
                best = data
        return best


def shrink(png, lossy=True):
    """`png` (bytes) made as small as it can be without a visible change."""
    original = Image.open(io.BytesIO(png)).convert("RGBA")
    if lossy:
        png = palette(png, original) or png
    return recompress(png)


def shrink_job(job):
    """For a process pool: (name, png bytes) -> (name, bytes)."""
    name, png = job
    return name, shrink(png)
