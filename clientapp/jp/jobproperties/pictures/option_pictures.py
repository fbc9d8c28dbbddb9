"""The option icons and the other 40 x 40 pictures: one drawing function per picture family."""
import math
import re

from primitives import (ACCENT, BLACK, BLUE, CYAN, GREEN, INK, LANDSCAPE, MAGENTA, PAPER, PORTRAIT,
                        RED, SHADE, SPOT, YELLOW, arrow, arrow_head, check_sign, circle,
                        content_lines, curved_arrow, edge_point, fold_line, hole, holes_along,
                        inset, line, mark_edge, off_sign, page, path, Picture, polygon, polyline,
                        rect, sheet, spread, stack, staple, text)

SIZE = 40


def icon():
    return Picture(SIZE, SIZE)


def portrait_page(p, lines=True, box=PORTRAIT, margin=None):
    page(p, *box, lines=lines, ear=0, margin=margin)
    return box


def finished_page(p):
    """A sheet whose text keeps clear of the edges, where finishing marks go."""
    return portrait_page(p, margin=6.5)


# --- Output order, sorting, offset ---------------------------------------------------------------

def order(forward):
    p = icon()
    digits = '321' if forward else '123'
    for i, digit in enumerate(digits):
        x, y = 3.5 + i * 7, 5.5 + i * 5
        sheet(p, x, y, 15, 22, ear=0)
        text(p, x + 2, y + 2.5, digit, size=6, width=1.2)
    if forward:
        arrow(p, 36.5, 8, 36.5, 33)
    else:
        arrow(p, 36.5, 33, 36.5, 8)
    return p


def output_set(p, x, y, labels, crossed=False):
    """One output set: its sheets fanned left to right, each showing its page number."""
    w, h = (14, 10) if crossed else (10, 14)
    for i, label in enumerate(labels):
        sx = x + i * 7
        sheet(p, sx, y, w, h, ear=0)
        text(p, sx + 3, y + 2.5, label, size=5, width=1.0)


def sort_picture(kind):
    """Two output sets: pages collated (1 2 3) or grouped (1 1 1); crossed sets lie turned, shifted
    sets offset; sorted sets go to bins of their own."""
    p = icon()
    if kind == 'off':
        output_set(p, 4.5, 12.5, '312')
        off_sign(p)
        return p
    grouped = kind in ('sort', 'group', 'cross_group', 'group_shift')
    sets = ['111', '222'] if grouped else ['123', '123']
    for n, labels in enumerate(sets):
        crossed = kind.startswith('cross') and n == 1
        shift = 7 if kind.endswith('shift') and n == 1 else 0
        y = 3.5 + n * 18 + (2 if crossed else 0)
        output_set(p, 3.5 + shift, y, labels, crossed=crossed)
        if kind in ('sort', 'group_sort'):
            line(p, 2, y + 15.5, 32, y + 15.5, stroke=SHADE, width=1.5)
    return p


def job_offset(yes):
    p = icon()
    for i in range(3):
        shift = 6 if yes and i % 2 == 1 else 0
        stack(p, 7 + shift, 24 - i * 8, 20, 8, count=2, dx=0, dy=-2)
    if yes:
        arrow(p, 30, 16, 36, 16, head=3, both=True)
    else:
        off_sign(p)
    return p


def output_tray():
    """A stack of sheets on the tray at the printer's side, the way out above it. The stack
    covers the middle, where the icon frame keeps its question mark."""
    p = icon()
    rect(p, 5.5, 6.5, 8, 27, fill=SHADE, stroke=INK)
    polyline(p, [(13.5, 31.5), (34.5, 31.5), (34.5, 26.5)], width=1.5)
    rect(p, 16.5, 15.5, 15, 14, fill=PAPER, stroke=INK)
    for y in (20.5, 25.5):
        line(p, 16.5, y, 31.5, y)
    arrow(p, 15.5, 10.5, 32, 10.5, head=3)
    return p


# --- Punching and binding --------------------------------------------------------------------

EDGE_NAMES = ('left', 'top', 'right', 'bottom')


def punch(edge, count, grouped=False):
    p = icon()
    box = finished_page(p)
    holes_along(p, box, edge, spread(count, grouped), r=1.8 if count < 4 else 1.5)
    return p


def punch_edge(edge):
    p = icon()
    box = finished_page(p)
    mark_edge(p, box, edge)
    holes_along(p, box, edge, [0.5], r=1.8, distance=4)
    return p


def punch_off():
    p = icon()
    portrait_page(p)
    off_sign(p)
    return p


def multipunch(paper):
    """A sheet of the paper's proportions (A4 narrower, letter wider) with its row of holes,
    more of them on the longer A4 edge."""
    p = icon()
    h = 32
    w = h / math.sqrt(2) if paper == 'A4' else h * 8.5 / 11
    box = (20 - w / 2, 4, w, h)
    portrait_page(p, lines=False, box=box)
    count = 13 if paper == 'A4' else 9
    step = 0.92 / (count - 1)
    holes_along(p, box, 'left', [0.04 + i * step for i in range(count)], r=0.9, distance=2.6)
    arrow(p, box[0] + 6, 37.5, box[0] + w - 1, 37.5, head=2, both=True, width=1)
    return p


def wire_comb(edge):
    p = icon()
    box = finished_page(p)
    draw_wire(p, box, edge)
    return p


def draw_wire(p, box, edge, loops=7):
    for i in range(loops):
        t = 0.1 + 0.8 * i / (loops - 1)
        hx, hy = edge_point(box, edge, t)
        if edge in ('left', 'right'):
            sign = -1 if edge == 'left' else 1
            path(p, f'M{hx - sign * 3},{hy - 1} C{hx + sign * 3},{hy - 3} {hx + sign * 3},'
                    f'{hy + 2} {hx - sign * 3},{hy + 1}', stroke=ACCENT, width=1.3)
        else:
            path(p, f'M{hx - 1},{hy + 3} C{hx - 3},{hy - 3} {hx + 2},{hy - 3} {hx + 1},{hy + 3}',
                 stroke=ACCENT, width=1.3)


def ring_bind(kind):
    p = icon()
    box = finished_page(p)
    if kind == 'none':
        off_sign(p)
    elif kind == 'punchonly':
        holes_along(p, box, 'left', [0.1 + 0.8 * i / 6 for i in range(7)], r=1.1, distance=3)
    else:
        holes_along(p, box, 'left', [0.1 + 0.8 * i / 6 for i in range(7)], r=1.1, distance=3)
        draw_wire(p, box, 'left')
    return p


def ring_bind_edge(edge):
    p = icon()
    box = finished_page(p)
    if edge == 'none':
        off_sign(p)
        return p
    mark_edge(p, box, edge)
    draw_wire(p, box, edge, loops=5 if edge == 'top' else 7)
    return p


# --- Duplex, orientation, rotation ---------------------------------------------------------------

def letter_a(p, cx, cy, size=9, upside_down=False, stroke=INK):
    if upside_down:
        p.begin(f'rotate(180 {cx} {cy})')
    text(p, cx, cy - size / 2, 'A', size=size, stroke=stroke, width=1.4, anchor='middle')
    if upside_down:
        p.end()


