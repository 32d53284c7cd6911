#include "core/VXMetaFile.h"

#include "core/Exception.h"
#include "core/FileUtils.h"
#include "core/FloatKontur.h"
#include "core/Localizer.h"
#include "core/Numerics.h"
#include "core/StreamHelp.h"
#include "core/VXEMF.h"
#include "core/VXWMF.h"
#include "platform/FontService.h"
#include "platform/SaveFile.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

int Saturate(float V)
{
  if (!(V == V)) // NaN
    return 0;
  return Round(std::clamp(V, float(-TCustomVXMetaFile::kMaxDevice), float(TCustomVXMetaFile::kMaxDevice)));
}

// B - A (+ Add) of 32-bit record coordinates, kept within int.
int Span(int A, int B, int Add = 0)
{
  return int(std::clamp<int64_t>(int64_t(B) - A + Add, INT32_MIN, INT32_MAX));
}

// Degrees of the direction (X, Y).
float Degrees(double Y, double X) { return float(std::atan2(Y, X) * 180.0 / M_PI); }

} // namespace

// --- TCustomVXMetaFile

TCustomVXMetaFile::TCustomVXMetaFile() { ResetMapping(); }
TCustomVXMetaFile::~TCustomVXMetaFile() = default;

void TCustomVXMetaFile::LoadFromStream(QIODevice&, qint64) {}
void TCustomVXMetaFile::SaveToStream(QIODevice&) const {}
void TCustomVXMetaFile::CopyToClipboard() {}
void TCustomVXMetaFile::PasteFromClipboard() {}
void TCustomVXMetaFile::Draw(platform::Canvas&, int, int, int, int, float) {}
void TCustomVXMetaFile::SetMetaFileHandle(const QByteArray&) {}
QString TCustomVXMetaFile::FormatError() const { return GetLangText(QStringLiteral("IDS_WMFFORMAT")); }

void TCustomVXMetaFile::LoadFromFile(const QString& FileName)
{
  const std::unique_ptr<QIODevice> F = OpenFileForReading(FileName);
  LoadFromStream(*F, F->size());
  if (!RecordChainWhole()) {
    const QString Message = FormatError();
    Clear();
    throw Exception(Message);
  }
}

void TCustomVXMetaFile::SaveToFile(const QString& FileName) const
{
  platform::SaveFile F(FileName);
  if (!F.open(QIODevice::WriteOnly))
    throw Exception(F.errorString() + QStringLiteral(": ") + FileName);
  SaveToStream(F);
  if (!platform::CommitSaveFile(F))
    throw Exception(F.errorString() + QStringLiteral(": ") + FileName);
}

void TCustomVXMetaFile::ResetMapping()
{
  GraphicsMode = 1;
  WindowExtX = WindowExtY = 1;
  WindowOrgX = WindowOrgY = 0;
  ViewportExtX = ViewportExtY = 1;
  ViewportOrgX = ViewportOrgY = 0;
  MapMode = 8;
  ViewportScaleX = ViewportScaleY = WindowScaleX = WindowScaleY = 1;
  MatrixIdentity(WorldTransform);
}

void TCustomVXMetaFile::BuildMatrices()
{
  const int FW = FrameRight - FrameLeft;
  const int FH = FrameBottom - FrameTop;
  // A zero frame has no stretch; Draw draws nothing for it.
  const float SX = FW ? float(DestRect.Right - DestRect.Left) / float(FW) : 0.0f;
  const float SY = FH ? float(DestRect.Bottom - DestRect.Top) / float(FH) : 0.0f;
  float EX = 1, EY = 1;
  if (MapMode == 8) {
    EX = WindowExtX ? float(ViewportExtX) / float(WindowExtX) : 0.0f;
    EY = WindowExtY ? float(ViewportExtY) / float(WindowExtY) : 0.0f;
  }

  MatrixIdentity(FrameMatrix);
  MatrixTranslate(FrameMatrix, float(-FrameLeft), float(-FrameTop));
  MatrixScale(FrameMatrix, SX, SY);
  MatrixTranslate(FrameMatrix, float(DestRect.Left), float(DestRect.Top));
  if (Angle != 0) {
    const int CX = (DestRect.Left + DestRect.Right) / 2;
    const int CY = (DestRect.Top + DestRect.Bottom) / 2;
    MatrixRotateAt(FrameMatrix, Angle, float(CX), float(CY));
  }
  MatrixIdentity(FrameSizeMatrix);
  MatrixScale(FrameSizeMatrix, SX, SY);

  MatrixIdentity(LogicalMatrix);
  MatrixScale(LogicalMatrix, WindowScaleX, WindowScaleY);
  MatrixTranslate(LogicalMatrix, float(-WindowOrgX), float(-WindowOrgY));
  MatrixScale(LogicalMatrix, EX * ViewportScaleX, EY * ViewportScaleY);
  MatrixTranslate(LogicalMatrix, float(-ViewportOrgX), float(-ViewportOrgY));
  if (GraphicsMode == 2) {
    const TFloatMatrix L = LogicalMatrix;
    MatrixMultiply(LogicalMatrix, L, WorldTransform);
  }
  MatrixIdentity(LogicalSizeMatrix);
  MatrixScale(LogicalSizeMatrix, WindowScaleX, WindowScaleY);
  MatrixScale(LogicalSizeMatrix, EX * ViewportScaleX, EY * ViewportScaleY);

  MatrixMultiply(PointMatrix, FrameMatrix, LogicalMatrix);
  MatrixMultiply(SizeMatrix, FrameSizeMatrix, LogicalSizeMatrix);
}

