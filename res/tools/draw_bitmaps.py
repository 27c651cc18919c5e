#!/usr/bin/env python3
"""Draws the program's own bitmaps and cursors into res/bitmaps and res/cursors.

Plain shapes on the purple key colour (128, 0, 128) that the image strips treat
as transparent; the check-box strip and the tool bars' bitmaps use
(255, 0, 255), the bitmaps of tool-bar resources the button face
(192, 192, 192). Run it again after a
change: python3 res/tools/draw_bitmaps.py
"""
import math
import os
import struct
import zlib

PURPLE = (128, 0, 128)
MAGENTA = (255, 0, 255)
# Bitmaps that belong to a tool-bar resource key out the button face.
FACE = (192, 192, 192)
HERE = os.path.dirname(os.path.abspath(__file__))
RES = os.path.dirname(HERE)


class Canvas:
    def __init__(self, w, h, bg):
        self.w, self.h = w, h
        self.px = [[bg] * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[int(y)][int(x)] = c

    def rect(self, x0, y0, x1, y1, c):  # right and bottom exclusive
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.set(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1):
            self.set(x, y0, c)
            self.set(x, y1 - 1, c)
        for y in range(y0, y1):
            self.set(x0, y, c)
            self.set(x1 - 1, y, c)

    def disc(self, cx, cy, r, c):
        for y in range(self.h):
            for x in range(self.w):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.set(x, y, c)

    def polygon(self, pts, c):
        for y in range(self.h):
            for x in range(self.w):
                if inside(pts, x + 0.5, y + 0.5):
                    self.set(x, y, c)

    def line(self, x0, y0, x1, y1, c, width=1):
        n = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        for i in range(n + 1):
            t = i / n
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            for dy in range(width):
                for dx in range(width):
                    self.set(int(x) + dx, int(y) + dy, c)

    def pattern(self, x0, y0, rows, c):
        for j, row in enumerate(rows):
            for i, ch in enumerate(row):
                if ch == '#':
                    self.set(x0 + i, y0 + j, c)

    def blit(self, other, x0, y0):
        for y in range(other.h):
            for x in range(other.w):
                self.set(x0 + x, y0 + y, other.px[y][x])

    def save(self, path):
        raw = b''.join(b'\x00' + b''.join(struct.pack('BBB', *p) for p in row) for row in self.px)

        def chunk(kind, data):
            body = kind + data
            return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)

        png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', self.w, self.h, 8, 2, 0, 0, 0))
        png += chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
        with open(path, 'wb') as f:
            f.write(png)


def inside(pts, x, y):
    hit = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


GLYPH_I = ['..##..', '..##..', '......', '.###..', '..##..', '..##..', '..##..', '..##..', '.####.']
GLYPH_Q = ['.####.', '##..##', '....##', '...##.', '..##..', '..##..', '......', '..##..', '..##..']
GLYPH_X = ['#.....#', '.#...#.', '..#.#..', '...#...', '..#.#..', '.#...#.', '#.....#']
GLYPH_EXCL = ['##', '##', '##', '##', '##', '##', '..', '##', '##']


def scaled(rows, k):
    return [''.join(ch * k for ch in row) for row in rows for _ in range(k)]


def bubble(c, x0, colour):
    c.disc(x0 + 16, 14, 12.5, (40, 40, 60))
    c.disc(x0 + 16, 14, 11.5, colour)
    c.polygon([(x0 + 9, 22), (x0 + 15, 24), (x0 + 6, 31)], (40, 40, 60))
    c.polygon([(x0 + 10, 22), (x0 + 14, 24), (x0 + 7, 29)], colour)


def message_icons():
    c = Canvas(128, 32, PURPLE)
    bubble(c, 0, (255, 255, 255))                    # information
    c.pattern(10, 5, scaled(GLYPH_I, 2), (20, 60, 200))
    bubble(c, 32, (255, 255, 255))                   # question
    c.pattern(32 + 10, 5, scaled(GLYPH_Q, 2), (20, 60, 200))
    c.disc(64 + 16, 16, 14.5, (120, 0, 0))           # error
    c.disc(64 + 16, 16, 13.5, (210, 30, 30))
    for d in range(-6, 7):
        for w in (0, 1):
            c.set(64 + 16 + d + w, 16 + d, (255, 255, 255))
            c.set(64 + 16 + d + w, 16 - d, (255, 255, 255))
            c.set(64 + 16 + d, 16 + d + w, (255, 255, 255))
            c.set(64 + 16 + d, 16 - d - w, (255, 255, 255))
    c.polygon([(96 + 16, 1), (96 + 31, 30), (96 + 1, 30)], (90, 70, 0))   # warning
    c.polygon([(96 + 16, 4), (96 + 29, 29), (96 + 3, 29)], (250, 210, 40))
    c.pattern(96 + 14, 9, scaled(GLYPH_EXCL, 2)[:18], (0, 0, 0))
    c.save(os.path.join(RES, 'bitmaps', '113.png'))


def check_boxes():
    c = Canvas(78, 13, MAGENTA)
    tick = ['........#', '.......##', '#.....##.', '##...##..', '.##.##...', '..###....', '...#.....']
    for i in range(6):
        x0 = i * 13
        disabled = i >= 3
        face = (240, 240, 240) if disabled else (255, 255, 255)
        edge = (160, 160, 160) if disabled else (60, 60, 60)
        mark = (160, 160, 160) if disabled else (0, 0, 0)
        c.rect(x0, 0, x0 + 13, 13, face)
        c.frame(x0, 0, x0 + 13, 13, edge)
        if i % 3 == 1:
            c.pattern(x0 + 2, 3, tick, mark)
        if i % 3 == 2:
            c.rect(x0 + 3, 3, x0 + 10, 10, (128, 128, 128) if not disabled else (200, 200, 200))
    c.save(os.path.join(RES, 'bitmaps', '104.png'))


