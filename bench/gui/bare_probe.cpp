// The reference for the window benchmarks (gui_bench.cpp): a bare QWidget
// window, reporting its first paint as probe_report.h describes.
#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "probe_report.h"

namespace {

class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            auto& window = static_cast<QWidget&>(*watched);
            if (mousedeck::bench::StayAfterReady()) {
                mousedeck::bench::HideAndReportReady(window);
            } else {
                mousedeck::bench::ReportPaintedAndExit();
            }
        }
        return false;
    }

private:
    bool seen_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QWidget window;
    FirstPaint probe;
    window.installEventFilter(&probe);
    window.show();
    return application.exec();
}