void TCustomVXMetaFile::TransformPoint(int X, int Y, TPoint& P) const
{
  float FX, FY;
  MatrixTransformPoint(PointMatrix, float(X), float(Y), FX, FY);
  P = {Saturate(FX), Saturate(FY)};
}

void TCustomVXMetaFile::TransformSize(int W, int H, TPoint& P) const
{
  float FX, FY;
  MatrixTransformPoint(SizeMatrix, float(W), float(H), FX, FY);
  P = {Saturate(FX), Saturate(FY)};
}

void TCustomVXMetaFile::DrawRotatedEllipse(platform::Canvas& DC, int CX, int CY, int W, int H, float Angle)
{
  const double K = 0.2761423749154;
  const int KW = Round(W * K), KH = Round(H * K);
  const int HW = W / 2, HH = H / 2;
  std::array<TPoint, 13> P = {{{CX - HW, CY},
                               {CX - HW, CY - KH},
                               {CX - KW, CY - HH},
                               {CX, CY - HH},
                               {CX + KW, CY - HH},
                               {CX + HW, CY - KH},
                               {CX + HW, CY},
                               {CX + HW, CY + KH},
                               {CX + KW, CY + HH},
                               {CX, CY + HH},
                               {CX - KW, CY + HH},
                               {CX - HW, CY + KH},
                               {CX - HW, CY}}};
  if (Angle != 0) {
    const double A = Angle * M_PI / 180.0;
    const double C = std::cos(A), S = std::sin(A);
    for (TPoint& Pt : P) {
      const double DX = Pt.X - CX, DY = Pt.Y - CY;
      Pt = {CX + Round(DX * C - DY * S), CY + Round(DX * S + DY * C)};
    }
  }
  DC.BeginPath();
  DC.PolyBezier(P);
  DC.EndPath();
  DC.StrokeAndFillPath();
}

void TCustomVXMetaFile::DrawEllipseRecord(platform::Canvas& DC, int Left, int Top, int Right, int Bottom)
{
  TPoint C, S;
  // The box's right and bottom edges lie outside the shape, as in the
  // device contexts that wrote the record.
  TransformPoint(int((int64_t(Left) + Right) / 2), int((int64_t(Top) + Bottom) / 2), C);
  TransformSize(Span(Left, Right), Span(Top, Bottom), S);
  DrawRotatedEllipse(DC, C.X, C.Y, S.X, S.Y, Angle);
}

void TCustomVXMetaFile::DrawRectangleRecord(platform::Canvas& DC, int Left, int Top, int Right, int Bottom)
{
  std::array<TPoint, 5> P;
  TransformPoint(Left, Top, P[0]);
  TransformPoint(Right, Top, P[1]);
  TransformPoint(Right, Bottom, P[2]);
  TransformPoint(Left, Bottom, P[3]);
  P[4] = P[0];
  DC.Polygon(P);
}

namespace {

void DrawKontur(platform::Canvas& DC, TFloatKontur& K, float Angle, int Mode)
{
  if (K.Count < 2)
    return;
  std::vector<TPoint> Pts(size_t(K.Count));
  K.GetRotatedPoints(Pts, Angle);
  if (Mode == 0)
    DC.Polyline(Pts);
  else
    DC.Polygon(Pts);
}

} // namespace

