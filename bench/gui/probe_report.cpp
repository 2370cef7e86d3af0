#include "probe_report.h"

#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "process_meter.h"

namespace mousedeck::bench {
namespace {

void Say(const char* what) {
    std::printf("%s rss_kib=%llu\n", what, static_cast<unsigned long long>(ResidentKib()));
    std::fflush(stdout);
}

}  // namespace

bool StayAfterReady() {
    return qEnvironmentVariable("MOUSEDECK_PROBE_STAY") == QLatin1String("1");
}

void ReportPaintedAndExit() {
    // A zero timer fires after the paint in progress has reached the
    // backing store. Ending without teardown keeps the window program's
    // longer shutdown (worker, update service) out of its start figure;
    // nothing of the private run folders outlives the run.
    QTimer::singleShot(0, [] {
        Say("painted");
        std::_Exit(0);
    });
}

void HideAndReportReady(QWidget& window) {
    window.hide();
    Say("ready");
}

}  // namespace mousedeck::bench
