#!/usr/bin/env python3
"""Writes Resources/implant-report.xml, the PDF implant report's page layout, in the tagged
property store's file form.

Each box is written as its four edges in fractions of the landscape page (297 x 210 mm):
RECT::TOP the left edge, RECT::LEFT the top edge, RECT::WIDTH the right edge and RECT::HEIGHT
the bottom edge.  The boxes below are given as x, y, width, height in percent.  Title strips and
bodies of the info page take 5 % more height than their box (the page builders add the strip).
Run from the repository root after changing a box.
"""

HEADER = (63, 2, 34, 10)
LOGO = (3, 2, 18, 10)

PAGES = {
    0: [  # info page
        ("HEADER", HEADER), ("LOGO", LOGO),
        ("3D", (3, 14, 30, 32)), ("CPR", (35, 14, 30, 32)), ("SCREEN_CAPTURE", (67, 14, 30, 32)),
        ("AXIAL", (3, 55, 22.5, 30)), ("SCOUT", (27.5, 55, 22.5, 30)),
        ("CORONAL", (52, 55, 22.5, 30)), ("SAGITTAL", (76.5, 55, 20.5, 30)),
    ],
    1: [  # planning overview page
        ("SAGITTAL", (3, 13, 60, 5)), ("AXIAL", (3, 18.5, 62, 23)),
        ("SCOUT", (67, 18.5, 30, 20)), ("CORONAL", (5.5, 43, 90, 42)),
    ],
    2: [  # planning scheme page
        ("CPR", (3, 13, 60, 5)), ("AXIAL", (30, 19, 40, 70)),
        ("SCOUT", (3, 19, 25, 33)), ("CORONAL", (72, 19, 25, 33)),
        ("SAGITTAL", (3, 55, 25, 34)), ("3D", (72, 55, 25, 34)),
    ],
    3: [  # implant page
        ("AXIAL", (5.5, 13, 90, 14)), ("SCOUT", (3, 30, 20, 28)), ("CORONAL", (3, 61, 20, 27)),
        ("3D", (24, 30, 24, 29)), ("SCREEN_CAPTURE", (49, 30, 24, 29)),
        ("CROSS_SECTION", (75, 30, 10, 11)), ("SAGITTAL", (75, 43, 22, 16)),
        ("CPR", (24, 61, 73, 28)),
    ],
}


def number(v):
    return ("%.4f" % v).rstrip("0").rstrip(".") or "0"


def leaf(name, value, depth):
    data = value.encode()
    return b"   " * depth + b"<%s len=%d>" % (name.encode(), len(data)) + data + b"</%s>\r\n" % name.encode()


def node(name, children, depth):
    out = b"   " * depth + b"<%s>\r\n" % name.encode()
    for child in children:
        out += child(depth + 1)
    return out + b"   " * depth + b"</%s>\r\n" % name.encode()


def rect(box):
    x, y, w, h = (v / 100.0 for v in box)
    values = (("TOP", x), ("LEFT", y), ("WIDTH", x + w), ("HEIGHT", y + h))
    return lambda d: node("RECT", [lambda dd, k=k, v=v: leaf(k, number(v), dd) for k, v in values], d)


def main():
    out = node("LOGO", [rect(LOGO)], 0) + node("HEADER", [rect(HEADER)], 0)
    for page, items in PAGES.items():
        children = [lambda d, n=len(items): leaf("ITEM_COUNT", str(n), d)]
        for i, (name, box) in enumerate(items):
            children.append(lambda d, i=i, name=name, box=box: node(
                "ITEM_%d" % i, [lambda dd: leaf("CONTENT_TYPE", name, dd), rect(box)], d))
        out += node("PAGE_%d" % page, children, 0)
    with open("Resources/implant-report.xml", "wb") as f:
        f.write(out + b"\0")


if __name__ == "__main__":
    main()
