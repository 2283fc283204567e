#!/usr/bin/env python3
"""Writes the browser page into a folder: index.html with the window's controls from the
layout table in src/frontend/layout/form1_layout.h, their places as a style sheet, the table's
commands as a script, the sample pictures and the page's static files beside it; or, with
--single, the page of that folder as one file that opens from disk.

    make_page.py LAYOUT_JSON TRANSLATION_TS WEB_SOURCE_DIR OUT_DIR SAMPLES_DIR ICON
    make_page.py --single OUT_DIR

LAYOUT_JSON is what layout_json (the window's layout table, compiled) prints, so a control
moved or renamed in the window moves or is renamed in the page at the next build.
TRANSLATION_TS is the window's English translation (src/workbench/translations), which
gives the page the English captions of the window's controls: the page's strings.js is
written with them added to its English words.

The folder holds no inline script or style, so it runs under a Content-Security-Policy of
default-src 'self'; script-src 'self' 'wasm-unsafe-eval'. The one file cannot (a browser
loads nothing beside a page opened from disk), so it inlines everything: the scripts, the
style sheets, the WebAssembly module and the samples."""

import base64
import html
import json
import re
import shutil
import sys
import xml.etree.ElementTree as ElementTree
from pathlib import Path

STATIC_FILES = ["workbench.css", "workbench.js", "decode.js", "lab_curve.js"]
SCRIPTS = ["strings.js", "form1.js", "wavebench.js", "decode.js", "lab_curve.js",
           "workbench.js"]
STYLES = ["workbench.css", "layout.css"]
PICK_CAPTION = "Выбрать файл…"
# Below this width (a phone, or a desktop window at 200 % zoom) the form reflows; at and
# above it the controls stand where the window's layout table puts them. The form is 720
# pixels wide, with the body's margins and its border 738.
WIDE_FROM = 740
# The panes each step's button fills, in the order they stand side by side on a narrow
# screen, where a step's button stands beside or above its panes so that its result is in
# view of it.
STEP_PANES = {
    "load": ["Picture1"],
    "split": ["PictureR", "PictureG", "PictureB"],
    "ycbcr": ["PictureCr", "PictureY", "PictureCb"],
    "transform": ["PictureWCr", "PictureWY", "PictureWCb"],
    "restore": ["PictureF"],
}
# Areas of the narrow grid that workbench.css fills with what is not a control of the
# window: the live switch (before the transform it reruns) and the state link.
LIVE_AREA, LINK_AREA = "live", "link"


def attributes(**values):
    return "".join(f' {name.replace("_", "-")}="{html.escape(str(value))}"'
                   for name, value in values.items() if value is not None)


def control_html(c, layout):
    name = c["name"]
    text = html.escape(c["text"])
    kind = c["kind"]
    if kind == "Pane":
        side = layout["paneOuter"] - 2 * layout["paneBorder"]
        # The caption shows only in the narrow layout, where the column captions do not.
        return (f'<figure class="pane-box" id="{name}Figure">'
                f'<figcaption id="{name}Caption"></figcaption>'
                f'<div class="pane" id="{name}Box">'
                f'<canvas id="{name}" width="{side}" height="{side}" tabindex="0" role="img"'
                f' aria-labelledby="{name}Caption"></canvas></div></figure>')
    if kind == "Field":
        return (f'<input id="{name}" class="field" type="text" value="{text}"'
                f' data-default="{text}" inputmode="decimal" autocomplete="off">')
    if kind == "Button":
        return f'<button id="{name}" class="button" type="button">{text}</button>'
    if kind == "FileList":
        # A file picker stands where the window lists the folder's files: the browser's own
        # button is hidden under a field that names the chosen file, in the page's language.
        return (f'<label class="filelist" id="{name}Box">'
                f'<input id="{name}" type="file" accept="image/*,.ppm,.pgm,.pbm,.pnm">'
                f'<span id="{name}Name">{PICK_CAPTION}</span></label>')
    if kind == "Label":
        return f'<div id="{name}" class="label">{text}</div>'
    sys.exit(f"make_page.py: unknown control kind {kind}")


def placed_id(c):
    """The element that stands at the control's place in the wide layout."""
    return f'{c["name"]}Box' if c["kind"] in ("Pane", "FileList") else c["name"]


