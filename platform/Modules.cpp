/*
 * Lists the paths to try for a module's shared object, the program-relative folder first and only
 * when an application object exists.
 */
#include "platform/Modules.h"

#include <QCoreApplication>

namespace platform {

QStringList ModuleFiles(const char* Name)
{
  const QString File = QString::fromLatin1(Name) + QStringLiteral(".so");
  QStringList Files;
  if (QCoreApplication::instance())
    Files << QCoreApplication::applicationDirPath() + QStringLiteral("/../modules/") + File;
  Files << QStringLiteral(QUIRA_MODULE_DIR "/") + File;
  // When both paths name the same file, it is tried once.
  Files.removeDuplicates();
  return Files;
}

} // namespace platform
