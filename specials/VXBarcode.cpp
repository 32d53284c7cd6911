#include "specials/VXBarcode.h"

#include "core/Localizer.h"
#include "core/Numerics.h"
#include "core/PrinterDpi.h"
#include "core/ScaleCanvas.h"
#include "specials/QDBarcodeImplCode128.h"
#include "specials/QDBarcodeImplCode39.h"
#include "specials/VXBarcodeImpl25.h"
#include "specials/VXBarcodeImplEAN.h"

#include <algorithm>
#include <cmath>

const QStringList& BarcodeTypeNames()
{
  static const QStringList names = {QStringLiteral("EAN 8"),
                                    QStringLiteral("EAN 13"),
                                    QStringLiteral("EAN 128"),
                                    QStringLiteral("Code 2/5 Standard"),
                                    QStringLiteral("Code 2/5 Interleaved"),
                                    QStringLiteral("Code 128"),
                                    QStringLiteral("Code 39"),
                                    QStringLiteral("Codabar"),
                                    QStringLiteral("Code 93"),
                                    QStringLiteral("ITF-14"),
                                    QStringLiteral("UPC-A"),
                                    QStringLiteral("UPC-E")};
  return names;
}

std::unique_ptr<TCustomVXBarcodeImpl> CreateBarcodeImpl(uint8_t Type)
{
  switch (Type & 0x7F) {
  case btEAN8: return std::make_unique<TVXBarcodeImplCodeEAN8>();
  case btEAN13: return std::make_unique<TVXBarcodeImplCodeEAN13>();
  case btEAN128: return std::make_unique<TQDBarcodeImplEAN128>();
  case btCode25Standard: return std::make_unique<TVXBarcodeImplCode25Standard>();
  case btCode25Interleaved: return std::make_unique<TVXBarcodeImplCode25Interleaved>();
  case btCode128: return std::make_unique<TQDBarcodeImplCode128>();
  case btCode39: return std::make_unique<TQDBarcodeImplCode39>();
  case btCodabar: return std::make_unique<TQDBarcodeImplCodeCodabar>();
  case btCode93: return std::make_unique<TVXBarcodeImplCode93>();
  case btITF14: return std::make_unique<TQDBarcodeImplCodeITF14>();
  case btUPC_A: return std::make_unique<TQDBarcodeImplCodeUPC_A>();
  case btUPC_E: return std::make_unique<TQDBarcodeImplCodeUPC_E>();
  default: return std::make_unique<TCustomVXBarcodeImpl>();
  }
}

// ------------------------------------------------------------- the base

void TCustomVXBarcodeImpl::GetCheckDigit(const QString&, QString& Digit) { Digit.clear(); }

void TCustomVXBarcodeImpl::Encode(const QString&, std::string& Modules) { Modules.clear(); }

void TCustomVXBarcodeImpl::Draw(TScaleCanvas& Canvas)
{
  DrawErrorBox(Canvas, GetLangText(QStringLiteral("IDS_BARCODE12")));
}

void TCustomVXBarcodeImpl::GetBounds(TScaleCanvas&, TRect& R) { R = TRect(0, 0, 0, 0); }

void TCustomVXBarcodeImpl::FilterKey(QChar&) {}

void TCustomVXBarcodeImpl::BuildMatrix(TFloatMatrix& M) const
{
  MatrixIdentity(M);
  MatrixTranslate(M, -CenterX, -CenterY);
  MatrixRotate(M, Angle);
  MatrixTranslate(M, CenterX, CenterY);
}

void TCustomVXBarcodeImpl::FillBar(TScaleCanvas& Canvas, const TFloatMatrix& M, float X1, float Y1, float X2,
                                   float Y2)
{
  const float xs[4] = {X1, X2, X2, X1};
  const float ys[4] = {Y1, Y1, Y2, Y2};
  TPoint p[4];
  for (int i = 0; i < 4; ++i) {
    float x, y;
    MatrixTransformPoint(M, xs[i], ys[i], x, y);
    p[i] = TPoint(Canvas.XToDevice(x), Canvas.YToDevice(y));
  }
  Canvas.GetPen().Style = platform::PenStyle::Clear;
  Canvas.Canvas->Polygon(p);
  Canvas.GetPen().Style = platform::PenStyle::Solid;
}

