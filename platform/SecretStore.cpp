/*
 * Secrets() hands out one service for the run, built as KeychainSecrets on first use unless
 * SetSecrets installed another. KeychainSecrets asks the keychain module through Run for each
 * read, write and erase. Once loading the module, resolving its function or a job fails,
 * FMemoryOnly is set and its MemorySecrets serves every later call. MemorySecrets is a hash whose
 * Write reports the Keeps flag it was built with.
 */
#include "platform/SecretStore.h"

#include "platform/Modules.h"
#include "platform/SharedLibrary.h"

#include <QCoreApplication>
#include <QHash>

namespace platform {

bool MemorySecrets::Read(const QString& Key, QString& Value)
{
  auto it = FValues.constFind(Key);
  if (it == FValues.constEnd())
    return false;
  Value = *it;
  return true;
}

bool MemorySecrets::Write(const QString& Key, const QString& Value)
{
  FValues.insert(Key, Value);
  // Reports FKeeps rather than the result of the insertion; the fallback inside KeychainSecrets is
  // built with false.
  return FKeeps;
}

void MemorySecrets::Erase(const QString& Key) { FValues.remove(Key); }

namespace {

// The desktop store through the keychain module, loaded when a secret is
// first asked for. Once the store fails (or the module is missing), memory
// takes over for the rest of the run.
class KeychainSecrets : public SecretService
{
public:
  bool Read(const QString& Key, QString& Value) override
  {
    if (FMemoryOnly)
      return FMemory.Read(Key, Value);
    QString Stored;
    // NotFound answers false without looking at memory; only Failed falls through to the memory
    // copy.
    switch (Run(KeychainJob::Read, Key, Stored)) {
    case KeychainResult::Done: Value = Stored; return true;
    case KeychainResult::NotFound: return false;
    case KeychainResult::Failed: break;
    }
    return FMemory.Read(Key, Value);
  }

  bool Write(const QString& Key, const QString& Value) override
  {
    if (!FMemoryOnly) {
      QString Stored = Value;
      // Done and NotFound both count as stored; only Failed sends the value to memory.
      if (Run(KeychainJob::Write, Key, Stored) != KeychainResult::Failed)
        return true;
    }
    FMemory.Write(Key, Value);
    return false;
  }

  bool Keeps() const override { return !FMemoryOnly; }

  void Erase(const QString& Key) override
  {
    // Memory is erased first, so a value kept there after a failure is gone even when the store is
    // skipped.
    FMemory.Erase(Key);
    if (FMemoryOnly)
      return;
    QString Unused;
    Run(KeychainJob::Erase, Key, Unused);
  }

private:
  static QString Service()
  {
    const QString n = QCoreApplication::applicationName();
    return n.isEmpty() ? QStringLiteral("QUIRA") : n;
  }

  // Failed (and memory from now on) when the store cannot be used.
  KeychainResult Run(KeychainJob Job, const QString& Key, QString& Value)
  {
    // Function-static: the module is opened at most once per run and shared by every
    // KeychainSecrets.
    static SharedLibrary Module(ModuleFiles("quira_keychain"));
    KeychainFunction Function = nullptr;
    try {
      Module.Resolve(Function, KeychainSymbol);
    } catch (const SharedLibraryError&) {
      FMemoryOnly = true;
      return KeychainResult::Failed;
    }
    const KeychainResult R = Function(Job, Service(), Key, Value);
    if (R == KeychainResult::Failed)
      FMemoryOnly = true;
    return R;
  }

  bool FMemoryOnly = false;
  MemorySecrets FMemory{false};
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
