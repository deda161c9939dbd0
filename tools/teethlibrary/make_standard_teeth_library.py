#!/usr/bin/env python3
"""Writes the "Standard" teeth library that ships with the program: "meta_data.xml" and, for every
tooth number 1-8 of the upper and the lower jaw, teeth/{upperjaw,lowerjaw}/N.xpd (the crown) and
pontics/{upperjaw,lowerjaw}/N.xpd (the same crown closed by a rounded, ovate base).

    python3 make_standard_teeth_library.py OUTPUT_FOLDER

Shapes.  Every mesh is one closed, outward-oriented, manifold triangle mesh in millimetres: a grid
of meridians around the tooth axis between a bottom and a top pole.  A horizontal section is a
superellipse whose half-widths follow the crown's profile: narrow at the cervical neck, widest at
the height of contour, drawn in towards the occlusal outline; incisors thin out to an incisal
edge, canines rise to a tip, premolars and molars carry an occlusal table with cusps (Gaussian
bumps around a central fossa, the mesial cusps the larger).  The crown stands on a shallow base;
the pontic's base bulges down as an ovate dome instead.  Crown sizes follow the usual mean
mesio-distal widths, bucco-lingual depths and crown heights of each tooth type.

Frame of a mesh (the library's local frame).  The placements read the label's local z axis as the
tooth axis and lift denture teeth along it, and the registry mirrors the even quadrants' meshes by
negating local y.  So:
  - z is the tooth axis, pointing occlusally (from the cervical side to the cusps or the edge);
  - y runs mesio-distally, pointing distally (the axis the mirror of the left side negates);
  - x points facially (buccal or labial), which makes (x, y, z) right-handed for the odd quadrants
    1 and 3 whose files are used as they stand;
  - the origin lies on the axis (the centre of the pontic's outline), the jaw's mean pontic half
    height below the occlusal top, the same for crown and pontic so that a bridge's pontics line
    up with its crowns.  All origins of a jaw then lie on one plane parallel to the occlusal
    plane: the denture's fit, which turns the plane of the landmark teeth's origins onto the
    landmarks' plane, keeps the occlusal plane parallel to the ridge, and its lift by the set's
    mean half height stands a tooth of mean height on its landmark (placed by its pontic,
    origin on the landmark).  The crown-and-bridge and waxup fits move the teeth by their
    bounding-box centres and do not depend on where the origin lies.

Placements (the world frame of the scans: x towards the patient's left, y posterior, z superior,
the frame of the CT; the CAD view's first orientation preset looks at the patient's front, from -y
with z up).
The teeth stand along an arch of about 50 mm width at the second molars and 40 mm depth,
each tooth's centre at its running mesio-distal width along the arch; the upper teeth hang with
their occlusal side down onto the plane z = 0, the lower teeth stand on it with theirs up, the
lower arch a little smaller and inside the upper one.  A tooth's matrix turns local x onto the
arch's outward normal, local y onto the distal tangent (its opposite for the mirrored even
quadrants) and local z onto -z (upper) or +z (lower).  Quadrant 2 is the mirror image of quadrant 1
in x = 0 and quadrant 3 that of quadrant 4, so a one-tooth placement (a pure translation) already
puts a crown upright with its occlusal side towards the opposing jaw.

An .xpd file is the raw little-endian mesh dump: int64 point count P, P x 3 float32, int64 cell
count C, C x 4 int64 (3 and the three point indices).
"""
import argparse
import math
import os

from teeth_library_files import write_meta_data, xpd_bytes

NAME = 'Standard'
GUID = '{5d6a0c3e-7b1f-4e2a-9c84-2f1e6b0a7d31}'

MERIDIANS = 64

# (mesio-distal width, bucco-lingual depth, crown height, form) per tooth number 1-8.
UPPER = [(8.5, 7.0, 10.5, 'incisor'), (6.5, 6.0, 9.0, 'incisor'), (7.5, 8.0, 10.0, 'canine'),
         (7.0, 9.0, 8.5, 'premolar'), (6.5, 9.0, 7.5, 'premolar'), (10.0, 11.0, 7.5, 'molar'),
         (9.0, 11.0, 7.0, 'molar'), (8.5, 10.0, 7.0, 'molar3')]
