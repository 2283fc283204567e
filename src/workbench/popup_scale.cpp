#include "workbench/popup_scale.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <QToolTip>
#include <array>
#include <cmath>
#include <map>

namespace wavebench {

namespace {

double current = 1.0;
bool styleScaled = false;  // the application's style is a ScaledStyle

QFont desktopFont(QFont font);

// The desktop's style with every size it gives times the scale.
class ScaledStyle : public QProxyStyle {
  public:
    explicit ScaledStyle(QStyle* desktop) : QProxyStyle(desktop) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        const int desktop = QProxyStyle::pixelMetric(metric, option, widget);
        return atDesktopSize_ ? desktop : scaled(desktop);
    }

    // A control's size from its contents': the desktop style's answer for the contents at
    // the desktop's size, times the scale. So the style's own constants (a menu item's
    // margins, a push button's least width) grow too, not only what it takes from
    // pixelMetric. Only for the controls whose answer rests on the contents given (and, for
    // a menu item, on its font, given at the desktop's size too); the others, an item view's
    // item for one, measure their text themselves and are left to the desktop style.
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override {
        const bool byContents = type == CT_PushButton || type == CT_ToolButton ||
                                type == CT_CheckBox || type == CT_RadioButton ||
                                type == CT_ComboBox || type == CT_SpinBox || type == CT_LineEdit ||
                                type == CT_MenuItem;
        if (current == 1.0 || !byContents) {
            return QProxyStyle::sizeFromContents(type, option, contents, widget);
        }
        const QSize atDesktop(unscaled(contents.width()), unscaled(contents.height()));
        QSize desktop;
        atDesktopSize_ = true;
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
            QStyleOptionMenuItem unscaledItem = *item;
            unscaledItem.font = desktopFont(item->font);
            unscaledItem.fontMetrics = QFontMetrics(unscaledItem.font);
            unscaledItem.maxIconWidth = unscaled(item->maxIconWidth);
            unscaledItem.reservedShortcutWidth = unscaled(item->reservedShortcutWidth);
            desktop = QProxyStyle::sizeFromContents(type, &unscaledItem, atDesktop, widget);
        } else {
            desktop = QProxyStyle::sizeFromContents(type, option, atDesktop, widget);
        }
        atDesktopSize_ = false;
        return {scaled(desktop.width()), scaled(desktop.height())};
    }

    // The desktop's icons at the scale: an icon never draws a picture larger than its
    // largest, so a message box's 32-pixel warning sign would stay 32 pixels.
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override {
        const QIcon desktop = QProxyStyle::standardIcon(icon, option, widget);
        if (current == 1.0 || desktop.availableSizes().isEmpty()) return desktop;
        QIcon grown;
        for (const QSize& size : desktop.availableSizes()) {
            grown.addPixmap(desktop.pixmap(size).scaled(size * current, Qt::KeepAspectRatio,
                                                        Qt::SmoothTransformation));
        }
        return grown;
    }

  private:
    static int scaled(int v) { return static_cast<int>(std::lround(v * current)); }
    static int unscaled(int v) { return static_cast<int>(std::lround(v / current)); }

    // Set while the desktop style works out a size at its own scale.
    mutable bool atDesktopSize_ = false;
};

// The fonts the desktop gives the application and the classes it names, as they were
// before the first scale: each scale is taken from them, never from a scaled one.
struct DesktopFonts {
    QFont application;
    std::map<const char*, QFont> classes;
};

const DesktopFonts& desktopFonts() {
    static const DesktopFonts fonts = [] {
        DesktopFonts f{QApplication::font(), {}};
        for (const char* name : {"QMenu", "QMenuBar", "QTipLabel", "QMessageBox", "QComboBox",
                                 "QAbstractItemView", "QHeaderView", "QLabel", "QPushButton"}) {
            f.classes[name] = QApplication::font(name);
        }
        return f;
    }();
    return fonts;
}

QFont scaledFont(QFont font, double scale) {
    if (font.pixelSize() > 0) {
        font.setPixelSize(static_cast<int>(std::lround(font.pixelSize() * scale)));
    } else {
        font.setPointSizeF(font.pointSizeF() * scale);
    }
    return font;
}

QFont desktopFont(QFont font) {
    return scaledFont(std::move(font), 1.0 / current);
}

}  // namespace

void setPopupScale(double scale) {
    if (scale == current) return;
    const DesktopFonts& fonts = desktopFonts();
    current = scale;
    if (!styleScaled) {
        QApplication::setStyle(
            new ScaledStyle(QStyleFactory::create(QApplication::style()->name())));
        styleScaled = true;
    }
    QApplication::setFont(scaledFont(fonts.application, scale));
    for (const auto& [name, font] : fonts.classes) {
        QApplication::setFont(scaledFont(font, scale), name);
    }
    QToolTip::setFont(scaledFont(fonts.classes.at("QTipLabel"), scale));
}

double popupScale() {
    return current;
}

int popupScaled(int v) {
    return static_cast<int>(std::lround(v * current));
}

}  // namespace wavebench
