#pragma once

#include <QHash>
#include <QString>

#include <memory>

// Secrets (passwords) kept by the desktop's secret store, never in the
// settings file. Without a reachable store they live in memory until the
// program ends.
namespace platform {

class SecretService
{
public:
  virtual ~SecretService() = default;
  // False when nothing is stored under Key.
  virtual bool Read(const QString& Key, QString& Value) = 0;
  // True when the store kept Value beyond this run; false when it lives in
  // memory only.
  virtual bool Write(const QString& Key, const QString& Value) = 0;
  virtual void Erase(const QString& Key) = 0;
  // False once it is known that writes are kept in memory only.
  virtual bool Keeps() const = 0;
};

SecretService& Secrets();
void SetSecrets(std::unique_ptr<SecretService> Service);

// Only memory: the fallback (Keeps false), and in tests a store that
// keeps or refuses.
class MemorySecrets : public SecretService
{
public:
  explicit MemorySecrets(bool Keeps = true) : FKeeps(Keeps) {}
  bool Read(const QString& Key, QString& Value) override;
  bool Write(const QString& Key, const QString& Value) override;
  void Erase(const QString& Key) override;
  bool Keeps() const override { return FKeeps; }

private:
  bool FKeeps;
  QHash<QString, QString> FValues;
};

} // namespace platform
