#pragma once

#include <QObject>
#include <QPointer>

class CalendarCommands;
class QWheelEvent;
class FormCalendar;
class SkipImage;
class SSPanel;

// The mouse on the calendar: the four skip buttons of the header, the day
// cells and the "..." button that opens the pop-up menu.
class CalendarPointer : public QObject
{
    Q_OBJECT

public:
    CalendarPointer(FormCalendar *calendar, CalendarCommands *commands);
    ~CalendarPointer() override;

    // The wheel turns the month (up: back, down: forward), with Shift the year,
    // as Page Down and Page Up do; a fine-grained wheel steps once per notch.
    void wheel(QWheelEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectSkip(SkipImage *image, const QString &status, void (FormCalendar::*step)());
    void pressDay(int index);
    void doubleClickDay(int index);

    FormCalendar *m_calendar;
    CalendarCommands *m_commands;
    QPointer<SSPanel> m_dot;
    int m_wheelRest = 0;
};
