#include "core/WMFCanvas.h"

#include "core/CodePage.h"
#include "core/StreamHelp.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

void Put16(QByteArray& B, int V)
{
  B.append(char(V & 0xFF));
  B.append(char((V >> 8) & 0xFF));
}
void Put32(QByteArray& B, uint32_t V)
{
  Put16(B, int(V & 0xFFFF));
  Put16(B, int(V >> 16));
}

int PenStyleCode(const platform::Pen& P)
{
  using platform::PenStyle;
  switch (P.Style) {
  case PenStyle::Dash: return 1;
  case PenStyle::Dot: return 2;
  case PenStyle::DashDot: return 3;
  case PenStyle::DashDotDot: return 4;
  case PenStyle::Clear: return 5;
  case PenStyle::InsideFrame: return 6;
  default: return 0;
  }
}

// BS_ style and hatch of a brush; patterns are written as their colour.
std::pair<int, int> BrushCode(const platform::Brush& B)
{
  using platform::BrushStyle;
  switch (B.Style) {
  case BrushStyle::Clear: return {1, 0};
  case BrushStyle::Horizontal: return {2, 0};
  case BrushStyle::Vertical: return {2, 1};
  case BrushStyle::FDiagonal: return {2, 2};
  case BrushStyle::BDiagonal: return {2, 3};
  case BrushStyle::Cross: return {2, 4};
  case BrushStyle::DiagCross: return {2, 5};
  default: return {0, 0};
  }
}

} // namespace

TWMFCanvas::TWMFCanvas(const TRect& Bounds, int UnitsPerInch) : FBounds(Bounds), FUnitsPerInch(UnitsPerInch)
{
  FBounds = TRect(C16(Bounds.Left), C16(Bounds.Top), C16(Bounds.Right), C16(Bounds.Bottom));
  Record(0x0103, {8}); // SETMAPMODE anisotropic
  Record(0x020B, {FBounds.Top, FBounds.Left});
  Record(0x020C, {FBounds.Height(), FBounds.Width()});
  Record(0x0102, {platform::TRANSPARENT});
  FW.BkMode = platform::TRANSPARENT;
  Record(0x012E, {platform::TA_BASELINE}); // text is placed by its baseline
  FW.TextAlign = platform::TA_BASELINE;
}

TWMFCanvas::~TWMFCanvas() = default;

void TWMFCanvas::SetBounds(const TRect& Bounds)
{
  FBounds = TRect(C16(Bounds.Left), C16(Bounds.Top), C16(Bounds.Right), C16(Bounds.Bottom));
  // The constructor's SETWINDOWORG and SETWINDOWEXT follow the 8-byte map
  // mode record; their words are rewritten in place.
  auto Poke = [this](int Offset, int V) {
    FRecords[Offset] = char(V & 0xFF);
    FRecords[Offset + 1] = char((V >> 8) & 0xFF);
  };
  Poke(14, FBounds.Top);
  Poke(16, FBounds.Left);
  Poke(24, FBounds.Height());
  Poke(26, FBounds.Width());
}

int TWMFCanvas::GetDeviceCaps(int Index) const
{
  switch (Index) {
  case platform::TECHNOLOGY: return platform::DT_METAFILE;
  case platform::LOGPIXELSX:
  case platform::LOGPIXELSY: return FUnitsPerInch;
  case platform::HORZRES:
  case platform::PHYSICALWIDTH: return FBounds.Width();
  case platform::VERTRES:
  case platform::PHYSICALHEIGHT: return FBounds.Height();
  case platform::HORZSIZE:
    return FUnitsPerInch ? int(std::lround(FBounds.Width() * 25.4 / FUnitsPerInch)) : 0;
  case platform::VERTSIZE:
    return FUnitsPerInch ? int(std::lround(FBounds.Height() * 25.4 / FUnitsPerInch)) : 0;
  case platform::BITSPIXEL: return 24;
  default: return 0;
  }
}

QSize TWMFCanvas::DeviceSize() const { return QSize(FBounds.Right, FBounds.Bottom); }