def two_sides(upside_down_back=False, across=True, ear=3):
    """Front and back of one sheet side by side; the back's letter turned when asked."""
    p = icon()
    if across:
        boxes = [(3.5, 8.5, 15, 22), (21.5, 8.5, 15, 22)]
    else:
        boxes = [(8.5, 2.5, 22, 15), (8.5, 21.5, 22, 15)]
    for n, box in enumerate(boxes):
        sheet(p, *box, ear=ear)
        x, y, w, h = box
        letter_a(p, x + w / 2, y + h / 2, upside_down=n == 1 and upside_down_back)
    return p


def duplex(kind):
    if kind == 'off':
        p = icon()
        sheet(p, *PORTRAIT)
        letter_a(p, 20, 19.5)
        return p
    across = kind in ('longedge', 'shortedge', 'open2left')
    turned = kind in ('shortedge', 'topbottom_head2toe')
    p = two_sides(upside_down_back=turned, across=across)
    if kind == 'open2left':
        line(p, 20, 6, 20, 33, stroke=ACCENT, width=2)
    elif kind == 'open2top':
        line(p, 6, 19.5, 34, 19.5, stroke=ACCENT, width=2)
    elif across:
        curved_arrow(p, 20, 37, 7, 200, 340, head=3)
    else:
        curved_arrow(p, 37, 19.5, 7, 110, 250, head=3)
    return p


def orientation(kind):
    p = icon()
    if kind == 'off':
        sheet(p, *PORTRAIT, ear=0)
        off_sign(p)
        return p
    box = PORTRAIT if kind == 'port' else LANDSCAPE
    sheet(p, *box)
    x, y, w, h = box
    letter_a(p, x + w / 2, y + h / 2, size=10)
    return p


def rotate180(on):
    p = icon()
    sheet(p, 12.5, 7.5, 17, 25)
    letter_a(p, 21, 20, size=9, upside_down=on)
    if on:
        curved_arrow(p, 21, 20, 15, 120, 330, head=3.5)
    else:
        off_sign(p)
    return p


# --- Stapling ------------------------------------------------------------------------------------

CORNERS = {'top_left': (0, 0), 'top_right': (1, 0), 'bottom_left': (0, 1), 'bottom_right': (1, 1)}


def staple_corner(corner, kind):
    p = icon()
    x, y, w, h = finished_page(p)
    fx, fy = CORNERS[corner]
    cx = x + (4.5 if fx == 0 else w - 4.5)
    cy = y + (4.5 if fy == 0 else h - 4.5)
    angle = {'hor': 0, 'ver': 90, 'sla': 45 if fx == fy else -45, 'auto': 45 if fx == fy else -45}
    staple(p, cx, cy, angle[kind], length=6.5, width=2)
    if kind == 'auto':
        text(p, 20, 30, 'A', size=6, stroke=ACCENT, anchor='middle')
    return p


def staple_bottom(kind):
    p = icon()
    x, y, w, h = finished_page(p)
    staple(p, x + w / 2, y + h - 4.5, 0 if kind == 'hor' else -45, length=6.5, width=2)
    return p


def staple_edge(edge, count):
    p = icon()
    box = finished_page(p)
    x1, y1, x2, y2 = inset(box, edge, 4)
    ts = {1: [0.5], 2: [0.3, 0.7], 4: [0.14, 0.38, 0.62, 0.86]}[count]
    angle = 90 if edge in ('left', 'right') else 0
    if count == 1:
        # A pointer outside the sheet at the edge's middle, where the one staple goes.
        x, y, w, h = box
        # The margin above and below the sheet is narrower than beside it.
        at, angle, size = {'left': ((x - 1.5, y + h / 2), 0, 8),
                           'right': ((x + w + 1.5, y + h / 2), 180, 8),
                           'top': ((x + w / 2, y + 1.5), 90, 7),
                           'bottom': ((x + w / 2, y + h - 1.5), 270, 7)}[edge]
        arrow_head(p, *at, angle, size=size, fill=ACCENT)
    for t in ts:
        staple(p, x1 + (x2 - x1) * t, y1 + (y2 - y1) * t, angle,
               length={1: 9, 2: 6.5, 4: 5.5}[count], width=2.4 if count == 1 else 2)
    return p


def staple_center():
    """Two staples along the middle of the sheet, where it folds."""
    p = icon()
    x, y, w, h = portrait_page(p, lines=False)
    fold_line(p, x + w / 2, y + 1, x + w / 2, y + h - 1, stroke=SHADE)
    for t in (0.3, 0.7):
        staple(p, x + w / 2, y + h * t, 90, length=6.5, width=2)
    return p


def staple_saddle():
    p = icon()
    folded_booklet(p, staples=True)
    return p


def staple_off():
    p = icon()
    portrait_page(p)
    off_sign(p)
    return p


# --- Folding -------------------------------------------------------------------------------------

def folded_booklet(p, staples=False, box=(4, 8, 32, 22)):
    """An opened sheet folded in half, seen from above: two panels meeting in a spine."""
    x, y, w, h = box
    mid = x + w / 2
    polygon(p, [(mid, y), (x, y + 3), (x, y + h + 3), (mid, y + h)], fill=PAPER)
    polygon(p, [(mid, y), (x + w, y + 3), (x + w, y + h + 3), (mid, y + h)], fill=PAPER)
    line(p, mid, y, mid, y + h, stroke=ACCENT if not staples else INK, width=1.5)
    if staples:
        for t in (0.28, 0.72):
            staple(p, mid, y + h * t, 90, length=6, width=2)


def profile(p, pts, stroke=ACCENT, width=1.8):
    polyline(p, pts, stroke=stroke, width=width)


FOLD_PROFILES = {
    # name: (dashed fold positions across the sheet 0 to 1, side profile polyline in 40 x 14 space)
    'crease': ([0.5], [(4, 10), (36, 10)]),
    'half': ([0.5], [(30, 4), (6, 7), (30, 10)]),
    'gate': ([0.25, 0.75], [(14, 5), (6, 10), (34, 10), (26, 5)]),
    'letter': ([1 / 3, 2 / 3], [(13, 8), (30, 8), (32, 10), (30, 12), (8, 12), (6, 9), (8, 6),
                                  (28, 6)]),
    'multi3': ([0.25, 0.5, 0.75], [(8, 3), (32, 5.75), (8, 8.5), (32, 11.25), (8, 14)]),
    'multicenter': ([0.25, 0.5, 0.75], [(30, 3.5), (8, 3.5), (8, 14), (32, 14), (32, 10),
                                           (14, 10), (14, 7.5), (28, 7.5)]),
    'half_z': ([0.25, 0.5], [(6, 4), (30, 4), (14, 8), (30, 12), (6, 12)]),
    'doublehalf': ([0.25, 0.5], [(28, 5), (8, 7), (28, 9), (8, 11), (28, 13)]),
    'z_left': ([1 / 3, 2 / 3], [(8, 4), (30, 4), (8, 8), (30, 12)]),
    'z_right': ([1 / 3, 2 / 3], [(30, 4), (8, 4), (30, 8), (8, 12)]),
    'z_bottom': ([1 / 3, 2 / 3], [(8, 12), (30, 12), (8, 8), (30, 4)]),
    'collate_doublehalf': ([0.25, 0.5], [(28, 5), (8, 7), (28, 9), (8, 11), (28, 13)]),
    'collate_gate': ([0.25, 0.75], [(14, 5), (6, 10), (34, 10), (26, 5)]),
    'collate_z': ([1 / 3, 2 / 3], [(8, 4), (30, 4), (8, 8), (30, 12)]),
    'half_vertical': ([0.5], [(30, 4), (6, 7), (30, 10)]),
    'half_z_large': ([0.5, 0.75], [(6, 4), (30, 4), (14, 8), (30, 12), (6, 12)]),
    'z_large': ([0.5, 0.75], [(8, 4), (30, 4), (8, 8), (30, 12)]),
}