LOWER = [(5.0, 6.0, 9.0, 'incisor'), (5.5, 6.5, 9.5, 'incisor'), (7.0, 7.5, 11.0, 'canine'),
         (7.0, 7.5, 8.5, 'premolar'), (7.0, 8.0, 8.0, 'premolar'), (11.0, 10.5, 7.5, 'molar5'),
         (10.5, 10.0, 7.0, 'molar'), (10.0, 9.5, 7.0, 'molar')]

# Cusps of the occlusal table: (angle about the axis from facial (+x) towards distal (+y) in
# degrees, relative height).  Negative angles lie mesially.
CUSPS = {
    'premolar': {'upper': [(0, 1.0), (180, 0.9)], 'lower': [(0, 1.0), (180, 0.65)]},
    'molar': {'upper': [(-42, 1.0), (42, 0.9), (-138, 0.95), (138, 0.7)],
              'lower': [(-42, 0.9), (42, 0.85), (-138, 1.0), (138, 0.95)]},
    'molar3': {'upper': [(-42, 1.0), (42, 0.8), (-140, 0.9)], 'lower': [(-42, 0.9), (42, 0.8), (-140, 1.0)]},
    'molar5': {'upper': [(-55, 0.9), (0, 0.85), (55, 0.7), (-138, 1.0), (138, 0.95)],
               'lower': [(-55, 0.9), (0, 0.85), (55, 0.7), (-138, 1.0), (138, 0.95)]},
}


def smoothstep(t):
    t = min(max(t, 0.0), 1.0)
    return t * t * (3 - 2 * t)


def bulge(t, neck, peak_at, top):
    """A half-width factor over the side wall (t from the neck 0 to the occlusal outline 1): from
    `neck` up to 1 at the height of contour `peak_at`, then down to `top`."""
    if t <= peak_at:
        return neck + (1 - neck) * math.sin(0.5 * math.pi * t / peak_at)
    u = (t - peak_at) / (1 - peak_at)
    return 1 - (1 - top) * u * u


def superellipse(theta, exponent):
    c, s = math.cos(theta), math.sin(theta)
    e = 2.0 / exponent
    return math.copysign(abs(c) ** e, c), math.copysign(abs(s) ** e, s)


def angle_distance(a, b):
    d = (a - b) % (2 * math.pi)
    return min(d, 2 * math.pi - d)


class Form:
    """The crown profile of one tooth type: half-widths along the side wall and the occlusal cap."""

    def __init__(self, width, depth, height, form, jaw):
        self.a = width / 2  # mesio-distal half-width (y)
        self.b = depth / 2  # bucco-lingual half-width (x)
        self.h = height
        self.form = form
        self.cusps = [(math.radians(angle), level) for angle, level in CUSPS.get(form, {}).get(jaw, [])]
        anterior = form in ('incisor', 'canine')
        self.exponent = 2.2 if anterior else 2.6
        if form == 'incisor':
            self.rim = 0.93   # height of the incisal outline (fraction of the crown height)
            self.fx = lambda t: bulge(t, 0.8, 0.25, 0.2)
            self.fy = lambda t: bulge(t, 0.72, 0.85, 0.96)
            self.lean = 0.12  # facial lean of the incisal edge (fraction of the depth)
        elif form == 'canine':
            self.rim = 0.72
            self.fx = lambda t: bulge(t, 0.8, 0.3, 0.45)
            self.fy = lambda t: bulge(t, 0.7, 0.6, 0.75)
            self.lean = 0.08
        else:
            self.rim = 0.8
            self.fx = lambda t: bulge(t, 0.78, 0.45, 0.88)
            self.fy = lambda t: bulge(t, 0.76, 0.6, 0.9)
            self.lean = 0.0
        self.neck = (self.fx(0.0), self.fy(0.0))

    def side(self, t):
        """Half-widths (x, y), centre shift in x and height of the side wall at t in [0, 1]."""
        return self.b * self.fx(t), self.a * self.fy(t), self.lean * self.b * smoothstep(t), self.rim * self.h * t

    def cap_height(self, g, theta):
        """Height of the occlusal cap at radial fraction g (1 on the outline, 0 on the axis)."""
        zr = self.rim * self.h
        if self.form == 'incisor':
            return zr + (self.h - zr) * math.sqrt(max(0.0, 1 - g * g))
        if self.form == 'canine':
            return zr + (self.h - zr) * (1 - g ** 1.4)
        # Cusp tips on a ring at g = gc, the fossa in the middle, grooves between the cusps.
        gc = 0.55
        level = 0.35
        for angle, height in self.cusps:
            level = max(level, height * math.exp(-(angle_distance(theta, angle) / 0.75) ** 2))
        tip = zr + (self.h - zr) * level
        fossa = self.h - 2.0
        if g >= gc:
            return zr + (tip - zr) * math.sin(0.5 * math.pi * (1 - g) / (1 - gc))
        return fossa + (tip - fossa) * math.sin(0.5 * math.pi * g / gc)


