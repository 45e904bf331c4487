// Stands in for a calendar that started but never serves its window: it takes
// the calendar's bus name and publishes no object. Ends by itself after 30 s.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QTimer>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (!QDBusConnection::sessionBus().registerService(QStringLiteral("org.orvan.OrvClndr")))
        return 1;
    QTimer::singleShot(30000, &app, &QCoreApplication::quit);
    return QCoreApplication::exec();
}