def small_icons():
    # General 16 x 16 icons of converted lists, combos and text windows; the
    # strip goes on with the category symbols (category_symbols).
    c = Canvas(16 * SYMBOL_COUNT, 16, PURPLE)
    c.rect(2, 3, 14, 13, (255, 255, 255)); c.frame(2, 3, 14, 13, (60, 60, 60))      # 0 account card
    c.rect(2, 5, 14, 7, (40, 77, 130))
    c.disc(16 + 8, 8, 6.5, (40, 160, 40)); c.pattern(16 + 4, 4, ['........', '.......#', '......##', '#....##.', '##..##..', '.####...', '..##....'], (255, 255, 255))  # 1 ok
    c.disc(32 + 8, 8, 6.5, (210, 30, 30)); c.line(32 + 5, 5, 32 + 11, 11, (255, 255, 255), 2); c.line(32 + 11, 5, 32 + 5, 11, (255, 255, 255), 2)  # 2 error
    c.polygon([(48 + 8, 1), (48 + 15, 15), (48 + 1, 15)], (250, 210, 40)); c.rect(48 + 7, 5, 48 + 9, 11, (0, 0, 0)); c.rect(48 + 7, 12, 48 + 9, 14, (0, 0, 0))  # 3 warning
    c.rect(64 + 3, 2, 64 + 13, 15, (255, 255, 255)); c.frame(64 + 3, 2, 64 + 13, 15, (60, 60, 60))  # 4 document
    for y in (5, 8, 11):
        c.rect(64 + 5, y, 64 + 11, y + 1, (100, 100, 100))
    c.rect(80 + 1, 4, 80 + 15, 13, (240, 200, 90)); c.frame(80 + 1, 4, 80 + 15, 13, (120, 90, 20)); c.rect(80 + 1, 2, 80 + 7, 4, (240, 200, 90))  # 5 folder
    c.disc(96 + 8, 8, 6.5, (20, 60, 200)); c.rect(96 + 7, 4, 96 + 9, 6, (255, 255, 255)); c.rect(96 + 7, 7, 96 + 9, 12, (255, 255, 255))  # 6 info
    c.rect(112 + 2, 2, 112 + 14, 14, (255, 255, 255)); c.frame(112 + 2, 2, 112 + 14, 14, (60, 60, 60))  # 7 calendar
    c.rect(112 + 2, 2, 112 + 14, 5, (200, 40, 40))
    category_symbols(c)
    c.save(os.path.join(RES, 'bitmaps', '102.png'))


def menu_images():
    c = Canvas(32, 16, PURPLE)
    c.pattern(3, 4, ['.........#', '........##', '#......##.', '##....##..', '.##..##...', '..####....', '...##.....'], (0, 0, 0))
    c.polygon([(16 + 6, 4), (16 + 11, 8), (16 + 6, 12)], (0, 0, 0))
    c.save(os.path.join(RES, 'bitmaps', '108.png'))


def group_images():
    c = Canvas(32, 16, PURPLE)
    for i, up in ((0, False), (1, True)):
        x0 = i * 16
        c.disc(x0 + 8, 8, 6.5, (255, 255, 255))
        c.disc(x0 + 8, 8, 7.5, (120, 140, 170)); c.disc(x0 + 8, 8, 6.5, (255, 255, 255))
        if up:
            c.polygon([(x0 + 4, 10), (x0 + 8, 5), (x0 + 12, 10)], (40, 77, 130))
        else:
            c.polygon([(x0 + 4, 6), (x0 + 8, 11), (x0 + 12, 6)], (40, 77, 130))
    c.save(os.path.join(RES, 'bitmaps', '103.png'))


def about_pictures():
    for name, colour in (('107', (40, 77, 130)), ('137', (20, 110, 60))):
        c = Canvas(32, 32, PURPLE)
        c.rect(2, 6, 30, 26, colour)
        c.frame(2, 6, 30, 26, (0, 0, 0))
        c.rect(2, 10, 30, 13, (30, 30, 30))
        c.rect(5, 17, 15, 20, (255, 255, 255))
        c.rect(5, 21, 11, 23, (255, 255, 255))
        c.disc(24, 20, 3.5, (250, 210, 40))
        c.save(os.path.join(RES, 'bitmaps', name + '.png'))


NAVY = (0, 0, 128)
SEGMENTS = {'0': 'abcdef', '1': 'bc', '2': 'abdeg', '3': 'abcdg', '4': 'bcfg', '5': 'acdfg', '6': 'acdefg',
            '7': 'abc', '8': 'abcdefg', '9': 'abcdfg', '-': 'g'}


def display_glyphs():
    # 14 glyphs of 12 x 22 on the navy key: 0-9, ':', '.', blank, '-'.
    lit = (60, 230, 90)
    c = Canvas(14 * 12, 22, NAVY)
    for i, ch in enumerate('0123456789:. -'):
        x = i * 12
        on = SEGMENTS.get(ch, '')
        bars = {'a': (x + 3, 2, x + 9, 4), 'g': (x + 3, 10, x + 9, 12), 'd': (x + 3, 18, x + 9, 20),
                'f': (x + 1, 3, x + 3, 11), 'b': (x + 9, 3, x + 11, 11),
                'e': (x + 1, 11, x + 3, 19), 'c': (x + 9, 11, x + 11, 19)}
        for seg in on:
            c.rect(*bars[seg], lit)
        if ch == ':':
            c.rect(x + 5, 6, x + 7, 8, lit)
            c.rect(x + 5, 14, x + 7, 16, lit)
        if ch == '.':
            c.rect(x + 5, 18, x + 7, 20, lit)
    c.save(os.path.join(RES, 'bitmaps', '24583.png'))


