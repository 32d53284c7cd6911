#pragma once

#include <QByteArray>

#include <functional>

namespace platform {

// Work on outside files through libraries that may fail badly on damaged
// input (read out of bounds, crash, loop) runs in a child process of its
// own: such a failure ends the child, never the program. The child is a
// copy of the program made by fork(); it only reads, and reports through
// messages to the parent.

// The child's end: the messages it sends reach the parent in order.
class IsolatedPipe
{
public:
  explicit IsolatedPipe(int Fd) : FFd(Fd) {}
  // False when the parent no longer listens.
  bool Send(const QByteArray& Message);

private:
  int FFd;
};

enum class IsolatedEnd {
  Done,      // Work ran to its end
  Failed,    // the child died, or could not be started
  Cancelled, // Message or Waiting said to stop; the child was killed
};

// Runs Work in a child process and waits for it. Each message reaches
// Message in the parent; Waiting is asked about four times a second while
// no message comes. Either stops the child by answering false. A child
// that grows beyond MemoryLimit bytes of memory (0: no limit; looked at
// four times a second) is stopped as failed. Work must not touch the
// program's windows, files or connections: it runs in a copy of the
// program whose other threads are gone.
IsolatedEnd RunIsolated(const std::function<void(IsolatedPipe&)>& Work,
                        const std::function<bool(const QByteArray&)>& Message,
                        const std::function<bool()>& Waiting = nullptr, qint64 MemoryLimit = 0);

} // namespace platform
