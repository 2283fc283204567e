'use strict';

// The page's own words in its two languages. The window's controls keep their Russian
// captions from the layout table (kForm1); their English ones (`controls` by control name,
// `loadCaptionPrefix` and `viewCaptions`) are the window's English translation's, which
// make_page.py adds to kStrings.en in the page's copy of this file. Everything else here is
// the page's own: its title, the course text beside the workbench and its messages.
const kStrings = {
    ru: {
        title: 'wavebench — учебный стенд вейвлет-сжатия изображений',
        heading: 'Вейвлет-сжатие изображения по шагам',
        languageSwitch: 'English',
        languageSwitchName: 'Switch the page to English',
        controls: {},
        pickCaption: 'Выбрать файл…',
        fileInputName: 'Выбрать файл с диска',
        sampleLabel: 'Пример:',
        sampleNone: '— свой файл —',
        live: 'Живой режим: при изменении погрешности или количества преобразований ' +
            'заново преобразовать и восстановить (когда текст в поле дописан)',
        liveNote: 'Живой режим каждый раз начинает с каналов последнего ' +
            '«Разложить в YCbCr», поэтому потери не складываются.',
        rebuilt: 'Это преобразование начато с восстановленных каналов: его потери ' +
            'добавились к потерям прежнего цикла.',
        link: 'Ссылка на это состояние',
        linkName: 'Ссылка на страницу в этом состоянии',
        linkCopied: 'Ссылка скопирована.',
        shownNone: 'Изображение не загружено.',
        shown: (name, width, height) => width > 128 || height > 128 ?
            `Показано: «${name}», ${width} × ${height}, левый верхний угол ` +
                `${Math.min(width, 128)} × ${Math.min(height, 128)}.` :
            `Показано: «${name}», ${width} × ${height}.`,
        figuresName: 'Показатели потерь после восстановления',
        labCurve: {
            title: 'Лаборатория кодеков: кривая «скорость — искажение»',
            note: (options) => `Угол Picture1, закодированный лабораторией кодеков (${options}: ` +
                'мёртвая зона, веса уровней, вейвлет 9/7, YCbCr полного диапазона 4:2:0, ' +
                'контекстный арифметический кодер) при нескольких целевых скоростях, рядом ' +
                'с нашим циклом при нескольких порогах (его энтропийная оценка).',
            noPicture: 'Кривой нет: изображение не загружено.',
            plotName: 'PSNR в зависимости от бит на цветной пиксель',
            axisBits: 'бит на цветной пиксель',
            axisPsnr: 'PSNR, дБ',
            lab: 'лаборатория',
            cycle: 'наш цикл',
            headers: ['', 'настройка', 'бит на пиксель', 'PSNR, дБ'],
            labSetting: (bpp) => `цель ${bpp} бит/пиксель`,
            cycleSetting: (threshold) => `порог ${threshold}`,
        },
        inspectorHint: 'Наведите указатель на окно (или перейдите в него клавишей Tab и ' +
            'двигайте стрелками), чтобы увидеть пиксель.',
        inspectorWord: 'слово',
        inspectorLevels: 'уровни',
        viewCaptions: null,
        panes: {
            Picture1: 'Исходное изображение',
            PictureR: 'Красный канал R',
            PictureG: 'Зелёный канал G',
            PictureB: 'Синий канал B',
            PictureCr: 'Канал Cr',
            PictureY: 'Канал Y (яркость)',
            PictureCb: 'Канал Cb',
            PictureWCr: 'Wavelet-коэффициенты Cr',
            PictureWY: 'Wavelet-коэффициенты Y',
            PictureWCb: 'Wavelet-коэффициенты Cb',
            PictureF: 'Восстановленное изображение',
        },
        fields: {threshold: 'Погрешность', levelCount: 'Количество преобразований'},
        explanationTitle: 'Что делает каждый шаг',
        steps: [
            [
                'Загрузить файл',
                'Изображение показывается в окне «Исходное изображение»; ' +
                    'используется только его левый верхний угол 128 × 128. Прозрачные пиксели ' +
                    'ложатся на светло-серый фон окна.'
            ],
            [
                'Разложить в RGB',
                'Каждый пиксель делится на красный, зелёный и синий уровни ' +
                    '0..255; каждый уровень ограничивается диапазоном 16..234, и эту потерю ' +
                    'никакой порог уже не вернёт.'
            ],
            [
                'Разложить в YCbCr',
                'Из R, G, B получаются яркость Y и две цветоразности Cr ' +
                    'и Cb: глаз замечает потери в цвете меньше, чем в яркости.'
            ],
            [
                'Преобразовать в Wavelet',
                'Каждый канал делится на блоки 2 × 2: среднее и ' +
                    'три разности (справа, снизу, по диагонали), затем то же для средних — ' +
                    'столько уровней, сколько задано в поле «Кол-во: преобр.». Разности по ' +
                    'модулю меньше «Погрешности» отбрасываются (становятся 0): это и есть сжатие.'
            ],
            [
                'Восстановить из Wavelet',
                'Из оставшихся коэффициентов собираются каналы, ' +
                    'RGB и изображение внизу слева. Сравните его с исходным: показатели под ' +
                    'окнами считают разницу (PSNR, SSIM, долю отброшенных разностей).'
            ],
            [
                'Очистить все окна',
                'Окна очищаются, а коэффициенты и поля остаются, так что ' +
                    '«Восстановить из Wavelet» работает и после очистки.'
            ],
        ],
        explanationMore: 'Повторный цикл без новой загрузки начинается с восстановленных ' +
            'каналов, и потери складываются. Правый щелчок по окну коэффициентов выбирает, ' +
            'как его рисовать.',
        messages: {
            notSupported: (name, kind) =>
                `Не удалось показать файл «${name}»: ${kind ? `формат ${kind}` : 'этот формат'} ` +
                'страница не читает (она читает PNG, JPEG, BMP, GIF, WebP, ICO, PBM, PGM и PPM). ' +
                'Окна не изменились.',
            empty: (name) => `Не удалось показать файл «${name}»: файл пуст. Окна не изменились.`,
            notAPicture: (name) => `Не удалось показать файл «${name}»: это не изображение ` +
                '(страница читает PNG, JPEG, BMP, GIF, WebP, ICO, PBM, PGM и PPM). ' +
                'Окна не изменились.',
            damaged: (name) => `Не удалось показать файл «${name}»: файл повреждён или обрезан. ` +
                'Окна не изменились.',
            tooLarge: (name, width, height, limit) =>
                `Не удалось показать файл «${name}»: изображение слишком велико ` +
                `(${width} × ${height} пикселей); страница показывает изображения до ` +
                `${limit} пикселей. Окна не изменились.`,
            unreadable: (name) => `Не удалось прочитать файл «${name}». Окна не изменились.`,
            noSample: (name) => `Примера «${name}» нет. Окна не изменились.`,
            noWasm: 'Страница не может запустить WebAssembly, без которого она не работает. ' +
                'Откройте её в современном браузере с включённым WebAssembly.',
            noWasmFile: 'Страница открыта с диска (file://), откуда браузер не загружает ' +
                'модуль WebAssembly. Откройте файл wavebench.html (страница в одном файле) ' +
                'или запустите сервер: bash tools/web.sh.',
        },
    },
    en: {
        title: 'wavebench — a workbench for wavelet image compression',
        heading: 'Wavelet image compression, step by step',
        languageSwitch: 'Русский',
        languageSwitchName: 'Переключить страницу на русский язык',
        pickCaption: 'Choose a file…',
        fileInputName: 'Choose a file from disk',
        sampleLabel: 'Sample:',
        sampleNone: '— your own file —',
        live: 'Live mode: when a threshold or a number of levels changes, transform and ' +
            'restore again (once the text in the field is complete)',
        liveNote: 'Live mode always starts from the channels of the last "Convert to YCbCr", ' +
            'so the losses do not add up.',
        rebuilt: 'This transform started from rebuilt channels: its loss adds to the ' +
            'previous cycle\'s.',
        link: 'Link to this state',
        linkName: 'Link to the page in this state',
        linkCopied: 'Link copied.',
        shownNone: 'No picture is loaded.',
        shown: (name, width, height) => width > 128 || height > 128 ?
            `Shown: "${name}", ${width} × ${height}, its top-left ` +
                `${Math.min(width, 128)} × ${Math.min(height, 128)}.` :
            `Shown: "${name}", ${width} × ${height}.`,
        figuresName: 'Loss figures after the restore',
        labCurve: {
            title: 'The codec lab: rate–distortion curve',
            note: (options) => `The corner of Picture1 coded by the codec lab (${options}: ` +
                'dead zone, level weights, 9/7 wavelet, full-range YCbCr 4:2:0, context ' +
                'arithmetic coder) at a few target rates, beside our cycle at a few ' +
                'thresholds (its entropy estimate).',
            noPicture: 'No curve: no picture is loaded.',
            plotName: 'PSNR against bits per colour pixel',
            axisBits: 'bits per colour pixel',
            axisPsnr: 'PSNR, dB',
            lab: 'the lab',
            cycle: 'our cycle',
            headers: ['', 'setting', 'bits per pixel', 'PSNR, dB'],
            labSetting: (bpp) => `target ${bpp} bits/pixel`,
            cycleSetting: (threshold) => `threshold ${threshold}`,
        },
        inspectorHint: 'Rest the pointer on a pane (or Tab to it and use the arrow keys) to ' +
            'see a pixel.',
        inspectorWord: 'word',
        inspectorLevels: 'levels',
        panes: {
            Picture1: 'Source picture',
            PictureR: 'Red channel R',
            PictureG: 'Green channel G',
            PictureB: 'Blue channel B',
            PictureCr: 'Channel Cr',
            PictureY: 'Channel Y (luma)',
            PictureCb: 'Channel Cb',
            PictureWCr: 'Wavelet coefficients of Cr',
            PictureWY: 'Wavelet coefficients of Y',
            PictureWCb: 'Wavelet coefficients of Cb',
            PictureF: 'Rebuilt picture',
        },
        fields: {threshold: 'Threshold', levelCount: 'Level count'},
        explanationTitle: 'What each step does',
        steps: [
            [
                'Load file',
                'The picture is shown in the "Source picture" pane; only its ' +
                    'top-left 128 × 128 is used. Transparent pixels lie over the pane\'s light ' +
                    'grey background.'
            ],
            [
                'Split into RGB',
                'Each pixel is split into its red, green and blue levels ' +
                    '0..255; each level is limited to 16..234, a loss no threshold gives back.'
            ],
            [
                'Convert to YCbCr',
                'R, G and B become the luma Y and two colour differences Cr ' +
                    'and Cb: the eye notices a loss of colour less than a loss of brightness.'
            ],
            [
                'Wavelet transform',
                'Each channel is cut into 2 × 2 blocks: their average and ' +
                    'three differences (right, below, diagonal), then the same for the averages, ' +
                    'for as many levels as the "Level count" field says. Differences smaller ' +
                    'than the "Threshold" are dropped (set to 0): that is the compression.'
            ],
            [
                'Restore from wavelet',
                'The channels, RGB and the picture at the bottom left are ' +
                    'rebuilt from the coefficients left. Compare it with the source: the figures ' +
                    'below the panes measure the difference (PSNR, SSIM, the share of dropped ' +
                    'differences).'
            ],
            [
                'Clear all panes',
                'The panes are emptied, but the coefficients and the fields ' +
                    'stay, so "Restore from wavelet" still works after a clearing.'
            ],
        ],
        explanationMore: 'A second cycle without a new load starts from the rebuilt channels, ' +
            'and the losses add up. A right-click on a coefficient pane chooses how it is drawn.',
        messages: {
            notSupported: (name, kind) => `Cannot show "${name}": the page does not read ` +
                `${kind ? `${kind} pictures` : 'this format'} (it reads PNG, JPEG, BMP, GIF, ` +
                'WebP, ICO, PBM, PGM and PPM). The panes are unchanged.',
            empty: (name) => `Cannot show "${name}": the file is empty. The panes are unchanged.`,
            notAPicture: (name) => `Cannot show "${name}": it is not a picture (the page reads ` +
                'PNG, JPEG, BMP, GIF, WebP, ICO, PBM, PGM and PPM). The panes are unchanged.',
            damaged: (name) =>
                `Cannot show "${name}": the file is damaged or cut short. The panes are unchanged.`,
            tooLarge: (name, width, height, limit) =>
                `Cannot show "${name}": the picture is too large (${width} × ${height} pixels); ` +
                `the page shows pictures of up to ${limit} pixels. The panes are unchanged.`,
            unreadable: (name) => `Cannot read "${name}". The panes are unchanged.`,
            noSample: (name) => `There is no sample "${name}". The panes are unchanged.`,
            noWasm: 'The page cannot start WebAssembly, which it needs. Open it in a current ' +
                'browser with WebAssembly enabled.',
            noWasmFile: 'The page was opened from disk (file://), where the browser does not ' +
                'load its WebAssembly module. Open wavebench.html (the page in one file) or ' +
                'start the server: bash tools/web.sh.',
        },
    },
};
