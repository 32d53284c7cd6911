/*
 * Lays rich-text tokens along a circle and draws them there, either as font text or as filled
 * glyph outlines. MeasureTokens must run first: it drops the kinds a circle cannot hold and sets
 * each token's width, height and ascent in mm, along with the CapHeight and TotalWidth that
 * placement depends on. Draw picks the way of drawing: printers always get fonts, and the screen
 * gets fonts until one font drawing has taken longer than SlowDrawing, after which every drawer of
 * the process draws outlines. DrawFonts and DrawOutlines share WalkCircle, which fills the
 * TTextArc and hands each token its place.
 */
#include "richtext/RTFEllipseDrawer.h"

#include "core/FloatMatrix.h"
#include "core/Numerics.h"
#include "core/PolyPolygonData.h"
#include "core/ScaleCanvas.h"
#include "platform/FontService.h"
#include "platform/Services.h"
#include "richtext/KonturList.h"
#include "richtext/RenderMan.h"
#include "richtext/TTFConverter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Shared by every drawer of the process: one slow screen drawing switches
// them all to outlines for the rest of the run.
qint64 GLastScreenDrawTime = 0;

constexpr double Pi = std::numbers::pi;

double Deg(double Rad) { return Rad * 180 / Pi; }
double Rad(double Deg) { return Deg * Pi / 180; }

// One character's place along the circle.
struct TCharPlace
{
  // Start is in radians, like S in WalkCircle, while Angle is in degrees.
  double Start = 0; // angle of the character's start on the baseline
  double Angle = 0; // degrees the character is turned by (clockwise)
  int X = 0;        // device point of the turned cell's top-left corner
  int Y = 0;
  bool Visible = false;
};

// The baseline: inside the letters in normal reading, the circle itself
// when inverted.
double ArcBaselineRadius(bool Inverted, float Radius, float CapHeight)
{
  // For example, with Radius 20 and CapHeight 3, normal reading puts the baseline at 17 and
  // inverted reading puts it at 20.
  return Inverted ? double(Radius) : double(Radius) - CapHeight;
}

