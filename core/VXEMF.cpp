#include "core/VXEMF.h"

#include "core/Exception.h"
#include "core/Localizer.h"
#include "core/Numerics.h"
#include "core/StreamHelp.h"
#include "platform/PackedDib.h"
#include "platform/Services.h"

#include <QTransform>

#include <algorithm>
#include <cmath>

using metafile::TMetaObject;
using metafile::TRecordBytes;

namespace {

constexpr uint32_t kStockBit = 0x80000000u;

// Record sizes below these are too short for their fixed parameters.
size_t MinimumSize(uint32_t Type)
{
  switch (Type) {
  case 9:
  case 10:
  case 11:
  case 12:
  case 27:
  case 54: return 16;
  case 15: return 20;
  case 29:
  case 30:
  case 42:
  case 43: return 24;
  case 31:
  case 32: return 24;
  case 35: return 32;
  case 36: return 36;
  case 38: return 28;
  case 39: return 24;
  case 44: return 32;
  case 45:
  case 46:
  case 47: return 40;
  case 48: return 12;
  case 49: return 16;
  case 50: return 20;
  case 51: return 16;
  case 53: return 24;
  case 71: return 32;
  case 72: return 40;
  case 73:
  case 74: return 28;
  case 75: return 16;
  case 76: return 100;
  case 77: return 108;
  case 80: return 76;
  case 81: return 80;
  case 82: return 104;
  case 83:
  case 84: return 76;
  case 85:
  case 86:
  case 87:
  case 88:
  case 89: return 28;
  case 90:
  case 91: return 32;
  case 93:
  case 94: return 32;
  case 95: return 52;
  default: return 8;
  }
}

bool Finite(float V) { return std::isfinite(V); }

// Bitmap coordinates of a record, kept far from int overflow (no bitmap is
// that large).
int Px(int64_t V) { return int(std::clamp<int64_t>(V, -(int64_t(1) << 25), int64_t(1) << 25)); }

} // namespace

TVXEMF::TVXEMF() = default;
TVXEMF::~TVXEMF() = default;

QString TVXEMF::FormatError() const { return GetLangText(QStringLiteral("IDS_EMFFORMAT")); }

uint32_t TVXEMF::HeaderU32(int At) const
{
  return uint32_t(Header[size_t(At)]) | uint32_t(Header[size_t(At) + 1]) << 8 |
         uint32_t(Header[size_t(At) + 2]) << 16 | uint32_t(Header[size_t(At) + 3]) << 24;
}

void TVXEMF::Clear()
{
  Data.clear();
  DataSize = 0;
  Header.fill(0);
  FrameLeft = FrameTop = FrameRight = FrameBottom = 0;
}

int TVXEMF::GetWidth() const { return Data.isEmpty() ? 1 : FrameRight - FrameLeft; }
int TVXEMF::GetHeight() const { return Data.isEmpty() ? 1 : FrameBottom - FrameTop; }

void TVXEMF::ComputeFrame()
{
  const double PxW = int32_t(HeaderU32(72)), PxH = int32_t(HeaderU32(76));
  const double MmW = int32_t(HeaderU32(80)), MmH = int32_t(HeaderU32(84));
  auto Map = [](int32_t V, double Mm, double Px) {
    if (Mm == 0)
      return 0;
    const double R = V / 100.0 / Mm * Px;
    return Round(std::clamp(R, -1e9, 1e9));
  };
  FrameLeft = Map(int32_t(HeaderU32(24)), MmW, PxW);
  FrameTop = Map(int32_t(HeaderU32(28)), MmH, PxH);
  FrameRight = Map(int32_t(HeaderU32(32)), MmW, PxW);
  FrameBottom = Map(int32_t(HeaderU32(36)), MmH, PxH);
}

void TVXEMF::TakeBytes(QByteArray Bytes)
{
  Data = std::move(Bytes);
  DataSize = Data.size();
  ComputeFrame();
}

void TVXEMF::LoadFromStream(QIODevice& Stream, qint64)
{
  Clear();
  if (StreamBytesLeft(Stream) < qint64(Header.size()))
    throw Exception(FormatError());
  const QByteArray Head = Stream.peek(qint64(Header.size()));
  if (Head.size() != qint64(Header.size()))
    throw Exception(FormatError());
  std::copy(Head.begin(), Head.end(), Header.begin());
  const uint32_t Total = HeaderU32(48);
  // The size of the whole picture must lie within the bytes there are.
  if (HeaderU32(40) != kSignature || Total < Header.size() || qint64(Total) > StreamBytesLeft(Stream)) {
    Header.fill(0);
    throw Exception(FormatError());
  }
  TakeBytes(StreamReadBytes(Stream, Total));
}

