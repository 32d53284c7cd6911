/*
 * Exercises the design's editing commands on boxes from the DesignTest fixture: stacking order,
 * style setters, undo suspension, geometry changes from commands and keys, deleting, duplicating,
 * grouping, ungrouping and font styles. Each test runs a command on a selection and checks the
 * figure order, the selection, the Modified flag and the undo list's count and caption. It then
 * undoes and compares the order, the selection or the saved figure records with the state before.
 * Order() and SelectedIds() give the boxes' ids in stacking order, with -1 for a figure the
 * fixture did not add, such as a new group.
 */
#include "ProbeFigure.h"
#include "design_fixture.h"
#include "document/RTFText.h"

#include "document/FigureGroup.h"
#include "document/Linie.h"

#include <algorithm>

namespace document_design_commands_test_cases {

namespace {

using Ints = std::vector<int>;

TEST_F(DesignTest, ZOrderCommands)
{
  enum Op { Forward, Backward, Front, Back };
  // Each case selects among five boxes stacked 0 to 4 and names the order expected afterwards.
  // Forward with 1 and 2 lifts both above 3, giving 0 3 1 2 4. Boxes already on top stay put yet
  // still count as a step, since every case expects one undo item and Modified set.
  struct Case
  {
    Op Command;
    Ints Selected;
    Ints Expected;
    const char* Caption;
  } cases[] = {
    {Forward, {1, 2}, {0, 3, 1, 2, 4}, "Eine Ebene nach vorne"},
    {Forward, {3, 4}, {0, 1, 2, 3, 4}, "Eine Ebene nach vorne"},
    {Forward, {2, 4}, {0, 1, 3, 2, 4}, "Eine Ebene nach vorne"},
    {Backward, {2, 3}, {0, 2, 3, 1, 4}, "Eine Ebene nach hinten"},
    {Backward, {0, 1}, {0, 1, 2, 3, 4}, "Eine Ebene nach hinten"},
    {Front, {1, 3}, {0, 2, 4, 1, 3}, "In den Vordergrund"},
    {Front, {3, 1}, {0, 2, 4, 1, 3}, "In den Vordergrund"},
    {Back, {1, 3}, {1, 3, 0, 2, 4}, "In den Hintergrund"},
    {Back, {4}, {4, 0, 1, 2, 3}, "In den Hintergrund"},
  };
  AddBoxes(5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Caption);
    // The selection is rebuilt in the listed order, so the {3, 1} case shows that bringing to
    // front keeps the stacking order of the selected figures, not the order they were picked in.
    Select({});
    for (int i : c.Selected)
      Design.SelectFigure(i);
    // Cleared so each case proves that the command itself marks the design modified.
    Design.Modified = false;
    switch (c.Command) {
    case Forward: Design.BringForward(); break;
    case Backward: Design.SendBackward(); break;
    case Front: Design.BringToFront(); break;
    case Back: Design.SendToBack(); break;
    }
    EXPECT_EQ(Order(), c.Expected);
    EXPECT_TRUE(Design.Modified);
    ASSERT_EQ(Design.UndoList.Count(), 1);
    EXPECT_EQ(Design.GetUndoCaption(), QString::fromUtf8(c.Caption));
    // Taken before Undo: undoing restores the stacking order but must leave this selection as it
    // was.
    const Ints selected = SelectedIds();
    Design.Undo();
    EXPECT_EQ(Order(), (Ints{0, 1, 2, 3, 4}));
    EXPECT_EQ(SelectedIds(), selected) << "undo keeps the selection";
    EXPECT_EQ(Design.UndoList.Count(), 0);
  }
  Design.DeselectAll();
  // With nothing selected the command records no undo item.
  Design.BringToFront();
  EXPECT_EQ(Design.UndoList.Count(), 0);
}

TEST_F(DesignTest, StyleSetterWithNothingSelectedBeepsOnly)
{
  AddBoxes(2);
  // No figure is selected, so the setter only beeps: no item, and the document stays unmodified.
  Design.SetPenColor(0xFF);
  EXPECT_EQ(Fakes.Messages->Beeps, 1);
  EXPECT_EQ(Design.UndoList.Count(), 0);
  EXPECT_FALSE(Design.Modified);
}

TEST_F(DesignTest, StyleSetterNoSelectedFigureTakesBeepsAndLeavesNoItem)
{
  auto line = std::make_unique<TLinie>(&Ctx);
  Design.AddFigure(std::move(line), true);
  Design.UndoList.Clear();
  Design.Modified = false;
  const int refreshes = Host.Refreshes;
  // The selected line has no font size to take, so the setter beeps and records nothing, yet the
  // host still refreshes.
  Design.SetFontSize(12);
  EXPECT_EQ(Fakes.Messages->Beeps, 1);
  EXPECT_EQ(Design.UndoList.Count(), 0);
  EXPECT_FALSE(Design.Modified);
  EXPECT_GT(Host.Refreshes, refreshes);
}

TEST_F(DesignTest, StyleOnAMixedSelectionIsOneItemForAll)
{
  auto line = std::make_unique<TLinie>(&Ctx);
  TLinie* l = line.get();
  Design.AddFigure(std::move(line), false);
  TRechteck* r = AddBox(1);
  const TColor oldLine = l->PenColor;
  Select({0, 1});
  Design.UndoList.Clear();
  // Two setters make two items; the last, for the pen colour, holds both figures.
  Design.SetFillColor(0x0000FF);
  Design.SetPenColor(0x00FF00);
  EXPECT_EQ(Fakes.Messages->Beeps, 0);
  ASSERT_EQ(Design.UndoList.Count(), 2);
  EXPECT_EQ(Design.GetUndoCaption(), QStringLiteral("Stiftfarbe"));
  auto* item = dynamic_cast<TVXUndoPropertyItem*>(Design.UndoList.Last());
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Figures.Count(), 2);
  EXPECT_EQ(l->PenColor, 0x00FF00u);
  EXPECT_EQ(r->PenColor, 0x00FF00u);
  EXPECT_EQ(r->Fill->Color(), 0x0000FFu);

