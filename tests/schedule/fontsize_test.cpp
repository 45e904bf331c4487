// At a larger (or smaller) desktop font every window still shows every text
// whole: each control holds its text in its own font, and lies inside the
// controls and the window that hold it. At the design's font the design's sizes
// are kept; the other tests hold those.

#include "everywindow.h"

#include "calendar/controls/daybox.h"
#include "calendar/controls/skipimage.h"
#include "dialogs/form3dmsgbox.h"
#include "dialogs/formselectdate.h"
#include "schedule/formholidaynew.h"
#include "schedule/holidaytablemodel.h"
#include "platform/widgets3d/sscommand.h"
#include "platform/widgets3d/sspanel.h"
#include "support/about.h"
#include "testclient/formtestcalendar.h"

#include <QAbstractButton>
#include <QAction>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>

namespace {

// The ampersand marks the shortcut letter and takes no room on screen: "&Help" is measured as
// "Help".
QString plain(QString text)
{
    return text.remove(QLatin1Char('&'));
}

// What of `window` shows a text cut: a control too small for its text, or one
// that reaches outside what holds it.
QStringList cutTexts(QWidget *window)
{
    // One entry for each fault, with the control, its text and the sizes, so that comparing with
    // an empty list prints the whole story when a test fails.
    QStringList cut;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // Asks whether the control would show if the window did, which skips controls hidden
        // themselves or through a parent.
        if (!w->isVisibleTo(window))
            continue;
        const QFontMetrics fm(w->font());
        QString text;
        QSize needed;
        // A label that wraps is left out, since the width of its text on one line says nothing
        // about whether it fits.
        if (auto *label = qobject_cast<QLabel *>(w); label && !label->wordWrap()) {
            text = plain(label->text());
            needed = QSize(fm.horizontalAdvance(text), fm.height());
        } else if (auto *field = qobject_cast<QLineEdit *>(w)) {
            text = field->text();
            needed = QSize(fm.horizontalAdvance(text) + 2, fm.height());
        } else if (qobject_cast<QRadioButton *>(w)) {
            // Has to stand before the general button branch, because a radio button is a
            // QAbstractButton too. Its size hint also counts the round indicator and the gap
            // beside it, which the text's width alone would miss.
            text = plain(static_cast<QAbstractButton *>(w)->text());
            needed = static_cast<QAbstractButton *>(w)->sizeHint();
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            text = plain(button->text());
            needed = QSize(fm.horizontalAdvance(text) + 4, fm.height());
        } else if (auto *panel = qobject_cast<SSPanel *>(w); panel
                   && w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).isEmpty()
                   && !panel->caption().contains(QChar(13)) && !panel->caption().contains(QLatin1Char('\n'))) {
            // Reached for a panel that holds no widgets and has a caption of one line; a panel
            // that serves as a container, or breaks its caption, is not measured. Ampersands stay
            // in, unlike for labels and buttons.
            text = panel->caption();
            needed = QSize(fm.horizontalAdvance(text) + 2, fm.height());
        }
        // Also passes over the controls that none of the branches above recognised, as their text
        // was never filled in.
        if (text.isEmpty())
            continue;
        // Width and height are tested separately: a text needing 61x13 in a control of 60x20 is
        // reported for its width.
        if (needed.width() > w->width() || needed.height() > w->height())
            cut << QStringLiteral("%1 \"%2\" needs %3x%4, has %5x%6")
                       .arg(w->objectName(), text)
                       .arg(needed.width())
                       .arg(needed.height())
                       .arg(w->width())
                       .arg(w->height());
        // A text never meets the window's edge (a label's text stands where its alignment puts it).
        QRect onWindow(w->mapTo(window, QPoint(0, 0)), w->size());
        // Narrows the rectangle from the label to its text. A label from 0 to 299 across a window
        // 300 wide would touch both edges, but a centred text of 100 in it runs from 100 to 199
        // and passes. The text's size is first limited to the label's, as an overflow has been
        // reported above.
        if (auto *label = qobject_cast<QLabel *>(w))
            onWindow = QStyle::alignedRect(label->layoutDirection(), label->alignment(),
                                           needed.boundedTo(onWindow.size()), onWindow);
        // Leaves one pixel free on each side: in a window 300 wide the text may run from 1 to 298.
        if (!window->rect().adjusted(1, 1, -1, -1).contains(onWindow))
            cut << QStringLiteral("%1 \"%2\" meets the window's edge").arg(w->objectName(), text);
        // Climbs from the control to the window and compares each step with its direct parent, so
        // a control that fits its panel is still reported when the panel itself sticks out. The
        // first overflow ends the climb, giving at most one such entry per control.
        for (QWidget *holder = w; holder != window; holder = holder->parentWidget()) {
            const QRect inside(QPoint(0, 0), holder->parentWidget()->size());
            if (!inside.contains(holder->geometry())) {
                const QRect g = holder->geometry();
                cut << QStringLiteral("%1 \"%2\" reaches outside %3 (%4,%5 %6x%7 in %8x%9)")
                           .arg(w->objectName(), text, holder->parentWidget()->objectName())
                           .arg(g.x())
                           .arg(g.y())
                           .arg(g.width())
                           .arg(g.height())
                           .arg(inside.width())
                           .arg(inside.height());
                break;
            }
        }
    }
    return cut;
}