int16_t TWMFCanvas::C16(int V) { return int16_t(std::clamp(V, -32768, 32767)); }

void TWMFCanvas::Record(uint16_t Function, std::initializer_list<int> Words)
{
  const uint32_t Size = 3 + uint32_t(Words.size());
  Put32(FRecords, Size);
  Put16(FRecords, Function);
  for (int W : Words)
    Put16(FRecords, W);
  FMaxRecord = std::max(FMaxRecord, Size);
}

void TWMFCanvas::RecordBytes(uint16_t Function, const QByteArray& Params)
{
  QByteArray P = Params;
  if (P.size() % 2)
    P.append('\0');
  const uint32_t Size = 3 + uint32_t(P.size() / 2);
  Put32(FRecords, Size);
  Put16(FRecords, Function);
  FRecords += P;
  FMaxRecord = std::max(FMaxRecord, Size);
}

int TWMFCanvas::NewSlot()
{
  for (size_t i = 0; i < FSlots.size(); ++i)
    if (!FSlots[i]) {
      FSlots[i] = true;
      return int(i);
    }
  FSlots.push_back(true);
  return int(FSlots.size() - 1);
}

void TWMFCanvas::FreeSlot(int Slot)
{
  // An object that a saved state still selects must outlive that state.
  if (Slot < 0 || size_t(Slot) >= FSlots.size() || !FStack.empty())
    return;
  Record(0x01F0, {Slot});
  FSlots[size_t(Slot)] = false;
}

void TWMFCanvas::Log(const char* Name, std::initializer_list<int> Args, const QString&)
{
  // Saved states go into the metafile too; what the writer had selected
  // comes back with them.
  if (qstrcmp(Name, "SaveDC") == 0) {
    if (SaveDepth() < kMaxSaveDepth) {
      Record(0x001E, {});
      FStack.push_back(FW);
    }
  } else if (qstrcmp(Name, "RestoreDC") == 0 && Args.size() == 1) {
    const int Level = *Args.begin();
    const int Depth = int(FStack.size());
    const int Keep = Level < 0 ? Depth + Level : Level - 1;
    if (Level != 0 && Keep >= 0 && Keep < Depth) {
      for (int i = Depth; i > Keep; --i)
        Record(0x0127, {0xFFFF});
      // Objects made inside the saved level stay in the table until deleted;
      // the selection is the one saved.
      FW = FStack[size_t(Keep)];
      FStack.resize(size_t(Keep));
    }
  }
}

void TWMFCanvas::SelectNullPen()
{
  if (FNullPen < 0) {
    FNullPen = NewSlot();
    Record(0x02FA, {5, 0, 0, 0, 0});
  }
  if (!FW.NullPen) {
    Record(0x012D, {FNullPen});
    FW.NullPen = true;
  }
}

