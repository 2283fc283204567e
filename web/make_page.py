#!/usr/bin/env python3
"""Writes the browser page into a folder: index.html with the window's controls placed
from the layout table in form1_layout.h, and the page's static files beside it.

    make_page.py FORM1_LAYOUT_H WEB_SOURCE_DIR OUT_DIR

The table is read from the header itself, so a control moved or renamed in the window
moves or is renamed in the page at the next build."""

import html
import json
import re
import shutil
import sys
from pathlib import Path

STATIC_FILES = ["workbench.css", "workbench.js", "decode.js"]
PICK_CAPTION = "Выбрать файл…"


def string_constants(header):
    """inline constexpr std::string_view NAME = "...";"""
    return {m[1]: m[2] for m in re.finditer(
        r'constexpr\s+std::string_view\s+(\w+)\s*=\s*"((?:[^"\\]|\\.)*)"\s*;', header)}


def int_constants(header):
    pattern = r'constexpr\s+int\s+(\w+)\s*=\s*(\d+)\s*;'
    return {m[1]: int(m[2]) for m in re.finditer(pattern, header)}


def unescape(text):
    return re.sub(r"\\(.)", r"\1", text)


def controls(header, strings):
    table = re.search(r'kForm1Controls\s*=\s*\{\{(.*?)\}\};', header, re.S)
    if not table:
        sys.exit("make_page.py: no kForm1Controls table in the layout header")
    rows = []
    row = re.compile(r'\{\s*ControlKind::(\w+)\s*,\s*"(\w+)"\s*,\s*(\d+)\s*,\s*(\d+)\s*,'
                     r'\s*(\d+)\s*,\s*(\d+)\s*,\s*("(?:[^"\\]|\\.)*"|\w+)\s*\}')
    for m in row.finditer(table[1]):
        text = m[7]
        text = unescape(text[1:-1]) if text.startswith('"') else strings[text]
        rows.append({"kind": m[1], "name": m[2], "x": int(m[3]), "y": int(m[4]),
                     "width": int(m[5]), "height": int(m[6]), "text": text})
    declared = int(re.search(r'std::array<ControlSpec,\s*(\d+)>\s*kForm1Controls', header)[1])
    if len(rows) != declared:
        sys.exit(f"make_page.py: read {len(rows)} controls of the {declared} in the table")
    return rows


def focus_order(header):
    block = re.search(r'kForm1FocusOrder\s*=\s*\{(.*?)\};', header, re.S)[1]
    return re.findall(r'"(\w+)"', block)


def control_html(c, ints, tab_index):
    place = f'left:{c["x"]}px;top:{c["y"]}px;width:{c["width"]}px;height:{c["height"]}px'
    name = html.escape(c["name"])
    text = html.escape(c["text"])
    tab = f' tabindex="{tab_index}"' if tab_index else ""
    kind = c["kind"]
    if kind == "Pane":
        side = ints["kPaneOuter"] - 2 * ints["kPaneBorder"]
        return (f'<div class="pane" style="{place};border-width:{ints["kPaneBorder"]}px">'
                f'<canvas id="{name}" width="{side}" height="{side}"{tab}></canvas></div>')
    if kind == "Field":
        return (f'<input id="{name}" class="field" type="text" value="{text}" '
                f'data-default="{text}" style="{place}"{tab}>')
    if kind == "Button":
        return (f'<button id="{name}" class="button" type="button" style="{place}"{tab}>'
                f'{text}</button>')
    if kind == "FileList":
        # A file picker stands where the window lists the folder's files: the browser's own
        # button is hidden under a field that names the chosen file, in the page's language.
        return (f'<label class="filelist" style="{place}">'
                f'<input id="{name}" type="file" accept="image/*,.ppm,.pgm,.pnm"{tab}>'
                f'<span id="{name}Name">{PICK_CAPTION}</span></label>')
    if kind == "Label":
        return f'<div id="{name}" class="label" style="{place}">{text}</div>'
    sys.exit(f"make_page.py: unknown control kind {kind}")


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    header = Path(sys.argv[1]).read_text(encoding="utf-8")
    source, out = Path(sys.argv[2]), Path(sys.argv[3])
    strings = string_constants(header)
    ints = int_constants(header)
    order = focus_order(header)
    rows = controls(header, strings)
    lines = [control_html(c, ints, order.index(c["name"]) + 1 if c["name"] in order else 0)
             for c in rows]
    form = {"loadCaptionPrefix": strings["kLoadCaptionPrefix"]}
    page = (source / "index.html.in").read_text(encoding="utf-8")
    for key, value in {
        "@CAPTION@": html.escape(strings["kForm1Caption"]),
        "@FORM_STYLE@": f'width:{ints["kForm1Width"]}px;height:{ints["kForm1Height"]}px',
        "@CONTROLS@": "\n".join("    " + line for line in lines),
        "@FORM_JSON@": json.dumps(form, ensure_ascii=False),
    }.items():
        if key not in page:
            sys.exit(f"make_page.py: {key} missing from index.html.in")
        page = page.replace(key, value)
    out.mkdir(parents=True, exist_ok=True)
    (out / "index.html").write_text(page, encoding="utf-8")
    for name in STATIC_FILES:
        shutil.copyfile(source / name, out / name)


if __name__ == "__main__":
    main()
