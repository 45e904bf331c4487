#include "platform/screen/virtualkeys.h"

#include <array>
#include <utility>

namespace {

// Keys whose code differs from the Qt key code.
constexpr std::array<std::pair<int, int>, 13> SpecialKeys{{
    {Qt::Key_Return, VirtualKey::Enter},
    {Qt::Key_Enter, VirtualKey::Enter},
    {Qt::Key_Escape, VirtualKey::Escape},
    {Qt::Key_PageUp, VirtualKey::PageUp},
    {Qt::Key_PageDown, VirtualKey::PageDown},
    {Qt::Key_End, VirtualKey::End},
    {Qt::Key_Home, VirtualKey::Home},
    {Qt::Key_Left, VirtualKey::Left},
    {Qt::Key_Up, VirtualKey::Up},
    {Qt::Key_Right, VirtualKey::Right},
    {Qt::Key_Down, VirtualKey::Down},
    {Qt::Key_F1, VirtualKey::F1},
    {Qt::Key_Period, VirtualKey::Period},
}};

} // namespace

int VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // Qt reports letters as capitals already, with or without Shift or Caps Lock.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;
    // The main keyboard's period key; the keypad's decimal key is another key.
    if (qtKey == Qt::Key_Period && (modifiers & Qt::KeypadModifier))
        return VirtualKey::Decimal;
    // With Shift the period key of a US layout reports its shifted sign.
    if (qtKey == Qt::Key_Greater && (modifiers & Qt::ShiftModifier) && !(modifiers & Qt::KeypadModifier))
        return VirtualKey::Period;
    for (const auto &[qt, vk] : SpecialKeys) {
        if (qt == qtKey)
            return vk;
    }
    return VirtualKey::None;
}

int ShiftStateFromQt(Qt::KeyboardModifiers modifiers)
{
    int state = ShiftState::None;
    if (modifiers & Qt::ShiftModifier)
        state |= ShiftState::Shift;
    if (modifiers & Qt::ControlModifier)
        state |= ShiftState::Ctrl;
    if (modifiers & Qt::AltModifier)
        state |= ShiftState::Alt;
    return state;
}