void TVXEMF::SetMetaFileHandle(const QByteArray& EmfBytes)
{
  Clear();
  if (EmfBytes.size() < qsizetype(Header.size()))
    throw Exception(FormatError());
  std::copy(EmfBytes.begin(), EmfBytes.begin() + qsizetype(Header.size()), Header.begin());
  const uint32_t Total = HeaderU32(48);
  if (HeaderU32(40) != kSignature || Total < Header.size() || qint64(Total) > EmfBytes.size()) {
    Header.fill(0);
    throw Exception(FormatError());
  }
  TakeBytes(EmfBytes.left(qsizetype(Total)));
}

void TVXEMF::SaveToStream(QIODevice& Stream) const
{
  if (!Data.isEmpty())
    StreamWriteRaw(Stream, Data.constData(), DataSize);
}

void TVXEMF::CopyToClipboard() { platform::ShowMessage(GetLangText(QStringLiteral("IDS_EMFCOPY"))); }

void TVXEMF::PasteFromClipboard()
{
  TVXMetaFile Picture;
  Picture.PasteFromClipboard();
  if (!Picture.IsEmf())
    throw Exception(GetLangText(QStringLiteral("IDS_NOMETACLIP")));
  TMemoryStream S;
  Picture.SaveToStream(S);
  SetMetaFileHandle(S.Bytes());
}

void TVXEMF::Assign(const TCustomVXMetaFile& Source)
{
  TMemoryStream S;
  Source.SaveToStream(S);
  S.seek(0);
  LoadFromStream(S, S.size());
}

bool TVXEMF::RecordChainWhole() const
{
  const auto* D = reinterpret_cast<const uint8_t*>(Data.constData());
  qint64 Pos = 0;
  bool First = true;
  while (Pos + 8 <= DataSize) {
    const TRecordBytes R{std::span<const uint8_t>(D + Pos, size_t(DataSize - Pos))};
    const uint32_t Type = R.U32(0), Size = R.U32(4);
    if (Size < 8 || qint64(Size) > DataSize - Pos || (First && Type != 1))
      return false;
    if (Type == 14)
      return true;
    First = false;
    Pos += Size;
  }
  return false;
}

void TVXEMF::Draw(platform::Canvas& Canvas, int CX, int CY, int Width, int Height, float AAngle)
{
  if (Data.isEmpty())
    return;
  ResetMapping();
  DC = &Canvas;
  DestRect = TRect(CX - Width / 2, CY - Height / 2, CX + Width / 2, CY + Height / 2);
  Angle = AAngle;
  // A device context starts in MM_TEXT: extents set without a map mode
  // change nothing.
  MapMode = 1;
  ComputeFrame();
  if (!FrameUsable()) {
    DC = nullptr;
    return;
  }
  Objects.Reset(HeaderU32(56) & 0xFFFF);
  platform::Region Clip;
  InitialClip.reset();
  if (Canvas.GetClipRgn(Clip))
    InitialClip = Clip;
  BuildMatrices();
  FBaseDepth = Canvas.SaveDC();
  if (FBaseDepth != 0) {
    FIgnoredSaves = 0;
    FPictureSaves = 0;
    ResetTextFont();
    ResetColours();
    FPaletteGrowth = 0;
    const auto* D = reinterpret_cast<const uint8_t*>(Data.constData());
    qint64 Pos = 0;
    while (Pos + 8 <= DataSize) {
      const TRecordBytes Head{std::span<const uint8_t>(D + Pos, 8)};
      const uint32_t Type = Head.U32(0), Size = Head.U32(4);
      // A size below its own header or past the end ends playing.
      if (Size < 8 || qint64(Size) > DataSize - Pos)
        break;
      if (Size >= MinimumSize(Type))
        PlayRecord(Type, TRecordBytes{std::span<const uint8_t>(D + Pos, Size)});
      Pos += Size;
    }
    Canvas.RestoreDC(FBaseDepth);
  }
  SavedStates.clear();
  Objects.Clear();
  InitialClip.reset();
  DC = nullptr;
}

void TVXEMF::PutObject(uint32_t Index, std::unique_ptr<TMetaObject> Object)
{
  Objects.Put(Index, std::move(Object));
}

void TVXEMF::PlayPoly16(uint32_t Type, const TRecordBytes& R)
{
  const size_t Count = R.U32(24);
  if (!R.Has(28, Count * 4))
    return;
  std::vector<TPoint> Pts(Count);
  for (size_t i = 0; i < Count; ++i)
    TransformPoint(R.S16(28 + 4 * i), R.S16(30 + 4 * i), Pts[i]);
  switch (Type) {
  case 85: DC->PolyBezier(Pts); break;
  case 86: DC->Polygon(Pts); break;
  case 87: DC->Polyline(Pts); break;
  case 88: DC->PolyBezierTo(Pts); break;
  default: DC->PolylineTo(Pts); break;
  }
}

