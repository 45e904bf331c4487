// How the real OrvClndr ends on a real X display (Xvfb): the questions a failed
// save asks, answered with the keyboard as a user would, and a new start while
// the calendar is closing.
#include "calendarprocess.h"
#include "common/testsupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QStringList SavedKeys = {QStringLiteral("Left"),           QStringLiteral("Top"),
                               QStringLiteral("Always On Top"),  QStringLiteral("Holidays Screen Maximized"),
                               QStringLiteral("Show Holidays"),  QStringLiteral("Holidays Left"),
                               QStringLiteral("Holidays Top"),   QStringLiteral("Holidays Width"),
                               QStringLiteral("Holidays Height")};

QStringList xdotool(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The program's windows on the display, found and typed into with xdotool.
class Display
{
public:
    // Waits for a settings question that was not there before; empty when none came.
    QString nextQuestion(int timeoutMs = 10000)
    {
        QString found;
        TestSupport::waitFor(
            [&] {
                for (const QString &id : xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                  QStringLiteral("--name"), QStringLiteral("Could not update")})) {
                    if (!m_seen.contains(id)) {
                        m_seen.insert(id);
                        found = id;
                        return true;
                    }
                }
                return false;
            },
            timeoutMs);
        return found;
    }

    // The focused button is Retry, the default; Ignore is the next one.
    static void retry(const QString &window) { type(window, {QStringLiteral("Return")}); }
    static void ignore(const QString &window) { type(window, {QStringLiteral("Right"), QStringLiteral("Return")}); }

    // Keys go to the window with the keyboard focus: wait until that is this one.
    static void type(const QString &window, const QStringList &keys)
    {
        const bool focused = TestSupport::waitFor(
            [&] {
                xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
                const QStringList focus = xdotool({QStringLiteral("getwindowfocus")});
                return focus.value(0) == window;
            },
            5000);
        ASSERT_TRUE(focused) << "window " << window.toStdString() << " never got the keyboard focus";
        xdotool(QStringList{QStringLiteral("key")} + keys);
    }

    // The visible window of a process, now or once it appeared.
    static QString visibleWindowOf(qint64 pid)
    {
        return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                        QString::number(pid)})
            .value(0);
    }
    static QString windowOf(qint64 pid)
    {
        QString window;
        TestSupport::waitFor([&] { return !(window = visibleWindowOf(pid)).isEmpty(); });
        return window;
    }

private:
    QSet<QString> m_seen;
};

void runOnTheDisplay(CalendarProcess &calendar)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    calendar.process().setProcessEnvironment(env);
    calendar.process().setProcessChannelMode(QProcess::SeparateChannels);
}

// The keys whose failed write was reported, in order.
QStringList failedKeys(CalendarProcess &calendar)
{
    static const QRegularExpression line(QStringLiteral("could not write (.*) of section Calendar"));
    QStringList keys;
    const QString err = QString::fromLocal8Bit(calendar.process().readAllStandardError());
    for (const auto &m : line.globalMatch(err))
        keys << m.captured(1);
    return keys;
}

// Esc, as the user ends the calendar: the window hides at once, the save follows.
void pressEsc(CalendarProcess &calendar)
{
    const QString window = Display::windowOf(calendar.pid());
    ASSERT_FALSE(window.isEmpty());
    Display::type(window, {QStringLiteral("Escape")});
}

bool endsWithTerminated(const LinkRecorder &recorder)
{
    const auto statuses = recorder.statuses();
    return !statuses.isEmpty() && statuses.last().value.contains(QStringLiteral(" terminated at "));
}

QByteArray bigSettings()
{
    QByteArray text = "[Files]\nDatabase Path=&application\n[Calendar]\nLeft=1500\nTop=1200\n";
    // Large enough that the limit below stops only this file, not the holiday database.
    for (int i = 0; i < 12000; ++i)
        text += "; a note of the user's, line " + QByteArray::number(i) + "\n";
    return text;
}

// A disk that takes no more bytes: every key asks, and the file stays whole.
TEST(SaveQuestions, AFullDiskAsksForEveryKeyAndKeepsTheFile)
{
    const QByteArray settings = bigSettings();
    CalendarProcess calendar;
    runOnTheDisplay(calendar);
    calendar.process().setChildProcessModifier([limit = rlim_t(settings.size() / 2)] {
        struct rlimit fsize = {limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &fsize);
        std::signal(SIGXFSZ, SIG_IGN);
    });
    ASSERT_TRUE(calendar.start(
        [&](const QString &dir) { TestSupport::store(dir + QStringLiteral("/orvuser.ini"), settings); }));
    LinkRecorder recorder;
    ASSERT_TRUE(recorder.start());

    pressEsc(calendar);
    Display display;
    for (const QString &key : SavedKeys) {
        const QString question = display.nextQuestion();
        ASSERT_FALSE(question.isEmpty()) << "no question for " << key.toStdString();
        Display::ignore(question);
    }
    ASSERT_TRUE(calendar.process().waitForFinished(10000));
    EXPECT_EQ(calendar.process().exitCode(), 0);
    EXPECT_EQ(failedKeys(calendar), SavedKeys);
    EXPECT_EQ(TestSupport::contentOf(calendar.settingsFile()), settings);
    EXPECT_TRUE(TestSupport::waitFor([&] { return endsWithTerminated(recorder); }));
}

