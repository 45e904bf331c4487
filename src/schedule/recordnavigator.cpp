/*
 * Draws four arrow buttons around a caption panel and turns each click into a moveRequested signal
 * that carries the button's Move value. The Move values double as indexes into m_buttons, so the
 * name and spoken-text arrays must keep the enum's order. The caption text comes in through
 * setCaption, and resizeEvent places all five children by hand, without a layout.
 */
#include "schedule/recordnavigator.h"

#include "platform/widgets3d/sspanel.h"
#include "platform/widgets3d/vbcolor.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QPainter>
#include <QPolygon>

namespace {

// A flat button that draws a triangle, with a bar for the first and last moves.
class MoveButton : public QAbstractButton
{
public:
    MoveButton(RecordNavigator::Move move, QWidget *parent)
        : QAbstractButton(parent)
        , m_move(move)
    {
        // A click leaves the keyboard focus where it was.
        setFocusPolicy(Qt::NoFocus);
        // Holding Previous or Next down keeps emitting clicked and so steps on; repeating First or
        // Last would only ask for the same place again.
        setAutoRepeat(move == RecordNavigator::Previous || move == RecordNavigator::Next);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QRect r = rect().adjusted(0, 0, -1, -1);
        p.fillRect(rect(), VbColor::toColor(VbColor::LightGrey));
        const QColor light(Qt::white);
        const QColor shade(0x80, 0x80, 0x80);
        // Light on the top and left edges looks raised; swapping the two colours while the button
        // is down makes it look pressed in.
        p.setPen(isDown() ? shade : light);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(isDown() ? light : shade);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());

        // Half the arrow's height: a 28 by 20 button gives s = 5, an arrow from 5 above to 5 below
        // the centre. The floor of 3 keeps it visible on a tiny button.
        const int s = qMax(3, qMin(width(), height()) / 4);
        QPoint c = rect().center();
        if (isDown())
            c += QPoint(1, 1);
        const bool back = m_move == RecordNavigator::First || m_move == RecordNavigator::Previous;
        const bool bar = m_move == RecordNavigator::First || m_move == RecordNavigator::Last;
        // dir points the way the move goes; the bar stands at the end it goes to.
        const int dir = back ? -1 : 1;
        // Shifts the arrow one pixel away from the bar, so that the pair looks centred.
        if (bar)
            c.rx() -= dir;
        QPolygon arrow;
        // With s = 5 the base lies 2 pixels behind c and the tip 3 ahead; the division truncates
        // towards zero, so both directions mirror exactly.
        arrow << QPoint(c.x() - dir * s / 2, c.y() - s) << QPoint(c.x() - dir * s / 2, c.y() + s)
              << QPoint(c.x() + dir * (s / 2 + 1), c.y());
        p.setPen(Qt::NoPen);
        p.setBrush(isEnabled() ? QColor(Qt::black) : shade);
        p.drawPolygon(arrow);
        if (bar) {
            // The bar starts one pixel beyond the tip. QRect grows to the right, so a bar on the
            // left starts one pixel earlier to cover the mirrored two columns.
            const int x = c.x() + dir * (s / 2 + 2);
            p.fillRect(QRect(back ? x - 1 : x, c.y() - s, 2, 2 * s + 1), p.brush());
        }
    }

private:
    RecordNavigator::Move m_move;
};

} // namespace

RecordNavigator::RecordNavigator(QWidget *parent)
    : QWidget(parent)
{
    const std::array<const char *, 4> names{"MoveFirst", "MovePrevious", "MoveNext", "MoveLast"};
    const std::array<const char *, 4> spoken{QT_TR_NOOP("First holiday"), QT_TR_NOOP("Previous holiday"),
                                             QT_TR_NOOP("Next holiday"), QT_TR_NOOP("Last holiday")};
    for (int i = 0; i < 4; ++i) {
        auto *button = new MoveButton(Move(i), this);
        button->setObjectName(QString::fromLatin1(names[i]));
        button->setAccessibleName(tr(spoken[i]));
        connect(button, &QAbstractButton::clicked, this, [this, i] { emit moveRequested(Move(i)); });
        m_buttons[i] = button;
    }
    m_caption = new SSPanel(this);
    m_caption->setObjectName(QStringLiteral("Caption"));
    m_caption->setBevelOuter(SSPanel::Inset);
    m_caption->setAlignment(1);
    m_caption->setBackColor(Qt::white);
    // The current record's caption is read as a label, not skipped as a filler.
    m_caption->setAccessibleRole(QAccessible::StaticText);
}

QString RecordNavigator::caption() const
{
    return m_caption->caption();
}

void RecordNavigator::setCaption(const QString &caption)
{
    if (m_caption->caption() != caption)
        m_caption->setCaption(caption);
}

QSize RecordNavigator::sizeHint() const
{
    return QSize(300, fontMetrics().height() + 8);
}

void RecordNavigator::resizeEvent(QResizeEvent *)
{
    const int h = height();
    // The cap of a sixth holds the four buttons to two thirds of the width: at 300 by 24 each is
    // 28 wide and the caption gets 188; at 120 by 24 each is 20 and the caption 40.
    const int w = qMin(h + 4, width() / 6);
    m_buttons[First]->setGeometry(0, 0, w, h);
    m_buttons[Previous]->setGeometry(w, 0, w, h);
    m_buttons[Last]->setGeometry(width() - w, 0, w, h);
    m_buttons[Next]->setGeometry(width() - 2 * w, 0, w, h);
    m_caption->setGeometry(2 * w, 0, qMax(0, width() - 4 * w), h);
}
