/*
 * Turns key presses and menu choices into actions on the calendar window. A key, or a menu item
 * standing for one, is translated to a command; date steps are tried first and everything else
 * goes through a second switch. Menu items without such a key arrive by their index and call the
 * same toggle routines. The settings live in Globals, and the toggles keep three things in step:
 * the global value, the menu's check mark and the window itself.
 */
#include "calendar/commands/calendarcommands.h"

#include "calendar/commands/calendarmenu.h"
#include "platform/datetime/clock.h"
#include "calendar/formcalendar.h"
#include "platform/screen/formgeometry.h"
#include "calendar/commands/keycommands.h"
#include "calendar/month/monthgrid.h"
#include "state/programstate.h"
#include "platform/screen/staysontop.h"
#include "platform/screen/twips.h"
#include "dialogs/formselectdate.h"
#include "dialogs/windowhelpers.h"
#include "support/about.h"
#include "help/helpcalls.h"

#include <QAction>
#include <QMenu>

namespace {

// The item's text in the language of the menu; the keys C and R stay.
QString CenterCaption()
{
    // The part after the tab is shown by Qt in the shortcut column. It is added after translation,
    // so a translator cannot change the key.
    return CalendarMenu::tr("Cente&r") + QStringLiteral("\tC");
}
QString ResetCaption()
{
    return CalendarMenu::tr("&Reset Location") + QStringLiteral("\tR");
}

} // namespace

const QString CalendarCommands::ChangedByKeyOrMenu = QStringLiteral("Date Changed by Key or Menu");

CalendarCommands::CalendarCommands(FormCalendar *calendar)
    : QObject(calendar)
    , m_calendar(calendar)
    , m_menu(new CalendarMenu(calendar))
{
    m_menu->item(CalendarMenu::ItemShowHolidays)->setChecked(Globals.ShowHolidays);
    // Asked of the calendar and not of Globals, because the setting may leave the choice to the
    // locale. The calendar must therefore be able to answer while this object is being
    // constructed.
    m_menu->item(CalendarMenu::ItemMondayFirst)->setChecked(calendar->firstDayOfWeek() == Qt::Monday);
    m_menu->item(CalendarMenu::ItemWeekNumbers)->setChecked(Globals.WeekNumbers);
    connect(m_menu, &CalendarMenu::keyChosen, this, &CalendarCommands::CommandKey);
    connect(m_menu, &CalendarMenu::itemChosen, this, &CalendarCommands::runMenuItem);
}

void CalendarCommands::CommandKey(int keyCode, int shift)
{
    // The result carries both the command and whether the key counts as a date change, so the
    // status text below does not depend on what the command did.
    const KeyCommand key = CommandForKey(keyCode, shift);
    run(key.command);
    // Also when the date did not move, for example Home on the 1st.
    if (key.changesDate)
        m_calendar->SetStatus(ChangedByKeyOrMenu);
}

void CalendarCommands::run(CalendarCommand command)
{
    FormCalendar *c = m_calendar;
    // A date step is finished here. The switch below sees just the remaining commands.
    if (runDateStep(command))
        return;
    switch (command) {
    case CalendarCommand::Nothing:
        break;
    case CalendarCommand::Close:
        c->StartCloseTimer();
        break;
    case CalendarCommand::About:
        About();
        break;
    case CalendarCommand::ToggleAlwaysOnTop:
        ToggleAlwaysOnTop();
        break;
    case CalendarCommand::SelectDate:
        SelectDate();
        break;
    case CalendarCommand::HolidaySchedule:
        // Cleared before the schedule opens, so that a value left from an earlier use does not
        // carry over into it.
        Globals.AddHolidayMode = false;
        c->OpenHolidaySchedule();
        break;
    case CalendarCommand::ToggleShowHolidays:
        ToggleShowHolidays();
        break;
    case CalendarCommand::PopupMenu:
        ShowPopupMenu();
        break;
    case CalendarCommand::OpenDay:
        // When the calendar takes the day as a pick, the command ends there; otherwise the date is
        // published first and then the day's schedule is opened.
        if (c->acceptPick())
            break;
        c->PublishDate();
        c->OpenScheduleForDay();
        break;
    case CalendarCommand::Help:
        ShowHelp(FormCalendar::HelpContext);
        break;
    case CalendarCommand::ToggleCenter:
        ToggleCenter();
        break;
    default:
        // The date steps: runDateStep.
        break;
    }
}

bool CalendarCommands::runDateStep(CalendarCommand command)
{
    FormCalendar *c = m_calendar;
    // Steps that compute their distance from the current date do nothing when there is none. They
    // still return true, since the command was recognised and run must not look further.
    const std::optional<QDate> current = Globals.CurrentDate;
    switch (command) {
    case CalendarCommand::Today:
        if (current)
            c->MoveBy(current->daysTo(Clock::today()));
        break;
    case CalendarCommand::WeekBack:
        c->MoveBy(-7);
        break;
    case CalendarCommand::WeekForward:
        c->MoveBy(7);
        break;
    case CalendarCommand::DayBack:
        c->MoveBy(-1);
        break;
    case CalendarCommand::DayForward:
        c->MoveBy(1);
        break;
    case CalendarCommand::FirstOfMonth:
        // From the 15th this is 1 - 15, so 14 days back; on the 1st it is a move by 0.
        if (current)
            c->MoveBy(1 - current->day());
        break;
    case CalendarCommand::FirstOfYear:
        c->FirstDayOfYear();
        break;
    case CalendarCommand::LastOfMonth:
        // From the 15th of a month with 31 days this is 31 - 15, so 16 days forward.
        if (current)
            c->MoveBy(c->daysInMonth() - current->day());
        break;
    case CalendarCommand::LastOfYear:
        c->LastDayOfYear();
        break;
    case CalendarCommand::NextMonth:
        c->NextMonth();
        break;
    case CalendarCommand::NextYear:
        c->NextYear();
        break;
    case CalendarCommand::PreviousMonth:
        c->PreviousMonth();
        break;
    case CalendarCommand::PreviousYear:
        c->PreviousYear();
        break;
    default:
        return false;
    }
    return true;
}

