/*
 * Builds a swatch label and three caption and edit pairs into a new unparented QHBoxLayout; the
 * widgets are parented to owner, and the caller must place the layout. Each caption is its edit's
 * buddy.
 */
#include "ui/widgets/colour_edits.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace mousedeck::ui {

ColourEditsRow MakeColourEditsRow(QWidget* owner, int swatch_side, const QString& caption_suffix,
                                  const std::function<void(int component)>& typed) {
    ColourEditsRow row;
    row.swatch = new QLabel(owner);
    row.swatch->setFixedSize(swatch_side, swatch_side);
    row.layout = new QHBoxLayout();
    row.layout->setSpacing(6);
    row.layout->addWidget(row.swatch);
    row.layout->addSpacing(8);
    static constexpr std::array<char, 3> kLetters = {'R', 'G', 'B'};
    for (int k = 0; k < 3; ++k) {
        const auto index = static_cast<std::size_t>(k);
        row.captions[index] = new QLabel(QChar::fromLatin1(kLetters[index]) + caption_suffix, owner);
        row.edits[index] = new QLineEdit(owner);
        row.edits[index]->setMaxLength(12);
        // The width fits four zeros plus padding.
        row.edits[index]->setFixedWidth(row.edits[index]->fontMetrics().horizontalAdvance(QStringLiteral("0000")) +
                                        16);
        row.captions[index]->setBuddy(row.edits[index]);
        // textEdited fires only on the person's typing, not on setText, so filling the edits from
        // code does not call typed back.
        QObject::connect(row.edits[index], &QLineEdit::textEdited, owner, [typed, k] { typed(k); });
        row.layout->addWidget(row.captions[index]);
        row.layout->addWidget(row.edits[index]);
    }
    row.layout->addStretch(1);
    return row;
}

}  // namespace mousedeck::ui
