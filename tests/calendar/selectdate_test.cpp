/*
 * Opens the select-date dialog from the calendar with the S key and checks the date it leaves, the
 * messages written, its place and look, its ties to a calendar kept on top, and the help pages.
 * The dialog is modal, so a test first stores a lambda in onModal; it acts on the open dialog and
 * has to end it before the key click returns. Lambdas therefore copy what they see into locals,
 * which the expectations after the key click read. The layout arithmetic is also tested in twips,
 * without any window.
 */
#include "navigationfixture.h"

#include "dialogs/formselectdate.h"
#include "dialogs/selectdatelayout.h"
#include "platform/screen/beep.h"
#include "platform/screen/formgeometry.h"
#include "platform/screen/twips.h"
#include "platform/widgets3d/sscommand.h"
#include "help/helpbook.h"
#include "help/helpviewer.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QTextDocument>

#include <QLineEdit>
#include <QWindow>

namespace {

// Status text expected just before the date message when the dialog moves the calendar.
const QString ChangedByForm = QStringLiteral("Date Changed from the Select Date Form");

// Ways to finish the dialog, turned into input by end(). Enter, OKButton and AltO accept the text;
// the other four discard it.
enum class Ending { Enter, Esc, CloseCommand, OKButton, CancelButton, AltO, AltC };

// typed: null keeps the text the dialog shows; anything else replaces it, as
// a user who selects all and types would.
struct SelectCase
{
    const char *name;
    const char *typed;
    Ending ending;
    // Expected in both Globals.PickedDate and Globals.CurrentDate. When it equals Start, writes
    // must stay empty as well, even if the same day was typed in another form such as 1994-06-15.
    QDate expected;
};

// The day the table rows begin from, and the result of cancelling or of accepting a blank field.
const QDate Start(1994, 6, 15);

// clang-format off
const SelectCase SelectCases[] = {
    {"Enter_at_once",             nullptr,        Ending::Enter,        Start},
    {"Enter_on_empty_field",      "",             Ending::Enter,        Start},
    {"Enter_on_blank_field",      "   ",          Ending::Enter,        Start},
    {"Esc_after_editing",         "12/25/1994",   Ending::Esc,          Start},
    {"Close_command_after_edit",  "12/25/1994",   Ending::CloseCommand, Start},
    {"Cancel_button_after_edit",  "12/25/1994",   Ending::CancelButton, Start},
    {"Alt_C_after_edit",          "12/25/1994",   Ending::AltC,         Start},
    {"Alt_O_on_a_new_date",       "12/25/1994",   Ending::AltO,         QDate(1994, 12, 25)},
    {"Enter_on_a_new_date",       "12/25/1994",   Ending::Enter,        QDate(1994, 12, 25)},
    {"OK_button_on_a_new_date",   "2/28/2001",    Ending::OKButton,     QDate(2001, 2, 28)},
    {"Two_digit_year",            "1/2/95",       Ending::Enter,        QDate(1995, 1, 2)},
    {"Same_date_other_form",      "1994-06-15",   Ending::Enter,        Start},
};
// clang-format on

class SelectDateTable : public NavigationTest, public ::testing::WithParamInterface<SelectCase>
{};

// Finishes the open dialog in the given way. Keys are sent to the text field, which has the focus
// when the dialog opens; only CloseCommand bypasses input and calls close() directly.
void end(FormSelectDate *form, Ending ending)
{
    switch (ending) {
    case Ending::Enter:
        QTest::keyClick(form->textDate(), Qt::Key_Return);
        break;
    case Ending::Esc:
        QTest::keyClick(form->textDate(), Qt::Key_Escape);
        break;
    case Ending::CloseCommand:
        form->close();
        break;
    case Ending::OKButton:
        QTest::mouseClick(form->button(FormSelectDate::ButtonOK), Qt::LeftButton);
        break;
    case Ending::CancelButton:
        QTest::mouseClick(form->button(FormSelectDate::ButtonCancel), Qt::LeftButton);
        break;
    case Ending::AltO:
    case Ending::AltC:
        // A button's mnemonic presses it the way a click does, after a short animation.
        QTest::keyClick(form->textDate(), ending == Ending::AltO ? Qt::Key_O : Qt::Key_C, Qt::AltModifier);
        // The animated click completes on a timer, so visibility can be judged only after events
        // have run; 2000 ms bounds the wait.
        TestSupport::waitFor([form] { return !form->isVisible(); }, 2000);
        break;
    }
}

} // namespace

