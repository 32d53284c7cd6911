/*
 * Makes files and folders straight from raw byte paths with POSIX calls, so names need not be
 * valid in any encoding, and empties a folder by a depth-first nftw walk that removes every entry
 * below it.
 */
#include "common/RawNames.h"

#include <QFile>

#include <cstdio>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace raw_names {

bool MakeRawFile(const QByteArray& Path, const QByteArray& Bytes)
{
  const int fd = ::open(Path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0)
    return false;
  // An empty Bytes skips the write, so a zero-length file still counts as made; a short write
  // counts as a failure.
  const bool written =
    Bytes.isEmpty() || ::write(fd, Bytes.constData(), size_t(Bytes.size())) == Bytes.size();
  ::close(fd);
  return written;
}

bool MakeRawFolder(const QByteArray& Path) { return ::mkdir(Path.constData(), 0755) == 0; }

namespace {

int RemoveRawEntry(const char* Path, const struct stat*, int, struct FTW* At)
{
  // Level 0 is Folder itself, which stays; FTW_DEPTH visits entries before their folder, so each
  // folder is empty when it is removed.
  if (At->level > 0)
    ::remove(Path);
  return 0;
}

} // namespace

void EmptyFolder(const QString& Folder)
{
  if (!Folder.isEmpty())
    ::nftw(QFile::encodeName(Folder).constData(), RemoveRawEntry, 16, FTW_DEPTH | FTW_PHYS);
}

} // namespace raw_names
