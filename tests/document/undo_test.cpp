/*
 * Drives a design's undo list through the DesignTest fixture: an undo with nothing recorded,
 * undoing creations and moves, the order of captions, and a seeded run of fifty random editing
 * commands. All fifty undos must then bring back the saved records byte for byte. CheckInvariants
 * runs after each command and each undo. It checks that no figure is selected twice, that every
 * selected figure is still in FigureList, and that the selection agrees with SelectedKindCount.
 */
#include "ProbeFigure.h"
#include "design_fixture.h"

#include "document/Ellipse.h"
#include "document/EtikettFiler.h"
#include "document/FigureGroup.h"
#include "document/Linie.h"

#include <numeric>
#include <random>
#include <set>

namespace document_undo_test_cases {

namespace {

// Serialises the whole design into memory, so two states can be compared as bytes.
QByteArray SavedRecords(TEinzelEtikett& D, TDocumentContext* Ctx)
{
  TMemoryStream s;
  TEtikettFiler filer(Ctx, &s);
  D.SaveToFiler(filer);
  return s.Bytes();
}

// Counters, membership and uniqueness of the selection.
void CheckInvariants(const TEinzelEtikett& D)
{
  // Same type as the design's counters and zero-initialised; plain fkFigure entries are left out
  // of the tally.
  decltype(D.SelectedKindCount) counts{};
  std::set<const TFigure*> seen;
  for (TFigure* f : D.Selection) {
    EXPECT_TRUE(seen.insert(f).second) << "selected twice";
    EXPECT_GE(D.FigureList.IndexOf(f), 0) << "selected but not in the design";
    if (f->Kind != fkFigure)
      ++counts[f->Kind];
  }
  EXPECT_EQ(counts, D.SelectedKindCount);
}

TEST_F(DesignTest, UndoOfAnEmptyListDoesNothing)
{
  AddBoxes(2);
  Select({1});
  // With nothing recorded, Undo leaves the order and the caption unchanged, and DropLastUndo must
  // return without raising.
  Design.Undo();
  EXPECT_EQ(Order(), (std::vector<int>{0, 1}));
  EXPECT_EQ(Design.GetUndoCaption(), QString());
  Design.DropLastUndo();
}

TEST_F(DesignTest, CreationIsUndoneDownToTheRecordedCount)
{
  AddBoxes(2);
  Select({0});
  AddBox(2);
  AddBox(3);
  // One entry for each AddBox; the first Undo removes the newest box and also leaves nothing
  // selected.
  EXPECT_EQ(Design.UndoList.Count(), 2);
  Design.Undo();
  EXPECT_EQ(Order(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Design.GetSelectedCount(), 0);
  Design.Undo();
  EXPECT_EQ(Order(), (std::vector<int>{0, 1}));
}

TEST_F(DesignTest, PropertyUndoSkipsFiguresNoLongerInTheDesign)
{
  AddBoxes(3);
  Select({0, 1});
  Design.MoveSelection(5, 0);
  // Taken out behind the undo list's back, as a damaged sequence would.
  TFigure* gone = Design.GetFigure(1);
  Design.DeselectAll();
  // The figure leaves FigureList directly, so the move's undo entry still refers to it.
  Design.FigureList.Delete(1);
  Design.Undo();
  // Only figure 0 gets back its position from before the move, and only it comes back selected.
  EXPECT_DOUBLE_EQ(Design.GetFigure(0)->CenterX, 10);
  EXPECT_EQ(SelectedIds(), std::vector<int>{0});
  // The test kept the pointer and frees the figure itself.
  delete gone;
}

TEST_F(DesignTest, CaptionsAreTheNewestFirst)
{
  AddBoxes(2);
  Select({0, 1});
  Design.MoveSelection(1, 1);
  Design.BringToFront();
  Design.DeleteSelection();
  QStringList captions;
  // The caption is read before each Undo, so the list runs from the newest entry to the oldest.
  while (Design.UndoList.Count() > 0) {
    captions << Design.GetUndoCaption();
    Design.Undo();
  }
  EXPECT_EQ(captions, (QStringList{QString::fromUtf8("Löschen"), "In den Vordergrund", "Position"}));
}

// Random editing commands, then as many undos: the design's records come
// back byte for byte.
TEST_F(DesignTest, RandomCommandsAreUndoneExactly)
{
  // A fixed seed gives the same commands on every run, so the traced script reproduces a failure.
  std::mt19937 rng(20261213);
  auto uniform = [&](int Lo, int Hi) { return std::uniform_int_distribution<int>(Lo, Hi)(rng); };
  auto real = [&](double Lo, double Hi) { return std::uniform_real_distribution<double>(Lo, Hi)(rng); };

  auto makeFigure = [&]() -> std::unique_ptr<TFigure> {
    std::unique_ptr<TFigure> f;
    switch (uniform(0, 3)) {
    case 0: f = std::make_unique<TLinie>(&Ctx); break;
    case 1: f = std::make_unique<TRechteck>(&Ctx); break;
    case 2: f = std::make_unique<TEllipse>(&Ctx); break;
    // A kind only the test build registers, numbered above every other.
    default: f = std::make_unique<TProbeFigure>(&Ctx); break;
    }
    f->SetCenterX(real(10, 140));
    f->SetCenterY(real(10, 90));
    f->SetWidth(real(2, 30));
    f->SetHeight(real(2, 20));
    if (f->Kind != fkLinie)
      f->SetAngle(uniform(0, 3) == 0 ? real(-90, 90) : 0);
    return f;
  };
  for (int i = 0; i < 8; ++i)
    Design.AddFigure(makeFigure(), false);
  Select({1, 4});
  Design.GroupSelection();
  // After clearing, the grouped design is the baseline the fifty undos must return to.
  Design.UndoList.Clear();
  Design.DeselectAll();
  // Taken with nothing selected, like the comparison at the end.
  const QByteArray original = SavedRecords(Design, &Ctx);

  auto selectRandom = [&] {
    Design.DeselectAll();
    const int n = Design.GetFigureCount();
    if (n == 0)
      return;
    std::vector<int> idx(static_cast<size_t>(n));
    std::iota(idx.begin(), idx.end(), 0);
    std::shuffle(idx.begin(), idx.end(), rng);
    // Between one and three figures, never more than the design holds.
    const int k = uniform(1, std::min(n, 3));
    for (int i = 0; i < k; ++i)
      Design.SelectFigure(idx[size_t(i)]);
    Design.ShowTrackers(true);
  };

  const TAlignFlags alignChoices[] = {afLeft | afRelLabel,
                                      afCenterH | afRelSelection,
                                      afBottom | afRelLastElement,
                                      afDistCenterH | afRelSelection,
                                      afDistGapV | afSpreadOverLabel,
                                      afRight | afTop | afRelSelection};
  int done = 0;
  int beeps = 0;
  QStringList script;
  // The loop stops after fifty recorded commands; the step cap ends it if too many steps are
  // skipped or beep, and the assertion after the loop then fails.
  for (int step = 0; done < 50 && step < 1000; ++step) {
    selectRandom();
    const int before = Design.UndoList.Count();
    const int beepsBefore = Fakes.Messages->Beeps;
    const int command = uniform(0, 18);
    script << QString::number(command);
    switch (command) {
    case 0: Design.AddFigure(makeFigure(), uniform(0, 1) == 1); break;
    case 1: Design.MoveSelection(real(-10, 10), real(-10, 10)); break;
    case 2: Design.RotateSelection(real(-45, 45)); break;
    case 3: Design.ResizeSelection(real(-3, 5), real(-3, 5)); break;
    case 4: Design.SetSelectionCenter(real(0, 150), real(0, 100)); break;
    case 5: Design.SetPenColor(TColor(uniform(0, 0xFFFFFF))); break;
    case 6: Design.SetPenWidth(float(real(0.1, 2))); break;
    case 7: Design.SetFillColor(TColor(uniform(0, 0xFFFFFF))); break;
    case 8: Design.BringForward(); break;
    case 9: Design.SendBackward(); break;
    case 10: Design.BringToFront(); break;
    case 11: Design.SendToBack(); break;
    case 12: Design.DeleteSelection(); break;
    case 13: Design.DuplicateSelection(); break;
    case 14:
      // Grouping needs at least two figures; the step is skipped without being counted.
      if (Design.GetSelectedCount() < 2)
        continue;
      Design.GroupSelection();
      break;
    case 15: {
      int g = -1;
      // The last group in the list is picked, if there is one.
      for (int i = 0; i < Design.GetFigureCount(); ++i)
        if (Design.GetFigure(i)->Kind == fkFigureGroup)
          g = i;
      if (g < 0)
        continue;
      Select({g});
      Design.UngroupSelection();
      break;
    }
    case 16: Design.AlignSelection(alignChoices[uniform(0, 5)]); break;
    case 17: {
      TFillData fill;
      fill.SetFillKind(fkGradient);
      fill.SetWinkel(float(real(0, 360)));
      Design.SetFillData(fill);
      break;
    }
    case 18: Design.SetFontSize(uniform(6, 40)); break;
    }
    // On any failure in this step, the command numbers so far are shown.
    SCOPED_TRACE(script.join(' ').toStdString());
    CheckInvariants(Design);
    if (Design.UndoList.Count() == before) {
      // Only a style no selected figure takes leaves nothing, with a beep.
      EXPECT_EQ(Fakes.Messages->Beeps, beepsBefore + 1) << "command " << command;
      ++beeps;
      continue;
    }
    // A command that records must add exactly one entry, or fifty undos would not match fifty
    // commands.
    ASSERT_EQ(Design.UndoList.Count(), before + 1) << "command " << command;
    ++done;
  }
  ASSERT_EQ(done, 50);
  EXPECT_GT(Design.GetFigureCount(), 0);

  for (int i = 0; i < 50; ++i) {
    Design.Undo();
    CheckInvariants(Design);
  }
  EXPECT_EQ(Design.UndoList.Count(), 0);
  // Undo may leave a selection, so it is cleared to match how the original bytes were saved.
  Design.DeselectAll();
  EXPECT_EQ(SavedRecords(Design, &Ctx), original);
}

} // namespace
} // namespace document_undo_test_cases
