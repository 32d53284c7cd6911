#pragma once

#include <QtGlobal>

namespace platform {

// The resident set of the process Pid in bytes (0 when unknown), and of
// this program.
qint64 ResidentBytesOf(int Pid);
qint64 ResidentSetBytes();

} // namespace platform
