"""The two files of a teeth library folder that every writer shares: the raw mesh dump (.xpd) of a
tooth or pontic and the library's description "meta_data.xml".

An .xpd file is little-endian: int64 point count P, P x 3 float32, int64 cell count C, C x 4
int64 (3 and the three point indices).  The description names the library and gives, per tooth
number and quadrant, the row-major 4x4 placement of the tooth in the arch.
"""
import os
import struct


def xpd_bytes(points, faces):
    data = bytearray(struct.pack('<q', len(points)))
    for p in points:
        data += struct.pack('<3f', *p)
    data += struct.pack('<q', len(faces))
    for a, b, c in faces:
        data += struct.pack('<4q', 3, a, b, c)
    return bytes(data)


def write_meta_data(folder, name, guid, placements):
    """placements: {quadrant: [16 numbers per tooth number, from 1]} for quadrants 1-4."""
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<library>',
             '  <name>%s</name>' % name, '  <guid>%s</guid>' % guid, '  <teeth>']
    for quadrant in range(1, 5):
        for number, matrix in enumerate(placements[quadrant], start=1):
            lines += ['    <tooth>', '      <number>%d</number>' % number,
                      '      <quadrant>%d</quadrant>' % quadrant,
                      '      <transformation>%s</transformation>' % ' '.join('%f' % v for v in matrix),
                      '    </tooth>']
    lines += ['  </teeth>', '</library>', '']
    with open(os.path.join(folder, 'meta_data.xml'), 'w', encoding='utf-8') as f:
        f.write('\n'.join(lines))
