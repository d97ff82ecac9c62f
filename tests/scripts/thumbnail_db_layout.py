"""Reads a thumbnail database written under Wine with an independent
compound-file reader and checks its layout: exactly "Info" (100), "Local" and
"Removable" at the root, and the folder C:\\Photos as Local/c|/photos holding
its "Index" and the stream of Beach.JPG, beach*jpg.

Usage: thumbnail_db_layout.py FILE
"""
import struct
import sys

import olefile


def main(path):
    ole = olefile.OleFileIO(path)
    problems = []
    root = sorted((entry.name, entry.entry_type) for entry in ole.direntries[0].kids)
    expected_root = [("Info", olefile.STGTY_STREAM), ("Local", olefile.STGTY_STORAGE),
                     ("Removable", olefile.STGTY_STORAGE)]
    if root != expected_root:
        problems.append("root holds %r, expected %r" % (root, expected_root))
    info = ole.openstream("Info").read()
    if info != struct.pack("<I", 100):
        problems.append("Info is %r, expected the 32-bit 100" % info)
    for path_parts, kind in ((["Local", "c|"], olefile.STGTY_STORAGE),
                             (["Local", "c|", "photos"], olefile.STGTY_STORAGE),
                             (["Local", "c|", "photos", "Index"], olefile.STGTY_STREAM),
                             (["Local", "c|", "photos", "beach*jpg"], olefile.STGTY_STREAM)):
        if ole.get_type(path_parts) != kind:
            problems.append("%s: type %r, expected %r" % ("/".join(path_parts), ole.get_type(path_parts), kind))
    if ole.get_type(["Local", "c|", "photos", "beach*jpg"]) == olefile.STGTY_STREAM:
        head = ole.openstream(["Local", "c|", "photos", "beach*jpg"]).read(2)
        if head != b"BM":
            problems.append("beach*jpg starts with %r, expected a BMP file" % head)
    index = ole.openstream(["Local", "c|", "photos", "Index"]).read()
    count, length, name_length = struct.unpack_from("<III", index)
    name = index[12:12 + name_length]
    if count != 1 or name != b"Beach.JPG" or length != 24 + name_length:
        problems.append("Index holds %r entries, first %r of %r bytes" % (count, name, length))
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
