"""Level 21's cut: the 672 x 672 board split into seven pieces that fill it
exactly when each lies on its target, chosen so that at their start
positions the pieces lie wholly on the screen, clear of every button and
label of the header, none higher than the foot of the level label, apart
from one another, and as much as may be inside their own grab square and
out of the grab squares of lower-numbered pieces (a touch there would
take that piece).

The start positions leave no room for pieces that all stay under the
header's lowest element: at both edges of the board the pieces that start
above it cannot reach down to the ones that start below it without one
leaving the screen. So a top piece may rise beside the free-coins button
or the gift box, never over or under them.

The board is a grid of cells and the search gives every cell to a piece
by simulated annealing from a fixed seed, first on 24-unit cells, then on
12-unit ones: deterministic, about a minute.
"""

import random

BOARD = (204, 484, 672)
TARGETS = [(332, 1068), (368, 1032), (700, 852), (696, 984), (700, 612), (452, 696), (360, 692)]
STARTS = [(110, 314), (305, 297), (488, 344), (668, 239), (299, 1562), (653, 1544), (878, 1526)]
TOP = (4, 5, 6)  # the pieces that start above the board, under the header
SCREEN_W = 1080
MARGIN = 1  # from the screen's edges
GAP = 2  # between two pieces at the start
GRAB = 160  # half the side of the square a touch grabs a piece in

# The header's lowest buttons and labels by columns of the screen: the
# free-coins button and the gift box with its countdown end at 1581, the
# level label at 1690 (and nothing of the header comes lower elsewhere).
HEADER_PARTS = [(52, 148, 1592), (460, 616, 1702), (900, 1052, 1581)]
HEADER_TOP = 1702  # and no piece above the level label's foot


def header_limit(x0, x1):
    """How high a piece spanning x0..x1 may reach at its start."""
    low = HEADER_TOP
    for a, b, y in HEADER_PARTS:
        if x0 < b and a < x1:
            low = min(low, y)
    return low - 4


OWN = 6.0  # weight of a cell lying outside its own grab square
CELL = 24
ROW_SHIFT = 0
COL_SHIFT = 12


def _lines(size, shift, cell):
    out = [0]
    v = shift or cell
    while v < size:
        out.append(v)
        v += cell
    out.append(size)
    return out


def _overlap(a, b):
    return max(0.0, min(a[2], b[2]) - max(a[0], b[0])) * max(0.0, min(a[3], b[3]) - max(a[1], b[1]))


class Cut:
    def __init__(self, cell=CELL, col_shift=COL_SHIFT, row_shift=ROW_SHIFT):
        x0, y0, s = BOARD
        self.cols = _lines(s, col_shift, cell)
        self.rows = _lines(s, row_shift, cell)
        self.cells = []  # board rectangles (x0, y0, x1, y1), design units
        for r in range(len(self.rows) - 1):
            for c in range(len(self.cols) - 1):
                self.cells.append((x0 + self.cols[c], y0 + self.rows[r], x0 + self.cols[c + 1],
                                   y0 + self.rows[r + 1]))
        self.nc = len(self.cols) - 1
        self.nr = len(self.rows) - 1
        self.shift = [(sx - tx, sy - ty) for (sx, sy), (tx, ty) in zip(STARTS, TARGETS)]
        self.grab = [(sx - GRAB, sy - GRAB, sx + GRAB, sy + GRAB) for sx, sy in STARTS]
        n = len(self.cells)
        # What each cell costs in each piece, on its own: off the screen or
        # into the header (forbidden), over the board at the start, lying in
        # a lower-numbered piece's grab square (a touch there grabs that
        # piece instead), outside its own grab square.
        self.unary = [[self._unary(k, i) for i in range(7)] for k in range(n)]

    def start_rect(self, k, i):
        x0, y0, x1, y1 = self.cells[k]
        dx, dy = self.shift[i]
        return (x0 + dx, y0 + dy, x1 + dx, y1 + dy)

    def _unary(self, k, i):
        r = self.start_rect(k, i)
        area = (r[2] - r[0]) * (r[3] - r[1])
        cost = 0.0
        if r[0] < MARGIN or r[2] > SCREEN_W - MARGIN or r[1] < MARGIN:
            return None
        if i in TOP and r[3] > header_limit(r[0], r[2]):
            return None
        bx, by, bs = BOARD
        # Lying on the board at the start looks as if already placed.
        cost += 3.0 * _overlap(r, (bx - GAP, by - GAP, bx + bs + GAP, by + bs + GAP)) / area
        for j in range(i):
            cost += 6.0 * _overlap(r, self.grab[j]) / area
        cost += OWN * (1.0 - _overlap(r, self.grab[i]) / area)
        return cost

    def neighbours(self, k):
        r, c = divmod(k, self.nc)
        if c > 0:
            yield k - 1
        if c < self.nc - 1:
            yield k + 1
        if r > 0:
            yield k - self.nc
        if r < self.nr - 1:
            yield k + self.nc

    def cell_of(self, p):
        for k, (x0, y0, x1, y1) in enumerate(self.cells):
            if x0 <= p[0] < x1 and y0 <= p[1] < y1:
                return k
        raise ValueError(p)


