'use strict';

// The page's front end: it decodes pictures, keeps the fields and canvases in step with the
// core's workbench and runs the core's commands; every pixel and figure comes from the core.

// kForm1 (index.html) is generated from the window's layout table: kForm1.buttons holds
// each button's command as the twin names it ('load' for the chosen file) and whether it
// reads the settings fields; kForm1.viewCaptions the coefficient views in the order of the
// window's right-click menu, the index being the core's view number.

const kMessages = {
    undecodable: (name) =>
        `Не удалось показать файл «${name}»: это не изображение, или файл повреждён. ` +
        'Окна не изменились.',
    unreadable: (name) => `Не удалось прочитать файл «${name}». Окна не изменились.`,
};

class WebWorkbench {
    constructor(core) {
        this.core = core;
        this.paneIds = [];
        for (let i = 0; i < core._wb_pane_count(); ++i)
            this.paneIds.push(core.UTF8ToString(core._wb_pane_name(i)));
        this.fieldIds = [];
        for (let i = 0; i < core._wb_field_count(); ++i)
            this.fieldIds.push(core.UTF8ToString(core._wb_field_name(i)));
        this.encoder = new TextEncoder();
    }

    paneIndex(name) { return this.paneIds.indexOf(name); }

    paneSize(pane) {
        return {width: this.core._wb_pane_width(pane), height: this.core._wb_pane_height(pane)};
    }

    // What the pane shows, RGBA bytes by the core's display rule (a copy).
    paneRgba(pane) {
        const {width, height} = this.paneSize(pane);
        const at = this.core._wb_pane_rgba(pane);
        return this.core.HEAPU8.slice(at, at + width * height * 4);
    }

    // A coefficient pane drawn in one of kForm1.viewCaptions's views by the core (a copy).
    viewRgba(pane, view) {
        const {width, height} = this.paneSize(pane);
        const at = this.core._wb_view_rgba(pane, view);
        return this.core.HEAPU8.slice(at, at + width * height * 4);
    }

    isCoefficientPane(pane) { return this.core._wb_coefficient_channel(pane) >= 0; }

    paneWords(pane) {
        const {width, height} = this.paneSize(pane);
        const at = this.core._wb_pane_words(pane) >> 2;
        return this.core.HEAP32.slice(at, at + width * height);
    }

    wave(channel) {
        const side = this.core._wb_wave_side();
        const at = this.core._wb_wave(channel) >> 2;
        return this.core.HEAPF32.slice(at, at + side * side);
    }

    fieldText(field) { return this.core.UTF8ToString(this.core._wb_field_text(field)); }

    // Calls use(at) with the bytes copied into the module's memory at `at`.
    withBytes(bytes, use) {
        const at = this.core._malloc(bytes.length + 1);
        try {
            this.core.HEAPU8.set(bytes, at);
            return use(at);
        } finally {
            this.core._free(at);
        }
    }

    setFieldText(field, text) {
        const bytes = this.encoder.encode(text);
        this.withBytes(bytes, (at) => this.core._wb_set_field_text(field, at, bytes.length));
    }

    run(command) {
        const ran =
            this.withBytes(this.encoder.encode(command + '\0'), (at) => this.core._wb_run(at));
        if (ran !== 0) throw new Error(`unknown command ${command}`);
    }

    showRgba(picture) {
        this.withBytes(
            picture.rgba, (at) => this.core._wb_show_rgba(at, picture.width, picture.height));
    }

    keep() { this.core._wb_keep(); }

    backToKept() { return this.core._wb_back_to_kept() === 0; }

    // The figures table: each figure's name (the twin's CSV column), the line it is shown in
    // and its part of that line (empty for the line's headline), and each line's title.
    figureTable() {
        const core = this.core;
        const figures = [];
        for (let i = 0; i < core._wb_figure_count(); ++i) {
            figures.push({
                name: core.UTF8ToString(core._wb_figure_name(i)),
                line: core._wb_figure_line(i),
                label: core.UTF8ToString(core._wb_figure_label(i)),
            });
        }
        const lines = [...new Set(figures.map((figure) => figure.line))].map((line) => ({
            line,
            title: core.UTF8ToString(core._wb_figure_line_title(line)),
        }));
        return {figures, lines};
    }

    // The figures as the workbench stands: value (NaN where the state has none), the text the
    // window shows, and why one is missing.
    figures() {
        const core = this.core;
        core._wb_figures();
        const figures = [];
        for (let i = 0; i < core._wb_figure_count(); ++i) {
            figures.push({
                value: core._wb_figure_value(i),
                shown: core.UTF8ToString(core._wb_figure_shown(i)),
                gap: core.UTF8ToString(core._wb_figure_gap(i)),
            });
        }
        return figures;
    }

