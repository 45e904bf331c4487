// The holiday schedule's commands: its buttons, its Sort and Select menus, the
// record navigator and the grid's requests and edits.

#include "schedule/formholidays.h"

#include "dialogs/message3dstate.h"
#include "dialogs/windowhelpers.h"
#include "schedule/calendardoor.h"
#include "schedule/datagrid.h"
#include "schedule/formholidaynew.h"
#include "schedule/griddelegate.h"
#include "holidaydata/holiday.h"
#include "holidaydata/holidayoperations.h"
#include "holidaydata/holidayqueries.h"
#include "schedule/holidaytablemodel.h"
#include "schedule/newholiday.h"
#include "schedule/recordnavigator.h"
#include "holidaydata/recordset.h"
#include "schedule/scheduleentry.h"
#include "schedule/schedulerules.h"
#include "platform/datetime/datetext.h"
#include "platform/screen/beep.h"
#include "platform/screen/formgeometry.h"
#include "platform/screen/pointer.h"
#include "platform/screen/twips.h"
#include "platform/widgets3d/sscommand.h"
#include "platform/widgets3d/sspanel.h"
#include "platform/widgets3d/vbcolor.h"
#include "help/helpcalls.h"
#include "support/messageask.h"
#include "state/programstate.h"
#include "support/utilities.h"

#include <QTimer>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>

void FormHolidays::AddHoliday()
{
    FormHolidayNew::ShowModal(this);
    if (NewHoliday.NewHolidayResult == NewHolidayResultCode::Ok) {
        NewHolidayEntry entry;
        entry.Description = NewHoliday.Description;
        entry.Date = NewHoliday.Date.value_or(QString());
        entry.DayOff = NewHoliday.DayOff;
        entry.Recurring = NewHoliday.Recurring;
        m_programMove = true;
        // What the user typed is kept for as long as they ask to try again.
        bool failed = false;
        while (!AppendHoliday(*m_records, entry)) {
            failed = true;
            if (!retryAfterFailure())
                break;
        }
        SyncGridToRecords();
        m_programMove = false;
        if (failed)
            requeryAfterFailure();
        if (!m_commands[ButtonDelete]->isEnabled() && m_records->recordCount() > 0)
            m_commands[ButtonDelete]->setEnabled(true);
    }
    if (Globals.AddHolidayMode)
        CloseSchedule();
}

void FormHolidays::DeleteHoliday()
{
    if (m_records->recordCount() == 0)
        return;
    // The navigator's caption begins with a blank: "Delete New Year, 1994?".
    const QString question = tr("Delete%1?").arg(m_dataControl->caption());
    const int answer = MessageAsk::Ask(question,
                                       MessageStyle::MB_ICONQUESTION + MessageStyle::MB_YESNO
                                           + MessageStyle::MB_DEFBUTTON2,
                                       tr("Delete Record"));
    if (answer != MessageStyle::IDYES)
        return;
    m_programMove = true;
    bool deleted = true;
    while (!::DeleteHoliday(*m_records)) {
        deleted = false;
        // A file removed or replaced is read anew: the holiday asked about may not be in it.
        if (!m_records->isOpen() || !retryAfterFailure())
            break;
        deleted = true;
    }
    SyncGridToRecords();
    m_programMove = false;
    if (!deleted) {
        if (!m_records->isOpen())
            reportDatabaseProblem();
        requeryAfterFailure();
        return;
    }
    if (m_records->recordCount() == 0) {
        m_commands[ButtonDelete]->setEnabled(false);
        m_dataControl->setCaption(ScheduleRules::NoMoreRecords());
    }
}

void FormHolidays::MenuSortBy(int index)
{
    if (index >= 0 && index <= 4) {
        m_sortBy = index;
        for (int i = 0; i <= 4; ++i)
            m_sortItems[i]->setChecked(i == index);
    } else if (index == SortDirectionItem) {
        m_sortDescending = !m_sortDescending;
        m_sortItems[SortDirectionItem]->setText(ScheduleRules::DirectionCaption(m_sortDescending));
    }
    Requery();
}

void FormHolidays::MenuSelectWhich(int index)
{
    m_selectWhich = index;
    for (int i = 0; i < 3; ++i)
        m_selectItems[i]->setChecked(i == index);
    if (!m_loading)
        Requery();
}

void FormHolidays::MenuSelectDaysOffOnly()
{
    m_daysOffOnly->trigger();
}

void FormHolidays::Requery()
{
    HolidayQueryState state;
    state.SelectWhich = m_selectWhich;
    state.DaysOffOnly = m_daysOffOnlyOn;
    state.SortBy = m_sortBy;
    state.SortDescending = m_sortDescending;
    m_programMove = true;
    const DatabaseStatus status = RequeryHolidays(*m_records, state,
                                                  Globals.CurrentDate.value_or(QDate::currentDate()));
    m_model->reload();
    SyncGridToRecords();
    m_programMove = false;
    m_commands[ButtonDelete]->setEnabled(m_records->recordCount() > 0);
    UpdateDataCaption();
    if (!status)
        reportDatabaseProblem();
}

// The grid's current row follows the record set's.
void FormHolidays::SyncGridToRecords()
{
    if (m_model->rowCount() != m_records->recordCount())
        m_model->reload();
    const int row = m_records->absolutePosition();
    const QModelIndex current = m_grid->currentIndex();
    if (row < 0 || current.row() == row)
        return;
    const int column = current.isValid() ? current.column() : 0;
    m_grid->setCurrentIndex(m_model->index(row, column));
}

void FormHolidays::UpdateDataCaption()
{
    const bool rows = m_records->recordCount() > 0;
    m_dataControl->setCaption(ScheduleRules::DataCaption(rows, m_records->field(HolidayFields::Description).toString(),
                                                         m_records->dateField(HolidayFields::Date)));
}

