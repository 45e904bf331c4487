// The picker as a shell script uses it: the real OrvClndr --pick in a real X
// window, keys typed by xdotool, the answer read from its output and status.
#include "calendarprocess.h"
#include "common/holdingproxy.h"
#include "common/postgresserver.h"
#include "common/xtools.h"
#include "common/testsupport.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>
#include <optional>

#include <sys/stat.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// What a picker left behind when it ended, as finish() collects it. A test whose picker did not
// end in time gets these starting values, and -1 equals none of the statuses the tests expect, so
// the checks that follow fail as well.
struct Outcome
{
    // Stays -1 for a picker that a signal ended. One started through bash (readerGone) differs:
    // bash itself exits normally, with 128 plus the signal's number.
    int exitCode = -1;
    // Kept as it came, untrimmed, so that the tests can check the closing newline too.
    QString out;
    QString err;
};

// Runs a helper to its end and returns what it printed, without the white space around it. A
// helper that cannot start or prints nothing gives an empty string, and its exit status is
// dropped; where that matters, a QProcess of its own is used, as in type().
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    // Generous: the picker's window may take long to map on a loaded machine.
    p.waitForFinished(120000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// How a picker is started, beside its arguments.
struct PickerStart
{
    QString lang = QStringLiteral("en_US.UTF-8");
    QString outputFile; // standard output goes there; empty: a pipe the test reads
    bool standardFilesClosed = false; // started with descriptors 0, 1 and 2 closed
    bool readerGone = false; // standard output is a pipe whose reader has ended
    QString settings; // the settings file beside the program; empty: none
};

// One picker process for the length of a scope. The constructor starts it, type() and window()
// wait for it to appear, and finish() waits for its end and gathers the results. A failed ASSERT
// leaves the test at once, so the destructor has to end a process that is still running: the
// pickers share one title, and type() finds its window by that title.
class Picker
{
public:
    // Fills PickerStart by position, so a member added to or moved within that struct has to be
    // followed here.
    explicit Picker(const QStringList &args, const QString &lang = QStringLiteral("en_US.UTF-8"))
        : Picker(args, PickerStart{lang, QString(), false, false, QString()})
    {}
    // Returns without waiting for the process to run. A program that cannot be started therefore
    // shows later, as a false from type() or a failure in finish().
    Picker(const QStringList &args, const PickerStart &how)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // xdotool finds and types into X windows, so the picker must be an X client even where the
        // session would choose another platform.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("LANG"), how.lang);
        // LC_ALL outranks LANG and the single LC_ variables, so a setting inherited from the
        // machine cannot change how dates are read or written.
        env.insert(QStringLiteral("LC_ALL"), how.lang);
        m_process.setProcessEnvironment(env);
        // Has to be set before the start. The output then goes to the file, and Outcome::out stays
        // empty.
        if (!how.outputFile.isEmpty())
            m_process.setStandardOutputFile(how.outputFile);
        const QString program = TestSupport::programPath(QStringLiteral("OrvClndr"));
        // Written before the start, so that it is there when the picker reads its settings. Empty
        // settings leave the folder as it is; they do not remove a file.
        if (!how.settings.isEmpty())
            TestSupport::store(QFileInfo(program).absolutePath() + QStringLiteral("/orvuser.ini"),
                               how.settings.toUtf8());
        // The title comes first and is the same for each picker, as type() looks the window up by
        // it.
        const QStringList arguments = QStringList{QStringLiteral("--pick"), QStringLiteral("--title"), Title} + args;
        // sh -c takes the word after the script as $0 and the rest as "$@", so the arguments pass
        // through unquoted and unsplit. exec puts the picker in the shell's place, which makes
        // pid() the picker's own. In the pipeline below bash stays the parent: pid() is bash's
        // there, so that picker is reached by its title through type(). PIPESTATUS is why that
        // branch needs bash and not sh.
        if (how.standardFilesClosed)
            m_process.start(QStringLiteral("sh"),
                            QStringList{QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$@\" <&- >&- 2>&-"),
                                        program}
                                + arguments);
        else if (how.readerGone)
            // The shell's status is the picker's, 128 + 13 when the signal ended it.
            m_process.start(QStringLiteral("bash"),
                            QStringList{QStringLiteral("-c"),
                                        QStringLiteral("\"$0\" \"$@\" | true; exit ${PIPESTATUS[0]}"), program}
                                + arguments);
        else
            m_process.start(program, arguments);
    }
    // The wait after the kill collects the process, so that it is gone before the next picker
    // starts.
    ~Picker()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // Types the keys into the picker's window once it is on the screen.
    bool type(const QStringList &keys)
    {
        // --sync waits for a match and --onlyvisible passes over unmapped windows, so a picker
        // still starting is waited for. The name is a regular expression: the anchors keep out
        // longer titles, and Title holds no character with a special meaning there. Of several
        // matches the first line is taken.
        const QString window = run(QStringLiteral("xdotool"),
                                   {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                    QStringLiteral("--name"), QLatin1Char('^') + Title + QLatin1Char('$')})
                                   .section(QLatin1Char('\n'), 0, 0);
        // No window within the time run() allows, for instance because the picker ended with an
        // error. The callers assert on the result.
        if (window.isEmpty())
            return false;
        // The key command below names no window and types into whatever has the focus, so the
        // focus must have arrived first; --sync waits for that.
        run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
        QProcess key;
        // The words are X key names such as Return or Page_Up, sent in order with 50 ms between
        // them.
        key.start(QStringLiteral("xdotool"),
                  QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("50")} + keys);
        // True means the keys were sent, not that the picker has acted on them; its answer shows
        // in finish().
        return key.waitForFinished(10000) && key.exitCode() == 0;
    }

    // The started process's number, 0 once QProcess has seen it end. Callers therefore need it
    // while the picker runs.
    [[nodiscard]] qint64 pid() const { return m_process.processId(); }

    // The picker's window once the window manager has mapped it.
    std::optional<quint64> window()
    {
        // The lambda stores the result of each try and tests it in one step, so after 10 s without
        // a window the last, empty result is returned. The search goes by process, which tells
        // apart two pickers with the same title.
        std::optional<quint64> found;
        TestSupport::waitFor([&] { return bool(found = XTools::clientWindowOf(pid())); }, 10000);
        return found;
    }

    // Waits for the end and takes the output out of the process, so it is called once, as the last
    // step with a picker.
    Outcome finish()
    {
        Outcome r;
        if (!m_process.waitForFinished(60000)) {
            // ADD_FAILURE marks the test as failed but goes on; the ASSERT macros cannot be used
            // in a function that returns a value. The process is still running here, so pid() is
            // valid for the report.
            ADD_FAILURE() << "the picker did not end within 60 s\n" << qPrintable(XTools::stateReport(pid()));
            return r;
        }
        // exitCode() means something only after a normal exit; after a crash it is replaced by -1.
        r.exitCode = m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
        r.out = QString::fromUtf8(m_process.readAllStandardOutput());
        r.err = QString::fromUtf8(m_process.readAllStandardError());
        return r;
    }

