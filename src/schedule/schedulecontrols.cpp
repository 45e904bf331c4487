/*
 * Builds the grid, the navigator and the command buttons in three panels, and sizes them in
 * separate steps. fitColumns sets pixel widths from the texts the columns can show; neededWidth
 * adds those widths up, so it has to run after fitColumns. layOut turns the surface's pixels into
 * twips, lets ScheduleRules::LayoutPanels divide them and passes the results to
 * FormGeometry::setControl. All three measure with the fonts of the moment, so after a font change
 * their earlier results no longer fit.
 */
#include "schedule/schedulecontrols.h"

#include "dialogs/textfit.h"
#include "platform/datetime/datetext.h"
#include "platform/screen/designfont.h"
#include "platform/screen/formgeometry.h"
#include "platform/screen/twips.h"
#include "platform/widgets3d/sscommand.h"
#include "platform/widgets3d/sspanel.h"
#include "platform/widgets3d/vbcolor.h"
#include "schedule/datagrid.h"
#include "schedule/formholidays.h"
#include "schedule/griddelegate.h"
#include "schedule/holidaytablemodel.h"
#include "schedule/recordnavigator.h"
#include "schedule/schedulerules.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLocale>
#include <QStyle>

#include <algorithm>

namespace {

// Height of the record navigator's panel; the design leaves it to the control.
constexpr int DataControlHeight = 360;

} // namespace

ScheduleControls::ScheduleControls(QWidget *surface, HolidayTableModel *model)
    : m_model(model)
{
    m_panelForGrid = new SSPanel(surface);
    m_panelForGrid->setObjectName(QStringLiteral("Panel3DForGrid"));
    m_grid = new DataGrid(m_panelForGrid);
    m_grid->setObjectName(QStringLiteral("TableHolidays"));
    m_grid->setAccessibleName(FormHolidays::tr("Holidays"));
    m_grid->setItemDelegate(new GridDelegate(m_grid));
    m_grid->setModel(m_model);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    // The description takes whatever width the other columns leave, which is why fitColumns sets
    // none for it. A resize mode for a single column needs that column to exist in the header, so
    // the model is set before this.
    m_grid->horizontalHeader()->setSectionResizeMode(HolidayTableModel::ColDescription, QHeaderView::Stretch);

    m_panelForDataControl = new SSPanel(surface);
    m_panelForDataControl->setObjectName(QStringLiteral("Panel3DForDataControl"));
    m_dataControl = new RecordNavigator(m_panelForDataControl);
    m_dataControl->setObjectName(QStringLiteral("DataForHolidays"));

    m_panelForCommands = new SSPanel(surface);
    m_panelForCommands->setObjectName(QStringLiteral("Panel3DForCommands"));
    m_panelForCommands->setBackColor(VbColor::toColor(VbColor::LightGrey));
    // The order Add, Delete, Close, Help is the index order of command() and of the left edges in
    // layOut; change them together.
    const std::array<QString, 4> captions{FormHolidays::tr("&Add"), FormHolidays::tr("&Delete"),
                                          FormHolidays::tr("&Close"), FormHolidays::tr("&Help")};
    const std::array<QString, 4> names{QStringLiteral("Command3DAdd"), QStringLiteral("Command3DDelete"),
                                       QStringLiteral("Command3DClose"), QStringLiteral("Command3DHelp")};
    for (int i = 0; i < 4; ++i) {
        auto *button = new SSCommand(m_panelForCommands);
        button->setObjectName(names[i]);
        button->setText(captions[i]);
        // In a QDialog, Enter pressed in another control can click an auto-default button; this
        // rules that out for all four.
        button->setAutoDefault(false);
        // The left edge of 0 is provisional: layOut gives each button its place and its final
        // size.
        FormGeometry::setControl(button,
                                 QRect(0, ScheduleRules::ButtonTop, ScheduleRules::ButtonWidth,
                                       ScheduleRules::ButtonHeight));
        m_commands[i] = button;
    }
}