// Retry asks again for the same key, Ignore goes on to the next one, which asks
// too; once the file can be written, Retry writes it and the rest follow.
TEST(SaveQuestions, RetryAndIgnoreWorkForEveryKey)
{
    CalendarProcess calendar;
    runOnTheDisplay(calendar);
    ASSERT_TRUE(calendar.start([](const QString &dir) {
        const QString file = dir + QStringLiteral("/orvuser.ini");
        TestSupport::store(file, "[Calendar]\nLeft=1\n");
        QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    }));

    pressEsc(calendar);
    Display display;
    const QString first = display.nextQuestion();
    ASSERT_FALSE(first.isEmpty());
    Display::retry(first);
    const QString again = display.nextQuestion();
    ASSERT_FALSE(again.isEmpty()) << "Retry did not ask again";
    Display::ignore(again);
    const QString next = display.nextQuestion();
    ASSERT_FALSE(next.isEmpty()) << "the key after an Ignore did not ask";
    ASSERT_TRUE(QFile::setPermissions(calendar.settingsFile(), QFile::ReadOwner | QFile::WriteOwner));
    Display::retry(next);

    ASSERT_TRUE(calendar.process().waitForFinished(10000));
    EXPECT_EQ(calendar.process().exitCode(), 0);
    EXPECT_EQ(failedKeys(calendar),
              (QStringList{QStringLiteral("Left"), QStringLiteral("Left"), QStringLiteral("Top")}));
    EXPECT_TRUE(display.nextQuestion(500).isEmpty());
    const QByteArray saved = TestSupport::contentOf(calendar.settingsFile());
    EXPECT_TRUE(saved.startsWith("[Calendar]\nLeft=1\nTop=")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("\nHolidays Height=6800\n")) << saved.toStdString();
}

// As root, in a folder another user owns, the settings file is that user's link
// to a file of root's: the save asks, says why, and the file stays as it was.
TEST(SaveQuestions, ALinkLaidByAnotherUserIsNotWrittenThrough)
{
    ASSERT_EQ(::geteuid(), 0u) << "this attack is on a calendar run by root";
    QTemporaryDir rootsOwn;
    const QString victim = rootsOwn.filePath(QStringLiteral("victim"));
    const QByteArray original = TestSupport::contentOf(QStringLiteral("/etc/passwd"));
    TestSupport::store(victim, original);
    CalendarProcess calendar;
    runOnTheDisplay(calendar);
    ASSERT_TRUE(calendar.start([&](const QString &dir) {
        const QString link = dir + QStringLiteral("/orvuser.ini");
        ASSERT_TRUE(QFile::link(victim, link));
        ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), 65534, 65534), 0);
        ASSERT_EQ(::chown(QFile::encodeName(dir).constData(), 65534, 65534), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(dir).constData(), 0755), 0);
    }));

    pressEsc(calendar);
    Display display;
    const QString question = display.nextQuestion();
    ASSERT_FALSE(question.isEmpty());
    // Abort, the first button.
    Display::type(question, {QStringLiteral("Left"), QStringLiteral("Return")});
    ASSERT_TRUE(calendar.process().waitForFinished(10000));
    EXPECT_EQ(calendar.process().exitCode(), 1);
    const QString err = QString::fromLocal8Bit(calendar.process().readAllStandardError());
    EXPECT_TRUE(err.contains(QStringLiteral("symbolic link that belongs to another user"))) << err.toStdString();
    EXPECT_EQ(TestSupport::contentOf(victim), original);
}

// A visible window of the process whose name matches, once there is one; with
// an empty pattern, any visible window of the process but `other`.
QString windowNamed(qint64 pid, const QString &pattern, const QString &other = QString())
{
    QString found;
    TestSupport::waitFor([&] {
        const QStringList mine = xdotool(
            {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), QString::number(pid)});
        const QStringList named = pattern.isEmpty()
            ? mine
            : xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), pattern});
        for (const QString &id : named) {
            if (mine.contains(id) && id != other) {
                found = id;
                return true;
            }
        }
        return false;
    });
    return found;
}

struct Step
{
    // Typed into the window the step before opened.
    QStringList keys;
    // The name the window these keys open matches; empty: any new one.
    QString window;
};

struct OpenWindowCase
{
    const char *name;
    std::vector<Step> steps;
};

class EndWhileAWindowIsOpen : public testing::TestWithParam<OpenWindowCase>
{};