void TCustomVXBarcodeImpl::SetOutline(TScaleCanvas& Canvas, TRect& R, float X1, float Y1, float X2, float Y2,
                                      float AAngle)
{
  const TFloatPoint c{float(((long double)X1 + X2) / 2), float(((long double)Y1 + Y2) / 2)};
  const TFloatPoint corners[4] = {{X1, Y1}, {X2, Y1}, {X2, Y2}, {X1, Y2}};
  TBarcodeOutline o;
  TPoint* p = o.Points;
  for (int i = 0; i < 4; ++i) {
    const TFloatPoint q = RotateFloatPoint(corners[i], c, AAngle);
    p[i] = TPoint(Canvas.XToDevice(q.X), Canvas.YToDevice(q.Y));
  }
  Region = o;
  R = TRect(p[0].X, p[0].Y, p[0].X, p[0].Y);
  for (int i = 1; i < 4; ++i) {
    R.Left = std::min(R.Left, p[i].X);
    R.Top = std::min(R.Top, p[i].Y);
    R.Right = std::max(R.Right, p[i].X);
    R.Bottom = std::max(R.Bottom, p[i].Y);
  }
}

void TCustomVXBarcodeImpl::BoxCorners(TScaleCanvas& Canvas, TFloatMatrix& M, TPoint (&P)[4])
{
  BuildMatrix(M);
  const float xs[4] = {GetLeft(), GetRight(), GetRight(), GetLeft()};
  const float ys[4] = {GetTop(), GetTop(), GetBottom(), GetBottom()};
  for (int i = 0; i < 4; ++i) {
    float x, y;
    MatrixTransformPoint(M, xs[i], ys[i], x, y);
    P[i] = TPoint(Canvas.XToDevice(x), Canvas.YToDevice(y));
  }
}

void TCustomVXBarcodeImpl::DrawErrorBox(TScaleCanvas& Canvas, const QString& Msg)
{
  Canvas.GetBrush().Color = clWhite;
  Canvas.GetBrush().Style = platform::BrushStyle::Solid;
  Canvas.GetPen().Color = clRed;
  Canvas.GetPen().Style = platform::PenStyle::Solid;
  Canvas.GetPen().Width = 1;
  platform::Font& f = Canvas.GetFont();
  f.SetName(QStringLiteral("Arial"));
  f.SetStyle(0);
  f.SetSize(10);
  TFloatMatrix m;
  TPoint p[4];
  BoxCorners(Canvas, m, p);
  platform::Canvas& c = *Canvas.Canvas;
  c.Polygon(p);
  c.MoveTo(p[0].X, p[0].Y);
  c.LineTo(p[2].X, p[2].Y);
  c.MoveTo(p[1].X, p[1].Y);
  c.LineTo(p[3].X, p[3].Y);
  const float w = Canvas.TextWidthMM(Msg);
  const float h = Canvas.TextHeightMM(Msg);
  BeginText(Canvas);
  TextPiece(Canvas, m, CenterX - w / 2, CenterY - h / 2, Msg);
  EndText(Canvas);
}

