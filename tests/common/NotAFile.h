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

namespace not_a_file {

enum class TNotAFile { ZeroLink, Pipe, PipeLink, Folder };

struct TNotAFileCase
{
  const char* Name;
  TNotAFile Kind;
};

inline constexpr TNotAFileCase NotAFileCases[] = {
  {"a link to /dev/zero", TNotAFile::ZeroLink},
  {"a pipe", TNotAFile::Pipe},
  {"a link to a pipe", TNotAFile::PipeLink},
  {"a folder", TNotAFile::Folder},
};

// Makes Path such a name (its folder must exist); false when it cannot.
inline bool MakeNotAFile(TNotAFile Kind, const QString& Path)
{
  QFile::remove(Path);
  switch (Kind) {
  case TNotAFile::ZeroLink: return QFile::link(QStringLiteral("/dev/zero"), Path);
  case TNotAFile::Pipe: return ::mkfifo(QFile::encodeName(Path).constData(), 0600) == 0;
  case TNotAFile::PipeLink: {
    const QString pipe = Path + QStringLiteral(".fifo");
    return ::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0 && QFile::link(pipe, Path);
  }
  case TNotAFile::Folder: return QDir().mkpath(Path);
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

} // namespace not_a_file
