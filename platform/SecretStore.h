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
  virtual void Write(const QString& Key, const QString& Value) = 0;
  virtual void Erase(const QString& Key) = 0;
};

SecretService& Secrets();
void SetSecrets(std::unique_ptr<SecretService> Service);

// Only memory (the fallback, and tests).
class MemorySecrets : public SecretService
{
public:
  bool Read(const QString& Key, QString& Value) override;
  void Write(const QString& Key, const QString& Value) override;
  void Erase(const QString& Key) override;

private:
  QHash<QString, QString> FValues;
};

} // namespace platform
