#include "platform/FileTypeNames.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QThread>

namespace platform {
namespace {

std::function<QString(const QString&)>& Namer()
{
  static std::function<QString(const QString&)> N;
  return N;
}

// The names last given on the GUI thread. A file dialog's model asks for
// types on a thread of its own, where the program's language texts must
// not be read (a language switch may be changing them).
QMutex& NamesLock()
{
  static QMutex M;
  return M;
}

QHash<QString, QString>& KnownNames()
{
  static QHash<QString, QString> H;
  return H;
}

bool OnGuiThread()
{
  const QCoreApplication* app = QCoreApplication::instance();
  return !app || QThread::currentThread() == app->thread();
}

} // namespace

QString FileTypeName(const QString& Suffix)
{
  const QString key = Suffix.toLower();
  if (!OnGuiThread()) {
    QMutexLocker lock(&NamesLock());
    return KnownNames().value(key);
  }
  const QString name = Namer() ? Namer()(Suffix) : QString();
  QMutexLocker lock(&NamesLock());
  KnownNames().insert(key, name);
  return name;
}

void SetFileTypeNamer(std::function<QString(const QString& Suffix)> N)
{
  Namer() = std::move(N);
  QMutexLocker lock(&NamesLock());
  KnownNames().clear();
}

} // namespace platform