// Walks the tokens along the circle, fills the arc record first. Returns
// false when there is nothing to place.
template <class F>
bool WalkCircle(TScaleCanvas& Canvas, const std::vector<TRTFToken>& Tokens, float CapHeight, float TotalWidth,
                bool Inverted, float CenterX, float CenterY, float Radius, float Angle, float Kerning,
                uint8_t Alignment, TTextArc& Arc, const F& Visit)
{
  const double R = ArcBaselineRadius(Inverted, Radius, CapHeight);
  // The text's arc in radians is its length over the baseline radius, scaled by Kerning: a
  // TotalWidth of 34 at R 17 with Kerning 1 gives 2.
  const double Sweep = R > 0 ? TotalWidth / R * Kerning : 0;
  double S = 0;
  if (!Inverted) {
    // Alignment 0 starts the text at Angle−π, 1 centres the sweep on Angle−π/2, and 2 ends it at
    // Angle; any other value starts at 0 whatever Angle is.
    switch (Alignment) {
    case 0: S = Rad(Angle) - Pi; break;
    case 1: S = Rad(Angle) - Pi / 2 - Sweep / 2; break;
    case 2: S = Rad(Angle) - Sweep; break;
    default: S = 0;
    }
    Arc = {Canvas.MMToPixels(float(R)), Canvas.MMToPixels(Radius), S, S + Sweep, Sweep};
  } else {
    // Inverted text walks backwards (S falls), so the signs flip and the arc record runs from
    // S−Sweep to S.
    switch (Alignment) {
    case 0: S = Rad(Angle) + Pi; break;
    case 1: S = Rad(Angle) + Pi / 2 + Sweep / 2; break;
    case 2: S = Rad(Angle) + Sweep; break;
    default: S = 0;
    }
    Arc = {Canvas.MMToPixels(Radius - CapHeight), Canvas.MMToPixels(Radius), S - Sweep, S, Sweep};
  }
  // A bounded loop: the start may lie many turns below 0 for wild angles.
  if (Arc.StartAngle < 0) {
    // For a start of −7, Turns = ceil(7/6.283) = 2, which lifts it to about 5.566. A NaN or huge
    // value leaves the angles as they were.
    const double Turns = std::ceil(-Arc.StartAngle / (2 * Pi));
    if (std::isfinite(Turns) && Turns < 1e6) {
      Arc.StartAngle += Turns * 2 * Pi;
      Arc.EndAngle += Turns * 2 * Pi;
      if (Arc.StartAngle < 0) {
        Arc.StartAngle += 2 * Pi;
        Arc.EndAngle += 2 * Pi;
      }
    }
  }
  // Letters taller than the circle have no baseline to sit on.
  if (R <= 0)
    return false;

  const TRect& Clip = Canvas.ClipBox;
  for (const TRTFToken& T : Tokens) {
    const double W = T.Width;
    // Half is half the angle the token spans on the baseline.
    const double Half = W / 2 / R;
    TCharPlace P;
    P.Start = S;
    // The token is turned to the tangent at the middle of its span.
    P.Angle = Inverted ? Deg(S - Half) - 90 : Deg(S + Half) + 90;
    // Any turn within 0.1° of zero, negative ones included, becomes 0.1°.
    if (std::abs(P.Angle) < 0.1)
      P.Angle = 0.1;
    // The distance from the baseline to the cell's top-left corner is the ascent plus half the
    // sagitta (1−cos Half)·R of the token's chord, taken along P.Angle−90°.
    const double D = T.Ascent + (1 - std::cos(Half)) * R / 2;
    const double Dir = Rad(P.Angle - 90);
    const double PX = R * std::cos(S) + D * std::cos(Dir);
    const double PY = R * std::sin(S) + D * std::sin(Dir);
    P.X = Canvas.XToDevice(float(CenterX + PX));
    P.Y = Canvas.YToDevice(float(CenterY + PY));
    // A token counts as visible when its corner lies within G pixels of the clip box, where G is
    // three quarters of its height plus width.
    const int G = Canvas.MMToPixels(float((T.Height + W) * 0.75));
    P.Visible =
      P.X + G >= Clip.Left && P.X - G <= Clip.Right && P.Y + G >= Clip.Top && P.Y - G <= Clip.Bottom;
    Visit(T, P, R);
    // Steps by the same angle that Half was half of, scaled by Kerning.
    S += Inverted ? -Kerning * W / R : Kerning * W / R;
  }
  return true;
}

int FontPixels(const TRTFToken& T, int Dpi, float Zoom)
{
  // Points times effective dpi over 72: size 12 at 96 dpi and zoom 1.5 gives 12·144/72 = 24
  // pixels.
  return MulDiv(T.Format.Size, Round(Dpi * Zoom), 72);
}

} // namespace

TRTFEllipseDrawer::TRTFEllipseDrawer() { FPerCharacter = true; }

qint64 TRTFEllipseDrawer::LastScreenDrawTime() { return GLastScreenDrawTime; }

void TRTFEllipseDrawer::SetLastScreenDrawTime(qint64 Ms) { GLastScreenDrawTime = Ms; }

void TRTFEllipseDrawer::MeasureTokens(int PixelsPerInch)
{
  auto& Tokens = this->Tokens();
  // Paragraphs run on, alignment changes and fields have no place on a circle.
  std::erase_if(Tokens, [](const TRTFToken& T) { return T.Kind > tkBreak; });
  CapHeight = 0;
  TotalWidth = 0;
  // With no positive resolution the totals stay 0 and the tokens keep the sizes they had.
  if (PixelsPerInch <= 0) {
    HoldParsed();
    return;
  }
  auto& FS = platform::FontService::Instance();
  // Millimetres per pixel, for example about 0.0353 at 720 ppi.
  const double MM = 25.4 / PixelsPerInch;
  for (TRTFToken& T : Tokens) {
    if (T.Format.FontName == QLatin1String("Default") || T.Format.FontName.isEmpty())
      T.Format.FontName = QStringLiteral("Arial");
    platform::FontData F;
    F.Name = T.Format.FontName;
    F.PixelsPerInch = PixelsPerInch;
    // The em height in pixels, rounded to the nearest: size 10 at 720 ppi gives (7200+36)/72 =
    // 100.
    F.Height = -int((int64_t(T.Format.Size) * PixelsPerInch + 36) / 72);
    F.Style = T.Format.Style;
    F.Charset = T.Format.Charset;
    // Slightly turned, as the drawing's fonts are.
    F.Escapement = 10;
    F.Orientation = 10;
    const platform::TextMetric M = FS.Metrics(F);
    T.Width = float(FS.TextWidth(F, T.Text) * MM);
    // External leading goes into both height and ascent, so WalkCircle's offset from the baseline
    // includes it.
    T.Height = float((M.Height + M.ExternalLeading) * MM);
    T.Ascent = float((M.Ascent + M.ExternalLeading) * MM);
    // A character's place is its width alone: no advances to keep.
    T.Advances.clear();
    // The tallest letter top above the baseline (ascent without internal leading) sets how far
    // inside the circle the normal baseline lies.
    CapHeight = std::max(CapHeight, float(T.Ascent - M.InternalLeading * MM));
    TotalWidth += T.Width;
  }
  HoldParsed();
}

