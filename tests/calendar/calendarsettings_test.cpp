/*
 * Checks how the calendar's settings pass between the settings file, Globals and the window. The
 * first tests store a file, call ReadCalendarSettings() and compare Globals; the save test goes
 * the other way and compares the file byte for byte; the KeepInsideScreen() cases are plain
 * arithmetic. The window tests join these steps on a real FormCalendar, so there the file has to
 * be stored before open(). Globals and the file are shared state, so each test that uses them
 * begins with TestSupport::resetProgram().
 */
#include "calendar/calendarsettings.h"
#include "calendar/controls/daybox.h"
#include "calendar/formcalendar.h"
#include "platform/screen/formgeometry.h"
#include "support/inisettings.h"
#include "dialogs/message3dstate.h"
#include "support/messageask.h"
#include "state/programstate.h"
#include "common/testsupport.h"
#include "platform/screen/twips.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>

#include <climits>
#include <cstdio>

namespace {

// In twips: the default the tests pass for Left and Top, and the place expected of a form without
// a file. At 15 twips a pixel both are whole pixels, 210 and 106.
constexpr int DesignLeft = 3150;
constexpr int DesignTop = 1590;

QByteArray windowsFile()
{
    return TestSupport::contentOf(QStringLiteral(ORV_TEST_DATA "/windows-orvuser.ini"));
}

// ---- reading -----------------------------------------------------------------

struct Expected
{
    int left, top;
    bool alwaysOnTop, showHolidays, maximized;
    int hLeft, hTop, hWidth, hHeight;
    const char *font;
};

struct ReadCase
{
    const char *name;
    std::optional<QByteArray> file; // nothing: no settings file
    Expected expected;
};

class ReadSettings : public testing::TestWithParam<ReadCase>
{};

TEST_P(ReadSettings, TakeStoredValuesOrDefaults)
{
    TestSupport::resetProgram();
    // A marker, not a real font: finding it afterwards shows that a missing Proportional key
    // leaves the global as it was instead of clearing it.
    Globals.ScreenFontName = QStringLiteral("Kept");
    const ReadCase &c = GetParam();
    if (c.file)
        TestSupport::store(SettingsFilePath(), *c.file);

    ReadCalendarSettings(QPoint(DesignLeft, DesignTop));

    const Expected &e = c.expected;
    EXPECT_EQ(Globals.CalendarLeft, e.left);
    EXPECT_EQ(Globals.CalendarTop, e.top);
    EXPECT_EQ(Globals.AlwaysOnTop, e.alwaysOnTop);
    EXPECT_EQ(Globals.ShowHolidays, e.showHolidays);
    EXPECT_EQ(Globals.HolidaysWindow.Maximized, e.maximized);
    EXPECT_EQ(Globals.HolidaysWindow.Left, e.hLeft);
    EXPECT_EQ(Globals.HolidaysWindow.Top, e.hTop);
    EXPECT_EQ(Globals.HolidaysWindow.Width, e.hWidth);
    EXPECT_EQ(Globals.HolidaysWindow.Height, e.hHeight);
    EXPECT_EQ(Globals.ScreenFontName, QString::fromLatin1(e.font));
}

// Without a file Show Holidays comes out true, but a file that merely lacks the key gives false. A
// number must be whole and fit an int: 99999999999, 1.5, 12px and blanks give the default, while
// 48000 and -40000 are taken as they stand. A flag is true only for the word true, in capitals or
// not, so -1 and Yes read as false. The case names become part of the test names and must be
// unique.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadSettings,
    testing::Values(
        ReadCase{"NoFileAtAll", std::nullopt, {DesignLeft, DesignTop, false, true, false, 0, 0, 8200, 6800, "Kept"}},
        ReadCase{"FileWithoutTheKeys",
                 QByteArray("; nothing yet\n"),
                 {DesignLeft, DesignTop, false, false, false, 0, 0, 8200, 6800, "Kept"}},
        ReadCase{"EveryKey",
                 QByteArray("[Calendar]\nLeft=1230\nTop=-45\nAlways On Top=TRUE\nShow Holidays=true\n"
                            "Holidays Screen Maximized=True\nHolidays Left=10\nHolidays Top=20\n"
                            "Holidays Width=9000\nHolidays Height=7000\n[Fonts]\nProportional=DejaVu Sans\n"),
                 {1230, -45, true, true, true, 10, 20, 9000, 7000, "DejaVu Sans"}},
        // Beyond 16 bits: where a second monitor or a 4K screen puts a window.
        ReadCase{"PositionsBeyondSixteenBits",
                 QByteArray("[Calendar]\nLeft=48000\nTop=-40000\n"),
                 {48000, -40000, false, false, false, 0, 0, 8200, 6800, "Kept"}},
        ReadCase{"NotNumbersTakeDefaults",
                 QByteArray("[Calendar]\nLeft=abc\nTop=99999999999\nHolidays Width=1.5\nHolidays Height=   \n"
                            "Holidays Left=\nHolidays Top=12px\n"),
                 {DesignLeft, DesignTop, false, false, false, 0, 0, 8200, 6800, "Kept"}},
        ReadCase{"FlagsOtherThanTrue",
                 QByteArray("[Calendar]\nAlways On Top=-1\nShow Holidays=Yes\nHolidays Screen Maximized=\n"),
                 {DesignLeft, DesignTop, false, false, false, 0, 0, 8200, 6800, "Kept"}},
        ReadCase{"HandWrittenWindowsFile",
                 windowsFile(),
                 {1230, 945, true, false, false, 0, 0, 9000, 6800, "DejaVu Sans"}}),
    [](const auto &info) { return std::string(info.param.name); });

