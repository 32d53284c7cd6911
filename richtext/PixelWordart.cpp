/*
 * Builds a word-art figure in two cached stages guarded by two flags. Reconvert means the glyph
 * outlines in FContours must be converted again from font, lines, alignment, spacing and
 * direction. Dirty means the device polygons in FPolygons must be rendered again from those
 * contours with the current centre, size, angle and effect transform. Each drawing or query method
 * calls Update first, and each setter raises only the flags its value affects, so moving or
 * rotating re-renders without converting the glyphs again. LetGo frees both caches and raises both
 * flags.
 */
#include "richtext/PixelWordart.h"

#include "core/FillData.h"
#include "core/Localizer.h"
#include "platform/Canvas.h"
#include "richtext/TTFConverter.h"
#include "richtext/WATransforms.h"

#include <QLocale>

// Low surrogates are skipped, so a surrogate pair counts as one letter.
qsizetype WordartLetters(const QStringList& Lines)
{
  qsizetype n = 0;
  for (const QString& L : Lines)
    for (const QChar C : L)
      n += C.isLowSurrogate() ? 0 : 1;
  return n;
}

QString WordartRefusal(const QStringList& Lines)
{
  const qsizetype Letters = WordartLetters(Lines);
  // Both limits are inclusive; an empty string means the text is allowed.
  if (Lines.size() <= MaxWordartLines && Letters <= MaxWordartLetters)
    return QString();
  const QLocale L;
  // The numbers are formatted for the current locale before they go into the message.
  return FormatLangText(QStringLiteral("IDS_WORDARTTOOLONGMADE"),
                        {L.toString(Lines.size()), L.toString(qint64(Letters)), L.toString(MaxWordartLines),
                         L.toString(MaxWordartLetters)});
}

QString WordartTooLongRead()
{
  const QLocale L;
  return FormatLangText(QStringLiteral("IDS_WORDARTTOOLONG"),
                        {L.toString(MaxWordartLines), L.toString(MaxWordartLetters)});
}

TPixelWordart::TPixelWordart() : FTransform(std::make_unique<TWordartTransform>())
{
  FFont.SetName(QStringLiteral("Arial"));
  // A change made through the font's own OnChange marks the text for conversion, just as SetFont
  // does.
  FFont.OnChange = [this] { TextChanged(); };
}

TPixelWordart::~TPixelWordart() = default;

void TPixelWordart::TextChanged()
{
  Reconvert = true;
  Dirty = true;
}

void TPixelWordart::Rebuild()
{
  // Glyphs are converted only when Reconvert is set. The contours are cleared first because
  // Convert fills the list it is given.
  if (Reconvert) {
    TTTFConverter c;
    c.SetFont(FFont);
    c.SetAlignment(FAlignment);
    c.LineSpacing = FLineSpacing;
    c.SetVertical(FVertical);
    FContours.Clear();
    c.Convert(FContours, FLines);
    Reconvert = false;
  }
  // The polygons are always rendered again, from the current geometry and transform.
  FPolygons.Clear();
  FRenderMan.CenterX = float(FCenterX);
  FRenderMan.CenterY = float(FCenterY);
  FRenderMan.Width = float(FWidth);
  FRenderMan.Height = float(FHeight);
  FRenderMan.Angle = FAngle;
  FRenderMan.Render(FContours, FPolygons, FTransform.get());
  FPolygons.GetBounds(FBounds);
  Dirty = false;
  // Reports the heap both caches now take.
  Hold(FContours.HeapBytes() + FPolygons.HeapBytes());
}

void TPixelWordart::LetGo()
{
  FContours.Release();
  FPolygons.Release();
  // Both flags are set, so the next Update rebuilds both stages.
  Reconvert = true;
  Dirty = true;
}

const TPolyPolygonData& TPixelWordart::Polygons()
{
  Update();
  return FPolygons;
}

void TPixelWordart::GetBounds(TRect& R)
{
  Update();
  R = FBounds;
}

void TPixelWordart::DrawOutline(platform::Canvas& Canvas)
{
  Update();
  // Blank text gives no polygons and draws nothing.
  if (FPolygons.Count() == 0)
    return;
  // A clear brush makes Fill draw only the outline.
  Canvas.GetBrush().Style = platform::BrushStyle::Clear;
  FPolygons.Fill(Canvas);
}

