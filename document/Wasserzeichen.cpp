/*
 * Draws the artwork of pre-cut label stock for one label. SetArtikel (or SetCustomSize) first
 * fixes the design box, the outline's point table, the radius and the stock pictures. Each drawing
 * call then binds a canvas, builds a design-to-device matrix from the device rectangle and the
 * mirror and turn flags, and draws either the outline from the point table or step programs looked
 * up by the article code. The canvas pointer is set only for the length of one drawing call, and
 * every primitive maps design units through the matrix that BuildMatrix stored last.
 */
#include "document/Wasserzeichen.h"

#include "core/Exception.h"
#include "core/FloatMatrix.h"
#include "core/Numerics.h"
#include "core/RoundCorners.h"
#include "core/ScaleCanvas.h"
#include "core/VXMetaFile.h"
#include "document/WasserzeichenProgramme.h"
#include "document/WasserzeichenTables.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

using namespace platform;

namespace {

// Millimetres of a table to design units.
int U(double MM) { return Round(static_cast<long double>(MM) * 10); }

// Used by PenCut to pick black die-cut lines on printers and gray ones on screen.
bool IsPrinter(const Canvas& C) { return C.Technology() == DT_RASPRINTER; }

} // namespace

TWasserzeichen::TWasserzeichen() = default;

TWasserzeichen::~TWasserzeichen()
{
  Metafile2.reset();
  Metafile.reset();
}

void TWasserzeichen::LoadMetafile(const QString& Name)
{
  // On failure the picture is replaced by an empty one, so after this call Metafile is never null.
  Metafile = std::make_unique<TVXMetaFile>();
  try {
    Metafile->LoadFromResource(QString(), Name, QStringLiteral("WMF"));
  } catch (const Exception&) {
    // A missing or damaged picture leaves the stock without it.
    Metafile = std::make_unique<TVXMetaFile>();
  }
}

void TWasserzeichen::FindArtikel(const QString& Text, QString& Code)
{
  // Reset before the search, so text that matches no row leaves code "none", a white face and
  // stripes on.
  Farbe = clWhite;
  OhneStreifen = false;
  Code = QStringLiteral("none");
  // First match wins, by case-sensitive substring. A row without its own code names itself:
  // "QUIRA58626" resolves to code "QUIRA58625" with a gold face.
  for (const TArtikelSuche& Row : ArtikelSuchliste()) {
    if (!Text.contains(QLatin1String(Row.Suchtext), Qt::CaseSensitive))
      continue;
    Code = QLatin1String(Row.Code ? Row.Code : Row.Suchtext);
    Farbe = Row.Farbe;
    OhneStreifen = Row.OhneStreifen;
    return;
  }
}