def language_pictures():
    # Flags of the six languages, 16 x 16 each: German, Dutch, English, French,
    # Spanish, Italian.
    c = Canvas(6 * 16, 16, PURPLE)
    stripes = [
        ('h', [(0, 0, 0), (221, 0, 0), (255, 206, 0)]),
        ('h', [(174, 28, 40), (255, 255, 255), (33, 70, 139)]),
        ('h', [(1, 33, 105), (255, 255, 255), (200, 16, 46)]),
        ('v', [(0, 35, 149), (255, 255, 255), (237, 41, 57)]),
        ('h', [(170, 21, 27), (241, 191, 0), (170, 21, 27)]),
        ('v', [(0, 146, 70), (255, 255, 255), (206, 43, 55)]),
    ]
    for i, (way, colours) in enumerate(stripes):
        x = i * 16
        for k, colour in enumerate(colours):
            if way == 'h':
                c.rect(x, 3 + k * 3, x + 16, 6 + k * 3, colour)
            else:
                c.rect(x + 1 + k * 5, 3, x + 6 + k * 5, 12, colour)
        if i == 2:
            c.rect(x + 7, 3, x + 9, 12, (200, 16, 46))
        c.frame(x, 2, x + 16, 13, (90, 90, 90))
    c.save(os.path.join(RES, 'bitmaps', '24595.png'))
    # The dialog's two pictures: a speech bubble and a calendar sheet.
    bubble_pic = Canvas(32, 32, (255, 255, 255))
    bubble_pic.disc(16, 14, 12, (40, 77, 130))
    bubble_pic.polygon([(8, 22), (6, 30), (16, 24)], (40, 77, 130))
    bubble_pic.rect(10, 10, 22, 12, (255, 255, 255))
    bubble_pic.rect(10, 15, 19, 17, (255, 255, 255))
    bubble_pic.save(os.path.join(RES, 'bitmaps', '24593.png'))
    sheet = Canvas(32, 32, (255, 255, 255))
    sheet.rect(4, 6, 28, 28, (255, 255, 255))
    sheet.frame(4, 6, 28, 28, (0, 0, 0))
    sheet.rect(4, 6, 28, 11, (200, 30, 30))
    for row in range(3):
        for col in range(4):
            sheet.rect(7 + col * 5, 14 + row * 4, 10 + col * 5, 16 + row * 4, (60, 60, 60))
    sheet.save(os.path.join(RES, 'bitmaps', '24594.png'))


def hand_cursor():
    c = Canvas(32, 32, (255, 255, 255))
    rows = ['.....##.........', '....#..#........', '....#..#........', '....#..#........', '....#..###......',
            '....#..#..###...', '.##.#..#..#..##.', '#..##..#..#..#.#', '#...#........#.#', '.#...........#.#',
            '.#.............#', '..#............#', '..#...........#.', '...#..........#.', '....#........#..',
            '....##########..']
    img = Canvas(32, 32, (1, 2, 3))
    img.pattern(6, 0, rows, (0, 0, 0))
    # fill the inside white: rows between the outline on each line
    for y in range(16):
        xs = [x for x in range(32) if img.px[y][x] == (0, 0, 0)]
        if len(xs) >= 2:
            for x in range(xs[0] + 1, xs[-1]):
                if img.px[y][x] != (0, 0, 0):
                    img.px[y][x] = (255, 255, 255)
    del c
    # cursors keep real alpha: write RGBA
    rgba = [[(0, 0, 0, 0) if p == (1, 2, 3) else p + (255,) for p in row] for row in img.px]
    raw = b''.join(b'\x00' + b''.join(struct.pack('BBBB', *p) for p in row) for row in rgba)

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)

    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 32, 32, 8, 6, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    with open(os.path.join(RES, 'cursors', '101.png'), 'wb') as f:
        f.write(png)
    with open(os.path.join(RES, 'cursors', '101.txt'), 'w') as f:
        f.write('12 0\n')


def hue(i, n):
    import colorsys
    r, g, b = colorsys.hsv_to_rgb((i % n) / n, 0.65, 0.80)
    return (int(r * 255), int(g * 255), int(b * 255))


def command_icons():
    # The main window's command icons: 56 images of 16 x 16, one plain shape
    # each (disc, card, document, arrow) in its own colour.
    n = 56
    c = Canvas(16 * n, 16, PURPLE)
    for i in range(n):
        x0, col = i * 16, hue(i * 7, n)
        kind = i % 4
        if kind == 0:
            c.disc(x0 + 8, 8, 6.5, (40, 40, 60)); c.disc(x0 + 8, 8, 5.5, col)
        elif kind == 1:
            c.rect(x0 + 2, 3, x0 + 14, 13, col); c.frame(x0 + 2, 3, x0 + 14, 13, (40, 40, 60))
            c.rect(x0 + 2, 5, x0 + 14, 7, (40, 40, 60))
        elif kind == 2:
            c.rect(x0 + 3, 1, x0 + 13, 15, (255, 255, 255)); c.frame(x0 + 3, 1, x0 + 13, 15, (40, 40, 60))
            for y in (4, 7, 10):
                c.rect(x0 + 5, y, x0 + 11, y + 2, col)
        else:
            c.polygon([(x0 + 2, 8), (x0 + 8, 2), (x0 + 8, 5), (x0 + 14, 5), (x0 + 14, 11), (x0 + 8, 11),
                       (x0 + 8, 14)], col)
    c.rect(MONTH_ICON * 16, 0, MONTH_ICON * 16 + 16, 16, PURPLE)
    calendar_sheet(c, MONTH_ICON * 16)
    c.save(os.path.join(RES, 'bitmaps', '187.png'))


def tool_back(c, x0):
    c.polygon([(x0 + 2, 10), (x0 + 10, 2), (x0 + 10, 6), (x0 + 19, 6), (x0 + 19, 14), (x0 + 10, 14), (x0 + 10, 18)],
              (40, 120, 40))


def tool_manual(c, x0):
    c.rect(x0 + 4, 2, x0 + 18, 18, (200, 60, 40)); c.rect(x0 + 6, 4, x0 + 16, 16, (250, 240, 220))
    for y in (6, 9, 12):
        c.rect(x0 + 8, y, x0 + 14, y + 1, (90, 90, 90))


def tool_about(c, x0):
    c.disc(x0 + 11, 10, 8.5, (20, 60, 200)); c.rect(x0 + 10, 5, x0 + 12, 7, (255, 255, 255))
    c.rect(x0 + 10, 8, x0 + 12, 15, (255, 255, 255))


