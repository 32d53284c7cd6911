#pragma once

#include "core/Exception.h"
#include "core/Localizer.h"

#include <QtGlobal>

#include <memory>

// What the raster pictures of one document may hold decoded in memory
// together. A fax or a scan of a few kilobytes decodes to hundreds of
// megabytes, and each picture alone stays within the pixel cap: the
// document as a whole is bounded here. Each decoded picture takes its room
// through a charge (TPictureCharge) that the copies sharing its pixels
// share; a picture that would pass the limit is not decoded (its file's
// bytes stay in the document) and is decoded only while it is drawn on
// paper or in a preview.
class TPictureBudget
{
public:
  // 512 MiB: five A4 pages scanned at 600 dpi in colour, more than a
  // hundred as fax pages, fourteen 12-megapixel photos.
  static constexpr qint64 kDocumentPictureBytes = qint64(512) << 20;

  explicit TPictureBudget(qint64 Limit = kDocumentPictureBytes) : FLimit(Limit) {}

  qint64 Limit() const { return FLimit; }
  qint64 Used() const { return FUsed; }
  bool Admits(qint64 Bytes) const { return Bytes <= FLimit - FUsed; }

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
  friend class TPictureCharge;
  qint64 FLimit;
  qint64 FUsed = 0;
  int FRefusals = 0;
};

// The room one decoded pixel buffer takes in a budget, from its making
// until the last holder lets go: the copies of a picture that share its
// pixels hold one charge between them, so the pixels count once.
class TPictureCharge
{
public:
  TPictureCharge(std::shared_ptr<TPictureBudget> Budget, qint64 Bytes)
    : FBudget(std::move(Budget)), FBytes(Bytes)
  {
    FBudget->FUsed += FBytes;
  }
  virtual ~TPictureCharge() { FBudget->FUsed = qMax<qint64>(0, FBudget->FUsed - FBytes); }
  TPictureCharge(const TPictureCharge&) = delete;
  TPictureCharge& operator=(const TPictureCharge&) = delete;

  const std::shared_ptr<TPictureBudget>& Budget() const { return FBudget; }

private:
  std::shared_ptr<TPictureBudget> FBudget;
  qint64 FBytes;
};

// A picture file the budget has no room for, raised where one picture is
// loaded on the user's word (the picture tools).
class TPictureBudgetExceeded : public Exception
{
public:
  using Exception::Exception;
};

// The budget's message Key ("IDS_PICTURETOOLARGE", "IDS_PICTURESWITHHELD")
// with its limit in MiB.
inline QString PictureBudgetText(const QString& Key, const TPictureBudget& Budget)
{
  return FormatLangText(Key, {int(Budget.Limit() >> 20)});
}