    inspect(pane, x, y) {
        const at = this.core._wb_inspect(pane, x, y) >> 3;
        const [word, red, green, blue, hasCoefficient, coefficient] =
            this.core.HEAPF64.slice(at, at + 6);
        const more = this.core.UTF8ToString(this.core._wb_inspect_text(pane, x, y));
        return {word, red, green, blue, coefficient: hasCoefficient ? coefficient : null, more};
    }
}

// The page around one workbench.
class Page {
    constructor(bench) {
        this.bench = bench;
        this.chosenFile = null;
        this.transformed = false;
        this.command1 = document.getElementById(
            kForm1.buttons.find((entry) => entry.command === 'load').button);
        this.message = document.getElementById('Message');
        this.canvases = bench.paneIds.map((id) => document.getElementById(id));
        this.fields = bench.fieldIds.map((id) => document.getElementById(id));
        this.live = document.getElementById('Live');
        this.inspector = document.getElementById('Inspector');
        this.viewMenu = document.getElementById('ViewMenu');
        // The view each pane is drawn in: the colour words until chosen otherwise.
        this.views = this.canvases.map(() => 0);
        this.makeFiguresTable();
        this.connect();
        this.command1.disabled = true;
        this.showPanes();
        document.body.dataset.ready = 'true';
    }

    connect() {
        document.getElementById('File1').addEventListener('change', (event) => {
            if (event.target.files[0]) this.choose(event.target.files[0]);
        });
        this.command1.addEventListener('click', () => {
            if (this.chosenFile) this.loadFile(this.chosenFile);
        });
        for (const entry of kForm1.buttons) {
            if (entry.command === 'load') continue;
            document.getElementById(entry.button).addEventListener('click', () => {
                if (entry.command === 'transform') this.bench.keep();
                if (entry.readsSettings) {
                    this.runCodec([entry.command]);
                } else {
                    this.runOnPanes(entry.command);
                }
            });
        }
        for (const field of this.fields) {
            field.addEventListener('input', () => {
                // As if the fields had held these texts when the transform button was pressed.
                if (this.live.checked && this.transformed && this.bench.backToKept()) {
                    this.runCodec(['transform', 'restore']);
                }
            });
        }
        const source = this.canvases[this.bench.paneIndex('Picture1')].parentElement;
        source.addEventListener('dragover', (event) => {
            event.preventDefault();
            source.classList.add('drop-target');
        });
        source.addEventListener('dragleave', () => source.classList.remove('drop-target'));
        source.addEventListener('drop', (event) => {
            event.preventDefault();
            source.classList.remove('drop-target');
            // Dropping a file picks it and presses the load button.
            const file = event.dataTransfer.files[0];
            if (file) {
                this.choose(file);
                this.loadFile(file);
            }
        });
        this.canvases.forEach((canvas, pane) => {
            canvas.addEventListener('mousemove', (event) => this.inspect(pane, event));
            if (!this.bench.isCoefficientPane(pane)) return;
            canvas.addEventListener('contextmenu', (event) => {
                event.preventDefault();
                this.openViewMenu(pane, event.clientX, event.clientY);
            });
        });
        kForm1.viewCaptions.forEach((caption, view) => {
            const item = document.createElement('button');
            item.type = 'button';
            item.textContent = caption;
            item.dataset.view = String(view);
            item.addEventListener('click', () => this.chooseView(view));
            this.viewMenu.appendChild(item);
        });
        document.addEventListener('mousedown', (event) => {
            if (!this.viewMenu.contains(event.target)) this.viewMenu.hidden = true;
        });
    }

    openViewMenu(pane, x, y) {
        this.menuPane = pane;
        for (const item of this.viewMenu.children)
            item.classList.toggle('chosen', Number(item.dataset.view) === this.views[pane]);
        this.viewMenu.style.left = `${x}px`;
        this.viewMenu.style.top = `${y}px`;
        this.viewMenu.hidden = false;
    }

    // The choice changes only the drawing, now and after every later command.
    chooseView(view) {
        this.viewMenu.hidden = true;
        this.views[this.menuPane] = view;
        this.showPanes();
    }

    choose(file) {
        this.chosenFile = file;
        document.getElementById('File1Name').textContent = file.name;
        this.command1.disabled = false;
        this.command1.textContent = kForm1.loadCaptionPrefix + file.name;
    }

