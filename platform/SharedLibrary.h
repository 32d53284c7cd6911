#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

// A system library that only one feature needs (CUPS, the Excel and Access
// readers), opened when that feature is first used instead of at program
// start: every library linked to the program is mapped and relocated before
// the first window, and the print system alone brings some twenty.
namespace platform {

class SharedLibraryError : public std::runtime_error
{
public:
  explicit SharedLibraryError(const QString& Text) : std::runtime_error(Text.toStdString()), Text(Text) {}
  SharedLibraryError(const QString& Text, const QString& Library, const QString& Function,
                     const QString& Reason)
    : SharedLibraryError(Text)
  {
    this->Library = Library;
    this->Function = Function;
    this->Reason = Reason;
  }
  // The developer's text (English).
  QString Text;
  // The parts for a message in the user's language: the library, the
  // function it lacks (empty when it could not be loaded at all) and the
  // system's reason for that.
  QString Library;
  QString Function;
  QString Reason;
};

class SharedLibrary
{
public:
  // Names with their major version ("libcups.so.2"), or paths, tried in
  // order.
  SharedLibrary(std::initializer_list<const char*> Names);
  explicit SharedLibrary(const QStringList& Files);
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // Opens the library once and resolves Symbol into Function; a missing
  // library or symbol throws SharedLibraryError naming it. Thread-safe.
  template <class F>
  void Resolve(F*& Function, const char* Symbol)
  {
    Function = reinterpret_cast<F*>(Address(Symbol));
  }

private:
  void* Address(const char* Symbol);
  void Open();

  std::vector<std::string> FNames;
  void* FHandle = nullptr;
  std::string FOpened;
  std::mutex FLock;
  bool FTried = false;
  QString FError;
};

} // namespace platform
