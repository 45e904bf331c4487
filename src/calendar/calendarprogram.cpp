#include "calendar/calendarprogram.h"

#include "calendar/formcalendar.h"
#include "calendar/pickmode/pickmode.h"
#include "holidaydata/engines/databaseengine.h"
#include "holidaydata/holidayservice.h"
#include "platform/link/buslosswatch.h"
#include "platform/screen/fontwarmup.h"
#include "state/programstate.h"
#include "support/endrequests.h"
#include "support/programend.h"
#include "support/startup.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QEvent>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <memory>

QString CheckCalendarArguments(const QStringList &arguments)
{
    return PickOptions::parse(arguments).error;
}

namespace {

// The icon's pictures are read when it is set. Set once the first window has
// been shown (the window is mapped within its show), reading them does not
// delay the map; the calendar's own constructor runs the event loop, so a
// timer posted at the start would fire before it.
class IconWhenShown : public QObject
{
public:
    explicit IconWhenShown(QObject *parent)
        : QObject(parent)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow()) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                QIcon icon;
                // Read by Qt's own PNG reader: with the format left to find out,
                // every image plugin is loaded and asked first, Qt SVG's among them.
                for (const int size : {16, 32, 48}) {
                    QImageReader png(QStringLiteral(":/icons/%1x%1/org.orvan.OrvClndr.png").arg(size), "png");
                    png.setAutoDetectImageFormat(false);
                    icon.addPixmap(QPixmap::fromImage(png.read()));
                }
                QApplication::setWindowIcon(icon);
                deleteLater();
            });
        }
        return false;
    }
};

void SetIconWhenShown()
{
    new IconWhenShown(qApp);
}

} // namespace

int RunCalendar(const QCommandLineParser &, const QStringList &arguments)
{
    // A start whose fonts could not be loaded early (see FontWarmUp::start) loads them now.
    FontWarmUp::start();
    const FontWarmUp::Scope fonts;
    SetIconWhenShown();
    // From the command line without the toolkit's options: on X11 the
    // application object takes --title for its own as well.
    // CheckCalendarArguments has refused what does not read.
    const PickOptions::Request pick = PickOptions::parse(arguments);
    if (pick.pick)
        return RunPickMode(pick);

    // The program ends through Terminate alone. A hidden calendar leaves no
    // window when a question about the settings closes, and ending the loop
    // then would make every later question return unanswered.
    QApplication::setQuitOnLastWindowClosed(false);
    std::unique_ptr<FormCalendar> calendar;
    // A signal, the end of the session or the loss of the bus (a service
    // nobody can reach serves nobody) ends the calendar as a close does; it
    // also answers a question about unsaved settings as Abort.
    const auto endRequested = [&calendar] {
        RequestProgramEnd();
        if (calendar)
            calendar->Terminate();
        else
            QCoreApplication::exit(0);
    };
    EndRequests ends;
    QObject::connect(&ends, &EndRequests::endRequested, qApp, endRequested);
    BusLossWatch busLoss;
    QObject::connect(&busLoss, &BusLossWatch::lost, qApp, endRequested);
    if (!Main([&calendar] {
            // The settings are read: the holidays come from the database they name.
            UseDatabaseServer(Globals.DatabaseServer);
            calendar = std::make_unique<FormCalendar>();
            // Every loop ends, a dialog's or a question's too, and no window is
            // closed under a handler still on the stack (quit() closes them all
            // first, and gives up when one refuses).
            QObject::connect(calendar.get(), &FormCalendar::ended, qApp, [] { QCoreApplication::exit(0); });
            calendar->show();
        }))
        return 0;
    const int code = QApplication::exec();
    // What the user set is saved and linked programs were told: a connect to a
    // silent server must not hold the end until it gives up.
    if (HolidayService::connectsUnderWay())
        EndProgramNow(code);
    return code;
}
