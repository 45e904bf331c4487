#include "calendar/pickmode/pickmode.h"

#include "calendar/formcalendar.h"
#include "holidaydata/engines/databaseengine.h"
#include "holidaydata/holidayservice.h"
#include "holidaydata/serverthread.h"
#include "holidaydata/workingdays.h"
#include "platform/datetime/datetext.h"
#include "platform/link/linksource.h"
#include "platform/screen/formgeometry.h"
#include "platform/screen/twips.h"
#include "platform/widgets3d/sscommand.h"
#include "platform/widgets3d/vbcolor.h"
#include "state/programstate.h"
#include "support/programend.h"
#include "support/startup.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QLocale>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// How far the prompt may widen the window before it wraps: a few words a line,
// not one line across the screen.
constexpr int PromptWidthInCalendars = 3;

QRect availableArea(const std::optional<QPoint> &position)
{
    QScreen *screen = QGuiApplication::screenAt(position ? *position : QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

void AddPickPrompt(FormCalendar &picker, const QString &text, const QRect &area)
{
    auto *prompt = new QLabel(text, &picker);
    prompt->setObjectName(QStringLiteral("PickText"));
    prompt->setTextFormat(Qt::PlainText);
    prompt->setWordWrap(true);
    prompt->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The window's back is a fixed light grey; a desktop palette's text may be light.
    QPalette pal = prompt->palette();
    pal.setColor(QPalette::WindowText, VbColor::toColor(VbColor::Black));
    prompt->setPalette(pal);
    picker.setAccessibleDescription(text);

    const int margin = Twips::toPixelsX(120);
    const QSize given = FormGeometry::innerSize(&picker);
    const int inner = given.width();
    const QFontMetrics metrics(prompt->font());
    int natural = 0;
    int longestWord = 0;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        natural = std::max(natural, metrics.horizontalAdvance(line));
        for (const QString &word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            longestWord = std::max(longestWord, metrics.horizontalAdvance(word));
    }
    const QMargins frame = FormGeometry::frameMargins(&picker);
    const int widest = area.isEmpty() ? natural : area.width() - frame.left() - frame.right() - 2 * margin;
    int width = std::clamp(natural, inner - 2 * margin, std::max(inner - 2 * margin, PromptWidthInCalendars * inner));
    width = std::min(std::max(width, longestWord), std::max(widest, inner - 2 * margin));
    const int height = prompt->heightForWidth(width);

    const int newInner = std::max(inner, width + 2 * margin);
    const QPoint shift((newInner - inner) / 2, height + margin);
    for (QWidget *child : picker.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child != prompt && !child->isWindow())
            child->move(child->pos() + shift);
    }
    prompt->setGeometry((newInner - width) / 2, margin, width, height);
    const QSize outer = QSize(newInner, given.height() + shift.y()).grownBy(frame);
    FormGeometry::setFrameSize(&picker, Twips::fromPixelsX(outer.width()), Twips::fromPixelsY(outer.height()));
}

namespace {

// The refusal of a day off: its Day Off holiday, else its weekday in the user's
// language; without the holidays the working week still tells.
std::optional<QString> refusalOf(const QDate &day, const WorkingWeek &week, const std::optional<QString> &holiday)
{
    const std::optional<QString> why = holiday ? holiday
        : week.works(day)                      ? std::nullopt
                                               : std::optional<QString>(QLocale().dayName(day.dayOfWeek()));
    if (!why)
        return std::nullopt;
    return QCoreApplication::translate("PickMode", "%1 is a day off (%2). Please pick a working day.")
        .arg(DateText::shortDate(day), *why);
}

// The days off of a server, asked on a thread of its own: the picker never waits on the network.
class ServerWorkingDays
{
public:
    explicit ServerWorkingDays(const QString &databaseName)
        : m_thread(databaseName, HolidayEngine())
    {
        m_thread.atEnd([held = m_days] { held->reset(); });
    }

    FormCalendar::PickCheck check(QObject *context)
    {
        return [this, context](const QDate &day, const FormCalendar::PickAnswer &answer) {
            const WorkingWeek week(Globals.WorkingDays);
            m_thread.post([context, day, week, answer, held = m_days](HolidayService &service) {
                if (!*held)
                    *held = std::make_unique<WorkingDays>(service, week);
                (*held)->setWeek(week);
                const auto holiday = (*held)->dayOffHoliday(day);
                const std::optional<QString> found = holiday ? holiday.value : std::nullopt;
                QMetaObject::invokeMethod(context, [day, week, answer, found] { answer(refusalOf(day, week, found)); });
            });
        };
    }

private:
    std::shared_ptr<std::unique_ptr<WorkingDays>> m_days = std::make_shared<std::unique_ptr<WorkingDays>>();
    ServerThread m_thread;
};

} // namespace

PickRefusal WorkingDayRefusal(WorkingDays &days)
{
    return [&days](const QDate &day) -> std::optional<QString> {
        days.setWeek(WorkingWeek(Globals.WorkingDays));
        const auto holiday = days.dayOffHoliday(day);
        return refusalOf(day, days.week(), holiday ? holiday.value : std::nullopt);
    };
}

void AddPickButtons(FormCalendar &picker, const QString &ok, const QString &cancel)
{
    const QString captions[2] = {ok.isEmpty() ? QCoreApplication::translate("PickMode", "OK") : ok,
                                 cancel.isEmpty() ? QCoreApplication::translate("PickMode", "Cancel") : cancel};
    const char *const names[2] = {"PickOk", "PickCancel"};
    const int margin = Twips::toPixelsX(120);
    const QSize given = FormGeometry::innerSize(&picker);
    std::array<SSCommand *, 2> buttons{};
    QSize size(Twips::toPixelsX(1100), Twips::toPixelsY(435));
    for (int i = 0; i < 2; ++i) {
        buttons[i] = new SSCommand(&picker);
        buttons[i]->setObjectName(QString::fromLatin1(names[i]));
        buttons[i]->setText(captions[i]);
        buttons[i]->setFocusPolicy(Qt::NoFocus);
        const QSize text = buttons[i]->fontMetrics().size(Qt::TextShowMnemonic, captions[i]);
        size = size.expandedTo(QSize(text.width() + 2 * margin, text.height() + margin));
    }
    const int inner = std::max(given.width(), 2 * size.width() + 3 * margin);
    // Wider captions than the grid: the calendar's controls stay centred above them.
    const QPoint shift((inner - given.width()) / 2, 0);
    for (QWidget *child : picker.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow() && child != buttons[0] && child != buttons[1])
            child->move(child->pos() + shift);
    }
    const int left = (inner - 2 * size.width() - margin) / 2;
    for (int i = 0; i < 2; ++i)
        buttons[i]->setGeometry(left + i * (size.width() + margin), given.height(), size.width(), size.height());
    QObject::connect(buttons[0], &QPushButton::clicked, &picker, [&picker] { picker.acceptPick(); });
    QObject::connect(buttons[1], &QPushButton::clicked, &picker, &QWidget::close);
    const QSize outer =
        QSize(inner, given.height() + size.height() + margin).grownBy(FormGeometry::frameMargins(&picker));
    FormGeometry::setFrameSize(&picker, Twips::fromPixelsX(outer.width()), Twips::fromPixelsY(outer.height()));
}

