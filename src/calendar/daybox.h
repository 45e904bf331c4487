#pragma once

#include <QLabel>

// A day cell or weekday heading of the month grid, with its index in the grid.
class DayBox : public QLabel
{
    Q_OBJECT
    // The frame tag (see frames.h), declared here so that looking it up on every
    // month step finds it at once rather than after all of QLabel's properties.
    Q_PROPERTY(QString Tag MEMBER m_tag)

public:
    DayBox(int index, QWidget *parent = nullptr);

    [[nodiscard]] int index() const { return m_index; }

signals:
    void pressed(int index);
    void doubleClicked(int index);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    int m_index;
    QString m_tag;
};
