/*
 * Presents the calendar window to screen readers as a window holding a table of days, though the
 * day boxes are plain children of the window. calendarFactory picks an interface for each object
 * Qt asks about, while the grid, which has no object of its own, is made and kept by gridOf.
 * Window, grid and cells must agree with each other: the window leaves out the cells and adds the
 * grid, the grid hands out the cells, and each cell names the grid as its parent and table.
 * Selection stands for focus inside the grid, since the keyboard focus is read from the calendar
 * window. The factory has to be installed first; the two Announce functions then send the events
 * that tell a reader what changed.
 */
#include "calendar/accessibility/calendaraccessible.h"

#include "calendar/commands/calendarcommands.h"
#include "calendar/controls/daybox.h"
#include "calendar/accessibility/daydescription.h"
#include "calendar/formcalendar.h"
#include "calendar/month/monthgrid.h"
#include "calendar/controls/skipimage.h"
#include "platform/datetime/datetext.h"
#include "platform/widgets3d/sspanel.h"
#include "state/programstate.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

namespace {

// With 42 cells this gives 6 rows of 7.
constexpr int Columns = 7;
constexpr int Rows = MonthGrid::CellCount / Columns;

// Column headings are DayBox objects too, so type and index alone do not prove a cell: the
// calendar must also hand back this very box for that index. The range test comes first, so dayBox
// is asked only about indexes from 1 to CellCount.
bool isGridCell(QObject *object)
{
    auto *cell = qobject_cast<DayBox *>(object);
    return cell && cell->index() >= 1 && cell->index() <= MonthGrid::CellCount
        && qobject_cast<FormCalendar *>(cell->parentWidget())
        && static_cast<FormCalendar *>(cell->parentWidget())->dayBox(cell->index()) == cell;
}

// The grid has no widget of its own: the cells are the window's children.
class MonthGridAccessible : public QAccessibleInterface, public QAccessibleTableInterface
{
public:
    explicit MonthGridAccessible(FormCalendar *calendar)
        : m_calendar(calendar)
    {}

    // The QPointer turns null when the calendar is destroyed, which makes an interface still held
    // by Qt report itself invalid instead of reaching a dead window.
    bool isValid() const override { return !m_calendar.isNull(); }
    // With no object to look it up by, Qt cannot find or cache this interface by itself; gridOf
    // registers it by hand.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_calendar ? m_calendar->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_calendar); }
    int childCount() const override { return MonthGrid::CellCount; }
    QAccessibleInterface *child(int index) const override
    {
        // Children count from 0 and boxes from 1, so child 0 is box 1 and child 41 is box 42.
        return m_calendar ? QAccessible::queryAccessibleInterface(m_calendar->dayBox(index + 1)) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        auto *cell = child ? qobject_cast<DayBox *>(child->object()) : nullptr;
        return cell && isGridCell(cell) ? cell->index() - 1 : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface *c = child(i); c && c->rect().contains(x, y))
                return c;
        return nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        // The selected day counts as the focused child whether or not the window has the keyboard
        // focus; state() is where hasFocus is taken into account.
        return m_calendar ? QAccessible::queryAccessibleInterface(m_calendar->dayBox(m_calendar->selectedBox()))
                          : nullptr;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !m_calendar || !Globals.CurrentDate)
            return {};
        return DateText::monthName(*Globals.CurrentDate) + QLatin1Char(' ') + DateText::year(*Globals.CurrentDate);
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        // The grid's area is the union of its cells' rectangles; a null QRect adds nothing to a
        // union, so it is a sound start.
        QRect r;
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface *c = child(i))
                r |= c->rect();
        return r;
    }
    QAccessible::Role role() const override { return QAccessible::Table; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.focusable = true;
        s.focused = m_calendar && m_calendar->hasFocus();
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters because the result travels as void*: the table base sits at another
        // address than the first base, and a plain this would be misread by the caller.
        return type == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface *>(this) : nullptr;
    }

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        // Row 2, column 3 gives child 2 * 7 + 3 = 17, which is box 18. Both bounds are tested
        // because column 7 of one row would otherwise land on the first cell of the next.
        return row < 0 || row >= Rows || column < 0 || column >= Columns ? nullptr : child(row * Columns + column);
    }
    int selectedCellCount() const override { return focusChild() ? 1 : 0; }
    QList<QAccessibleInterface *> selectedCells() const override
    {
        QAccessibleInterface *c = focusChild();
        return c ? QList<QAccessibleInterface *>{c} : QList<QAccessibleInterface *>{};
    }
    QString columnDescription(int column) const override
    {
        DayBox *heading = m_calendar ? m_calendar->dayName(column + 1) : nullptr;
        return heading ? heading->accessibleName() : QString();
    }
    QString rowDescription(int) const override { return {}; }
    int columnCount() const override { return Columns; }
    int rowCount() const override { return Rows; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override {}

private:
    QPointer<FormCalendar> m_calendar;
};