def fold(kind):
    """A sheet from above with its fold lines dashed, and the folded sheet's profile below it."""
    p = icon()
    folds, pts = FOLD_PROFILES[kind]
    vertical = kind == 'half_vertical'
    x, y, w, h = 4.5, 3.5, 31, 18
    # Folds told apart by their profile alone get a lower sheet and a taller profile.
    tall = kind in ('letter', 'multi3', 'multicenter')
    if tall:
        h = 12
    if kind.startswith('collate'):
        sheet(p, x + 2, y - 2, w, h, ear=0)
    sheet(p, x, y, w, h, ear=0)
    for t in folds:
        if vertical or kind == 'z_bottom':
            fold_line(p, x, y + h * t, x + w, y + h * t)
        else:
            fold_line(p, x + w * t, y, x + w * t, y + h)
    if kind.endswith('large'):
        text(p, 35, 25, 'L', size=6, stroke=INK)
    if tall:
        profile(p, [(px, py * 1.45 + 16) for px, py in pts])
    else:
        profile(p, [(px, py + 23) for px, py in pts])
    return p


def fold_off():
    p = icon()
    sheet(p, 4.5, 3.5, 31, 18, ear=0)
    profile(p, [(4, 33), (36, 33)], stroke=SHADE)
    off_sign(p, cx=31, cy=31)
    return p


def fold_booklet(stapled):
    p = icon()
    folded_booklet(p, staples=stapled)
    return p


def creep(kind):
    """Nested folded sheets seen from the spine; compensated creep keeps the edges flush."""
    p = icon()
    sheets = 4
    for i in range(sheets):
        gap = 3 + i * 3
        reach = 34 if kind != 'off' else 30 + i * 1.5
        width = 1.2 if kind != 'thick' else 2.0
        polyline(p, [(reach, 20 - gap), (8, 20 - gap), (8 - 1, 20), (8, 20 + gap),
                     (reach, 20 + gap)], stroke=INK, width=width)
    if kind == 'off':
        off_sign(p, cx=33, cy=33, r=4.5)
    else:
        line(p, 35.5, 6, 35.5, 34, stroke=ACCENT, width=1.5, dash='2,1.5')
    return p


# --- Booklets and covers -------------------------------------------------------------------------

def open_book(p, binding='left', kind='saddle', box=(3, 9, 34, 24), nested=False):
    """An open booklet: two pages around the spine; the binding decides which side is first."""
    x, y, w, h = box
    mid = x + w / 2
    for side in (-1, 1):
        far = mid + side * w / 2
        polygon(p, [(mid, y + 2), (far, y), (far, y + h), (mid, y + h + 2)], fill=PAPER)
        content_lines(p, min(mid, far) + 3.5, y + 4, w / 2 - 7, h - 8, width=0.8)
    if kind == 'perfect':
        rect(p, mid - 1.5, y + 1.5, 3, h + 1, stroke=ACCENT, fill=ACCENT)
    else:
        line(p, mid, y + 2, mid, y + h + 2, stroke=INK, width=1.2)
        for t in (0.3, 0.7):
            staple(p, mid, y + 2 + h * t, 90, length=5, width=1.8)
    if nested:
        for dy in (-3, -6):
            polyline(p, [(x + 3, y + dy + 3), (mid, y + dy + 5), (x + w - 3, y + dy + 3)],
                     stroke=SHADE, width=1)
    first = {'left': (x + 4, 'right'), 'right': (mid + 4, 'left')}[binding]
    return first


def booklet(kind):
    p = icon()
    if kind == 'none':
        portrait_page(p)
        off_sign(p)
        return p
    if kind in ('doubleprint', 'speedprint'):
        sheet(p, *LANDSCAPE, ear=0)
        x, y, w, h = LANDSCAPE
        line(p, x + w / 2, y, x + w / 2, y + h, stroke=SHADE, dash='2,1.5')
        labels = ('1', '1') if kind == 'doubleprint' else ('1', '2')
        text(p, x + w / 4, y + 6.5, labels[0], size=7, anchor='middle')
        text(p, x + 3 * w / 4, y + 6.5, labels[1], size=7, anchor='middle')
        return p
    right = kind.endswith('right')
    style = 'perfect' if kind.startswith('perfect') else 'saddle'
    open_book(p, 'right' if right else 'left', style, nested=kind.startswith('nestedsaddle'))
    if right:
        arrow(p, 30, 37, 10, 37, width=1.3, head=3)
    else:
        arrow(p, 10, 37, 30, 37, width=1.3, head=3)
    return p


def cover(front, kind):
    """A booklet's cover sheet; lines show which side of it is printed."""
    p = icon()
    x, y, w, h = 11.5, 4.5, 20, 30
    if kind == 'none':
        sheet(p, x, y, w, h, ear=0, stroke=SHADE)
        off_sign(p)
        return p
    rect(p, x + 2.5, y + 2.5, w, h, stroke=SHADE, fill=PAPER)  # the booklet's body behind
    rect(p, x, y, w, h, stroke=INK, width=1.5, fill=PAPER)
    outside = kind in ('front', 'both')
    inside = kind in ('back', 'both')
    if outside:
        content_lines(p, x + 4, y + 5, w - 8, 12, rows=4)
    if inside:
        content_lines(p, x + 4, y + 19, w - 8, 8, rows=3, stroke=SHADE)
        rect(p, x + 2, y + 17, w - 4, 11, stroke=SHADE, width=0.8)
    mark_edge(p, (x, y, w, h), 'left' if front else 'right', stroke=ACCENT, width=2.5)
    return p


def centering(where, top_binding=False):
    """A booklet spread; the page content sits in the middle of the page or at its foot."""
    p = icon()
    if top_binding:
        box_a, box_b = (8.5, 2.5, 23, 17), (8.5, 19.5, 23, 17)
    else:
        box_a, box_b = (2.5, 8.5, 17.5, 23), (20, 8.5, 17.5, 23)
    for box in (box_a, box_b):
        sheet(p, *box, ear=0)
        x, y, w, h = box
        bw, bh = w - 8, h * 0.35
        by = y + (h - bh) / 2 if where == 'middle' else y + h - bh - 3
        rect(p, x + 4, by, bw, bh, stroke=ACCENT, fill=ACCENT)
    return p