void TWasserzeichen::SetArtikel(const QString& Text)
{
  FindArtikel(Text, Artikel);

  auto BoxPolygon = [this] {
    Punkte[0] = {0, 0};
    Punkte[1] = {BoxBreite, 0};
    Punkte[2] = {BoxBreite, BoxHoehe};
    Punkte[3] = {0, BoxHoehe};
    Punkte[4] = {0, 0};
    PolygonPunkte[0] = 5;
    PolygonAnzahl = 1;
    PunktAnzahl = 5;
  };

  // Defaults for unknown stock: a 2100 by 2970 unit box with a closed five-point rectangle.
  // Standard rows keep exactly this polygon, and Keiner rows keep its five points while drawing no
  // outline.
  BoxBreite = 2100;
  BoxHoehe = 2970;
  BoxPolygon();
  Radius = 0;
  Abgerundet = false;

  const QByteArray Code = Artikel.toLatin1();
  const TArtikelSetup* Row = FindArtikelSetup(Code.constData());
  if (!Row)
    return;

  BoxBreite = U(Row->Breite);
  BoxHoehe = U(Row->Hoehe);
  Radius = U(Row->Radius);
  const int B = BoxBreite;
  const int H = BoxHoehe;
  switch (Row->Umriss) {
  case TUmrissArt::Rechteck: BoxPolygon(); break;
  case TUmrissArt::StreifenQuer:
  case TUmrissArt::StreifenLaengs:
    BoxPolygon();
    if (Row->Umriss == TUmrissArt::StreifenQuer) {
      // A strip 10 units (1 mm) high across the middle, stored after the box polygon as points 5
      // to 9. For a 108 mm label, H is 1080 and the strip runs from 535 to 545. The outline still
      // uses only the first five points, because PolygonPunkte[0] stays 5.
      Punkte[5] = {0, H / 2 - 5};
      Punkte[6] = {0, H / 2 + 5};
      Punkte[7] = {B, H / 2 + 5};
      Punkte[8] = {B, H / 2 - 5};
      Punkte[9] = {0, H / 2 - 5};
    } else {
      Punkte[5] = {B / 2 - 5, 0};
      Punkte[6] = {B / 2 + 5, 0};
      Punkte[7] = {B / 2 + 5, H};
      Punkte[8] = {B / 2 - 5, H};
      Punkte[9] = {B / 2 - 5, 0};
    }
    PunktAnzahl = 10;
    break;
  case TUmrissArt::Polygon: {
    // Values are read as x,y pairs in millimetres, and a trailing odd value is dropped. For
    // example, the 34 values of the cut-corner card give 17 points.
    const int N = std::min<int>(static_cast<int>(Row->Punkte.size() / 2), MaxPunkte);
    for (int I = 0; I < N; ++I)
      Punkte[I] = {U(Row->Punkte[2 * I]), U(Row->Punkte[2 * I + 1])};
    PunktAnzahl = N;
    PolygonPunkte[0] = N;
    PolygonAnzahl = 1;
    break;
  }
  case TUmrissArt::Keiner: PolygonAnzahl = 0; break;
  case TUmrissArt::KeinerOhnePunkte:
    PolygonAnzahl = 0;
    PunktAnzahl = 0;
    break;
  case TUmrissArt::Abgerundet:
    PolygonAnzahl = 0;
    Abgerundet = true;
    break;
  case TUmrissArt::Standard: break;
  }
  if (Row->Bild)
    LoadMetafile(QLatin1String(Row->Bild));
  // The second picture is loaded through Metafile and moved to Metafile2, and the first is then
  // put back. If there is no first picture, Metafile ends up null.
  if (Row->Bild2) {
    std::unique_ptr<TVXMetaFile> First = std::move(Metafile);
    LoadMetafile(QLatin1String(Row->Bild2));
    Metafile2 = std::move(Metafile);
    Metafile = std::move(First);
  }
}

void TWasserzeichen::SetCustomSize(float Width, float Height, float ARadius)
{
  // Sizes come from documents: keep them finite and within reach of int.
  auto Units = [](float MM) {
    if (!std::isfinite(MM))
      return 0;
    // Clamping to one million millimetres keeps the tenths within int. A NaN or infinite size
    // becomes 0, which BuildMatrix then maps as a box of one unit.
    return Round(std::clamp<long double>(MM, -1e6L, 1e6L) * 10);
  };
  BoxBreite = Units(Width);
  BoxHoehe = Units(Height);
  Radius = Units(ARadius);
  // No polygon outline: the face is always drawn as a rounded rectangle of BoxBreite by BoxHoehe.
  PolygonPunkte[0] = 0;
  PolygonAnzahl = 0;
  Abgerundet = true;
}

// ------------------------------------------------------------------ mapping

void TWasserzeichen::BuildMatrix(const TRect& Rect)
{
  TFloatMatrix M;
  MatrixIdentity(M);
  // An empty box (a label of size 0) maps as a box of one unit.
  const float B = BoxBreite != 0 ? float(BoxBreite) : 1.0f;
  const float H = BoxHoehe != 0 ? float(BoxHoehe) : 1.0f;
  // Centring the box on the origin and scaling it to a unit square, as the steps are written, lets
  // the mirror and turns act about the box centre. Only then is the square stretched to Rect and
  // moved to its centre. For example, with a box 2100 wide and Rect from 0 to 420, x = 2100
  // becomes 0.5, then 210, then 420.
  MatrixTranslate(M, -B / 2, -H / 2);
  MatrixScale(M, 1 / B, 1 / H);
  if (Rueckseite)
    MatrixScale(M, -1, 1);
  if (Gedreht)
    MatrixRotate(M, 180);
  // With the 90-degree turn, the design's width ends up along Rect's height.
  if (Quer == 1)
    MatrixRotate(M, 90);
  MatrixScale(M, float(Rect.Right - Rect.Left), float(Rect.Bottom - Rect.Top));
  MatrixTranslate(M, (Rect.Left + Rect.Right) / 2.0f, (Rect.Top + Rect.Bottom) / 2.0f);
  for (int I = 0; I < 9; ++I)
    FM[I] = M[I];
}

