#include "document/Ellipse.h"

#include "autoshapes/AbstractAutoShape.h"
#include "autoshapes/AutoShapeFactory.h"
#include "core/FillData.h"
#include "core/ScaleCanvas.h"
#include "document/DocumentContext.h"
#include "document/EtikettFiler.h"
#include "platform/Canvas.h"

#include <algorithm>

TEllipse::TEllipse(TDocumentContext* Child)
  : TRechteck(Child), Shape(AutoShapeFactory().CreateShape(QStringLiteral("TEllipseShape")))
{
  Kind = fkEllipse;
}

TEllipse::~TEllipse() = default;

void TEllipse::SyncShape(TCustomScaler& Scaler)
{
  Shape->SetCenterX(Scaler.XToDevice(CenterX));
  Shape->SetCenterY(Scaler.YToDevice(CenterY));
  Shape->SetWidth(Scaler.MMToPixelsX(Width));
  Shape->SetHeight(Scaler.MMToPixelsY(Height));
  Shape->SetAngle(float(Angle));
}

void TEllipse::Paint()
{
  TScaleCanvas& s = GetScaler();
  SyncShape(s);
  TRect r;
  Shape->GetRepaintRect(r);
  if (Child() && !RectsMeet(r, Child()->PaintRect()))
    return;
  SelectClipRing();
  ApplyPen(s);
  Shape->Paint(*s.Canvas, *Fill);
  s.GetPen().Width = 1;
}

// On another canvas; the shape goes back to the window's geometry after.
void TEllipse::PaintShape(TScaleCanvas& Canvas)
{
  SyncShape(Canvas);
  ApplyPen(Canvas);
  Shape->Paint(*Canvas.Canvas, *Fill);
  Canvas.GetPen().Width = 1;
  SyncShape(GetScaler());
}

void TEllipse::PaintTo(TScaleCanvas& Canvas)
{
  if (!InPrintClipRing(Canvas))
    return;
  PaintShape(Canvas);
}

void TEllipse::PaintClipped(TScaleCanvas& Canvas) { PaintShape(Canvas); }

// Inside only when filled; near the outline within max(5, half the pen).
bool TEllipse::HitTest(const TPoint& P)
{
  TScaleCanvas& s = GetScaler();
  SyncShape(s);
  const int t = std::max(5, s.MMToPixels(PenWidth) / 2);
  const bool filled = Fill->Kind() != fkNone;
  if (Shape->HitTest(P.X, P.Y, !filled, t))
    return true;
  return filled && Shape->HitTest(P.X, P.Y, true, t);
}

void TEllipse::DrawOutline(TScaleCanvas& Canvas)
{
  SyncShape(Canvas);
  Canvas.GetPen().Width = 1;
  Canvas.GetPen().Style = platform::PenStyle::Solid;
  Shape->DrawOutline(*Canvas.Canvas);
  SyncShape(GetScaler());
}

// The figure follows the drag and shows its elliptic outline in XOR.
void TEllipse::TrackerDragging(TTrackerRect& R, bool& Handled)
{
  Handled = true;
  SetCenterX(R.CenterX);
  SetCenterY(R.CenterY);
  SetWidth(R.Width);
  SetHeight(R.Height);
  SetAngle(R.Angle);
  Recalc();
  TScaleCanvas& s = GetScaler();
  s.Canvas->SetROP2(platform::R2_NOTXORPEN);
  s.GetPen().Width = 1;
  s.GetPen().Color = clBlue;
  DrawOutline(s);
  s.Canvas->SetROP2(platform::R2_COPYPEN);
}

void TEllipse::SaveToFiler(TEtikettFiler& Filer)
{
  Filer.WriteByte(6);
  WriteData(Filer);
}

std::unique_ptr<TFigure> TEllipse::Clone() const
{
  auto f = std::make_unique<TEllipse>(Child());
  f->Assign(*this);
  return f;
}

// The shape is not copied: it keeps its defaults, a full ellipse.
void TEllipse::Assign(const TFigure& Source)
{
  CheckClass<TEllipse>(Source);
  TRechteck::Assign(Source);
}
