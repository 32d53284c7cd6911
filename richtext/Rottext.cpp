/*
 * Draws a string on a circle letter by letter, and supplies the glyph machinery used when the
 * canvas may not rotate fonts. In that case GetGlyphOutlineNative turns a glyph path from the font
 * service into a buffer of polygon records with 16.16 fixed-point points, turned by a 2x2 matrix.
 * DrawGlyphOutline reads that buffer back, flattens quadratic splines into six points each and
 * fills the result as one poly-polygon. DrawTextOnCircle measures the text once, records the arc's
 * radii and angles in the placement, then places each character either by turning the font's
 * escapement or through DrawRotatedGlyph.
 */
#include "richtext/Rottext.h"

#include "core/Numerics.h"
#include "core/RegIniFile.h"
#include "platform/Canvas.h"
#include "platform/FontService.h"
#include "richtext/GlyphPolygons.h"
#include "richtext/TTFConverter.h"

#include <QRawFont>
#include <QtEndian>

#include <cmath>
#include <vector>

namespace {

// Native glyph buffer layout.
constexpr uint32_t TT_POLYGON_TYPE = 24;
constexpr uint16_t TT_PRIM_LINE = 1;
constexpr uint16_t TT_PRIM_QSPLINE = 2;
constexpr uint16_t TT_PRIM_CSPLINE = 3;
constexpr int PolygonHeaderSize = 16;

// Points collected per glyph before the outline is cut, and the number of
// polygons read at most: the point buffer never grows past
// MaxGlyphPoints + 6 + 2 * MaxGlyphPolygons.
constexpr int MaxGlyphPoints = 1000;
constexpr int MaxGlyphPolygons = 500;

// Non-finite values give 0, and the clamp keeps the conversion to int defined for huge ones.
int TruncInt(double V)
{
  if (!std::isfinite(V))
    return 0;
  return int(std::clamp(std::trunc(V), -1e9, 1e9));
}

// Callers check that enough bytes remain at At before reading.
int32_t ReadInt32(const QByteArray& B, qsizetype At)
{
  return qFromLittleEndian<int32_t>(B.constData() + At);
}
uint16_t ReadWord(const QByteArray& B, qsizetype At)
{
  return qFromLittleEndian<uint16_t>(B.constData() + At);
}

void PutInt32(QByteArray& B, int32_t V)
{
  char C[4];
  qToLittleEndian(V, C);
  B.append(C, 4);
}
void PutWord(QByteArray& B, uint16_t V)
{
  char C[2];
  qToLittleEndian(V, C);
  B.append(C, 2);
}

} // namespace

// 16.16 fixed point: 1.5 becomes 98304.
TFixed FloatToFixed(double X) { return TFixed(Round(X * 65536)); }

// Summed in 64 bits so two large values cannot overflow.
TFixed FixedMidpoint(TFixed A, TFixed B) { return TFixed((int64_t(A) + B) / 2); }

void BezierPointInt(int Degree, const TPoint* Points, TPoint& P, double T)
{
  // Bernstein form in nested steps. Each pass multiplies the running sum by U, so Points[k] ends
  // up weighted by C(Degree, k) T^k U^(Degree - k), and T^Degree times the last point is added at
  // the end. MulDiv builds C, giving 2 for k = 1 when Degree is 2. Points holds Degree + 1
  // entries.
  const double U = 1 - T;
  double AX = U * Points[0].X, AY = U * Points[0].Y;
  int C = 1;
  double TK = 1;
  for (int k = 1; k < Degree; ++k) {
    C = MulDiv(C, Degree - k + 1, k);
    TK *= T;
    AX = U * (C * TK * Points[k].X + AX);
    AY = U * (C * TK * Points[k].Y + AY);
  }
  const double TN = std::pow(T, Degree);
  P.X = int(std::nearbyint(AX + TN * Points[Degree].X));
  P.Y = int(std::nearbyint(AY + TN * Points[Degree].Y));
}

void BezierCurveInt(int Degree, int Segments, const TPoint* Points, TPoint* Out)
{
  // Out receives Segments + 1 points.
  double T = 0;
  for (int i = 0; i <= Segments; ++i) {
    BezierPointInt(Degree, Points, Out[i], T);
    T += 1.0 / Segments;
  }
}

void QuadBezierPoints(const TPoint Points[3], TPoint* Out, int Segments)
{
  BezierCurveInt(2, Segments, Points, Out);
}