void TCustomVXMetaFile::DrawRoundRectRecord(platform::Canvas& DC, int Left, int Top, int Right, int Bottom,
                                            int CornerW, int CornerH)
{
  TPoint Corner, C, S;
  TransformSize(CornerW, CornerH, Corner);
  // The box's right and bottom edges lie outside the shape, as in the
  // device contexts that wrote the record.
  TransformPoint(int((int64_t(Left) + Right) / 2), int((int64_t(Top) + Bottom) / 2), C);
  TransformSize(Span(Left, Right), Span(Top, Bottom), S);
  const float W = float(S.X), H = float(S.Y), CW = float(Corner.X), CH = float(Corner.Y);
  const float CX = float(C.X), CY = float(C.Y);
  TFloatKontur K(CX, CY, W, H);
  K.MoveTo(CX - W / 2 + CW, CY - H / 2);
  K.LineTo(CX + W / 2 - CW, CY - H / 2);
  K.ArcTo(CX + W / 2, CY - H / 2, CX + W / 2, CY - H / 2 + CH);
  K.LineTo(CX + W / 2, CY + H / 2 - CH);
  K.ArcTo(CX + W / 2, CY + H / 2, CX + W / 2 - CW, CY + H / 2);
  K.LineTo(CX - W / 2 + CW, CY + H / 2);
  K.ArcTo(CX - W / 2, CY + H / 2, CX - W / 2, CY + H / 2 - CH);
  K.LineTo(CX - W / 2, CY - H / 2 + CH);
  K.ArcTo(CX - W / 2, CY - H / 2, CX - W / 2 + CW, CY - H / 2);
  DrawKontur(DC, K, Angle, 1);
}

void TCustomVXMetaFile::DrawArcRecord(platform::Canvas& DC, ArcKind Kind, bool PlusOne, int Left, int Top,
                                      int Right, int Bottom, int XStart, int YStart, int XEnd, int YEnd)
{
  const int Add = PlusOne ? 1 : 0;
  const int BX = int((int64_t(Left) + Right + Add) / 2), BY = int((int64_t(Top) + Bottom + Add) / 2);
  TPoint C, S;
  TransformPoint(BX, BY, C);
  TransformSize(Span(Left, Right, Add), Span(Top, Bottom, Add), S);
  const float Start = Degrees(double(YStart) - BY, double(XStart) - BX);
  const float End = Degrees(double(YEnd) - BY, double(XEnd) - BX);
  const float CX = float(C.X), CY = float(C.Y), W = float(S.X), H = float(S.Y);
  TFloatKontur K(CX, CY, W, H);
  TFloatPoint First;
  K.AddPolarPoint(First, 0.5f, End);
  K.AddArc(CX - W / 2, CY - H / 2, CX + W / 2, CY + H / 2, End, Start);
  switch (Kind) {
  case ArcKind::Arc: DrawKontur(DC, K, Angle, 0); break;
  case ArcKind::Chord:
    K.LineTo(First.X, First.Y);
    DrawKontur(DC, K, Angle, 1);
    break;
  case ArcKind::Pie:
    K.LineTo(CX, CY);
    K.LineTo(First.X, First.Y);
    DrawKontur(DC, K, Angle, 1);
    break;
  }
}

void TCustomVXMetaFile::ScaleFont(platform::FontData& F, int Height, int Width) const
{
  TPoint P;
  TransformSize(0, Height, P);
  F.Height = std::clamp(P.Y, -kMaxFontHeight, kMaxFontHeight);
  if (F.Height == 0 && Height != 0)
    F.Height = Height < 0 ? -1 : 1;

  platform::FontService& Fs = platform::FontService::Instance();
  F.Width = 0;
  const int Natural = Fs.Metrics(F).AveCharWidth;
  double W = 0;
  if (Width != 0) {
    TransformSize(Width, 0, P);
    W = std::abs(double(P.X));
  } else if (Height != 0 && SizeMatrix[4] != 0) {
    // The recorded font's average width through the mapping: the scaled
    // font's own, times the stretch in x against the one in y. Unrounded,
    // so an evenly scaled picture keeps its letters exactly.
    W = Natural * std::abs(double(SizeMatrix[0]) / double(SizeMatrix[4]));
  } else {
    platform::FontData Recorded = F;
    Recorded.Height = std::clamp(Height, -kMaxFontHeight, kMaxFontHeight);
    TransformSize(Fs.Metrics(Recorded).AveCharWidth, 0, P);
    W = std::abs(double(P.X));
  }
  const int Rounded = W == W ? Round(std::clamp(W, 0.0, double(kMaxFontWidth))) : 0;
  F.Width = Rounded == Natural ? 0 : Rounded;
}

