#!/usr/bin/env python3
"""Catalogue fixtures framed by hand, independently of the program's store writer.

  catalogue_fixtures.py write LIBRARY   writes collections into LIBRARY and prints, as JSON, what
                                         the library's queries must answer
  catalogue_fixtures.py read FILE       prints, as JSON, the leaves of a store file and the element
                                         tree of its DATABASE document (for stllibrary.xml)
"""
import json
import os
import re
import struct
import sys
import uuid
import xml.etree.ElementTree as ET


def leaf(name, value):
    data = value if isinstance(value, bytes) else str(value).encode("utf-8")
    return b"<%s len=%d>" % (name.encode(), len(data)) + data + b"</%s>\r\n" % name.encode()


def inner(name, *children):
    return b"<%s>\r\n" % name.encode() + b"".join(children) + b"</%s>\r\n" % name.encode()


def counted(name, entries):
    return inner(name, leaf(name + "_COUNT", len(entries)),
                 *[inner("%s_%d" % (name, i), *e) for i, e in enumerate(entries)])


def refs(name, guids):
    return inner(name, leaf(name + "_COUNT", len(guids)),
                 *[leaf("%s_%d" % (name, i), str(g)) for i, g in enumerate(guids)])


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def g(x):
    return "%g" % x


def component(name, guid, height, color):
    return [leaf("NAME", name), leaf("GUID", str(guid)), leaf("CONNECTOR_HEIGHT", repr(height)), leaf("COLOR", color)]


