// libFuzzer target for entries of the thumbnail cache: the input is the
// bytes of one entry (a JPEG as the cache writes them), stored under a
// file's name in a fresh cache file and read back as a bitmap and as a DIB.
// Nothing may crash, hang or run away with memory; an entry that reads is a
// picture within the size limit.
#include "core/Exception.h"
#include "core/KVCompoundFile.h"
#include "pictures/ThumbManager.h"

#include <QFile>
#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <unistd.h>

namespace {

QString CacheFile()
{
  static const QString Name = QStringLiteral("/dev/shm/fuzz_thumbcache_%1.dat").arg(::getpid());
  return Name;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication App(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
  if (Size > (size_t(1) << 20))
    return 0;
  const QString Key = QStringLiteral("/home/user/Bilder/Urlaub.jpg");
  const QString Name = CacheFile();
  // The cache and its journal go with the input, however it ends.
  struct Remove
  {
    const QString& Name;
    Remove(const QString& N) : Name(N) { Clear(); }
    ~Remove() { Clear(); }
    void Clear()
    {
      QFile::remove(Name);
      QFile::remove(TKVCompoundFile::JournalName(Name));
    }
  } remove(Name);
  try {
    TKVCompoundFile F(Name);
    F.WriteFile(Key, QByteArray(reinterpret_cast<const char*>(Data), qsizetype(Size)), 2);
    F.Close();
  } catch (const Exception&) {
    return 0;
  }
  TThumbManager Cache(Name);
  QImage Bitmap;
  // Any entry of the name, whatever version it says it is of.
  if (Cache.LoadThumbnail(Key, Bitmap, TThumbFileVersion()) &&
      (Bitmap.isNull() || int64_t(Bitmap.width()) * Bitmap.height() > platform::kMaxPicturePixels))
    __builtin_trap();
  platform::Dib D;
  if (Cache.LoadThumbnailDIB(Key, D, TThumbFileVersion()) && (D.IsNull() || D.BitCount() != 24))
    __builtin_trap();
  // Another date is a miss.
  TThumbFileVersion Other;
  Other.Date = 3;
  Other.Size = qint64(Size);
  if (Cache.LoadThumbnail(Key, Bitmap, Other))
    __builtin_trap();
  return 0;
}