def overview_tool_bar():
    # Tool bar 128, 22 x 20 per button: back, new account, change account,
    # update all, manual, about. The overview shows bitmap 223; the tool-bar
    # resource's own bitmap 128 (for views that name no bitmap of their own)
    # has the same pictures on the button-face grey that such bitmaps key out.
    for name, key in (('223', MAGENTA), ('128', FACE)):
        c = Canvas(22 * 6, 20, key)
        tool_back(c, 0)
        c.rect(22 + 2, 4, 22 + 20, 16, (240, 240, 240)); c.frame(22 + 2, 4, 22 + 20, 16, (40, 40, 60))       # new
        c.rect(22 + 2, 7, 22 + 20, 9, (40, 77, 130)); c.rect(22 + 13, 10, 22 + 19, 12, (40, 160, 40))
        c.rect(22 + 15, 8, 22 + 17, 14, (40, 160, 40))
        c.rect(44 + 2, 4, 44 + 20, 16, (240, 240, 240)); c.frame(44 + 2, 4, 44 + 20, 16, (40, 40, 60))       # change
        c.rect(44 + 2, 7, 44 + 20, 9, (40, 77, 130)); c.line(44 + 10, 15, 44 + 19, 6, (200, 120, 20), 2)
        c.disc(66 + 11, 10, 8.5, (20, 60, 200)); c.disc(66 + 11, 10, 6.5, (255, 255, 255))                    # update
        c.polygon([(66 + 14, 2), (66 + 20, 6), (66 + 13, 8)], (20, 60, 200)); c.rect(66 + 10, 5, 66 + 12, 11, (20, 60, 200))
        tool_manual(c, 88)
        tool_about(c, 110)
        c.save(os.path.join(RES, 'bitmaps', name + '.png'))


def tool_form(c, x0, paper):
    # A payment form of the tool bars, 13 x 16.
    c.rect(x0 + 3, 2, x0 + 16, 18, paper); c.frame(x0 + 3, 2, x0 + 16, 18, INK)
    for y in (5, 8, 11, 14):
        c.rect(x0 + 5, y, x0 + 14, y + 1, (90, 90, 110))


def payment_tool_bar():
    # Tool bar 174's own bitmap, 22 x 20 per button on the button-face grey:
    # new payment, new template, edit, delete, period, manual, about. The
    # payments are the yellow forms of the views' header pictures.
    form = tool_form
    paper = (254, 219, 137)
    c = Canvas(22 * 7, 20, FACE)
    form(c, 0, paper)                                                                  # new payment
    c.rect(0 + 13, 11, 0 + 21, 14, (40, 160, 40)); c.rect(0 + 15, 9, 0 + 18, 17, (40, 160, 40))
    form(c, 22, (235, 240, 250))                                                       # new template
    c.polygon([(22 + 16, 8), (22 + 18, 12), (22 + 21, 12), (22 + 19, 15), (22 + 20, 19), (22 + 16, 17),
               (22 + 12, 19), (22 + 13, 15), (22 + 11, 12), (22 + 14, 12)], (230, 170, 20))
    form(c, 44, paper)                                                                 # edit
    c.line(44 + 10, 17, 44 + 20, 6, (200, 120, 20), 2); c.rect(44 + 9, 17, 44 + 11, 19, INK)
    form(c, 66, paper)                                                                 # delete
    c.line(66 + 11, 9, 66 + 20, 18, (210, 30, 30), 2); c.line(66 + 20, 9, 66 + 11, 18, (210, 30, 30), 2)
    calendar_page(c, 88)                                                               # period
    tool_manual(c, 110)
    tool_about(c, 132)
    c.save(os.path.join(RES, 'bitmaps', '174.png'))


def collective_tool_bar():
    # Tool bar 192's own bitmap, 22 x 20 per button on the button-face grey:
    # back, edit order, execute now, period, manual, about. An order is two
    # forms, one behind the other.
    paper = (254, 219, 137)
    c = Canvas(22 * 6, 20, FACE)
    tool_back(c, 0)
    for x0 in (22, 44):
        c.rect(x0 + 5, 0, x0 + 18, 16, paper); c.frame(x0 + 5, 0, x0 + 18, 16, INK)
        tool_form(c, x0, paper)
    c.line(22 + 10, 17, 22 + 20, 6, (200, 120, 20), 2); c.rect(22 + 9, 17, 22 + 11, 19, INK)          # edit
    c.polygon([(44 + 11, 8), (44 + 17, 8), (44 + 17, 5), (44 + 22, 11), (44 + 17, 17), (44 + 17, 14),
               (44 + 11, 14)], (40, 120, 40))                                                         # execute
    calendar_page(c, 66)
    tool_manual(c, 88)
    tool_about(c, 110)
    c.save(os.path.join(RES, 'bitmaps', '192.png'))


def options_tool_bar():
    # Tool bar 203, 22 x 20 per button: back, manual, about.
    c = Canvas(22 * 3, 20, MAGENTA)
    tool_back(c, 0)
    tool_manual(c, 22)
    tool_about(c, 44)
    c.save(os.path.join(RES, 'bitmaps', '222.png'))


def option_icons():
    # The options view's large icons, 64 x 48 each, 20 of them: a card in the
    # image's own colour with a plain sign on it: gear wheel (basic settings),
    # list (rules), chart (reports), people (users), card (payees), disk
    # (backup), arrow (restore), palette (colours); the other images repeat
    # the signs in turn.
    n = 20
    signs = {2: 0, 3: 1, 8: 2, 9: 3, 6: 4, 18: 5, 17: 6, 19: 7}
    c = Canvas(64 * n, 48, PURPLE)
    dark = (40, 40, 60)
    for i in range(n):
        x0, col = i * 64, hue(i * 3, n)
        c.rect(x0 + 8, 4, x0 + 56, 44, dark)
        c.rect(x0 + 9, 5, x0 + 55, 43, col)
        c.rect(x0 + 9, 5, x0 + 55, 11, (250, 250, 250))
        kind = signs.get(i, i % 8)
        cx, cy = x0 + 32, 27
        if kind == 0:
            c.disc(cx, cy, 12, dark); c.disc(cx, cy, 10, (230, 230, 230)); c.disc(cx, cy, 4, dark)
            for k in range(8):
                a = 2 * math.pi * k / 8
                c.disc(cx + 11 * math.cos(a), cy + 11 * math.sin(a), 2.5, dark)
        elif kind == 1:
            for y in (16, 23, 30, 37):
                c.rect(x0 + 16, y, x0 + 20, y + 3, dark); c.rect(x0 + 23, y, x0 + 48, y + 3, (250, 250, 250))
        elif kind == 2:
            for k, h in enumerate((8, 14, 20, 12)):
                c.rect(x0 + 16 + k * 8, 40 - h, x0 + 22 + k * 8, 40, (250, 250, 250))
        elif kind == 3:
            for dx in (-8, 8):
                c.disc(cx + dx, 20, 5, (250, 250, 250)); c.disc(cx + dx, 36, 9, (250, 250, 250))
        elif kind == 4:
            c.rect(x0 + 16, 17, x0 + 48, 39, (250, 250, 250)); c.rect(x0 + 16, 21, x0 + 48, 25, dark)
        elif kind == 5:
            c.rect(x0 + 18, 15, x0 + 46, 41, dark); c.rect(x0 + 23, 15, x0 + 41, 25, (230, 230, 230))
            c.rect(x0 + 22, 31, x0 + 42, 41, (250, 250, 250))
        elif kind == 6:
            c.polygon([(x0 + 16, 27), (x0 + 30, 15), (x0 + 30, 22), (x0 + 48, 22), (x0 + 48, 32), (x0 + 30, 32),
                       (x0 + 30, 39)], (250, 250, 250))
        else:
            c.disc(cx, cy, 12, (250, 250, 250))
            for k, dot in enumerate(((220, 40, 40), (40, 160, 40), (40, 77, 200), (230, 180, 20))):
                a = 2 * math.pi * k / 4 + 0.6
                c.disc(cx + 6 * math.cos(a), cy + 6 * math.sin(a), 3, dot)
    c.save(os.path.join(RES, 'bitmaps', '204.png'))


