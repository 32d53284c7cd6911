#pragma once

#include "platform/CanvasTypes.h"

#include <QString>

#include <vector>

namespace platform {
class Canvas;
class Font;
} // namespace platform

// Bits of DrawWrappedText's alignment.
enum TWrapTextFlag : int {
  wtLeft = 0x01,
  wtCenter = 0x02,
  wtRight = 0x04,
  wtJustify = 0x08,
  wtTop = 0x10,
  wtVCenter = 0x20,
  wtBottom = 0x40,
  wtMeasureOnly = 0x80, // nothing drawn, the box not grown
};
using TWrapTextFlags = int;

// The box the text covered, in the unrotated frame of the rectangle.
struct TWrapTextBox
{
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  bool AllFits = true;
};

// What the text drawers need of a device: measuring with the current font,
// turning that font, and the text output calls. The canvas adapter below is
// the real one; tests use fakes with fixed character widths.
class TTextDevice
{
public:
  virtual ~TTextDevice() = default;
  // Extent of Text in the current font (width, cell height).
  virtual TSize TextExtent(const QString& Text) = 0;
  // Degrees clockwise on the page; 0 is upright.
  virtual void SetFontAngle(double Angle) = 0;
  virtual void SetTextJustification(int BreakExtra, int BreakCount) = 0;
  virtual void SetBrushClear() = 0;
  virtual void SetTextAlignLeftTop() = 0;
  virtual void TextOut(int X, int Y, const QString& Text) = 0;
  // Dx: one advance per character, or null for the font's own; Clip: clip
  // the output to it, or null.
  virtual void ExtTextOut(int X, int Y, const QString& Text, const int* Dx, const TRect* Clip) = 0;
  // Printer output justifies with explicit advances.
  virtual bool IsPrinter() = 0;
};

// A canvas as a text device. Every canvas measures through the font
// service, so none needs another context for measuring.
class TCanvasTextDevice : public TTextDevice
{
public:
  explicit TCanvasTextDevice(platform::Canvas& Canvas);
  TSize TextExtent(const QString& Text) override;
  void SetFontAngle(double Angle) override;
  void SetTextJustification(int BreakExtra, int BreakCount) override;
  void SetBrushClear() override;
  void SetTextAlignLeftTop() override;
  void TextOut(int X, int Y, const QString& Text) override;
  void ExtTextOut(int X, int Y, const QString& Text, const int* Dx, const TRect* Clip) override;
  bool IsPrinter() override;

private:
  platform::Canvas& FCanvas;
};

// One wrapped line of DrawTextBlock; ParagraphEnd is set for the last line
// of a paragraph (before a line break or the end of the text).
struct TWrappedLine
{
  QString Text;
  bool ParagraphEnd = false;
  friend bool operator==(const TWrappedLine&, const TWrappedLine&) = default;
};

// Lays Text into Rect line by line, turned by Angle degrees (clockwise)
// about the rectangle's centre. Box receives the area covered; the result
// is the height of all lines laid out.
int DrawWrappedText(TTextDevice& Device, const QString& Text, TRect Rect, double Angle, TWrapTextFlags Flags,
                    TWrapTextBox& Box);
int DrawWrappedText(platform::Canvas& Canvas, const QString& Text, TRect Rect, double Angle,
                    TWrapTextFlags Flags, TWrapTextBox& Box);

// Wraps Text to the width of Rect and draws it unrotated, clipped to Rect
// (justified lines excepted). HAlign 0 left, 1 centre, 2 right, 3 justified;
// VAlign 0 top, 1 centre, 2 bottom. Returns the distance from the top of
// Rect to the end of the text.
int DrawTextBlock(TTextDevice& Device, const QString& Text, const TRect& Rect, uint8_t HAlign,
                  uint8_t VAlign);
int DrawTextBlock(platform::Canvas& Canvas, const QString& Text, const TRect& Rect, uint8_t HAlign,
                  uint8_t VAlign);
void WrapTextLines(TTextDevice& Device, int Width, const QString& Text, std::vector<TWrappedLine>& Lines);
int DrawTextLines(TTextDevice& Device, const std::vector<TWrappedLine>& Lines, const TRect& Rect,
                  uint8_t HAlign, uint8_t VAlign);

// Advances of the first Count characters of Text, with Extra pixels spread
// over the Gaps spaces as evenly as an error accumulator allows.
void JustifiedAdvances(TTextDevice& Device, const QString& Text, int Count, std::vector<int>& Dx, int Gaps,
                       int Extra);

// Escapement round(-10 * Angle) (tenths of a degree counter-clockwise).
void SetFontEscapement(platform::Font& Font, double Angle);
inline void AssignRect(const TRect& Src, TRect& Dst) { Dst = Src; }
