#pragma once

#include <QPixmap>
#include <QWidget>

// The four message icons, drawn by the program in the 16 classic colours:
// 16 stop (a red octagon saying STOP, 32 x 32), 32 question (white "?" on a
// green disc), 48 exclamation (black "!" on a yellow disc), 64 information
// (white "i" on a dark blue disc), the last three 34 x 34 (logical) pixels.
[[nodiscard]] QPixmap MessageIcon(int index, qreal devicePixelRatio = 1.0);

// A picture control: shows one image at its top-left and reports mouse presses.
class PictureBox : public QWidget
{
    Q_OBJECT

public:
    PictureBox(int index, QWidget *parent = nullptr);

    [[nodiscard]] int index() const { return m_index; }

signals:
    void pressed(int index, Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    int m_index;
    QPixmap m_image;
};
