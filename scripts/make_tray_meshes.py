#!/usr/bin/env python3
"""Writes the two tray meshes the CAD module ships (Resources/tray_model.stl and
Resources/tray_retention.stl) as binary STL files.

tray_model.stl: a U-shaped tray, a trough (12 mm wide, 10 mm high, 2 mm walls) swept along a
half circle of 25 mm radius, closed at both ends.
tray_retention.stl: a retention bar, a cylinder of 1.5 mm radius and 20 mm length along x.

Both are closed and consistently oriented (normals outwards).  Run from the repository root:
    python3 scripts/make_tray_meshes.py
"""
import math
import struct
import sys

# The facet normal of the fixation pin's generator (this folder is on the module path).
from make_fixation_pin import normal


def signed_volume(triangles):
    total = 0.0
    for a, b, c in triangles:
        total += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0])
                  + a[2] * (b[0] * c[1] - b[1] * c[0]))
    return total / 6.0


def outward(triangles):
    if signed_volume(triangles) < 0:
        return [(a, c, b) for a, b, c in triangles]
    return triangles


def write_stl(path, triangles, header):
    with open(path, "wb") as out:
        out.write(header.encode("ascii").ljust(80, b" ")[:80])
        out.write(struct.pack("<I", len(triangles)))
        for a, b, c in triangles:
            out.write(struct.pack("<3f", *normal(a, b, c)))
            for p in (a, b, c):
                out.write(struct.pack("<3f", *p))
            out.write(struct.pack("<H", 0))


def sweep(profile, caps, path_points):
    """Sweeps a closed profile (r, z) along points given as (centre, radial direction); the
    caps are triangles of profile indices."""
    rings = []
    for (cx, cy), (dx, dy) in path_points:
        rings.append([(cx + r * dx, cy + r * dy, z) for r, z in profile])
    triangles = []
    n = len(profile)
    for k in range(len(rings) - 1):
        a, b = rings[k], rings[k + 1]
        for i in range(n):
            j = (i + 1) % n
            triangles.append((a[i], b[i], b[j]))
            triangles.append((a[i], b[j], a[j]))
    first, last = rings[0], rings[-1]
    for i, j, m in caps:
        triangles.append((first[i], first[j], first[m]))
        triangles.append((last[i], last[m], last[j]))
    return triangles


def tray_model():
    profile = [(-6, 0), (6, 0), (6, 10), (4, 10), (4, 2), (-4, 2), (-4, 10), (-6, 10)]
    caps = [(0, 5, 6), (0, 6, 7), (0, 1, 4), (0, 4, 5), (1, 2, 3), (1, 3, 4)]
    radius, segments = 25.0, 48
    path = []
    for k in range(segments + 1):
        t = math.pi * k / segments
        d = (math.cos(t), math.sin(t))
        path.append(((radius * d[0], radius * d[1]), d))
    return outward(sweep(profile, caps, path))


def retention_bar():
    radius, length, segments = 1.5, 20.0, 24
    ring = [(radius * math.cos(2 * math.pi * i / segments), radius * math.sin(2 * math.pi * i / segments))
            for i in range(segments)]
    left = [(-length / 2, y, z) for y, z in ring]
    right = [(length / 2, y, z) for y, z in ring]
    triangles = []
    for i in range(segments):
        j = (i + 1) % segments
        triangles.append((left[i], right[i], right[j]))
        triangles.append((left[i], right[j], left[j]))
        triangles.append(((-length / 2, 0, 0), left[i], left[j]))
        triangles.append(((length / 2, 0, 0), right[j], right[i]))
    return outward(triangles)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "Resources"
    write_stl(folder + "/tray_model.stl", tray_model(), "Varnolith tray model")
    write_stl(folder + "/tray_retention.stl", retention_bar(), "Varnolith tray retention")


if __name__ == "__main__":
    main()
