#include "core/DrawUtils.h"

#include "core/Numerics.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

TColor PaletteColor(QPalette::ColorRole Role) { return FromQColor(QGuiApplication::palette().color(Role)); }

} // namespace

void DrawBevelFrame(platform::Canvas& Canvas, const TRect& Rect, int Raised)
{
  const TColor light = PaletteColor(QPalette::Light);
  const TColor dark = PaletteColor(QPalette::Dark);
  Canvas.GetPen().Color = Raised > 0 ? light : dark;
  Canvas.MoveTo(Rect.Left, Rect.Bottom - 1);
  Canvas.LineTo(Rect.Left, Rect.Top);
  Canvas.LineTo(Rect.Right - 1, Rect.Top);
  Canvas.GetPen().Color = Raised > 0 ? dark : light;
  Canvas.LineTo(Rect.Right - 1, Rect.Bottom - 1);
  Canvas.LineTo(Rect.Left, Rect.Bottom - 1);
}

void DrawBevelBox(platform::Canvas& Canvas, const TRect& Rect, int Raised)
{
  Canvas.GetBrush().Color = PaletteColor(QPalette::Button);
  Canvas.GetBrush().Style = platform::BrushStyle::Solid;
  Canvas.FillRect(Rect);
  DrawBevelFrame(Canvas, Rect, Raised);
}

float FontTextHeightMM(const platform::Font& Font, const QString& Text)
{
  Q_UNUSED(Text); // every text of a font is one cell high
  constexpr int kPixelsPerInch = 7200;
  platform::FontData f = Font.Data();
  f.Height = -MulDiv(Font.Size(), kPixelsPerInch, 72);
  f.PixelsPerInch = kPixelsPerInch;
  f.Escapement = 0;
  f.Orientation = 0;
  const int height = platform::FontService::Instance().Metrics(f).Height;
  return float(height * 25.4 / kPixelsPerInch);
}
