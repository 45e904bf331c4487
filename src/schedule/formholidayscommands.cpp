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
        const DatabaseStatus status = AppendHoliday(*m_records, entry);
        SyncGridToRecords();
        m_programMove = false;
        if (!status)
            reportDatabaseProblem();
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
    const QString question = QStringLiteral("Delete") + m_dataControl->caption() + QLatin1Char('?');
    const int answer = MessageAsk::Ask(question,
                                       MessageStyle::MB_ICONQUESTION + MessageStyle::MB_YESNO
                                           + MessageStyle::MB_DEFBUTTON2,
                                       QStringLiteral("Delete Record"));
    if (answer != MessageStyle::IDYES)
        return;
    m_programMove = true;
    const DatabaseStatus status = ::DeleteHoliday(*m_records);
    SyncGridToRecords();
    m_programMove = false;
    if (!status) {
        reportDatabaseProblem();
        return;
    }
    if (m_records->recordCount() == 0) {
        m_commands[ButtonDelete]->setEnabled(false);
        m_dataControl->setCaption(ScheduleRules::NoMoreRecords);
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
    const int answer = MessageAsk::Ask(QStringLiteral("Do you want to add a new Holiday?"),
                                       MessageStyle::MB_ICONQUESTION + MessageStyle::MB_YESNO,
                                       QStringLiteral("Append a Record"));
    if (answer == MessageStyle::IDNO)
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
    if (m_records->editMode() != RecordSet::EditNone && !m_records->update())
        reportDatabaseProblem();
    m_model->rowUpdated(m_records->absolutePosition());
    UpdateDataCaption();
}

void FormHolidays::reportDatabaseProblem()
{
    // The file is fine: another program deleted the holiday being stored.
    if (m_records->status().code == DatabaseStatus::Code::RowGone) {
        const QString caption = m_dataControl->caption();
        m_records->cancelUpdate();
        MessageAsk::Tell(ScheduleRules::HolidayGoneMessage(caption),
                         MessageStyle::MB_ICONEXCLAMATION + MessageStyle::MB_OK, ScheduleRules::HolidayGoneTitle);
        if (!m_closed)
            Requery();
        return;
    }
    MessageAsk::Tell(HolidayDatabaseMessage(m_records->databaseName(), m_records->status()), MessageStyle::MB_ICONSTOP,
                     HolidayDatabaseTitle());
}
