#pragma once

#include <QColor>
#include <QLine>
#include <QRect>
#include <QString>

#include <array>

class QPainter;
class QRegion;
class QWidget;

// One-pixel 3-D frames drawn on a window's surface just outside a control,
// chosen by the control's "Tag" property.
namespace FrameStyle {
inline const QString RaisedDkGray = QStringLiteral("RaisedDkGray");
inline const QString InsetDkGray = QStringLiteral("InsetDkGray");
inline const QString InsetBlack = QStringLiteral("InsetBlack");
} // namespace FrameStyle

struct FrameLines
{
    // Top, left, bottom, right, in drawing order.
    std::array<QLine, 4> lines;
    QColor topLeft;
    QColor bottomRight;
};

// The frame around a control at the given pixel rectangle; nothing for an unknown tag.
[[nodiscard]] bool FrameFor(const QString &tag, const QRect &control, FrameLines *out);

[[nodiscard]] QString TagOf(const QWidget *control);
// A changed tag repaints the frame ring on the control's window.
void SetTag(QWidget *control, const QString &tag);
// Schedules the repaint of the frame ring around the control, e.g. after it is shown or hidden.
void UpdateFrameOf(QWidget *control);

void DrawInsetDkGray(QPainter &painter, const QWidget *control);
void DrawRaisedDkGray(QPainter &painter, const QWidget *control);
void DrawInsetBlack(QPainter &painter, const QWidget *control);

// Frames every shown, tagged control of the window, in the order the controls were made.
void Draw3DBorders(QPainter &painter, const QWidget *form);
// The same, only for the frames that reach into the area being repainted.
void Draw3DBorders(QPainter &painter, const QWidget *form, const QRegion &area);
