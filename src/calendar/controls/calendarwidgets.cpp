#include "calendar/controls/calendarwidgets.h"

#include "calendar/controls/calendarlayout.h"
#include "calendar/controls/celllook.h"
#include "calendar/controls/daybox.h"
#include "calendar/month/monthgrid.h"
#include "calendar/controls/skipimage.h"
#include "calendar/month/weekrules.h"
#include "platform/screen/designfont.h"
#include "platform/screen/formgeometry.h"
#include "platform/screen/twips.h"
#include "platform/widgets3d/sspanel.h"
#include "platform/widgets3d/vbcolor.h"
#include "state/programstate.h"
#include "support/frames.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLocale>

#include <algorithm>

namespace {

// Two letters a weekday, from Sunday.
QString WeekdayHeadings()
{
    //: Two letters for each weekday, Sunday first; the grid's headings.
    return QCoreApplication::translate("CalendarWidgets", "SuMoTuWeThFrSa");
}

// The design's grid face is the bitmap MS Sans Serif at 8.25 points, which no
// free font matches; Liberation Sans Narrow (Arial Narrow's metrics) keeps
// "Mo", "We" and two-digit days inside their cells at 96 DPI as it did.
const QString GridFontName = QStringLiteral("Liberation Sans Narrow");

// The day numbers' size in the design's cells, 220 by 200 twips.
constexpr double DesignCellPoints = 8.25;
constexpr QSize DesignCell(220, 200);

QFont designFont()
{
    QFont font(GridFontName);
    font.setPointSizeF(DesignCellPoints);
    return font;
}

// Setting an unchanged caption would still repaint the control.
void setCaptionOf(SSPanel *panel, const QString &caption)
{
    if (panel->caption() != caption)
        panel->setCaption(caption);
}

// A cell off the highlight has its frame raised, whatever its holiday colours.
CellLook lookOf(const DayCell &cell)
{
    if (cell.selected)
        return CellLooks::selected();
    CellLook look = cell.mark == DayMark::Dated ? CellLooks::datedHoliday()
        : cell.mark == DayMark::Recurring       ? CellLooks::recurringHoliday()
                                                : CellLooks::normal();
    look.tag = CellLooks::normal().tag;
    return look;
}

} // namespace

CalendarWidgets::CalendarWidgets(QWidget *window)
    : m_window(window)
{
    createPanels();
    createTemplates();
}

QSize CalendarWidgets::skipImageTwips()
{
    return QSize(Twips::fromPixelsX(SkipImage::PictureWidth), Twips::fromPixelsY(SkipImage::PictureHeight));
}

QSize CalendarWidgets::widestCaption() const
{
    QFont font = m_panelMonth->font();
    // The configured face is applied after the window is sized.
    if (!Globals.ScreenFontName.trimmed().isEmpty())
        font.setFamily(Globals.ScreenFontName);
    const QFontMetrics metrics(font);
    int width = metrics.horizontalAdvance(QStringLiteral("8888"));
    for (int month = 1; month <= 12; ++month)
        width = std::max(width, metrics.horizontalAdvance(QLocale().standaloneMonthName(month)));
    // The panel's bevel and text margin on either side, and a pixel of ink either way.
    constexpr int sides = 2 * (1 + 2 + 1);
    return QSize(Twips::fromPixelsX(width + sides), Twips::fromPixelsY(metrics.height() + 2));
}

void CalendarWidgets::setPanelHeight(int twips)
{
    for (SSPanel *panel : {m_panelMonth, m_panelYear})
        panel->resize(panel->width(), Twips::toPixelsY(twips));
}

