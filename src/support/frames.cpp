/*
 * Paints one-pixel frames on a form's surface around its child controls. FrameFor turns a tag and
 * a rectangle into four lines and two colours, and FrameDrawer puts them on the painter, for one
 * control or for a form's whole child list. SetTag keeps the tag in a dynamic property and, when
 * it changes, has UpdateFrameOf schedule a repaint of the ring those lines occupy.
 */
#include "support/frames.h"

#include "platform/widgets3d/vbcolor.h"

#include <QPainter>
#include <QRegion>
#include <QWidget>

namespace {

// Must cover the same pixels as the lines of FrameFor: a control at (10, 20) sized 30 x 40 gives
// columns 9 to 40 and rows 19 to 60 in both.
QRect ringOf(const QWidget *control)
{
    return control->geometry().adjusted(-1, -1, 1, 1);
}

// Pens change only between colours and the caller's painter state is left as it was;
// each colour's two lines go out in one call, frame after frame as before, so
// frames that touch come out as they always did.
class FrameDrawer
{
public:
    explicit FrameDrawer(QPainter &p)
        : m_painter(p)
        , m_savedPen(p.pen())
    {}
    ~FrameDrawer()
    {
        if (m_changed)
            m_painter.setPen(m_savedPen);
    }

    void draw(const FrameLines &frame)
    {
        use(frame.topLeft);
        m_painter.drawLines(frame.lines.data(), 2);
        use(frame.bottomRight);
        // Drawn second, so the top right and bottom left corner pixels, which both pairs share,
        // end up in the bottomRight colour.
        m_painter.drawLines(frame.lines.data() + 2, 2);
    }

private:
    void use(const QColor &color)
    {
        // Until the first call the painter still has the caller's pen, so m_color says nothing
        // about it and the pen must be set.
        if (m_changed && color == m_color)
            return;
        m_color = color;
        m_changed = true;
        // Width 0 is a cosmetic pen: one pixel wide whatever the painter's scale.
        m_painter.setPen(QPen(color, 0));
    }

    QPainter &m_painter;
    QPen m_savedPen;
    QColor m_color;
    bool m_changed = false;
};

// The caller picks the tag; the control's own "Tag" property and its hidden state are not looked
// at.
void drawTagged(QPainter &p, const QWidget *control, const QString &tag)
{
    FrameLines frame;
    if (FrameFor(tag, control->geometry(), &frame))
        FrameDrawer(p).draw(frame);
}

void drawFrames(QPainter &p, const QWidget *form, const QRegion *area)
{
    FrameDrawer drawer(p);
    FrameLines frame;
    // children() rather than findChildren: no list is built on every paint.
    for (const QObject *child : form->children()) {
        if (!child->isWidgetType())
            continue;
        const auto *control = static_cast<const QWidget *>(child);
        // A hidden control leaves no frame floating around nothing.
        if (control->isHidden() || (area && !area->intersects(ringOf(control))))
            continue;
        // An untagged control yields an empty tag, which FrameFor refuses, so it is skipped here.
        if (FrameFor(TagOf(control), control->geometry(), &frame))
            drawer.draw(frame);
    }
}

} // namespace

// On false, out is left untouched. Tags are compared exactly, case included.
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
    // One pixel past the control, unlike QRect::right(), which is its last column: x 10 and width
    // 30 give 40, not 39.
    const int x2 = c.x() + c.width();
    const int y2 = c.y() + c.height();
    out->lines = {QLine(x1, y1, x2, y1), QLine(x1, y1, x1, y2), QLine(x1, y2, x2, y2), QLine(x2, y1, x2, y2)};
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
    // An unchanged tag costs no repaint; giving an untagged control an empty tag counts as
    // unchanged.
    if (TagOf(control) == tag)
        return;
    control->setProperty("Tag", tag);
    UpdateFrameOf(control);
}

void UpdateFrameOf(QWidget *control)
{
    QWidget *form = control->parentWidget();
    if (!form)
        return;
    // Only the one-pixel ring: the control paints its own inside.
    form->update(QRegion(ringOf(control)).subtracted(QRegion(control->geometry())));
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
    drawFrames(p, form, nullptr);
}

void Draw3DBorders(QPainter &p, const QWidget *form, const QRegion &area)
{
    drawFrames(p, form, &area);
}
