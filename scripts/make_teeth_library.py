#!/usr/bin/env python3
"""Writes a small teeth library for tests: a folder with "meta_data.xml" and, for every tooth
number 1-8, teeth/{upperjaw,lowerjaw}/N.xpd and pontics/{upperjaw,lowerjaw}/N.xpd.

Each mesh is a closed, outward-oriented octahedron of radius 1 + N / 10 whose centre lies at
(N, 2 + N, 0) for teeth and (N, 2 + N, 1) for pontics, so that a mirror in y is plain to see; the
pontic of the lower jaw is a tetrahedron instead (another point count).  The description lists
the teeth of quadrants 1-4 with a translation of (quadrant, 0, 0) each; with --arch the
translation lays the teeth out along an arch instead, tooth N of a quadrant at
(+-10 N, -N * N / 4, 0) (quadrants 2 and 3 on the positive side), so that their origins differ.

An .xpd file is the raw little-endian mesh dump: int64 point count P, P x 3 float32, int64 cell
count C, C x 4 int64 (3 and the three point indices).

    python3 scripts/make_teeth_library.py OUTPUT_FOLDER [--name NAME] [--guid GUID] [--arch]
"""
import argparse
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tools', 'teethlibrary'))
from teeth_library_files import write_meta_data, xpd_bytes  # noqa: E402

OCTAHEDRON_FACES = [(0, 2, 4), (2, 1, 4), (1, 3, 4), (3, 0, 4),
                    (2, 0, 5), (1, 2, 5), (3, 1, 5), (0, 3, 5)]
TETRAHEDRON_FACES = [(0, 2, 1), (0, 1, 3), (1, 2, 3), (0, 3, 2)]


def octahedron(centre, radius):
    cx, cy, cz = centre
    points = [(cx + radius, cy, cz), (cx - radius, cy, cz), (cx, cy + radius, cz),
              (cx, cy - radius, cz), (cx, cy, cz + radius), (cx, cy, cz - radius)]
    return points, OCTAHEDRON_FACES


def tetrahedron(centre, size):
    cx, cy, cz = centre
    points = [(cx, cy, cz), (cx + size, cy, cz), (cx, cy + size, cz), (cx, cy, cz + size)]
    return points, TETRAHEDRON_FACES


def read_xpd(path):
    """The points and faces of an .xpd file (the check the tests use against our reader)."""
    with open(path, 'rb') as f:
        data = f.read()
    (count,) = struct.unpack_from('<q', data, 0)
    points = [struct.unpack_from('<3f', data, 8 + 12 * i) for i in range(count)]
    at = 8 + 12 * count
    (cells,) = struct.unpack_from('<q', data, at)
    faces = [struct.unpack_from('<4q', data, at + 8 + 32 * i)[1:] for i in range(cells)]
    return points, faces


def write(folder, name, guid, arch=False):
    for shape in ('teeth', 'pontics'):
        for jaw in ('upperjaw', 'lowerjaw'):
            os.makedirs(os.path.join(folder, shape, jaw), exist_ok=True)
            for number in range(1, 9):
                centre = (number, 2 + number, 0 if shape == 'teeth' else 1)
                if shape == 'pontics' and jaw == 'lowerjaw':
                    mesh = tetrahedron(centre, 1 + number / 10)
                else:
                    mesh = octahedron(centre, 1 + number / 10)
                with open(os.path.join(folder, shape, jaw, '%d.xpd' % number), 'wb') as f:
                    f.write(xpd_bytes(*mesh))
    placements = {}
    for quadrant in range(1, 5):
        rows = []
        for number in range(1, 9):
            matrix = [1, 0, 0, quadrant, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]
            if arch:
                side = 1 if quadrant in (2, 3) else -1
                matrix[3], matrix[7] = side * 10 * number, -number * number / 4
            rows.append(matrix)
        placements[quadrant] = rows
    write_meta_data(folder, name, guid, placements)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('folder')
    parser.add_argument('--name', default='Test Library')
    parser.add_argument('--guid', default='{6c1f0c1e-0000-4000-8000-000000000001}')
    parser.add_argument('--arch', action='store_true', help='teeth placed along an arch')
    parser.add_argument('--check', metavar='XPD', help='print the point and face counts of an .xpd file')
    args = parser.parse_args()
    if args.check:
        points, faces = read_xpd(args.check)
        print(len(points), len(faces), ' '.join('%g' % c for p in points for c in p))
        return
    write(args.folder, args.name, args.guid, args.arch)


if __name__ == '__main__':
    main()