private:
    // Shared by the constructor, which gives it to the window, and type(), which searches for it.
    static inline const QString Title = QStringLiteral("Pick a date for the test");
    QProcess m_process;
};

TEST(PickProgram, EnterAtOncePrintsTodayInIso)
{
    // Read before the picker starts, while the check reads the date again after its end. A run
    // that crosses midnight can answer with either day.
    const QDate before = QDate::currentDate();
    Picker picker({});
    ASSERT_TRUE(picker.type({QStringLiteral("Return")}));
    const Outcome r = picker.finish();
    EXPECT_EQ(r.exitCode, 0);
    // Either side of midnight, the day the picker saw.
    EXPECT_TRUE(r.out == before.toString(Qt::ISODate) + QLatin1Char('\n')
                || r.out == QDate::currentDate().toString(Qt::ISODate) + QLatin1Char('\n'))
        << qPrintable(r.out);
}

TEST(PickProgram, StartsOnTheDateAndWritesTheFormat)
{
    Picker picker({QStringLiteral("--date"), QStringLiteral("1994-12-25"), QStringLiteral("--format"),
                   QStringLiteral("%d.%m.%Y")});
    // Right moves one day on, from 25 to 26 December. The format holds no newline; the picker adds
    // it.
    ASSERT_TRUE(picker.type({QStringLiteral("Right"), QStringLiteral("Return")}));
    const Outcome r = picker.finish();
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, QStringLiteral("26.12.1994\n"));
}

