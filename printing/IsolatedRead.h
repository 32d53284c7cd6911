#pragma once

#include "core/Exception.h"
#include "core/Localizer.h"
#include "platform/SharedLibrary.h"
#include "printing/DataSources.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace datasource {

// Runs a file source's reader in a child process (platform::RunIsolated),
// for readers built on libraries that may crash or loop on a damaged file:
// the program then tells the user that File is damaged. The reader's
// Exceptions, its result and its progress reach the caller as if it had run
// here; cancelling through Progress ends the child and raises EAbort. A
// child is given up when it exceeds the limits below.
void ReadIsolated(const QString& File, const std::function<void(TDataSet&, TReadProgress*)>& Read,
                  TDataSet& Out, TReadProgress* Progress);
// The listing reports no progress of its own: Progress hears (0, 0) about
// four times a second while the child works, so a display shows that the
// program is alive and offers to cancel.
QStringList ListIsolated(const QString& File, const std::function<QStringList()>& List,
                         TReadProgress* Progress = nullptr);

// What a reader's child may take: memory, and the time it may stay silent
// while listing tables (with a progress display too), or while reading
// without a progress display (with one, the user decides). Tests and the
// fuzz targets set less.
struct TChildLimits
{
  qint64 Memory = qint64(1) << 30;
  int ListSeconds = 30;
  int ReadSeconds = 300;
};
TChildLimits ChildLimits();
void SetChildLimits(const TChildLimits& Limits);

// The readers run here instead of in a child process (the fuzz targets:
// a child costs a fork of the whole fuzzer for each input, and what the
// sanitizers find in a child whose output is silenced reaches no one). A
// library's crash or endless loop then ends this process.
void SetReadsInProcess(bool InProcess);

// The functions of a reader's library, resolved by Resolve when the first
// file of its kind is read (before the reader's child process starts, which
// inherits them). A missing library or function is File's error; the next
// file tries again.
template <class TFunctions, class TResolve>
const TFunctions& ReaderLibrary(const QString& File, TResolve&& Resolve)
{
  static const TFunctions* Loaded = nullptr;
  if (!Loaded) {
    try {
      static const TFunctions Functions = Resolve();
      Loaded = &Functions;
    } catch (const platform::SharedLibraryError& E) {
      const QString Why = E.Function.isEmpty()
                            ? FormatLangText(QStringLiteral("IDS_BIBLIOTHEK1"), {E.Library, E.Reason})
                            : FormatLangText(QStringLiteral("IDS_BIBLIOTHEK2"), {E.Library, E.Function});
      throw Exception(FormatLangText(QStringLiteral("IDS_CANNOTREADFILE"), {File}) +
                      QStringLiteral("\r\n\r\n") + Why);
    }
  }
  return *Loaded;
}

} // namespace datasource