void TPixelWordart::Paint(platform::Canvas& Canvas, TFillData& Fill)
{
  Update();
  if (FPolygons.Count() == 0)
    return;
  Fill.FillPolyPolygon(Canvas, FPolygons.ClosedPoints(), FPolygons.GetCounts(), FPolygons.Count(), FBounds);
  // The outline is drawn over the fill.
  DrawOutline(Canvas);
}

bool TPixelWordart::HitTest(int X, int Y, bool OutlineOnly, int Tolerance)
{
  Update();
  return FPolygons.HitTest(X, Y, OutlineOnly, Tolerance);
}

void TPixelWordart::SetHandle(int Index, const THotTrackHandle& Handle)
{
  // Only Dirty is set: a handle reshapes the effect, but the glyph outlines stay valid.
  Dirty = true;
  FTransform->SetHandle(Index, Handle);
}

void TPixelWordart::RenderEnvelope(TPolyPolygonData& Poly)
{
  // A unit square in normalised coordinates, with extra points at 0.4 on the top edge and 0.6 on
  // the bottom. It goes through the same manipulator and transform as the text.
  TKonturList frame;
  TKontur& k = frame.Add();
  k.MoveTo(0, 0);
  k.LineTo(0.4f, 0);
  k.LineTo(1, 0);
  k.LineTo(1, 1);
  k.LineTo(0.6f, 1);
  k.LineTo(0, 1);
  k.LineTo(0, 0);
  FRenderMan.CenterX = float(FCenterX);
  FRenderMan.CenterY = float(FCenterY);
  FRenderMan.Width = float(FWidth);
  FRenderMan.Height = float(FHeight);
  FRenderMan.Angle = FAngle;
  FRenderMan.Render(frame, Poly, FTransform.get());
  // Also stores FEnvelopeBounds; the manipulator fields get the same values Rebuild sets.
  Poly.GetBounds(FEnvelopeBounds);
}

void TPixelWordart::DrawEnvelope(platform::Canvas& Canvas)
{
  TPolyPolygonData poly;
  RenderEnvelope(poly);
  Canvas.GetBrush().Style = platform::BrushStyle::Clear;
  poly.DrawOutline(Canvas);
}

void TPixelWordart::SetAlignment(uint8_t Value)
{
  FAlignment = Value;
  // A single horizontal line looks the same in every alignment once it is
  // normalised.
  if (FLines.size() > 1 || FVertical)
    Reconvert = true;
  Dirty = true;
}

void TPixelWordart::SetCenterX(int Value)
{
  // An equal value changes nothing, so setting it again does not force rendering.
  if (FCenterX != Value) {
    FCenterX = Value;
    Dirty = true;
  }
}

void TPixelWordart::SetCenterY(int Value)
{
  if (FCenterY != Value) {
    FCenterY = Value;
    Dirty = true;
  }
}

void TPixelWordart::SetWidth(int Value)
{
  if (FWidth != Value) {
    FWidth = Value;
    Dirty = true;
  }
}

void TPixelWordart::SetHeight(int Value)
{
  if (FHeight != Value) {
    FHeight = Value;
    Dirty = true;
  }
}

void TPixelWordart::SetAngle(float Value)
{
  if (FAngle != Value) {
    FAngle = Value;
    Dirty = true;
  }
}

void TPixelWordart::SetEffect(const QString& Name)
{
  if (Name == FEffect)
    return;
  FEffect = Name;
  // The new transform replaces the old one, together with any handle data set on it.
  FTransform = WATransformFactory().CreateTransform(Name);
  Dirty = true;
}

void TPixelWordart::SetFont(const platform::Font& Value)
{
  FFont.Assign(Value);
  TextChanged();
}

void TPixelWordart::SetLines(const QStringList& Value)
{
  FLines = Value;
  TextChanged();
}

void TPixelWordart::SetLineSpacing(float Value)
{
  FLineSpacing = Value;
  // Spacing affects only the gaps between lines, so a single line needs no conversion.
  if (FLines.size() > 1)
    Reconvert = true;
  Dirty = true;
}

void TPixelWordart::SetVertical(bool Value)
{
  // Always converts again, even when the value is unchanged.
  FVertical = Value;
  TextChanged();
}

void TPixelWordart::GetHotTrackData(THotTrackData& Data) const { Data = FTransform->HotTrackData; }

void TPixelWordart::SetHotTrackData(const THotTrackData& Data)
{
  FTransform->SetHotTrackData(Data);
  Dirty = true;
}