TEST(PickProgram, EscapeCancelsAndPrintsNothing)
{
    Picker picker({QStringLiteral("--date"), QStringLiteral("1994-12-25")});
    // The selection is moved first, so that there is a changed date which Escape must drop.
    ASSERT_TRUE(picker.type({QStringLiteral("Right"), QStringLiteral("Escape")}));
    const Outcome r = picker.finish();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, QString());
}

// --working-day on a server behind a proxy that holds all traffic: Enter on
// a working day waits for the server's holidays while the keys are still
// answered (Escape cancels at once); with the traffic passing, Enter takes it.
TEST(PickProgram, AWorkingDayOnAHeldServerWaitsForItsAnswerWithoutHoldingTheKeys)
{
    PostgresServer &server = PostgresServer::shared();
    // The proxy stands in front of the server's Unix socket, whose file name ends in the port
    // number.
    HoldingProxy proxy(server.socketFolder() + QStringLiteral("/.s.PGSQL.5432"));
    PickerStart how;
    // Sends the picker through the proxy instead of straight to the server, so that hold() can
    // stop its questions.
    how.settings = QStringLiteral("[Files]\nDatabase Server=%1\n").arg(proxy.through(server.newDatabase()));
    const QStringList args{QStringLiteral("--working-day"), QStringLiteral("--date"), QStringLiteral("1994-09-12")};
    // Held before the picker starts, so nothing it asks in the first half is answered.
    proxy.hold();
    {
        // The inner scope ends the first picker before the traffic is released. If Enter blocked
        // the keys, Escape would go unread and finish() would fail after 60 s; if Enter took the
        // day without the server's answer, the status would be 0 and the date printed.
        Picker picker(args, how);
        ASSERT_TRUE(picker.type({QStringLiteral("Return"), QStringLiteral("Escape")}));
        const Outcome r = picker.finish();
        EXPECT_EQ(r.exitCode, 1) << "Escape was not answered while the server was asked";
        EXPECT_EQ(r.out, QString());
    }
    proxy.release();
    // The same arguments with a fresh picker: 12 September 1994 is a Monday, so once the server
    // answers, Enter accepts it.
    Picker picker(args, how);
    ASSERT_TRUE(picker.type({QStringLiteral("Return")}));
    const Outcome r = picker.finish();
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
    EXPECT_EQ(r.out, QStringLiteral("1994-09-12\n"));
}

TEST(PickProgram, ABadDateIsAUsageError)
{
    // No keys are typed: the picker has to end by itself, with nothing but the message on standard
    // error.
    Picker picker({QStringLiteral("--date"), QStringLiteral("13/45/1994")});
    const Outcome r = picker.finish();
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, QString());
    EXPECT_EQ(r.err,
              QStringLiteral("OrvClndr: '13/45/1994' is not a date (it takes 2027-03-15, 3/15/2027, "
                             "15.03.2027 and the locale's short date and month names)\n"));
}

TEST(PickProgram, IsoOutputInEveryLocale)
{
    // Down moves a week, from 25 December to 1 January, across the year. The Egyptian locale has
    // digits of its own, which must not reach the output.
    for (const QString &lang : {QStringLiteral("C"), QStringLiteral("de_DE.UTF-8"), QStringLiteral("ar_EG.UTF-8")}) {
        Picker picker({QStringLiteral("--date"), QStringLiteral("1994-12-25")}, lang);
        ASSERT_TRUE(picker.type({QStringLiteral("Down"), QStringLiteral("Return")})) << qPrintable(lang);
        const Outcome r = picker.finish();
        EXPECT_EQ(r.exitCode, 0) << qPrintable(lang);
        EXPECT_EQ(r.out, QStringLiteral("1995-01-01\n")) << qPrintable(lang);
    }
}

