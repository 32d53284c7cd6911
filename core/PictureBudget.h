#pragma once

#include "core/Exception.h"
#include "core/FileUtils.h"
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

  // Pictures left undecoded for the limit since the last call (Bytes: what
  // each would need); the reader of a document tells the user once.
  void NoteRefusal(qint64 Bytes = 0)
  {
    ++FRefusals;
    FRefusedBytes += qMax<qint64>(0, Bytes);
  }
  int TakeRefusals()
  {
    const int n = FRefusals;
    FRefusals = 0;
    FRefusedBytes = 0;
    return n;
  }
  // What the pictures noted since the last TakeRefusals would need.
  qint64 RefusedBytes() const { return FRefusedBytes; }
  // Pictures of a document that could not be decoded at all (damaged, or
  // more pixels than a picture may have) since the last call: kept as
  // their bytes, told once by the reader.
  void NoteUnreadable() { ++FUnreadable; }
  int TakeUnreadable()
  {
    const int n = FUnreadable;
    FUnreadable = 0;
    return n;
  }

private:
  friend class TPictureCharge;
  qint64 FLimit;
  qint64 FUsed = 0;
  int FRefusals = 0;
  qint64 FRefusedBytes = 0;
  int FUnreadable = 0;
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

// The budget's message Key ("IDS_PICTURESWITHHELD") with its limit as the
// file manager names sizes (core/FileUtils.h).
inline QString PictureBudgetText(const QString& Key, const TPictureBudget& Budget)
{
  return FormatLangText(Key, {FileSizeText(Budget.Limit())});
}
// Why a picture that would need Needed bytes decoded is not inserted
// ("IDS_PICTURETOOLARGE"): what it needs, what the document's other
// pictures hold and the limit.
inline QString PictureRefusalText(const TPictureBudget& Budget, qint64 Needed)
{
  return FormatLangText(QStringLiteral("IDS_PICTURETOOLARGE"),
                        {FileSizeText(Needed), FileSizeText(Budget.Used()), FileSizeText(Budget.Limit())});
}
