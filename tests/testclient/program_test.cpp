// The real OrvClTst and OrvClndr binaries side by side in a directory of their
// own, on a private bus and an X server, driven with keys from xdotool; the bus
// itself (dbus-monitor, the name's owner) tells what the client did.
#include "calendar/calendarprocess.h"
#include "clientfixture.h"
#include "common/testsupport.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <csignal>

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

    [[nodiscard]] bool saw(const char *member) { return read().contains(QByteArray("member=") + member); }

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
        ASSERT_TRUE(search.waitForFinished(10000));
        window = QString::fromLatin1(search.readAllStandardOutput()).split(QLatin1Char('\n')).value(0);
        ASSERT_FALSE(window.isEmpty());
    }

    // A key as the window system delivers it to the client's window.
    void press(const QString &key)
    {
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--window"), window, key});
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

    QTemporaryDir dir;
    QProcess client;
    QString window;
};

TEST_F(TestClientProgram, StartsTheCalendarBesideItAndEscClosesExactlyThatOne)
{
    MethodWatch calls;
    ASSERT_FALSE(CalendarOnBus::isThere());
    startClient();
    // The Link button has the focus when the window opens.
    press(QStringLiteral("Return"));
    ASSERT_TRUE(TestSupport::waitFor([&] { return calls.saw("Activate"); }, 15000));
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
    ASSERT_TRUE(TestSupport::waitFor([&] { return calls.saw("Activate"); }, 15000));
    EXPECT_EQ(CalendarOnBus::ownerPid(), calendar.pid());

    press(QStringLiteral("Escape"));
    ASSERT_TRUE(client.waitForFinished(10000));
    EXPECT_EQ(client.exitCode(), 0);
    EXPECT_FALSE(TestSupport::waitFor([&] { return calls.saw("Close") || !calendar.isRunning(); }, 1500));
    EXPECT_EQ(CalendarOnBus::ownerPid(), calendar.pid());
}

} // namespace
