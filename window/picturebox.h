#pragma once

#include <QImage>
#include <QWidget>

// A row picture: its image drawn unscaled at the top-left corner over a fixed
// light grey. It takes the focus but shows no mark of it, and keys there do
// nothing but move the focus on.
class PictureBox : public QWidget {
    Q_OBJECT

public:
    explicit PictureBox(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    const QImage& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QImage image_;
};
