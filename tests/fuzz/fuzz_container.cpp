// libFuzzer target for the block container: the input is the container file
// (padded with zeros to whole blocks, so that mutations get past the size
// test). It is opened, read, written, closed and read again. Any input must
// end without a crash, a hang or runaway memory; a refused file is fine.
// KVCF_MAKE_SEEDS=DIR writes a few valid containers to DIR and exits.
#include "core/Exception.h"
#include "core/KVCompoundFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <unistd.h>

namespace {
QString WorkFile()
{
  static const QString name = QStringLiteral("/dev/shm/fuzz_kvcf_%1.dat").arg(::getpid());
  return name;
}

void Exercise(const QString& Name)
{
  QByteArray data;
  double t = 0;
  {
    TKVCompoundFile f(Name);
    f.ReadFile(QStringLiteral("/a/b/c.jpg"), t, data);
    f.ReadFile(QStringLiteral("C:\\x"), t, data);
    f.WriteFile(QStringLiteral("/a/b/d.jpg"), QByteArray(3000, 'd'), 1);
    f.WriteFile(QStringLiteral("/a/b/c.jpg"), QByteArray(), 2);
    f.Close();
  }
  TKVCompoundFile g(Name);
  g.ReadFile(QStringLiteral("/a/b/d.jpg"), t, data);
  g.Close();
}

void MakeSeeds(const QString& Dir)
{
  QDir().mkpath(Dir);
  for (int n = 0; n < 4; ++n) {
    const QString name = Dir + QStringLiteral("/seed%1.dat").arg(n);
    QFile::remove(name);
    TKVCompoundFile f(name);
    for (int i = 0; i < n * 4; ++i)
      f.WriteFile(QStringLiteral("/a/%1/f%2.jpg").arg(i % 2).arg(i), QByteArray(i * 700, char('a' + i)), i);
    f.WriteFile(QStringLiteral("/a/b/c.jpg"), QByteArray(2049 * n, 'c'), 3);
    f.Close();
  }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
  static QCoreApplication App(*argc, *argv);
  if (qEnvironmentVariableIsSet("KVCF_MAKE_SEEDS")) {
    MakeSeeds(qEnvironmentVariable("KVCF_MAKE_SEEDS"));
    std::exit(0);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
  if (Size > (size_t(1) << 20))
    return 0;
  QByteArray bytes(reinterpret_cast<const char*>(Data), qsizetype(Size));
  if (bytes.size() % TKVCompoundFile::BlockSize)
    bytes.append(QByteArray(TKVCompoundFile::BlockSize - bytes.size() % TKVCompoundFile::BlockSize, '\0'));
  const QString name = WorkFile();
  QFile::remove(TKVCompoundFile::JournalName(name));
  {
    QFile f(name);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
      return 0;
    f.write(bytes);
  }
  try {
    Exercise(name);
  } catch (const Exception&) {
  }
  QFile::remove(name);
  QFile::remove(TKVCompoundFile::JournalName(name));
  return 0;
}
