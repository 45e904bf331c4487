// The picker's prompt (--text) in the real picker window: the text is shown in
// full above the grid, and the calendar's controls stay whole below it. With
// --working-day, Enter on a day off beeps and says why instead of picking.
#include "calendar/formcalendar.h"
#include "calendar/pickmode/pickmode.h"
#include "common/freshdatabase.h"
#include "common/messageanswer.h"
#include "common/qtprinters.h"
#include "common/testsupport.h"
#include "dialogs/message3dstate.h"
#include "holidaydata/holidayservice.h"
#include "holidaydata/workingdays.h"
#include "platform/link/linksource.h"
#include "platform/screen/beep.h"
#include "state/programstate.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

struct PromptCase
{
    const char *name;
    const char *text;
    bool wider; // the window grows wider than the calendar's own width
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in reports in
// place of the struct's raw bytes.
void PrintTo(const PromptCase &c, std::ostream *os)
{
    *os << c.name;
}

// The plain TEST further down uses the same suite name. The two don't clash, because the
// parameterised cases are registered as Texts/PickPrompt.
class PickPrompt : public testing::TestWithParam<PromptCase>
{};

// Each text is added to a picker that is never shown, so all checks read the geometry that
// AddPickPrompt leaves behind. Sizes are compared with those taken before the call.
TEST_P(PickPrompt, ShowsTheWholeTextAboveTheGrid)
{
    TestSupport::resetProgram();
    FormCalendar picker(nullptr, FormCalendar::Role::Picker);
    const QSize before = picker.size();
    // Wide enough that the longer texts can widen the window; the narrow test below takes the
    // opposite case.
    const QRect area(0, 0, 1280, 1024);
    AddPickPrompt(picker, QString::fromUtf8(GetParam().text), area);

    const auto *prompt = picker.findChild<QLabel *>(QStringLiteral("PickText"));
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->text(), QString::fromUtf8(GetParam().text));
    // All of the text fits the label, and the label the window.
    EXPECT_GE(prompt->height(), prompt->heightForWidth(prompt->width()));
    EXPECT_TRUE(picker.rect().contains(prompt->geometry())) << prompt->geometry().x() << ',' << prompt->width();
    // Checks both ways: a short text must leave the width as it was, and a long one must increase
    // it. A long single word has no space to wrap at, so it needs the width too.
    EXPECT_EQ(picker.width() > before.width(), GetParam().wider) << picker.width();
    EXPECT_LE(picker.width(), area.width());
    // Every control of the calendar is below the prompt and inside the window.
    int shown = 0;
    // Direct children only, since their geometry is in the window's coordinates. A deeper widget's
    // position is relative to its own parent and could not be compared with the prompt's.
    for (QWidget *child : picker.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        // isHidden() tells whether the child itself is hidden. isVisible() would be false for
        // every child here, as the picker has not been shown, and the loop would check nothing.
        if (child == prompt || child->isWindow() || child->isHidden())
            continue;
        ++shown;
        EXPECT_GT(child->y(), prompt->geometry().bottom()) << qPrintable(child->objectName());
        EXPECT_TRUE(picker.rect().contains(child->geometry())) << qPrintable(child->objectName());
    }
    // Without this the test would pass even if the loop had skipped every child.
    EXPECT_GT(shown, 0);
    // QRect::bottom() is y + height - 1, so bottom() + 1 is the margin above the label plus its
    // height. A label at y 8 and 20 high has its bottom at 27, and the window must have grown by
    // 28.
    EXPECT_EQ(picker.height() - before.height(), prompt->geometry().bottom() + 1)
        << "the window grows by the prompt and the margin above it";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Texts, PickPrompt,
    testing::Values(
        //        name          text                                                                          wider
        PromptCase{"Word",      "Due:",                                                                         false},
        PromptCase{"Sentence",  "Pick the day on which the parcel should arrive at the warehouse in Leeds",    true},
        PromptCase{"LongWord",  "Donaudampfschifffahrtsgesellschaftskapitänswitwenpensionsberechtigungsantrag", true},
        PromptCase{"Lines",     "From:\nTo:",                                                                   false}),
    [](const auto &info) { return std::string(info.param.name); });
// clang-format on

TEST(PickPrompt, AScreenNarrowerThanTheTextWrapsIt)
{
    TestSupport::resetProgram();
    FormCalendar picker(nullptr, FormCalendar::Role::Picker);
    const QRect area(0, 0, 200, 600);
    AddPickPrompt(picker, QStringLiteral("A prompt long enough to need several lines on a very narrow screen indeed"),
                  area);
    const auto *prompt = picker.findChild<QLabel *>(QStringLiteral("PickText"));
    ASSERT_NE(prompt, nullptr);
    EXPECT_LE(picker.width(), area.width());
    EXPECT_GE(prompt->height(), prompt->heightForWidth(prompt->width()));
    // More than two line heights can only be reached with a third line, so this fails if the text
    // is cut or kept on one line.
    EXPECT_GT(prompt->height(), 2 * prompt->fontMetrics().height()) << "wrapped onto three lines or more";
}