def options_header():
    # The options view's header: a dark band with a gear wheel at its left.
    # The band (and the wheel's hub) is drawn in the default head colour
    # (40, 77, 130), which the view replaces by the scheme's head colour.
    c = Canvas(240, 40, PURPLE)
    c.rect(0, 4, 240, 36, (40, 77, 130))
    c.rect(0, 34, 240, 36, (200, 160, 40))
    c.disc(20, 20, 12, (230, 230, 230)); c.disc(20, 20, 5, (40, 77, 130))
    for k in range(8):
        a = 2 * math.pi * k / 8
        c.disc(20 + 12 * math.cos(a), 20 + 12 * math.sin(a), 3, (230, 230, 230))
    # The title "Optionen" in white, two-pixel strokes: capitals 12 rows tall
    # from row 13, small letters 9, the descender of "p" 3 more.
    x = 44
    for letter in 'Optionen':
        rows = TITLE_GLYPHS[letter]
        top = 16 if letter == 'p' else 25 - len(rows)
        c.pattern(x, top, rows, (250, 250, 250))
        x += len(rows[0]) + 2
    c.save(os.path.join(RES, 'bitmaps', '205.png'))


TITLE_GLYPHS = {
    'O': ['...####...', '.########.', '###....###', '##......##', '##......##', '##......##',
          '##......##', '##......##', '##......##', '###....###', '.########.', '...####...'],
    'p': ['##.###..', '#######.', '###...##', '##....##', '##....##', '##....##',
          '###...##', '#######.', '##.###..', '##......', '##......', '##......'],
    't': ['.##...', '.##...', '#####.', '#####.', '.##...', '.##...', '.##...', '.##...', '.##...',
          '.####.', '..###.'],
    'i': ['##', '##', '..', '##', '##', '##', '##', '##', '##', '##', '##', '##'],
    'o': ['..####..', '.######.', '##....##', '##....##', '##....##', '##....##', '##....##',
          '.######.', '..####..'],
    'n': ['##.###..', '#######.', '###..###', '##....##', '##....##', '##....##', '##....##',
          '##....##', '##....##'],
    'e': ['..####..', '.######.', '##....##', '########', '########', '##......', '###...##',
          '.######.', '..####..'],
}


def bar_arrows():
    # The button bar's marks: up, down, dot (10 x 10 each).
    c = Canvas(30, 10, PURPLE)
    c.polygon([(1, 8), (5, 2), (9, 8)], (60, 60, 60))
    c.polygon([(10 + 1, 2), (10 + 5, 8), (10 + 9, 2)], (60, 60, 60))
    c.disc(20 + 5, 5, 3, (60, 60, 60))
    c.save(os.path.join(RES, 'bitmaps', '24596.png'))


def animation_frames():
    # Eleven frames of a ring of dots with one dark dot running round; white
    # is the frames' transparent colour.
    for i in range(11):
        c = Canvas(32, 32, (255, 255, 255))
        for k in range(11):
            a = 2 * math.pi * k / 11 - math.pi / 2
            x, y = 16 + 11 * math.cos(a), 16 + 11 * math.sin(a)
            c.disc(x, y, 2.8, (40, 77, 130) if k == i else (190, 197, 209))
        c.save(os.path.join(RES, 'bitmaps', '%d.png' % (145 + i)))


def picture_buttons():
    # The small buttons beside date and amount fields: a raised face with a
    # calendar sheet or a calculator, and the pressed form sunk by one pixel.
    face, light, shadow, dark = (212, 208, 200), (255, 255, 255), (128, 128, 128), (64, 64, 64)

    def button(pressed, symbol):
        c = Canvas(18, 18, face)
        top, bottom = (dark, light) if pressed else (light, dark)
        for x in range(18):
            c.set(x, 0, top)
            c.set(x, 17, bottom)
        for y in range(18):
            c.set(0, y, top)
            c.set(17, y, bottom)
        inner = shadow
        for x in range(1, 17):
            c.set(x, 16 if not pressed else 1, inner)
        for y in range(1, 17):
            c.set(16 if not pressed else 1, y, inner)
        symbol(c, 1 if pressed else 0)
        return c

    def calendar(c, d):
        c.rect(4 + d, 4 + d, 14 + d, 14 + d, (255, 255, 255))
        c.frame(4 + d, 4 + d, 14 + d, 14 + d, (0, 0, 0))
        c.rect(5 + d, 5 + d, 13 + d, 7 + d, (200, 30, 30))
        for gy in (9, 11):
            for gx in (6, 8, 10):
                c.set(gx + d, gy + d, (0, 0, 0))

    def calculator(c, d):
        c.rect(5 + d, 3 + d, 13 + d, 15 + d, (90, 90, 90))
        c.rect(6 + d, 4 + d, 12 + d, 7 + d, (190, 230, 190))
        for gy in (9, 11, 13):
            for gx in (6, 8, 10):
                c.set(gx + d, gy + d, (255, 255, 255))

    for up, down, symbol in ((24579, 24578, calendar), (24581, 24580, calculator)):
        button(False, symbol).save(os.path.join(RES, 'bitmaps', '%d.png' % up))
        button(True, symbol).save(os.path.join(RES, 'bitmaps', '%d.png' % down))


