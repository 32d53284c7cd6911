/*
 * Digests bytes with the streaming XXH64 functions, looked up in the system library once at run
 * time. Start makes the library's state on first use, Add feeds bytes into it, and Result reads
 * the hash as 8 big-endian bytes and resets the state for the next run. Any failing library call
 * sets FFailed: later Adds are skipped, and Result then returns empty, frees the state and clears
 * the flag, so the next Add begins anew. Of and OfDescriptor wrap one whole run.
 */
#include "platform/ContentDigest.h"

#include "platform/SharedLibrary.h"

#include <QtEndian>

#include <cerrno>
#include <mutex>
#include <unistd.h>

namespace platform {
namespace {

// The streaming XXH64 of the system's xxHash library (libxxhash.so.0), as
// its header declares it: an opaque state, the seed and the hash 64 bits.
struct XxhState;
using XxhHash = unsigned long long;
using XxhCreate = XxhState* (*)();
using XxhFree = int (*)(XxhState*);
using XxhReset = int (*)(XxhState*, XxhHash);
using XxhUpdate = int (*)(XxhState*, const void*, size_t);
using XxhDigest = XxhHash (*)(const XxhState*);

struct TXxhCalls
{
  XxhCreate Create = nullptr;
  XxhFree Free = nullptr;
  XxhReset Reset = nullptr;
  XxhUpdate Update = nullptr;
  XxhDigest Digest = nullptr;
  bool Loaded = false;
};

// Opened at the first digest; null when the library is missing.
const TXxhCalls* Xxh()
{
  static TXxhCalls Calls;
  static std::once_flag Once;
  // call_once resolves the functions at most once, even across threads; the library object is
  // static so the resolved code stays loaded.
  std::call_once(Once, [] {
    static SharedLibrary Library{"libxxhash.so.0"};
    try {
      Library.Resolve(Calls.Create, "XXH64_createState");
      Library.Resolve(Calls.Free, "XXH64_freeState");
      Library.Resolve(Calls.Reset, "XXH64_reset");
      Library.Resolve(Calls.Update, "XXH64_update");
      Library.Resolve(Calls.Digest, "XXH64_digest");
      // Reached only when all five functions resolved; a throw from any lookup leaves Loaded false
      // and Xxh returns null.
      Calls.Loaded = true;
    } catch (const SharedLibraryError&) {
      Calls.Loaded = false;
    }
  });
  return Calls.Loaded ? &Calls : nullptr;
}

} // namespace

ContentDigest::ContentDigest() = default;

ContentDigest::~ContentDigest()
{
  // FState is set only after Xxh returned the calls, so Xxh is not null here.
  if (FState)
    Xxh()->Free(static_cast<XxhState*>(FState));
}

bool ContentDigest::Available() { return Xxh() != nullptr; }

bool ContentDigest::Start()
{
  if (FState)
    return true;
  const TXxhCalls* X = Xxh();
  if (!X)
    return false;
  auto* State = X->Create();
  // Seed 0; a state that fails to reset is freed rather than kept.
  if (!State || X->Reset(State, 0) != 0) {
    if (State)
      X->Free(State);
    return false;
  }
  FState = State;
  return true;
}

void ContentDigest::Add(const char* Data, qint64 Size)
{
  // Sizes of zero or less add nothing, and after a failure nothing more is fed, since Result will
  // discard it.
  if (Size <= 0 || FFailed)
    return;
  if (!Start() || Xxh()->Update(static_cast<XxhState*>(FState), Data, size_t(Size)) != 0)
    FFailed = true;
}

QByteArray ContentDigest::Result()
{
  QByteArray Out;
  // Start makes a state even when nothing was added, so a digest of no bytes is still 8 bytes
  // long.
  if (!FFailed && Start()) {
    const TXxhCalls* X = Xxh();
    auto* State = static_cast<XxhState*>(FState);
    const XxhHash H = X->Digest(State);
    Out.resize(8);
    // Big-endian, so the stored bytes do not depend on the host's byte order.
    qToBigEndian(quint64(H), Out.data());
    // Adding starts anew.
    if (X->Reset(State, 0) != 0)
      FFailed = true;
  }
  if (FFailed) {
    Out.clear();
    FFailed = false;
    if (FState) {
      Xxh()->Free(static_cast<XxhState*>(FState));
      FState = nullptr;
    }
  }
  return Out;
}

QByteArray ContentDigest::Of(const QByteArray& Data)
{
  ContentDigest D;
  D.Add(Data.constData(), Data.size());
  return D.Result();
}

QByteArray ContentDigest::OfDescriptor(int Fd)
{
  // Checked first, so a missing library costs no read of the file.
  if (!Available())
    return {};
  ContentDigest D;
  QByteArray Buffer(1 << 20, Qt::Uninitialized);
  for (off_t At = 0;;) {
    // pread from offset At reads from the start without moving the descriptor's own position;
    // reads interrupted by a signal are retried.
    const ssize_t N = ::pread(Fd, Buffer.data(), size_t(Buffer.size()), At);
    if (N < 0 && errno == EINTR)
      continue;
    if (N < 0)
      return {};
    if (N == 0)
      break;
    D.Add(Buffer.constData(), N);
    At += N;
  }
  return D.Result();
}

} // namespace platform