// The calendar moves only when the date picked differs from the one it showed,
// and only then does a linked program hear of the dialog.
TEST_P(SelectDateTable, LeavesTheCalendarAtThePickedDate)
{
    const SelectCase &c = GetParam();
    startAt(Start);
    QString shown;
    bool fullySelected = false;
    bool focused = false;
    bool closed = false;
    onModal = [&](QDialog *dialog) {
        auto *form = qobject_cast<FormSelectDate *>(dialog);
        ASSERT_NE(form, nullptr);
        QLineEdit *field = form->textDate();
        // Text, focus and selection are recorded before any typing changes them.
        shown = field->text();
        focused = field->hasFocus();
        fullySelected = field->selectedText() == field->text();
        if (c.typed) {
            field->selectAll();
            QTest::keyClicks(field, QString::fromLatin1(c.typed));
        }
        end(form, c.ending);
        // Read inside the lambda, so it tells whether this ending itself closed the dialog.
        closed = !form->isVisible();
    };
    // Returns only after the dialog has ended, so the locals are filled by the time they are
    // checked.
    QTest::keyClick(window.get(), Qt::Key_S);

    EXPECT_EQ(shown, QStringLiteral("6/15/1994"));
    EXPECT_TRUE(focused);
    EXPECT_TRUE(fullySelected);
    EXPECT_TRUE(closed);
    EXPECT_EQ(Globals.PickedDate, c.expected);
    EXPECT_EQ(Globals.CurrentDate, c.expected);
    QStringList expected;
    if (c.expected != Start)
        expected << status(ChangedByForm) << date(c.expected);
    EXPECT_EQ(writes, expected);
}

// The row's name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Calendar, SelectDateTable, ::testing::ValuesIn(SelectCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(NavigationTest, SelectDateRefusesANonDateAndStaysOpen)
{
    startAt(Start);
    // The counter runs on across dialogs, so the test compares it with its value from before.
    const int beeps = BeepCount();
    bool stillOpen = false;
    QString selected;
    onModal = [&](QDialog *dialog) {
        auto *form = qobject_cast<FormSelectDate *>(dialog);
        QLineEdit *field = form->textDate();
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("13/45/1994"));
        QTest::keyClick(field, Qt::Key_Return);
        stillOpen = form->isVisible();
        // The refused text must come back fully selected: the next date is typed without selectAll
        // and would otherwise be added to the old text.
        selected = field->selectedText();
        // The second try goes through.
        QTest::keyClicks(field, QStringLiteral("7/4/1994"));
        QTest::keyClick(field, Qt::Key_Return);
    };
    QTest::keyClick(window.get(), Qt::Key_S);

    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(selected, QStringLiteral("13/45/1994"));
    EXPECT_EQ(Globals.CurrentDate, QDate(1994, 7, 4));
    // Only the accepted date is reported; the refused attempt leaves no message.
    EXPECT_EQ(writes, QStringList({status(ChangedByForm), date(QDate(1994, 7, 4))}));
}

// A date poked in by a linked program while the dialog is open is not the user's choice:
// Cancel leaves the poked date alone, OK goes to exactly the date typed.
TEST_F(NavigationTest, SelectDateAfterAPokeGoesToTheTypedDate)
{
    for (const bool ok : {false, true}) {
        startAt(Start);
        onModal = [&](QDialog *dialog) {
            auto *form = qobject_cast<FormSelectDate *>(dialog);
            // Stands in for the poke: MoveBy takes a number of days, here 78, and moves the
            // calendar to 1 September behind the open dialog.
            window->MoveBy(Start.daysTo(QDate(1994, 9, 1)));
            form->textDate()->selectAll();
            QTest::keyClicks(form->textDate(), QStringLiteral("6/20/1994"));
            QTest::keyClick(form->textDate(), ok ? Qt::Key_Return : Qt::Key_Escape);
        };
        QTest::keyClick(window.get(), Qt::Key_S);
        // The typed date is five days after Start. Applied as a distance from the poked date it
        // would give 6 September, so expecting 20 June proves that OK uses the date itself.
        EXPECT_EQ(Globals.CurrentDate, ok ? QDate(1994, 6, 20) : QDate(1994, 9, 1)) << (ok ? "OK" : "Cancel");
    }
}

