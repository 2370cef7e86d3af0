#pragma once

#include <QGroupBox>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QLabel;
class QPushButton;

namespace mousedeck::ui {

class UiTexts;

// A way to the desktop's own mouse settings (pointer speed and
// acceleration), beside the mouse's. Hidden when the desktop has no known
// settings program.
class PointerSettingsGroup : public QGroupBox {
    Q_OBJECT
public:
    using Command = std::vector<std::string>;
    using Installed = std::function<bool(std::string_view program)>;
    using Launch = std::function<void(const Command& command)>;

    // The desktop from XDG_CURRENT_DESKTOP, programs looked up on PATH,
    // started detached.
    PointerSettingsGroup(const UiTexts& texts, const QString& skin_folder, QWidget* parent = nullptr);
    PointerSettingsGroup(const UiTexts& texts, const QString& skin_folder, std::string_view desktop,
                         const Installed& installed, Launch launch, QWidget* parent = nullptr);

    void Retranslate();

    const std::optional<Command>& ChosenCommand() const { return command_; }
    QPushButton& OpenButton() { return *open_; }

private:
    const UiTexts& texts_;
    std::optional<Command> command_;
    Launch launch_;
    QLabel* icon_ = nullptr;
    QPushButton* open_ = nullptr;
};

}  // namespace mousedeck::ui
