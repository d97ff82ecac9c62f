#!/usr/bin/env python3
"""Draws the viewer's tool-bar strip (40 images of 16 x 16, 24-bit BMP) and
its four cursors (32 x 32 monochrome .cur: open hand, closed hand, selection
cross, move-over-selection). The results are committed under resources/;
run again only to change a drawing."""
import math
import struct
import sys

BG = (192, 192, 192)


def Canvas(w, h, colour):
    return [[colour for _ in range(w)] for _ in range(h)]


def Rect(img, x0, y0, x1, y1, c, ox=0):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            img[y][ox + x] = c


def Frame(img, x0, y0, x1, y1, c, ox=0):
    for x in range(x0, x1 + 1):
        img[y0][ox + x] = c
        img[y1][ox + x] = c
    for y in range(y0, y1 + 1):
        img[y][ox + x0] = c
        img[y][ox + x1] = c


def Triangle(img, points, c, ox=0):
    (ax, ay), (bx, by), (cx, cy) = points
    def Side(px, py, qx, qy, rx, ry):
        return (px - rx) * (qy - ry) - (qx - rx) * (py - ry)
    for y in range(16):
        for x in range(16):
            d1 = Side(x + .5, y + .5, ax, ay, bx, by)
            d2 = Side(x + .5, y + .5, bx, by, cx, cy)
            d3 = Side(x + .5, y + .5, cx, cy, ax, ay)
            neg = d1 < 0 or d2 < 0 or d3 < 0
            pos = d1 > 0 or d2 > 0 or d3 > 0
            if not (neg and pos):
                img[y][ox + x] = c


def Disc(img, cx, cy, r, c, ox=0, ring=False):
    for y in range(16):
        for x in range(16):
            d = math.hypot(x + .5 - cx, y + .5 - cy)
            if (d <= r and not ring) or (ring and r - 1.2 <= d <= r):
                img[y][ox + x] = c


BLACK, WHITE = (0, 0, 0), (255, 255, 255)
BLUE, DARK_BLUE = (40, 90, 200), (20, 40, 120)
GREEN, RED, YELLOW = (30, 150, 60), (200, 30, 30), (240, 200, 40)
GREY = (110, 110, 110)


def Picture(img, ox):
    Rect(img, 2, 3, 13, 12, (120, 180, 240), ox)
    Rect(img, 2, 9, 13, 12, GREEN, ox)
    Disc(img, 10, 6, 1.6, YELLOW, ox)
    Frame(img, 1, 2, 14, 13, BLACK, ox)


def Magnifier(img, ox, sign):
    Disc(img, 6.5, 6.5, 5.0, WHITE, ox)
    Disc(img, 6.5, 6.5, 5.0, BLACK, ox, ring=True)
    for i in range(4):
        Rect(img, 10 + i, 10 + i, 11 + i, 11 + i, GREY, ox) if 11 + i < 16 else None
    Rect(img, 4, 6, 9, 7, BLACK, ox)
    if sign == '+':
        Rect(img, 6, 4, 7, 9, BLACK, ox)
    if sign == '1':
        Rect(img, 4, 6, 9, 7, WHITE, ox)
        Rect(img, 6, 4, 7, 9, BLACK, ox)
        Rect(img, 5, 4, 5, 4, BLACK, ox)


def Arrow(img, ox, right, colour, double=False):
    if right:
        Triangle(img, ((5, 2), (5, 14), (12, 8)), colour, ox)
        if double:
            Rect(img, 12, 2, 13, 13, colour, ox)
    else:
        Triangle(img, ((11, 2), (11, 14), (4, 8)), colour, ox)
        if double:
            Rect(img, 2, 2, 3, 13, colour, ox)


def Page(img, ox, right):
    Rect(img, 3, 1, 12, 14, WHITE, ox)
    Frame(img, 3, 1, 12, 14, BLACK, ox)
    for y in (4, 6, 8):
        Rect(img, 5, y, 10, y, GREY, ox)
    Triangle(img, ((8, 9), (8, 15), (13, 12)) if right else ((8, 9), (8, 15), (3, 12)), BLUE, ox)