void TRTFEllipseDrawer::Draw(TScaleCanvas& Canvas, bool Inverted, float CenterX, float CenterY, float Radius,
                             float Angle, float Kerning, uint8_t Alignment, TTextArc& Arc)
{
  FCutText.clear();
  if (Tokens().empty())
    return;
  // Letters taller than the circle (in normal reading their baseline lies
  // inside them) have nowhere to stand: none is drawn, and what is missing
  // is told as a rich text tells what its box does not hold.
  if (!(ArcBaselineRadius(Inverted, Radius, CapHeight) > 0)) {
    // The text is reported as missing, but drawing goes on so that the arc record is still filled.
    for (const TRTFToken& T : Tokens())
      FCutText += T.Text;
    FCutText = FCutText.simplified();
  }
  // A zero, negative or NaN radius stops here, before the arc record is touched.
  if (!(Radius > 0))
    return;
  // Justified text is placed as centred.
  if (Alignment == 3)
    Alignment = 1;
  Canvas.GetBrush().Style = platform::BrushStyle::Clear;
  // Only the font branch measures its time, so once a screen drawing passes SlowDrawing, outlines
  // stay in use until SetLastScreenDrawTime lowers the value.
  if (Canvas.Canvas->Technology() == platform::DT_RASPRINTER)
    DrawFonts(Canvas, Inverted, CenterX, CenterY, Radius, Angle, Kerning, Alignment, Arc);
  else if (GLastScreenDrawTime <= SlowDrawing) {
    const qint64 T0 = platform::Clock().TickCount();
    DrawFonts(Canvas, Inverted, CenterX, CenterY, Radius, Angle, Kerning, Alignment, Arc);
    GLastScreenDrawTime = platform::Clock().TickCount() - T0;
  } else
    DrawOutlines(Canvas, Inverted, CenterX, CenterY, Radius, Angle, Kerning, Alignment, Arc);
  // The charset is left at 1 after any drawing.
  Canvas.Canvas->GetFont().SetCharset(1);
}