def account_symbols():
    # Bitmap 194: the eight account symbols, 32 x 32 each: bank notes, coins,
    # piggy bank, chart, gold bars, safe lock, cash register, cheque.
    c = Canvas(32 * 8, 32, PURPLE)
    x = 0                                                                            # bank notes
    for k, col in enumerate(((60, 130, 70), (80, 160, 90))):
        c.rect(x + 2 + 3 * k, 8 + 4 * k, x + 28 + 3 * k, 22 + 4 * k, col)
        c.frame(x + 2 + 3 * k, 8 + 4 * k, x + 28 + 3 * k, 22 + 4 * k, (30, 70, 40))
    c.disc(x + 18, 19, 4, (200, 230, 200))
    x = 32                                                                           # coins
    for cx, cy in ((11, 20), (21, 20), (16, 11)):
        c.disc(x + cx, cy, 8, (150, 110, 20)); c.disc(x + cx, cy, 6.5, (230, 190, 60))
    x = 64                                                                           # piggy bank
    c.disc(x + 15, 17, 11, (220, 120, 150)); c.disc(x + 26, 17, 4.5, (230, 140, 170))
    c.rect(x + 8, 25, x + 12, 31, (200, 100, 130)); c.rect(x + 18, 25, x + 22, 31, (200, 100, 130))
    c.rect(x + 12, 6, x + 18, 8, (60, 60, 60)); c.disc(x + 21, 13, 1.5, (40, 40, 40))
    x = 96                                                                           # chart
    c.rect(x + 3, 28, x + 30, 30, (60, 60, 60)); c.rect(x + 3, 3, x + 5, 30, (60, 60, 60))
    for i, h in enumerate((8, 14, 11, 20)):
        c.rect(x + 7 + 6 * i, 28 - h, x + 11 + 6 * i, 28, (40, 90, 170))
    x = 128                                                                          # gold bars
    for x0, y0 in ((3, 19), (16, 19), (9, 9)):
        c.polygon([(x + x0, y0 + 10), (x + x0 + 3, y0), (x + x0 + 11, y0), (x + x0 + 14, y0 + 10)], (200, 160, 30))
        c.polygon([(x + x0 + 3, y0 + 2), (x + x0 + 4, y0), (x + x0 + 10, y0), (x + x0 + 11, y0 + 2)], (250, 220, 90))
    x = 160                                                                          # safe lock
    c.rect(x + 3, 3, x + 29, 29, (110, 115, 125)); c.frame(x + 3, 3, x + 29, 29, (50, 50, 60))
    c.disc(x + 16, 16, 8, (200, 200, 205)); c.disc(x + 16, 16, 3, (50, 50, 60))
    for dx, dy in ((0, -6), (6, 0), (0, 6), (-6, 0)):
        c.disc(x + 16 + dx, 16 + dy, 1.2, (50, 50, 60))
    x = 192                                                                          # cash register
    c.polygon([(x + 2, 29), (x + 6, 15), (x + 26, 15), (x + 30, 29)], (70, 80, 100))
    c.rect(x + 8, 5, x + 24, 13, (40, 160, 80)); c.rect(x + 10, 7, x + 22, 11, (200, 250, 210))
    for i in range(3):
        for j in range(2):
            c.rect(x + 9 + 5 * i, 18 + 5 * j, x + 12 + 5 * i, 21 + 5 * j, (220, 220, 220))
    x = 224                                                                          # cheque
    c.rect(x + 1, 8, x + 31, 24, (250, 245, 220)); c.frame(x + 1, 8, x + 31, 24, (120, 100, 60))
    c.rect(x + 4, 12, x + 18, 13, (90, 90, 90)); c.rect(x + 4, 19, x + 28, 20, (90, 90, 90))
    c.line(x + 20, 17, x + 28, 12, (20, 40, 160))
    c.save(os.path.join(RES, 'bitmaps', '194.png'))


def overview_header():
    # Bitmap 136: the account overview's header picture, a bank front.
    c = Canvas(48, 48, PURPLE)
    c.polygon([(4, 16), (24, 4), (44, 16)], (40, 77, 130))
    c.rect(6, 16, 42, 19, (40, 77, 130))
    for x0 in (9, 18, 27, 36):
        c.rect(x0, 20, x0 + 4, 38, (150, 165, 190))
    c.rect(5, 38, 43, 41, (40, 77, 130)); c.rect(3, 41, 45, 44, (40, 77, 130))
    c.disc(24, 11, 2.5, (250, 220, 90))
    c.save(os.path.join(RES, 'bitmaps', '136.png'))


# ---- the settings dialogs' pictures

SYMBOL_COUNT = 85


# The period dialog's month button shows image 44 of the shared small image
# list: strip 102 until the main frame puts strip 187 in its place.
MONTH_ICON = 44


def calendar_sheet(c, x0):
    c.rect(x0 + 2, 2, x0 + 14, 14, (255, 255, 255)); c.frame(x0 + 2, 2, x0 + 14, 14, (60, 60, 60))
    c.rect(x0 + 2, 2, x0 + 14, 5, (40, 77, 130))
    for yy in (7, 10):
        for xx in (4, 7, 10):
            c.rect(x0 + xx, yy, x0 + xx + 2, yy + 2, (90, 90, 90))