def Folder(img, ox, colour=YELLOW):
    Rect(img, 1, 5, 14, 13, colour, ox)
    Rect(img, 1, 3, 6, 5, colour, ox)
    Frame(img, 1, 5, 14, 13, (120, 90, 0), ox)


def Draw(index, img):
    ox = index * 16
    if index == 0:  # wallpaper
        Rect(img, 1, 2, 14, 11, DARK_BLUE, ox)
        Picture(img, ox) if False else None
        Rect(img, 4, 4, 11, 9, (120, 180, 240), ox)
        Rect(img, 6, 12, 9, 13, GREY, ox)
        Rect(img, 3, 14, 12, 14, GREY, ox)
    elif index == 2:  # options
        Disc(img, 8, 8, 6, GREY, ox)
        Disc(img, 8, 8, 2.5, BG, ox)
        for dx, dy in ((0, -7), (0, 6), (-7, 0), (6, 0)):
            Rect(img, 7 + dx, 7 + dy, 8 + dx, 8 + dy, GREY, ox)
    elif index == 3:  # print
        Rect(img, 4, 1, 11, 6, WHITE, ox)
        Frame(img, 4, 1, 11, 6, BLACK, ox)
        Rect(img, 1, 6, 14, 11, GREY, ox)
        Frame(img, 1, 6, 14, 11, BLACK, ox)
        Rect(img, 4, 10, 11, 14, WHITE, ox)
        Frame(img, 4, 10, 11, 14, BLACK, ox)
    elif index == 4:  # reload
        Disc(img, 8, 8, 6, GREEN, ox, ring=True)
        Triangle(img, ((10, 0), (10, 6), (15, 3)), GREEN, ox)
    elif index == 5:  # about
        Disc(img, 8, 8, 7, BLUE, ox)
        Rect(img, 7, 3, 8, 4, WHITE, ox)
        Rect(img, 7, 6, 8, 12, WHITE, ox)
    elif index == 6:  # help
        Disc(img, 8, 8, 7, YELLOW, ox)
        Rect(img, 5, 3, 10, 4, BLACK, ox)
        Rect(img, 9, 4, 10, 7, BLACK, ox)
        Rect(img, 7, 7, 9, 8, BLACK, ox)
        Rect(img, 7, 10, 8, 11, BLACK, ox)
    elif index in (7, 8):  # copy to, move to
        Folder(img, ox)
        Arrow(img, ox, True, RED if index == 8 else BLUE)
    elif index == 9:  # delete
        for i in range(12):
            Rect(img, 2 + i, 2 + i, 3 + i, 3 + i, RED, ox)
            Rect(img, 13 - i, 2 + i, 14 - i, 3 + i, RED, ox)
    elif index == 11:  # rename
        Rect(img, 1, 5, 14, 10, WHITE, ox)
        Frame(img, 1, 5, 14, 10, BLACK, ox)
        Rect(img, 3, 7, 8, 8, BLUE, ox)
        Rect(img, 10, 3, 10, 12, BLACK, ox)
    elif index == 12:  # describe
        Rect(img, 2, 1, 13, 14, (255, 255, 220), ox)
        Frame(img, 2, 1, 13, 14, BLACK, ox)
        for y in (4, 7, 10):
            Rect(img, 4, y, 11, y, BLUE, ox)
    elif index == 19:  # browse
        Folder(img, ox)
        Rect(img, 4, 7, 11, 11, (120, 180, 240), ox)
    elif index in (20, 21):  # previous, next image
        Arrow(img, ox, index == 21, BLUE)
    elif index == 22:  # slide show
        Picture(img, ox)
        Triangle(img, ((6, 5), (6, 11), (11, 8)), RED, ox)
    elif index == 23:  # open
        Folder(img, ox)
        Triangle(img, ((3, 13), (6, 7), (15, 7)), (250, 230, 140), ox)
    elif index == 24:
        Magnifier(img, ox, '+')
    elif index == 25:
        Magnifier(img, ox, '-')
    elif index in (26, 27):
        Page(img, ox, index == 27)
    elif index == 29:
        Magnifier(img, ox, '1')
    else:  # images the viewer does not use: a plain picture
        Picture(img, ox)


