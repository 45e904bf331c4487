#pragma once

#include <QString>
#include <QStringList>
#include <QTimer>

class QWidget;

// What the calendar's bus name shows about the calendar behind it.
namespace CalendarOnBus {

[[nodiscard]] bool isThere();
// The process that owns the calendar's name, or 0.
[[nodiscard]] qint64 ownerPid();
// The program file the process runs, resolved.
[[nodiscard]] QString programOf(qint64 pid);
// Ends whatever calendar is on the bus and waits until its name is gone.
void stop();

} // namespace CalendarOnBus

// Answers the next message box of the given object name ("Form3DMsgBox",
// "LinkFailed") with its first button, and keeps what it showed.
class BoxCatcher
{
public:
    explicit BoxCatcher(const QString &objectName);

    int count = 0;
    QString title;
    QString text;

private:
    void check();

    QString m_name;
    QTimer m_poll;
};

// A copy of a program built beside the tests, placed in a directory under a name.
bool placeProgram(const QString &built, const QString &dir, const QString &name);
