// The program's one bound on what figures keep to draw themselves: owners
// hold their pieces in it, the pieces used longest ago are let go when the
// bound is passed (never the one just made), kept pieces stay, and a freed
// owner gives its room back.
#include "core/DrawingCache.h"
#include "core/GradientCache.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QThread>

#include <memory>
#include <vector>

namespace core_drawing_cache_test_cases {

namespace {

// An owner whose piece is a number of bytes; it notes when it is let go.
class TPiece : public TDrawingCache::TItem
{
public:
  void Make(qint64 Bytes)
  {
    Made = Bytes;
    Hold(Bytes);
  }
  void Use() { Touch(); }
  void Keep(bool K) { SetKept(K); }
  qint64 Made = 0;
  int LetGoes = 0;

protected:
  void LetGo() override
  {
    Made = 0;
    ++LetGoes;
  }
};

class DrawingCacheBound : public ::testing::Test
{
protected:
  DrawingCacheBound() { Cache.SetLimit(1000); }
  ~DrawingCacheBound() override { Cache.SetLimit(0); }
  TDrawingCache& Cache = TDrawingCache::Instance();
};

} // namespace

TEST_F(DrawingCacheBound, PiecesUsedLongestAgoAreLetGoFirst)
{
  const qint64 Before = Cache.Bytes();
  std::vector<std::unique_ptr<TPiece>> P;
  for (int i = 0; i < 4; ++i) {
    P.push_back(std::make_unique<TPiece>());
    P.back()->Make(300);
  }
  // 1,200 bytes: the first piece went.
  EXPECT_EQ(P[0]->LetGoes, 1);
  EXPECT_EQ(P[0]->HeldBytes(), 0);
  for (int i = 1; i < 4; ++i)
    EXPECT_EQ(P[i]->Made, 300) << i;
  EXPECT_EQ(Cache.Bytes() - Before, 900);
  // The second is used again: the third is the oldest now.
  P[1]->Use();
  P[0]->Make(300);
  EXPECT_EQ(P[1]->LetGoes, 0);
  EXPECT_EQ(P[2]->LetGoes, 1);
  EXPECT_LE(Cache.Bytes() - Before, 1000);
  // A piece larger than the bound stays while it is the newest; the next
  // one made takes its place.
  P[3]->Make(5000);
  EXPECT_EQ(P[3]->Made, 5000);
  EXPECT_EQ(Cache.Bytes() - Before, 5000);
  P[2]->Make(100);
  EXPECT_EQ(P[3]->LetGoes, 1);
  EXPECT_EQ(P[2]->Made, 100);
  EXPECT_LE(Cache.Bytes() - Before, 1000);
  // Freed owners give their room back.
  P.clear();
  EXPECT_EQ(Cache.Bytes(), Before);
}

TEST_F(DrawingCacheBound, KeptPiecesStayAndCount)
{
  const qint64 Before = Cache.Bytes();
  TPiece Kept, A, B;
  Kept.Make(600);
  Kept.Keep(true);
  A.Make(300);
  B.Make(300);
  // Over the bound, the kept piece stays: the oldest of the others went.
  EXPECT_EQ(Kept.LetGoes, 0);
  EXPECT_EQ(A.LetGoes, 1);
  EXPECT_EQ(Cache.Bytes() - Before, 900);
  // Letting go of all leaves it too.
  Cache.LetGoAll();
  EXPECT_EQ(Kept.LetGoes, 0);
  EXPECT_EQ(B.LetGoes, 1);
  EXPECT_EQ(Cache.Bytes() - Before, 600);
  // No longer kept, it goes like the others.
  Kept.Keep(false);
  Cache.LetGoAll();
  EXPECT_EQ(Kept.LetGoes, 1);
  EXPECT_EQ(Cache.Bytes(), Before);
}

// A drawing on another thread (a preview's) keeps what it makes: the cache
// lets go only on the program's thread.
TEST_F(DrawingCacheBound, OwnersOnOtherThreadsAreNotHeld)
{
  const qint64 Before = Cache.Bytes();
  qint64 Held = -1;
  std::unique_ptr<QThread> T(QThread::create([&] {
    TPiece P;
    P.Make(5000);
    Held = P.HeldBytes();
  }));
  T->start();
  T->wait();
  EXPECT_EQ(Held, 0);
  EXPECT_EQ(Cache.Bytes(), Before);
}

// The gradient renderings keep the drawing cache's rule (above): they
// belong to the program's thread, and a drawing on another thread neither
// keeps anything in them nor reads what they hold.
TEST(ProgramCaches, GradientRenderingsAreNotSharedWithOtherThreads)
{
  TGradientCache& Renderings = TGradientCache::Instance();
  QImage Rendering(8, 8, QImage::Format_RGB32);
  Rendering.fill(Qt::red);
  const QByteArray Held("held on the program's thread"), Other("made on another thread");
  Renderings.Insert(Held, Rendering);
  const int Count = Renderings.Count();
  bool Found = true, Peeked = true;
  std::unique_ptr<QThread> T(QThread::create([&] {
    Renderings.Insert(Other, Rendering);
    Found = !Renderings.Find(Held).isNull();
    Peeked = !Renderings.Peek(Held).isNull();
  }));
  T->start();
  T->wait();
  EXPECT_EQ(Renderings.Count(), Count);
  EXPECT_TRUE(Renderings.Peek(Other).isNull());
  EXPECT_FALSE(Found);
  EXPECT_FALSE(Peeked);
  // On the program's thread the rendering is there.
  EXPECT_FALSE(Renderings.Find(Held).isNull());
  Renderings.Clear();
}

} // namespace core_drawing_cache_test_cases
