/*
 * Builds the Sort and Select items and keeps one query state in step with them. A click arrives
 * through QAction::triggered, changes m_query and the check marks, and then emits queryChanged, so
 * a listener that calls query() reads the new state. setChecked and setText don't emit triggered,
 * so updating the items starts no second round. The constructor checks no item and emits nothing;
 * the marks appear with the first sortBy and selectWhich.
 */
#include "schedule/schedulemenus.h"

#include "schedule/formholidays.h"
#include "schedule/schedulerules.h"

#include <QAction>
#include <QDate>
#include <QMenu>

ScheduleMenus::ScheduleMenus(QMenu *sort, QMenu *select, const QDate &date, QObject *parent)
    : QObject(parent)
{
    // The window's own texts: translated in its context.
    const std::array<QString, 5> keys{FormHolidays::tr("D&escription"), FormHolidays::tr("&Date"),
                                      FormHolidays::tr("&Month, Day"), FormHolidays::tr("Day &Off"),
                                      FormHolidays::tr("&Recurring")};
    for (int i = 0; i < 5; ++i) {
        QAction *item = sort->addAction(keys[size_t(i)]);
        item->setObjectName(QStringLiteral("MenuSortBy_%1").arg(i));
        item->setCheckable(true);
        m_sortItems[size_t(i)] = item;
    }
    m_sortItems[5] = sort->addSeparator();
    m_sortItems[5]->setObjectName(QStringLiteral("MenuSortBy_5"));
    m_sortItems[6] = sort->addAction(ScheduleRules::DirectionCaption(m_query.SortDescending));
    m_sortItems[6]->setObjectName(QStringLiteral("MenuSortBy_6"));
    // Slot 5 is the separator, kept in the array so that index and position in the menu agree; it
    // has nothing to trigger.
    for (int i : {0, 1, 2, 3, 4, 6})
        connect(m_sortItems[size_t(i)], &QAction::triggered, this, [this, i] { sortBy(i); });

    const std::array<QString, 3> selections{FormHolidays::tr("&All Holidays"), ScheduleRules::YearCaption(date),
                                            ScheduleRules::MonthCaption(date)};
    for (int i = 0; i < 3; ++i) {
        QAction *item = select->addAction(selections[size_t(i)]);
        item->setObjectName(QStringLiteral("MenuSelectWhich_%1").arg(i));
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, i] { selectWhich(i); });
        m_selectItems[size_t(i)] = item;
    }
    QAction *separator = select->addSeparator();
    separator->setObjectName(QStringLiteral("MenuSel1"));
    m_daysOffOnly = select->addAction(FormHolidays::tr("&Days Off Only"));
    m_daysOffOnly->setObjectName(QStringLiteral("MenuSelectDaysOffOnly"));
    m_daysOffOnly->setCheckable(true);
    m_daysOffOnly->setChecked(false);
    connect(m_daysOffOnly, &QAction::triggered, this, [this] {
        // The item's click has flipped its check mark already.
        m_query.DaysOffOnly = m_daysOffOnly->isChecked();
        emit queryChanged();
    });
}

// Sort key and direction are independent: sortBy(1) and then sortBy(6) keeps SortBy at 1 and flips
// SortDescending. Any other index leaves the query as it is, yet still emits queryChanged.
void ScheduleMenus::sortBy(int index)
{
    if (index >= 0 && index <= 4) {
        m_query.SortBy = index;
        // A click on the item already checked has just unchecked it; setting all five marks puts
        // it back and clears the former key's.
        for (int i = 0; i <= 4; ++i)
            m_sortItems[size_t(i)]->setChecked(i == index);
    } else if (index == FormHolidays::SortDirectionItem) {
        m_query.SortDescending = !m_query.SortDescending;
        m_sortItems[FormHolidays::SortDirectionItem]->setText(ScheduleRules::DirectionCaption(m_query.SortDescending));
    }
    emit queryChanged();
}

void ScheduleMenus::selectWhich(int index)
{
    // The index goes into the query unchecked, so callers must keep to 0 to 2.
    m_query.SelectWhich = index;
    for (int i = 0; i < 3; ++i)
        m_selectItems[size_t(i)]->setChecked(i == index);
    emit queryChanged();
}

void ScheduleMenus::toggleDaysOffOnly()
{
    // trigger() flips the mark and runs the same lambda as a click; setChecked alone would leave
    // m_query and the listeners behind.
    m_daysOffOnly->trigger();
}

// Changes texts only: no queryChanged follows, so a caller that needs the rows of the new date has
// to ask for them itself.
void ScheduleMenus::refreshSelectCaptions(const QDate &date)
{
    m_selectItems[FormHolidays::SelectYear]->setText(ScheduleRules::YearCaption(date));
    m_selectItems[FormHolidays::SelectMonth]->setText(ScheduleRules::MonthCaption(date));
}