def _clash(cut, k, i, m, j):
    a = cut.start_rect(k, i)
    b = cut.start_rect(m, j)
    g = GAP
    return a[0] < b[2] + g and b[0] < a[2] + g and a[1] < b[3] + g and b[1] < a[3] + g


W_SMOOTH = 1.0
FINE_SMOOTH = 6.0  # straighter borders on the finer grid


def search(seed=31, steps=2000000, cut=None, start=None, temp0=30.0, smooth=None):
    cut = cut or Cut()
    rng = random.Random(seed)
    n = len(cut.cells)
    # Seeds: the allowed cell nearest each target.
    owner = [-1] * n
    for i, t in enumerate(TARGETS):
        best = min((k for k in range(n) if cut.unary[k][i] is not None),
                   key=lambda k: (((cut.cells[k][0] + cut.cells[k][2]) / 2 - t[0]) ** 2 +
                                  ((cut.cells[k][1] + cut.cells[k][3]) / 2 - t[1]) ** 2))
        owner[best] = i
    seeds = {k for k in range(n) if owner[k] >= 0}
    # Grow the seeds outwards, each cell to an allowed neighbour piece.
    frontier = sorted(seeds)
    while frontier:
        rng.shuffle(frontier)
        nxt = []
        for k in frontier:
            for m in cut.neighbours(k):
                if owner[m] < 0 and cut.unary[m][owner[k]] is not None:
                    owner[m] = owner[k]
                    nxt.append(m)
        frontier = nxt
    for k in range(n):  # left over: any allowed piece (fixed up by the search)
        if owner[k] < 0:
            owner[k] = next(i for i in range(7) if cut.unary[k][i] is not None)
    if start is not None:
        # Begin from another cut's pieces (a coarser grid): each cell takes
        # the piece of the point at its middle, where that piece may lie.
        for k, (a, b, c, d) in enumerate(cut.cells):
            i = start((a + c) / 2, (b + d) / 2)
            if cut.unary[k][i] is not None:
                owner[k] = i

    # Precompute, for speed, which (cell, piece) pairs can clash at all:
    # start rectangles bucketed on a coarse grid.
    B = 64
    buckets = {}
    starts = [[cut.start_rect(k, i) for i in range(7)] for k in range(n)]
    for k in range(n):
        for j in range(7):
            if cut.unary[k][j] is None:
                continue
            r = starts[k][j]
            for bx in range(int(r[0] // B), int(r[2] // B) + 1):
                for by in range(int(r[1] // B), int(r[3] // B) + 1):
                    buckets.setdefault((bx, by), []).append((k, j))
    near = [[[] for _ in range(7)] for _ in range(n)]
    for k in range(n):
        for i in range(7):
            if cut.unary[k][i] is None:
                continue
            a0 = starts[k][i]
            found = set()
            for bx in range(int((a0[0] - GAP) // B), int((a0[2] + GAP) // B) + 1):
                for by in range(int((a0[1] - GAP) // B), int((a0[3] + GAP) // B) + 1):
                    for (m, j) in buckets.get((bx, by), ()):
                        if j == i or (m, j) in found:
                            continue
                        b0 = starts[m][j]
                        if a0[0] < b0[2] + GAP and b0[0] < a0[2] + GAP and \
                                a0[1] < b0[3] + GAP and b0[1] < a0[3] + GAP:
                            found.add((m, j))
            near[k][i] = list(found)

    def clash_count(k, i):
        return sum(1 for m, j in near[k][i] if owner[m] == j)

    def boundary(k, i):
        return sum(1 for m in cut.neighbours(k) if owner[m] != i)

    def connected_without(k, i):
        cells = [m for m in range(n) if owner[m] == i and m != k]
        if not cells:
            return False
        seen = {cells[0]}
        stack = [cells[0]]
        while stack:
            a = stack.pop()
            for b in cut.neighbours(a):
                if b != k and b not in seen and owner[b] == i:
                    seen.add(b)
                    stack.append(b)
        return len(seen) == len(cells)

    W_CLASH, W_EDGE, W_SMALL = 100.0, W_SMOOTH if smooth is None else smooth, 2.0
    MIN_AREA = 28000.0  # a piece smaller than this reads as a sliver
    HARD_MIN = 16000.0  # and none may become smaller than this
    area = [0.0] * 7
    for k in range(n):
        x0, y0, x1, y1 = cut.cells[k]
        area[owner[k]] += (x1 - x0) * (y1 - y0)

    def small(a):
        return max(0.0, MIN_AREA - a) / (CELL * CELL)
    temp1 = 0.03
    # cells on a border between pieces: the only ones a move can change
    edge = [k for k in range(n) if any(owner[m] != owner[k] for m in cut.neighbours(k))]
    for step in range(steps):
        t = temp0 * (temp1 / temp0) ** (step / steps)
        if step % 2000 == 0:
            edge = [k for k in range(n)
                    if any(owner[m] != owner[k] for m in cut.neighbours(k))]
        k = edge[rng.randrange(len(edge))]
        i = owner[k]
        cand = {owner[m] for m in cut.neighbours(k)} - {i}
        if not cand:
            continue
        j = rng.choice(sorted(cand))
        if cut.unary[k][j] is None:
            continue
        before = cut.unary[k][i] + W_CLASH * clash_count(k, i) + W_EDGE * boundary(k, i)
        owner[k] = j
        after = cut.unary[k][j] + W_CLASH * clash_count(k, j) + W_EDGE * boundary(k, j)
        delta = after - before
        x0, y0, x1, y1 = cut.cells[k]
        ka = (x1 - x0) * (y1 - y0)
        delta += W_SMALL * (small(area[i] - ka) - small(area[i]) + small(area[j] + ka) -
                            small(area[j]))
        # Neighbours' boundary terms change too.
        for m in cut.neighbours(k):
            om = owner[m]
            if om == i:
                delta += W_EDGE
            elif om == j:
                delta -= W_EDGE
        if area[i] - ka < HARD_MIN:
            owner[k] = i
            continue
        if (delta <= 0 or rng.random() < pow(2.718281828, -delta / t)) and \
                connected_without(k, i):
            area[i] -= ka
            area[j] += ka
            continue
        owner[k] = i
    return cut, owner



def find(seed=31):
    """The cut the level uses: a search on the 24-unit grid, then the same
    search on a 12-unit grid from its result, at a low temperature, to
    settle the last few clashes along the borders."""
    cut, owner = search(seed=seed)

    def piece_at(x, y):
        return owner[cut.cell_of((x, y))]
    fine = Cut(cell=12, col_shift=12, row_shift=0)
    return search(seed=seed, cut=fine, start=piece_at, temp0=1.0, smooth=FINE_SMOOTH)


def report(cut, owner):
    """Numbers that say whether a cut keeps every rule: clashes at the start
    (must be 0) and how much of each piece a lower-numbered piece's grab
    square takes."""
    n = len(cut.cells)
    clashes = 0
    for k in range(n):
        for m in range(k + 1, n):
            if owner[k] != owner[m] and _clash(cut, k, owner[k], m, owner[m]):
                clashes += 1
    stolen = [0.0] * 7
    own = [0.0] * 7
    area = [0.0] * 7
    for k in range(n):
        i = owner[k]
        r = cut.start_rect(k, i)
        a = (r[2] - r[0]) * (r[3] - r[1])
        area[i] += a
        own[i] += _overlap(r, cut.grab[i])
        for j in range(i):
            if _overlap(r, cut.grab[j]) > 0:
                stolen[i] += a
                break
    return (clashes, [round(s / a, 2) if a else 0 for s, a in zip(stolen, area)], area,
            [round(o / a, 2) if a else 0 for o, a in zip(own, area)])


if __name__ == "__main__":
    import time
    t0 = time.time()
    cut, owner = find()
    print("%.1f s" % (time.time() - t0))
    print(report(cut, owner))
    for r in reversed(range(cut.nr)):
        print("".join(str(owner[r * cut.nc + c]) for c in range(cut.nc)))