# --- Colour and image ----------------------------------------------------------------------------

def photo(p, x=8.5, y=9.5, w=23, h=19, stroke=INK):
    """The picture symbol: a frame with hills and a sun."""
    rect(p, x, y, w, h, stroke=stroke, fill=PAPER)
    polyline(p, [(x + 1, y + h - 2), (x + w * 0.35, y + h * 0.45), (x + w * 0.6, y + h * 0.75),
                 (x + w * 0.75, y + h * 0.55), (x + w - 1, y + h - 2)], stroke=stroke, width=1.2)
    circle(p, x + w * 0.72, y + h * 0.28, 2, stroke=ACCENT, fill=ACCENT)


def sparkle(p, cx, cy, r=3.5, stroke=ACCENT):
    line(p, cx - r, cy, cx + r, cy, stroke=stroke, width=1.3)
    line(p, cx, cy - r, cx, cy + r, stroke=stroke, width=1.3)
    line(p, cx - r * 0.55, cy - r * 0.55, cx + r * 0.55, cy + r * 0.55, stroke=stroke, width=1)
    line(p, cx - r * 0.55, cy + r * 0.55, cx + r * 0.55, cy - r * 0.55, stroke=stroke, width=1)


def image_default():
    p = icon()
    photo(p)
    return p


def image_enhance(on):
    p = icon()
    photo(p, 5.5, 9.5)
    if on:
        sparkle(p, 33, 8)
    else:
        off_sign(p)
    return p


def smoothing(kind):
    """A diagonal edge drawn in steps (off) or smooth (on); a limit labels the resolution."""
    p = icon()
    rect(p, 4.5, 4.5, 31, 31, stroke=SHADE, fill=PAPER)
    if kind == 'off':
        steps = [(6, 33)]
        for i in range(5):
            steps += [(6 + i * 5, 28 - i * 5), (11 + i * 5, 28 - i * 5)]
        polyline(p, steps, stroke=INK, width=1.6)
        return p
    line(p, 6, 33, 33, 6, stroke=INK, width=2)
    if kind == 'auto':
        text(p, 27, 26, 'A', size=7, stroke=ACCENT, anchor='middle')
    elif kind.startswith('below'):
        text(p, 26, 26, kind[5:], size=6, stroke=ACCENT, anchor='middle', width=1.0)
    return p


def halftone(kind):
    p = icon()
    rect(p, 4.5, 4.5, 31, 31, stroke=SHADE, fill=PAPER)
    if kind == 'contone':
        for i in range(9):
            rect(p, 6.5 + i * 3, 6.5, 3.1, 27, stroke='none', fill=INK, opacity=1 - i / 9)
    else:
        for col in range(6):
            for row in range(4):
                r = max(0.5, 2.2 - col * 0.35)
                circle(p, 8 + col * 4.7, 9 + row * 4.5, r, stroke='none', fill=INK)
    label = {'contone': None, 'newsprint': None, 'appdefined': 'A', 'userdefined_1': '1',
             'userdefined_2': '2', 'userdefined_3': '3'}[kind]
    if kind == 'newsprint':
        for row in range(2):
            line(p, 8, 28 + row * 3.5, 32, 28 + row * 3.5, stroke=SHADE, width=1.2)
    if label:
        text(p, 20, 26.5, label, size=7, stroke=ACCENT, anchor='middle')
    return p


def combine_separations(on):
    p = icon()
    for i, colour in enumerate((CYAN, MAGENTA, YELLOW, BLACK)):
        rect(p, 3.5 + i * 3, 4.5 + i * 3, 14, 18, stroke=INK, fill=colour, width=0.8)
    if on:
        arrow(p, 22, 20, 27, 20, head=2.5)
        sheet(p, 27.5, 12.5, 10, 14, ear=0)
        for i, colour in enumerate((CYAN, MAGENTA, YELLOW, BLACK)):
            line(p, 29.5, 15 + i * 3, 35.5, 15 + i * 3, stroke=colour, width=1.6)
    else:
        off_sign(p)
    return p


def trapping(on):
    """Two colour areas; with trapping on a thin overlap band joins them."""
    p = icon()
    rect(p, 5, 8, 16, 24, stroke='none', fill=CYAN)
    rect(p, 21 if on else 22, 8, 14, 24, stroke='none', fill=MAGENTA)
    if on:
        rect(p, 20, 8, 2, 24, stroke='none', fill='#5a3080')
    else:
        off_sign(p, cx=21.5, cy=20, r=5)
    return p


def toner_reduction(on):
    p = icon()
    path(p, 'M16,6 C16,6 8,16 8,21 A8,8 0 0 0 24,21 C24,16 16,6 16,6 Z', stroke=INK, fill=PAPER,
         width=1.4)
    path(p, 'M10,22 A6,6 0 0 0 22,22 Z', stroke='none', fill=INK)
    if on:
        arrow(p, 31, 8, 31, 26, head=3.5)
    else:
        off_sign(p)
    return p


def interleave(on):
    """Transparencies with paper sheets between them."""
    p = icon()
    for i in range(4):
        y = 26 - i * 6
        transparent = i % 2 == 0
        if not on and not transparent:
            continue
        polygon(p, [(6, y), (28, y), (34, y - 4), (12, y - 4)],
                fill='#cfe6f5' if transparent else PAPER, stroke=INK, width=1)
    if not on:
        off_sign(p)
    return p


def brightness(level):
    p = icon()
    circle(p, 20, 15, 6, stroke=INK, fill=PAPER, width=1.4)
    path(p, 'M20,9 A6,6 0 0 1 20,21 Z', stroke='none', fill=INK)
    for i in range(8):
        a = math.radians(i * 45)
        line(p, 20 + 8.5 * math.cos(a), 15 + 8.5 * math.sin(a), 20 + 11 * math.cos(a),
             15 + 11 * math.sin(a), stroke=INK, width=1.3)
    text(p, 20, 29, str(level), size=7, stroke=ACCENT if level != 100 else INK, anchor='middle')
    return p


def colour_swatches(p, colours, x=5, y=6, size=8):
    for i, colour in enumerate(colours):
        rect(p, x + i * (size + 1.5), y, size, size, stroke=INK, fill=colour, width=0.8)


def substitute_colours(on):
    p = icon()
    rect(p, 5, 8, 11, 11, stroke=INK, fill=RED, width=0.8)
    rect(p, 24, 8, 11, 11, stroke=INK, fill=SPOT, width=0.8)
    if on:
        arrow(p, 17, 13.5, 23, 13.5, head=2.5)
    else:
        off_sign(p)
    return p


def overprint(on):
    p = icon()
    circle(p, 15, 16, 9, stroke='none', fill=CYAN)
    circle(p, 25, 16, 9, stroke='none', fill=YELLOW if on else YELLOW)
    if on:
        path(p, 'M20,8.5 A9,9 0 0 1 20,23.5 A9,9 0 0 1 20,8.5 Z', stroke='none', fill=GREEN)
    else:
        off_sign(p)
    return p