void TWMFCanvas::Prepare(bool Pen, bool Brush, bool Font)
{
  if (Pen) {
    const platform::Pen& P = GetPen();
    if (FW.Pen < 0 || FW.NullPen || !(P == FW.P)) {
      const int Old = FW.Pen;
      if (FW.Pen < 0 || !(P == FW.P)) {
        const int Slot = NewSlot();
        const TColor C = P.Color & 0xFFFFFF;
        Record(0x02FA, {PenStyleCode(P), std::clamp(P.Width <= 1 ? 0 : P.Width, 0, 32767), 0, int(C & 0xFFFF),
                        int(C >> 16)});
        Record(0x012D, {Slot});
        FW.Pen = Slot;
        FW.P = P;
        if (Old >= 0 && Old != FNullPen)
          FreeSlot(Old);
      } else {
        Record(0x012D, {FW.Pen});
      }
      FW.NullPen = false;
    }
  } else {
    SelectNullPen();
  }
  if (Brush) {
    const platform::Brush& B = GetBrush();
    if (FW.Brush < 0 || !(B.Color == FW.B.Color && B.Style == FW.B.Style)) {
      const int Old = FW.Brush;
      const int Slot = NewSlot();
      const auto [Style, Hatch] = BrushCode(B);
      const TColor C = B.Color & 0xFFFFFF;
      Record(0x02FC, {Style, int(C & 0xFFFF), int(C >> 16), Hatch});
      Record(0x012D, {Slot});
      FW.Brush = Slot;
      FW.B = B;
      FreeSlot(Old);
    }
  }
  if (Font) {
    const platform::FontData& F = GetFont().Data();
    if (FW.Font < 0 || F.Name != FW.F.Name || F.Height != FW.F.Height || F.Style != FW.F.Style ||
        F.Escapement != FW.F.Escapement || F.Orientation != FW.F.Orientation || F.Charset != FW.F.Charset ||
        F.Width != FW.F.Width) {
      const int Old = FW.Font;
      const int Slot = NewSlot();
      QByteArray P;
      Put16(P, C16(F.Height));
      Put16(P, C16(F.Width));
      Put16(P, C16(F.Escapement));
      Put16(P, C16(F.Orientation));
      Put16(P, (F.Style & platform::fsBold) ? 700 : 400);
      P.append(char((F.Style & platform::fsItalic) ? 1 : 0));
      P.append(char((F.Style & platform::fsUnderline) ? 1 : 0));
      P.append(char((F.Style & platform::fsStrikeOut) ? 1 : 0));
      P.append(char(F.Charset));
      P.append(QByteArray(4, '\0'));
      P += UnicodeToAnsi(F.Name, 28591).left(31);
      P.append('\0');
      RecordBytes(0x02FB, P);
      Record(0x012D, {Slot});
      FW.Font = Slot;
      FW.F = F;
      FreeSlot(Old);
    }
    const TColor TC = F.Color & 0xFFFFFF;
    if (TC != FW.TextColor) {
      Record(0x0209, {int(TC & 0xFFFF), int(TC >> 16)});
      FW.TextColor = TC;
    }
  }
  if (GetROP2() != FW.Rop2) {
    Record(0x0104, {GetROP2()});
    FW.Rop2 = GetROP2();
  }
  if (GetBkMode() != FW.BkMode) {
    Record(0x0102, {GetBkMode()});
    FW.BkMode = GetBkMode();
  }
  if ((GetBkColor() & 0xFFFFFF) != FW.BkColor) {
    FW.BkColor = GetBkColor() & 0xFFFFFF;
    Record(0x0201, {int(FW.BkColor & 0xFFFF), int(FW.BkColor >> 16)});
  }
  if (GetPolyFillMode() != FW.FillMode) {
    Record(0x0106, {GetPolyFillMode()});
    FW.FillMode = GetPolyFillMode();
  }
}

void TWMFCanvas::PaintPolyline(const QPolygon& Points)
{
  if (Points.size() < 2)
    return;
  Prepare(true, false, false);
  for (qsizetype At = 0; At + 1 < Points.size(); At += 8000) {
    const qsizetype N = std::min<qsizetype>(Points.size() - At, 8001);
    QByteArray P;
    Put16(P, int(N));
    for (qsizetype i = At; i < At + N; ++i) {
      Put16(P, C16(Points[i].x()));
      Put16(P, C16(Points[i].y()));
    }
    RecordBytes(0x0325, P);
  }
}

void TWMFCanvas::WritePolygons(const std::vector<QPolygon>& Polygons)
{
  if (Polygons.size() == 1 && Polygons.front().size() <= 8000) {
    QByteArray P;
    Put16(P, int(Polygons.front().size()));
    for (const QPoint& Pt : Polygons.front()) {
      Put16(P, C16(Pt.x()));
      Put16(P, C16(Pt.y()));
    }
    RecordBytes(0x0324, P);
    return;
  }
  QByteArray Counts, Points;
  int N = 0;
  for (const QPolygon& Poly : Polygons) {
    if (Poly.size() < 2 || Poly.size() > 8000)
      continue;
    Put16(Counts, int(Poly.size()));
    for (const QPoint& Pt : Poly) {
      Put16(Points, C16(Pt.x()));
      Put16(Points, C16(Pt.y()));
    }
    ++N;
  }
  if (N == 0)
    return;
  QByteArray P;
  Put16(P, N);
  RecordBytes(0x0538, P + Counts + Points);
}