void CalendarWidgets::createPanels()
{
    m_panelMonth = new SSPanel(m_window);
    m_panelMonth->setObjectName(QStringLiteral("Panel3DMonth"));
    m_panelYear = new SSPanel(m_window);
    m_panelYear->setObjectName(QStringLiteral("Panel3DYear"));
    for (SSPanel *panel : {m_panelMonth, m_panelYear}) {
        // A fixed back needs a fixed text colour: a desktop palette's text may be light.
        panel->setBackColor(VbColor::toColor(VbColor::LightGrey));
        panel->setForeColor(VbColor::toColor(VbColor::Black));
        panel->setFont3D(0);
        panel->resize(Twips::toPixelsX(1815), Twips::toPixelsY(250));
    }

    m_skipBackMonth = new SkipImage(SkipImage::Back, m_panelMonth);
    m_skipBackMonth->setObjectName(QStringLiteral("ImageSkipBackMonth"));
    m_skipForwardMonth = new SkipImage(SkipImage::Forward, m_panelMonth);
    m_skipForwardMonth->setObjectName(QStringLiteral("ImageSkipForwardMonth"));
    m_skipBackYear = new SkipImage(SkipImage::Back, m_panelYear);
    m_skipBackYear->setObjectName(QStringLiteral("ImageSkipBackYear"));
    m_skipForwardYear = new SkipImage(SkipImage::Forward, m_panelYear);
    m_skipForwardYear->setObjectName(QStringLiteral("ImageSkipForwardYear"));
    m_skipBackMonth->setAccessibleName(QCoreApplication::translate("CalendarWidgets", "Previous month"));
    m_skipForwardMonth->setAccessibleName(QCoreApplication::translate("CalendarWidgets", "Next month"));
    m_skipBackYear->setAccessibleName(QCoreApplication::translate("CalendarWidgets", "Previous year"));
    m_skipForwardYear->setAccessibleName(QCoreApplication::translate("CalendarWidgets", "Next year"));
    for (SkipImage *image : {m_skipBackMonth, m_skipForwardMonth, m_skipBackYear, m_skipForwardYear})
        image->setFixedSize(SkipImage::PictureWidth, SkipImage::PictureHeight);
}

void CalendarWidgets::createTemplates()
{
    m_dayNameTemplate = new DayBox(0, m_window);
    m_dayNameTemplate->setObjectName(QStringLiteral("LabelDayName_0"));
    m_dayBoxTemplate = new DayBox(0, m_window);
    m_dayBoxTemplate->setObjectName(QStringLiteral("LabelDayBox_0"));
    for (DayBox *templ : {m_dayNameTemplate, m_dayBoxTemplate}) {
        templ->hide();
        templ->resize(Twips::toPixelsX(220), Twips::toPixelsY(200));
        templ->setAlignment(Qt::AlignCenter);
        templ->setFont(designFont());
    }
    m_dayBoxTemplate->setLook(CellLooks::normal());
    m_dayNameTemplate->setLook({VbColor::ActiveTitleBar, VbColor::TitleBarText, false, QString()});

    m_dotButton = new SSPanel(m_window);
    m_dotButton->setObjectName(QStringLiteral("Panel3DDotBtn"));
    m_dotButton->setAccessibleName(QCoreApplication::translate("CalendarWidgets", "Menu"));
    m_dotButton->setCaption(QStringLiteral("..."));
    m_dotButton->setBackColor(VbColor::toColor(VbColor::ActiveTitleBar));
    m_dotButton->setForeColor(VbColor::toColor(VbColor::TitleBarText));
    m_dotButton->setFont(designFont());
}

void CalendarWidgets::LayoutHeader()
{
    const auto header = CalendarLayout::LayoutHeader(FormGeometry::innerWidth(m_window),
                                                     FormGeometry::control(m_panelMonth).height(), skipImageTwips(),
                                                     m_weekColumn);
    FormGeometry::setControl(m_panelMonth, header.month);
    FormGeometry::setControl(m_panelYear, header.year);
    m_skipBackMonth->move(Twips::toPixelsX(header.backImage.x()), Twips::toPixelsY(header.backImage.y()));
    m_skipForwardMonth->move(Twips::toPixelsX(header.forwardImage.x()), Twips::toPixelsY(header.forwardImage.y()));
    m_skipBackYear->move(m_skipBackMonth->pos());
    m_skipForwardYear->move(m_skipForwardMonth->pos());
}

DayBox *CalendarWidgets::copyOfTemplate(DayBox *templ, int index)
{
    auto *cell = new DayBox(index, m_window);
    cell->setGeometry(templ->geometry());
    cell->setAlignment(templ->alignment());
    cell->setFont(templ->font());
    cell->setLook(templ->look());
    SetTag(cell, TagOf(templ));
    cell->hide();
    return cell;
}