void TCustomVXMetaFile::ResetTextFont()
{
  FTextFont = {};
  FTextFontSaves.clear();
}

void TCustomVXMetaFile::SelectTextFont(int LogicalHeight, int LogicalWidth)
{
  FTextFont = {true, LogicalHeight, LogicalWidth};
}

void TCustomVXMetaFile::RestoreTextFont(int Levels)
{
  for (; Levels > 0 && !FTextFontSaves.empty(); --Levels) {
    FTextFont = FTextFontSaves.back();
    FTextFontSaves.pop_back();
  }
}

void TCustomVXMetaFile::ScaleTextFont(platform::Canvas& C) const
{
  if (!FTextFont.Own)
    return;
  platform::FontData F = C.GetFont().Data();
  ScaleFont(F, FTextFont.Height, FTextFont.Width);
  C.GetFont().SetData(F);
}

void TCustomVXMetaFile::ResetColours()
{
  FColours = {};
  FColourSaves.clear();
}

TColor TCustomVXMetaFile::ColorOf(uint32_t Ref) const
{
  return metafile::ResolveColor(Ref, FColours.Palette.get());
}

void TCustomVXMetaFile::Recolour(platform::Canvas& C) const
{
  using metafile::IsPaletteIndex;
  if (IsPaletteIndex(FColours.Pen))
    C.GetPen().Color = ColorOf(FColours.Pen);
  if (IsPaletteIndex(FColours.Brush))
    C.GetBrush().Color = ColorOf(FColours.Brush);
  if (IsPaletteIndex(FColours.Text))
    C.GetFont().SetColor(ColorOf(FColours.Text));
  if (IsPaletteIndex(FColours.Bk))
    C.SetBkColor(ColorOf(FColours.Bk));
}

void TCustomVXMetaFile::SelectPalette(platform::Canvas& C, std::shared_ptr<const metafile::TPalette> Palette)
{
  FColours.Palette = std::move(Palette);
  Recolour(C);
}

void TCustomVXMetaFile::PaletteChanged(platform::Canvas& C, const metafile::TPalette* Palette)
{
  if (Palette && Palette == FColours.Palette.get())
    Recolour(C);
}

void TCustomVXMetaFile::SelectMetaObject(platform::Canvas& C, const metafile::TMetaObject& Object)
{
  using Kind = metafile::TMetaObject::Kind;
  switch (Object.K) {
  case Kind::Pen: {
    platform::Pen P = Object.Pen;
    P.Color = ColorOf(Object.ColorRef);
    C.SetPen(P);
    FColours.Pen = Object.ColorRef;
    break;
  }
  case Kind::Brush:
    C.SetBrush(BrushOf(Object));
    FColours.Brush = Object.ColorRef;
    break;
  case Kind::Font:
    metafile::SelectObject(C, Object);
    SelectTextFont(Object.LogicalHeight, Object.LogicalWidth);
    break;
  default: break; // palettes are selected by their own records
  }
}

platform::Brush TCustomVXMetaFile::BrushOf(const metafile::TMetaObject& Object) const
{
  platform::Brush B = Object.Brush;
  if (B.Style != platform::BrushStyle::Pattern)
    B.Color = ColorOf(Object.ColorRef);
  return B;
}

void TCustomVXMetaFile::SetTextColorRef(platform::Canvas& C, uint32_t Ref)
{
  C.GetFont().SetColor(ColorOf(Ref));
  FColours.Text = Ref;
}

void TCustomVXMetaFile::SetBkColorRef(platform::Canvas& C, uint32_t Ref)
{
  C.SetBkColor(ColorOf(Ref));
  FColours.Bk = Ref;
}

void TCustomVXMetaFile::RestoreColours(int Levels)
{
  for (; Levels > 0 && !FColourSaves.empty(); --Levels) {
    FColours = FColourSaves.back();
    FColourSaves.pop_back();
  }
}

int TCustomVXMetaFile::ScalePenWidth(int Width) const
{
  TPoint P;
  TransformSize(Width, Width, P);
  const int64_t W = (int64_t(P.X) + P.Y) / 2;
  return int(std::clamp<int64_t>(W, -kMaxPenWidth, kMaxPenWidth));
}

// --- TVXMetaFile