void TVXEMF::PlayPolyPoly16(uint32_t Type, const TRecordBytes& R)
{
  const size_t Polys = R.U32(24), Total = R.U32(28);
  if (!R.Has(32, Polys * 4))
    return;
  const size_t At = 32 + Polys * 4;
  if (!R.Has(At, Total * 4))
    return;
  std::vector<int> Counts(Polys);
  size_t Sum = 0;
  for (size_t i = 0; i < Polys; ++i) {
    const uint32_t C = R.U32(32 + 4 * i);
    if (C > Total - Sum)
      return; // counts beyond the points given
    Counts[i] = int(C);
    Sum += C;
  }
  std::vector<TPoint> Pts(Sum);
  for (size_t i = 0; i < Sum; ++i)
    TransformPoint(R.S16(At + 4 * i), R.S16(At + 2 + 4 * i), Pts[i]);
  if (Type == 91) {
    DC->PolyPolygon(Pts, Counts);
    return;
  }
  size_t Index = 0;
  for (int C : Counts) {
    DC->Polyline(std::span<const TPoint>(Pts).subspan(Index, size_t(C)));
    Index += size_t(C);
  }
}

QImage TVXEMF::RecordDib(const TRecordBytes& R, size_t OffBmiAt, size_t OffBitsAt, int Usage) const
{
  const uint32_t OffBmi = R.U32(OffBmiAt), CbBmi = R.U32(OffBmiAt + 4);
  const uint32_t OffBits = R.U32(OffBitsAt), CbBits = R.U32(OffBitsAt + 4);
  if (CbBmi == 0 || CbBits == 0 || !R.Has(OffBmi, CbBmi) || !R.Has(OffBits, CbBits))
    return QImage();
  return platform::DibToImage(R.Sub(OffBmi, CbBmi), R.Sub(OffBits, CbBits), Usage);
}

std::optional<platform::Region> TVXEMF::RecordRegion(const TRecordBytes& R, size_t At, size_t Count) const
{
  if (Count < 32 || !R.Has(At, Count))
    return std::nullopt;
  const size_t Rects = R.U32(At + 8);
  // Each rectangle joins the region one by one: a cap keeps that quick.
  if (Rects > (Count - 32) / 16 || Rects > kMaxRegionRects)
    return std::nullopt;
  std::vector<QRect> Device;
  Device.reserve(Rects);
  for (size_t i = 0; i < Rects; ++i) {
    const size_t P = At + 32 + 16 * i;
    TPoint A, B;
    TransformPoint(R.S32(P), R.S32(P + 4), A);
    TransformPoint(R.S32(P + 8), R.S32(P + 12), B);
    const QRect Q = QRect(QPoint(std::min(A.X, B.X), std::min(A.Y, B.Y)),
                          QPoint(std::max(A.X, B.X) - 1, std::max(A.Y, B.Y) - 1));
    if (Q.isValid())
      Device.push_back(Q);
  }
  QRegion Q;
  // setRects wants the rectangles as a region keeps them; a union is safe for any order.
  for (const QRect& Rc : Device)
    Q += Rc;
  return platform::Region(Q);
}

void TVXEMF::PlayRegion(uint32_t Type, const TRecordBytes& R)
{
  if (!Unturned())
    return;
  platform::Canvas& C = *DC;
  switch (Type) {
  case 71: { // FILLRGN
    TMetaObject* B = Objects.Get(R.U32(28));
    const auto Rgn = RecordRegion(R, 32, R.U32(24));
    if (!B || B->K != TMetaObject::Kind::Brush || !Rgn)
      return;
    const platform::Brush Saved = C.GetBrush();
    C.SetBrush(BrushOf(*B));
    C.FillRgn(*Rgn);
    C.SetBrush(Saved);
    break;
  }
  case 72: { // FRAMERGN
    TMetaObject* B = Objects.Get(R.U32(28));
    const auto Rgn = RecordRegion(R, 40, R.U32(24));
    if (!B || B->K != TMetaObject::Kind::Brush || !Rgn)
      return;
    TPoint S;
    TransformSize(R.S32(32), R.S32(36), S);
    C.FrameRgn(*Rgn, BrushOf(*B), S.X, S.Y);
    break;
  }
  case 73:
  case 74: {
    const auto Rgn = RecordRegion(R, 28, R.U32(24));
    if (!Rgn)
      return;
    if (Type == 73)
      C.InvertRgn(*Rgn);
    else
      C.PaintRgn(*Rgn);
    break;
  }
  case 75: { // EXTSELECTCLIPRGN
    const uint32_t Count = R.U32(8);
    const int Mode = int(R.U32(12));
    if (Count == 0) {
      C.ExtSelectClipRgn(InitialClip ? &*InitialClip : nullptr, InitialClip ? Mode : platform::RGN_COPY);
      return;
    }
    if (const auto Rgn = RecordRegion(R, 16, Count))
      C.ExtSelectClipRgn(&*Rgn, Mode);
    break;
  }
  }
}

