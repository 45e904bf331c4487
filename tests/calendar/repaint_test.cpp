// Month and highlight steps repaint only what they change; what is on screen
// after each step must still be the whole window drawn afresh.

#include "navigationfixture.h"
#include "support/utilities.h"
#include "calendar/controls/daybox.h"
#include "calendar/month/monthgrid.h"
#include "platform/widgets3d/vbcolor.h"
#include "platform/screen/virtualkeys.h"

#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTest>

namespace {

QImage onScreen(QWidget *w)
{
    return w->screen()->grabWindow(w->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

QImage drawnAfresh(QWidget *w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A plain QLabel in the cell's place, font, colours and text, drawn where the
// cell lies in the window (glyphs are placed to a fraction of a pixel).
QImage asPlainLabel(const DayBox *cell)
{
    QWidget form;
    form.resize(cell->parentWidget()->size());
    auto *twin = new QLabel(&form);
    twin->setGeometry(cell->geometry());
    twin->setAlignment(cell->alignment());
    twin->setFont(cell->paintedFont());
    QPalette palette = twin->palette();
    palette.setColor(QPalette::Window, VbColor::toColor(cell->look().back));
    palette.setColor(QPalette::WindowText, VbColor::toColor(cell->look().fore));
    twin->setPalette(palette);
    twin->setAutoFillBackground(true);
    twin->setEnabled(cell->isEnabled());
    twin->setText(cell->text());
    return form.grab(cell->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
}

QImage asDrawn(const DayBox *cell)
{
    return cell->parentWidget()->grab(cell->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class RepaintTest : public NavigationTest, public ::testing::WithParamInterface<QString>
{};

TEST_P(RepaintTest, ScreenMatchesAFreshDrawingAfterEveryStep)
{
    if (!GetParam().isEmpty())
        ApplyFont(window.get(), GetParam(), 0);
    startAt(QDate(1995, 2, 14));
    const int keys[] = {VirtualKey::PageUp,   VirtualKey::Right,    VirtualKey::Down,   VirtualKey::PageDown,
                        VirtualKey::PageDown, VirtualKey::PageDown, VirtualKey::Left,   VirtualKey::Up,
                        VirtualKey::End,      VirtualKey::Home,     VirtualKey::PageUp, VirtualKey::PageUp};
    for (int key : keys) {
        window->commands()->CommandKey(key, 0);
        QCoreApplication::processEvents();
        ASSERT_EQ(onScreen(window.get()), drawnAfresh(window.get()))
            << "after key " << key << " to " << Globals.CurrentDate->toString(Qt::ISODate).toStdString();
    }
}

TEST_P(RepaintTest, CellsLookExactlyAsPlainLabels)
{
    if (!GetParam().isEmpty())
        ApplyFont(window.get(), GetParam(), 0);
    startAt(QDate(1995, 4, 23));
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(asDrawn(window->dayName(i)), asPlainLabel(window->dayName(i))) << "heading " << i;
    for (int i = 1; i < 42; ++i)
        EXPECT_EQ(asDrawn(window->dayBox(i)), asPlainLabel(window->dayBox(i))) << "cell " << i;
}

// The default font, and one whose headings are wider than their cells.
INSTANTIATE_TEST_SUITE_P(Fonts, RepaintTest, ::testing::Values(QString(), QStringLiteral("DejaVu Serif")));

namespace {

// Counts the paints of the objects it watches.
struct PaintCounter : QObject
{
    QHash<QObject *, int> paints;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints[watched];
        return false;
    }
};

} // namespace

// The cells shown for the first month are painted with the window's first
// paint, not again after it (which would put off the marks read after it).
TEST_F(NavigationTest, TheFirstDisplayPaintsEachDayOnce)
{
    window.reset();
    reset();
    make();
    PaintCounter counter;
    for (int i = 1; i <= MonthGrid::CellCount; ++i)
        window->dayBox(i)->installEventFilter(&counter);
    show();
    QTest::qWait(100);
    QStringList painted;
    for (int day = 1; day <= window->daysInMonth(); ++day) {
        DayBox *cell = window->dayBox(MonthGrid::CellOfDay(day, window->firstBox()));
        painted << QString::number(counter.paints.value(cell));
    }
    EXPECT_EQ(painted.join(QLatin1Char(' ')),
              QStringList(window->daysInMonth(), QStringLiteral("1")).join(QLatin1Char(' ')));
}
