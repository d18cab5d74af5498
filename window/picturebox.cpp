#include "picturebox.h"

#include <QKeyEvent>
#include <QPainter>

#include "colours.h"

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::setImage(const QImage& image) {
    image_ = image;
    setImageScale(scale_);
}

void PictureBox::setImageScale(double scale) {
    scale_ = scale;
    // Scaled once, by the nearest image pixel: never blended, never blurred.
    shown_ = scale == 1.0 || image_.isNull()
                 ? image_
                 : image_.scaled(qRound(image_.width() * scale), qRound(image_.height() * scale),
                                 Qt::IgnoreAspectRatio, Qt::FastTransformation);
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), colours::grey);
    // Without smooth transformation a scaled screen shows each image pixel as
    // a sharp block.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QPoint(0, 0), shown_);
}

void PictureBox::keyPressEvent(QKeyEvent* event) { event->accept(); }