TPoint TWasserzeichen::TransformPoint(int X, int Y) const
{
  TFloatMatrix M;
  // Uses the matrix stored by the last BuildMatrix, so every drawing entry point must build it
  // first.
  for (int I = 0; I < 9; ++I)
    M[I] = FM[I];
  TPoint P;
  MatrixTransformPointRound(M, float(X), float(Y), P);
  return P;
}

int TWasserzeichen::DeviceLength(int V) const
{
  // Scales a design length to pixels along the device x axis; abs removes the sign that mirroring
  // or turning brings. For example, 50 units in a 2100-unit box drawn 420 pixels wide gives 10.
  return std::abs(TransformPoint(V, V).X - TransformPoint(0, 0).X);
}

TPoint TWasserzeichen::DevicePoint(const TRect& Rect, int X, int Y)
{
  // Leaves this matrix in place for later primitives.
  BuildMatrix(Rect);
  return TransformPoint(X, Y);
}

// --------------------------------------------------------------- primitives

void TWasserzeichen::PMoveTo(int X, int Y)
{
  const TPoint P = TransformPoint(X, Y);
  FCanvas->MoveTo(P.X, P.Y);
}

void TWasserzeichen::PLineTo(int X, int Y)
{
  const TPoint P = TransformPoint(X, Y);
  FCanvas->LineTo(P.X, P.Y);
}

void TWasserzeichen::PRect(int X1, int Y1, int X2, int Y2)
{
  const TPoint A = TransformPoint(X1, Y1);
  const TPoint B = TransformPoint(X2, Y2);
  // The corners can swap under mirroring or turning, so they are sorted before the rectangle is
  // given.
  FCanvas->Rectangle(std::min(A.X, B.X), std::min(A.Y, B.Y), std::max(A.X, B.X) + 1, std::max(A.Y, B.Y) + 1);
}

void TWasserzeichen::PCircle(int CX, int CY, int D)
{
  const TPoint A = TransformPoint(CX - D / 2, CY - D / 2);
  const TPoint B = TransformPoint(CX + D / 2, CY + D / 2);
  const int W = std::abs(B.X - A.X);
  const int H = std::abs(B.Y - A.Y);
  // The smaller side keeps a circle round even when the box is stretched unevenly onto Rect. D is
  // the diameter.
  const int S = std::min(W, H);
  CanvasBezierEllipse(*FCanvas, (A.X + B.X) / 2, (A.Y + B.Y) / 2, S, S);
}

void TWasserzeichen::PEllipse(int CX, int CY, int W, int H)
{
  const TPoint A = TransformPoint(CX - W / 2, CY - H / 2);
  const TPoint B = TransformPoint(CX + W / 2, CY + H / 2);
  CanvasBezierEllipse(*FCanvas, (A.X + B.X) / 2, (A.Y + B.Y) / 2, std::abs(B.X - A.X), std::abs(B.Y - A.Y));
}

void TWasserzeichen::PRoundRectPath(int X1, int Y1, int X2, int Y2, int R)
{
  const TPoint A = TransformPoint(X1, Y1);
  const TPoint B = TransformPoint(X2, Y2);
  const int L = std::min(A.X, B.X), T = std::min(A.Y, B.Y);
  const int Rt = std::max(A.X, B.X), Bt = std::max(A.Y, B.Y);
  // The corner radius is scaled along the device x axis only.
  const int RR = DeviceLength(R);
  // The usual factor for approximating a quarter circle with one cubic Bézier segment. The path
  // runs clockwise from the end of the top-left corner and opens no path of its own.
  const int K = Round(RR * 0.5522847498308L);
  Canvas& C = *FCanvas;
  C.MoveTo(L + RR, T);
  C.LineTo(Rt - RR, T);
  const TPoint C1[] = {{Rt - RR + K, T}, {Rt, T + RR - K}, {Rt, T + RR}};
  C.PolyBezierTo(C1);
  C.LineTo(Rt, Bt - RR);
  const TPoint C2[] = {{Rt, Bt - RR + K}, {Rt - RR + K, Bt}, {Rt - RR, Bt}};
  C.PolyBezierTo(C2);
  C.LineTo(L + RR, Bt);
  const TPoint C3[] = {{L + RR - K, Bt}, {L, Bt - RR + K}, {L, Bt - RR}};
  C.PolyBezierTo(C3);
  C.LineTo(L, T + RR);
  const TPoint C4[] = {{L, T + RR - K}, {L + RR - K, T}, {L + RR, T}};
  C.PolyBezierTo(C4);
}

