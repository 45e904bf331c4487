#include "platform/widgets3d/text3d.h"

#include <QPainter>
#include <QPalette>

namespace Text3D {

void draw(QPainter &p, const QRect &rect, int flags, const QString &text, int style, const QPalette &palette,
          bool enabled, QPalette::ColorRole faceRole)
{
    const QColor light(Qt::white);
    const QColor shade(0x80, 0x80, 0x80);
    const QColor face = enabled ? palette.color(faceRole) : palette.color(QPalette::Disabled, faceRole);
    p.save();
    const bool raised = style == RaisedLight || style == RaisedHeavy;
    const bool inset = style == InsetLight || style == InsetHeavy;
    const bool heavy = style == RaisedHeavy || style == InsetHeavy;
    if (raised || inset) {
        // A light edge on one side and a shadow on the other make the letters
        // stand out of the face or sink into it.
        p.setPen(raised ? light : shade);
        p.drawText(rect.translated(-1, -1), flags, text);
        if (heavy) {
            p.setPen(raised ? shade : light);
            p.drawText(rect.translated(1, 1), flags, text);
        }
    }
    p.setPen(face);
    p.drawText(rect, flags, text);
    p.restore();
}

} // namespace Text3D
