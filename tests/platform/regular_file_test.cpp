// Named files are read only when regular, and no further than they say
// they reach: each case in a child under a memory and a time limit, so a
// reader that would grow on /dev/zero or wait on a pipe fails the case.
#include "common/NotAFile.h"
#include "common/PeakMemory.h"
#include "platform/ContentDigest.h"
#include "platform/FileStamp.h"
#include "platform/RegularFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace platform_regular_file_test_cases {

using namespace platform;
using not_a_file::MakeNotAFile;
using not_a_file::NotAFileCases;
using peak_memory::ExitWithinLimits;

namespace {

void Write(const QString& Name, const QByteArray& Bytes)
{
  QFile f(Name);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(Bytes);
}

struct Expected
{
  FileState State;
  ReadResult Read;
  QByteArray Bytes;
};

// Every way to read Name agrees with E; what differs is printed.
bool ReadsAs(const QString& Name, qint64 MaxBytes, const Expected& E)
{
  bool ok = true;
  const auto check = [&](bool Good, const char* What) {
    if (!Good)
      std::fprintf(stderr, "%s: %s differs\n", qPrintable(Name), What);
    ok = ok && Good;
  };
  check(CheckFile(Name) == E.State, "CheckFile");
  FileState state = FileState::Missing;
  const std::unique_ptr<QIODevice> device = OpenRegularFile(Name, &state);
  check(state == E.State, "the state of OpenRegularFile");
  check(bool(device) == (E.State == FileState::Regular), "the device");
  if (device && E.Read == ReadResult::Done)
    check(device->read(device->size()) == E.Bytes, "the device's bytes");
  QByteArray bytes = "alt";
  check(ReadRegularFile(Name, MaxBytes, bytes) == E.Read, "ReadRegularFile");
  check(bytes == E.Bytes, "the bytes read");
  return ok;
}

} // namespace

TEST(RegularFile, OnlyRegularFilesAreReadAndNoFurtherThanTheySay)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  Write(dir.filePath("text"), "Inhalt");
  Write(dir.filePath("leer"), "");
  ASSERT_TRUE(QFile::link(dir.filePath("text"), dir.filePath("link")));
  const struct
  {
    const char* Name;
    QString Path;
    qint64 MaxBytes;
    Expected E;
  } Cases[] = {
    {"a file", dir.filePath("text"), 100, {FileState::Regular, ReadResult::Done, "Inhalt"}},
    {"a link to a file", dir.filePath("link"), 100, {FileState::Regular, ReadResult::Done, "Inhalt"}},
    {"an empty file", dir.filePath("leer"), 100, {FileState::Regular, ReadResult::Done, ""}},
    {"a file beyond the limit", dir.filePath("text"), 5, {FileState::Regular, ReadResult::TooLarge, ""}},
    {"a missing file", dir.filePath("fehlt"), 100, {FileState::Missing, ReadResult::Missing, ""}},
    {"a path through a file", dir.filePath("text/x"), 100, {FileState::Missing, ReadResult::Missing, ""}},
    {"an empty name", QString(), 100, {FileState::Missing, ReadResult::Missing, ""}},
    // The kernel's files say they hold nothing: nothing is read.
    {"a file of /proc", "/proc/self/status", 100, {FileState::Regular, ReadResult::Done, ""}},
    {"one of the program's resources",
     ":/qt-project.org/qmessagebox/images/qtlogo-64.png",
     1 << 20,
     {FileState::Regular, ReadResult::Done,
      [] {
        QFile f(":/qt-project.org/qmessagebox/images/qtlogo-64.png");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("fehlt");
      }()}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    EXPECT_EXIT(ExitWithinLimits([&] { return ReadsAs(C.Path, C.MaxBytes, C.E); }),
                testing::ExitedWithCode(0), "");
  }
  for (const auto& S : NotAFileCases) {
    SCOPED_TRACE(S.Name);
    const QString path = dir.filePath(QStringLiteral("nofile%1").arg(int(S.Kind)));
    ASSERT_TRUE(MakeNotAFile(S.Kind, path));
    EXPECT_EXIT(ExitWithinLimits([&] {
                  return ReadsAs(path, 1 << 20, {FileState::NotAFile, ReadResult::NotAFile, ""});
                }),
                testing::ExitedWithCode(0), "");
  }
}

// A file read a piece at a time gives its bytes wherever they are asked
// for: small values from the piece in memory (never more than a piece),
// long runs straight from the file, forward, skipping ahead and back, and
// through the device; no more than it held when opened. Its stamp carries
// the digest of all its bytes, those nobody asked for too.
TEST(RegularFile, AFileReadInPiecesGivesItsBytesAndTheirDigest)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString name = dir.filePath(QStringLiteral("Stuecke.lzq"));
  constexpr qint64 Piece = FilePieces::PieceBytes;
  QByteArray bytes(qsizetype(3 * Piece + 12345), Qt::Uninitialized);
  quint32 x = 2463534242u;
  for (char& c : bytes) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = char(x);
  }
  Write(name, bytes);
  ReadResult result = ReadResult::Missing;
  const std::unique_ptr<FilePieces> f = FilePieces::Open(name, qint64(1) << 30, result);
  ASSERT_TRUE(f);
  ASSERT_EQ(result, ReadResult::Done);
  EXPECT_EQ(f->size(), bytes.size());

  qint64 n = 0;
  const char* p = f->Piece(0, 100, n);
  ASSERT_NE(p, nullptr);
  EXPECT_GE(n, 100);
  EXPECT_LE(n, Piece);
  EXPECT_EQ(QByteArray(p, 100), bytes.left(100));
  QByteArray run(qsizetype(2 * Piece), '\0');
  ASSERT_TRUE(f->ReadAt(100, run.data(), run.size()));
  EXPECT_EQ(run, bytes.mid(100, run.size()));
  p = f->Piece(3 * Piece, 10, n);
  ASSERT_NE(p, nullptr);
  EXPECT_LE(n, Piece);
  EXPECT_EQ(QByteArray(p, 10), bytes.mid(3 * Piece, 10));
  p = f->Piece(50, 10, n);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(QByteArray(p, 10), bytes.mid(50, 10));
  ASSERT_TRUE(f->seek(Piece + 7));
  EXPECT_EQ(f->read(1000), bytes.mid(Piece + 7, 1000));
  EXPECT_FALSE(f->ReadAt(bytes.size() - 5, run.data(), 10));
  EXPECT_EQ(f->Piece(bytes.size(), 1, n), nullptr);

  const FileStamp stamp = f->Stamp();
  EXPECT_TRUE(stamp.Exists);
  EXPECT_EQ(stamp.Size, bytes.size());
  if (ContentDigest::Available()) {
    EXPECT_EQ(stamp.Digest, ContentDigest::Of(bytes));
  }
}

} // namespace platform_regular_file_test_cases
