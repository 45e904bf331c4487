#include "calendarprocess.h"

#include "common/xtools.h"
#include "common/qtprinters.h"
#include "common/testsupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <climits>
#include <cstdlib>
#include <optional>

// The real calendar on a real desktop (Xvfb with openbox): where its frame
// goes, what it saves, and what activation does to a minimized window.

namespace {

// 96 DPI: 15 twips a pixel.
constexpr int TwipsPerPixel = 15;
const QSize Screen(1280, 1024);
// The design's outer size, 1910 x 2630 twips, in whole pixels.
const QSize DesignFrame(1910 / TwipsPerPixel, 2630 / TwipsPerPixel);

class CalendarOnDesktop : public testing::Test
{
protected:
    void SetUp() override
    {
        program = TestSupport::programPath(QStringLiteral("OrvClndr"));
        settings = QFileInfo(program).dir().filePath(QStringLiteral("orvuser.ini"));
    }

    void storePlace(int left, int top)
    {
        TestSupport::store(settings,
                           QStringLiteral("[Calendar]\r\nLeft=%1\r\nTop=%2\r\n").arg(left).arg(top).toLatin1());
    }

    // "Left" and "Top" as the program saved them.
    QPoint savedPlace() const
    {
        const QString text = QString::fromLatin1(TestSupport::contentOf(settings));
        auto key = [&text](const char *name) {
            const QRegularExpression re(QStringLiteral("(?m)^%1=(-?\\d+)").arg(QLatin1String(name)));
            const QRegularExpressionMatch m = re.match(text);
            return m.hasMatch() ? m.captured(1).toInt() : INT_MIN;
        };
        return QPoint(key("Left"), key("Top"));
    }

    // The calendar's window once the window manager has framed it.
    static std::optional<quint64> framedWindowOf(CalendarProcess &calendar)
    {
        std::optional<quint64> window;
        TestSupport::waitFor(
            [&] {
                window = XTools::clientWindowOf(calendar.pid());
                return window && XTools::frameRect(*window) && XTools::wmState(*window) == 1;
            },
            10000);
        if (!window || !XTools::frameRect(*window))
            return std::nullopt;
        return window;
    }

    static bool end(CalendarProcess &calendar)
    {
        return calendar.date().closeSource() && calendar.process().waitForFinished(10000);
    }

    QString program;
    QString settings;
};

// What the user sees after each start: the frame at the saved place, and the
// same place saved again, however often the program starts and ends.
TEST_F(CalendarOnDesktop, FrameStaysWhereItWasAcrossStarts)
{
    storePlace(3150, 1590);
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        CalendarProcess calendar;
        ASSERT_TRUE(calendar.start(program));
        const auto window = framedWindowOf(calendar);
        ASSERT_TRUE(window);
        const QRect frame = *XTools::frameRect(*window);
        EXPECT_EQ(frame.topLeft(), QPoint(3150, 1590) / TwipsPerPixel);
        EXPECT_EQ(frame.size(), DesignFrame);
        ASSERT_TRUE(end(calendar));
        EXPECT_EQ(savedPlace(), QPoint(3150, 1590));
    }
}

// Started for a display named by -display (none in the environment), the
// window manager's frame is still known before the map: the frame, not the
// client area, is at the saved place.
TEST_F(CalendarOnDesktop, FrameIsAtTheSavedPlaceOnTheDisplayNamedByTheOption)
{
    storePlace(3150, 1590);
    CalendarProcess calendar;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString display = env.value(QStringLiteral("DISPLAY"));
    ASSERT_FALSE(display.isEmpty());
    env.remove(QStringLiteral("DISPLAY"));
    calendar.process().setProcessEnvironment(env);
    ASSERT_TRUE(calendar.start(program, {QStringLiteral("-display"), display}));
    const auto window = framedWindowOf(calendar);
    ASSERT_TRUE(window);
    EXPECT_EQ(XTools::frameRect(*window)->topLeft(), QPoint(3150, 1590) / TwipsPerPixel);
    ASSERT_TRUE(end(calendar));
}

