#pragma once

#include <QList>
#include <QString>

namespace platform {

// File names that the system's character set cannot read. A name is bytes;
// the program reads it as UTF-8 text (as Qt does on every Linux system), and
// bytes that are none (Latin-1 "Gr\xf6\xdfe.lzq" from an old disk or
// archive) become replacement characters, whose text names no file: such a
// file can be neither listed nor opened by its name.

struct UnreadableName
{
  QString Shown; // the name as it reads, with replacement characters
  bool Folder = false;
};

// The entries of Folder whose names do not read, in the folder's order;
// at most Max of them, Count (when given) gets how many there are.
QList<UnreadableName> UnreadableNames(const QString& Folder, int Max = 100, int* Count = nullptr);

// When Path names nothing because a part of it is such a name (the file's
// own or a folder's on its way): the folder that holds that part; else
// empty.
QString FolderOfUnreadableName(const QString& Path);

} // namespace platform
