#include "calendar/controls/daybox.h"

#include "calendar/formcalendar.h"
#include "support/frames.h"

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
    , m_look(CellLooks::normal())
    , m_back(VbColor::toColor(m_look.back))
    , m_fore(VbColor::toColor(m_look.fore))
    , m_paintedFont(font())
{
    setTextFormat(Qt::PlainText);
    // The paint fills the whole cell itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void DayBox::setLook(const CellLook &look)
{
    if (!look.tag.isEmpty() && look.tag != m_tag)
        SetTag(this, look.tag);
    if (look.back == m_look.back && look.fore == m_look.fore && look.bold == m_look.bold)
        return;
    const QString tag = m_look.tag;
    m_look = look;
    if (look.tag.isEmpty())
        m_look.tag = tag;
    m_back = VbColor::toColor(look.back);
    m_fore = VbColor::toColor(look.fore);
    if (m_paintedFont.bold() != look.bold) {
        m_paintedFont = font();
        m_paintedFont.setBold(look.bold);
    }
    update();
}

void DayBox::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        m_paintedFont = font();
        m_paintedFont.setBold(m_look.bold);
    }
    QLabel::changeEvent(event);
}

// For QLabel's own paint, which draws in the widget's palette and font.
void DayBox::matchWidgetLook()
{
    if (palette().color(QPalette::WindowText) != m_fore) {
        QPalette pal = palette();
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            pal.setColor(group, QPalette::WindowText, m_fore);
        setPalette(pal);
    }
    if (font() != m_paintedFont)
        setFont(m_paintedFont);
}

void DayBox::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_back);
    const QString caption = text();
    if (caption.isEmpty())
        return;
    // The cells are frameless one-line captions: QLabel's style path lays the
    // text out anew on every paint, which a month step pays for 42 times.
    if (frameShape() != QFrame::NoFrame || margin() != 0 || !isEnabled() || wordWrap() || alignment() != Qt::AlignCenter
        || textFormat() != Qt::PlainText) {
        painter.end();
        matchWidgetLook();
        QLabel::paintEvent(event);
        return;
    }
    const PreparedText &prepared = preparedText(caption, m_paintedFont);
    const QRectF r = contentsRect();
    const qreal top = r.y() + (r.height() - prepared.drawn.height()) / 2;
    if (!r.contains(QRectF(QPointF(r.x() + (r.width() - prepared.drawn.width()) / 2, top), prepared.drawn)))
        painter.setClipRect(r, Qt::IntersectClip);
    painter.setPen(m_fore);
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