TEST(PickProgram, LeavesARunningCalendarAndItsLinkAlone)
{
    CalendarProcess calendar;
    ASSERT_TRUE(calendar.start());
    LinkRecorder recorder;
    ASSERT_TRUE(recorder.start());
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    // The process that owns the calendar's bus name before the picker starts, compared again at
    // the end. A picker that took the name over, or made the calendar restart, would change it.
    const uint owner = bus->servicePid(QStringLiteral("org.orvan.OrvClndr")).value();

    Picker picker({QStringLiteral("--date"), QStringLiteral("1994-12-25")});
    // Page_Up moves one month forward here, from 25 December 1994 to 25 January 1995.
    ASSERT_TRUE(picker.type({QStringLiteral("Page_Up"), QStringLiteral("Return")}));
    const Outcome r = picker.finish();
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, QStringLiteral("1995-01-25\n"));

    calendar.settle();
    EXPECT_TRUE(calendar.isRunning());
    EXPECT_EQ(bus->servicePid(QStringLiteral("org.orvan.OrvClndr")).value(), owner);
    // The calendar may refresh itself when it gets the focus back, but nothing
    // the picker showed reaches it or its linked programs.
    for (const QString &shown : {QStringLiteral("12/25/1994"), QStringLiteral("1/25/1995")}) {
        // The two days the picker showed, first and last, in the calendar's month/day/year form.
        // Neither may be the calendar's current date nor turn up inside a value sent to the
        // recorder, which was started before the picker and so saw the whole run.
        EXPECT_NE(calendar.request(Items::Date), shown);
        for (const LinkRecorder::Notification &n : recorder.log())
            EXPECT_FALSE(n.value.contains(shown)) << n;
    }
}

TEST(PickProgram, YearsBelowAThousandPrintWithFourDigits)
{
    // Without padding to four digits the year would print as 999, which is no ISO date.
    Picker picker({QStringLiteral("--date"), QStringLiteral("0999-03-04")});
    ASSERT_TRUE(picker.type({QStringLiteral("Return")}));
    const Outcome r = picker.finish();
    EXPECT_EQ(r.exitCode, 0);
    // What --date reads back.
    EXPECT_EQ(r.out, QStringLiteral("0999-03-04\n"));
}

TEST(PickProgram, TheTimeoutEndsWithStatusFiveAndPrintsNothing)
{
    // The time runs from the start, so it leaves the window room to map on a loaded machine.
    Picker picker({QStringLiteral("--timeout"), QStringLiteral("3")});
    // Makes sure that the picker was on the screen when its time ran out, so that status 5 comes
    // from a picker that was waiting for an answer.
    ASSERT_TRUE(picker.window());
    const Outcome r = picker.finish();
    EXPECT_EQ(r.exitCode, 5);
    EXPECT_EQ(r.out, QString());
}

TEST(PickProgram, OpensCentredOnThePointersScreenOrWhereAsked)
{
    // The pointer away from the middle: the picker is centred on its screen
    // (one screen here), not placed where a running calendar would be.
    ASSERT_TRUE(XTools::run(QStringLiteral("xdotool"),
                            {QStringLiteral("mousemove"), QStringLiteral("30"), QStringLiteral("40")}));
    {
        // In a scope of its own, so that this picker is gone before the one with --position opens.
        Picker picker({});
        const std::optional<quint64> window = picker.window();
        ASSERT_TRUE(window);
        const std::optional<QRect> frame = XTools::frameRect(*window);
        ASSERT_TRUE(frame);
        // The screen's middle is (640, 512). One pixel either way is allowed because
        // QRect::center() rounds down: a frame 200 wide placed at 540 covers 540 to 739 and has
        // its centre at 639.
        EXPECT_LE(std::abs(frame->center().x() - 640), 1) << frame->x() << ',' << frame->y();
        EXPECT_LE(std::abs(frame->center().y() - 512), 1) << frame->x() << ',' << frame->y();
    }
    Picker picker({QStringLiteral("--position"), QStringLiteral("300,200")});
    const std::optional<quint64> window = picker.window();
    ASSERT_TRUE(window);
    const std::optional<QRect> frame = XTools::frameRect(*window);
    ASSERT_TRUE(frame);
    // The position is that of the frame's corner, the window manager's border and title bar
    // included, not of the area inside.
    EXPECT_EQ(frame->topLeft(), QPoint(300, 200));
}

TEST(PickProgram, ThePromptWidensAndLengthensTheWindow)
{
    // Both run at once and carry the same title; window() tells them apart by process. The areas
    // inside the frames are compared, so the window manager's decoration plays no part.
    Picker plain({});
    Picker prompted(
        {QStringLiteral("--text"), QStringLiteral("Pick the day on which the parcel should arrive at the warehouse")});
    const std::optional<quint64> plainWindow = plain.window();
    const std::optional<quint64> promptedWindow = prompted.window();
    ASSERT_TRUE(plainWindow && promptedWindow);
    const std::optional<QRect> small = XTools::clientRect(*plainWindow);
    const std::optional<QRect> large = XTools::clientRect(*promptedWindow);
    ASSERT_TRUE(small && large);
    EXPECT_GT(large->width(), small->width());
    EXPECT_GT(large->height(), small->height());
}