  // Deselecting first shows that undo makes the restored figures the selection and shows their
  // trackers again.
  Design.DeselectAll();
  Design.Undo();
  EXPECT_EQ(l->PenColor, oldLine);
  // Both pen colours go back to the line's old one, which the box had as well.
  EXPECT_EQ(r->PenColor, oldLine);
  EXPECT_EQ(Design.GetSelectedCount(), 2) << "the restored figures become the selection";
  EXPECT_TRUE(Design.TrackersShown);
  // The earlier item gives the box back its solid white fill.
  Design.Undo();
  EXPECT_EQ(r->Fill->Kind(), fkSolid);
  EXPECT_EQ(r->Fill->Color(), clWhite);
}

TEST_F(DesignTest, SuspendedSetterTakesBackTheCallersItem)
{
  AddBox(0, fkLinie);
  AddBoxes(0);
  Select({0});
  // The caller's item is saved before the setter. Under suspension the setter takes it back, so
  // the list ends empty and the flag drops when the scope closes.
  Design.SaveUndoProperty("outer");
  {
    TUndoSuspension quiet(Design.UndoSuspended);
    Design.SetFontName("Arial");
  }
  EXPECT_EQ(Design.UndoList.Count(), 0);
  EXPECT_FALSE(Design.UndoSuspended);
}

TEST_F(DesignTest, SuspensionEndsWhenACommandThrows)
{
  // TUndoSuspension raises the flag for its scope and lowers it again when the scope is left, so
  // an exception thrown inside still leaves undo enabled afterwards.
  EXPECT_THROW(
    {
      TUndoSuspension quiet(Design.UndoSuspended);
      EXPECT_TRUE(Design.UndoSuspended);
      throw std::runtime_error("failed");
    },
    std::runtime_error);
  EXPECT_FALSE(Design.UndoSuspended);
}

