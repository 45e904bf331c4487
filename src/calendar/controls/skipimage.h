#pragma once

#include <QLabel>
#include <QPixmap>

// One of the four arrow buttons of the header: a picture that acts as a push button.
class SkipImage : public QLabel
{
    Q_OBJECT

public:
    enum Direction { Back, Forward };
    // The pictures are 19 x 13 (logical) pixels.
    static constexpr int PictureWidth = 19;
    static constexpr int PictureHeight = 13;

    [[nodiscard]] static QPixmap picture(Direction direction, bool pressed, qreal devicePixelRatio = 1.0);

    SkipImage(Direction direction, QWidget *parent = nullptr);

    [[nodiscard]] bool isPressedLook() const { return m_pressedLook; }
    void setPressedLook(bool pressed);

signals:
    void pressed();
    void released();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void showPicture();

    Direction m_direction;
    bool m_pressedLook = false;
};
