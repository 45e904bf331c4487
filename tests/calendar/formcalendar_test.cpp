/*
 * Opens the calendar window on fixed dates, steps it by day, month or year, and compares title,
 * panels, cells and painted pixels with values worked out by hand. A test starts with open(),
 * because the window it examines and the date in Globals are set from there, and then calls the
 * window's own step methods. Cell looks are judged through two fixture helpers, one for the
 * highlight and one for a plain or blank cell. The last tests measure caption ink against cell
 * size and switch the process-wide default locale, which they put back before checking.
 */
#include "calendar/controls/daybox.h"
#include "common/paintedcell.h"
#include "calendar/formcalendar.h"
#include "platform/link/linksource.h"
#include "support/frames.h"
#include "state/programstate.h"
#include "platform/widgets3d/sspanel.h"
#include "common/calendarwindow.h"
#include "common/testsupport.h"
#include "platform/screen/twips.h"
#include "platform/widgets3d/vbcolor.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

class CalendarWindow : public TestSupport::CalendarWindowTest
{
protected:
    // The name is the object name of an SSPanel at any depth below the window; findChild gives
    // null for anything else.
    QString panelCaption(const char *name) const
    {
        return window->findChild<SSPanel *>(QString::fromLatin1(name))->caption();
    }

    // All three signs of the highlight have to agree: bold caption, inset frame and highlight
    // background. A cell that was only partly restyled therefore counts neither as selected nor as
    // normal.
    bool looksSelected(int index) const
    {
        DayBox *cell = window->dayBox(index);
        const PaintedCaption painted = Painted(cell);
        return painted.bold && TagOf(cell) == FrameStyle::InsetDkGray
            && painted.back.rgb() == VbColor::toColor(VbColor::Highlight).rgb();
    }

    // Serves for blank cells too: without a caption there are no letters, so their colour is
    // compared only when the cell has text.
    bool looksNormal(int index) const
    {
        DayBox *cell = window->dayBox(index);
        const PaintedCaption painted = Painted(cell);
        return !painted.bold && TagOf(cell) == FrameStyle::RaisedDkGray && painted.back.rgb() == qRgb(0xC0, 0xC0, 0xC0)
            && (cell->text().isEmpty() || painted.letters.rgb() == qRgb(0, 0, 0));
    }
};

} // namespace

TEST_F(CalendarWindow, OpensOnTodaysMonthWithTodayHighlighted)
{
    open(QDate(1994, 6, 1)); // a Wednesday: day 1 is in cell 4

    EXPECT_EQ(window->windowTitle(), QStringLiteral("6/1/1994"));
    EXPECT_EQ(panelCaption("Panel3DMonth"), QStringLiteral("June"));
    EXPECT_EQ(panelCaption("Panel3DYear"), QStringLiteral("1994"));
    EXPECT_EQ(window->firstBox(), 4);
    EXPECT_EQ(window->daysInMonth(), 30);
    EXPECT_EQ(window->selectedBox(), 4);
    EXPECT_TRUE(looksSelected(4));

    // Sunday comes first, which is why a month starting on a Wednesday begins in cell 4. The list
    // counts from 0, the window's headings from 1.
    const QStringList headings = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};
    for (int i = 1; i <= 7; ++i) {
        EXPECT_EQ(window->dayName(i)->text(), headings[i - 1]);
        EXPECT_TRUE(window->dayName(i)->isVisible());
    }
    // Stops at 41 because cell 42 is hidden under the dot button and has a test of its own. June's
    // 30 days fill cells 4 to 4 + 30 - 1 = 33, so the day number is the cell number less 3.
    for (int i = 1; i <= 41; ++i) {
        DayBox *cell = window->dayBox(i);
        const bool inMonth = i >= 4 && i <= 33;
        EXPECT_EQ(cell->text(), inMonth ? QString::number(i - 3) : QString()) << "cell " << i;
        EXPECT_EQ(cell->isEnabled(), inMonth) << "cell " << i;
    }
}

