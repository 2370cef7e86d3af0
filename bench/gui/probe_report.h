#pragma once

class QWidget;

namespace mousedeck::bench {

// What a probe child tells the driver (gui_bench) on its standard output,
// one line each.
//
// Start run: at the paint that shows what is measured, the child reports
// once that paint is done (the next event loop turn) and ends at once, so
// the driver's spawn-to-exit time is start-to-first-paint:
//   "painted rss_kib=<VmRSS>"
// Idle run ($MOUSEDECK_PROBE_STAY=1): the child hides the window, says
//   "ready rss_kib=<VmRSS>"
// and runs on until the driver ends it.
bool StayAfterReady();
void ReportPaintedAndExit();
void HideAndReportReady(QWidget& window);

}  // namespace mousedeck::bench
