// A yardstick of the window benchmark: Qt's own widgets where the workbench window has its
// controls, with the same texts and font (a sunken frame for each pane, a list with one
// name, the load button disabled), and none of the workbench's own code. The workbench
// window against it is what the window adds to Qt drawing the same controls.
//
//   wavebench_controls_window SINCE_NS
//
// Started and measured exactly as wavebench_empty_window is.

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>
#include <cstdlib>

#include "first_frame.h"
#include "frontend/layout/form1_layout.h"
#include "workbench/window_font.h"

namespace {

QWidget* stockControl(const wavebench::ControlSpec& spec, QWidget* parent) {
    using wavebench::ControlKind;
    switch (spec.kind) {
        case ControlKind::Pane: {
            auto* frame = new QFrame(parent);
            frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            frame->setLineWidth(wavebench::kPaneBorder);
            return frame;
        }
        case ControlKind::Field:
            return new QLineEdit(QString::fromUtf8(spec.text), parent);
        case ControlKind::Button:
            return new QPushButton(QString::fromUtf8(spec.text), parent);
        case ControlKind::FileList: {
            auto* list = new QListWidget(parent);
            list->addItem(QStringLiteral("picture.png"));
            return list;
        }
        case ControlKind::Label:
            return new QLabel(QString::fromUtf8(spec.text), parent);
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace wavebench::bench;
    if (argc != 2) return 2;
    const long long since = std::atoll(argv[1]);
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(wavebench::kForm1Width, wavebench::kForm1Height);
    window.setFont(wavebench::windowFont(window.font()));
    // As the workbench makes its controls: in the window's font from the start, so that no
    // line edit lays out its text in a second one.
    const QFont applicationFont = QApplication::font();
    QApplication::setFont(window.font());
    for (const wavebench::ControlSpec& spec : wavebench::kForm1Controls) {
        QWidget* control = stockControl(spec, &window);
        control->setGeometry(spec.x, spec.y, spec.width, spec.height);
        if (spec.name == wavebench::loadButtonName()) control->setEnabled(false);
    }
    QApplication::setFont(applicationFont);
    FirstFrame first(&window, [since] {
        printChildReport((monotonicNanoseconds() - since) / 1e6);
        QApplication::quit();
    });
    window.show();
    return app.exec();
}