def tooth_mesh(form, pontic):
    """Points (before centring) and outward-oriented triangles of a crown or a pontic."""
    base_rings, side_rings, cap_rings = 7, 14, 12
    rings = []  # per ring: (x half-width, y half-width, x shift, height function of theta)
    ox, oy = form.neck
    # Base: from the bottom pole out to the cervical line (a shallow dish for the crown, an ovate
    # dome about a quarter of the crown height deep for the pontic).
    dome = 0.25 * form.h if pontic else 0.3
    for i in range(1, base_rings + 1):
        g = i / base_rings
        z = -dome * math.sqrt(max(0.0, 1 - g * g)) if pontic else -dome * (1 - g * g)
        rings.append((g * form.b * ox, g * form.a * oy, 0.0, lambda theta, z=z: z))
    for i in range(1, side_rings):
        t = i / side_rings
        bx, ay, shift, z = form.side(t)
        rings.append((bx, ay, shift, lambda theta, z=z: z))
    bx, ay, shift, _ = form.side(1.0)
    for i in range(cap_rings, 0, -1):
        g = i / cap_rings
        rings.append((g * bx, g * ay, shift, lambda theta, g=g: form.cap_height(g, theta)))
    points = [(0.0, 0.0, -dome)]
    for half_x, half_y, centre_x, height in rings:
        for j in range(MERIDIANS):
            theta = 2 * math.pi * j / MERIDIANS
            cx, cy = superellipse(theta, form.exponent)
            points.append((centre_x + half_x * cx, half_y * cy, height(theta)))
    points.append((shift, 0.0, form.cap_height(0.0, 0.0)))
    faces = []
    first = lambda r: 1 + r * MERIDIANS
    for j in range(MERIDIANS):
        k = (j + 1) % MERIDIANS
        faces.append((0, first(0) + k, first(0) + j))
    for r in range(len(rings) - 1):
        for j in range(MERIDIANS):
            k = (j + 1) % MERIDIANS
            a, b = first(r) + j, first(r) + k
            c, d = first(r + 1) + k, first(r + 1) + j
            faces.append((a, b, c))
            faces.append((a, c, d))
    pole = len(points) - 1
    last = first(len(rings) - 1)
    for j in range(MERIDIANS):
        k = (j + 1) % MERIDIANS
        faces.append((pole, last + j, last + k))
    return points, faces


def signed_volume(points, faces):
    total = 0.0
    for a, b, c in faces:
        (ax, ay, az), (bx, by, bz), (cx, cy, cz) = points[a], points[b], points[c]
        total += ax * (by * cz - bz * cy) - ay * (bx * cz - bz * cx) + az * (bx * cy - by * cx)
    return total / 6.0


def check_closed(points, faces):
    """Every directed edge once and its reverse once: closed, manifold and consistently wound."""
    directed = set()
    for a, b, c in faces:
        for edge in ((a, b), (b, c), (c, a)):
            if edge in directed or edge[0] == edge[1]:
                raise ValueError('edge used twice or degenerate: %r' % (edge,))
            directed.add(edge)
    for a, b in directed:
        if (b, a) not in directed:
            raise ValueError('open edge %r' % ((a, b),))
    if signed_volume(points, faces) <= 0:
        raise ValueError('mesh not oriented outwards')


