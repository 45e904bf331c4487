// The real OrvClTst and OrvClndr binaries side by side in a directory of their
// own, on a private bus and an X server, driven with keys from xdotool; the bus
// itself (dbus-monitor, the name's owner) tells what the client did.
#include "calendar/calendarprocess.h"
#include "clientfixture.h"
#include "common/xtools.h"
#include "common/testsupport.h"
#include "platform/datetime/datetext.h"
#include "platform/link/linknames.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <QTest>

#include <csignal>
#include <memory>
#include <optional>

namespace {

// Every call of the calendar's own methods (Activate, Close) that crosses the bus.
class MethodWatch
{
public:
    MethodWatch()
    {
        m_monitor.start(QStringLiteral("dbus-monitor"),
                        {QStringLiteral("--session"),
                         QStringLiteral("type='method_call',interface='org.orvan.OrvClndr.FormCalendar'")});
        m_monitor.waitForStarted(5000);
        // The monitor prints the name it got once it is listening.
        TestSupport::waitFor([this] { return read().contains("NameAcquired") || read().contains("NameLost"); }, 5000);
    }
    ~MethodWatch()
    {
        m_monitor.kill();
        m_monitor.waitForFinished(5000);
    }

    [[nodiscard]] bool saw(const char *member) { return count(member) > 0; }
    [[nodiscard]] int count(const char *member) { return int(read().count(QByteArray("member=") + member)); }
    [[nodiscard]] std::string log() { return read().toStdString(); }

    // The calls are over when none has come for a second.
    void waitUntilQuiet(const char *member)
    {
        int seen = count(member);
        QDeadlineTimer quiet(1000);
        TestSupport::waitFor(
            [&] {
                if (count(member) != seen) {
                    seen = count(member);
                    quiet.setRemainingTime(1000);
                }
                return quiet.hasExpired();
            },
            10000);
    }

private:
    const QByteArray &read()
    {
        m_output += m_monitor.readAllStandardOutput();
        return m_output;
    }

    QProcess m_monitor;
    QByteArray m_output;
};

class TestClientProgram : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(placeProgram(QStringLiteral("OrvClTst"), dir.path(), QStringLiteral("OrvClTst")));
        ASSERT_TRUE(placeProgram(QStringLiteral("OrvClndr"), dir.path(), QStringLiteral("OrvClndr")));
    }

    void TearDown() override
    {
        if (client.state() != QProcess::NotRunning) {
            client.kill();
            client.waitForFinished(5000);
        }
        CalendarOnBus::stop();
    }

    // Starts the client in a real X window and waits until that window is there.
    void startClient()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        client.setProcessEnvironment(env);
        client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        client.start(dir.filePath(QStringLiteral("OrvClTst")), {});
        ASSERT_TRUE(client.waitForStarted(5000));
        QProcess search;
        search.start(QStringLiteral("xdotool"),
                     {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                      QStringLiteral("--name"), QStringLiteral("^Test Calendar$")});
        ASSERT_TRUE(search.waitForFinished(TestSupport::ProgramStartMs));
        window = QString::fromLatin1(search.readAllStandardOutput()).split(QLatin1Char('\n')).value(0);
        ASSERT_FALSE(window.isEmpty());
    }

    // Keys (names apart by blanks) as the window system delivers them to the client's window.
    void press(const QString &keys)
    {
        QProcess::execute(QStringLiteral("xdotool"),
                          QStringList{QStringLiteral("key"), QStringLiteral("--window"), window}
                              + keys.split(QLatin1Char(' ')));
        // xdotool picks the way for each event by the focus of that moment: a press
        // sent into the X server whose release went beside it (the client's Link had
        // moved the focus) leaves the key down, repeating into every later window.
        // A release through the server is dropped there when the key is up already.
        QProcess::execute(QStringLiteral("xdotool"),
                          QStringList{QStringLiteral("keyup")} + keys.split(QLatin1Char(' ')));
    }

    // The first visible top-level window of a process.
    static QString windowOf(qint64 pid)
    {
        QProcess search;
        search.start(QStringLiteral("xdotool"),
                     {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                      QStringLiteral("--pid"), QString::number(pid)});
        search.waitForFinished(10000);
        return QString::fromLatin1(search.readAllStandardOutput()).split(QLatin1Char('\n')).value(0);
    }

    // The window carries an icon for the window manager (_NET_WM_ICON).
    static bool hasIcon(const QString &windowId)
    {
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), windowId, QStringLiteral("_NET_WM_ICON")});
        xprop.waitForFinished(5000);
        return xprop.readAllStandardOutput().contains("Icon (32 x 32)");
    }

    // Ends the calendar on the bus the way another program would, and waits until it has gone.
    static void closeCalendar()
    {
        QDBusConnection::sessionBus().call(
            QDBusMessage::createMethodCall(LinkNames::Service, QStringLiteral("/FormCalendar"),
                                           QStringLiteral("org.orvan.OrvClndr.FormCalendar"), QStringLiteral("Close")));
        ASSERT_TRUE(TestSupport::waitFor([] { return !CalendarOnBus::isThere(); }, 10000));
    }

    // What the window system shows of a part of the client's window, in pixels of its inside.
    [[nodiscard]] QImage grab(const QRect &part) const
    {
        const std::optional<QRect> inside = XTools::clientRect(window.toULongLong(nullptr, 0));
        if (!inside)
            return {};
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, inside->x() + part.x(), inside->y() + part.y(), part.width(), part.height())
            .toImage();
    }

    QTemporaryDir dir;
    QProcess client;
    QString window;
};

