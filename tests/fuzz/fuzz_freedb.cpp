// libFuzzer target for what the freedb lookup reads from outside: server
// replies (entry parsing, site lines, the whole query-choose-read sequence
// against a server that answers with the input) and the cache file.
//   byte 0 mod 3: 0 entry and site lines, 1 lookup (the rest is the query
//   reply, a zero byte, the read reply), 2 the input as the cache file.
#include "core/Exception.h"
#include "platform/CdRom.h"
#include "platform/HttpPost.h"
#include "platform/SecretStore.h"
#include "specials/FreeDB.h"
#include "specials/FreeDBCache.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>

namespace {

// A drive with one audio disc of twelve tracks.
class Device : public platform::CdDevice
{
public:
  bool MediaPresent() override { return true; }
  bool ReadToc(platform::CdToc& Toc) override
  {
    Toc = platform::CdToc();
    int pos = 150;
    for (int i = 1; i <= 12; ++i) {
      Toc.Tracks.push_back({i, true, pos});
      pos += 14025;
    }
    Toc.LeadOutFrames = pos;
    return true;
  }
};

class FakeDrives : public platform::CdRomService
{
public:
  QStringList Drives() override { return {QStringLiteral("/dev/sr0")}; }
  std::unique_ptr<platform::CdDevice> Open(const QString&) override { return std::make_unique<Device>(); }
};

class Http : public platform::HttpPostService
{
public:
  std::deque<QByteArray> Replies;
  QByteArray Post(const platform::HttpPostRequest&) override
  {
    if (Replies.empty())
      throw platform::HttpError(QStringLiteral("closed"));
    QByteArray r = Replies.front();
    Replies.pop_front();
    return r;
  }
};

Http* TheHttp = nullptr;
QTemporaryDir* Dir = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication App(*argc, *argv);
  static QTemporaryDir dir;
  Dir = &dir;
  platform::SetCdRom(std::make_unique<FakeDrives>());
  auto http = std::make_unique<Http>();
  TheHttp = http.get();
  platform::SetHttpPost(std::move(http));
  platform::SetSecrets(std::make_unique<platform::MemorySecrets>());
  FreeDBCache().FileName = dir.filePath(QStringLiteral("FreeDBCache.dat"));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
  if (Size < 1)
    return 0;
  const QByteArray in(reinterpret_cast<const char*>(Data + 1), qsizetype(Size - 1));
  switch (Data[0] % 3) {
  case 0: {
    const QStringList lines = QString::fromLatin1(in).split(QLatin1Char('\n'));
    TCDDBEntry e;
    e.Parse(lines, QStringLiteral("0a0b0c0d"));
    for (const QString& l : lines) {
      TFreeDBSite s;
      if (ParseSiteLine(l, s))
        (void)s.Url();
      (void)ExtractWord(l, 1);
    }
    break;
  }
  case 1: {
    const int zero = in.indexOf('\0');
    TheHttp->Replies = {zero < 0 ? in : in.left(zero), zero < 0 ? QByteArray() : in.mid(zero + 1)};
    TCDDBConnect c;
    c.OnChooseMatch = [](const QStringList& M) { return int(M.size()) - 1; };
    TCDDBEntry e;
    try {
      c.Lookup(e);
    } catch (const Exception&) {
    }
    QFile::remove(FreeDBCache().FileName);
    break;
  }
  default: {
    QFile f(FreeDBCache().FileName);
    if (f.open(QIODevice::WriteOnly)) {
      f.write(in);
      f.close();
    }
    QStringList lines;
    FreeDBCache().Get(QStringLiteral("0a0b0c0d"), lines);
    FreeDBCache().Put(QStringLiteral("11111111"), {QStringLiteral("210 rock 11111111"), QStringLiteral(".")});
    FreeDBCache().Get(QStringLiteral("11111111"), lines);
    QFile::remove(FreeDBCache().FileName);
    QFile::remove(FreeDBCache().FileName + QStringLiteral("-journal"));
    break;
  }
  }
  return 0;
}
