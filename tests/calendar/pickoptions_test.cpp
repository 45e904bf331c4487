/*
 * Checks how the picker reads its options, writes a date and places its window, by calling the
 * PickOptions functions directly, with no window or process. The cases stand in tables: accepted
 * command lines are a parameterised suite with one test per row, while refusals, formats and
 * placements are loops whose messages name the failing row. Where the result depends on today, 31
 * January 2026 is passed in. Two tests change a locale that the whole process shares and set it
 * again at their end, so no check may leave them before that.
 */
#include "calendar/pickmode/pickoptions.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <clocale>

namespace {

// One accepted command line and the request expected from it. The members up to title are given in
// each row; those after it have defaults that mean "not asked for", so a row names them only when
// it needs them.
struct ParseCase
{
    const char *name;
    QStringList args;
    bool pick;
    // A null date when no date option was given. The request does not fill in today itself.
    QDate start;
    QString format;
    QString title;
    QString text = {};
    std::optional<QPoint> position = {};
    // 0 means no timeout. It cannot be mistaken for a given value, since --timeout 0 is refused.
    int timeout = 0;
};

// Empty because a row needs no set-up; it only gives TEST_P its parameter.
class PickParse : public testing::TestWithParam<ParseCase>
{};

TEST_P(PickParse, ReadsTheOptions)
{
    // Today supplies the parts of the date that a row leaves out. --month 2 alone keeps day 31,
    // which February 2026 lacks, so the result is the 28th; --day 15 alone gives 15 January. With
    // --date the parts replace those of that date, wherever it stands in the line: 29 February
    // 2024 with --year 2025 becomes 28 February 2025.
    const ParseCase &c = GetParam();
    // A Saturday, the last of a 31-day month.
    const PickOptions::Request r = PickOptions::parse(QStringList{QStringLiteral("OrvClndr")} + c.args,
                                                      QDate(2026, 1, 31));
    // The table holds valid lines only; the refused ones are in RefusesWhatItCannotUse.
    EXPECT_TRUE(r.error.isEmpty()) << qPrintable(r.error);
    EXPECT_EQ(r.pick, c.pick);
    EXPECT_EQ(r.start, c.start);
    EXPECT_EQ(r.format, c.format);
    EXPECT_EQ(r.title, c.title);
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(r.position, c.position);
    EXPECT_EQ(r.timeoutSeconds, c.timeout);
}

// The format a request carries without --format, which most rows expect.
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
        ParseCase{"Timeout",   {"--timeout", "30", "--pick"},                                   true,  {},                  Iso,                         {}, {}, {}, 30},
        // zenity's parts of the day: of today, or of --date; a shorter month keeps its last day.
        ParseCase{"Parts",     {"--pick", "--day", "5", "--month=3", "--year", "2027"},         true,  QDate(2027, 3, 5),   Iso,                         {}},
        ParseCase{"MonthOnly", {"--pick", "--month", "2"},                                      true,  QDate(2026, 2, 28),  Iso,                         {}},
        ParseCase{"DayOnly",   {"--pick", "--day", "15"},                                       true,  QDate(2026, 1, 15),  Iso,                         {}},
        ParseCase{"OfDate",    {"--pick", "--year", "1996", "--date", "1992-02-29"},            true,  QDate(1996, 2, 29),  Iso,                         {}},
        ParseCase{"LeapDay",   {"--pick", "--date", "2024-02-29", "--year", "2025"},            true,  QDate(2025, 2, 28),  Iso,                         {}},
        // The common numeric forms, whatever the locale's own.
        ParseCase{"MonthFirst", {"--pick", "--date", "3/15/2027"},                              true,  QDate(2027, 3, 15),  Iso,                         {}},
        ParseCase{"DayFirst",  {"--pick", "--date", "15.03.2027"},                              true,  QDate(2027, 3, 15),  Iso,                         {}}),
    [](const auto &info) { return std::string(info.param.name); });
// clang-format on

#define FORMS " (it takes 2027-03-15, 3/15/2027, 15.03.2027 and the locale's short date and month names)"

TEST(PickParse, TheButtonCaptions)
{
    // Today is left to its default here, as the captions do not depend on it. An option that is
    // not given leaves its caption empty.
    const PickOptions::Request none = PickOptions::parse({QStringLiteral("OrvClndr"), QStringLiteral("--pick")});
    EXPECT_TRUE(none.okLabel.isEmpty());
    EXPECT_TRUE(none.cancelLabel.isEmpty());
    // One caption as a separate word, the other after an equals sign: both spellings have to work,
    // and blanks inside a value are kept.
    const PickOptions::Request both = PickOptions::parse({QStringLiteral("OrvClndr"), QStringLiteral("--pick"),
                                                          QStringLiteral("--ok-label"), QStringLiteral("Book it"),
                                                          QStringLiteral("--cancel-label=Not now")});
    EXPECT_EQ(both.okLabel, QStringLiteral("Book it"));
    EXPECT_EQ(both.cancelLabel, QStringLiteral("Not now"));
}