def print_mapping(on):
    p = icon()
    colour_swatches(p, (RED, GREEN, BLUE), x=4, y=6, size=7)
    printer(p, 14, 20, 22, 15)
    if on:
        arrow(p, 15, 14.5, 22, 19, head=2.5)
    else:
        off_sign(p, cx=9, cy=30, r=4.5)
    return p


def control_bar(on):
    p = icon()
    portrait_page(p, lines=False)
    content_lines(p, 14, 10, 12, 12, width=0.9)
    if on:
        for i, colour in enumerate((CYAN, MAGENTA, YELLOW, BLACK)):
            rect(p, 12.5 + i * 4, 27, 3.5, 4, stroke='none', fill=colour)
    else:
        off_sign(p)
    return p


def gloss(on):
    p = icon()
    sheet(p, *PORTRAIT, ear=0)
    polyline(p, [(13, 28), (26, 10)], stroke=SHADE, width=1.5)
    polyline(p, [(17, 30), (27, 17)], stroke=SHADE, width=1)
    if on:
        sparkle(p, 27, 9, r=4)
    else:
        off_sign(p)
    return p


def black_detection(on):
    p = icon()
    portrait_page(p, lines=False)
    rect(p, 13, 9, 13, 10, stroke='none', fill=INK)
    content_lines(p, 13.5, 22, 12, 8, rows=3, stroke=SHADE)
    if on:
        check_sign(p)
    else:
        off_sign(p)
    return p


def progressives(on):
    p = icon()
    for i, colour in enumerate((YELLOW, MAGENTA, CYAN, BLACK)):
        sheet(p, 4.5 + i * 5, 4.5 + i * 5, 15, 19, ear=0)
        rect(p, 7 + i * 5, 8 + i * 5, 10, 4, stroke='none', fill=colour)
    if not on:
        off_sign(p)
    return p


def text_quality(best):
    p = icon()
    text(p, 5, 9, 'A', size=18, stroke=INK, width=2.2 if best else 1.4)
    text(p, 22, 15, 'a', size=12, stroke=INK, width=2 if best else 1.2)
    if best:
        sparkle(p, 33, 7, r=3.5)
    return p


def image_quality(kind):
    p = icon()
    photo(p, 4.5, 7.5, 25, 21)
    if kind == 'false':
        off_sign(p)
    elif kind == 'lossy':
        for i in range(3):
            rect(p, 27.5 + i * 3, 26.5 + i * 3, 3, 3, stroke='none', fill=INK)
    elif kind == 'lossless':
        check_sign(p)
    elif kind == 'bestquality':
        sparkle(p, 32, 30, r=4)
    elif kind == 'compressionDEF':
        arrow(p, 33, 22, 33, 33, head=3)
    elif kind == 'normalquality':
        circle(p, 32, 31, 3, stroke=ACCENT, fill=ACCENT)
    return p


def raster(kind):
    p = icon()
    x, y, w, h = portrait_page(p, lines=False)
    if kind != 'False':
        for i in range(1, 5):
            line(p, x + w * i / 5, y + 2, x + w * i / 5, y + h - 2, stroke=SHADE, width=0.8)
            line(p, x + 2, y + h * i / 5, x + w - 2, y + h * i / 5, stroke=SHADE, width=0.8)
    if kind == 'False':
        content_lines(p, x + 3.5, y + 5, w - 7, h - 10)
        off_sign(p)
    elif kind == 'RipNHold':
        circle(p, 31, 31, 5.5, stroke=ACCENT, fill=PAPER, width=1.5)
        line(p, 29.5, 28.5, 29.5, 33.5, stroke=ACCENT, width=1.6)
        line(p, 32.5, 28.5, 32.5, 33.5, stroke=ACCENT, width=1.6)
    return p


def colour_space(kind):
    p = icon()
    colours = {'blck': (BLACK,), 'cmyk': (CYAN, MAGENTA, YELLOW, BLACK), 'rgb': (RED, GREEN, BLUE),
               'spot': (SPOT,)}[kind]
    if kind == 'spot':
        circle(p, 20, 20, 11, stroke=INK, fill=SPOT, width=1)
        return p
    n = len(colours)
    for i, colour in enumerate(colours):
        cx = 20 + (i - (n - 1) / 2) * (24 / max(n, 2))
        circle(p, cx, 20, 8 if n > 1 else 11, stroke='none', fill=colour)
    return p


def cmyk():
    return colour_space('cmyk')


def greyscale():
    p = icon()
    for i in range(5):
        grey = 250 - i * 55
        rect(p, 5 + i * 6, 12, 6, 16, stroke='none', fill=f'#{grey:02x}{grey:02x}{grey:02x}')
    rect(p, 5, 12, 30, 16, stroke=INK, width=1)
    return p


# --- Devices, destinations, jobs -----------------------------------------------------------------

def printer(p, x=6, y=14, w=28, h=17):
    """A printer: paper in at the back, the body, paper out at the front."""
    rect(p, x + w * 0.22, y - h * 0.45, w * 0.56, h * 0.5, stroke=INK, fill=PAPER)
    rect(p, x, y, w, h * 0.62, stroke=INK, fill=PAPER, radius=1.5)
    rect(p, x + w * 0.2, y + h * 0.5, w * 0.6, h * 0.5, stroke=INK, fill=PAPER)
    circle(p, x + w * 0.85, y + h * 0.25, 1.1, stroke='none', fill=ACCENT)


def padlock(p, cx, cy, size=10, stroke=INK, fill=PAPER, closed=True):
    w, h = size, size * 0.75
    bx, by = cx - w / 2, cy - h / 2 + size * 0.2
    r = w * 0.3
    if closed:
        path(p, f'M{cx - r},{by} V{by - r * 0.9} A{r},{r} 0 0 1 {cx + r},{by - r * 0.9} V{by}',
             stroke=stroke, width=max(1.0, size / 8))
    else:
        path(p, f'M{cx + r},{by} V{by - r * 0.9} A{r},{r} 0 0 1 {cx + 3 * r},{by - r * 0.9}',
             stroke=stroke, width=max(1.0, size / 8))
    rect(p, bx, by, w, h, stroke=stroke, fill=fill, width=max(1.0, size / 10))
    circle(p, cx, by + h * 0.45, max(0.6, size / 12), stroke='none', fill=stroke)


def person(p, cx=20, cy=20, size=20, stroke=INK):
    circle(p, cx, cy - size * 0.22, size * 0.2, stroke=stroke, fill=PAPER, width=1.4)
    path(p, f'M{cx - size * 0.38},{cy + size * 0.45} A{size * 0.38},{size * 0.38} 0 0 1 '
            f'{cx + size * 0.38},{cy + size * 0.45} Z', stroke=stroke, fill=PAPER, width=1.4)


