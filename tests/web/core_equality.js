'use strict';
// The WebAssembly core against the native one: random pictures (any size, random
// transparency), random field texts and random command sequences run through both, the
// native side by the command-line twin, then every pane's words and every coefficient
// plane compared bit for bit.
//
//   node core_equality.js MODULE_JS TWIN WORK_DIR [CASES]
//
// The seed is printed; WAVEBENCH_SEED=N replays a run.

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const {execFileSync} = require('child_process');

const [modulePath, twin, workDir, casesText] = process.argv.slice(2);
if (!workDir) {
    console.error('usage: node core_equality.js MODULE_JS TWIN WORK_DIR [CASES]');
    process.exit(2);
}
const caseCount = Number(casesText || 24);
if (!fs.existsSync(twin)) {
    console.log(
        `${twin}: the twin is not built (cmake --preset default && ` +
        'cmake --build --preset default); skipped');
    process.exit(77);
}

// xorshift32: small, and the same sequence on every machine.
let state = Number(process.env.WAVEBENCH_SEED || (Date.now() % 0xffffffff)) >>> 0 || 1;
console.log(`seed ${state} (replay with WAVEBENCH_SEED=${state})`);
function random() {
    state ^= state << 13;
    state >>>= 0;
    state ^= state >>> 17;
    state ^= state << 5;
    state >>>= 0;
    return state;
}
const below = (n) => random() % n;
const pick = (list) => list[below(list.length)];

// 8-bit RGBA PNG, unfiltered rows: lossless, so the twin's Qt decoder sees these bytes.
function pngFile(width, height, rgba) {
    const crcTable = Array.from({length: 256}, (_, n) => {
        let c = n;
        for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
        return c >>> 0;
    });
    const crc = (bytes) => {
        let c = 0xffffffff;
        for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
        return (c ^ 0xffffffff) >>> 0;
    };
    const chunk = (type, data) => {
        const out = Buffer.alloc(12 + data.length);
        out.writeUInt32BE(data.length, 0);
        out.write(type, 4, 'latin1');
        data.copy(out, 8);
        out.writeUInt32BE(crc(out.subarray(4, 8 + data.length)), 8 + data.length);
        return out;
    };
    const header = Buffer.alloc(13);
    header.writeUInt32BE(width, 0);
    header.writeUInt32BE(height, 4);
    header[8] = 8;  // bits per sample
    header[9] = 6;  // RGBA
    const rows = Buffer.alloc(height * (1 + 4 * width));
    for (let y = 0; y < height; ++y) {
        Buffer.from(rgba.buffer, rgba.byteOffset + y * 4 * width, 4 * width)
            .copy(rows, y * (1 + 4 * width) + 1);
    }
    return Buffer.concat([
        Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', header),
        chunk('IDAT', zlib.deflateSync(rows)), chunk('IEND', Buffer.alloc(0))
    ]);
}

function randomPicture() {
    const width = 1 + below(170);
    const height = 1 + below(170);
    const rgba = new Uint8Array(width * height * 4);
    // Smooth areas with noise, so that thresholds keep some details and drop others.
    const kind = below(3);
    for (let i = 0; i < width * height; ++i) {
        const x = i % width;
        const y = Math.floor(i / width);
        for (let c = 0; c < 3; ++c) {
            rgba[4 * i + c] = kind === 0 ?
                below(256) :
                (x * (c + 1) + y * (3 - c) + below(kind === 1 ? 4 : 40)) & 0xff;
        }
        rgba[4 * i + 3] = pick([255, 255, 255, 0, below(256)]);
    }
    return {width, height, rgba};
}

const kFields = ['PogrCr', 'CountCr', 'PogrY', 'CountY', 'PogrCb', 'CountCb'];
const kTexts = [
    '0',   '1',  '2.5', '3.5', '-4', '9',      '0.4', '1e3', '12abc', '',  ' 7',
    '\t2', '+6', '.5',  '2,5', '-',  '100000', '7.5', '0.5', '-0.5',  '40'
];
const kCommands = ['split', 'ycbcr', 'transform', 'restore', 'clear'];

