#!/usr/bin/env python3
"""Draws the file list's own icons: a plain file, a folder, the parent folder,
a drive, and one picture page per image format, each a 16 and 32 pixel .ico
in resources/browser_icons/. The results are committed; run again only to
change the drawings."""
import importlib.util
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location("make_icon", os.path.join(HERE, "make-icon.py"))
make_icon = importlib.util.module_from_spec(spec)
spec.loader.exec_module(make_icon)

OUTLINE = (60, 60, 60, 255)
PAPER = (255, 255, 255, 255)
YELLOW = (240, 200, 70, 255)
DARK_YELLOW = (190, 140, 30, 255)


def Inside(x, y, left, top, right, bottom):
    return left <= x <= right and top <= y <= bottom


def Edge(x, y, left, top, right, bottom, width=0.06):
    return Inside(x, y, left, top, right, bottom) and not Inside(
        x, y, left + width, top + width, right - width, bottom - width)


def Page(x, y, band=None):
    """A sheet with a folded corner; band is the colour of a picture on it."""
    left, top, right, bottom, fold = 0.18, 0.06, 0.82, 0.94, 0.22
    if not Inside(x, y, left, top, right, bottom):
        return None
    if x - (right - fold) > y - top:
        return None  # cut corner
    if abs((x - (right - fold)) - (y - top)) < 0.06:
        return OUTLINE
    if Edge(x, y, left, top, right, bottom):
        return OUTLINE
    if band and Inside(x, y, 0.28, 0.42, 0.72, 0.84):
        if Edge(x, y, 0.28, 0.42, 0.72, 0.84, 0.04):
            return OUTLINE
        if y > 0.70 - 0.12 * (x - 0.28):
            return tuple(max(0, c - 70) for c in band[:3]) + (255,)
        return band
    return PAPER


def Folder(x, y, up=False):
    if up and Inside(x, y, 0.42, 0.40, 0.58, 0.78):
        return OUTLINE
    if up and 0.22 <= y <= 0.42 and abs(x - 0.5) < (y - 0.22) * 1.1:
        return OUTLINE
    if Inside(x, y, 0.06, 0.18, 0.44, 0.32):
        return OUTLINE if Edge(x, y, 0.06, 0.18, 0.44, 0.32) else DARK_YELLOW
    if Inside(x, y, 0.06, 0.28, 0.94, 0.86):
        return OUTLINE if Edge(x, y, 0.06, 0.28, 0.94, 0.86) else YELLOW
    return None


def Drive(x, y):
    if Inside(x, y, 0.06, 0.36, 0.94, 0.72):
        if Edge(x, y, 0.06, 0.36, 0.94, 0.72):
            return OUTLINE
        if Inside(x, y, 0.70, 0.52, 0.82, 0.60):
            return (40, 200, 60, 255)
        return (200, 200, 205, 255)
    return None


# Kinds 0 to 12 in order; kind 8 uses the program icon.
FORMATS = [
    ("jpg", (200, 120, 40, 255)),
    ("gif", (60, 170, 60, 255)),
    ("bmp", (70, 90, 220, 255)),
    ("tga", (40, 190, 200, 255)),
    ("pcx", (140, 140, 140, 255)),
    ("tif", (60, 90, 170, 255)),
    ("pcd", (200, 60, 200, 255)),
    ("png", (180, 110, 90, 255)),
    ("wmf", (90, 90, 90, 255)),
    ("iff", (220, 80, 80, 255)),
    ("psd", (200, 190, 40, 255)),
    ("pic", (70, 200, 90, 255)),
]


def main(folder):
    os.makedirs(folder, exist_ok=True)
    drawings = {
        "file.ico": lambda x, y: Page(x, y),
        "folder.ico": lambda x, y: Folder(x, y),
        "parent.ico": lambda x, y: Folder(x, y, up=True),
        "drive.ico": Drive,
    }
    for name, band in FORMATS:
        drawings[name + ".ico"] = lambda x, y, band=band: Page(x, y, band)
    for name, colour in drawings.items():
        make_icon.WriteIcon(os.path.join(folder, name), colour, (16, 32))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "resources/browser_icons")
