#pragma once

// Files and folders made by their bytes, with names that are no UTF-8 (as
// an old disk or archive holds them), and their removal: Qt cannot remove
// what it cannot name, so a QTemporaryDir holding them is emptied here.
//
//   QTemporaryDir dir;
//   raw_names::EmptiedAtEnd clean(dir.path()); // after dir: goes first
//   raw_names::MakeRawFile(QFile::encodeName(dir.path()) + "/Gr\366\337e.lzq");

#include <QByteArray>
#include <QString>

#include <utility>

namespace raw_names {

bool MakeRawFile(const QByteArray& Path, const QByteArray& Bytes = {});
bool MakeRawFolder(const QByteArray& Path);
// Removes everything below Folder (Folder stays).
void EmptyFolder(const QString& Folder);

class EmptiedAtEnd
{
public:
  explicit EmptiedAtEnd(QString Folder) : FFolder(std::move(Folder)) {}
  ~EmptiedAtEnd() { EmptyFolder(FFolder); }
  EmptiedAtEnd(const EmptiedAtEnd&) = delete;
  EmptiedAtEnd& operator=(const EmptiedAtEnd&) = delete;

private:
  QString FFolder;
};

} // namespace raw_names