void TVXEMF::PlayBlt(const TRecordBytes& R, bool Stretch)
{
  if (!Unturned())
    return;
  TPoint P, S;
  TransformPoint(R.S32(24), R.S32(28), P);
  TransformSize(R.S32(32), R.S32(36), S);
  const uint32_t Rop = R.U32(40);
  const QImage Img = RecordDib(R, 84, 92, int(R.U32(80)));
  if (Img.isNull()) {
    if (Stretch && R.U32(88) == 0) {
      // No bitmap: the destination takes the record's background colour.
      platform::Brush B;
      B.Color = ColorOf(R.U32(76));
      const platform::Brush Saved = DC->GetBrush();
      DC->SetBrush(B);
      DC->FillRect(TRect(std::min(P.X, P.X + S.X), std::min(P.Y, P.Y + S.Y), std::max(P.X, P.X + S.X),
                         std::max(P.Y, P.Y + S.Y)));
      DC->SetBrush(Saved);
    }
    return;
  }
  const int SX = Px(R.S32(44)), SY = Px(R.S32(48));
  const int SW = Px(Stretch ? R.S32(100) : R.S32(32)), SH = Px(Stretch ? R.S32(104) : R.S32(36));
  DC->StretchBlt(TRect(P.X, P.Y, P.X + S.X, P.Y + S.Y), Img, QRect(SX, SY, SW, SH), Rop);
}

void TVXEMF::PlayStretchDIBits(const TRecordBytes& R)
{
  const float A = std::fmod(std::fmod(Angle, 360.0f) + 360.0f, 360.0f);
  if (A != 0 && A != 90 && A != 180 && A != 270)
    return;
  const QImage Img = RecordDib(R, 48, 56, int(R.U32(64)));
  if (Img.isNull())
    return;
  const int XDest = Px(R.S32(24)), YDest = Px(R.S32(28)), CXDest = Px(R.S32(72)), CYDest = Px(R.S32(76));
  const int XSrc = Px(R.S32(32)), CXSrc = Px(R.S32(40)), CYSrc = Px(R.S32(44));
  // Source rows count from the bottom of a bottom-up bitmap.
  platform::DibLayout L;
  platform::ReadDibLayout(R.Sub(R.U32(48), R.U32(52)), L, int(R.U32(64)));
  const int YSrc = Px(L.Height > 0 ? int64_t(Img.height()) - R.S32(36) - CYSrc : R.S32(36));
  const QRect Src(XSrc, YSrc, CXSrc, CYSrc);
  const uint32_t Rop = R.U32(68);
  if (A == 0 || A == 180) {
    TPoint P, S;
    TransformPoint(XDest, YDest, P);
    TransformSize(CXDest, CYDest, S);
    if (A == 180)
      S = {-S.X, -S.Y};
    DC->StretchBlt(TRect(P.X, P.Y, P.X + S.X, P.Y + S.Y), Img, Src, Rop);
    return;
  }
  // A quarter turn: the bitmap itself is turned and fills the box of the
  // turned corners.
  TPoint C[4];
  TransformPoint(XDest, YDest, C[0]);
  TransformPoint(XDest + CXDest, YDest, C[1]);
  TransformPoint(XDest + CXDest, YDest + CYDest, C[2]);
  TransformPoint(XDest, YDest + CYDest, C[3]);
  int L0 = C[0].X, T0 = C[0].Y, R0 = C[0].X, B0 = C[0].Y;
  for (const TPoint& Pt : C) {
    L0 = std::min(L0, Pt.X), R0 = std::max(R0, Pt.X);
    T0 = std::min(T0, Pt.Y), B0 = std::max(B0, Pt.Y);
  }
  const QRect Part = Src.normalized() & Img.rect();
  if (Part.isEmpty())
    return;
  const QImage Turned = Img.copy(Part).transformed(QTransform().rotate(A));
  DC->StretchBlt(TRect(L0, T0, R0, B0), Turned, Turned.rect(), Rop);
}

