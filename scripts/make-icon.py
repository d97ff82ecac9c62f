#!/usr/bin/env python3
"""Draws the program icon (a framed landscape: sky, sun, two hills) and writes
it as a multi-size 32-bit .ico. The result is committed as resources/pixora.ico;
run again only to change the drawing."""
import math
import struct
import sys

SIZES = (16, 24, 32, 48)
SUPERSAMPLE = 4


def Colour(x, y):
    """RGBA of the unit-square point (x, y), y down; None outside the icon."""
    margin, radius = 0.04, 0.16
    # Rounded square outline.
    cx = min(max(x, margin + radius), 1 - margin - radius)
    cy = min(max(y, margin + radius), 1 - margin - radius)
    if math.hypot(x - cx, y - cy) > radius:
        return None
    inner = margin + 0.09
    if not (inner <= x <= 1 - inner and inner <= y <= 1 - inner):
        return (38, 52, 112, 255)  # frame
    if math.hypot(x - 0.68, y - 0.34) < 0.11:
        return (255, 200, 40, 255)  # sun
    back = 0.62 + 0.10 * math.sin((x - 0.1) * 5.0)
    front = 0.74 + 0.08 * math.cos((x - 0.2) * 4.0)
    if y > front:
        return (40, 140, 60, 255)
    if y > back:
        return (90, 175, 80, 255)
    t = (y - inner) / (1 - 2 * inner)
    return (int(90 + 100 * t), int(150 + 70 * t), 240, 255)


def Render(size, colour=None):
    """Bottom-up BGRA rows, each pixel the average of its subsamples."""
    colour = colour or Colour
    rows = []
    n = SUPERSAMPLE
    for py in reversed(range(size)):
        row = bytearray()
        for px in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(n):
                for sx in range(n):
                    c = colour((px + (sx + 0.5) / n) / size, (py + (sy + 0.5) / n) / size)
                    if c:
                        for i in range(3):
                            acc[i] += c[i] * c[3]
                        acc[3] += c[3]
            alpha = acc[3] // (n * n)
            if acc[3]:
                rgb = [acc[i] // acc[3] for i in range(3)]
            else:
                rgb = [0, 0, 0]
            row += bytes((rgb[2], rgb[1], rgb[0], alpha))
        rows.append(bytes(row))
    return rows


def IconImage(size, colour=None):
    rows = Render(size, colour)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in rows:
        bits = bytearray(mask_stride)
        for x in range(size):
            if row[x * 4 + 3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + b"".join(rows) + bytes(mask)


def WriteIcon(path, colour=None, sizes=SIZES):
    """A multi-size .ico of the drawing colour (the program icon by default)."""
    images = [IconImage(s, colour) for s in sizes]
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for size, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for data in images:
        out += data
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    WriteIcon(sys.argv[1] if len(sys.argv) > 1 else "resources/pixora.ico")