// The whole cycle with some fields changed, or a random walk of steps.
function randomSteps() {
    const steps = ['load'];
    const setField = () =>
        steps.push(`${pick(kFields)}=${below(2) ? pick(kTexts) : String(below(64))}`);
    if (below(2)) {
        for (let i = below(4); i > 0; --i) setField();
        steps.push('split', 'ycbcr', 'transform', 'restore');
    } else {
        for (let i = 3 + below(8); i > 0; --i) {
            if (below(3) === 0)
                setField();
            else
                steps.push(below(6) === 0 ? 'load' : pick(kCommands));
        }
    }
    return steps;
}

function readNpy(file) {
    const bytes = fs.readFileSync(file);
    const headerLength = bytes.readUInt16LE(8);
    return bytes.subarray(10 + headerLength);
}

function sameBytes(a, b) {
    return a.length === b.length && Buffer.compare(Buffer.from(a), Buffer.from(b)) === 0;
}

async function main() {
    const createWavebench = require(path.resolve(modulePath));
    // The wasm bytes handed over directly: node's fetch takes no file paths.
    const wasmBinary = fs.readFileSync(path.resolve(modulePath).replace(/\.js$/, '.wasm'));
    const core = await createWavebench({wasmBinary});
    const encoder = new TextEncoder();
    const paneNames = Array.from(
        {length: core._wb_pane_count()}, (_, i) => core.UTF8ToString(core._wb_pane_name(i)));
    const fieldIndex = Object.fromEntries(Array.from(
        {length: core._wb_field_count()},
        (_, i) => [core.UTF8ToString(core._wb_field_name(i)), i]));
    fs.mkdirSync(workDir, {recursive: true});

    let failures = 0;
    for (let n = 0; n < caseCount; ++n) {
        const picture = randomPicture();
        const steps = randomSteps();
        const pictureFile = path.join(workDir, `case${n}.png`);
        const outDir = path.join(workDir, `case${n}`);
        fs.writeFileSync(pictureFile, pngFile(picture.width, picture.height, picture.rgba));
        execFileSync(
            twin, [pictureFile, ...steps, '--out', outDir],
            {stdio: ['ignore', 'ignore', 'inherit']});

        core._wb_reset();
        for (const step of steps) {
            if (step === 'load') {
                const at = core._malloc(picture.rgba.length);
                core.HEAPU8.set(picture.rgba, at);
                core._wb_show_rgba(at, picture.width, picture.height);
                core._free(at);
            } else if (step.includes('=')) {
                const [field, text] =
                    [step.slice(0, step.indexOf('=')), step.slice(step.indexOf('=') + 1)];
                const bytes = encoder.encode(text);
                const at = core._malloc(bytes.length + 1);
                core.HEAPU8.set(bytes, at);
                core._wb_set_field_text(fieldIndex[field], at, bytes.length);
                core._free(at);
            } else {
                const name = encoder.encode(step + '\0');
                const at = core._malloc(name.length);
                core.HEAPU8.set(name, at);
                if (core._wb_run(at) !== 0) throw new Error(`the module does not know ${step}`);
                core._free(at);
            }
        }

        const differing = [];
        paneNames.forEach((name, pane) => {
            const count = core._wb_pane_width(pane) * core._wb_pane_height(pane);
            const at = core._wb_pane_words(pane);
            if (!sameBytes(
                    core.HEAPU8.subarray(at, at + 4 * count),
                    readNpy(path.join(outDir, `${name}.npy`)))) {
                differing.push(name);
            }
        });
        ['Cr', 'Y', 'Cb'].forEach((channel, c) => {
            const side = core._wb_wave_side();
            const at = core._wb_wave(c);
            if (!sameBytes(
                    core.HEAPU8.subarray(at, at + 4 * side * side),
                    readNpy(path.join(outDir, `Wave${channel}.npy`)))) {
                differing.push(`Wave${channel}`);
            }
        });
        const label = `case ${n}: ${picture.width} x ${picture.height}, ${steps.join(' ')}`;
        if (differing.length) {
            ++failures;
            console.log(`FAIL ${label}: ${differing.join(', ')} differ`);
        } else {
            console.log(`ok   ${label}`);
        }
    }
    if (failures) {
        console.log(`${failures} of ${caseCount} cases differ`);
        process.exit(1);
    }
    console.log(`all ${caseCount} cases equal`);
}

main().catch((error) => {
    console.error(error);
    process.exit(1);
});