def destination(kind):
    p = icon()
    if kind == 'Printer':
        printer(p)
    elif kind == 'Fax':
        rect(p, 5.5, 15.5, 29, 17, stroke=INK, fill=PAPER, radius=1.5)
        rect(p, 9.5, 7.5, 12, 10, stroke=INK, fill=PAPER)
        for row in range(2):
            for col in range(3):
                rect(p, 24 + col * 3, 19 + row * 3, 2, 2, stroke='none', fill=INK)
        path(p, 'M8,27 C12,24 14,30 18,27', stroke=ACCENT, width=1.4)
    elif kind == 'File':
        # A document: a sheet with its corner turned and its text.
        sheet(p, 9.5, 4.5, 21, 31, ear=7)
        content_lines(p, 13, 14, 14, 18, rows=5, width=1.4)
    elif kind == 'FormStore':
        rect(p, 5.5, 16.5, 29, 18, stroke=INK, fill=PAPER, radius=1)
        line(p, 16, 25.5, 24, 25.5, stroke=INK, width=1.6)
        sheet(p, 11.5, 4.5, 17, 15, ear=0)
        rect(p, 14, 7, 12, 3, stroke=ACCENT, width=0.8)
        rect(p, 14, 12, 12, 3, stroke=ACCENT, width=0.8)
    elif kind == 'InterruptPrint':
        printer(p, 4, 16, 24, 16)
        polygon(p, [(33, 3), (27, 14), (31, 14), (28, 23), (36, 10), (32, 10), (35, 3)],
                stroke=ACCENT, fill=ACCENT, width=0.8)
    elif kind == 'Mailbox':
        # The server's storage box: a cabinet of pigeonholes, a sheet filed in one of them.
        rect(p, 5.5, 6.5, 29, 29, stroke=INK, fill=PAPER, width=1.4)
        line(p, 20, 6.5, 20, 35.5, stroke=INK)
        for y in (16.17, 25.83):
            line(p, 5.5, y, 34.5, y, stroke=INK)
        rect(p, 9.5, 20.5, 7, 5.33, stroke='none', fill=ACCENT)
        sheet(p, 23.5, 2.5, 7, 11, ear=0, stroke=ACCENT, width=1.2)
    elif kind == 'SecuredPrint':
        printer(p, 4, 16, 24, 16)
        padlock(p, 31, 29, size=10, stroke=ACCENT)
    return p


def secure_print():
    p = icon()
    sheet(p, 7.5, 4.5, 19, 26)
    content_lines(p, 11, 10, 12, 10)
    padlock(p, 27, 28, size=13, stroke=ACCENT)
    return p


def notes(instruction=False):
    p = icon()
    sheet(p, 8.5, 4.5, 21, 30)
    content_lines(p, 12, 11, 14, 18, rows=6, stroke=INK)
    if instruction:
        polygon(p, [(26, 34), (35, 16), (38, 17.5), (29, 35.5)], stroke=ACCENT, fill=PAPER,
                width=1.2)
        polygon(p, [(26, 34), (29, 35.5), (25.5, 37.5)], stroke=ACCENT, fill=ACCENT, width=1)
    return p


def user_password():
    p = icon()
    rect(p, 3.5, 13.5, 33, 13, stroke=INK, fill=PAPER, radius=2)
    for i in range(4):
        text(p, 9.5 + i * 6.5, 17, '*', size=5, stroke=ACCENT, anchor='middle', width=1.3)
    return p


def user_name():
    p = icon()
    person(p, 20, 20, 26)
    return p


def owner_info():
    p = icon()
    rect(p, 3.5, 8.5, 33, 23, stroke=INK, fill=PAPER, radius=2)
    person(p, 12, 20, 13)
    content_lines(p, 21, 14, 12, 12, rows=4, stroke=INK)
    return p


def master(create, none):
    """A master page (a sheet marked M); creating one stores it, using one lays it under the job."""
    p = icon()
    if create:
        sheet(p, 5.5, 5.5, 17, 23)
        text(p, 14, 11.5, 'M', size=9, stroke=ACCENT, anchor='middle', width=1.5)
        arrow(p, 23, 26, 32, 33, head=3)
        rect(p, 27.5, 31.5, 10, 5, stroke=INK, fill=PAPER)
    else:
        sheet(p, 14.5, 9.5, 18, 24)
        sheet(p, 7.5, 4.5, 17, 23)
        text(p, 16, 10, 'M', size=9, stroke=ACCENT, anchor='middle', width=1.5)
    if none:
        off_sign(p)
    return p


def align_front_back(on):
    p = icon()
    sheet(p, 7.5, 5.5, 21, 27, ear=0)
    sheet(p, 11.5, 8.5, 21, 27, ear=0, stroke=SHADE)
    for cx, cy in ((12, 10), (28, 28)):
        line(p, cx - 4, cy, cx + 4, cy, stroke=ACCENT, width=1.2)
        line(p, cx, cy - 4, cx, cy + 4, stroke=ACCENT, width=1.2)
        circle(p, cx, cy, 2, stroke=ACCENT, width=1)
    if not on:
        off_sign(p)
    return p


def face_down(yes):
    p = icon()
    if yes:
        polygon(p, [(4, 26), (26, 26), (34, 18), (12, 18)], fill=SHADE, stroke=INK)
        curved_arrow(p, 20, 14, 8, 200, 340, head=3)
        text(p, 20, 28.5, 'A', size=6, stroke=INK, anchor='middle')
    else:
        polygon(p, [(4, 26), (26, 26), (34, 18), (12, 18)], fill=PAPER, stroke=INK)
        text(p, 19, 19, 'A', size=6, stroke=INK, anchor='middle')
        off_sign(p)
    return p


def page_delivery(kind):
    """Delivered stack: which page lies on top and whether the printed side faces up."""
    p = icon()
    if kind == 'fanfold':
        polyline(p, [(6, 30), (30, 26), (8, 22), (30, 18), (8, 14), (30, 10)], stroke=INK,
                 width=1.4)
        for y in (12, 20, 28):
            hole(p, 5, y, 1, fill=ACCENT)
            hole(p, 33, y - 2, 1, fill=ACCENT)
        return p
    if kind == 'DEF':
        stack(p, 8, 16, 20, 16, count=3, dx=2, dy=-3)
        return p
    order_kind, face = kind.split('_face_')
    reverse = order_kind.startswith('rev')
    for i in range(3):
        y = 26 - i * 6
        fill = SHADE if face == 'down' else PAPER
        polygon(p, [(4, y), (24, y), (30, y - 4), (10, y - 4)], fill=fill, stroke=INK)
    top = '1' if not reverse else '3'
    text(p, 17, 9, top, size=7, stroke=ACCENT if face == 'up' else INK, anchor='middle')
    if face == 'down':
        arrow(p, 35, 4, 35, 14, head=2.5)
    else:
        arrow(p, 35, 14, 35, 4, head=2.5)
    return p


