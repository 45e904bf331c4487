#include "frames.h"

#include "vbcolor.h"

#include <QPainter>
#include <QWidget>

namespace {

void drawFrame(QPainter &p, const FrameLines &frame)
{
    p.save();
    p.setPen(QPen(frame.topLeft, 0));
    p.drawLine(frame.lines[0]);
    p.drawLine(frame.lines[1]);
    p.setPen(QPen(frame.bottomRight, 0));
    p.drawLine(frame.lines[2]);
    p.drawLine(frame.lines[3]);
    p.restore();
}

void drawTagged(QPainter &p, const QWidget *control, const QString &tag)
{
    FrameLines frame;
    if (FrameFor(tag, control->geometry(), &frame))
        drawFrame(p, frame);
}

} // namespace

bool FrameFor(const QString &tag, const QRect &c, FrameLines *out)
{
    QColor first;
    QColor second;
    if (tag == FrameStyle::InsetDkGray) {
        first = VbColor::toColor(VbColor::DarkGrey);
        second = VbColor::toColor(VbColor::White);
    } else if (tag == FrameStyle::RaisedDkGray) {
        first = VbColor::toColor(VbColor::White);
        second = VbColor::toColor(VbColor::DarkGrey);
    } else if (tag == FrameStyle::InsetBlack) {
        first = VbColor::toColor(VbColor::Black);
        second = VbColor::toColor(VbColor::White);
    } else {
        return false;
    }
    const int x1 = c.x() - 1;
    const int y1 = c.y() - 1;
    const int x2 = c.x() + c.width();
    const int y2 = c.y() + c.height();
    out->lines = {QLine(x1, y1, x2, y1), QLine(x1, y1, x1, y2), QLine(x1, y2, x2, y2),
                  QLine(x2, y1, x2, y2)};
    out->topLeft = first;
    out->bottomRight = second;
    return true;
}

QString TagOf(const QWidget *control)
{
    return control->property("Tag").toString();
}

void SetTag(QWidget *control, const QString &tag)
{
    control->setProperty("Tag", tag);
}

void DrawInsetDkGray(QPainter &p, const QWidget *control)
{
    drawTagged(p, control, FrameStyle::InsetDkGray);
}

void DrawRaisedDkGray(QPainter &p, const QWidget *control)
{
    drawTagged(p, control, FrameStyle::RaisedDkGray);
}

void DrawInsetBlack(QPainter &p, const QWidget *control)
{
    drawTagged(p, control, FrameStyle::InsetBlack);
}

void Draw3DBorders(QPainter &p, const QWidget *form)
{
    const auto controls = form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (const QWidget *control : controls) {
        // A hidden control leaves no frame floating around nothing.
        if (!control->isHidden())
            drawTagged(p, control, TagOf(control));
    }
}
