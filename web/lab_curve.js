'use strict';

// The codec lab's rate–distortion curve beside our cycle's for the picture shown: a closed
// section under the figures, worked out by the module (wb_lab_curve) only while it is open,
// and drawn as a small SVG plot with the points in a table. The points are also kept,
// exact, in the section's data-points (JSON), which the page's test compares with the
// native lab's.
class LabCurve {
    constructor(page) {
        this.page = page;
        this.core = page.bench.core;
        this.section = document.createElement('details');
        this.section.id = 'LabCurve';
        this.section.className = 'lab-curve';
        this.title = document.createElement('summary');
        this.title.id = 'LabCurveTitle';
        this.note = document.createElement('p');
        this.note.id = 'LabCurveNote';
        this.plot = document.createElementNS(LabCurve.svg, 'svg');
        this.plot.id = 'LabCurvePlot';
        this.plot.setAttribute('viewBox', `0 0 ${LabCurve.width} ${LabCurve.height}`);
        this.plot.setAttribute('width', LabCurve.width);
        this.plot.setAttribute('height', LabCurve.height);
        this.plot.setAttribute('role', 'img');
        this.table = document.createElement('table');
        this.table.id = 'LabCurveTable';
        this.table.className = 'figures';
        this.section.append(this.title, this.note, this.plot, this.table);
        document.getElementById('Extras').append(this.section);
        this.section.addEventListener('toggle', () => this.refresh());
        this.refresh();
    }

    // Words again, and, while open, the curve for the workbench as it stands.
    refresh() {
        const words = this.page.words.labCurve;
        this.title.textContent = words.title;
        this.plot.setAttribute('aria-label', words.plotName);
        if (!this.section.open) return;
        const points = this.points();
        this.section.dataset.points = JSON.stringify(points);
        const options = this.core.UTF8ToString(this.core._wb_lab_options());
        this.note.textContent = points.lab.length ? words.note(options) : words.noPicture;
        this.plot.hidden = this.table.hidden = !points.lab.length;
        this.draw(points, words);
        this.fillTable(points, words);
    }

    // {lab, cycle}: each a list of [setting, bits per pixel, PSNR] from the module.
    points() {
        const at = this.core._wb_lab_curve() / 8;
        const heap = this.core.HEAPF64;
        const labCount = heap[at];
        const cycleCount = heap[at + 1];
        const read = (first, count) => Array.from({length: count}, (_, i) =>
            Array.from(heap.subarray(first + 3 * i, first + 3 * i + 3)));
        return {lab: read(at + 2, labCount), cycle: read(at + 2 + 3 * labCount, cycleCount)};
    }

    draw(points, words) {
        const {width, height, svg} = LabCurve;
        const left = 44, right = 10, top = 10, bottom = 34;
        const all = [...points.lab, ...points.cycle].filter(([, bits, psnr]) =>
            Number.isFinite(bits) && Number.isFinite(psnr));
        this.plot.replaceChildren();
        if (!all.length) return;
        const highestBits = Math.max(...all.map(([, bits]) => bits));
        const lowestPsnr = Math.floor(Math.min(...all.map(([, , psnr]) => psnr)) / 5) * 5;
        const highestPsnr = Math.ceil(Math.max(...all.map(([, , psnr]) => psnr)) / 5) * 5;
        const bitsSpan = Math.ceil(highestBits) || 1;
        const psnrSpan = highestPsnr - lowestPsnr || 5;
        const x = (bits) => left + ((width - left - right) * bits) / bitsSpan;
        const y = (psnr) => height - bottom - ((height - top - bottom) * (psnr - lowestPsnr)) /
            psnrSpan;
        const add = (name, attributes, text) => {
            const element = document.createElementNS(svg, name);
            for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, value);
            if (text !== undefined) element.textContent = text;
            this.plot.append(element);
            return element;
        };
        add('rect', {x: left, y: top, width: width - left - right, height: height - top - bottom,
                     fill: 'none', stroke: '#999'});
        for (let bits = 0; bits <= bitsSpan; ++bits) {
            add('text', {x: x(bits), y: height - bottom + 14, 'font-size': 10,
                         'text-anchor': 'middle'}, String(bits));
        }
        for (let psnr = lowestPsnr; psnr <= highestPsnr; psnr += 5) {
            add('text', {x: left - 4, y: y(psnr) + 3, 'font-size': 10, 'text-anchor': 'end'},
                String(psnr));
        }
        add('text', {x: (left + width - right) / 2, y: height - 4, 'font-size': 10,
                     'text-anchor': 'middle'}, words.axisBits);
        add('text', {x: 10, y: top + (height - top - bottom) / 2, 'font-size': 10,
                     'text-anchor': 'middle',
                     transform: `rotate(-90 10 ${top + (height - top - bottom) / 2})`},
            words.axisPsnr);
        const curves = [[points.lab, '#c0392b', words.lab], [points.cycle, '#2c3e80', words.cycle]];
        curves.forEach(([curve, colour, name], i) => {
            const shown = curve.filter(([, bits, psnr]) =>
                Number.isFinite(bits) && Number.isFinite(psnr));
            const sorted = [...shown].sort((a, b) => a[1] - b[1]);
            add('polyline', {points: sorted.map(([, b, p]) => `${x(b)},${y(p)}`).join(' '),
                             fill: 'none', stroke: colour, 'stroke-width': 1.5});
            for (const [, bits, psnr] of shown) {
                add('circle', {cx: x(bits), cy: y(psnr), r: 2.5, fill: colour});
            }
            add('text', {x: width - right - 4, y: height - bottom - 8 - 14 * i, 'font-size': 11,
                         'text-anchor': 'end', fill: colour}, name);
        });
    }

    fillTable(points, words) {
        const format = (value, digits) => Number.isFinite(value) ? value.toFixed(digits) : '∞';
        const header = document.createElement('tr');
        for (const text of words.headers) {
            const cell = document.createElement('th');
            cell.textContent = text;
            header.append(cell);
        }
        const rows = [header];
        const addRows = (curve, name, setting) => {
            for (const [value, bits, psnr] of curve) {
                const row = document.createElement('tr');
                for (const text of [name, setting(value), format(bits, 3), format(psnr, 2)]) {
                    const cell = document.createElement('td');
                    cell.textContent = text;
                    row.append(cell);
                }
                rows.push(row);
            }
        };
        addRows(points.lab, words.lab, words.labSetting);
        addRows(points.cycle, words.cycle, words.cycleSetting);
        this.table.replaceChildren(...rows);
    }
}

LabCurve.svg = 'http://www.w3.org/2000/svg';
LabCurve.width = 360;
LabCurve.height = 240;