void TWasserzeichen::PFillRoundRect(int X1, int Y1, int X2, int Y2, int R)
{
  // In outline mode only the segments are added to the current drawing, so nothing is filled and
  // no path is opened.
  if (FFillAsOutline) {
    PRoundRectPath(X1, Y1, X2, Y2, R);
    return;
  }
  FCanvas->BeginPath();
  PRoundRectPath(X1, Y1, X2, Y2, R);
  FCanvas->EndPath();
  FCanvas->StrokeAndFillPath();
}

void TWasserzeichen::PBezierTo(std::span<const int> XY)
{
  std::vector<TPoint> P;
  // Coordinates come as x,y pairs, and an odd last value is ignored. Six values give three points,
  // or one cubic segment.
  for (size_t I = 0; I + 1 < XY.size(); I += 2)
    P.push_back(TransformPoint(XY[I], XY[I + 1]));
  FCanvas->PolyBezierTo(P);
}

void TWasserzeichen::PRoundedCorner(int X1, int Y1, int X2, int Y2, int X3, int Y3, int R)
{
  DrawRoundedCorner(*FCanvas, TransformPoint(X1, Y1), TransformPoint(X2, Y2), TransformPoint(X3, Y3),
                    DeviceLength(R));
}

void TWasserzeichen::PStarAt(int N, int CX, int CY, int OuterR, int InnerR, int CornerR)
{
  const TPoint P = TransformPoint(CX, CY);
  DrawRoundedStar(*FCanvas, N, P.X, P.Y, DeviceLength(OuterR), DeviceLength(InnerR), DeviceLength(CornerR));
}

void TWasserzeichen::PText(int X, int Y, const QString& Text, double Angle)
{
  Canvas& C = *FCanvas;
  const TPoint P = TransformPoint(X, Y);
  // Angles in degrees become tenths of a degree, and a sideways sheet turns text by a further
  // quarter turn.
  int A = Round(static_cast<long double>(Angle) * 10);
  if (Quer == 1)
    A -= 900;
  // The font height is taken as millimetres of the design.
  const int H0 = C.GetFont().Height();
  // The height is measured as the length of a transformed vertical vector, so it holds under any
  // turn. For example, height 4 means 40 units; in a 2100-unit box drawn 420 pixels wide, that
  // gives 8 pixels.
  const TPoint V0 = TransformPoint(0, 0);
  const TPoint V1 = TransformPoint(0, 10 * H0);
  const double DX = V1.X - V0.X, DY = V1.Y - V0.Y;
  C.GetFont().SetHeight(Round(std::sqrt(DX * DX + DY * DY)));
  if (A != 0) {
    C.GetFont().SetEscapement(A);
    C.GetFont().SetOrientation(A);
  }
  C.TextOut(P.X, P.Y, Text);
  // Escapement, orientation and height are put back so later steps draw with the caller's font.
  if (A != 0) {
    C.GetFont().SetEscapement(0);
    C.GetFont().SetOrientation(0);
  }
  C.GetFont().SetHeight(H0);
}

void TWasserzeichen::SetBrushColor(TColor C)
{
  // As with the class library's brush: a colour makes a clear brush solid.
  FCanvas->GetBrush().Color = C;
  if (FCanvas->GetBrush().Style == BrushStyle::Clear)
    FCanvas->GetBrush().Style = BrushStyle::Solid;
}

void TWasserzeichen::PMetafile(int X1, int Y1, int X2, int Y2, TVXMetaFile* Picture, double Angle)
{
  if (!Picture)
    return;
  const TPoint C0 = TransformPoint(X1, Y1), C1 = TransformPoint(X2, Y1), C2 = TransformPoint(X2, Y2),
               C3 = TransformPoint(X1, Y2);
  // When the sheet is sideways, width and height are read across the turned corners and the
  // picture is turned a further 90 degrees.
  if (Quer == 1)
    Picture->Draw(*FCanvas, (C0.X + C3.X) / 2, (C0.Y + C1.Y) / 2, C1.Y - C0.Y, C0.X - C3.X,
                  float(Angle + 90));
  else
    Picture->Draw(*FCanvas, (C0.X + C1.X) / 2, (C1.Y + C2.Y) / 2, C1.X - C0.X, C2.Y - C1.Y, float(Angle));
}