// A calendar the client finds when it links again, after the one it knew has
// ended, is the user's: the client's own start of OrvClndr only activated it.
struct Relink
{
    const char *name;
    bool clientStartedTheFirst;
};

class TestClientRelink : public TestClientProgram, public testing::WithParamInterface<Relink>
{};

TEST_P(TestClientRelink, ExitLeavesTheCalendarTheUserStarted)
{
    MethodWatch calls;
    std::unique_ptr<CalendarProcess> first;
    if (!GetParam().clientStartedTheFirst) {
        first = std::make_unique<CalendarProcess>();
        ASSERT_TRUE(first->start());
    }
    startClient();
    press(QStringLiteral("Return"));
    ASSERT_TRUE(TestSupport::waitFor([&] { return calls.saw("Activate"); }, TestSupport::ProgramStartMs));
    calls.waitUntilQuiet("Activate");
    closeCalendar();

    CalendarProcess users;
    ASSERT_TRUE(users.start());
    ASSERT_EQ(CalendarOnBus::ownerPid(), users.pid())
        << "owner runs " << CalendarOnBus::programOf(CalendarOnBus::ownerPid()).toStdString() << "; the client's is "
        << dir.filePath(QStringLiteral("OrvClndr")).toStdString() << calls.log();
    // The new calendar took the focus as it was shown; the user comes back to the client.
    ASSERT_TRUE(
        XTools::run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window}));
    press(QStringLiteral("Return"));
    // The client's own OrvClndr activates the running one and ends, then the client links to it.
    const int before = calls.count("Activate");
    ASSERT_TRUE(
        TestSupport::waitFor([&] { return calls.count("Activate") >= before + 2; }, TestSupport::ProgramStartMs));
    calls.waitUntilQuiet("Activate");
    users.settle();

    press(QStringLiteral("Escape"));
    ASSERT_TRUE(client.waitForFinished(10000));
    EXPECT_EQ(client.exitCode(), 0);
    EXPECT_FALSE(TestSupport::waitFor([&] { return calls.count("Close") > 1 || !users.isRunning(); }, 1500))
        << calls.count("Close") << " closes; running: " << users.isRunning() << calls.log();
    EXPECT_EQ(CalendarOnBus::ownerPid(), users.pid());
}

