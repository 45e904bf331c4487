#pragma once

#include "holidaydata/holidayqueries.h"

#include <QObject>

#include <array>

class QAction;
class QDate;
class QMenu;

// The schedule's Sort and Select menus and the query they choose: which
// holidays (all, the year's, the month's; days off only) in which order.
class ScheduleMenus : public QObject
{
    Q_OBJECT

public:
    // Fills the two menus; the date names the year and month items.
    ScheduleMenus(QMenu *sort, QMenu *select, const QDate &date, QObject *parent);

    // As the items of the same index do: a sort key (0-4) or the direction (6).
    void sortBy(int index);
    void selectWhich(int index);
    void toggleDaysOffOnly();
    // The year and month items follow the calendar's date.
    void refreshSelectCaptions(const QDate &date);

    [[nodiscard]] HolidayQueryState query() const { return m_query; }
    [[nodiscard]] QAction *sortItem(int index) const { return m_sortItems[size_t(index)]; }
    [[nodiscard]] QAction *selectItem(int index) const { return m_selectItems[size_t(index)]; }
    [[nodiscard]] QAction *daysOffOnlyItem() const { return m_daysOffOnly; }

signals:
    // An item changed the query.
    void queryChanged();

private:
    std::array<QAction *, 7> m_sortItems{};
    std::array<QAction *, 3> m_selectItems{};
    QAction *m_daysOffOnly = nullptr;
    HolidayQueryState m_query;
};