// The 120-twip margin keeps the frame, title bar included, on the screen.
TEST_F(CalendarOnDesktop, FrameKeepsItsMarginFromEveryScreenEdge)
{
    struct Case
    {
        QPoint saved;
        QPoint frameAt; // pixels
        QPoint savedAfter;
    };
    const int right = Screen.width() - 8 - DesignFrame.width();
    const int bottom = Screen.height() - 8 - DesignFrame.height();
    for (const Case &c : {Case{{0, 0}, {8, 8}, {120, 120}}, Case{{-500, -900}, {8, 8}, {120, 120}},
                          Case{{30000, 30000}, {right, bottom}, {right * TwipsPerPixel, bottom * TwipsPerPixel}}}) {
        SCOPED_TRACE(c.saved.x());
        storePlace(c.saved.x(), c.saved.y());
        CalendarProcess calendar;
        ASSERT_TRUE(calendar.start(program));
        const auto window = framedWindowOf(calendar);
        ASSERT_TRUE(window);
        const QRect frame = *XTools::frameRect(*window);
        EXPECT_EQ(frame.topLeft(), c.frameAt);
        EXPECT_TRUE(QRect(QPoint(0, 0), Screen).contains(frame));
        ASSERT_TRUE(end(calendar));
        EXPECT_EQ(savedPlace(), c.savedAfter);
    }
}

// The frame at the saved place and of the design's size also where Qt draws
// at twice the size: the window manager's frame is in the screen's pixels.
TEST_F(CalendarOnDesktop, ScaledFrameIsAtTheSavedPlace)
{
    storePlace(3000, 3000);
    qputenv("QT_SCALE_FACTOR", "2");
    CalendarProcess calendar;
    const bool started = calendar.start(program);
    qunsetenv("QT_SCALE_FACTOR");
    ASSERT_TRUE(started);
    const auto window = framedWindowOf(calendar);
    ASSERT_TRUE(window);
    const QRect frame = *XTools::frameRect(*window);
    // A frame line of one screen pixel is half a pixel of the window's: one pixel either way.
    const QPoint expected = QPoint(3000, 3000) / TwipsPerPixel * 2;
    EXPECT_LE((frame.topLeft() - expected).manhattanLength(), 1) << testing::PrintToString(frame.topLeft());
    EXPECT_LE(std::abs(frame.width() - DesignFrame.width() * 2), 2);
    EXPECT_LE(std::abs(frame.height() - DesignFrame.height() * 2), 2);
    ASSERT_TRUE(end(calendar));
}

// The holiday schedule (H) and the new-holiday dialog of add mode (Enter on a
// plain day) are placed and sized by their frames, title bar included.
TEST_F(CalendarOnDesktop, ScheduleAndNewHolidayDialogArePlacedByTheirFrames)
{
    struct Case
    {
        const char *name;
        QByteArray settings;
        const char *key;
        QString title;
        QRect frame; // pixels; an empty size: centred, as it was laid out
    };
    const QByteArray firstRun;
    const QByteArray saved("[Calendar]\r\nHolidays Left=1500\r\nHolidays Top=1500\r\n"
                           "Holidays Width=12000\r\nHolidays Height=9000\r\n");
    const QByteArray showHolidays("[Calendar]\r\nShow Holidays=True\r\n");
    // The first run's place is 0,0; the factory size is below the least the window may be,
    // half the screen's width and its height / 1.8.
    for (const Case &c : {Case{"first run", firstRun, "h", QStringLiteral("Holidays"), QRect(0, 0, 640, 569)},
                          Case{"saved", saved, "h", QStringLiteral("Holidays"), QRect(100, 100, 800, 600)},
                          Case{"add mode", showHolidays, "Return", QStringLiteral("Enter New Holiday"), QRect()}}) {
        SCOPED_TRACE(c.name);
        TestSupport::store(settings, c.settings);
        CalendarProcess calendar;
        ASSERT_TRUE(calendar.start(program));
        const auto window = framedWindowOf(calendar);
        ASSERT_TRUE(window);
        ASSERT_EQ(XTools::xdotool(
                      {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(*window)}),
                  QString());
        ASSERT_EQ(XTools::xdotool({QStringLiteral("key"), QString::fromLatin1(c.key)}), QString());
        std::optional<quint64> opened;
        std::optional<QRect> frame;
        ASSERT_TRUE(TestSupport::waitFor(
            [&] {
                for (const quint64 w : XTools::clientWindows()) {
                    const auto name = XTools::run(QStringLiteral("xdotool"),
                                                  {QStringLiteral("getwindowname"), QString::number(w)});
                    if (name && name->trimmed() == c.title && XTools::wmState(w) == 1)
                        opened = w;
                }
                frame = opened ? XTools::frameRect(*opened) : std::nullopt;
                return frame.has_value();
            },
            10000));
        if (c.frame.isEmpty()) {
            const int left = (Screen.width() - frame->width()) / 2;
            const int top = int((Screen.height() - frame->height()) / 2.0 * 0.85);
            EXPECT_LE((frame->topLeft() - QPoint(left, top)).manhattanLength(), 2) << testing::PrintToString(*frame);
        } else {
            EXPECT_EQ(*frame, c.frame);
        }
        EXPECT_TRUE(QRect(QPoint(0, 0), Screen).contains(*frame)) << testing::PrintToString(*frame);
        calendar.process().kill();
        calendar.process().waitForFinished(5000);
    }
}

