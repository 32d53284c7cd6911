#include "core/VXWMF.h"

#include "core/CodePage.h"
#include "core/Exception.h"
#include "core/Localizer.h"
#include "core/Numerics.h"
#include "core/StreamHelp.h"
#include "platform/PackedDib.h"
#include "platform/Services.h"

#include <algorithm>

using metafile::TMetaObject;
using metafile::TRecordBytes;

namespace {

// Size of the metafile header in front of the records.
constexpr qint64 kMetaHeader = 18;

} // namespace

TVXWMF::TVXWMF() = default;
TVXWMF::~TVXWMF() = default;

uint16_t TVXWMF::HeaderChecksum(const uint8_t* H)
{
  uint16_t Sum = 0;
  for (int i = 0; i < 20; i += 2)
    Sum ^= uint16_t(H[i] | H[i + 1] << 8);
  return Sum;
}

int TVXWMF::GetWidth() const { return Data.isEmpty() ? 1 : std::abs(int(HeaderWord(10)) - HeaderWord(6)); }
int TVXWMF::GetHeight() const { return Data.isEmpty() ? 1 : std::abs(int(HeaderWord(12)) - HeaderWord(8)); }

QString TVXWMF::FormatError() const { return GetLangText(QStringLiteral("IDS_WMFFORMAT")); }

void TVXWMF::Clear()
{
  Data.clear();
  DataSize = 0;
  Header.fill(0);
}

void TVXWMF::LoadFromStream(QIODevice& Stream, qint64 Size)
{
  Clear();
  if (Size < 22 || StreamBytesLeft(Stream) < 22)
    throw Exception(FormatError());
  StreamReadRaw(Stream, Header.data(), 22);
  const uint32_t Key =
    uint32_t(Header[0]) | uint32_t(Header[1]) << 8 | uint32_t(Header[2]) << 16 | uint32_t(Header[3]) << 24;
  const uint16_t Stored = uint16_t(Header[20] | Header[21] << 8);
  if (Key != kPlaceableKey || Stored != HeaderChecksum(Header.data())) {
    Header.fill(0);
    throw Exception(FormatError());
  }
  const qint64 Count = Size - 22;
  QByteArray Bytes = StreamReadBytes(Stream, Count);
  Data = std::move(Bytes);
  DataSize = Data.size();
}

void TVXWMF::SaveToStream(QIODevice& Stream) const
{
  if (Data.isEmpty())
    return;
  StreamWriteRaw(Stream, Header.data(), 22);
  StreamWriteRaw(Stream, Data.constData(), DataSize);
}

void TVXWMF::CopyToClipboard() { platform::ShowMessage(GetLangText(QStringLiteral("IDS_WMFCOPY"))); }

void TVXWMF::SetMetaFileHandle(const QByteArray&)
{
  throw Exception(GetLangText(QStringLiteral("IDS_WMFHANDLE")));
}

void TVXWMF::Assign(const TCustomVXMetaFile& Source)
{
  TMemoryStream S;
  Source.SaveToStream(S);
  S.seek(0);
  LoadFromStream(S, S.size());
}

bool TVXWMF::RecordChainWhole() const
{
  if (DataSize < kMetaHeader)
    return false;
  const auto* D = reinterpret_cast<const uint8_t*>(Data.constData());
  qint64 Pos = kMetaHeader;
  while (Pos + 6 <= DataSize) {
    const uint32_t Words = uint32_t(D[Pos] | D[Pos + 1] << 8 | D[Pos + 2] << 16) | uint32_t(D[Pos + 3]) << 24;
    const uint16_t Function = uint16_t(D[Pos + 4] | D[Pos + 5] << 8);
    if (Words < 3 || qint64(Words) * 2 > DataSize - Pos)
      return false;
    if (Function == 0)
      return true;
    Pos += qint64(Words) * 2;
  }
  return false;
}

