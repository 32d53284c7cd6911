#pragma once

#include "core/FloatTypes.h"

#include <QIODevice>

#include <cstdint>
#include <memory>
#include <vector>

// Vector outlines of text and symbols: a list of closed contours, each a
// run of strokes (move, line, quadratic or cubic Bezier) in floating-point
// units. The glyph converter fills them in font units; normalised lists
// hold values in 0 ... 1 over the outline's box. Symbol figures store them
// in documents (28 bytes a stroke).

inline TFloatRect MakeFloatRect(float Left, float Top, float Right, float Bottom)
{
  return {Left, Top, Right, Bottom};
}
// Smallest lefts and tops, largest rights and bottoms.
void UnionFloatRect(const TFloatRect& A, const TFloatRect& B, TFloatRect& R);

enum TStrokeKind : uint8_t {
  skMove = 0,  // to P1
  skLine = 1,  // to P1
  skQuad = 2,  // control P1, end P2
  skCubic = 3, // controls P1, P2, end P3
};

class TStroke
{
public:
  uint8_t Kind = skMove;
  float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0, X3 = 0, Y3 = 0;

  void Assign(const TStroke& Source) { *this = Source; }
  // Kind as a 4-byte integer, then all six coordinates.
  void SaveToStream(QIODevice& Stream) const;
  // Raises the damaged-data error for a kind outside 0 ... 3 or a coordinate
  // that is not a finite number.
  void LoadFromStream(QIODevice& Stream);
  // The point the next stroke starts from.
  TFloatPoint EndPoint() const;

  static constexpr int StreamSize = 28;
};

class TKontur
{
public:
  void Clear() { FStrokes.clear(); }
  void MoveTo(float X, float Y);
  void LineTo(float X, float Y);
  void QuadTo(float CX, float CY, float X, float Y);
  void CubicTo(float C1X, float C1Y, float C2X, float C2Y, float X, float Y);
  TStroke& GetStroke(int Index) { return FStrokes[size_t(Index)]; }
  const TStroke& GetStroke(int Index) const { return FStrokes[size_t(Index)]; }
  int GetCount() const { return int(FStrokes.size()); }
  // Over every point of every stroke, control points included; (0, 0, 0, 0)
  // when empty.
  void GetBounds(TFloatRect& R) const;
  void Assign(const TKontur& Source) { FStrokes = Source.FStrokes; }
  // The heap the strokes take.
  qint64 HeapBytes() const;
  void SaveToStream(QIODevice& Stream) const;
  void LoadFromStream(QIODevice& Stream);

private:
  std::vector<TStroke> FStrokes;
};

class TKonturList
{
public:
  TKonturList() = default;
  TKonturList(const TKonturList&) = delete;
  TKonturList& operator=(const TKonturList&) = delete;

  void Clear() { FKonturen.clear(); }
  // Clear, and the memory given back.
  void Release() { std::vector<std::unique_ptr<TKontur>>().swap(FKonturen); }
  // The heap the contours and their strokes take.
  qint64 HeapBytes() const;
  TKontur& Add();
  void Delete(int Index);
  void DeleteLast();
  TKontur& GetKontur(int Index) { return *FKonturen[size_t(Index)]; }
  const TKontur& GetKontur(int Index) const { return *FKonturen[size_t(Index)]; }
  int GetCount() const { return int(FKonturen.size()); }
  // The union of the contours' bounds; (0, 0, 0, 0) when empty (empty
  // contours count as (0, 0, 0, 0) too).
  void GetBounds(TFloatRect& R) const;
  // Maps every used point into 0 ... 1 over the bounds; a width or height
  // of 0 counts as 1.
  void Normalize();
  void Assign(const TKonturList& Source);

  // Contour count, then per contour its stroke count and strokes.
  void SaveToStream(QIODevice& Stream) const;
  // Clears first and reads the counts given. Counts that need more bytes
  // than the stream holds, negative counts, unknown stroke kinds and values
  // that are not finite raise the damaged-data error; the list is then left
  // as it was.
  void LoadFromStream(QIODevice& Stream);

private:
  std::vector<std::unique_ptr<TKontur>> FKonturen;
};