def category_symbols(c):
    # Symbols 8-84 of strip 102 (0-7 are the general icons): one plain shape
    # each in its own colour, and a few that name their use (coins, house,
    # bolt, calendar, phone).
    for i in range(8, SYMBOL_COUNT):
        x0, col = i * 16, hue(i * 11, SYMBOL_COUNT)
        kind = i % 6
        if i == 8:                                   # coins
            for k, y in enumerate((11, 8, 5)):
                c.rect(x0 + 3, y, x0 + 13, y + 3, (230, 180, 40)); c.frame(x0 + 3, y, x0 + 13, y + 3, (140, 100, 10))
        elif i == 17:                                # house
            c.polygon([(x0 + 1, 8), (x0 + 8, 1), (x0 + 15, 8)], (180, 50, 40))
            c.rect(x0 + 3, 8, x0 + 13, 15, (240, 220, 180)); c.rect(x0 + 7, 10, x0 + 10, 15, (120, 80, 40))
        elif i == 12:                                # bolt
            c.polygon([(x0 + 9, 1), (x0 + 3, 9), (x0 + 8, 9), (x0 + 6, 15), (x0 + 13, 6), (x0 + 8, 6)], (240, 200, 20))
        elif i == MONTH_ICON:                        # calendar sheet (the month button)
            calendar_sheet(c, x0)
        elif i == 73:                                # telephone
            c.rect(x0 + 2, 3, x0 + 14, 6, (40, 40, 40)); c.rect(x0 + 4, 6, x0 + 12, 14, (60, 60, 60))
            c.disc(x0 + 8, 10, 2.5, (220, 220, 220))
        elif kind == 0:
            c.disc(x0 + 8, 8, 6.5, (40, 40, 60)); c.disc(x0 + 8, 8, 5.5, col)
        elif kind == 1:
            c.rect(x0 + 2, 2, x0 + 14, 14, col); c.frame(x0 + 2, 2, x0 + 14, 14, (40, 40, 60))
        elif kind == 2:
            c.polygon([(x0 + 8, 1), (x0 + 15, 14), (x0 + 1, 14)], col)
        elif kind == 3:
            c.polygon([(x0 + 8, 1), (x0 + 15, 8), (x0 + 8, 15), (x0 + 1, 8)], col)
        elif kind == 4:
            c.rect(x0 + 3, 1, x0 + 13, 15, (255, 255, 255)); c.frame(x0 + 3, 1, x0 + 13, 15, (40, 40, 60))
            for y in (4, 7, 10):
                c.rect(x0 + 5, y, x0 + 11, y + 2, col)
        else:
            c.rect(x0 + 1, 4, x0 + 15, 12, col); c.frame(x0 + 1, 4, x0 + 15, 12, (40, 40, 60))
            c.disc(x0 + 8, 8, 2.5, (255, 255, 255))


def period_pictures():
    # The period dialog's calendar buttons, 20 x 20: 164 up, 165 pressed
    # (shifted by one pixel, darker face).
    for name, face, shift in (('164', (236, 236, 236), 0), ('165', (200, 205, 215), 1)):
        c = Canvas(20, 20, face)
        c.frame(0, 0, 20, 20, (120, 120, 120))
        x, y = 3 + shift, 3 + shift
        c.rect(x, y, x + 13, y + 13, (255, 255, 255)); c.frame(x, y, x + 13, y + 13, (60, 60, 60))
        c.rect(x, y, x + 13, y + 4, (200, 40, 40))
        for yy in (6, 9):
            for xx in (2, 5, 8):
                c.rect(x + xx, y + yy, x + xx + 2, y + yy + 2, (60, 60, 60))
        c.save(os.path.join(RES, 'bitmaps', name + '.png'))


def rules_header():
    # The rule dialogs' header picture, 32 x 32: a funnel over a card.
    c = Canvas(32, 32, PURPLE)
    c.polygon([(3, 4), (29, 4), (19, 16), (19, 27), (13, 30), (13, 16)], (40, 77, 130))
    c.polygon([(7, 7), (25, 7), (17, 15), (15, 15)], (150, 180, 220))
    c.save(os.path.join(RES, 'bitmaps', '168.png'))


# ---- the transaction view's pictures
def transaction_pictures():
    # Tool bar 130, 22 x 20 per button: back, period, search, update, rules,
    # details, output, manual, about.
    c = Canvas(22 * 9, 20, MAGENTA)
    c.polygon([(2, 10), (10, 2), (10, 6), (19, 6), (19, 14), (10, 14), (10, 18)], (40, 120, 40))       # back
    c.rect(22 + 3, 3, 22 + 19, 17, (255, 255, 255)); c.frame(22 + 3, 3, 22 + 19, 17, (40, 40, 60))      # period
    c.rect(22 + 3, 3, 22 + 19, 7, (200, 60, 40))
    for y in (9, 12):
        for x in (5, 9, 13):
            c.rect(22 + x, y, 22 + x + 2, y + 2, (40, 40, 60))
    c.disc(44 + 9, 8, 6.5, (40, 40, 60)); c.disc(44 + 9, 8, 4.5, (220, 235, 255))                        # search
    c.line(44 + 13, 12, 44 + 19, 18, (40, 40, 60), 3)
    c.disc(66 + 11, 10, 8.5, (20, 60, 200)); c.disc(66 + 11, 10, 6.5, (255, 255, 255))                   # update
    c.polygon([(66 + 14, 2), (66 + 20, 6), (66 + 13, 8)], (20, 60, 200)); c.rect(66 + 10, 5, 66 + 12, 11, (20, 60, 200))
    c.polygon([(88 + 3, 4), (88 + 19, 4), (88 + 13, 11), (88 + 13, 17), (88 + 9, 18), (88 + 9, 11)], (40, 77, 130))  # rules
    c.rect(110 + 4, 2, 110 + 18, 18, (255, 255, 255)); c.frame(110 + 4, 2, 110 + 18, 18, (40, 40, 60))  # details
    for y in (5, 9, 13):
        c.rect(110 + 6, y, 110 + 16, y + 2, (40, 120, 40))
    c.rect(132 + 3, 8, 132 + 19, 16, (120, 120, 130)); c.rect(132 + 6, 3, 132 + 16, 8, (255, 255, 255))  # output
    c.rect(132 + 6, 13, 132 + 16, 18, (255, 255, 255))
    c.rect(154 + 4, 2, 154 + 18, 18, (200, 60, 40)); c.rect(154 + 6, 4, 154 + 16, 16, (250, 240, 220))  # manual
    for y in (6, 9, 12):
        c.rect(154 + 8, y, 154 + 14, y + 1, (90, 90, 90))
    c.disc(176 + 11, 10, 8.5, (20, 60, 200)); c.rect(176 + 10, 5, 176 + 12, 7, (255, 255, 255))           # about
    c.rect(176 + 10, 8, 176 + 12, 15, (255, 255, 255))
    c.save(os.path.join(RES, 'bitmaps', '224.png'))
    # The view's header picture, 32 x 32: a statement sheet with a red and a
    # green line.
    h = Canvas(32, 32, PURPLE)
    h.rect(5, 2, 27, 30, (255, 255, 255)); h.frame(5, 2, 27, 30, (40, 40, 60))
    h.rect(5, 2, 27, 7, (40, 77, 130))
    for y, col in ((10, (40, 40, 60)), (14, (200, 40, 40)), (18, (40, 140, 60)), (22, (40, 40, 60))):
        h.rect(8, y, 24, y + 2, col)
    h.save(os.path.join(RES, 'bitmaps', '134.png'))
