#pragma once

#include "platform/CanvasTypes.h"

#include <QImage>
#include <QString>

#include <functional>
#include <vector>

// Pen, brush and font of a canvas, with the meanings of a device context's
// objects: widths and heights in device pixels, a pen of width 0 is one
// pixel wide, a negative font height is the em height, escapement is in
// tenths of a degree counter-clockwise.
namespace platform {

enum class PenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Clear, InsideFrame };
enum class BrushStyle { Solid, Clear, Horizontal, Vertical, FDiagonal, BDiagonal, Cross, DiagCross, Pattern };
enum class PenCap { Round, Square, Flat };
enum class PenJoin { Round, Bevel, Miter };

struct Pen
{
  TColor Color = clBlack;
  int Width = 1;
  PenStyle Style = PenStyle::Solid;
  // A geometric pen keeps its width at every size, with these ends and
  // joins; Dashes (on, off, ... in device pixels) replace the style's.
  bool Geometric = false;
  PenCap Cap = PenCap::Round;
  PenJoin Join = PenJoin::Round;
  std::vector<int> Dashes = {};
  friend bool operator==(const Pen&, const Pen&) = default;
};

struct Brush
{
  TColor Color = clWhite;
  BrushStyle Style = BrushStyle::Solid;
  QImage Pattern = QImage(); // tiled from the device origin (style Pattern)
  friend bool operator==(const Brush&, const Brush&) = default;
};

// Font style bits.
enum FontStyleBits : int { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct FontData
{
  QString Name = QStringLiteral("Arial");
  int Height = -11;       // pixels; negative: em height, positive: cell height
  int PixelsPerInch = 96; // relates Size (points) to Height
  int Style = 0;          // FontStyleBits
  TColor Color = clBlack;
  int Escapement = 0; // tenths of a degree, counter-clockwise
  int Orientation = 0;
  int Charset = 1;
  // Average character width in pixels: the glyphs are stretched or
  // squeezed along the text to it. 0: the face's own proportions.
  int Width = 0;
  friend bool operator==(const FontData&, const FontData&) = default;
};

// A font with a change notification (the scaled canvas keeps its device
// font in step through it). Every setter that changes a value notifies.
class Font
{
public:
  Font() = default;
  Font(const Font& Other) : D(Other.D) {}
  Font& operator=(const Font& Other)
  {
    Assign(Other);
    return *this;
  }

  const QString& Name() const { return D.Name; }
  int Height() const { return D.Height; }
  int PixelsPerInch() const { return D.PixelsPerInch; }
  int Style() const { return D.Style; }
  TColor Color() const { return D.Color; }
  int Escapement() const { return D.Escapement; }
  int Orientation() const { return D.Orientation; }
  int Charset() const { return D.Charset; }
  int Width() const { return D.Width; }
  // Points: -Height * 72 / PixelsPerInch.
  int Size() const;

  void SetName(const QString& V) { Set(D.Name, V); }
  void SetHeight(int V) { Set(D.Height, V); }
  void SetPixelsPerInch(int V) { Set(D.PixelsPerInch, V); }
  void SetStyle(int V) { Set(D.Style, V); }
  void SetColor(TColor V) { Set(D.Color, V); }
  void SetEscapement(int V) { Set(D.Escapement, V); }
  void SetOrientation(int V) { Set(D.Orientation, V); }
  void SetCharset(int V) { Set(D.Charset, V); }
  void SetWidth(int V) { Set(D.Width, V); }
  // Height := -Points * PixelsPerInch / 72.
  void SetSize(int Points);

  const FontData& Data() const { return D; }
  // Copies every value (not the change handler); notifies once if anything changed.
  void Assign(const Font& Other) { SetData(Other.D); }
  void SetData(const FontData& Data);

  std::function<void()> OnChange;

  friend bool operator==(const Font& A, const Font& B) { return A.D == B.D; }

private:
  template <class T>
  void Set(T& Field, const T& V)
  {
    if (Field == V)
      return;
    Field = V;
    Changed();
  }
  void Changed()
  {
    if (OnChange)
      OnChange();
  }
  FontData D;
};

} // namespace platform
