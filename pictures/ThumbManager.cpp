#include "ThumbManager.h"

#include "core/KVCompoundFile.h"
#include "core/RegIniFile.h"
#include "platform/ContentDigest.h"
#include "platform/FileStamp.h"
#include "platform/RegularFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <memory>

namespace {
constexpr int JPEGQuality = 75;

// The comment that opens an entry: this text, then the file's size in
// decimal digits, a space and the rest of its version (an older program's
// entry ends after the size).
const QByteArray ThumbSizeTag = QByteArrayLiteral("KVTHUMB file size ");

// The bytes at either end of a file that its digest covers.
constexpr qint64 ThumbDigestEndBytes = 64 * 1024;

// The JPEG stream with the version comment as its first segment.
QByteArray WithFileVersion(const QByteArray& Jpeg, const TThumbFileVersion& Version)
{
  if (!Jpeg.startsWith("\xFF\xD8"))
    return QByteArray();
  const QByteArray text = ThumbSizeTag + QByteArray::number(Version.Size) + ' ' + Version.Mark();
  if (text.size() + 2 > 0xFFFF)
    return QByteArray();
  QByteArray out("\xFF\xD8\xFF\xFE", 4);
  out.append(char((text.size() + 2) >> 8));
  out.append(char((text.size() + 2) & 0xFF));
  return out + text + Jpeg.mid(2);
}

// The size an entry's comment names, and the rest of the version (empty in
// an older program's); false for an entry without the comment.
bool EntryFileVersion(const QByteArray& Data, qint64& FileSize, QByteArray& Mark)
{
  if (Data.size() < 6 || !Data.startsWith("\xFF\xD8\xFF\xFE"))
    return false;
  const int length = uchar(Data[4]) << 8 | uchar(Data[5]);
  if (length < 2 || 4 + length > Data.size())
    return false;
  const QByteArray text = Data.mid(6, length - 2);
  if (!text.startsWith(ThumbSizeTag))
    return false;
  const QByteArray rest = text.mid(ThumbSizeTag.size());
  const qsizetype space = rest.indexOf(' ');
  bool ok = false;
  FileSize = rest.left(space).toLongLong(&ok);
  Mark = space < 0 ? QByteArray() : rest.mid(space + 1);
  return ok;
}
} // namespace

TThumbFileVersion TThumbFileVersion::Stat(const QString& FileName)
{
  TThumbFileVersion v;
  const platform::FileStamp stamp = platform::FileStamp::Of(FileName);
  if (!stamp.Exists)
    return v;
  // As QFileInfo gives the date: to the millisecond.
  v.Date = TThumbManager::FileDate(QDateTime::fromMSecsSinceEpoch(stamp.MTimeNs / 1000000, Qt::UTC));
  v.Size = stamp.Size;
  v.ChangeNs = stamp.CTimeNs;
  v.ChangeTimeKept = stamp.StableIdentity;
  return v;
}

void TThumbFileVersion::AddDigest(const QString& FileName)
{
  Digest.clear();
  if (ChangeTimeKept || Date == 0)
    return;
  const std::unique_ptr<QIODevice> f = platform::OpenRegularFile(FileName);
  if (!f)
    return;
  platform::ContentDigest digest;
  const QByteArray head = f->read(ThumbDigestEndBytes);
  digest.Add(head.constData(), head.size());
  const qint64 size = f->size();
  if (size > head.size() && f->seek(std::max<qint64>(head.size(), size - ThumbDigestEndBytes))) {
    const QByteArray tail = f->read(ThumbDigestEndBytes);
    digest.Add(tail.constData(), tail.size());
  }
  Digest = digest.Result();
}

TThumbFileVersion TThumbFileVersion::Of(const QString& FileName)
{
  TThumbFileVersion v = Stat(FileName);
  v.AddDigest(FileName);
  return v;
}

QByteArray TThumbFileVersion::Mark() const
{
  QByteArray mark = QByteArrayLiteral("changed ") + QByteArray::number(ChangeNs);
  if (!Digest.isEmpty())
    mark += QByteArrayLiteral(" digest ") + Digest.toHex();
  return mark;
}

TThumbManager::TThumbManager(QString FileName) : FFileName(std::move(FileName))
{
  if (FFileName.isEmpty())
    FFileName = GetUserDataFolder() + QStringLiteral("KVTHUMB.DAT");
}

