#!/usr/bin/env python3
"""Writes the meshes of the branded guide markers into Resources/sorbImages/: closed binary STLs
in millimetres, each standing along +z from z = 0, as the planner aligns a part's first axis.

  sorbelix_dereference.stl  the reference marker the volume search and best fit look for: a
                            drum 5 mm across and 6.5 mm high with a bevelled top and a 1.5 mm
                            centre bore (its surface at 0.4 mm voxels is about 2500 triangles,
                            mid-way in the search's size window), its walls
                            divided into rings at most 0.5 mm apart (closest-point fits sample
                            the mesh's points, which a wall's two edge rings alone bias)
  Sorb_pin.stl              the pin: 2 mm thick, 12 mm long, pointed at z = 0
  Sorb_sleeve_X.stl         the sleeve: a tube 5 mm across, 3.2 mm bore, 5 mm high
  Sorb_part_A/B/C.stl       the pieces: discs 7 mm across and 2 mm high whose 2.5 mm boss sits on
                            the axis (A) or 0.5 mm (B) and 1 mm (C) off it along +x
  Sorb_part_X/Y/Z.stl       the slope parts: drums 6 mm across, 3 mm high on the axis, whose top
                            is tilted by 0, 5 and 10 degrees about the y axis

    scripts/make_guide_marker_parts.py [output folder]
"""
import math
import os
import struct
import sys

SEGMENTS = 48


def normal(p, q, r):
    u = [q[i] - p[i] for i in range(3)]
    v = [r[i] - p[i] for i in range(3)]
    n = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]
    length = math.sqrt(sum(c * c for c in n)) or 1.0
    return [c / length for c in n]


def subdivided(profile, step):
    """The closed outline with points added so that no edge is longer than `step`."""
    out = []
    for i, (r0, z0) in enumerate(profile):
        r1, z1 = profile[(i + 1) % len(profile)]
        pieces = max(1, int(math.ceil(math.hypot(r1 - r0, z1 - z0) / step - 1e-9)))
        out.extend((r0 + (r1 - r0) * p / pieces, z0 + (z1 - z0) * p / pieces) for p in range(pieces))
    return out


def lathe(profile, dx=0.0):
    """The closed outline (radius, z) turned about the axis x = dx, y = 0; counter-clockwise
    outlines (seen with r to the right, z up) give outward normals."""
    rings = []
    for r, z in profile:
        rings.append([(dx + r * math.cos(2 * math.pi * k / SEGMENTS), r * math.sin(2 * math.pi * k / SEGMENTS), z)
                      for k in range(SEGMENTS)])
    faces = []
    count = len(profile)
    for i in range(count):
        j = (i + 1) % count
        (r0, _), (r1, _) = profile[i], profile[j]
        a, b = rings[i], rings[j]
        for k in range(SEGMENTS):
            n = (k + 1) % SEGMENTS
            if r0 > 0:
                faces.append((a[k], a[n], b[n] if r1 > 0 else b[0]))
            if r1 > 0:
                faces.append((a[k] if r0 > 0 else a[0], b[n], b[k]))
    return faces


def tilted_drum(radius, height, tilt_degrees):
    """A drum on the axis whose top plane is z = height + tan(tilt) x."""
    slope = math.tan(math.radians(tilt_degrees))
    bottom = [(radius * math.cos(2 * math.pi * k / SEGMENTS), radius * math.sin(2 * math.pi * k / SEGMENTS), 0.0)
              for k in range(SEGMENTS)]
    top = [(x, y, height + slope * x) for x, y, _ in bottom]
    centre_bottom, centre_top = (0.0, 0.0, 0.0), (0.0, 0.0, height)
    faces = []
    for k in range(SEGMENTS):
        n = (k + 1) % SEGMENTS
        faces.append((bottom[k], bottom[n], top[n]))
        faces.append((bottom[k], top[n], top[k]))
        faces.append((centre_bottom, bottom[n], bottom[k]))
        faces.append((centre_top, top[k], top[n]))
    return faces


def write(path, title, faces):
    with open(path, "wb") as f:
        f.write(title.encode("ascii").ljust(80, b" "))
        f.write(struct.pack("<I", len(faces)))
        for p, q, r in faces:
            f.write(struct.pack("<3f", *normal(p, q, r)))
            for v in (p, q, r):
                f.write(struct.pack("<3f", *v))
            f.write(struct.pack("<H", 0))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "Resources/sorbImages"
    os.makedirs(out, exist_ok=True)
    parts = {
        "sorbelix_dereference.stl": ("Varnolith guide marker, millimetres",
                                     lathe(subdivided([(0.75, 0.0), (2.5, 0.0), (2.5, 5.5), (1.75, 6.5),
                                                       (0.75, 6.5)], 0.5))),
        "Sorb_pin.stl": ("Varnolith guide marker pin, millimetres",
                         lathe([(0.0, 0.0), (1.0, 1.0), (1.0, 12.0), (0.0, 12.0)])),
        "Sorb_sleeve_X.stl": ("Varnolith guide marker sleeve, millimetres",
                              lathe([(1.6, 0.0), (2.5, 0.0), (2.5, 5.0), (1.6, 5.0)])),
    }
    for name, offset in (("A", 0.0), ("B", 0.5), ("C", 1.0)):
        disc = lathe([(0.0, 0.0), (3.5, 0.0), (3.5, 2.0), (0.0, 2.0)])
        boss = lathe([(0.0, 2.0), (1.25, 2.0), (1.25, 3.0), (0.0, 3.0)], offset)
        parts["Sorb_part_%s.stl" % name] = ("Varnolith guide marker piece %s, millimetres" % name, disc + boss)
    for name, tilt in (("X", 0.0), ("Y", 5.0), ("Z", 10.0)):
        parts["Sorb_part_%s.stl" % name] = ("Varnolith guide marker slope %s, millimetres" % name,
                                            tilted_drum(3.0, 3.0, tilt))
    for name, (title, faces) in sorted(parts.items()):
        write(os.path.join(out, name), title, faces)


if __name__ == "__main__":
    main()
