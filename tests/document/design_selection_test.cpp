/*
 * Exercises the selection side of TEinzelEtikett through the DesignTest fixture and its helpers
 * (AddBox, AddBoxes, Select, SelectedIds, Bounds). The tests cover how adding and editing record
 * undo steps and captions, how per-kind counters and capability predicates follow what is
 * selected, and how keyboard stepping, rubber bands and hit tests pick figures. They also check
 * how trackers, change events and the modified flag react, and what bounding rectangles the
 * selection reports. The last tests cover the rich-text template ini, printing passes that can be
 * cancelled, and the order in which records are written to a filer.
 */
#include "design_fixture.h"

#include "core/Localizer.h"
#include "core/MemIniFile.h"
#include "document/EtikettFiler.h"
#include "document/LabelPrintJob.h"
#include "document/Linie.h"
#include "document/Undo.h"

#include <QScopeGuard>

namespace document_design_selection_test_cases {

namespace {

// AddBox adds without selecting and leaves Modified false, yet it records one undo step captioned
// "Neues Element". AddFigure with true selects the new figure and marks both the design and the
// context as modified.
TEST_F(DesignTest, AddFigureSelectsAndRecordsCreation)
{
  AddBox(0);
  EXPECT_EQ(Design.GetSelectedCount(), 0);
  EXPECT_FALSE(Design.Modified);
  ASSERT_EQ(Design.UndoList.Count(), 1);
  EXPECT_EQ(Design.GetUndoCaption(), QStringLiteral("Neues Element"));

  auto r = std::make_unique<TRechteck>(&Ctx);
  TRechteck* raw = r.get();
  Design.AddFigure(std::move(r), true);
  EXPECT_EQ(SelectedIds().size(), 1u);
  EXPECT_EQ(Design.GetSelected(0), raw);
  EXPECT_TRUE(Design.Modified);
  EXPECT_TRUE(Ctx.Modified);
  EXPECT_EQ(Design.GetSelectionState(), ssOne);

  Design.UndoSuspended = true;
  AddBox(5);
  EXPECT_EQ(Design.UndoList.Count(), 2);
}

// The Edit menu names the step it would undo in the language chosen now:
// steps recorded in German read in English after a switch to English, by
// whichever recorder took them; a caption that is never translated stays.
TEST_F(DesignTest, UndoCaptionsReadInTheLanguageChosenSince)
{
  // The guard puts the language back to German when the test leaves, even through a failed ASSERT.
  const auto German = qScopeGuard([] { Localizer().SetLanguage(0); });
  Localizer().SetLanguage(0);
  AddBox(0);
  AddBox(1);
  Select({0, 1});
  Design.SetPenColor(0x00FF00);
  Design.BringToFront();
  Design.GroupSelection();
  Design.DeleteSelection();
  Design.UndoList.Add(std::make_unique<TVXUndoPropertyItem>(QStringLiteral("Bildänderung")));
  // Seven steps: two additions, the pen colour, bring to front, group, delete and the property
  // item added by hand.
  ASSERT_EQ(Design.UndoList.Count(), 7);
  EXPECT_EQ(Design.GetUndoCaption(), QStringLiteral("Bildänderung"));
  // DropLast removes the newest step without undoing it, so the caption falls back to the delete
  // step.
  Design.UndoList.DropLast();
  EXPECT_EQ(Design.GetUndoCaption(), QStringLiteral("Löschen"));

  Localizer().SetLanguage(1);
  Design.UndoList.Add(std::make_unique<TVXUndoPropertyItem>(QStringLiteral("Bildänderung")));
  QStringList Captions;
  // Reads the caption and then undoes, until the list is empty, so the captions come newest first.
  // The property item added after the switch keeps its German text because that caption is never
  // translated.
  for (; !Design.UndoList.Empty(); Design.Undo())
    Captions << Design.GetUndoCaption();
  EXPECT_EQ(Captions.join(u'|').toStdString(),
            "Bildänderung|Delete|Group|Bring to front|Pen colour|New element|New element");
}

// The counters are indexed by figure kind, and every way of leaving the selection must decrement
// them: DeselectAt, toggling a selected figure and DeselectAll. The final loop checks that every
// kind is back to zero.
TEST_F(DesignTest, KindCountersFollowTheSelection)
{
  AddBox(0, fkLinie);
  AddBox(1, fkRechteck);
  AddBox(2, fkRechteck);
  AddBox(3, fkFigure);
  Select({0, 1, 2, 3});
  EXPECT_EQ(Design.SelectedKindCount[fkLinie], 1);
  EXPECT_EQ(Design.SelectedKindCount[fkRechteck], 2);
  EXPECT_EQ(Design.GetSelectionState(), ssMany);
  Design.DeselectAt(1);
  EXPECT_EQ(Design.SelectedKindCount[fkRechteck], 1);
  Design.ToggleFigure(0);
  EXPECT_EQ(Design.SelectedKindCount[fkLinie], 0);
  Design.DeselectAll();
  for (size_t k = 0; k < FigureKindRange; ++k)
    EXPECT_EQ(Design.SelectedKindCount[k], 0) << k;
}

// Each row builds a fresh design from KindBox figures of the listed kinds, all selected, and
// states the six expected answers. The two Wordart rows differ only in how many figures there are:
// one allows the properties dialog and two do not.
TEST_F(DesignTest, PredicatesByKind)
{
  struct Case
  {
    std::vector<uint8_t> Kinds;
    bool Pen, Fill, Font, Text, Align, Properties;
  } cases[] = {
    {{fkLinie}, true, false, false, false, false, false},
    {{fkRechteck}, true, true, false, false, false, false},
    {{fkText}, false, false, true, true, true, false},
    {{fkFieldText}, false, false, true, false, true, false},
    {{fkBild32}, false, false, false, false, false, false},
    {{fkWordart}, true, true, false, false, false, true},
    {{fkWordart, fkWordart}, true, true, false, false, false, false},
    {{fkBarcode, fkLinie}, true, false, false, false, false, false},
    {{fkZaehlerfeld, fkLinie, fkRechteck}, true, true, true, false, true, true},
    {{fkDirOutline2}, true, false, true, false, false, true},
    {{fkRotateRTFText}, false, false, true, true, false, false},
  };
  for (const Case& c : cases) {
    TEinzelEtikett d(&Ctx, &Host);
    for (uint8_t k : c.Kinds) {
      d.AddFigure(std::make_unique<KindBox>(&Ctx, k), false);
      d.SelectFigure(d.GetFigureCount() - 1);
    }
    // The trace names the first kind and the figure count, since the rows carry no other label.
    SCOPED_TRACE(testing::Message() << "first kind " << int(c.Kinds[0]) << ", " << c.Kinds.size()
                                    << " figures");
    EXPECT_EQ(d.CanSetPen(), c.Pen);
    EXPECT_EQ(d.CanFill(), c.Fill);
    EXPECT_EQ(d.CanSetFont(), c.Font);
    EXPECT_EQ(d.CanEditText(), c.Text);
    EXPECT_EQ(d.CanAlignText(), c.Align);
    EXPECT_EQ(d.CanEditProperties(), c.Properties);
  }
}

// Stepping goes from the first figure in selection order and wraps around. With nothing selected,
// next gives 0 and previous gives 3. With {1, 3} next gives 2; with {3, 0} next wraps to 0 and
// previous gives 2; with {2, 0} previous gives 1. The result is always one figure with its handles
// up.
TEST_F(DesignTest, SelectNextAndPreviousWrap)
{
  AddBoxes(4);
  struct Case
  {
    std::vector<int> Selected;
    bool Next;
    int Expected;
  } cases[] = {
    {{}, true, 0},   {{}, false, 3},    {{0}, true, 1},    {{3}, true, 0},     {{0}, false, 3},
    {{2}, false, 1}, {{1, 3}, true, 2}, {{3, 0}, true, 0}, {{3, 0}, false, 2}, {{2, 0}, false, 1},
  };
  for (const Case& c : cases) {
    Design.DeselectAll();
    for (int i : c.Selected)
      Design.SelectFigure(i);
    if (c.Next)
      Design.SelectNext();
    else
      Design.SelectPrevious();
    SCOPED_TRACE(testing::Message() << (c.Next ? "next" : "previous") << " from " << c.Selected.size());
    EXPECT_EQ(SelectedIds(), std::vector<int>{c.Expected});
    EXPECT_TRUE(Design.TrackersShown);
    EXPECT_TRUE(Design.GetSelected(0)->Selected);
  }
  // On a design without figures both steps do nothing and select nothing.
  TEinzelEtikett empty(&Ctx, &Host);
  empty.SelectNext();
  empty.SelectPrevious();
  EXPECT_EQ(empty.GetSelectedCount(), 0);
}

// Box 0 spans x 5..15 mm, box 1 spans 25..35 and box 2 starts at 45. The first band is given
// corner to corner from bottom-right, so the design must order its edges itself. It toggles box 0
// off and box 1 on, giving {1}.
TEST_F(DesignTest, RubberBandTogglesFiguresWhollyInside)
{
  AddBoxes(3);
  Select({0});
  // Around boxes 0 and 1 (x 5..35 mm, y 16..24 mm), drawn from the
  // bottom-right; box 2 sticks out.
  const TRect band(Ctx.Scaler.XToDevice(40), Ctx.Scaler.YToDevice(30), Ctx.Scaler.XToDevice(2),
                   Ctx.Scaler.YToDevice(10));
  Design.SelectInRect(band);
  EXPECT_EQ(SelectedIds(), std::vector<int>{1});

  // Box 2 only partly inside: left alone.
  Design.SelectInRect(TRect(Ctx.Scaler.XToDevice(2), Ctx.Scaler.YToDevice(10), Ctx.Scaler.XToDevice(50),
                            Ctx.Scaler.YToDevice(30)));
  EXPECT_EQ(SelectedIds(), std::vector<int>{0});

  // Edges included: the band exactly on box 1's device box.
  Design.DeselectAll();
  Design.SelectInRect(Bounds(Design.GetFigure(1)));
  EXPECT_EQ(SelectedIds(), std::vector<int>{1});
}

// Hiding the trackers clears the figures' Selected flags, as TrackersShowAndHide shows. The band
// still goes by the selection list, so box 0 leaves and box 1 joins, and box 0 is not added a
// second time.
TEST_F(DesignTest, RubberBandWithHiddenTrackersNeverSelectsTwice)
{
  AddBoxes(2);
  Select({0});
  Design.ShowTrackers(false);
  Design.SelectInRect(TRect(0, 0, 600, 400));
  EXPECT_EQ(SelectedIds(), std::vector<int>{1});
}

// A band toggles the figures it holds as one change: the selected ones
// leave with their handles hidden, the others join after the rest in
// drawing order, and the window hears of it once, not once for each.
TEST_F(DesignTest, RubberBandTogglesItsFiguresAsOneChange)
{
  // From {4, 0, 2}, a band over boxes 1 to 5 drops 2 and 4 and adds 1, 3 and 5 after the remaining
  // 0, giving {0, 1, 3, 5}. The change handler runs once for the whole band.
  AddBoxes(7);
  Select({4, 0, 2});
  int Changes = 0;
  Design.OnChange = [&](TEinzelEtikett*) { ++Changes; };
  // Boxes 1 to 5 (from 25 to 115 mm across).
  Design.SelectInRect(TRect(Ctx.Scaler.XToDevice(14), Ctx.Scaler.YToDevice(10), Ctx.Scaler.XToDevice(116),
                            Ctx.Scaler.YToDevice(30)));
  EXPECT_EQ(SelectedIds(), (std::vector<int>{0, 1, 3, 5}));
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(Design.SelectedKindCount[fkRechteck], 4);
  for (int Left : {2, 4}) {
    EXPECT_FALSE(Design.GetFigure(Left)->Selected) << Left;
    EXPECT_FALSE(Design.GetFigure(Left)->Tracker().Visible()) << Left;
  }
  EXPECT_TRUE(Design.GetFigure(0)->Tracker().Visible());
  Design.ShowTrackers(true);
  for (int In : {0, 1, 3, 5})
    EXPECT_TRUE(Design.GetFigure(In)->Tracker().Visible()) << In;

  // A band around the only figure selected leaves nothing selected.
  Select({6});
  // The band around the single selected box 6 empties the selection, zeroes the rectangle count
  // and hides that box's handles, still with a single change.
  Changes = 0;
  Design.SelectInRect(Bounds(Design.GetFigure(6)));
  EXPECT_EQ(Design.GetSelectedCount(), 0);
  EXPECT_EQ(Design.SelectedKindCount[fkRechteck], 0);
  EXPECT_FALSE(Design.GetFigure(6)->Tracker().Visible());
  EXPECT_EQ(Changes, 1);
}

// Box 0 is centred at x 10 and box 1 at x 30; the third box is moved onto box 0, so a click at
// (10, 20) mm hits boxes 0 and 2.
TEST_F(DesignTest, HitTestsPreferTopAndNewest)
{
  AddBoxes(2);
  // A third box over box 0.
  TRechteck* top = AddBox(7);
  top->SetCenterX(10);
  const int x = Ctx.Scaler.XToDevice(10), y = Ctx.Scaler.YToDevice(20);
  // Among figures the topmost in drawing order wins, so the hit is 2.
  EXPECT_EQ(Design.HitTestFigure(x, y), 2);
  EXPECT_EQ(Design.HitTestFigure(0, 399), -1);
  // HitTestSelection answers an index into the selection and prefers the figure selected last:
  // with {2, 0} it gives 1, which is box 0, and with {0, 2} it gives 1, which is box 2. With {2,
  // 1} only box 2 is hit, at index 0.
  Select({2, 0});
  EXPECT_EQ(Design.HitTestSelection(x, y), 1);
  Select({0, 2});
  EXPECT_EQ(Design.HitTestSelection(x, y), 1);
  Select({2, 1});
  EXPECT_EQ(Design.HitTestSelection(x, y), 0);
  EXPECT_EQ(Design.HitTestSelection(0, 399), -1);
  Select({2});
  // HitTestFigureEx returns the figure index and sets sel to whether that figure is selected. A
  // miss returns -1 and sets sel to false.
  bool sel = true;
  EXPECT_EQ(Design.HitTestFigureEx(Ctx.Scaler.XToDevice(30), y, sel), 1);
  EXPECT_FALSE(sel);
  EXPECT_EQ(Design.HitTestFigureEx(x, y, sel), 2);
  EXPECT_TRUE(sel);
  EXPECT_EQ(Design.HitTestFigureEx(0, 399, sel), -1);
  EXPECT_FALSE(sel);

  // UpdateCursor sets the host's cursor to crFigure over a figure and to 0 over empty space.
  Design.UpdateCursor(x, y);
  EXPECT_EQ(Host.Cursor, crFigure);
  Design.UpdateCursor(0, 399);
  EXPECT_EQ(Host.Cursor, 0);
}

TEST_F(DesignTest, TrackersShowAndHide)
{
  AddBoxes(2);
  // With nothing selected, ShowTrackers(true) leaves TrackersShown false. A figure selected
  // afterwards is marked Selected but shows no handle until ShowTrackers(true) is called again.
  Design.ShowTrackers(true);
  EXPECT_FALSE(Design.TrackersShown);
  Design.SelectFigure(1);
  EXPECT_TRUE(Design.GetFigure(1)->Selected);
  EXPECT_FALSE(Design.GetFigure(1)->Tracker().Visible());
  Design.ShowTrackers(true);
  EXPECT_TRUE(Design.TrackersShown);
  EXPECT_TRUE(Design.GetFigure(1)->Tracker().Visible());
  // Hiding the trackers also clears the figure's Selected flag, not just its handle.
  Design.ShowTrackers(false);
  EXPECT_FALSE(Design.GetFigure(1)->Selected);
  EXPECT_FALSE(Design.GetFigure(1)->Tracker().Visible());
  // The last deselected figure hides the trackers.
  Design.ShowTrackers(true);
  Design.DeselectAt(0);
  EXPECT_FALSE(Design.TrackersShown);
  EXPECT_FALSE(Design.GetFigure(1)->Tracker().Visible());
}

// SelectAll switches the host to the select tool once, shows the trackers and refreshes the
// window.
TEST_F(DesignTest, SelectAllUsesTheSelectTool)
{
  AddBoxes(3);
  Design.SelectAll();
  EXPECT_EQ(SelectedIds(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Host.ArrowTool, 1);
  EXPECT_TRUE(Design.TrackersShown);
  EXPECT_GT(Host.Refreshes, 0);
}

// Select all on a label of many figures tells the window of the change
// once, not once for each figure (which took seconds for 200,000), and
// leaves every figure selected, counted and showing its handles.
TEST_F(DesignTest, SelectAllTellsTheWindowOnce)
{
  AddBoxes(50);
  int Changes = 0;
  Design.OnChange = [&](TEinzelEtikett*) { ++Changes; };
  Host.Refreshes = 0;
  Design.SelectAll();
  // Up to two notifications are allowed, rather than one per figure.
  EXPECT_LE(Changes, 2);
  EXPECT_LE(Host.Refreshes, 2);
  ASSERT_EQ(Design.GetSelectedCount(), 50);
  EXPECT_EQ(Design.SelectedKindCount[fkRechteck], 50);
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(Design.GetSelected(i), Design.GetFigure(i));
    EXPECT_TRUE(Design.GetFigure(i)->Selected);
    EXPECT_TRUE(Design.GetFigure(i)->Tracker().Visible());
  }
  Design.DeselectAll();
  for (int i = 0; i < 50; ++i)
    EXPECT_FALSE(Design.GetFigure(i)->Tracker().Visible());
}

// OnChange receives the design as sender. SetModified(true) while already modified does not reach
// the context again, and SetModified(false) clears the design's own flag.
TEST_F(DesignTest, ChangeEventAndModifiedFlag)
{
  int changes = 0;
  Design.OnChange = [&](TEinzelEtikett* Sender) {
    EXPECT_EQ(Sender, &Design);
    ++changes;
  };
  AddBoxes(1);
  Design.SelectFigure(0);
  EXPECT_EQ(changes, 1);
  Design.SetModified(true);
  EXPECT_TRUE(Ctx.Modified);
  Ctx.Modified = false;
  Design.SetModified(true);
  EXPECT_FALSE(Ctx.Modified) << "no change, no call";
  Design.SetModified(false);
  EXPECT_FALSE(Design.Modified);
}

// With nothing selected, the bounds are an empty TRect, the device rectangle is the 1 x 1
// rectangle at the origin, and all four millimetre values are zero.
TEST_F(DesignTest, SelectionRectangles)
{
  AddBoxes(2);
  TRect r;
  Design.GetSelectionBounds(r);
  EXPECT_EQ(r, TRect());
  Design.GetSelectionDeviceRect(Ctx.Scaler, r);
  EXPECT_EQ(r, TRect(0, 0, 1, 1));
  float l, t, rr, b;
  Design.GetSelectionRectMM(l, t, rr, b);
  EXPECT_EQ(l + t + rr + b, 0);

  // Two boxes span from box 0's left and top to box 1's right and bottom: 5, 16, 35 and 24 mm.
  Select({0, 1});
  Design.GetSelectionBounds(r);
  const TRect a = Bounds(Design.GetFigure(0)), c = Bounds(Design.GetFigure(1));
  EXPECT_EQ(r, TRect(a.Left, a.Top, c.Right, c.Bottom));
  Design.GetSelectionRectMM(l, t, rr, b);
  EXPECT_NEAR(l, 5, 0.02);
  EXPECT_NEAR(t, 16, 0.02);
  EXPECT_NEAR(rr, 35, 0.02);
  EXPECT_NEAR(b, 24, 0.02);
}

// A 40 x 10 mm rectangle turned by 90 degrees covers 10 mm across and 40 mm down, in the selection
// rectangle as well as in the rectangle of all figures.
TEST_F(DesignTest, SelectionRectOfARotatedRectangleIsItsTurnedExtent)
{
  TRechteck* box = AddBox(0);
  box->SetWidth(40);
  box->SetHeight(10);
  box->SetAngle(90);
  Select({0});
  float l, t, r, b;
  Design.GetSelectionRectMM(l, t, r, b);
  EXPECT_NEAR(r - l, 10, 0.05);
  EXPECT_NEAR(b - t, 40, 0.05);
  Design.GetFiguresRectMM(l, t, r, b);
  EXPECT_NEAR(b - t, 40, 0.05);
}

// Of the four boxes only the two rich-text kinds are written, so FigCount is 2 and the sections
// are renumbered from 0. Fig1 is the fourth box, centred at x 70 mm.
TEST_F(DesignTest, TemplateIniHoldsTheRichTextFiguresOnly)
{
  AddBox(0, fkLinie);
  AddBox(1, fkRTFText);
  AddBox(2, fkZaehlerfeld);
  AddBox(3, fkRotateRTFText);
  TMyMemIniFile ini;
  Design.SaveTemplateIni(ini);
  QStringList sections;
  ini.ReadSections(sections);
  EXPECT_EQ(sections, (QStringList{"Fig0", "Fig1", "Template"}));
  EXPECT_EQ(ini.ReadString("Template", "FigCount", ""), "2");
  EXPECT_EQ(ini.ReadString("Fig1", "CenterX", ""), "70");
}

// The pass asks the job of the canvas before each figure and stops once the
// user cancelled it.
TEST_F(DesignTest, PrintPassesStopOnAbort)
{
  // The fake job answers true on the second question, so a pass that asks before each of its four
  // figures stops after two. Resetting Asked makes the two passes count separately.
  struct AbortingJob : TLabelPrintJob
  {
    int Asked = 0;
    TEinzelEtikett* GetCurrentDesign() override { return nullptr; }
    bool Cancelled() override { return ++Asked == 2; }
  } job;
  TEinzelEtikett d(&Ctx, &Host);
  for (int i = 0; i < 4; ++i)
    d.AddFigure(std::make_unique<TRechteck>(&Ctx), false);
  TBmpScaleCanvas canvas;
  canvas.SetSize(10, 10);
  canvas.LabelPrinter = &job;
  d.PrintAll(canvas);
  EXPECT_EQ(job.Asked, 2);
  job.Asked = 0;
  d.PrintSelected(canvas);
  EXPECT_EQ(job.Asked, 2);
}

} // namespace

namespace {

// Writes each given figure's own record into one fresh stream, giving the bytes expected from the
// design's filer calls.
QByteArray Records(std::initializer_list<TFigure*> Figures, TDocumentContext* Ctx)
{
  TMemoryStream s;
  TEtikettFiler filer(Ctx, &s);
  for (TFigure* f : Figures)
    f->SaveToFiler(filer);
  return s.Bytes();
}

// After Select({2, 0}), the whole design is written in drawing order 0, 1, 2 and the selection in
// the order it was picked, 2 then 0. Each result equals the bare records joined, with nothing in
// between.
TEST_F(DesignTest, RecordsInDrawingOrderOrSelectionOrder)
{
  AddBoxes(3);
  Select({2, 0});
  TMemoryStream all, selected;
  TEtikettFiler a(&Ctx, &all), s(&Ctx, &selected);
  Design.SaveToFiler(a);
  Design.SaveSelectionToFiler(s);
  TFigure* f0 = Design.GetFigure(0);
  TFigure* f1 = Design.GetFigure(1);
  TFigure* f2 = Design.GetFigure(2);
  EXPECT_EQ(all.Bytes(), Records({f0, f1, f2}, &Ctx));
  EXPECT_EQ(selected.Bytes(), Records({f2, f0}, &Ctx));
}

} // namespace
} // namespace document_design_selection_test_cases
