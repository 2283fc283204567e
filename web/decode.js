'use strict';

// Turns the bytes of a picture file into the straight-alpha 8-bit RGBA of its top-left
// corner (at most 128 x 128, all the panes show and all the twin keeps), the form the core
// composites over the pane background; or refuses it for one reason: an empty file, one
// that is no picture, a format the page does not read, a damaged file, or a picture too
// large for the browser to decode.
//
// The header is read first, so a picture is refused by its size before anything is
// decoded. Each format goes the way that gives the twin's pixels:
// - PNG here, row by row as far as the corner as the twin reads it (a plain one at any
//   size, an interlaced one pass by pass);
// - JPEG through a canvas: Chromium decodes it with libjpeg-turbo as Qt's JPEG plugin
//   does, whereas the ImageDecoder's YUV frames come through a colour conversion of the
//   browser's own (off by up to 127 levels on 4:4:4 photographs);
// - other formats through ImageDecoder, asked for unpremultiplied pixels without colour
//   conversion (a canvas keeps its pixels premultiplied, which loses the colour of nearly
//   transparent pixels), the canvas being only the fallback;
// - Netpbm, which browsers do not read, here, as Qt's reader reads it.
const PictureDecoding = (() => {
    const kCorner = 128;
    // What the browser is asked to decode whole (every picture but a PNG read here): 2^25
    // pixels, 128 MiB as RGBA, a 8192 x 4096 picture (a camera's 6000 x 4000 fits).
    const kPixelLimit = 1 << 25;

    // reason: 'empty', 'notAPicture' (no format the page knows of), 'notSupported' (kind:
    // the format's name, one the twin reads), 'damaged', or 'tooLarge' (width, height,
    // limit).
    class PictureRefused extends Error {
        constructor(reason, details = {}) {
            super(reason);
            this.reason = reason;
            Object.assign(this, details);
        }
    }
    const damaged = () => new PictureRefused('damaged');

    const bigEndian16 = (b, at) => (b[at] << 8) | b[at + 1];
    const bigEndian32 = (b, at) =>
        ((b[at] << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3]) >>> 0;
    const littleEndian16 = (b, at) => b[at] | (b[at + 1] << 8);
    const littleEndian32 = (b, at) =>
        (b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (b[at + 3] << 24));
    const text = (b, from, to) => String.fromCharCode(...b.subarray(from, to));

    function startsWith(bytes, ...magic) {
        return bytes.length >= magic.length && magic.every((b, i) => bytes[i] === b);
    }

    // Formats the twin reads and the page does not, told by their first (or last) bytes.
    function unsupportedKind(bytes) {
        if (startsWith(bytes, 0x49, 0x49, 0x2a, 0x00) ||
            startsWith(bytes, 0x4d, 0x4d, 0x00, 0x2a)) {
            return 'TIFF';
        }
        if (bytes.length >= 18 &&
            text(bytes, bytes.length - 18, bytes.length) === 'TRUEVISION-XFILE.\0') {
            return 'TGA';
        }
        if (startsWith(bytes, 0x1f, 0x8b)) return 'SVGZ';
        const head = text(bytes, 0, Math.min(bytes.length, 512)).trimStart();
        if (head.startsWith('/* XPM */')) return 'XPM';
        if (head.startsWith('#define')) return 'XBM';
        if (/^(<\?xml[^]*)?<svg/.test(head) || head.startsWith('<svg')) return 'SVG';
        if (startsWith(bytes, 0x8a, 0x4d, 0x4e, 0x47)) return 'MNG';
        if (startsWith(bytes, 0x00, 0x00, 0x02, 0x00)) return 'CUR';
        return null;
    }

    // Netpbm: P1/P4 bitmaps, P2/P5 grey maps and P3/P6 colour maps, any maxval up to 65535.
    // Returns null for another format; throws for a damaged one.
    function readNetpbm(bytes) {
        if (bytes.length < 2 || bytes[0] !== 0x50 || bytes[1] < 0x31 || bytes[1] > 0x36) {
            return null;
        }
        const kind = bytes[1] - 0x30;
        const isSpace = (byte) => byte === 0x20 || (byte >= 0x09 && byte <= 0x0d);
        let pos = 2;
        const skipBlanks = () => {
            for (;;) {
                while (pos < bytes.length && isSpace(bytes[pos])) ++pos;
                if (bytes[pos] !== 0x23) break;  // '#' starts a comment to the end of the line
                while (pos < bytes.length && bytes[pos] !== 0x0a) ++pos;
            }
        };
        const number = () => {
            skipBlanks();
            const start = pos;
            while (pos < bytes.length && bytes[pos] >= 0x30 && bytes[pos] <= 0x39) ++pos;
            if (start === pos || pos - start > 9) throw damaged();
            return Number(text(bytes, start, pos));
        };
        const width = number();
        const height = number();
        const maxval = kind === 1 || kind === 4 ? 1 : number();
        if (width < 1 || height < 1 || maxval < 1 || maxval > 65535) throw damaged();
        return {kind, width, height, maxval, dataAt: pos, number};
    }

    // The corner's RGBA of a Netpbm picture, with Qt's scaling of a maxval other than 255:
    // grey levels floor(v * 255 / maxval); colour levels through 16 bits, floor(v * 65535 /
    // maxval), then rounded to 8 (qt_div_257), as Qt 6.4's reader scales them.
    function decodeNetpbm(header, bytes, cornerWidth, cornerHeight) {
        const {kind, width, height, maxval} = header;
        const colours = kind === 3 || kind === 6 ? 3 : 1;
        const binary = kind >= 4;
        const sampleBytes = maxval > 255 ? 2 : 1;
        const rowBytes = kind === 4 ? Math.ceil(width / 8) : width * colours * sampleBytes;
        let pos = header.dataAt;
        if (binary) {
            ++pos;  // the single blank after the header
            if (bytes.length - pos < rowBytes * height) throw damaged();
        }
        const level = (v) => {
            if (v > maxval) throw damaged();
            if (maxval === 255) return v;
            if (colours === 1) return Math.floor((v * 255) / maxval);
            const wide = Math.floor((v * 65535) / maxval) + 128;
            return (wide - (wide >> 8)) >> 8;
        };
        const rgba = new Uint8Array(cornerWidth * cornerHeight * 4);
        const row = new Array(width * colours);
        for (let y = 0; y < cornerHeight; ++y) {
            if (kind === 4) {
                for (let x = 0; x < width; ++x)
                    row[x] = (bytes[pos + (x >> 3)] >> (7 - (x & 7))) & 1;
                pos += rowBytes;
            } else if (binary) {
                for (let i = 0; i < width * colours; ++i) {
                    row[i] = sampleBytes === 2 ? bigEndian16(bytes, pos + 2 * i) : bytes[pos + i];
                }
                pos += rowBytes;
            } else {
                // Qt reads P1's bits as numbers, so "0110" without blanks is damaged.
                for (let i = 0; i < width * colours; ++i) {
                    row[i] = header.number();
                    if (row[i] > maxval) throw damaged();
                }
            }
            for (let x = 0; x < cornerWidth; ++x) {
                const at = 4 * (y * cornerWidth + x);
                if (kind === 1 || kind === 4) {
                    rgba.fill(row[x] ? 0 : 255, at, at + 3);
                } else if (colours === 1) {
                    rgba.fill(level(row[x]), at, at + 3);
                } else {
                    rgba[at] = level(row[3 * x]);
                    rgba[at + 1] = level(row[3 * x + 1]);
                    rgba[at + 2] = level(row[3 * x + 2]);
                }
                rgba[at + 3] = 255;
            }
        }
        return rgba;
    }

    // JPEG's frame header (SOFn) by walking the segments.
    function jpegSize(bytes) {
        let at = 2;
        while (at + 4 <= bytes.length) {
            if (bytes[at] !== 0xff) return null;
            const marker = bytes[at + 1];
            if (marker === 0xff) {
                ++at;
                continue;
            }
            if (marker === 0xd8 || marker === 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
                at += 2;
                continue;
            }
            const length = bigEndian16(bytes, at + 2);
            const frame = marker >= 0xc0 && marker <= 0xcf && ![0xc4, 0xc8, 0xcc].includes(marker);
            if (frame) {
                if (at + 9 > bytes.length) return null;
                return {height: bigEndian16(bytes, at + 5), width: bigEndian16(bytes, at + 7)};
            }
            if (marker === 0xda || length < 2) return null;
            at += 2 + length;
        }
        return null;
    }

    // The JPEG without its EXIF segments: the browser turns a picture by the orientation
    // they give, Qt's reader (as the twin uses it) does not.
    function withoutExif(bytes) {
        const kept = [bytes.subarray(0, 2)];
        let at = 2;
        while (at + 4 <= bytes.length && bytes[at] === 0xff) {
            const marker = bytes[at + 1];
            if (marker === 0xda || marker === 0xd9 || (marker >= 0xd0 && marker <= 0xd7) ||
                marker === 0x01 || marker === 0xff) {
                break;
            }
            const end = at + 2 + bigEndian16(bytes, at + 2);
            if (!(marker === 0xe1 && text(bytes, at + 4, at + 10) === 'Exif\0\0')) {
                kept.push(bytes.subarray(at, end));
            }
            at = end;
        }
        kept.push(bytes.subarray(at));
        const out = new Uint8Array(kept.reduce((sum, part) => sum + part.length, 0));
        let to = 0;
        for (const part of kept) {
            out.set(part, to);
            to += part.length;
        }
        return out;
    }

    // As the twin's jpegIsComplete: segments skipped by their lengths, entropy-coded data to
    // the next marker, and the end-of-image marker reached. libjpeg pads missing data with
    // grey rather than failing, and so does the browser.
    function jpegIsComplete(bytes) {
        const size = bytes.length;
        let at = 2;
        for (;;) {
            while (at < size && bytes[at] !== 0xff) ++at;
            while (at < size && bytes[at] === 0xff) ++at;
            if (at >= size) return false;
            const marker = bytes[at++];
            if (marker === 0xd9) return true;
            if (marker === 0x01 || (marker >= 0xd0 && marker <= 0xd8)) continue;
            if (at + 2 > size) return false;
            const length = bigEndian16(bytes, at);
            if (length < 2) return false;
            at += length;
            if (marker !== 0xda) continue;
            while (at + 1 < size) {
                if (bytes[at] === 0xff && bytes[at + 1] !== 0x00 &&
                    !(bytes[at + 1] >= 0xd0 && bytes[at + 1] <= 0xd7)) {
                    break;
                }
                ++at;
            }
        }
    }

    // As the twin's pngIsComplete: the chunks walked by their lengths to IEND.
    function pngIsComplete(bytes) {
        let at = 8;
        while (at + 8 <= bytes.length) {
            const length = bigEndian32(bytes, at);
            if (length > 0x7fffffff) return false;
            if (text(bytes, at + 4, at + 8) === 'IEND') return at + 12 <= bytes.length;
            at += 12 + length;
        }
        return false;
    }

    const kCrcTable = Array.from({length: 256}, (_, n) => {
        let c = n;
        for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
        return c >>> 0;
    });
    function crc32(bytes) {
        let c = 0xffffffff;
        for (let i = 0; i < bytes.length; ++i) c = kCrcTable[(c ^ bytes[i]) & 0xff] ^ (c >>> 8);
        return (c ^ 0xffffffff) >>> 0;
    }

    // libpng's own bounds on a PNG's sides, past which the twin's reader refuses it.
    const kPngSideLimit = 1000000;
    const kPngChannels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4};
    const kPngDepths = {0: [1, 2, 4, 8, 16], 2: [8, 16], 3: [1, 2, 4, 8], 4: [8, 16], 6: [8, 16]};

    // Adam7's seven passes: the first column and row of each and its steps across and down.
    const kAdam7 = [
        [0, 0, 8, 8], [4, 0, 8, 8], [0, 4, 4, 8], [2, 0, 4, 4], [0, 2, 2, 4], [1, 0, 2, 2],
        [0, 1, 1, 2]
    ];

    // The bytes of a deflate stream handed out as asked for, n at a time; a stream that
    // ends early or does not inflate is a damaged file.
    function inflatedBytes(data) {
        const reader =
            new Blob(data).stream().pipeThrough(new DecompressionStream('deflate')).getReader();
        let chunk = new Uint8Array(0);
        let at = 0;
        // n bytes into `into` (from offset 0), or skipped when into is null.
        async function take(n, into) {
            for (let filled = 0; filled < n;) {
                if (at === chunk.length) {
                    let next;
                    try {
                        next = await reader.read();
                    } catch (error) {
                        throw damaged();
                    }
                    if (next.done) throw damaged();
                    chunk = next.value;
                    at = 0;
                    continue;
                }
                const count = Math.min(chunk.length - at, n - filled);
                if (into) into.set(chunk.subarray(at, at + count), filled);
                at += count;
                filled += count;
            }
        }
        return {take, close: () => reader.cancel().catch(() => {})};
    }

    // One row of a pass unfiltered in place, given the pass's row above (zeros for its first).
    function unfilter(kind, line, previous, step) {
        for (let i = 0; i < line.length; ++i) {
            const left = i >= step ? line[i - step] : 0;
            const up = previous[i];
            const corner = i >= step ? previous[i - step] : 0;
            let add;
            if (kind === 0)
                add = 0;
            else if (kind === 1)
                add = left;
            else if (kind === 2)
                add = up;
            else if (kind === 3)
                add = (left + up) >> 1;
            else if (kind === 4) {
                const p = left + up - corner;
                const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - corner);
                add = pa <= pb && pa <= pc ? left : pb <= pc ? up : corner;
            } else {
                throw damaged();  // libpng: bad adaptive filter value
            }
            line[i] = (line[i] + add) & 0xff;
        }
    }

    // A PNG decoded row by row as far as the corner, as the twin reads it: libpng driven as
    // png_set_expand, png_set_gray_to_rgb and an opaque filler (no gamma) for 8 bits and
    // fewer, and the same pixels as Qt's reader gives for the PNGs the twin leaves to it
    // (16 bits, interlaced). So a plain PNG loads at any size and the rows below the corner
    // are never inflated; an interlaced one is inflated through its passes but only the
    // corner kept. Null for an interlaced PNG larger than the browser's pictures, which the
    // twin decodes whole and the page refuses as it refuses those.
    //
    //   signature | IHDR | ... PLTE tRNS ... | IDAT ... IDAT (one zlib stream) | ... | IEND
    async function decodePngCorner(bytes) {
        const width = bigEndian32(bytes, 16);
        const height = bigEndian32(bytes, 20);
        const [depth, colour, compression, filter, interlace] = bytes.subarray(24, 29);
        if (!(colour in kPngChannels) || !kPngDepths[colour].includes(depth) || compression !== 0 ||
            filter !== 0 || interlace > 1 || width < 1 || height < 1 || width > kPngSideLimit ||
            height > kPngSideLimit) {
            throw damaged();
        }
        if (interlace !== 0 && width * height > kPixelLimit) return null;
        let palette = null;
        let transparent = null;
        const data = [];
        for (let at = 8; at + 12 <= bytes.length;) {
            const length = bigEndian32(bytes, at);
            const kind = text(bytes, at + 4, at + 8);
            const body = bytes.subarray(at + 8, at + 8 + length);
            // libpng refuses a critical chunk whose checksum is wrong and skips others.
            const critical = kind === 'IHDR' || kind === 'PLTE' || kind === 'IDAT';
            if (critical &&
                crc32(bytes.subarray(at + 4, at + 8 + length)) !==
                    bigEndian32(bytes, at + 8 + length)) {
                throw damaged();
            }
            if (kind === 'PLTE') palette = body;
            if (kind === 'tRNS' && data.length === 0) transparent = body;
            if (kind === 'IDAT') data.push(body);
            if (kind === 'IEND') break;
            at += 12 + length;
        }
        if (data.length === 0 || (colour === 3 && !palette)) throw damaged();

        const channels = kPngChannels[colour];
        const step = Math.max(1, (channels * depth) >> 3);  // the filters' "left" distance
        const w = Math.min(width, kCorner);
        const h = Math.min(height, kCorner);
        const rgba = new Uint8Array(w * h * 4);
        const mask = (1 << depth) - 1;
        // Sample c of pixel x of a row as stored, and as an 8-bit level: fewer bits expanded
        // as libpng expands them (by repeating the bits); 16 bits rounded to the nearest
        // level, (v * 255 + 32767) / 65535, as Qt's reader rounds them (qt_div_257).
        const stored = (line, x, c) => {
            const i = x * channels + c;
            if (depth === 8) return line[i];
            if (depth === 16) return bigEndian16(line, 2 * i);
            return (line[(i * depth) >> 3] >> (8 - depth - ((i * depth) & 7))) & mask;
        };
        const scale = {1: 255, 2: 85, 4: 17, 8: 1}[depth];
        const level = (v) => depth === 16 ? (v + 128 - ((v + 128) >> 8)) >> 8 : v * scale;
        const key = (i) =>
            transparent && transparent.length >= 2 * i + 2 ? bigEndian16(transparent, 2 * i) : -1;
        const keyed = (line, x) => colour === 0 ?
            key(0) >= 0 && (depth < 8 ? key(0) & mask : key(0)) === stored(line, x, 0) :
            [0, 1, 2].every((c) => key(c) === stored(line, x, c));
        // Pixel x of a row into the corner at `at`.
        const put = (line, x, at) => {
            if (colour === 3) {
                const index = stored(line, x, 0);
                // libpng keeps 256 palette entries, those past the file's black.
                const entry = 3 * index;
                const [r, g, b] =
                    entry + 2 < palette.length ? palette.subarray(entry, entry + 3) : [0, 0, 0];
                rgba.set(
                    [r, g, b, transparent && index < transparent.length ? transparent[index] : 255],
                    at);
                return;
            }
            const grey = colour === 0 || colour === 4;
            for (let c = 0; c < 3; ++c) rgba[at + c] = level(stored(line, x, grey ? 0 : c));
            const alpha = colour === 4 ? 1 : colour === 6 ? 3 : -1;
            rgba[at + 3] = alpha >= 0 ? level(stored(line, x, alpha)) : keyed(line, x) ? 0 : 255;
        };

        const passes = interlace === 0 ? [[0, 0, 1, 1]] : kAdam7;
        const stream = inflatedBytes(data);
        try {
            for (const [pass, [left, top, across, down]] of passes.entries()) {
                const passWidth = Math.ceil((width - left) / across);
                const passRows = Math.ceil((height - top) / down);
                if (passWidth <= 0 || passRows <= 0) continue;  // an empty pass has no bytes
                const stride = Math.ceil((passWidth * channels * depth) / 8);
                // The pass's rows that fall in the corner come first; the rest only lead to
                // the next pass, and the last pass is left where the corner ends.
                const cornerRows = Math.max(0, Math.ceil((h - top) / down));
                const row = new Uint8Array(stride + 1);
                let previous = new Uint8Array(stride);
                for (let r = 0; r < cornerRows; ++r) {
                    await stream.take(stride + 1, row);
                    const line = row.slice(1);
                    unfilter(row[0], line, previous, step);
                    previous = line;
                    const y = top + r * down;
                    for (let x = left, i = 0; x < w; x += across, ++i) put(line, i, 4 * (y * w + x));
                }
                if (pass + 1 < passes.length && cornerRows < passRows) {
                    await stream.take((passRows - cornerRows) * (stride + 1), null);
                }
            }
        } finally {
            stream.close();
        }
        return {width: w, height: h, rgba};
    }

    // The format and size from the header, before any decoding.
    function readHeader(bytes) {
        if (startsWith(bytes, 0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a)) {
            if (bytes.length < 24 || text(bytes, 12, 16) !== 'IHDR') throw damaged();
            if (!pngIsComplete(bytes)) throw damaged();
            return {
                type: 'image/png',
                width: bigEndian32(bytes, 16),
                height: bigEndian32(bytes, 20)
            };
        }
        if (startsWith(bytes, 0xff, 0xd8, 0xff)) {
            const size = jpegSize(bytes);
            if (!size || !jpegIsComplete(bytes)) throw damaged();
            return {type: 'image/jpeg', ...size};
        }
        if (startsWith(bytes, 0x47, 0x49, 0x46, 0x38)) {
            if (bytes.length < 13) throw damaged();
            return {
                type: 'image/gif',
                width: littleEndian16(bytes, 6),
                height: littleEndian16(bytes, 8)
            };
        }
        if (startsWith(bytes, 0x42, 0x4d)) {
            if (bytes.length < 26) throw damaged();
            const core = littleEndian32(bytes, 14) === 12;
            const width = core ? littleEndian16(bytes, 18) : littleEndian32(bytes, 18);
            const height = core ? littleEndian16(bytes, 20) : Math.abs(littleEndian32(bytes, 22));
            return {type: 'image/bmp', width, height};
        }
        if (startsWith(bytes, 0x52, 0x49, 0x46, 0x46) && text(bytes, 8, 12) === 'WEBP') {
            if (bytes.length < 30) throw damaged();
            const chunk = text(bytes, 12, 16);
            const u24 = (at) => bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16);
            if (chunk === 'VP8X')
                return {type: 'image/webp', width: u24(24) + 1, height: u24(27) + 1};
            if (chunk === 'VP8L') {
                const bits = littleEndian32(bytes, 21);
                return {
                    type: 'image/webp',
                    width: (bits & 0x3fff) + 1,
                    height: ((bits >>> 14) & 0x3fff) + 1
                };
            }
            if (chunk === 'VP8 ') {
                return {
                    type: 'image/webp',
                    width: littleEndian16(bytes, 26) & 0x3fff,
                    height: littleEndian16(bytes, 28) & 0x3fff
                };
            }
            throw damaged();
        }
        if (startsWith(bytes, 0x00, 0x00, 0x01, 0x00)) {
            if (bytes.length < 22) throw damaged();
            // The first entry is the picture, as Qt's reader takes it; one stored as a PNG
            // is read as a PNG (the browser's icon decoder rounds its translucent pixels).
            //   00 00 01 00 count | width height colours 0 planes bits size offset | ...
            const size = littleEndian32(bytes, 14) >>> 0;
            const offset = littleEndian32(bytes, 18) >>> 0;
            const entry = bytes.subarray(offset, offset + size);
            if (startsWith(entry, 0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a)) {
                if (entry.length < 24 || text(entry, 12, 16) !== 'IHDR' || !pngIsComplete(entry)) {
                    throw damaged();
                }
                return {
                    type: 'icon-png',
                    entry,
                    width: bigEndian32(entry, 16),
                    height: bigEndian32(entry, 20)
                };
            }
            return {type: 'image/x-icon', width: bytes[6] || 256, height: bytes[7] || 256};
        }
        const netpbm = readNetpbm(bytes);
        if (netpbm) return {type: 'netpbm', width: netpbm.width, height: netpbm.height, netpbm};
        const kind = unsupportedKind(bytes);
        throw kind ? new PictureRefused('notSupported', {kind}) : new PictureRefused('notAPicture');
    }

    // The corner of a decoded frame, unpremultiplied; null when the frame is YUV, whose
    // conversion to RGB is the browser's own and not the twin's.
    async function decodeWithImageDecoder(bytes, type) {
        const decoder = new ImageDecoder({
            data: bytes,
            type,
            premultiplyAlpha: 'none',
            colorSpaceConversion: 'none',
        });
        try {
            const {image} = await decoder.decode({frameIndex: 0});
            try {
                const format = image.format;
                if (!['RGBA', 'RGBX', 'BGRA', 'BGRX'].includes(format)) return null;
                const w = Math.min(image.displayWidth, kCorner);
                const h = Math.min(image.displayHeight, kCorner);
                const rgba = new Uint8Array(w * h * 4);
                await image.copyTo(rgba, {
                    rect: {x: 0, y: 0, width: w, height: h},
                    layout: [{offset: 0, stride: w * 4}]
                });
                if (format.startsWith('BGR')) {
                    for (let i = 0; i < rgba.length; i += 4) {
                        const blue = rgba[i];
                        rgba[i] = rgba[i + 2];
                        rgba[i + 2] = blue;
                    }
                }
                if (format.endsWith('X')) {
                    for (let i = 3; i < rgba.length; i += 4) rgba[i] = 255;
                }
                return {width: w, height: h, rgba};
            } finally {
                image.close();
            }
        } finally {
            decoder.close();
        }
    }

    async function decodeWithCanvas(bytes) {
        const bitmap = await createImageBitmap(new Blob([bytes]), {
            premultiplyAlpha: 'none',
            colorSpaceConversion: 'none',
        });
        const w = Math.min(bitmap.width, kCorner);
        const h = Math.min(bitmap.height, kCorner);
        const canvas = document.createElement('canvas');
        canvas.width = w;
        canvas.height = h;
        const context = canvas.getContext('2d');
        context.drawImage(bitmap, 0, 0);
        bitmap.close();
        const data = context.getImageData(0, 0, w, h).data;
        return {width: w, height: h, rgba: new Uint8Array(data.buffer)};
    }

    // Resolves to {width, height, rgba} of the corner and the picture's own size as
    // {fullWidth, fullHeight}; rejects with PictureRefused.
    async function decodePicture(bytes) {
        if (bytes.length === 0) throw new PictureRefused('empty');
        const header = readHeader(bytes);
        const {width, height} = header;
        if (width < 1 || height < 1) throw damaged();
        const full = {fullWidth: width, fullHeight: height};
        if (header.type === 'icon-png') {
            bytes = header.entry;
            header.type = 'image/png';
        }
        if (header.type === 'image/png') {
            const corner = await decodePngCorner(bytes);
            if (corner) return {...corner, ...full};
        }
        if (width * height > kPixelLimit) {
            throw new PictureRefused('tooLarge', {width, height, limit: kPixelLimit});
        }
        if (header.type === 'netpbm') {
            const w = Math.min(width, kCorner);
            const h = Math.min(height, kCorner);
            return {width: w, height: h, rgba: decodeNetpbm(header.netpbm, bytes, w, h), ...full};
        }
        try {
            if (header.type !== 'image/jpeg' && 'ImageDecoder' in globalThis &&
                (await ImageDecoder.isTypeSupported(header.type))) {
                try {
                    const picture = await decodeWithImageDecoder(bytes, header.type);
                    if (picture) return {...picture, ...full};
                } catch (error) {
                    // Some browsers cannot hand out every frame format; the canvas decides.
                }
            }
            const decoded = header.type === 'image/jpeg' ? withoutExif(bytes) : bytes;
            return {...(await decodeWithCanvas(decoded)), ...full};
        } catch (error) {
            throw damaged();
        }
    }

    return {decodePicture, PictureRefused, kPixelLimit};
})();
