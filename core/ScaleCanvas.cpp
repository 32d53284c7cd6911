/*
 * Maps drawing in millimetres onto a device canvas. TCustomScaler keeps the origin (mm), the
 * scroll and physical offset (device pixels), the zoom and the pixels per millimetre. Every setter
 * calls Recalc, which folds these into device and world offsets and per-axis scales; the
 * conversions in both directions use those. TScaleCanvas draws through the conversions onto a
 * platform::Canvas given to it. It keeps a design font and, after each font or scaling change,
 * writes that font's height rescaled to the zoom and resolution onto the canvas font; GetFont
 * reads edits of the canvas font back. GetCalcScaleCanvas provides a shared measuring canvas,
 * built on first use.
 */
#include "core/ScaleCanvas.h"

#include "core/Numerics.h"
#include "platform/CanvasPrinter.h"
#include "platform/Services.h"

#include <cmath>

namespace {


// The turn of RotateFloatVector with its sine and cosine worked out once.
struct Turn
{
  long double C, S;
  explicit Turn(double Angle)
  {
    // A non-finite angle counts as 0. After the reduction and the loops the angle lies within
    // ±360, and the factor below turns degrees into radians, so 90 turns (1,0) into about (0,1).
    if (!std::isfinite(Angle))
      Angle = 0;
    else if (std::fabs(Angle) > 1e6)
      Angle = std::fmod(Angle, 360.0); // a damaged angle must not loop for ages
    while (Angle > 360)
      Angle -= 360;
    while (Angle < -360)
      Angle += 360;
    const long double R = Angle * 0.017453292L;
    C = std::cos(R);
    S = std::sin(R);
  }
  TFloatPoint Vector(TFloatPoint V) const { return {float(C * V.X - S * V.Y), float(S * V.X + C * V.Y)}; }
  TFloatPoint About(TFloatPoint P, TFloatPoint Centre) const
  {
    const TFloatPoint D = Vector({P.X - Centre.X, P.Y - Centre.Y});
    return {Centre.X + D.X, Centre.Y + D.Y};
  }
};

} // namespace

// --- free functions

float RoundToSteps(float Value, float Steps)
{
  // Steps is the number of parts per unit: 2.37 with 4 gives Round(9.48) / 4 = 2.25. A Steps of 0
  // is treated as 1, which rounds to whole units.
  if (Steps == 0)
    Steps = 1;
  return float(Round((long double)Value * Steps) / (long double)Steps);
}

TFloatPoint RotateFloatVector(TFloatPoint V, double Angle) { return Turn(Angle).Vector(V); }

TFloatPoint RotateFloatPoint(TFloatPoint P, TFloatPoint Centre, double Angle)
{
  return Turn(Angle).About(P, Centre);
}

void CanvasBezierEllipse(platform::Canvas& C, int CX, int CY, int W, int H)
{
  // OX and OY are the control-point offsets from the axis ends, in proportion to W and H. The
  // right and bottom edges sit one pixel in, so W = 20 about CX = 50 spans pixels 40 to 59. The 13
  // points are a start point plus four cubic segments of three points each, ending back at the
  // start.
  const int OX = Round(W * 0.2761423749154L);
  const int OY = Round(H * 0.2761423749154L);
  const int L = CX - W / 2;
  const int R = CX + W / 2 - 1;
  const int T = CY - H / 2;
  const int B = CY + H / 2 - 1;
  const TPoint P[13] = {{L, CY},      {L, CY - OY}, {CX - OX, T}, {CX, T},      {CX + OX, T},
                        {R, CY - OY}, {R, CY},      {R, CY + OY}, {CX + OX, B}, {CX, B},
                        {CX - OX, B}, {L, CY + OY}, {L, CY}};
  C.PolyBezier(P);
}

// --- TCustomScaler

TCustomScaler::TCustomScaler() { TCustomScaler::Recalc(); }

void TCustomScaler::Recalc()
{
  // A world X becomes Round((X + OriginX) * ScaleX) - (ScrollX + PhysOffsetX). With 4 pixels per
  // mm, zoom 1, origin 10 and scroll 30, X = 5 gives 60 - 30 = 30, and DeviceToX(30) gives (30 +
  // 30) / 4 - 10 = 5 again.
  DevOffsetX = ScrollX + PhysOffsetX;
  DevOffsetY = ScrollY + PhysOffsetY;
  WorldOffsetX = OriginX;
  WorldOffsetY = OriginY;
  ScaleX = float((long double)PixelsPerMMX * Zoom);
  ScaleY = float((long double)PixelsPerMMY * Zoom);
}

