#include "calendar/pickmode/pickoptions.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <clocale>

namespace {

struct ParseCase
{
    const char *name;
    QStringList args;
    bool pick;
    QDate start;
    QString format;
    QString title;
    QString text = {};
    std::optional<QPoint> position = {};
    int timeout = 0;
};

class PickParse : public testing::TestWithParam<ParseCase>
{};

TEST_P(PickParse, ReadsTheOptions)
{
    const ParseCase &c = GetParam();
    const PickOptions::Request r = PickOptions::parse(QStringList{QStringLiteral("OrvClndr")} + c.args);
    EXPECT_TRUE(r.error.isEmpty()) << qPrintable(r.error);
    EXPECT_EQ(r.pick, c.pick);
    EXPECT_EQ(r.start, c.start);
    EXPECT_EQ(r.format, c.format);
    EXPECT_EQ(r.title, c.title);
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(r.position, c.position);
    EXPECT_EQ(r.timeoutSeconds, c.timeout);
}

const QString Iso = PickOptions::DefaultFormat;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, PickParse,
    testing::Values(
        // name              arguments                                                          pick  start                 format                       title
        ParseCase{"NoPick",    {},                                                              false, {},                  Iso,                         {}},
        ParseCase{"Bare",      {"--pick"},                                                      true,  {},                  Iso,                         {}},
        ParseCase{"IsoDate",   {"--pick", "--date", "1994-12-25"},                              true,  QDate(1994, 12, 25), Iso,                         {}},
        ParseCase{"ShortDate", {"--date=12/25/1994", "--pick"},                                 true,  QDate(1994, 12, 25), Iso,                         {}},
        ParseCase{"MonthName", {"--pick", "--date", "December 25, 1994"},                       true,  QDate(1994, 12, 25), Iso,                         {}},
        ParseCase{"All",       {"--pick", "--format", "%d.%m.%Y", "--title", "Due date", "--date", "2026-02-28"},
                                                                                                true,  QDate(2026, 2, 28),  QStringLiteral("%d.%m.%Y"), QStringLiteral("Due date")},
        ParseCase{"Prompt",    {"--pick", "--text", "Pick the day\nof the delivery"},          true,  {},                  Iso,                         {}, QStringLiteral("Pick the day\nof the delivery")},
        ParseCase{"Position",  {"--pick", "--position=300,-20"},                                true,  {},                  Iso,                         {}, {}, QPoint(300, -20)},
        ParseCase{"Timeout",   {"--timeout", "30", "--pick"},                                   true,  {},                  Iso,                         {}, {}, {}, 30}),
    [](const auto &info) { return std::string(info.param.name); });
// clang-format on

TEST(PickParse, RefusesWhatItCannotUse)
{
    const struct
    {
        QStringList args;
        const char *error;
    } cases[] = {
        // clang-format off
        {{"--pick", "--date", "13/45/1994"}, "'13/45/1994' is not a date"},
        {{"--pick", "--date", "1994-02-30"}, "'1994-02-30' is not a date"},
        {{"--pick", "--date"},               "option --date needs a value"},
        {{"--pick", "--format"},             "option --format needs a value"},
        {{"--pick", "--colour", "red"},      "unknown option '--colour'"},
        {{"--pick", "stray"},                "unknown option 'stray'"},
        {{"--pick", "--position", "300"},    "'300' is not a position X,Y"},
        {{"--pick", "--position", "a,b"},    "'a,b' is not a position X,Y"},
        {{"--pick", "--timeout", "0"},       "'0' is not a number of seconds from 1 to 2147483"},
        {{"--pick", "--timeout", "1.5"},     "'1.5' is not a number of seconds from 1 to 2147483"},
        {{"--pick", "--timeout", "2147484"}, "'2147484' is not a number of seconds from 1 to 2147483"},
        {{"--pick", "--timeout"},            "option --timeout needs a value"},
        // Without --pick these would be ignored, so they are refused.
        {{"--date", "1994-12-25"},           "option --date needs --pick"},
        {{"--title=Due"},                    "option --title needs --pick"},
        {{"--timeout", "5"},                 "option --timeout needs --pick"},
        {{"--working-day"},                  "option --working-day needs --pick"},
        // clang-format on
    };
    for (const auto &c : cases) {
        const PickOptions::Request r = PickOptions::parse(QStringList{QStringLiteral("OrvClndr")} + c.args);
        EXPECT_EQ(r.error, QString::fromUtf8(c.error)) << qPrintable(c.args.join(QLatin1Char(' ')));
    }
}

TEST(PickFormat, WritesStrftimeNotation)
{
    // The C locale's names, whatever the machine's settings.
    std::setlocale(LC_TIME, "C");
    const struct
    {
        QDate date;
        const char *format;
        const char *expected;
    } cases[] = {
        // clang-format off
        {QDate(1994, 12, 26), "%Y-%m-%d",          "1994-12-26"},
        {QDate(1994, 12, 26), "%d.%m.%Y",          "26.12.1994"},
        {QDate(2026, 12, 25), "%A %e %B, week %V", "Friday 25 December, week 52"},
        {QDate(2027, 1, 1),   "%G-W%V-%u / %j",    "2026-W53-5 / 001"},
        // ISO years have four digits, so that --date reads them back.
        {QDate(100, 1, 1),    "%Y-%m-%d %a",       "0100-01-01 Fri"},
        {QDate(999, 3, 4),    "%F",                "0999-03-04"},
        {QDate(999, 1, 1),    "%G-W%V",            "0999-W01"},
        {QDate(999, 12, 31),  "%G-W%V",            "1000-W01"},
        {QDate(999, 3, 4),    "%%Y %y",            "%Y 99"},
        {QDate(9999, 12, 31), "%F",                "9999-12-31"},
        {QDate(2024, 2, 29),  "100%% %m/%d",       "100% 02/29"},
        {QDate(2024, 2, 29),  "",                  ""},
        // clang-format on
    };
    for (const auto &c : cases)
        EXPECT_EQ(PickOptions::formatDate(c.date, QString::fromUtf8(c.format)), QString::fromUtf8(c.expected))
            << c.format;
    std::setlocale(LC_TIME, "");
}

TEST(PickPlace, CentresOrKeepsThePositionInsideTheScreen)
{
    const QSize frame(200, 150);
    const QRect second(1280, 0, 1920, 1080); // a second monitor right of the first
    const struct
    {
        const char *name;
        std::optional<QPoint> position;
        QPoint expected;
    } cases[] = {
        // clang-format off
        {"centred",          std::nullopt,        QPoint(1280 + 860, 465)},
        {"as asked",         QPoint(1300, 40),    QPoint(1300, 40)},
        {"past the right",   QPoint(3190, 40),    QPoint(3000, 40)},
        {"past the bottom",  QPoint(1300, 1070),  QPoint(1300, 930)},
        {"left of the area", QPoint(-50, -10),    QPoint(1280, 0)},
        // clang-format on
    };
    for (const auto &c : cases)
        EXPECT_EQ(PickOptions::placeFrame(frame, second, c.position), c.expected) << c.name;
    // A frame larger than the screen keeps its corner on it.
    EXPECT_EQ(PickOptions::placeFrame(QSize(2000, 1200), second, std::nullopt), QPoint(1280, 0));
}

} // namespace
