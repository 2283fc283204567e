<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>CoefficientViews</name>
    <message>
        <source>Слова цвета</source>
        <translation>Colour words</translation>
    </message>
    <message>
        <source>Величина по квадрантам</source>
        <translation>Magnitude per quadrant</translation>
    </message>
    <message>
        <source>Оставленные и отброшенные</source>
        <translation>Kept and dropped</translation>
    </message>
</context>
<context>
    <name>Form1</name>
    <message>
        <source>Разложить в RGB</source>
        <translation>Split into RGB</translation>
    </message>
    <message>
        <source>Разложить в YCbCr</source>
        <translation>Convert to YCbCr</translation>
    </message>
    <message>
        <source>Преобразовать в Wavelet</source>
        <translation>Wavelet transform</translation>
    </message>
    <message>
        <source>Восстановить из Wavelet</source>
        <translation>Restore from wavelet</translation>
    </message>
    <message>
        <source>Очистить все окна</source>
        <translation>Clear all panes</translation>
    </message>
    <message>
        <source>Исходное изображение:</source>
        <translation>Source picture:</translation>
    </message>
    <message>
        <source>Разложение в RGB:</source>
        <translation>RGB split:</translation>
    </message>
    <message>
        <source>Разложение в YCrCb:</source>
        <translation>YCrCb split:</translation>
    </message>
    <message>
        <source>Wavelet-преобразование:</source>
        <translation>Wavelet transform:</translation>
    </message>
    <message>
        <source>Погрешность:</source>
        <translation>Threshold:</translation>
    </message>
    <message>
        <source>Кол-во:</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>преобр.:</source>
        <translation>count:</translation>
    </message>
    <message>
        <source>Выберите файл, загрузите его и нажимайте кнопки сверху вниз</source>
        <translation>Pick a file, load it and press the buttons from top to bottom</translation>
    </message>
    <message>
        <source>Загрузить файл</source>
        <translation>Load file</translation>
    </message>
    <message>
        <source>Загрузить файл </source>
        <translation>Load file </translation>
    </message>
</context>
<context>
    <name>LoadFailure</name>
    <message>
        <source>Такого файла нет.</source>
        <translation>There is no such file.</translation>
    </message>
    <message>
        <source>Это папка, а не файл.</source>
        <translation>This is a folder, not a file.</translation>
    </message>
    <message>
        <source>Файл не удаётся прочитать: он пуст, закрыт для чтения или не является обычным файлом.</source>
        <translation>The file cannot be read: it is empty, closed for reading or not a regular file.</translation>
    </message>
    <message>
        <source>Это не изображение или изображение в формате, который программа не читает.</source>
        <translation>This is not a picture, or a picture in a format the program does not read.</translation>
    </message>
    <message>
        <source>Изображение в файле повреждено или обрезано.</source>
        <translation>The picture in the file is damaged or cut short.</translation>
    </message>
    <message>
        <source>Изображение слишком большое.</source>
        <translation>The picture is too large.</translation>
    </message>
    <message>
        <source>Файл в списке не выбран, поэтому загружался запасной файл «%1», но загрузить его не удалось.</source>
        <translation>No file is selected in the list, so the fallback file “%1” was loaded, but it could not be loaded.</translation>
    </message>
    <message>
        <source>Не удалось загрузить файл «%1».</source>
        <translation>The file “%1” could not be loaded.</translation>
    </message>
    <message>
        <source>Файл не загружен</source>
        <translation>File not loaded</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>PaneInspector</name>
    <message>
        <source>Потери цикла</source>
        <translation>Loss of the cycle</translation>
    </message>
</context>
<context>
    <name>ViewLegend</name>
    <message>
        <source>оставлена</source>
        <translation>kept</translation>
    </message>
    <message>
        <source>отброшена порогом</source>
        <translation>dropped by the threshold</translation>
    </message>
    <message>
        <source>ноль ещё до порога</source>
        <translation>zero before the threshold already</translation>
    </message>
    <message>
        <source>средние (порог их не трогает)</source>
        <translation>averages (the threshold leaves them)</translation>
    </message>
</context>
<context>
    <name>wavebench::CoefficientViews</name>
    <message>
        <source>Все панели коэффициентов</source>
        <translation>All coefficient panes</translation>
    </message>
