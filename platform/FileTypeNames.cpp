#include "platform/FileTypeNames.h"

namespace platform {
namespace {

std::function<QString(const QString&)>& Namer()
{
  static std::function<QString(const QString&)> N;
  return N;
}

} // namespace

QString FileTypeName(const QString& Suffix) { return Namer() ? Namer()(Suffix) : QString(); }

void SetFileTypeNamer(std::function<QString(const QString& Suffix)> N) { Namer() = std::move(N); }

} // namespace platform
