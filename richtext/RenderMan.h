#pragma once

#include "autoshapes/HotTrackData.h"
#include "core/FloatMatrix.h"
#include "core/FloatTypes.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <span>
#include <vector>

class TKonturList;
class TPolyPolygonData;

// WordArt envelopes and the renderer that bends normalised outlines through
// them into device polygons.
//
// An envelope maps a point of the unit square (x to the right, y down) into
// its shape; its handles (at most eight, in the same record the auto shapes
// use) say where its guides run. Documents store only the class name and the
// handle record, so envelopes are made by name through the factory.

// The identity envelope and the base of the catalogue's.
class TWordartTransform
{
public:
  TWordartTransform() = default;
  virtual ~TWordartTransform() = default;
  TWordartTransform(const TWordartTransform&) = delete;
  TWordartTransform& operator=(const TWordartTransform&) = delete;

  static QString StaticClassName() { return QStringLiteral("TWordartTransform"); }
  virtual QString ClassName() const { return StaticClassName(); }

  // Maps a point of the unit square.
  virtual void Transform(float& X, float& Y);
  // Copies the handle in (indexes outside 0 ... 7 are ignored) and marks
  // the guides for rebuilding.
  virtual void SetHandle(int Index, const THotTrackHandle& Handle);
  void SetHotTrackData(const THotTrackData& Data);

  void AddCartesianHandle(float XValue, float XMin, float XMax, float YValue, float YMin, float YMax);
  void AddPolarHandle(float RadiusValue, float RadiusMin, float RadiusMax, float AngleValue, float AngleMin,
                      float AngleMax);

  // Set at creation and by every handle change; envelopes with guide curves
  // rebuild them on the next Transform and clear it.
  bool Dirty = true;
  THotTrackData HotTrackData;
};

struct TWATransformMapping
{
  QString ClassName;
  std::function<std::unique_ptr<TWordartTransform>()> Create;
};

// Envelope classes by name: letter case is ignored, registration order is
// kept, and entry 0 is always the identity.
class TWATransformFactory
{
public:
  TWATransformFactory();

  // A second registration of a name shows "Doppelter WATransform Name
  // registriert: <Name>" and keeps the first.
  void RegisterTransform(const QString& ClassName,
                         std::function<std::unique_ptr<TWordartTransform>()> Create);
  template <class T>
  void RegisterTransform()
  {
    RegisterTransform(T::StaticClassName(), [] { return std::make_unique<T>(); });
  }
  // A new envelope of the named class with its default handles; names
  // nobody registered (and the empty name) give the identity, silently.
  std::unique_ptr<TWordartTransform> CreateTransform(const QString& Name) const;

  int Count() const { return int(FMappings.size()); }
  const TWATransformMapping& Mapping(int Index) const { return FMappings[size_t(Index)]; }

private:
  std::vector<TWATransformMapping> FMappings;
  QStringList FKeys; // upper-cased names, in the same order
};

// The program's factory, made on first use with the catalogue registered.
TWATransformFactory& WATransformFactory();

// Vector helpers of the renderer and the envelopes (Singles).
TFloatPoint MakePoint(float X, float Y);
float FloatPointDistance(const TFloatPoint& A, const TFloatPoint& B);
void LerpPoint(const TFloatPoint& A, const TFloatPoint& B, TFloatPoint& R, float T);
// The point at T of a polyline of n + 1 points whose n segments each take
// 1/n of the parameter, whatever their lengths. T is held within 0 ... 1.
void PolylinePointAt(std::span<const TFloatPoint> Points, TFloatPoint& R, float T);
// Points spread evenly along the polyline's length into Dest; the ends are
// exact. Zero-length segments and tiny steps are safe.
void ResamplePolyline(std::span<const TFloatPoint> Points, std::span<TFloatPoint> Dest);
// Coefficients[i] = C(Count - 1, i) * Points[i].
void BezierCoefficients(int Count, const TFloatPoint* Points, TFloatPoint* Coefficients);
// The point at T of the Bezier curve of degree Count - 1 (Bernstein form,
// powers in double precision). False, and P untouched, for Count outside
// 1 ... 13.
bool BezierPointAt(int Count, const TFloatPoint* Coefficients, TFloatPoint& P, float T);
// Whether P lies within Tolerance of the line through A and B (inclusive);
// near A when A and B coincide.
bool PointNearLine(float Tolerance, const TFloatPoint& A, const TFloatPoint& B, const TFloatPoint& P);

// Maps normalised contours into a device box (centre, size, rotation),
// through an envelope, and flattens every stroke into polygons of whole
// pixels: intervals are halved (the first split of a stroke at 0.4) until
// the mid point lies within 0.7 pixels of the chord, 17 levels at most.
// Points that land on the pixel before them are left out, so what an
// outline costs follows the pixels it is drawn on, however many strokes
// its letters have.
class TRenderMan
{
public:
  // Clears Target and renders every contour into one polygon of it. With
  // an envelope straight lines are subdivided too, so they bend.
  void Render(const TKonturList& Contours, TPolyPolygonData& Target, TWordartTransform* Envelope);
  // The same without an envelope, through M instead of the box.
  void RenderMatrix(const TKonturList& Contours, TPolyPolygonData& Target, const TFloatMatrix& M);
  // Unit square -> box: (u, v) lands at the centre plus the rotated
  // ((u - 0.5) Width, (v - 0.5) Height).
  void BuildMatrix();
  void MapPoint(TFloatPoint& P, float X, float Y) const;

  int Depth = 0;
  TFloatMatrix Matrix{1, 0, 0, 0, 1, 0, 0, 0, 1};
  float CenterX = 0;
  float CenterY = 0;
  float Width = 0;
  float Height = 0;
  float Angle = 0; // degrees, clockwise on the screen

  // Deepest level the last render reached (for tests and measurements).
  int MaxDepthReached = 0;

private:
  void RenderContours();
  void SubdivideLine(const TFloatPoint& P0, const TFloatPoint& P1);
  void SubdivideCurve(const TFloatPoint* Points, int Count);
  template <class F>
  void Subdivide(const F& PointAt);
  template <class F>
  void Step(const F& PointAt, double T0, const TFloatPoint& A, double T1, const TFloatPoint& B);

  const TKonturList* FContours = nullptr;
  TPolyPolygonData* FTarget = nullptr;
  TWordartTransform* FEnvelope = nullptr;
};