// Returns the one grid interface of a calendar, making it on first use. Callers compare the result
// by pointer, so repeated calls must give the same one.
QAccessibleInterface *gridOf(FormCalendar *calendar)
{
    static QHash<FormCalendar *, QAccessible::Id> grids;
    // An id of 0 means no entry. The second lookup covers an id whose interface has since been
    // deleted; a new grid is then made in its place.
    if (const auto id = grids.value(calendar); id && QAccessible::accessibleInterface(id))
        return QAccessible::accessibleInterface(id);
    auto *grid = new MonthGridAccessible(calendar);
    // Registering hands the interface to Qt's cache, which owns it from here until
    // deleteAccessibleInterface.
    grids.insert(calendar, QAccessible::registerAccessibleInterface(grid));
    // By the time destroyed is emitted the FormCalendar part is gone, so the pointer serves only
    // as a key. Dropping the entry keeps a later calendar at the same address from inheriting this
    // grid.
    QObject::connect(calendar, &QObject::destroyed, [calendar] {
        if (const auto id = grids.take(calendar))
            QAccessible::deleteAccessibleInterface(id);
    });
    return grid;
}

// The window shows the grid as one child in place of its 42 cells.
class CalendarWindowAccessible : public QAccessibleWidget
{
public:
    explicit CalendarWindowAccessible(FormCalendar *calendar)
        : QAccessibleWidget(calendar, QAccessible::Window)
    {}

    // The grid is counted last, after the other children: with 9 of those, indexes 0 to 8 are
    // theirs and 9 is the grid. child and indexOfChild follow the same order.
    int childCount() const override { return int(others().size()) + 1; }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QAccessibleInterface *> list = others();
        if (index == list.size())
            return gridOf(calendar());
        // value() gives null for an index outside the list.
        return list.value(index);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (child == gridOf(calendar()))
            return int(others().size());
        return int(others().indexOf(const_cast<QAccessibleInterface *>(child)));
    }
    QAccessibleInterface *focusChild() const override { return gridOf(calendar())->focusChild(); }

private:
    FormCalendar *calendar() const { return static_cast<FormCalendar *>(widget()); }
    // Built afresh on each call, so indexes shift when a control is shown or hidden.
    QList<QAccessibleInterface *> others() const
    {
        QList<QAccessibleInterface *> list;
        for (QObject *o : widget()->children()) {
            auto *w = qobject_cast<QWidget *>(o);
            // isHidden is true only for a widget hidden itself, so controls still count while the
            // whole window is not yet shown. Child windows are left out, and grid cells are
            // reached through the grid.
            if (!w || w->isWindow() || w->isHidden() || isGridCell(w))
                continue;
            if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w))
                list << iface;
        }
        return list;
    }
};

// One day box as a table cell. The factory makes it only for boxes that pass isGridCell, which is
// what allows the unchecked casts in box() and calendar().
class DayCellAccessible : public QAccessibleWidget, public QAccessibleTableCellInterface
{
public:
    explicit DayCellAccessible(DayBox *cell)
        : QAccessibleWidget(cell, QAccessible::Cell)
    {}

