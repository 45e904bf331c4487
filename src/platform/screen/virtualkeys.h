#pragma once

#include <Qt>

// The classic virtual-key codes and the Shift / Ctrl / Alt mask that the key
// handlers of the program expect, and the one table that turns Qt's key events
// into them. Letter keys give their capital's code whatever the case.
namespace VirtualKey {

enum : int {
    None = 0,
    Enter = 13,
    Escape = 27,
    PageUp = 33,
    PageDown = 34,
    End = 35,
    Home = 36,
    Left = 37,
    Up = 38,
    Right = 39,
    Down = 40,
    A = 65,
    C = 67,
    H = 72,
    R = 82,
    S = 83,
    T = 84,
    Decimal = 110,
    F1 = 112,
    Period = 190,
};

} // namespace VirtualKey

namespace ShiftState {

enum : int { None = 0, Shift = 1, Ctrl = 2, Alt = 4 };

} // namespace ShiftState

// The virtual key of a Qt key event, or VirtualKey::None for a key no handler knows.
[[nodiscard]] int VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers);

// 1 Shift + 2 Ctrl + 4 Alt; the keypad and Meta keys add nothing.
[[nodiscard]] int ShiftStateFromQt(Qt::KeyboardModifiers modifiers);