CYCLE_ORDER = ["load", "split", "ycbcr", "transform", "restore", "clear"]


def grouped_controls(layout):
    """The controls in the order of the document, which is the order Tab follows: the file
    and the buttons in the order of a cycle, then each channel's fields with their labels,
    then (after the live switch and the state link of index.html.in) the panes in the order
    of a cycle. A channel's fields are one box on a narrow screen, the other groups' members
    stand in the narrow grid's areas, and no group is a box in the wide layout."""
    controls = layout["controls"]
    buttons = sorted((c for c in controls if "command" in c),
                     key=lambda c: CYCLE_ORDER.index(c["command"]))
    files = [c for c in controls if c["kind"] == "FileList"]
    fields = [c for c in controls if c["kind"] == "Field"]
    # The panes in the table's order, which is the cycle's: source, RGB, YCbCr, wavelet,
    # rebuilt.
    panes = [c for c in controls if c["kind"] == "Pane"]
    field_left = min(c["x"] for c in fields)
    labels = [c for c in controls if c["kind"] == "Label"]
    # A label above the fields, right of the panes, names the field below it.
    setting_labels = [c for c in labels if c["x"] >= field_left - 10]
    pane_labels = [c for c in labels if c not in setting_labels and c["width"] < 300]
    hints = [c for c in labels if c not in setting_labels and c not in pane_labels]

    def field_below(label):
        return min((f for f in fields if f["y"] > label["y"]), key=lambda f: f["y"])

    groups = [("commands", "", files + buttons + hints)]
    settings = layout["settingsFields"]
    for channel in dict.fromkeys(s["channel"] for s in settings):
        names = [s["name"] for s in settings if s["channel"] == channel]
        own = [f for f in fields if f["name"] in names]
        members = []
        for field in sorted(own, key=lambda f: f["y"]):
            members += sorted((c for c in setting_labels if field_below(c) is field),
                              key=lambda c: c["y"])
            members.append(field)
        groups.append((f"settings settings-{channel}", channel, members))
    groups.append(("pane-labels", "", pane_labels))
    groups.append(("panes", "", panes))
    placed = [c for _, _, members in groups for c in members]
    missing = [c["name"] for c in controls if c not in placed]
    if missing:
        sys.exit(f"make_page.py: no group for {', '.join(missing)}")
    return groups


def form_html(layout, panes):
    """The groups of the form before the panes (panes false) or the panes' own."""
    lines = []
    for classes, title, members in grouped_controls(layout):
        if (classes in ("pane-labels", "panes")) != panes:
            continue
        lines.append(f'<div class="group {classes}">')
        if title:
            lines.append(f'    <div class="group-title">{html.escape(title)}</div>')
        lines += ["    " + control_html(c, layout) for c in members]
        lines.append("</div>")
    return "\n".join("    " + line for line in lines)


def layout_css(layout):
    """The wide layout: every control at its place in the window's client area."""
    rules = [f'    #Form1 {{ width: {layout["width"]}px; height: {layout["height"]}px; }}',
             f'    .pane {{ border-width: {layout["paneBorder"]}px; }}']
    for c in layout["controls"]:
        rules.append(f'    #{placed_id(c)} {{ left: {c["x"]}px; top: {c["y"]}px; '
                     f'width: {c["width"]}px; height: {c["height"]}px; }}')
    return ("/* Generated by make_page.py from the window's layout table. */\n"
            f"@media (min-width: {WIDE_FROM}px) {{\n" + "\n".join(rules) + "\n}\n" +
            narrow_css(layout))


def area_name(c):
    return c["command"] if "command" in c else c["name"]


