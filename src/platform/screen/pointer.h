#pragma once

// The mouse pointer of the whole program: 0 default arrow, 11 hourglass.
// One application override cursor, set or cleared; never a stack.
namespace MousePointer {

constexpr int Default = 0;
constexpr int Hourglass = 11;

void set(int shape);
[[nodiscard]] int current();

} // namespace MousePointer
