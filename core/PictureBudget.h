#pragma once

#include "core/Exception.h"

#include <QtGlobal>

// What the raster pictures of one document may hold decoded in memory
// together. A fax or a scan of a few kilobytes decodes to hundreds of
// megabytes, and each picture alone stays within the pixel cap: the
// document as a whole is bounded here. Each picture store counts the bytes
// of the picture it holds; a picture that would pass the limit is not
// decoded (its file's bytes stay in the document).
class TPictureBudget
{
public:
  // 512 MiB: four A4 pages scanned at 600 dpi in colour, a hundred as fax
  // pages, fourteen 12-megapixel photos.
  static constexpr qint64 kDocumentPictureBytes = qint64(512) << 20;

  explicit TPictureBudget(qint64 Limit = kDocumentPictureBytes) : FLimit(Limit) {}

  qint64 Limit() const { return FLimit; }
  qint64 Used() const { return FUsed; }
  bool Admits(qint64 Bytes) const { return Bytes <= FLimit - FUsed; }
  void Take(qint64 Bytes) { FUsed += Bytes; }
  void Give(qint64 Bytes) { FUsed = qMax<qint64>(0, FUsed - Bytes); }

  // Pictures left undecoded for the limit since the last call; the reader
  // of a document tells the user once.
  void NoteRefusal() { ++FRefusals; }
  int TakeRefusals()
  {
    const int n = FRefusals;
    FRefusals = 0;
    return n;
  }

private:
  qint64 FLimit;
  qint64 FUsed = 0;
  int FRefusals = 0;
};

// A picture file the budget has no room for, raised where one picture is
// loaded on the user's word (the picture tools).
class TPictureBudgetExceeded : public Exception
{
public:
  using Exception::Exception;
};