namespace {

void place(FormCalendar &picker, const QRect &area, const std::optional<QPoint> &position)
{
    const QSize outer = FormGeometry::innerSize(&picker).grownBy(FormGeometry::frameMargins(&picker));
    const QPoint corner = PickOptions::placeFrame(outer, area, position);
    FormGeometry::move(&picker, Twips::fromPixelsX(corner.x()), Twips::fromPixelsY(corner.y()));
}

// A date that did not reach its reader is no answer: the script must not take
// the status for one.
bool writeLine(const QByteArray &line)
{
    // A reader that has gone is told by status 3 and a line, not by the signal.
    std::signal(SIGPIPE, SIG_IGN);
    const size_t written = std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    const bool ok = written == size_t(line.size()) && std::fflush(stdout) == 0;
    const int error = errno;
    // Closing tells what a flush may not (a pipe or file system that fails late).
    const bool closed = std::fclose(stdout) == 0;
    if (ok && closed)
        return true;
    std::fprintf(stderr, "OrvClndr: cannot write the date: %s\n", std::strerror(ok ? errno : error));
    return false;
}

} // namespace

int RunPickMode(const PickOptions::Request &request)
{
    SetProgramPaths();
    ReadProgramSettings();
    UseDatabaseServer(Globals.DatabaseServer);

    int status = PickOptions::ExitCancelled;
    FormCalendar picker(nullptr, FormCalendar::Role::Picker);
    picker.setPickerTitle(request.title);
    // The start date arrives the way a linked program's would, so every later
    // activation comes back to the day shown rather than to today.
    if (request.start.isValid())
        picker.link()->setTextLinkCalendar(DateText::shortDate(request.start));
    std::unique_ptr<HolidayService> service;
    std::unique_ptr<WorkingDays> workingDays;
    std::unique_ptr<ServerWorkingDays> serverDays;
    const QString database = Globals.DatabasePath + QStringLiteral("holidays.mdb");
    if (request.workingDay && HolidayEngine().isFile()) {
        service = std::make_unique<HolidayService>(database);
        workingDays = std::make_unique<WorkingDays>(*service, WorkingWeek(Globals.WorkingDays));
        picker.setPickRefusal(WorkingDayRefusal(*workingDays));
    } else if (request.workingDay) {
        serverDays = std::make_unique<ServerWorkingDays>(database);
        picker.setPickCheck(serverDays->check(&picker));
    }
    const QRect area = availableArea(request.position);
    if (!request.text.isEmpty())
        AddPickPrompt(picker, request.text, area);
    if (!request.okLabel.isEmpty() || !request.cancelLabel.isEmpty())
        AddPickButtons(picker, request.okLabel, request.cancelLabel);
    // Where the user looks, not on top of a running calendar.
    place(picker, area, request.position);

    // The first answer counts: a day picked as the time runs out is one or the other.
    QObject::connect(&picker, &FormCalendar::picked, &picker, [&](const QDate &date) {
        if (status != PickOptions::ExitCancelled)
            return;
        const QByteArray line = PickOptions::formatDate(date, request.format).toLocal8Bit() + '\n';
        status = writeLine(line) ? PickOptions::ExitAccepted : PickOptions::ExitOutputFailed;
        QCoreApplication::exit(status);
    });
    QObject::connect(&picker, &FormCalendar::pickEnded, &picker,
                     [&] { QCoreApplication::exit(PickOptions::ExitCancelled); });
    QTimer timeout;
    if (request.timeoutSeconds > 0) {
        timeout.setSingleShot(true);
        timeout.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timeout, &QTimer::timeout, &picker, [&] {
            if (status != PickOptions::ExitCancelled)
                return;
            status = PickOptions::ExitTimeout;
            QCoreApplication::exit(status);
        });
        timeout.start(request.timeoutSeconds * 1000);
    }
    picker.show();
    const int code = QApplication::exec();
    const int result = status != PickOptions::ExitCancelled ? status
        : code == 0                                         ? int(PickOptions::ExitCancelled)
                                                            : code;
    // The date is out: a connect to a silent server must not hold the end.
    if (HolidayService::connectsUnderWay())
        EndProgramNow(result);
    return result;
}