void TCustomScaler::SetZoom(float Value)
{
  Zoom = Value;
  Recalc();
}

void TCustomScaler::Reset(TScaleDevice Device)
{
  SetZoom(1);
  SetOriginX(0);
  SetOriginY(0);
  SetScrollX(0);
  SetScrollY(0);
  SetPhysOffsetX(0);
  SetPhysOffsetY(0);
  switch (Device) {
  case sdMillimetre:
    SetPixelsPerMMX(1);
    SetPixelsPerMMY(1);
    break;
  case sdScreen:
    SetPixelsPerMMX(float(platform::Screen().PixelsPerInchX() / 25.4L));
    SetPixelsPerMMY(float(platform::Screen().PixelsPerInchY() / 25.4L));
    break;
  case sdPrinter: {
    platform::PrinterDevice& P = platform::ApplicationPrinter();
    SetPixelsPerMMX(float(P.GetDeviceCaps(platform::LOGPIXELSX) / 25.4L));
    SetPixelsPerMMY(float(P.GetDeviceCaps(platform::LOGPIXELSY) / 25.4L));
    // The physical offset joins DevOffset, so world positions count from the paper's edge while
    // device 0 stays the first printable pixel.
    SetPhysOffsetX(P.GetDeviceCaps(platform::PHYSICALOFFSETX));
    SetPhysOffsetY(P.GetDeviceCaps(platform::PHYSICALOFFSETY));
    break;
  }
  }
}

int TCustomScaler::XToDevice(float X) const
{
  return Round(((long double)X + WorldOffsetX) * ScaleX) - DevOffsetX;
}

int TCustomScaler::YToDevice(float Y) const
{
  return Round(((long double)Y + WorldOffsetY) * ScaleY) - DevOffsetY;
}

TRect TCustomScaler::RectToDevice(float Left, float Top, float Right, float Bottom) const
{
  return {XToDevice(Left), YToDevice(Top), XToDevice(Right), YToDevice(Bottom)};
}

// Lengths without an axis use the vertical scale, and so do the PixelsToMM conversions.
int TCustomScaler::MMToPixels(float Length) const { return Round((long double)Length * ScaleY); }
int TCustomScaler::MMToPixelsX(float Length) const { return Round((long double)Length * ScaleX); }
int TCustomScaler::MMToPixelsY(float Length) const { return Round((long double)Length * ScaleY); }
float TCustomScaler::PixelsToMM(int Px) const { return float(Px / (long double)ScaleY); }
float TCustomScaler::PixelsToMMF(float Px) const { return float(Px / (long double)ScaleY); }

float TCustomScaler::DeviceToX(int Px) const
{
  return float(((long double)Px + DevOffsetX) / ScaleX - WorldOffsetX);
}

float TCustomScaler::DeviceToY(int Px) const
{
  return float(((long double)Px + DevOffsetY) / ScaleY - WorldOffsetY);
}

void TCustomScaler::SetScrollX(int Px)
{
  ScrollX = Px;
  Recalc();
}

void TCustomScaler::SetScrollY(int Px)
{
  ScrollY = Px;
  Recalc();
}

void TCustomScaler::SetOriginX(float MM)
{
  OriginX = MM;
  Recalc();
}

void TCustomScaler::SetOriginY(float MM)
{
  OriginY = MM;
  Recalc();
}

void TCustomScaler::SetPhysOffsetX(int Px)
{
  PhysOffsetX = Px;
  Recalc();
}

void TCustomScaler::SetPhysOffsetY(int Px)
{
  PhysOffsetY = Px;
  Recalc();
}

void TCustomScaler::SetPixelsPerMMX(float Value)
{
  PixelsPerMMX = Value;
  Recalc();
}

void TCustomScaler::SetPixelsPerMMY(float Value)
{
  PixelsPerMMY = Value;
  Recalc();
}