// The text field shows whether it has the focus: white while typing, grey otherwise.
TEST_F(NavigationTest, SelectDateFieldLookFollowsTheFocus)
{
    QColor focusedBase;
    QColor leftBase;
    onModal = [&](QDialog *dialog) {
        auto *form = qobject_cast<FormSelectDate *>(dialog);
        focusedBase = form->textDate()->palette().color(QPalette::Base);
        // Tab runs from the field to OK and then to Cancel. The grey can be read only once the
        // focus has left the field.
        QTest::keyClick(form->textDate(), Qt::Key_Tab);
        EXPECT_TRUE(form->button(FormSelectDate::ButtonOK)->hasFocus());
        leftBase = form->textDate()->palette().color(QPalette::Base);
        QTest::keyClick(form->button(FormSelectDate::ButtonOK), Qt::Key_Tab);
        EXPECT_TRUE(form->button(FormSelectDate::ButtonCancel)->hasFocus());
        QTest::keyClick(form->button(FormSelectDate::ButtonCancel), Qt::Key_Escape);
    };
    QTest::keyClick(window.get(), Qt::Key_S);
    // The focused colour is compared with the application's palette, so it follows the theme,
    // while the grey is a fixed value.
    EXPECT_EQ(focusedBase, QApplication::palette().color(QPalette::Base));
    EXPECT_EQ(leftBase, QColor(0xC0, 0xC0, 0xC0));
}

// Placement, in pixels of the offscreen screen: directly below the calendar,
// as wide as it, pulled back where it would leave the screen.
namespace {

// Where the calendar is put before the dialog opens. All but TopLeft push part of it off the
// screen, so the dialog cannot simply sit below it.
enum class Corner { TopLeft, RightEdge, BottomEdge, BottomRight };

struct PlaceCase
{
    const char *name;
    Corner corner;
};

const PlaceCase PlaceCases[] = {
    {"top_left_corner", Corner::TopLeft},
    {"near_the_right_edge", Corner::RightEdge},
    {"near_the_bottom_edge", Corner::BottomEdge},
    {"in_the_bottom_right_corner", Corner::BottomRight},
};

class SelectDatePlacement : public NavigationTest, public ::testing::WithParamInterface<PlaceCase>
{};

} // namespace