</context>
<context>
    <name>wavebench::Form1</name>
    <message>
        <source>Сохранить панель</source>
        <translation>Save pane</translation>
    </message>
    <message>
        <source>Преобразованы каналы, которые построило восстановление: в них уже нет отброшенных деталей, так что новый порог сравнивается не с исходным изображением. Чтобы начать с исходного, нажмите «Разложить в YCbCr», затем «Преобразовать в Wavelet» (или включите живой режим).</source>
        <translation>The transform read channels that a restore rebuilt: the detail dropped before is gone from them, so the new threshold is not compared with the source picture. To start from the source, press “Convert to YCbCr”, then “Wavelet transform” (or switch live mode on).</translation>
    </message>
    <message>
        <source>%1: преобразование %2, восстановление %3</source>
        <translation>%1: transform %2, restore %3</translation>
    </message>
    <message>
        <source>Восстановление прочитало не те числа уровней, с которыми были сделаны коэффициенты (%1), поэтому изображение искажено. Верните эти числа или преобразуйте заново.</source>
        <translation>The restore read level counts other than those the coefficients were made with (%1), so the picture comes out garbled. Set those counts back or transform again.</translation>
    </message>
    <message>
        <source>Живой режим: правка порога или числа уровней сразу преобразует и восстанавливает из каналов последнего «Разложить в YCbCr».</source>
        <translation>Live mode: editing a threshold or level count transforms and restores at once from the channels of the last “Convert to YCbCr”.</translation>
    </message>
    <message>
        <source>Массив numpy (*.npy)</source>
        <translation>numpy array (*.npy)</translation>
    </message>
    <message>
        <source>Изображение PNG (*.png)</source>
        <translation>PNG picture (*.png)</translation>
    </message>
    <message>
        <source>Увеличение, разность, гистограммы…</source>
        <translation>Zoom, difference, histograms…</translation>
    </message>
    <message>
        <source>Сохранить панель как PNG…</source>
        <translation>Save pane as PNG…</translation>
    </message>
    <message>
        <source>Сохранить плоскость как .npy…</source>
        <translation>Save plane as .npy…</translation>
    </message>
    <message>
        <source>Копировать панель</source>
        <translation>Copy pane</translation>
    </message>
    <message>
        <source>Живой режим</source>
        <translation>Live mode</translation>
    </message>
    <message>
        <source>Масштаб</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>Язык</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Не удалось сохранить панель %1 в файл «%2»: %3.</source>
        <translation>The pane %1 could not be saved to the file “%2”: %3.</translation>
    </message>
    <message>
        <source>Не удалось сохранить плоскость %1 в файл «%2»: %3.</source>
        <translation>The plane %1 could not be saved to the file “%2”: %3.</translation>
    </message>
    <message>
        <source>данные не записались</source>
        <translation>the data were not written</translation>
    </message>
    <message>
        <source>Наибольший, что помещается на экране</source>
        <translation>The largest that fits the screen</translation>
    </message>
</context>
<context>
    <name>wavebench::PaneInspector</name>
    <message>
        <source>слово 0x</source>
        <translation>word 0x</translation>
    </message>
    <message>
        <source>; цвет #</source>
        <translation>; colour #</translation>
    </message>
    <message>
        <source>уровень серого </source>
        <translation>grey level </translation>
    </message>
</context>
<context>
    <name>wavebench::ViewLegend</name>
    <message>
        <source>Вид панелей коэффициентов: %1</source>
        <translation>Coefficient panes: %1</translation>
    </message>
    <message>
        <source>Величина: чёрный 0, белый — наибольшая |величина| своего квадранта; средние от наименьшего до наибольшего</source>
        <translation>Magnitude: black 0, white the largest |value| of its quadrant; averages from lowest to highest</translation>
    </message>
    <message>
        <source>Вид: %1</source>
        <translation>View: %1</translation>
    </message>
    <message>
        <source>Оставленные и отброшенные (серый):</source>
        <translation>Kept and dropped (grey):</translation>
    </message>