void TVXWMF::Draw(platform::Canvas& Canvas, int CX, int CY, int Width, int Height, float AAngle)
{
  if (Data.isEmpty() || DataSize < kMetaHeader)
    return;
  ResetMapping();
  DC = &Canvas;
  DestRect = TRect(CX - Width / 2, CY - Height / 2, CX + Width / 2, CY + Height / 2);
  Angle = AAngle;
  FrameLeft = HeaderWord(6);
  FrameTop = HeaderWord(8);
  FrameRight = HeaderWord(10);
  FrameBottom = HeaderWord(12);
  ViewportOrgX = -FrameLeft;
  ViewportOrgY = -FrameTop;
  ViewportExtX = FrameRight - FrameLeft;
  ViewportExtY = FrameBottom - FrameTop;
  if (!FrameUsable()) {
    DC = nullptr;
    return;
  }
  BuildMatrices();
  FBaseDepth = Canvas.SaveDC();
  if (FBaseDepth == 0) {
    DC = nullptr;
    return;
  }
  FIgnoredSaves = 0;
  FPictureSaves = 0;
  ResetTextFont();
  ResetColours();
  const auto* D = reinterpret_cast<const uint8_t*>(Data.constData());
  Objects.Reset(size_t(uint16_t(D[10] | D[11] << 8)) + 10);
  qint64 Pos = kMetaHeader;
  while (Pos + 6 <= DataSize) {
    const uint32_t Words = uint32_t(D[Pos] | D[Pos + 1] << 8 | D[Pos + 2] << 16) | uint32_t(D[Pos + 3]) << 24;
    // A size of less than its own header or beyond the data ends playing.
    if (Words < 3 || qint64(Words) * 2 > DataSize - Pos)
      break;
    const uint16_t Function = uint16_t(D[Pos + 4] | D[Pos + 5] << 8);
    if (Function == 0)
      break;
    PlayRecord(Function, TRecordBytes{std::span<const uint8_t>(D + Pos + 6, size_t(Words) * 2 - 6)}, Words);
    Pos += qint64(Words) * 2;
  }
  Canvas.RestoreDC(FBaseDepth);
  Objects.Clear();
  DC = nullptr;
}

void TVXWMF::AddObject(std::unique_ptr<TMetaObject> Object) { Objects.Add(std::move(Object)); }

int TVXWMF::TextCharset() const { return DC->GetFont().Charset(); }

void TVXWMF::PlayPolygon(const TRecordBytes& P, bool Closed)
{
  const size_t Count = P.U16(0);
  if (!P.Has(2, Count * 4))
    return;
  std::vector<TPoint> Pts(Count);
  for (size_t i = 0; i < Count; ++i)
    TransformPoint(P.S16(2 + 4 * i), P.S16(4 + 4 * i), Pts[i]);
  if (Closed)
    DC->Polygon(Pts);
  else
    DC->Polyline(Pts);
}

void TVXWMF::PlayPolyPolygon(const TRecordBytes& P)
{
  const size_t Polys = P.U16(0);
  if (!P.Has(2, Polys * 2))
    return;
  std::vector<int> Counts(Polys);
  size_t Total = 0;
  for (size_t i = 0; i < Polys; ++i) {
    Counts[i] = P.U16(2 + 2 * i);
    Total += size_t(Counts[i]);
  }
  const size_t At = 2 + Polys * 2;
  if (!P.Has(At, Total * 4))
    return;
  std::vector<TPoint> Pts(Total);
  for (size_t i = 0; i < Total; ++i)
    TransformPoint(P.S16(At + 4 * i), P.S16(At + 2 + 4 * i), Pts[i]);
  DC->PolyPolygon(Pts, Counts);
}

void TVXWMF::PlayFont(const TRecordBytes& P)
{
  if (P.Size() < 18)
    return;
  QByteArray Face;
  for (size_t i = 18; i < P.Size() && Face.size() < 31 && P.U8(i); ++i)
    Face.append(char(P.U8(i)));
  auto O = std::make_unique<TMetaObject>();
  O->K = TMetaObject::Kind::Font;
  O->Font = metafile::MakeFont(P.S16(8), P.U8(10), P.U8(11), P.U8(12), P.U8(13), AnsiToUnicode(Face, 28591));
  ScaleFont(O->Font, P.S16(0), P.S16(2));
  O->LogicalHeight = P.S16(0);
  O->LogicalWidth = P.S16(2);
  int Esc = P.S16(4), Orient = P.S16(6);
  if (Angle != 0) {
    Esc -= Round(Angle * 10.0);
    Orient = Esc;
  }
  O->Font.Escapement = Esc;
  O->Font.Orientation = Orient;
  AddObject(std::move(O));
}