void FormHolidays::RefreshSelectCaptions()
{
    if (!Globals.CurrentDate)
        return;
    m_selectItems[SelectYear]->setText(ScheduleRules::YearCaption(*Globals.CurrentDate));
    m_selectItems[SelectMonth]->setText(ScheduleRules::MonthCaption(*Globals.CurrentDate));
}

void FormHolidays::onNavigate(int move)
{
    switch (move) {
    case RecordNavigator::First:
        m_records->moveFirst();
        break;
    case RecordNavigator::Previous:
        m_records->movePrevious();
        if (m_records->bof())
            m_records->moveFirst();
        break;
    case RecordNavigator::Next:
        m_records->moveNext();
        if (m_records->eof())
            m_records->moveLast();
        break;
    default:
        m_records->moveLast();
        break;
    }
}

void FormHolidays::onGridRowChanged(int row)
{
    if (row < 0)
        return;
    if (row != m_records->absolutePosition())
        m_records->moveTo(row);
    if (m_programMove || m_loading)
        return;
    // The calendar moves to the holiday's date; a row without a date, or with one
    // the calendar cannot show, leaves it where it is.
    const auto date = m_records->dateField(HolidayFields::Date);
    if (!date || !DateText::inRange(*date) || !m_calendar)
        return;
    m_calendar->PokeDate(DateText::shortDate(*date));
    QCoreApplication::processEvents();
    RefreshSelectCaptions();
}

void FormHolidays::onAppendRequested()
{
    const int answer = MessageAsk::Ask(tr("Do you want to add a new Holiday?"),
                                       MessageStyle::MB_ICONQUESTION + MessageStyle::MB_YESNO, tr("Append a Record"));
    // A question that could not be shown (one already open, the program ending) is no Yes.
    if (answer != MessageStyle::IDYES)
        return;
    AddHoliday();
}

bool FormHolidays::onBeforeColEdit(int column, const QString &text)
{
    if (column == m_dateColumn && !DateOfEdit(text)) {
        Beep();
        return false;
    }
    return true;
}

void FormHolidays::onAfterColEdit(int column)
{
    if (column == m_dateColumn) {
        if (const auto date = m_records->dateField(HolidayFields::Date))
            DateEdited(*m_records, *date);
    } else if (column == m_recurringColumn) {
        RecurringEdited();
    }
    // The grid stores a row's edit at once, so that nothing typed is lost.
    storeEdit();
    m_model->rowUpdated(m_records->absolutePosition());
    UpdateDataCaption();
}

void FormHolidays::storeEdit()
{
    if (m_records->editMode() == RecordSet::EditNone)
        return;
    bool failed = false;
    while (!m_records->update()) {
        failed = true;
        // Gone from the table: no Retry brings it back; the message says so and re-queries.
        if (m_records->status().code == DatabaseStatus::Code::RowGone) {
            reportDatabaseProblem();
            return;
        }
        // Another user stored the same field meanwhile: theirs is kept unless the user writes over it.
        if (m_records->status().code == DatabaseStatus::Code::ChangedSinceRead) {
            const int answer = MessageAsk::Ask(ScheduleRules::ChangedSinceReadMessage(m_dataControl->caption()),
                                               MessageStyle::MB_ICONQUESTION + MessageStyle::MB_YESNO,
                                               ScheduleRules::HolidayGoneTitle());
            if (answer != MessageStyle::IDYES || !m_records->updateWritingOver())
                m_records->cancelUpdate();
            break;
        }
        // The edit stays in the grid while the question is open; Cancel puts the old value back.
        if (!m_records->isOpen() || !retryAfterFailure()) {
            if (!m_records->isOpen())
                reportDatabaseProblem();
            m_records->cancelUpdate();
            break;
        }
    }
    if (failed)
        requeryAfterFailure();
}

bool FormHolidays::retryAfterFailure()
{
    const int answer = MessageAsk::Ask(HolidayDatabaseMessage(m_records->databaseName(), m_records->status()),
                                       MessageStyle::MB_ICONEXCLAMATION + MessageStyle::MB_RETRYCANCEL,
                                       HolidayDatabaseTitle());
    // A question that could not be shown is no Retry: asking again would never end.
    return answer == MessageStyle::IDRETRY;
}

void FormHolidays::changedByOthers()
{
    if (m_closed)
        return;
    // Not under a row being edited or a step of the program's own: once it is done.
    if (m_records->editMode() != RecordSet::EditNone || m_programMove || m_loading) {
        if (!m_othersPending) {
            m_othersPending = true;
            QTimer::singleShot(250, this, [this] {
                m_othersPending = false;
                changedByOthers();
            });
        }
        return;
    }
    Requery();
}

void FormHolidays::requeryAfterFailure()
{
    // The rows shown may no longer be the file's (another program's change, a
    // file removed or replaced): they are read anew, the current holiday kept.
    Requery();
}

void FormHolidays::reportDatabaseProblem()
{
    // The file is fine: another program deleted the holiday being stored.
    if (m_records->status().code == DatabaseStatus::Code::RowGone) {
        const QString caption = m_dataControl->caption();
        m_records->cancelUpdate();
        MessageAsk::Tell(ScheduleRules::HolidayGoneMessage(caption),
                         MessageStyle::MB_ICONEXCLAMATION + MessageStyle::MB_OK, ScheduleRules::HolidayGoneTitle());
        if (!m_closed)
            Requery();
        return;
    }
    MessageAsk::Tell(HolidayDatabaseMessage(m_records->databaseName(), m_records->status()), MessageStyle::MB_ICONSTOP,
                     HolidayDatabaseTitle());
}