// The derived offsets and scales are copied along with their sources, so the result matches S
// without a Recalc.
void TCustomScaler::AssignScaling(const TCustomScaler& S)
{
  DevOffsetX = S.DevOffsetX;
  DevOffsetY = S.DevOffsetY;
  WorldOffsetX = S.WorldOffsetX;
  WorldOffsetY = S.WorldOffsetY;
  ScaleX = S.ScaleX;
  ScaleY = S.ScaleY;
  ScrollX = S.ScrollX;
  ScrollY = S.ScrollY;
  OriginX = S.OriginX;
  OriginY = S.OriginY;
  PhysOffsetX = S.PhysOffsetX;
  PhysOffsetY = S.PhysOffsetY;
  PixelsPerMMY = S.PixelsPerMMY;
  PixelsPerMMX = S.PixelsPerMMX;
  Zoom = S.Zoom;
}

// --- TScaleCanvas

TScaleCanvas::TScaleCanvas(platform::Canvas* ACanvas) : Canvas(ACanvas)
{
  // FontChanged returns at once until FReady is set; the Recalc that follows applies the scaled
  // design font to the canvas for the first time.
  DesignFont.Assign(Canvas->GetFont());
  DesignFont.OnChange = [this] { FontChanged(); };
  FReady = true;
  Recalc();
}

// The handler captures this, so it is cleared before the members go.
TScaleCanvas::~TScaleCanvas() { DesignFont.OnChange = nullptr; }

void TScaleCanvas::Recalc()
{
  TCustomScaler::Recalc();
  if (FReady)
    FontChanged();
}

bool TScaleCanvas::PrinterCanvasPrinting() const
{
  // A printer canvas exists only while its job prints.
  return Canvas->Technology() == platform::DT_RASPRINTER;
}

void TScaleCanvas::Reset(TScaleDevice Device)
{
  TCustomScaler::Reset(Device);
  if (Device != sdPrinter)
    return;
  platform::PrinterDevice& P = platform::ApplicationPrinter();
  const int X = P.GetDeviceCaps(platform::LOGPIXELSX);
  const int Y = P.GetDeviceCaps(platform::LOGPIXELSY);
  // The mapping belongs on the printer's page canvas, which is ours when we
  // print; a preview on another canvas keeps its own mapping.
  platform::Canvas* Page = P.GetCanvas();
  if (!Page && Canvas->Technology() == platform::DT_RASPRINTER)
    Page = Canvas;
  // Square logical units at the finer of the two resolutions.
  if (Y > X) {
    if (Page) {
      Page->SetMapMode(platform::MM_ANISOTROPIC);
      Page->SetWindowExtEx(Y, Y);
      Page->SetViewportExtEx(X, Y);
    }
    SetPixelsPerMMY(float(Y / 25.4L));
    SetPixelsPerMMX(PixelsPerMMY);
  } else if (X > Y) {
    if (Page) {
      Page->SetMapMode(platform::MM_ANISOTROPIC);
      Page->SetWindowExtEx(X, X);
      Page->SetViewportExtEx(X, Y);
    }
    SetPixelsPerMMY(float(X / 25.4L));
    SetPixelsPerMMX(PixelsPerMMY);
    FontPixelsPerInch = X;
  }
}

bool TScaleCanvas::IsScreen() const
{
  const int T = Canvas->Technology();
  return T != platform::DT_METAFILE && T != platform::DT_RASPRINTER;
}

void TScaleCanvas::SetPenWidth(float MM) { Canvas->GetPen().Width = std::max(0, MMToPixels(MM)); }

void TScaleCanvas::MoveTo(float X, float Y) { Canvas->MoveTo(XToDevice(X), YToDevice(Y)); }

void TScaleCanvas::LineTo(float X, float Y) { Canvas->LineTo(XToDevice(X), YToDevice(Y)); }

void TScaleCanvas::Line(float X1, float Y1, float X2, float Y2)
{
  MoveTo(X1, Y1);
  LineTo(X2, Y2);
}

void TScaleCanvas::Rectangle(float X1, float Y1, float X2, float Y2)
{
  const int L = XToDevice(X1), T = YToDevice(Y1), R = XToDevice(X2), B = YToDevice(Y2);
  const TPoint P[5] = {{L, T}, {R, T}, {R, B}, {L, B}, {L, T}};
  Canvas->Polygon(P);
}

void TScaleCanvas::FillRect(float X1, float Y1, float X2, float Y2)
{
  Canvas->FillRect(RectToDevice(X1, Y1, X2, Y2));
}