// The C locale's own short date is "15 Mar 2027"; the numeric forms are read beside it.
TEST(PickParse, TheNumericFormsInTheCLocale)
{
    // The default locale belongs to the whole process. It is set to en_US again below, since month
    // names such as "December 25, 1994" in the table are read by the locale.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(PickOptions::readDate(QStringLiteral("3/15/2027")), QDate(2027, 3, 15));
    EXPECT_EQ(PickOptions::readDate(QStringLiteral("15.03.2027")), QDate(2027, 3, 15));
    EXPECT_EQ(PickOptions::readDate(QStringLiteral("15 Mar 2027")), QDate(2027, 3, 15));
    // With slashes the month comes first. 15 is no month, and the parts are not swapped to make
    // the date fit.
    EXPECT_EQ(PickOptions::readDate(QStringLiteral("15/3/2027")), std::nullopt);
    // A year of two digits is refused, not placed in a century.
    EXPECT_EQ(PickOptions::readDate(QStringLiteral("3/15/27")), std::nullopt);
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
}

TEST(PickParse, RefusesWhatItCannotUse)
{
    // Each row expects the exact message, without the program's name and the newline that appear
    // on the picker's standard error. Many values lie just outside a range: day 32, month 0, year
    // 99, and 0 and 2147484 seconds. A day given outright is not shortened as today's is: --day 31
    // with --month 4 is an error, and its text takes the year 2026 from today. Of "--colour red"
    // the first unknown word is the one reported.
    const struct
    {
        QStringList args;
        // A plain literal, so that the FORMS macro can be joined to it by the compiler.
        const char *error;
    } cases[] = {
        // clang-format off
        {{"--pick", "--date", "13/45/1994"}, "'13/45/1994' is not a date" FORMS},
        {{"--pick", "--date", "1994-02-30"}, "'1994-02-30' is not a date" FORMS},
        {{"--pick", "--date", "31.04.2027"}, "'31.04.2027' is not a date" FORMS},
        {{"--pick", "--day", "32"},          "'32' is not a day from 1 to 31"},
        {{"--pick", "--month", "0"},         "'0' is not a month from 1 to 12"},
        {{"--pick", "--year", "99"},         "'99' is not a year from 100 to 9999"},
        {{"--pick", "--year", "1e3"},        "'1e3' is not a year from 100 to 9999"},
        {{"--pick", "--day", "31", "--month", "4"}, "2026-04 has no day 31"},
        {{"--pick", "--day"},                "option --day needs a value"},
        {{"--pick", "--ok-label"},           "option --ok-label needs a value"},
        {{"--month", "5"},                   "option --month needs --pick"},
        {{"--cancel-label=No"},              "option --cancel-label needs --pick"},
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
        // The same today as in ReadsTheOptions, so that messages which name a year or month stay
        // fixed.
        const PickOptions::Request r = PickOptions::parse(QStringList{QStringLiteral("OrvClndr")} + c.args,
                                                          QDate(2026, 1, 31));
        EXPECT_EQ(r.error, QString::fromUtf8(c.error)) << qPrintable(c.args.join(QLatin1Char(' ')));
    }
}

TEST(PickFormat, WritesStrftimeNotation)
{
    // The C locale's names, whatever the machine's settings.
    std::setlocale(LC_TIME, "C");
    // The rows try the places where years go wrong. 1 January 2027 is a Friday in ISO week 53 of
    // 2026, so %G gives 2026 while %j gives 001. 31 December 999 already lies in week 1 of the
    // year 1000. Years below 1000 are padded in %Y, %F and %G, but in "%%Y %y" the first two
    // characters make a plain percent sign, so the Y behind it stays a letter and the result is
    // "%Y 99". An empty format gives an empty text.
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
    // Takes the time locale from the environment again, so that tests run after this one do not
    // get the C names.
    std::setlocale(LC_TIME, "");
}

// Centring and clamping both work on the frame's corner. A frame of 2000 x 1200 would be centred
// at x = 1280 + (1920 - 2000) / 2 = 1240 and y = -60, outside the screen, so the corner is brought
// back to (1280, 0).
TEST(PickPlace, CentresOrKeepsThePositionInsideTheScreen)
{
    const QSize frame(200, 150);
    // It does not start at x = 0, so a result that forgot the screen's own offset would fail.
    const QRect second(1280, 0, 1920, 1080); // a second monitor right of the first
    // Centred: (1920 - 200) / 2 = 860 from the left edge and (1080 - 150) / 2 = 465 from the top.
    // Past the right: the screen ends at 1280 + 1920 = 3200, so a frame 200 wide can start at 3000
    // at most, and 3190 is pulled back to that. Past the bottom: 1080 - 150 = 930. Left of the
    // area: each coordinate is raised to the screen's own corner, -50 to 1280 and -10 to 0.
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