def report(kind):
    """A report page: a few lines (concise), many (verbose), colour marks, a test page."""
    p = icon()
    if kind == 'False':
        sheet(p, *PORTRAIT)
        off_sign(p)
        return p
    x, y, w, h = PORTRAIT
    sheet(p, x, y, w, h)
    if kind == 'ReportConcise':
        content_lines(p, x + 4, y + 6, w - 8, 9, rows=3, stroke=INK)
    elif kind == 'ReportVerbose':
        content_lines(p, x + 4, y + 6, w - 8, h - 10, rows=9, stroke=INK)
    elif kind == 'ColorCodedJob':
        for i, colour in enumerate((RED, SPOT, GREEN)):
            rect(p, x + 4, y + 6 + i * 7, 4, 4, stroke='none', fill=colour)
            line(p, x + 10, y + 8 + i * 7, x + w - 4, y + 8 + i * 7, stroke=INK, width=1)
    elif kind == 'TestPage':
        colour_swatches(p, (CYAN, MAGENTA, YELLOW), x=x + 3, y=y + 6, size=3.5)
        content_lines(p, x + 4, y + 13, w - 8, 9, rows=3, stroke=INK)
        check_sign(p, cx=30, cy=31, r=5)
    elif kind == 'All':
        content_lines(p, x + 4, y + 6, w - 8, 12, rows=4, stroke=INK)
        for i, colour in enumerate((RED, SPOT, GREEN)):
            rect(p, x + 4 + i * 4.5, y + 22, 3.5, 3.5, stroke='none', fill=colour)
    return p


def trimmer(kind):
    """A stack with its cut edges marked by dashed lines and a blade."""
    p = icon()
    x, y, w, h = 10.5, 8.5, 19, 25
    sheet(p, x, y, w, h, ear=0)
    if kind in ('off',):
        off_sign(p)
        return p
    cuts = {'on': ['right'], 'QnTrimmer_QnTrimmerDEF': ['right'], '1Way': ['right'],
            '3Way': ['right', 'top', 'bottom'], 'FinishingSize': ['right'],
            'FinishingSize3Way': ['right', 'top', 'bottom']}[kind]
    for edge in cuts:
        x1, y1, x2, y2 = inset((x, y, w, h), edge, 3)
        ext = 4
        if edge in ('left', 'right'):
            fold_line(p, x1, y1 - ext, x2, y2 + ext, stroke=ACCENT, width=1.3)
        else:
            fold_line(p, x1 - ext, y1, x2 + ext, y2, stroke=ACCENT, width=1.3)
    if kind.startswith('FinishingSize'):
        arrow(p, x + 2, 37, x + w - 3, 37, head=2.5, both=True, width=1)
    return p


def tray_alignment(on):
    p = icon()
    polyline(p, [(4, 22), (4, 32), (36, 32), (36, 22)], stroke=INK, width=1.5)
    rect(p, 10.5, 16.5, 19, 12, stroke=INK, fill=PAPER)
    if on:
        arrow(p, 4, 12, 10, 12, head=2.5)
        arrow(p, 36, 12, 30, 12, head=2.5)
    else:
        off_sign(p, cx=32, cy=10, r=5)
    return p


def slip_sheet(on):
    p = icon()
    for i in range(4):
        y = 30 - i * 6
        slip = on and i == 2
        polygon(p, [(4, y), (24, y), (32, y - 5), (12, y - 5)],
                fill=ACCENT if slip else PAPER, stroke=INK)
    if not on:
        off_sign(p)
    return p


def image_shift(on):
    p = icon()
    x, y, w, h = PORTRAIT
    sheet(p, x, y, w, h, ear=0)
    shift = 4 if on else 0
    rect(p, x + 4 + shift, y + 5, w - 9, h - 10, stroke=ACCENT, width=1, fill='none')
    content_lines(p, x + 5.5 + shift, y + 7, w - 12, h - 14, width=0.9)
    if on:
        arrow(p, 4, 19.5, 13, 19.5, head=2.5, width=1.3)
    else:
        off_sign(p)
    return p


