#include "platform/screen/designfont.h"

#include <QFontInfo>
#include <QGuiApplication>

#include <algorithm>

double DesignPointSize(double designPoints)
{
    // A font set in pixels has no point size of its own; what it resolves to does.
    const double desktop = QFontInfo(QGuiApplication::font()).pointSizeF();
    return designPoints * std::max(1.0, desktop / DesignDesktopPoints);
}