void TVXEMF::PlayFont(const TRecordBytes& R)
{
  const uint32_t Index = R.U32(8);
  if (Index >= Objects.Size())
    return;
  QString Face;
  for (size_t i = 0; i < 32; ++i) {
    const uint16_t Ch = R.U16(40 + 2 * i);
    if (!Ch)
      break;
    Face.append(QChar(char16_t(Ch)));
  }
  auto O = std::make_unique<TMetaObject>();
  O->K = TMetaObject::Kind::Font;
  O->Font = metafile::MakeFont(R.S32(28), R.U8(32), R.U8(33), R.U8(34), R.U8(35), Face);
  ScaleFont(O->Font, R.S32(12), R.S32(16));
  O->LogicalHeight = R.S32(12);
  O->LogicalWidth = R.S32(16);
  int Esc = int(std::clamp(R.S32(20), -36000, 36000)), Orient = int(std::clamp(R.S32(24), -36000, 36000));
  if (Angle != 0) {
    Esc -= Round(Angle * 10.0);
    Orient -= Round(Angle * 10.0);
  }
  O->Font.Escapement = Esc;
  O->Font.Orientation = Orient;
  PutObject(Index, std::move(O));
}

void TVXEMF::PlayText(const TRecordBytes& R, bool Wide)
{
  platform::Canvas& C = *DC;
  const size_t Count = R.U32(44), OffString = R.U32(48), OffDx = R.U32(72);
  const int Options = int(R.U32(52));
  if (!R.Has(OffString, Count * (Wide ? 2 : 1)))
    return;
  QString Text;
  if (Wide) {
    Text.resize(qsizetype(Count));
    for (size_t i = 0; i < Count; ++i)
      Text[qsizetype(i)] = QChar(char16_t(R.U16(OffString + 2 * i)));
  } else {
    Text = metafile::DecodeText(R.Sub(OffString, Count), C.GetFont().Charset());
  }
  ScaleTextFont(C);
  const int SavedMode = GraphicsMode;
  GraphicsMode = R.U32(24) == 2 ? 2 : 1;
  BuildMatrices();
  TPoint P, A, B;
  TransformPoint(R.S32(36), R.S32(40), P);
  TransformPoint(R.S32(56), R.S32(60), A);
  TransformPoint(R.S32(64), R.S32(68), B);
  const TRect Box(std::min(A.X, B.X), std::min(A.Y, B.Y), std::max(A.X, B.X), std::max(A.Y, B.Y));
  std::vector<int> Dx;
  if (OffDx != 0 && R.Has(OffDx, Count * 4) && size_t(Text.size()) == Count) {
    Dx.resize(Count);
    for (size_t i = 0; i < Count; ++i) {
      TPoint S;
      TransformSize(R.S32(OffDx + 4 * i), 0, S);
      Dx[i] = S.X;
    }
  }
  const platform::FontData SavedFont = C.GetFont().Data();
  if (GraphicsMode == 2 && WorldTransform[0] != 1) {
    float W = float(std::atan2((WorldTransform[3] - WorldTransform[1]) / 2.0, double(WorldTransform[0])) *
                    180.0 / M_PI);
    if (W < 0)
      W += 360;
    if (W >= 360)
      W -= 360;
    platform::FontData F = SavedFont;
    const int Turn = Round((W - 360) * -10.0);
    F.Escapement += Turn;
    F.Orientation += Turn;
    C.GetFont().SetData(F);
  }
  C.ExtTextOut(P.X, P.Y, Options, &Box, Text, Dx.empty() ? nullptr : Dx.data());
  C.GetFont().SetData(SavedFont);
  GraphicsMode = SavedMode;
  BuildMatrices();
}

void TVXEMF::PlayExtCreatePen(const TRecordBytes& R)
{
  const uint32_t Index = R.U32(8);
  if (Index >= Objects.Size())
    return;
  const uint32_t Style = R.U32(28);
  const bool Geometric = (Style & 0x000F0000) == 0x00010000;
  auto O = std::make_unique<TMetaObject>();
  O->K = TMetaObject::Kind::Pen;
  O->ColorRef = R.U32(40);
  O->Pen = metafile::MakePen(Style, ScalePenWidth(int(std::min<uint32_t>(R.U32(32), INT32_MAX))),
                             ColorOf(O->ColorRef), Geometric);
  if (R.U32(36) == 1) // hollow brush: nothing is stroked
    O->Pen.Style = platform::PenStyle::Clear;
  const size_t Entries = R.U32(48);
  if ((Style & 0x0F) == 7 && Entries > 0 && Entries <= 16 && R.Has(52, Entries * 4)) {
    for (size_t i = 0; i < Entries; ++i) {
      TPoint S;
      TransformSize(int(std::min<uint32_t>(R.U32(52 + 4 * i), 1u << 20)), 0, S);
      O->Pen.Dashes.push_back(std::clamp(std::abs(S.X), 1, kMaxPenWidth * 4));
    }
    O->Pen.Geometric = true;
  }
  PutObject(Index, std::move(O));
}

