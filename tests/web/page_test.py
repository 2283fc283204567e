#!/usr/bin/env python3
"""The browser page in headless Chromium against the command-line twin, served under a
strict Content-Security-Policy.

For every lossless sample picture it loads the picture through the page's file picker,
types odd texts into the six fields, clicks through the whole cycle, and compares every
canvas's pixels with the twin's PNG of the same steps bit for bit, the corrected fields
with the twin's settings and the shown figures with the twin's report. A broken file must
give the message and leave every canvas as it was. The other groups check JPEG and Netpbm
pictures against the twin's, the refusals and their reasons, deep links, the English page,
the policy, a cycle by keyboard alone, the narrow layout, a phone's screen and touch (with
axe-core's rules, from tests/web/node_modules: npm ci --prefix tests/web), the page in one
file opened from disk, and a browser without WebAssembly.

    page_test.py --page BUILD_WEB/page --twin WAVEBENCH_CLI [--samples DIR] [--only GROUP]
                 [--screenshot PNG] [--phone-screenshot PNG] [--timing]

Exits with 77 (a skip for ctest) when the twin has not been built.
"""

import argparse
import base64
import functools
import http.server
import json
import math
import os
import re
import struct
import subprocess
import sys
import tempfile
import threading
import time
import types
import xml.etree.ElementTree as ElementTree
import zlib
from pathlib import Path

import numpy as np

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

LOSSLESS_SAMPLES = ["edges-text.png", "gradient.png", "logo-alpha.png", "small-48x40.ppm",
                    "texture.bmp"]
PANES = ["Picture1", "PictureR", "PictureG", "PictureB", "PictureCr", "PictureY", "PictureCb",
         "PictureWCr", "PictureWY", "PictureWCb", "PictureF"]
# Field texts the window reads in its own way: a comma ends the number, counts out of 1..7
# are corrected, an empty threshold is 0, trailing letters are ignored.
ODD_FIELDS = [("PogrCr", "2,5"), ("CountCr", "12"), ("PogrY", " 7.5x"), ("CountY", "-1"),
              ("PogrCb", ""), ("CountCb", "3.5")]
CYCLE_BUTTONS = ["Command2", "Command3", "Command6", "Command5"]
CYCLE_STEPS = ["split", "ycbcr", "transform", "restore"]


def read_png_rgb(path):
    """The RGB bytes of an 8-bit, non-interlaced RGB or RGBA PNG (what the twin writes)."""
    data = Path(path).read_bytes()
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(f"{path}: a PNG kind this reader does not know")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    channels = 3 if colour == 2 else 4
    stride = width * channels
    raw = zlib.decompress(idat)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                nearest = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + nearest) & 0xFF
        rows.append(bytes(line))
        previous = line
    pixels = b"".join(rows)
    if channels == 4:
        pixels = bytes(b for i, b in enumerate(pixels) if i % 4 != 3)
    return width, height, pixels


# What a course's host may demand: nothing inline, scripts and the module from the page's
# own server only.
STRICT_POLICY = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'"


def start_server(folder):
    handler = functools.partial(StrictHandler, directory=str(folder))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class StrictHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def end_headers(self):
        self.send_header("Content-Security-Policy", STRICT_POLICY)
        super().end_headers()

    def log_message(self, *args):
        pass


def start_browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", f"--user-data-dir={profile}",
                 "--window-size=1000,900"]:
        options.add_argument(flag)
    # Chromium refuses to start as root inside its sandbox.
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    # chromedriver lets pages from disk read other files; a browser opened by hand does not.
    options.add_experimental_option("excludeSwitches", ["allow-file-access-from-files"])
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


class PageDriver:
    def __init__(self, browser, url):
        self.browser = browser
        self.url = url

    def open(self, query="", url=None, ready="true"):
        self.browser.get((url or self.url) + query)
        self.wait(lambda b: b.execute_script("return document.body.dataset.ready") == ready)

    def console(self):
        """The browser's console messages since the last call."""
        return [entry["message"] for entry in self.browser.get_log("browser")]

    def wait(self, condition):
        WebDriverWait(self.browser, 20).until(condition)

    def counter(self, name):
        return int(self.browser.execute_script(f"return document.body.dataset.{name} || '0'"))

    def load(self, path):
        """Picks a file and presses the load button; returns whether a picture was shown."""
        loads, failures = self.counter("loads"), self.counter("failures")
        self.browser.find_element(By.ID, "File1").send_keys(str(path))
        self.browser.find_element(By.ID, "Command1").click()
        self.wait(lambda b: self.counter("loads") > loads or self.counter("failures") > failures)
        return self.counter("loads") > loads

    def type_field(self, name, text):
        field = self.browser.find_element(By.ID, name)
        field.clear()
        if text:
            field.send_keys(text)

    def type_over(self, name, text):
        """Types over a field's text as a person does, selecting it first: only input events,
        no change until the field is left."""
        field = self.browser.find_element(By.ID, name)
        field.click()
        field.send_keys(Keys.CONTROL, "a")
        field.send_keys(text)

    def wait_live(self):
        """Until live mode has applied the fields' texts as they stand."""
        self.wait(lambda b: b.execute_script("return document.body.dataset.liveApplied || ''")
                  .split("|") == [self.value(name) for name in FIELDS])

    def click(self, name):
        self.browser.find_element(By.ID, name).click()

    def canvas_rgb(self, name):
        rgba = base64.b64decode(self.browser.execute_script("""
            const canvas = document.getElementById(arguments[0]);
            const data = canvas.getContext("2d")
                .getImageData(0, 0, canvas.width, canvas.height).data;
            let text = "";
            for (let i = 0; i < data.length; i += 8192) {
                text += String.fromCharCode(...data.subarray(i, i + 8192));
            }
            return btoa(text);""", name))
        return bytes(b for i, b in enumerate(rgba) if i % 4 != 3)

    def inspect(self, name, x, y):
        """The inspector's text with the pointer over pixel (x, y) of a pane."""
        self.browser.execute_script("""
            const canvas = document.getElementById(arguments[0]);
            const box = canvas.getBoundingClientRect();
            const scale = box.width / canvas.width;
            canvas.dispatchEvent(new MouseEvent("mousemove", {
                clientX: box.left + (arguments[1] + 0.5) * scale,
                clientY: box.top + (arguments[2] + 0.5) * scale}));""", name, x, y)
        return self.text("Inspector")

    def choose_view(self, name, caption):
        """Chooses a coefficient pane's view through its right-click menu."""
        self.browser.execute_script("""
            const canvas = document.getElementById(arguments[0]);
            const box = canvas.getBoundingClientRect();
            canvas.dispatchEvent(new MouseEvent("contextmenu",
                {clientX: box.left + 4, clientY: box.top + 4, bubbles: true, cancelable: true}));""",
            name)
        menu = self.browser.find_element(By.ID, "ViewMenu")
        menu.find_element(By.XPATH, f".//button[text()='{caption}']").click()

    def text(self, element_id):
        return self.browser.find_element(By.ID, element_id).text

    def step_titles(self):
        return self.browser.execute_script(
            "return [...document.querySelectorAll('#Steps dt')].map((dt) => dt.textContent)")

    def value(self, element_id):
        return self.browser.find_element(By.ID, element_id).get_property("value")


def run_twin(twin, picture, steps, out):
    report = subprocess.run([twin, str(picture), *steps, "--out", str(out)], check=True,
                            capture_output=True, text=True).stdout
    settings = dict(line.split("=", 1) for line in (out / "settings.txt").read_text().splitlines())
    return report, settings


def twin_figures(report):
    """The figures of the twin's report as the page shows them, by the figure's name."""
    dropped = re.search(r"transform: detail coefficients set to zero by the threshold: "
                        r"Cr ([\d.]+ %), Y ([\d.]+ %), Cb ([\d.]+ %), overall ([\d.]+ %)", report)
    colours = r": R (\S+)(?: dB)?, G (\S+)(?: dB)?, B (\S+)(?: dB)?, overall (\S+)"
    psnr = re.search(r"restore: PSNR of PictureF against Picture1" + colours, report)
    limited = re.search(r"restore: PSNR of PictureF against Picture1 limited to 16..234" +
                        colours, report)
    ssim = re.search(r"restore: SSIM of PictureF against Picture1: R (\S+), G (\S+), "
                     r"B (\S+), mean (\S+)", report)
    figures = dict(zip(["dropped_cr", "dropped_y", "dropped_cb", "dropped_overall"],
                       dropped.groups()))
    for prefix, found in [("psnr", psnr), ("psnr_limited", limited)]:
        names = [f"{prefix}_{part}" for part in ("r", "g", "b", "overall")]
        figures.update(zip(names, ("∞" if value == "inf" else f"{value.removesuffix(' dB')} дБ"
                                   for value in found.groups())))
    figures.update(zip(["ssim_r", "ssim_g", "ssim_b", "ssim"], ssim.groups()))
    return figures


class Checks:
    def __init__(self):
        self.failures = []

    def expect(self, condition, what):
        if not condition:
            self.failures.append(what)
            print(f"FAIL {what}")


