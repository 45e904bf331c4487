/*
 * A push button that leaves its frame and background to the style and paints the caption itself
 * through Text3D.
 */
#include "platform/widgets3d/sscommand.h"

#include "platform/widgets3d/text3d.h"

#include <QStyleOptionButton>
#include <QStylePainter>

SSCommand::SSCommand(QWidget *parent)
    : QPushButton(parent)
{}

void SSCommand::setFont3D(int style)
{
    m_font3D = style;
    update();
}

void SSCommand::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    // Left in place, the text would also be drawn by the style, beneath the 3-D caption.
    option.text.clear();
    p.drawControl(QStyle::CE_PushButton, option);

    QRect textRect = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // The caption moves one pixel right and down while the button is held.
    if (isDown())
        textRect.translate(1, 1);
    int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
    if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this))
        flags |= Qt::TextHideMnemonic;
    Text3D::draw(p, textRect, flags, caption, m_font3D, palette(), isEnabled(), QPalette::ButtonText);
}
