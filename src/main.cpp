#include "calendar/formcalendar.h"
#include "support/startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvan Calendar"));
    FormCalendar *calendar = nullptr;
    if (!Main([&calendar] {
            calendar = new FormCalendar;
            calendar->show();
        }))
        return 0;
    const int code = QApplication::exec();
    delete calendar;
    return code;
}
