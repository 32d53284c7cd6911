/*
 * Stores outlines as a list of owned contours, each a vector of strokes, written as 32-bit counts
 * followed by 28-byte strokes. Loading reads into new vectors and moves them in only at the end,
 * so a damaged-data error keeps the previous content. Bounds and normalisation look only at the
 * points a stroke kind uses (one, two or three), so the unused coordinates of moves and lines
 * never widen the box.
 */
#include "richtext/KonturList.h"

#include "core/DrawingCache.h"
#include "core/Exception.h"
#include "core/Localizer.h"
#include "core/StreamHelp.h"

#include <algorithm>
#include <cmath>

namespace {

[[noreturn]] void Damaged() { throw Exception(GetLangText(QStringLiteral("IDS_DAMAGEDDATA"))); }

int32_t ReadCount(QIODevice& Stream, qint64 BytesEach)
{
  if (StreamBytesLeft(Stream) < 4)
    Damaged();
  // Example: 1000 strokes need 28000 bytes left; with 500 bytes left, the count is damage.
  const int32_t n = StreamReadInt(Stream);
  // Every item takes at least BytesEach bytes: a count the stream cannot
  // hold is damage, not a reason to allocate.
  if (n < 0 || qint64(n) * BytesEach > StreamBytesLeft(Stream))
    Damaged();
  return n;
}

void Extend(TFloatRect& R, float X, float Y)
{
  R.Left = std::min(R.Left, X);
  R.Top = std::min(R.Top, Y);
  R.Right = std::max(R.Right, X);
  R.Bottom = std::max(R.Bottom, Y);
}

// Quad uses P1 and P2, cubic uses P1 to P3, move and line use only P1.
int UsedPoints(uint8_t Kind) { return Kind == skQuad ? 2 : Kind == skCubic ? 3 : 1; }

} // namespace

void UnionFloatRect(const TFloatRect& A, const TFloatRect& B, TFloatRect& R)
{
  R = {std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
       std::max(A.Bottom, B.Bottom)};
}

// TStroke

void TStroke::SaveToStream(QIODevice& Stream) const
{
  // A 4-byte kind plus six 4-byte singles make the fixed 28 bytes of StreamSize; unused
  // coordinates are written too.
  StreamWriteInt(Stream, Kind);
  for (float v : {X1, Y1, X2, Y2, X3, Y3})
    StreamWriteSingle(Stream, v);
}

void TStroke::LoadFromStream(QIODevice& Stream)
{
  // Checks all 28 bytes up front, before any read.
  if (StreamBytesLeft(Stream) < StreamSize)
    Damaged();
  const int32_t k = StreamReadInt(Stream);
  if (k < skMove || k > skCubic)
    Damaged();
  float v[6];
  for (float& f : v) {
    f = StreamReadSingle(Stream);
    if (!std::isfinite(f))
      Damaged();
  }
  // Fields are assigned only after every value has passed, so a rejected stroke keeps its old
  // values.
  Kind = uint8_t(k);
  X1 = v[0];
  Y1 = v[1];
  X2 = v[2];
  Y2 = v[3];
  X3 = v[4];
  Y3 = v[5];
}

TFloatPoint TStroke::EndPoint() const
{
  switch (Kind) {
  case skQuad: return {X2, Y2};
  case skCubic: return {X3, Y3};
  default: return {X1, Y1};
  }
}

// TKontur

void TKontur::MoveTo(float X, float Y)
{
  TStroke s;
  s.Kind = skMove;
  s.X1 = X;
  s.Y1 = Y;
  FStrokes.push_back(s);
}

void TKontur::LineTo(float X, float Y)
{
  TStroke s;
  s.Kind = skLine;
  s.X1 = X;
  s.Y1 = Y;
  FStrokes.push_back(s);
}

void TKontur::QuadTo(float CX, float CY, float X, float Y)
{
  TStroke s;
  s.Kind = skQuad;
  s.X1 = CX;
  s.Y1 = CY;
  s.X2 = X;
  s.Y2 = Y;
  FStrokes.push_back(s);
}

void TKontur::CubicTo(float C1X, float C1Y, float C2X, float C2Y, float X, float Y)
{
  TStroke s;
  s.Kind = skCubic;
  s.X1 = C1X;
  s.Y1 = C1Y;
  s.X2 = C2X;
  s.Y2 = C2Y;
  s.X3 = X;
  s.Y3 = Y;
  FStrokes.push_back(s);
}

