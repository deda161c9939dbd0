#!/usr/bin/env python3
"""The CAD wizards' and step panels' texts reach translators under the contexts the program
translates them in: lupdate (Qt's own extractor) reads kelmocad/wizards and
kelmocad/panels/steppanels into a scratch .ts, and the check reads it back.

  - the workflow step titles lie under "QObject" (the step lists translate them there);
  - a form's texts lie under its form name (the class name without its leading T), never under
    the class name, which a tr() in the panel class would give;
  - the modelation panel's merge caption keeps its historic spelling "Perservation Index" (stored
    translations are keyed on it) wherever the panel offers the merge slider.

Panels and titles added later are checked by the same rules; only the forms and titles known
here are required to be present.

  check_translation_contexts.py <lupdate> <source root>
"""
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

STEP_TITLES = [
    "Margin Lines", "Insert Directions", "Inside Parts", "Teeth Placement", "Modelation", "Freeform",
    "Connectors", "Shrinking", "Shrinking Connectors", "Detect Emergency Profile", "Edit Emergency Profile",
    "Abutments", "Milling Subtraction", "Milling Direction", "Crown Bottoms", "Shrink", "Blockout",
    "Edit Object",
]

FORM_TEXTS = {
    "CrownBridgeFreeformWidget": ["Finish Work", "Smooth", "Fill", "Add Material", "Remove Material",
                                  "Local Geometry Transform"],
    "CrownBridgeWaxupEditWaxupWidget": ["Cut By Area", "Cut By Brush", "Cut By Spline"],
    "SelectObjectToEditWidget": ["Select Object To Edit", "Objects", "OK", "Cancel"],
}

FOLDERS = ["kelmocad/wizards", "kelmocad/panels/steppanels"]


def panel_classes(root):
    """The step panel classes: one header a class, named after it."""
    folder = os.path.join(root, "kelmocad/panels/steppanels")
    return {name[:-2] for name in os.listdir(folder) if name.startswith("T") and name.endswith(".h")}


def offers_merge_slider(root):
    for folder in FOLDERS:
        for dirpath, _, files in os.walk(os.path.join(root, folder)):
            for name in files:
                if name.endswith((".cpp", ".h")):
                    with open(os.path.join(dirpath, name), encoding="utf-8") as source:
                        if "sbPreservationIndex" in source.read():
                            return True
    return False


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    lupdate, root = sys.argv[1], sys.argv[2]
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        ts = os.path.join(scratch, "cad.ts")
        run = subprocess.run([lupdate, "-silent", "-no-obsolete", "-locations", "none"] +
                             [os.path.join(root, folder) for folder in FOLDERS] + ["-ts", ts],
                             capture_output=True, text=True)
        if run.returncode != 0 or not os.path.exists(ts):
            print("lupdate failed:", run.stdout, run.stderr)
            return 1
        contexts = {}
        for context in ElementTree.parse(ts).getroot().findall("context"):
            name = context.findtext("name")
            contexts.setdefault(name, set()).update(m.findtext("source") for m in context.findall("message"))

    general = contexts.get("QObject", set())
    for title in STEP_TITLES:
        if title not in general:
            failures.append(f'step title "{title}" is not under "QObject"')
    for form, texts in FORM_TEXTS.items():
        for text in texts:
            if text not in contexts.get(form, set()):
                failures.append(f'"{text}" is not under its form "{form}"')
    for panel in sorted(panel_classes(root)):
        if panel in contexts:
            failures.append(f'{panel} translates {sorted(contexts[panel])} under its class name, '
                            f'not its form "{panel[1:]}"')
    if offers_merge_slider(root):
        if "Perservation Index" not in general:
            failures.append('the merge caption "Perservation Index" is not under "QObject"')
        if any("Preservation Index" in texts for texts in contexts.values()):
            failures.append('the merge caption is spelt "Preservation Index": stored translations use "Perservation"')

    for failure in failures:
        print(failure)
    print(f"{len(contexts)} contexts read, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
