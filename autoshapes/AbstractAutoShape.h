#pragma once

#include "autoshapes/HotTrackData.h"
#include "core/DrawingCache.h"
#include "core/FloatKontur.h"
#include "platform/CanvasTypes.h"

#include <QString>

#include <functional>
#include <initializer_list>
#include <span>
#include <vector>

class TFillData;

// A closed outline in device pixels, the first point repeated at the end.
using TPointArray = std::vector<TPoint>;
// Receives the polylines of an outline one by one.
using TOutlineSink = std::function<void(std::span<const TPoint> Polyline)>;
namespace platform {
class Canvas;
}

// Where a shape's repaint rectangle is invalidated (the owner's window).
class TRepaintTarget
{
public:
  virtual ~TRepaintTarget() = default;
  virtual void InvalidateRect(const TRect& R, bool Erase) = 0;
};

// Every shape class names itself; the factory keys on the name and documents
// store it.
#define AUTOSHAPE_CLASS(Name)                                                                                \
public:                                                                                                      \
  static QString StaticClassName() { return QStringLiteral(#Name); }                                         \
  QString ClassName() const override { return StaticClassName(); }

// A parametric outline in device pixels: centre, size, angle (degrees,
// clockwise on the screen) and up to eight adjust handles. The owner feeds
// the geometry before every use; the outline is rebuilt lazily when a value
// really changed. The outline is drawing data of the program's bounded cache
// (TDrawingCache): let go when others need the room, it is rebuilt when
// next used.
class TAbstractAutoShape : public TDrawingCache::TItem
{
public:
  TAbstractAutoShape() = default;
  virtual ~TAbstractAutoShape() = default;
  TAbstractAutoShape(const TAbstractAutoShape&) = delete;
  TAbstractAutoShape& operator=(const TAbstractAutoShape&) = delete;

  static QString StaticClassName() { return QStringLiteral("TAbstractAutoShape"); }
  virtual QString ClassName() const { return StaticClassName(); }

  virtual void GetBounds(TRect& R);
  virtual void GetRepaintRect(TRect& R);
  // Draws the polylines of EnumOutline with the canvas pen.
  virtual void DrawOutline(platform::Canvas& Canvas);
  // The polylines DrawOutline draws, in its order (the base has none).
  // Owners that show the outline elsewhere (drag feedback) take them here.
  virtual void EnumOutline(const TOutlineSink& Sink);
  virtual void Paint(platform::Canvas& Canvas, TFillData& Fill);
  virtual bool HitTest(int X, int Y, bool OutlineOnly, int Tolerance);
  // Index must be a declared handle; other indexes are ignored.
  virtual void SetHandle(int Index, const THotTrackHandle& Handle);
  virtual void Invalidate(TRepaintTarget& Target);

  void SetCenterX(int Value);
  void SetCenterY(int Value);
  void SetWidth(int Value);
  void SetHeight(int Value);
  void SetAngle(float Value);
  // How closely curves are followed, device pixels (see TFloatKontur):
  // the owner sets it for the canvas the shape is drawn on.
  void SetFlatness(float Value);
  void SetHotTrackData(const THotTrackData& Data);

  int CenterX() const { return FCenterX; }
  int CenterY() const { return FCenterY; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  float Angle() const { return FAngle; }
  float Flatness() const { return FFlatness; }
  bool Dirty() const { return FDirty; }

  float GetLeft() const;
  float GetTop() const;
  float GetRight() const;
  float GetBottom() const;

  void DoChange();

  // Static helpers shared by the shapes.
  static float Clamp(float Value, float Min, float Max);
  // Angle raised by whole turns until it is not below AtLeast.
  static float RaiseByTurns(float Angle, float AtLeast);
  static void GetPointsBounds(std::span<const TPoint> Points, TRect& R);
  // The smallest rectangle holding both; an empty one counts for nothing.
  static TRect UnionRect(const TRect& A, const TRect& B);
  static bool HitTestPolyline(std::span<const TPoint> Points, int X, int Y, int Tolerance);
  static void RotatePointAbout(const TPoint& P, int CX, int CY, float Angle, TPoint& Q);
  // Tests a point against the polygon region of Points (even-odd or
  // winding rule), as the region tests of the shapes do.
  static bool PolygonRegionContains(std::span<const TPoint> Points, int X, int Y, bool Winding = false);

  void RotatePoint(const TPoint& P, TPoint& Q) const { RotatePointAbout(P, FCenterX, FCenterY, FAngle, Q); }
  void PointOnEllipse(TPoint& P, float Factor, float Angle) const;

  // A handle's declaration as a shape's table gives it.
  struct THandleDecl
  {
    uint8_t Kind;
    float X, XMin, XMax, Y, YMin, YMax;
  };

  std::function<void(TAbstractAutoShape*)> OnChange;
  THotTrackData HotTrackData;

protected:
  // The heap the outline takes, as the cache counts it.
  virtual qint64 OutlineBytes() const { return 0; }
  // Frees the outline (the cache's call); it is rebuilt when next used.
  virtual void ReleaseOutline() {}
  void LetGo() override
  {
    ReleaseOutline();
    FDirty = true;
  }
  // Tells the cache what the outline takes now.
  void HoldOutline() { Hold(OutlineBytes()); }

  void AddCartesianHandle(float XValue, float XMin, float XMax, float YValue, float YMin, float YMax);
  void AddPolarHandle(float RValue, float RMin, float RMax, float AValue, float AMin, float AMax);
  const THotTrackHandle& HT(int Index) const { return HotTrackData.Handles[Index]; }
  // Handles declared from a table, in its order.
  void AddHandles(std::span<const THandleDecl> Decls);

  template <class T>
  void Store(T& Field, T Value);

  int FWidth = 0;
  int FCenterY = 0;
  int FCenterX = 0;
  int FHeight = 0;
  float FAngle = 0;
  float FFlatness = TFloatKontur::PrintFlatness;
  bool FDirty = false;
};

// A shape with one closed outline. Descendants only declare their handles
// and rebuild Points in RecalcPolygon.
class TAbstractPolygonShape : public TAbstractAutoShape
{
  AUTOSHAPE_CLASS(TAbstractPolygonShape)

  void GetBounds(TRect& R) override;
  void EnumOutline(const TOutlineSink& Sink) override;
  void Paint(platform::Canvas& Canvas, TFillData& Fill) override;
  bool HitTest(int X, int Y, bool OutlineOnly, int Tolerance) override;

  // The outline as drawn, the first point repeated at the end.
  const TPointArray& Points() const { return FPoints; }

  // A point of a direct outline as fractions of the box from its centre:
  // (cx + U*W, cy + V*H).
  struct TRelPoint
  {
    long double U, V;
  };

protected:
  virtual void RecalcPolygon();
  void RecalcWhenDirty()
  {
    if (FDirty) {
      RecalcPolygon();
      HoldOutline();
    } else
      Touch();
  }
  qint64 OutlineBytes() const override { return TDrawingCache::HeapBytes(FPoints); }
  void ReleaseOutline() override { TPointArray().swap(FPoints); }
  // Direct outlines: integer points turned one by one by the angle, the
  // closing point set to the turned first point. Points must hold the
  // closing point's place already.
  void FinishDirect();
  // A direct outline from box fractions; each coordinate is rounded as a
  // whole (cx + U*W), or with RoundOffset the offset is rounded first and
  // the centre added after. The closing point is appended.
  void SetDirectPoints(std::span<const TRelPoint> Rel, bool RoundOffset = false);
  void SetDirectPoints(std::initializer_list<TRelPoint> Rel)
  {
    SetDirectPoints(std::span<const TRelPoint>(Rel.begin(), Rel.size()));
  }

  TPointArray FPoints;
  // The area test uses the winding rule instead of the alternate one.
  bool FWindingRegion = false;
};

// The stand-in for a shape whose name is not registered: the plain box.
class TDefaultShape : public TAbstractPolygonShape
{
  AUTOSHAPE_CLASS(TDefaultShape)

protected:
  void RecalcPolygon() override;
};
