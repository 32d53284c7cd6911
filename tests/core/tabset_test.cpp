#include "LocalizerEnv.h"
#include "core/Exception.h"
#include "core/TabLayout.h"
#include "core/ui/ZRTTabSet.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

namespace core_tabset_test_cases {

namespace {

// Twelve owner-drawn tabs of 40 pixels: bodies at 14, 63, 112, 161, 210 ...
// In 230 pixels (limit 225, 206 beside the scroller) tabs 0-3 fit.
struct TabBar
{
  explicit TabBar(int Count = 12)
  {
    Bar.SetStyle(tsOwnerDraw);
    Bar.OnMeasureTab = [](QObject*, int, int& W) { W = 40; };
    Bar.OnClick = [this](QObject*) { ++Clicks; };
    for (int I = 0; I < Count; ++I)
      Bar.Tabs().Add(QStringLiteral("Design %1").arg(I + 1));
    Bar.resize(230, 25);
    Bar.DoLayout();
  }
  std::vector<int> Visible() const
  {
    std::vector<int> V;
    for (int K = 0; K < Bar.VisibleTabs(); ++K)
      V.push_back(Bar.FirstIndex() + K);
    return V;
  }

  TLocalizerEnv Env;
  TZRTTabSet Bar;
  int Clicks = 0;
};

} // namespace

TEST(TabLayout, PlacesAndHits)
{
  const std::vector<int> W{40, 40, 60, 40};
  const std::vector<TTabPlace> P = LayoutTabs(W, 0, 5, 210);
  ASSERT_EQ(P.size(), 3u);
  EXPECT_EQ(P[0].X, 14);
  EXPECT_EQ(P[1].X, 63);
  EXPECT_EQ(P[2].X, 112);
  EXPECT_EQ(LayoutTabs(W, 0, 5, 172).size(), 3u); // the third ends at 172
  EXPECT_EQ(LayoutTabs(W, 0, 5, 171).size(), 2u);
  EXPECT_EQ(FirstVisibleFor(W, 3, 5, 172), 1);
  EXPECT_EQ(FirstVisibleFor(W, 3, 5, 50), 3);
  // Slack 3 in the upper half of a 20-pixel row, 4 in the lower half.
  struct Hit
  {
    int X, Y, Expected;
  };
  for (const Hit H : {Hit{11, 5, 0}, Hit{10, 5, -1}, Hit{10, 10, 0}, Hit{57, 5, 0}, Hit{58, 5, -1},
                      Hit{58, 15, 0}, Hit{59, 15, 1}, Hit{30, 20, 0}, Hit{30, 21, -1}})
    EXPECT_EQ(TabAtPos(P, H.X, H.Y, 20), H.Expected) << H.X << "," << H.Y;
}

TEST(ZRTTabSet, SelectingRevealsTheTab)
{
  TabBar T;
  EXPECT_EQ(T.Visible(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_TRUE(T.Bar.Scroller()->isVisibleTo(&T.Bar));
  T.Bar.SetTabIndex(5);
  EXPECT_EQ(T.Visible(), (std::vector<int>{2, 3, 4, 5}));
  EXPECT_EQ(T.Clicks, 1);
  T.Bar.SetTabIndex(1);
  EXPECT_EQ(T.Visible(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(T.Bar.Scroller()->Position(), 1);
  EXPECT_EQ(T.Bar.Scroller()->Max(), 8);
}

// What a standard tab shows of its caption: the columns of the caption's
// ink inside the tab (left and right end, -1 when none), read off the
// painted bar.
struct TabInk
{
  int Left = -1, Right = -1, Width = 0;
  int TabX = 0, TabWidth = 0;
};

std::vector<TabInk> PaintedTabs(TZRTTabSet& Bar)
{
  Bar.DoLayout();
  const QImage Img = Bar.grab().toImage();
  const int Text = qGray(Bar.palette().color(QPalette::ButtonText).rgb());
  std::vector<TabInk> Out;
  for (const TTabPlace& P : Bar.VisiblePlaces()) {
    TabInk I;
    I.TabX = P.X;
    I.TabWidth = P.Width;
    // Below the tab's top line and above its bottom lines.
    for (int X = P.X; X < P.X + P.Width; ++X)
      for (int Y = 2; Y < Img.height() - 3; ++Y)
        if (std::abs(qGray(Img.pixel(X, Y)) - Text) < 100) {
          if (I.Left < 0)
            I.Left = X;
          I.Right = X;
          break;
        }
    I.Width = I.Left < 0 ? 0 : I.Right - I.Left + 1;
    Out.push_back(I);
  }
  return Out;
}

// The ink width of Caption drawn alone in Font: what a tab must show whole.
int CaptionInk(const QString& Caption, const QFont& Font)
{
  QImage Img(2000, 80, QImage::Format_RGB32);
  Img.fill(Qt::white);
  {
    QPainter P(&Img);
    P.setFont(Font);
    P.setPen(Qt::black);
    P.drawText(QRect(10, 0, 1980, 80), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Caption);
  }
  int Left = -1, Right = -1;
  for (int X = 0; X < Img.width(); ++X)
    for (int Y = 0; Y < Img.height(); ++Y)
      if (qGray(Img.pixel(X, Y)) < 155) {
        if (Left < 0)
          Left = X;
        Right = X;
        break;
      }
  return Left < 0 ? 0 : Right - Left + 1;
}

// Standard tabs fit their captions: each caption shows whole inside its
// tab with room on both sides, a longer caption or a bigger font makes its
// tab wider, and a tab keeps its width while others come and go.
TEST(ZRTTabSet, StandardTabsFitTheirCaptions)
{
  TLocalizerEnv Env;
  TZRTTabSet Bar;
  Bar.resize(3000, 25);
  const QString Long = QStringLiteral("Rückseite mit langem Namen");
  auto ExpectWhole = [&](const QStringList& Captions) {
    const std::vector<TabInk> Tabs = PaintedTabs(Bar);
    ASSERT_EQ(Tabs.size(), size_t(Captions.size()));
    for (size_t I = 0; I < Tabs.size(); ++I) {
      SCOPED_TRACE(Captions[qsizetype(I)].toStdString());
      const TabInk& T = Tabs[I];
      EXPECT_GT(T.Left, T.TabX) << "the caption touches the tab's left edge";
      EXPECT_LT(T.Right, T.TabX + T.TabWidth - 1) << "the caption touches the tab's right edge";
      EXPECT_GE(T.Width, CaptionInk(Captions[qsizetype(I)], Bar.font()) - 1) << "the caption is cut";
    }
  };
  Bar.Tabs().Add("A");
  Bar.Tabs().Add("B");
  ExpectWhole({"A", "B"});
  const int NarrowB = PaintedTabs(Bar)[1].TabWidth;
  const int WidthA = PaintedTabs(Bar)[0].TabWidth;

  Bar.Tabs().Put(1, Long);
  ExpectWhole({"A", Long});
  const int WideB = PaintedTabs(Bar)[1].TabWidth;
  EXPECT_GT(WideB, NarrowB + 50);
  EXPECT_EQ(PaintedTabs(Bar)[0].TabWidth, WidthA) << "a caption changed elsewhere";

  Bar.Tabs().Insert(0, "Vorn");
  Bar.Tabs().Delete(1);
  ExpectWhole({"Vorn", Long});
  EXPECT_EQ(PaintedTabs(Bar)[1].TabWidth, WideB) << "the long caption's tab changed with the others";

  QFont F = Bar.font();
  F.setPointSize(F.pointSize() * 2);
  Bar.setFont(F);
  ExpectWhole({"Vorn", Long});
  EXPECT_GT(PaintedTabs(Bar)[1].TabWidth, WideB + 50) << "the tab did not grow with the font";

  Bar.SetTabs({"X", "YY", "ZZZ"});
  ExpectWhole({"X", "YY", "ZZZ"});
  const std::vector<TabInk> Three = PaintedTabs(Bar);
  EXPECT_LT(Three[0].TabWidth, Three[1].TabWidth);
  EXPECT_LT(Three[1].TabWidth, Three[2].TabWidth);
}

TEST(ZRTTabSet, TabListKeepsTheSelection)
{
  TabBar T(4);
  T.Bar.SetTabIndex(3);
  T.Clicks = 0;
  // Deleting the selected last tab selects the new last one.
  T.Bar.Tabs().Delete(3);
  EXPECT_EQ(T.Bar.TabIndex(), 2);
  EXPECT_EQ(T.Clicks, 1);
  // Deleting another tab keeps the index and fires nothing.
  T.Bar.Tabs().Delete(0);
  EXPECT_EQ(T.Bar.TabIndex(), 1);
  EXPECT_EQ(T.Clicks, 1);
  // Inserting before the selected one keeps the same design selected.
  int Design = 7;
  T.Bar.Tabs().SetObject(1, &Design);
  T.Bar.Tabs().Insert(0, "Neu");
  EXPECT_EQ(T.Bar.TabIndex(), 2);
  EXPECT_EQ(T.Bar.Tabs().Objects(2), &Design);
  T.Bar.Tabs().Insert(3, "Hinten");
  EXPECT_EQ(T.Bar.TabIndex(), 2);
  T.Bar.Tabs().Clear();
  EXPECT_EQ(T.Bar.TabIndex(), -1);
  T.Bar.SetTabs({"A", "B"});
  EXPECT_EQ(T.Bar.TabIndex(), 0);
}

TEST(ZRTTabSet, TabIndexLimitsAndVeto)
{
  TabBar T(3);
  T.Bar.SetTabIndex(1);
  T.Bar.SetTabIndex(-1);
  EXPECT_EQ(T.Bar.TabIndex(), -1);
  T.Bar.SetTabIndex(2);
  for (int Bad : {3, -2}) {
    try {
      T.Bar.SetTabIndex(Bad);
      ADD_FAILURE() << Bad;
    } catch (const Exception& E) {
      EXPECT_EQ(E.Message(), "Registerindex außerhalb des zulässigen Bereichs");
    }
    EXPECT_EQ(T.Bar.TabIndex(), 2);
  }
  int Asked = -5;
  T.Clicks = 0;
  T.Bar.OnChange = [&](QObject*, int NewTab, bool& Allow) {
    Asked = NewTab;
    Allow = false;
  };
  T.Bar.SetTabIndex(0);
  EXPECT_EQ(Asked, 0);
  EXPECT_EQ(T.Bar.TabIndex(), 2);
  EXPECT_EQ(T.Clicks, 0);
}

TEST(ZRTTabSet, MouseKeysAndScroller)
{
  TabBar T;
  T.Bar.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&T.Bar));
  QTest::mouseClick(&T.Bar, Qt::LeftButton, {}, QPoint(60, 15)); // the slack before tab 1
  EXPECT_EQ(T.Bar.TabIndex(), 1);
  QTest::mouseClick(&T.Bar, Qt::LeftButton, {}, QPoint(60, 5)); // only 3 pixels up here
  EXPECT_EQ(T.Bar.TabIndex(), 1);
  QTest::mouseClick(&T.Bar, Qt::LeftButton, {}, QPoint(57, 5));
  EXPECT_EQ(T.Bar.TabIndex(), 0);

  // The left half is off at position 0 and cannot be pressed.
  TScroller* S = T.Bar.Scroller();
  EXPECT_FALSE(S->HalfEnabled(0));
  QTest::mousePress(S, Qt::LeftButton, {}, QPoint(4, 6));
  EXPECT_EQ(S->PressedHalf(), -1);
  QTest::mouseRelease(S, Qt::LeftButton, {}, QPoint(4, 6));
  EXPECT_EQ(T.Bar.FirstIndex(), 0);
  QTest::mousePress(S, Qt::LeftButton, {}, QPoint(16, 6));
  EXPECT_EQ(S->PressedHalf(), 1);
  QTest::mouseRelease(S, Qt::LeftButton, {}, QPoint(16, 6));
  EXPECT_EQ(T.Bar.FirstIndex(), 1);
  EXPECT_TRUE(S->HalfEnabled(0));
  // Released outside the half: no step.
  QTest::mousePress(S, Qt::LeftButton, {}, QPoint(16, 6));
  QMouseEvent Up(QEvent::MouseButtonRelease, QPointF(30, 6), S->mapToGlobal(QPointF(30, 6)), Qt::LeftButton,
                 Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(S, &Up);
  EXPECT_EQ(T.Bar.FirstIndex(), 1);

  T.Bar.Tabs().Put(7, "&Rückseite");
  T.Bar.setFocus();
  QTest::keyClick(&T.Bar, Qt::Key_R, Qt::AltModifier);
  EXPECT_EQ(T.Bar.TabIndex(), 7);
}

TEST(ZRTTabSet, ResizeShowsTheLastTabs)
{
  TabBar T(6);
  T.Bar.SetTabIndex(0);
  T.Bar.resize(1000, 25);
  T.Bar.DoLayout();
  EXPECT_EQ(T.Bar.FirstIndex(), 0);
  EXPECT_EQ(T.Bar.VisibleTabs(), 6);
  EXPECT_FALSE(T.Bar.Scroller()->isVisibleTo(&T.Bar));
}

TEST(ZRTTabSet, Pictures)
{
  TLocalizerEnv Env;
  QWidget Top;
  Top.resize(420, 60);
  auto* A = new TZRTTabSet(&Top);
  A->setGeometry(0, 0, 420, 22);
  A->SetSelectedColor(Top.palette().color(QPalette::Base));
  A->SetUnselectedColor(Top.palette().color(QPalette::Button));
  A->SetTabs({"Design 1", "&Vorderseite", "Rückseite"});
  A->SetTabIndex(1);
  auto* B = new TZRTTabSet(&Top);
  B->setGeometry(0, 30, 260, 22);
  for (int I = 1; I <= 9; ++I)
    B->Tabs().Add(QStringLiteral("Design %1").arg(I));
  B->SetTabIndex(4);
  Top.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Top));
  const QImage Img = Top.grab().toImage();
  Img.save(QStringLiteral(QUIRA_TEST_OUT "/tabset.png"));
  EXPECT_TRUE(B->Scroller()->isVisible());
  // The selected tab has no line above it; the others hang from one.
  const TTabPlace Sel = A->VisiblePlaces()[1];
  const QRgb Shadow = A->palette().color(QPalette::Dark).rgb();
  EXPECT_NE(Img.pixel(Sel.X + 10, 0), Shadow);
  EXPECT_EQ(Img.pixel(A->VisiblePlaces()[0].X + 10, 0), Shadow);
}
} // namespace core_tabset_test_cases
