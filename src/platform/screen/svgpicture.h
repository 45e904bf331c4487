#pragma once

class QIcon;
class QPixmap;
class QSize;
class QString;

// Pictures and icons drawn from the program's own SVG sources (usually Qt
// resources), rendered at the size asked for instead of scaled from a bitmap.
[[nodiscard]] QPixmap SvgPixmap(const QString &source, const QSize &size);
// The picture as an icon of any size, drawn when a size is first shown.
[[nodiscard]] QIcon SvgIcon(const QString &source);
