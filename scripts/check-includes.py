#!/usr/bin/env python3
"""Checks that every #include "..." of the tree follows the library graph.

    scripts/check-includes.py [ROOT]      check the tree (exit 1 on a breach)
    scripts/check-includes.py --self-test check the rules themselves

The libraries form one direction: the image library at the bottom, then the
common helpers, the toolkit, the output and the file data, the viewer (which
uses both, never the other way), the browser, and the program on top. Each
folder may include only the folders listed for it.
Inside the image library a codec may include the library's shared pieces
one level up (imagelib/*.h) and the files of its own format family (the
same name up to the first "_": gif_decoder.cpp -> gif_lzw.h), never another
codec.
"""
import os
import re
import sys

# Folder -> the top-level folders its files may include (itself implied).
ALLOWED = {
    "imagelib": set(),
    "common": {"imagelib"},
    "resources": set(),
    "ui": {"imagelib", "common", "resources"},
    "output": {"imagelib", "common", "ui", "resources"},
    "viewer": {"imagelib", "common", "ui", "resources", "output", "filedata"},
    "filedata": {"imagelib", "common", "ui", "resources"},
    "browser": {"imagelib", "common", "ui", "resources", "filedata", "output"},
    "app": {"imagelib", "common", "ui", "resources", "output", "viewer", "filedata", "browser"},
    # The command-line tool uses the conversion's platform-neutral parts; tools/test
    # writes its files with the fixtures.
    "tools": {"imagelib", "common", "output", "tests"},
    "fuzz": {"imagelib", "filedata", "tests"},  # fuzz targets of the platform-neutral codecs
    # benches drive the libraries they measure, as the tests do
    "bench": {"imagelib", "common", "ui", "output", "filedata", "browser", "tests"},
    "tests": None,  # tests may reach everything they test
}

# The one shared header among the codecs: the factories every codec's
# registration declares itself in.
SHARED_IN_CODECS = {"codec_factories.h"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".c", ".rc")


def family(file_name):
    stem = file_name.split(".")[0]
    return stem.split("_")[0]


def breach(source, target):
    """Why source (a path from the root) may not include target, or None."""
    parts = source.split("/")
    top = parts[0]
    target_parts = target.split("/")
    if len(target_parts) == 1:
        return None  # beside the file (the .rc scripts' own headers)
    target_top = target_parts[0]
    allowed = ALLOWED.get(top)
    if top not in ALLOWED or allowed is None:
        return None
    if target_top != top and target_top not in allowed:
        return "%s/ may not include %s/" % (top, target_top)
    if top == "imagelib" and len(parts) > 2 and parts[1] == "codecs":
        if len(target_parts) == 3 and target_parts[1] == "codecs":
            name = target_parts[2]
            if name in SHARED_IN_CODECS or family(name) == family(parts[2]):
                return None
            return "a codec may not include another codec (%s)" % name
        if len(target_parts) > 2 and target_parts[1] != "codecs":
            return None  # a shared piece in a folder of the library
    return None


def check(root):
    failures = []
    for folder in ALLOWED:
        base = os.path.join(root, folder)
        for dirpath, _, files in os.walk(base):
            for name in files:
                if not name.endswith(SOURCE_ENDINGS):
                    continue
                path = os.path.join(dirpath, name)
                source = os.path.relpath(path, root).replace(os.sep, "/")
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        why = breach(source, match.group(1))
                        if why:
                            failures.append("%s:%d: #include \"%s\": %s" % (source, number, match.group(1), why))
    return failures


def self_test():
    cases = [
        # (including file, included file, allowed)
        ("imagelib/image.cpp", "imagelib/gfx.h", True),
        ("imagelib/image.cpp", "ui/window.h", False),
        ("imagelib/codecs/gif_decoder.cpp", "imagelib/codecs/gif_lzw.h", True),
        ("imagelib/codecs/gif_decoder.cpp", "imagelib/codecs/jpeg.h", False),
        ("imagelib/codecs/png.cpp", "imagelib/byte_order.h", True),
        ("imagelib/codecs/pcx.cpp", "imagelib/packbits.h", True),
        ("imagelib/codecs/pcx.cpp", "imagelib/codecs/codec_factories.h", True),
        ("imagelib/codecs/pcx.cpp", "imagelib/codecs/tiff.h", False),
        ("imagelib/codecs/photocd_library_win32.cpp", "imagelib/codecs/photocd_abi.h", True),
        ("imagelib/codec_table.cpp", "imagelib/codecs/codec_factories.h", True),
        ("common/options.cpp", "ui/handles.h", False),
        ("ui/image_view_win32.cpp", "imagelib/codecs/wmf.h", True),
        ("ui/window.h", "viewer/viewer_window.h", False),
        ("output/open_dialog_win32.cpp", "ui/image_view.h", True),
        ("output/open_dialog_win32.cpp", "viewer/viewer_window.h", False),
        ("viewer/viewer_window.h", "output/open_dialog.h", True),
        ("viewer/viewer_window.h", "app/options.h", False),
        ("filedata/thumbnail_database.cpp", "output/print_run.h", False),
        ("viewer/viewer_file_commands_win32.cpp", "filedata/file_operations.h", True),
        ("filedata/file_operations_win32.cpp", "viewer/viewer_window.h", False),
        ("browser/browser_window.cpp", "filedata/file_list.h", True),
        ("browser/browser_window.cpp", "viewer/viewer_window.h", False),
        ("app/program_win32.cpp", "browser/browser_window.h", True),
        ("tools/pixora-image/main.cpp", "viewer/viewer_window.h", False),
        ("tools/test/tool_fixtures.cpp", "tests/fixtures/bmp_fixtures.h", True),
        ("tests/viewer/viewer_fixture.h", "app/options.h", True),
        ("resources/pixora.rc", "resource.h", True),
    ]
    wrong = []
    for source, target, expected in cases:
        if (breach(source, target) is None) != expected:
            wrong.append("%s -> %s: expected %s" % (source, target, "allowed" if expected else "refused"))
    for line in wrong:
        print(line)
    return 1 if wrong else 0


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "--self-test":
        return self_test()
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    failures = check(root)
    for line in failures:
        print(line)
    print("%d include(s) against the library graph" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
