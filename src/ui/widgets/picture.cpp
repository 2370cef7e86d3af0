/*
 * Loads an SVG or raster file and paints it fitted into the widget, centred with its aspect ratio
 * kept. Load picks the holder by file extension. NaturalSize and PictureRect read whichever holder
 * has the picture, and subclasses use them to place their own drawing.
 */
#include "ui/widgets/picture.h"

#include <QPainter>
#include <QSvgRenderer>

namespace mousedeck::ui {

Picture::Picture(QWidget* parent, QSize preferred) : QWidget(parent), preferred_(preferred) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

Picture::~Picture() = default;

bool Picture::Load(const QString& file) {
    // Both holders are cleared first, so a failed load shows nothing rather than the previous
    // picture.
    svg_.reset();
    image_ = QImage();
    if (file.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        auto renderer = std::make_unique<QSvgRenderer>(file);
        if (renderer->isValid()) {
            svg_ = std::move(renderer);
        }
    } else if (!file.isEmpty()) {
        image_.load(file);
    }
    update();
    return Loaded();
}

bool Picture::Loaded() const {
    return svg_ != nullptr || !image_.isNull();
}

QSizeF Picture::NaturalSize() const {
    if (svg_) {
        return svg_->viewBoxF().size();
    }
    return image_.size();
}

QRectF Picture::PictureRect() const {
    const QSizeF natural = NaturalSize();
    if (natural.isEmpty()) {
        return {};
    }
    // A 200x100 picture in a 300x300 widget fits to 300x150 and starts at (0,75).
    const QSizeF fitted = natural.scaled(size(), Qt::KeepAspectRatio);
    return {QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted};
}

void Picture::paintEvent(QPaintEvent*) {
    if (!Loaded()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF target = PictureRect();
    if (svg_) {
        svg_->render(&painter, target);
    } else {
        painter.drawImage(target, image_);
    }
}

}  // namespace mousedeck::ui
