/*
 * Draws a symbol figure from glyph contours: Renderer turns Contours into device polygons for the
 * figure's centre, size and angle, and UpdatePolygons caches them until Placement.Changed is set.
 * Reading, loading, assigning and choosing a symbol all set Changed, so the next drawing or hit
 * test renders again. Drawing fills the polygons' region with Fill and then outlines each polygon
 * with the pen. A tracker drag draws the symbol's own outline in XOR style rather than a
 * rectangle.
 */
#include "document/CharSymbol.h"

#include "core/Exception.h"
#include "core/FillData.h"
#include "core/ScaleCanvas.h"
#include "document/DocumentContext.h"
#include "document/EtikettFiler.h"
#include "document/FigureDialogs.h"
#include "platform/Canvas.h"

TCharSymbol::TCharSymbol(TDocumentContext* Child) : TRechteck(Child) { Kind = fkCharSymbol; }

TCharSymbol::~TCharSymbol() = default;

void TCharSymbol::UpdatePolygons(TCustomScaler& Scaler)
{
  Placement.SetX(Scaler.XToDevice(float(CenterX)));
  Placement.SetY(Scaler.YToDevice(float(CenterY)));
  Placement.SetWidth(Scaler.MMToPixels(float(Width)));
  Placement.SetHeight(Scaler.MMToPixels(float(Height)));
  Placement.SetAngle(float(Angle));
  // Only when Placement.Changed is set are the polygons rendered again; otherwise the cached ones
  // serve.
  if (!Placement.Changed)
    return;
  Placement.Changed = false;
  Polygons.Clear();
  Renderer.CenterX = float(Placement.X);
  Renderer.CenterY = float(Placement.Y);
  Renderer.Width = float(Placement.Width);
  Renderer.Height = float(Placement.Height);
  Renderer.Angle = Placement.Angle;
  Renderer.Render(Contours, Polygons, nullptr);
  // Renders counts how often the contours were rendered.
  ++Renders;
}

void TCharSymbol::DrawSymbol(TScaleCanvas& Canvas)
{
  UpdatePolygons(Canvas);
  ApplyPen(Canvas);
  // With no polygons the pen is applied but nothing is drawn.
  if (Polygons.Count() == 0)
    return;
  const platform::Region R = Polygons.CreateRegion();
  Fill->FillRegion(*Canvas.Canvas, R);
  const auto Points = Polygons.ClosedPoints();
  const auto Counts = Polygons.GetCounts();
  size_t First = 0;
  // Counts gives the points of each polygon in turn: counts {5, 4} draw points 0 to 4, then 5 to
  // 8, as separate outlines.
  for (int N : Counts) {
    Canvas.Canvas->Polyline(Points.subspan(First, size_t(N)));
    First += size_t(N);
  }
}

void TCharSymbol::Paint()
{
  TRect B;
  GetBoundsRect(B);
  if (Child() && !RectsMeet(B, Child()->PaintRect()))
    return;
  SelectClipRing();
  DrawSymbol(GetScaler());
}

void TCharSymbol::PaintTo(TScaleCanvas& Canvas)
{
  if (InPrintClipRing(Canvas))
    DrawSymbol(Canvas);
}

void TCharSymbol::PaintClipped(TScaleCanvas& Canvas) { DrawSymbol(Canvas); }

void TCharSymbol::DrawOutline(TScaleCanvas& Canvas)
{
  Canvas.GetPen().Width = 1;
  Canvas.GetPen().Style = platform::PenStyle::Solid;
  UpdatePolygons(Canvas);
  Polygons.DrawOutline(*Canvas.Canvas);
}

bool TCharSymbol::HitTest(const TPoint& P)
{
  UpdatePolygons(GetScaler());
  const bool Filled = Fill->Kind() != fkNone;
  if (Polygons.HitTest(P.X, P.Y, !Filled, 5))
    return true;
  return Filled && Polygons.HitTest(P.X, P.Y, true, 5);
}

void TCharSymbol::TrackerChanged(const TTrackerRect& R)
{
  SetCenterX(R.CenterX);
  SetCenterY(R.CenterY);
  SetWidth(R.Width);
  SetHeight(R.Height);
  SetAngle(R.Angle);
  // DragStartBounds is invalidated so the place where the drag started is repainted.
  InvalidateDeviceRect(DragStartBounds);
  Invalidate();
}

// The drag shows the symbol's own outline.
void TCharSymbol::TrackerDragging(TTrackerRect& R, bool& Handled)
{
  Handled = true;
  SetCenterX(R.CenterX);
  SetCenterY(R.CenterY);
  SetWidth(R.Width);
  SetHeight(R.Height);
  SetAngle(R.Angle);
  Recalc();
  TScaleCanvas& s = GetScaler();
  // NOTXOR drawing lets the same outline drawn twice restore the pixels; copying mode is set back
  // afterwards.
  s.Canvas->SetROP2(platform::R2_NOTXORPEN);
  s.GetPen() = platform::Pen{clBlue, 1, platform::PenStyle::Solid};
  DrawOutline(s);
  s.Canvas->SetROP2(platform::R2_COPYPEN);
}

void TCharSymbol::WriteData(TEtikettFiler& Filer)
{
  TRechteck::WriteData(Filer);
  Contours.SaveToStream(Filer.Stream());
}

void TCharSymbol::ReadData(TEtikettFiler& Filer)
{
  TRechteck::ReadData(Filer);
  Contours.Clear();
  try {
    Contours.LoadFromStream(Filer.Stream());
  } catch (const Exception&) {
    Contours.Clear();
    Filer.Damaged();
  }
  // Forces the next UpdatePolygons to render the new contours.
  Placement.Changed = true;
}

void TCharSymbol::SaveToStream(QIODevice& Stream)
{
  TRechteck::SaveToStream(Stream);
  Contours.SaveToStream(Stream);
}

void TCharSymbol::LoadFromStream(QIODevice& Stream)
{
  TRechteck::LoadFromStream(Stream);
  Contours.Clear();
  Contours.LoadFromStream(Stream);
  Placement.Changed = true;
}

std::unique_ptr<TFigure> TCharSymbol::Clone() const
{
  auto F = std::make_unique<TCharSymbol>(Child());
  F->Assign(*this);
  return F;
}

void TCharSymbol::Assign(const TFigure& Source)
{
  const TCharSymbol& S = CheckClass<TCharSymbol>(Source);
  TRechteck::Assign(Source);
  Contours.Assign(S.Contours);
  Placement.Changed = true;
}

bool TCharSymbol::SelectSymbol()
{
  float Aspect = 1.0f;
  const bool WasEmpty = Contours.GetCount() == 0;
  const bool Ok = FigureDialogs().ExecuteCharSymbolDlg(Contours, Aspect);
  if (Ok)
    Placement.Changed = true;
  // Only a symbol that had no contours is fitted: box 30x30 with aspect 2 gives height 15; aspect
  // 0.5 gives H = 60, so the width becomes 15.
  if (WasEmpty && Aspect > 0) {
    const float H = float(Width / Aspect);
    if (H < Height)
      SetHeight(H);
    else
      SetWidth(Height * Aspect);
  }
  if (Ok)
    Invalidate();
  return Ok;
}