// -------------------------------------------------------------- interpreter

void TWasserzeichen::RunFace(std::span<const TZeichenSchritt> Schritte, bool AsOutline, bool& EndedEarly)
{
  // Saved and restored so that a nested run returns to the caller's fill mode.
  const bool Old = FFillAsOutline;
  FFillAsOutline = AsOutline;
  Run(Schritte, EndedEarly);
  FFillAsOutline = Old;
}

void TWasserzeichen::Run(std::span<const TZeichenSchritt> Schritte, bool& EndedEarly)
{
  Canvas& C = *FCanvas;
  const int B = BoxBreite;
  const int H = BoxHoehe;
  const TZeichenProgramm* Programm = FindZeichenProgramm(Artikel);
  // The number of following steps still to be passed over, set by IfStreifen.
  size_t Skip = 0;
  for (size_t I = 0; I < Schritte.size(); ++I) {
    if (Skip > 0) {
      --Skip;
      continue;
    }
    const TZeichenSchritt& S = Schritte[I];
    // A scales millimetres to design units; N truncates the raw value for counts, codes and
    // widths.
    auto A = [&S](int K) { return U(S.A[K]); };
    auto N = [&S](int K) { return static_cast<int>(S.A[K]); };
    switch (S.Op) {
    case TZeichenOp::MoveTo: PMoveTo(A(0), A(1)); break;
    case TZeichenOp::LineTo: PLineTo(A(0), A(1)); break;
    case TZeichenOp::Line:
      PMoveTo(A(0), A(1));
      PLineTo(A(2), A(3));
      break;
    case TZeichenOp::Rect: PRect(A(0), A(1), A(2), A(3)); break;
    case TZeichenOp::Circle: PCircle(A(0), A(1), A(2)); break;
    case TZeichenOp::Ring:
      PCircle(A(0), A(1), A(2));
      PCircle(A(0), A(1), A(3));
      break;
    case TZeichenOp::Ellipse: PEllipse(A(0), A(1), A(2), A(3)); break;
    case TZeichenOp::EllipseBox: PEllipse(B / 2, H / 2, B, H); break;
    case TZeichenOp::RoundRectPath: PRoundRectPath(A(0), A(1), A(2), A(3), A(4)); break;
    case TZeichenOp::FillRoundRect: PFillRoundRect(A(0), A(1), A(2), A(3), A(4)); break;
    case TZeichenOp::RoundRectBox: PRoundRectPath(0, 0, B, H, A(0)); break;
    case TZeichenOp::FillRoundBox: PFillRoundRect(0, 0, B, H, A(0)); break;
    case TZeichenOp::BezierTo2:
    case TZeichenOp::BezierTo5: {
      const int Count = S.Op == TZeichenOp::BezierTo2 ? 6 : 12;
      int XY[12];
      for (int K = 0; K < Count; ++K)
        XY[K] = A(K);
      PBezierTo(std::span<const int>(XY, Count));
      break;
    }
    case TZeichenOp::RoundedCorner: PRoundedCorner(A(0), A(1), A(2), A(3), A(4), A(5), A(6)); break;
    case TZeichenOp::Star: PStarAt(N(0), B / 2, H / 2, A(1), A(2), A(4)); break;
    case TZeichenOp::StarAtPair:
      PStarAt(N(0), A(1), A(2), A(3), A(4), A(6));
      // The second star is point-mirrored about the box centre: x 100 in a box 1000 wide gives
      // 900.
      PStarAt(N(0), B - A(1), H - A(2), A(3), A(4), A(6));
      break;
    case TZeichenOp::Text: PText(A(0), A(1), QString::fromUtf8(S.Text), S.A[2]); break;
    case TZeichenOp::Metafile: PMetafile(A(0), A(1), A(2), A(3), Metafile.get(), S.A[4]); break;
    case TZeichenOp::Metafile2: PMetafile(A(0), A(1), A(2), A(3), Metafile2.get(), S.A[4]); break;
    case TZeichenOp::MetafileBox: PMetafile(0, 0, B, H, Metafile.get(), 0); break;
    case TZeichenOp::RingGrid:
      // N(0) columns and N(1) rows from origin A[2],A[3] with pitch A[4],A[5], summed in
      // millimetres before rounding. For example, origin 10 and pitch 20 put column 2 at 50 mm, or
      // 500 units.
      for (int Row = 0; Row < N(1); ++Row)
        for (int Col = 0; Col < N(0); ++Col) {
          const int CX = U(S.A[2] + S.A[4] * Col), CY = U(S.A[3] + S.A[5] * Row);
          PCircle(CX, CY, A(6));
          PCircle(CX, CY, A(7));
        }
      break;
    case TZeichenOp::CircleGrid:
      for (int Row = 0; Row < N(1); ++Row)
        for (int Col = 0; Col < N(0); ++Col)
          PCircle(U(S.A[2] + S.A[4] * Col), U(S.A[3] + S.A[5] * Row), A(6));
      break;
    case TZeichenOp::RoundRectGrid:
      for (int Row = 0; Row < N(1); ++Row)
        for (int Col = 0; Col < N(0); ++Col) {
          const double X = S.A[2] + S.A[4] * Col, Y = S.A[3] + S.A[5] * Row;
          PRoundRectPath(U(X), U(Y), U(X + S.A[6]), U(Y + S.A[7]), A(8));
        }
      break;
    case TZeichenOp::FoldBands: {
      const bool Down = N(0) == 1;
      // At least one part avoids a division by zero. Half is taken in design units, without
      // scaling.
      const int Parts = std::max(1, N(1));
      const int Half = N(2);
      C.GetPen().Color = clSilver;
      C.GetBrush().Color = clSilver;
      C.GetBrush().Style = BrushStyle::Solid;
      for (int K = 1; K < Parts; ++K) {
        if (Down) {
          // Parts − 1 fold bands at equal shares: a box 2100 wide in three parts has bands at 700
          // and 1400.
          const int X = B * K / Parts;
          PRect(X - Half, 0, X + Half, H);
        } else {
          const int Y = H * K / Parts;
          PRect(0, Y - Half, B, Y + Half);
        }
      }
      C.GetPen().Color = clBlack;
      SetBrushColor(clWhite);
      break;
    }
    case TZeichenOp::Streifen:
      // Only the stripe stock has the strip points 5 to 9. The strip is filled silver, then the
      // outline is drawn black over it.
      if (PunktAnzahl >= 10) {
        C.GetPen().Color = clSilver;
        SetBrushColor(clSilver);
        std::vector<TPoint> P;
        for (int K = 5; K < 10; ++K)
          P.push_back(TransformPoint(Punkte[K].X, Punkte[K].Y));
        C.Polygon(P);
        C.Polyline(P);
        C.GetPen().Color = clBlack;
        DrawOutlinePolylines();
      }
      break;
    case TZeichenOp::FacePath:
      if (Programm) {
        // The face steps are wrapped in one path that is only stroked.
        C.BeginPath();
        RunFace(Programm->FlaecheSchritte, false, EndedEarly);
        C.EndPath();
        C.StrokePath();
      }
      break;
    case TZeichenOp::FaceOutlines:
      if (Programm)
        RunFace(Programm->FlaecheSchritte, true, EndedEarly);
      break;
    case TZeichenOp::BeginPath: C.BeginPath(); break;
    case TZeichenOp::EndPath: C.EndPath(); break;
    case TZeichenOp::FillPath: C.FillPath(); break;
    case TZeichenOp::StrokePath: C.StrokePath(); break;
    case TZeichenOp::StrokeAndFillPath: C.StrokeAndFillPath(); break;
    case TZeichenOp::PenCut:
      C.GetPen().Color = IsPrinter(C) ? clBlack : clGray;
      C.GetPen().Style = PenStyle::Solid;
      C.GetBrush().Style = BrushStyle::Clear;
      break;
    case TZeichenOp::PenGuide:
      C.GetPen().Color = clGray;
      C.GetPen().Width = 1;
      C.GetPen().Style = PenStyle::Solid;
      C.GetBrush().Style = BrushStyle::Clear;
      break;
    case TZeichenOp::PenTransfer:
      C.GetPen().Color = clGreen;
      C.GetPen().Style = PenStyle::Dot;
      C.GetBrush().Style = BrushStyle::Clear;
      break;
    case TZeichenOp::PenColor: C.GetPen().Color = S.Color; break;
    case TZeichenOp::PenWidth: C.GetPen().Width = N(0); break;
    case TZeichenOp::PenDot: C.GetPen().Style = PenStyle::Dot; break;
    case TZeichenOp::PenSolid: C.GetPen().Style = PenStyle::Solid; break;
    case TZeichenOp::PenClear: C.GetPen().Style = PenStyle::Clear; break;
    case TZeichenOp::BrushClear: C.GetBrush().Style = BrushStyle::Clear; break;
    case TZeichenOp::BrushColor: SetBrushColor(S.Color); break;
    case TZeichenOp::BrushFarbe: SetBrushColor(Farbe); break;
    case TZeichenOp::FoldStyle:
      C.GetPen().Color = clSilver;
      C.GetBrush().Color = clSilver;
      C.GetBrush().Style = BrushStyle::Solid;
      break;
    case TZeichenOp::FoldEnd:
      C.GetPen().Color = clBlack;
      SetBrushColor(clWhite);
      break;
    case TZeichenOp::SilverMarks:
      C.GetPen().Style = PenStyle::Clear;
      C.GetBrush().Color = clSilver;
      C.GetBrush().Style = BrushStyle::Solid;
      break;
    case TZeichenOp::FontPageNumbers: {
      Font& F = C.GetFont();
      F.SetName(QStringLiteral("Arial"));
      F.SetSize(12);
      F.SetStyle(fsBold);
      F.SetColor(0x00EEEEEE);
      break;
    }
    case TZeichenOp::FontNormal: {
      Font& F = C.GetFont();
      F.SetName(QStringLiteral("Arial"));
      F.SetSize(10);
      F.SetStyle(0);
      F.SetColor(clBlack);
      break;
    }
    case TZeichenOp::IfStreifen:
      if (OhneStreifen)
        Skip = static_cast<size_t>(N(0));
      break;
    case TZeichenOp::Ende: EndedEarly = true; return;
    }
    // Also catches an Ende reached inside a nested RunFace, so the whole program stops.
    if (EndedEarly)
      return;
  }
}