def nup(cols, rows, bounding=False, box=None):
    p = icon()
    if box is None:
        box = LANDSCAPE if cols > rows else PORTRAIT
    x, y, w, h = box
    sheet(p, x, y, w, h, ear=0)
    cw, ch = (w - 3) / cols, (h - 3) / rows
    for c in range(cols):
        for r in range(rows):
            cx, cy = x + 1.5 + c * cw, y + 1.5 + r * ch
            if bounding or cols * rows > 1:
                rect(p, cx + 0.6, cy + 0.6, cw - 1.2, ch - 1.2, stroke=SHADE if not bounding
                     else ACCENT, width=0.8 if not bounding else 1.2)
            if cw > 5 and ch > 5:
                content_lines(p, cx + 2, cy + 2, cw - 4, ch - 4,
                              rows=max(1, int((ch - 4) // 2.5)), width=0.7)
    return p


def page_order(start, across):
    """Four pages in a 2 x 2 grid numbered in the order they are placed."""
    p = icon()
    sheet(p, *LANDSCAPE, ear=0)
    x, y, w, h = LANDSCAPE
    cells = [(0, 0), (1, 0), (0, 1), (1, 1)] if across else [(0, 0), (0, 1), (1, 0), (1, 1)]
    if start == 'right':
        cells = [(1 - c, r) for c, r in cells]
    cw, ch = (w - 2) / 2, (h - 2) / 2
    for n, (c, r) in enumerate(cells):
        cx, cy = x + 1 + c * cw, y + 1 + r * ch
        rect(p, cx + 0.6, cy + 0.6, cw - 1.2, ch - 1.2, stroke=SHADE, width=0.8)
        text(p, cx + cw / 2, cy + ch / 2 - 2.5, str(n + 1), size=5, anchor='middle', width=1.0)
    return p


def default_icon():
    """The neutral symbol of an option with no picture of its own: a sheet with a setting dial."""
    p = icon()
    sheet(p, *PORTRAIT)
    content_lines(p, 14, 11, 12, 6, rows=2, stroke=SHADE)
    circle(p, 20, 25, 4.5, stroke=ACCENT, width=1.6)
    line(p, 20, 25, 22.8, 22.2, stroke=ACCENT, width=1.6)
    return p


# --- The table of drawings -----------------------------------------------------------------------

def _families():
    table = {
        'orderforward': lambda: order(True), 'orderreverse': lambda: order(False),
        'defaulticon': default_icon, 'punch_off': punch_off, 'staple_off': staple_off,
        'staple_center': staple_center, 'staple_saddle': staple_saddle,
        'holepunch_multipunchA4': lambda: multipunch('A4'),
        'holepunch_multipunchletter': lambda: multipunch('letter'),
        'fold_off': fold_off, 'fold_crease': lambda: fold('crease'),
        'half_fold': lambda: fold('half'), 'fold_gate': lambda: fold('gate'),
        'letter_fold': lambda: fold('letter'), 'multi3_fold': lambda: fold('multi3'),
        'multicenter_fold': lambda: fold('multicenter'), 'half_z_fold': lambda: fold('half_z'),
        'doublehalf_fold': lambda: fold('doublehalf'), 'z_fold_left': lambda: fold('z_left'),
        'z_fold_right': lambda: fold('z_right'), 'z_fold_bottom': lambda: fold('z_bottom'),
        'fold_booklet': lambda: fold_booklet(False),
        'fold_booklet_staple': lambda: fold_booklet(True),
        'fold_CollateDoubleHalfFold': lambda: fold('collate_doublehalf'),
        'fold_CollateGateFold': lambda: fold('collate_gate'),
        'fold_CollateZfold': lambda: fold('collate_z'),
        'fold_HalfFoldVertical': lambda: fold('half_vertical'),
        'fold_HalfZFoldLargeMedia': lambda: fold('half_z_large'),
        'fold_Zfold_Large_MediaSize': lambda: fold('z_large'),
        'image_default': image_default, 'secure_print': secure_print, 'notes': notes,
        'JobNotes_instruction': lambda: notes(True), 'UserAuth_Password': user_password,
        'UserAuth_UserName': user_name, 'ownerinfo': owner_info, 'cmyk': cmyk,
        'greyscale': greyscale, 'nup_1_up': lambda: nup(1, 1), 'nup_2_vert': lambda: nup(1, 2),
        'nup_2_hori': lambda: nup(2, 1), 'nup_4_up': lambda: nup(2, 2),
        'nup_6_hori': lambda: nup(3, 2), 'nup_6_vert': lambda: nup(2, 3),
        'nup_9_up': lambda: nup(3, 3), 'nup_16_up': lambda: nup(4, 4),
        'nup_bounding_yes': lambda: nup(2, 2, bounding=True),
        'nup_left_horizontal': lambda: page_order('left', True),
        'nup_left_vertical': lambda: page_order('left', False),
        'nup_right_horizontal': lambda: page_order('right', True),
        'nup_right_vertical': lambda: page_order('right', False),
        'staple_bottom_hor': lambda: staple_bottom('hor'),
        'staple_bottom_sla': lambda: staple_bottom('sla'),
        'booklet_centering_middle': lambda: centering('middle'),
        'booklet_centering_bottom': lambda: centering('bottom'),
        'booklet_centering_middle_top': lambda: centering('middle', top_binding=True),
        'booklet_centering_bottom_top': lambda: centering('bottom', top_binding=True),
        'txtgrph_qlty_normal': lambda: text_quality(False),
        'txtgrph_qlty_best': lambda: text_quality(True),
        '4hole_Grouped': lambda: punch('left', 4, grouped=True),
        '2holebottom': lambda: punch('bottom', 2),
        '4holebottom_grouped': lambda: punch('bottom', 4, grouped=True),
    }
    return table


PATTERNS = [
    (r'(\d)hole(left|top|right|bottom)(_grouped)?$',
     lambda m: punch(m[2], int(m[1]), grouped=bool(m[3]))),
    (r'punchedge_(left|top|right|bottom)$', lambda m: punch_edge(m[1])),
    (r'(left|right|top)_wirecomb$', lambda m: wire_comb(m[1])),
    (r'ringbind_(none|punchonly|wirecombBind)$', lambda m: ring_bind(m[1])),
    (r'ringbindedge_(none|left|right|top)$', lambda m: ring_bind_edge(m[1])),
    (r'sort_(\w+)$', lambda m: sort_picture(m[1])),
    (r'duplex_(off|shortedge|longedge|open2left|open2top|topbottom_head2toe|toptop_head2head)$',
     lambda m: duplex(m[1])),
    (r'staple_(top|bottom)_(left|right)_(auto|hor|ver|sla)$',
     lambda m: staple_corner(f'{m[1]}_{m[2]}', m[3])),
    (r'staple_2_(left|right|top|bottom)$', lambda m: staple_edge(m[1], 2)),
    (r'staple_center_(left|right|top|bottom)$', lambda m: staple_edge(m[1], 1)),
    (r'stapler_(left|right|top)_quad$', lambda m: staple_edge(m[1], 4)),
    (r'slipsheet_(on|off)$', lambda m: slip_sheet(m[1] == 'on')),
    (r'blackdetection_(on|off)$', lambda m: black_detection(m[1] == 'on')),
    (r'trap_(on|off)$', lambda m: trapping(m[1] == 'on')),
    (r'htscrn_(\w+)$', lambda m: halftone(m[1])),
    (r'imgen_(on|off)$', lambda m: image_enhance(m[1] == 'on')),
    (r'combine_seps(on|off)$', lambda m: combine_separations(m[1] == 'on')),
    (r'imgsmooth_(\w+)$', lambda m: smoothing(m[1])),
    (r'imageshift_(on|off)$', lambda m: image_shift(m[1] == 'on')),
    (r'tonerreduction_(on|off)$', lambda m: toner_reduction(m[1] == 'on')),
    (r'transinter_(on|off)$', lambda m: interleave(m[1] == 'on')),
    (r'creep_(off|plain|thick)$', lambda m: creep(m[1])),
    (r'booklet_(none|perfect|perfectright|doubleprint|speedprint|saddle|saddleright|'
     r'nestedsaddle|nestedsaddle_right)$', lambda m: booklet(m[1])),
    (r'book_(fr|bk)cover_(none|blank|front|back|both)$',
     lambda m: cover(m[1] == 'fr', m[2])),
    (r'brightness_(\d+)$', lambda m: brightness(int(m[1]))),
    (r'rotate180_(on|off)$', lambda m: rotate180(m[1] == 'on')),
    (r'(create|use)master(none)?$', lambda m: master(m[1] == 'create', bool(m[2]))),
    (r'align_front_back_(on|off)$', lambda m: align_front_back(m[1] == 'on')),
    (r'controlbar_(on|off)$', lambda m: control_bar(m[1] == 'on')),
    (r'subs_colors_(on|off)$', lambda m: substitute_colours(m[1] == 'on')),
    (r'comp_overprint_(on|off)$', lambda m: overprint(m[1] == 'on')),
    (r'color2_printmapping_(on|off)$', lambda m: print_mapping(m[1] == 'on')),
    (r'job_offset_(yes|no)$', lambda m: job_offset(m[1] == 'yes')),
    (r'face_down_(yes|no)$', lambda m: face_down(m[1] == 'yes')),
    (r'trimmer_(off|on|1Way|3Way|FinishingSize3Way|FinishingSize)$', lambda m: trimmer(m[1])),
    (r'QnTrimmer_QnTrimmerDEF$', lambda m: trimmer('QnTrimmer_QnTrimmerDEF')),
    (r'orientation_(off|land|port)$', lambda m: orientation(m[1])),
    (r'img_quality_(\w+)$', lambda m: image_quality(m[1])),
    (r'Destination_(\w+)$', lambda m: destination(m[1])),
    (r'page_del_(\w+)$', lambda m: page_delivery(m[1])),
    (r'progressives_(True|False)$', lambda m: progressives(m[1] == 'True')),
    (r'postflight_(\w+)$', lambda m: report(m[1])),
    (r'raster_(\w+)$', lambda m: raster(m[1])),
    (r'glossadjust_(on|off)$', lambda m: gloss(m[1] == 'on')),
    (r'trayalignment_(true|false)$', lambda m: tray_alignment(m[1] == 'true')),
    (r'output_tray$', lambda m: output_tray()),
    (r'twcs(blck|cmyk|rgb|spot)$', lambda m: colour_space(m[1])),
]


def draw(name):
    """The picture of a 40 x 40 image name, or None when no family draws it."""
    table = _families()
    if name in table:
        return table[name]()
    for pattern, make in PATTERNS:
        match = re.match(pattern, name)
        if match:
            return make(match)
    return None