    QAccessibleInterface *parent() const override { return gridOf(calendar()); }
    QString text(QAccessible::Text t) const override
    {
        // A box without a date in the shown month has no text of any kind.
        const std::optional<QDate> date = calendar()->dateOfBox(box()->index());
        if (!date)
            return {};
        const QVector<DayHoliday> holidays = calendar()->holidaysOn(*date);
        switch (t) {
        case QAccessible::Name:
            return DayAccessibleName(*date, holidays);
        case QAccessible::Description:
            return DayToolTip(*date, holidays);
        default:
            return QAccessibleWidget::text(t);
        }
    }
    QAccessible::State state() const override
    {
        // Replaces the widget's own focus flags: a cell is focused when it is the selected day and
        // the calendar window holds the keyboard focus.
        QAccessible::State s = QAccessibleWidget::state();
        const bool inMonth = calendar()->dateOfBox(box()->index()).has_value();
        const bool selected = inMonth && calendar()->selectedBox() == box()->index();
        s.selectable = inMonth;
        s.focusable = inMonth;
        s.selected = selected;
        s.focused = selected && calendar()->hasFocus();
        s.active = selected;
        return s;
    }
    QStringList actionNames() const override
    {
        return calendar()->dateOfBox(box()->index()) ? QStringList{pressAction(), setFocusAction()} : QStringList{};
    }
    void doAction(const QString &action) override
    {
        // Focusing a day and pressing it are the same act here, both sent through the box's
        // pressed signal.
        if (action == pressAction() || action == setFocusAction())
            emit box()->pressed(box()->index());
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface *>(this);
        // The base class answers for the other interfaces, among them the action interface that
        // makes actionNames and doAction reachable.
        return QAccessibleWidget::interface_cast(type);
    }

    bool isSelected() const override { return state().selected; }
    QList<QAccessibleInterface *> columnHeaderCells() const override
    {
        QAccessibleInterface *h = QAccessible::queryAccessibleInterface(calendar()->dayName(columnIndex() + 1));
        return h ? QList<QAccessibleInterface *>{h} : QList<QAccessibleInterface *>{};
    }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    // The reverse of cellAt: box 18 gives 17 % 7 = column 3 and, below, 17 / 7 = row 2.
    int columnIndex() const override { return (box()->index() - 1) % Columns; }
    int rowIndex() const override { return (box()->index() - 1) / Columns; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return gridOf(calendar()); }

private:
    DayBox *box() const { return static_cast<DayBox *>(widget()); }
    FormCalendar *calendar() const { return static_cast<FormCalendar *>(widget()->parentWidget()); }
};

// A widget that acts like a button: the skip pictures and the "..." panel.
class PressableAccessible : public QAccessibleWidget
{
public:
    PressableAccessible(QWidget *w, std::function<void()> press)
        : QAccessibleWidget(w, QAccessible::Button)
        , m_press(std::move(press))
    {}
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &action) override
    {
        if (action == pressAction())
            m_press();
    }

private:
    std::function<void()> m_press;
};

// The month and year panels: read as text, stepped like a spin box.
class StepPanelAccessible : public QAccessibleWidget
{
public:
    // Takes the calendar's step methods as member pointers, so one class serves both month and
    // year. The panel's parent must be a FormCalendar, which the factory checks before making one.
    StepPanelAccessible(SSPanel *panel, void (FormCalendar::*up)(), void (FormCalendar::*down)())
        : QAccessibleWidget(panel, QAccessible::StaticText)
        , m_up(up)
        , m_down(down)
    {}
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? static_cast<SSPanel *>(widget())->caption() : QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {increaseAction(), decreaseAction()}; }
    void doAction(const QString &action) override
    {
        auto *calendar = static_cast<FormCalendar *>(widget()->parentWidget());
        if (action == increaseAction())
            (calendar->*m_up)();
        else if (action == decreaseAction())
            (calendar->*m_down)();
    }

private:
    void (FormCalendar::*m_up)();
    void (FormCalendar::*m_down)();
};

