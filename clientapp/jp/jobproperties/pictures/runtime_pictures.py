"""The runtime's own pictures at their own sizes: arrows, locks, the icon frame, the feature-group
tabs, the status marks, the tab previews and the booklet maker's pictures."""
import re

import option_pictures as icons
from primitives import (ACCENT, CYAN, INK, MAGENTA, PAGE_LINES, PAGE_MARK, PAGE_MASKED, PAGE_TEXT,
                        PAPER, SHADE, SPOT, TAB_STOCK, YELLOW, arrow, circle, content_lines,
                        curved_arrow, fold_line, line, page, path, Picture, polygon, polyline,
                        rect, sheet, stack, staple, text)


# --- Small marks ---------------------------------------------------------------------------------

def direction_arrow(direction, selected, size=16):
    """A filled triangle pointing `direction`; the selected form sits on the selection colour."""
    p = Picture(size, size)
    if selected:
        rect(p, 0.5, 0.5, size - 1, size - 1, stroke=ACCENT, fill=ACCENT, radius=2)
    colour = PAPER if selected else INK
    c, r = size / 2, size * 0.3
    tips = {'Up': [(c - r, c + r * 0.6), (c, c - r * 0.8), (c + r, c + r * 0.6)],
            'Down': [(c - r, c - r * 0.6), (c, c + r * 0.8), (c + r, c - r * 0.6)],
            'Left': [(c + r * 0.6, c - r), (c - r * 0.8, c), (c + r * 0.6, c + r)],
            'Right': [(c - r * 0.6, c - r), (c + r * 0.8, c), (c - r * 0.6, c + r)]}[direction]
    polygon(p, tips, stroke=colour, fill=colour, width=1)
    return p


def corner_arrow(corner):
    """8 x 8: a short diagonal arrow pointing into a corner of a job page picture."""
    p = Picture(8, 8)
    rect(p, 0, 0, 8, 8, stroke='none', fill=PAGE_MASKED)
    ends = {'upleft': (7, 7, 1, 1), 'upright': (1, 7, 7, 1), 'downleft': (7, 1, 1, 7),
            'downright': (1, 1, 7, 7)}[corner]
    arrow(p, *ends, stroke=PAGE_MARK, width=1.2, head=3.2)
    return p


def insert_arrow():
    """12 x 12: the insert marker beside a job page picture, an arrow down onto a line."""
    p = Picture(12, 12)
    rect(p, 0, 0, 12, 12, stroke='none', fill=PAGE_MASKED)
    arrow(p, 6, 1, 6, 8.5, stroke=PAGE_TEXT, width=1.6, head=3.5)
    line(p, 1.5, 11, 10.5, 11, stroke=PAGE_TEXT, width=1.4)
    return p


def lock(closed, focused):
    """12 x 12: the lock of a setting, shut or open; the focused form in the selection colour."""
    p = Picture(12, 12)
    colour = ACCENT if focused else INK
    if closed:
        path(p, 'M3.5,6 V4 A2.5,2.5 0 0 1 8.5,4 V6', stroke=colour, width=1.4)
    else:
        path(p, 'M8.5,6 V3.5 A2.2,2.2 0 0 1 12.9,3.5', stroke=colour, width=1.4)
    rect(p, 1.5, 5.5, 9, 6, stroke=colour, fill=colour, width=1)
    circle(p, 6, 8.5, 1, stroke='none', fill=PAPER)
    return p


def lock_warning():
    p = Picture(40, 40)
    icons.padlock(p, 17, 22, size=20)
    polygon(p, [(30, 18), (38.5, 34), (21.5, 34)], stroke=ACCENT, fill=ACCENT, width=1.5)
    text(p, 30, 23, '!', size=8, stroke=PAPER, width=1.6, anchor='middle')
    return p


def command_lock():
    p = Picture(40, 40)
    icons.padlock(p, 20, 21, size=22)
    return p


def icon_frame():
    """38 x 38: the empty frame of an option whose setting is unknown."""
    p = Picture(38, 38)
    rect(p, 0.5, 0.5, 37, 37, stroke=SHADE, width=1)
    rect(p, 3.5, 3.5, 31, 31, stroke=SHADE, width=1, )
    text(p, 19, 15, '?', size=8, stroke=SHADE, anchor='middle', width=1.3)
    return p