// Works out the wanted position from the frame rectangles alone and compares it with where the
// dialog really appeared, with the window frames included on both sides.
TEST_P(SelectDatePlacement, BelowTheCalendarAndOnTheScreen)
{
    const QRect screen = QApplication::primaryScreen()->geometry();
    const QSize size = window->frameGeometry().size();
    QPoint at;
    switch (GetParam().corner) {
    case Corner::TopLeft:
        at = QPoint(0, 0);
        break;
    case Corner::RightEdge:
        // Half the calendar hangs over the right edge, so a dialog of the same width has to move
        // left.
        at = QPoint(screen.width() - size.width() / 2, 40);
        break;
    case Corner::BottomEdge:
        // The calendar's lower half is off the screen, so there is no room below it.
        at = QPoint(60, screen.height() - size.height() / 2);
        break;
    case Corner::BottomRight:
        // Only 20 pixels of the calendar remain in each direction, which forces both corrections
        // at once.
        at = QPoint(screen.width() - 20, screen.height() - 20);
        break;
    }
    window->move(at);
    // Read again after the move, because the expected position depends on where the frame really
    // ended up.
    const QRect calendar = window->frameGeometry();
    QRect dialogFrame;
    onModal = [&](QDialog *dialog) {
        dialogFrame = dialog->frameGeometry();
        dialog->reject();
    };
    QTest::keyClick(window.get(), Qt::Key_S);

    // Tolerance for rounding between twips and whole pixels.
    const int onePixel = 1;
    EXPECT_EQ(dialogFrame.width(), calendar.width());
    EXPECT_TRUE(screen.contains(dialogFrame)) << "dialog leaves the screen";
    const int wantLeft = std::min(calendar.left(), screen.width() - dialogFrame.width());
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. The dialog then reaches
    // up over the calendar by the overlap, unless the screen's lower edge pulls it higher still.
    const int wantTop = std::min(calendar.bottom() + 1 - Twips::toPixelsY(SelectDateLayout::Overlap),
                                 screen.height() - dialogFrame.height());
    // The limit at 0 is applied last, so a dialog too large for the screen keeps its top left
    // corner visible.
    EXPECT_NEAR(dialogFrame.left(), std::max(0, wantLeft), onePixel);
    EXPECT_NEAR(dialogFrame.top(), std::max(0, wantTop), onePixel);
    EXPECT_TRUE(writes.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Calendar, SelectDatePlacement, ::testing::ValuesIn(PlaceCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The rules in twips, exactly.
TEST(SelectDateLayout, PlacementKeepsTheDialogOnTheScreen)
{
    using SelectDateLayout::Placement;
    // With these sizes the rows below work out as follows: the top is 1000 + 4000 less an overlap
    // of 25, so 4975.
    const QSize screen(9600, 7200);
    const QSize form(3000, 795);
    EXPECT_EQ(Placement(QRect(1000, 1000, 3000, 4000), form, screen), QPoint(1000, 4975));
    EXPECT_EQ(Placement(QRect(0, 0, 3000, 4000), form, screen), QPoint(0, 3975));
    // The left edge is held at 9600 - 3000 = 6600.
    EXPECT_EQ(Placement(QRect(8000, 1000, 3000, 4000), form, screen), QPoint(6600, 4975));
    // The top is held at 7200 - 795 = 6405 instead of 9975.
    EXPECT_EQ(Placement(QRect(1000, 6000, 3000, 4000), form, screen), QPoint(1000, 6405));
    // A screen narrower or lower than the dialog, and a calendar dragged off the top left.
    EXPECT_EQ(Placement(QRect(500, 500, 3000, 4000), form, QSize(2000, 600)), QPoint(0, 0));
    // -4000 + 4000 - 25 gives -25, which is raised to 0 just as the left edge of -900 is.
    EXPECT_EQ(Placement(QRect(-900, -4000, 3000, 4000), form, screen), QPoint(0, 0));
}

TEST(SelectDateLayout, TwoButtonsAndThreeEqualGaps)
{
    // (inner width - 1500) \ 3 on both sides and between the buttons.
    const auto wide = SelectDateLayout::Buttons(3000);
    // The gap is (3000 - 1500) / 3 = 500. Cancel follows a gap, the 750 wide OK button and another
    // gap: 500 + 750 + 500 = 1750.
    EXPECT_EQ(wide.ok, 500);
    EXPECT_EQ(wide.cancel, 1750);
    const auto design = SelectDateLayout::Buttons(1935);
    // Here the gap is 435 / 3 = 145, and Cancel starts at 145 + 750 + 145 = 1040.
    EXPECT_EQ(design.ok, 145);
    EXPECT_EQ(design.cancel, 1040);
}

TEST_F(NavigationTest, SelectDateButtonGapsOnA3000TwipCalendar)
{
    // Only the width is changed; the dialog takes its own width from the calendar's frame.
    FormGeometry::setFrameSize(window.get(), 3000, FormGeometry::frame(window.get()).height());
    QRect ok;
    QRect cancel;
    int inner = 0;
    int outer = 0;
    onModal = [&](QDialog *dialog) {
        auto *form = qobject_cast<FormSelectDate *>(dialog);
        inner = FormGeometry::innerWidth(form);
        outer = FormGeometry::frame(form).width();
        ok = FormGeometry::control(form->button(FormSelectDate::ButtonOK));
        cancel = FormGeometry::control(form->button(FormSelectDate::ButtonCancel));
        form->reject();
    };
    QTest::keyClick(window.get(), Qt::Key_S);

    // The gaps below are meaningful only if the dialog really took over the 3000 twips, so the
    // test stops here otherwise.
    ASSERT_EQ(outer, 3000);
    // The frame takes part of the 3000 twips, so the gap comes from the inner width measured on
    // the open dialog.
    const int gap = (inner - 1500) / 3;
    // One pixel expressed in twips and rounded up, the tolerance for controls that sit on whole
    // pixels.
    const int pixel = int(std::ceil(Twips::perPixelX()));
    EXPECT_NEAR(ok.left(), gap, pixel);
    EXPECT_NEAR(cancel.left() - (ok.left() + ok.width()), gap, pixel);
    EXPECT_NEAR(inner - (cancel.left() + cancel.width()), gap, pixel);
    EXPECT_NEAR(ok.width(), 750, pixel);
    EXPECT_EQ(ok.top(), cancel.top());
}

// With Always On Top on, the dialog belongs to the calendar (so the window
// manager keeps it above) while the calendar leaves the topmost band, and the
// calendar is back on top afterwards.
TEST_F(NavigationTest, SelectDateAboveACalendarThatStaysOnTop)
{
    QTest::keyClick(window.get(), Qt::Key_A, Qt::ShiftModifier);
    // Without the flag set at the start, the checks on losing and regaining it would prove
    // nothing.
    ASSERT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    // Both locals start with the value that fails, so the test cannot pass if the lambda does not
    // run.
    bool calendarOnTopMeanwhile = true;
    bool dialogOwnedByCalendar = false;
    onModal = [&](QDialog *dialog) {
        // The flags are read from the native window here, since that is what the window system
        // acts on; windowFlags() is the widget's own record. After the dialog both must agree
        // again.
        calendarOnTopMeanwhile = window->windowHandle()->flags() & Qt::WindowStaysOnTopHint;
        dialogOwnedByCalendar = dialog->windowHandle()->transientParent() == window->windowHandle();
        dialog->reject();
    };
    QTest::keyClick(window.get(), Qt::Key_S);

    EXPECT_FALSE(calendarOnTopMeanwhile);
    EXPECT_TRUE(dialogOwnedByCalendar);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(writes.isEmpty());
}

namespace {

// Path of the help file in the directory named by ORV_BIN_DIR. The variable has to be set for the
// test run; without it the file is looked for in the current directory.
QString builtHelpFile()
{
    return QDir(QString::fromLocal8Bit(qgetenv("ORV_BIN_DIR"))).filePath(QStringLiteral("OrvClndr.Hlp"));
}

} // namespace

// F1 and the Help menu item open the calendar's page, F1 in the select-date
// dialog that dialog's page; the help window closes when the calendar ends.
TEST_F(NavigationTest, HelpAtEachWindowsPageAndClosedAtTheEnd)
{
    Globals.HelpFile = builtHelpFile();
    QTest::keyClick(window.get(), Qt::Key_F1);
    // Stops the test if no help window opened, since the next line dereferences it.
    ASSERT_NE(ActiveHelpViewer(), nullptr);
    EXPECT_EQ(ActiveHelpViewer()->currentTopic(), QStringLiteral("1001"));

    QString fromDialog;
    onModal = [&](QDialog *dialog) {
        QTest::keyClick(qobject_cast<FormSelectDate *>(dialog)->textDate(), Qt::Key_F1);
        // A missing viewer yields a null string, which fails the comparison below instead of
        // crashing while the dialog is open.
        fromDialog = ActiveHelpViewer() ? ActiveHelpViewer()->currentTopic() : QString();
        dialog->reject();
    };
    QTest::keyClick(window.get(), Qt::Key_S);
    EXPECT_EQ(fromDialog, QStringLiteral("1005"));

    menu()->item(CalendarMenu::ItemHelp)->trigger();
    // The viewer last showed 1005, so finding 1001 proves that the menu item changes the page of a
    // window that is already open.
    EXPECT_EQ(ActiveHelpViewer()->currentTopic(), QStringLiteral("1001"));
    EXPECT_TRUE(writes.isEmpty());

    window->Terminate();
    EXPECT_EQ(ActiveHelpViewer(), nullptr);
}

// The calendar's help page names every item of its menu with the item's key,
// so the help cannot drift from the menu.
TEST_F(NavigationTest, HelpPageNamesEveryMenuItemAndItsKey)
{
    const HelpBook book = HelpBook::load(builtHelpFile());
    ASSERT_TRUE(book.isValid()) << book.error().toStdString();
    QTextDocument page;
    // Topics are looked up by text, so the numeric help context is converted first.
    page.setHtml(book.topic(QString::number(FormCalendar::HelpContext))->html);
    const QString text = page.toPlainText();
    QList<QAction *> items = menu()->menu()->actions();
    // Walks a second list from actions(), because items grows inside the loop. Submenu entries are
    // added one level deep.
    for (QAction *item : menu()->menu()->actions()) {
        if (item->menu())
            items << item->menu()->actions();
    }
    // Guards against a menu that is barely filled, for which the loop below would pass with little
    // checked.
    ASSERT_GE(items.size(), CalendarMenu::ItemCount + 12);
    for (QAction *item : items) {
        if (item->isSeparator())
            continue;
        // An item's text is its label, a tab and its key, with & marking the mnemonic: "&Name\tF5"
        // gives "Name" and "F5". An item without a key gives a single part, so only its label is
        // looked for.
        const QStringList parts = item->text().remove(QLatin1Char('&')).split(QLatin1Char('\t'));
        EXPECT_TRUE(text.contains(parts.first())) << "no " << parts.first().toStdString();
        if (parts.size() > 1) {
            EXPECT_TRUE(text.contains(parts.last())) << "no key " << parts.last().toStdString();
        }
    }
}
