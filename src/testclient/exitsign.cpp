/*
 * Paints a word across the exit picture, first narrowing the bold face and then shrinking it to
 * fit inside a small margin.
 */
#include "testclient/exitsign.h"

#include "platform/screen/svgpicture.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>

QPixmap ExitSign(const QString &word, const QSize &size)
{
    QPixmap sign = SvgPixmap(QStringLiteral(":/pictures/exit.svg"), size);
    const QRect room = sign.rect().adjusted(3, 2, -3, -2);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(room.height() - 2);
    // Narrower first, down to a condensed face, then smaller.
    for (int stretch = QFont::Unstretched; stretch >= QFont::Condensed; stretch -= 12) {
        // Tries 100, 88 and 76 percent; 64 would be below Condensed (75), so 76 stays when none
        // fits.
        font.setStretch(stretch);
        if (QFontMetrics(font).horizontalAdvance(word) <= room.width())
            break;
    }
    // Stops at 6 pixels even if the word is still too wide.
    while (font.pixelSize() > 6 && QFontMetrics(font).horizontalAdvance(word) > room.width())
        font.setPixelSize(font.pixelSize() - 1);
    QPainter painter(&sign);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(sign.rect(), Qt::AlignCenter, word);
    return sign;
}