TEST(PickProgram, ADateThatCannotBeWrittenIsAFailureOfItsOwn)
{
    // Anything else there (a plain file a broken set-up left) takes the date and hides the fault.
    struct stat device = {};
    ASSERT_TRUE(::stat("/dev/full", &device) == 0 && S_ISCHR(device.st_mode))
        << "/dev/full is not a character device, so writing to it cannot fail";
    // Two ways for the write to fail: the device refuses every write as if the disk were full, and
    // the pipe has lost its reader, as true ends without reading. In the second the picker must
    // outlive the broken pipe signal; otherwise bash would report 141 instead of 3.
    PickerStart full;
    full.outputFile = QStringLiteral("/dev/full");
    PickerStart closedPipe;
    closedPipe.readerGone = true;
    const struct
    {
        PickerStart how;
        const char *reason;
    } cases[] = {{full, "No space left on device"}, {closedPipe, "Broken pipe"}};
    for (const auto &c : cases) {
        Picker picker({QStringLiteral("--date"), QStringLiteral("1994-12-25")}, c.how);
        ASSERT_TRUE(picker.type({QStringLiteral("Return")})) << c.reason;
        const Outcome r = picker.finish();
        // A status apart from 1 for cancelled and 2 for a usage error, so that a script can tell a
        // lost answer from one not given.
        EXPECT_EQ(r.exitCode, 3) << c.reason;
        // Other text may stand before the message on standard error, so the end is compared. The
        // count below makes sure the program itself complains just once.
        EXPECT_TRUE(
            r.err.endsWith(QStringLiteral("OrvClndr: cannot write the date: %1\n").arg(QLatin1String(c.reason))))
            << qPrintable(r.err);
        EXPECT_EQ(r.err.count(QStringLiteral("OrvClndr:")), 1) << qPrintable(r.err);
    }
}

TEST(PickProgram, ClosedStandardFilesAreOpenedOnDevNull)
{
    PickerStart closed;
    closed.standardFilesClosed = true;
    Picker picker({QStringLiteral("--date"), QStringLiteral("1994-12-25")}, closed);
    // The descriptors are looked at while the window is up: the X connection is open by then, and
    // /proc still has the process. pid() is the picker's own because the shell was replaced
    // through exec.
    ASSERT_TRUE(picker.window());
    // Otherwise the X connection or the database would take these numbers, and
    // the date would be written into it.
    for (int fd = 0; fd <= 2; ++fd)
        EXPECT_EQ(QFile::symLinkTarget(QStringLiteral("/proc/%1/fd/%2").arg(picker.pid()).arg(fd)),
                  QStringLiteral("/dev/null"))
            << fd;
    // Enter still works in this state, as writing the date to /dev/null succeeds.
    ASSERT_TRUE(picker.type({QStringLiteral("Return")}));
    EXPECT_EQ(picker.finish().exitCode, 0);
}