int QSplineToPoints(TPoint Points[6], const TFixedPoint Ctrl[3])
{
  // Samples at T = 1/6 ... 6/6 and skips T = 0, because the spline's start is the point collected
  // before it; the result is scaled from 16.16 to whole units.
  for (int i = 1; i <= 6; ++i) {
    const double T = i / 6.0, U = 1 - T;
    const double X = (U * U * Ctrl[0].X + 2 * U * T * Ctrl[1].X + T * T * Ctrl[2].X) / 65536.0;
    const double Y = (U * U * Ctrl[0].Y + 2 * U * T * Ctrl[1].Y + T * T * Ctrl[2].Y) / 65536.0;
    Points[i - 1] = TPoint(int(std::lround(X)), int(std::lround(Y)));
  }
  return 6;
}

bool CanRotateFonts(platform::Canvas& Canvas)
{
  // Only raster printers are asked: a NoRotate value of 1 in the Drucker section turns rotated
  // fonts off.
  if (Canvas.Technology() != platform::DT_RASPRINTER)
    return true;
  return GetRegIniFile().ReadInteger(QStringLiteral("Drucker"), QStringLiteral("NoRotate"), 0) != 1;
}

void SetFontAngle(platform::Font& Font, double Angle)
{
  // Escapement is counted in tenths of a degree, so 12.34 gives 123.
  Font.SetEscapement(Angle == 0 ? 0 : Round(Angle * 10));
}

QByteArray GetGlyphOutlineNative(platform::Canvas& Canvas, char16_t Ch, const int32_t Matrix[4])
{
  platform::FontData F = Canvas.GetFont().Data();
  // The path is fetched unturned; any turn comes only from Matrix, a 2x2 matrix in 16.16.
  F.Escapement = 0;
  F.Orientation = 0;
  auto& FS = platform::FontService::Instance();
  const QRawFont Raw = FS.RawFont(F);
  // An invalid font, a character without a glyph or an empty path each give an empty buffer, which
  // DrawRotatedGlyph draws as nothing.
  if (!Raw.isValid())
    return {};
  const quint32 Glyph = FS.Glyph(F, Ch);
  if (Glyph == 0)
    return {};
  const QPainterPath Path = FS.GlyphPath(F, Glyph);
  if (Path.isEmpty())
    return {};
  const double M11 = Matrix[0] / 65536.0, M12 = Matrix[1] / 65536.0, M21 = Matrix[2] / 65536.0,
               M22 = Matrix[3] / 65536.0;
  // Path points are y down; the buffer's are y up, through the matrix.
  auto Put = [&](QByteArray& B, const QPointF& P) {
    const double X = P.x(), Y = -P.y();
    PutInt32(B, FloatToFixed(M11 * X + M21 * Y));
    PutInt32(B, FloatToFixed(M12 * X + M22 * Y));
  };
  QByteArray Out;
  for (const TGlyphPolygon& Poly : GlyphPolygons(Path)) {
    QByteArray B;
    PutInt32(B, 0); // size, set below
    PutInt32(B, int32_t(TT_POLYGON_TYPE));
    Put(B, Poly.Start);
    for (const TGlyphRecord& R : Poly.Records) {
      // A count must fit the 16-bit word written next; empty records are dropped.
      if (R.Points.empty() || R.Points.size() > 0xFFFF)
        continue;
      PutWord(B, R.Type == TGlyphRecord::Line      ? TT_PRIM_LINE
                 : R.Type == TGlyphRecord::QSpline ? TT_PRIM_QSPLINE
                                                   : TT_PRIM_CSPLINE);
      PutWord(B, uint16_t(R.Points.size()));
      for (const QPointF& P : R.Points)
        Put(B, P);
    }
    // Patches the placeholder with the polygon's full byte size, header included; the reader uses
    // it to find the next polygon.
    qToLittleEndian(int32_t(B.size()), B.data());
    Out += B;
  }
  return Out;
}