// ----------------------------------------------------------------- routines

void TWasserzeichen::DrawOutlinePolygons()
{
  if (PolygonAnzahl <= 0)
    return;
  std::vector<TPoint> P;
  if (PolygonAnzahl == 1) {
    // A single outline uses the first PolygonPunkte[0] points, capped by PunktAnzahl.
    const int N = std::clamp(PolygonPunkte[0], 0, PunktAnzahl);
    for (int I = 0; I < N; ++I)
      P.push_back(TransformPoint(Punkte[I].X, Punkte[I].Y));
    FCanvas->Polygon(P);
    return;
  }
  std::vector<int> Counts;
  int Start = 0;
  for (int K = 0; K < std::min(PolygonAnzahl, MaxPolygone); ++K) {
    // Each part takes its count from the points not yet used. With 10 points and counts 5 and 8,
    // the parts get 5 and 5.
    const int N = std::clamp(PolygonPunkte[K], 0, PunktAnzahl - Start);
    for (int I = Start; I < Start + N; ++I)
      P.push_back(TransformPoint(Punkte[I].X, Punkte[I].Y));
    Counts.push_back(N);
    Start += N;
  }
  FCanvas->PolyPolygon(P, Counts);
}

void TWasserzeichen::DrawOutlinePolylines()
{
  int Start = 0;
  // Draws open polylines, one per part; with PolygonAnzahl 0 it draws nothing.
  for (int K = 0; K < std::min(PolygonAnzahl, MaxPolygone); ++K) {
    const int N = std::clamp(PolygonPunkte[K], 0, PunktAnzahl - Start);
    std::vector<TPoint> P;
    for (int I = Start; I < Start + N; ++I)
      P.push_back(TransformPoint(Punkte[I].X, Punkte[I].Y));
    FCanvas->Polyline(P);
    Start += N;
  }
}