void TScaleCanvas::Ellipse(float X1, float Y1, float X2, float Y2)
{
  Canvas->Ellipse(XToDevice(X1), YToDevice(Y1), XToDevice(X2) + 1, YToDevice(Y2) + 1);
}

void TScaleCanvas::BezierEllipse(float X1, float Y1, float X2, float Y2)
{
  // Both the width and the height go through MMToPixels, which uses the vertical scale.
  CanvasBezierEllipse(*Canvas, XToDevice(float(((long double)X1 + X2) / 2)),
                      YToDevice(float(((long double)Y1 + Y2) / 2)), MMToPixels(float((long double)X2 - X1)),
                      MMToPixels(float((long double)Y2 - Y1)));
}

void TScaleCanvas::FillRotatedRect(float X1, float Y1, float X2, float Y2, float Angle)
{
  FillRotatedRectAbout(X1, Y1, X2, Y2, float(((long double)X1 + X2) / 2), float(((long double)Y1 + Y2) / 2),
                       Angle);
}

void TScaleCanvas::FillRotatedRectAbout(float X1, float Y1, float X2, float Y2, float CX, float CY,
                                        float Angle)
{
  // The corners are turned in millimetres about C before mapping, so the shape stays a rectangle
  // in world space; the fifth corner closes the polygon.
  const TFloatPoint C{CX, CY};
  const TFloatPoint Corners[5] = {{X1, Y1}, {X2, Y1}, {X2, Y2}, {X1, Y2}, {X1, Y1}};
  const Turn T(Angle); // as RotateFloatPoint, the sine and cosine once
  TPoint P[5];
  for (int i = 0; i < 5; ++i) {
    const TFloatPoint Q = T.About(Corners[i], C);
    P[i] = {XToDevice(Q.X), YToDevice(Q.Y)};
  }
  Canvas->Polygon(P);
}

void TScaleCanvas::TextOut(float X, float Y, const QString& Text)
{
  // FontChanged sets FontTooSmall when the scaled height truncates to 0; text is then not drawn at
  // all.
  if (FontTooSmall)
    return;
  Canvas->TextOut(XToDevice(X), YToDevice(Y), Text);
}

float TScaleCanvas::TextWidthMM(const QString& Text) { return PixelsToMM(Canvas->TextWidth(Text)); }

float TScaleCanvas::TextHeightMM(const QString& Text) { return PixelsToMM(Canvas->TextHeight(Text)); }

void TScaleCanvas::SetFont(const platform::Font& Font)
{
  DesignFont.Assign(Font);
  FontChanged();
}

void TScaleCanvas::FontChanged()
{
  if (!FReady)
    return;
  platform::FontData F = DesignFont.Data();
  const bool Printing = PrinterCanvasPrinting();
  const int R = Printing ? Canvas->GetDeviceCaps(platform::LOGPIXELSY) : platform::Screen().PixelsPerInchY();
  F.PixelsPerInch = R;
  const int DesignPpi = DesignFont.PixelsPerInch() > 0 ? DesignFont.PixelsPerInch() : R;
  // Example: design height 12 at 96 ppi, zoom 2, printing at 600 gives 12 * 2 * 600 / 96 = 150. A
  // design font without a resolution is taken as being at R already.
  int H = Trunc((long double)DesignFont.Height() * Zoom * R / DesignPpi);
  if (Printing) {
    const int LX = Canvas->GetDeviceCaps(platform::LOGPIXELSX);
    const int LY = Canvas->GetDeviceCaps(platform::LOGPIXELSY);
    // With LY < LX the height is stretched by LX / LY, to match the square logical units at the
    // finer X resolution that Reset(sdPrinter) sets up. With LX 600 and LY 300, a height of 75
    // becomes 150.
    if (LY > 0 && LY < LX)
      H = Round((long double)H * LX / LY);
  }
  F.Height = H;
  Canvas->GetFont().SetData(F);
  FontTooSmall = H == 0;
}

