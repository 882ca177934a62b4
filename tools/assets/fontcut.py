"""The game's font: the glyphs of printable ASCII, all the game and its web
page write, out of the source font's 859 (135 KB to 27 KB; before the web
game's first frame the font is a tenth of all that comes).

Outlines, hinting and metrics stay as they are, so text draws the same
pixels. A font cut down is a modified version under its licence (OFL), which
keeps the Reserved Font Name for the original: the copy is renamed.
"""

from fontTools import subset
from fontTools.ttLib import TTFont

CHARS = range(0x20, 0x7F)
FAMILY = "Brainvale Round"
RESERVED = "Comfortaa"


def make(src, dst):
    options = subset.Options()
    options.layout_features = ["*"]  # the page's text keeps its kerning
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.glyph_names = False
    # The same bytes from the same source: no time stamp of today.
    font = TTFont(src, recalcTimestamp=False)
    sub = subset.Subsetter(options)
    sub.populate(unicodes=CHARS)
    sub.subset(font)
    rename(font)
    font.save(dst, reorderTables=True)


def rename(font):
    names = font["name"]
    style = names.getDebugName(2) or "Regular"
    fixed = {
        1: FAMILY,
        3: "%s-%s subset" % (FAMILY.replace(" ", ""), style),
        4: "%s %s" % (FAMILY, style),
        6: "%s-%s" % (FAMILY.replace(" ", ""), style),
        16: FAMILY,
    }
    for rec in names.names:
        if rec.nameID in fixed:
            rec.string = fixed[rec.nameID]
    # Only the copyright and licence lines may still name the original.
    for rec in names.names:
        if rec.nameID not in (0, 13) and RESERVED in rec.toUnicode():
            raise SystemExit("font: name %d still says %s" % (rec.nameID, RESERVED))
