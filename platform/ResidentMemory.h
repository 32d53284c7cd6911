#pragma once

#include <QtGlobal>

namespace platform {

// The resident set of the process Pid in bytes (0 when unknown), and of
// this program.
qint64 ResidentBytesOf(int Pid);
qint64 ResidentSetBytes();

// What the system can still give this program without taking it from
// others: its available memory, within the program's own control group
// and address-space limit where those are set. -1 when unknown.
qint64 AvailableMemoryBytes();

} // namespace platform
