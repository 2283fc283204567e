<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="ru">
<context>
    <name>CoefficientViews</name>
    <message>
        <source>Слова цвета</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Величина по квадрантам</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Оставленные и отброшенные</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Form1</name>
    <message>
        <source>Разложить в RGB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Разложить в YCbCr</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Преобразовать в Wavelet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Восстановить из Wavelet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Очистить все окна</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Исходное изображение:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Разложение в RGB:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Разложение в YCrCb:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wavelet-преобразование:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Погрешность:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Кол-во:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>преобр.:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Выберите файл, загрузите его и нажимайте кнопки сверху вниз</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Загрузить файл</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Загрузить файл </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LoadFailure</name>
    <message>
        <source>Такого файла нет.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Это папка, а не файл.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Файл не удаётся прочитать: он пуст, закрыт для чтения или не является обычным файлом.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Это не изображение или изображение в формате, который программа не читает.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Изображение в файле повреждено или обрезано.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Изображение слишком большое.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Файл в списке не выбран, поэтому загружался запасной файл «%1», но загрузить его не удалось.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не удалось загрузить файл «%1».</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Файл не загружен</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PaneInspector</name>
    <message>
        <source>Потери цикла</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ViewLegend</name>
    <message>
        <source>оставлена</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>отброшена порогом</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ноль ещё до порога</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>средние (порог их не трогает)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wavebench::CoefficientViews</name>
    <message>
        <source>Все панели коэффициентов</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wavebench::Form1</name>
    <message>
        <source>Сохранить панель</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Преобразованы каналы, которые построило восстановление: в них уже нет отброшенных деталей, так что новый порог сравнивается не с исходным изображением. Чтобы начать с исходного, нажмите «Разложить в YCbCr», затем «Преобразовать в Wavelet» (или включите живой режим).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: преобразование %2, восстановление %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Восстановление прочитало не те числа уровней, с которыми были сделаны коэффициенты (%1), поэтому изображение искажено. Верните эти числа или преобразуйте заново.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Живой режим: правка порога или числа уровней сразу преобразует и восстанавливает из каналов последнего «Разложить в YCbCr».</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не удалось сохранить панель %1 в файл «%2»: %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Не удалось сохранить плоскость %1 в файл «%2»: %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>данные не записались</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Массив numpy (*.npy)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Изображение PNG (*.png)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Увеличение, разность, гистограммы…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить панель как PNG…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сохранить плоскость как .npy…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Копировать панель</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Живой режим</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Масштаб</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Наибольший, что помещается на экране</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Язык</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wavebench::PaneInspector</name>
    <message>
        <source>слово 0x</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>; цвет #</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>уровень серого </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wavebench::ViewLegend</name>
    <message>
        <source>Вид: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Вид панелей коэффициентов: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Величина: чёрный 0, белый — наибольшая |величина| своего квадранта; средние от наименьшего до наибольшего</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Оставленные и отброшенные (серый):</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>wavebench::ZoomWindow</name>
    <message>
        <source>Увеличение</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Разность с исходным</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Гистограммы поддиапазонов</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Рядом с JPEG того же размера файла</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Рядом с JPEG — нет в этой сборке (без библиотек zstd и JPEG)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: увеличение</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Разность PictureF и Picture1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: гистограммы поддиапазонов</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PictureF рядом с JPEG</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%1, как показана, в %n раз крупнее</source>
        <translation>
            <numerusform>%1, как показана, в %n раз крупнее</numerusform>
            <numerusform>%1, как показана, в %n раза крупнее</numerusform>
            <numerusform>%1, как показана, в %n раз крупнее</numerusform>
        </translation>
    </message>
    <message>
        <source>Разности нет: после загрузки и преобразования ещё не было восстановления.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>|PictureF − Picture1| по цветам, усилено в %n раз; наибольшая разность: R %1, G %2, B %3</source>
        <translation>
            <numerusform>|PictureF − Picture1| по цветам, усилено в %n раз; наибольшая разность: R %1, G %2, B %3</numerusform>
            <numerusform>|PictureF − Picture1| по цветам, усилено в %n раза; наибольшая разность: R %1, G %2, B %3</numerusform>
            <numerusform>|PictureF − Picture1| по цветам, усилено в %n раз; наибольшая разность: R %1, G %2, B %3</numerusform>
        </translation>
    </message>
    <message>
        <source>В этой сборке нет файла коэффициентов и JPEG: она собрана без библиотек zstd и JPEG (WAVEBENCH_CODECS выключен).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сравнивать не с чем: %1. Нужен полный цикл: загрузка, разделение, YCbCr, преобразование, восстановление.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JPEG не получился: не удаётся загрузить библиотеку JPEG (libjpeg.so.62). Нужен пакет libjpeg62-turbo.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JPEG не получился: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Это наибольшее качество, при котором файл JPEG не больше нашего.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Даже при качестве 1 файл JPEG больше нашего.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Рядом с лабораторией и JPEG</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Лаборатория — нет в этой сборке</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PictureF рядом с лабораторией кодеков и JPEG</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Рядом с лабораторией сравнивать не с чем: в этой сборке нет файла коэффициентов и JPEG, она собрана без библиотек zstd и JPEG (WAVEBENCH_CODECS выключен).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>С лабораторией сравнивать не с чем: %1. Нужен полный цикл: загрузка, разделение, YCbCr, преобразование, восстановление.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сравнение с лабораторией не получилось: не удаётся загрузить библиотеку JPEG (libjpeg.so.62). Нужен пакет libjpeg62-turbo.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сравнение с лабораторией не получилось: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Слева PictureF, в середине угол Picture1 из лаборатории кодеков (%1: мёртвая зона, веса уровней, вейвлет 9/7, YCbCr полного диапазона 4:2:0, контекстный арифметический кодер), справа он же в JPEG, закодированный после ограничения уровней 16..234, как в режиме рядом с JPEG. Размер файла лаборатории подобран её управлением скоростью, качество JPEG — наибольшее, при котором файл не больше нашего.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Даже при самом грубом шаге файл лаборатории больше нашего.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JPEG и при качестве 1 больше нашего файла.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Наш файл коэффициентов: %1 байт, %2 бит на цветной пиксель, PSNR %3.</source>
        <translation>
            <numerusform>Наш файл коэффициентов: %1 байт, %2 бит на цветной пиксель, PSNR %3.</numerusform>
            <numerusform>Наш файл коэффициентов: %1 байта, %2 бит на цветной пиксель, PSNR %3.</numerusform>
            <numerusform>Наш файл коэффициентов: %1 байт, %2 бит на цветной пиксель, PSNR %3.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Лаборатория с шагом %4: %1 байт, %2 бит на цветной пиксель, PSNR %3.</source>
        <translation>
            <numerusform>Лаборатория с шагом %4: %1 байт, %2 бит на цветной пиксель, PSNR %3.</numerusform>
            <numerusform>Лаборатория с шагом %4: %1 байта, %2 бит на цветной пиксель, PSNR %3.</numerusform>
            <numerusform>Лаборатория с шагом %4: %1 байт, %2 бит на цветной пиксель, PSNR %3.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>JPEG с качеством %4: %1 байт, %2 бит на цветной пиксель, PSNR %3.</source>
        <translation>
            <numerusform>JPEG с качеством %4: %1 байт, %2 бит на цветной пиксель, PSNR %3.</numerusform>
            <numerusform>JPEG с качеством %4: %1 байта, %2 бит на цветной пиксель, PSNR %3.</numerusform>
            <numerusform>JPEG с качеством %4: %1 байт, %2 бит на цветной пиксель, PSNR %3.</numerusform>
        </translation>
    </message>
    <message>
        <source>Гистограммы есть у панели коэффициентов, пока она показывает последнее преобразование.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>: всё меньше порога</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: значения каждого поддиапазона до порога (по оси: от −наибольшей до +наибольшей |величины|, высота — корень из числа); красные линии — порог %2: всё между ними отброшено</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Слева PictureF, справа угол Picture1 в JPEG с качеством %1, закодированный после ограничения уровней 16..234, как их ограничивает разделение на RGB перед нашим кодеком.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Наш файл коэффициентов: %1 байт, %2 бит на цветной пиксель; PSNR изображения из файла к ограниченному исходному %3.</source>
        <translation>
            <numerusform>Наш файл коэффициентов: %1 байт, %2 бит на цветной пиксель; PSNR изображения из файла к ограниченному исходному %3.</numerusform>
            <numerusform>Наш файл коэффициентов: %1 байта, %2 бит на цветной пиксель; PSNR изображения из файла к ограниченному исходному %3.</numerusform>
            <numerusform>Наш файл коэффициентов: %1 байт, %2 бит на цветной пиксель; PSNR изображения из файла к ограниченному исходному %3.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>JPEG: %1 байт, %2 бит на цветной пиксель; PSNR к ограниченному исходному %3.</source>
        <translation>
            <numerusform>JPEG: %1 байт, %2 бит на цветной пиксель; PSNR к ограниченному исходному %3.</numerusform>
            <numerusform>JPEG: %1 байта, %2 бит на цветной пиксель; PSNR к ограниченному исходному %3.</numerusform>
            <numerusform>JPEG: %1 байт, %2 бит на цветной пиксель; PSNR к ограниченному исходному %3.</numerusform>
        </translation>
    </message>
    <message>
        <source>Само ограничение 16..234 — PSNR %1 к Picture1; с ним к Picture1 наш файл %2, JPEG %3.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
