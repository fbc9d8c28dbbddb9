#!/usr/bin/env python3
"""Draws the quick-access pane's icons (60 x 60 PNG pictograms, shown at 30 x 30) into the
extension bundle's resources. Run again after changing a drawing; the PNG files are kept in the
tree.

    make_pane_icons.py OUTPUT_FOLDER
"""

import os
import struct
import sys
import zlib

SIZE = 60
INK = (52, 73, 94, 255)
PAPER = (255, 255, 255, 255)
ACCENT = (41, 128, 185, 255)
WARM = (211, 84, 0, 255)
CLEAR = (0, 0, 0, 0)


class Canvas:
    def __init__(self):
        self.pixels = [[CLEAR] * SIZE for _ in range(SIZE)]

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(SIZE, y1)):
            for x in range(max(0, x0), min(SIZE, x1)):
                self.pixels[y][x] = colour

    def frame(self, x0, y0, x1, y1, colour, fill=PAPER, width=3):
        self.rect(x0, y0, x1, y1, colour)
        self.rect(x0 + width, y0 + width, x1 - width, y1 - width, fill)

    def disc(self, cx, cy, r, colour):
        for y in range(SIZE):
            for x in range(SIZE):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.pixels[y][x] = colour

    def png(self):
        raw = b"".join(b"\x00" + b"".join(struct.pack("4B", *p) for p in row)
                       for row in self.pixels)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def page(c, x0, y0, x1, y1, fill=PAPER):
    c.frame(x0, y0, x1, y1, INK, fill)


def lines(c, x0, y0, x1, count, step=6, colour=INK):
    for i in range(count):
        c.rect(x0, y0 + i * step, x1, y0 + i * step + 2, colour)


def page_size(width, height):
    def draw(c):
        x0 = (SIZE - width) // 2
        y0 = (SIZE - height) // 2
        page(c, x0, y0, x0 + width, y0 + height)
        lines(c, x0 + 7, y0 + 9, x0 + width - 7, (height - 16) // 7, 7)
    return draw


def duplex(offset_x, offset_y, active):
    def draw(c):
        page(c, 8 + offset_x, 6 + offset_y, 38 + offset_x, 48 + offset_y,
             (214, 234, 248, 255) if active else PAPER)
        page(c, 20, 12, 50, 54)
        lines(c, 27, 21, 43, 4, 7)
    return draw


def staple(where):
    def draw(c):
        page(c, 12, 6, 48, 54)
        lines(c, 19, 22, 41, 4, 7)
        if where == "corner":
            c.rect(15, 11, 29, 15, WARM)
        elif where == "booklet":
            c.rect(28, 10, 32, 50, WARM)
            c.rect(26, 18, 34, 21, WARM)
            c.rect(26, 39, 34, 42, WARM)
    return draw


def collate(c):
    for i, shade in enumerate((PAPER, PAPER, PAPER)):
        page(c, 6 + 8 * i, 6 + 8 * i, 36 + 8 * i, 40 + 8 * i, shade)
    c.rect(36, 40, 46, 46, ACCENT)


def media(fill):
    def draw(c):
        page(c, 10, 6, 50, 54, fill)
        lines(c, 17, 16, 43, 5, 7)
    return draw


def colour_mode(colourful):
    def draw(c):
        page(c, 8, 6, 52, 54)
        tones = ((231, 76, 60, 255), (46, 204, 113, 255), (52, 152, 219, 255)) if colourful \
            else ((80, 80, 80, 255), (140, 140, 140, 255), (200, 200, 200, 255))
        for i, tone in enumerate(tones):
            c.disc(20 + 10 * i, 30, 8, tone)
    return draw


def account(c):
    c.disc(30, 20, 10, INK)
    c.rect(14, 34, 46, 52, INK)
    c.disc(30, 34, 16, INK)
    c.rect(0, 52, SIZE, SIZE, CLEAR)


def pages(c):
    page(c, 10, 6, 50, 54)
    for row in range(3):
        for col in range(3):
            c.rect(17 + col * 10, 15 + row * 11, 23 + col * 10, 21 + row * 11, ACCENT)


def notes(c):
    page(c, 10, 6, 50, 54)
    lines(c, 17, 15, 43, 5, 7, ACCENT)


def password(c):
    c.frame(16, 8, 44, 34, INK, CLEAR, 5)
    c.rect(10, 26, 50, 54, INK)
    c.disc(30, 38, 5, PAPER)
    c.rect(28, 40, 32, 48, PAPER)


ICONS = {
    "page-letter": page_size(34, 44),
    "page-a4": page_size(32, 46),
    "page-a3": page_size(40, 54),
    "duplex-off": duplex(0, 0, False),
    "duplex-long": duplex(0, 0, True),
    "duplex-short": duplex(4, -4, True),
    "staple-none": staple("none"),
    "staple-corner": staple("corner"),
    "staple-booklet": staple("booklet"),
    "collate-on": collate,
    "collate-off": lambda c: [page(c, 14, 8, 46, 50), lines(c, 21, 18, 39, 4, 7)],
    "media-plain": media(PAPER),
    "media-heavy": media((236, 240, 241, 255)),
    "media-transparency": media((214, 234, 248, 255)),
    "color-color": colour_mode(True),
    "color-gray": colour_mode(False),
    "account": account,
    "pages": pages,
    "notes": notes,
    "password": password,
}


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, draw in ICONS.items():
        canvas = Canvas()
        draw(canvas)
        with open(os.path.join(folder, name + ".png"), "wb") as file:
            file.write(canvas.png())


if __name__ == "__main__":
    main()