// Returning null leaves the object to Qt's other factories and its standard widget interfaces.
QAccessibleInterface *calendarFactory(const QString &, QObject *object)
{
    if (auto *calendar = qobject_cast<FormCalendar *>(object))
        return new CalendarWindowAccessible(calendar);
    if (isGridCell(object))
        return new DayCellAccessible(static_cast<DayBox *>(object));
    // A press is passed on as the pair of signals, pressed before released, that stands for a
    // whole click.
    if (auto *image = qobject_cast<SkipImage *>(object))
        return new PressableAccessible(image, [image] {
            emit image->pressed();
            emit image->released();
        });
    auto *panel = qobject_cast<SSPanel *>(object);
    auto *calendar = panel ? qobject_cast<FormCalendar *>(panel->parentWidget()) : nullptr;
    if (!calendar)
        return nullptr;
    // By name: the interface may be asked for while the calendar is still making its controls.
    if (panel->objectName() == QLatin1String("Panel3DDotBtn"))
        return new PressableAccessible(panel, [calendar] { calendar->commands()->ShowPopupMenu(); });
    if (panel->objectName() == QLatin1String("Panel3DMonth"))
        return new StepPanelAccessible(panel, &FormCalendar::NextMonth, &FormCalendar::PreviousMonth);
    if (panel->objectName() == QLatin1String("Panel3DYear"))
        return new StepPanelAccessible(panel, &FormCalendar::NextYear, &FormCalendar::PreviousYear);
    return nullptr;
}

} // namespace

void InstallCalendarAccessibility()
{
    // Repeated calls do nothing. Qt caches an interface per object, so a widget asked about before
    // the first call keeps the one it got.
    static bool installed = false;
    if (!installed)
        QAccessible::installFactory(calendarFactory);
    installed = true;
}

// Sends the events for a newly selected day, preceded by a new name for all cells when the grid's
// content has changed.
void AnnounceSelectedDay(FormCalendar *calendar)
{
    if (!QAccessible::isActive())
        return;
    // Screen readers keep the names they were told: when the month or its marks
    // change, every cell says it has a new one.
    const std::optional<QDate> day = calendar->dateOfBox(calendar->selectedBox());
    // Sums up what the cells' names depend on: month, holiday marks and first box. Going from the
    // 5th to the 6th leaves it alone; going from 202403 to 202404 changes it.
    const QByteArray shown = (day ? day->toString(QStringLiteral("yyyyMM")).toLatin1() : QByteArray())
        + calendar->holidayMarkBytes() + QByteArray::number(calendar->firstBox());
    static QHash<const FormCalendar *, QByteArray> announced;
    // The first box's number keeps the key from being empty, so a calendar not yet in the table,
    // whose value is empty, always differs and gets its cells announced.
    if (announced.value(calendar) != shown) {
        // Connected only while the calendar has no entry, so later month changes do not pile up
        // connections.
        if (!announced.contains(calendar))
            QObject::connect(calendar, &QObject::destroyed, [calendar] { announced.remove(calendar); });
        announced.insert(calendar, shown);
        for (int i = 1; i <= MonthGrid::CellCount; ++i) {
            QAccessibleEvent renamed(calendar->dayBox(i), QAccessible::NameChanged);
            QAccessible::updateAccessibility(&renamed);
        }
    }
    DayBox *cell = calendar->dayBox(calendar->selectedBox());
    if (!cell)
        return;
    QAccessibleEvent selection(cell, QAccessible::SelectionAdd);
    QAccessible::updateAccessibility(&selection);
    // Without this test a reader would be drawn to the day while the user is typing elsewhere.
    if (calendar->hasFocus()) {
        QAccessibleEvent focus(cell, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
    QAccessibleEvent name(cell, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&name);
}

// Sends the focus event alone, without selection or name. It has an effect only once the calendar
// window already holds the focus.
void AnnounceFocusedDay(FormCalendar *calendar)
{
    DayBox *cell = calendar->dayBox(calendar->selectedBox());
    if (!QAccessible::isActive() || !cell || !calendar->hasFocus())
        return;
    QAccessibleEvent focus(cell, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}