platform::Font& TScaleCanvas::GetFont()
{
  // Read the canvas font first: each change of the design font rewrites it.
  const platform::FontData Device = Canvas->GetFont().Data();
  if (Device.Name != DesignFont.Name())
    DesignFont.SetName(Device.Name);
  if (Device.Style != DesignFont.Style())
    DesignFont.SetStyle(Device.Style);
  const int R = FontPixelsPerInch > 0 ? FontPixelsPerInch : Device.PixelsPerInch;
  const int DesignPpi = DesignFont.PixelsPerInch();
  // The height is taken back only when the canvas height differs from what the design height would
  // give. It uses the inverse formula: 150 at zoom 2, R 600 and 96 design ppi gives back 12. A
  // zero zoom or an unknown resolution skips this step, since the formula would divide by 0.
  if (R > 0 && DesignPpi > 0 && Zoom != 0 &&
      Trunc((long double)DesignFont.Height() * Zoom * R / DesignPpi) != Device.Height)
    DesignFont.SetHeight(Trunc((long double)Device.Height / Zoom / R * DesignPpi));
  return DesignFont;
}

void TScaleCanvas::SetFontAngle(float Angle)
{
  // Escapement is in tenths of a degree and turns the other way: an Angle of 30 gives -300. The
  // canvas font is checked after the design font, because changing the design font may already
  // have rewritten it through FontChanged.
  const int E = Round(-(long double)Angle * 10);
  if (DesignFont.Escapement() != E) {
    platform::FontData F = DesignFont.Data();
    F.Escapement = E;
    F.Orientation = E;
    DesignFont.SetData(F);
  }
  if (Canvas->GetFont().Escapement() != E) {
    platform::FontData F = Canvas->GetFont().Data();
    F.Escapement = E;
    F.Orientation = E;
    Canvas->GetFont().SetData(F);
  }
}

void TScaleCanvas::GetClipRect(TRect& R) { Canvas->GetClipBox(R); }

bool TScaleCanvas::PointInRegion(const platform::Region& Rgn, int X, int Y)
{
  // X and Y go through LPtoDP first, so Rgn is tested in device coordinates.
  const TPoint P = Canvas->LPtoDP(TPoint{X, Y});
  return Rgn.PtInRegion(P.X, P.Y);
}

// --- TRegionScaleCanvas

TRegionScaleCanvas::TRegionScaleCanvas(platform::Canvas* ACanvas) : TScaleCanvas(ACanvas) {}

TRegionScaleCanvas::~TRegionScaleCanvas() { ClearRegions(); }

void TRegionScaleCanvas::ClearRegions() { Regions.clear(); }

// --- TBmpScaleCanvas

TBmpScaleCanvas::TBmpScaleCanvas() : TBmpScaleCanvasBitmap(), TScaleCanvas(Bitmap.get()) {}

TBmpScaleCanvas::~TBmpScaleCanvas() = default;

void TBmpScaleCanvas::SetSize(int Width, int Height)
{
  Bitmap->SetSize(Width, Height);
  ClipBox = {0, 0, Width, Height};
}

uchar* TBmpScaleCanvas::GetScanline(int Row) { return Bitmap->ScanLine(Row); }

// --- measuring canvas

namespace {

// Scaled holds a pointer to Device. It is therefore reset first in FreeCalcScaleCanvas and, being
// declared after Device, destroyed first at exit.
struct CalcCanvas
{
  std::unique_ptr<platform::ImageCanvas> Device;
  std::unique_ptr<TScaleCanvas> Scaled;
};

CalcCanvas& Calc()
{
  static CalcCanvas C;
  return C;
}

} // namespace

TScaleCanvas& GetCalcScaleCanvas()
{
  CalcCanvas& C = Calc();
  if (!C.Scaled) {
    C.Device = std::make_unique<platform::ImageCanvas>(0, 0);
    C.Scaled = std::make_unique<TScaleCanvas>(C.Device.get());
    C.Scaled->Reset(sdScreen);
    // The measuring canvas is 0 by 0 pixels. When the screen and this canvas have the same
    // resolution, ScaleY becomes 100, so one pixel measures a hundredth of a millimetre.
    C.Scaled->SetZoom(float(2540.0L / C.Device->GetDeviceCaps(platform::LOGPIXELSY)));
  }
  return *C.Scaled;
}

void FreeCalcScaleCanvas()
{
  CalcCanvas& C = Calc();
  // Any reference from an earlier GetCalcScaleCanvas call dangles after this; the next call builds
  // a new pair.
  C.Scaled.reset();
  C.Device.reset();
}