// One Link the user asked for is one link: the calendar activated once, one "Date
// From Link". A second press while the calendar starts, or Enter held down until the
// window system repeats it, are no further requests.
enum class Keys { SecondPressWhileStarting, HeldDown };

class TestClientOneLink : public TestClientProgram, public testing::WithParamInterface<Keys>
{};

TEST_P(TestClientOneLink, LinksOnce)
{
    MethodWatch calls;
    startClient();
    // Keys from xdotool go through the X server (XTEST) only to the focused window.
    ASSERT_TRUE(
        XTools::run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window}));
    if (GetParam() == Keys::SecondPressWhileStarting) {
        press(QStringLiteral("Return Return"));
        ASSERT_TRUE(TestSupport::waitFor([&] { return calls.saw("Activate"); }, 15000));
    } else {
        // The tests' desktop repeats no key; this case needs the repeats a user's
        // desktop sends, and a key left down would repeat into every later test.
        ASSERT_EQ(QProcess::execute(QStringLiteral("xset"), {QStringLiteral("r"), QStringLiteral("on")}), 0);
        struct Release
        {
            QString window;
            ~Release()
            {
                QProcess::execute(QStringLiteral("xdotool"),
                                  {QStringLiteral("keyup"), QStringLiteral("--window"), window,
                                   QStringLiteral("Return")});
                QProcess::execute(QStringLiteral("xset"), {QStringLiteral("r"), QStringLiteral("off")});
            }
        } release{window};
        QProcess::execute(QStringLiteral("xdotool"),
                          {QStringLiteral("keydown"), QStringLiteral("--window"), window, QStringLiteral("Return")});
        ASSERT_TRUE(TestSupport::waitFor([&] { return calls.saw("Activate"); }, 15000));
        // The calendar took the focus; the client gets it back while the key is still
        // down, well past the server's repeat delay (660 ms), so the repeats reach it.
        ASSERT_TRUE(XTools::run(QStringLiteral("xdotool"),
                                {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window}));
        QTest::qWait(1500);
    }
    calls.waitUntilQuiet("Activate");
    EXPECT_EQ(calls.count("Activate"), 1) << calls.log();
}

INSTANTIATE_TEST_SUITE_P(OnePress, TestClientOneLink, testing::Values(Keys::SecondPressWhileStarting, Keys::HeldDown),
                         [](const auto &info) {
                             return std::string(info.param == Keys::HeldDown ? "EnterHeldDown"
                                                                             : "SecondPressWhileStarting");
                         });

