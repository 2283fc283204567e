#!/usr/bin/env python3
"""Draws the workbench's icons, standard library only.

The icon is a wavelet plane in miniature: a little landscape is taken apart by one
2 x 2 block step, its averages in the top-left quadrant and the three detail quadrants
in red (positive) and blue (negative), as the coefficient panes show them.

    python3 tools/make_icon.py [OUTPUT_DIR]     (default: src/workbench/icons)

writes wavebench-32-16c.png, wavebench-16-16c.png (16 colours) and
wavebench-32-256c.png (256 colours), and the same three pictures as arrays of 32-bit
pixels in window_icon_pixels.h, from which the window takes its icon: Qt wraps such an
array as it is, whereas reading a PNG through its image reader loads every image-format
plugin first, which would double the window's start-up time (and parsing XPM arrays,
as the window did before, took 0.15 ms of it).

For the desktop's icon theme it also writes wavebench-48.png, -64, -128 and -256 in
full colour, and wavebench.svg, the same picture drawn as shapes.
"""

import math
import os
import struct
import sys
import zlib

# The sixteen colours of the classic VGA palette.
VGA16 = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]


SUN = (255, 220, 40)


def hill(v):
    shade = int(60 + 120 * (1.0 - v))
    return (30, 90 + shade // 2, 30)


def sky(v):
    return (int(90 + 120 * v), int(150 + 90 * v), 255)


def landscape(u, v):
    """Sky, sun and hill at (u, v) in 0..1, as an RGB triple."""
    if (u - 0.68) ** 2 + (v - 0.32) ** 2 < 0.19 ** 2:
        return SUN
    if v > 0.62 + 0.12 * math.sin(u * 5.0):
        return hill(v)
    return sky(v)


def wavelet_icon(size):
    """One 2 x 2 block step of a size x size landscape, laid out like a coefficient pane."""
    full = [[landscape((x + 0.5) / size, (y + 0.5) / size) for x in range(size)]
            for y in range(size)]
    half = size // 2
    out = [[(0, 0, 0)] * size for _ in range(size)]

    def detail(value):
        # Positive detail red, negative blue, boosted so that the edges show.
        level = min(255, int(abs(value) * 3))
        return (level, 0, 0) if value >= 0 else (0, 0, level)

    for by in range(half):
        for bx in range(half):
            a, b = full[2 * by][2 * bx], full[2 * by][2 * bx + 1]
            c, d = full[2 * by + 1][2 * bx], full[2 * by + 1][2 * bx + 1]
            out[by][bx] = tuple((a[i] + b[i] + c[i] + d[i]) // 4 for i in range(3))
            grey = [sum(p) / 3.0 for p in (a, b, c, d)]
            out[by][bx + half] = detail((grey[0] - grey[1] + grey[2] - grey[3]) / 2)
            out[by + half][bx] = detail((grey[0] + grey[1] - grey[2] - grey[3]) / 2)
            out[by + half][bx + half] = detail((grey[0] - grey[1] - grey[2] + grey[3]) / 2)

    # Grey lines between the quadrants and a dark frame round the whole, one pixel wide up
    # to 32 pixels and wider in proportion above.
    line = line_width(size)
    for i in range(size):
        for t in range(line):
            for x, y in ((half - line // 2 + t, i), (i, half - line // 2 + t)):
                out[y][x] = GRID_GREY
            for x, y in ((t, i), (size - 1 - t, i), (i, t), (i, size - 1 - t)):
                out[y][x] = FRAME_GREY
    return out


def line_width(size):
    return max(1, size // 32)


def grey(u, v):
    return sum(landscape(u, v)) / 3.0


def hex_colour(colour):
    return "#" + "".join(f"{c:02x}" for c in colour)


def edge_detail(quadrant, u, v):
    """The detail colour a quadrant shows at an edge point (u, v) of the landscape: the
    block step's difference across the edge, as wavelet_icon's detail() colours it."""
    d = 0.01
    if quadrant == "right":  # left minus right column: edges across the rows
        value = grey(u - d, v) - grey(u + d, v)
    elif quadrant == "bottom":  # top minus bottom row: edges across the columns
        value = grey(u, v - d) - grey(u, v + d)
    else:  # the diagonal: weak on a smooth curve, as in the pixel icons
        value = (grey(u - d, v - d) - grey(u + d, v - d) - grey(u - d, v + d)
                 + grey(u + d, v + d))
    level = min(255, int(abs(value) * 3))
    return (level, 0, 0) if value >= 0 else (0, 0, level)


def write_svg(path):
    """The same picture drawn as shapes: the landscape's sky, hill and sun in the averages
    quadrant, and their outlines in the three detail quadrants, each piece of outline in
    the colour that quadrant's difference across it has."""
    side = 256
    q = side // 2
    sun_u, sun_v, sun_r = 0.68, 0.32, 0.19
    steps = 96
    ridge = [(i / steps, 0.62 + 0.12 * math.sin(i / steps * 5.0)) for i in range(steps + 1)]
    sun = [(sun_u + sun_r * math.cos(2 * math.pi * i / steps),
            sun_v + sun_r * math.sin(2 * math.pi * i / steps)) for i in range(steps + 1)]

    def point(u, v, ox=0, oy=0):
        return f"{ox + u * q:.2f},{oy + v * q:.2f}"

    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{side}" height="{side}" '
           f'viewBox="0 0 {side} {side}">',
           "<defs>",
           '<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
           f'<stop offset="0" stop-color="{hex_colour(sky(0.0))}"/>'
           f'<stop offset="1" stop-color="{hex_colour(sky(1.0))}"/>'
           "</linearGradient>",
           '<linearGradient id="hill" x1="0" y1="0.5" x2="0" y2="1" '
           'gradientUnits="objectBoundingBox">'
           f'<stop offset="0" stop-color="{hex_colour(hill(0.5))}"/>'
           f'<stop offset="1" stop-color="{hex_colour(hill(1.0))}"/>'
           "</linearGradient>",
           "</defs>",
           f'<rect width="{side}" height="{side}" fill="#000000"/>',
           f'<rect width="{q}" height="{q}" fill="url(#sky)"/>',
           '<path fill="url(#hill)" d="M ' + " L ".join(point(u, v) for u, v in ridge) +
           f' L {q},{q} L 0,{q} Z"/>',
           f'<circle cx="{sun_u * q:.2f}" cy="{sun_v * q:.2f}" r="{sun_r * q:.2f}" '
           f'fill="{hex_colour(SUN)}"/>']
    for quadrant, ox, oy in (("right", q, 0), ("bottom", 0, q), ("diagonal", q, q)):
        out.append('<g stroke-width="2.5" stroke-linecap="round" fill="none">')
        for outline in (ridge, sun):
            for (u0, v0), (u1, v1) in zip(outline, outline[1:]):
                colour = edge_detail(quadrant, (u0 + u1) / 2, (v0 + v1) / 2)
                if max(colour) >= 8:
                    out.append(f'<path stroke="{hex_colour(colour)}" '
                               f'd="M {point(u0, v0, ox, oy)} L {point(u1, v1, ox, oy)}"/>')
        out.append("</g>")
    line = line_width(side)
    out += [f'<path stroke="{hex_colour(GRID_GREY)}" stroke-width="{line}" '
            f'd="M {q},0 V {side} M 0,{q} H {side}"/>',
            f'<rect x="{line / 2}" y="{line / 2}" width="{side - line}" height="{side - line}" '
            f'fill="none" stroke="{hex_colour(FRAME_GREY)}" stroke-width="{line}"/>',
            "</svg>"]
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


def nearest(palette, colour):
    return min(range(len(palette)),
               key=lambda i: sum((palette[i][k] - colour[k]) ** 2 for k in range(3)))


GRID_GREY = (128, 128, 128)
FRAME_GREY = (72, 72, 72)

BAYER4 = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def to_vga16(pixels):
    # Ordered dithering of the landscape quadrant, so the sky's light blue comes out as a
    # mix of the few colours near it instead of one flat grey; the black detail quadrants
    # and the lines stay clean.
    half = len(pixels) // 2

    def dithered(x, y, colour):
        if x >= half or y >= half:
            return colour
        offset = (BAYER4[y % 4][x % 4] - 7.5) * 12
        return tuple(max(0, min(255, c + offset)) for c in colour)

    return VGA16, [[nearest(VGA16, dithered(x, y, p)) for x, p in enumerate(row)]
                   for y, row in enumerate(pixels)]


def to_256(pixels):
    # Coarsen the levels until the picture needs no more than 256 entries.
    for step in (1, 2, 4, 8, 16, 32):
        quantised = [[tuple(min(255, (c // step) * step) for c in p) for p in row]
                     for row in pixels]
        palette = sorted({p for row in quantised for p in row})
        if len(palette) <= 256:
            index = {colour: i for i, colour in enumerate(palette)}
            # A full 256-entry palette, as an 8-bit icon image carries.
            palette += [(0, 0, 0)] * (256 - len(palette))
            return palette, [[index[p] for p in row] for row in quantised]
    raise ValueError("too many colours")


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, width, height, bit_depth, colour_type, raw, palette=None):
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, bit_depth, colour_type, 0, 0, 0))
    if palette is not None:
        png += chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def write_palette_png(path, palette, rows, bit_depth):
    width, height = len(rows[0]), len(rows)
    per_byte = 8 // bit_depth
    raw = bytearray()
    for row in rows:
        raw.append(0)  # filter type None
        for start in range(0, width, per_byte):
            byte = 0
            for k, index in enumerate(row[start:start + per_byte]):
                byte |= index << (8 - bit_depth * (k + 1))
            raw.append(byte)
    write_png(path, width, height, bit_depth, 3, raw, palette)


def write_rgb_png(path, pixels):
    """Full colour for the large desktop icons, where a palette would band the sky."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # filter type None
        for colour in row:
            raw += bytes(colour)
    write_png(path, len(pixels[0]), len(pixels), 8, 2, raw)


def pixel_words(palette, rows):
    """The rows as 0xFFRRGGBB words, the layout of Qt's QImage::Format_RGB32."""
    return [0xFF000000 | (palette[i][0] << 16) | (palette[i][1] << 8) | palette[i][2]
            for row in rows for i in row]


def write_pixels_header(path, icons):
    out = ["// Made by tools/make_icon.py: the window icon's pictures as 32-bit pixels",
           "// (0xFFRRGGBB, row by row), the same pixels as the PNG files beside this one.",
           "#pragma once", "", "#include <cstdint>", "", "namespace wavebench {", ""]
    for name, side, words in icons:
        out.append(f"inline constexpr int {name}Side = {side};")
        out.append(f"inline constexpr std::uint32_t {name}[] = {{")
        for at in range(0, len(words), 6):
            out.append("    " + " ".join(f"0x{w:08X}," for w in words[at:at + 6]))
        out += ["};", ""]
    out.append("}  // namespace wavebench")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


# The sizes desktops look for in the hicolor theme beside the 16 and 32 pixel ones.
DESKTOP_SIZES = (48, 64, 128, 256)


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "src", "workbench", "icons")
    os.makedirs(out_dir, exist_ok=True)
    pixels = []
    for name, array, size, convert, depth in (
        ("wavebench-32-16c.png", "kIcon32x16c", 32, to_vga16, 4),
        ("wavebench-16-16c.png", "kIcon16x16c", 16, to_vga16, 4),
        ("wavebench-32-256c.png", "kIcon32x256c", 32, to_256, 8),
    ):
        palette, rows = convert(wavelet_icon(size))
        write_palette_png(os.path.join(out_dir, name), palette, rows, depth)
        pixels.append((array, size, pixel_words(palette, rows)))
        print(f"{name}: {size} x {size}, {len(palette)} colours")
    write_pixels_header(os.path.join(out_dir, "window_icon_pixels.h"), pixels)
    for size in DESKTOP_SIZES:
        name = f"wavebench-{size}.png"
        write_rgb_png(os.path.join(out_dir, name), wavelet_icon(size))
        print(f"{name}: {size} x {size}, full colour")
    write_svg(os.path.join(out_dir, "wavebench.svg"))
    print("wavebench.svg: scalable")


if __name__ == "__main__":
    main()
