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
void TThumbManager::SetAsideDamaged()
{
  const QString aside = FFileName + QStringLiteral(".damaged");
  QFile::remove(aside);
  if (!QFile::rename(FFileName, aside))
    QFile::remove(FFileName);
}

double TThumbManager::FileDate(const QDateTime& Modified)
{
  return TKVCompoundFile::DateTimeToDays(Modified.toUTC());
}

// A lookup only reads: a miss writes nothing (no store is made, no folder
// added, nothing synced), and a store the user may only read still serves.
bool TThumbManager::LoadEntry(const QString& FileName, double FileDate, QImage& Image)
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
  if (FileDate != 0 && stored != FileDate)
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
QByteArray EncodeEntry(const QImage& Image)
{
  QByteArray data;
  if (Image.isNull())
    return data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(JPEGQuality);
  if (!writer.write(Image.convertToFormat(QImage::Format_RGB888)))
    data.clear();
  return data;
}
} // namespace

void TThumbManager::StoreEntry(const QString& FileName, const QImage& Image, double FileDate)
{
  QByteArray data = EncodeEntry(Image);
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

bool TThumbManager::LoadThumbnail(const QString& FileName, QImage& Bitmap, double FileDate)
{
  return LoadEntry(FileName, FileDate, Bitmap);
}

void TThumbManager::StoreThumbnail(const QString& FileName, const QImage& Bitmap, double FileDate)
{
  StoreEntry(FileName, Bitmap, FileDate);
}

bool TThumbManager::LoadThumbnailDIB(const QString& FileName, platform::Dib& DIB, double FileDate)
{
  QImage image;
  if (!LoadEntry(FileName, FileDate, image))
    return false;
  platform::Dib dib = platform::Dib::FromImage(image, 24);
  if (!dib)
    return false;
  DIB = std::move(dib);
  return true;
}

void TThumbManager::StoreThumbnailDIB(const QString& FileName, const platform::Dib& DIB, double FileDate)
{
  if (DIB)
    StoreEntry(FileName, DIB.Image(), FileDate);
}

void TThumbManager::StoreThumbnailsDIB(const std::vector<TDIBEntry>& Entries)
{
  std::vector<TEncodedEntry> encoded;
  encoded.reserve(Entries.size());
  for (const TDIBEntry& e : Entries) {
    if (!e.DIB)
      continue;
    QByteArray data = EncodeEntry(e.DIB.Image());
    if (!data.isEmpty())
      encoded.push_back({e.FileName, std::move(data), e.FileDate});
  }
  WriteEntries(encoded);
}