void TWasserzeichen::DrawUmriss(Canvas& ACanvas, const TRect& Rect)
{
  FCanvas = &ACanvas;
  BuildMatrix(Rect);
  const TZeichenProgramm* P = FindZeichenProgramm(Artikel);
  // Stock without a program falls back to the point-table outline. This also makes P non-null in
  // the Schritte and Pfad branches.
  const TFlaechenArt Art = P ? P->Flaeche : TFlaechenArt::Umriss;
  bool Early = false;
  if (Abgerundet || Art == TFlaechenArt::RundeBox) {
    PFillRoundRect(0, 0, BoxBreite, BoxHoehe, Radius);
  } else if (Art == TFlaechenArt::Schritte) {
    Run(P->FlaecheSchritte, Early);
  } else if (Art == TFlaechenArt::Pfad) {
    // The path is only filled, so the caller's brush alone makes the shadow.
    ACanvas.BeginPath();
    Run(P->FlaecheSchritte, Early);
    ACanvas.EndPath();
    ACanvas.FillPath();
  } else {
    DrawOutlinePolygons();
  }
  FCanvas = nullptr;
}

void TWasserzeichen::FillShape(Canvas& ACanvas, const TRect& Rect)
{
  FCanvas = &ACanvas;
  BuildMatrix(Rect);
  // The face starts white with black edges. Steps may change that, and FuellExtras then draws
  // marks over the face.
  SetBrushColor(clWhite);
  ACanvas.GetPen().Color = clBlack;
  const TZeichenProgramm* P = FindZeichenProgramm(Artikel);
  const TFlaechenArt Art = P ? P->Flaeche : TFlaechenArt::Umriss;
  bool Early = false;
  if (Abgerundet || Art == TFlaechenArt::RundeBox || Art == TFlaechenArt::RundeBoxNurFlaeche) {
    PFillRoundRect(0, 0, BoxBreite, BoxHoehe, Radius);
  } else if (Art == TFlaechenArt::Schritte) {
    Run(P->FlaecheSchritte, Early);
  } else if (Art == TFlaechenArt::Pfad) {
    ACanvas.BeginPath();
    Run(P->FlaecheSchritte, Early);
    ACanvas.EndPath();
    ACanvas.StrokeAndFillPath();
  } else {
    DrawOutlinePolygons();
  }
  // An Ende in the face steps also stops the extras.
  if (P && !Early)
    Run(P->FuellExtras, Early);
  FCanvas = nullptr;
}