// Without a display to open every answer comes before the toolkit's X plugin,
// which would abort the program.
TEST(PickProgram, EveryOptionIsCheckedBeforeTheDisplayIsOpened)
{
    // Follows the message for an unknown option or argument; the other errors come without it.
    const QString tryHelp = QStringLiteral("Try 'OrvClndr --help' for more information.\n");
    const QString forms = QStringLiteral(" (it takes 2027-03-15, 3/15/2027, 15.03.2027 and the locale's short date "
                                         "and month names)\n");
    // The first three rows are valid and fail at the display. The others have the same missing
    // display but must report their own error, which proves that the options were checked first.
    // -style and -platform are the toolkit's options and take the word after them, so only "stray"
    // is left over.
    const struct
    {
        const char *name;
        const char *program;
        QStringList args;
        QString err;
    } cases[] = {
        // clang-format off
        {"picker",             "OrvClndr", {"--pick"},                               "OrvClndr: cannot open the display\n"},
        {"calendar",           "OrvClndr", {},                                       "OrvClndr: cannot open the display\n"},
        {"test client",        "OrvClTst", {},                                       "OrvClTst: cannot open the display\n"},
        {"bad date",           "OrvClndr", {"--pick", "--date", "13/45/1994"},       "OrvClndr: '13/45/1994' is not a date" + forms},
        {"day without pick",   "OrvClndr", {"--day", "5"},                           "OrvClndr: option --day needs --pick\n"},
        {"date without pick",  "OrvClndr", {"--date", "1994-12-25"},                 "OrvClndr: option --date needs --pick\n"},
        {"text without pick",  "OrvClndr", {"--text", "Due"},                        "OrvClndr: option --text needs --pick\n"},
        {"unknown option",     "OrvClndr", {"--colour", "red"},                      "OrvClndr: Unknown option 'colour'.\n" + tryHelp},
        {"stray argument",     "OrvClndr", {"-style", "fusion", "stray"},            "OrvClndr: unexpected argument 'stray'\n" + tryHelp},
        {"bad timeout",        "OrvClndr", {"-platform", "xcb", "--pick", "--timeout", "0"},
                                                                                     "OrvClndr: '0' is not a number of seconds from 1 to 2147483\n"},
        // clang-format on
    };
    for (const auto &c : cases) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Both are removed, as either could lead to a display. The platform stays xcb, so it is
        // the X plugin that would be tried.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        p.setProcessEnvironment(env);
        p.start(TestSupport::programPath(QString::fromUtf8(c.program)), c.args);
        ASSERT_TRUE(p.waitForFinished(15000)) << c.name;
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << c.name;
        // The status is 2 in each row, so the text on standard error is what tells the cases
        // apart.
        EXPECT_EQ(p.exitCode(), 2) << c.name;
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardError()), c.err) << c.name;
        EXPECT_EQ(p.readAllStandardOutput(), QByteArray()) << c.name;
    }
}

// What the toolkit prints for --help and --version must reach its reader too.
TEST(PickProgram, HelpAndVersionThatCannotBeWrittenAreAFailure)
{
    // Both programs are tried with both options. The text goes to /dev/full, so a status of 0
    // would mean that the failed write went unnoticed.
    for (const char *program : {"OrvClndr", "OrvClTst"}) {
        for (const char *option : {"--help", "--version"}) {
            QProcess p;
            p.setStandardOutputFile(QStringLiteral("/dev/full"));
            p.start(TestSupport::programPath(QString::fromLatin1(program)), {QString::fromLatin1(option)});
            ASSERT_TRUE(p.waitForFinished(15000)) << program << option;
            EXPECT_EQ(p.exitCode(), 1) << program << option;
            EXPECT_EQ(QString::fromUtf8(p.readAllStandardError()),
                      QStringLiteral("%1: the standard output cannot be written: No space left on device\n")
                          .arg(QLatin1String(program)))
                << program << option;
        }
    }
}

// A platform whose plugin is not installed (Wayland without qt6-wayland) would
// make the toolkit abort the program: it ends as without a display, with its line.
TEST(PickProgram, APlatformWithoutItsPluginEndsWithStatusTwo)
{
    // A compositor's socket that accepts, so that only the plugin is missing.
    QTemporaryDir runtime;
    const QByteArray socketPath = QFile::encodeName(runtime.filePath(QStringLiteral("wayland-test")));
    // Closed on exec, so the programs started below do not inherit the listener.
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Zeroed first: the copy below leaves out the path's closing zero byte, and the zeros behind
    // it end the string. The path has to be shorter than sun_path.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    // accept() is not called: the kernel completes connections to a listening socket by itself, up
    // to the backlog.
    ASSERT_EQ(::listen(listener, 4), 0);
    for (const char *platform : {"wayland-nosuch", "nosuch", "nosuch;wayland-nosuch"}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(platform));
        // A Wayland client looks for the socket named by WAYLAND_DISPLAY inside XDG_RUNTIME_DIR,
        // so the two together lead to the listener above.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-test"));
        p.setProcessEnvironment(env);
        p.start(TestSupport::programPath(QStringLiteral("OrvClndr")), {QStringLiteral("--pick")});
        ASSERT_TRUE(p.waitForFinished(15000)) << platform;
        // An abort in the toolkit would show as a crash exit here.
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << platform;
        EXPECT_EQ(p.exitCode(), 2) << platform;
        // A platform setting may be a list separated by semicolons. The message names its first
        // entry: "nosuch" for "nosuch;wayland-nosuch".
        const QString first = QString::fromLatin1(platform).section(QLatin1Char(';'), 0, 0);
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardError()),
                  QStringLiteral("OrvClndr: the Qt platform plugin \"%1\" is not installed\n").arg(first))
            << platform;
    }
    ::close(listener);
}

} // namespace