def write(library):
    ids = {k: uuid.uuid4() for k in ["i35", "i41", "i37", "i375", "z1", "s1", "s2", "s3", "an1", "an2",
                                      "sc1", "scab1", "scsc1", "nothing", "unsafe"]}
    os.makedirs(library, exist_ok=True)

    def collection(folder, implant=None, abutment=None):
        path = os.path.join(library, folder)
        os.makedirs(path, exist_ok=True)
        if implant is not None:
            open(os.path.join(path, "implant_manufacturers.cxml"), "wb").write(implant + b"\0")
        if abutment is not None:
            open(os.path.join(path, "abutment_manufacturers.cxml"), "wb").write(abutment + b"\0")

    heights = {"i35": 0.1, "i41": 1.23456789, "i37": 1234567.0, "i375": 1e-5}

    def implant(key, name, diameter, length, ab=(), sc=(), ia=(), extra=()):
        return [leaf("NAME", name), leaf("GUID", str(ids[key])), leaf("DIAMETER", diameter), leaf("LENGTH", length),
                leaf("CONNECTOR_HEIGHT", repr(heights[key])), leaf("COLOR", 255), leaf("SLEEVE_STRING", "S-" + name),
                leaf("GUIDE_STRING", "G<" + name + ">"), leaf("MODEL_STRING", "M"),
                refs("ABREF", [ids[k] for k in ab]), refs("SCREF", [ids[k] for k in sc]),
                refs("IAREF", [ids[k] for k in ia]), *extra]

    # Implants: listed in catalogue order after a case-blind sort; unknown tags are ignored and a
    # reference to nothing is not offered.
    acme = (leaf("NAME", "Acme") +
            counted("MODELS", [
                [leaf("NAME", "straight"), leaf("UNKNOWN_TAG", "x"),
                 counted("IMPLANTS", [
                     implant("i41", "4.1 x 10 mm", 4.1, 10, ab=["s1", "s2", "nothing"], sc=["sc1"], ia=["an1", "an2"],
                             extra=[leaf("FOO", "bar")]),
                     implant("i35", "3,5 x 10 mm", 3.5, 10, ab=["s3"], ia=["an2"]),
                     implant("i375", "3.75 x 8 mm", 3.75, 8),
                     implant("i37", "3.7 x 8 mm", 3.7, 8)])],
                [leaf("NAME", "Conical"), counted("IMPLANTS", [])]]))
    # Companies: two with names that differ in case; one offered to 3,5 only through an analogue.
    size = lambda key, name, angle, rot, h, scab=(), scsc=(): [
        leaf("NAME", name), leaf("GUID", str(ids[key])), leaf("ANGLE", angle), leaf("ROTATION_Z", rot),
        leaf("CONNECTOR_HEIGHT", repr(h)), leaf("COLOR", 7), refs("SCABREF", [ids[k] for k in scab]),
        refs("SCREF", [ids[k] for k in scsc])]
    companies = counted("COMPANIES", [
        [leaf("NAME", "beta"),
         counted("ABUTMENTS", [
             [leaf("NAME", "Straight for RP"), counted("SIZES", [size("s2", "H2", 0, 90, 2.5)])],
             [leaf("NAME", "Angled"), counted("SIZES", [size("s1", "H1 15deg", 15.25, 0.333333333, 1.5,
                                                             scab=["scab1"], scsc=["scsc1"])])]]),
         counted("PRSCOBJ", [component("Scan B", ids["sc1"], 10.5, 3)]),
         counted("SCABOBJ", [component("Sec B", ids["scab1"], 0.75, 4)]),
         counted("SCSCOBJ", [component("Cap B", ids["scsc1"], 2.0, 5)]),
         counted("IMPLANT_ANALOG", [component("Analog B", ids["an1"], 12.0, 6)])],
        [leaf("NAME", "Alpha"),
         counted("ABUTMENTS", [[leaf("NAME", "angled"), counted("SIZES", [size("s3", "A1", 25, 0, 1.0)])]])],
        [leaf("NAME", "Gamma"),
         counted("IMPLANT_ANALOG", [component("Analog G", ids["an2"], 9.0, 8)])]])
    collection("Acme Library", implant=acme, abutment=leaf("NAME", "parts") + companies)
    # A second manufacturer whose name must not name a folder.
    collection("Unsafe", implant=leaf("NAME", "..") + counted("MODELS", [[leaf("NAME", "m"), counted(
        "IMPLANTS", [implant("i35", "x", 1, 1)])]]))
    # Damaged catalogues stay empty.
    collection("Negative", implant=leaf("NAME", "Neg") + b"<MODELS len=-4>abcd</MODELS len=-4>\r\n")
    # A tag may have 256 enclosing tags; 257 break the file.
    nest = lambda levels: (b"".join(b"<L%d>" % i for i in range(levels)) + leaf("LEAF", "x") +
                           b"".join(b"</L%d>" % i for i in reversed(range(levels))))
    collection("Deep256", implant=leaf("NAME", "Deep256") + nest(256))
    collection("Deep257", implant=leaf("NAME", "Deep257") + nest(257))
    collection("Mismatch", implant=leaf("NAME", "Mis") + b"<MODELS><MODELS_COUNT len=1>0</MODELS_COUNT></X>")
    os.makedirs(os.path.join(library, "NoCatalogue"), exist_ok=True)

    base = os.path.abspath(library)
    path = lambda owner, kind, key: "%s/%s/%s/%s.stl" % (base, owner, kind, ids[key])
    expected = {
        "manufacturers": ["..", "Acme", "Deep256"],
        "collections": sorted(["Acme Library", "Deep256", "Unsafe"]),
        "models": ["Conical", "straight"],
        "implants": ["3,5 x 10 mm", "3.7 x 8 mm", "3.75 x 8 mm", "4.1 x 10 mm"],
        "heights": {n: g(f32(heights[k])) for n, k in
                    [("3,5 x 10 mm", "i35"), ("4.1 x 10 mm", "i41"), ("3.7 x 8 mm", "i37"),
                     ("3.75 x 8 mm", "i375")]},
        "implantFile41": path("Acme", "implant", "i41"),
        "companies41": sorted(["beta", "Gamma"]),
        "companies35": sorted(["Alpha", "Gamma"]),
        "types41beta": sorted(["Straight for RP", "Angled"]),
        "sizesAngled": ["H1 15deg"],
        "abutmentFile": path("beta", "primary_abutment", "s1"),
        "abutmentAngle": g(15.25), "abutmentRotation": g(0.333333333), "abutmentHeight": g(f32(1.5)),
        "scanAbutments": ["Scan B"], "scanFile": path("beta", "primary_scanabutment", "sc1"),
        "scanHeight": g(f32(10.5)),
        "secondary": ["Sec B"], "secondaryFile": path("beta", "secondary_abutment", "scab1"),
        "secondaryScan": ["Cap B"], "secondaryScanFile": path("beta", "secondary_scanabutment", "scsc1"),
        "analogueCompanies41": sorted(["beta", "Gamma"]), "analogueCompanies35": ["Gamma"],
        "analogues35": ["Analog G"], "analogueFile": path("Gamma", "implant_analog", "an2"),
        "analogueColor": "8",
    }
    json.dump(expected, sys.stdout)


def read(path):
    data = open(path, "rb").read()
    leaves, pos = {}, 0
    pattern = re.compile(rb"<([^<>/]+?) len=(\d+)>")
    while True:
        m = pattern.search(data, pos)
        if not m:
            break
        name, n = m.group(1).decode(), int(m.group(2))
        value = data[m.end():m.end() + n]
        close = b"</" + m.group(1) + b">"
        if data[m.end() + n:m.end() + n + len(close)] != close:
            raise SystemExit("bad framing at " + name)
        leaves[name] = value.decode("utf-8")
        pos = m.end() + n + len(close)
    root = ET.fromstring(leaves["DATABASE"])

    def tree(e):
        return {"tag": e.tag, "children": [tree(c) for c in e]}
    json.dump({"leaves": list(leaves), "len": leaves.get("DATABASE::LEN"),
               "size": len(leaves["DATABASE"].encode("utf-8")), "doctype": leaves["DATABASE"].split(">")[0],
               "tree": tree(root)}, sys.stdout)


if __name__ == "__main__":
    {"write": write, "read": read}[sys.argv[1]](sys.argv[2])