void TVXWMF::PlayTextOut(const TRecordBytes& P)
{
  const size_t Count = P.U16(0);
  const size_t Padded = (Count + 1) & ~size_t(1);
  if (!P.Has(2, Padded + 4))
    return;
  const int Y = P.S16(2 + Padded), X = P.S16(4 + Padded);
  TPoint Pt;
  TransformPoint(X, Y, Pt);
  ScaleTextFont(*DC);
  DC->TextOut(Pt.X, Pt.Y, metafile::DecodeText(P.Sub(2, Count), TextCharset()));
}

void TVXWMF::PlayExtTextOut(const TRecordBytes& P, uint32_t Words)
{
  if (P.Size() < 8)
    return;
  TPoint Pt;
  TransformPoint(P.S16(2), P.S16(0), Pt);
  const size_t Count = P.U16(4);
  const int Options = P.U16(6);
  size_t At = 8 + (Options ? 8 : 0);
  if (!P.Has(At, Count))
    return;
  const QString Text = metafile::DecodeText(P.Sub(At, Count), TextCharset());
  ScaleTextFont(*DC);
  const uint64_t Needed = (Options ? 11 : 7) + (Count + 1) / 2 + Count;
  At += (Count + 1) & ~size_t(1);
  if (Words < Needed || !P.Has(At, Count * 2) || size_t(Text.size()) != Count) {
    DC->ExtTextOut(Pt.X, Pt.Y, Options, nullptr, Text);
    return;
  }
  // Running sums through the mapping: the scaled spacings add up without drift.
  std::vector<int> Dx(Count);
  int64_t Sum = 0;
  int Prev = 0;
  for (size_t i = 0; i < Count; ++i) {
    Sum += P.U16(At + 2 * i);
    TPoint S;
    TransformSize(int(std::min<int64_t>(Sum, INT32_MAX)), 0, S);
    Dx[i] = S.X - Prev;
    Prev = S.X;
  }
  DC->ExtTextOut(Pt.X, Pt.Y, Options, nullptr, Text, Dx.data());
}

