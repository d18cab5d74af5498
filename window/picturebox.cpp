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
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), colours::grey);
    // Without smooth transformation a scaled screen shows each image pixel as
    // a sharp block.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QPoint(0, 0), image_);
}

void PictureBox::keyPressEvent(QKeyEvent* event) { event->accept(); }