def check_sample(page, twin, sample, work, checks):
    out = work / sample
    steps = ["load"] + [f"{name}={text}" for name, text in ODD_FIELDS] + CYCLE_STEPS
    report, settings = run_twin(twin, sample_path(sample), steps, out)

    page.open()
    checks.expect(page.load(sample_path(sample)), f"{sample}: the page shows the picture")
    for name, text in ODD_FIELDS:
        page.type_field(name, text)
    for button in CYCLE_BUTTONS:
        page.click(button)
    for pane in PANES:
        width, height, expected = read_png_rgb(out / f"{pane}.png")
        checks.expect(page.canvas_rgb(pane) == expected,
                      f"{sample}: {pane} as the twin's {pane}.png")
    for name, _ in ODD_FIELDS:
        checks.expect(page.value(name) == settings[name], f"{sample}: field {name} as the twin's")
    for element, expected in twin_figures(report).items():
        shown = page.text(element)
        checks.expect(shown == expected,
                      f"{sample}: {element} shows {shown!r}, the twin {expected!r}")

    # The inspector reads the coefficient the pane's word was rounded from.
    coefficient = np.load(out / "WaveY.npy")[3, 5]
    inspected = page.inspect("PictureWY", 5, 3)
    shown = re.fullmatch(r"PictureWY \(5, 3\): .*; WaveY: (\S+); .*", inspected)
    checks.expect(shown is not None and shown[1] == shortest(coefficient),
                  f"{sample}: the inspector shows {inspected!r}, WaveY holds {coefficient}")

    before = [page.canvas_rgb(pane) for pane in PANES]
    broken = work / "broken.png"
    broken.write_bytes(b"\x89PNG\r\n\x1a\n" + b"not a picture at all" * 8)
    checks.expect(not page.load(broken), f"{sample}: a broken file is refused")
    message = page.text("Message")
    checks.expect(message.startswith("Не удалось показать файл «broken.png»"),
                  f"{sample}: the message for a broken file reads {message!r}")
    checks.expect([page.canvas_rgb(pane) for pane in PANES] == before,
                  f"{sample}: a broken file leaves every pane as it was")


def shortest(value):
    """The shortest decimal that reads back to the same float32, in plain notation."""
    return np.format_float_positional(np.float32(value), unique=True, trim="-")


# Pixels of PictureWY for texture.bmp (128 x 128) transformed with two levels, one in each
# quadrant of each level and one outside, with the words the layout gives them: level 2
# covers the top-left 64 x 64 (its averages the top-left 32 x 32), level 1 the rest.
PLACES = [((5, 7), "средние, уровень 2"),
          ((40, 9), "разности справа, уровень 2 (среднее − нижний левый)"),
          ((6, 50), "разности снизу, уровень 2 (среднее − верхний правый)"),
          ((45, 60), "разности по диагонали, уровень 2 (среднее − нижний правый)"),
          ((100, 3), "разности справа, уровень 1 (среднее − нижний левый)"),
          ((2, 90), "разности снизу, уровень 1 (среднее − верхний правый)"),
          ((70, 127), "разности по диагонали, уровень 1 (среднее − нижний правый)")]
KEPT, DROPPED, ZERO_BEFORE, AVERAGES = 224, 40, 88, 128


def expected_kept_dropped(wave, before, side=128, averages=32):
    """The kept-and-dropped view of the top-left side x side of a plane of the layout above,
    given the same transform at threshold 0 (`before`): the averages mid grey, a detail the
    threshold set to 0 dark, one that was 0 before it darker grey, the rest light."""
    region = wave[:side, :side]
    view = np.where(region != 0, KEPT,
                    np.where(before[:side, :side] != 0, DROPPED, ZERO_BEFORE)).astype(np.uint8)
    view[:averages, :averages] = AVERAGES
    return np.repeat(view[:, :, None], 3, axis=2).tobytes()


def check_inspector_and_views(page, twin, work, checks):
    """The inspector's place, value and threshold words for a pixel in each quadrant, the
    grey level on a component pane, and the kept-and-dropped view, against the twin's planes
    and panes; a new transform redraws in the chosen view."""
    out = work / "texture-inspector"
    steps = ["load", "split", "ycbcr", "PogrY=20", "CountY=2", "transform", "restore"]
    run_twin(twin, sample_path("texture.bmp"), steps, out)
    wave = np.load(out / "WaveY.npy")
    # The same transform at threshold 0: the values the threshold was compared with.
    unthresholded = work / "texture-inspector-0"
    run_twin(twin, sample_path("texture.bmp"), [s if s != "PogrY=20" else "PogrY=0" for s in steps],
             unthresholded)
    before = np.load(unthresholded / "WaveY.npy")
    page.open()
    page.load(sample_path("texture.bmp"))
    page.type_field("PogrY", "20")
    page.type_field("CountY", "2")
    for button in CYCLE_BUTTONS:
        page.click(button)
    # The fields changed after the transform do not change what its planes are said to be.
    page.type_field("CountY", "5")
    page.type_field("PogrY", "0")
    dropped_seen = set()
    for (x, y), place in PLACES:
        value = wave[y, x]
        text = page.inspect("PictureWY", x, y)
        expected = f"WaveY: {shortest(value)}; {place}"
        zero = value == 0 and "средние" not in place
        dropped_seen.add(zero and before[y, x] != 0)
        if zero and before[y, x] != 0:
            expected += f"; отброшена: меньше порога 20 (было {shortest(before[y, x])})"
        elif zero:
            expected += "; 0 и до порога"
        elif "средние" not in place:
            expected += "; оставлена: не меньше порога 20"
        checks.expect(text.endswith(expected), f"inspector at ({x}, {y}): {text!r}, "
                      f"expected the end {expected!r}")
    checks.expect(dropped_seen == {True, False}, "the inspected pixels hold kept and dropped ones")
    words = np.load(out / "PictureY.npy")
    for x, y in [(0, 0), (77, 31)]:
        level = round(int(words[y, x]) / 65793)
        text = page.inspect("PictureY", x, y)
        checks.expect(text.endswith(f"; уровень серого {level}"),
                      f"PictureY at ({x}, {y}): {text!r}, the grey level {level}")

    page.choose_view("PictureWY", "Оставленные и отброшенные")
    expected = expected_kept_dropped(wave, before)
    checks.expect(page.canvas_rgb("PictureWY") == expected, "kept-and-dropped view of PictureWY")
    _, _, words_view = read_png_rgb(out / "PictureWCr.png")
    checks.expect(page.canvas_rgb("PictureWCr") == words_view, "PictureWCr stays in its words")
    # A new transform (of the restored components, so of other planes) redraws in the view.
    again = work / "texture-inspector-again"
    run_twin(twin, sample_path("texture.bmp"), steps + ["transform"], again)
    again_before = work / "texture-inspector-again-0"
    run_twin(twin, sample_path("texture.bmp"), steps + ["PogrY=0", "transform"], again_before)
    page.type_field("CountY", "2")
    page.type_field("PogrY", "20")
    page.click("Command6")
    expected = expected_kept_dropped(np.load(again / "WaveY.npy"),
                                     np.load(again_before / "WaveY.npy"))
    checks.expect(page.canvas_rgb("PictureWY") == expected, "the view after a new transform")
    page.choose_view("PictureWY", "Слова цвета")
    _, _, words_view = read_png_rgb(again / "PictureWY.png")
    checks.expect(page.canvas_rgb("PictureWY") == words_view, "back to the colour words")


def check_live(page, twin, sample, work, checks):
    """With live mode on, a threshold or a count re-runs transform and restore once its text
    is complete (on leaving the field, or after a pause in the typing), from the channels of
    the last YCbCr press, as if the fields had held the new texts then: typing 13 never
    runs with 1."""
    out = work / f"{sample}-live"
    steps = ["load", "split", "ycbcr", "PogrY=13", "CountCb=2", "transform", "restore"]
    run_twin(twin, sample_path(sample), steps, out)
    page.open()
    page.load(sample_path(sample))
    for button in CYCLE_BUTTONS:
        page.click(button)
    page.click("Live")
    checks.expect(page.browser.find_element(By.ID, "LiveNote").is_displayed(),
                  "live mode says its runs do not add up")
    page.type_over("PogrY", "13")
    # Leaving the field applies it; the next field's text is applied after the pause.
    page.type_over("CountCb", "2")
    page.wait_live()
    checks.expect(page.counter("liveRuns") == 2,
                  f"live mode ran {page.counter('liveRuns')} times for two fields")
    for pane in PANES:
        _, _, expected = read_png_rgb(out / f"{pane}.png")
        checks.expect(page.canvas_rgb(pane) == expected, f"{sample}, live: {pane} as the twin's")
    checks.expect(not page.browser.find_element(By.ID, "Rebuilt").is_displayed(),
                  "live runs start from the analysed channels, not rebuilt ones")
    # A second transform by its button reads the rebuilt channels, and the page says so.
    page.click("Live")
    page.click("Command6")
    checks.expect(page.browser.find_element(By.ID, "Rebuilt").is_displayed(),
                  "a transform of rebuilt channels is told")
    for button in ["Command2", "Command3", "Command6"]:
        page.click(button)
    checks.expect(not page.browser.find_element(By.ID, "Rebuilt").is_displayed(),
                  "a transform of analysed channels is not told as rebuilt")


