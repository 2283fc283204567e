// The captions of the layout table and the coefficient views' captions (both in the layer,
// Qt-free), listed for lupdate: Qt Linguist reads translatable texts from the source, and
// these live in constexpr tables it cannot read. Form1Test.captionsTranslated checks that
// every caption of those tables in Cyrillic has its English (the
// channel letters are the same in both).
#include <QtGlobal>

namespace wavebench {

[[maybe_unused]] static const char* const kLayoutCaptions[] = {
    QT_TRANSLATE_NOOP("Form1", "Разложить в RGB"),
    QT_TRANSLATE_NOOP("Form1", "Разложить в YCbCr"),
    QT_TRANSLATE_NOOP("Form1", "Преобразовать в Wavelet"),
    QT_TRANSLATE_NOOP("Form1", "Восстановить из Wavelet"),
    QT_TRANSLATE_NOOP("Form1", "Очистить все окна"),
    QT_TRANSLATE_NOOP("Form1", "Исходное изображение:"),
    QT_TRANSLATE_NOOP("Form1", "Разложение в RGB:"),
    QT_TRANSLATE_NOOP("Form1", "Разложение в YCrCb:"),
    QT_TRANSLATE_NOOP("Form1", "Wavelet-преобразование:"),
    QT_TRANSLATE_NOOP("Form1", "Погрешность:"),
    QT_TRANSLATE_NOOP("Form1", "Кол-во:"),
    QT_TRANSLATE_NOOP("Form1", "преобр.:"),
    QT_TRANSLATE_NOOP("Form1", "Выберите файл, загрузите его и нажимайте кнопки сверху вниз"),
    QT_TRANSLATE_NOOP("Form1", "Загрузить файл"),
    QT_TRANSLATE_NOOP("Form1", "Загрузить файл "),
};

[[maybe_unused]] static const char* const kViewCaptions[] = {
    QT_TRANSLATE_NOOP("CoefficientViews", "Слова цвета"),
    QT_TRANSLATE_NOOP("CoefficientViews", "Величина по квадрантам"),
    QT_TRANSLATE_NOOP("CoefficientViews", "Оставленные и отброшенные"),
};

}  // namespace wavebench
