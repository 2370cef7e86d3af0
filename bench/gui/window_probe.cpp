// The window program as shipped (ui::RunWindow), with a probe that reports,
// as probe_report.h describes, the first paint of the main window showing
// the cards view with the simulated mouse's card present. Run it with
// --simulate=<device type> (gui_bench.cpp does).
#include <QCoreApplication>
#include <QEvent>
#include <QStringList>
#include <QWidget>

#include "probe_report.h"
#include "ui/shell/device_card.h"
#include "ui/shell/device_cards_view.h"
#include "ui/shell/main_window.h"
#include "ui/shell/window_app.h"

namespace {

using mousedeck::ui::MainWindow;

int SimulatedType() {
    const QString prefix = QStringLiteral("--simulate=");
    for (const QString& argument : QCoreApplication::arguments()) {
        if (argument.startsWith(prefix)) {
            return argument.mid(prefix.size()).toInt();
        }
    }
    return 0;
}

bool ShowsMousePresent(MainWindow& window, int device_type) {
    if (window.CurrentView() != MainWindow::View::kCards) {
        return false;
    }
    const mousedeck::ui::DeviceCard* card = window.Cards().Card(device_type);
    return card != nullptr && card->Present();
}

// Watches every event of the application; cheap until it has reported.
class MousePresentProbe : public QObject {
public:
    explicit MousePresentProbe(int device_type) : device_type_(device_type) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* window = widget == nullptr ? nullptr : qobject_cast<MainWindow*>(widget->window());
        if (window == nullptr || !ShowsMousePresent(*window, device_type_)) {
            return false;
        }
        if (mousedeck::bench::StayAfterReady()) {
            QCoreApplication::instance()->removeEventFilter(this);
            mousedeck::bench::HideAndReportReady(*window);
        } else if (event->type() == QEvent::Paint) {
            QCoreApplication::instance()->removeEventFilter(this);
            mousedeck::bench::ReportPaintedAndExit();
        }
        return false;
    }

private:
    const int device_type_;
};

void InstallProbe() {
    auto* application = QCoreApplication::instance();
    auto* probe = new MousePresentProbe(SimulatedType());
    probe->setParent(application);
    application->installEventFilter(probe);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallProbe)

int main(int argc, char** argv) {
    return mousedeck::ui::RunWindow(argc, argv);
}