def page_content():
    """29 x 29: the content drawn on the white sheets of the job page pictures."""
    p = Picture(29, 29)
    rect(p, 0, 0, 29, 29, stroke='none', fill=PAGE_MASKED)
    text(p, 3, 3, 'Aa', size=8, stroke=PAGE_TEXT, width=1.3)
    content_lines(p, 3, 14, 23, 12, rows=4, stroke=PAGE_LINES, width=1)
    return p


def panel_header():
    """40 x 24: the background of the panel headers, stretched to a header's width: a gradient
    from dark to light blue, under the header's white title."""
    p = Picture(40, 24)
    dark, light = (0x24, 0x38, 0x8a), (0x9a, 0xae, 0xe8)
    for i in range(20):
        t = i / 19
        colour = '#' + ''.join(f'{round(a + (b - a) * t):02x}' for a, b in zip(dark, light))
        rect(p, i * 2, 0, 2.05, 24, stroke='none', fill=colour)
    return p


def image_shift_art():
    p = Picture(40, 40)
    x, y, w, h = icons.PORTRAIT
    sheet(p, x, y, w, h, ear=0)
    rect(p, x + 5, y + 6, w - 10, h - 12, stroke=ACCENT, width=1)
    for ax, ay, bx, by in ((x + w / 2, y + 5, x + w / 2, y + 1.5),
                           (x + w / 2, y + h - 5, x + w / 2, y + h - 1.5),
                           (x + 4, y + h / 2, x + 1, y + h / 2),
                           (x + w - 4, y + h / 2, x + w - 1, y + h / 2)):
        arrow(p, ax, ay, bx, by, head=2.2, width=1)
    return p


def rerip(triangle):
    """Re-rip: the page goes round through the raster stage again."""
    p = Picture(40, 40)
    sheet(p, 12.5, 10.5, 15, 20)
    curved_arrow(p, 20, 20, 15, -60, 220, width=1.8)
    if triangle:
        polygon(p, [(27, 37), (39, 37), (33, 27)], stroke=ACCENT, fill=ACCENT, width=1)
        text(p, 33, 30.5, '!', size=5, stroke=PAPER, anchor='middle', width=1.2)
    return p


def mixed_media():
    """Sheets of different media in one job: white, coloured, a tab sheet."""
    p = Picture(40, 40)
    sheet(p, 18.5, 3.5, 16, 22, fill=TAB_STOCK, ear=0)
    rect(p, 34.5, 8.5, 3, 7, stroke=INK, fill=TAB_STOCK)
    sheet(p, 11.5, 9.5, 16, 22, fill='#cfe8c4', ear=0)
    page(p, 4.5, 15.5, 16, 21, ear=0)
    return p


def align(where):
    """14 x 11: lines aligned left, centred or right."""
    p = Picture(14, 11)
    for i, length in enumerate((12, 8, 12, 6)):
        y = 1.5 + i * 2.7
        x = {'left': 1, 'center': 7 - length / 2, 'right': 13 - length}[where]
        line(p, x, y, x + length, y, stroke=INK, width=1.2, cap='butt')
    return p


def tab_preview(index):
    """52 x 101: a tab sheet's tab with sample text, per rotation (row) and alignment (column)."""
    p = Picture(52, 101)
    rotation, alignment = divmod(index - 1, 3)
    sheet(p, 0.5, 0.5, 40, 100, fill=PAPER, ear=0)
    polygon(p, [(40.5, 30.5), (46, 33), (51.5, 36), (51.5, 66), (46, 69), (40.5, 71.5)],
            stroke=INK, fill=TAB_STOCK)
    content_lines(p, 5, 8, 30, 86, rows=20, stroke=SHADE, width=0.8)
    cy = {0: 38, 1: 51, 2: 64}[alignment]
    # Rotation codes as the tab-text rows draw them: 0 reads downwards (270 degrees), 1 upwards
    # (90 degrees), 2 across.
    if rotation == 2:
        text(p, 46, cy - 3, 'Aa', size=5, stroke=INK, anchor='middle', width=0.9)
    else:
        angle = 90 if rotation == 0 else 270
        p.begin(f'rotate({angle} 46 {cy})')
        text(p, 46, cy - 2.5, 'Aa', size=5, stroke=INK, anchor='middle', width=0.9)
        p.end()
    return p


# --- Feature-group tabs --------------------------------------------------------------------------

