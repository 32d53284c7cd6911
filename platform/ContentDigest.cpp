#include "platform/ContentDigest.h"

#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace platform {
namespace {

constexpr quint64 P1 = 0x9E3779B185EBCA87ULL;
constexpr quint64 P2 = 0xC2B2AE3D27D4EB4FULL;
constexpr quint64 P3 = 0x165667B19E3779F9ULL;
constexpr quint64 P4 = 0x85EBCA77C2B2AE63ULL;
constexpr quint64 P5 = 0x27D4EB2F165667C5ULL;

constexpr quint64 Rotl(quint64 X, int R) { return (X << R) | (X >> (64 - R)); }

constexpr quint64 Round(quint64 Acc, quint64 Input)
{
  Acc += Input * P2;
  return Rotl(Acc, 31) * P1;
}

constexpr quint64 Merge(quint64 Acc, quint64 Lane) { return (Acc ^ Round(0, Lane)) * P1 + P4; }

quint64 Read64(const unsigned char* P) { return qFromLittleEndian<quint64>(P); }
quint32 Read32(const unsigned char* P) { return qFromLittleEndian<quint32>(P); }

} // namespace

void ContentDigest::Stripe(const unsigned char* Data)
{
  for (int i = 0; i < 4; ++i)
    FLanes[i] = Round(FLanes[i], Read64(Data + 8 * i));
}

void ContentDigest::Add(const char* Data, qint64 Size)
{
  if (Size <= 0)
    return;
  auto* P = reinterpret_cast<const unsigned char*>(Data);
  // The lanes start from the seed 0 with the first stripe.
  if (FTotal == 0) {
    FLanes[0] = P1 + P2;
    FLanes[1] = P2;
    FLanes[2] = 0;
    FLanes[3] = 0 - P1;
  }
  FTotal += quint64(Size);
  if (FPendingSize > 0) {
    const int Take = int(std::min<qint64>(32 - FPendingSize, Size));
    std::memcpy(FPending + FPendingSize, P, size_t(Take));
    FPendingSize += Take;
    P += Take;
    Size -= Take;
    if (FPendingSize < 32)
      return;
    Stripe(FPending);
    FPendingSize = 0;
  }
  for (; Size >= 32; P += 32, Size -= 32)
    Stripe(P);
  std::memcpy(FPending, P, size_t(Size));
  FPendingSize = int(Size);
}

QByteArray ContentDigest::Result()
{
  quint64 H;
  if (FTotal >= 32) {
    H = Rotl(FLanes[0], 1) + Rotl(FLanes[1], 7) + Rotl(FLanes[2], 12) + Rotl(FLanes[3], 18);
    for (const quint64 Lane : FLanes)
      H = Merge(H, Lane);
  } else {
    H = P5;
  }
  H += FTotal;
  const unsigned char* P = FPending;
  int Left = FPendingSize;
  for (; Left >= 8; P += 8, Left -= 8)
    H = Rotl(H ^ Round(0, Read64(P)), 27) * P1 + P4;
  if (Left >= 4) {
    H = Rotl(H ^ (quint64(Read32(P)) * P1), 23) * P2 + P3;
    P += 4;
    Left -= 4;
  }
  for (; Left > 0; ++P, --Left)
    H = Rotl(H ^ (*P * P5), 11) * P1;
  H ^= H >> 33;
  H *= P2;
  H ^= H >> 29;
  H *= P3;
  H ^= H >> 32;
  *this = ContentDigest();
  QByteArray Out(8, Qt::Uninitialized);
  qToBigEndian(H, Out.data());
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
  ContentDigest D;
  QByteArray Buffer(1 << 20, Qt::Uninitialized);
  for (off_t At = 0;;) {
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