TVXMetaFile::TVXMetaFile() = default;
TVXMetaFile::~TVXMetaFile() = default;

int TVXMetaFile::GetHeight() const { return Player ? Player->GetHeight() : 1; }
int TVXMetaFile::GetWidth() const { return Player ? Player->GetWidth() : 1; }
bool TVXMetaFile::IsEmf() const { return dynamic_cast<const TVXEMF*>(Player.get()) != nullptr; }
bool TVXMetaFile::RecordChainWhole() const { return !Player || Player->RecordChainWhole(); }
QString TVXMetaFile::FormatError() const
{
  return Player ? Player->FormatError() : TCustomVXMetaFile::FormatError();
}

void TVXMetaFile::LoadFromStream(QIODevice& Stream, qint64 Size)
{
  Player.reset();
  bool Emf = false;
  if (StreamBytesLeft(Stream) > 100) {
    const QByteArray Head = Stream.peek(100);
    if (Head.size() == 100) {
      auto U32 = [&](int At) {
        return uint32_t(uint8_t(Head[At])) | uint32_t(uint8_t(Head[At + 1])) << 8 |
               uint32_t(uint8_t(Head[At + 2])) << 16 | uint32_t(uint8_t(Head[At + 3])) << 24;
      };
      Emf = U32(0) == 1 && U32(40) == 0x464D4520;
    }
  }
  std::unique_ptr<TCustomVXMetaFile> P;
  if (Emf)
    P = std::make_unique<TVXEMF>();
  else
    P = std::make_unique<TVXWMF>();
  P->LoadFromStream(Stream, Size); // a refused picture leaves this one empty
  Player = std::move(P);
}

void TVXMetaFile::SaveToStream(QIODevice& Stream) const
{
  if (Player)
    Player->SaveToStream(Stream);
}

void TVXMetaFile::SaveToFile(const QString& FileName) const
{
  if (Player)
    Player->SaveToFile(FileName);
}

void TVXMetaFile::CopyToClipboard()
{
  if (Player)
    Player->CopyToClipboard();
}

void TVXMetaFile::Draw(platform::Canvas& Canvas, int CX, int CY, int Width, int Height, float AAngle)
{
  if (Player)
    Player->Draw(Canvas, CX, CY, Width, Height, AAngle);
}

void TVXMetaFile::SetMetaFileHandle(const QByteArray& EmfBytes)
{
  Player.reset();
  auto P = std::make_unique<TVXEMF>();
  P->SetMetaFileHandle(EmfBytes);
  Player = std::move(P);
}

void TVXMetaFile::PasteFromClipboard()
{
  Player.reset();
  const QMimeData* Mime = QGuiApplication::clipboard()->mimeData();
  QByteArray Bytes;
  if (Mime) {
    for (const char* Type : {"image/x-emf", "image/emf", "image/x-wmf", "image/wmf"}) {
      const QString T = QString::fromLatin1(Type);
      if (!Mime->hasFormat(T))
        continue;
      Bytes = Mime->data(T);
      if (!Bytes.isEmpty())
        break;
    }
  }
  if (Bytes.isEmpty())
    throw Exception(GetLangText(QStringLiteral("IDS_NOMETACLIP")));
  if (Bytes.size() > DocumentLimit())
    throw ETooLargeToPaste(Bytes.size(), DocumentLimit());
  TMemoryStream S(Bytes);
  try {
    LoadFromStream(S, Bytes.size());
  } catch (...) {
    Player.reset();
    throw;
  }
}

void TVXMetaFile::Assign(const TVXMetaFile& Source)
{
  if (&Source == this)
    return;
  Player.reset();
  if (!Source.Player)
    return;
  TMemoryStream S;
  Source.Player->SaveToStream(S);
  S.seek(0);
  std::unique_ptr<TCustomVXMetaFile> P;
  if (Source.IsEmf())
    P = std::make_unique<TVXEMF>();
  else
    P = std::make_unique<TVXWMF>();
  P->LoadFromStream(S, S.size());
  Player = std::move(P);
}

void TVXMetaFile::LoadFromResource(const QString&, const QString& ResName, const QString& ResType)
{
  const QString Type = ResType.toLower();
  QFile F(QStringLiteral(":/%1/%2.%1").arg(Type, ResName));
  if (!F.open(QIODevice::ReadOnly))
    throw Exception(QStringLiteral("Resource %1 not found").arg(ResName));
  LoadFromStream(F, F.size());
}
