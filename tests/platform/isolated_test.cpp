// Work in a child process: what the child sends arrives in order, and a
// child that crashes, throws, fails or never ends is reported without harm
// to this process.
#include "platform/Isolated.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>

#include <csignal>
#include <cstring>
#include <functional>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace platform_isolated_test_cases {

using namespace platform;

namespace {

[[noreturn]] void Crash()
{
  rlimit none{0, 0};
  setrlimit(RLIMIT_CORE, &none);
  std::signal(SIGSEGV, SIG_DFL);
  std::raise(SIGSEGV);
  _exit(0);
}

} // namespace

TEST(Isolated, MessagesArriveInOrderAndHowTheChildEndedIsReported)
{
  const QByteArray Big(200000, 'x');
  const struct
  {
    const char* Name;
    std::function<void(IsolatedPipe&)> Work;
    IsolatedEnd End;
    QList<QByteArray> Got;
  } Cases[] = {
    {"ends",
     [&](IsolatedPipe& P) { P.Send("eins"), P.Send(Big), P.Send(""); },
     IsolatedEnd::Done,
     {"eins", Big, ""}},
    {"crashes", [](IsolatedPipe& P) { P.Send("vorher"), Crash(); }, IsolatedEnd::Failed, {"vorher"}},
    {"throws", [](IsolatedPipe&) { throw 1; }, IsolatedEnd::Failed, {}},
    {"exits with an error", [](IsolatedPipe&) { _exit(1); }, IsolatedEnd::Failed, {}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    QList<QByteArray> Got;
    EXPECT_EQ(RunIsolated(C.Work, [&](const QByteArray& M) { return Got.append(M), true; }), C.End);
    EXPECT_EQ(Got, C.Got);
  }
}

// A child that never ends is killed when the waiting side gives up, and one
// that keeps talking when a message is answered with false.
TEST(Isolated, CancellingKillsTheChild)
{
  int Asked = 0;
  EXPECT_EQ(RunIsolated(
              [](IsolatedPipe&) {
                for (;;)
                  pause();
              },
              [](const QByteArray&) { return true; }, [&] { return ++Asked < 3; }),
            IsolatedEnd::Cancelled);
  EXPECT_EQ(Asked, 3);
  int Heard = 0;
  EXPECT_EQ(RunIsolated(
              [](IsolatedPipe& P) {
                while (P.Send("noch"))
                  usleep(1000);
              },
              [&](const QByteArray&) { return ++Heard < 5; }),
            IsolatedEnd::Cancelled);
  EXPECT_EQ(Heard, 5);
}

// A child that keeps taking memory is stopped once it holds more than the
// limit.
TEST(Isolated, AChildBeyondItsMemoryLimitIsStopped)
{
  std::vector<char*> Blocks;
  EXPECT_EQ(RunIsolated(
              [&](IsolatedPipe&) {
                for (;;) {
                  Blocks.push_back(new char[1 << 20]);
                  std::memset(Blocks.back(), 1, 1 << 20);
                }
              },
              [](const QByteArray&) { return true; }, nullptr, qint64(64) << 20),
            IsolatedEnd::Failed);
  EXPECT_TRUE(Blocks.empty());
}

} // namespace platform_isolated_test_cases