QStringList warnings;
void keepWarning(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtWarningMsg)
        warnings << text;
}

// Sunday is weekday 7 and so bit 0x40: Sunday to Thursday is 0x40 + 0x0F = 0x4F, and Monday with
// Friday is 0x01 + 0x10 = 0x11. Commas and blanks both separate names. One unknown name rejects
// the whole list: Mon,Funday gives the default 0x1F, Monday to Friday, not Monday alone.
TEST(ReadSettings, WorkingDaysAreAnySetOfWeekdaysElseTheDefaultWithAWarning)
{
    struct WeekCase
    {
        const char *name;
        const char *file;
        unsigned mask; // bit d-1 for weekday d, Monday 1
        bool warned;
    };
    // clang-format off
    const WeekCase cases[] = {
        {"NoKey",             "[Calendar]\n",                                  0x1F, false},
        {"SundayToThursday",  "[Calendar]\nWorking Days=Sun,Mon,Tue,Wed,Thu\n", 0x4F, false},
        {"LongNamesAnyCase",  "[Calendar]\nWorking Days=monday FRIDAY\n",       0x11, false},
        {"UnknownName",       "[Calendar]\nWorking Days=Mon,Funday\n",          0x1F, true},
        {"NoDayAtAll",        "[Calendar]\nWorking Days=,\n",                   0x1F, true},
    };
    // clang-format on
    for (const WeekCase &c : cases) {
        TestSupport::resetProgram();
        // No case expects zero, so a read that left the mask unset would show.
        Globals.WorkingDays = 0;
        TestSupport::store(SettingsFilePath(), c.file);
        warnings.clear();
        // The handler is in place only around the read, so messages from the set-up are not
        // counted.
        const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
        ReadCalendarSettings(QPoint(DesignLeft, DesignTop));
        qInstallMessageHandler(previous);
        EXPECT_EQ(Globals.WorkingDays, c.mask) << c.name;
        EXPECT_EQ(warnings.filter(QStringLiteral("is no set of weekdays")).size(), c.warned ? 1 : 0)
            << c.name << ": " << warnings.join(QLatin1Char('\n')).toStdString();
    }
}

