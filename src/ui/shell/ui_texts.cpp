/*
 * Gives the session's numbered texts a Qt face: lookups are converted to QString, and
 * AnnounceLanguage only emits languageChanged.
 */
#include "ui/shell/ui_texts.h"

#include "app/session.h"

namespace mousedeck::ui {

UiTexts::UiTexts(app::Session& session, QObject* parent) : QObject(parent), session_(session) {}

QString UiTexts::Text(int number) const {
    return QString::fromStdString(session_.Text(number));
}

// Both markers take the same argument: "%d saved" with "3" gives "3 saved".
QString UiTexts::Text(int number, const QString& argument) const {
    QString text = Text(number);
    text.replace(QStringLiteral("%s"), argument);
    text.replace(QStringLiteral("%d"), argument);
    return text;
}

int UiTexts::LanguageId() const {
    return session_.Language().Current();
}

void UiTexts::AnnounceLanguage(int lcid) {
    emit languageChanged(lcid);
}

}  // namespace mousedeck::ui
