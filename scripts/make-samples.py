#!/usr/bin/env python3
"""Writes a few sample pictures for trying the viewer without files of one's
own: a colour gradient, a palette picture and a gray ramp (BMP)."""
import math
import os
import struct
import sys


def Bmp(path, width, height, bits, pixel, palette=None):
    stride = (width * bits // 8 + 3) & ~3
    rows = bytearray()
    for y in reversed(range(height)):
        row = bytearray()
        for x in range(width):
            value = pixel(x, y)
            row += bytes(value) if bits == 24 else bytes((value,))
        rows += row + b'\0' * (stride - len(row))
    table = b''.join(bytes((b, g, r, 0)) for (r, g, b) in (palette or []))
    offset = 54 + len(table)
    header = struct.pack('<2sIHHI', b'BM', offset + len(rows), 0, 0, offset)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, bits, 0, len(rows), 2835, 2835,
                       len(palette or []), 0)
    with open(path, 'wb') as f:
        f.write(header + info + table + rows)


def main(folder):
    os.makedirs(folder, exist_ok=True)
    w, h = 640, 480
    Bmp(os.path.join(folder, '01 gradient.bmp'), w, h, 24,
        lambda x, y: (int(255 * x / (w - 1)), int(255 * y / (h - 1)),
                      int(127 + 127 * math.sin((x + y) / 40.0)))[::-1])
    palette = [(int(127 + 127 * math.sin(i / 10.0)), int(127 + 127 * math.sin(i / 15.0 + 2)),
                int(127 + 127 * math.sin(i / 20.0 + 4))) for i in range(256)]
    Bmp(os.path.join(folder, '02 rings.bmp'), w, h, 8,
        lambda x, y: int(math.hypot(x - w / 2, y - h / 2)) % 256, palette)
    Bmp(os.path.join(folder, '03 gray ramp.bmp'), 256, 64, 8, lambda x, y: x,
        [(i, i, i) for i in range(256)])


if __name__ == '__main__':
    main(sys.argv[1])
