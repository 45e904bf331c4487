#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>

// The geometry of the 3-D message box, in twips, with no window involved.
namespace MsgBoxLayout {

constexpr int MinimumFormWidth = 5000;
constexpr int MinimumFormHeight = 2000;
constexpr int TitleCharacters = 78;
constexpr int ButtonWidth = 1200;
constexpr int Gap = 75;
constexpr double LargestMessageShare = 0.6;
constexpr int NoIconMargin = 500;

// The width the title needs: "T" widths for at most 78 characters.
[[nodiscard]] int TitleMinimumWidth(int widthOfT, int titleLength);

// A one-line message is wrapped at 0.6 of the screen width.
[[nodiscard]] int MessageWidth(int oneLineWidth, int screenWidth);

// The outer size of the box around a label of the given size. iconWidth is 0 without an icon.
[[nodiscard]] QSize FormSize(int iconWidth, QSize label, int buttonHeight, int minimumWidth);

// The label's top-left: centred across, centred in the space above the buttons.
[[nodiscard]] QPoint LabelPosition(QSize inner, QSize label, int buttonHeight);

// The icon centred on the message's height and in the margin left of it, not above iconTopLimit.
[[nodiscard]] QPoint IconPosition(const QRect &label, QSize icon, int iconTopLimit);

// Rectangles of buttons 0..count-1 along the bottom of a client area, at most
// `buttonWidth` wide (the design's, or what a larger font's captions need).
[[nodiscard]] std::array<QRect, 3> ButtonRects(int count, QSize inner, int buttonHeight, int buttonWidth = ButtonWidth);

// The buttons' size: the design's, or what the widest caption needs (its text's
// size, margins added here); and the least inner width that holds `count` of
// them side by side with ButtonRects' gaps.
[[nodiscard]] QSize ButtonSize(QSize widestCaption, int designHeight);
[[nodiscard]] int InnerWidthForButtons(int count, int buttonWidth);

// A frame given by its corner points: (left, top) and (right, bottom).
struct FrameRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const FrameRect &a, const FrameRect &b)
    {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
};

// 2n inside the top and left edges and 6n inside the right and bottom edges of the client area.
[[nodiscard]] FrameRect FormFrame(QSize inner, int n);
// One pixel and the gap outside the control on every side.
[[nodiscard]] FrameRect ControlFrame(const QRect &control, double pixelX, double pixelY, int gap);

} // namespace MsgBoxLayout