testing::AssertionResult minimize(quint64 window)
{
    const QString failed = XTools::xdotool({QStringLiteral("windowminimize"), QString::number(window)});
    if (!failed.isEmpty())
        return testing::AssertionFailure() << failed.toStdString();
    const bool minimized = TestSupport::waitFor([window] {
        return XTools::wmState(window) == 3 && XTools::hasNetState(window, QStringLiteral("_NET_WM_STATE_HIDDEN"));
    });
    return minimized ? testing::AssertionSuccess() : testing::AssertionFailure() << "the window was not minimized";
}

// Restored, on top of every other window and active.
bool isBack(quint64 window)
{
    return TestSupport::waitFor([window] {
        return XTools::wmState(window) == 1 && !XTools::hasNetState(window, QStringLiteral("_NET_WM_STATE_HIDDEN"))
            && XTools::activeWindow() == window && !XTools::stacking().isEmpty() && XTools::stacking().last() == window;
    });
}

// A minimized calendar comes back when a client asks for it and when the
// user starts a second copy; so does one under another program's window.
TEST_F(CalendarOnDesktop, ActivationRestoresRaisesAndActivates)
{
    CalendarProcess calendar;
    ASSERT_TRUE(calendar.start(program));
    const auto window = framedWindowOf(calendar);
    ASSERT_TRUE(window);

    ASSERT_TRUE(minimize(*window));
    ASSERT_TRUE(calendar.date().activate());
    EXPECT_TRUE(isBack(*window)) << "after Activate()";

    ASSERT_TRUE(minimize(*window));
    QProcess second;
    second.start(program, {});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(isBack(*window)) << "after a second copy started";

    // Another program's window on top, the calendar not minimized.
    const QList<quint64> before = XTools::clientWindows();
    QProcess other;
    other.start(QStringLiteral("xmessage"),
                {QStringLiteral("-geometry"), QStringLiteral("400x400+0+0"), QStringLiteral("another program")});
    ASSERT_TRUE(other.waitForStarted());
    std::optional<quint64> otherWindow;
    ASSERT_TRUE(TestSupport::waitFor(
        [&] {
            for (const quint64 w : XTools::clientWindows())
                if (!before.contains(w))
                    otherWindow = w;
            return otherWindow && XTools::activeWindow() == *otherWindow && XTools::stacking().last() == *otherWindow;
        },
        10000));
    ASSERT_TRUE(calendar.date().activate());
    EXPECT_TRUE(isBack(*window)) << "after Activate() under another window";
    other.kill();
    other.waitForFinished();

    ASSERT_TRUE(end(calendar));
}

// The program's mapped client window with this title.
std::optional<quint64> windowTitled(const QString &title)
{
    for (const quint64 w : XTools::clientWindows()) {
        const auto name = XTools::run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), QString::number(w)});
        if (name && name->trimmed() == title && XTools::wmState(w) == 1)
            return w;
    }
    return std::nullopt;
}