void TRTFEllipseDrawer::DrawFonts(TScaleCanvas& Canvas, bool Inverted, float CenterX, float CenterY,
                                  float Radius, float Angle, float Kerning, uint8_t Alignment, TTextArc& Arc)
{
  platform::Canvas& C = *Canvas.Canvas;
  const bool Printer = C.Technology() == platform::DT_RASPRINTER;
  // The device context, font and pen are saved here because each token below sets its own font and
  // may set a pen.
  const int Saved = C.SaveDC();
  const platform::FontData Before = C.GetFont().Data();
  const platform::Pen PenBefore = C.GetPen();
  int Dpi = C.GetDeviceCaps(platform::LOGPIXELSY);
  // A positive FontPixelsPerInch overrides the device's vertical resolution.
  if (Canvas.FontPixelsPerInch > 0)
    Dpi = Canvas.FontPixelsPerInch;
  WalkCircle(Canvas, Tokens(), CapHeight, TotalWidth, Inverted, CenterX, CenterY, Radius, Angle, Kerning,
             Alignment, Arc, [&](const TRTFToken& T, const TCharPlace& P, double R) {
               if (!P.Visible || T.Text.isEmpty())
                 return;
               const int H = FontPixels(T, Dpi, Canvas.Zoom);
               // On screen, fonts under 6 pixels are drawn as boxes instead; printers always get
               // text.
               if (std::abs(H) >= 6 || Printer) {
                 platform::FontData F;
                 F.Name = T.Format.FontName;
                 F.Height = -H;
                 F.PixelsPerInch = Round(Dpi * Canvas.Zoom);
                 // Escapement is in tenths of a degree: a turn of 45.3° gives −453.
                 F.Escapement = Round(-P.Angle * 10);
                 F.Orientation = F.Escapement;
                 F.Style = T.Format.Style;
                 F.Color = TColor(T.Format.Color);
                 F.Charset = 1;
                 C.GetFont().SetData(F);
                 C.ExtTextOut(P.X, P.Y, 0, nullptr, T.Text);
                 return;
               }
               if (T.Text == QLatin1String(" "))
                 return;
               // Too small to read: a box of the character's place.
               const double Next =
                 Inverted ? P.Start - Kerning * T.Width / R : P.Start + Kerning * T.Width / R;
               auto OnCircle = [&](double A) {
                 return TPoint(Canvas.XToDevice(float(CenterX + R * std::cos(A))),
                               Canvas.YToDevice(float(CenterY + R * std::sin(A))));
               };
               const double Dir = Rad(P.Angle - 90);
               // The box is 0.7 of the ascent deep, measured along the token's upward direction.
               const int OX = Canvas.MMToPixels(float(0.7 * T.Ascent * std::cos(Dir)));
               const int OY = Canvas.MMToPixels(float(0.7 * T.Ascent * std::sin(Dir)));
               const TPoint P0 = OnCircle(P.Start), P1 = OnCircle(Next);
               // The first point is repeated so that the polyline closes.
               const TPoint Box[5] = {P0, P1, TPoint(P1.X + OX, P1.Y + OY), TPoint(P0.X + OX, P0.Y + OY), P0};
               C.GetPen() = platform::Pen{TColor(T.Format.Color), 1, platform::PenStyle::Solid};
               C.Polyline(Box);
             });
  C.GetFont().SetData(Before);
  C.GetPen() = PenBefore;
  C.RestoreDC(Saved);
}

void TRTFEllipseDrawer::DrawOutlines(TScaleCanvas& Canvas, bool Inverted, float CenterX, float CenterY,
                                     float Radius, float Angle, float Kerning, uint8_t Alignment,
                                     TTextArc& Arc)
{
  platform::Canvas& C = *Canvas.Canvas;
  TTTFConverter Converter;
  TKonturList Contours;
  TPolyPolygonData Poly;
  TRenderMan Render;
  const int Dpi = C.GetDeviceCaps(platform::LOGPIXELSY);
  C.GetPen().Style = platform::PenStyle::Clear;
  WalkCircle(Canvas, Tokens(), CapHeight, TotalWidth, Inverted, CenterX, CenterY, Radius, Angle, Kerning,
             Alignment, Arc, [&](const TRTFToken& T, const TCharPlace& P, double) {
               if (!P.Visible)
                 return;
               TFloatMatrix M;
               MatrixIdentity(M);
               // Glyphs are converted at height −1000, so a 24-pixel font scales by 0.024.
               const float K = float(FontPixels(T, Dpi, Canvas.Zoom) / 1000.0);
               MatrixScale(M, K, K);
               // The order of steps matters: scale, shift by the ascent in pixels, turn by
               // P.Angle, then move to P, so the shift turns with the glyph.
               MatrixTranslate(M, 0, float(Canvas.MMToPixels(T.Ascent)));
               MatrixRotate(M, float(P.Angle));
               MatrixTranslate(M, float(P.X), float(P.Y));
               Contours.Clear();
               if (T.Text.isEmpty())
                 return;
               Converter.Font.SetName(T.Format.FontName);
               Converter.Font.SetStyle(T.Format.Style);
               Converter.Font.SetHeight(-1000);
               // Only the first code point of the token's text is converted.
               Converter.ConvertChar(Contours, T.Text.toUcs4().value(0));
               Render.RenderMatrix(Contours, Poly, M);
               // A coloured brush fills (a clear one would leave the letter out).
               C.GetBrush().Color = TColor(T.Format.Color);
               C.GetBrush().Style = platform::BrushStyle::Solid;
               Poly.Fill(C);
             });
  // The pen becomes solid again, while the brush stays solid with the last token's colour.
  C.GetPen().Style = platform::PenStyle::Solid;
}
