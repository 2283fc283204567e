'use strict';

// Turns the bytes of a picture file into straight-alpha 8-bit RGBA, the form the core
// composites over the pane background. Straight alpha matters: a canvas keeps its pixels
// premultiplied, which loses the colour of nearly transparent pixels, so the browser's
// ImageDecoder is asked for unpremultiplied pixels without colour conversion, and a canvas
// is only the fallback for browsers without it. Netpbm pictures, which browsers do not
// read, are read here.
const PictureDecoding = (() => {
    class UndecodablePicture extends Error {}

    function isSpace(byte) { return byte === 0x20 || (byte >= 0x09 && byte <= 0x0d); }

    // P2/P3 (text) and P5/P6 (binary) grey and colour maps with 8-bit samples (maxval 255).
    function decodeNetpbm(bytes) {
        if (bytes.length < 2 || bytes[0] !== 0x50 ||
            !'2356'.includes(String.fromCharCode(bytes[1]))) {
            return null;
        }
        const kind = bytes[1] - 0x30;
        let pos = 2;
        function token() {
            for (;;) {
                while (pos < bytes.length && isSpace(bytes[pos])) ++pos;
                if (bytes[pos] !== 0x23) break;  // '#' starts a comment to the end of the line
                while (pos < bytes.length && bytes[pos] !== 0x0a) ++pos;
            }
            const start = pos;
            while (pos < bytes.length && bytes[pos] >= 0x30 && bytes[pos] <= 0x39) ++pos;
            if (start === pos) throw new UndecodablePicture('damaged Netpbm header');
            return Number(String.fromCharCode(...bytes.subarray(start, pos)));
        }
        const width = token();
        const height = token();
        const maxval = token();
        if (width < 1 || height < 1 || maxval !== 255) {
            throw new UndecodablePicture('unsupported Netpbm picture');
        }
        const colours = kind === 3 || kind === 6 ? 3 : 1;
        const count = width * height * colours;
        let samples;
        if (kind >= 5) {
            ++pos;  // the single blank after maxval
            if (bytes.length - pos < count) throw new UndecodablePicture('Netpbm data cut short');
            samples = bytes.subarray(pos, pos + count);
        } else {
            samples = new Uint8Array(count);
            for (let i = 0; i < count; ++i) {
                const value = token();
                if (value > maxval) throw new UndecodablePicture('Netpbm sample out of range');
                samples[i] = value;
            }
        }
        const rgba = new Uint8Array(width * height * 4);
        for (let i = 0, j = 0; i < width * height; ++i, j += colours) {
            const green = colours === 3 ? j + 1 : j;
            rgba[4 * i] = samples[j];
            rgba[4 * i + 1] = samples[green];
            rgba[4 * i + 2] = samples[j + colours - 1];
            rgba[4 * i + 3] = 255;
        }
        return {width, height, rgba};
    }

    // The type ImageDecoder needs, from the file's first bytes rather than its name.
    function sniffType(bytes) {
        const starts = (...magic) => magic.every((b, i) => bytes[i] === b);
        if (starts(0x89, 0x50, 0x4e, 0x47)) return 'image/png';
        if (starts(0xff, 0xd8, 0xff)) return 'image/jpeg';
        if (starts(0x42, 0x4d)) return 'image/bmp';
        if (starts(0x47, 0x49, 0x46, 0x38)) return 'image/gif';
        if (starts(0x52, 0x49, 0x46, 0x46) &&
            String.fromCharCode(...bytes.subarray(8, 12)) === 'WEBP') {
            return 'image/webp';
        }
        if (starts(0x00, 0x00, 0x01, 0x00)) return 'image/x-icon';
        return null;
    }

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
                const width = image.displayWidth;
                const height = image.displayHeight;
                const rgba = new Uint8Array(width * height * 4);
                const format = image.format;
                if (['RGBA', 'RGBX', 'BGRA', 'BGRX'].includes(format)) {
                    await image.copyTo(rgba, {layout: [{offset: 0, stride: width * 4}]});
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
                } else {
                    // A YUV frame (JPEG): the browser converts it, as it would to draw it.
                    await image.copyTo(
                        rgba, {format: 'RGBA', layout: [{offset: 0, stride: width * 4}]});
                }
                return {width, height, rgba};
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
        const canvas = document.createElement('canvas');
        canvas.width = bitmap.width;
        canvas.height = bitmap.height;
        const context = canvas.getContext('2d');
        context.drawImage(bitmap, 0, 0);
        bitmap.close();
        const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
        return {width: canvas.width, height: canvas.height, rgba: new Uint8Array(data.buffer)};
    }

    // Resolves to {width, height, rgba}; rejects with UndecodablePicture for anything the
    // browser cannot read.
    async function decodePicture(bytes) {
        try {
            const netpbm = decodeNetpbm(bytes);
            if (netpbm) return netpbm;
            const type = sniffType(bytes);
            if (type && 'ImageDecoder' in globalThis &&
                (await ImageDecoder.isTypeSupported(type))) {
                try {
                    return await decodeWithImageDecoder(bytes, type);
                } catch (error) {
                    // Some browsers cannot hand out every frame format; the canvas decides.
                }
            }
            return await decodeWithCanvas(bytes);
        } catch (error) {
            throw error instanceof UndecodablePicture ? error :
                                                        new UndecodablePicture(String(error));
        }
    }

    return {decodePicture, UndecodablePicture};
})();