// Walks the picker from Saturday 25 December to Tuesday 28 December 2027 with the keyboard. Enter
// is refused on the 25th and 26th, each time with a beep and a message, and accepted on the 28th.
TEST(PickWorkingDay, EnterOnADayOffBeepsAndSaysWhy)
{
    TestSupport::resetProgram();
    TestSupport::FreshDatabase database;
    HolidayService service(database.filePath(QStringLiteral("holidays.mdb")));
    // Boxing Day is stored for 1994 but has to be found in 2027 as well. Fair is stored for the
    // very day picked at the end and must not make it a day off.
    ASSERT_TRUE(service.addHolidays({Holiday{0, QStringLiteral("Boxing Day"), QDate(1994, 12, 26), true, true, {}},
                                     Holiday{0, QStringLiteral("Fair"), QDate(2027, 12, 28), false, false, {}}}));
    WorkingDays days(service, WorkingWeek());
    QStringList said;
    // Collects the message texts in the order they appear and answers each with OK, so the key
    // clicks below return without a user.
    TestSupport::MessageAnswer answer([&said](const QString &text, int, const QString &) {
        said << text;
        return MessageStyle::IDOK;
    });
    FormCalendar picker(nullptr, FormCalendar::Role::Picker);
    picker.setPickRefusal(WorkingDayRefusal(days));
    QSignalSpy picked(&picker, &FormCalendar::picked);
    picker.link()->setTextLinkCalendar(QStringLiteral("12/25/2027"));
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    // Confirms that the linked text, read as month/day/year, has moved the picker. Every later
    // step counts days from here.
    ASSERT_EQ(Globals.CurrentDate, QDate(2027, 12, 25));

    // The beeps are compared with this starting count, so earlier ones don't matter.
    const int beeps = BeepCount();
    QTest::keyClick(&picker, Qt::Key_Return);
    // With Sunday a working day, Boxing Day (a Sunday this year) is off for the holiday alone.
    Globals.WorkingDays = WorkingWeek::fromText(QStringLiteral("Sun,Mon,Tue,Wed,Thu"))->mask();
    QTest::keyClick(&picker, Qt::Key_Right);
    QTest::keyClick(&picker, Qt::Key_Return);
    // One beep for each of the two refused Enters.
    EXPECT_EQ(BeepCount(), beeps + 2);
    EXPECT_EQ(said,
              (QStringList{QStringLiteral("12/25/2027 is a day off (Saturday). Please pick a working day."),
                           QStringLiteral("12/26/2027 is a day off (Boxing Day). Please pick a working day.")}));
    EXPECT_TRUE(picked.isEmpty());

    // A holiday that is no day off is a working day.
    QTest::keyClick(&picker, Qt::Key_Right);
    // The second step passes Monday the 27th and lands on the 28th, where Fair is stored.
    QTest::keyClick(&picker, Qt::Key_Right);
    QTest::keyClick(&picker, Qt::Key_Return);
    // An assertion that stops the test, because the next line reads the first entry.
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked[0][0].toDate(), QDate(2027, 12, 28));
    // Still the two earlier messages: accepting a day says nothing.
    EXPECT_EQ(said.size(), 2);
}

// A check answered later (a server's holidays): Enter again on the day asked
// asks nothing more, and an answer for a day the user has left picks nothing,
// so that only the day shown when it is answered is taken.
TEST(PickWorkingDay, AnAnswerLaterTakesOnlyTheDayStillShown)
{
    TestSupport::resetProgram();
    FormCalendar picker(nullptr, FormCalendar::Role::Picker);
    // Keeps each day asked about together with the callback that answers it. Nothing is answered
    // until the loop below, which plays the part of a slow check.
    std::vector<std::pair<QDate, FormCalendar::PickAnswer>> asked;
    picker.setPickCheck(
        [&asked](const QDate &day, const FormCalendar::PickAnswer &answer) { asked.emplace_back(day, answer); });
    QSignalSpy picked(&picker, &FormCalendar::picked);
    picker.link()->setTextLinkCalendar(QStringLiteral("9/12/1994"));
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));

    QTest::keyClick(&picker, Qt::Key_Return);
    QTest::keyClick(&picker, Qt::Key_Return);
    // The second Enter came while the 12th was still unanswered, so it must not start another
    // check.
    ASSERT_EQ(asked.size(), 1u) << "asked once for the same day";
    QTest::keyClick(&picker, Qt::Key_Right);
    QTest::keyClick(&picker, Qt::Key_Return);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].first, QDate(1994, 9, 13));
    // Answers in the order asked, with no reason to refuse either day. The answer for the 12th
    // arrives when the 13th is shown and must be dropped; the one for the 13th then picks it.
    for (const auto &[day, answer] : asked)
        answer(std::nullopt);
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked[0][0].toDate(), QDate(1994, 9, 13));
}