def tab_icon(kind):
    p = Picture(40, 40)
    if kind == 'basic':
        page(p, 8.5, 4.5, 21, 29)
        circle(p, 28, 29, 6, stroke=ACCENT, fill=PAPER, width=2)
        circle(p, 28, 29, 2, stroke=ACCENT, width=1.5)
    elif kind == 'jobinfo':
        sheet(p, 8.5, 4.5, 21, 29)
        circle(p, 19, 19, 8, stroke=ACCENT, width=1.6)
        text(p, 19, 14, 'i', size=9, stroke=ACCENT, width=1.8, anchor='middle')
    elif kind == 'media':
        stack(p, 6, 16, 24, 18, count=4, dx=2, dy=-3)
    elif kind == 'layout':
        p = icons.nup(2, 2)
    elif kind == 'color':
        for (cx, cy), colour in zip(((15, 15), (25, 15), (20, 24)), (CYAN, MAGENTA, YELLOW)):
            circle(p, cx, cy, 8.5, stroke='none', fill=colour)
    elif kind == 'image':
        icons.photo(p, 5.5, 8.5, 29, 23)
    elif kind == 'finishing':
        x, y, w, h = icons.PORTRAIT
        page(p, x, y, w, h, ear=0)
        staple(p, x + 5, y + 5, 45, length=7, width=2.2)
        for t in (0.3, 0.7):
            circle(p, x + 4, y + h * t, 1.8, stroke='none', fill=ACCENT)
    elif kind == 'vdp':
        for i, label in enumerate('ABC'):
            sheet(p, 2.5 + i * 12, 9.5 + (i % 2) * 4, 11, 16, ear=0)
            text(p, 8 + i * 12, 12.5 + (i % 2) * 4, label, size=6, stroke=ACCENT,
                 anchor='middle', width=1.3)
            content_lines(p, 4.5 + i * 12, 20.5 + (i % 2) * 4, 7, 3, rows=2, stroke=SHADE)
    elif kind == 'stamping':
        sheet(p, *icons.PORTRAIT)
        p.begin('rotate(-30 20 20)')
        rect(p, 9.5, 15.5, 21, 9, stroke=ACCENT, width=1.6, radius=1.5)
        text(p, 20, 17.5, 'TOP', size=5, stroke=ACCENT, anchor='middle', width=1)
        p.end()
    elif kind == 'summary':
        sheet(p, *icons.PORTRAIT)
        for i in range(5):
            y = 11 + i * 4.5
            circle(p, 14.5, y, 1, stroke='none', fill=ACCENT)
            line(p, 17, y, 26, y, stroke=INK, width=1.2)
    elif kind == 'workflow':
        for i, (x, y) in enumerate(((3.5, 6.5), (15.5, 16.5), (27.5, 26.5))):
            rect(p, x, y, 9, 8, stroke=INK, fill=PAPER, radius=1)
        arrow(p, 8, 15, 8, 20.5, head=2.5)
        arrow(p, 8, 20.5, 14.5, 20.5, head=2.5)
        arrow(p, 20, 25, 20, 30.5, head=2.5)
        arrow(p, 20, 30.5, 26.5, 30.5, head=2.5)
    elif kind == 'balance':
        line(p, 20, 6, 20, 34, stroke=INK, width=1.6)
        line(p, 12, 34, 28, 34, stroke=INK, width=1.6)
        line(p, 6, 10, 34, 10, stroke=INK, width=1.6)
        for cx in (9, 31):
            polyline(p, [(cx - 4, 21), (cx, 11), (cx + 4, 21)], stroke=SHADE, width=1)
            path(p, f'M{cx - 5},21 A5,3.5 0 0 0 {cx + 5},21 Z', stroke=ACCENT, fill=ACCENT)
    elif kind == 'printer':
        icons.printer(p)
    elif kind == 'about':
        circle(p, 20, 20, 14, stroke=ACCENT, width=2)
        text(p, 20, 12, 'i', size=16, stroke=ACCENT, width=2.4, anchor='middle')
    return p


# --- Booklet maker -------------------------------------------------------------------------------

def selected_frame(p, selected):
    if selected:
        rect(p, 1, 1, p.width - 2, p.height - 2, stroke=ACCENT, width=2, radius=3)


# The type page writes a caption into the bottom of each type picture: the booklet keeps clear of
# that band.
CAPTION_BAND = 24


def booklet_layout(kind, binding, selected, width=127, height=108):
    """A booklet shown open on its binding: saddle stitched, nested saddles or perfect bound."""
    p = Picture(width, height)
    selected_frame(p, selected)
    drawn = height - CAPTION_BAND
    s = min(width / 40, drawn / 40) * 0.95
    ox, oy = (width - 40 * s) / 2, (drawn - 40 * s) / 2 + 2
    p.begin(f'translate({ox:.2f} {oy:.2f}) scale({s:.3f})')
    if binding == 'top':
        p.begin('rotate(90 20 20)')
    style = 'perfect' if kind == 'perfect' else 'saddle'
    icons.open_book(p, 'right' if binding == 'right' else 'left', style,
                    nested=kind == 'nestedsaddle')
    if binding == 'top':
        p.end()
    p.end()
    return p