TThumbManager& ThumbManager()
{
  static TThumbManager instance;
  return instance;
}

// A container that is refused as damaged, or full, is never repaired: it is
// put aside so that the next operation starts a new one.
void TThumbManager::SetAsideDamaged() { TKVCompoundFile::Discard(FFileName, true); }

double TThumbManager::FileDate(const QDateTime& Modified)
{
  return TKVCompoundFile::DateTimeToDays(Modified.toUTC());
}

// A lookup only reads: a miss writes nothing (no store is made, no folder
// added, nothing synced), and a store the user may only read still serves.
bool TThumbManager::LoadEntry(const QString& FileName, const TThumbFileVersion& Version, QImage& Image)
{
  QMutexLocker lock(&FLock);
  QByteArray data;
  double stored = 0;
  if (!QFileInfo::exists(FFileName))
    return false;
  try {
    TKVCompoundFile f(FFileName, TKVCompoundFile::TOpenMode::ReadOnly);
    const bool found = f.ReadFile(FileName, stored, data);
    f.Close();
    if (!found)
      return false;
  } catch (const ECompoundFileDamaged&) {
    SetAsideDamaged();
    return false;
  } catch (...) {
    return false;
  }
  qint64 size = -1;
  QByteArray mark;
  const bool versioned = EntryFileVersion(data, size, mark);
  if (Version.Date != 0 &&
      (stored != Version.Date || !versioned || size != Version.Size || mark != Version.Mark()))
    return false;
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "jpeg");
  QImage image = reader.read();
  if (image.isNull())
    return false;
  Image = std::move(image);
  return true;
}

namespace {
// The JPEG stream of an entry; empty when it cannot be written.
QByteArray EncodeEntry(const QImage& Image, const TThumbFileVersion& Version)
{
  QByteArray data;
  if (Image.isNull())
    return data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(JPEGQuality);
  if (!writer.write(Image.convertToFormat(QImage::Format_RGB888)))
    return QByteArray();
  return WithFileVersion(data, Version);
}
} // namespace

void TThumbManager::StoreEntry(const QString& FileName, const QImage& Image, const TThumbFileVersion& Version)
{
  QByteArray data = EncodeEntry(Image, Version);
  if (data.isEmpty())
    return;
  WriteEntries({{FileName, std::move(data), Version.Date}});
}

void TThumbManager::WriteEntries(const std::vector<TEncodedEntry>& Entries)
{
  if (Entries.empty())
    return;
  QMutexLocker lock(&FLock);
  try {
    TKVCompoundFile f(FFileName);
    for (const TEncodedEntry& e : Entries)
      f.WriteFile(e.FileName, e.Data, e.FileDate);
    f.Close();
  } catch (const ECompoundFileDamaged&) {
    SetAsideDamaged();
  } catch (...) {
  }
}

bool TThumbManager::LoadThumbnail(const QString& FileName, QImage& Bitmap, const TThumbFileVersion& Version)
{
  return LoadEntry(FileName, Version, Bitmap);
}

void TThumbManager::StoreThumbnail(const QString& FileName, const QImage& Bitmap,
                                   const TThumbFileVersion& Version)
{
  StoreEntry(FileName, Bitmap, Version);
}

bool TThumbManager::LoadThumbnailDIB(const QString& FileName, platform::Dib& DIB,
                                     const TThumbFileVersion& Version)
{
  QImage image;
  if (!LoadEntry(FileName, Version, image))
    return false;
  platform::Dib dib = platform::Dib::FromImage(image, 24);
  if (!dib)
    return false;
  DIB = std::move(dib);
  return true;
}

void TThumbManager::StoreThumbnailDIB(const QString& FileName, const platform::Dib& DIB,
                                      const TThumbFileVersion& Version)
{
  if (DIB)
    StoreEntry(FileName, DIB.Image(), Version);
}

void TThumbManager::StoreThumbnailsDIB(const std::vector<TDIBEntry>& Entries)
{
  std::vector<TEncodedEntry> encoded;
  encoded.reserve(Entries.size());
  for (const TDIBEntry& e : Entries) {
    if (!e.DIB)
      continue;
    QByteArray data = EncodeEntry(e.DIB.Image(), e.Version);
    if (!data.isEmpty())
      encoded.push_back({e.FileName, std::move(data), e.Version.Date});
  }
  WriteEntries(encoded);
}
