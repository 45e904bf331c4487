/*
 * Works the new-holiday dialog by keys and clicks and reads the outcome from the global NewHoliday
 * record. Each open() resets the program and that record and builds a new dialog, so one test can
 * go through several openings. NewHolidayResult stays 0 while nothing is decided and becomes 1 for
 * OK or 2 for a cancel. Leaving a text field is what checks it and switches OK, so the way the
 * focus moves is part of most scenarios. The last test calls that rule, LeaveTextField, directly
 * with a table of cases.
 */
#include "schedule/formholidaynew.h"
#include "schedule/holidaynewrules.h"
#include "schedule/newholiday.h"

#include "common/testsupport.h"
#include "platform/screen/beep.h"
#include "platform/screen/formgeometry.h"
#include "platform/screen/twips.h"
#include "platform/widgets3d/sscommand.h"
#include "platform/widgets3d/ssoption.h"
#include "help/helpcalls.h"
#include "state/programstate.h"
#include "support/utilities.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {

using HolidayNewRules::LeaveTextField;

class NewHolidayDialog : public testing::Test
{
protected:
    // The globals are filled before the dialog is built, because it takes its mode and day from
    // them as it opens. Waiting for the active window matters as well: until then there may be no
    // focus widget to send keys to.
    void open(bool addMode = false, const QDate &current = QDate(1994, 7, 4))
    {
        TestSupport::resetProgram(current);
        Globals.CurrentDate = current;
        Globals.AddHolidayMode = addMode;
        NewHoliday = NewHolidayRecord{};
        // A 0 found after the test's steps therefore means that neither OK nor a cancel took
        // place.
        NewHoliday.NewHolidayResult = 0;
        // On a second open() the new dialog is built before the old one is destroyed, as the
        // assignment comes after the construction.
        dialog = std::make_unique<FormHolidayNew>();
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }

    // Text input 0 is the description and 1 the date, the same numbers that LeaveTextField takes
    // as its first argument.
    QLineEdit *description() const { return dialog->textInput(0); }
    QLineEdit *date() const { return dialog->textInput(1); }
    SSCommand *ok() const { return dialog->command(FormHolidayNew::ButtonOk); }
    QWidget *focus() const { return QApplication::focusWidget(); }

    // Help opened from the dialog is a window of its own and would otherwise stay for the next
    // test.
    void TearDown() override { CloseHelp(); }

    std::unique_ptr<FormHolidayNew> dialog;
};

} // namespace

TEST_F(NewHolidayDialog, OpensFromAddEmptyWithOkDisabledAndTheDesignedChoices)
{
    open(false);

    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Enter New Holiday"));
    EXPECT_EQ(description()->text(), QString());
    EXPECT_EQ(date()->text(), QString());
    EXPECT_FALSE(ok()->isEnabled());
    // In both pairs, option 0 means yes and option 1 means no: a new holiday starts as a day off
    // that does not recur.
    EXPECT_TRUE(dialog->optionDayOff(0)->isChecked());
    EXPECT_FALSE(dialog->optionDayOff(1)->isChecked());
    EXPECT_FALSE(dialog->optionRecurring(0)->isChecked());
    EXPECT_TRUE(dialog->optionRecurring(1)->isChecked());
    EXPECT_EQ(focus(), description());
    EXPECT_EQ(HelpContextOf(dialog.get()), 1029);
    // The field answers with the same help context as the dialog around it.
    EXPECT_EQ(HelpContextOf(date()), 1029);
    EXPECT_EQ(description()->maxLength(), 255);
    EXPECT_EQ(date()->maxLength(), 255);
}

TEST_F(NewHolidayDialog, OpensInAddModeOnTheCalendarsDay)
{
    open(true, QDate(1994, 7, 4));

    EXPECT_EQ(date()->text(), QStringLiteral("7/4/1994"));
    EXPECT_EQ(description()->text(), QString());
    // A date filled in by the program does not enable OK; that takes typing, or leaving a field.
    EXPECT_FALSE(ok()->isEnabled());
}

