#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QWidget>

#include "app/session.h"
#include "ui/shell/device_pages.h"
#include "window_fixture.h"

namespace mousedeck::test {
namespace {

// Every control a keyboard can reach has a name a screen reader can say, in
// every view (the settings page and the device pages included), in both
// languages.
TEST(WindowAccessibility, EveryFocusableControlHasAName) {
    WindowRun run;
    ui::MainWindow& window = run.Window();
    window.show();
    window.OpenSettings();
    for (const int lcid : {1033, 2052}) {
        SCOPED_TRACE(lcid);
        run.Session().Controller().ChooseLanguage(lcid);
        ASSERT_TRUE(run.Settle());
        int checked = 0;
        for (QWidget* widget : window.findChildren<QWidget*>()) {
            // Pop-ups (a combo box's list) are windows of their own, named by their owner.
            if (widget->focusPolicy() == Qt::NoFocus || !widget->isEnabled() || widget->window() != &window) {
                continue;
            }
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
            ASSERT_NE(accessible, nullptr);
            EXPECT_FALSE(accessible->text(QAccessible::Name).trimmed().isEmpty())
                << widget->metaObject()->className() << " " << widget->objectName().toStdString();
            ++checked;
        }
        EXPECT_GT(checked, 10);
    }
}

}  // namespace
}  // namespace mousedeck::test
