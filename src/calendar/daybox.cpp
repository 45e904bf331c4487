#include "calendar/daybox.h"

#include "calendar/formcalendar.h"

#include <QHelpEvent>
#include <QToolTip>

#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

#include <memory>

namespace {

// A caption laid out once, measured as QPainter::drawText measures it: centred
// by the line's advance, clipped to the cell when its drawn width or height does not fit.
struct PreparedText
{
    QFont font;
    std::shared_ptr<QTextLayout> layout;
    qreal advance;
    QSizeF drawn;
};

// Every month shows the same few captions; their layout is made once and shared by all cells.
const PreparedText &preparedText(const QString &text, const QFont &font)
{
    static QHash<QString, PreparedText> cache;
    constexpr qsizetype Limit = 256;
    const QString key = font.bold() ? text + QLatin1Char('*') : text;
    auto it = cache.find(key);
    if (it == cache.end() || it->font != font) {
        if (cache.size() >= Limit)
            cache.clear();
        auto layout = std::make_shared<QTextLayout>(text, font);
        QTextOption option;
        option.setTextDirection(Qt::LeftToRight);
        option.setWrapMode(QTextOption::ManualWrap);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        QTextLine line = layout->createLine();
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0, 0));
        layout->endLayout();
        it = cache.insert(key,
                          {font, layout, line.horizontalAdvance(), QSizeF(line.naturalTextWidth(), line.height())});
    }
    return *it;
}

} // namespace

DayBox::DayBox(int index, QWidget *parent)
    : QLabel(parent)
    , m_index(index)
{
    setTextFormat(Qt::PlainText);
}

void DayBox::paintEvent(QPaintEvent *event)
{
    // The cells are frameless one-line captions: QLabel's style path lays the
    // text out anew on every paint, which a month step pays for 42 times.
    if (frameShape() != QFrame::NoFrame || margin() != 0 || !isEnabled() || wordWrap() || alignment() != Qt::AlignCenter
        || textFormat() != Qt::PlainText) {
        QLabel::paintEvent(event);
        return;
    }
    const QString caption = text();
    if (caption.isEmpty())
        return;
    const PreparedText &prepared = preparedText(caption, font());
    const QRectF r = contentsRect();
    const qreal top = r.y() + (r.height() - prepared.drawn.height()) / 2;
    QPainter painter(this);
    if (!r.contains(QRectF(QPointF(r.x() + (r.width() - prepared.drawn.width()) / 2, top), prepared.drawn)))
        painter.setClipRect(r, Qt::IntersectClip);
    painter.setPen(palette().color(QPalette::WindowText));
    prepared.layout->lineAt(0).draw(&painter, QPointF(r.x() + (r.width() - prepared.advance) / 2, top));
}

bool DayBox::event(QEvent *event)
{
    // Worked out when asked: a month step would otherwise pay for 42 texts.
    if (event->type() == QEvent::ToolTip) {
        auto *calendar = qobject_cast<FormCalendar *>(parentWidget());
        const QString tip = calendar ? calendar->toolTipOfBox(m_index) : QString();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), tip, this);
        return true;
    }
    return QLabel::event(event);
}

void DayBox::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    emit pressed(m_index);
}

void DayBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    emit doubleClicked(m_index);
}