// ---- saving ------------------------------------------------------------------

TEST(SaveSettings, WritesEveryKeyInItsOrder)
{
    TestSupport::resetProgram();
    Globals.AlwaysOnTop = true;
    Globals.ShowHolidays = false;
    Globals.HolidaysWindow = {true, -15, 30, 9100, 7100, 0, 0};

    SaveCalendarSettings(QPoint(48000, 945));

    // Comparing exact bytes fixes the key order, the capital in True and False and the bare line
    // feeds of a new file, and shows that neither font nor working days are written.
    EXPECT_EQ(TestSupport::contentOf(SettingsFilePath()),
              QByteArray("[Calendar]\nLeft=48000\nTop=945\nAlways On Top=True\nHolidays Screen Maximized=True\n"
                         "Show Holidays=False\nHolidays Left=-15\nHolidays Top=30\nHolidays Width=9100\n"
                         "Holidays Height=7100\n"));
}

// ---- keeping the window on the screen ----------------------------------------

struct PlaceCase
{
    const char *name;
    QPoint wanted;
    QPoint placed;
};

class KeepInside : public testing::TestWithParam<PlaceCase>
{};

TEST_P(KeepInside, StaysAHundredTwentyTwipsFromEveryEdge)
{
    // All in twips. The furthest place allowed is screen less window less margin: 19200 - 3000 -
    // 120 = 16080 across and 14400 - 2500 - 120 = 11780 down.
    const QSize screen(19200, 14400);
    const QSize window(3000, 2500);
    EXPECT_EQ(KeepInsideScreen(GetParam().wanted, window, screen, 120), GetParam().placed);
}

