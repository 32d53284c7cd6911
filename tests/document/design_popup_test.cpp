// The context menu a design decides on, and moving and copying the
// selection between the CD rings of a sheet.
#include "design_fixture.h"

#include <map>

namespace document_design_popup_test_cases {

namespace {

// Fake host that records what the design asks of it. The sheet code and turned flag it reports
// steer the ring layout, each item visibility is kept by name, and each popup is counted along
// with its last position. The fixed (1000, 2000) shift between work area and screen lets a test
// tell a converted position from a raw one.
class PopupHost : public FakeDesignHost
{
public:
  // Sheet code handed to the design through SheetArticleCode; changing it between calls switches
  // the ring layout the design works with.
  QString Code;
  bool Turned = false;
  // Latest visibility per item name; an item the latest menu did not set keeps whatever an earlier
  // menu left.
  std::map<QString, bool> Items;
  int Popups = 0;
  TPoint PopupAt;

  QString SheetArticleCode() override { return Code; }
  bool SheetShownTurned() override { return Turned; }
  void SetPopupItemVisible(const QString& Name, bool Visible) override { Items[Name] = Visible; }
  void PopupMenuAt(int X, int Y) override
  {
    ++Popups;
    PopupAt = TPoint(X, Y);
  }
  // Adds (1000, 2000); ScreenToWorkArea below subtracts the same amounts, so the two are exact
  // inverses.
  TPoint WorkAreaToScreen(TPoint P) override { return TPoint(P.X + 1000, P.Y + 2000); }
  TPoint ScreenToWorkArea(TPoint P) override { return TPoint(P.X - 1000, P.Y - 2000); }
  // A name never set counts as hidden, just like one set to false.
  bool Shown(const char* Name) const
  {
    const auto it = Items.find(QString::fromLatin1(Name));
    return it != Items.end() && it->second;
  }
};

// Ctx and Host are declared before Design, so both exist when Design is built from their addresses
// and outlive it on destruction.
class RingTest : public ::testing::Test
{
protected:
  TSettingsEnv Env;
  FakeServices Fakes;
  FakeDocumentContext Ctx{1000, 1400};
  PopupHost Host;
  TEinzelEtikett Design{&Ctx, &Host};

