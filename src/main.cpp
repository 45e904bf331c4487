#include "calendar/formcalendar.h"
#include "platform/screen/svgpicture.h"
#include "support/startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvan Calendar"));
    QApplication::setWindowIcon(SvgIcon(QStringLiteral(":/icons/org.orvan.OrvClndr.svg")));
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
