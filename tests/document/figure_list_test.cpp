/*
 * Checks TFigureList as an ordered list of figure pointers. Adding, inserting, removing, moving,
 * assigning and sorting must keep a predictable order, and a bad index raises an Exception with
 * the entries left unchanged. The fixture hands out distinct fake pointers, and Items copies a
 * list through begin/end so whole contents compare at once.
 */
#include "document/FigureList.h"
#include "core/Exception.h"

#include <gtest/gtest.h>

#include <vector>

namespace document_figure_list_test_cases {

namespace {

// The list never dereferences its entries, so distinct addresses will do.
struct Fixture : ::testing::Test
{
  char Storage[5] = {};
  TFigure* F(int I) { return reinterpret_cast<TFigure*>(&Storage[I]); }
  std::vector<TFigure*> Items(const TFigureList& L) { return std::vector<TFigure*>(L.begin(), L.end()); }
};

using FigureList = Fixture;

TEST_F(FigureList, EditsKeepOrder)
{
  TFigureList l;
  EXPECT_EQ(l.Add(F(0)), 0);
  EXPECT_EQ(l.Add(F(1)), 1);
  // Inserting at index 2 when there are two entries appends, so the count itself is a valid
  // position: [F0,F1] becomes [F0,F1,F3], then inserting at 0 gives [F2,F0,F1,F3].
  l.Insert(2, F(3));
  l.Insert(0, F(2));
  EXPECT_EQ(Items(l), (std::vector<TFigure*>{F(2), F(0), F(1), F(3)}));
  // An absent entry gives -1 and leaves the count at 4.
  EXPECT_EQ(l.Remove(F(4)), -1);
  EXPECT_EQ(l.Count(), 4);
  // Remove returns the index the entry had; F(0) sat at 1 after F(2) went in front.
  EXPECT_EQ(l.Remove(F(0)), 1);
  l.Delete(0);
  EXPECT_EQ(Items(l), (std::vector<TFigure*>{F(1), F(3)}));
  EXPECT_EQ(l.IndexOf(F(3)), 1);
  EXPECT_EQ(l.IndexOf(F(2)), -1);
}

TEST_F(FigureList, MoveBottomToTop)
{
  TFigureList l;
  for (int i = 0; i < 4; ++i)
    l.Add(F(i));
  // The moved entry is taken out and put back at the target, so the others shift down: [0,1,2,3]
  // becomes [1,2,3,0].
  l.Move(0, l.Count() - 1);
  EXPECT_EQ(Items(l), (std::vector<TFigure*>{F(1), F(2), F(3), F(0)}));
  l.Move(3, 1);
  EXPECT_EQ(Items(l), (std::vector<TFigure*>{F(1), F(0), F(2), F(3)}));
}

TEST_F(FigureList, AssignCopiesEntries)
{
  TFigureList src, dst;
  dst.Add(F(4));
  // Assigning an empty list clears what dst held.
  dst.Assign(src);
  EXPECT_EQ(dst.Count(), 0);
  for (int i = 0; i < 3; ++i)
    src.Add(F(i));
  dst.Assign(src);
  EXPECT_EQ(Items(dst), Items(src));
  EXPECT_EQ(src.Count(), 3);
}

TEST_F(FigureList, SortsWithCompare)
{
  TFigureList l;
  for (int i : {3, 0, 2, 1})
    l.Add(F(i));
  l.Sort([](TFigure* A, TFigure* B) { return A < B ? -1 : (A > B ? 1 : 0); });
  EXPECT_EQ(Items(l), (std::vector<TFigure*>{F(0), F(1), F(2), F(3)}));
}

TEST_F(FigureList, BadIndexesRaiseAndChangeNothing)
{
  TFigureList l;
  l.Add(F(0));
  l.Add(F(1));
  EXPECT_THROW(l.Insert(3, F(2)), Exception);
  EXPECT_THROW(l.Insert(-1, F(2)), Exception);
  EXPECT_THROW(l.Delete(2), Exception);
  EXPECT_THROW(l.GetItem(-1), Exception);
  // Move's target must be an existing index, so 2 is out of range for two entries.
  EXPECT_THROW(l.Move(0, 2), Exception);
  EXPECT_EQ(Items(l), (std::vector<TFigure*>{F(0), F(1)}));
}

} // namespace
} // namespace document_figure_list_test_cases
