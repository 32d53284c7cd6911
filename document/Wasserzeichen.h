#pragma once

#include "platform/Canvas.h"
#include "platform/CanvasTypes.h"

#include <QString>

#include <memory>

#include <array>
#include <optional>
#include <span>

struct TZeichenSchritt;
class TVXMetaFile;

// The artwork of pre-cut label stock for one label: its outline (as a drop
// shadow and as the white face) and the die-cut lines, folds, holes and
// guide frames drawn over the design. The stock is found by an article code
// in the sheet's text; everything is laid out in design units (tenths of a
// millimetre) inside a design box that is stretched onto the label's device
// rectangle, turned and mirrored as the sheet is fed.
class TWasserzeichen
{
public:
  TWasserzeichen();
  ~TWasserzeichen();
  TWasserzeichen(const TWasserzeichen&) = delete;
  TWasserzeichen& operator=(const TWasserzeichen&) = delete;

  static constexpr int MaxPunkte = 201;
  static constexpr int MaxPolygone = 21;

  QString Artikel = QStringLiteral("none");
  int BoxBreite = 1000;
  int BoxHoehe = 1000;
  std::array<TPoint, MaxPunkte> Punkte{};
  std::array<int, MaxPolygone> PolygonPunkte{};
  int PolygonAnzahl = 0;
  int PunktAnzahl = 0;
  TColor Farbe = 0;
  bool OhneStreifen = false;
  bool Abgerundet = false;
  int Radius = 0;
  bool Rueckseite = false;
  bool Gedreht = false;
  uint8_t Quer = 0;
  // Pictures of the stock, loaded by SetArtikel; kept until the next load.
  std::unique_ptr<TVXMetaFile> Metafile;
  std::unique_ptr<TVXMetaFile> Metafile2;

  // Resolves the code from Text and sets box, outline and radius.
  void SetArtikel(const QString& Text);
  // The resolver alone; also sets Farbe and OhneStreifen.
  void FindArtikel(const QString& Text, QString& Code);
  // A rounded rectangle of the label's own size (millimetres).
  void SetCustomSize(float Width, float Height, float Radius);

  // The outline in the caller's pen and brush (drop shadow).
  void DrawUmriss(platform::Canvas& Canvas, const TRect& Rect);
  // The label face with its coloured pieces and marks.
  void FillShape(platform::Canvas& Canvas, const TRect& Rect);
  // The outline and the stock's lines, without filling the face.
  void DrawLines(platform::Canvas& Canvas, const TRect& Rect);
  // The outline as a region in device pixels; nothing without an outline.
  std::optional<platform::Region> GetRegion(const TRect& Rect);

  // The device point of a design point for Rect under the current flags
  // (for tests and callers that place things on the artwork).
  TPoint DevicePoint(const TRect& Rect, int X, int Y);

private:
  // Metafile becomes the resource Name of type "WMF", or an empty picture
  // when there is no such resource.
  void LoadMetafile(const QString& Name);
  void BuildMatrix(const TRect& Rect);
  TPoint TransformPoint(int X, int Y) const;
  int DeviceLength(int V) const;
  void Run(std::span<const TZeichenSchritt> Schritte, bool& EndedEarly);
  void RunFace(std::span<const TZeichenSchritt> Schritte, bool AsOutline, bool& EndedEarly);
  void DrawOutlinePolygons();
  void DrawOutlinePolylines();

  // Primitives in design units.
  void PMoveTo(int X, int Y);
  void PLineTo(int X, int Y);
  void PRect(int X1, int Y1, int X2, int Y2);
  void PCircle(int CX, int CY, int D);
  void PEllipse(int CX, int CY, int W, int H);
  void PRoundRectPath(int X1, int Y1, int X2, int Y2, int R);
  void PFillRoundRect(int X1, int Y1, int X2, int Y2, int R);
  void PBezierTo(std::span<const int> XY);
  void PRoundedCorner(int X1, int Y1, int X2, int Y2, int X3, int Y3, int R);
  void PStarAt(int N, int CX, int CY, int OuterR, int InnerR, int CornerR);
  void PText(int X, int Y, const QString& Text, double Angle);
  void SetBrushColor(TColor C);
  void PMetafile(int X1, int Y1, int X2, int Y2, TVXMetaFile* Picture, double Angle);

  platform::Canvas* FCanvas = nullptr;
  float FM[9]{};
  bool FFillAsOutline = false;
};
