#pragma once

#include <QRadioButton>

// An option button of the 3-D kit; its caption follows the 3-D text style.
class SSOption : public QRadioButton
{
    Q_OBJECT

public:
    explicit SSOption(QWidget *parent = nullptr);

    [[nodiscard]] int font3D() const { return m_font3D; }
    void setFont3D(int style);

private:
    int m_font3D = 0;
};