void CalendarWidgets::BuildGrid()
{
    const auto header =
        CalendarLayout::Header{FormGeometry::control(m_panelMonth), FormGeometry::control(m_panelYear), {}, {}};
    const auto grid = CalendarLayout::BuildGrid(header);
    // A larger desktop font gets figures larger in proportion, as far as the
    // cells, grown with the header, have room for them.
    const double room = std::min(double(grid.cell.width()) / DesignCell.width(),
                                 double(grid.cell.height()) / DesignCell.height());
    const double points = std::min(DesignPointSize(DesignCellPoints), DesignCellPoints * std::max(1.0, room));
    for (QWidget *control : std::initializer_list<QWidget *>{m_dayNameTemplate, m_dayBoxTemplate, m_dotButton}) {
        QFont font = control->font();
        font.setPointSizeF(points);
        control->setFont(font);
    }
    for (DayBox *templ : {m_dayNameTemplate, m_dayBoxTemplate}) {
        SetTag(templ, FrameStyle::RaisedDkGray);
        FormGeometry::setControl(templ, QRect(FormGeometry::control(templ).topLeft(), grid.cell));
    }

    m_dayNames = {m_dayNameTemplate};
    for (int i = 1; i <= 7; ++i) {
        DayBox *heading = copyOfTemplate(m_dayNameTemplate, i);
        heading->setObjectName(QStringLiteral("LabelDayName_%1").arg(i));
        FormGeometry::setControl(heading, grid.dayName[i]);
        heading->show();
        m_dayNames.append(heading);
    }
    ShowHeadings(Qt::Sunday);
    // Made whether shown or not, so that the menu can turn the column on and off.
    m_weekNumbers.clear();
    for (int row = 0; row <= 6; ++row) {
        DayBox *number = copyOfTemplate(m_dayNameTemplate, 0);
        number->setObjectName(QStringLiteral("LabelWeekNumber_%1").arg(row));
        // Sunken grey cells with blue figures: neither a day nor a marked holiday.
        if (row > 0)
            number->setLook(CellLooks::weekNumber());
        FormGeometry::setControl(number, grid.weekNumber[row]);
        m_weekNumbers.append(number);
    }
    //: The heading of the week numbers' column, in a cell as narrow as a day's: two or three letters.
    m_weekNumbers[0]->setText(QCoreApplication::translate("CalendarWidgets", "Wk"));
    // A heading a little wider than the cell takes a smaller size of the same face.
    QFont heading = m_weekNumbers[0]->font();
    while (heading.pointSizeF() > 6
           && QFontMetrics(heading).horizontalAdvance(m_weekNumbers[0]->text()) > m_weekNumbers[0]->width())
        heading.setPointSizeF(heading.pointSizeF() - 0.25);
    m_weekNumbers[0]->setFont(heading);
    m_weekNumbers[0]->setAccessibleName(QCoreApplication::translate("CalendarWidgets", "Week"));
    m_weekNumbers[0]->setVisible(m_weekColumn);

    m_dayBoxes = {m_dayBoxTemplate};
    for (int i = 1; i <= MonthGrid::CellCount; ++i) {
        DayBox *cell = copyOfTemplate(m_dayBoxTemplate, i);
        cell->setObjectName(QStringLiteral("LabelDayBox_%1").arg(i));
        FormGeometry::setControl(cell, grid.dayBox[i]);
        m_dayBoxes.append(cell);
    }
    SetTag(m_dayNameTemplate, QString());
    SetTag(m_dayBoxTemplate, QString());
    // The dot button lies above the cell it covers.
    m_dotButton->raise();
}

void CalendarWidgets::setWeekColumn(bool on)
{
    m_weekColumn = on;
    // Turned on, the rows show as ShowWeekNumbers gives them figures.
    for (int row = 0; row < m_weekNumbers.size(); ++row) {
        if (row == 0 || !on)
            m_weekNumbers[row]->setVisible(on);
    }
}