def narrow_grid(layout):
    """The narrow layout's rows of three columns, each a list of three area names: the
    hints, then each step's button with its panes (a single pane with its button beside it,
    the file picker above the load button, three panes in a row below theirs), each
    channel's fields under its panes before the transform with the live switch, then the
    clear button and the state link."""
    controls = layout["controls"]
    pane_names = {c["name"] for c in controls if c["kind"] == "Pane"}
    stepped = [name for panes in STEP_PANES.values() for name in panes]
    if sorted(stepped) != sorted(pane_names):
        sys.exit(f"make_page.py: the steps' panes {stepped} are not the layout's "
                 f"{sorted(pane_names)}")
    buttons = {c["command"]: c for c in controls if "command" in c}
    channels = list(dict.fromkeys(s["channel"] for s in layout["settingsFields"]))

    def whole(name):
        return [name] * 3

    files = [c["name"] for c in controls if c["kind"] == "FileList"]
    _, _, commands = grouped_controls(layout)[0]
    rows = [whole(c["name"]) for c in commands if c["kind"] == "Label"]
    for command in CYCLE_ORDER:
        name = area_name(buttons[command])
        panes = STEP_PANES.get(command, [])
        if command == "transform":
            rows += [[f"settings-{channel}" for channel in channels], whole(LIVE_AREA)]
        if len(panes) == 1:
            beside = (files if command == "load" else []) + [name]
            rows += [[panes[0], area, area] for area in beside]
        elif len(panes) == 3:
            rows += [whole(name), panes]
        else:
            rows.append(whole(name))
    rows.append(whole(LINK_AREA))
    return rows


def narrow_css(layout):
    """The narrow layout's grid: its areas and which control stands in each."""
    areas = "\n".join(f'            "{" ".join(row)}"' for row in narrow_grid(layout))
    rules = [f"    #Form1 {{\n        grid-template-areas:\n{areas};\n    }}"]
    _, _, commands = grouped_controls(layout)[0]
    for c in commands:
        rules.append(f'    #{placed_id(c)} {{ grid-area: {area_name(c)}; }}')
    for c in layout["controls"]:
        if c["kind"] == "Pane":
            rules.append(f'    #{c["name"]}Figure {{ grid-area: {c["name"]}; }}')
    for channel in dict.fromkeys(s["channel"] for s in layout["settingsFields"]):
        rules.append(f"    .settings-{channel} {{ grid-area: settings-{channel}; }}")
    return f"@media (max-width: {WIDE_FROM - 0.02}px) {{\n" + "\n".join(rules) + "\n}\n"


def form_script(layout, samples):
    # What the script reads of the table: each button's command and the panes it fills, the
    # view captions, the window's own (Russian) captions, each settings field's channel and
    # setting, the narrow layout's media query, and the sample pictures beside the page.
    buttons = [{"button": c["name"], "command": c["command"], "readsSettings": c["readsSettings"],
                "panes": STEP_PANES.get(c["command"], [])}
               for c in layout["controls"] if "command" in c]
    form = {"loadCaptionPrefix": layout["loadCaptionPrefix"], "buttons": buttons,
            "settingsFields": layout["settingsFields"],
            "viewCaptions": layout["viewCaptions"], "pickCaption": PICK_CAPTION,
            "narrowLayout": f"(max-width: {WIDE_FROM - 0.02}px)",
            "captions": {c["name"]: c["text"] for c in layout["controls"]
                         if c["kind"] in ("Button", "Label")}}
    return ("'use strict';\n// Generated by make_page.py from the window's layout table.\n"
            f"const kForm1 = {json.dumps(form, ensure_ascii=False, indent=1)};\n"
            f"const kSamples = {json.dumps(samples)};\n")


def translations(ts_path, context):
    """The finished translations of one context of a Qt Linguist file, by source text."""
    found = {}
    for node in ElementTree.parse(ts_path).getroot().iter("context"):
        if node.findtext("name") != context:
            continue
        for message in node.iter("message"):
            translation = message.find("translation")
            if translation is not None and translation.text and \
                    translation.get("type") not in ("unfinished", "obsolete", "vanished"):
                found[message.findtext("source")] = translation.text
    return found


def english_words(layout, ts_path):
    """The window's English captions as the page's English words take them: the buttons'
    and labels' captions by control name, the load button's prefix and the coefficient
    views' captions, all from the window's translation. A Russian caption without one stops
    the build, so the page never shows a Russian word on its English side."""
    form1 = translations(ts_path, "Form1")
    views = translations(ts_path, "CoefficientViews")

    def english(text, table, context):
        if text in table:
            return table[text]
        if re.search("[А-Яа-яЁё]", text):
            sys.exit(f"make_page.py: {ts_path} has no English for {text!r} ({context})")
        return None  # the same in both languages ("R", "Cr")

    controls = {}
    for c in layout["controls"]:
        if c["kind"] in ("Button", "Label") and (caption := english(c["text"], form1, "Form1")):
            controls[c["name"]] = caption
    return {"controls": controls,
            "loadCaptionPrefix": english(layout["loadCaptionPrefix"], form1, "Form1"),
            "viewCaptions": [english(text, views, "CoefficientViews") or text
                             for text in layout["viewCaptions"]]}


