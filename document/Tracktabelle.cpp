/*
 * Draws the CD track table figure. With pen and font applied, the fill covers the figure's turned
 * corners, and the track list from the payload is drawn over it at the figure's centre, size and
 * angle. Invalidate widens the repaint area beyond the box. The properties dialog edits the
 * payload in place.
 */
#include "document/Tracktabelle.h"

#include "core/FillData.h"
#include "core/ScaleCanvas.h"
#include "document/DocumentContext.h"
#include "document/FigureDialogs.h"
#include "specials/VXTrackTabelleData.h"

TTracktabelle::TTracktabelle(TDocumentContext* Child) : TPayloadFigure(Child) { Kind = fkTracktabelle; }

TTracktabelle::~TTracktabelle() = default;

void TTracktabelle::DrawTable(TScaleCanvas& Canvas)
{
  ApplyPen(Canvas);
  Canvas.SetFont(Font);
  TPoint pts[5];
  TRect bounds;
  GetCorners(Canvas, pts, bounds);
  Fill->FillPolygon(*Canvas.Canvas, pts);
  Tracks().Draw(Canvas, float(CenterX), float(CenterY), float(Width), float(Height), float(Angle));
  Canvas.GetPen().Width = 1;
}

// Without pen and fill the table would be invisible while editing.
bool TTracktabelle::ShowsScreenGuide() const { return Fill->Kind() == fkNone && PenStyle == psClear; }

void TTracktabelle::Invalidate()
{
  TScaleCanvas& s = GetScaler();
  TRect r;
  GetDeviceRect(s, r);
  s.SetFont(Font);
  // Measured on a capital with an accent and a descender to get a full line height.
  const int textH = s.Canvas->TextExtent(QStringLiteral("Üy")).cy;
  // For example, a 4 pixel pen and a 15 pixel line grow the box by 2*4 + 2 + 15 = 25 pixels on
  // each side.
  InvalidateDeviceRect(GrowRect(r, 2 * s.MMToPixels(PenWidth) + 2 + textH));
}

bool TTracktabelle::EditProperties()
{
  if (!FigureDialogs().ExecuteTrackTabelleDlg(Tracks()))
    return false;
  Invalidate();
  return true;
}
