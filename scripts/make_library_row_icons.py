#!/usr/bin/env python3
"""Draws the 12 x 12 download icon of the library dialog's collection rows, "download10px.png" (a
white arrow pointing down onto a bar on a transparent ground), into Resources-VL/.  The rows'
delete button shows the program's own trash can, "delete.png", rendered with the other icons."""
import os
import struct
import zlib

SIZE = 12


def png(pixels):
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def draw(inside):
    white, clear = (255, 255, 255, 255), (0, 0, 0, 0)
    return [[white if inside(x, y) else clear for x in range(SIZE)] for y in range(SIZE)]


def arrow(x, y):
    if y == 11:
        return 1 <= x <= 10
    if y <= 5:
        return 5 <= x <= 6
    return abs(x - 5.5) <= 9 - y - 0.5 and y <= 9


if __name__ == "__main__":
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Resources-VL")
    with open(os.path.join(folder, "download10px.png"), "wb") as out:
        out.write(png(draw(arrow)))
