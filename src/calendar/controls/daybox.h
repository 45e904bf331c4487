#pragma once

#include "calendar/controls/celllook.h"

#include <QColor>
#include <QFont>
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

    // The cell's colours and weight are drawn by its own paint rather than set as
    // a palette and font: a month step changes the looks of several cells, and a
    // palette or font set anew is resolved, announced and re-polished each time.
    void setLook(const CellLook &look);
    [[nodiscard]] const CellLook &look() const { return m_look; }
    // The font the caption is painted in: the cell's font, bold as its look says.
    [[nodiscard]] const QFont &paintedFont() const { return m_paintedFont; }

signals:
    void pressed(int index);
    void doubleClicked(int index);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void matchWidgetLook();

    int m_index;
    QString m_tag;
    CellLook m_look;
    QColor m_back;
    QColor m_fore;
    QFont m_paintedFont;
};
