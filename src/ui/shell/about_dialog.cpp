/*
 * Builds the About box once from the texts, the skin folder, the optional wired release and the
 * version string; nothing is translated again afterwards. The firmware line comes from
 * FirmwareLine, and its label is shown only when that line is not empty. The layout centres the
 * logo, firmware line and version, and a stretch pushes the name line and the close button to the
 * bottom.
 */
#include "ui/shell/about_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/window_rules.h"
#include "ui/shell/ui_texts.h"
#include "ui/widgets/picture.h"

namespace mousedeck::ui {
namespace {

constexpr int kNameLineText = 2;
constexpr int kCloseText = 5;
constexpr int kFirmwareVersionText = 16;

}  // namespace

// With no release the result is empty, which the constructor uses to hide the label. Otherwise the
// digits come from app::AboutVersionDigits, after the caption and ": v".
QString AboutDialog::FirmwareLine(const QString& caption, std::optional<int> wired_release) {
    if (!wired_release) {
        return {};
    }
    return caption + QStringLiteral(": v") + QString::fromStdString(app::AboutVersionDigits(*wired_release));
}

AboutDialog::AboutDialog(const UiTexts& texts, const QString& skin_folder, std::optional<int> wired_release,
                         const QString& app_version, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("AboutBox"));
    // The window title and the name line below use the same text.
    setWindowTitle(texts.Text(kNameLineText));
    auto* logo = new Picture(this, QSize(260, 40));
    logo->Load(skin_folder + QStringLiteral("/logo.svg"));
    logo->setAccessibleName(QStringLiteral("Mousedeck"));
    auto* firmware = new QLabel(FirmwareLine(texts.Text(kFirmwareVersionText), wired_release), this);
    firmware->setObjectName(QStringLiteral("AboutFirmware"));
    firmware->setAlignment(Qt::AlignCenter);
    // The text is empty only when wired_release is absent, because any other result contains at
    // least ": v".
    firmware->setVisible(!firmware->text().isEmpty());
    auto* version = new QLabel(app_version, this);
    version->setAlignment(Qt::AlignCenter);
    version->setProperty("secondary", true);
    auto* name_line = new QLabel(texts.Text(kNameLineText), this);
    name_line->setAlignment(Qt::AlignCenter);
    name_line->setProperty("secondary", true);
    name_line->setWordWrap(true);
    auto* box = new QDialogButtonBox(this);
    // AcceptRole makes a click emit accepted, which is connected to accept and closes the dialog.
    QPushButton* close = box->addButton(texts.Text(kCloseText), QDialogButtonBox::AcceptRole);
    close->setDefault(true);
    close->setToolTip(texts.Text(kCloseText));
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 32, 32, 20);
    layout->setSpacing(12);
    layout->addWidget(logo, 0, Qt::AlignHCenter);
    layout->addSpacing(12);
    layout->addWidget(firmware);
    layout->addWidget(version);
    layout->addStretch(1);
    layout->addWidget(name_line);
    layout->addWidget(box);
    setMinimumSize(500, 300);
}

}  // namespace mousedeck::ui
