/*
 * Offers a button that starts the desktop's own pointer settings program. The command is chosen
 * once, at construction, from the desktop name and a check of which programs are installed, and
 * the group hides itself when no command was chosen. The short constructor supplies the real
 * environment: XDG_CURRENT_DESKTOP, a lookup on PATH and a detached start. The long constructor
 * takes all three as parameters, so they can be replaced. The captions are set again on every
 * languageChanged signal from the texts.
 */
#include "ui/pages/performance/pointer_settings_group.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStringList>
#include <utility>

#include "pages/performance/pointer_settings.h"
#include "ui/shell/ui_texts.h"

namespace mousedeck::ui {
namespace {

constexpr int kCaptionText = 535;
constexpr int kOpenText = 536;
constexpr int kIconSide = 24;

// True when QStandardPaths finds an executable of that name on PATH. The size is passed explicitly
// because a string_view need not end in a terminator.
bool OnPath(std::string_view program) {
    return !QStandardPaths::findExecutable(
                QString::fromUtf8(program.data(), static_cast<qsizetype>(program.size())))
                .isEmpty();
}

// The settings program runs on its own; whether it started is not ours to
// report.
void StartDetached(const PointerSettingsGroup::Command& command) {
    // The first element names the program, and the remaining elements become its arguments in
    // order.
    QStringList arguments;
    for (std::size_t k = 1; k < command.size(); ++k) {
        arguments << QString::fromStdString(command[k]);
    }
    QProcess::startDetached(QString::fromStdString(command.front()), arguments);
}

}  // namespace

PointerSettingsGroup::PointerSettingsGroup(const UiTexts& texts, const QString& skin_folder, QWidget* parent)
    : PointerSettingsGroup(texts, skin_folder, qEnvironmentVariable("XDG_CURRENT_DESKTOP").toStdString(),
                           OnPath, StartDetached, parent) {}

// command_ is chosen in the initializer list, before any widget exists, so the constructor's last
// step can hide the group.
PointerSettingsGroup::PointerSettingsGroup(const UiTexts& texts, const QString& skin_folder,
                                           std::string_view desktop, const Installed& installed,
                                           Launch launch, QWidget* parent)
    : QGroupBox(parent),
      texts_(texts),
      command_(pages::performance::ChoosePointerSettingsCommand(desktop, installed)),
      launch_(std::move(launch)) {
    setObjectName(QStringLiteral("PointerSettings"));
    icon_ = new QLabel(this);
    icon_->setPixmap(QIcon(skin_folder + QStringLiteral("/icons/pointer.svg"))
                         .pixmap(QSize(kIconSide, kIconSide), devicePixelRatioF()));
    open_ = new QPushButton(this);
    open_->setFocusPolicy(Qt::StrongFocus);
    // A click launches only when a command was chosen, and it does nothing otherwise.
    connect(open_, &QPushButton::clicked, this, [this] {
        if (command_) {
            launch_(*command_);
        }
    });
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(12);
    layout->addWidget(icon_);
    layout->addWidget(open_);
    layout->addStretch(1);
    // Must run after icon_ and open_ are created, because Retranslate sets text on both.
    Retranslate();
    connect(&texts_, &UiTexts::languageChanged, this, &PointerSettingsGroup::Retranslate);
    if (!command_) {
        hide();
    }
}

void PointerSettingsGroup::Retranslate() {
    setTitle(texts_.Text(kCaptionText));
    setAccessibleName(title());
    icon_->setAccessibleName(title());
    open_->setText(texts_.Text(kOpenText));
    // Joins the button text and the group title, as "<open text>: <title>".
    open_->setAccessibleName(open_->text() + QStringLiteral(": ") + title());
    open_->setToolTip(title());
}

}  // namespace mousedeck::ui
