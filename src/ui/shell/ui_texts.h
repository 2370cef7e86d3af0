#pragma once

#include <QObject>
#include <QString>

namespace mousedeck::app {
class Session;
}

namespace mousedeck::ui {

// The language texts as the window shows them. A caption is looked up by
// its number each time it is set; languageChanged tells every widget to set
// its captions again (each widget's Retranslate), so a switch needs no
// restart.
class UiTexts : public QObject {
    Q_OBJECT
public:
    explicit UiTexts(app::Session& session, QObject* parent = nullptr);

    QString Text(int number) const;
    // Text `number` with its "%s" / "%d" markers replaced by `argument`.
    QString Text(int number, const QString& argument) const;

    // Called once the core switched the language: every widget re-captions.
    void AnnounceLanguage(int lcid);
    // The interface language now (an LCID).
    int LanguageId() const;

signals:
    void languageChanged(int lcid);

private:
    app::Session& session_;
};

}  // namespace mousedeck::ui