def finished_booklet(kind, binding, width, height, covered=False):
    """A closed booklet seen at an angle, its spine on the binding edge."""
    p = Picture(width, height)
    sx, sy = width / 40, height / 40
    p.begin(f'scale({sx:.3f} {sy:.3f})')
    if binding == 'right':
        p.begin('translate(40 0) scale(-1 1)')
    elif binding == 'top':
        p.begin('rotate(90 20 20)')
    pages = 4 if kind == 'nestedsaddle' else 3
    for i in range(pages):
        sheet(p, 9 + i * 1.2, 6 + i * 1.2, 24, 28, ear=0, width=0.4)
    fill = '#cfe0f2' if covered else PAPER
    sheet(p, 8, 5, 24, 28, ear=0, fill=fill, width=0.6)
    if kind == 'perfect':
        rect(p, 6.5, 5, 1.8, 28, stroke=INK, fill=ACCENT, width=0.4)
    else:
        line(p, 8, 5, 8, 33, stroke=INK, width=0.8)
        for t in (0.28, 0.72):
            staple(p, 8.8, 5 + 28 * t, 90, length=4, width=0.8)
    content_lines(p, 12, 10, 16, 16, rows=6, width=0.4)
    if kind == 'nestedsaddle':
        # The nested signatures seen from the head: folded sets one inside another, their folds
        # at the spine.
        for fold, top, bottom, end in ((8, 0.6, 4.6, 32), (10, 1.4, 3.8, 30.5),
                                       (12, 2.1, 3.1, 29)):
            polyline(p, [(end, top), (fold, top), (fold, bottom), (end, bottom)], stroke=ACCENT,
                     width=0.6)
    if binding != 'left':
        p.end()
    p.end()
    return p


def paper_size(letter, landscape):
    width, height = (100, 72) if landscape else (72, 100)
    p = Picture(width, height)
    rect(p, 4.5, 4.5, width - 9, height - 9, stroke=INK, fill=PAPER, width=1.2)
    if landscape:
        line(p, width / 2, 6, width / 2, height - 6, stroke=SHADE, dash='3,2')
    else:
        line(p, 6, height / 2, width - 6, height / 2, stroke=SHADE, dash='3,2')
    text(p, width / 2, height / 2 - 9, letter, size=18, stroke=ACCENT, width=2.4, anchor='middle')
    return p


def page_align(kind, width, height):
    """Where the pages sit on the sheet: centred, or against the spine; with or without gutter."""
    p = Picture(width, height)
    margin = kind.startswith('margin')
    x0, y0, w, h = 4.5, 4.5, width - 9, height - 9
    rect(p, x0, y0, w, h, stroke=INK, fill=PAPER)
    mid = x0 + w / 2
    fold_line(p, mid, y0, mid, y0 + h, stroke=SHADE)
    gutter = 0 if margin else w * 0.06
    pw, ph = w * 0.3, h * 0.55
    for side in (-1, 1):
        if kind.endswith('spine'):
            px = mid + (gutter if side > 0 else -gutter - pw)
        else:
            px = mid + side * w / 4 - pw / 2
        py = y0 + (h - ph) / 2
        rect(p, px, py, pw, ph, stroke=ACCENT, width=1)
        content_lines(p, px + 2, py + 3, pw - 4, ph - 6, rows=4, width=0.8)
    if gutter > 4:
        arrow(p, mid - gutter, y0 + h - 4, mid + gutter, y0 + h - 4, width=0.8, head=2, both=True)
    return p


def creep_art():
    """99 x 62: folded sheets nested in one another, the inner ones sticking out at the edge."""
    p = Picture(99, 62)
    for i in range(5):
        gap = 4 + i * 5
        reach = 88 - (4 - i) * 3
        polyline(p, [(reach, 31 - gap), (14, 31 - gap), (10, 31), (14, 31 + gap),
                      (reach, 31 + gap)], stroke=INK, width=1.2)
    fold_line(p, 89, 6, 89, 56, stroke=ACCENT, width=1.4)
    arrow(p, 95, 31, 89, 31, head=3, width=1.2)
    return p


