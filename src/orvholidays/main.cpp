/*
 * Creates the Qt core application that RunOrvHolidays relies on and returns its status.
 */
#include "orvholidays/orvholidays.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvholidays"));
    return RunOrvHolidays(QCoreApplication::arguments());
}
