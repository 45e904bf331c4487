#pragma once

#include <QObject>
#include <QString>

// What the holiday schedule may ask of the calendar window, and all it may:
// the schedule never finds the calendar's controls or shows and hides its
// window itself. The calendar makes one and hands it to the schedule's entry.
class CalendarDoor : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Writes a short date into the calendar's date item as a linked program's
    // poke does; the calendar moves to it and tells its linked programs.
    virtual void PokeDate(const QString &text) = 0;
    // The calendar goes out of sight while the schedule is open ...
    virtual void HideForSchedule() = 0;
    // ... and comes back, with fresh holiday marks, when it closes.
    virtual void ShowAfterSchedule() = 0;
};