  // Builds a white rectangle of W x H centred at (X, Y), hands ownership to the design through
  // AddLoadedFigure and returns the raw pointer so the test can read the figure's centre later.
  TRechteck* AddBoxAt(double X, double Y, double W = 20, double H = 10)
  {
    auto r = std::make_unique<TRechteck>(&Ctx);
    r->SetCenterX(X);
    r->SetCenterY(Y);
    r->SetWidth(W);
    r->SetHeight(H);
    r->SetFillColor(clWhite);
    TRechteck* raw = r.get();
    Design.AddLoadedFigure(std::move(r));
    return raw;
  }
  // Selecting alone leaves the handles down; ShowTrackers(true) brings them up as a user selection
  // would.
  void SelectAll()
  {
    Design.SelectAll();
    Design.ShowTrackers(true);
  }
  // Converts millimetre coordinates to device coordinates through the context's scaler, for the
  // calls that take device positions.
  TPoint Device(double X, double Y)
  {
    return TPoint(Ctx.Scaler.XToDevice(float(X)), Ctx.Scaler.YToDevice(float(Y)));
  }
};

// Each row gives a sheet code, the turned flag, the box centre, the target ring and the expected
// shift. On the first sheet (62, 67) moves to ring 2 at (146, 148.5). Shown turned, the horizontal
// part flips: 148 goes to 64. From y 230 to ring 1 the shift is -163, twice the 81.5 step.
TEST_F(RingTest, MovesGoByTheDistanceOfTheRingCentres)
{
  struct Case
  {
    const char* Code;
    bool Turned;
    double X, Y;
    int Target;
    double DX, DY;
  } cases[] = {
    {"KV-7316", false, 62, 67, 2, 84, 81.5},
    {"KV-7316", true, 148, 67, 2, -84, 81.5},
    {"KV-7316", false, 62, 230, 1, 0, -163},
    {"KV-9184", false, 62.5, 62.5, 2, 85, 79.5},
    {"KV-5527", false, 105, 78.5, 3, 0, 140},
    {"ZURMARING", false, 105, 222.5, 1, 0, -148},
    {"QX2601", false, 105, 74.25, 3, 0, 148.5},
    {"ZURMACDFULLSIZE", false, 105, 80, 3, 0, 137},
    {"ZURMACDCLASSICSIZE", false, 105, 217, 1, 0, -137},
  };
  // Emptying figures, selection and undo list first makes each row start alone, so the single undo
  // step expected below belongs to that row's move.
  for (const Case& c : cases) {
    Design.FigureList.Clear();
    Design.Selection.Clear();
    Design.UndoList.Clear();
    Host.Code = QString::fromLatin1(c.Code);
    Host.Turned = c.Turned;
    TRechteck* r = AddBoxAt(c.X, c.Y);
    SelectAll();
    Design.MoveSelectionToRing(c.Target);
    EXPECT_NEAR(r->CenterX, c.X + c.DX, 1e-4) << c.Code << " " << c.Turned;
    EXPECT_NEAR(r->CenterY, c.Y + c.DY, 1e-4) << c.Code << " " << c.Turned;
    EXPECT_EQ(Design.UndoList.Count(), 1) << c.Code;
  }
}

// The two boxes at y 80 are copied to ring 3, 137 lower, so the copies sit at y 217 and become the
// selection while the originals stay. The copy takes two undo steps: the first Undo puts the
// copies back at y 80 and keeps four figures, and the second removes them.
TEST_F(RingTest, CopyingLeavesTheOriginalsAndTwoUndosRemoveBoth)
{
  Host.Code = QStringLiteral("ZURMACDFULLSIZE");
  TRechteck* a = AddBoxAt(95, 80);
  TRechteck* b = AddBoxAt(115, 80);
  SelectAll();
  Design.CopySelectionToRing(3);
  ASSERT_EQ(Design.GetFigureCount(), 4);
  EXPECT_DOUBLE_EQ(a->CenterY, 80);
  EXPECT_DOUBLE_EQ(b->CenterY, 80);
  ASSERT_EQ(Design.GetSelectedCount(), 2);
  EXPECT_NEAR(Design.GetSelected(0)->CenterY, 217, 1e-4);
  // The copy keeps its x of 115; only the vertical distance between the rings is applied.
  EXPECT_NEAR(Design.GetSelected(1)->CenterX, 115, 1e-4);
  EXPECT_EQ(Design.UndoList.Count(), 2);
  Design.Undo();
  EXPECT_EQ(Design.GetFigureCount(), 4);
  EXPECT_NEAR(Design.GetFigure(2)->CenterY, 80, 1e-4);
  Design.Undo();
  EXPECT_EQ(Design.GetFigureCount(), 2);
}

// At y 148.5 mm, exactly between rings 1 and 3 on this sheet, the point counts as ring 3, while
// one device unit higher gives ring 1. A sheet without rings answers 0.
TEST_F(RingTest, HalfwayBetweenTwoRingsCountsAsTheLowerRing)
{
  Host.Code = QStringLiteral("ZURMACDFULLSIZE");
  const TPoint half = Device(105, 148.5);
  EXPECT_EQ(Design.GetRingAt(half.X, half.Y), 3);
  EXPECT_EQ(Design.GetRingAt(half.X, half.Y - 1), 1);
  Host.Code = QStringLiteral("KV-7316");
  EXPECT_EQ(Design.GetRingAt(Device(140, 150).X, Device(140, 150).Y), 2);
  Host.Code = QStringLiteral("KV-3492");
  EXPECT_EQ(Design.GetRingAt(half.X, half.Y), 0);
}

// A sheet without rings ignores both move and copy, so the figure, the figure count and the undo
// list are unchanged.
TEST_F(RingTest, WithoutRingsNothingMovesAndNoUndoIsRecorded)
{
  Host.Code = QStringLiteral("KV-3492");
  TRechteck* r = AddBoxAt(105, 80);
  SelectAll();
  Design.MoveSelectionToRing(3);
  Design.CopySelectionToRing(3);
  EXPECT_DOUBLE_EQ(r->CenterY, 80);
  EXPECT_EQ(Design.GetFigureCount(), 1);
  EXPECT_EQ(Design.UndoList.Count(), 0);
  // The same ring, or a middle ring the sheet lacks, does nothing either.
  Host.Code = QStringLiteral("ZURMACDFULLSIZE");
  // The box at y 80 already lies in ring 1, and ring 2 is missing on this sheet, so neither call
  // records an undo step.
  Design.MoveSelectionToRing(1);
  Design.MoveSelectionToRing(2);
  EXPECT_EQ(Design.UndoList.Count(), 0);
}

// The box sits at (146, 148.5), the ring 2 position on this sheet from the move test, so only the
// ring 2 items are hidden while rings 1 and 3 are offered.
TEST_F(RingTest, RingItemsLeaveOutTheRingUnderTheSelection)
{
  Host.Code = QStringLiteral("KV-7316");
  AddBoxAt(146, 148.5);
  SelectAll();
  const int arrow = Host.ArrowTool;
  // ShowPopupMenu pops up at the given (5, 6) without the screen conversion that RightClick
  // applies.
  Design.ShowPopupMenu(5, 6, 2);
  EXPECT_EQ(Host.Popups, 1);
  EXPECT_EQ(Host.PopupAt, TPoint(5, 6));
  EXPECT_TRUE(Host.Shown("mnuAuswahlkopieren1"));
  EXPECT_FALSE(Host.Shown("mnuAuswahlkopieren2"));
  EXPECT_TRUE(Host.Shown("mnuAuswahlkopieren3"));
  EXPECT_FALSE(Host.Shown("mnuAuswahlverschieben2"));
  EXPECT_TRUE(Host.Shown("mnuZentrierenMitte"));
  EXPECT_TRUE(Host.Shown("mnuZentrierenHaupt"));
  EXPECT_FALSE(Host.Shown("mnuZwZentrieren"));
  // Showing the menu picks the select tool once more, so the host's tool counter rises by one.
  EXPECT_EQ(Host.ArrowTool, arrow + 1); // the select tool again

  Host.Code = QStringLiteral("ZURMARING");
  Design.ShowPopupMenu(5, 6, 2);
  EXPECT_FALSE(Host.Shown("mnuZentrierenMitte"));
  EXPECT_FALSE(Host.Shown("mnuAuswahlkopieren2"));
  EXPECT_FALSE(Host.Shown("mnuAuswahlverschieben2"));

  Host.Code = QStringLiteral("KV-3492");
  Design.ShowPopupMenu(5, 6, 2);
  EXPECT_FALSE(Host.Shown("mnuZentrierenHaupt"));
  EXPECT_FALSE(Host.Shown("mnuAuswahlkopieren"));
  EXPECT_TRUE(Host.Shown("mnuZwZentrieren"));
}

// Boxes sit at x 30, 80 and 130 mm, y 30, with the first two selected. RightClick converts its
// work-area position to the screen through the host, which is why the popup lands at (pa.X + 1000,
// pa.Y + 2000).
TEST_F(RingTest, RightClickSelectsByWhatLiesUnderThePointer)
{
  TRechteck* a = AddBoxAt(30, 30);
  TRechteck* b = AddBoxAt(80, 30);
  AddBoxAt(130, 30);
  Design.SelectFigure(0);
  Design.SelectFigure(1);
  Design.ShowTrackers(true);
  // On one of several selected: all stay, figure items shown.
  const TPoint pa = Device(30, 30);
  Design.RightClick(pa.X, pa.Y);
  EXPECT_EQ(Design.GetSelectedCount(), 2);
  EXPECT_TRUE(Host.Shown("mnuStiftdicke"));
  EXPECT_FALSE(Host.Shown("mnuGroesse")); // two selected
  EXPECT_EQ(Host.PopupAt, TPoint(pa.X + 1000, pa.Y + 2000));
  // On empty space: the selection stays, only the general items.
  const TPoint empty = Device(30, 150);
  // Nothing lies at y 150, so the selection is kept but the figure items are hidden; only the
  // general items such as zoom stay.
  Design.RightClick(empty.X, empty.Y);
  EXPECT_EQ(Design.GetSelectedCount(), 2);
  EXPECT_FALSE(Host.Shown("mnuStiftdicke"));
  EXPECT_FALSE(Host.Shown("mnu90Clockwise"));
  EXPECT_TRUE(Host.Shown("mnuZoom"));
  EXPECT_FALSE(Host.Shown("mnuGitterfarbe"));
  // On an unselected figure: it alone is selected.
  const TPoint pc = Device(130, 30);
  // A right click on an unselected figure replaces the selection with that figure alone. With one
  // figure selected, the size item becomes available again.
  Design.RightClick(pc.X, pc.Y);
  ASSERT_EQ(Design.GetSelectedCount(), 1);
  EXPECT_EQ(Design.GetSelected(0), Design.GetFigure(2));
  EXPECT_TRUE(Host.Shown("mnuGroesse"));
  EXPECT_TRUE(Host.Shown("mnu90Clockwise"));
  EXPECT_FALSE(Host.Shown("mnuFeld"));
  (void)a;
  (void)b;
}

} // namespace
} // namespace document_design_popup_test_cases