void CalendarWidgets::PlaceGrid()
{
    const auto header =
        CalendarLayout::Header{FormGeometry::control(m_panelMonth), FormGeometry::control(m_panelYear), {}, {}};
    const auto grid = CalendarLayout::BuildGrid(header);
    for (int i = 1; i < m_dayNames.size(); ++i)
        FormGeometry::setControl(m_dayNames[i], grid.dayName[i]);
    for (int row = 0; row < m_weekNumbers.size(); ++row)
        FormGeometry::setControl(m_weekNumbers[row], grid.weekNumber[row]);
    for (int i = 1; i < m_dayBoxes.size(); ++i)
        FormGeometry::setControl(m_dayBoxes[i], grid.dayBox[i]);
    FormGeometry::setControl(m_dotButton,
                             CalendarLayout::DotButton(FormGeometry::control(m_dayBoxes.value(MonthGrid::DotCell))));
    m_window->update();
}

void CalendarWidgets::ShowHeadings(Qt::DayOfWeek firstDay)
{
    const QString headings = WeekdayHeadings();
    for (int i = 1; i < m_dayNames.size(); ++i) {
        const Qt::DayOfWeek day = WeekRules::DayInColumn(i, firstDay);
        // The headings text runs from Sunday, Qt's days from Monday = 1.
        const int fromSunday = int(day) % 7;
        m_dayNames[i]->setText(headings.mid(2 * fromSunday, 2));
        m_dayNames[i]->setAccessibleName(QLocale().standaloneDayName(int(day)));
    }
}

void CalendarWidgets::ShowWeekNumbers(const std::array<int, 7> &numbers)
{
    for (int row = 1; row < m_weekNumbers.size(); ++row) {
        const QString text = numbers[size_t(row)] > 0 ? QString::number(numbers[size_t(row)]) : QString();
        // A row without a day of the month shows no box at all.
        const bool shown = m_weekColumn && !text.isEmpty();
        if (m_weekNumbers[row]->isVisible() != shown) {
            m_weekNumbers[row]->setVisible(shown);
            UpdateFrameOf(m_weekNumbers[row]);
        }
        if (m_weekNumbers[row]->text() == text)
            continue;
        m_weekNumbers[row]->setText(text);
        m_weekNumbers[row]->setAccessibleName(
            text.isEmpty() ? QString() : QCoreApplication::translate("DayTexts", "week %1").arg(text));
    }
}

void CalendarWidgets::ShowCaptions(const QString &month, const QString &year)
{
    setCaptionOf(m_panelMonth, month);
    setCaptionOf(m_panelYear, year);
}

void CalendarWidgets::draw(const MonthCells &cells)
{
    for (int i = 1; i < MonthGrid::DotCell; ++i) {
        if (!m_drawnOnce)
            drawCell(i, cells.cell(i), nullptr);
        else if (cells.cell(i) != m_drawn.cell(i))
            drawCell(i, cells.cell(i), &m_drawn.cell(i));
    }
    if (!m_drawnOnce)
        PlaceDotButton();
    m_drawn = cells;
    m_drawnOnce = true;
}

void CalendarWidgets::drawCell(int index, const DayCell &now, const DayCell *before)
{
    DayBox *cell = m_dayBoxes[index];
    if (!before || before->day != now.day) {
        cell->setText(now.day > 0 ? QString::number(now.day) : QString());
        cell->setEnabled(now.day > 0);
        // A cell that never held a day stays hidden; one that did stays shown, empty.
        if (now.day > 0 && cell->isHidden()) {
            cell->show();
            // Its show asks for an update later, which would come after the
            // paint under way (the window's first) and paint the cell again.
            QCoreApplication::sendPostedEvents(cell, QEvent::UpdateLater);
            UpdateFrameOf(cell);
        }
    }
    cell->setLook(lookOf(now));
}

void CalendarWidgets::PlaceDotButton()
{
    DayBox *cell = m_dayBoxes.value(MonthGrid::DotCell);
    if (!cell->isHidden()) {
        cell->hide();
        UpdateFrameOf(cell);
    }
    FormGeometry::setControl(m_dotButton, CalendarLayout::DotButton(FormGeometry::control(cell)));
    m_dotButton->show();
}
