/*
 * Checks the arithmetic behind week numbers and the grid's columns, mostly with tables of cases
 * that each run as a test of their own. A WeekRule holds the first day of the week and how many
 * days of January the year's first week needs at least. WeekOf applies such a rule to a date, and
 * OfLocale, FirstDay and NumberRule choose the rule from a locale or a setting. FirstBoxOf and
 * DayInColumn turn a first weekday into grid columns and back. No window is needed.
 */
#include "calendar/month/monthgrid.h"
#include "calendar/month/weekrules.h"

#include <gtest/gtest.h>

namespace {

// Monday weeks whose first one has at least four days in the new year, which is the same as the
// week holding 4 January.
const WeekRule Iso{Qt::Monday, 4};
// With a minimum of one day, the week holding 1 January is week 1, however few of its days are in
// the new year.
const WeekRule UnitedStates{Qt::Sunday, 1};
const WeekRule SaturdayFirst{Qt::Saturday, 1};

struct WeekCase
{
    // Becomes part of the test's name, so GoogleTest accepts only letters, digits and underscores,
    // and no name twice.
    const char *name;
    QDate date;
    WeekRule rule;
    int week;
    // The year the week is counted in, which can differ from the date's own. Friday 1 January 2016
    // lies in a week with three days in 2016, fewer than four, so it is week 53 of 2015.
    int year;
};

// 1 January on each weekday, the 53-week years and a turn of the year under each rule.
// clang-format off
const WeekCase WeekCases[] = {
    {"IsoYearStartingMonday",          QDate(2018, 1, 1),   Iso,           1,  2018},
    {"IsoYearStartingTuesday",         QDate(2019, 1, 1),   Iso,           1,  2019},
    {"IsoYearStartingWednesday",       QDate(2020, 1, 1),   Iso,           1,  2020},
    {"IsoYearStartingThursday",        QDate(2015, 1, 1),   Iso,           1,  2015},
    {"IsoYearStartingFridayIsLast53",  QDate(2016, 1, 1),   Iso,           53, 2015},
    {"IsoYearStartingSaturdayIsLast52",QDate(2022, 1, 1),   Iso,           52, 2021},
    {"IsoYearStartingSundayIsLast52",  QDate(2023, 1, 1),   Iso,           52, 2022},
    {"IsoThursdayYearHas53Weeks",      QDate(2026, 12, 31), Iso,           53, 2026},
    {"IsoLeapYearFromWednesdayHas53",  QDate(2020, 12, 31), Iso,           53, 2020},
    {"IsoTuesdayDecemberIsNextYears",  QDate(2024, 12, 31), Iso,           1,  2025},
    {"UsFirstWeekHoldsJanuaryFirst",   QDate(2022, 1, 1),   UnitedStates,  1,  2022},
    {"UsDecemberInJanuarysWeek",       QDate(2021, 12, 31), UnitedStates,  1,  2022},
    {"UsSaturdayYearEndIsWeek53",      QDate(2022, 12, 31), UnitedStates,  53, 2022},
    {"UsSundayStartsWeek2",            QDate(2023, 1, 8),   UnitedStates,  2,  2023},
    {"SaturdayRuleNewYearsSaturday",   QDate(2022, 1, 1),   SaturdayFirst, 1,  2022},
    {"SaturdayRuleFridayBeforeIs53",   QDate(2021, 12, 31), SaturdayFirst, 53, 2021},
};
// clang-format on

class WeekOfTest : public testing::TestWithParam<WeekCase>
{};

TEST_P(WeekOfTest, GivesTheWeekAndItsYear)
{
    const WeekCase &c = GetParam();
    const auto got = WeekRules::WeekOf(c.date, c.rule);
    EXPECT_EQ(got.week, c.week);
    EXPECT_EQ(got.year, c.year);
}

INSTANTIATE_TEST_SUITE_P(WeekRules, WeekOfTest, testing::ValuesIn(WeekCases),
                         [](const auto &info) { return std::string(info.param.name); });

// QDate::weekNumber() counts ISO weeks and serves as an independent check, from 1 January 1999 to
// 31 December 2029.
TEST(WeekRules, IsoAgreesWithQtOnEveryDayOfThirtyYears)
{
    for (QDate d(1999, 1, 1); d.year() < 2030; d = d.addDays(1)) {
        int year = 0;
        const int week = d.weekNumber(&year);
        const auto got = WeekRules::WeekOf(d, Iso);
        // Stops at the first day that differs; a wrong rule would otherwise report thousands of
        // failures.
        ASSERT_EQ(got.week, week) << d.toString(Qt::ISODate).toStdString();
        ASSERT_EQ(got.year, year) << d.toString(Qt::ISODate).toStdString();
    }
}

struct LocaleCase
{
    const char *name;
    const char *locale;
    Qt::DayOfWeek firstDay;
    int minimalDays;
};

// clang-format off
const LocaleCase LocaleCases[] = {
    {"UnitedStatesSunday", "en_US", Qt::Sunday,   1},
    {"GermanyIsoMonday",   "de_DE", Qt::Monday,   4},
    {"FranceIsoMonday",    "fr_FR", Qt::Monday,   4},
    {"EgyptSaturday",      "ar_EG", Qt::Saturday, 1},
};
// clang-format on

class LocaleRuleTest : public testing::TestWithParam<LocaleCase>
{};

// Besides the locale's own rule, checks that a fixed setting overrides it. For ar_EG the locale
// gives Saturday and 1, but the Monday setting must still number by Monday and 4.
TEST_P(LocaleRuleTest, FirstDayAndFirstWeekComeFromTheLocale)
{
    const LocaleCase &c = GetParam();
    const QLocale locale(QString::fromLatin1(c.locale));
    EXPECT_EQ(WeekRules::OfLocale(locale), (WeekRule{c.firstDay, c.minimalDays}));
    EXPECT_EQ(WeekRules::FirstDay(WeekStart::Locale, locale), c.firstDay);
    // The two fixed settings ignore the locale; their numbers are ISO's.
    EXPECT_EQ(WeekRules::FirstDay(WeekStart::Sunday, locale), Qt::Sunday);
    EXPECT_EQ(WeekRules::FirstDay(WeekStart::Monday, locale), Qt::Monday);
    EXPECT_EQ(WeekRules::NumberRule(WeekStart::Monday, locale), Iso);
}

INSTANTIATE_TEST_SUITE_P(WeekRules, LocaleRuleTest, testing::ValuesIn(LocaleCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct FirstBoxCase
{
    const char *name;
    int year;
    int month;
    Qt::DayOfWeek firstDay;
    // Column of day 1, counted from 1 to 7: the days from the week's first day to the 1st, plus
    // one. A Wednesday is three days after Sunday, so column 4; after Saturday it is four days, so
    // column 5.
    int firstBox;
};

// June 1994 starts on a Wednesday, May 1994 on a Sunday, October 1994 on a Saturday.
// clang-format off
const FirstBoxCase FirstBoxCases[] = {
    {"WednesdaySundayFirst",  1994, 6,  Qt::Sunday,   4},
    {"WednesdayMondayFirst",  1994, 6,  Qt::Monday,   3},
    {"WednesdaySaturdayFirst",1994, 6,  Qt::Saturday, 5},
    {"SundayMondayFirstIsLast",1994, 5, Qt::Monday,   7},
    {"SundaySundayFirst",     1994, 5,  Qt::Sunday,   1},
    {"SaturdaySaturdayFirst", 1994, 10, Qt::Saturday, 1},
};
// clang-format on

class FirstBoxTest : public testing::TestWithParam<FirstBoxCase>
{};

// The two functions must undo each other: the column found for day 1 has to lead back to that
// day's weekday.
TEST_P(FirstBoxTest, DayOneSitsInItsWeekdaysColumn)
{
    const FirstBoxCase &c = GetParam();
    EXPECT_EQ(MonthGrid::FirstBoxOf(c.year, c.month, c.firstDay), c.firstBox);
    EXPECT_EQ(WeekRules::DayInColumn(c.firstBox, c.firstDay), Qt::DayOfWeek(QDate(c.year, c.month, 1).dayOfWeek()));
}

INSTANTIATE_TEST_SUITE_P(WeekRules, FirstBoxTest, testing::ValuesIn(FirstBoxCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(WeekRules, ASundayRowShowsItsMondaysIsoWeek)
{
    // Sunday 3 January 2021 belongs to ISO week 53 of 2020; the row it starts holds Monday 4 January, week 1.
    EXPECT_EQ(WeekRules::RowWeekNumber(QDate(2021, 1, 3), Iso), 1);
    // Sunday 27 December 2020 is itself in ISO week 52, but the Monday after it starts week 53,
    // and that is the row's number.
    EXPECT_EQ(WeekRules::RowWeekNumber(QDate(2020, 12, 27), Iso), 53);
    // The same row also holds Friday 1 January 2021, so under the United States rule it is already
    // week 1.
    EXPECT_EQ(WeekRules::RowWeekNumber(QDate(2020, 12, 27), UnitedStates), 1);
}

TEST(WeekRules, SettingTextsReadInAnyCaseAndNothingElse)
{
    EXPECT_EQ(WeekRules::WeekStartFromText(QStringLiteral("monday")), WeekStart::Monday);
    EXPECT_EQ(WeekRules::WeekStartFromText(QStringLiteral("LOCALE")), WeekStart::Locale);
    EXPECT_EQ(WeekRules::WeekStartFromText(QStringLiteral("Sunday")), WeekStart::Sunday);
    // A shortened name is no match and gives an empty result, not a default setting.
    EXPECT_EQ(WeekRules::WeekStartFromText(QStringLiteral("Mon")), std::nullopt);
    // The text written for each setting must read back as the same setting, so the two functions
    // have to change together.
    for (WeekStart start : {WeekStart::Sunday, WeekStart::Monday, WeekStart::Locale})
        EXPECT_EQ(WeekRules::WeekStartFromText(WeekRules::WeekStartText(start)), start);
}

} // namespace
