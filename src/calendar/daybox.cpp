#include "daybox.h"

#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QStaticText>

namespace {

struct PreparedText
{
    QFont font;
    QStaticText text;
};

// Every month shows the same few captions; their layout is made once and shared by all cells.
const QStaticText &preparedText(const QString &text, const QFont &font)
{
    static QHash<QString, PreparedText> cache;
    constexpr qsizetype Limit = 256;
    const QString key = font.bold() ? text + QLatin1Char('*') : text;
    auto it = cache.find(key);
    if (it == cache.end() || it->font != font) {
        if (cache.size() >= Limit)
            cache.clear();
        QStaticText prepared(text);
        prepared.setTextFormat(Qt::PlainText);
        prepared.prepare(QTransform(), font);
        it = cache.insert(key, {font, prepared});
    }
    return it->text;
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
    if (frameShape() != QFrame::NoFrame || margin() != 0 || !isEnabled() || wordWrap()
        || alignment() != Qt::AlignCenter || textFormat() != Qt::PlainText) {
        QLabel::paintEvent(event);
        return;
    }
    const QString caption = text();
    if (caption.isEmpty())
        return;
    const QStaticText &prepared = preparedText(caption, font());
    const QSizeF size = prepared.size();
    const QRect r = contentsRect();
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawStaticText(QPointF(r.x() + (r.width() - size.width()) / 2, r.y() + (r.height() - size.height()) / 2),
                           prepared);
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
