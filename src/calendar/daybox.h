#pragma once

#include <QLabel>

// A day cell or weekday heading of the month grid, with its index in the grid.
class DayBox : public QLabel
{
    Q_OBJECT

public:
    DayBox(int index, QWidget *parent = nullptr);

    [[nodiscard]] int index() const { return m_index; }

signals:
    void pressed(int index);
    void doubleClicked(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    int m_index;
};
