/*
 * Finds out what a label looks like from its pixels, not from its palette or style. Painted grabs
 * the label twice, as it is and with anti-aliasing off: the second image gives the two colours,
 * the first is weighed against two reference drawings for boldness. HasHolidayColours judges that
 * result. The label's font is changed for the second grab and put back afterwards.
 */
#include "common/paintedcell.h"

#include "platform/widgets3d/vbcolor.h"

#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPainter>

#include <cmath>

namespace {

// The channel differences added up, from 0 for equal colours to 765 for black against white; alpha
// does not count.
int distance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// How much the letters cover: every pixel's distance from the back, summed.
double ink(const QImage &image, QRgb back)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += distance(image.pixel(x, y), back);
    return sum;
}

// The caption drawn plainly in the given weight, to weigh the cell's letters against.
QImage plainDrawing(const QLabel *cell, const PaintedCaption &colours, bool bold)
{
    QImage image(cell->size(), QImage::Format_RGB32);
    image.fill(colours.back);
    QFont font = cell->font();
    font.setBold(bold);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(colours.letters);
    painter.drawText(image.rect(), Qt::AlignCenter, cell->text());
    return image;
}

} // namespace

PaintedCaption Painted(const QLabel *cell)
{
    // The colours drawn without anti-aliasing, so that the letters are one colour;
    // the weight as drawn, where small bold letters differ by their shading.
    auto *drawnCell = const_cast<QLabel *>(cell);
    const QImage smooth = drawnCell->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QFont font = drawnCell->font();
    QFont plain = font;
    plain.setStyleStrategy(QFont::NoAntialias);
    drawnCell->setFont(plain);
    const QImage image = drawnCell->grab().toImage().convertToFormat(QImage::Format_RGB32);
    drawnCell->setFont(font);
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb back = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            back = it.key();
        }
    // The search starts from the back itself, at distance 0, so a label without letters reports
    // the same colour twice.
    QRgb letters = back;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (distance(it.key(), back) > distance(letters, back))
            letters = it.key();
    PaintedCaption painted{QColor(back), QColor(letters), false};
    if (!cell->text().isEmpty()) {
        const double drawn = ink(smooth, back);
        const double regular = ink(plainDrawing(cell, painted, false), back);
        const double bold = ink(plainDrawing(cell, painted, true), back);
        // The nearer weight wins: with 5200 drawn, 4000 regular and 5500 bold the gaps are 1200
        // and 300, so the caption is bold. A tie counts as regular.
        painted.bold = std::abs(drawn - bold) < std::abs(drawn - regular);
    }
    return painted;
}

bool HasHolidayColours(const QLabel *cell)
{
    const PaintedCaption painted = Painted(cell);
    const QColor fore = VbColor::toColor(VbColor::TitleBarText);
    // The back must match exactly, the letters need only be nearer to the title bar's text colour
    // than to the back. A blank cell fails, as its letters equal the back and no distance is below
    // 0.
    return painted.back.rgb() == VbColor::toColor(VbColor::ActiveTitleBar).rgb()
        && distance(painted.letters.rgb(), fore.rgb()) < distance(painted.letters.rgb(), painted.back.rgb());
}
