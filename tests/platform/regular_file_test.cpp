// Named files are read only when regular, and no further than they say
// they reach: each case in a child under a memory and a time limit, so a
// reader that would grow on /dev/zero or wait on a pipe fails the case.
#include "common/PeakMemory.h"
#include "common/NotAFile.h"
#include "platform/RegularFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace platform_regular_file_test_cases {

using namespace platform;
using peak_memory::ExitWithinLimits;
using not_a_file::MakeNotAFile;
using not_a_file::NotAFileCases;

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

} // namespace platform_regular_file_test_cases
