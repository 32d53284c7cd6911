// The document window's command enabling, its context menu and the
// label-type change.
#include "EditorEnv.h"

#include "document/EinzelEtikett.h"
#include "document/FigureGroup.h"
#include "document/Rechteck.h"
#include "editor/ui/Child.h"
#include "editor/ui/MMWindow.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>

namespace editor_child_commands_test_cases {

namespace {

// Queued deleteLater deletions are run first, then the other posted events, so closed windows are
// gone and pending updates have landed before any check.
void Settle()
{
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::sendPostedEvents();
}

// The fixture holds one main window with one new document window.
class ChildCommandsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    M = Env.MakeMaster();
    M->resize(1200, 900);
    M->show();
    C = M->NewChild();
    Settle();
  }
  void TearDown() override
  {
    TChild::LabelTypeChooser = nullptr;
    for (TChild* c : M->Children()) {
      // Clearing the flag lets the close go ahead without a question about saving.
      c->SetModified(false);
      c->mnuSchliessenClick();
    }
    Settle();
    M.reset();
  }
  TEinzelEtikett& D() const { return *C->ActiveDesign(); }
  // Makes a 10 by 10 rectangle centred at (CX, CY). With centres 20 apart, as in the enabling
  // cases, the rectangles never overlap.
  void AddRect(double CX, double CY)
  {
    auto r = std::make_unique<TRechteck>(C->Context());
    r->SetCenterX(CX);
    r->SetCenterY(CY);
    r->SetWidth(10);
    r->SetHeight(10);
    r->SetFillColor(0xFFFFFF);
    r->SetFillStyle(0);
    D().AddLoadedFigure(std::move(r));
  }
  // Enabling is read from the main window's actions, looked up by object name.
  bool Enabled(const char* Name) const { return M->Action(QString::fromLatin1(Name))->isEnabled(); }
  void Refresh()
  {
    // Makes the main window re-read the active document, so its actions reflect the design just
    // built.
    M->ActiveFormChange();
    Settle();
  }

  TEditorEnv Env;
  std::unique_ptr<TMaster> M;
  TChild* C = nullptr;
};

TEST_F(ChildCommandsTest, EnablingFollowsSelectionAndFigureCounts)
{
  // Each case gives the figures on the design, how many of them are selected (lowest indices
  // first), whether all were grouped into one, and the expected state of five commands. For
  // example, {2, 1} enables ordering, and {2, 2} enables grouping but turns size off.
  struct Case
  {
    int Figures, Selected;
    bool Group;
    bool Delete, Order, GroupCmd, Ungroup, Size;
  } cases[] = {
    {1, 0, false, false, false, false, false, false}, {1, 1, false, true, false, false, false, true},
    {2, 0, false, false, false, false, false, false}, {2, 1, false, true, true, false, false, true},
    {2, 2, false, true, true, true, false, false},    {2, 1, true, true, false, false, true, true},
  };
  for (const Case& c : cases) {
    D().DeselectAll();
    // Clearing the undo list means only the grouping, in the group case, can enable cmdZurueck,
    // which is checked last.
    D().FigureList.Clear();
    D().UndoList.Clear();
    for (int i = 0; i < c.Figures; ++i)
      AddRect(20 + 20 * i, 20);
    if (c.Group) {
      // After grouping, the design holds only the group as figure 0. So {2, 1, true} selects the
      // group, which enables ungroup and leaves ordering off.
      D().SelectAll();
      D().GroupSelection();
      D().DeselectAll();
    }
    for (int i = 0; i < c.Selected; ++i)
      D().SelectFigure(i);
    Refresh();
    // Tags failures as, for example, "2/1g".
    const std::string at =
      std::to_string(c.Figures) + "/" + std::to_string(c.Selected) + (c.Group ? "g" : "");
    EXPECT_EQ(Enabled("mnuLoeschen"), c.Delete) << at;
    EXPECT_EQ(Enabled("mnuAusrichten"), c.Delete) << at;
    EXPECT_EQ(Enabled("cmdEinsNachVorn"), c.Order) << at;
    EXPECT_EQ(Enabled("mnuNachHinten"), c.Order) << at;
    EXPECT_EQ(Enabled("mnuGruppieren"), c.GroupCmd) << at;
    EXPECT_EQ(Enabled("mnuUnGroup"), c.Ungroup) << at;
    EXPECT_EQ(Enabled("mnuFormatGroesse"), c.Size) << at;
    // A group takes no pen of its own.
    EXPECT_EQ(Enabled("mnuFormatStiftdicke"), c.Selected > 0 && !c.Group) << at;
    EXPECT_FALSE(Enabled("mnuFormatText")) << at;
    EXPECT_TRUE(Enabled("mnuAllesAuswaehlen")) << at;
    EXPECT_EQ(Enabled("cmdZurueck"), c.Group) << at;
  }
}

