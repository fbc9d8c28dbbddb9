"""Shared drawing primitives of the job-properties pictures.

Every picture is a flat line drawing in its own pixel space (the SVG's viewBox is its size at 1x).
Colours are written as role colours; the loader swaps the symbol roles for the toolkit's system
colours, so only the fixed colours below keep their value on every theme.
"""
import math

# Role colours: the loader replaces these exact values (see PicturePalette.cpp).
INK = '#1b1b1b'      # lines and outlines: window text
PAPER = '#fcfcfc'    # sheets: window background
SHADE = '#8c8c8c'    # secondary lines, the "off" sign: half way between text and background
ACCENT = '#2a64b0'   # the mark an option is about (staple, hole, fold, arrow): selection colour

# Fixed colours, used only where the colour is the meaning.
CYAN, MAGENTA, YELLOW, BLACK = '#00a0e0', '#e0007a', '#f5d800', '#000000'
RED, GREEN, BLUE = '#e03030', '#30a040', '#3050e0'
SPOT = '#e08a00'
TAB_STOCK = '#fff6b0'
# The job page pictures paint white sheets in fixed colours; what is drawn onto them is fixed too,
# on light grey, which their painter masks.
PAGE_TEXT, PAGE_LINES, PAGE_MARK, PAGE_MASKED = '#1c2a66', '#7088b0', '#202020', '#f0f0f0'


def fmt(value):
    text = f'{value:.2f}'.rstrip('0').rstrip('.')
    return text if text != '-0' else '0'


def points(pts):
    return ' '.join(f'{fmt(x)},{fmt(y)}' for x, y in pts)