def check_live_lesson(page, ctx):
    """The live lesson the window is held to as well (tests/support/live_lesson.h): after a
    second transform, of the channels a restore rebuilt, a threshold moved in live mode
    rebuilds from the last YCbCr press, not from what that transform read. Every canvas is
    compared with the pane the layer's live rule leaves natively (live_lesson_panes, which
    also names the lesson's steps), and the note on rebuilt channels goes."""
    if not Path(ctx.live_panes).is_file():
        ctx.checks.expect(False, f"{ctx.live_panes} is not built (cmake --build --preset default)")
        return
    picture = sample_path("colours.jpg")
    out = ctx.work / "live-lesson"
    steps = subprocess.run([ctx.live_panes, str(picture), str(out)], check=True,
                           capture_output=True, text=True).stdout.split()
    *commands, field_step = steps
    field, text = field_step.split("=", 1)
    page.open()
    buttons = {entry["command"]: entry["button"]
               for entry in page.browser.execute_script("return kForm1.buttons")}
    ctx.checks.expect(page.load(picture), "colours.jpg: the page shows the picture")
    for command in commands:
        page.click(buttons[command])
    rebuilt = page.browser.find_element(By.ID, "Rebuilt")
    ctx.checks.expect(rebuilt.is_displayed(), "the second transform read rebuilt channels, told")
    page.click("Live")
    page.type_over(field, text)
    page.wait_live()
    expect_panes_as_twin(page, out, f"colours.jpg, {', '.join(steps)} live", ctx.checks,
                         source="the layer's live rule")
    ctx.checks.expect(not rebuilt.is_displayed(), "a live rebuild reads the analysed channels")
    # As in the window, a field that reads as no number yet ("2," on the way to "2,5"
    # would be read as 2) is waited for, well past the pause.
    runs, before = page.counter("liveRuns"), [page.canvas_rgb(pane) for pane in PANES]
    page.type_over(field, "2,")
    time.sleep(1.5)
    ctx.checks.expect(page.counter("liveRuns") == runs and
                      [page.canvas_rgb(pane) for pane in PANES] == before,
                      "live mode waits while a field reads as no number")


def check_drop(page, sample, work, checks):
    """A picture dropped onto the source pane is loaded at once (after check_sample ran on
    it, whose Picture1.png it is compared with)."""
    page.open()
    loads = page.counter("loads")
    page.browser.execute_script("""
        const bytes = Uint8Array.from(atob(arguments[0]), (c) => c.charCodeAt(0));
        const transfer = new DataTransfer();
        transfer.items.add(new File([bytes], arguments[1]));
        const target = document.getElementById("Picture1").parentElement;
        target.dispatchEvent(new DragEvent("dragover", {dataTransfer: transfer, bubbles: true}));
        target.dispatchEvent(new DragEvent("drop", {dataTransfer: transfer, bubbles: true}));""",
        base64.b64encode(sample_path(sample).read_bytes()).decode(), sample)
    page.wait(lambda b: page.counter("loads") > loads)
    _, _, expected = read_png_rgb(work / sample / "Picture1.png")
    checks.expect(page.canvas_rgb("Picture1") == expected,
                  f"{sample}, dropped: Picture1 as the twin's")


def sample_path(name):
    return (SAMPLES / name).resolve()


def take_screenshot(page, path):
    # Wide enough for the explanation beside the workbench.
    page.browser.set_window_size(1180, 900)
    page.open()
    page.load(sample_path("colours.jpg"))
    for button in CYCLE_BUTTONS:
        page.click(button)
    ActionChains(page.browser).move_to_element_with_offset(
        page.browser.find_element(By.ID, "PictureWY"), -40, -50).perform()
    height = page.browser.execute_script("return document.documentElement.scrollHeight")
    page.browser.set_window_size(1180, height + 240)
    page.browser.find_element(By.TAG_NAME, "body").screenshot(str(path))
    print(f"wrote {path}")


def take_phone_screenshot(page, path):
    """A phone's screen as a student sees it after a cycle: the rebuilt picture beside its
    button and the figures below, where the restore press brought them."""
    emulate_phone(page, True, scale=2)
    try:
        page.open()
        page.load(sample_path("colours.jpg"))
        for button in CYCLE_BUTTONS:
            page.browser.execute_script(
                "document.getElementById(arguments[0]).scrollIntoView({block: 'end'})", button)
            page.click(button)
        page.browser.save_screenshot(str(path))
    finally:
        emulate_phone(page, False)
    print(f"wrote {path}")


def measure_cycle(page, picture, batches=40, cycles=50):
    """Median times of the full cycle in the page, per cycle: the core alone (the decoded
    pixels shown, split, ycbcr, transform, restore) and with the eleven canvases repainted;
    and the core's quickest batch. Timed in batches, since the browser rounds
    performance.now() to 0.1 ms."""
    page.open()
    page.load(sample_path(picture))
    return page.browser.execute_script("""
        const [batches, cycles] = arguments;
        const page = window.wavebenchPage, bench = page.bench;
        const source = {width: 128, height: 128, rgba: bench.paneRgba(bench.paneIndex("Picture1"))};
        const median = (list) => list.sort((a, b) => a - b)[list.length >> 1];
        let quickest = Infinity;
        const time = (paint) => {
            const times = [];
            for (let b = 0; b < batches; ++b) {
                const start = performance.now();
                for (let c = 0; c < cycles; ++c) {
                    bench.showRgba(source);
                    for (const command of ["split", "ycbcr", "transform", "restore"]) {
                        bench.run(command);
                    }
                    if (paint) page.showPanes();
                }
                times.push((performance.now() - start) / cycles);
            }
            if (!paint) quickest = Math.min(...times);
            return median(times);
        };
        // V8 first runs the module as its baseline compiler made it and puts the hot
        // functions through its optimising one while they run, which may take thousands of
        // cycles; timed before, a cycle takes nearly twice as long.
        for (let warm = 0; warm < 3; ++warm) time(false);
        const core = time(false);
        return {core: core, quickest: quickest, painted: time(true)};""", batches, cycles)


def expect_panes_as_twin(page, out, what, checks, panes=PANES, source="the twin's"):
    for pane in panes:
        _, _, expected = read_png_rgb(out / f"{pane}.png")
        shown = page.canvas_rgb(pane)
        differing = sum(shown[i:i + 3] != expected[i:i + 3] for i in range(0, len(expected), 3))
        checks.expect(differing == 0, f"{what}: {pane} differs from {source} in {differing} pixels")


def check_whole_cycle(page, ctx, picture, out):
    """The whole cycle on a picture, clicked through in a fresh page, gives the twin's panes."""
    run_twin(ctx.twin, picture, ["load"] + CYCLE_STEPS, out)
    page.open()
    page.load(picture)
    for button in CYCLE_BUTTONS:
        page.click(button)
    expect_panes_as_twin(page, out, f"{picture.name}, whole cycle", ctx.checks)


