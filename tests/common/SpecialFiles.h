#pragma once

// Names that are no regular file, as a document, a picture or a data
// source may name them: reading them naively never ends (/dev/zero),
// waits for good (a pipe without writer) or fails oddly (a folder).

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstdio>

#include <sys/stat.h>

namespace special_files {

enum class TSpecial { ZeroLink, Pipe, PipeLink, Folder };

struct TSpecialCase
{
  const char* Name;
  TSpecial Kind;
};

inline constexpr TSpecialCase SpecialCases[] = {
  {"a link to /dev/zero", TSpecial::ZeroLink},
  {"a pipe", TSpecial::Pipe},
  {"a link to a pipe", TSpecial::PipeLink},
  {"a folder", TSpecial::Folder},
};

// Makes Path such a name (its folder must exist); false when it cannot.
inline bool MakeSpecial(TSpecial Kind, const QString& Path)
{
  QFile::remove(Path);
  switch (Kind) {
  case TSpecial::ZeroLink: return QFile::link(QStringLiteral("/dev/zero"), Path);
  case TSpecial::Pipe: return ::mkfifo(QFile::encodeName(Path).constData(), 0600) == 0;
  case TSpecial::PipeLink: {
    const QString pipe = Path + QStringLiteral(".fifo");
    return ::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0 && QFile::link(pipe, Path);
  }
  case TSpecial::Folder: return QDir().mkpath(Path);
  }
  return false;
}

// For a case's body in its child: Good, with What printed when it is not
// (the parent shows what the child printed).
inline bool Report(bool Good, const QString& What)
{
  if (!Good)
    std::fprintf(stderr, "%s\n", qPrintable(What));
  return Good;
}

} // namespace special_files
