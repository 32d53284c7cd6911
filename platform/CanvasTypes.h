#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>

// Plain value types of the drawing layer, shaped like the device-context
// types the drawing code was written against: a colour with red in the low
// byte, integer points, and rectangles whose right and bottom edges lie just
// outside the area they describe.

using TColor = uint32_t;

constexpr TColor RGB(int R, int G, int B)
{
  return TColor(uint8_t(R)) | (TColor(uint8_t(G)) << 8) | (TColor(uint8_t(B)) << 16);
}
constexpr int GetRValue(TColor C) { return int(C & 0xFF); }
constexpr int GetGValue(TColor C) { return int((C >> 8) & 0xFF); }
constexpr int GetBValue(TColor C) { return int((C >> 16) & 0xFF); }

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
// "No colour" marker; never drawn.
constexpr TColor clNone = 0x1FFFFFFF;

inline QColor ToQColor(TColor C) { return QColor(GetRValue(C), GetGValue(C), GetBValue(C)); }
inline TColor FromQColor(const QColor& C) { return RGB(C.red(), C.green(), C.blue()); }
inline TColor FromQRgb(unsigned int Rgb) { return RGB((Rgb >> 16) & 0xFF, (Rgb >> 8) & 0xFF, Rgb & 0xFF); }

struct TPoint
{
  int X = 0;
  int Y = 0;
  constexpr TPoint() = default;
  constexpr TPoint(int AX, int AY) : X(AX), Y(AY) {}
  friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
  QPoint ToQPoint() const { return {X, Y}; }
};

struct TSize
{
  int cx = 0;
  int cy = 0;
  friend constexpr bool operator==(const TSize&, const TSize&) = default;
};

// Right and bottom are exclusive: Width = Right - Left.
struct TRect
{
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  constexpr TRect() = default;
  constexpr TRect(int L, int T, int R, int B) : Left(L), Top(T), Right(R), Bottom(B) {}
  constexpr int Width() const { return Right - Left; }
  constexpr int Height() const { return Bottom - Top; }
  constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  friend constexpr bool operator==(const TRect&, const TRect&) = default;
  QRect ToQRect() const { return QRect(Left, Top, Right - Left, Bottom - Top); }
  static TRect FromQRect(const QRect& R)
  {
    return {R.left(), R.top(), R.left() + R.width(), R.top() + R.height()};
  }
};

inline TRect Rect(int L, int T, int R, int B) { return {L, T, R, B}; }
inline TPoint Point(int X, int Y) { return {X, Y}; }
