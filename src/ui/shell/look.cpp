/*
 * Sets the application's whole appearance through ApplyLook: the Fusion style, a dark palette
 * built from the look colours, a chosen font and a stylesheet read from the Qt resources. The font
 * family is picked from the families the font database lists as installed, and any installed CJK
 * families are registered as substitutes for it. StoredColour turns a stored colour value into a
 * QColor through the protocol's colour codec.
 */
#include "ui/shell/look.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QPalette>
#include <QStyleFactory>

#include "protocol/value_codecs.h"
#include "shell/language_choice.h"

namespace mousedeck::ui {
namespace {

QPalette DarkPalette() {
    QPalette palette;
    palette.setColor(QPalette::Window, look::kBackground);
    palette.setColor(QPalette::WindowText, look::kText);
    palette.setColor(QPalette::Base, look::kPanel);
    palette.setColor(QPalette::AlternateBase, look::kRaised);
    palette.setColor(QPalette::Text, look::kText);
    palette.setColor(QPalette::PlaceholderText, look::kSecondary);
    palette.setColor(QPalette::Button, look::kRaised);
    palette.setColor(QPalette::ButtonText, look::kText);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Highlight, look::kAccent);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, look::kAccent);
    palette.setColor(QPalette::ToolTipBase, look::kRaised);
    palette.setColor(QPalette::ToolTipText, look::kText);
    palette.setColor(QPalette::Mid, look::kSecondary);
    // Disabled text in all three text roles uses the secondary grey darkened by a factor of 1.4,
    // so disabled controls look dimmer than secondary labels.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, look::kSecondary.darker(140));
    }
    return palette;
}

void ChooseFont(QApplication& application) {
    const QString family = QString::fromUtf8(shell::kInterfaceFontName.data(),
                                             static_cast<qsizetype>(shell::kInterfaceFontName.size()));
    // Starting from the application's current font keeps the desktop's size; only the family, and
    // sometimes the weight, changes.
    QFont font = application.font();  // the desktop's size and scale
    const QStringList installed = QFontDatabase::families();
    // The interface font named in the shell comes first. Open Sans is the next choice and is made
    // DemiBold. With neither installed, the desktop's family stays.
    if (installed.contains(family)) {
        font.setFamily(family);
    } else if (installed.contains(QStringLiteral("Open Sans"))) {
        font.setFamily(QStringLiteral("Open Sans"));
        font.setWeight(QFont::DemiBold);
    }
    // Chinese characters come from whichever CJK font is installed.
    QStringList fallbacks;
    // Only the families in this list that are actually installed are kept, in the order listed.
    for (const char* cjk : {"WenQuanYi Micro Hei", "Noto Sans CJK SC", "Noto Sans SC", "Source Han Sans SC",
                            "Droid Sans Fallback"}) {
        if (installed.contains(QString::fromLatin1(cjk))) {
            fallbacks << QString::fromLatin1(cjk);
        }
    }
    // The substitutes are registered for whichever family was chosen. The list is empty when no
    // listed CJK font is installed.
    QFont::insertSubstitutions(font.family(), fallbacks);
    application.setFont(font);
}

}  // namespace

QColor StoredColour(int colour) {
    const protocol::Rgb rgb = protocol::ColourToRgb(colour);
    // The channels come from ColourToRgb, so the codec alone decides how the stored value is
    // unpacked.
    return {rgb.red, rgb.green, rgb.blue};
}

void ApplyLook(QApplication& application) {
    application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    application.setPalette(DarkPalette());
    ChooseFont(application);
    // When the resource is missing or cannot be read, the style, palette and font stay set and no
    // stylesheet is applied.
    QFile sheet(QStringLiteral(":/ui/window.qss"));
    if (sheet.open(QIODevice::ReadOnly)) {
        application.setStyleSheet(QString::fromUtf8(sheet.readAll()));
    }
}

}  // namespace mousedeck::ui