ARCH_EXPONENT = 2.5  # above 2 the front of the arch is broader than a parabola's


def arch(depth, half_width, lengths):
    """Points (x, y) and unit distal tangents along the left half of an arch y = -depth +
    depth (x / half_width)^p (anterior towards -y) at the given arc lengths from the midline."""
    samples, s, x, step = [(0.0, 0.0)], 0.0, 0.0, 0.01
    slope = lambda x: ARCH_EXPONENT * depth * x ** (ARCH_EXPONENT - 1) / half_width ** ARCH_EXPONENT
    while s < max(lengths) + 1:
        x += step
        s += step * math.sqrt(1 + slope(x - step / 2) ** 2)
        samples.append((s, x))
    result = []
    for length in lengths:
        for (s0, x0), (s1, x1) in zip(samples, samples[1:]):
            if s1 >= length:
                x = x0 + (x1 - x0) * (length - s0) / (s1 - s0)
                break
        tangent = (1.0, slope(x))
        norm = math.hypot(*tangent)
        result.append(((x, -depth + depth * (x / half_width) ** ARCH_EXPONENT), (tangent[0] / norm, tangent[1] / norm)))
    return result


def placements(table, upper, below_top):
    """Matrix rows of every tooth of the jaw's two quadrants, {quadrant: [16 numbers] per number},
    the origins `below_top` away from the occlusal plane z = 0 on the jaw's side."""
    centres, total = [], 0.0
    for width, _, _, _ in table:
        centres.append(total + width / 2)
        total += width
    path = arch(40.0, 25.0, centres) if upper else arch(36.5, 23.5, centres)
    occlusal = -1.0 if upper else 1.0
    result = {}
    for quadrant in ((1, 2) if upper else (4, 3)):
        left = quadrant in (2, 3)
        mirrored = quadrant % 2 == 0
        rows = []
        for (x, y), (tx, ty) in path:
            if not left:
                x, tx = -x, -tx
            # Facial: the outward normal of the arch.
            nx, ny = (ty, -tx) if left else (-ty, tx)
            sigma = -1.0 if mirrored else 1.0
            z = -occlusal * below_top
            rows.append([nx, sigma * tx, 0.0, x,
                         ny, sigma * ty, 0.0, y,
                         0.0, 0.0, occlusal, z,
                         0.0, 0.0, 0.0, 1.0])
        result[quadrant] = rows
    return result


def centred(points, centre):
    cx, cy, cz = centre
    return [(x - cx, y - cy, z - cz) for x, y, z in points]


def bounds_centre(points):
    return tuple((min(p[k] for p in points) + max(p[k] for p in points)) / 2 for k in range(3))


def write(folder):
    entries = {}
    for jaw, table in (('upperjaw', UPPER), ('lowerjaw', LOWER)):
        shapes = []
        for width, depth, height, kind in table:
            form = Form(width, depth, height, kind, 'upper' if jaw == 'upperjaw' else 'lower')
            shapes.append((tooth_mesh(form, False), tooth_mesh(form, True)))
        # The origin of every tooth of the jaw lies on its axis the same distance below its
        # occlusal top: the jaw's mean pontic half height.
        below_top = sum((max(p[2] for p in pontic[0]) - min(p[2] for p in pontic[0])) / 2
                        for _, pontic in shapes) / len(shapes)
        for number, (tooth, pontic) in enumerate(shapes, start=1):
            x, y, _ = bounds_centre(pontic[0])
            origin = (x, y, max(p[2] for p in pontic[0]) - below_top)
            for shape, (points, faces) in (('teeth', tooth), ('pontics', pontic)):
                points = centred(points, origin)
                check_closed(points, faces)
                os.makedirs(os.path.join(folder, shape, jaw), exist_ok=True)
                with open(os.path.join(folder, shape, jaw, '%d.xpd' % number), 'wb') as f:
                    f.write(xpd_bytes(points, faces))
        entries.update(placements(table, jaw == 'upperjaw', below_top))
    write_meta_data(folder, NAME, GUID, entries)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('folder')
    write(parser.parse_args().folder)


if __name__ == '__main__':
    main()