TEST_F(DesignTest, GeometryCommandsAreOneStepEach)
{
  AddBoxes(3);
  Select({0, 2});
  struct Case
  {
    std::function<void()> Run;
    const char* Caption;
  } cases[] = {
    {[&] { Design.MoveSelection(3, -2); }, "Position"},
    {[&] { Design.SetSelectionCenter(70, 50); }, "Position"},
    {[&] { Design.RotateSelection(15); }, "Drehen"},
    {[&] { Design.ResizeSelection(2, 4); }, "Größe ändern"},
    {[&] { Design.MoveSelectionByDevice(TPoint(0, 0), TPoint(8, 4)); }, "Position"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Caption);
    // Both selected figures are written before each command, so the undo can be checked byte for
    // byte against them.
    TVXUndoStream before0, before2;
    Design.GetFigure(0)->SaveToStream(before0);
    Design.GetFigure(2)->SaveToStream(before2);
    c.Run();
    ASSERT_EQ(Design.UndoList.Count(), 1);
    EXPECT_EQ(Design.GetUndoCaption(), QString::fromUtf8(c.Caption));
    TVXUndoStream after;
    Design.GetFigure(0)->SaveToStream(after);
    // Only figure 0 is checked for a change, since every command here moves, turns or sizes it.
    EXPECT_NE(after.Bytes(), before0.Bytes());
    Design.Undo();
    TVXUndoStream back0, back2;
    Design.GetFigure(0)->SaveToStream(back0);
    Design.GetFigure(2)->SaveToStream(back2);
    EXPECT_EQ(back0.Bytes(), before0.Bytes());
    EXPECT_EQ(back2.Bytes(), before2.Bytes());
  }
  // Figure 1 was never selected and stays at its start centre of 30.
  EXPECT_DOUBLE_EQ(Design.GetFigure(1)->CenterX, 30);
  // Each selected figure's own centre is put on the point: figure 0 lands at x 70, not at 50,
  // where shifting the pair's common centre of 30 would put it.
  Design.SetSelectionCenter(70, 50);
  EXPECT_DOUBLE_EQ(Design.GetFigure(0)->CenterX, 70);
  EXPECT_DOUBLE_EQ(Design.GetFigure(2)->CenterY, 50);
  // The step of 8 by 4 device units moves the figures by 2 and 1, the fixture's scale between
  // device and figure units.
  Design.MoveSelectionByDevice(TPoint(0, 0), TPoint(8, 4));
  EXPECT_DOUBLE_EQ(Design.GetFigure(0)->CenterX, 72);
  EXPECT_DOUBLE_EQ(Design.GetFigure(0)->CenterY, 51);
}

// An arrow key writes each selected figure once, for its undo copy: that a
// figure changed is seen from its geometry, not from its record written
// before and after (a picture's record holds its whole file), so a held
// key on large pictures costs no more than the undo copy.
TEST_F(DesignTest, GeometryKeysWriteEachFigureOnlyForItsUndo)
{
  for (int i = 0; i < 2; ++i) {
    auto P = std::make_unique<TProbeFigure>(&Ctx);
    P->SetCenterX(20 + 30 * i);
    P->SetCenterY(20);
    P->SetWidth(10);
    P->SetHeight(10);
    Design.AddFigure(std::move(P), false);
  }
  Select({0, 1});
  const struct
  {
    const char* Name;
    std::function<void()> Run;
    bool Step;
  } Cases[] = {
    {"move", [&] { Design.MoveSelection(0.5, 0); }, true},
    {"turn", [&] { Design.RotateSelection(15); }, true},
    {"grow", [&] { Design.ResizeSelection(1, 0); }, true},
    {"move by nothing", [&] { Design.MoveSelection(0, 0); }, false},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    Design.UndoList.Clear();
    // Saves is a static counter on the probe figure, reset for each case.
    TProbeFigure::Saves = 0;
    C.Run();
    // Two writes, one per selected figure for its undo copy, even for the move by nothing, which
    // then records no step.
    EXPECT_EQ(TProbeFigure::Saves, 2);
    EXPECT_EQ(Design.UndoList.Count(), C.Step ? 1 : 0);
  }
}