    // Decodes and shows a picture; a file that cannot be shown leaves every pane as it was.
    async loadFile(file) {
        this.message.hidden = true;
        let bytes;
        try {
            bytes = new Uint8Array(await file.arrayBuffer());
        } catch (error) {
            this.tell(kMessages.unreadable(file.name));
            return;
        }
        let picture;
        try {
            picture = await PictureDecoding.decodePicture(bytes);
        } catch (error) {
            this.tell(kMessages.undecodable(file.name));
            return;
        }
        this.bench.showRgba(picture);
        this.transformed = false;
        this.showPanes();
        this.showFigures(null);
        document.body.dataset.loads = String(Number(document.body.dataset.loads || 0) + 1);
    }

    tell(text) {
        this.message.textContent = text;
        this.message.hidden = false;
        document.body.dataset.failures = String(Number(document.body.dataset.failures || 0) + 1);
    }

    runOnPanes(command) {
        this.bench.run(command);
        this.showPanes();
        if (command === 'clear') {
            this.transformed = false;
            this.showFigures(null);
        }
    }

    // The fields are read only when a command needs them, and a corrected level count shows
    // in its field at once; untouched fields keep their cursor.
    runCodec(commands) {
        this.fields.forEach((field, i) => this.bench.setFieldText(i, field.value));
        for (const command of commands) this.bench.run(command);
        this.fields.forEach((field, i) => {
            const corrected = this.bench.fieldText(i);
            if (field.value !== corrected) field.value = corrected;
        });
        if (commands.includes('transform')) this.transformed = true;
        this.showPanes();
        this.showFigures(commands);
    }

    showPanes() {
        this.canvases.forEach((canvas, pane) => {
            const {width, height} = this.bench.paneSize(pane);
            const image = new ImageData(
                new Uint8ClampedArray(this.bench.viewRgba(pane, this.views[pane]).buffer), width,
                height);
            canvas.getContext('2d').putImageData(image, 0, 0);
        });
    }

    // One row a line of the figures table: its title, then each figure's cell, the headline
    // first, each cell's id the figure's name and its part of the line its data-label (the
    // style sheet shows it before the value); the last cell says why a headline is missing.
    makeFiguresTable() {
        const table = document.getElementById('Figures');
        const {figures, lines} = this.bench.figureTable();
        this.figureCells = [];
        this.figureNotes = new Map();
        for (const {line, title} of lines) {
            const row = table.insertRow();
            const heading = document.createElement('th');
            heading.textContent = title;
            row.append(heading);
            const ofLine = figures.map((figure, i) => ({...figure, i}))
                .filter((figure) => figure.line === line)
                .sort((a, b) => (a.label === '') === (b.label === '') ? 0 : a.label === '' ? -1 : 1);
            for (const figure of ofLine) {
                const cell = row.insertCell();
                cell.id = figure.name;
                cell.dataset.label = figure.label;
                cell.textContent = '—';
                this.figureCells[figure.i] = cell;
                if (figure.label === '') this.figureNotes.set(figure.i, null);
            }
            const note = row.insertCell();
            note.className = 'figure-note';
            for (const [i, value] of this.figureNotes) {
                if (value === null) this.figureNotes.set(i, note);
            }
        }
    }

    // The figures of the latest transform and restore, as the core words them; a load or a
    // clear empties them.
    showFigures(commands) {
        const figures = commands === null ? null : this.bench.figures();
        this.figureCells.forEach((cell, i) => {
            cell.textContent = figures === null ? '—' : figures[i].shown;
        });
        for (const [i, note] of this.figureNotes) {
            note.textContent = figures === null || !figures[i].gap ? '' : figures[i].gap;
        }
    }

    inspect(pane, event) {
        const canvas = this.canvases[pane];
        const box = canvas.getBoundingClientRect();
        const x = Math.floor(((event.clientX - box.left) * canvas.width) / box.width);
        const y = Math.floor(((event.clientY - box.top) * canvas.height) / box.height);
        const {width, height} = this.bench.paneSize(pane);
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        const seen = this.bench.inspect(pane, x, y);
        const hex = (seen.word >>> 0).toString(16).toUpperCase().padStart(8, '0');
        let text = `${this.bench.paneIds[pane]} (${x}, ${y}): слово 0x${hex} (${seen.word}), ` +
            `уровни R ${seen.red}, G ${seen.green}, B ${seen.blue}`;
        if (seen.more) text += `; ${seen.more}`;
        this.inspector.textContent = text;
    }
}

createWavebench().then((core) => {
    window.wavebenchPage = new Page(new WebWorkbench(core));
});