void TCustomVXBarcodeImpl::DrawFieldBox(TScaleCanvas& Canvas, const QString& Caption)
{
  Canvas.GetBrush().Color = clWhite;
  Canvas.GetBrush().Style = platform::BrushStyle::Solid;
  Canvas.GetPen().Color = clBlack;
  Canvas.GetPen().Style = platform::PenStyle::Solid;
  Canvas.GetPen().Width = 1;
  TFloatMatrix m;
  TPoint p[4];
  BoxCorners(Canvas, m, p);
  Canvas.Canvas->Polygon(p);
  // The name a third of the box high at most (and 4 to 36 points), smaller
  // until it fits the box's width.
  platform::Font& f = Canvas.GetFont();
  platform::FontData d = f.Data();
  d.Name = QStringLiteral("Arial");
  d.Style = 0;
  int size = std::clamp(int(Height / 3 * 72 / 25.4f), 4, 36);
  d.Height = -int(std::lround(double(size) * d.PixelsPerInch / 72.0));
  f.SetData(d);
  while (size > 4 && (Canvas.TextWidthMM(Caption) > Width * 0.9f || Canvas.TextHeightMM(Caption) > Height)) {
    --size;
    f.SetSize(size);
  }
  const float w = Canvas.TextWidthMM(Caption);
  const float h = Canvas.TextHeightMM(Caption);
  BeginText(Canvas);
  TextPiece(Canvas, m, CenterX - w / 2, CenterY - h / 2, Caption);
  EndText(Canvas);
}

void TCustomVXBarcodeImpl::DrawInvalid(TScaleCanvas& Canvas)
{
  DrawErrorBox(Canvas, GetLangText("IDS_BARCODE8"));
}

bool TCustomVXBarcodeImpl::BeginLayout(TScaleCanvas& Canvas, bool DoDraw, TRect& R, bool Rejected)
{
  ScanLeft = ScanRight = 0;
  SetOutline(Canvas, R, GetLeft(), GetTop(), GetRight(), GetBottom(), Angle);
  if (Text.isEmpty())
    return false;
  if (Rejected) {
    if (DoDraw)
      DrawInvalid(Canvas);
    return false;
  }
  return true;
}

namespace {

// The fewest dots as wide as Least mm (a thousandth of a mm spared for 2
// dots at 203 dpi being 0.2502 mm); one dot more would make a symbol wider
// than many labels leave room for.
int WholeDotsAtLeast(long double Dpi, long double Least)
{
  const long double dots = Dpi * Least / 25.4L - 0.001L * Dpi / 25.4L;
  int n = Trunc(dots);
  if (n < dots)
    ++n;
  return std::max(n, 1);
}

// Dots per unit as UnitSize takes them; Fits: as many fit Width.
int DotsPerBarcodeUnit(long double Dpi, float AWidth, long double TotalUnits, float ReadUnit, float MaxUnit,
                       bool& Fits)
{
  const long double dot = 25.4L / Dpi;
  long double fit = TotalUnits > 0 ? (long double)AWidth / (TotalUnits * dot) : 0;
  // Bounds below keep n sane; the clamp only keeps the conversion defined.
  if (!(fit > 0))
    fit = 0;
  fit = std::min(fit, 1e6L);
  const int fitting = Trunc(fit);
  int n = std::max(fitting, WholeDotsAtLeast(Dpi, ReadUnit));
  n = std::min(n, Trunc(Dpi * MaxUnit / 25.4L));
  Fits = fitting >= n;
  return n;
}

} // namespace

long double TElementWidths::Sum(const std::string& Modules) const
{
  long double s = 0;
  for (char c : Modules)
    s += Of(c - '0');
  return s;
}

float TCustomVXBarcodeImpl::UnitSize(float AWidth, long double TotalUnits, float ReadUnit, float MaxUnit)
{
  const long double dpi = GetPrinterDpiX();
  bool fits = false;
  return float(DotsPerBarcodeUnit(dpi, AWidth, TotalUnits, ReadUnit, MaxUnit, fits) * 25.4L / dpi);
}

TElementWidths TCustomVXBarcodeImpl::TwoWidthUnits(float AWidth, const std::string& Modules, int QuietUnits,
                                                   float ReadUnit, float MaxUnit, int FineRatio, int Ratio)
{
  const long double dpi = GetPrinterDpiX();
  const long double dot = 25.4L / dpi;
  bool fits = false;
  const int n = DotsPerBarcodeUnit(dpi, AWidth, ModuleSum(Modules) + QuietUnits, ReadUnit, MaxUnit, fits);
  const TElementWidths grid{n * dot, 5 * n * dot};
  if (fits)
    return grid;
  // Units of whole dots make the narrow element an even number of dots and
  // the wide one 2.5 times it: at 203 dpi a Code 39 of 4 and 10 dots, where
  // 3 and 7 read as well and take a quarter less room.
  const int narrow = WholeDotsAtLeast(dpi, 2 * (long double)ReadUnit);
  const int ratio = narrow * dot < 0.5L ? FineRatio : Ratio;
  const int wide = (narrow * ratio + 99) / 100;
  const TElementWidths least{narrow * dot / 2, wide * dot};
  return least.Sum(Modules) < grid.Sum(Modules) ? least : grid;
}