void CalendarCommands::runMenuItem(int index)
{
    switch (index) {
    case CalendarMenu::ItemShowHolidays:
        ToggleShowHolidays();
        break;
    case CalendarMenu::ItemAlwaysOnTop:
        ToggleAlwaysOnTop();
        break;
    case CalendarMenu::ItemHelp:
        ShowHelp(FormCalendar::HelpContext);
        break;
    case CalendarMenu::ItemAbout:
        About();
        break;
    case CalendarMenu::ItemMondayFirst:
        ToggleMondayFirst();
        break;
    case CalendarMenu::ItemWeekNumbers:
        Globals.WeekNumbers = !Globals.WeekNumbers;
        m_calendar->ApplyWeekNumbers();
        m_menu->item(CalendarMenu::ItemWeekNumbers)->setChecked(Globals.WeekNumbers);
        break;
    default:
        break;
    }
}

void CalendarCommands::ShowPopupMenu()
{
    m_calendar->SetStatus(QStringLiteral("Popup Menu Activated"));
    // With no current date the comparison is unequal, so the item stays enabled.
    m_menu->item(CalendarMenu::ItemToday)->setEnabled(Globals.CurrentDate != Clock::today());
    // The window's top-left corner, 10 twips to the left, in its inner coordinates.
    const QPoint corner(Twips::toPixelsX(-10), Twips::toPixelsY(0));
    m_menu->popup(m_calendar->mapToGlobal(corner));
}

void CalendarCommands::SelectDate()
{
    // Kept from before the dialog, because the calendar can move while it is open and the pick is
    // compared with the date the user started from.
    const std::optional<QDate> saved = Globals.CurrentDate;
    // The dialog must be able to appear above a window that stays on top.
    if (Globals.AlwaysOnTop)
        SetStaysOnTop(m_calendar, false);
    ShowSelectDateForm(m_calendar);
    // The global is read again here, so the window returns to the setting in force after the
    // dialog.
    if (Globals.AlwaysOnTop)
        SetStaysOnTop(m_calendar, true);
    // Nothing happens without a starting date, without a pick, or when the pick equals the
    // starting date.
    if (!saved || !Globals.PickedDate || *Globals.PickedDate == *saved)
        return;
    m_calendar->SetStatus(QStringLiteral("Date Changed from the Select Date Form"));
    // To the date picked, also when a linked program moved the calendar meanwhile.
    if (Globals.CurrentDate)
        m_calendar->MoveBy(Globals.CurrentDate->daysTo(*Globals.PickedDate));
}

void CalendarCommands::ToggleCenter()
{
    QAction *item = m_menu->item(CalendarMenu::ItemCenter);
    m_centered = !m_centered;
    if (m_centered) {
        // The position has to be stored before CenterForm moves the window; afterwards the old
        // place would be lost and the second use could not return to it.
        const QPoint present = FormGeometry::frame(m_calendar).topLeft();
        Globals.CalendarLeft = present.x();
        Globals.CalendarTop = present.y();
        CenterForm(m_calendar, 0, 0);
        item->setText(ResetCaption());
    } else {
        FormGeometry::move(m_calendar, Globals.CalendarLeft, Globals.CalendarTop);
        item->setText(CenterCaption());
    }
}

void CalendarCommands::ToggleAlwaysOnTop()
{
    QAction *item = m_menu->item(CalendarMenu::ItemAlwaysOnTop);
    // The item's check mark is the state being flipped, and Globals follows it. setChecked does
    // not emit triggered, so this cannot call itself through the menu.
    item->setChecked(!item->isChecked());
    Globals.AlwaysOnTop = item->isChecked();
    SetStaysOnTop(m_calendar, Globals.AlwaysOnTop);
}

void CalendarCommands::ToggleShowHolidays()
{
    QAction *item = m_menu->item(CalendarMenu::ItemShowHolidays);
    item->setChecked(!item->isChecked());
    Globals.ShowHolidays = item->isChecked();
    // Old marks are cleared in both directions, so switching on starts from unmarked cells and
    // does not add marks over earlier ones.
    m_calendar->ClearHolidayMarks();
    if (Globals.ShowHolidays)
        m_calendar->MarkHolidays();
    // The highlight stays where it was.
    if (Globals.CurrentDate)
        m_calendar->SelectBox(MonthGrid::CellOfDay(Globals.CurrentDate->day(), m_calendar->firstBox()));
}

void CalendarCommands::ToggleMondayFirst()
{
    // A locale's Saturday or Monday becomes an explicit choice, as the check mark shows it.
    Globals.FirstDayOfWeek = m_calendar->firstDayOfWeek() == Qt::Monday ? WeekStart::Sunday : WeekStart::Monday;
    m_calendar->ApplyWeekStart();
    // Read back from the calendar after the change, so the mark shows the week start actually in
    // use.
    m_menu->item(CalendarMenu::ItemMondayFirst)->setChecked(m_calendar->firstDayOfWeek() == Qt::Monday);
}

void CalendarCommands::About()
{
    // The order matters: the window is hidden before the box appears, and it is activated last
    // because a hidden window cannot take the focus.
    m_calendar->HideFor(FormCalendar::HiddenFor::About);
    ShowAbout();
    m_calendar->ShowAgain();
    m_calendar->activateWindow();
}
