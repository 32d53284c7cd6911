// The text drawers on a platform canvas.
#include "core/Numerics.h"
#include "core/TextLayout.h"
#include "platform/Canvas.h"

TCanvasTextDevice::TCanvasTextDevice(platform::Canvas& Canvas) : FCanvas(Canvas) {}

TSize TCanvasTextDevice::TextExtent(const QString& Text) { return FCanvas.TextExtent(Text); }

void TCanvasTextDevice::SetFontAngle(double Angle) { SetFontEscapement(FCanvas.GetFont(), Angle); }

void TCanvasTextDevice::SetTextJustification(int BreakExtra, int BreakCount)
{
  FCanvas.SetTextJustification(BreakExtra, BreakCount);
}

void TCanvasTextDevice::SetBrushClear() { FCanvas.GetBrush().Style = platform::BrushStyle::Clear; }

void TCanvasTextDevice::SetTextAlignLeftTop() { FCanvas.SetTextAlign(platform::TA_LEFT | platform::TA_TOP); }

void TCanvasTextDevice::TextOut(int X, int Y, const QString& Text) { FCanvas.TextOut(X, Y, Text); }

void TCanvasTextDevice::ExtTextOut(int X, int Y, const QString& Text, const int* Dx, const TRect* Clip)
{
  FCanvas.ExtTextOut(X, Y, Clip ? platform::ETO_CLIPPED : 0, Clip, Text, Dx);
}

bool TCanvasTextDevice::IsPrinter() { return FCanvas.Technology() == platform::DT_RASPRINTER; }

void SetFontEscapement(platform::Font& Font, double Angle)
{
  Font.SetEscapement(Angle != 0 ? Round(-10.0L * Angle) : 0);
}

int DrawWrappedText(platform::Canvas& Canvas, const QString& Text, TRect Rect, double Angle,
                    TWrapTextFlags Flags, TWrapTextBox& Box)
{
  TCanvasTextDevice d(Canvas);
  return DrawWrappedText(d, Text, Rect, Angle, Flags, Box);
}

int DrawTextBlock(platform::Canvas& Canvas, const QString& Text, const TRect& Rect, uint8_t HAlign,
                  uint8_t VAlign)
{
  TCanvasTextDevice d(Canvas);
  return DrawTextBlock(d, Text, Rect, HAlign, VAlign);
}
