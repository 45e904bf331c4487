#include "calendar/pickoptions.h"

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
                                                                                                true,  QDate(2026, 2, 28),  QStringLiteral("%d.%m.%Y"), QStringLiteral("Due date")}),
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
        {QDate(100, 1, 1),    "%Y-%m-%d %a",       "100-01-01 Fri"},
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

} // namespace