void TWasserzeichen::DrawLines(Canvas& ACanvas, const TRect& Rect)
{
  FCanvas = &ACanvas;
  // A clear brush keeps the outline from covering the face already drawn.
  ACanvas.GetBrush().Style = BrushStyle::Clear;
  ACanvas.GetPen().Color = clBlack;
  ACanvas.GetPen().Style = PenStyle::Solid;
  BuildMatrix(Rect);
  if (Abgerundet) {
    PFillRoundRect(0, 0, BoxBreite, BoxHoehe, Radius);
    FCanvas = nullptr;
    return;
  }
  DrawOutlinePolylines();
  bool Early = false;
  if (const TZeichenProgramm* P = FindZeichenProgramm(Artikel))
    Run(P->Linien, Early);
  // After an Ende, the program's last pen and brush are left on the canvas.
  if (!Early) {
    ACanvas.GetPen().Style = PenStyle::Solid;
    ACanvas.GetPen().Color = clBlack;
    SetBrushColor(clWhite);
  }
  FCanvas = nullptr;
}

std::optional<Region> TWasserzeichen::GetRegion(const TRect& Rect)
{
  if (PolygonAnzahl <= 0)
    return std::nullopt;
  BuildMatrix(Rect);
  std::vector<TPoint> P;
  // All points go into the region. Alternate filling makes overlapping parts cut holes.
  const int N = std::clamp(PunktAnzahl, 0, MaxPunkte);
  for (int I = 0; I < N; ++I)
    P.push_back(TransformPoint(Punkte[I].X, Punkte[I].Y));
  if (PolygonAnzahl == 1)
    return Region::CreatePolygonRgn(P, ALTERNATE);
  std::vector<int> Counts;
  int Used = 0;
  for (int K = 0; K < std::min(PolygonAnzahl, MaxPolygone); ++K) {
    const int C = std::clamp(PolygonPunkte[K], 0, N - Used);
    Counts.push_back(C);
    Used += C;
  }
  return Region::CreatePolyPolygonRgn(P, Counts, ALTERNATE);
}