def picture_for_jpeg(width, height):
    """A photograph's worth of detail: smooth gradients, saturated edges and noise, so the
    chroma subsampling and the colour conversion both show in the pixels."""
    y, x = np.mgrid[0:height, 0:width]
    rng = np.random.default_rng(21)
    red = 128 + 100 * np.sin(x / 9.0) * np.cos(y / 13.0)
    green = np.where((x // 16 + y // 16) % 2 == 0, 230, 30) + 0 * y
    blue = 255 * x / max(width - 1, 1)
    picture = np.stack([red, green, blue], axis=2) + rng.normal(0, 12, (height, width, 3))
    return np.clip(picture, 0, 255).astype(np.uint8)


# Each: file name, size, chroma subsampling for Pillow (0 4:4:4, 1 4:2:2, 2 4:2:0),
# progressive, and an EXIF orientation (which the twin does not apply).
JPEG_CORPUS = [("photo-444.jpg", (300, 200), 0, False, None),
               ("photo-420.jpg", (300, 200), 2, False, None),
               ("photo-422.jpg", (131, 97), 1, False, None),
               ("photo-420-progressive.jpg", (200, 150), 2, True, None),
               ("photo-444-small.jpg", (64, 48), 0, False, None),
               ("photo-420-odd.jpg", (129, 131), 2, False, None),
               ("photo-420-turned.jpg", (160, 100), 2, False, 6)]


def check_jpeg(page, ctx):
    """JPEG pictures show the twin's Picture1 (Qt's JPEG plugin, libjpeg-turbo) bit for bit,
    4:4:4 and 4:2:0 alike, and a 4:4:4 photograph's whole cycle gives the twin's panes."""
    from PIL import Image
    files = [sample_path("colours.jpg"), sample_path("large-300x200.jpg")]
    for name, (width, height), subsampling, progressive, orientation in JPEG_CORPUS:
        path = ctx.work / name
        exif = Image.Exif()
        if orientation:
            exif[0x0112] = orientation
        Image.fromarray(picture_for_jpeg(width, height)).save(
            path, quality=90, subsampling=subsampling, progressive=progressive,
            exif=exif.tobytes())
        files.append(path)
    for path in files:
        out = ctx.work / f"jpeg-{path.name}"
        run_twin(ctx.twin, path, ["load"], out)
        page.open()
        ctx.checks.expect(page.load(path), f"{path.name}: the page shows the picture")
        expect_panes_as_twin(page, out, path.name, ctx.checks, ["Picture1"])
    check_whole_cycle(page, ctx, ctx.work / "photo-444.jpg", ctx.work / "jpeg-cycle")
    shown = page.text("Shown")
    ctx.checks.expect("300 × 200" in shown and "128 × 128" in shown,
                      f"the caption names the picture and its corner: {shown!r}")


def png_bytes(width, height, rows, depth=8, colour=0, interlace=0, chunks=()):
    """A PNG whose rows(y) gives each row's filtered bytes (filter type first), compressed
    as they come; chunks are (type, data) pairs placed before the image data."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    packer = zlib.compressobj(6)
    parts, batch = [], []
    for y in range(height):
        batch.append(rows(y))
        if len(batch) == 1000 or y == height - 1:
            parts.append(packer.compress(b"".join(batch)))
            batch = []
    parts.append(packer.flush())
    header = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, interlace)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            b"".join(chunk(kind, data) for kind, data in chunks) +
            chunk(b"IDAT", b"".join(parts)) + chunk(b"IEND", b""))


def huge_png():
    """A whole, valid 20000 x 20000 grey picture: 400 MB of pixels, a few hundred KB of
    file; each row a ramp shifted by its number, under the Sub filter."""
    ramp = b"\1" + b"\1" * 20000
    return png_bytes(20000, 20000, lambda y: b"\1" + bytes([y & 0xFF]) + ramp[2:])


def huge_interlaced_png():
    """An interlaced 20000 x 20000 PNG (no pixel data): the twin and the page decode an
    interlaced picture whole, so its header alone refuses it."""
    return png_bytes(20000, 20000, lambda y: b"", interlace=1)


def filtered(raw, previous, kind, step=1):
    """A row under PNG filter `kind` (0 none, 1 Sub, 2 Up, 3 Average, 4 Paeth)."""
    out = bytearray([kind])
    for i, value in enumerate(raw):
        left = raw[i - step] if i >= step else 0
        up = previous[i]
        corner = previous[i - step] if i >= step else 0
        if kind == 4:
            p = left + up - corner
            pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
            predicted = left if pa <= pb and pa <= pc else up if pb <= pc else corner
        else:
            predicted = [0, left, up, (left + up) // 2][kind]
        out.append((value - predicted) & 0xFF)
    return bytes(out)


def png_corpus(work):
    """PNGs of every colour type and depth the row reader takes, from Pillow and by hand."""
    from PIL import Image
    rgb = picture_for_jpeg(150, 140)
    files = []

    def save(name, image, **options):
        path = work / name
        image.save(path, **options)
        files.append(path)

    save("rgb.png", Image.fromarray(rgb))
    save("rgb-transparent-colour.png", Image.fromarray(rgb // 64 * 64), transparency=(128, 192, 0))
    alpha = np.linspace(0, 255, 150 * 140).reshape(140, 150).astype(np.uint8)
    save("rgba.png", Image.fromarray(np.dstack([rgb, alpha])))
    save("grey-alpha.png", Image.fromarray(np.dstack([rgb[:, :, 0], alpha]), "LA"))
    save("grey-transparent.png", Image.fromarray(rgb[:, :, 2] // 32 * 32), transparency=64)
    save("palette-4bit.png", Image.fromarray(rgb).quantize(16), bits=4)
    palette = Image.fromarray(rgb).quantize(200)
    save("palette-transparent.png", palette, transparency=bytes(range(0, 250, 5)))
    save("bitmap.png", Image.fromarray(rgb[:, :, 1] > 128))
    # Grey of 2 and 4 bits a sample with a transparent level, each row under another filter.
    for name, depth in [("grey-2bit.png", 2), ("grey-4bit.png", 4)]:
        stride = (37 * depth + 7) // 8
        raws = [bytes((x * 7 + y * 3) & 0xFF for x in range(stride)) for y in range(20)]
        rows = [filtered(raw, raws[y - 1] if y else bytes(stride), y % 5)
                for y, raw in enumerate(raws)]
        path = work / name
        path.write_bytes(png_bytes(37, 20, rows.__getitem__, depth=depth,
                                   chunks=[(b"tRNS", b"\0\1")]))
        files.append(path)
    # 16 bits a sample, which the twin leaves to Qt's reader and its rounding to 8 bits.
    for name, colour, channels in [("grey-16bit.png", 0, 1), ("grey-alpha-16bit.png", 4, 2),
                                   ("rgba-16bit.png", 6, 4)]:
        stride = 40 * channels * 2
        raws = [b"".join(((x * 997 + y * 131 + i * 5000) & 0xFFFF).to_bytes(2, "big")
                         for x in range(40) for i in range(channels)) for y in range(30)]
        rows = [filtered(raw, raws[y - 1] if y else bytes(stride), y % 5, 2 * channels)
                for y, raw in enumerate(raws)]
        path = work / name
        path.write_bytes(png_bytes(40, 30, rows.__getitem__, depth=16, colour=colour))
        files.append(path)
    return files


# Every colour type and bit depth a PNG may have, each with and without a transparent
# colour where the type takes one (tRNS), written plain and interlaced. Not 16-bit RGB with
# a transparent colour: Qt's reader, which the twin leaves those to, takes their alpha from
# the wrong bytes (most pixels come out transparent), where the page shows the file's own.
PNG_KINDS = [(colour, depth, keyed)
             for colour, depths in [(0, [1, 2, 4, 8, 16]), (2, [8, 16]), (3, [1, 2, 4, 8]),
                                    (4, [8, 16]), (6, [8, 16])]
             for depth in depths for keyed in ([False, True] if colour in (0, 2, 3) else [False])
             if not (colour == 2 and depth == 16 and keyed)]
PNG_CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


def packed_rows(samples, depth):
    """Rows of samples (height x width x channels) as PNG stores them: big-endian at 16 bits,
    several to a byte, the first in the high bits, below 8."""
    height, width, channels = samples.shape
    flat = samples.reshape(height, width * channels).astype(np.uint32)
    if depth == 16:
        return [b"".join(int(v).to_bytes(2, "big") for v in row) for row in flat]
    if depth == 8:
        return [bytes(int(v) for v in row) for row in flat]
    per_byte = 8 // depth
    rows = []
    for row in flat:
        padded = list(row) + [0] * (-len(row) % per_byte)
        rows.append(bytes(sum(int(v) << (8 - depth * (k + 1)) for k, v in enumerate(padded[at:at + per_byte]))
                          for at in range(0, len(padded), per_byte)))
    return rows


ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2),
         (0, 1, 1, 2)]


def png_of_samples(samples, depth, colour, interlace, chunks=()):
    """A PNG of the samples, each row of each pass under the next of the five filters."""
    channels = samples.shape[2]
    step = max(1, channels * depth // 8)
    passes = ADAM7 if interlace else [(0, 0, 1, 1)]
    rows = []
    for left, top, across, down in passes:
        part = samples[top::down, left::across]
        if part.size == 0:
            continue  # an empty pass has no bytes at all
        raws = packed_rows(part, depth)
        previous = bytes(len(raws[0]))
        for y, raw in enumerate(raws):
            rows.append(filtered(raw, previous, (len(rows) + y) % 5, step))
            previous = raw
    height, width = samples.shape[:2]
    data = zlib.compress(b"".join(rows), 6)
    header = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, interlace)

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            b"".join(chunk(kind, body) for kind, body in chunks) + chunk(b"IDAT", data) +
            chunk(b"IEND", b""))


def png_kind(colour, depth, keyed, interlace, width=45, height=37):
    """A PNG of that kind: odd sides, so that Adam7's passes come out uneven, and samples
    whose low bits vary too, so that a 16-bit picture shows how it is rounded."""
    channels = PNG_CHANNELS[colour]
    top = (1 << depth) - 1
    y, x, c = np.mgrid[0:height, 0:width, 0:channels]
    samples = (x * 997 + y * 131 + c * 5000) if depth == 16 else (x * 3 + y * 5 + c * 7)
    samples = (samples % (top + 1)).astype(np.uint32)
    chunks = []
    if colour == 3:
        entries = 1 << depth
        chunks.append((b"PLTE", bytes((i * 37 + k * 91) & 0xFF for i in range(entries)
                                      for k in range(3))))
        if keyed:
            chunks.append((b"tRNS", bytes((i * 50) & 0xFF for i in range(min(entries, 5)))))
    elif keyed:
        key = samples[3, 4, :3] if colour == 2 else samples[3, 4, :1]
        chunks.append((b"tRNS", b"".join(int(v).to_bytes(2, "big") for v in key)))
    return png_of_samples(samples, depth, colour, interlace, chunks)


def check_png_kinds(page, ctx):
    """Every colour type and bit depth, plain and interlaced, shows the twin's Picture1; an
    interlaced 16-bit picture gives the twin's panes through the whole cycle."""
    page.open()
    for colour, depth, keyed in PNG_KINDS:
        for interlace in (0, 1):
            name = (f"colour{colour}-{depth}bit{'-keyed' if keyed else ''}"
                    f"{'-interlaced' if interlace else ''}.png")
            path = ctx.work / name
            path.write_bytes(png_kind(colour, depth, keyed, interlace))
            out = ctx.work / f"kinds-{name}"
            run_twin(ctx.twin, path, ["load"], out)
            ctx.checks.expect(page.load(path), f"{name}: the page shows the picture")
            expect_panes_as_twin(page, out, name, ctx.checks, ["Picture1"])
    path = ctx.work / "rgba-16bit-interlaced-large.png"
    path.write_bytes(png_kind(6, 16, False, 1, width=150, height=140))
    check_whole_cycle(page, ctx, path, ctx.work / "kinds-cycle")


def check_png(page, ctx):
    """PNGs of every kind the twin reads row by row show its Picture1, and a 20000 x 20000
    PNG shows its corner as the twin's, decoded no further."""
    files = png_corpus(ctx.work)
    huge = ctx.work / "huge.png"
    huge.write_bytes(huge_png())
    files.append(huge)
    page.open()
    for path in files:
        out = ctx.work / f"png-{path.name}"
        run_twin(ctx.twin, path, ["load"], out)
        ctx.checks.expect(page.load(path), f"{path.name}: the page shows the picture")
        expect_panes_as_twin(page, out, path.name, ctx.checks, ["Picture1"])
    shown = page.text("Shown")
    ctx.checks.expect("20000 × 20000" in shown, f"the caption names the huge picture: {shown!r}")
    out = ctx.work / "png-after-huge"
    run_twin(ctx.twin, sample_path("logo-alpha.png"), ["load"], out)
    ctx.checks.expect(page.load(sample_path("logo-alpha.png")), "a small picture after the huge one")
    expect_panes_as_twin(page, out, "logo-alpha.png after the huge picture", ctx.checks, ["Picture1"])


def jpeg_announcing(width, height):
    """colours.jpg with its frame header claiming another size."""
    data = bytearray(sample_path("colours.jpg").read_bytes())
    at = 2
    while data[at + 1] not in (0xC0, 0xC1, 0xC2):
        at += 2 + int.from_bytes(data[at + 2:at + 4], "big")
    data[at + 5:at + 9] = struct.pack(">HH", height, width)
    return bytes(data)


def tga_bytes():
    header = bytes([0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0])
    return header + bytes(12) + bytes(8) + b"TRUEVISION-XFILE.\0"


def check_refusals(page, ctx):
    """Each reason a picture is refused gives its own message naming the file (and, for a
    picture too large, its size and the page's limit); the panes and the caption stay as
    they were, and a small picture loads normally afterwards."""
    jpeg = sample_path("colours.jpg").read_bytes()
    png = sample_path("edges-text.png").read_bytes()
    cases = [
        ("picture.tiff", b"II*\0" + bytes(200), "notSupported", ["«picture.tiff»", "TIFF"]),
        ("drawing.svg", b'<?xml version="1.0"?>\n<svg xmlns="http://www.w3.org/2000/svg" '
                        b'width="10" height="10"/>', "notSupported", ["SVG"]),
        ("picture.tga", tga_bytes(), "notSupported", ["TGA"]),
        # As the twin words them: "the file is empty", "it is not a picture".
        ("empty.png", b"", "empty", ["«empty.png»", "файл пуст"]),
        ("notes.png", b"plain words, no picture", "notAPicture", ["«notes.png»", "это не изображение"]),
        ("broken.png", b"\x89PNG\r\n\x1a\n" + b"not a picture at all" * 8, "damaged",
         ["«broken.png»", "повреждён"]),
        ("cut.jpg", jpeg[:len(jpeg) // 2], "damaged", ["«cut.jpg»"]),
        ("no-end.png", png[:-12], "damaged", ["«no-end.png»"]),
        # Qt reads a bitmap's digits as numbers: without blanks, 11100 is no bit.
        ("bits-unspaced.pbm", b"P1 5 1\n11100\n", "damaged", ["«bits-unspaced.pbm»"]),
        ("grey-cut.pgm", b"P5 4 4 255\n" + bytes(10), "damaged", ["«grey-cut.pgm»"]),
        ("huge-interlaced.png", huge_interlaced_png(), "tooLarge",
         ["«huge-interlaced.png»", "20000 × 20000", "33 554 432"]),
        ("huge.jpg", jpeg_announcing(30000, 30000), "tooLarge", ["30000 × 30000"]),
    ]
    page.open()
    page.load(sample_path("gradient.png"))
    for button in CYCLE_BUTTONS:
        page.click(button)
    before = [page.canvas_rgb(pane) for pane in PANES]
    shown = page.text("Shown")
    for name, data, reason, words in cases:
        path = ctx.work / name
        path.write_bytes(data)
        ctx.checks.expect(not page.load(path), f"{name} is refused")
        message = page.text("Message").replace("\u00a0", " ").replace("\u202f", " ")
        told = page.browser.find_element(By.ID, "Message").get_attribute("data-reason")
        ctx.checks.expect(told == reason, f"{name}: refused as {told}, not {reason}")
        for word in words:
            ctx.checks.expect(word in message, f"{name}: the message {message!r} lacks {word!r}")
        ctx.checks.expect([page.canvas_rgb(pane) for pane in PANES] == before,
                          f"{name}: every pane stays as it was")
        ctx.checks.expect(page.text("Shown") == shown, f"{name}: the caption still names gradient.png")
    out = ctx.work / "after-refusals"
    run_twin(ctx.twin, sample_path("small-48x40.ppm"), ["load"], out)
    ctx.checks.expect(page.load(sample_path("small-48x40.ppm")), "a small picture loads after them")
    ctx.checks.expect(page.browser.find_element(By.ID, "Message").is_displayed() is False,
                      "the message goes with the next picture")
    expect_panes_as_twin(page, out, "small-48x40.ppm after the refusals", ctx.checks, ["Picture1"])


def check_browser_formats(page, ctx):
    """The formats the browser decodes (BMP, GIF, WebP, ICO) show the twin's Picture1."""
    from PIL import Image
    rgb = picture_for_jpeg(140, 130)
    alpha = np.linspace(0, 255, 140 * 130).reshape(130, 140).astype(np.uint8)
    rgba = Image.fromarray(np.dstack([rgb, alpha]))
    files = [("picture.gif", Image.fromarray(rgb).quantize(64), {}),
             ("picture-24.bmp", Image.fromarray(rgb), {}),
             ("picture-lossless.webp", rgba, {"lossless": True}),
             ("picture-lossy.webp", Image.fromarray(rgb), {"quality": 80}),
             ("picture.ico", rgba.resize((64, 64)), {"sizes": [(64, 64)]})]
    page.open()
    for name, image, options in files:
        path = ctx.work / name
        image.save(path, **options)
        out = ctx.work / f"format-{name}"
        run_twin(ctx.twin, path, ["load"], out)
        ctx.checks.expect(page.load(path), f"{name}: the page shows the picture")
        expect_panes_as_twin(page, out, name, ctx.checks, ["Picture1"])


# Netpbm pictures the twin reads through Qt: bitmaps, grey and colour maps with maxval
# other than 255 and 16-bit samples.
NETPBM_CORPUS = [
    ("bits.pbm", b"P1\n# a comment\n5 3\n1 0 1 0 1\n0 1 0 1 0\n1 1\t1 0\n0\n"),
    ("bits-packed.pbm", b"P4 10 2\n" + bytes([0b10110011, 0b11000000, 0b01001100, 0b00000000])),
    ("grey-100.pgm", b"P5 101 1 100\n" + bytes(range(101))),
    ("grey-100-text.pgm", b"P2 4 1 100\n1 3 5 99\n"),
    ("grey-16bit.pgm", b"P5 8 1 65535\n" + b"".join(struct.pack(">H", v) for v in
                                                    [0, 257, 1000, 32767, 32768, 65534, 65535, 300])),
    ("colour-7.ppm", b"P6 3 1 7\n" + bytes([0, 1, 2, 3, 4, 7, 7, 0, 5])),
    ("colour-1000-text.ppm", b"P3 2 1 1000\n999 1 500 250 750 0\n"),
    ("colour-16bit.ppm", b"P6 2 1 65535\n" + b"".join(struct.pack(">H", v) for v in
                                                      [1000, 32768, 65534, 0, 128, 65535])),
]


def check_netpbm(page, ctx):
    """Bitmaps, other maxvals and 16-bit samples show the twin's Picture1."""
    page.open()
    for name, data in NETPBM_CORPUS:
        path = ctx.work / name
        path.write_bytes(data)
        out = ctx.work / f"netpbm-{name}"
        run_twin(ctx.twin, path, ["load"], out)
        ctx.checks.expect(page.load(path), f"{name}: the page shows the picture")
        expect_panes_as_twin(page, out, name, ctx.checks, ["Picture1"])


FIELDS = ["PogrCr", "CountCr", "PogrY", "CountY", "PogrCb", "CountCb"]


def check_links(page, ctx):
    """A link opens the page in its state (language, fields, live mode, a sample loaded and
    the commands run), and the page gives the link of the state it is in."""
    page.open("?lang=en&PogrY=7&CountY=3")
    ctx.checks.expect(page.text("Command2") == "Split into RGB",
                      f"?lang=en: Command2 reads {page.text('Command2')!r}")
    ctx.checks.expect([page.value("PogrY"), page.value("CountY")] == ["7", "3"],
                      "?PogrY=7&CountY=3 fills the two fields")
    ctx.checks.expect(page.value("PogrCr") == "0" or page.value("PogrCr") != "",
                      "fields the link leaves out keep their default")

    steps = ["load", "PogrY=20", "CountCb=2"] + CYCLE_STEPS
    out = ctx.work / "link-texture"
    run_twin(ctx.twin, sample_path("texture.bmp"), steps, out)
    page.open("?sample=texture.bmp&PogrY=20&CountCb=2&run=split,ycbcr,transform,restore")
    expect_panes_as_twin(page, out, "a link with a sample and a cycle", ctx.checks)
    page.click("Link")
    link = page.value("LinkText")
    query = dict(p.split("=", 1) for p in link.split("?", 1)[1].split("&"))
    ctx.checks.expect(query.get("sample") == "texture.bmp" and query.get("PogrY") == "20" and
                      query.get("CountCb") == "2" and
                      query.get("run") == "split%2Cycbcr%2Ctransform%2Crestore" and
                      set(FIELDS) <= set(query), f"the page's link of its state: {link}")
    page.open(url=link)
    expect_panes_as_twin(page, out, "the page's own link, opened", ctx.checks)

    page.open("?sample=nothing.png")
    told = page.browser.find_element(By.ID, "Message").get_attribute("data-reason")
    ctx.checks.expect(told == "noSample" and "«nothing.png»" in page.text("Message"),
                      f"a link to a sample that is not there: {page.text('Message')!r}")

    page.open("?live=1&sample=gradient.png&run=split,ycbcr,transform,restore")
    ctx.checks.expect(page.browser.find_element(By.ID, "Live").is_selected(), "?live=1 turns live on")
    page.type_over("PogrY", "30")
    page.wait_live()
    out = ctx.work / "link-live"
    run_twin(ctx.twin, sample_path("gradient.png"), ["load", "PogrY=30"] + CYCLE_STEPS, out)
    expect_panes_as_twin(page, out, "a live link after a field is typed", ctx.checks)


def layout_table(ctx):
    return json.loads((ctx.page.parent / "src" / "web" / "layout.json").read_text(encoding="utf-8"))


# The window's English translation, where the page's English captions come from.
TRANSLATION = Path(__file__).resolve().parents[2] / "src/workbench/translations/wavebench_en.ts"


def english_captions(layout):
    """Each button's and label's English caption by name, as the window's translation
    words it; a caption the translation leaves alone ("Cr") is the same in both."""
    english = {message.findtext("source"): message.findtext("translation")
               for context in ElementTree.parse(TRANSLATION).getroot().iter("context")
               if context.findtext("name") == "Form1" for message in context.iter("message")}
    return {c["name"]: english.get(c["text"], c["text"]) for c in layout["controls"]
            if c["kind"] in ("Button", "Label")}


def check_english(page, ctx):
    """?lang=en words the page in English, the core's figures and inspector included; the
    toggle gives back exactly the window's Russian captions."""
    page.open("?lang=en")
    ctx.checks.expect(page.browser.execute_script("return document.documentElement.lang") == "en",
                      "the English page says it is English")
    english = english_captions(layout_table(ctx))
    for name, caption in english.items():
        ctx.checks.expect(page.text(name) == caption, f"{name} reads {page.text(name)!r}")
    # The explanation names each step by its button's caption, in the cycle's order.
    buttons = [c for c in layout_table(ctx)["controls"] if c["kind"] == "Button"]
    ctx.checks.expect(page.step_titles() == [english[c["name"]] for c in buttons],
                      f"the steps explained in English: {page.step_titles()}")
    ctx.checks.expect("wavebench" in page.browser.title and page.browser.title != "Form1",
                      f"the title says what the page is: {page.browser.title!r}")
    page.load(sample_path("gradient.png"))
    ctx.checks.expect(page.text("Command1") == "Load file gradient.png",
                      f"the load button names the file: {page.text('Command1')!r}")
    for button in CYCLE_BUTTONS:
        page.click(button)
    titles = page.browser.execute_script(
        "return [...document.querySelectorAll('#Figures th')].map((th) => th.textContent)")
    ctx.checks.expect("PSNR against Picture1" in titles, f"the figures' lines in English: {titles}")
    ctx.checks.expect(" dB" in page.text("psnr_overall") or page.text("psnr_overall") == "∞",
                      f"a PSNR in dB: {page.text('psnr_overall')!r}")
    inspected = page.inspect("PictureY", 3, 3)
    ctx.checks.expect(re.search(r": word 0x[0-9A-F]{8} .*; grey level \d+$", inspected) is not None,
                      f"the inspector in English: {inspected!r}")
    broken = ctx.work / "broken.png"
    broken.write_bytes(b"\x89PNG\r\n\x1a\n" + bytes(40))
    page.load(broken)
    ctx.checks.expect(page.text("Message").startswith('Cannot show "broken.png"'),
                      f"a refusal in English: {page.text('Message')!r}")

    panes = [page.canvas_rgb(pane) for pane in PANES]
    page.click("Language")
    layout = layout_table(ctx)
    for control in layout["controls"]:
        if control["kind"] in ("Button", "Label") and control["name"] != "Command1":
            ctx.checks.expect(page.text(control["name"]) == control["text"],
                              f"back in Russian, {control['name']} reads {page.text(control['name'])!r}")
    ctx.checks.expect(page.step_titles() == [c["text"] for c in layout["controls"]
                                             if c["kind"] == "Button"],
                      f"the steps explained in Russian: {page.step_titles()}")
    # The load button names the file chosen last, refused or not.
    ctx.checks.expect(page.text("Command1") == layout["loadCaptionPrefix"] + "broken.png",
                      f"back in Russian, Command1 reads {page.text('Command1')!r}")
    ctx.checks.expect(page.text("Message").startswith("Не удалось показать файл «broken.png»"),
                      "the message follows the language")
    titles = page.browser.execute_script(
        "return [...document.querySelectorAll('#Figures th')].map((th) => th.textContent)")
    ctx.checks.expect("PSNR к Picture1" in titles, f"the figures' lines in Russian: {titles}")
    ctx.checks.expect([page.canvas_rgb(pane) for pane in PANES] == panes,
                      "the language changes no pane")


def check_policy(page, ctx):
    """Under default-src 'self'; script-src 'self' 'wasm-unsafe-eval' the page starts and a
    cycle gives the twin's panes, with nothing refused in the console; the page declares a
    viewport for phones and carries no inline script or style."""
    page.open()
    # The policy is in force: an inline style is refused.
    probe = page.browser.execute_script("""
        const probe = document.createElement('div');
        probe.innerHTML = '<div style="width: 77px"></div>';
        document.body.append(probe);
        const width = probe.firstChild.getBoundingClientRect().width;
        probe.remove();
        return width;""")
    ctx.checks.expect(probe != 77, "the test server's policy refuses inline styles")
    page.console()
    page.open()
    out = ctx.work / "policy-cycle"
    run_twin(ctx.twin, sample_path("edges-text.png"), ["load"] + CYCLE_STEPS, out)
    page.load(sample_path("edges-text.png"))
    for button in CYCLE_BUTTONS:
        page.click(button)
    expect_panes_as_twin(page, out, "under the strict policy", ctx.checks)
    logged = [m for m in page.console() if "Content Security Policy" in m or "Refused" in m or
              "SEVERE" in m or "Uncaught" in m]
    ctx.checks.expect(not logged, f"the console under the policy: {logged}")
    counts = page.browser.execute_script("""
        return {styled: document.querySelectorAll('[style]').length,
                inlineScripts: [...document.scripts].filter((s) => !s.src).length,
                styleElements: document.querySelectorAll('style').length,
                viewport: document.querySelector('meta[name=viewport]')?.content || ''};""")
    ctx.checks.expect(counts["styled"] == 0 and counts["inlineScripts"] == 0 and
                      counts["styleElements"] == 0, f"inline style or script: {counts}")
    ctx.checks.expect("width=device-width" in counts["viewport"], f"viewport: {counts['viewport']!r}")


FOCUSABLE = "button, input, select, canvas, [tabindex]"


def check_keyboard(page, ctx):
    """A whole cycle by keyboard alone, in a few presses: Tab to the sample list, pick a
    sample by its first letter, Tab to the load button and Enter, then Tab and Enter for each
    button of the cycle; the focus shows on every control; every control and pane has a
    name for a screen reader, and no tabindex overrides the document's order."""
    out = ctx.work / "keyboard"
    run_twin(ctx.twin, sample_path("texture.bmp"), ["load"] + CYCLE_STEPS, out)
    page.open()
    presses = 0
    actions = page.browser

    def press(key):
        nonlocal presses
        presses += 1
        ActionChains(actions).send_keys(key).perform()

    def focused():
        return page.browser.execute_script("return document.activeElement.id")

    def focus_shows():
        return page.browser.execute_script("""
            const active = document.activeElement;
            const shown = active.type === 'file' ? active.parentElement : active;
            const style = getComputedStyle(shown);
            return style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) > 0;""")

    press(Keys.TAB)
    ctx.checks.expect(focused() == "Sample", f"the first Tab goes to the samples, not {focused()}")
    press("t")
    ctx.checks.expect(page.value("Sample") == "texture.bmp", "a letter picks the sample")
    while focused() != "Command1" and presses < 10:
        press(Keys.TAB)
        ctx.checks.expect(focus_shows(), f"the focus shows on {focused()}")
    loads = page.counter("loads")
    press(Keys.ENTER)
    page.wait(lambda b: page.counter("loads") > loads)
    for button in CYCLE_BUTTONS:
        press(Keys.TAB)
        ctx.checks.expect(focused() == button, f"Tab reaches {button}, not {focused()}")
        ctx.checks.expect(focus_shows(), f"the focus shows on {button}")
        press(Keys.ENTER)
    ctx.checks.expect(presses <= 14, f"a cycle took {presses} key presses")
    expect_panes_as_twin(page, out, "a cycle by keyboard", ctx.checks)

    # A focused pane is inspected with the arrow keys.
    page.browser.execute_script("document.getElementById('PictureWY').focus()")
    press(Keys.ARROW_RIGHT)
    press(Keys.ARROW_DOWN)
    ctx.checks.expect(page.text("Inspector").startswith("PictureWY (1, 1): "),
                      f"the arrow keys move the inspected pixel: {page.text('Inspector')!r}")

    # Its views by keyboard: Shift+F10 opens the menu at the view shown, the arrow keys and
    # Enter choose another, and the focus comes back to the pane.
    words_view = page.canvas_rgb("PictureWY")
    ActionChains(page.browser).key_down(Keys.SHIFT).send_keys(Keys.F10).key_up(Keys.SHIFT).perform()
    ctx.checks.expect(page.browser.find_element(By.ID, "ViewMenu").is_displayed(),
                      "Shift+F10 opens a coefficient pane's views")
    press(Keys.ARROW_DOWN)
    press(Keys.ARROW_DOWN)
    press(Keys.ENTER)
    ctx.checks.expect(focused() == "PictureWY" and
                      not page.browser.find_element(By.ID, "ViewMenu").is_displayed(),
                      f"the menu closes and the focus is back on the pane, not {focused()}")
    ctx.checks.expect(page.canvas_rgb("PictureWY") != words_view,
                      "the view chosen by keyboard redraws the pane")

    positive = page.browser.execute_script(
        "return [...document.querySelectorAll('[tabindex]')].filter((e) => e.tabIndex > 0).length")
    ctx.checks.expect(positive == 0, f"{positive} elements take a positive tabindex")
    for element in page.browser.find_elements(By.CSS_SELECTOR, FOCUSABLE):
        if not element.is_displayed() and element.get_attribute("type") != "file":
            continue
        name = element.accessible_name
        ctx.checks.expect(bool(name and name.strip()),
                          f"{element.get_attribute('id') or element.tag_name} has no accessible name")


def check_narrow(page, ctx):
    """At a desktop's width every control stands where the window's layout table puts it;
    on a phone (or at 200 % zoom) the page reflows to the screen's width and a cycle can
    still be clicked through."""
    layout = layout_table(ctx)
    page.open()
    places = page.browser.execute_script("""
        const formElement = document.getElementById('Form1');
        const box = formElement.getBoundingClientRect();
        // The client area starts inside the form's border.
        const left = box.left + formElement.clientLeft, top = box.top + formElement.clientTop;
        const place = {};
        for (const name of arguments[0]) {
            const element = document.getElementById(name + 'Box') || document.getElementById(name);
            const at = element.getBoundingClientRect();
            place[name] = [at.left - left, at.top - top, at.width, at.height];
        }
        return place;""", [c["name"] for c in layout["controls"]])
    for c in layout["controls"]:
        expected = [c["x"], c["y"], c["width"], c["height"]]
        ctx.checks.expect([round(v) for v in places[c["name"]]] == expected,
                          f"{c['name']} stands at {places[c['name']]}, the table says {expected}")

    page.browser.set_window_size(390, 844)
    try:
        page.open()
        width = page.browser.execute_script("return window.innerWidth")
        overflow = page.browser.execute_script("return document.documentElement.scrollWidth")
        ctx.checks.expect(overflow <= width, f"a {width}-pixel screen scrolls sideways to {overflow}")
        out = ctx.work / "narrow"
        run_twin(ctx.twin, sample_path("gradient.png"), ["load"] + CYCLE_STEPS, out)
        page.load(sample_path("gradient.png"))
        for button in CYCLE_BUTTONS:
            hit = page.browser.execute_script("""
                const button = document.getElementById(arguments[0]);
                button.scrollIntoView();
                const box = button.getBoundingClientRect();
                const x = box.left + box.width / 2, y = box.top + box.height / 2;
                return box.right <= innerWidth && document.elementFromPoint(x, y) === button;""",
                button)
            ctx.checks.expect(hit, f"{button} is on the screen and nothing covers it")
            page.click(button)
        expect_panes_as_twin(page, out, "on a phone's screen", ctx.checks)
    finally:
        page.browser.set_window_size(1000, 900)


# A phone held upright, in CSS pixels, and the least side of a tap target (WCAG 2.5.5).
PHONE = {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True}
LEAST_TARGET = 44
AXE = Path(__file__).resolve().parent / "node_modules" / "axe-core" / "axe.min.js"


def emulate_phone(page, on, scale=PHONE["deviceScaleFactor"]):
    """A phone's screen and touch, as Chromium's device mode gives them (SCALE device
    pixels a CSS pixel), or the desktop back."""
    browser = page.browser
    if on:
        browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                {**PHONE, "deviceScaleFactor": scale})
    else:
        browser.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
    browser.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                            {"enabled": on, "maxTouchPoints": 5} if on else {"enabled": False})


def phone_layout_faults(page):
    """What a phone's screen shows wrong: an element past its right edge, a tap target under
    44 x 44 CSS pixels (a checkbox measured with the label that toggles it), a caption cut."""
    return page.browser.execute_script("""
        const least = arguments[0], right = document.documentElement.clientWidth;
        const shown = (e) => e.getClientRects().length > 0 &&
            getComputedStyle(e).visibility !== 'hidden';
        const name = (e) => e.id || e.className || e.tagName;
        const faults = [];
        for (const e of document.body.querySelectorAll('*')) {
            if (!shown(e)) continue;
            const box = e.getBoundingClientRect();
            if (box.width > 0 && box.right > right + 0.5)
                faults.push(`${name(e)} reaches ${Math.round(box.right)} of ${right}`);
        }
        const targets = 'button, input, select, summary, a[href], label:has(input[type=checkbox])';
        for (const e of document.querySelectorAll(targets)) {
            if (!shown(e) || (e.type === 'checkbox' && e.closest('label'))) continue;
            const box = e.getBoundingClientRect();
            if (box.width < least - 0.01 || box.height < least - 0.01)
                faults.push(`${name(e)} is ${Math.round(box.width)} x ${Math.round(box.height)}`);
        }
        for (const e of document.querySelectorAll('button, label, .label, figcaption, th, td')) {
            if (shown(e) && e.scrollWidth > e.clientWidth + 1)
                faults.push(`${name(e)} cut: ${e.textContent.trim()}`);
        }
        return faults;""", LEAST_TARGET)


def axe_violations(page):
    """axe-core's violations of any impact on the page as it stands, one line each."""
    page.browser.execute_script(AXE.read_text(encoding="utf-8"))
    found = page.browser.execute_async_script("""
        const done = arguments[arguments.length - 1];
        axe.run(document, {resultTypes: ['violations']}).then(
            (result) => done(result.violations.map((v) =>
                `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`)),
            (error) => done([`axe-core failed: ${error}`]));""")
    return found


def check_phone(page, ctx):
    """On a phone (390 x 844, touch) the page fits the screen's width, every tap target is
    at least 44 x 44 CSS pixels, no caption is cut and axe-core finds nothing, before a cycle
    and after it, in both languages; each step's result is on the screen after its button is
    pressed, however the button was scrolled to, the rebuilt picture and its figures too; and
    the live switch and the state link come before the panes in the order of Tab."""
    if not AXE.is_file():
        ctx.checks.expect(False, f"{AXE} is missing: npm ci --prefix tests/web "
                          "(tools/install-deps.sh does it)")
    out = ctx.work / "phone"
    run_twin(ctx.twin, sample_path("gradient.png"), ["load"] + CYCLE_STEPS, out)
    emulate_phone(page, True)
    try:
        page.open()
        width = page.browser.execute_script("return innerWidth")
        ctx.checks.expect(width == PHONE["width"], f"the phone's screen is {width} wide")

        def expect_fits(when):
            for fault in phone_layout_faults(page):
                ctx.checks.expect(False, f"on a phone, {when}: {fault}")
            if AXE.is_file():
                for violation in axe_violations(page):
                    ctx.checks.expect(False, f"on a phone, {when}, axe-core: {violation}")

        expect_fits("at the start")
        order = page.browser.execute_script(f"""
            return [...document.querySelectorAll({FOCUSABLE!r})]
                .filter((e) => e.tabIndex >= 0).map((e) => e.id);""")
        first_pane = min(order.index(pane) for pane in PANES)
        for switch in ["Live", "Link"]:
            ctx.checks.expect(order.index(switch) < first_pane,
                              f"Tab reaches {switch} after a pane: {order}")

        page.load(sample_path("gradient.png"))
        step_panes = {"Command2": ["PictureR", "PictureG", "PictureB"],
                      "Command3": ["PictureCr", "PictureY", "PictureCb"],
                      "Command6": ["PictureWCr", "PictureWY", "PictureWCb"],
                      "Command5": ["PictureF", "psnr_overall"]}
        for button, shown in step_panes.items():
            # A thumb presses a button wherever it stands: here at the screen's foot.
            page.browser.execute_script(
                "document.getElementById(arguments[0]).scrollIntoView({block: 'end'})", button)
            page.click(button)
            for name in shown:
                box = page.browser.execute_script("""
                    const box = document.getElementById(arguments[0]).getBoundingClientRect();
                    return [box.top, box.bottom, innerHeight];""", name)
                ctx.checks.expect(box[0] >= -0.5 and box[1] <= box[2] + 0.5,
                                  f"after {button}, {name} is off the screen at {box}")
        expect_panes_as_twin(page, out, "on a phone", ctx.checks)
        expect_fits("after a cycle")
        page.browser.execute_script("""
            const pane = document.getElementById('PictureWCb'), box = pane.getBoundingClientRect();
            pane.dispatchEvent(new MouseEvent('contextmenu', {clientX: box.right - 4,
                clientY: box.bottom - 4, bubbles: true, cancelable: true}));""")
        expect_fits("with the views of a pane in the right column open")
        page.browser.find_element(By.CSS_SELECTOR, "#ViewMenu button").click()
        page.click("Link")
        page.click("Language")
        expect_fits("in English with the link shown")
    finally:
        emulate_phone(page, False)


def check_single_file(page, ctx):
    """The page in one file opens from disk and runs a cycle; the folder's index.html opened
    from disk says why it cannot start and where to go."""
    out = ctx.work / "single-file"
    run_twin(ctx.twin, sample_path("texture.bmp"), ["load"] + CYCLE_STEPS, out)
    page.open(url=(ctx.page / "wavebench.html").resolve().as_uri())
    page.browser.execute_script("""
        const list = document.getElementById('Sample');
        list.value = 'texture.bmp';
        list.dispatchEvent(new Event('change'));""")
    loads = page.counter("loads")
    page.click("Command1")
    page.wait(lambda b: page.counter("loads") > loads)
    for button in CYCLE_BUTTONS:
        page.click(button)
    expect_panes_as_twin(page, out, "the page in one file, from disk", ctx.checks)

    page.open(url=(ctx.page / "index.html").resolve().as_uri(), ready="failed")
    message = page.text("Message")
    ctx.checks.expect("wavebench.html" in message, f"index.html from disk says: {message!r}")


def check_no_webassembly(page, ctx):
    """A browser without WebAssembly gets a message rather than a dead page."""
    page.browser.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                 {"source": "delete globalThis.WebAssembly;"})
    page.open(ready="failed")
    message = page.browser.find_element(By.ID, "Message")
    ctx.checks.expect(message.is_displayed() and "WebAssembly" in message.text,
                      f"without WebAssembly the page says: {message.text!r}")
    ctx.checks.expect(not page.browser.find_element(By.ID, "Command2").is_enabled(),
                      "without WebAssembly the buttons are disabled")


def native_lab_curve(ctx, picture):
    """The lab's and the cycle's points the native layer gives (tests/cli/lab_curve_points)."""
    curve = {"lab": [], "cycle": []}
    for line in subprocess.run([ctx.lab_points, str(picture)], check=True, capture_output=True,
                               text=True).stdout.splitlines():
        name, *numbers = line.split()
        curve[name].append([float(number) for number in numbers])
    return curve


def shown_lab_curve(page):
    """The points the page's lab section holds (JSON: an infinite PSNR comes as null)."""
    text = page.browser.execute_script(
        "return document.getElementById('LabCurve').dataset.points || ''")
    if not text:
        return None
    curve = json.loads(text)
    return {name: [[math.inf if v is None else v for v in point] for point in points]
            for name, points in curve.items()}


def open_lab_curve(page):
    page.browser.find_element(By.ID, "LabCurveTitle").click()
    page.wait(lambda b: b.execute_script(
        "return document.getElementById('LabCurve').dataset.points !== undefined"))


def check_lab_curve(page, ctx):
    """The lab section stays closed, working nothing out, until opened; opened, its points
    are the native layer's for the same picture, number for number; it follows a new load
    and the language."""
    if not Path(ctx.lab_points).is_file():
        ctx.checks.expect(False, f"{ctx.lab_points} is not built (cmake --build --preset default)")
        return
    checks = ctx.checks
    page.open()
    section = page.browser.find_element(By.ID, "LabCurve")
    checks.expect(not section.get_property("open"), "the lab section starts closed")
    checks.expect(shown_lab_curve(page) is None, "a closed section works nothing out")
    open_lab_curve(page)
    checks.expect(shown_lab_curve(page) == {"lab": [], "cycle": []},
                  "no points before a load")
    checks.expect("не загружено" in page.text("LabCurveNote"),
                  f"it says why there is no curve: {page.text('LabCurveNote')!r}")
    for sample in ["texture.bmp", "gradient.png", "logo-alpha.png", "small-48x40.ppm"]:
        page.load(sample_path(sample))
        expected = native_lab_curve(ctx, sample_path(sample))
        page.wait(lambda b: shown_lab_curve(page) not in (None, {"lab": [], "cycle": []}))
        shown = shown_lab_curve(page)
        checks.expect(len(expected["lab"]) == 6 and len(expected["cycle"]) == 6,
                      f"{sample}: the native curve has its points: {expected}")
        checks.expect(shown == expected,
                      f"{sample}: the page's curve {shown} is not the native {expected}")
        circles = len(page.browser.find_elements(By.CSS_SELECTOR, "#LabCurvePlot circle"))
        checks.expect(circles == 12, f"{sample}: {circles} points drawn, not 12")
        print(f"lab-curve: {sample}: checked")
    checks.expect("quant=deadzone" in page.text("LabCurveNote"),
                  f"the note names the lab's options: {page.text('LabCurveNote')!r}")
    page.click("Language")
    checks.expect(page.text("LabCurveTitle").startswith("The codec lab"),
                  f"the section in English: {page.text('LabCurveTitle')!r}")
    checks.expect("bits per pixel" in page.text("LabCurveTable"),
                  "the table in English")


def check_samples(page, ctx):
    for sample in LOSSLESS_SAMPLES:
        check_sample(page, ctx.twin, sample, ctx.work, ctx.checks)
        print(f"{sample}: checked")
    check_drop(page, "logo-alpha.png", ctx.work, ctx.checks)


GROUPS = {
    "samples": check_samples,
    "inspector": lambda page, ctx: check_inspector_and_views(page, ctx.twin, ctx.work, ctx.checks),
    "live": lambda page, ctx: check_live(page, ctx.twin, "texture.bmp", ctx.work, ctx.checks),
    "live-lesson": check_live_lesson,
    "jpeg": check_jpeg,
    "netpbm": check_netpbm,
    "png": check_png,
    "png-kinds": check_png_kinds,
    "formats": check_browser_formats,
    "refusals": check_refusals,
    "links": check_links,
    "english": check_english,
    "policy": check_policy,
    "keyboard": check_keyboard,
    "narrow": check_narrow,
    "phone": check_phone,
    "single-file": check_single_file,
    "no-webassembly": check_no_webassembly,
    "lab-curve": check_lab_curve,
}


def main():
    global SAMPLES
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--page", required=True, type=Path)
    parser.add_argument("--twin", required=True)
    parser.add_argument("--live-panes", default="",
                        help="live_lesson_panes of the default build (the live-lesson group)")
    parser.add_argument("--lab-points", default="",
                        help="lab_curve_points of the default build (the lab-curve group)")
    parser.add_argument("--samples", type=Path,
                        default=Path(__file__).resolve().parents[2] / "samples")
    parser.add_argument("--only", choices=sorted(GROUPS), action="append",
                        help="run only this group of checks (again for more)")
    parser.add_argument("--screenshot", type=Path)
    parser.add_argument("--phone-screenshot", type=Path)
    parser.add_argument("--timing", action="store_true")
    args = parser.parse_args()
    SAMPLES = args.samples
    if not Path(args.twin).is_file():
        print(f"{args.twin}: the twin is not built (cmake --preset default && "
              "cmake --build --preset default); skipped")
        return 77

    server = start_server(args.page)
    url = f"http://127.0.0.1:{server.server_address[1]}/"
    with tempfile.TemporaryDirectory(prefix="wavebench-page-") as temp:
        work = Path(temp)
        browser = start_browser(work / "profile")
        try:
            page = PageDriver(browser, url)
            if args.screenshot or args.phone_screenshot:
                if args.screenshot:
                    take_screenshot(page, args.screenshot)
                if args.phone_screenshot:
                    take_phone_screenshot(page, args.phone_screenshot)
                return 0
            if args.timing:
                times = measure_cycle(page, "texture.bmp")
                print("full cycle in the browser on texture.bmp (median of 40 x 50): "
                      f"core {times['core']:.3f} ms, "
                      f"with the canvases repainted {times['painted']:.3f} ms")
                return 0
            checks = Checks()
            ctx = types.SimpleNamespace(twin=args.twin, work=work, checks=checks,
                                        page=args.page, live_panes=args.live_panes,
                                        lab_points=args.lab_points)
            for name in args.only or GROUPS:
                GROUPS[name](page, ctx)
                print(f"{name}: checked")
        finally:
            browser.quit()
            server.shutdown()
    if checks.failures:
        print(f"{len(checks.failures)} checks failed")
        return 1
    print(f"page: {', '.join(args.only or GROUPS)}: every check passed")
    return 0


SAMPLES = None

if __name__ == "__main__":
    sys.exit(main())
