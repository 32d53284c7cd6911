#include "ThumbManager.h"

#include "core/KVCompoundFile.h"
#include "core/RegIniFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

namespace {
constexpr int JPEGQuality = 75;

// The comment that opens an entry: this text, then the file's size in
// decimal digits.
const QByteArray ThumbSizeTag = QByteArrayLiteral("KVTHUMB file size ");

// The JPEG stream with the size comment as its first segment.
QByteArray WithFileSize(const QByteArray& Jpeg, qint64 FileSize)
{
  if (!Jpeg.startsWith("\xFF\xD8"))
    return QByteArray();
  const QByteArray text = ThumbSizeTag + QByteArray::number(FileSize);
  QByteArray out("\xFF\xD8\xFF\xFE", 4);
  out.append(char((text.size() + 2) >> 8));
  out.append(char((text.size() + 2) & 0xFF));
  return out + text + Jpeg.mid(2);
}

// The size an entry's comment names; false for an entry without one.
bool EntryFileSize(const QByteArray& Data, qint64& FileSize)
{
  if (Data.size() < 6 || !Data.startsWith("\xFF\xD8\xFF\xFE"))
    return false;
  const int length = uchar(Data[4]) << 8 | uchar(Data[5]);
  if (length < 2 || 4 + length > Data.size())
    return false;
  const QByteArray text = Data.mid(6, length - 2);
  if (!text.startsWith(ThumbSizeTag))
    return false;
  bool ok = false;
  FileSize = text.mid(ThumbSizeTag.size()).toLongLong(&ok);
  return ok;
}
} // namespace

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
bool TThumbManager::LoadEntry(const QString& FileName, double FileDate, qint64 FileSize, QImage& Image)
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
  const bool sized = EntryFileSize(data, size);
  if (FileDate != 0 && (stored != FileDate || !sized || size != FileSize))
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
QByteArray EncodeEntry(const QImage& Image, qint64 FileSize)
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
  return WithFileSize(data, FileSize);
}
} // namespace

void TThumbManager::StoreEntry(const QString& FileName, const QImage& Image, double FileDate, qint64 FileSize)
{
  QByteArray data = EncodeEntry(Image, FileSize);
  if (data.isEmpty())
    return;
  WriteEntries({{FileName, std::move(data), FileDate}});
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

bool TThumbManager::LoadThumbnail(const QString& FileName, QImage& Bitmap, double FileDate, qint64 FileSize)
{
  return LoadEntry(FileName, FileDate, FileSize, Bitmap);
}

void TThumbManager::StoreThumbnail(const QString& FileName, const QImage& Bitmap, double FileDate,
                                   qint64 FileSize)
{
  StoreEntry(FileName, Bitmap, FileDate, FileSize);
}

bool TThumbManager::LoadThumbnailDIB(const QString& FileName, platform::Dib& DIB, double FileDate,
                                     qint64 FileSize)
{
  QImage image;
  if (!LoadEntry(FileName, FileDate, FileSize, image))
    return false;
  platform::Dib dib = platform::Dib::FromImage(image, 24);
  if (!dib)
    return false;
  DIB = std::move(dib);
  return true;
}

void TThumbManager::StoreThumbnailDIB(const QString& FileName, const platform::Dib& DIB, double FileDate,
                                      qint64 FileSize)
{
  if (DIB)
    StoreEntry(FileName, DIB.Image(), FileDate, FileSize);
}

void TThumbManager::StoreThumbnailsDIB(const std::vector<TDIBEntry>& Entries)
{
  std::vector<TEncodedEntry> encoded;
  encoded.reserve(Entries.size());
  for (const TDIBEntry& e : Entries) {
    if (!e.DIB)
      continue;
    QByteArray data = EncodeEntry(e.DIB.Image(), e.FileSize);
    if (!data.isEmpty())
      encoded.push_back({e.FileName, std::move(data), e.FileDate});
  }
  WriteEntries(encoded);
}
