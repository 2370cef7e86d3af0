#pragma once

#include <QDialog>
#include <QImage>
#include <array>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace mousedeck::ui {

class UiTexts;

// Hue across (0..359 left to right) and saturation down (full at the top),
// both at full value. A click or drag picks; the arrow keys move the pick.
class HueSaturationField : public QWidget {
    Q_OBJECT
public:
    explicit HueSaturationField(QWidget* parent = nullptr);

    // Moves the pick to the hue and saturation of `colour`; no signal. A grey
    // keeps the hue already picked.
    void Select(const QColor& colour);
    QColor Picked() const { return QColor::fromHsv(hue_, saturation_, 255); }
    int Hue() const { return hue_; }
    int Saturation() const { return saturation_; }

    QSize sizeHint() const override { return {280, 120}; }
    QSize minimumSizeHint() const override { return {180, 90}; }

signals:
    void picked(const QColor& colour);  // by the person only

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void PickAt(QPointF point);
    void PickHueSaturation(int hue, int saturation);

    int hue_ = 0;
    int saturation_ = 0;
    QImage gradient_;  // drawn again when the size changed
};

// The colour dialog of the DPI stages and lighting: holds one colour
// 0x00BBGGRR and shows it in the field, the swatch and three decimal edits.
// OK answers the held colour; closing (button, Escape, the title bar)
// answers 0, so pure black cannot be chosen.
class ColourPicker : public QDialog {
    Q_OBJECT
public:
    static constexpr std::array<int, 8> kPresets = {0x0000FF, 0xFF0000, 0x00FF00, 0x00FFFF,
                                                    0xFF00FF, 0xFFFF00, 0xFF00FF, 0xFFFFFF};

    ColourPicker(const UiTexts& texts, int colour, QWidget* parent);

    // Shows the dialog modally: the colour chosen, or 0 when closed.
    static int Pick(const UiTexts& texts, int colour, QWidget* parent);

    int Colour() const { return colour_; }
    int Result() const { return result() == QDialog::Accepted ? colour_ : 0; }
    void Retranslate();

    HueSaturationField& Field() { return *field_; }
    QLineEdit& Edit(int component) {
        return *edits_.at(static_cast<std::size_t>(component));
    }  // 0 red .. 2 blue
    QAbstractButton& Preset(int index);
    QPushButton& OkButton() { return *ok_; }
    QToolButton& CloseButton() { return *close_; }
    QColor SwatchColour() const { return swatch_colour_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Hold(int colour);
    void ShowInEdits();
    void ShowInSwatch();
    void ShowInPresets();
    void TakeEdit(int component);

    const UiTexts& texts_;
    int colour_ = 0;
    QColor swatch_colour_;
    QLabel* title_ = nullptr;
    HueSaturationField* field_ = nullptr;
    QLabel* swatch_ = nullptr;
    std::array<QLabel*, 3> edit_captions_{};
    std::array<QLineEdit*, 3> edits_{};
    QButtonGroup* presets_ = nullptr;
    QLabel* presets_caption_ = nullptr;
    QPushButton* ok_ = nullptr;
    QToolButton* close_ = nullptr;
};

}  // namespace mousedeck::ui