def side_panel_art():
    """148 x 212: the side picture of the booklet wizard, an open booklet above the finished one."""
    p = Picture(148, 212)
    p.begin('translate(14 0) scale(3)')
    icons.open_book(p, 'left', 'saddle')
    p.end()
    p.begin('translate(34 110)')
    finished = finished_booklet('saddle', 'left', 80, 96)
    p.items += finished.items
    p.end()
    return p


def progress_mark(state):
    """12 x 14: a step of the wizard to be done, being done or done."""
    p = Picture(12, 14)
    if state == 'done':
        circle(p, 6, 7, 5, stroke=ACCENT, fill=ACCENT)
        polyline(p, [(3.5, 7), (5.3, 9), (8.7, 5)], stroke=PAPER, width=1.5)
    elif state == 'current':
        polygon(p, [(3, 2.5), (10, 7), (3, 11.5)], stroke=ACCENT, fill=ACCENT)
    else:
        circle(p, 6, 7, 4.5, stroke=SHADE, width=1.2)
    return p


def gang_up(method, landscape, sides):
    """A press sheet with booklet pages ganged on it: cut-and-stack numbers run down the stack,
    step-and-repeat repeats the same pages; duplex pictures show the turn of the sheet."""
    width, height = (117, 167) if landscape else (160, 124)
    p = Picture(width, height)
    x, y, w, h = 4.5, 4.5, width - 9, height - 9
    rect(p, x, y, w, h, stroke=INK, fill=PAPER, width=1.2)
    cols, rows = (2, 2) if not landscape else (2, 2)
    labels = ['1', '3', '2', '4'] if method == 'cs' else ['1', '1', '2', '2']
    cw, ch = (w - 10) / cols, (h - 24) / rows
    for n in range(cols * rows):
        c, r = n % cols, n // cols
        cx, cy = x + 5 + c * cw, y + 5 + r * ch
        rect(p, cx + 1, cy + 1, cw - 2, ch - 2, stroke=SHADE, width=1)
        text(p, cx + cw / 2, cy + ch / 2 - 6, labels[n], size=12, stroke=ACCENT, width=1.8,
             anchor='middle')
    fold_line(p, x + w / 2, y + 2, x + w / 2, y + h - 18, stroke=SHADE)
    by = y + h - 10
    if sides == 'simplex':
        text(p, x + w / 2, by - 3, '1', size=7, stroke=INK, anchor='middle')
    elif sides == 'duplex_long':
        curved_arrow(p, x + w / 2, by + 8, 10, 200, 340, head=3)
    else:
        curved_arrow(p, x + w / 2, by + 2, 6, -60, 220, head=3)
    return p


def cover_picture(binding, side, content):
    """115 x 91: the cover of a booklet from outside (front) or inside (back); the printed
    content 1, 2, both or blank."""
    p = Picture(115, 91)
    rect(p, 10.5, 8.5, 94, 74, stroke=SHADE, fill=PAPER)
    spine = {'left': 57.5, 'right': 57.5, 'top': None}[binding]
    if spine is not None:
        line(p, spine, 8.5, spine, 82.5, stroke=INK, width=1.5)
        halves = [(13, 11, 41, 69), (61, 11, 41, 69)]
    else:
        line(p, 10.5, 45.5, 104.5, 45.5, stroke=INK, width=1.5)
        halves = [(13, 11, 89, 31), (13, 49, 89, 31)]
    printed = {'1': [0], '2': [1], '3': [0, 1], '4': []}[content]
    if binding == 'right':
        printed = [1 - i for i in printed]
    for i in printed:
        hx, hy, hw, hh = halves[i]
        content_lines(p, hx + 6, hy + 8, hw - 12, hh - 16, rows=6 if hh > 40 else 3,
                      stroke=ACCENT if side == 'front' else SHADE, width=1.4)
    if side == 'back':
        # The inside: the cover's corner turned over, showing its other side.
        c = 22
        polygon(p, [(103.5 - c, 83.5), (105.5, 81.5 - c), (105.5, 83.5)], stroke='none',
                fill=PAPER)
        polygon(p, [(104.5 - c, 82.5), (104.5, 82.5 - c), (104.5 - c, 82.5 - c)], stroke=INK,
                fill=SHADE, width=1.2)
        line(p, 104.5 - c, 82.5, 104.5, 82.5 - c, stroke=INK, width=1.2)
    return p