// Measures sample texts instead of the rows, so the widths don't change with the table's contents
// and an empty table gets the same columns.
void ScheduleControls::fitColumns() const
{
    const QFontMetrics text(m_grid->font());
    const QFontMetrics header(m_grid->horizontalHeader()->font());
    // A letter's room beside the widest text, so that the description keeps the rest.
    const int padding = text.horizontalAdvance(QLatin1Char('M'));
    const auto fit = [&](int column, const QStringList &samples) {
        // The heading, measured in its own font, is the least width, so a column with short texts
        // still shows its title.
        int width = header.horizontalAdvance(m_model->headerData(column, Qt::Horizontal).toString());
        for (const QString &sample : samples)
            width = qMax(width, text.horizontalAdvance(sample));
        m_grid->setColumnWidth(column, width + padding);
    };
    QStringList days;
    // QLocale counts days from 1 for Monday to 7 for Sunday.
    for (int day = 1; day <= 7; ++day)
        days << QLocale().standaloneDayName(day);
    // Eights and every month stand for the widest date of any year.
    QStringList dates;
    // Day 28 exists in every month, so February gives a valid date too.
    for (int month = 1; month <= 12; ++month)
        dates << DateText::shortDate(QDate(2888, month, 28));
    fit(HolidayTableModel::ColDay, days);
    fit(HolidayTableModel::ColDate, dates);
    fit(HolidayTableModel::ColMonthDay, dates);
    fit(HolidayTableModel::ColDayOff, {FormHolidays::tr("Yes"), FormHolidays::tr("No")});
    fit(HolidayTableModel::ColRecurring, {FormHolidays::tr("Yes"), FormHolidays::tr("No")});
}

// Returns the larger of two widths: the grid with its row header, frame and scroll bar, or the row
// of command buttons. It reads the current column widths, hence the need for fitColumns first.
int ScheduleControls::neededWidth() const
{
    const QFontMetrics header(m_grid->horizontalHeader()->font());
    const int scrollBar = m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_grid);
    int description = header.horizontalAdvance(m_model->headerData(0, Qt::Horizontal).toString());
    // Up to the design's font size the description counts only with its heading and may be cut off
    // in the rows; above that size the longest of the first 20 descriptions counts too. With no
    // rows the heading's width stands.
    if (QFontInfo(m_grid->font()).pointSizeF() > DesignDesktopPoints) {
        const QFontMetrics text(m_grid->font());
        // The rows a first look shows, not the whole table.
        for (int row = 0; row < std::min(m_model->rowCount(), 20); ++row)
            description = std::max(description, text.horizontalAdvance(m_model->index(row, 0).data().toString()));
    }
    int needed = description + header.horizontalAdvance(QStringLiteral("MM"))
        + m_grid->verticalHeader()->sizeHint().width() + 2 * m_grid->frameWidth() + scrollBar;
    // Starts at 1 because column 0, the description, is already in the sum by its text rather than
    // by its stretched width.
    for (int column = 1; column < HolidayTableModel::ColumnCount; ++column)
        needed += m_grid->columnWidth(column);
    // The four buttons, as wide as their captions need, with their gaps and a gap at either end.
    int button = 0;
    for (SSCommand *command : m_commands)
        button = std::max(button, TextFit::neededSize(command).width());
    // A button counts with at least its design width. The 200 twips are the gap that LayoutPanels
    // uses when the window isn't maximized; four buttons have three gaps between them and one at
    // each end, so five.
    return std::max(needed,
                    4 * std::max(button, Twips::toPixelsX(ScheduleRules::ButtonWidth)) + 5 * Twips::toPixelsX(200));
}

void ScheduleControls::layOut(const QSize &surface, bool maximized) const
{
    // From here on sizes are in twips, the unit of the ScheduleRules constants; measured pixel
    // sizes are converted before they are mixed with them.
    const QSize inner(Twips::fromPixelsX(surface.width()), Twips::fromPixelsY(surface.height()));
    // The navigator's caption keeps its whole height at a larger font.
    const int captionHeight = Twips::fromPixelsY(QFontMetrics(m_dataControl->font()).height() + 2 * 2);
    // expandedTo keeps the larger width and the larger height separately, so the one size shared
    // by all four buttons holds the widest and the tallest caption.
    QSize textRoom;
    for (SSCommand *button : m_commands)
        textRoom = textRoom.expandedTo(TextFit::neededSize(button));
    const auto panels = ScheduleRules::LayoutPanels(inner, std::max(DataControlHeight, captionHeight), maximized,
                                                    QSize(Twips::fromPixelsX(textRoom.width()),
                                                          Twips::fromPixelsY(textRoom.height())));
    // Each panel is placed before its content, since the grid and the navigator fill the panel's
    // rect() and would otherwise take its old size.
    FormGeometry::setControl(m_panelForGrid, panels.grid);
    m_grid->setGeometry(m_panelForGrid->rect());
    FormGeometry::setControl(m_panelForDataControl, panels.dataControl);
    m_dataControl->setGeometry(m_panelForDataControl->rect());
    FormGeometry::setControl(m_panelForCommands, panels.commands);
    const std::array<int, 4> lefts{panels.add, panels.del, panels.close, panels.help};
    for (int i = 0; i < 4; ++i) {
        FormGeometry::setControl(m_commands[i], QRect(QPoint(lefts[i], ScheduleRules::ButtonTop), panels.button));
    }
}
