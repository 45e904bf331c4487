#pragma once

#include <QPushButton>

// A push button whose caption is drawn in one of the 3-D text styles.
class SSCommand : public QPushButton
{
    Q_OBJECT

public:
    explicit SSCommand(QWidget *parent = nullptr);

    [[nodiscard]] int font3D() const { return m_font3D; }
    void setFont3D(int style);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_font3D = 2;
};