// JustFits lies exactly on the limit and must not move. Adding the window's size to INT_MAX would
// overflow, so the limit has to be worked out from the screen's side.
INSTANTIATE_TEST_SUITE_P(Positions, KeepInside,
                         testing::Values(PlaceCase{"Inside", {5000, 4000}, {5000, 4000}},
                                         PlaceCase{"LeftZero", {0, 4000}, {120, 4000}},
                                         PlaceCase{"Negative", {-500, -1}, {120, 120}},
                                         PlaceCase{"BeyondTheRight", {30000, 4000}, {16080, 4000}},
                                         PlaceCase{"BeyondTheFoot", {5000, 14000}, {5000, 11780}},
                                         PlaceCase{"JustFits", {16080, 11780}, {16080, 11780}},
                                         PlaceCase{"LargestNumbers", {INT_MAX, INT_MAX}, {16080, 11780}},
                                         PlaceCase{"SmallestNumbers", {INT_MIN, INT_MIN}, {120, 120}}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- the window --------------------------------------------------------------

class CalendarSettingsWindow : public testing::Test
{
protected:
    void SetUp() override { TestSupport::resetProgram(); }
    void TearDown() override { MessageAsk::SetFunction({}); }

    void open()
    {
        form = std::make_unique<FormCalendar>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    QPoint placed() const { return FormGeometry::frame(form.get()).topLeft(); }

    std::unique_ptr<FormCalendar> form;
};

TEST_F(CalendarSettingsWindow, WithoutAFileOpensAtItsDesignPlace)
{
    open();
    EXPECT_EQ(placed(), QPoint(DesignLeft, DesignTop));
    EXPECT_TRUE(Globals.ShowHolidays);
    EXPECT_FALSE(form->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(CalendarSettingsWindow, SavedPlaceOutsideTheScreenIsPulledInside)
{
    TestSupport::store(SettingsFilePath(), "[Calendar]\nLeft=-300\nTop=900000\nAlways On Top=True\n");
    open();
    const QRect frame = FormGeometry::frame(form.get());
    // The tolerance of 15 twips is one pixel at 96 DPI. QRect::bottom() is top + height - 1, hence
    // the 1 added below to get the edge itself.
    EXPECT_NEAR(frame.left(), 120, 15);
    EXPECT_NEAR(frame.bottom() + 1, Twips::screenHeight() - 120, 15);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(CalendarSettingsWindow, TheConfiguredFontReachesTheGrid)
{
    TestSupport::store(SettingsFilePath(), "[Fonts]\nProportional=DejaVu Serif\n");
    open();
    // QFont::family() returns the name asked for, not the font matched to it, so this does not
    // depend on DejaVu Serif being installed.
    EXPECT_EQ(form->dayBox(10)->font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(form->dayName(3)->font().family(), QStringLiteral("DejaVu Serif"));
}

// The calendar saves on ending; a hand-edited file keeps every line it did not write.
TEST_F(CalendarSettingsWindow, EndingSavesAndKeepsAHandWrittenFile)
{
    TestSupport::store(SettingsFilePath(), windowsFile());
    open();
    FormGeometry::move(form.get(), 1500, 1200);
    form->Terminate();

    // Keys already in the file keep their spelling, blanks and place, and only their values
    // change. The missing ones go in after Holidays Left, in the order a save writes them. Show
    // Holidays is False because the file had no such key when it was read.
    QByteArray expected = windowsFile();
    expected.replace("LEFT=1230\r\n", "LEFT=1500\r\n");
    expected.replace("top = 945\r\n", "top = 1200\r\n");
    expected.replace("Always On Top=true\r\n", "Always On Top=True\r\n");
    expected.replace("Holidays Height=   \r\n", "Holidays Height=6800\r\n");
    expected.replace("Holidays Left=\r\n",
                     "Holidays Left=0\r\nHolidays Screen Maximized=False\r\nShow Holidays=False\r\n"
                     "Holidays Top=0\r\n");
    EXPECT_EQ(TestSupport::contentOf(SettingsFilePath()).toStdString(), expected.toStdString());
}

// Abort during the save ends the program before any further key is written,
// even once the cause is gone.
TEST_F(CalendarSettingsWindow, AbortWritesNoFurtherKey)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child of the death test runs this body again: it must use the parent's directory.
    if (qEnvironmentVariableIsEmpty("ORV_ABORT_TEST_DIR"))
        qputenv("ORV_ABORT_TEST_DIR", QDir(Globals.AppPath).absolutePath().toLocal8Bit());
    const QString dir = qEnvironmentVariable("ORV_ABORT_TEST_DIR");
    // A plain file stands where the settings directory should be, so orvuser.ini cannot be written
    // below it and the save has to ask.
    const QString blocker = dir + QStringLiteral("/settings");
    const QString file = blocker + QStringLiteral("/orvuser.ini");
    if (!QFileInfo(blocker).isDir())
        TestSupport::store(blocker, "in the way");

    // The callback clears the obstacle before it answers Abort, so a later key could be written;
    // the unchanged file checked at the end shows that none was. Exit code 1 must come from the
    // save itself, as a save that returned would reach _Exit(0). The pattern is matched against
    // the child's stderr, where the callback prints the message.
    EXPECT_EXIT(
        {
            Globals.AppPath = blocker + QLatin1Char('/');
            MessageAsk::SetFunction([&](const QString &text, int, const QString &) {
                QFile::remove(blocker);
                QDir().mkdir(blocker);
                TestSupport::store(file, windowsFile());
                std::fputs(qPrintable(text), stderr);
                return MessageStyle::IDABORT;
            });
            SaveCalendarSettings(QPoint(1500, 1200));
            std::_Exit(0);
        },
        testing::ExitedWithCode(1), "\\[Calendar\\]");
    // Cleared so that a repeated run in the same process takes its own directory.
    qunsetenv("ORV_ABORT_TEST_DIR");
    EXPECT_EQ(TestSupport::contentOf(file), windowsFile());
}

} // namespace
