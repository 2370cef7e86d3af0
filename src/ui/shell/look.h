#pragma once

#include <QColor>

class QApplication;

namespace mousedeck::ui {

// The one look of the window: Fusion, a dark palette, one accent colour and
// the small stylesheet in the resources. Colours come from here only.
namespace look {
inline const QColor kBackground{0x1a, 0x1a, 0x1a};
inline const QColor kPanel{0x23, 0x23, 0x23};
inline const QColor kRaised{0x2e, 0x2e, 0x2e};
inline const QColor kText{0xe6, 0xe6, 0xe6};
inline const QColor kSecondary{0x96, 0x96, 0x96};
inline const QColor kAccent{0x2f, 0x7c, 0xf6};
inline const QColor kGood{0x3c, 0xb3, 0x71};
inline const QColor kLow{0xe0, 0x6c, 0x4c};
}  // namespace look

// A colour as the mouse and the database keep it (0x00BBGGRR) in Qt's terms.
QColor StoredColour(int colour);

// Style, palette, font and stylesheet for the whole application. The font is
// Open Sans Semibold when installed, else the desktop's; Chinese texts fall
// back to an installed CJK font through the font's substitutes.
void ApplyLook(QApplication& application);

}  // namespace mousedeck::ui
