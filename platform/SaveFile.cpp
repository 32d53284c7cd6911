#include "platform/SaveFile.h"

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

} // namespace platform
