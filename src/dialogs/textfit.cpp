#include "dialogs/textfit.h"

#include "platform/widgets3d/sspanel.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>

#include <algorithm>

namespace TextFit {

namespace {

QString withoutMnemonic(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

QList<QWidget *> childControls(const QWidget *parent)
{
    QList<QWidget *> children;
    for (QObject *child : parent->children())
        if (auto *w = qobject_cast<QWidget *>(child); w && !w->isWindow() && !w->isHidden())
            children << w;
    return children;
}

// Moves the siblings of `control` that start beyond the middle of where it was
// on by `delta` (right for horizontal, down otherwise); a label beside a field
// starts above the field's middle and stays, a panel that overlaps the one
// above it by a little moves with it.
void pushSiblings(QWidget *control, const QRect &before, int delta, bool horizontal)
{
    const int middle = horizontal ? before.left() + before.width() / 2 : before.top() + before.height() / 2;
    for (QWidget *sibling : childControls(control->parentWidget())) {
        if (sibling == control)
            continue;
        const int start = horizontal ? sibling->x() : sibling->y();
        if (start >= middle)
            sibling->move(sibling->pos() + (horizontal ? QPoint(delta, 0) : QPoint(0, delta)));
    }
}

// A parent grows to hold its children: a panel like any control, the window at
// the end; grown, it keeps a margin beyond them, so that no text meets its edge.
bool growToHold(QWidget *parent)
{
    QRect held(0, 0, 0, 0);
    for (QWidget *child : childControls(parent))
        held |= child->geometry();
    int wider = held.right() + 1 - parent->width();
    int taller = held.bottom() + 1 - parent->height();
    if (wider <= 0 && taller <= 0)
        return false;
    if (wider > 0)
        wider += Margin;
    if (taller > 0)
        taller += Margin;
    const QSize size(parent->width() + std::max(0, wider), parent->height() + std::max(0, taller));
    if (parent->isWindow()) {
        if (parent->minimumSize() == parent->maximumSize())
            parent->setFixedSize(size);
        else
            parent->resize(size);
        return true;
    }
    const QRect before = parent->geometry();
    parent->resize(size);
    if (wider > 0)
        pushSiblings(parent, before, wider, true);
    if (taller > 0)
        pushSiblings(parent, before, taller, false);
    growToHold(parent->parentWidget());
    return true;
}

// A panel's caption above its controls: controls that reach into it move down.
bool clearCaption(QWidget *control)
{
    const auto *panel = qobject_cast<const SSPanel *>(control);
    const QList<QWidget *> children = panel ? childControls(control) : QList<QWidget *>();
    if (children.isEmpty() || panel->caption().trimmed().isEmpty()
        || !(SSPanel::qtAlignment(panel->alignment()) & Qt::AlignTop))
        return false;
    int top = control->height();
    for (QWidget *child : children)
        top = std::min(top, child->y());
    const int below = QFontMetrics(control->font()).height() + 1 - top;
    if (below <= 0)
        return false;
    for (QWidget *child : children)
        child->move(child->pos() + QPoint(0, below));
    growToHold(control);
    return true;
}

bool growControl(QWidget *control)
{
    const QSize needed = neededSize(control);
    const int wider = needed.width() - control->width();
    const int taller = needed.height() - control->height();
    if (needed.isEmpty() || (wider <= 0 && taller <= 0))
        return false;
    const QRect before = control->geometry();
    const auto *label = qobject_cast<const QLabel *>(control);
    const bool towardsLeft = label && (label->alignment() & Qt::AlignRight) && wider > 0;
    if (wider > 0) {
        if (towardsLeft)
            control->setGeometry(before.adjusted(-wider, 0, 0, 0));
        else
            control->resize(before.width() + wider, before.height());
    }
    if (taller > 0) {
        control->resize(control->width(), before.height() + taller);
        pushSiblings(control, before, taller, false);
    }
    if (wider > 0 && !towardsLeft)
        pushSiblings(control, before, wider, true);
    growToHold(control->parentWidget());
    return true;
}

} // namespace

QSize neededSize(const QWidget *control)
{
    const QFontMetrics metrics(control->font());
    if (const auto *label = qobject_cast<const QLabel *>(control)) {
        if (label->wordWrap() || label->text().isEmpty() || label->textFormat() == Qt::RichText)
            return {};
        return label->sizeHint();
    }
    if (const auto *field = qobject_cast<const QLineEdit *>(control)) {
        // A frameless field keeps a pixel above and below its text, and two beside it.
        const int frame = field->hasFrame() ? 2 * 3 : 2;
        return QSize(metrics.horizontalAdvance(field->text()) + frame + 4, metrics.height() + frame);
    }
    if (qobject_cast<const QRadioButton *>(control))
        return static_cast<const QAbstractButton *>(control)->sizeHint();
    if (const auto *button = qobject_cast<const QAbstractButton *>(control)) {
        if (button->text().isEmpty())
            return {};
        const QSize text = metrics.size(Qt::TextShowMnemonic, withoutMnemonic(button->text()));
        return QSize(text.width() + 2 * 4, text.height() + 2 * 2);
    }
    if (const auto *panel = qobject_cast<const SSPanel *>(control)) {
        if (panel->caption().isEmpty() || panel->caption().contains(QChar(13))
            || panel->caption().contains(QLatin1Char('\n')))
            return {};
        const int width = metrics.horizontalAdvance(panel->caption()) + 2 * (2 + 1);
        // A caption over controls asks for its width; the controls decide the height.
        if (!childControls(panel).isEmpty())
            return QSize(width + Margin, 1);
        return QSize(width, metrics.height() + 2);
    }
    return {};
}

// Controls placed left of or above their panel's edge (a label laid out to the
// left of its field by the design's rule) move in, and the panel grows.
bool keepInside(QWidget *parent)
{
    const QList<QWidget *> children = childControls(parent);
    int left = 0;
    int top = 0;
    for (QWidget *child : children) {
        left = std::min(left, child->x());
        top = std::min(top, child->y());
    }
    if (left == 0 && top == 0)
        return false;
    // Moved in, they keep a margin from the edge.
    const QPoint by(left < 0 ? Margin - left : 0, top < 0 ? Margin - top : 0);
    for (QWidget *child : children)
        child->move(child->pos() + by);
    growToHold(parent);
    return true;
}

void GrowToFit(QWidget *form)
{
    // Depth first, so that a panel is measured once its controls have grown.
    QList<QWidget *> todo{form};
    QList<QWidget *> controls;
    while (!todo.isEmpty()) {
        QWidget *w = todo.takeFirst();
        for (QWidget *child : childControls(w)) {
            controls << child;
            todo << child;
        }
    }
    // A control that spans the whole width of what holds it (a row of buttons
    // across the window) spans it still once the holder has grown.
    QList<QWidget *> spanning;
    for (QWidget *control : controls) {
        if (control->x() == 0 && control->width() == control->parentWidget()->width())
            spanning << control;
    }
    // Growing one control can move others; a few rounds reach every one of them.
    for (int round = 0; round < 4; ++round) {
        bool grew = false;
        for (QWidget *control : controls)
            grew = growControl(control) || grew;
        for (QWidget *control : controls)
            grew = keepInside(control) || grew;
        for (QWidget *control : controls)
            grew = clearCaption(control) || growToHold(control) || grew;
        grew = keepInside(form) || grew;
        if (!grew)
            break;
    }
    for (QWidget *control : spanning)
        control->setGeometry(0, control->y(), control->parentWidget()->width(), control->height());
}

} // namespace TextFit