TEST_F(NewHolidayDialog, TabGoesThroughTheFieldsOptionsAndButtonsInOrder)
{
    open();
    // A group of options is one stop: its selected option (arrows move inside).
    const std::vector<QWidget *> order{date(),
                                       dialog->optionDayOff(0),
                                       dialog->optionRecurring(1),
                                       ok(),
                                       dialog->command(FormHolidayNew::ButtonCancel),
                                       dialog->command(FormHolidayNew::ButtonHelp),
                                       description()};
    // OK takes part in the order once it is enabled.
    QTest::keyClicks(description(), QStringLiteral("x"));
    // The focus starts in the description, which is why that field stands last in the list: seven
    // Tabs come full circle. Passing the empty date field on the way keeps OK enabled, because the
    // description has a text.
    for (QWidget *expected : order) {
        QTest::keyClick(focus(), Qt::Key_Tab);
        EXPECT_EQ(focus(), expected) << expected->objectName().toStdString() << " expected, at "
                                     << focus()->objectName().toStdString();
    }
}

TEST_F(NewHolidayDialog, EnteringATextFieldPutsTheCaretAfterItsText)
{
    open(true, QDate(1994, 7, 4));
    QTest::keyClicks(description(), QStringLiteral("Fourth"));
    // Tab and Shift+Tab, as the user moves between the two fields.
    QTest::keyClick(description(), Qt::Key_Tab);
    ASSERT_EQ(focus(), date());
    // A QLineEdit entered by Tab normally selects all its text, and the next key would replace it.
    // With nothing selected and the caret at the end, typing " of July" extends "Fourth" instead.
    EXPECT_EQ(date()->selectedText(), QString());
    EXPECT_EQ(date()->cursorPosition(), int(date()->text().size()));
    QTest::keyClick(date(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focus(), description());
    EXPECT_EQ(description()->selectedText(), QString());
    QTest::keyClicks(description(), QStringLiteral(" of July"));
    EXPECT_EQ(description()->text(), QStringLiteral("Fourth of July"));
}

TEST_F(NewHolidayDialog, TheFirstTypedCharacterEnablesOk)
{
    open();
    QTest::keyClick(description(), Qt::Key_N);
    EXPECT_TRUE(ok()->isEnabled());
}

TEST_F(NewHolidayDialog, EnterInTheDescriptionMovesToTheDate)
{
    open();
    QTest::keyClicks(description(), QStringLiteral("Boxing Day"));
    QTest::keyClick(description(), Qt::Key_Return);
    EXPECT_EQ(focus(), date());
    EXPECT_TRUE(dialog->isVisible()); // Enter is the field's, not the dialog's OK
}

TEST_F(NewHolidayDialog, EnterInTheDateFieldMovesOnWithADateAndClearsANonDate)
{
    open();
    QTest::keyClicks(description(), QStringLiteral("Christmas"));
    date()->setFocus();
    QTest::keyClicks(date(), QStringLiteral("12/25/94"));
    QTest::keyClick(date(), Qt::Key_Return);
    // The next stop after the date is the chosen option of the first group. The text stays as
    // typed, with its two-digit year.
    EXPECT_EQ(focus(), dialog->optionDayOff(0));
    EXPECT_EQ(date()->text(), QStringLiteral("12/25/94"));

    date()->setFocus();
    date()->clear();
    // The counter runs on through the whole process, so the tests compare it with its value just
    // before the key.
    const int beeps = BeepCount();
    QTest::keyClicks(date(), QStringLiteral("12/45/94"));
    QTest::keyClick(date(), Qt::Key_Return);
    // Exactly one beep: Enter and the check on leaving the field must not both sound for the same
    // entry.
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_EQ(date()->text(), QString());
    EXPECT_EQ(focus(), date());
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(NewHolidayDialog, LeavingANonDateBeepsClearsItAndKeepsTheFocus)
{
    open();
    QTest::keyClicks(description(), QStringLiteral("Christmas"));
    QTest::keyClick(description(), Qt::Key_Return);
    // Has the form of a date but names a day that does not exist, so looking at the pattern alone
    // would let it through.
    QTest::keyClicks(date(), QStringLiteral("2/30/1994"));
    const int beeps = BeepCount();
    QTest::keyClick(date(), Qt::Key_Tab);
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_EQ(date()->text(), QString());
    EXPECT_EQ(focus(), date());
    // The field has its focus look back: white, not grey.
    EXPECT_EQ(date()->palette().color(QPalette::Base), QColor(Qt::white));
}

// Alt+O presses OK without taking the focus from the date field: the field is
// left all the same, as by a click.
TEST_F(NewHolidayDialog, OkByItsKeyLeavesTheDateFieldAsAClickDoes)
{
    open();
    QTest::keyClicks(description(), QStringLiteral("Christmas"));
    QTest::keyClick(description(), Qt::Key_Return);
    QTest::keyClicks(date(), QStringLiteral("12/45/2027"));
    const int beeps = BeepCount();
    QTest::keyClick(date(), Qt::Key_O, Qt::AltModifier);
    // The button's press shows for a moment before it clicks.
    EXPECT_TRUE(TestSupport::waitFor([&] { return BeepCount() > beeps || !dialog->isVisible(); }, 2000));
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(date()->text(), QString());
    EXPECT_EQ(focus(), date());
    // Leaving a non-date switches OK off even though the description is filled in.
    EXPECT_FALSE(ok()->isEnabled());
    EXPECT_EQ(NewHoliday.NewHolidayResult, 0);

    // The same keys with a real date show that Alt+O does press OK, so the refusal above comes
    // from the date.
    open();
    QTest::keyClicks(description(), QStringLiteral("Christmas"));
    QTest::keyClick(description(), Qt::Key_Return);
    QTest::keyClicks(date(), QStringLiteral("12/25/2027"));
    QTest::keyClick(date(), Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(TestSupport::waitFor([&] { return !dialog->isVisible(); }, 2000));
    EXPECT_EQ(NewHoliday.NewHolidayResult, 1);
    EXPECT_EQ(NewHoliday.Description, QStringLiteral("Christmas"));
    EXPECT_EQ(NewHoliday.Date, QStringLiteral("12/25/2027"));
}

TEST_F(NewHolidayDialog, LeavingABlankDescriptionBesideADateDisablesOkAndLeavingTheDateEnablesIt)
{
    open(true); // the date field holds the calendar's day
    QTest::keyClick(description(), Qt::Key_Space);
    QTest::keyClick(description(), Qt::Key_Backspace);
    // A space typed and deleted leaves the field empty but OK enabled: typing switches it on, and
    // deleting does not switch it off again. Whether the field is blank counts when it is left.
    ASSERT_TRUE(ok()->isEnabled());
    QTest::keyClick(description(), Qt::Key_Tab);
    EXPECT_EQ(focus(), date());
    EXPECT_FALSE(ok()->isEnabled());

    QTest::keyClick(date(), Qt::Key_Tab);
    // Leaving a valid date enables OK even though the description is still blank, so the two
    // fields are not judged alike.
    EXPECT_TRUE(ok()->isEnabled());
    EXPECT_EQ(date()->text(), QStringLiteral("7/4/1994"));
}

TEST_F(NewHolidayDialog, EscWithTextTypedCancels)
{
    open();
    QTest::keyClicks(description(), QStringLiteral("Half a holiday"));
    QTest::keyClick(description(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(NewHoliday.NewHolidayResult, 2);
    // A cancel hands over nothing of what was typed.
    EXPECT_EQ(NewHoliday.Description, QString());
    // No value at all, unlike OK with an empty date field, which returns a present but empty text.
    EXPECT_FALSE(NewHoliday.Date.has_value());
    // The dialog opens with the day-off option chosen, so false here shows that the options are
    // not copied on a cancel either.
    EXPECT_FALSE(NewHoliday.DayOff);
    EXPECT_FALSE(NewHoliday.Recurring);
}

TEST_F(NewHolidayDialog, EscOnAnOptionAndTheWindowsCloseCancelToo)
{
    open();
    QTest::keyClicks(description(), QStringLiteral("x"));
    // Moves the focus out of the text fields first, to show that Esc does not depend on them.
    dialog->optionRecurring(0)->setFocus();
    QTest::keyClick(dialog->optionRecurring(0), Qt::Key_Escape);
    EXPECT_EQ(NewHoliday.NewHolidayResult, 2);

    open();
    QTest::keyClicks(description(), QStringLiteral("x"));
    dialog->close();
    EXPECT_EQ(NewHoliday.NewHolidayResult, 2);
}

TEST_F(NewHolidayDialog, OkReturnsTheDescriptionTrimmedTheDateAsTypedAndTheChoices)
{
    open();
    QTest::keyClicks(description(), QStringLiteral("  Boxing Day  "));
    QTest::keyClick(description(), Qt::Key_Return);
    // The leading space is accepted as part of a date and comes back in the result, whereas the
    // description loses its spaces at both ends.
    QTest::keyClicks(date(), QStringLiteral(" 12/26/94"));
    // Both choices are turned round from their defaults, so the values read below must come from
    // the clicks.
    QTest::mouseClick(dialog->optionDayOff(1), Qt::LeftButton);
    QTest::mouseClick(dialog->optionRecurring(0), Qt::LeftButton);
    QTest::mouseClick(ok(), Qt::LeftButton);

    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(NewHoliday.NewHolidayResult, 1);
    EXPECT_EQ(NewHoliday.Description, QStringLiteral("Boxing Day"));
    EXPECT_EQ(NewHoliday.Date, QStringLiteral(" 12/26/94"));
    EXPECT_FALSE(NewHoliday.DayOff);
    EXPECT_TRUE(NewHoliday.Recurring);
}

TEST_F(NewHolidayDialog, OkWithADescriptionAndNoDateReturnsAnEmptyDateText)
{
    open();
    QTest::keyClicks(description(), QStringLiteral("Someday"));
    QTest::mouseClick(ok(), Qt::LeftButton);
    EXPECT_EQ(NewHoliday.NewHolidayResult, 1);
    // Date is an optional, and it equals an empty QString just when it holds one; a missing value
    // would fail here.
    EXPECT_EQ(NewHoliday.Date, QString());
}

TEST_F(NewHolidayDialog, OkWithBothFieldsBlankIsCancel)
{
    open();
    QTest::keyClicks(description(), QStringLiteral("   "));
    // Typing spaces is enough to enable OK, although they count as blank once the field is left.
    ASSERT_TRUE(ok()->isEnabled());
    // A click that takes the focus first finds OK disabled by the blank field;
    // one that leaves the focus where it is (a program's click) is a Cancel.
    QTest::mouseClick(ok(), Qt::LeftButton);
    EXPECT_FALSE(ok()->isEnabled());
    EXPECT_TRUE(dialog->isVisible());
    // The click above has disabled OK, and click() does nothing on a disabled button. It does not
    // move the focus either, so the description is not left and the dialog has to judge the blank
    // fields itself.
    ok()->setEnabled(true);
    description()->setFocus();
    ok()->click();
    EXPECT_EQ(NewHoliday.NewHolidayResult, 2);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(NewHolidayDialog, HelpLeavesTheDialogOpen)
{
    open();
    QTest::mouseClick(dialog->command(FormHolidayNew::ButtonHelp), Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible());
    // Help neither confirms nor cancels, so the record still waits for a decision.
    EXPECT_EQ(NewHoliday.NewHolidayResult, 0);
}

TEST_F(NewHolidayDialog, ControlsSitWhereTheLayoutPutsThem)
{
    open();
    // These sizes and the rectangles below are in twips, and the positions are compared after
    // conversion to pixels.
    EXPECT_EQ(FormGeometry::innerWidth(dialog.get()), 5310);
    EXPECT_EQ(FormGeometry::innerHeight(dialog.get()), 2880);
    const auto control = [this](const char *name) {
        return FormGeometry::control(dialog->findChild<QWidget *>(QString::fromLatin1(name)));
    };
    const auto pixels = [this](const char *name) {
        return dialog->findChild<QWidget *>(QString::fromLatin1(name))->geometry();
    };
    // The three buttons are 1100 wide with gaps of 200: 805 + 1100 + 200 = 2105, then 3405. The
    // last ends at 4505, which leaves 805 on the right as on the left, so the row is centred in
    // 5310.
    EXPECT_EQ(pixels("Command3DForForm_0"), Twips::toPixels(QRect(805, 82, 1100, 435)));
    EXPECT_EQ(pixels("Command3DForForm_1"), Twips::toPixels(QRect(2105, 82, 1100, 435)));
    EXPECT_EQ(pixels("Command3DForForm_2"), Twips::toPixels(QRect(3405, 82, 1100, 435)));
    // The two option panels share the width of the text panel: 120 + 2415 = 2535, a gap of 240,
    // then 2775 + 2415 = 5190. That is also 120 + 5070, with 120 left to the window's edge.
    EXPECT_EQ(pixels("Panel3D4_0"), Twips::toPixels(QRect(120, 1440, 2415, 735)));
    EXPECT_EQ(pixels("Panel3D4_1"), Twips::toPixels(QRect(2775, 1440, 2415, 735)));
    EXPECT_EQ(pixels("Panel3DForText"), Twips::toPixels(QRect(120, 120, 5070, 1215)));
    // Each label ends 50 twips left of its field (to the pixel) and is centred on it.
    for (int i = 0; i < 2; ++i) {
        const QRect label = control(i == 0 ? "Label1_0" : "Label1_1");
        const QRect field = FormGeometry::control(dialog->textInput(i));
        // The 1 is added because QRect::right() is the last unit inside. At 96 dots per inch a
        // pixel is 1440 / 96 = 15 twips, so the tolerance allows for rounding by one pixel.
        EXPECT_NEAR(label.right() + 1, field.left() - 50, 15);
        EXPECT_NEAR(label.center().y(), field.center().y(), 15);
    }
}

// The rules alone, for the cases the window cannot reach (a non-date left
// beside a blank description).
TEST(NewHolidayRules, LeavingAField)
{
    struct Case
    {
        // Printed with a failing check, since all the cases run in one loop.
        const char *name;
        int index;
        const char *description;
        const char *date;
        bool beep;
        bool clearDate;
        bool ok;
    };
    // clang-format off
    const Case cases[] = {
        // name                          field desc     date        beep   clear  ok
        {"description typed",            0,    "Xmas",  "",         false, false, true},
        {"description blank, date set",  0,    "  ",    "12/25/94", false, false, false},
        {"both blank",                   0,    "",      " ",        false, false, false},
        {"description blank, non-date",  0,    "",      "12/45/94", false, true,  false},
        {"date left valid",              1,    "",      "12/25/94", false, false, true},
        {"date left blank, desc set",    1,    "Xmas",  "",         false, false, true},
        {"date left invalid, desc set",  1,    "Xmas",  "12/45/94", true,  true,  false},
        {"date left invalid, desc blank",1,    "",      "12/45/94", true,  true,  false},
    };
    // clang-format on
    for (const Case &c : cases) {
        // Leaving the date with a non-date beeps, clears it and disables OK whatever the
        // description holds. Leaving a blank description beside a non-date clears the date too,
        // but silently. A typed description, a valid date or a blank date beside a description
        // leaves OK enabled.
        const auto out = LeaveTextField(c.index, QString::fromLatin1(c.description), QString::fromLatin1(c.date));
        EXPECT_EQ(out.beep, c.beep) << c.name;
        EXPECT_EQ(out.clearDate, c.clearDate) << c.name;
        EXPECT_EQ(out.okEnabled, c.ok) << c.name;
    }
}