INSTANTIATE_TEST_SUITE_P(FirstCalendar, TestClientRelink,
                         testing::Values(Relink{"FoundRunning", false}, Relink{"StartedByTheClient", true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(TestClientProgram, ExitClosesItsCalendarWhenTheDateItemHoldsAnotherFormOfTheDate)
{
    MethodWatch calls;
    startClient();
    press(QStringLiteral("Return"));
    ASSERT_TRUE(TestSupport::waitFor([&] { return calls.saw("Activate"); }, TestSupport::ProgramStartMs));
    const qint64 started = CalendarOnBus::ownerPid();
    ASSERT_NE(started, 0);

    // The date shown, poked in ISO form as the README suggests: the calendar does not
    // move, so its item (and the client's field) keep the ISO text, its caption the short date.
    CalendarProcess view;
    LinkClient &link = view.date();
    link.setTopic(LinkNames::Application + QLatin1Char('|') + LinkNames::Topic);
    link.setItem(LinkNames::DateItem);
    ASSERT_TRUE(link.setMode(LinkClient::Mode::Manual));
    const std::optional<QDate> shown = DateText::parse(view.caption());
    ASSERT_TRUE(shown) << qPrintable(view.caption());
    ASSERT_TRUE(view.poke(shown->toString(Qt::ISODate)));
    view.settle();
    ASSERT_EQ(view.request(QStringLiteral("TextLinkCalendar")), shown->toString(Qt::ISODate));
    QTest::qWait(200);

    press(QStringLiteral("Escape"));
    ASSERT_TRUE(client.waitForFinished(10000));
    EXPECT_TRUE(TestSupport::waitFor([&] { return calls.saw("Close"); }, 5000));
    EXPECT_TRUE(TestSupport::waitFor([&] { return ::kill(pid_t(started), 0) != 0; }, 5000));
}

TEST_F(TestClientProgram, TabIntoTheStatusFieldLeavesNoCaretBlinkingThere)
{
    startClient();
    ASSERT_TRUE(
        XTools::run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window}));
    // Link, Exit, Help, the date field, then the status field, which hands the focus back.
    for (int i = 0; i < 4; ++i)
        press(QStringLiteral("Tab"));
    // The fields at their design places (96 DPI: 15 twips a pixel).
    const QRect dateField(1800 / 15, 240 / 15, 3810 / 15, 300 / 15);
    const QRect statusField(1800 / 15, 720 / 15, 3810 / 15, 300 / 15);
    auto blinks = [this](const QRect &field) {
        const QImage first = grab(field);
        bool changed = false;
        for (int i = 0; i < 12 && !changed; ++i) {
            QTest::qWait(100);
            changed = grab(field) != first;
        }
        return changed;
    };
    // The caret blinks where it belongs, as the grabs can see.
    ASSERT_TRUE(blinks(dateField));
    press(QStringLiteral("Tab"));
    QTest::qWait(100);
    EXPECT_FALSE(blinks(statusField));
    EXPECT_TRUE(blinks(dateField));
}

TEST_F(TestClientProgram, StartsTheCalendarBesideItAndEscClosesExactlyThatOne)
{
    MethodWatch calls;
    ASSERT_FALSE(CalendarOnBus::isThere());
    startClient();
    // The Link button has the focus when the window opens.
    press(QStringLiteral("Return"));
    ASSERT_TRUE(TestSupport::waitFor([&] { return calls.saw("Activate"); }, TestSupport::ProgramStartMs));
    const qint64 started = CalendarOnBus::ownerPid();
    ASSERT_NE(started, 0);
    EXPECT_EQ(CalendarOnBus::programOf(started),
              QFileInfo(dir.filePath(QStringLiteral("OrvClndr"))).canonicalFilePath());
    // Both programs give the window system their icons.
    EXPECT_TRUE(hasIcon(window));
    EXPECT_TRUE(hasIcon(windowOf(started)));

    press(QStringLiteral("Escape"));
    ASSERT_TRUE(client.waitForFinished(10000));
    EXPECT_EQ(client.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(client.exitCode(), 0);
    EXPECT_TRUE(TestSupport::waitFor([&] { return calls.saw("Close"); }));
    EXPECT_TRUE(TestSupport::waitFor([] { return !CalendarOnBus::isThere(); }, 5000));
    EXPECT_TRUE(TestSupport::waitFor([&] { return ::kill(pid_t(started), 0) != 0; }, 5000));
}

TEST_F(TestClientProgram, LinksToARunningCalendarAndLeavesItRunningOnExit)
{
    CalendarProcess calendar;
    ASSERT_TRUE(calendar.start());
    MethodWatch calls;
    startClient();
    press(QStringLiteral("Return"));
    ASSERT_TRUE(TestSupport::waitFor([&] { return calls.saw("Activate"); }, TestSupport::ProgramStartMs));
    EXPECT_EQ(CalendarOnBus::ownerPid(), calendar.pid());

    press(QStringLiteral("Escape"));
    ASSERT_TRUE(client.waitForFinished(10000));
    EXPECT_EQ(client.exitCode(), 0);
    EXPECT_FALSE(TestSupport::waitFor([&] { return calls.saw("Close") || !calendar.isRunning(); }, 1500));
    EXPECT_EQ(CalendarOnBus::ownerPid(), calendar.pid());
}

} // namespace