void TVXEMF::PlayPatternBrush(const TRecordBytes& R)
{
  const uint32_t Index = R.U32(8);
  if (Index >= Objects.Size())
    return;
  auto O = std::make_unique<TMetaObject>();
  const QImage Img = RecordDib(R, 16, 24, int(R.U32(12)));
  if (!Img.isNull() && Img.width() <= 256 && Img.height() <= 256) {
    O->K = TMetaObject::Kind::Brush;
    O->Brush.Style = platform::BrushStyle::Pattern;
    O->Brush.Pattern = Img;
  }
  PutObject(Index, std::move(O));
}

void TVXEMF::PlayRecord(uint32_t Type, const TRecordBytes& R)
{
  platform::Canvas& C = *DC;
  auto Point = [&](size_t At) {
    TPoint P;
    TransformPoint(R.S32(At), R.S32(At + 4), P);
    return P;
  };
  switch (Type) {
  case 9: WindowExtX = R.S32(8), WindowExtY = R.S32(12), BuildMatrices(); break;
  case 10: WindowOrgX = R.S32(8), WindowOrgY = R.S32(12), BuildMatrices(); break;
  case 11: ViewportExtX = R.S32(8), ViewportExtY = R.S32(12), BuildMatrices(); break;
  case 12: ViewportOrgX = R.S32(8), ViewportOrgY = R.S32(12), BuildMatrices(); break;
  case 15: { // SETPIXELV
    const TPoint P = Point(8);
    TPoint E;
    TransformSize(1, 1, E);
    const int S = std::max(1, (E.X + E.Y) / 2);
    const TColor Color = ColorOf(R.U32(16));
    if (S < 2) {
      C.SetPixel(P.X, P.Y, Color);
    } else {
      C.SaveDC();
      platform::Brush B;
      B.Color = Color;
      C.SetBrush(B);
      C.FillRect(TRect(P.X - S / 2, P.Y - S / 2, P.X + S / 2, P.Y + S / 2));
      C.RestoreDC(-1);
    }
    break;
  }
  case 17: MapMode = R.S32(8), BuildMatrices(); break;
  case 18: C.SetBkMode(R.S32(8)); break;
  case 19: C.SetPolyFillMode(R.S32(8)); break;
  case 20: C.SetROP2(R.S32(8)); break;
  case 21: C.SetStretchBltMode(R.S32(8)); break;
  case 22: C.SetTextAlign(R.S32(8)); break;
  case 24: SetTextColorRef(C, R.U32(8)); break;
  case 25: SetBkColorRef(C, R.U32(8)); break;
  case 26: { // OFFSETCLIPRGN: an offset moves by the picture's scale only
    TPoint S;
    TransformSize(R.S32(8), R.S32(12), S);
    C.OffsetClipRgn(S.X, S.Y);
    break;
  }
  case 27: {
    const TPoint P = Point(8);
    C.MoveTo(P.X, P.Y);
    break;
  }
  case 28: C.SetMetaRgn(); break;
  case 29:
  case 30:
    if (Unturned()) {
      const TPoint A = Point(8), B = Point(16);
      if (Type == 29)
        C.ExcludeClipRect(A.X, A.Y, B.X, B.Y);
      else
        C.IntersectClipRect(A.X, A.Y, B.X, B.Y);
    }
    break;
  case 31:
  case 32: {
    const int XNum = R.S32(8), XDen = R.S32(12), YNum = R.S32(16), YDen = R.S32(20);
    if (XDen == 0 || YDen == 0)
      break;
    (Type == 31 ? ViewportScaleX : WindowScaleX) = float(XNum) / float(XDen);
    (Type == 31 ? ViewportScaleY : WindowScaleY) = float(YNum) / float(YDen);
    BuildMatrices();
    break;
  }
  case 33: // SAVEDC
    if (FIgnoredSaves > 0 || FPictureSaves >= kMaxSaveDepth || C.SaveDC() == 0) {
      ++FIgnoredSaves;
      break;
    }
    ++FPictureSaves;
    SaveTextFont();
    SaveColours();
    SavedStates.push_back({WorldTransform, LogicalMatrix, LogicalSizeMatrix, FrameMatrix, FrameSizeMatrix,
                           PointMatrix, SizeMatrix});
    break;
  case 34: { // RESTOREDC
    if (FIgnoredSaves > 0) {
      --FIgnoredSaves;
      break;
    }
    // No picture saves deeper than kMaxSaveDepth: a relative index beyond it
    // (down to -2147483648) reaches back as far as that.
    const int Rel = std::max(R.S32(8), -kMaxSaveDepth);
    const int Levels = Rel < 0 ? std::min(-Rel, FPictureSaves) : std::min(1, FPictureSaves);
    if (Levels > 0) {
      C.RestoreDC(-Levels);
      FPictureSaves -= Levels;
      RestoreTextFont(Levels);
      RestoreColours(Levels);
    }
    if (!SavedStates.empty()) {
      const SavedState S = SavedStates.back();
      SavedStates.pop_back();
      WorldTransform = S.World, LogicalMatrix = S.Logical, LogicalSizeMatrix = S.LogicalSize;
      FrameMatrix = S.Frame, FrameSizeMatrix = S.FrameSize, PointMatrix = S.Point, SizeMatrix = S.Size;
    }
    break;
  }
  case 35:
  case 36: {
    TFloatMatrix T = {R.F32(8), R.F32(16), R.F32(24), R.F32(12), R.F32(20), R.F32(28), 0, 0, 1};
    if (!std::all_of(T.begin(), T.end(), Finite))
      break;
    if (Type == 35) {
      WorldTransform = T;
    } else {
      const TFloatMatrix W = WorldTransform;
      switch (R.U32(32)) {
      case 1: MatrixIdentity(WorldTransform); break;
      case 2: MatrixMultiply(WorldTransform, W, T); break; // the record's transform acts first
      case 3: MatrixMultiply(WorldTransform, T, W); break; // the record's transform acts last
      default: break;
      }
    }
    BuildMatrices();
    break;
  }
  case 37: { // SELECTOBJECT
    const uint32_t H = R.U32(8);
    if (H & kStockBit) {
      const int Stock = int(H & 0x7FFFFFFF);
      C.SelectStockObject(Stock);
      if (Stock >= 10 && Stock <= 17 && Stock != 15) // the stock fonts
        SelectOtherFont();
      else if ((Stock >= 6 && Stock <= 8) || Stock == platform::DC_PEN)
        OtherPen();
      else if (Stock <= 5 || Stock == platform::DC_BRUSH)
        OtherBrush();
    } else if (TMetaObject* O = Objects.Get(H)) {
      SelectMetaObject(C, *O);
    }
    break;
  }
  case 38: { // CREATEPEN
    const uint32_t Index = R.U32(8);
    if (Index >= Objects.Size())
      break;
    auto O = std::make_unique<TMetaObject>();
    O->K = TMetaObject::Kind::Pen;
    O->ColorRef = R.U32(24);
    O->Pen = metafile::MakePen(R.U32(12), ScalePenWidth(R.S32(16)), ColorOf(O->ColorRef), false);
    PutObject(Index, std::move(O));
    break;
  }
  case 39: { // CREATEBRUSHINDIRECT
    const uint32_t Index = R.U32(8);
    if (Index >= Objects.Size())
      break;
    auto O = std::make_unique<TMetaObject>();
    O->K = TMetaObject::Kind::Brush;
    O->ColorRef = R.U32(16);
    O->Brush = metafile::MakeBrush(R.U32(12), ColorOf(O->ColorRef), R.U32(20));
    PutObject(Index, std::move(O));
    break;
  }
  case 40: Objects.Delete(R.U32(8)); break;
  case 42: DrawEllipseRecord(C, R.S32(8), R.S32(12), R.S32(16), R.S32(20)); break;
  case 43: DrawRectangleRecord(C, R.S32(8), R.S32(12), R.S32(16), R.S32(20)); break;
  case 44: DrawRoundRectRecord(C, R.S32(8), R.S32(12), R.S32(16), R.S32(20), R.S32(24), R.S32(28)); break;
  case 45:
  case 46:
  case 47:
    DrawArcRecord(C,
                  Type == 45   ? ArcKind::Arc
                  : Type == 46 ? ArcKind::Chord
                               : ArcKind::Pie,
                  true, R.S32(8), R.S32(12), R.S32(16), R.S32(20), R.S32(24), R.S32(28), R.S32(32),
                  R.S32(36));
    break;
  case 48: { // SELECTPALETTE
    const uint32_t H = R.U32(8);
    if (H == (kStockBit | platform::DEFAULT_PALETTE))
      SelectPalette(C, nullptr);
    else if (TMetaObject* O = Objects.Get(H); O && O->K == TMetaObject::Kind::Palette)
      SelectPalette(C, O->Palette);
    break;
  }
  case 49: { // CREATEPALETTE: the handle, then version, entry count and the entries
    const uint32_t Index = R.U32(8);
    if (Index >= Objects.Size())
      break;
    auto O = std::make_unique<TMetaObject>();
    O->K = TMetaObject::Kind::Palette;
    O->Palette = std::make_shared<metafile::TPalette>(metafile::ReadPaletteEntries(R, 16, R.U16(14)));
    PutObject(Index, std::move(O));
    break;
  }
  case 50: { // SETPALETTEENTRIES: within the palette's size, as many as the record holds
    TMetaObject* O = Objects.Get(R.U32(8));
    if (!O || O->K != TMetaObject::Kind::Palette)
      break;
    metafile::TPalette& Pal = *O->Palette;
    const size_t Start = R.U32(12);
    if (Start >= Pal.size())
      break;
    const metafile::TPalette Entries =
      metafile::ReadPaletteEntries(R, 20, std::min<size_t>(R.U32(16), Pal.size() - Start));
    std::copy(Entries.begin(), Entries.end(), Pal.begin() + std::ptrdiff_t(Start));
    PaletteChanged(C, &Pal);
    break;
  }
  case 51: { // RESIZEPALETTE: new entries are black
    TMetaObject* O = Objects.Get(R.U32(8));
    const uint32_t Count = R.U32(12);
    if (!O || O->K != TMetaObject::Kind::Palette || Count > metafile::kMaxPaletteEntries)
      break;
    // Growth is not bounded by the record's size: a budget per playing keeps
    // many palettes grown to their largest from taking the memory.
    const size_t Growth = Count > O->Palette->size() ? Count - O->Palette->size() : 0;
    if (Growth > kMaxPaletteGrowth - FPaletteGrowth)
      break;
    FPaletteGrowth += Growth;
    O->Palette->resize(Count, 0);
    PaletteChanged(C, O->Palette.get());
    break;
  }
  case 52: break; // REALIZEPALETTE: palette indices take the selected palette's colours as they are
  case 53: {
    const TPoint P = Point(8);
    C.FloodFill(P.X, P.Y, ColorOf(R.U32(16)),
                int(R.U32(20)) == 1 ? platform::FLOODFILLSURFACE : platform::FLOODFILLBORDER);
    break;
  }
  case 54: {
    const TPoint P = Point(8);
    C.LineTo(P.X, P.Y);
    break;
  }
  case 58: C.SetMiterLimit(R.F32(8)); break;
  case 59: C.BeginPath(); break;
  case 60: C.EndPath(); break;
  case 61: C.CloseFigure(); break;
  case 62: C.FillPath(); break;
  case 63: C.StrokeAndFillPath(); break;
  case 64: C.StrokePath(); break;
  case 65: C.FlattenPath(); break;
  case 66: C.WidenPath(); break;
  case 67: C.SelectClipPath(R.S32(8)); break;
  case 68: C.AbortPath(); break;
  case 71:
  case 72:
  case 73:
  case 74:
  case 75: PlayRegion(Type, R); break;
  case 76: PlayBlt(R, false); break;
  case 77: PlayBlt(R, true); break;
  case 80: { // SETDIBITSTODEVICE
    if (!Unturned())
      break;
    const QImage Img = RecordDib(R, 48, 56, int(R.U32(64)));
    if (Img.isNull())
      break;
    const TPoint P = Point(24);
    const int W = Px(R.S32(40)), H = Px(R.S32(44));
    platform::DibLayout L;
    platform::ReadDibLayout(R.Sub(R.U32(48), R.U32(52)), L, int(R.U32(64)));
    const int YSrc = Px(L.Height > 0 ? int64_t(Img.height()) - R.S32(36) - H : R.S32(36));
    C.StretchBlt(TRect(P.X, P.Y, P.X + W, P.Y + H), Img, QRect(Px(R.S32(32)), YSrc, W, H), platform::SRCCOPY);
    break;
  }
  case 81: PlayStretchDIBits(R); break;
  case 82: PlayFont(R); break;
  case 83: PlayText(R, false); break;
  case 84: PlayText(R, true); break;
  case 85:
  case 86:
  case 87:
  case 88:
  case 89: PlayPoly16(Type, R); break;
  case 90:
  case 91: PlayPolyPoly16(Type, R); break;
  case 93:
  case 94: PlayPatternBrush(R); break;
  case 95: PlayExtCreatePen(R); break;
  default: break; // header, 32-bit polygons, EOF, comments and the rest
  }
}
