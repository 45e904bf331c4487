/*
 * Paints a panel with up to two nested bevels and a caption. Setters for the caption and the look
 * store a value and request a repaint, and paintEvent draws from those fields. Colours live in the
 * widget's palette instead, which both the background fill and the caption read. Mouse presses and
 * releases are passed on as signals.
 */
#include "platform/widgets3d/sspanel.h"

#include "platform/widgets3d/text3d.h"
#include "platform/widgets3d/vbcolor.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Draws one-pixel rings from the outside in. The bottom and right lines come last, so their colour
// wins at the two corners they share with the top and left lines.
void drawBevel(QPainter &p, QRect r, SSPanel::Bevel bevel, int width)
{
    if (bevel == SSPanel::None)
        return;
    const QColor light(Qt::white);
    const QColor shade(0x80, 0x80, 0x80);
    const QColor topLeft = bevel == SSPanel::Raised ? light : shade;
    const QColor bottomRight = bevel == SSPanel::Raised ? shade : light;
    for (int i = 0; i < width; ++i) {
        p.setPen(topLeft);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(bottomRight);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        r.adjust(1, 1, -1, -1);
    }
}

QAccessibleInterface *panelFactory(const QString &, QObject *object)
{
    auto *panel = qobject_cast<SSPanel *>(object);
    // Returning null for a panel without a role leaves it to Qt's other accessibility factories.
    if (!panel || panel->accessibleRole() == 0)
        return nullptr;
    // The role is handed over here, so a role set later does not reach an interface already built.
    return new QAccessibleWidget(panel, QAccessible::Role(panel->accessibleRole()));
}

} // namespace

SSPanel::SSPanel(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
}

void SSPanel::setAccessibleRole(int role)
{
    // The static initialiser installs the factory once for all panels, when a role is first set.
    static const bool installed = [] {
        QAccessible::installFactory(panelFactory);
        return true;
    }();
    Q_UNUSED(installed);
    m_accessibleRole = role;
}

void SSPanel::setCaption(const QString &caption)
{
    // Screen readers read the caption, unless the panel was given a name of its own.
    const bool nameFollows = accessibleName().isEmpty() || accessibleName() == m_caption;
    // The comparison above needs the old caption, so it must come before this assignment.
    m_caption = caption.left(CaptionCapacity);
    if (nameFollows)
        setAccessibleName(m_caption);
    update();
}

void SSPanel::setFont3D(int style)
{
    m_font3D = style;
    update();
}

void SSPanel::setAlignment(int alignment)
{
    m_alignment = alignment;
    update();
}

void SSPanel::setBevelOuter(Bevel bevel)
{
    m_bevelOuter = bevel;
    update();
}

void SSPanel::setBevelInner(Bevel bevel)
{
    m_bevelInner = bevel;
    update();
}

void SSPanel::setBevelWidth(int pixels)
{
    m_bevelWidth = pixels;
    update();
}

void SSPanel::setTextMargin(int pixels)
{
    m_textMargin = pixels;
    update();
}

void SSPanel::setBackColor(const QColor &color)
{
    QPalette pal = palette();
    // A text colour set through setForeColor is kept; otherwise setFixedBack also picks black or
    // white text to suit the new back colour.
    if (m_foreColorSet)
        pal.setColor(QPalette::Window, color);
    else
        VbColor::setFixedBack(pal, color, VbColor::FixWindow);
    setPalette(pal);
}

void SSPanel::setForeColor(const QColor &color)
{
    m_foreColorSet = true;
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, color);
    setPalette(pal);
}

int SSPanel::qtAlignment(int alignment)
{
    // For example, 7 is centred horizontally, and 7 % 3 = 1 leaves it in the middle vertically.
    Qt::Alignment h = Qt::AlignLeft;
    if (alignment >= 6)
        h = Qt::AlignHCenter;
    else if (alignment >= 3)
        h = Qt::AlignRight;
    Qt::Alignment v = Qt::AlignVCenter;
    if (alignment % 3 == 0)
        v = Qt::AlignTop;
    else if (alignment % 3 == 2)
        v = Qt::AlignBottom;
    return int(h | v);
}

void SSPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QRect r = rect().adjusted(0, 0, -1, -1);
    drawBevel(p, r, m_bevelOuter, m_bevelWidth);
    if (m_bevelOuter != None)
        r.adjust(m_bevelWidth, m_bevelWidth, -m_bevelWidth, -m_bevelWidth);
    drawBevel(p, r, m_bevelInner, m_bevelWidth);
    if (m_caption.isEmpty())
        return;
    // The text area is measured from the panel's edges, not from the bevels, so wide bevels do not
    // narrow it.
    const QRect textRect = rect().adjusted(m_textMargin, 1, -m_textMargin, -1);
    Text3D::draw(p, textRect, qtAlignment(m_alignment) | Qt::TextWordWrap, m_caption, m_font3D, palette(), isEnabled());
}

void SSPanel::mousePressEvent(QMouseEvent *event)
{
    // The base handler would ignore the event and let it travel on to the parent; without that
    // call it stops here.
    emit pressed(event->button());
}

void SSPanel::mouseReleaseEvent(QMouseEvent *event)
{
    emit released(event->button());
}