def cover_content(spread, perfect=False):
    """110 x 20: cover content as separate pages, or one spread across the cover."""
    p = Picture(110, 20)
    if spread:
        rect(p, 30.5, 2.5, 50, 15, stroke=INK, fill=PAPER)
        content_lines(p, 35, 5, 41, 10, rows=3)
        return p
    for x in (24.5, 58.5):
        rect(p, x, 2.5, 24, 15, stroke=INK, fill=PAPER)
        content_lines(p, x + 4, 5, 16, 10, rows=3)
    if perfect:
        rect(p, 52.5, 2.5, 2, 15, stroke=INK, fill=ACCENT)
    return p


def cover_arrow(binding, width, height):
    """The cover wrapping round the booklet's bound edge, drawn over the booklet's picture in a
    colour of its own."""
    p = Picture(width, height)
    cx, cy = width / 2, height / 2
    r = cy - 4
    if binding == 'left':
        curved_arrow(p, width - 4, cy, r, 270, 90, stroke=SPOT, width=2.5, head=5)
    elif binding == 'right':
        curved_arrow(p, 4, cy, r, -90, 90, stroke=SPOT, width=2.5, head=5)
    else:
        arrow(p, cx, height - 3, cx, 4, stroke=SPOT, width=2.5, head=5, filled=True)
    return p


# --- The table of drawings -----------------------------------------------------------------------

def booklet_maker(name, width, height):
    rest = name[len('bookletmaker_'):]
    m = re.match(r'(saddle|nestedsaddle|perfect)_(left|top|right)(_s|_b|_c)?$', rest)
    if m:
        kind, binding, suffix = m[1], m[2], m[3] or ''
        if suffix in ('_b', '_c'):
            return finished_booklet(kind, binding, width, height, covered=suffix == '_c')
        return booklet_layout(kind, binding, suffix == '_s', width, height)
    m = re.match(r'papersize_(top_)?([AB])$', rest)
    if m:
        return paper_size(m[2], landscape=bool(m[1]))
    m = re.match(r'page_align_(gutter|margin)_(center|spine)$', rest)
    if m:
        return page_align(f'{m[1]}_{m[2]}', width, height)
    m = re.match(r'gangup_(cs|sr)_(prtr|lnds)_(simplex|duplex_long|duplex_short)$', rest)
    if m:
        return gang_up(m[1], m[2] == 'lnds', m[3])
    m = re.match(r'cover_(left|right|top)_(front|back)_([1-4])$', rest)
    if m:
        return cover_picture(m[1], m[2], m[3])
    m = re.match(r'cover_arrow_(left|right|top)$', rest)
    if m:
        return cover_arrow(m[1], width, height)
    return {
        'creep_art': creep_art, 'sidepanel_art': side_panel_art,
        'tobedone': lambda: progress_mark('todo'), 'current': lambda: progress_mark('current'),
        'done': lambda: progress_mark('done'),
        'cover_content_separate': lambda: cover_content(False),
        'cover_content_spread': lambda: cover_content(True),
        'PBcover_content_separate_': lambda: cover_content(False, perfect=True),
    }[rest]()


def draw(name, width, height):
    """The picture of a runtime image name at its size, or None when no family draws it."""
    if name.startswith('bookletmaker_'):
        return booklet_maker(name, width, height)
    m = re.match(r'arrow(Up|Down|Left|Right)(Selected)?$', name)
    if m:
        return direction_arrow(m[1], bool(m[2]), width)
    m = re.match(r'fp(\w+)$', name)
    if m:
        return tab_icon(m[1])
    m = re.match(r'tabpre(\d)$', name)
    if m:
        return tab_preview(int(m[1]))
    m = re.match(r'align(left|center|right)$', name)
    if m:
        return align(m[1])
    own = {
        'upleft': lambda: corner_arrow('upleft'), 'upright': lambda: corner_arrow('upright'),
        'downleft': lambda: corner_arrow('downleft'),
        'downright': lambda: corner_arrow('downright'), 'insert_arrow': insert_arrow,
        'vp_locked': lambda: lock(True, False), 'vp_locked_focus': lambda: lock(True, True),
        'vp_unlocked': lambda: lock(False, False), 'vp_unlocked_focus': lambda: lock(False, True),
        'vp_lock_warning': lock_warning, 'vplock': command_lock, 'icon_frame': icon_frame,
        'Aa': page_content, 'panelheader': panel_header, 'imageshift_art': image_shift_art,
        'rerip': lambda: rerip(False), 'rerip_tri': lambda: rerip(True),
        'mixedmedia': mixed_media,
    }
    if name in own:
        return own[name]()
    return icons.draw(name)
