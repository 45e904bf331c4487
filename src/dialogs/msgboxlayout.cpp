#include "dialogs/msgboxlayout.h"

#include <algorithm>
#include <cmath>

namespace MsgBoxLayout {
namespace {

int whole(double twips)
{
    return int(std::lround(twips));
}

} // namespace

int TitleMinimumWidth(int widthOfT, int titleLength)
{
    return widthOfT * std::min(titleLength, TitleCharacters);
}

int MessageWidth(int oneLineWidth, int screenWidth)
{
    const double largest = LargestMessageShare * screenWidth;
    return oneLineWidth > largest ? whole(largest) : oneLineWidth;
}

QSize FormSize(int iconWidth, QSize label, int buttonHeight, int minimumWidth)
{
    // The margin counts on both sides, which keeps the label centred. An icon of 480 and a label
    // of 4000 give 2 * 960 + 4000 + 100 = 6020.
    const int margin = iconWidth > 0 ? 2 * iconWidth : NoIconMargin;
    const int width = std::max({2 * margin + label.width() + 100, MinimumFormWidth, minimumWidth});
    const int height = std::max(label.height() + buttonHeight + 2 * Gap + 800, MinimumFormHeight);
    return QSize(width, height);
}

QPoint LabelPosition(QSize inner, QSize label, int buttonHeight)
{
    return QPoint(whole((inner.width() - label.width()) / 2.0),
                  whole((inner.height() - (buttonHeight + 2 * Gap) - label.height()) / 2.0));
}

QPoint IconPosition(const QRect &label, QSize icon, int iconTopLimit)
{
    const int top = whole(label.top() + label.height() / 2.0 - icon.height() / 2.0);
    // The label's left edge is the width of the free margin, so half of it is the icon's centre
    // line.
    const int left = whole(label.left() / 2.0 - icon.width() / 2.0);
    return QPoint(left, std::max(top, iconTopLimit));
}

std::array<QRect, 3> ButtonRects(int count, QSize inner, int buttonHeight, int buttonWidth)
{
    const double w = inner.width();
    const int top = whole(inner.height() - buttonHeight - 1.5 * Gap);
    std::array<QRect, 3> rects;
    if (count <= 1) {
        const int width = w < buttonWidth ? whole(w - 2 * Gap) : buttonWidth;
        rects[0] = QRect(whole((w - width) / 2.0), top, width, buttonHeight);
    } else if (count == 2) {
        const int g = whole(w * 0.1);
        const int width = w < 2 * buttonWidth + 3 * g ? whole(w / 2 - 1.5 * g) : buttonWidth;
        rects[0] = QRect(whole(w / 2 - width - g / 2), top, width, buttonHeight);
        rects[1] = QRect(whole(w / 2 + g / 2), top, width, buttonHeight);
    } else {
        const int g = whole(w * 0.05);
        const int width = w < 3 * buttonWidth + 6 * g ? whole(w / 3 - 2 * g) : buttonWidth;
        const int middle = whole((w - width) / 2);
        rects[0] = QRect(middle - width - g, top, width, buttonHeight);
        rects[1] = QRect(middle, top, width, buttonHeight);
        rects[2] = QRect(middle + width + g, top, width, buttonHeight);
    }
    return rects;
}

QSize ButtonSize(QSize widestCaption, int designHeight)
{
    // 90 twips beside the caption and 45 above and below it, for the bevels.
    return QSize(std::max(ButtonWidth, widestCaption.width() + 2 * 90),
                 std::max(designHeight, widestCaption.height() + 2 * 45));
}

int InnerWidthForButtons(int count, int buttonWidth)
{
    // Two or three buttons share 70% of the width, the rest is their gaps.
    return count <= 1 ? buttonWidth + 2 * Gap : int(std::ceil(count * buttonWidth / 0.7));
}

FrameRect FormFrame(QSize inner, int n)
{
    return {2 * n, 2 * n, inner.width() - 6 * n, inner.height() - 6 * n};
}

FrameRect ControlFrame(const QRect &c, double px, double py, int gap)
{
    // Adds the width to the left edge because QRect::right() would be one less.
    return {whole(c.left() - px - gap), whole(c.top() - py - gap), whole(c.left() + c.width() + px + gap),
            whole(c.top() + c.height() + py + gap)};
}

} // namespace MsgBoxLayout
