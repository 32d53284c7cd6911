#include "platform/SecretStore.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHash>

#include <qt6keychain/keychain.h>

namespace platform {

bool MemorySecrets::Read(const QString& Key, QString& Value)
{
  auto it = FValues.constFind(Key);
  if (it == FValues.constEnd())
    return false;
  Value = *it;
  return true;
}

void MemorySecrets::Write(const QString& Key, const QString& Value) { FValues.insert(Key, Value); }

void MemorySecrets::Erase(const QString& Key) { FValues.remove(Key); }

namespace {

// The desktop store through QtKeychain, waited for in a local loop. Once
// the store fails, memory takes over for the rest of the run.
class KeychainSecrets : public SecretService
{
public:
  bool Read(const QString& Key, QString& Value) override
  {
    if (FMemoryOnly)
      return FMemory.Read(Key, Value);
    QKeychain::ReadPasswordJob job(Service());
    job.setAutoDelete(false);
    job.setKey(Key);
    if (!Run(job))
      return FMemory.Read(Key, Value);
    if (job.error() == QKeychain::EntryNotFound)
      return false;
    Value = job.textData();
    return true;
  }

  void Write(const QString& Key, const QString& Value) override
  {
    if (!FMemoryOnly) {
      QKeychain::WritePasswordJob job(Service());
      job.setAutoDelete(false);
      job.setKey(Key);
      job.setTextData(Value);
      if (Run(job))
        return;
    }
    FMemory.Write(Key, Value);
  }

  void Erase(const QString& Key) override
  {
    FMemory.Erase(Key);
    if (FMemoryOnly)
      return;
    QKeychain::DeletePasswordJob job(Service());
    job.setAutoDelete(false);
    job.setKey(Key);
    Run(job);
  }

private:
  static QString Service()
  {
    const QString n = QCoreApplication::applicationName();
    return n.isEmpty() ? QStringLiteral("QUIRA") : n;
  }

  // False (and memory from now on) when the store cannot be used.
  bool Run(QKeychain::Job& Job)
  {
    QEventLoop loop;
    bool done = false;
    QObject::connect(&Job, &QKeychain::Job::finished, &loop, [&] {
      done = true;
      loop.quit();
    });
    Job.start();
    if (!done)
      loop.exec(QEventLoop::ExcludeUserInputEvents);
    const QKeychain::Error e = Job.error();
    if (e == QKeychain::NoError || e == QKeychain::EntryNotFound)
      return true;
    FMemoryOnly = true;
    return false;
  }

  bool FMemoryOnly = false;
  MemorySecrets FMemory;
};

std::unique_ptr<SecretService>& InstalledSecrets()
{
  static std::unique_ptr<SecretService> s;
  return s;
}

} // namespace

SecretService& Secrets()
{
  auto& s = InstalledSecrets();
  if (!s)
    s = std::make_unique<KeychainSecrets>();
  return *s;
}

void SetSecrets(std::unique_ptr<SecretService> Service) { InstalledSecrets() = std::move(Service); }

} // namespace platform