void TVXWMF::PlayRecord(uint16_t Function, const TRecordBytes& P, uint32_t Words)
{
  platform::Canvas& C = *DC;
  auto Point = [&](size_t XAt, size_t YAt) {
    TPoint Pt;
    TransformPoint(P.S16(XAt), P.S16(YAt), Pt);
    return Pt;
  };
  const size_t N = P.Size() / 2; // parameter words
  switch (Function) {
  case 0x001E: // SAVEDC
    if (FIgnoredSaves > 0 || FPictureSaves >= kMaxSaveDepth || C.SaveDC() == 0) {
      ++FIgnoredSaves;
    } else {
      ++FPictureSaves;
      SaveTextFont();
      SaveColours();
    }
    break;
  case 0x0127: // RESTOREDC
    if (FIgnoredSaves > 0)
      --FIgnoredSaves;
    else if (FPictureSaves > 0) {
      C.RestoreDC(-1);
      --FPictureSaves;
      RestoreTextFont(1);
      RestoreColours(1);
    }
    break;
  case 0x0035: // REALIZEPALETTE: palette indices take the selected palette's colours as they are
  case 0x0231: // SETMAPPERFLAGS
    break;
  case 0x0234: // SELECTPALETTE
    if (N >= 1)
      if (TMetaObject* O = Objects.Get(P.U16(0)); O && O->K == TMetaObject::Kind::Palette)
        SelectPalette(C, O->Palette);
    break;
  case 0x00F7: { // CREATEPALETTE: version, entry count, the entries
    auto O = std::make_unique<TMetaObject>();
    O->K = TMetaObject::Kind::Palette;
    O->Palette = std::make_shared<metafile::TPalette>(metafile::ReadPaletteEntries(P, 4, P.U16(2)));
    AddObject(std::move(O));
    break;
  }
  case 0x00F8: { // CREATEBRUSH
    auto O = std::make_unique<TMetaObject>();
    O->K = TMetaObject::Kind::Brush;
    O->ColorRef = P.U32(0);
    O->Brush = metafile::MakeBrush(0, ColorOf(O->ColorRef), 0);
    AddObject(std::move(O));
    break;
  }
  case 0x0102: // SETBKMODE
    if (N >= 1)
      C.SetBkMode(P.U16(0));
    break;
  case 0x0103: // SETMAPMODE
    if (N >= 1)
      MapMode = P.U16(0);
    break;
  case 0x0104: // SETROP2
    if (N >= 1)
      C.SetROP2(P.U16(0));
    break;
  case 0x0106: // SETPOLYFILLMODE
    if (N >= 1)
      C.SetPolyFillMode(P.U16(0));
    break;
  case 0x0107: // SETSTRETCHBLTMODE
    if (N >= 1)
      C.SetStretchBltMode(P.U16(0));
    break;
  case 0x0108: // SETTEXTCHAREXTRA
    if (N >= 1)
      C.SetTextCharacterExtra(P.S16(0));
    break;
  case 0x012D: // SELECTOBJECT
    if (N >= 1)
      if (TMetaObject* O = Objects.Get(P.U16(0)))
        SelectMetaObject(C, *O);
    break;
  case 0x012E: // SETTEXTALIGN
    if (N >= 1)
      C.SetTextAlign(P.U16(0));
    break;
  case 0x0142: { // DIBCREATEPATTERNBRUSH
    auto O = std::make_unique<TMetaObject>();
    O->K = TMetaObject::Kind::Brush;
    const QImage Img = platform::ReadPackedDib(P.Sub(4, P.Size() - std::min<size_t>(4, P.Size())), P.U16(2));
    if (!Img.isNull() && Img.width() <= 256 && Img.height() <= 256) {
      O->Brush.Style = platform::BrushStyle::Pattern;
      O->Brush.Pattern = Img;
    } else {
      O->K = TMetaObject::Kind::Empty; // keeps the indices in step
    }
    AddObject(std::move(O));
    break;
  }
  case 0x01F0: // DELETEOBJECT
    if (N >= 1)
      Objects.Delete(P.U16(0));
    break;
  case 0x0201: // SETBKCOLOR
    if (N >= 2)
      SetBkColorRef(C, P.U32(0));
    break;
  case 0x0209: // SETTEXTCOLOR
    if (N >= 2)
      SetTextColorRef(C, P.U32(0));
    break;
  case 0x020A: // SETTEXTJUSTIFICATION
    if (N >= 2)
      C.SetTextJustification(P.S16(2), P.S16(0));
    break;
  case 0x020B: // SETWINDOWORG
  case 0x020C: // SETWINDOWEXT
  case 0x020D: // SETVIEWPORTORG
  case 0x020E: // SETVIEWPORTEXT
  case 0x020F: // OFFSETWINDOWORG
  case 0x0211: // OFFSETVIEWPORTORG
  {
    if (N < 2)
      break;
    const int X = P.S16(2), Y = P.S16(0);
    switch (Function) {
    case 0x020B: WindowOrgX = X, WindowOrgY = Y; break;
    case 0x020C: WindowExtX = X, WindowExtY = Y; break;
    case 0x020D: ViewportOrgX = X, ViewportOrgY = Y; break;
    case 0x020E: ViewportExtX = X, ViewportExtY = Y; break;
    case 0x020F: WindowOrgX += X, WindowOrgY += Y; break;
    default: ViewportOrgX += X, ViewportOrgY += Y; break;
    }
    BuildMatrices();
    break;
  }
  case 0x0213: // LINETO
    if (N >= 2) {
      const TPoint Pt = Point(2, 0);
      C.LineTo(Pt.X, Pt.Y);
    }
    break;
  case 0x0214: // MOVETO
    if (N >= 2) {
      const TPoint Pt = Point(2, 0);
      C.MoveTo(Pt.X, Pt.Y);
    }
    break;
  case 0x02FA: { // CREATEPENINDIRECT
    if (N < 5)
      break;
    auto O = std::make_unique<TMetaObject>();
    O->K = TMetaObject::Kind::Pen;
    O->ColorRef = P.U32(6);
    O->Pen = metafile::MakePen(P.U16(0), ScalePenWidth(P.S16(2)), ColorOf(O->ColorRef), false);
    AddObject(std::move(O));
    break;
  }
  case 0x02FB: // CREATEFONTINDIRECT
    PlayFont(P);
    break;
  case 0x02FC: { // CREATEBRUSHINDIRECT
    if (N < 4)
      break;
    auto O = std::make_unique<TMetaObject>();
    O->K = TMetaObject::Kind::Brush;
    O->ColorRef = P.U32(2);
    O->Brush = metafile::MakeBrush(P.U16(0), ColorOf(O->ColorRef), P.U16(6));
    AddObject(std::move(O));
    break;
  }
  case 0x02FD:   // CREATEBITMAPINDIRECT
  case 0x06FE:   // CREATEBITMAP
  case 0x06FF: { // CREATEREGION
    // Only keeps the indices in step; the object itself is not built.
    auto O = std::make_unique<TMetaObject>();
    O->K = TMetaObject::Kind::Region;
    AddObject(std::move(O));
    break;
  }
  case 0x0324: // POLYGON
    PlayPolygon(P, true);
    break;
  case 0x0325: // POLYLINE
    PlayPolygon(P, false);
    break;
  case 0x0400: // SCALEWINDOWEXT
  case 0x0412: // SCALEVIEWPORTEXT
  {
    if (N < 4 || P.S16(0) == 0 || P.S16(4) == 0)
      break;
    const float SY = float(P.S16(2)) / float(P.S16(0)), SX = float(P.S16(6)) / float(P.S16(4));
    if (Function == 0x0400)
      WindowScaleX = SX, WindowScaleY = SY;
    else
      ViewportScaleX = SX, ViewportScaleY = SY;
    BuildMatrices();
    break;
  }
  case 0x0418: // ELLIPSE
    if (N >= 4)
      DrawEllipseRecord(C, P.S16(6), P.S16(4), P.S16(2), P.S16(0));
    break;
  case 0x0419: // FLOODFILL
    if (N >= 4) {
      const TPoint Pt = Point(6, 4);
      C.FloodFill(Pt.X, Pt.Y, ColorOf(P.U32(0)), platform::FLOODFILLBORDER);
    }
    break;
  case 0x041B: // RECTANGLE
    if (N >= 4)
      DrawRectangleRecord(C, P.S16(6), P.S16(4), P.S16(2), P.S16(0));
    break;
  case 0x0521: // TEXTOUT
    PlayTextOut(P);
    break;
  case 0x0538: // POLYPOLYGON
    PlayPolyPolygon(P);
    break;
  case 0x061C: // ROUNDRECT
    if (N >= 6)
      DrawRoundRectRecord(C, P.S16(10), P.S16(8), P.S16(6), P.S16(4), P.S16(2), P.S16(0));
    break;
  case 0x0817: // ARC
  case 0x081A: // PIE
  case 0x0830: // CHORD
    if (N >= 8)
      DrawArcRecord(C,
                    Function == 0x0817   ? ArcKind::Arc
                    : Function == 0x081A ? ArcKind::Pie
                                         : ArcKind::Chord,
                    false, P.S16(14), P.S16(12), P.S16(10), P.S16(8), P.S16(6), P.S16(4), P.S16(2), P.S16(0));
    break;
  case 0x0A32: // EXTTEXTOUT
    PlayExtTextOut(P, Words);
    break;
  default: break; // clipping, bitmaps, escapes and the rest are not drawn
  }
}