void TWMFCanvas::PaintPolygons(const std::vector<QPolygon>& Polygons, int)
{
  Prepare(GetPen().Style != platform::PenStyle::Clear, true, false);
  WritePolygons(Polygons);
}

void TWMFCanvas::PaintPath(const QPainterPath& Path, bool Fill, bool Stroke)
{
  // Curves become polygons: a metafile of this kind has no Beziers.
  const QList<QPolygonF> Subpaths = Path.toSubpathPolygons();
  if (Fill && GetBrush().Style != platform::BrushStyle::Clear) {
    std::vector<QPolygon> Polys;
    for (const QPolygonF& P : Subpaths)
      Polys.push_back(P.toPolygon());
    const bool Pen = Stroke && GetPen().Style != platform::PenStyle::Clear;
    // The fill rule of the path, not the canvas's.
    const int Saved =
      SetPolyFillMode(Path.fillRule() == Qt::WindingFill ? platform::WINDING : platform::ALTERNATE);
    Prepare(Pen, true, false);
    SetPolyFillMode(Saved);
    bool Closed = true;
    for (const QPolygonF& P : Subpaths)
      Closed &= P.isClosed();
    WritePolygons(Polys);
    if (!Pen || Closed)
      return; // open figures are outlined on their own below
  }
  if (Stroke && GetPen().Style != platform::PenStyle::Clear)
    for (const QPolygonF& P : Subpaths)
      PaintPolyline(P.toPolygon());
}

void TWMFCanvas::PaintRectangle(const QRect& R)
{
  Prepare(GetPen().Style != platform::PenStyle::Clear, true, false);
  Record(0x041B, {C16(R.bottom() + 1), C16(R.right() + 1), C16(R.top()), C16(R.left())});
}

void TWMFCanvas::PaintEllipse(const QRect& R)
{
  Prepare(GetPen().Style != platform::PenStyle::Clear, true, false);
  Record(0x0418, {C16(R.bottom() + 1), C16(R.right() + 1), C16(R.top()), C16(R.left())});
}

void TWMFCanvas::PaintRoundRect(const QRect& R, int EllipseWidth, int EllipseHeight)
{
  Prepare(GetPen().Style != platform::PenStyle::Clear, true, false);
  Record(0x061C, {C16(EllipseHeight), C16(EllipseWidth), C16(R.bottom() + 1), C16(R.right() + 1),
                  C16(R.top()), C16(R.left())});
}

void TWMFCanvas::PaintFillRect(const QRect& R)
{
  if (GetBrush().Style == platform::BrushStyle::Clear)
    return;
  Prepare(false, true, false);
  // A rectangle without a pen ends one unit short: give it that unit.
  Record(0x041B, {C16(R.bottom() + 2), C16(R.right() + 2), C16(R.top()), C16(R.left())});
}

void TWMFCanvas::PaintRegion(const QRegion& DeviceRegion)
{
  for (const QRect& R : DeviceRegion)
    PaintFillRect(R);
}

void TWMFCanvas::PaintPixel(int X, int Y, TColor Color)
{
  Record(0x041F, {int(Color & 0xFFFF), int((Color >> 16) & 0xFF), C16(Y), C16(X)});
}

