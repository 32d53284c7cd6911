// The main window's tool palette and formatting toolbar: where every control
// sits per edition, what the refresh enables and presses, and what the
// formatting controls do to the selection of the active design.
#include "EditorEnv.h"

#include "autoshapes/AutoShapeClassNames.h"

#include "core/FillData.h"
#include "core/ui/SpeedButton.h"
#include "core/ui/VXColorPopupButton.h"
#include "core/ui/ZRTColorToolbar.h"
#include "core/ui/ZRTTBComboBox.h"
#include "document/EinzelEtikett.h"
#include "document/RTFText.h"
#include "document/Rechteck.h"
#include "editor/ui/AutoFormPopupButton.h"
#include "editor/ui/Child.h"
#include "editor/ui/VXStatusBar.h"
#include "platform/RichEdit.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QStatusTipEvent>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

namespace editor_master_palette_test_cases {

namespace {

void Pump()
{
  // Deferred deletions are sent first, because processEvents alone may leave deleteLater work
  // pending; the remaining posted events then run, so closed windows are gone and the layouts are
  // settled before a test reads anything.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
}

// The label edition with its palette switches, as the programs set them.
TEditionSettings Edition(TEdition E)
{
  // Only the label edition shows the counter and barcode tools, and only the CD edition shows the
  // rotate-text tool, which is what Palette expects below.
  TEditionSettings s = TestEdition(E);
  s.ShowCounterTool = E == TEdition::Label;
  s.ShowBarcodeTool = E == TEdition::Label;
  s.ShowRotateTextTool = E == TEdition::CDLabel;
  return s;
}

std::unique_ptr<TMaster> MakeMaster(TEditorEnv&, TEdition E, int Language = 0)
{
  // The product root key and the language value are written before TMaster is built, so the
  // constructor starts in that edition and language; the tests use 0 for German and 1 for English.
  TMasterSetup setup;
  setup.Edition = Edition(E);
  SetProductRootKey(setup.Edition.ProductRootKey);
  GetRegIniFile().WriteInteger(QString(), QStringLiteral("Sprache"), Language);
  auto m = std::make_unique<TMaster>(setup);
  // Construction leaves layout work queued; pumping here lets the geometry tests read the final
  // positions.
  Pump();
  return m;
}

TSpeedButton* Btn(TMaster& M, const char* Name)
{
  // A missing button is a non-fatal failure that names it, because ASSERT_* can only return from
  // void functions; the caller still gets the null.
  TSpeedButton* b = M.SpeedButton(QString::fromLatin1(Name));
  EXPECT_NE(b, nullptr) << Name;
  return b;
}

// One expected palette entry: a control's object name and the top edge it must have.
struct TStack
{
  const char* Name;
  int Top;
};

// Each visible control at left 2, stacked from 4 down: buttons 24, dividers 8.
std::vector<TStack> Palette(TEdition E)
{
  // The ten controls shared by every edition. Each top is the previous top plus the previous
  // height, e.g. cmdZoomRect 28 + 24 = 52 for msVert1, then 52 + 8 = 60 for cmdLinie.
  std::vector<TStack> s = {{"cmdPfeil", 4},     {"cmdZoomRect", 28}, {"msVert1", 52},      {"cmdLinie", 60},
                           {"cmdRechteck", 84}, {"cmdKreis", 108},   {"cmdAutoForm", 132}, {"msVert2", 156},
                           {"cmdRTF", 164},     {"cmdWordart", 188}};
  // The edition tail starts at 212, under cmdWordart (188 + 24). The business card has no counter,
  // so its msVert3 moves up to 236 and cmdLumare to 244. Any other edition gets only the shared
  // ten.
  switch (E) {
  case TEdition::Label:
    s.insert(s.end(), {{"cmdSymbol", 212},
                       {"cmdZaehlerfeld", 236},
                       {"msVert3", 260},
                       {"cmdLumare", 268},
                       {"cmdBarcode", 292}});
    break;
  case TEdition::CDLabel:
    s.insert(s.end(), {{"cmdRotateText", 212}, {"cmdSymbol", 236}, {"msVert3", 260}, {"cmdLumare", 268}});
    break;
  case TEdition::BusinessCard:
    s.insert(s.end(), {{"cmdSymbol", 212}, {"msVert3", 236}, {"cmdLumare", 244}});
    break;
  }
  return s;
}

// Every palette control the tests check. Any name missing from an edition's Palette list must be
// hidden, so cmdRTFTabelle, cmdClipart and cmdText are hidden in all three editions.
const char* const PaletteNames[] = {"cmdPfeil",        "cmdZoomRect",   "cmdLinie",
                                    "cmdRechteck",     "cmdKreis",      "cmdAutoForm",
                                    "cmdRTF",          "cmdRTFTabelle", "cmdWordart",
                                    "cmdRotateText",   "cmdSymbol",     "cmdZaehlerfeld",
                                    "cmdLumare",       "cmdBarcode",    "cmdDirOutline",
                                    "cmdTrackTabelle", "cmdClipart",    "cmdClipartMensorDesigner",
                                    "cmdIndexPrint",   "cmdPicture",    "cmdText",
                                    "cmdFieldText",    "msVert1",       "msVert2",
                                    "msVert3"};

} // namespace

TEST(MasterPalette, EachEditionStacksItsVisibleToolsWithoutGaps)
{
  // Each edition gets its own environment and master, so settings written for one edition cannot
  // leak into the next.
  for (TEdition e : {TEdition::Label, TEdition::BusinessCard, TEdition::CDLabel}) {
    TEditorEnv env;
    auto m = MakeMaster(env, e);
    const std::vector<TStack> want = Palette(e);
    for (const char* n : PaletteNames) {
      QWidget* w = m->Control(QString::fromLatin1(n));
      ASSERT_NE(w, nullptr) << n;
      const auto it =
        std::find_if(want.begin(), want.end(), [&](const TStack& s) { return qstrcmp(s.Name, n) == 0; });
      // No expected place means the edition leaves this control out: it must be hidden, and its
      // geometry does not matter.
      if (it == want.end()) {
        EXPECT_TRUE(w->isHidden()) << int(e) << " " << n;
        continue;
      }
      EXPECT_FALSE(w->isHidden()) << int(e) << " " << n;
      // Dividers are 8 high and buttons 24; all sit at x 2 and are 24 wide.
      const bool divider = QByteArray(n).startsWith("msVert");
      EXPECT_EQ(w->geometry(), QRect(2, it->Top, 24, divider ? 8 : 24)) << int(e) << " " << n;
    }
    // The palette's container has the same width, 29, in every edition.
    EXPECT_EQ(m->Control(QStringLiteral("cmdPfeil"))->parentWidget()->width(), 29);
  }
}

namespace {

struct TToolbarPlace
{
  const char* Name;
  // Position and size in the toolbar's coordinates; the first row sits at y 4, the second at y 33,
  // and the combo boxes at 34.
  int X, Y, W, H; // H 0: follows the font
};

// Where groups meet, the gap of 8 holds a divider, e.g. cmdSpeichern ends at 52 + 24 = 76,
// VXMenuSpacer1 fills 76 to 84, and cmdDrucken starts at 84.
const TToolbarPlace Places[] = {
  {"cmdNeu", 4, 4, 24, 22},
  {"cmdOeffnen", 28, 4, 24, 22},
  {"cmdSpeichern", 52, 4, 24, 22},
  {"cmdDrucken", 84, 4, 24, 22},
  {"cmdAusschneiden", 116, 4, 24, 22},
  {"cmdKopieren", 140, 4, 24, 22},
  {"cmdEinfuegen", 164, 4, 24, 22},
  {"cmdZurueck", 196, 4, 24, 22},
  {"cmdZoomIn", 228, 4, 24, 22},
  {"cmdZoomOut", 252, 4, 24, 22},
  {"cmdDruckerrand", 284, 4, 24, 22},
  {"cmdGitter", 308, 4, 24, 22},
  {"RastenBtn", 340, 4, 68, 22},
  {"colpopPen", 416, 4, 36, 22},
  {"VXPenWidthButton1", 452, 4, 58, 22},
  {"colpopBrush", 520, 4, 36, 22},
  {"cmdClipRing", 564, 4, 24, 22},
  {"cmdFeldliste", 588, 4, 24, 22},
  {"cmdDacelHomepage", 612, 4, 62, 22},
  {"cmdZurmaHomepage", 656, 4, 64, 48},
  {"cbFontName", 4, 34, 152, 0},
  {"cbFontSize", 163, 34, 44, 0},
  {"colpopFont", 216, 33, 36, 22},
  {"cmdFett", 260, 33, 24, 22},
  {"cmdKursiv", 284, 33, 24, 22},
  {"cmdUnderline", 308, 33, 24, 22},
  {"cmdHLeft", 340, 33, 24, 22},
  {"cmdHCenter", 364, 33, 24, 22},
  {"cmdHRight", 388, 33, 24, 22},
  {"cmdHFull", 412, 33, 24, 22},
  {"cmdVTop", 444, 33, 24, 22},
  {"cmdVCenter", 468, 33, 24, 22},
  {"cmdVBottom", 492, 33, 24, 22},
  {"cmdEinsNachHinten", 524, 33, 24, 22},
  {"cmdGanzNachHinten", 548, 33, 24, 22},
  {"cmdGanzNachVorn", 572, 33, 24, 22},
  {"cmdEinsNachVorn", 596, 33, 24, 22},
};

} // namespace

TEST(MasterToolbar, EveryControlAtItsPlaceAndHelpAtTheRightEnd)
{
  TEditorEnv env;
  auto m = MakeMaster(env, TEdition::Label);
  for (const TToolbarPlace& p : Places) {
    QWidget* w = m->Control(QString::fromLatin1(p.Name));
    ASSERT_NE(w, nullptr) << p.Name;
    EXPECT_EQ(w->pos(), QPoint(p.X, p.Y)) << p.Name;
    EXPECT_EQ(w->width(), p.W) << p.Name;
    // A zero H skips the height check, since the combo heights come from the font.
    if (p.H) {
      EXPECT_EQ(w->height(), p.H) << p.Name;
    }
  }
  // The dividers between the groups, 8 wide.
  const int dividers[][2] = {{76, 4},  {108, 4}, {188, 4},  {220, 4},  {276, 4},  {332, 4},  {408, 4},
                             {511, 4}, {556, 4}, {252, 33}, {332, 33}, {436, 33}, {516, 33}, {620, 33}};
  // The spacers are numbered 1 to 14 in table order: first the top row from left to right, then
  // the second row.
  for (int i = 0; i < 14; ++i) {
    QWidget* d = m->Control(QStringLiteral("VXMenuSpacer%1").arg(i + 1));
    ASSERT_NE(d, nullptr) << i + 1;
    EXPECT_EQ(d->geometry(), QRect(dividers[i][0], dividers[i][1], 8, 22)) << i + 1;
  }
  // Both rows share one parent, 57 high.
  QWidget* bar = m->Control(QStringLiteral("cmdNeu"))->parentWidget();
  EXPECT_EQ(bar->height(), 57);
  m->show();
  // Two widths, so the help button is shown to follow the right edge and not a fixed x: at 900 its
  // left edge is 900 - 22 - 2 = 876.
  for (int width : {900, 700}) {
    m->resize(width, 600);
    Pump();
    EXPECT_EQ(bar->width(), width);
    QWidget* help = m->Control(QStringLiteral("BtnHTMLHelp"));
    EXPECT_EQ(help->geometry(), QRect(bar->width() - 22 - 2, 4, 22, 22)) << width;
    // The bevel line bvToolbar2 at y 28 spans the whole bar between the two rows.
    EXPECT_EQ(bar->findChild<QWidget*>(QStringLiteral("bvToolbar2"))->geometry(),
              QRect(0, 28, bar->width(), 2));
  }
  EXPECT_EQ(m->findChild<TVXStatusBar*>(QStringLiteral("VXStatusBar1"))->height(), 20);
  // Start values.
  EXPECT_EQ(m->cbFontSize->currentText(), QStringLiteral("10"));
  // The size list holds 34 entries.
  EXPECT_EQ(m->cbFontSize->count(), 11 + 12 + 7 + 4);
  EXPECT_EQ(m->colpopBrush->Color(), TColor(1));
  // At start the left and top alignment buttons and the select tool are pressed.
  EXPECT_TRUE(Btn(*m, "cmdHLeft")->Down());
  EXPECT_TRUE(Btn(*m, "cmdVTop")->Down());
  EXPECT_TRUE(Btn(*m, "cmdPfeil")->Down());
}

// Without a document only New and Open work; a document enables the
// palette and the formatting controls, and closing it disables them again.
TEST(MasterToolbar, ControlsFollowTheDocumentWindows)
{
  TEditorEnv env;
  auto m = MakeMaster(env, TEdition::Label);
  m->show();
  Pump();
  // Lists the enabled, visible direct children of the toolbar, minus dividers and the bv* bevels,
  // sorted so the check does not depend on child order.
  auto enabledToolbar = [&] {
    QStringList on;
    for (QWidget* w : m->Control(QStringLiteral("cmdNeu"))
                        ->parentWidget()
                        ->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (w->isEnabled() && !w->isHidden() && !w->objectName().startsWith(QLatin1String("VXMenuSpacer")) &&
          !w->objectName().startsWith(QLatin1String("bv")))
        on << w->objectName();
    on.sort();
    return on;
  };
  // Without a document, New and Open are the only enabled toolbar controls, and every palette
  // control is disabled.
  EXPECT_EQ(enabledToolbar(), (QStringList{"cmdNeu", "cmdOeffnen"}));
  for (const char* n : PaletteNames)
    EXPECT_FALSE(m->Control(QString::fromLatin1(n))->isEnabled()) << n;

  m->NewChild();
  Pump();
  for (const char* n : PaletteNames)
    EXPECT_TRUE(m->Control(QString::fromLatin1(n))->isEnabled()) << n;
  for (const char* n : {"cbFontName", "cbFontSize", "colpopPen", "colpopBrush", "colpopFont", "cmdFett",
                        "cmdHCenter", "cmdVBottom", "RastenBtn", "VXPenWidthButton1", "cmdSpeichern"})
    EXPECT_TRUE(m->Control(QString::fromLatin1(n))->isEnabled()) << n;
  // The label edition hides both homepage buttons even with a document open.
  for (const char* n : {"cmdDacelHomepage", "cmdZurmaHomepage"})
    EXPECT_TRUE(m->Control(QString::fromLatin1(n))->isHidden()) << n;

  // Closing goes through the document window's own close handler; the Pump lets the close and its
  // deferred deletion finish before the refresh is checked.
  m->ActiveChild()->mnuSchliessenClick();
  Pump();
  EXPECT_EQ(enabledToolbar(), (QStringList{"cmdNeu", "cmdOeffnen"}));
  EXPECT_FALSE(m->Control(QStringLiteral("cmdRechteck"))->isEnabled());
}

namespace {

// A label-edition master shown at 1000 by 700 with one new document window C, which the formatting
// tests act on.
struct MasterWithDocument : ::testing::Test
{
  TEditorEnv Env;
  std::unique_ptr<TMaster> M;
  TChild* C = nullptr;

  void SetUp() override
  {
    M = MakeMaster(Env, TEdition::Label);
    M->resize(1000, 700);
    M->show();
    // The window must be exposed before mouse clicks are simulated on its controls.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(M.get()));
    C = M->NewChild();
    Pump();
  }
  void TearDown() override
  {
    // Each document is marked unmodified before it is closed, so the close does not depend on
    // unsaved state.
    for (TChild* c : M->Children()) {
      c->SetModified(false);
      c->mnuSchliessenClick();
    }
    Pump();
  }
  void Click(const char* Name)
  {
    QWidget* w = M->Control(QString::fromLatin1(Name));
    ASSERT_NE(w, nullptr) << Name;
    // The click lands at the widget's centre, then Pump runs the work the click queued.
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    Pump();
  }
  TEinzelEtikett& Design() { return *C->ActiveDesign(); }
  // Adds a 40 by 16 text "ab" centred at (30, 20) with the given style. The design owns it, and
  // the returned pointer lets the test read the properties the toolbar changes.
  TRTFText* AddText(int Style)
  {
    auto text = std::make_unique<TRTFText>(C->Context());
    text->SetCenterX(30);
    text->SetCenterY(20);
    text->SetWidth(40);
    text->SetHeight(16);
    text->SetPlainText(QStringLiteral("ab"));
    text->SetFontStyle(Style, 0);
    TRTFText* t = text.get();
    Design().AddFigure(std::move(text), true);
    return t;
  }
  // Adds a 20 by 10 rectangle centred at (50, 30), which the colour test formats.
  TRechteck* AddBox()
  {
    auto box = std::make_unique<TRechteck>(C->Context());
    box->SetCenterX(50);
    box->SetCenterY(30);
    box->SetWidth(20);
    box->SetHeight(10);
    TRechteck* b = box.get();
    Design().AddFigure(std::move(box), true);
    return b;
  }
};

} // namespace

TEST_F(MasterWithDocument, APaletteButtonSetsItsToolAndTheRefreshFollowsTheWindow)
{
  Click("cmdRechteck");
  EXPECT_EQ(C->DrawState, TDrawState::Rechteck);
  EXPECT_TRUE(Btn(*M, "cmdRechteck")->Down());
  EXPECT_FALSE(Btn(*M, "cmdPfeil")->Down());
  // The rectangle finished: the window is back at the select tool.
  C->SetDrawState(TDrawState::Select);
  M->ActiveFormChange();
  Pump();
  EXPECT_TRUE(Btn(*M, "cmdPfeil")->Down());
  EXPECT_FALSE(Btn(*M, "cmdRechteck")->Down());

  Click("cmdZoomRect");
  EXPECT_EQ(C->DrawState, TDrawState::ZoomBox);
  // The cmdLumare button selects the Picture drawing state.
  Click("cmdLumare");
  EXPECT_EQ(C->DrawState, TDrawState::Picture);
  Click("cmdBarcode");
  EXPECT_EQ(C->DrawState, TDrawState::Barcode);
  // After the refresh the barcode button is the pressed one.
  M->ActiveFormChange();
  Pump();
  EXPECT_TRUE(Btn(*M, "cmdBarcode")->Down());
}

TEST_F(MasterWithDocument, AFlyoutChoicePicksTheAutoShapeTool)
{
  QWidget* b = M->Control(QStringLiteral("cmdAutoForm"));
  QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
  Pump();
  TAutoFormPopupForm* f = M->cmdAutoForm->PopupForm();
  ASSERT_TRUE(f->isVisible());
  // Row 1, column 6.
  const QPoint cell(2 + 6 * 23 + 11, 2 + 22 + 11);
  // The pointer is moved onto the cell before the click, as a user's pointer would be.
  QTest::mouseMove(f, cell);
  QTest::mouseClick(f, Qt::LeftButton, {}, cell);
  Pump();
  EXPECT_FALSE(f->isVisible());
  EXPECT_EQ(C->DrawState, TDrawState::AutoForm);
  // The test expects the shape class at index 14 of the class-name list for this cell.
  EXPECT_EQ(C->AutoShapeClass, AutoShapeClassNames()[14]);
  M->ActiveFormChange();
  Pump();
  EXPECT_TRUE(Btn(*M, "cmdAutoForm")->Down());
  EXPECT_FALSE(Btn(*M, "cmdPfeil")->Down());

  // Cancelled: back to the select tool.
  M->cmdAutoFormCancelSelect();
  EXPECT_EQ(C->DrawState, TDrawState::Select);
  EXPECT_TRUE(Btn(*M, "cmdPfeil")->Down());
}

// Bold pressed while italic is down: bold and italic on, and the text's
// underline (its button up) stays, since only bold changed.
TEST_F(MasterWithDocument, BoldWithItalicDownChangesOnlyBold)
{
  TRTFText* t = AddText(2 | 4);
  // The style stored from 2 | 4 is 2 | 512.
  ASSERT_EQ(t->TextProperties.FontStyle, 2 | 512);
  // The buttons are set directly, not clicked, so the text keeps its 512 bit while the underline
  // button is up; the Fett click then only adds bit 1: 2 | 512 becomes 1 | 2 | 512.
  Btn(*M, "cmdKursiv")->SetDown(true);
  Btn(*M, "cmdUnderline")->SetDown(false);
  Click("cmdFett");
  EXPECT_TRUE(Btn(*M, "cmdFett")->Down());
  EXPECT_EQ(t->TextProperties.FontStyle, 1 | 2 | 512);
  // Underline released: only underline goes.
  Btn(*M, "cmdUnderline")->SetDown(true);
  Click("cmdUnderline");
  EXPECT_EQ(t->TextProperties.FontStyle, 1 | 2);
  // Bold up again, and the groups may all be up.
  Click("cmdFett");
  EXPECT_FALSE(Btn(*M, "cmdFett")->Down());
  EXPECT_EQ(t->TextProperties.FontStyle, 2);
}

// A size chosen in the list applies; a text that is no number (the designs
// show whatever size a text reports) applies 8, not the start value 10.
TEST_F(MasterWithDocument, FontSizeThatIsNoNumberAppliesEight)
{
  TRTFText* t = AddText(0);
  M->cbFontSize->setFocus();
  // Arrow down moves the list from the start value 10 to 11, and the new size is applied to the
  // text.
  QTest::keyClick(M->cbFontSize, Qt::Key_Down);
  Pump();
  EXPECT_EQ(M->cbFontSize->currentText(), QStringLiteral("11"));
  EXPECT_EQ(t->TextProperties.FontSize, 11);
  struct
  {
    const char* Shown;
    int Size;
  } cases[] = {{"14", 14}, {"x", 8}, {" 9", 9}, {"", 8}};
  for (const auto& c : cases) {
    M->SetToolbarFontSize(QString::fromLatin1(c.Shown));
    // SetToolbarFontSize only changes the shown text; cbFontSizeClick is what applies it to the
    // selection.
    M->cbFontSizeClick();
    EXPECT_EQ(t->TextProperties.FontSize, c.Size) << c.Shown;
  }
}

// A text of four sizes set to 14 pt with the toolbar, then undone: the
// text has its four sizes again and the toolbar shows the size it starts
// with, as when it was first selected, not the 14 that was undone.
TEST_F(MasterWithDocument, UndoShowsTheSizeTheTextHasAgain)
{
  TRTFText* t = AddText(0);
  // RTF \fs counts half-points, so 36, 24, 16 and 8 give the four sizes 18, 12, 8 and 4 checked
  // below.
  t->SetRTFText(
    "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0 Arial;}}\\f0\\fs36 Gro\\'df \\fs24 mittel \\fs16 klein "
    "\\fs8 winzig}");
  t->TextProperties.FontSize = 18;
  // Loads the current RTF into a rich-text editor and lists each text fragment's size in order, so
  // a text with a single size gives a one-element list.
  auto Sizes = [&] {
    QList<int> L;
    platform::RichEdit E;
    E.LoadRTF(t->RTFText());
    for (QTextBlock B = E.Document().begin(); B.isValid(); B = B.next())
      for (auto It = B.begin(); !It.atEnd(); ++It)
        L << platform::RichEdit::FormatSize(It.fragment().charFormat());
    return L;
  };
  ASSERT_EQ(Sizes(), QList<int>({18, 12, 8, 4}));
  // With only this text selected, the refresh shows the text's first size, 18, in the combo box.
  Design().DeselectAll();
  Design().SelectFigure(Design().FigureList.IndexOf(t));
  C->RefreshCommands();
  Pump();
  EXPECT_EQ(M->cbFontSize->currentText(), QStringLiteral("18"));

  M->cbFontSize->setCurrentIndex(M->cbFontSize->findText(QStringLiteral("14")));
  // setCurrentIndex does not emit activated, so the signal is emitted here to stand in for the
  // user's choice.
  emit M->cbFontSize->activated(M->cbFontSize->currentIndex());
  Pump();
  // All runs now share 14 and merge into one fragment.
  EXPECT_EQ(Sizes(), QList<int>({14}));
  EXPECT_EQ(M->cbFontSize->currentText(), QStringLiteral("14"));

  M->Action(QStringLiteral("mnuRueckgaengig"))->trigger();
  Pump();
  EXPECT_EQ(Sizes(), QList<int>({18, 12, 8, 4}));
  EXPECT_EQ(M->cbFontSize->currentText(), QStringLiteral("18"));
}

TEST_F(MasterWithDocument, AlignmentButtonsGiveBothDirections)
{
  AddText(0);
  struct
  {
    const char* Button;
    int H, V;
  } cases[] = {{"cmdHCenter", 1, 0}, {"cmdVBottom", 1, 2}, {"cmdHFull", 3, 2},
               {"cmdVCenter", 3, 1}, {"cmdHLeft", 0, 1},   {"cmdHRight", 2, 1}};
  for (const auto& c : cases) {
    Click(c.Button);
    int h = -1, v = -1;
    // h and v stay -1 if no button of the group is down, which fails the check.
    for (int i = 0; i < 4; ++i)
      if (Btn(*M, std::array{"cmdHLeft", "cmdHCenter", "cmdHRight", "cmdHFull"}[i])->Down())
        h = i;
    for (int i = 0; i < 3; ++i)
      if (Btn(*M, std::array{"cmdVTop", "cmdVCenter", "cmdVBottom"}[i])->Down())
        v = i;
    EXPECT_EQ(h, c.H) << c.Button;
    EXPECT_EQ(v, c.V) << c.Button;
  }
  // Group 1 never all up.
  Click("cmdHRight");
  EXPECT_TRUE(Btn(*M, "cmdHRight")->Down());
}

// The colour toolbar's kinds and the colour buttons reach the selection.
TEST_F(MasterWithDocument, ColoursReachTheSelection)
{
  TRechteck* box = AddBox();
  // The colour toolbar's pen kind sets the box's pen colour, and its fill kind sets the fill
  // colour.
  M->ZRTColorToolbar1SelectColor(sctPen, 0x0000FF);
  EXPECT_EQ(box->PenColor, TColor(0x0000FF));
  M->ZRTColorToolbar1SelectColor(sctFill, 0x00FF00);
  EXPECT_EQ(box->Fill->Color(), TColor(0x00FF00));
  M->ccbStiftColorChange(0x123456);
  EXPECT_EQ(box->PenColor, TColor(0x123456));
  M->ccbBrushColorChange(0x654321);
  EXPECT_EQ(box->Fill->Color(), TColor(0x654321));
  // "- ohne -" on the fill and pen buttons.
  M->colpopBrushMenuButtonClick(ccNone);
  EXPECT_EQ(box->Fill->Kind(), fkNone);
  M->colpopPenMenuButtonClick(ccNone);
  EXPECT_EQ(box->PenStyle, psClear);
  // The width from the pen-width button.
  M->VXPenWidthButton1PenWidthChange(0.5);
  EXPECT_FLOAT_EQ(box->PenWidth, 0.5f);
  // The pen colour for new figures.
  M->colpopPen->SetColor(0x00AA00);
  EXPECT_EQ(C->PenButtonColor(), TColor(0x00AA00));
}

TEST_F(MasterWithDocument, HintsGoToTheStatusBarAndPasteFollowsTheClipboardOnActivation)
{
  QStatusTipEvent tip(QStringLiteral("Rechtecke und Quadrate erzeugen"));
  QCoreApplication::sendEvent(M.get(), &tip);
  // The status bar shows the hint with one leading space, and SetStatusText gets the same space.
  EXPECT_EQ(M->VXStatusBar1->SimpleText(), QStringLiteral(" Rechtecke und Quadrate erzeugen"));
  M->SetStatusText(QStringLiteral("12,5 mm"));
  EXPECT_EQ(M->VXStatusBar1->SimpleText(), QStringLiteral(" 12,5 mm"));

  for (bool canPaste : {true, false}) {
    // The clipboard check is replaced with a fixed answer; a WindowActivate event makes the master
    // ask it again and enable or disable Paste to match.
    M->ClipboardCanPaste = [canPaste] { return canPaste; };
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(M.get(), &activate);
    EXPECT_EQ(M->Action(QStringLiteral("cmdEinfuegen"))->isEnabled(), canPaste);
  }
}

// The colour bar's hint has three lines; the status bar has room for one.
TEST_F(MasterWithDocument, HintOfSeveralLinesShowsWholeInTheStatusBar)
{
  const QString hint = M->ZRTColorToolbar1->statusTip();
  const QStringList lines = hint.split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 3);
  QStatusTipEvent tip(hint);
  QCoreApplication::sendEvent(M.get(), &tip);
  auto* label = M->VXStatusBar1->findChild<QLabel*>(QStringLiteral("SimpleText"));
  ASSERT_NE(label, nullptr);
  // The three lines are joined with " / " and shown on one line behind a leading space, and the
  // bounding rect below shows the whole text fits the label.
  EXPECT_EQ(label->text(), QStringLiteral(" ") + lines.join(QStringLiteral(" / ")));
  const QRect need = label->fontMetrics().boundingRect(QRect(0, 0, 4000, 4000), Qt::AlignLeft, label->text());
  EXPECT_LE(need.height(), label->contentsRect().height());
  EXPECT_LE(need.width(), label->contentsRect().width());
}

TEST_F(MasterWithDocument, MovingDrawsOutlinesUntilTheWindowRests)
{
  M->move(M->pos() + QPoint(5, 5));
  // The window is moved, then the move event is sent directly so the handler runs without waiting
  // for the window system.
  QMoveEvent move(M->pos(), M->pos() - QPoint(5, 5));
  QCoreApplication::sendEvent(M.get(), &move);
  EXPECT_TRUE(M->MovingOrSizing);
  EXPECT_TRUE(M->MoveSizeTimer()->isActive());
  // The rest after the last move.
  M->EndMoveOrSize();
  EXPECT_FALSE(M->MovingOrSizing);
  EXPECT_FALSE(M->MoveSizeTimer()->isActive());
}

// Pictures of the main window's tools per edition, German and English.
TEST(MasterPictures, PaletteAndToolbarPerEditionAndLanguage)
{
  // Each edition and language gets its own environment and master, and the picture is saved as
  // master_<name>_<de|en>.png, e.g. master_cd_en.png.
  const struct
  {
    TEdition E;
    const char* Name;
  } editions[] = {{TEdition::Label, "label"}, {TEdition::BusinessCard, "card"}, {TEdition::CDLabel, "cd"}};
  for (const auto& e : editions)
    for (int language : {0, 1}) {
      TEditorEnv env;
      auto m = MakeMaster(env, e.E, language);
      m->resize(900, 560);
      m->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(m.get()));
      m->NewChild();
      Pump();
      const QImage pic = m->grab().toImage();
      ASSERT_TRUE(pic.save(
        QDir(QUIRA_TEST_OUT)
          .filePath(
            QStringLiteral("master_%1_%2.png").arg(QString::fromLatin1(e.Name), language ? "en" : "de"))));
      // The documents are closed as in the fixture's TearDown, so the next master starts without
      // open windows.
      for (TChild* c : m->Children()) {
        c->SetModified(false);
        c->mnuSchliessenClick();
      }
      Pump();
    }
}

