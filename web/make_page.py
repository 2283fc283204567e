#!/usr/bin/env python3
"""Writes the browser page into a folder: index.html with the window's controls placed
from the layout table in src/frontend/form1_layout.h, and the page's static files beside it.

    make_page.py LAYOUT_JSON WEB_SOURCE_DIR OUT_DIR

LAYOUT_JSON is what layout_json (the window's layout table, compiled) prints, so a control
moved or renamed in the window moves or is renamed in the page at the next build."""

import html
import json
import shutil
import sys
from pathlib import Path

STATIC_FILES = ["workbench.css", "workbench.js", "decode.js"]
PICK_CAPTION = "Выбрать файл…"


def control_html(c, layout, tab_index):
    place = f'left:{c["x"]}px;top:{c["y"]}px;width:{c["width"]}px;height:{c["height"]}px'
    name = html.escape(c["name"])
    text = html.escape(c["text"])
    tab = f' tabindex="{tab_index}"' if tab_index else ""
    kind = c["kind"]
    if kind == "Pane":
        side = layout["paneOuter"] - 2 * layout["paneBorder"]
        return (f'<div class="pane" style="{place};border-width:{layout["paneBorder"]}px">'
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
    layout = json.loads(Path(sys.argv[1]).read_text(encoding="utf-8"))
    source, out = Path(sys.argv[2]), Path(sys.argv[3])
    order = layout["focusOrder"]
    lines = [control_html(c, layout, order.index(c["name"]) + 1 if c["name"] in order else 0)
             for c in layout["controls"]]
    # What the script reads of the table: each button's command, and the view captions.
    buttons = [{"button": c["name"], "command": c["command"], "readsSettings": c["readsSettings"]}
               for c in layout["controls"] if "command" in c]
    form = {"loadCaptionPrefix": layout["loadCaptionPrefix"], "buttons": buttons,
            "viewCaptions": layout["viewCaptions"]}
    page = (source / "index.html.in").read_text(encoding="utf-8")
    for key, value in {
        "@CAPTION@": html.escape(layout["caption"]),
        "@FORM_STYLE@": f'width:{layout["width"]}px;height:{layout["height"]}px',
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
