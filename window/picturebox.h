#pragma once

#include <QImage>
#include <QWidget>

// A row picture: its image drawn at the top-left corner over a fixed light
// grey, unscaled unless the window has grown for a larger font. It takes the
// focus but shows no mark of it, and keys there do nothing but move the focus
// on.
class PictureBox : public QWidget {
    Q_OBJECT

public:
    explicit PictureBox(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    // The image as it is drawn, at the window's scale.
    QSize shownSize() const { return shown_.size(); }
    // Draws the image that many times its size, each of its pixels a sharp
    // block of its own colour (1: unscaled).
    void setImageScale(double scale);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QImage image_;
    double scale_ = 1.0;
    QImage shown_;  // the image at its drawn size
};
