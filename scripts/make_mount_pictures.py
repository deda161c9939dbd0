#!/usr/bin/env python3
"""Writes Resources/mounts/*.png: the drill-mount pictures of the implant report, one per drill
length and implant length the report's mount table names.  Each picture is a plain drawing made
here: a grey mount shaft with a band in the drill length's colour, the implant below it in a
length proportional to the implant length, and one tick a millimetre beside the implant.

    scripts/make_mount_pictures.py [output folder]
"""
import os
import struct
import sys
import zlib

WIDTH, HEIGHT = 64, 200
PIXELS_PER_MM = 8
COLOURS = {"red": (220, 30, 30), "yellow": (240, 210, 20), "blue": (30, 70, 220),
           "green": (30, 170, 60)}
# (drill length, colour, implant lengths as they appear in the file names, the lengths drawn)
TABLE = [
    (17, "red", [("6", 6), ("8", 8), ("10", 10)]),
    (21, "yellow", [("8", 8), ("10", 10), ("11.5", 11.5), ("13", 13)]),
    (25, "blue", [("8", 8), ("10", 10), ("11.5", 11.5), ("13", 13), ("16", 16)]),
    (30, "green", [("10", 10), ("11", 11.5), ("13", 13), ("16", 16)]),
]


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def picture(colour, length_mm):
    pixels = [[255, 255, 255] * WIDTH for _ in range(HEIGHT)]

    def fill(x0, y0, x1, y1, rgb):
        for y in range(max(0, y0), min(HEIGHT, y1)):
            for x in range(max(0, x0), min(WIDTH, x1)):
                pixels[y][3 * x:3 * x + 3] = list(rgb)

    fill(24, 4, 40, 50, (150, 150, 150))        # mount shaft
    fill(20, 34, 44, 46, COLOURS[colour])       # colour band
    fill(18, 50, 46, 60, (110, 110, 110))       # mount head
    implant = int(round(length_mm * PIXELS_PER_MM / 1.0)) // 1
    implant = min(implant, HEIGHT - 64)
    fill(22, 60, 42, 60 + implant, (200, 200, 200))  # implant body
    for mm in range(int(length_mm) + 1):
        y = 60 + mm * PIXELS_PER_MM
        if y < HEIGHT:
            fill(48 if mm % 5 else 46, y, 54, y + 1, (0, 0, 0))
    return pixels


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "Resources", "mounts")
    os.makedirs(folder, exist_ok=True)
    for drill, colour, lengths in TABLE:
        for name, length in lengths:
            path = os.path.join(folder, "%d_%s_mount%s.png" % (drill, colour, name))
            with open(path, "wb") as out:
                out.write(png(WIDTH, HEIGHT, picture(colour, length)))


if __name__ == "__main__":
    main()