TEST_F(CalendarWindow, DotButtonCoversCellFortyTwo)
{
    open(QDate(1994, 6, 1));
    DayBox *last = window->dayBox(42);
    SSPanel *dot = window->dotButton();
    EXPECT_FALSE(last->isVisible());
    EXPECT_TRUE(dot->isVisible());
    EXPECT_EQ(dot->caption(), QStringLiteral("..."));
    EXPECT_TRUE(dot->geometry().contains(last->geometry()));
}

TEST_F(CalendarWindow, WindowHasTheDesignSize)
{
    open(QDate(1994, 6, 1));
    // The design size is in twips; at 15 twips to the pixel it comes to roughly 127 by 175 pixels.
    EXPECT_EQ(window->frameGeometry().size(), QSize(Twips::toPixelsX(1910), Twips::toPixelsY(2630)));
}

TEST_F(CalendarWindow, HighlightMovesWithinTheMonthAndLeavesTheRestAlone)
{
    open(QDate(1994, 6, 1));
    window->MoveBy(1);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("6/2/1994"));
    EXPECT_EQ(window->selectedBox(), 5);
    EXPECT_TRUE(looksSelected(5));
    // The cell that lost the highlight must be restyled as well, not just the new one.
    EXPECT_TRUE(looksNormal(4));
    EXPECT_EQ(panelCaption("Panel3DMonth"), QStringLiteral("June"));
    EXPECT_EQ(window->dayBox(4)->text(), QStringLiteral("1"));
}

TEST_F(CalendarWindow, HighlightFollowsIntoTheNextMonth)
{
    // July 1994 starts on a Friday, cell 6, so the 31st is in 6 + 30 = 36. August starts on a
    // Monday, cell 2, which puts its 31st in 32 and leaves cell 36 outside the month.
    open(QDate(1994, 7, 31)); // cell 36 of July 1994
    ASSERT_EQ(window->selectedBox(), 36);
    window->NextMonth(); // 31 August 1994, a Wednesday: cell 32

    EXPECT_EQ(window->windowTitle(), QStringLiteral("8/31/1994"));
    EXPECT_EQ(panelCaption("Panel3DMonth"), QStringLiteral("August"));
    EXPECT_EQ(window->selectedBox(), 32);
    EXPECT_TRUE(looksSelected(32));
    // The old highlight lies outside August now: blank, disabled and back to normal.
    EXPECT_TRUE(looksNormal(36));
    EXPECT_EQ(window->dayBox(36)->text(), QString());
    EXPECT_FALSE(window->dayBox(36)->isEnabled());
}

TEST_F(CalendarWindow, StepsBeyondTheLastSupportedDateAreRefused)
{
    // QDate itself can go past the year 9999, so the limit has to come from the calendar. One
    // accepted step of the three would leave another date behind.
    open(QDate(9999, 12, 31));
    window->MoveBy(1);
    window->NextMonth();
    window->NextYear();
    EXPECT_EQ(Globals.CurrentDate, QDate(9999, 12, 31));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("12/31/9999"));
}

TEST_F(CalendarWindow, RepaintDrawsRaisedAndInsetFrames)
{
    open(QDate(1994, 6, 1));
    // The cells' geometry is used directly as image coordinates, which needs cells placed relative
    // to the window and one image pixel per widget pixel.
    const QImage image = window->grab().toImage();
    const QRect selected = window->dayBox(4)->geometry();
    const QRect normal = window->dayBox(5)->geometry();
    const QColor grey(0x80, 0x80, 0x80);
    // Frames are drawn around the cells, so the samples lie one pixel outside the corners. The
    // inset cell is grey at top left and white at bottom right; the raised one is the reverse.
    EXPECT_EQ(image.pixelColor(selected.left() - 1, selected.top() - 1), grey);
    EXPECT_EQ(image.pixelColor(selected.right() + 1, selected.bottom() + 1), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(normal.left() - 1, normal.top() - 1), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(normal.right() + 1, normal.bottom() + 1), grey);
}