// While the schedule or the About box stands in for the calendar, a client's
// Activate() (and a second start) brings that window forward and leaves the
// calendar hidden, so that its Esc cannot end the program under them.
TEST_F(CalendarOnDesktop, ActivationBringsForwardTheWindowInUseNotTheHiddenCalendar)
{
    CalendarProcess calendar;
    ASSERT_TRUE(calendar.start(program));
    const auto window = framedWindowOf(calendar);
    ASSERT_TRUE(window);
    const auto calendarMapped = [&] { return XTools::wmState(*window) == 1; };
    // Empty when both steps ran, else why not.
    const auto key = [&](quint64 on, const char *keys) {
        const QString failed = XTools::xdotool(
            {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(on)});
        return failed.isEmpty() ? XTools::xdotool({QStringLiteral("key"), QString::fromLatin1(keys)}) : failed;
    };

    ASSERT_EQ(key(*window, "h"), QString());
    std::optional<quint64> schedule;
    ASSERT_TRUE(
        TestSupport::waitFor([&] { return (schedule = windowTitled(QStringLiteral("Holidays"))).has_value(); }, 10000));
    ASSERT_TRUE(TestSupport::waitFor([&] { return !calendarMapped(); }));
    ASSERT_TRUE(minimize(*schedule));
    ASSERT_TRUE(calendar.date().activate());
    EXPECT_TRUE(isBack(*schedule)) << "the schedule after Activate()";
    QProcess second;
    second.start(program, {});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_TRUE(isBack(*schedule)) << "the schedule after a second start";
    EXPECT_FALSE(TestSupport::waitFor(calendarMapped, 1000)) << "the calendar was shown beside the schedule";

    // Closed, the schedule brings the calendar back; A hides it for the About box.
    ASSERT_EQ(key(*schedule, "alt+c"), QString());
    ASSERT_TRUE(TestSupport::waitFor(calendarMapped, 10000));
    ASSERT_EQ(key(*window, "a"), QString());
    std::optional<quint64> about;
    ASSERT_TRUE(TestSupport::waitFor(
        [&] { return (about = windowTitled(QStringLiteral("OrvClndr, Version 1.02, June 1994"))).has_value(); },
        10000));
    ASSERT_TRUE(calendar.date().activate());
    EXPECT_TRUE(TestSupport::waitFor([&] { return XTools::activeWindow() == *about; })) << "the About box";
    EXPECT_FALSE(TestSupport::waitFor(calendarMapped, 1000)) << "the calendar was shown beside the About box";

    ASSERT_EQ(key(*about, "Return"), QString());
    ASSERT_TRUE(TestSupport::waitFor(calendarMapped, 10000));
    ASSERT_TRUE(end(calendar));
}

// The wheel over the calendar turns the month, with Shift the year, and a
// linked program learns it as it learns a key's step.
TEST_F(CalendarOnDesktop, TheWheelTurnsMonthsAndWithShiftYears)
{
    CalendarProcess calendar;
    ASSERT_TRUE(calendar.start(program));
    const auto window = framedWindowOf(calendar);
    ASSERT_TRUE(window);
    ASSERT_TRUE(calendar.poke(QStringLiteral("6/15/1994")));
    LinkRecorder recorder;
    ASSERT_TRUE(recorder.start());
    const auto xdotool = [](const QStringList &arguments) { ASSERT_EQ(XTools::xdotool(arguments), QString()); };
    // Over a day cell, away from the header's skip buttons.
    const QRect client = *XTools::clientRect(*window);
    ASSERT_NO_FATAL_FAILURE(xdotool({QStringLiteral("mousemove"), QString::number(client.center().x()),
                                     QString::number(client.top() + client.height() * 3 / 4)}));
    const auto turn = [&](const char *button, const QString &expected, bool shift = false) {
        recorder.clear();
        if (shift) {
            ASSERT_NO_FATAL_FAILURE(xdotool({QStringLiteral("keydown"), QStringLiteral("shift")}));
        }
        ASSERT_NO_FATAL_FAILURE(xdotool({QStringLiteral("click"), QString::fromLatin1(button)}));
        if (shift) {
            ASSERT_NO_FATAL_FAILURE(xdotool({QStringLiteral("keyup"), QStringLiteral("shift")}));
        }
        EXPECT_TRUE(TestSupport::waitFor([&] { return recorder.log().size() >= 2; })) << expected.toStdString();
        calendar.settle();
        const QVector<LinkRecorder::Notification> steps{{Items::Date, expected},
                                                        {Items::Status, QStringLiteral("Date Changed by Key or Menu")}};
        EXPECT_EQ(recorder.log(), steps);
    };
    ASSERT_NO_FATAL_FAILURE(turn("5", QStringLiteral("7/15/1994")));
    ASSERT_NO_FATAL_FAILURE(turn("4", QStringLiteral("6/15/1994")));
    ASSERT_NO_FATAL_FAILURE(turn("4", QStringLiteral("5/15/1994")));
    ASSERT_NO_FATAL_FAILURE(turn("5", QStringLiteral("5/15/1995"), true));
    ASSERT_NO_FATAL_FAILURE(turn("4", QStringLiteral("5/15/1994"), true));
    ASSERT_TRUE(end(calendar));
}

} // namespace