// The hints of the palette and the formatting controls in English, and in
// German again after switching back.
TEST(MasterToolbar, HintsFollowTheLanguage)
{
  TEditorEnv env;
  // Language 1 starts the master in English.
  auto m = MakeMaster(env, TEdition::Label, 1);
  const struct
  {
    const char* Name;
    const char* TipEn;
    const char* StatusEn;
    const char* TipDe;
    const char* StatusDe;
  } rows[] = {
    {"cmdPfeil", "Select", "Select elements", "Auswahl", "Elemente auswählen"},
    {"cmdRechteck", "Rectangle", "Draw rectangles and squares", "Rechteck",
     "Rechtecke und Quadrate erzeugen"},
    {"cmdWordart", "Text with effect", "Text with effect", "Text mit Effekt", "Text mit Effekt"},
    {"cmdFett", "Bold", "Bold", "Fett", "Fett"},
    {"cmdVCenter", "Centre vertically", "Centre vertically", "vertikal zentriert", "vertikal zentriert"},
    {"colpopBrush", "Fill", "Fill", "Füllung", "Füllung"},
    {"RastenBtn", "Grid width", "Grid width", "Rasterweite", "Rasterweite"},
  };
  for (const auto& r : rows) {
    QWidget* w = m->Control(QString::fromLatin1(r.Name));
    ASSERT_NE(w, nullptr) << r.Name;
    EXPECT_EQ(w->toolTip(), QString::fromUtf8(r.TipEn)) << r.Name;
    EXPECT_EQ(w->statusTip(), QString::fromUtf8(r.StatusEn)) << r.Name;
  }
  // The colour toolbar's tooltip has several lines, and its first line names what the left mouse
  // button does.
  EXPECT_TRUE(m->ZRTColorToolbar1->toolTip().startsWith(QStringLiteral("Left mouse button - fill\n")));
  // The language file names the picture buttons too; the 24-pixel buttons
  // show only their pictures (the caption once sat cut off beside them).
  for (const auto& [Name, Caption] : {std::pair{"cmdNeu", "New"}, std::pair{"cmdGitter", "Show grid"},
                                      std::pair{"cmdEinsNachHinten", "Send backward"}}) {
    // The picture buttons show no text; the translated caption is kept only in their Caption
    // property.
    auto* b = qobject_cast<QAbstractButton*>(m->Control(QString::fromLatin1(Name)));
    ASSERT_NE(b, nullptr) << Name;
    EXPECT_TRUE(b->text().isEmpty()) << Name;
    EXPECT_EQ(b->property("Caption").toString(), QString::fromLatin1(Caption)) << Name;
  }
  // Switching to German through the menu action retranslates the tooltips and status tips of the
  // existing controls.
  m->Action(QStringLiteral("mnuSpracheDeutsch"))->trigger();
  Pump();
  for (const auto& r : rows) {
    QWidget* w = m->Control(QString::fromLatin1(r.Name));
    EXPECT_EQ(w->toolTip(), QString::fromUtf8(r.TipDe)) << r.Name;
    EXPECT_EQ(w->statusTip(), QString::fromUtf8(r.StatusDe)) << r.Name;
  }
  EXPECT_TRUE(m->ZRTColorToolbar1->toolTip().startsWith(QStringLiteral("Linke Maustaste - Füllung\n")));
}
} // namespace editor_master_palette_test_cases
