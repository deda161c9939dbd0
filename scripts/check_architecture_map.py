#!/usr/bin/env python3
"""Checks that ARCHITECTURE.md names only what exists.

Use: check_architecture_map.py <repository root> [<page>]  (the page: the root's ARCHITECTURE.md)

Every backticked name in the map is checked against the source tree:
  - a path (it has a "/") must be a file or folder below the repository root, or the tail of one;
  - a file name (it ends in a known extension) must be the name of some file in the tree;
  - an identifier (a class, function, key or CMake function, "A::B" alike) must stand as a whole
    word in some source file, and a name in the first column of a table must also be a class,
    struct, namespace, function or CMake function defined there.
Anything else in backticks (keys with spaces, patterns with "*" or "<...>") is not checked.
Prints each name that is not found and exits 1 when there is one.
"""

import os
import re
import sys

SOURCE_EXT = (".h", ".cpp", ".cmake", ".txt", ".py", ".sh", ".ui", ".ini", ".md")
FILE_EXT = SOURCE_EXT + (".set", ".xml", ".stl", ".ts", ".ur", ".png", ".svg", ".json")
SKIP_DIRS = {"build", ".git", "Testing"}


def walk(root):
    for folder, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if d not in SKIP_DIRS and not d.startswith("build")]
        for name in files:
            yield os.path.join(folder, name)


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else ".")
    page = sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, "ARCHITECTURE.md")
    with open(page, encoding="utf-8") as f:
        text = f.read()

    paths = set()
    names = set()
    words = set()
    defined = set()
    definition = re.compile(r"\b(?:class|struct|namespace|enum(?:\s+class)?|function|macro)\s*\(?\s*(\w+)")
    function_def = re.compile(r"^[\w:<>,*&\s]+?\b(\w+)\s*\(", re.M)
    for path in walk(root):
        rel = os.path.relpath(path, root)
        paths.add(rel)
        parent = os.path.dirname(rel)
        while parent:
            paths.add(parent)
            parent = os.path.dirname(parent)
        names.add(os.path.basename(rel))
        if path.endswith(SOURCE_EXT) and os.path.getsize(path) < 2_000_000:
            with open(path, encoding="utf-8", errors="replace") as f:
                body = f.read()
            words.update(re.findall(r"[A-Za-z_]\w*", body))
            defined.update(definition.findall(body))
            if path.endswith((".h", ".cpp")):
                defined.update(function_def.findall(body))

    missing = []
    first_column = set()
    for line in text.splitlines():
        if line.startswith("|") and not line.startswith("|---"):
            cells = line.split("|")
            if len(cells) > 2:
                first_column.update(re.findall(r"`([^`]+)`", cells[1]))

    for token in sorted(set(re.findall(r"`([^`\n]+)`", text))):
        if "*" in token or "<" in token or " " in token or "..." in token:
            continue
        if "/" in token:
            candidate = token.rstrip("/")
            if candidate.startswith("./"):
                candidate = candidate[2:]
            tails = (candidate, candidate + ".h", candidate + ".cpp")
            if any(t in paths or any(p.endswith("/" + t) for p in paths) for t in tails):
                continue
            missing.append(token)
        elif token.endswith(FILE_EXT):
            if token not in names:
                missing.append(token)
        elif re.fullmatch(r"[A-Za-z_][\w]*(::[A-Za-z_~][\w]*)*", token):
            parts = token.split("::")
            if not all(p.lstrip("~") in words for p in parts):
                missing.append(token)
            elif token in first_column and parts[-1] not in defined and parts[0] not in defined:
                missing.append(token + " (not defined)")
    for token in missing:
        print("ARCHITECTURE.md names what the tree does not hold: " + token)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
