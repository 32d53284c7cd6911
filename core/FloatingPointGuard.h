#pragma once

// All geometry is computed with round-to-nearest (Round relies on it to send
// halves to the even neighbour) and with floating-point exceptions masked;
// divisions that could fail check their divisor instead. Foreign code run
// inside our process (printer drivers behind the print dialogs) may leave
// another mode behind, so the program resets the mode at start and after
// every such call.

// Restores the process's floating-point mode: round-to-nearest, extended
// precision for long double, every exception masked, no pending flags.
void ResetFloatingPoint();

// Whether the floating-point mode is the one ResetFloatingPoint sets.
bool FloatingPointIsReset();

// Resets the floating-point mode when it goes out of scope:
//   { FloatingPointGuard guard; dialog.exec(); }
class FloatingPointGuard
{
public:
  FloatingPointGuard() = default;
  ~FloatingPointGuard() { ResetFloatingPoint(); }
  FloatingPointGuard(const FloatingPointGuard&) = delete;
  FloatingPointGuard& operator=(const FloatingPointGuard&) = delete;
};
