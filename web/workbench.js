'use strict';

// The page's front end: it decodes pictures, keeps the fields and canvases in step with the
// core's workbench and runs the core's commands; every pixel and figure comes from the core.

// kForm1 (form1.js) is generated from the window's layout table: kForm1.buttons holds
// each button's command as the twin names it ('load' for the chosen file) and whether it
// reads the settings fields; kForm1.viewCaptions the coefficient views in the order of the
// window's right-click menu, the index being the core's view number; kForm1.settingsFields
// each settings field's channel and setting (threshold or levelCount).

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
        // Each command's name in the module's memory, written at its first run and kept
        // (an unknown one is not), so that a run copies nothing.
        this.commandNames = new Map();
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

    // A coefficient pane drawn in one of kForm1.viewCaptions's views by the core (the
    // words' view for any other pane), drawn into a canvas straight from the module's
    // memory, which putImageData copies out at once.
    drawView(pane, view, context) {
        const {width, height} = this.paneSize(pane);
        const at = this.core._wb_view_rgba(pane, view);
        const bytes = new Uint8ClampedArray(this.core.HEAPU8.buffer, at, width * height * 4);
        context.putImageData(new ImageData(bytes, width, height), 0, 0);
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
        let at = this.commandNames.get(command);
        if (at === undefined) {
            const bytes = this.encoder.encode(command + '\0');
            at = this.core._malloc(bytes.length);
            this.core.HEAPU8.set(bytes, at);
        }
        if (this.core._wb_run(at) !== 0) {
            if (!this.commandNames.has(command)) this.core._free(at);
            throw new Error(`unknown command ${command}`);
        }
        this.commandNames.set(command, at);
    }

    showRgba(picture) {
        this.withBytes(
            picture.rgba, (at) => this.core._wb_show_rgba(at, picture.width, picture.height));
    }

    setLanguage(language) { this.core._wb_set_language(language === 'en' ? 1 : 0); }

    // Whether the last transform read channels a restore had rebuilt (the core's record).
    lastInputRebuilt() { return this.core._wb_last_input_rebuilt() === 1; }

    // Live mode's rule, the window's (the core's LiveChannels): whether a YCbCr press made
    // channels to rebuild from; a rebuild from them with the fields as set (false if there
    // were none); and whether a field's text reads as a number yet.
    liveReady() { return this.core._wb_live_ready() === 1; }
    liveRebuild() { return this.core._wb_live_rebuild() === 0; }
    readsAsNumber(text) {
        const bytes = this.encoder.encode(text);
        return this.withBytes(bytes, (at) => this.core._wb_reads_as_number(at, bytes.length)) === 1;
    }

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
        const lines = [...new Set(figures.map((figure) => figure.line))].map(
            (line) => ({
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

// The module and samples inlined in the page in one file (make_page.py --single), which
// has no folder to fetch them from.
const kInlined = typeof kEmbedded === 'object' ? kEmbedded : null;

const kLivePauseMs = 700;

// The language the page opens in: ?lang=en or ?lang=ru, else Russian as the window.
function chosenLanguage(params) { return params.get('lang') === 'en' ? 'en' : 'ru'; }

function bytesOfBase64(text) { return Uint8Array.from(atob(text), (c) => c.charCodeAt(0)); }

// The page around one workbench.
class Page {
    constructor(bench, params) {
        this.bench = bench;
        this.language = chosenLanguage(params);
        // The file or sample chosen ({name, sample, read}) and the one shown in Picture1.
        this.chosen = null;
        this.shown = null;
        this.lastFigures = null;
        this.ran = [];
        this.lastMessage = null;
        this.command1 = document.getElementById(
            kForm1.buttons.find((entry) => entry.command === 'load').button);
        this.message = document.getElementById('Message');
        this.canvases = bench.paneIds.map((id) => document.getElementById(id));
        this.fields = bench.fieldIds.map((id) => document.getElementById(id));
        this.live = document.getElementById('Live');
        this.inspector = document.getElementById('Inspector');
        this.viewMenu = document.getElementById('ViewMenu');
        this.sample = document.getElementById('Sample');
        // The view each pane is drawn in: the colour words until chosen otherwise; and the
        // pixel the keyboard inspects in each pane.
        this.views = this.canvases.map(() => 0);
        this.cursors = this.canvases.map(() => ({x: 0, y: 0}));
        this.makeSampleList();
        this.connect();
        this.command1.disabled = true;
        this.setLanguage(this.language);
        this.showPanes();
    }

    get words() { return kStrings[this.language]; }

    // Every text of the page in one language: the window's Russian captions from its
    // layout table, or the English ones of the page's table.
    setLanguage(language) {
        this.language = language;
        const words = this.words;
        document.documentElement.lang = language;
        document.title = words.title;
        document.getElementById('Heading').textContent = words.heading;
        const toggle = document.getElementById('Language');
        toggle.textContent = words.languageSwitch;
        toggle.lang = language === 'en' ? 'ru' : 'en';
        toggle.setAttribute('aria-label', words.languageSwitchName);
        for (const [name, caption] of Object.entries(kForm1.captions)) {
            document.getElementById(name).textContent =
                language === 'en' ? words.controls[name] ?? caption : caption;
        }
        this.showChosen();
        document.getElementById('File1').setAttribute('aria-label', words.fileInputName);
        this.bench.fieldIds.forEach((id, i) => {
            const {channel, setting} = kForm1.settingsFields.find((field) => field.name === id);
            this.fields[i].setAttribute('aria-label', `${words.fields[setting]} ${channel}`);
        });
        for (const id of this.bench.paneIds) {
            document.getElementById(`${id}Caption`).textContent = words.panes[id];
        }
        document.getElementById('SampleLabel').textContent = words.sampleLabel;
        this.sample.options[0].textContent = words.sampleNone;
        document.getElementById('LiveText').textContent = words.live;
        document.getElementById('LiveNote').textContent = words.liveNote;
        document.getElementById('Rebuilt').textContent = words.rebuilt;
        document.getElementById('Link').textContent = words.link;
        document.getElementById('LinkText').setAttribute('aria-label', words.linkName);
        document.getElementById('LinkNote').textContent = '';
        document.getElementById('ExplanationTitle').textContent = words.explanationTitle;
        const steps = document.getElementById('Steps');
        steps.replaceChildren();
        for (const [step, explanation] of words.steps) {
            const term = document.createElement('dt');
            term.textContent = step;
            const detail = document.createElement('dd');
            detail.textContent = explanation;
            steps.append(term, detail);
        }
        document.getElementById('ExplanationMore').textContent = words.explanationMore;
        document.getElementById('Figures').setAttribute('aria-label', words.figuresName);
        const captions = words.viewCaptions ?? kForm1.viewCaptions;
        [...this.viewMenu.children].forEach((item, view) => {
            item.textContent = captions[view];
        });
        this.inspector.textContent = words.inspectorHint;
        this.bench.setLanguage(language);
        this.makeFiguresTable();
        this.showFigures(this.lastFigures);
        this.showShown();
        if (this.lastMessage) this.message.textContent = this.lastMessage();
    }

    makeSampleList() {
        const none = document.createElement('option');
        none.value = '';
        this.sample.append(none);
        for (const name of kSamples) {
            const option = document.createElement('option');
            option.value = option.textContent = name;
            this.sample.append(option);
        }
    }

    connect() {
        document.getElementById('File1').addEventListener('change', (event) => {
            const file = event.target.files[0];
            if (file)
                this.choose(
                    {name: file.name, read: async () => new Uint8Array(await file.arrayBuffer())});
        });
        this.sample.addEventListener('change', () => {
            if (this.sample.value) this.choose(this.sampleChoice(this.sample.value));
        });
        document.getElementById('Language').addEventListener('click', () => {
            this.setLanguage(this.language === 'en' ? 'ru' : 'en');
        });
        document.getElementById('Link').addEventListener('click', () => this.giveLink());
        this.command1.addEventListener('click', () => {
            if (this.chosen) this.load(this.chosen);
        });
        for (const entry of kForm1.buttons) {
            if (entry.command === 'load') continue;
            document.getElementById(entry.button).addEventListener('click', () => {
                this.runButton(entry);
                this.showResult(entry);
            });
        }
        // Live mode takes a field's text once it is complete: after a pause in the typing,
        // or when the field is left or Enter pressed, never half-typed ("13" is not first 1).
        for (const field of this.fields) {
            field.addEventListener('input', () => {
                clearTimeout(this.liveTimer);
                this.liveTimer = setTimeout(() => this.applyLive(), kLivePauseMs);
            });
            field.addEventListener('change', () => this.applyLive());
        }
        this.live.addEventListener('change', () => {
            document.getElementById('LiveNote').hidden = !this.live.checked;
        });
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
                const choice = {
                    name: file.name,
                    read: async () => new Uint8Array(await file.arrayBuffer())
                };
                this.choose(choice);
                this.load(choice);
            }
        });
        this.canvases.forEach((canvas, pane) => {
            canvas.addEventListener('mousemove', (event) => this.inspectAtPointer(pane, event));
            canvas.addEventListener('focus', () => this.inspectAtCursor(pane));
            canvas.addEventListener('keydown', (event) => this.paneKey(pane, event));
            if (!this.bench.isCoefficientPane(pane)) return;
            canvas.addEventListener('contextmenu', (event) => {
                event.preventDefault();
                this.openViewMenu(pane, event.clientX, event.clientY);
            });
        });
        kForm1.viewCaptions.forEach((caption, view) => {
            const item = document.createElement('button');
            item.type = 'button';
            item.setAttribute('role', 'menuitemradio');
            item.textContent = caption;
            item.dataset.view = String(view);
            item.addEventListener('click', () => this.chooseView(view));
            this.viewMenu.appendChild(item);
        });
        // The menu by keyboard: the arrow keys move between the views, Enter chooses one,
        // Escape closes it; the focus goes back to the pane.
        this.viewMenu.addEventListener('keydown', (event) => {
            const items = [...this.viewMenu.children];
            const at = items.indexOf(document.activeElement);
            if (event.key === 'Escape') {
                this.closeViewMenu();
            } else if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
                event.preventDefault();
                const step = event.key === 'ArrowDown' ? 1 : items.length - 1;
                items[(at + step) % items.length].focus();
            }
        });
        document.addEventListener('mousedown', (event) => {
            if (!this.viewMenu.contains(event.target)) this.viewMenu.hidden = true;
        });
    }

    sampleChoice(name) {
        const read = async () => {
            if (kInlined) return bytesOfBase64(kInlined.samples[name]);
            const response = await fetch(`samples/${encodeURIComponent(name)}`);
            if (!response.ok) throw new Error(response.statusText);
            return new Uint8Array(await response.arrayBuffer());
        };
        return {name, sample: true, read};
    }

    runButton(entry) {
        if (entry.readsSettings) {
            this.runCodec([entry.command]);
        } else {
            this.runOnPanes(entry.command);
        }
        this.ran.push(entry.command);
    }

    // On a narrow screen a press may leave what it made off the screen: the button, the panes
    // it filled and, after a rebuild, the figures are scrolled into view, their top first if
    // they are taller than the screen.
    showResult(entry) {
        if (!matchMedia(kForm1.narrowLayout).matches) return;
        const shown = [entry.button, ...entry.panes].map((id) => document.getElementById(id));
        if (entry.command === 'restore') shown.push(document.getElementById('Figures'));
        const boxes = shown.map((element) => element.getBoundingClientRect());
        const margin = 8;
        const top = Math.min(...boxes.map((box) => box.top)) - margin;
        const bottom = Math.max(...boxes.map((box) => box.bottom)) + margin;
        const by = top < 0 ? top : Math.min(top, Math.max(bottom - innerHeight, 0));
        if (by !== 0) scrollBy(0, by);
    }

    // Transform and restore from the channels of the last YCbCr press, as the window does:
    // a threshold moved is that threshold on the source, however often the buttons ran
    // since. It waits until every field reads as a number.
    applyLive() {
        clearTimeout(this.liveTimer);
        const texts = this.fields.map((field) => field.value).join('|');
        if (!this.live.checked || !this.bench.liveReady() || texts === this.liveTexts) return;
        if (!this.fields.every((field) => this.bench.readsAsNumber(field.value))) return;
        this.fields.forEach((field, i) => this.bench.setFieldText(i, field.value));
        if (!this.bench.liveRebuild()) return;
        this.showCorrectedFields();
        document.getElementById('Rebuilt').hidden = true;
        this.showPanes();
        this.showFigures(['transform', 'restore']);
        this.liveTexts = this.fields.map((field) => field.value).join('|');
        document.body.dataset.liveApplied = this.liveTexts;
        document.body.dataset.liveRuns = String(Number(document.body.dataset.liveRuns || 0) + 1);
    }

    openViewMenu(pane, x, y) {
        this.menuPane = pane;
        for (const item of this.viewMenu.children) {
            const chosen = Number(item.dataset.view) === this.views[pane];
            item.classList.toggle('chosen', chosen);
            item.setAttribute('aria-checked', String(chosen));
        }
        this.viewMenu.hidden = false;
        // Within the screen, however near its edge the pane was pressed (on a phone, a pane
        // of the right column).
        const box = this.viewMenu.getBoundingClientRect();
        const {clientWidth, clientHeight} = document.documentElement;
        this.viewMenu.style.left = `${Math.max(0, Math.min(x, clientWidth - box.width))}px`;
        this.viewMenu.style.top = `${Math.max(0, Math.min(y, clientHeight - box.height))}px`;
    }

    closeViewMenu() {
        this.viewMenu.hidden = true;
        this.canvases[this.menuPane].focus();
    }

    // The choice changes only the drawing, now and after every later command.
    chooseView(view) {
        this.views[this.menuPane] = view;
        this.closeViewMenu();
        this.showPanes();
    }

    choose(choice) {
        this.chosen = choice;
        if (!choice.sample) this.sample.value = '';
        this.command1.disabled = false;
        this.showChosen();
    }

    showChosen() {
        const english = this.language === 'en';
        const name = this.chosen && !this.chosen.sample ? this.chosen.name : null;
        document.getElementById('File1Name').textContent =
            name ?? (english ? this.words.pickCaption : kForm1.pickCaption);
        const prefix = english ? this.words.loadCaptionPrefix : kForm1.loadCaptionPrefix;
        if (this.chosen) this.command1.textContent = prefix + this.chosen.name;
    }

    showShown() {
        const shown = this.shown;
        document.getElementById('Shown').textContent =
            shown ? this.words.shown(shown.name, shown.width, shown.height) : this.words.shownNone;
    }

    // Decodes and shows a picture; one that cannot be shown leaves every pane as it was and
    // says why.
    async load(choice) {
        this.hideMessage();
        let bytes;
        try {
            bytes = await choice.read();
        } catch (error) {
            this.tell(() => this.words.messages.unreadable(choice.name));
            return false;
        }
        let picture;
        try {
            picture = await PictureDecoding.decodePicture(bytes);
        } catch (error) {
            const refusal =
                error instanceof PictureDecoding.PictureRefused ? error : {reason: 'damaged'};
            this.tell(() => {
                const messages = this.words.messages;
                if (refusal.reason === 'empty') return messages.empty(choice.name);
                if (refusal.reason === 'notAPicture') return messages.notAPicture(choice.name);
                if (refusal.reason === 'notSupported')
                    return messages.notSupported(choice.name, refusal.kind);
                if (refusal.reason === 'tooLarge') {
                    return messages.tooLarge(
                        choice.name, refusal.width, refusal.height,
                        refusal.limit.toLocaleString(this.language));
                }
                return messages.damaged(choice.name);
            }, refusal.reason);
            return false;
        }
        this.bench.showRgba(picture);
        this.shown = {
            name: choice.name,
            sample: Boolean(choice.sample),
            width: picture.fullWidth,
            height: picture.fullHeight
        };
        this.showShown();
        this.liveTexts = null;
        this.ran = [];
        document.getElementById('Rebuilt').hidden = true;
        this.showPanes();
        this.showFigures(null);
        document.body.dataset.loads = String(Number(document.body.dataset.loads || 0) + 1);
        return true;
    }

    tell(words, reason = 'unreadable') {
        this.lastMessage = words;
        this.message.textContent = words();
        this.message.hidden = false;
        this.message.dataset.reason = reason;
        document.body.dataset.failures = String(Number(document.body.dataset.failures || 0) + 1);
    }

    hideMessage() {
        this.lastMessage = null;
        this.message.hidden = true;
    }

    // A command on the panes alone; after one (a YCbCr press above all) live mode rebuilds
    // at the next edit, whatever the fields held before.
    runOnPanes(command) {
        this.bench.run(command);
        this.liveTexts = null;
        this.showPanes();
        if (command === 'clear') {
            document.getElementById('Rebuilt').hidden = true;
            this.showFigures(null);
        }
    }

    // The fields are read only when a command needs them, and a corrected level count shows
    // in its field at once; untouched fields keep their cursor.
    runCodec(commands) {
        this.fields.forEach((field, i) => this.bench.setFieldText(i, field.value));
        for (const command of commands) this.bench.run(command);
        this.showCorrectedFields();
        if (commands.includes('transform')) {
            this.liveTexts = this.fields.map((field) => field.value).join('|');
            document.getElementById('Rebuilt').hidden = !this.bench.lastInputRebuilt();
        }
        this.showPanes();
        this.showFigures(commands);
    }

    showCorrectedFields() {
        this.fields.forEach((field, i) => {
            const corrected = this.bench.fieldText(i);
            if (field.value !== corrected) field.value = corrected;
        });
    }

    showPanes() {
        this.canvases.forEach((canvas, pane) => {
            this.bench.drawView(pane, this.views[pane], canvas.getContext('2d'));
        });
    }

    // One row a line of the figures table: its title, then each figure's cell, the headline
    // first, each cell's id the figure's name and its part of the line its data-label (the
    // style sheet shows it before the value); the last cell says why a headline is missing.
    makeFiguresTable() {
        const table = document.getElementById('Figures');
        table.replaceChildren();
        const {figures, lines} = this.bench.figureTable();
        this.figureCells = [];
        this.figureNotes = new Map();
        for (const {line, title} of lines) {
            const row = table.insertRow();
            const heading = document.createElement('th');
            heading.scope = 'row';
            heading.textContent = title;
            row.append(heading);
            const ofLine = figures.map((figure, i) => ({...figure, i}))
                               .filter((figure) => figure.line === line)
                               .sort(
                                   (a, b) => (a.label === '') === (b.label === '') ? 0 :
                                       a.label === ''                              ? -1 :
                                                                                     1);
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
        this.lastFigures = commands;
        const figures = commands === null ? null : this.bench.figures();
        this.figureCells.forEach((cell, i) => {
            cell.textContent = figures === null ? '—' : figures[i].shown;
        });
        for (const [i, note] of this.figureNotes) {
            note.textContent = figures === null || !figures[i].gap ? '' : figures[i].gap;
        }
        this.labCurve?.refresh();
    }

    inspectAtPointer(pane, event) {
        const canvas = this.canvases[pane];
        const box = canvas.getBoundingClientRect();
        const x = Math.floor(((event.clientX - box.left) * canvas.width) / box.width);
        const y = Math.floor(((event.clientY - box.top) * canvas.height) / box.height);
        this.inspect(pane, x, y);
    }

    inspectAtCursor(pane) { this.inspect(pane, this.cursors[pane].x, this.cursors[pane].y); }

    // Arrow keys move the inspected pixel of a focused pane (with Shift by 8), and the
    // context-menu key or Shift+F10 opens a coefficient pane's views.
    paneKey(pane, event) {
        const steps = {ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1]};
        if (event.key in steps) {
            event.preventDefault();
            const {width, height} = this.bench.paneSize(pane);
            const [dx, dy] = steps[event.key].map((step) => step * (event.shiftKey ? 8 : 1));
            const cursor = this.cursors[pane];
            cursor.x = Math.min(Math.max(cursor.x + dx, 0), width - 1);
            cursor.y = Math.min(Math.max(cursor.y + dy, 0), height - 1);
            this.inspectAtCursor(pane);
        } else if (
            (event.key === 'ContextMenu' || (event.key === 'F10' && event.shiftKey)) &&
            this.bench.isCoefficientPane(pane)) {
            event.preventDefault();
            const box = this.canvases[pane].getBoundingClientRect();
            this.openViewMenu(pane, box.left + 4, box.top + 4);
            this.viewMenu.children[this.views[pane]].focus();
        }
    }

    inspect(pane, x, y) {
        const {width, height} = this.bench.paneSize(pane);
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        const seen = this.bench.inspect(pane, x, y);
        const hex = (seen.word >>> 0).toString(16).toUpperCase().padStart(8, '0');
        const words = this.words;
        let text = `${this.bench.paneIds[pane]} (${x}, ${y}): ${words.inspectorWord} 0x${hex} ` +
            `(${seen.word}), ${words.inspectorLevels} R ${seen.red}, G ${seen.green}, B ${
                       seen.blue}`;
        if (seen.more) text += `; ${seen.more}`;
        this.inspector.textContent = text;
    }

    // The link of the page as it stands: the language, the sample shown, every field, live
    // mode, and the commands run since the sample's load (which the link runs again; a file
    // of the user's own cannot be linked, so its commands are left out too).
    stateLink() {
        const params = new URLSearchParams();
        if (this.language === 'en') params.set('lang', 'en');
        if (this.shown && this.shown.sample) params.set('sample', this.shown.name);
        this.bench.fieldIds.forEach((id, i) => params.set(id, this.fields[i].value));
        if (this.live.checked) params.set('live', '1');
        if (this.shown && this.shown.sample && this.ran.length)
            params.set('run', this.ran.join(','));
        const url = new URL(location.href);
        url.search = params.toString();
        url.hash = '';
        return url.href;
    }

    giveLink() {
        const link = this.stateLink();
        const text = document.getElementById('LinkText');
        text.value = link;
        text.hidden = false;
        text.focus();
        text.select();
        if (navigator.clipboard && window.isSecureContext) {
            navigator.clipboard.writeText(link).then(() => {
                document.getElementById('LinkNote').textContent = this.words.linkCopied;
            }, () => {});
        }
    }

    // Opens the page in the state a link gives: fields, live mode, a sample loaded and the
    // commands run in order.
    async follow(params) {
        this.bench.fieldIds.forEach((id, i) => {
            if (params.has(id)) this.fields[i].value = params.get(id);
        });
        this.live.checked = params.get('live') === '1';
        document.getElementById('LiveNote').hidden = !this.live.checked;
        const sample = params.get('sample');
        if (!sample) return;
        if (!kSamples.includes(sample)) {
            this.tell(() => this.words.messages.noSample(sample), 'noSample');
            return;
        }
        this.sample.value = sample;
        this.choose(this.sampleChoice(sample));
        if (!(await this.load(this.chosen))) return;
        const names = (params.get('run') || '').split(',').filter(Boolean);
        for (const name of names) {
            const entry = kForm1.buttons.find((button) => button.command === name);
            if (entry && entry.command !== 'load') this.runButton(entry);
        }
    }
}