def WriteBmp(path, img):
    h, w = len(img), len(img[0])
    stride = (w * 3 + 3) & ~3
    rows = b''
    for row in reversed(img):
        data = b''.join(bytes((b, g, r)) for (r, g, b) in row)
        rows += data + b'\0' * (stride - len(data))
    header = struct.pack('<2sIHHI', b'BM', 54 + len(rows), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    with open(path, 'wb') as f:
        f.write(header + info + rows)


def Cursor(shape):
    """32 x 32 masks: 'X' black, '.' white, ' ' transparent."""
    pixels = [[' '] * 32 for _ in range(32)]
    def Put(x, y, c):
        if 0 <= x < 32 and 0 <= y < 32:
            pixels[y][x] = c
    if shape in ('hand', 'closed'):
        fingers = 4 if shape == 'hand' else 0
        top = 8 if shape == 'hand' else 12
        for y in range(top + 4, 26):
            for x in range(6, 22):
                Put(x, y, '.')
        if fingers:
            for i in range(4):
                for y in range(4, top + 5):
                    for x in range(7 + i * 4, 10 + i * 4):
                        Put(x, y, '.')
        for y in range(14, 20):
            for x in range(2, 7):
                Put(x, y, '.')
        # Outline: every white pixel next to a transparent one turns black.
        outline = [(x, y) for y in range(32) for x in range(32) if pixels[y][x] == '.' and any(
            not (0 <= x + dx < 32 and 0 <= y + dy < 32) or pixels[y + dy][x + dx] == ' '
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))]
        for x, y in outline:
            pixels[y][x] = 'X'
        hot = (14, 14)
    elif shape == 'select':
        for i in range(2, 31):
            Put(16, i, 'X')
            Put(i, 16, 'X')
            Put(15, i, '.')
            Put(i, 15, '.')
        hot = (16, 16)
    else:  # move over a selection: four arrow heads
        for i in range(4, 29):
            Put(16, i, 'X')
            Put(i, 16, 'X')
        for i in range(5):
            for j in range(-i, i + 1):
                Put(16 + j, 4 + i, 'X')
                Put(16 + j, 28 - i, 'X')
                Put(4 + i, 16 + j, 'X')
                Put(28 - i, 16 + j, 'X')
        hot = (16, 16)
    xor_rows, and_rows = b'', b''
    for row in reversed(pixels):
        xor_bits = and_bits = 0
        for c in row:
            xor_bits = (xor_bits << 1) | (1 if c == '.' else 0)
            and_bits = (and_bits << 1) | (1 if c == ' ' else 0)
        xor_rows += struct.pack('>I', xor_bits)
        and_rows += struct.pack('>I', and_bits)
    info = struct.pack('<IiiHHIIiiII', 40, 32, 64, 1, 1, 0, 0, 0, 0, 2, 0)
    palette = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    image = info + palette + xor_rows + and_rows
    header = struct.pack('<HHH', 0, 2, 1)
    entry = struct.pack('<BBBBHHII', 32, 32, 2, 0, hot[0], hot[1], len(image), 6 + 16)
    return header + entry + image


def main(folder):
    strip = Canvas(640, 16, BG)
    for i in range(40):
        Draw(i, strip)
    WriteBmp(folder + '/toolbar.bmp', strip)
    for name, shape in (('hand.cur', 'hand'), ('hand_closed.cur', 'closed'), ('select.cur', 'select'),
                        ('over_select.cur', 'over')):
        with open(folder + '/' + name, 'wb') as f:
            f.write(Cursor(shape))


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else 'resources')
