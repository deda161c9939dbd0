#!/usr/bin/env python3
"""Writes Resources/fixation_pin.stl: the fixation pin the planner places for a guide, a closed
binary STL in millimetres.  The pin stands along +z with its point at z = 0: a 2 mm cone up to
the 1.5 mm shaft, the shaft up to 18.5 mm and a 2.5 mm collar up to the 20 mm top.

    scripts/make_fixation_pin.py [output file]
"""
import math
import struct
import sys

SEGMENTS = 32
# The outline turned about the z axis, from the point to the centre of the top: (radius, z).
PROFILE = [(0.0, 0.0), (0.75, 2.0), (0.75, 18.5), (1.25, 18.5), (1.25, 20.0), (0.0, 20.0)]


def ring(radius, z):
    return [(radius * math.cos(2 * math.pi * k / SEGMENTS),
             radius * math.sin(2 * math.pi * k / SEGMENTS), z) for k in range(SEGMENTS)]


def triangles():
    rings = [ring(r, z) for r, z in PROFILE]
    for (r0, _), (r1, _), a, b in zip(PROFILE, PROFILE[1:], rings, rings[1:]):
        for k in range(SEGMENTS):
            n = (k + 1) % SEGMENTS
            # Counter-clockwise seen from outside: the normals point away from the axis, down
            # at the point and up at the top.
            if r0 > 0:
                yield a[k], a[n], b[n] if r1 > 0 else b[0]
            if r1 > 0:
                yield a[k] if r0 > 0 else a[0], b[n], b[k]


def normal(p, q, r):
    u = [q[i] - p[i] for i in range(3)]
    v = [r[i] - p[i] for i in range(3)]
    n = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]
    length = math.sqrt(sum(c * c for c in n)) or 1.0
    return [c / length for c in n]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "Resources/fixation_pin.stl"
    faces = list(triangles())
    with open(out, "wb") as f:
        f.write(b"Varnolith fixation pin, millimetres".ljust(80, b" "))
        f.write(struct.pack("<I", len(faces)))
        for p, q, r in faces:
            f.write(struct.pack("<3f", *normal(p, q, r)))
            for v in (p, q, r):
                f.write(struct.pack("<3f", *v))
            f.write(struct.pack("<H", 0))


if __name__ == "__main__":
    main()