using FontCase = std::tuple<WindowLanguage, int>;

class FontSizes : public EveryWindowTest, public testing::WithParamInterface<FontCase>
{
protected:
    void SetUp() override
    {
        // The application's font and the language are both set before a window exists, so the
        // windows are laid out with them from the start.
        saved = QApplication::font();
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), std::get<1>(GetParam())));
        useLanguage(std::get<0>(GetParam()).locale);
    }
    void TearDown() override
    {
        EveryWindowTest::TearDown();
        // The font belongs to the whole process; left alone, the tests that follow would run at
        // this case's size.
        QApplication::setFont(saved);
    }

    QFont saved;
};

} // namespace

TEST_P(FontSizes, TheCalendarShowsEveryMonthNameWholeBetweenTheSkipButtons)
{
    openCalendar(QDate(1994, 1, 15));
    ASSERT_FALSE(HasFatalFailure());
    auto *month = calendar->findChild<SSPanel *>(QStringLiteral("Panel3DMonth"));
    // Checks first and steps afterwards, so the twelve rounds cover January to December 1994 and
    // leave the calendar in January 1995.
    for (int i = 0; i < 12; ++i) {
        const QFontMetrics fm(month->font());
        // QRect::right() is the last pixel inside, hence the 1. With the back button at 10 and 20
        // wide, right() is 29 and the room starts at 30; a forward button at 130 then leaves 100.
        const int room = calendar->skipForwardMonth()->x() - (calendar->skipBackMonth()->geometry().right() + 1);
        EXPECT_LE(fm.horizontalAdvance(month->caption()) + 2, room) << month->caption().toStdString();
        EXPECT_LE(fm.height(), month->height()) << month->caption().toStdString();
        calendar->NextMonth();
    }
    EXPECT_EQ(cutTexts(calendar.get()), QStringList());
    // The week column's heading too, in a cell as narrow as a day's.
    calendar->findChild<QAction *>(QStringLiteral("MenuItem_18"))->trigger();
    // Without this the next check could pass for nothing, since cutTexts skips a column that is
    // not shown.
    ASSERT_TRUE(calendar->weekNumber(0) && calendar->weekNumber(0)->isVisible());
    EXPECT_EQ(cutTexts(calendar.get()), QStringList());
}

