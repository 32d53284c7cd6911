#include "platform/SaveFile.h"

#include <QStorageInfo>

#include <algorithm>

namespace platform {

bool CommitSaveFile(QSaveFile& File)
{
  if (!File.isOpen())
    return false;
  // Left uncommitted, the temporary file goes with the object; its error
  // stays the system's.
  if (!File.flush() || File.error() != QFileDevice::NoError)
    return false;
  return File.commit();
}

bool MediumIsFull(const QString& Folder, qint64 Needed)
{
  const QStorageInfo Medium(Folder);
  return Medium.isValid() && Medium.bytesAvailable() < std::max<qint64>(1024 * 1024, Needed);
}

} // namespace platform
