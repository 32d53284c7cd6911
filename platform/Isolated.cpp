#include "platform/Isolated.h"

#include "platform/ResidentMemory.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

// Set by the sanitizers when the program is built with them (a weak
// reference: null otherwise).
extern "C" __attribute__((weak)) void __sanitizer_set_death_callback(void (*Callback)(void));

namespace platform {

namespace {

bool WriteAll(int Fd, const char* Data, size_t Size)
{
  while (Size > 0) {
    const ssize_t n = ::write(Fd, Data, Size);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    Data += n;
    Size -= size_t(n);
  }
  return true;
}

qint64 NowMs()
{
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

} // namespace

// A message is its length (4 bytes, host order) and its bytes.
bool IsolatedPipe::Send(const QByteArray& Message)
{
  const uint32_t n = uint32_t(Message.size());
  return WriteAll(FFd, reinterpret_cast<const char*>(&n), sizeof n) &&
         WriteAll(FFd, Message.constData(), size_t(Message.size()));
}

IsolatedEnd RunIsolated(const std::function<void(IsolatedPipe&)>& Work,
                        const std::function<bool(const QByteArray&)>& Message,
                        const std::function<bool()>& Waiting, qint64 MemoryLimit)
{
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0)
    return IsolatedEnd::Failed;
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return IsolatedEnd::Failed;
  }
  if (pid == 0) {
    // The child: a parent that stopped listening ends it at its next write,
    // and a fault ends it without the parent's handlers of faults (which
    // belong to the program, or to the fuzzer when it runs this).
    ::close(fds[0]);
    for (int sig : {SIGPIPE, SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT})
      ::signal(sig, SIG_DFL);
    if (__sanitizer_set_death_callback)
      __sanitizer_set_death_callback(nullptr);
    IsolatedPipe pipe(fds[1]);
    int code = 0;
    try {
      Work(pipe);
    } catch (...) {
      code = 3;
    }
    // Nothing of the program's shutdown runs in the copy.
    ::_exit(code);
  }
  ::close(fds[1]);

  QByteArray pending;
  bool cancelled = false;
  bool broken = false;
  qint64 looked = NowMs();
  while (!cancelled) {
    if (MemoryLimit > 0 && NowMs() - looked >= 250) {
      looked = NowMs();
      if (ResidentBytesOf(int(pid)) > MemoryLimit) {
        broken = cancelled = true;
        break;
      }
    }
    pollfd p{fds[0], POLLIN, 0};
    const int r = ::poll(&p, 1, 250);
    if (r < 0 && errno == EINTR)
      continue;
    if (r == 0) {
      if (Waiting && !Waiting())
        cancelled = true;
      continue;
    }
    char buffer[65536];
    const ssize_t n = r < 0 ? -1 : ::read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    pending.append(buffer, qsizetype(n));
    uint32_t size;
    while (!cancelled && pending.size() >= qsizetype(sizeof size)) {
      std::memcpy(&size, pending.constData(), sizeof size);
      if (size > uint32_t(INT32_MAX) - sizeof size) {
        broken = cancelled = true;
        break;
      }
      if (pending.size() < qsizetype(sizeof size + size))
        break;
      const QByteArray m = pending.mid(sizeof size, size);
      pending.remove(0, qsizetype(sizeof size + size));
      if (!Message(m))
        cancelled = true;
    }
  }
  ::close(fds[0]);
  if (cancelled)
    ::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (broken)
    return IsolatedEnd::Failed;
  if (cancelled)
    return IsolatedEnd::Cancelled;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 && pending.isEmpty() ? IsolatedEnd::Done
                                                                            : IsolatedEnd::Failed;
}

} // namespace platform