// A page whose module cannot start says so instead of sitting there dead.
function tellStartFailure() {
    const words = kStrings[chosenLanguage(new URLSearchParams(location.search))];
    const message = document.getElementById('Message');
    const fromDisk = location.protocol === 'file:' && !kInlined;
    message.textContent = fromDisk ? words.messages.noWasmFile : words.messages.noWasm;
    message.dataset.reason = 'noWasm';
    message.hidden = false;
    for (const control of document.querySelectorAll('#Form1 button, #Form1 input')) {
        control.disabled = true;
    }
    document.body.dataset.ready = 'failed';
}

(() => {
    const params = new URLSearchParams(location.search);
    if (typeof WebAssembly !== 'object' || typeof createWavebench !== 'function') {
        tellStartFailure();
        return;
    }
    const options = kInlined ? {wasmBinary: bytesOfBase64(kInlined.wasm)} : {};
    let starting;
    try {
        starting = createWavebench(options);
    } catch (error) {
        tellStartFailure();
        return;
    }
    starting.then(async (core) => {
        const page = new Page(new WebWorkbench(core), params);
        window.wavebenchPage = page;
        page.labCurve = new LabCurve(page);
        await page.follow(params);
        document.body.dataset.ready = 'true';
    }, tellStartFailure);
})();