namespace {

// Where a caption's ink lands when drawn centred in a cell of this size, as the
// cell draws it but without its clipping: the rectangle of non-white pixels.
QRect inkOf(const QString &text, const QFont &font, const QSize &cell)
{
    const QPoint offset(20, 20);
    QImage image(cell + QSize(40, 40), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(offset, cell), Qt::AlignCenter, text);
    painter.end();
    QRect ink;
    // Grows the rectangle pixel by pixel, counting faint antialiased edges as ink. A caption that
    // leaves no ink gives a null rectangle, which QRect::contains refuses, so a blank caption
    // fails the fit test.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 250)
                ink |= QRect(x, y, 1, 1);
    // Back to cell coordinates: ink starting at image column 23 is reported at 3, and a negative
    // edge means ink outside the cell.
    return ink.translated(-offset);
}

} // namespace

// In the default font at 96 DPI every heading and every day number, plain and
// bold (selected, recurring holiday), stays inside its cell; day numbers keep
// a pixel clear on either side.
TEST_F(CalendarWindow, HeadingsAndDayNumbersFitTheirCells)
{
    // A month of 31 days, so that all day numbers can be measured in one go.
    open(QDate(1994, 12, 1));
    // 1440 twips to the inch at 96 DPI make 15 per pixel; at another scale the pixel widths below
    // would mean something else, so the test stops here.
    ASSERT_DOUBLE_EQ(Twips::perPixelX(), 15.0);
    for (int i = 1; i <= 7; ++i) {
        DayBox *heading = window->dayName(i);
        const QRect ink = inkOf(heading->text(), heading->font(), heading->size());
        EXPECT_TRUE(QRect(QPoint(0, 0), heading->size()).contains(ink))
            << heading->text().toStdString() << " ink " << ink.left() << ".." << ink.right() << " in "
            << heading->width() << " px";
    }
    for (int day = 1; day <= 31; ++day) {
        // December 1994 starts on a Thursday, cell 5, so day 31 is in 31 + 5 - 1 = 35.
        DayBox *cell = window->dayBox(day + window->firstBox() - 1);
        ASSERT_EQ(cell->text(), QString::number(day));
        for (bool bold : {false, true}) {
            // A copy of the cell's font, so both weights are measured without changing the window.
            QFont font = cell->font();
            font.setBold(bold);
            const QRect ink = inkOf(cell->text(), font, cell->size());
            // Leaves out the first and last column: in a cell 18 pixels wide, ink may use columns
            // 1 to 16. The height is not reduced.
            EXPECT_TRUE(QRect(QPoint(1, 0), cell->size() - QSize(2, 0)).contains(ink))
                << day << (bold ? " bold" : "") << " ink " << ink.left() << ".." << ink.right() << " in "
                << cell->width() << " px";
        }
    }
}

// In an Arabic locale the calendar writes Arabic-Indic digits with right-to-left
// marks; its own change handling must read them as the date it wrote.
TEST_F(CalendarWindow, AnArabicLocaleReadsItsOwnDateWrites)
{
    // A default-constructed QLocale holds the current default, kept here to be restored.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    open(QDate(2024, 2, 1));
    window->MoveBy(28);
    const QString written = window->link()->textLinkCalendar();
    // Restored ahead of the checks, since the default belongs to the whole process and other tests
    // expect English names.
    QLocale::setDefault(saved);

    // Day, month and year, 29/2/2024, with a right-to-left mark (U+200F) after the day and after
    // the month. The 28 days from 1 February end on the leap day.
    EXPECT_EQ(written, QString::fromUtf16(u"\u0662\u0669\u200F/\u0662\u200F/\u0662\u0660\u0662\u0664"));
    EXPECT_EQ(Globals.CurrentDate, QDate(2024, 2, 29));
    // The date and nothing else: no "Bad Date, Reenter".
    EXPECT_EQ(writes, (QStringList{date(written)}));
}

// Languages with case forms name a month inside a date differently from a
// month on its own: the header shows the form that stands alone.
TEST_F(CalendarWindow, TheHeaderShowsTheMonthNameThatStandsAlone)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Finnish, QLocale::Finland));
    open(QDate(1994, 11, 16));
    const QString month = panelCaption("Panel3DMonth");
    QLocale::setDefault(saved);
    // Inside a date Finnish would write "marraskuuta".
    EXPECT_EQ(month, QStringLiteral("marraskuu"));
}