# ---- the reports' and statistics' pictures

INK = (40, 40, 60)


def back_arrow(c, x0):
    c.polygon([(x0 + 2, 10), (x0 + 10, 2), (x0 + 10, 6), (x0 + 19, 6), (x0 + 19, 14), (x0 + 10, 14), (x0 + 10, 18)],
              (40, 120, 40))


def manual_book(c, x0):
    c.rect(x0 + 4, 2, x0 + 18, 18, (200, 60, 40)); c.rect(x0 + 6, 4, x0 + 16, 16, (250, 240, 220))
    for y in (6, 9, 12):
        c.rect(x0 + 8, y, x0 + 14, y + 1, (90, 90, 90))


def calendar_page(c, x0):
    c.rect(x0 + 3, 3, x0 + 19, 18, (255, 255, 255)); c.frame(x0 + 3, 3, x0 + 19, 18, INK)
    c.rect(x0 + 3, 3, x0 + 19, 7, (200, 60, 40))
    for yy in (9, 13):
        for xx in (5, 9, 13):
            c.rect(x0 + xx, yy, x0 + xx + 3, yy + 2, (90, 90, 90))


def option_sliders(c, x0):
    for y, k in ((5, 12), (10, 6), (15, 15)):
        c.rect(x0 + 3, y, x0 + 19, y + 1, INK)
        c.rect(x0 + k, y - 2, x0 + k + 3, y + 3, (40, 77, 130))


def printer(c, x0):
    c.rect(x0 + 6, 2, x0 + 16, 8, (255, 255, 255)); c.frame(x0 + 6, 2, x0 + 16, 8, INK)
    c.rect(x0 + 2, 8, x0 + 20, 15, (150, 150, 160)); c.frame(x0 + 2, 8, x0 + 20, 15, INK)
    c.rect(x0 + 6, 13, x0 + 16, 19, (255, 255, 255)); c.frame(x0 + 6, 13, x0 + 16, 19, INK)


def report_tool_bars():
    # Tool bar 185 (back, report options, period, output, manual) and tool bar
    # 208 (back, period, statistics options, print, manual), 22 x 20 each.
    c = Canvas(22 * 5, 20, MAGENTA)
    back_arrow(c, 0); option_sliders(c, 22); calendar_page(c, 44); printer(c, 66); manual_book(c, 88)
    c.save(os.path.join(RES, 'bitmaps', '225.png'))
    c = Canvas(22 * 5, 20, MAGENTA)
    back_arrow(c, 0); calendar_page(c, 22); option_sliders(c, 44); printer(c, 66); manual_book(c, 88)
    c.save(os.path.join(RES, 'bitmaps', '226.png'))


def report_headers():
    # The views' header pictures, 32 x 32: a report sheet with rows (184), the
    # same with a pen for the own reports (212), a pie (214).
    for name, pen in (('184', False), ('212', True)):
        c = Canvas(32, 32, PURPLE)
        c.rect(5, 2, 25, 30, (255, 255, 255)); c.frame(5, 2, 25, 30, INK)
        c.rect(5, 2, 25, 7, (40, 77, 130))
        for y in (10, 14, 18, 22):
            c.rect(8, y, 16, y + 2, (120, 120, 130)); c.rect(18, y, 23, y + 2, (40, 120, 40))
        if pen:
            c.line(14, 29, 29, 12, (200, 120, 20), 3)
        c.save(os.path.join(RES, 'bitmaps', name + '.png'))
    c = Canvas(32, 32, PURPLE)
    c.disc(16, 16, 13.5, INK); c.disc(16, 16, 12.5, (40, 77, 200))
    c.polygon([(16, 16), (16, 3), (27, 9)], (230, 60, 40))
    c.polygon([(16, 16), (27, 9), (29, 20)], (250, 200, 40))
    c.save(os.path.join(RES, 'bitmaps', '214.png'))

def payment_headers():
    # The header pictures of the payment views, 48 x 48: a form with an arrow
    # going out (transfers, 171) or coming in (direct debits, 172), and a stack
    # of forms for the collective orders (206 transfers, 207 direct debits).
    def form(c, x0, y0, paper, ink):
        c.rect(x0, y0, x0 + 28, y0 + 34, paper); c.frame(x0, y0, x0 + 28, y0 + 34, (40, 40, 60))
        for y in (y0 + 7, y0 + 13, y0 + 19, y0 + 25):
            c.rect(x0 + 5, y, x0 + 23, y + 2, ink)

    for name, paper, out in (('171', (254, 219, 137), True), ('172', (255, 215, 215), False)):
        c = Canvas(48, 48, PURPLE)
        form(c, 4, 6, paper, (90, 90, 110))
        if out:
            c.polygon([(26, 22), (36, 22), (36, 16), (46, 27), (36, 38), (36, 32), (26, 32)], (40, 120, 40))
        else:
            c.polygon([(46, 22), (36, 22), (36, 16), (26, 27), (36, 38), (36, 32), (46, 32)], (170, 40, 40))
        c.save(os.path.join(RES, 'bitmaps', name + '.png'))
    for name, paper in (('206', (254, 219, 137)), ('207', (255, 215, 215))):
        c = Canvas(48, 48, PURPLE)
        for k in range(3):
            form(c, 4 + 6 * k, 2 + 5 * k, paper, (90, 90, 110))
        c.save(os.path.join(RES, 'bitmaps', name + '.png'))


if __name__ == '__main__':
    os.makedirs(os.path.join(RES, 'bitmaps'), exist_ok=True)
    os.makedirs(os.path.join(RES, 'cursors'), exist_ok=True)
    message_icons()
    check_boxes()
    small_icons()
    menu_images()
    group_images()
    about_pictures()
    display_glyphs()
    language_pictures()
    hand_cursor()
    command_icons()
    overview_tool_bar()
    payment_tool_bar()
    collective_tool_bar()
    bar_arrows()
    animation_frames()
    picture_buttons()
    options_tool_bar()
    option_icons()
    options_header()
    payment_headers()
    period_pictures()
    rules_header()
    transaction_pictures()
    report_tool_bars()
    report_headers()
    account_symbols()
    overview_header()