// Shift+arrow on a group (which takes no size from the keys) changes
// nothing: no undo step, the document not modified. Ctrl+arrow on a group
// that turns only by quarter turns turns it by a quarter in the key's sense
// (from between two quarters to the next one); a group that turns freely
// turns by 15 degrees.
TEST_F(DesignTest, KeyGeometryOnAGroupTakesOnlyWhatTheGroupCan)
{
  const struct
  {
    const char* Name;
    bool FreeRotation;
    bool WithBox; // a plain box selected beside the group
    double Start; // the group's angle before
    std::function<void(TEinzelEtikett&)> Run;
    bool Step;
    double Angle; // of the group afterwards
  } cases[] = {
    {"grow", true, false, 0, [](TEinzelEtikett& D) { D.ResizeSelection(2, 0); }, false, 0},
    {"shrink", false, false, 0, [](TEinzelEtikett& D) { D.ResizeSelection(0, -2); }, false, 0},
    {"grow with a box", true, true, 0, [](TEinzelEtikett& D) { D.ResizeSelection(2, 0); }, true, 0},
    {"15 degrees", false, false, 0, [](TEinzelEtikett& D) { D.RotateSelection(15); }, true, 90},
    {"-15 degrees", false, false, 0, [](TEinzelEtikett& D) { D.RotateSelection(-15); }, true, 270},
    {"5 degrees from 90", false, false, 90, [](TEinzelEtikett& D) { D.RotateSelection(5); }, true, 180},
    {"-15 degrees from 270", false, false, 270, [](TEinzelEtikett& D) { D.RotateSelection(-15); }, true, 180},
    {"15 degrees from 30", false, false, 30, [](TEinzelEtikett& D) { D.RotateSelection(15); }, true, 90},
    {"-15 degrees from 30", false, false, 30, [](TEinzelEtikett& D) { D.RotateSelection(-15); }, true, 0},
    {"quarter turn", false, false, 0, [](TEinzelEtikett& D) { D.RotateSelection(-90); }, true, 270},
    {"half turn", false, false, 90, [](TEinzelEtikett& D) { D.RotateSelection(180); }, true, 270},
    {"60 degrees", false, false, 0, [](TEinzelEtikett& D) { D.RotateSelection(60); }, true, 90},
    {"no turn", false, false, 0, [](TEinzelEtikett& D) { D.RotateSelection(0); }, false, 0},
    {"free 15 degrees", true, false, 0, [](TEinzelEtikett& D) { D.RotateSelection(15); }, true, 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The design is emptied and rebuilt for every case, so each starts from the same three boxes.
    Design.SelectAll();
    Design.DeleteSelection();
    AddBox(0);
    AddBox(1);
    AddBox(3);
    Select({0, 1});
    Design.GroupSelection();
    // The group takes the place of the topmost grouped box: [group, box 3].
    auto* g = dynamic_cast<TFigureGroup*>(Design.GetFigure(0));
    ASSERT_NE(g, nullptr);
    g->FreeRotation = c.FreeRotation;
    g->SetAngle(c.Start);
    // With the box, index 1 is box 3 beside the group. The box grows, so that case records a step
    // while the group keeps its width.
    Select(c.WithBox ? std::initializer_list<int>{0, 1} : std::initializer_list<int>{0});
    Design.UndoList.Clear();
    Design.Modified = false;
    // The context's flag is cleared too, since a case without a step must leave it unset.
    Ctx.Modified = false;
    TVXUndoStream before;
    g->SaveToStream(before);
    const double width = g->Width;
    c.Run(Design);
    EXPECT_EQ(Design.UndoList.Count(), c.Step ? 1 : 0);
    EXPECT_EQ(Ctx.Modified, c.Step);
    EXPECT_DOUBLE_EQ(g->Angle, c.Angle);
    EXPECT_DOUBLE_EQ(g->Width, width);
    // When nothing should change, the group's record must be byte for byte what it was.
    if (!c.Step) {
      TVXUndoStream after;
      g->SaveToStream(after);
      EXPECT_EQ(after.Bytes(), before.Bytes());
    }
  }
}

TEST_F(DesignTest, DeletedFiguresReturnToTheirPlaces)
{
  // Each triple deletes three of six boxes picked in a different order; undo must put every one
  // back at its old index, whatever the picking order.
  const int orders[][3] = {{1, 3, 4}, {4, 1, 3}, {3, 4, 1}, {0, 2, 4}};
  AddBoxes(6);
  for (const auto& o : orders) {
    Select({o[0], o[1], o[2]});
    Design.DeleteSelection();
    EXPECT_EQ(Design.GetFigureCount(), 3);
    EXPECT_EQ(Design.GetSelectedCount(), 0);
    EXPECT_EQ(Design.SelectedKindCount[fkRechteck], 0);
    EXPECT_EQ(Design.GetUndoCaption(), QStringLiteral("Löschen"));
    Design.Undo();
    EXPECT_EQ(Order(), (Ints{0, 1, 2, 3, 4, 5}));
    Ints sel = SelectedIds();
    // Sorted, so the check does not depend on the order of the restored selection.
    std::sort(sel.begin(), sel.end());
    Ints want(std::begin(o), std::end(o));
    std::sort(want.begin(), want.end());
    EXPECT_EQ(sel, want);
    // SelectedKindCount tracks the selected boxes: zero after deleting, three after undo.
    EXPECT_EQ(Design.SelectedKindCount[fkRechteck], 3);
  }
  Design.DeselectAll();
  // Deleting with nothing selected only beeps.
  Design.DeleteSelection();
  EXPECT_EQ(Fakes.Messages->Beeps, 1);
  EXPECT_EQ(Design.UndoList.Count(), 0);
}

TEST_F(DesignTest, DeleteItemFreesItsFiguresWhenDropped)
{
  AddBoxes(2);
  Select({0, 1});
  Design.DeleteSelection();
  // Freed by the item; a leak checker would see them otherwise.
  Design.DropLastUndo();
  // Dropping discards the item without undoing it, so the figures stay out of the design.
  EXPECT_EQ(Design.GetFigureCount(), 0);
}

TEST_F(DesignTest, DuplicateSelectsTheClonesOnTop)
{
  AddBoxes(3);
  // Picked as 2 then 0: the clones are appended on top in that order, the clone of 2 at index 3
  // and the clone of 0 at index 4, each at its original's centre.
  Select({2, 0});
  Design.Modified = false;
  Design.DuplicateSelection();
  ASSERT_EQ(Design.GetFigureCount(), 5);
  EXPECT_EQ(Design.UndoList.Count(), 1);
  EXPECT_EQ(Design.GetUndoCaption(), QStringLiteral("Duplizieren"));
  EXPECT_TRUE(Design.Modified);
  EXPECT_FALSE(Design.UndoSuspended);
  ASSERT_EQ(Design.GetSelectedCount(), 2);
  EXPECT_EQ(Design.GetSelected(0), Design.GetFigure(3));
  EXPECT_DOUBLE_EQ(Design.GetFigure(3)->CenterX, Design.GetFigure(2)->CenterX);
  EXPECT_DOUBLE_EQ(Design.GetFigure(4)->CenterX, Design.GetFigure(0)->CenterX);
  Design.Undo();
  // Undo removes both clones and leaves nothing selected.
  EXPECT_EQ(Order(), (Ints{0, 1, 2}));
  EXPECT_EQ(Design.GetSelectedCount(), 0);
}

TEST_F(DesignTest, GroupingFiguresOneAndThreeIsUndone)
{
  AddBoxes(5);
  TFigure* one = Design.GetFigure(1);
  TFigure* three = Design.GetFigure(3);
  // Picked as 3 then 1, yet the group's children keep their stacking order, one before three.
  Select({3, 1});
  Design.GroupSelection();
  ASSERT_EQ(Design.GetFigureCount(), 4);
  auto* group = dynamic_cast<TFigureGroup*>(Design.GetFigure(2));
  ASSERT_NE(group, nullptr) << "just above the topmost grouped figure";
  // The group sits where figure 3 was, above 2 and below 4; the -1 is the group, which the fixture
  // did not add.
  EXPECT_EQ(Order(), (Ints{0, 2, -1, 4}));
  ASSERT_EQ(group->Children.Count(), 2);
  EXPECT_EQ(group->Children[0], one);
  EXPECT_EQ(group->Children[1], three);
  // The group's box spans both children. Centres 30 and 70 with boxes 10 wide give centre 50 and
  // width 50; the height stays 8.
  EXPECT_NEAR(group->CenterX, 50, 0.02);
  EXPECT_NEAR(group->Width, 50, 0.02);
  EXPECT_NEAR(group->Height, 8, 0.02);
  EXPECT_TRUE(group->FreeRotation);
  EXPECT_EQ(SelectedIds(), Ints{-1});
  EXPECT_EQ(Design.GetUndoCaption(), QStringLiteral("Gruppieren"));

  Design.Undo();
  EXPECT_EQ(Order(), (Ints{0, 1, 2, 3, 4}));
  // Undo restores the two boxes and selects them again.
  EXPECT_EQ(SelectedIds(), (Ints{1, 3}));
  // The children survived the group.
  EXPECT_DOUBLE_EQ(one->CenterX, 30);
  EXPECT_DOUBLE_EQ(three->CenterX, 70);
}

TEST_F(DesignTest, GroupRotationFollowsItsChildren)
{
  struct Case
  {
    uint8_t Kind;
    bool Free;
  } cases[] = {{fkBild, false}, {fkBild32, true}, {fkEllipse, true}};
  for (const Case& c : cases) {
    TEinzelEtikett d(&Ctx, &Host);
    d.AddFigure(std::make_unique<KindBox>(&Ctx, c.Kind), false);
    d.AddFigure(std::make_unique<TRechteck>(&Ctx), false);
    d.SelectFigure(0);
    d.SelectFigure(1);
    d.GroupSelection();
    auto* g = dynamic_cast<TFigureGroup*>(d.GetFigure(0));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->FreeRotation, c.Free) << int(c.Kind);
  }
  // A group that may not turn freely passes that on.
  AddBoxes(2);
  // An inner group that may not turn freely makes the outer group fixed as well.
  auto inner = std::make_unique<TFigureGroup>(&Ctx);
  inner->FreeRotation = false;
  Design.AddFigure(std::move(inner), false);
  Select({0, 2});
  Design.GroupSelection();
  EXPECT_FALSE(static_cast<TFigureGroup*>(Design.GetSelected(0))->FreeRotation);
}

