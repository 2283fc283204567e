#!/usr/bin/env python3
"""The browser page in headless Chromium against the command-line twin.

For every lossless sample picture it loads the picture through the page's file picker,
types odd texts into the six fields, clicks through the whole cycle, and compares every
canvas's pixels with the twin's PNG of the same steps bit for bit, the corrected fields
with the twin's settings and the shown figures with the twin's report. A broken file must
give the message and leave every canvas as it was.

    page_test.py --page BUILD_WEB/page --twin WAVEBENCH_CLI [--samples DIR]
                 [--screenshot PNG] [--timing]
"""

import argparse
import base64
import functools
import http.server
import os
import re
import struct
import subprocess
import sys
import tempfile
import threading
import zlib
from pathlib import Path

import numpy as np

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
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


def start_server(folder):
    handler = functools.partial(QuietHandler, directory=str(folder))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def start_browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", f"--user-data-dir={profile}",
                 "--window-size=760,760"]:
        options.add_argument(flag)
    # Chromium refuses to start as root inside its sandbox.
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


class PageDriver:
    def __init__(self, browser, url):
        self.browser = browser
        self.url = url

    def open(self):
        self.browser.get(self.url)
        self.wait(lambda b: b.execute_script("return document.body.dataset.ready") == "true")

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
    """With live mode on, typing a threshold or a count re-runs transform and restore at
    once, from the panes the transform button found, as if the fields had held the new
    texts then."""
    out = work / f"{sample}-live"
    steps = ["load", "split", "ycbcr", "PogrY=20", "CountCb=2", "transform", "restore"]
    run_twin(twin, sample_path(sample), steps, out)
    page.open()
    page.load(sample_path(sample))
    for button in CYCLE_BUTTONS:
        page.click(button)
    page.click("Live")
    page.type_field("PogrY", "20")
    page.type_field("CountCb", "2")
    for pane in PANES:
        _, _, expected = read_png_rgb(out / f"{pane}.png")
        checks.expect(page.canvas_rgb(pane) == expected, f"{sample}, live: {pane} as the twin's")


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
    page.open()
    page.load(sample_path("colours.jpg"))
    for button in CYCLE_BUTTONS:
        page.click(button)
    ActionChains(page.browser).move_to_element_with_offset(
        page.browser.find_element(By.ID, "PictureWY"), -40, -50).perform()
    height = page.browser.execute_script("return document.documentElement.scrollHeight")
    page.browser.set_window_size(760, height + 240)
    page.browser.find_element(By.TAG_NAME, "body").screenshot(str(path))
    print(f"wrote {path}")


def measure_cycle(page, picture, batches=40, cycles=50):
    """Median times of the full cycle in the page, per cycle: the core alone (the decoded
    pixels shown, split, ycbcr, transform, restore) and with the eleven canvases repainted.
    Timed in batches, since the browser rounds performance.now() to 0.1 ms."""
    page.open()
    page.load(sample_path(picture))
    return page.browser.execute_script("""
        const [batches, cycles] = arguments;
        const page = window.wavebenchPage, bench = page.bench;
        const source = {width: 128, height: 128, rgba: bench.paneRgba(bench.paneIndex("Picture1"))};
        const median = (list) => list.sort((a, b) => a - b)[list.length >> 1];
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
            return median(times);
        };
        time(false);
        return {core: time(false), painted: time(true)};""", batches, cycles)


def main():
    global SAMPLES
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--page", required=True, type=Path)
    parser.add_argument("--twin", required=True)
    parser.add_argument("--samples", type=Path,
                        default=Path(__file__).resolve().parents[2] / "samples")
    parser.add_argument("--screenshot", type=Path)
    parser.add_argument("--timing", action="store_true")
    args = parser.parse_args()
    SAMPLES = args.samples

    server = start_server(args.page)
    url = f"http://127.0.0.1:{server.server_address[1]}/"
    with tempfile.TemporaryDirectory(prefix="wavebench-page-") as temp:
        work = Path(temp)
        browser = start_browser(work / "profile")
        try:
            page = PageDriver(browser, url)
            if args.screenshot:
                take_screenshot(page, args.screenshot)
                return 0
            if args.timing:
                times = measure_cycle(page, "texture.bmp")
                print("full cycle in the browser on texture.bmp (median of 40 x 50): "
                      f"core {times['core']:.3f} ms, "
                      f"with the canvases repainted {times['painted']:.3f} ms")
                return 0
            checks = Checks()
            for sample in LOSSLESS_SAMPLES:
                check_sample(page, args.twin, sample, work, checks)
                print(f"{sample}: checked")
            check_inspector_and_views(page, args.twin, work, checks)
            print("inspector and views: checked")
            check_live(page, args.twin, "texture.bmp", work, checks)
            print("live mode: checked")
            check_drop(page, "logo-alpha.png", work, checks)
            print("dropping a picture: checked")
        finally:
            browser.quit()
            server.shutdown()
    if checks.failures:
        print(f"{len(checks.failures)} checks failed")
        return 1
    print(f"page: {len(LOSSLESS_SAMPLES)} samples equal the twin's panes, fields and figures")
    return 0


SAMPLES = None

if __name__ == "__main__":
    sys.exit(main())
