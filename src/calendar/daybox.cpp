#include "daybox.h"

#include <QMouseEvent>

DayBox::DayBox(int index, QWidget *parent)
    : QLabel(parent)
    , m_index(index)
{
}

void DayBox::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    emit pressed(m_index);
}

void DayBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    emit doubleClicked(m_index);
}
