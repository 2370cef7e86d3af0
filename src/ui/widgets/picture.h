#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <memory>

class QSvgRenderer;

namespace mousedeck::ui {

// A picture from a file (SVG or a raster image), drawn scaled into the
// widget with its aspect ratio kept, centred. Draws nothing when the file
// does not load.
class Picture : public QWidget {
    Q_OBJECT
public:
    explicit Picture(QWidget* parent = nullptr, QSize preferred = QSize(240, 180));
    ~Picture() override;

    bool Load(const QString& file);
    bool Loaded() const;
    // The rectangle the picture is drawn in, in widget coordinates.
    QRectF PictureRect() const;
    // The picture's own size (an SVG's view box).
    QSizeF NaturalSize() const;

    QSize sizeHint() const override { return preferred_; }
    QSize minimumSizeHint() const override { return preferred_ / 3; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize preferred_;
    std::unique_ptr<QSvgRenderer> svg_;
    QImage image_;
};

}  // namespace mousedeck::ui