// --ok-label and --cancel-label: both buttons below the grid, with their whole
// captions, doing what Enter and Esc do.
TEST(PickButtons, BelowTheGridDoingWhatEnterAndEscDo)
{
    // The first two members are the captions passed in, the last two the captions the buttons must
    // then show.
    const struct
    {
        const char *ok;
        const char *cancel;
        QString okShown;
        QString cancelShown;
    } cases[] = {
        {"Book it", "", QStringLiteral("Book it"), QStringLiteral("Cancel")},
        {"", "Not now", QStringLiteral("OK"), QStringLiteral("Not now")},
        {"Reserve this day for the whole team", "No", QStringLiteral("Reserve this day for the whole team"),
         QStringLiteral("No")},
    };
    // Each case gets a picker of its own, since the click on Cancel at the end closes it.
    for (const auto &c : cases) {
        TestSupport::resetProgram(QDate(1994, 6, 1));
        FormCalendar picker(nullptr, FormCalendar::Role::Picker);
        const QSize before = picker.size();
        AddPickButtons(picker, QString::fromUtf8(c.ok), QString::fromUtf8(c.cancel));
        picker.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
        auto *ok = picker.findChild<QPushButton *>(QStringLiteral("PickOk"));
        auto *cancel = picker.findChild<QPushButton *>(QStringLiteral("PickCancel"));
        ASSERT_TRUE(ok && cancel);
        EXPECT_EQ(ok->text(), c.okShown);
        EXPECT_EQ(cancel->text(), c.cancelShown);
        EXPECT_GT(picker.height(), before.height());
        for (QPushButton *button : {ok, cancel}) {
            // The caption's width in the button's own font, plus 4 pixels, must fit the button.
            // The long caption fails here if the button keeps a fixed width.
            EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + 4, button->width()) << c.ok;
            EXPECT_TRUE(picker.rect().contains(button->geometry())) << c.ok;
            // A button that never takes the focus leaves the keys to the calendar, also after it
            // has been clicked.
            EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
        }
        // Every control of the calendar above the buttons and inside the window.
        for (QWidget *child : picker.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (child == ok || child == cancel || child->isWindow() || child->isHidden())
                continue;
            // The mirror image of the prompt's test: here the calendar's controls must end above
            // the row of buttons.
            EXPECT_LT(child->geometry().bottom(), ok->y()) << qPrintable(child->objectName());
            EXPECT_TRUE(picker.rect().contains(child->geometry())) << qPrintable(child->objectName());
        }
        QSignalSpy picked(&picker, &FormCalendar::picked);
        // OK comes before Cancel because it needs the window still open; it picks the date the
        // program was reset to.
        QTest::mouseClick(ok, Qt::LeftButton);
        ASSERT_EQ(picked.size(), 1);
        EXPECT_EQ(picked.at(0).at(0).toDate(), QDate(1994, 6, 1));
        QSignalSpy ended(&picker, &FormCalendar::pickEnded);
        // The signal may already have come during the click. Waiting is only for an empty spy, as
        // wait() looks for a further signal and would run its full time.
        QTest::mouseClick(cancel, Qt::LeftButton);
        // The close ends the pick after the design's short delay.
        if (ended.isEmpty())
            ended.wait(5000);
        // Also catches a wait that ran out, since the spy is then still empty.
        EXPECT_EQ(ended.size(), 1);
    }
}

// The weekday in the refusal follows the default locale, while a holiday's name is given as it was
// stored.
TEST(PickWorkingDay, TheWeekdayIsNamedInTheUsersLanguage)
{
    TestSupport::resetProgram();
    TestSupport::FreshDatabase database;
    HolidayService service(database.filePath(QStringLiteral("holidays.mdb")));
    ASSERT_TRUE(service.addHolidays({Holiday{0, QStringLiteral("Boxing Day"), QDate(1994, 12, 26), true, true, {}}}));
    WorkingDays days(service, WorkingWeek());
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    const PickRefusal refusal = WorkingDayRefusal(days);
    const std::optional<QString> saturday = refusal(QDate(2027, 12, 25));
    // This day is a Sunday too, but the reason given must be the holiday's name and not the
    // weekday.
    const std::optional<QString> holiday = refusal(QDate(2027, 12, 26));
    // Set back before the assertions: a failing ASSERT_TRUE leaves the test at once, and later
    // tests would otherwise run with the German locale.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    ASSERT_TRUE(saturday && holiday);
    EXPECT_TRUE(saturday->contains(QStringLiteral("(Samstag)"))) << saturday->toStdString();
    EXPECT_TRUE(holiday->contains(QStringLiteral("(Boxing Day)"))) << holiday->toStdString();
}

} // namespace