// SIGTERM (a logout, systemctl --user stop) while any window or question of the
// calendar is open ends the program as a close does, within moments.
TEST_P(EndWhileAWindowIsOpen, SigtermEndsTheProgram)
{
    CalendarProcess calendar;
    runOnTheDisplay(calendar);
    ASSERT_TRUE(calendar.start([](const QString &dir) {
        // One holiday to delete, long ago, so that today stays a plain day.
        QProcess shell;
        shell.start(QStringLiteral("sqlite3"),
                    {dir + QStringLiteral("/holidays.mdb"),
                     QStringLiteral("CREATE TABLE Holidays (Counter INTEGER PRIMARY KEY AUTOINCREMENT, "
                                    "Description TEXT, Date TEXT, DayOff INTEGER NOT NULL DEFAULT 0, "
                                    "Recurring INTEGER NOT NULL DEFAULT 0, MonthDay TEXT); INSERT INTO Holidays "
                                    "(Description, Date, MonthDay) VALUES ('Flag Day', '1994-06-14', '1994-06-14');")});
        ASSERT_TRUE(shell.waitForFinished(10000));
        ASSERT_EQ(shell.exitCode(), 0);
    }));
    const QString main = Display::windowOf(calendar.pid());
    ASSERT_FALSE(main.isEmpty());
    QString window = main;
    for (const Step &step : GetParam().steps) {
        Display::type(window, step.keys);
        window = windowNamed(calendar.pid(), step.window, main);
        ASSERT_FALSE(window.isEmpty()) << "no window " << step.window.toStdString();
    }

    ASSERT_EQ(::kill(pid_t(calendar.pid()), SIGTERM), 0);
    ASSERT_TRUE(calendar.process().waitForFinished(5000)) << "still running 5 s after SIGTERM";
    EXPECT_EQ(calendar.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(calendar.process().exitCode(), 0);
}

QStringList keys(std::initializer_list<const char *> names)
{
    QStringList list;
    for (const char *name : names)
        list << QString::fromLatin1(name);
    return list;
}

const OpenWindowCase OpenWindowCases[] = {
    {"About", {{keys({"a"}), QStringLiteral("^OrvClndr, Version")}}},
    {"SelectDate", {{keys({"s"}), QStringLiteral("^Select a Date$")}}},
    {"Menu", {{keys({"period"}), QString()}}},
    {"Help", {{keys({"F1"}), QStringLiteral("Help")}}},
    {"Schedule", {{keys({"h"}), QStringLiteral("^Holidays$")}}},
    {"NewHoliday", {{keys({"Return"}), QStringLiteral("^Enter New Holiday$")}}},
    {"DeleteQuestion",
     {{keys({"h"}), QStringLiteral("^Holidays$")}, {keys({"alt+d"}), QStringLiteral("^Delete Record$")}}},
    {"AppendQuestion",
     {{keys({"h"}), QStringLiteral("^Holidays$")},
      {keys({"Tab", "Tab", "ctrl+End", "Down"}), QStringLiteral("^Append a Record$")}}},
};

INSTANTIATE_TEST_SUITE_P(Windows, EndWhileAWindowIsOpen, testing::ValuesIn(OpenWindowCases),
                         [](const auto &info) { return std::string(info.param.name); });

qint64 ownerPid()
{
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    const auto pid = bus->servicePid(QStringLiteral("org.orvan.OrvClndr"));
    return pid.isValid() ? qint64(pid.value()) : -1;
}

// Started again just after Esc, the new copy waits for the closing one and
// becomes the calendar instead of handing over to a program that is ending.
TEST(StartWhileClosing, TheNewCopyBecomesTheCalendar)
{
    CalendarProcess closing;
    runOnTheDisplay(closing);
    ASSERT_TRUE(closing.start());
    const QString window = Display::windowOf(closing.pid());
    ASSERT_FALSE(window.isEmpty());

    QProcess next;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    next.setProcessEnvironment(env);
    next.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString program = TestSupport::programPath(QStringLiteral("OrvClndr"));
    Display::type(window, {QStringLiteral("Escape")});
    // Once the window is gone the calendar has taken the Esc: it is closing.
    ASSERT_TRUE(TestSupport::waitFor([&] { return Display::visibleWindowOf(closing.pid()).isEmpty(); }, 5000));
    next.start(program, {});
    ASSERT_TRUE(next.waitForStarted(5000));

    ASSERT_TRUE(closing.process().waitForFinished(10000));
    EXPECT_EQ(closing.process().exitCode(), 0);
    EXPECT_TRUE(TestSupport::waitFor([&] { return ownerPid() == next.processId(); }, 10000))
        << "the new copy did not take over; it is " << (next.state() == QProcess::Running ? "running" : "gone");
    EXPECT_EQ(next.state(), QProcess::Running);
    EXPECT_FALSE(Display::windowOf(next.processId()).isEmpty());
    next.kill();
    next.waitForFinished(5000);
}

} // namespace