TEST_F(ChildCommandsTest, PasteFollowsTheClipboardAlone)
{
  // Nothing selected, nothing on the design: the clipboard decides.
  M->ClipboardCanPaste = [] { return true; };
  // With nothing selected, paste is enabled by the clipboard hook alone.
  C->UpdateCommands();
  EXPECT_TRUE(Enabled("cmdEinfuegen"));
  EXPECT_TRUE(Enabled("mnuEinfuegen"));
  M->ClipboardCanPaste = [] { return false; };
  AddRect(20, 20);
  // Even with a selection, paste stays off when the clipboard says no.
  D().SelectAll();
  C->UpdateCommands();
  EXPECT_FALSE(Enabled("cmdEinfuegen"));
}

TEST_F(ChildCommandsTest, ContextMenuShowsTheSelectionsItems)
{
  AddRect(20, 20);
  QStringList shown;
  // Collects the visible, non-separator entries, naming a submenu by its menu's object name.
  C->PopupHook = [&](QMenu* Menu, const QPoint&) {
    for (QAction* a : Menu->actions())
      if (a->isVisible() && !a->isSeparator())
        shown << (a->menu() ? a->menu()->objectName() : a->objectName());
  };
  // Maps the rectangle's centre (20, 20) to device pixels so that the right click lands on the
  // rectangle.
  const QPoint p(C->GetScaler().XToDevice(20), C->GetScaler().YToDevice(20));
  C->pbMouseDown(Qt::RightButton, {}, p.x(), p.y());
  EXPECT_EQ(D().GetSelectedCount(), 1);
  EXPECT_EQ(shown, (QStringList{"mnuGroesse", "mnuStiftdicke", "mnuStiftfarbe", "mnuPinsel", "mnu90Clockwise",
                                "mnu90CounterClockwise", "mnu180drehen", "mnuZoom"}));
  shown.clear();
  // A right click away from the rectangle keeps the selection and shows only zoom.
  C->pbMouseDown(Qt::RightButton, {}, 5, 5);
  EXPECT_EQ(shown, (QStringList{"mnuZoom"}));
  EXPECT_EQ(D().GetSelectedCount(), 1);
  // The menu's rotation turns the selection.
  M->SelectArrowTool();
  C->mnu90ClockwiseClick();
  EXPECT_DOUBLE_EQ(D().GetFigure(0)->Angle, 90);
}

TEST_F(ChildCommandsTest, ALabelTypeWithTooFewLabelsIsRefused)
{
  // The sheet is copied with three labels across, one down, and no multi-design flag; then three
  // design tabs are made.
  TEtikett e;
  e.Assign(C->Etikett());
  e.AnzahlX = 3;
  e.AnzahlY = 1;
  e.MehrfachDesign = false;
  C->SetEtikett(e);
  C->Session().AddDesignTab();
  C->Session().AddDesignTab();
  ASSERT_EQ(C->DesignCount(), 3);
  // The stub answers with two labels, fewer than the three designs.
  TChild::LabelTypeChooser = [](const TEtikett&, TEtikett& Chosen) {
    Chosen.AnzahlX = 2;
    Chosen.AnzahlY = 1;
    return true;
  };
  Env.Fakes.Messages->Clear();
  C->ChangeLabelType();
  // The change is refused: the sheet keeps three across and exactly one message is shown.
  EXPECT_EQ(C->Etikett().AnzahlX, 3);
  ASSERT_EQ(Env.Fakes.Messages->Shown.size(), 1);
  EXPECT_TRUE(Env.Fakes.Messages->Shown[0].Text.startsWith(QStringLiteral("Es sind zuviele Designs")));
  // The same sheet with the multi-design flag takes the change.
  e.MehrfachDesign = true;
  C->SetEtikett(e);
  C->ChangeLabelType();
  EXPECT_EQ(C->Etikett().AnzahlX, 2);
}

} // namespace
} // namespace editor_child_commands_test_cases
