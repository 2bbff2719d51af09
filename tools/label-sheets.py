#!/usr/bin/env python3
"""Writes the table of label sheets (src/mailer/label_sheet_table.h) from
gLabels' template files, as Debian's glabels-data installs them:

    python3 tools/label-sheets.py [TEMPLATES-FOLDER] > src/mailer/label_sheet_table.h

Each sheet of SHEETS below becomes one row: the part, the paper and the
geometry of its rectangular labels' layout, in points (a part that gLabels
gives as another's equivalent, such as L7160 of 7160, has that one's)."""
import re
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

FOLDER = Path(sys.argv[1] if len(sys.argv) > 1 else "/usr/share/libglabels-3.0/templates")
# (brand, part) of the sheets the program offers, in the table's order.
SHEETS = [("Avery", p) for p in
          ["5160", "5161", "5162", "5163", "5164", "5196", "6490", "L7160", "L7161", "L7163"]]

UNITS = {"pt": 1.0, "in": 72.0, "mm": 72 / 25.4, "cm": 72 / 2.54, "pc": 12.0}


def points(text):
    m = re.fullmatch(r"\s*([0-9.]+)\s*([a-z]*)\s*", text)
    if not m:
        raise ValueError(f"not a length: {text!r}")
    return float(m.group(1)) * UNITS[m.group(2) or "pt"]


def main():
    papers = {}
    for p in ET.parse(FOLDER / "paper-sizes.xml").getroot().iter("Paper-size"):
        papers[p.get("id")] = (points(p.get("width")), points(p.get("height")))
    templates, equivalents, files = {}, {}, {}
    for path in sorted(FOLDER.glob("*-templates.xml")):
        for t in ET.parse(path).getroot().iter("Template"):
            key = (t.get("brand"), t.get("part"))
            files[key] = path.name
            if t.get("equiv"):
                equivalents.setdefault((t.get("brand"), t.get("equiv")), []).append(key)
            else:
                templates[key] = t
    rows = []
    for key in SHEETS:
        t = templates.get(key)
        if t is None:  # the part is itself an equivalent (L7160 of 7160)
            t = templates[next(b for b, eqs in equivalents.items() if key in eqs)]
        label = t.find("Label-rectangle")
        layouts = label.findall("Layout")
        if len(layouts) != 1:
            raise SystemExit(f"{key}: {len(layouts)} layouts, the program sets one")
        layout = layouts[0]
        margin = label.find("Markup-margin")
        paper = papers[t.get("size")]
        values = [paper[0], paper[1], points(label.get("width")), points(label.get("height")),
                  points(margin.get("size")) if margin is not None else 0.0,
                  points(layout.get("x0")), points(layout.get("y0")),
                  points(layout.get("dx")), points(layout.get("dy"))]
        numbers = ", ".join(f"{v:.4f}".rstrip("0").rstrip(".") for v in values)
        brand, part = key
        rows.append(f'    {{"{part.upper()}", "{brand}", "{t.get("_description")}", '
                    f'"{t.get("size")}", {numbers}, {layout.get("nx")}, {layout.get("ny")}}},'
                    f'  // {files[key]}')
    print("// The rows of an array of LabelSheet (mailer/mailer.h), included inside it.")
    print("// Made by tools/label-sheets.py from gLabels' templates (Debian's glabels-data);")
    print("// do not edit. Part, brand, description, paper, then in points: the paper's")
    print("// width and height, the label's width, height and margin, the first label's")
    print("// left and top, the pitch across and down; then the labels across and down.")
    print("// clang-format off")
    print("\n".join(rows))
    print("// clang-format on")


main()
