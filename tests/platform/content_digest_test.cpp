// The digest of a file's bytes is xxHash64's, however the bytes arrive: in
// one piece or in pieces of any size, across the 32-byte stripes the
// function works in: the values written down before the system's library
// made them, and the library's own one-piece function.
#include "platform/ContentDigest.h"

#include <gtest/gtest.h>

#include <QList>
#include <QtEndian>

#include <dlfcn.h>

namespace platform_content_digest_test_cases {

using platform::ContentDigest;

namespace {

QByteArray BigEndian(quint64 V)
{
  QByteArray Out(8, Qt::Uninitialized);
  qToBigEndian(V, Out.data());
  return Out;
}

QByteArray Pattern(int Size)
{
  QByteArray B(Size, Qt::Uninitialized);
  quint32 X = 2463534242u;
  for (char& C : B) {
    X ^= X << 13;
    X ^= X >> 17;
    X ^= X << 5;
    C = char(X);
  }
  return B;
}

QByteArray InPieces(const QByteArray& Data, int Piece)
{
  ContentDigest D;
  for (qsizetype At = 0; At < Data.size(); At += Piece)
    D.Add(Data.constData() + At, std::min<qsizetype>(Piece, Data.size() - At));
  return D.Result();
}

} // namespace

// Values of xxHash64, written down.
TEST(ContentDigest, KnownValues)
{
  if (!ContentDigest::Available())
    GTEST_SKIP() << "no xxHash library here: no digests";
  EXPECT_EQ(ContentDigest::Of({}), BigEndian(0xEF46DB3751D8E999ULL));
  EXPECT_EQ(ContentDigest::Of("abc"), BigEndian(0x44BC2CF5AD770999ULL));
  EXPECT_EQ(ContentDigest::Of(Pattern(100)), InPieces(Pattern(100), 7));
}

TEST(ContentDigest, IsTheLibrarysXxHash64InEveryPiecing)
{
  void* Library = ::dlopen("libxxhash.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!Library)
    GTEST_SKIP() << "no xxHash library here";
  using XXH64Function = unsigned long long (*)(const void*, size_t, unsigned long long);
  const auto XXH64 = reinterpret_cast<XXH64Function>(::dlsym(Library, "XXH64"));
  ASSERT_NE(XXH64, nullptr);
  QList<int> Sizes;
  for (int i = 0; i <= 100; ++i)
    Sizes << i;
  Sizes << 1000 << 4099 << (1 << 20) + 3;
  for (const int Size : Sizes) {
    SCOPED_TRACE(Size);
    const QByteArray Data = Pattern(Size);
    const QByteArray Expected = BigEndian(XXH64(Data.constData(), size_t(Data.size()), 0));
    EXPECT_EQ(ContentDigest::Of(Data), Expected);
    for (const int Piece : {1, 3, 8, 31, 32, 33, 4096})
      EXPECT_EQ(InPieces(Data, Piece), Expected) << Piece;
  }
  ::dlclose(Library);
}

} // namespace platform_content_digest_test_cases