void TWMFCanvas::WriteImage(const QRect& Dest, const QImage& Image, uint32_t Rop)
{
  // A 24-bit bottom-up DIB; very large pictures are scaled to fit a record.
  QImage Img = Image.convertToFormat(QImage::Format_RGB888);
  while (int64_t(Img.width()) * Img.height() * 3 > (int64_t(1) << 27))
    Img = Img.scaled(Img.width() / 2, Img.height() / 2);
  const int Stride = (Img.width() * 3 + 3) & ~3;
  QByteArray P;
  Put32(P, Rop);
  Put16(P, 0); // DIB_RGB_COLORS
  Put16(P, Img.height());
  Put16(P, Img.width());
  Put16(P, 0);
  Put16(P, 0);
  Put16(P, C16(Dest.height()));
  Put16(P, C16(Dest.width()));
  Put16(P, C16(Dest.top()));
  Put16(P, C16(Dest.left()));
  Put32(P, 40);
  Put32(P, uint32_t(Img.width()));
  Put32(P, uint32_t(Img.height()));
  Put16(P, 1);
  Put16(P, 24);
  Put32(P, 0);
  Put32(P, uint32_t(Stride * Img.height()));
  for (int i = 0; i < 4; ++i)
    Put32(P, 0);
  for (int Y = Img.height() - 1; Y >= 0; --Y) {
    const uchar* Row = Img.constScanLine(Y);
    QByteArray Line(Stride, '\0');
    for (int X = 0; X < Img.width(); ++X) {
      Line[3 * X] = char(Row[3 * X + 2]);
      Line[3 * X + 1] = char(Row[3 * X + 1]);
      Line[3 * X + 2] = char(Row[3 * X]);
    }
    P += Line;
  }
  RecordBytes(0x0F43, P);
}

void TWMFCanvas::PaintImage(const QRect& Dest, const QImage& Image)
{
  WriteImage(Dest, Image, platform::SRCCOPY);
}

void TWMFCanvas::PaintBits(const QRect& Dest, const QImage& Image, uint32_t Rop)
{
  WriteImage(Dest, Image, Rop);
}

void TWMFCanvas::PaintText(const TextRun& Run)
{
  if (Run.Text.isEmpty())
    return;
  Prepare(false, false, true);
  // The baseline start of the run, turned with the text.
  const double A = Run.Angle * M_PI / 180.0;
  const int X0 = Run.Offsets.empty() ? 0 : Run.Offsets.front();
  const int X = Run.Origin.X + int(std::lround(X0 * std::cos(A) + Run.Baseline * std::sin(A)));
  const int Y = Run.Origin.Y + int(std::lround(-X0 * std::sin(A) + Run.Baseline * std::cos(A)));
  const QByteArray Bytes = UnicodeToAnsi(Run.Text, CodePageOfCharset(GetFont().Charset()));
  if (Bytes.size() != Run.Text.size() || Bytes.size() > 8000)
    return;
  QByteArray P;
  Put16(P, C16(Y));
  Put16(P, C16(X));
  Put16(P, int(Bytes.size()));
  Put16(P, 0);
  P += Bytes;
  if (P.size() % 2)
    P.append('\0');
  for (size_t i = 0; i < Run.Offsets.size(); ++i) {
    const int Next = i + 1 < Run.Offsets.size() ? Run.Offsets[i + 1] : Run.Offsets.front() + Run.Width;
    Put16(P, C16(Next - Run.Offsets[i]));
  }
  RecordBytes(0x0A32, P);
}

QByteArray TWMFCanvas::Bytes() const
{
  QByteArray R = FRecords;
  Put32(R, 3);
  Put16(R, 0);
  QByteArray H;
  Put32(H, 0x9AC6CDD7);
  Put16(H, 0);
  Put16(H, FBounds.Left);
  Put16(H, FBounds.Top);
  Put16(H, FBounds.Right);
  Put16(H, FBounds.Bottom);
  Put16(H, FUnitsPerInch);
  Put32(H, 0);
  uint16_t Sum = 0;
  for (int i = 0; i < 20; i += 2)
    Sum ^= uint16_t(uint8_t(H[i]) | uint8_t(H[i + 1]) << 8);
  Put16(H, Sum);
  QByteArray M;
  Put16(M, 1); // in memory
  Put16(M, 9); // header words
  Put16(M, 0x300);
  Put32(M, uint32_t((18 + R.size()) / 2));
  Put16(M, int(std::max<size_t>(FSlots.size(), 1)));
  Put32(M, std::max<uint32_t>(FMaxRecord, 3));
  Put16(M, 0);
  return H + M + R;
}

void TWMFCanvas::SaveToStream(QIODevice& Stream) const
{
  const QByteArray B = Bytes();
  StreamWriteRaw(Stream, B.constData(), B.size());
}