void DrawGlyphOutline(platform::Canvas& Canvas, const QByteArray& Buffer, TPoint Origin)
{
  std::vector<TPoint> Points;
  std::vector<int> Counts;
  Points.reserve(MaxGlyphPoints + 6 + 2 * MaxGlyphPolygons);
  const qsizetype Size = Buffer.size();
  qsizetype At = 0;
  // Reading stops at the first header with a wrong type, a size too small for a header or a size
  // running past the buffer, so no read leaves the buffer.
  while (At + PolygonHeaderSize <= Size && int(Counts.size()) < MaxGlyphPolygons) {
    const int32_t PolySize = ReadInt32(Buffer, At);
    if (uint32_t(ReadInt32(Buffer, At + 4)) != TT_POLYGON_TYPE || PolySize < PolygonHeaderSize ||
        PolySize > Size - At)
      break;
    const qsizetype End = At + PolySize;
    const TFixedPoint Start{ReadInt32(Buffer, At + 8), ReadInt32(Buffer, At + 12)};
    const size_t First = Points.size();
    TFixedPoint Last = Start;
    qsizetype R = At + PolygonHeaderSize;
    while (R + 4 <= End) {
      const uint16_t Type = ReadWord(Buffer, R);
      const int N = ReadWord(Buffer, R + 2);
      // Each point takes 8 bytes; a record running past its polygon's end ends that polygon.
      const qsizetype RecEnd = R + 4 + 8 * qsizetype(N);
      if (RecEnd > End)
        break;
      auto PointAt = [&](int j) {
        return TFixedPoint{ReadInt32(Buffer, R + 4 + 8 * j), ReadInt32(Buffer, R + 8 + 8 * j)};
      };
      if (Type == TT_PRIM_LINE) {
        for (int j = 0; j < N && int(Points.size()) <= MaxGlyphPoints; ++j) {
          const TFixedPoint P = PointAt(j);
          Points.emplace_back(FixedToIntRound(P.X), FixedToIntRound(P.Y));
        }
      } else if (Type == TT_PRIM_QSPLINE) {
        TFixedPoint S = Last;
        // A run of control points implies on-curve points halfway between neighbours, and the
        // run's last point is the true end. With N = 3 (C0, C1, E), the first curve runs from Last
        // over C0 to the midpoint of C0 and C1, and the second runs over C1 to E.
        for (int j = 0; j < N;) {
          const TFixedPoint C = PointAt(j);
          TFixedPoint E;
          if (j + 1 == N - 1) {
            E = PointAt(j + 1);
            j += 2;
          } else if (j + 1 < N) {
            const TFixedPoint D = PointAt(j + 1);
            E = {FixedMidpoint(C.X, D.X), FixedMidpoint(C.Y, D.Y)};
            j += 1;
          } else {
            // A run ending on a control point has no end: nothing to draw.
            break;
          }
          // Past the point limit the run is still walked so S stays correct, but nothing more is
          // added.
          if (int(Points.size()) <= MaxGlyphPoints) {
            const TFixedPoint Ctrl[3] = {S, C, E};
            TPoint Six[6];
            QSplineToPoints(Six, Ctrl);
            Points.insert(Points.end(), Six, Six + 6);
          }
          S = E;
        }
      }
      // The record's last point is where the next record's spline starts.
      if (N > 0)
        Last = PointAt(N - 1);
      R = RecEnd;
      if (int(Points.size()) > MaxGlyphPoints)
        break;
    }
    // Closed on its start point, then on its first collected point.
    Points.emplace_back(int(Start.X >> 16), int(Start.Y >> 16));
    Points.push_back(Points[First]);
    Counts.push_back(int(Points.size() - First));
    At = End;
  }
  if (Counts.empty())
    return;
  // The buffer is y up, so y is subtracted from the origin's device row.
  for (TPoint& P : Points)
    P = TPoint(Origin.X + P.X, Origin.Y - P.Y);
  Canvas.PolyPolygon(Points, Counts);
}

void DrawRotatedGlyph(platform::Canvas& Canvas, char16_t Ch, int X, int Y, double Angle)
{
  // Turns by Angle radians in 16.16, stored in the order M11, M12, M21, M22 that
  // GetGlyphOutlineNative reads.
  const int32_t Matrix[4] = {FloatToFixed(std::cos(Angle)), FloatToFixed(std::sin(Angle)),
                             FloatToFixed(-std::sin(Angle)), FloatToFixed(std::cos(Angle))};
  const QByteArray Buffer = GetGlyphOutlineNative(Canvas, Ch, Matrix);
  if (Buffer.isEmpty())
    return;
  // The outline's origin goes to (X, Y).
  DrawGlyphOutline(Canvas, Buffer, TPoint(X, Y));
}