void TKontur::GetBounds(TFloatRect& R) const
{
  if (FStrokes.empty()) {
    R = {};
    return;
  }
  // The box is seeded from the first stroke's point, not from zero, so a contour far from the
  // origin gets a tight box.
  R = {FStrokes.front().X1, FStrokes.front().Y1, FStrokes.front().X1, FStrokes.front().Y1};
  for (const TStroke& s : FStrokes) {
    const int n = UsedPoints(s.Kind);
    Extend(R, s.X1, s.Y1);
    if (n >= 2)
      Extend(R, s.X2, s.Y2);
    if (n >= 3)
      Extend(R, s.X3, s.Y3);
  }
}

void TKontur::SaveToStream(QIODevice& Stream) const
{
  StreamWriteInt(Stream, int32_t(FStrokes.size()));
  for (const TStroke& s : FStrokes)
    s.SaveToStream(Stream);
}

void TKontur::LoadFromStream(QIODevice& Stream)
{
  const int32_t n = ReadCount(Stream, TStroke::StreamSize);
  // ReadCount has already checked that 28 · n bytes remain, so this allocation is bounded by the
  // stream.
  std::vector<TStroke> strokes(static_cast<size_t>(n));
  for (TStroke& s : strokes)
    s.LoadFromStream(Stream);
  FStrokes = std::move(strokes);
}

// TKonturList

TKontur& TKonturList::Add()
{
  FKonturen.push_back(std::make_unique<TKontur>());
  return *FKonturen.back();
}

void TKonturList::Delete(int Index)
{
  if (Index >= 0 && Index < GetCount())
    FKonturen.erase(FKonturen.begin() + Index);
}

void TKonturList::DeleteLast()
{
  if (!FKonturen.empty())
    FKonturen.pop_back();
}

void TKonturList::GetBounds(TFloatRect& R) const
{
  R = {};
  for (size_t i = 0; i < FKonturen.size(); ++i) {
    TFloatRect k;
    FKonturen[i]->GetBounds(k);
    // The first box replaces the empty start; a union with it would pull (0, 0) in.
    if (i == 0)
      R = k;
    else
      UnionFloatRect(R, k, R);
  }
}

void TKonturList::Normalize()
{
  TFloatRect r;
  GetBounds(r);
  // Example: bounds (10, 20)–(30, 60) give w 20 and h 40, so the point (20, 40) maps to (0.5,
  // 0.5).
  float w = std::fabs(r.Right - r.Left);
  float h = std::fabs(r.Bottom - r.Top);
  // A flat outline would divide by zero; with 1, all its points get 0 on that axis.
  if (w == 0)
    w = 1;
  if (h == 0)
    h = 1;
  for (auto& k : FKonturen)
    for (int i = 0; i < k->GetCount(); ++i) {
      TStroke& s = k->GetStroke(i);
      const int n = UsedPoints(s.Kind);
      s.X1 = (s.X1 - r.Left) / w;
      s.Y1 = (s.Y1 - r.Top) / h;
      if (n >= 2) {
        s.X2 = (s.X2 - r.Left) / w;
        s.Y2 = (s.Y2 - r.Top) / h;
      }
      if (n >= 3) {
        s.X3 = (s.X3 - r.Left) / w;
        s.Y3 = (s.Y3 - r.Top) / h;
      }
    }
}

void TKonturList::Assign(const TKonturList& Source)
{
  // Without this check, Clear would destroy the source before it is copied.
  if (&Source == this)
    return;
  Clear();
  for (const auto& k : Source.FKonturen)
    Add().Assign(*k);
}

void TKonturList::SaveToStream(QIODevice& Stream) const
{
  StreamWriteInt(Stream, int32_t(FKonturen.size()));
  for (const auto& k : FKonturen)
    k->SaveToStream(Stream);
}

void TKonturList::LoadFromStream(QIODevice& Stream)
{
  // Each contour takes at least its 4-byte stroke count, so 4 bytes is the minimum per item.
  const int32_t n = ReadCount(Stream, 4);
  std::vector<std::unique_ptr<TKontur>> list;
  list.reserve(size_t(n));
  for (int32_t i = 0; i < n; ++i) {
    list.push_back(std::make_unique<TKontur>());
    list.back()->LoadFromStream(Stream);
  }
  // Replaced only after every contour has loaded.
  FKonturen = std::move(list);
}

qint64 TKontur::HeapBytes() const { return TDrawingCache::HeapBytes(FStrokes); }

qint64 TKonturList::HeapBytes() const
{
  // The pointer vector, plus for each contour its own block and its strokes.
  qint64 B = TDrawingCache::HeapBytes(FKonturen);
  for (const auto& K : FKonturen)
    B += TDrawingCache::BlockBytes(sizeof(TKontur)) + K->HeapBytes();
  return B;
}