def strings_script(source, layout, ts_path):
    """The page's words (strings.js) with the window's English captions added."""
    words = english_words(layout, ts_path)
    generated = "".join(f"kStrings.en.{key} = {json.dumps(value, ensure_ascii=False, indent=1)};\n"
                        for key, value in words.items())
    return ((source / "strings.js").read_text(encoding="utf-8") +
            "\n// Generated by make_page.py from the window's English translation.\n" + generated)


def write_folder(layout_path, ts_path, source, out, samples_dir, icon):
    layout = json.loads(Path(layout_path).read_text(encoding="utf-8"))
    samples = sorted(p.name for p in samples_dir.iterdir()
                     if p.is_file() and not p.name.startswith("."))
    page = (source / "index.html.in").read_text(encoding="utf-8")
    for key, panes in [("@CONTROLS@", False), ("@PANES@", True)]:
        if key not in page:
            sys.exit(f"make_page.py: {key} missing from index.html.in")
        page = page.replace(key, form_html(layout, panes))
    out.mkdir(parents=True, exist_ok=True)
    (out / "index.html").write_text(page, encoding="utf-8")
    (out / "layout.css").write_text(layout_css(layout), encoding="utf-8")
    (out / "form1.js").write_text(form_script(layout, samples), encoding="utf-8")
    (out / "strings.js").write_text(strings_script(source, layout, ts_path), encoding="utf-8")
    for name in STATIC_FILES:
        shutil.copyfile(source / name, out / name)
    shutil.copyfile(icon, out / "icon.png")
    (out / "samples").mkdir(exist_ok=True)
    for name in samples:
        shutil.copyfile(samples_dir / name, out / "samples" / name)


def inline_script(text):
    # Nothing inside may end the element early.
    return "<script>\n" + re.sub(r"</(script)", r"<\\/\1", text, flags=re.I) + "\n</script>"


def write_single(out):
    page = (out / "index.html").read_text(encoding="utf-8")
    wasm = base64.b64encode((out / "wavebench.wasm").read_bytes()).decode()
    samples = {p.name: base64.b64encode(p.read_bytes()).decode()
               for p in sorted((out / "samples").iterdir())}
    icon = base64.b64encode((out / "icon.png").read_bytes()).decode()
    # The module and the samples as bytes in the page, which workbench.js takes instead of
    # fetching them.
    embedded = ("'use strict';\n"
                "const kEmbedded = {\n"
                f" wasm: {json.dumps(wasm)},\n"
                f" samples: {json.dumps(samples)},\n"
                "};\n")

    def replace_once(pattern, replacement):
        nonlocal page
        page, count = re.subn(pattern, lambda _: replacement, page)
        if count != 1:
            sys.exit(f"make_page.py: {pattern} is not in index.html once")

    for name in STYLES:
        replace_once(rf'<link rel="stylesheet" href="{re.escape(name)}">',
                     "<style>\n" + (out / name).read_text(encoding="utf-8") + "</style>")
    replace_once(r'<link rel="icon" href="icon.png">',
                 f'<link rel="icon" href="data:image/png;base64,{icon}">')
    for name in SCRIPTS:
        text = (out / name).read_text(encoding="utf-8")
        if name == "strings.js":
            text = embedded + text
        replace_once(rf'<script src="{re.escape(name)}"></script>', inline_script(text))
    (out / "wavebench.html").write_text(page, encoding="utf-8")


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--single":
        write_single(Path(sys.argv[2]))
    elif len(sys.argv) == 7:
        write_folder(sys.argv[1], Path(sys.argv[2]), Path(sys.argv[3]), Path(sys.argv[4]),
                     Path(sys.argv[5]), Path(sys.argv[6]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
