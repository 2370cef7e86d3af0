#pragma once

#include <QString>
#include <array>
#include <functional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace mousedeck::ui {

// The swatch and the red, green and blue fields beside it, as the colour
// picker and the lighting page show them. `typed` gets the component (0..2)
// whose field the person edited.
struct ColourEditsRow {
    QLabel* swatch = nullptr;
    std::array<QLabel*, 3> captions{};
    std::array<QLineEdit*, 3> edits{};
    QHBoxLayout* layout = nullptr;
};
ColourEditsRow MakeColourEditsRow(QWidget* owner, int swatch_side, const QString& caption_suffix,
                                  const std::function<void(int component)>& typed);

}  // namespace mousedeck::ui
