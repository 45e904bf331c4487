#include "platform/widgets3d/ssoption.h"

#include <QColor>
#include <QPalette>

SSOption::SSOption(QWidget *parent)
    : QRadioButton(parent)
{
    // The kit's groups have fixed light backs: the indicator keeps its white
    // circle and black dot, or a dark palette's dark disc would read as checked.
    QPalette pal = palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Base, Qt::white);
        pal.setColor(group, QPalette::Text, Qt::black);
    }
    setPalette(pal);
}

void SSOption::setFont3D(int style)
{
    m_font3D = style;
    update();
}