class Picture:
    """One SVG document being drawn; elements are appended in painting order."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.items = []

    def add(self, element):
        self.items.append(element)

    def begin(self, transform):
        self.items.append(f'<g transform="{transform}">')

    def end(self):
        self.items.append('</g>')

    def svg(self):
        body = '\n'.join(self.items)
        size = f'width="{self.width}" height="{self.height}"'
        box = f'viewBox="0 0 {self.width} {self.height}"'
        return f'<svg xmlns="http://www.w3.org/2000/svg" {size} {box}>\n{body}\n</svg>\n'


def style(stroke=INK, width=1.0, fill='none', dash=None, cap='round', join='round'):
    text = f'fill="{fill}" stroke="{stroke}" stroke-width="{fmt(width)}"'
    if stroke != 'none':
        text += f' stroke-linecap="{cap}" stroke-linejoin="{join}"'
    if dash:
        text += f' stroke-dasharray="{dash}"'
    return text


def line(p, x1, y1, x2, y2, stroke=INK, width=1.0, dash=None, cap='round'):
    p.add(f'<line x1="{fmt(x1)}" y1="{fmt(y1)}" x2="{fmt(x2)}" y2="{fmt(y2)}" '
          f'{style(stroke, width, dash=dash, cap=cap)}/>')


def polyline(p, pts, stroke=INK, width=1.0, fill='none', dash=None):
    p.add(f'<polyline points="{points(pts)}" {style(stroke, width, fill, dash)}/>')


def polygon(p, pts, stroke=INK, width=1.0, fill='none'):
    p.add(f'<polygon points="{points(pts)}" {style(stroke, width, fill)}/>')


def rect(p, x, y, w, h, stroke=INK, width=1.0, fill='none', radius=0, opacity=1.0):
    corner = f' rx="{fmt(radius)}"' if radius else ''
    if opacity < 1:
        corner += f' fill-opacity="{fmt(opacity)}"'
    p.add(f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}"{corner} '
          f'{style(stroke, width, fill, join="miter")}/>')


def circle(p, cx, cy, r, stroke=INK, width=1.0, fill='none'):
    p.add(f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" {style(stroke, width, fill)}/>')


def path(p, d, stroke=INK, width=1.0, fill='none', dash=None):
    p.add(f'<path d="{d}" {style(stroke, width, fill, dash)}/>')


# --- Sheets -------------------------------------------------------------------------------------

def sheet(p, x, y, w, h, fill=PAPER, stroke=INK, ear=None, width=1.0):
    """A sheet with its top right corner turned over (`ear` pixels; 0 for a plain rectangle)."""
    if ear is None:
        ear = max(3, round(min(w, h) / 5))
    if ear == 0:
        rect(p, x, y, w, h, stroke=stroke, fill=fill, width=width)
        return
    outline = [(x, y), (x + w - ear, y), (x + w, y + ear), (x + w, y + h), (x, y + h)]
    polygon(p, outline, stroke=stroke, fill=fill, width=width)
    polyline(p, [(x + w - ear, y), (x + w - ear, y + ear), (x + w, y + ear)], stroke=stroke,
             width=width * 0.8)


def content_lines(p, x, y, w, h, rows=None, stroke=ACCENT, width=1.0):
    """Text lines standing for a page's content, inside the box given."""
    rows = rows or max(1, int(h // 3))
    step = h / rows
    for i in range(rows):
        yy = y + step * (i + 0.5)
        ww = w if i % 3 != 2 else w * 0.6
        line(p, x, yy, x + ww, yy, stroke=stroke, width=width, cap='butt')


def page(p, x, y, w, h, fill=PAPER, lines=True, ear=None, margin=None):
    """A sheet with text lines on it, `margin` pixels inside its edges."""
    sheet(p, x, y, w, h, fill=fill, ear=ear)
    if lines:
        m = margin if margin is not None else max(2.5, w / 6)
        content_lines(p, x + m, y + m + 1, w - 2 * m, h - 2 * m - 1, width=0.9)


def stack(p, x, y, w, h, count=3, dx=2, dy=-2, fill=PAPER, top_lines=False):
    """Sheets behind one another, the last drawn in front at (x, y)."""
    for i in reversed(range(count)):
        sheet(p, x + i * dx, y + i * dy, w, h, fill=fill, ear=0)
    if top_lines:
        content_lines(p, x + 3, y + 4, w - 6, h - 8, width=0.9)


# Sheet in portrait and in landscape on a 40 x 40 icon.
PORTRAIT = (10.5, 5.5, 19, 28)
LANDSCAPE = (5.5, 10.5, 29, 19)


def edge_point(box, edge, t):
    """A point on an edge of a box, t from 0 to 1 along it (left to right, top to bottom)."""
    x, y, w, h = box
    if edge == 'left':
        return x, y + h * t
    if edge == 'right':
        return x + w, y + h * t
    if edge == 'top':
        return x + w * t, y
    return x + w * t, y + h


def inset(box, edge, distance):
    """The line parallel to an edge, `distance` inside the box, as (x1, y1, x2, y2)."""
    x, y, w, h = box
    return {
        'left': (x + distance, y, x + distance, y + h),
        'right': (x + w - distance, y, x + w - distance, y + h),
        'top': (x, y + distance, x + w, y + distance),
        'bottom': (x, y + h - distance, x + w, y + h - distance),
    }[edge]


def mark_edge(p, box, edge, stroke=ACCENT, width=2.5):
    x1, y1, x2, y2 = inset(box, edge, 0)
    line(p, x1, y1, x2, y2, stroke=stroke, width=width, cap='square')


# --- Holes, staples, folds, arrows --------------------------------------------------------------

def hole(p, cx, cy, r=1.6, fill=ACCENT):
    circle(p, cx, cy, r, stroke='none', fill=fill, width=0)


def holes_along(p, box, edge, positions, r=1.6, distance=3.5, fill=ACCENT):
    x1, y1, x2, y2 = inset(box, edge, distance)
    for t in positions:
        hole(p, x1 + (x2 - x1) * t, y1 + (y2 - y1) * t, r, fill)


def spread(count, grouped=False):
    """Where `count` holes sit along an edge, 0 to 1."""
    if grouped:
        return [0.3, 0.4, 0.6, 0.7] if count == 4 else [0.4, 0.6]
    if count == 2:
        return [0.3, 0.7]
    return [0.15 + 0.7 * i / (count - 1) for i in range(count)]


def staple(p, cx, cy, angle=0.0, length=6.0, stroke=ACCENT, width=1.8):
    """A staple: a short bar with its legs, centred at (cx, cy), turned by `angle` degrees."""
    a = math.radians(angle)
    ux, uy = math.cos(a) * length / 2, math.sin(a) * length / 2
    nx, ny = -math.sin(a) * 1.4, math.cos(a) * 1.4
    pts = [(cx - ux + nx, cy - uy + ny), (cx - ux, cy - uy), (cx + ux, cy + uy),
           (cx + ux + nx, cy + uy + ny)]
    polyline(p, pts, stroke=stroke, width=width)


def fold_line(p, x1, y1, x2, y2, stroke=ACCENT, width=1.2):
    line(p, x1, y1, x2, y2, stroke=stroke, width=width, dash='2.5,1.5', cap='butt')


def arrow_head(p, x, y, angle, size=3.5, stroke=ACCENT, fill=None):
    a = math.radians(angle)
    left = (x - size * math.cos(a - 0.5), y - size * math.sin(a - 0.5))
    right = (x - size * math.cos(a + 0.5), y - size * math.sin(a + 0.5))
    if fill:
        polygon(p, [left, (x, y), right], stroke=stroke, fill=fill, width=1.0)
    else:
        polyline(p, [left, (x, y), right], stroke=stroke, width=1.5)


def arrow(p, x1, y1, x2, y2, stroke=ACCENT, width=1.5, head=3.5, both=False, filled=False):
    line(p, x1, y1, x2, y2, stroke=stroke, width=width)
    angle = math.degrees(math.atan2(y2 - y1, x2 - x1))
    arrow_head(p, x2, y2, angle, head, stroke, stroke if filled else None)
    if both:
        arrow_head(p, x1, y1, angle + 180, head, stroke, stroke if filled else None)


def curved_arrow(p, cx, cy, r, start, end, stroke=ACCENT, width=1.5, head=3.5):
    """An arc from `start` to `end` degrees (clockwise when end > start) with a head at the end."""
    a0, a1 = math.radians(start), math.radians(end)
    x0, y0 = cx + r * math.cos(a0), cy + r * math.sin(a0)
    x1, y1 = cx + r * math.cos(a1), cy + r * math.sin(a1)
    large = 1 if abs(end - start) > 180 else 0
    sweep = 1 if end > start else 0
    path(p, f'M{fmt(x0)},{fmt(y0)} A{fmt(r)},{fmt(r)} 0 {large},{sweep} {fmt(x1)},{fmt(y1)}',
         stroke=stroke, width=width)
    tangent = end + (90 if sweep else -90)
    arrow_head(p, x1, y1, tangent, head, stroke)


def off_sign(p, cx=31, cy=31, r=5.5, stroke=SHADE):
    """The "off" sign: a circle crossed out."""
    circle(p, cx, cy, r, stroke=stroke, fill=PAPER, width=1.5)
    d = r * 0.7
    line(p, cx - d, cy + d, cx + d, cy - d, stroke=stroke, width=1.5)


def check_sign(p, cx=31, cy=31, r=5.5, stroke=ACCENT):
    circle(p, cx, cy, r, stroke=stroke, fill=PAPER, width=1.5)
    polyline(p, [(cx - 2.8, cy + 0.2), (cx - 0.8, cy + 2.4), (cx + 3, cy - 2.2)], stroke=stroke,
             width=1.6)


# --- Lettering ----------------------------------------------------------------------------------
# A stroke font on a 4 x 6 grid (y down); the renderer has no text, so letters are lines.
GLYPHS = {
    '0': [[(0, 0), (4, 0), (4, 6), (0, 6), (0, 0)]],
    '1': [[(1, 1), (2, 0), (2, 6)], [(1, 6), (3, 6)]],
    '2': [[(0, 0), (4, 0), (4, 3), (0, 3), (0, 6), (4, 6)]],
    '3': [[(0, 0), (4, 0), (4, 6), (0, 6)], [(1, 3), (4, 3)]],
    '4': [[(0, 0), (0, 3), (4, 3)], [(3, 0), (3, 6)]],
    '5': [[(4, 0), (0, 0), (0, 3), (4, 3), (4, 6), (0, 6)]],
    '6': [[(4, 0), (0, 0), (0, 6), (4, 6), (4, 3), (0, 3)]],
    '7': [[(0, 0), (4, 0), (1.5, 6)]],
    '8': [[(0, 0), (4, 0), (4, 6), (0, 6), (0, 0)], [(0, 3), (4, 3)]],
    '9': [[(4, 3), (0, 3), (0, 0), (4, 0), (4, 6), (0, 6)]],
    'A': [[(0, 6), (2, 0), (4, 6)], [(0.7, 4), (3.3, 4)]],
    'B': [[(0, 0), (3, 0), (4, 1.5), (3, 3), (0, 3)], [(3, 3), (4, 4.5), (3, 6), (0, 6), (0, 0)]],
    'C': [[(4, 0), (0, 0), (0, 6), (4, 6)]],
    'D': [[(0, 0), (3, 0), (4, 1.5), (4, 4.5), (3, 6), (0, 6), (0, 0)]],
    'E': [[(4, 0), (0, 0), (0, 6), (4, 6)], [(0, 3), (3, 3)]],
    'F': [[(4, 0), (0, 0), (0, 6)], [(0, 3), (3, 3)]],
    'G': [[(4, 0), (0, 0), (0, 6), (4, 6), (4, 3), (2, 3)]],
    'K': [[(0, 0), (0, 6)], [(4, 0), (0, 3.5)], [(1.3, 2.6), (4, 6)]],
    'L': [[(0, 0), (0, 6), (4, 6)]],
    'M': [[(0, 6), (0, 0), (2, 3), (4, 0), (4, 6)]],
    'N': [[(0, 6), (0, 0), (4, 6), (4, 0)]],
    'O': [[(0, 0), (4, 0), (4, 6), (0, 6), (0, 0)]],
    'P': [[(0, 6), (0, 0), (4, 0), (4, 3), (0, 3)]],
    'R': [[(0, 6), (0, 0), (4, 0), (4, 3), (0, 3), (4, 6)]],
    'S': [[(4, 0), (0, 0), (0, 3), (4, 3), (4, 6), (0, 6)]],
    'T': [[(0, 0), (4, 0)], [(2, 0), (2, 6)]],
    'W': [[(0, 0), (1, 6), (2, 3), (3, 6), (4, 0)]],
    'Y': [[(0, 0), (2, 3), (4, 0)], [(2, 3), (2, 6)]],
    'a': [[(0.5, 2.5), (3.5, 2.5), (3.5, 6)], [(3.5, 4), (0.5, 4), (0.5, 6), (3.5, 6)]],
    'i': [[(2, 2.5), (2, 6)], [(2, 0.6), (2, 1.2)]],
    '%': [[(0, 6), (4, 0)], [(0, 0), (1, 0), (1, 1), (0, 1), (0, 0)],
          [(3, 5), (4, 5), (4, 6), (3, 6), (3, 5)]],
    '!': [[(2, 0), (2, 4)], [(2, 5.5), (2, 6)]],
    '?': [[(0, 1), (0, 0), (4, 0), (4, 3), (2, 3), (2, 4)], [(2, 5.5), (2, 6)]],
    '+': [[(0, 3), (4, 3)], [(2, 1), (2, 5)]],
    '-': [[(0.5, 3), (3.5, 3)]],
    '*': [[(2, 0.5), (2, 5.5)], [(0, 1.5), (4, 4.5)], [(0, 4.5), (4, 1.5)]],
    '/': [[(0, 6), (4, 0)]],
}


def text_width(text, size):
    unit = size / 6
    return len(text) * 4 * unit + (len(text) - 1) * 1.6 * unit


def text(p, x, y, value, size=6, stroke=INK, width=1.1, anchor='start'):
    """Letters `size` pixels high with their top left at (x, y)."""
    unit = size / 6
    if anchor == 'middle':
        x -= text_width(value, size) / 2
    for n, ch in enumerate(value):
        ox = x + n * 5.6 * unit
        for stroke_pts in GLYPHS[ch]:
            polyline(p, [(ox + gx * unit, y + gy * unit) for gx, gy in stroke_pts], stroke=stroke,
                     width=width)
