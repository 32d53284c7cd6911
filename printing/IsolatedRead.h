#pragma once

#include "printing/DataSources.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace datasource {

// Runs a file source's reader in a child process (platform::RunIsolated),
// for readers built on libraries that may crash or loop on a damaged file:
// the program then tells the user that File is damaged. The reader's
// Exceptions, its result and its progress reach the caller as if it had run
// here; cancelling through Progress ends the child and raises EAbort.
// Without Progress the child is given up after Patience seconds without a
// word from it; a child that grows beyond ChildMemoryLimit() is given up at
// once.
void ReadIsolated(const QString& File, const std::function<void(TDataSet&, TReadProgress*)>& Read,
                  TDataSet& Out, TReadProgress* Progress, int Patience = 300);
QStringList ListIsolated(const QString& File, const std::function<QStringList()>& List, int Patience = 300);

// The memory a reader's child may take: 1 GB (tests set less).
qint64 ChildMemoryLimit();
void SetChildMemoryLimit(qint64 Bytes);

} // namespace datasource
