// Runs inputs through one fuzz target without a fuzzing engine, as the
// fuzzer would run each once: the regression test of every seed and every
// input that once failed.
//
//   fuzz_replay [--address-space-mb=N] TARGET INPUT...
//
// An INPUT is a file, a folder (its files) or "@LIST" (a file naming one
// input a line). A crash or a target's abort ends the program abnormally;
// an input that cannot be read, or no input at all, exits with 1.
//
// With --address-space-mb the program may map no more than N MiB, and an
// allocation that fails aborts it (as the fuzzer's memory limit would): a
// reader that allocates far beyond what its small input can hold fails
// there, instead of passing because its picture or buffer came out null.
#include "FuzzReplay.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <unistd.h>

namespace {

bool AddInput(const QString& Arg, QStringList& Files)
{
  if (Arg.startsWith(QLatin1Char('@'))) {
    QFile List(Arg.mid(1));
    if (!List.open(QIODevice::ReadOnly | QIODevice::Text))
      return false;
    while (!List.atEnd()) {
      const QString Line = QString::fromUtf8(List.readLine()).trimmed();
      if (!Line.isEmpty() && !AddInput(Line, Files))
        return false;
    }
    return true;
  }
  const QFileInfo Info(Arg);
  if (Info.isDir()) {
    for (const QFileInfo& F : QDir(Arg).entryInfoList(QDir::Files, QDir::Name))
      Files << F.filePath();
    return true;
  }
  if (!Info.isFile())
    return false;
  Files << Arg;
  return true;
}

} // namespace

int main(int argc, char** argv)
{
  int First = 1;
  static const char LimitFlag[] = "--address-space-mb=";
  if (argc > 1 && std::strncmp(argv[1], LimitFlag, sizeof LimitFlag - 1) == 0) {
    const long Megabytes = std::strtol(argv[1] + sizeof LimitFlag - 1, nullptr, 10);
    if (Megabytes <= 0) {
      std::fprintf(stderr, "bad %s\n", argv[1]);
      return 1;
    }
    LimitAddressSpace(Megabytes);
    ++First;
  }
  if (argc < First + 2) {
    std::fprintf(stderr, "usage: %s [%sN] TARGET INPUT...\n", argv[0], LimitFlag);
    return 1;
  }
  const FuzzTarget* Target = FuzzTargets;
  while (Target->Name && std::strcmp(Target->Name, argv[First]) != 0)
    ++Target;
  if (!Target->Name) {
    std::fprintf(stderr, "no fuzz target %s\n", argv[First]);
    return 1;
  }
  QStringList Files;
  for (int i = First + 1; i < argc; ++i)
    if (!AddInput(QString::fromLocal8Bit(argv[i]), Files)) {
      std::fprintf(stderr, "cannot read %s\n", argv[i]);
      return 1;
    }
  if (Files.isEmpty()) {
    std::fprintf(stderr, "no inputs\n");
    return 1;
  }
  // The target sees the program name only, as under the fuzzer.
  // (The application objects they make live on after main.)
  static int Argc = 1;
  static char* Args[] = {argv[0], nullptr};
  static char** Argv = Args;
  if (Target->Initialize)
    Target->Initialize(&Argc, &Argv);
  for (const QString& Name : Files) {
    QFile F(Name);
    if (!F.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "cannot read %s\n", qPrintable(Name));
      return 1;
    }
    const QByteArray Bytes = F.readAll();
    std::fprintf(stderr, "%s %s\n", Target->Name, qPrintable(Name));
    std::fflush(stderr);
    // A copy of exactly the input's size, so that a read past its end is
    // one past the block as under the fuzzer.
    // (An empty input still gets a block, so that the pointer is valid.)
    const size_t Size = static_cast<size_t>(Bytes.size());
    std::vector<uint8_t> Data(Size > 0 ? Size : 1);
    if (Size > 0)
      std::memcpy(Data.data(), Bytes.constData(), Size);
    Target->TestOneInput(Data.data(), Size);
  }
  std::fprintf(stderr, "%s: %lld inputs\n", Target->Name, static_cast<long long>(Files.size()));
  // The targets' work files (named by the process) go with their input: a
  // fuzzing run of hours would otherwise fill the memory-backed folder.
  const QStringList Left =
    QDir(QStringLiteral("/dev/shm"))
      .entryList({QStringLiteral("fuzz_*_%1*").arg(::getpid())}, QDir::Files | QDir::Hidden | QDir::System);
  if (!Left.isEmpty()) {
    std::fprintf(stderr, "%s left in /dev/shm: %s\n", Target->Name,
                 qPrintable(Left.join(QStringLiteral(", "))));
    return 1;
  }
  return 0;
}
