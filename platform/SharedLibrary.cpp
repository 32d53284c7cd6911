/*
 * Opens the first of the given names that dlopen accepts, once, and looks symbols up in it.
 * Address runs under FLock and throws SharedLibraryError when no name opened (with every dlerror
 * text joined) or when the symbol is missing.
 */
#include "platform/SharedLibrary.h"

#include <QFile>
#include <QStringList>

#include <dlfcn.h>

namespace platform {

SharedLibrary::SharedLibrary(std::initializer_list<const char*> Names) : FNames(Names.begin(), Names.end()) {}

SharedLibrary::SharedLibrary(const QStringList& Files)
{
  for (const QString& F : Files)
    FNames.push_back(QFile::encodeName(F).toStdString());
}

void SharedLibrary::Open()
{
  // One attempt only: a library missing at first use stays missing for the run, and every later
  // Address throws with the same errors.
  if (FTried)
    return;
  FTried = true;
  QStringList Errors;
  for (const std::string& Name : FNames) {
    // Never closed: callers keep the functions they resolved.
    FHandle = dlopen(Name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (FHandle) {
      FOpened = Name;
      return;
    }
    if (const char* E = dlerror())
      Errors << QString::fromLocal8Bit(E);
  }
  FError = Errors.join(QStringLiteral("; "));
}

void* SharedLibrary::Address(const char* Symbol)
{
  std::lock_guard Guard(FLock);
  Open();
  if (!FHandle) {
    const QString Name = QString::fromStdString(FNames.front());
    throw SharedLibraryError(QStringLiteral("The library %1 could not be loaded: %2").arg(Name, FError), Name,
                             QString(), FError);
  }
  if (void* F = dlsym(FHandle, Symbol))
    return F;
  // The missing function's message names the file that actually opened, not the first candidate.
  const QString Name = QString::fromStdString(FOpened);
  const QString Function = QString::fromLatin1(Symbol);
  throw SharedLibraryError(QStringLiteral("The library %1 has no function %2").arg(Name, Function), Name,
                           Function, QString());
}

} // namespace platform
