#include "platform/print/WholePdf.h"

#include <QFile>

#include <algorithm>
#include <functional>

#include <sys/mman.h>

namespace platform {

namespace {

bool IsPdfSpace(char C) { return C == ' ' || C == '\n' || C == '\r' || C == '\t' || C == '\f' || C == '\0'; }

class PdfCursor
{
public:
  PdfCursor(QByteArrayView Bytes, qsizetype At) : B(Bytes), P(At) {}
  void SkipSpace()
  {
    while (P < B.size() && IsPdfSpace(B[P]))
      ++P;
  }
  // A decimal number of at most 12 digits; -1 when there is none.
  qint64 Number()
  {
    qint64 N = 0;
    int Digits = 0;
    while (P < B.size() && B[P] >= '0' && B[P] <= '9' && Digits < 12) {
      N = N * 10 + (B[P++] - '0');
      ++Digits;
    }
    return Digits > 0 ? N : -1;
  }
  bool Take(QByteArrayView Word)
  {
    if (!B.sliced(P).startsWith(Word))
      return false;
    P += Word.size();
    return true;
  }
  bool AtEnd() const { return P >= B.size(); }

  QByteArrayView B;
  qsizetype P;
};

// "<Number> <Generation> obj" at Offset.
bool ObjectAt(QByteArrayView B, qint64 Offset, qint64 Number, qint64 Generation)
{
  if (Offset < 0 || Offset >= B.size())
    return false;
  PdfCursor C(B, Offset);
  if (C.Number() != Number)
    return false;
  C.SkipSpace();
  if (C.Number() != Generation)
    return false;
  C.SkipSpace();
  return C.Take("obj");
}

// IsWholePdf, calling Read after every few thousand objects looked at.
bool WholePdfIn(QByteArrayView B, const std::function<void()>& Read)
{
  // The end: "startxref", the table's offset, "%%EOF".
  const qsizetype TailFrom = std::max<qsizetype>(0, B.size() - 1024);
  const qsizetype Start = B.sliced(TailFrom).lastIndexOf(QByteArrayView("startxref"));
  if (Start < 0)
    return false;
  PdfCursor C(B, TailFrom + Start + 9);
  C.SkipSpace();
  const qint64 Table = C.Number();
  C.SkipSpace();
  if (Table < 0 || Table >= B.size() || !C.Take("%%EOF"))
    return false;
  C.SkipSpace();
  if (!C.AtEnd())
    return false;

  // The table: sections of "First Count" and Count entries of 20 bytes,
  // "oooooooooo ggggg n" with its line end.
  PdfCursor T(B, Table);
  if (!T.Take("xref"))
    return false;
  T.SkipSpace();
  while (!T.Take("trailer")) {
    const qint64 First = T.Number();
    T.SkipSpace();
    const qint64 Count = T.Number();
    if (First < 0 || Count < 0 || Count > (B.size() - T.P) / 20)
      return false;
    // The line end after the counts.
    while (T.P < B.size() && (B[T.P] == ' ' || B[T.P] == '\r' || B[T.P] == '\n'))
      ++T.P;
    for (qint64 I = 0; I < Count; ++I, T.P += 20) {
      if (T.P + 20 > B.size())
        return false;
      PdfCursor E(B, T.P);
      const qint64 Offset = E.Number();
      E.SkipSpace();
      const qint64 Generation = E.Number();
      E.SkipSpace();
      if (Offset < 0 || Generation < 0 || E.AtEnd())
        return false;
      const char Kind = B[E.P];
      if (Kind == 'n' && !ObjectAt(B, Offset, First + I, Generation))
        return false;
      if (Kind != 'n' && Kind != 'f')
        return false;
      if (Read && I % 4096 == 4095)
        Read();
    }
    T.SkipSpace();
    if (T.AtEnd())
      return false;
  }
  return true;
}

} // namespace

bool IsWholePdf(QByteArrayView B) { return WholePdfIn(B, {}); }

bool IsWholePdfFile(const QString& FileName)
{
  QFile F(FileName);
  if (!F.open(QIODevice::ReadOnly))
    return false;
  const qint64 Size = F.size();
  if (Size <= 0)
    return false;
  // Mapped: a long serial run writes a file of many megabytes.
  uchar* Bytes = F.map(0, Size);
  if (!Bytes)
    return false;
  // Every object is looked at, all over the file: the pages read so far
  // are let go as the check goes on (the file stays as it is), or a print
  // job of many pictures would hold its whole PDF in memory at its end.
  const bool Whole = WholePdfIn(QByteArrayView(reinterpret_cast<const char*>(Bytes), Size),
                                [&] { ::madvise(Bytes, size_t(Size), MADV_DONTNEED); });
  F.unmap(Bytes);
  return Whole;
}

} // namespace platform