void TCustomVXBarcodeImpl::SetScanSpan(long double Left, const TElementWidths& Widths, int LayoutQuiet,
                                       const std::string& Modules, int QuietLeft, int QuietRight)
{
  // Some element strings end in a space (Code 128's after its stop): the
  // quiet zone counts from the last bar.
  long double x = 0, first = -1, last = 0;
  bool bar = true;
  for (char c : Modules) {
    const long double w = Widths.Of(c - '0');
    if (bar && w > 0) {
      if (first < 0)
        first = x;
      last = x + w;
    }
    x += w;
    bar = !bar;
  }
  if (first < 0)
    return;
  ScanLeft = float(Left + LayoutQuiet * Widths.Unit + first - QuietLeft * Widths.Unit);
  ScanRight = float(Left + LayoutQuiet * Widths.Unit + last + QuietRight * Widths.Unit);
}

float TCustomVXBarcodeImpl::DotAligned(const TScaleCanvas& Canvas, float Left) const
{
  if (Angle != 0 || !(Canvas.ScaleX > 0))
    return Left;
  const long double x = ((long double)Left + Canvas.WorldOffsetX) * Canvas.ScaleX;
  if (!(std::fabs(x) < 1e9L))
    return Left;
  return float(Left + (Round(x) - x) / Canvas.ScaleX);
}

float TCustomVXBarcodeImpl::FitFont(TScaleCanvas& Canvas, const QString& Fitted, int Size0,
                                    long double FitWidth)
{
  if (!ShowText)
    return 0;
  platform::Font& f = Canvas.GetFont();
  // Name, style and size in one change: each change rebuilds the device font.
  platform::FontData d = f.Data();
  d.Name = QStringLiteral("Arial");
  d.Style = 0;
  int size = Size0;
  d.Height = -int(std::lround(double(size) * d.PixelsPerInch / 72.0));
  f.SetData(d);
  while (size > 4 && Canvas.TextWidthMM(Fitted) > FitWidth) {
    --size;
    f.SetSize(size);
  }
  return Canvas.TextHeightMM(Fitted);
}

void TCustomVXBarcodeImpl::FillSymbolBox(TScaleCanvas& Canvas, float Left, float Top, float W, float H)
{
  Canvas.GetBrush().Color = clWhite;
  Canvas.GetBrush().Style = platform::BrushStyle::Solid;
  Canvas.GetPen().Style = platform::PenStyle::Clear;
  Canvas.FillRotatedRect(Left, Top, Left + W, Top + H, Angle);
  Canvas.GetBrush().Color = clBlack;
}

void TCustomVXBarcodeImpl::BeginText(TScaleCanvas& Canvas)
{
  Canvas.GetBrush().Style = platform::BrushStyle::Clear;
  Canvas.SetFontAngle(Angle);
}

void TCustomVXBarcodeImpl::TextPiece(TScaleCanvas& Canvas, const TFloatMatrix& M, float X, float Y,
                                     const QString& S)
{
  float x, y;
  MatrixTransformPoint(M, X, Y, x, y);
  Canvas.TextOut(x, y, S);
}

void TCustomVXBarcodeImpl::EndText(TScaleCanvas& Canvas)
{
  Canvas.SetFontAngle(0);
  Canvas.GetPen().Style = platform::PenStyle::Solid;
}

int TCustomVXBarcodeImpl::ModuleSum(const std::string& Modules)
{
  int s = 0;
  for (char c : Modules)
    s += c - '0';
  return s;
}

// ------------------------------------------------------------- the barcode