void DrawTextOnCircle(platform::Canvas& Canvas, const TRect& Rect, uint8_t Style, double Angle,
                      const QString& Text, double Kerning, TArcTextPlacement& Placement)
{
  // Both ends of the text take part in its length.
  if (Text.isEmpty())
    return;
  const bool Rotate = CanRotateFonts(Canvas);
  // The circle's radius is half the rectangle's width, and its centre sits A in from the left and
  // top edges.
  const int A = (Rect.Right - Rect.Left) / 2;
  if (A == 0)
    return;
  const platform::TextMetric M = Canvas.GetTextMetrics();
  int Q = A;
  // Styles 0 and 1 pull the text radius in by the ascent or by the full height; any other style
  // keeps Q = A and draws no character below.
  if (Style == 0) {
    Q = A - M.Ascent - 1;
    Canvas.SetTextAlign(platform::TA_BOTTOM);
  } else if (Style == 1) {
    Q = A - M.Height;
    Canvas.SetTextAlign(platform::TA_LEFT | platform::TA_TOP);
  }
  Placement.Radius = A;
  Placement.TextRadius = Q;
  // The placement keeps the radius worked out for rotated fonts; outlines, anchored at their
  // baseline, get their own.
  if (!Rotate) {
    // Outlines hang from their baseline.
    if (Style == 0)
      Q = A + M.Descent - M.Ascent;
    else if (Style == 1)
      Q = A - M.Descent;
  }
  const int CX = Rect.Left + A, CY = Rect.Top + A;
  const int Whole = Canvas.TextWidth(Text);
  const int LastW = Canvas.TextWidth(Text.right(1));
  // Every character but the last advances by its width times Kerning: a width of 100 with a last
  // character of 10 and Kerning 1.2 gives 90 * 1.2 + 10 = 118.
  const double L = (Whole - LastW) * Kerning + LastW;
  Placement.Span = L / A;
  const double W1 = Canvas.TextWidth(Text.left(1));
  double S = 0;
  if (Style == 0) {
    // The arc is centred on Angle: style 0 starts half the span before it, style 1 half the span
    // after it, and each end angle lies the whole span from its start.
    S = DegreesToRadians(Angle - 90) - L / A / 2;
    Placement.StartAngle = S + W1 / A / 2;
    Placement.EndAngle = S + L / A;
  } else if (Style == 1) {
    S = DegreesToRadians(Angle + 90) + L / A / 2;
    Placement.StartAngle = S;
    Placement.EndAngle = S - L / A;
  }
  // D, half an average character width, shifts each anchor along the tangent of the circle.
  const double D = M.AveCharWidth / 2.0;
  const TColor Colour = Canvas.GetFont().Color();
  for (qsizetype i = 0; i < Text.size(); ++i) {
    // O is the kerned distance from the first character to this one.
    const double O = i == 0 ? 0 : Canvas.TextWidth(Text.left(i)) * Kerning;
    const QString Ch(Text[i]);
    int X = 0, Y = 0;
    double FontAngle = 0, GlyphAngle = 0;
    if (Style == 0) {
      const double E = -O / A - S - W1 / A / 2;
      X = CX + TruncInt(std::cos(E + ArcQuarterTurn) * D + std::cos(E) * Q);
      Y = CY - TruncInt(std::sin(E + ArcQuarterTurn) * D + std::sin(E) * Q);
      FontAngle = RadiansToDegrees(E - D / A / 2) - 90;
      GlyphAngle = E - D / A / 2 - ArcQuarterTurn;
    } else if (Style == 1) {
      const double E = W1 / A / 2 + S - O / A;
      X = CX + TruncInt(std::cos(-E) * Q + std::cos(ArcQuarterTurn - E) * D);
      Y = CY - TruncInt(std::sin(-E) * Q + std::sin(ArcQuarterTurn - E) * D);
      FontAngle = RadiansToDegrees(2.5 * D / A - E) + 90;
      GlyphAngle = 2.5 * D / A - E + ArcQuarterTurn;
    } else
      continue;
    // With rotation the font's escapement turns the character; otherwise its outline is filled
    // with the font colour and no pen.
    if (Rotate) {
      SetFontAngle(Canvas.GetFont(), FontAngle);
      Canvas.GetBrush().Style = platform::BrushStyle::Clear;
      Canvas.TextOut(X, Y, Ch);
    } else {
      Canvas.GetBrush() = platform::Brush{Colour, platform::BrushStyle::Solid};
      Canvas.GetPen().Style = platform::PenStyle::Clear;
      DrawRotatedGlyph(Canvas, Ch[0].unicode(), X, Y, GlyphAngle);
    }
  }
  // Restores alignment and angle so that later text on this canvas is drawn unturned.
  Canvas.SetTextAlign(platform::TA_LEFT | platform::TA_TOP);
  SetFontAngle(Canvas.GetFont(), 0);
}