TEST_P(FontSizes, TheScheduleShowsItsHeadersAndColumnsWhole)
{
    openSchedule();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(cutTexts(schedule), QStringList());
    QHeaderView *header = grid()->horizontalHeader();
    const QFontMetrics headerFont(header->font());
    for (int column = 0; column < HolidayTableModel::ColumnCount; ++column) {
        const QString caption = grid()->model()->headerData(column, Qt::Horizontal).toString();
        if (column == HolidayTableModel::ColDescription) {
            // The window grows as far as the screen lets it: at a larger font than
            // the design's for the descriptions too, at the design's for the header.
            if (schedule->frameGeometry().width() >= schedule->screen()->geometry().width())
                continue;
            // The header is measured in its own font, which need not be that of the grid's cells.
            EXPECT_LE(headerFont.horizontalAdvance(caption), header->sectionSize(column));
            // The size condition turns the loop off for the 8 point case, where just the header is
            // checked; at 12, 16 and 20 the descriptions have to fit as well.
            for (int row = 0; row < rows() && std::get<1>(GetParam()) > 8; ++row)
                EXPECT_LE(QFontMetrics(grid()->font()).horizontalAdvance(cell(row, column)) + 4,
                          grid()->columnWidth(column))
                    << cell(row, column).toStdString();
            continue;
        }
        EXPECT_LE(headerFont.horizontalAdvance(caption), header->sectionSize(column)) << caption.toStdString();
        for (int row = 0; row < rows(); ++row) {
            const QModelIndex index = grid()->model()->index(row, column);
            // Uses the delegate's own hint, so whatever it adds around the text counts too. Four
            // pixels are forgiven: a hint of 64 passes in a column of 60.
            EXPECT_LE(grid()->itemDelegate()->sizeHint(QStyleOptionViewItem(), index).width() - 4,
                      grid()->columnWidth(column))
                << caption.toStdString() << ' ' << cell(row, column).toStdString();
        }
    }
}

// The day numbers, the weekday headings, the message box and the About box keep
// the design's 8.25 points beside a desktop font no larger, and grow with a larger one.
TEST_P(FontSizes, TheDesignsSmallFontsGrowWithALargerDesktopFont)
{
    const double desktop = QFontInfo(QApplication::font()).pointSizeF();
    // Never below 1, so a small desktop font does not shrink the design's: 8 points give 0.97 and
    // so 1, 12 points give about 1.45, 20 points about 2.42.
    const double grown = std::max(1.0, desktop / 8.25);
    openCalendar(QDate(1994, 9, 28));
    ASSERT_FALSE(HasFatalFailure());
    for (QWidget *cell : {static_cast<QWidget *>(calendar->dayBox(10)), static_cast<QWidget *>(calendar->dayName(3))}) {
        const double points = cell->font().pointSizeF();
        // Comparing doubles with == works here because std::max hands back the 1.0 itself when the
        // ratio is smaller. Otherwise the font may be 30 percent off: at a 12 point desktop
        // anything from 8.4 to 15.6 points passes.
        if (grown == 1.0)
            EXPECT_EQ(points, 8.25) << cell->objectName().toStdString();
        else
            EXPECT_NEAR(points / 8.25, grown, 0.3 * grown) << cell->objectName().toStdString();
    }
    lookAtModal(
        QStringLiteral("About"),
        [&](const QString &, QWidget *window) {
            // The cast relies on ShowAbout() opening a Form3DMsgBox. Its panel and button have to
            // match the grown size without the calendar's tolerance: at 12 points they are 12
            // points.
            auto *box = static_cast<Form3DMsgBox *>(window);
            EXPECT_DOUBLE_EQ(box->panel3DBox()->font().pointSizeF(), 8.25 * grown);
            EXPECT_DOUBLE_EQ(box->button(0)->font().pointSizeF(), 8.25 * grown);
        },
        [] { ShowAbout(); });
}

TEST_P(FontSizes, EveryWindowShowsEveryTextWhole)
{
    ASSERT_FALSE(HasFatalFailure());
    // An EXPECT in the look lets the walk go on, so one run reports the cut texts of all the
    // windows it reaches, each under the window's name.
    visitEveryWindow(
        [](const QString &name, QWidget *window) { EXPECT_EQ(cutTexts(window), QStringList()) << name.toStdString(); });
}

// Three languages by four sizes make 12 cases, and with the four tests above 48 runs, named like
// German_12pt. The names must differ from each other, which the pair of language and size ensures.
INSTANTIATE_TEST_SUITE_P(Points, FontSizes,
                         testing::Combine(testing::ValuesIn(WindowLanguages), testing::Values(8, 12, 16, 20)),
                         [](const testing::TestParamInfo<FontCase> &info) {
                             return std::string(std::get<0>(info.param).name) + "_"
                                 + std::to_string(std::get<1>(info.param)) + "pt";
                         });
