#pragma once

#include <QDialog>
#include <optional>

namespace mousedeck::ui {

class UiTexts;

// The About box: our logo, the wired firmware version ("<text 16>: v1.05"),
// the program's name line (text 2) and a close button (text 5).
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    AboutDialog(const UiTexts& texts, const QString& skin_folder, std::optional<int> wired_release,
                const QString& app_version, QWidget* parent);

    // "<caption>: v<digits>" of the wired interface's release, or empty.
    static QString FirmwareLine(const QString& caption, std::optional<int> wired_release);
};

}  // namespace mousedeck::ui