TVXBarcode::TVXBarcode() : FImpl(std::make_unique<TCustomVXBarcodeImpl>()) { SetBarcodeType(btEAN13); }

TVXBarcode::~TVXBarcode() = default;

void TVXBarcode::SetCenterX(float Value)
{
  CenterX = Value;
  FImpl->SetCenterX(Value);
}

void TVXBarcode::SetCenterY(float Value)
{
  CenterY = Value;
  FImpl->SetCenterY(Value);
}

void TVXBarcode::SetHeight(float Value)
{
  Height = Value;
  FImpl->SetHeight(Value);
}

void TVXBarcode::SetWidth(float Value)
{
  Width = Value;
  FImpl->SetWidth(Value);
}

void TVXBarcode::SetAngle(float Value)
{
  FAngle = Value;
  FImpl->SetAngle(Value);
}

void TVXBarcode::SetBarcodeType(uint8_t Value)
{
  FImpl.reset();
  FBarcodeType = Value;
  FImpl = CreateBarcodeImpl(Value);
  FImpl->SetCenterX(CenterX);
  FImpl->SetCenterY(CenterY);
  FImpl->SetWidth(Width);
  FImpl->SetHeight(Height);
  FImpl->SetAngle(FAngle);
  FImpl->SetText(FText);
  FImpl->SetAddOn(FAddOn);
  FImpl->SetCheckDigit(FCheckDigit);
  FImpl->SetShowText(FShowText);
  FImpl->SetAECOC(FAECOC);
}

void TVXBarcode::SetText(const QString& Value)
{
  FText = Value;
  FImpl->SetText(Value);
}

void TVXBarcode::SetAddOn(const QString& Value)
{
  FAddOn = Value;
  FImpl->SetAddOn(Value);
}

void TVXBarcode::SetCheckDigit(bool Value)
{
  FCheckDigit = Value;
  FImpl->SetCheckDigit(Value);
}

void TVXBarcode::SetShowText(bool Value)
{
  FShowText = Value;
  FImpl->SetShowText(Value);
}

void TVXBarcode::SetAECOC(bool Value)
{
  FAECOC = Value;
  FImpl->SetAECOC(Value);
}

void TVXBarcode::SetFieldName(const QString& Value)
{
  FFieldName = Value;
  FImpl->SetFieldName(Value);
}

void TVXBarcode::Draw(TScaleCanvas& Canvas)
{
  Canvas.GetFont().SetColor(clBlack);
  FImpl->Draw(Canvas);
}

QString TVXBarcode::FieldCaption() const
{
  if (FFieldName.trimmed().isEmpty())
    return QString();
  return QLatin1Char('<') + FFieldName + QLatin1Char('>');
}

void TVXBarcode::DrawOnScreen(TScaleCanvas& Canvas)
{
  const QString caption = FieldCaption();
  if (caption.isEmpty()) {
    Draw(Canvas);
    return;
  }
  Canvas.GetFont().SetColor(clBlack);
  FImpl->DrawFieldBox(Canvas, caption);
}

void TVXBarcode::GetBounds(TScaleCanvas& Canvas, TRect& R) { FImpl->GetBounds(Canvas, R); }

TVXBarcode::TScanSpan TVXBarcode::ScanSpan(TScaleCanvas& Canvas)
{
  FImpl->ScanLeft = FImpl->ScanRight = 0;
  TRect r;
  FImpl->GetBounds(Canvas, r);
  return LastScanSpan();
}

const TBarcodeOutline* TVXBarcode::GetRegion(TScaleCanvas& Canvas)
{
  TRect r;
  FImpl->GetBounds(Canvas, r);
  return FImpl->Region ? &*FImpl->Region : nullptr;
}

bool TVXBarcode::IsValid() const { return FImpl->Valid; }

QString TVXBarcode::GetCheckDigit() const
{
  QString d;
  try {
    FImpl->GetCheckDigit(FText, d);
  } catch (...) {
    d.clear();
  }
  return d;
}

void TVXBarcode::FilterKey(QChar& Key) { FImpl->FilterKey(Key); }