</context>
<context>
    <name>wavebench::ZoomWindow</name>
    <message>
        <source>Увеличение</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Разность с исходным</source>
        <translation>Difference from the source</translation>
    </message>
    <message>
        <source>Гистограммы поддиапазонов</source>
        <translation>Subband histograms</translation>
    </message>
    <message>
        <source>Разности нет: после загрузки и преобразования ещё не было восстановления.</source>
        <translation>No difference yet: no restore since the load and the transform.</translation>
    </message>
    <message>
        <source>Гистограммы есть у панели коэффициентов, пока она показывает последнее преобразование.</source>
        <translation>Histograms are shown for a coefficient pane while it shows the last transform.</translation>
    </message>
    <message>
        <source>%1: значения каждого поддиапазона до порога (по оси: от −наибольшей до +наибольшей |величины|, высота — корень из числа); красные линии — порог %2: всё между ними отброшено</source>
        <translation>%1: each subband&apos;s values before the threshold (across: from −largest to +largest |value|, height: square root of the count); red lines: threshold %2, everything between them is dropped</translation>
    </message>
    <message>
        <source>: всё меньше порога</source>
        <translation>: all below the threshold</translation>
    </message>
    <message>
        <source>Рядом с JPEG того же размера файла</source>
        <translation>Beside JPEG of the same file size</translation>
    </message>
    <message>
        <source>Рядом с JPEG — нет в этой сборке (без библиотек zstd и JPEG)</source>
        <translation>Beside JPEG — not in this build (no zstd and JPEG libraries)</translation>
    </message>
    <message>
        <source>В этой сборке нет файла коэффициентов и JPEG: она собрана без библиотек zstd и JPEG (WAVEBENCH_CODECS выключен).</source>
        <translation>This build has no coefficient file and no JPEG: it was built without the zstd and JPEG libraries (WAVEBENCH_CODECS is off).</translation>
    </message>
    <message>
        <source>Сравнивать не с чем: %1. Нужен полный цикл: загрузка, разделение, YCbCr, преобразование, восстановление.</source>
        <translation>Nothing to compare: %1. A whole cycle is needed: load, split, YCbCr, transform, restore.</translation>
    </message>
    <message>
        <source>JPEG не получился: %1</source>
        <translation>JPEG failed: %1</translation>
    </message>
    <message>
        <source>JPEG не получился: не удаётся загрузить библиотеку JPEG (libjpeg.so.62). Нужен пакет libjpeg62-turbo.</source>
        <translation>JPEG failed: the JPEG library (libjpeg.so.62) cannot be loaded. The package libjpeg62-turbo is needed.</translation>
    </message>
    <message>
        <source>Это наибольшее качество, при котором файл JPEG не больше нашего.</source>
        <translation>This is the highest quality whose JPEG file is not larger than ours.</translation>
    </message>
    <message>
        <source>Даже при качестве 1 файл JPEG больше нашего.</source>
        <translation>Even at quality 1 the JPEG file is larger than ours.</translation>
    </message>
    <message>
        <source>Рядом с лабораторией и JPEG</source>
        <translation>Beside the lab and JPEG</translation>
    </message>
    <message>
        <source>Лаборатория — нет в этой сборке</source>
        <translation>The lab — not in this build</translation>
    </message>
    <message>
        <source>PictureF рядом с лабораторией кодеков и JPEG</source>
        <translation>PictureF beside the codec lab and JPEG</translation>
    </message>
    <message>
        <source>Рядом с лабораторией сравнивать не с чем: в этой сборке нет файла коэффициентов и JPEG, она собрана без библиотек zstd и JPEG (WAVEBENCH_CODECS выключен).</source>
        <translation>Nothing to set beside the lab: this build has no coefficient file and no JPEG, it was built without the zstd and JPEG libraries (WAVEBENCH_CODECS is off).</translation>
    </message>
    <message>
        <source>С лабораторией сравнивать не с чем: %1. Нужен полный цикл: загрузка, разделение, YCbCr, преобразование, восстановление.</source>
        <translation>Nothing to compare with the lab: %1. A whole cycle is needed: load, split, YCbCr, transform, restore.</translation>
    </message>
    <message>
        <source>Сравнение с лабораторией не получилось: не удаётся загрузить библиотеку JPEG (libjpeg.so.62). Нужен пакет libjpeg62-turbo.</source>
        <translation>The comparison with the lab failed: the JPEG library (libjpeg.so.62) cannot be loaded. The libjpeg62-turbo package is needed.</translation>
    </message>
    <message>
        <source>Сравнение с лабораторией не получилось: %1</source>
        <translation>The comparison with the lab failed: %1</translation>
    </message>
    <message>
        <source>Слева PictureF, в середине угол Picture1 из лаборатории кодеков (%1: мёртвая зона, веса уровней, вейвлет 9/7, YCbCr полного диапазона 4:2:0, контекстный арифметический кодер), справа он же в JPEG, закодированный после ограничения уровней 16..234, как в режиме рядом с JPEG. Размер файла лаборатории подобран её управлением скоростью, качество JPEG — наибольшее, при котором файл не больше нашего.</source>
        <translation>Left PictureF, in the middle the corner of Picture1 from the codec lab (%1: dead zone, level weights, 9/7 wavelet, full-range YCbCr 4:2:0, context arithmetic coder), right the same corner in JPEG, coded after limiting its levels to 16..234, as in the JPEG-beside mode. The lab's file size is found by its rate control, the JPEG quality is the largest whose file is not larger than ours.</translation>
    </message>
    <message>
        <source>Даже при самом грубом шаге файл лаборатории больше нашего.</source>
        <translation>Even at the coarsest step the lab's file is larger than ours.</translation>
    </message>
    <message>
        <source>JPEG и при качестве 1 больше нашего файла.</source>
        <translation>JPEG is larger than our file even at quality 1.</translation>
    </message>
    <message numerus="yes">
        <source>Наш файл коэффициентов: %1 байт, %2 бит на цветной пиксель, PSNR %3.</source>
        <translation>
            <numerusform>Our coefficient file: %1 byte, %2 bits per colour pixel, PSNR %3.</numerusform>
            <numerusform>Our coefficient file: %1 bytes, %2 bits per colour pixel, PSNR %3.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Лаборатория с шагом %4: %1 байт, %2 бит на цветной пиксель, PSNR %3.</source>
        <translation>
            <numerusform>The lab at step %4: %1 byte, %2 bits per colour pixel, PSNR %3.</numerusform>
            <numerusform>The lab at step %4: %1 bytes, %2 bits per colour pixel, PSNR %3.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>JPEG с качеством %4: %1 байт, %2 бит на цветной пиксель, PSNR %3.</source>
        <translation>
            <numerusform>JPEG at quality %4: %1 byte, %2 bits per colour pixel, PSNR %3.</numerusform>
            <numerusform>JPEG at quality %4: %1 bytes, %2 bits per colour pixel, PSNR %3.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: увеличение</source>
        <translation>%1: zoom</translation>
    </message>
    <message>
        <source>Разность PictureF и Picture1</source>
        <translation>Difference of PictureF and Picture1</translation>
    </message>
    <message>
        <source>%1: гистограммы поддиапазонов</source>
        <translation>%1: subband histograms</translation>
    </message>
    <message>
        <source>PictureF рядом с JPEG</source>
        <translation>PictureF beside JPEG</translation>
    </message>
    <message numerus="yes">
        <source>%1, как показана, в %n раз крупнее</source>
        <translation>
            <numerusform>%1 as shown, %n time enlarged</numerusform>
            <numerusform>%1 as shown, %n times enlarged</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>|PictureF − Picture1| по цветам, усилено в %n раз; наибольшая разность: R %1, G %2, B %3</source>
        <translation>
            <numerusform>|PictureF − Picture1| per colour, amplified %n time; largest difference: R %1, G %2, B %3</numerusform>
            <numerusform>|PictureF − Picture1| per colour, amplified %n times; largest difference: R %1, G %2, B %3</numerusform>
        </translation>
    </message>
    <message>
        <source>Слева PictureF, справа угол Picture1 в JPEG с качеством %1, закодированный после ограничения уровней 16..234, как их ограничивает разделение на RGB перед нашим кодеком.</source>
        <translation>Left PictureF, right Picture1&apos;s corner as JPEG at quality %1, coded after its levels were limited to 16..234, as the RGB split limits them before our codec.</translation>
    </message>
    <message numerus="yes">
        <source>Наш файл коэффициентов: %1 байт, %2 бит на цветной пиксель; PSNR изображения из файла к ограниченному исходному %3.</source>
        <translation>
            <numerusform>Our coefficient file: %1 byte, %2 bits per colour pixel; PSNR of the picture decoded from the file against the limited source %3.</numerusform>
            <numerusform>Our coefficient file: %1 bytes, %2 bits per colour pixel; PSNR of the picture decoded from the file against the limited source %3.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>JPEG: %1 байт, %2 бит на цветной пиксель; PSNR к ограниченному исходному %3.</source>
        <translation>
            <numerusform>JPEG: %1 byte, %2 bits per colour pixel; PSNR against the limited source %3.</numerusform>
            <numerusform>JPEG: %1 bytes, %2 bits per colour pixel; PSNR against the limited source %3.</numerusform>
        </translation>
    </message>
    <message>
        <source>Само ограничение 16..234 — PSNR %1 к Picture1; с ним к Picture1 наш файл %2, JPEG %3.</source>
        <translation>The 16..234 limit alone: PSNR %1 against Picture1; with it, against Picture1 our file %2, JPEG %3.</translation>
    </message>
</context>
</TS>
