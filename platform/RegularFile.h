#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>
#include <memory>

namespace platform {

class ContentDigest;
struct FileStamp;

// Named files are read only when they are regular files, links followed: a
// device such as /dev/zero never ends, a pipe waits for a writer, a folder
// holds no bytes. And no more is read than the file says it holds when it
// is opened: the files of /proc and /sys say 0 and read as empty (reading
// /proc/kmsg would wait for the kernel's next message). The program's own
// resources (":/...") are read as they are.

enum class FileState {
  Regular,    // a regular file
  Missing,    // no such file, or a path through something that is no folder
  NotAFile,   // a folder, device, pipe or socket
  Unreadable, // there, but it cannot be opened (permissions, I/O)
};

// What Name is, links followed; nothing is opened.
FileState CheckFile(const QString& Name);
// Whether Name cannot be reached because its links lead round in a loop
// (or through more links than the system follows): Missing to CheckFile.
bool IsLinkLoop(const QString& Name);

// Opens Name for reading when it is a regular file; else null, with the
// reason in State and the system's words in Error (either may be null).
// Opening neither waits on a pipe nor keeps a device open, also when the
// file is replaced between the look and the open. A file that says it
// holds no bytes gives an empty device without reading.
std::unique_ptr<QIODevice> OpenRegularFile(const QString& Name, FileState* State = nullptr,
                                           QString* Error = nullptr);

enum class ReadResult { Done, Missing, NotAFile, Unreadable, TooLarge };

// The bytes of a regular file, as many as it says it holds when opened and
// at most MaxBytes: a larger file is refused as TooLarge without reading.
// Stamp: the version of the file that was opened, with the digest of the
// bytes read (FileStamp.h).
ReadResult ReadRegularFile(const QString& Name, qint64 MaxBytes, QByteArray& Data, QString* Error = nullptr,
                           FileStamp* Stamp = nullptr);

// A regular file read a piece at a time, as many bytes as it says it holds
// when opened: a reader takes its small values straight from the piece in
// memory (Piece), and long runs of bytes (a document's pictures) go from
// the file into memory of their own (ReadAt) without passing through it, so
// a file of a gigabyte is never held whole beside what is made of it. A
// device too, read and positioned as a file is. The digest of the bytes is
// added up as they are read (Stamp).
class FilePieces : public QIODevice
{
public:
  ~FilePieces() override;
  FilePieces(const FilePieces&) = delete;
  FilePieces& operator=(const FilePieces&) = delete;

  // As ReadRegularFile, without reading the bytes.
  static std::unique_ptr<FilePieces> Open(const QString& Name, qint64 MaxBytes, ReadResult& Result,
                                          QString* Error = nullptr);
  // Bytes in memory (the program's own resources).
  explicit FilePieces(const QByteArray& Bytes);

  qint64 size() const override { return FSize; }
  bool isSequential() const override { return false; }

  // The bytes from Pos on, in memory: their start, with Size the number of
  // them there (at least Need, at most PieceBytes, unless the file ends
  // sooner); null when Pos lies outside the file or reading failed.
  const char* Piece(qint64 Pos, qint64 Need, qint64& Size);
  // Count bytes from Pos into Data; false when the file has fewer.
  bool ReadAt(qint64 Pos, char* Data, qint64 Count);
  // The version of the file opened, with the digest of all its bytes (those
  // no reader asked for are read for it).
  FileStamp Stamp();

  static constexpr qint64 PieceBytes = qint64(1) << 20;

  // Told how far a long run read straight from the file (a picture's
  // bytes) has got, every few megabytes: a document's reader shows its
  // progress by it between the values it reads itself.
  std::function<void(qint64 Read)> OnRead;

protected:
  qint64 readData(char* Data, qint64 MaxSize) override;
  qint64 writeData(const char*, qint64) override { return -1; }

private:
  FilePieces(int Fd, qint64 Size);
  // Count bytes from the file at Pos, digested where they carry on from
  // the bytes digested so far; a long run of a reader's (Tell) in parts
  // told to OnRead.
  bool ReadFile(qint64 Pos, char* Data, qint64 Count, bool Tell = false);
  bool DigestTo(qint64 End);

  int FFd = -1;
  qint64 FSize = 0;
  QByteArray FPiece;
  qint64 FBase = 0; // the file's position of the piece's first byte
  std::unique_ptr<FileStamp> FStamp;
  std::unique_ptr<ContentDigest> FDigest;
  qint64 FDigested = 0;
};

} // namespace platform