TEST_F(DesignTest, UngroupPutsTheChildrenInTheGroupsPlace)
{
  AddBoxes(5);
  Select({2, 3, 4});
  Design.GroupSelection();
  AddBox(5);
  AddBox(6);
  Design.UndoList.Clear();
  // 0, 1, group, 5, 6
  TFigure* group = Design.GetFigure(2);
  Select({2});
  Design.UngroupSelection();
  // The three children fill the group's index in their own order, so the ids run 0 to 6 again and
  // the children become the selection.
  EXPECT_EQ(Order(), (Ints{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(SelectedIds(), (Ints{2, 3, 4}));
  EXPECT_EQ(Design.GetUndoCaption(), QStringLiteral("Gruppierung aufheben"));

  Design.Undo();
  EXPECT_EQ(Order(), (Ints{0, 1, -1, 5, 6}));
  // Undo puts back the same group object, with its three children, at its old index and selects
  // it.
  EXPECT_EQ(Design.GetFigure(2), group);
  EXPECT_EQ(Design.GetSelected(0), group);
  EXPECT_EQ(static_cast<TFigureGroup*>(group)->Children.Count(), 3);

  // Ungrouping again and dropping the item frees the group, not the children.
  Design.UngroupSelection();
  Design.DropLastUndo();
  EXPECT_EQ(Order(), (Ints{0, 1, 2, 3, 4, 5, 6}));
  // Box 4 keeps its centre of 90 after the group is freed.
  EXPECT_DOUBLE_EQ(Design.GetFigure(4)->CenterX, 90);

  Select({0});
  // A plain box cannot be ungrouped, so no item is recorded.
  Design.UngroupSelection();
  EXPECT_EQ(Design.UndoList.Count(), 0);
}

// A group whose centre lies between two clip regions (the rings of a CD
// sheet) is clipped away; its children, each in a region of its own, show
// once ungrouped only where the window repaints.
TEST_F(DesignTest, UngroupRepaintsWhereTheChildrenAre)
{
  AddBoxes(4);
  Select({0, 3});
  Design.GroupSelection();
  auto* group = dynamic_cast<TFigureGroup*>(Design.GetFigure(2));
  ASSERT_NE(group, nullptr);
  std::vector<TFigure*> children{group->Children[0], group->Children[1]};
  Select({2});
  // Cleared so that only the rectangles from ungrouping count.
  Ctx.Invalidated.clear();
  Design.UngroupSelection();
  for (TFigure* child : children) {
    // Each child's bounds must lie wholly inside one repainted rectangle.
    const TRect b = Bounds(child);
    const bool repainted = std::any_of(Ctx.Invalidated.begin(), Ctx.Invalidated.end(), [&](const TRect& R) {
      return R.Left <= b.Left && R.Top <= b.Top && R.Right >= b.Right && R.Bottom >= b.Bottom;
    });
    EXPECT_TRUE(repainted) << Ids[child];
  }
}

TEST_F(DesignTest, GroupingNeedsTwoFigures)
{
  AddBoxes(2);
  // A single selected figure cannot form a group: nothing changes and no item is recorded.
  Select({0});
  Design.GroupSelection();
  EXPECT_EQ(Design.GetFigureCount(), 2);
  EXPECT_EQ(Design.UndoList.Count(), 0);
}

} // namespace

// The bold button pressed while italic is down: only bold is switched on the
// rich text; its underline stays. Undo gives the old text back.
TEST_F(DesignTest, FontStyleSwitchesOnlyTheButtonThatChanged)
{
  auto text = std::make_unique<TRTFText>(&Ctx);
  text->SetCenterX(30);
  text->SetCenterY(20);
  text->SetWidth(40);
  text->SetHeight(16);
  text->SetPlainText(QStringLiteral("ab"));
  // Italic and underline are set together; the underline reads back as 512 in TextProperties, as
  // the assertion below shows.
  text->SetFontStyle(2 | 4, 0);
  TRTFText* t = text.get();
  Design.AddFigure(std::move(text), true);
  Design.UndoList.Clear();
  ASSERT_EQ(t->TextProperties.FontStyle, 2 | 512);
  const QByteArray before = t->RTFText();

  // With 1 as the second argument only bold is switched, to on as in the given set, so italic and
  // the underline stay.
  Design.SetFontStyle(1 | 2, 1);
  EXPECT_EQ(t->TextProperties.FontStyle, 1 | 2 | 512);
  EXPECT_EQ(Design.UndoList.Count(), 1);
  // Underline switched off alone.
  Design.SetFontStyle(1 | 2, 3);
  EXPECT_EQ(t->TextProperties.FontStyle, 1 | 2);
  // Changed 0: exactly the given set.
  Design.SetFontStyle(4, 0);
  EXPECT_EQ(t->TextProperties.FontStyle, 512);
  Design.Undo();
  Design.Undo();
  Design.Undo();
  // Three undos leave one figure. It is looked up through the list rather than through t, and its
  // rich text must equal the text saved before.
  ASSERT_EQ(Design.FigureList.Count(), 1);
  auto* back = dynamic_cast<TRTFText*>(*Design.FigureList.begin());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->RTFText(), before);
}
} // namespace document_design_commands_test_cases
