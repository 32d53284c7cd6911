/*
 * Checks the design's edit commands that open a dialog on the selection: position, pen width and
 * colour, fill, font, text alignment, text and properties. Each test scripts the answer of the
 * fake host or of the figure. It then checks the figure's values, the undo list's count and
 * caption, the modified flags, and the beeps given when the selection does not fit. A cancelled
 * dialog, or OK with nothing changed, leaves the undo list as it was.
 */
#include "design_fixture.h"

#include "document/Linie.h"

namespace document_design_edit_test_cases {

namespace {

TEST_F(DesignTest, PositionEditMarksModifiedOnlyWhenSomethingChanged)
{
  AddBoxes(2);
  Select({1});
  // Each case is OK or Cancel, plus whether the dialog hands back a changed result; only OK with a
  // change should mark the design and the context modified and add one undo item.
  struct Case
  {
    bool Ok;
    bool Change;
    bool Modified;
    int Items;
  } cases[] = {{false, false, false, 0}, {true, false, false, 0}, {true, true, true, 1}};
  for (const Case& c : cases) {
    // A new guard for each case, so Shown holds only this case's dialog.
    PositionDialogGuard dialog;
    dialog.Dialog.Ok = c.Ok;
    if (c.Change) {
      dialog.Dialog.UseResult = true;
      dialog.Dialog.Result = {0, 70, 40, 12, 6, 0};
    }
    // Flags and the arrow-tool counter are reset each round, so every case is judged alone; the
    // arrow tool is still selected and the trackers are shown even after Cancel.
    Design.SetModified(false);
    Ctx.Modified = false;
    Host.ArrowTool = 0;
    Design.EditPosition();
    SCOPED_TRACE(testing::Message() << "ok " << c.Ok << " change " << c.Change);
    ASSERT_EQ(dialog.Dialog.Shown.size(), 1u);
    EXPECT_EQ(Design.Modified, c.Modified);
    EXPECT_EQ(Ctx.Modified, c.Modified);
    EXPECT_EQ(Design.UndoList.Count(), c.Items);
    EXPECT_EQ(Host.ArrowTool, 1);
    EXPECT_TRUE(Design.TrackersShown);
  }
  // The fixture put box 1 at centre X 10 + 20 × 1 = 30; the changed case moved it to 70, and
  // undoing its single item brings back 30.
  EXPECT_DOUBLE_EQ(Design.GetFigure(1)->CenterX, 70);
  Design.Undo();
  EXPECT_DOUBLE_EQ(Design.GetFigure(1)->CenterX, 30);

  // Only for exactly one figure.
  PositionDialogGuard dialog;
  Select({0, 1});
  // With two figures selected no dialog opens at all.
  Design.EditPosition();
  EXPECT_TRUE(dialog.Dialog.Shown.empty());
}

TEST_F(DesignTest, PenDialogsStartFromTheSingleFigure)
{
  auto line = std::make_unique<TLinie>(&Ctx);
  line->PenWidth = 0.7f;
  line->PenColor = 0xABCDEF;
  TLinie* l = line.get();
  // The line is added with true and the box with false, so the single line is what the pen dialogs
  // start from.
  Design.AddFigure(std::move(line), true);
  AddBox(1);
  // Cleared so the count below holds only the two pen edits.
  Design.UndoList.Clear();

  Design.EditPen();
  Design.EditPenColor();
  // Both dialogs opened on the line's own values; the host's OK answers, 1.5 and 0x00FF00, were
  // then written back as one undo item each.
  EXPECT_EQ(Host.PenWidthShown, std::vector<float>{0.7f});
  EXPECT_EQ(Host.ColorShown, std::vector<TColor>{0xABCDEF});
  EXPECT_FLOAT_EQ(l->PenWidth, 1.5f);
  EXPECT_EQ(l->PenColor, 0x00FF00u);
  ASSERT_EQ(Design.UndoList.Count(), 2);
  EXPECT_EQ(Design.GetUndoCaption(), QStringLiteral("Stift"));
  EXPECT_FALSE(Design.UndoSuspended);

  // Several figures: the defaults.
  Select({0, 1});
  // With two figures selected the dialogs open on the defaults: width 0.25 and the host's
  // pen-button colour; Cancel adds no item.
  Host.DialogOk = false;
  Design.EditPen();
  Design.EditPenColor();
  EXPECT_EQ(Host.PenWidthShown.back(), 0.25f);
  EXPECT_EQ(Host.ColorShown.back(), Host.PenButton);
  EXPECT_EQ(Design.UndoList.Count(), 2) << "cancel takes the item back";

  Design.DeselectAll();
  // With nothing selected the command beeps and opens no dialog, so only the two earlier widths
  // were shown.
  Design.EditPen();
  EXPECT_EQ(Fakes.Messages->Beeps, 1);
  EXPECT_EQ(Host.PenWidthShown.size(), 2u);
}

TEST_F(DesignTest, FillDialogOpensOnTheFigureFillsPage)
{
  TRechteck* box = AddBox(0);
  AddBox(1, fkLinie);
  Design.UndoList.Clear();
  // The scripted fill dialog turns the fill into a gradient at angle 30.
  Host.EditFill = [](TFillData& F) {
    F.SetFillKind(fkGradient);
    F.SetWinkel(30);
  };
  Select({0});
  Design.EditFill();
  EXPECT_EQ(Host.FillPageShown, std::vector<int>{0});
  EXPECT_EQ(box->Fill->Kind(), fkGradient);
  ASSERT_EQ(Design.UndoList.Count(), 1);
  EXPECT_EQ(Design.GetUndoCaption(), QString::fromUtf8("Füllung"));
  // The fill is now a gradient, so the dialog opens on page 1 instead of 0; each OK adds an item,
  // and two undos bring the solid fill back.
  Design.EditFill();
  EXPECT_EQ(Host.FillPageShown.back(), 1);
  EXPECT_EQ(Design.UndoList.Count(), 2);
  Design.Undo();
  Design.Undo();
  EXPECT_EQ(box->Fill->Kind(), fkSolid);

  // A line takes no fill: beep, nothing to undo.
  Select({1});
  Design.EditFill();
  EXPECT_EQ(Fakes.Messages->Beeps, 1);
  EXPECT_EQ(Design.UndoList.Count(), 0);
}

TEST_F(DesignTest, FontAndTextAlignmentDialogs)
{
  // A text box that stores what the font and alignment setters receive and reports it back as its
  // toolbar style; bit 1 of Style stands for bold.
  struct StyledBox : KindBox, TToolbarStyleSource
  {
    using KindBox::KindBox;
    QString Font;
    int Size = 0, Style = 0;
    uint8_t H = 0, V = 0;
    bool SetFontName(const QString& N) override { return Font = N, true; }
    bool SetFontSize(int S) override { return Size = S, true; }
    bool SetFontStyle(int S) override { return Style = S, true; }
    bool SetAlignment(uint8_t AH, uint8_t AV) override { return H = AH, V = AV, true; }
    void GetToolbarStyle(TToolbarTextStyle& S) override
    {
      S.FontName = Font;
      S.FontSize = QString::number(Size);
      S.Bold = Style & 1;
      S.HAlign = H;
      S.VAlign = V;
    }
  };
  auto text = std::make_unique<StyledBox>(&Ctx, fkText);
  StyledBox* t = text.get();
  Design.AddFigure(std::move(text), true);
  Design.UndoList.Clear();

  Host.Font.Name = "Courier New";
  Host.Font.Size = 14;
  Host.Font.Style = 3;
  Design.EditFont();
  EXPECT_EQ(t->Font, "Courier New");
  EXPECT_EQ(t->Size, 14);
  EXPECT_EQ(t->Style, 3);
  EXPECT_EQ(Design.UndoList.Count(), 1);

  // The host's alignment answers, 1 and 2, reach the figure as a second undo item.
  Design.EditTextAlignment();
  EXPECT_EQ(t->H, 1);
  EXPECT_EQ(t->V, 2);
  EXPECT_EQ(Design.UndoList.Count(), 2);

  struct Toolbar : FakeDesignHost
  {
    QString Name, Size;
    bool Bold = false;
    int H = -2, V = -2;
    void SetToolbarFontName(const QString& N) override { Name = N; }
    void SetToolbarFontSize(const QString& S) override { Size = S; }
    void SetToolbarFontStyle(bool B, bool, bool) override { Bold = B; }
    void SetToolbarAlignment(int AH, int AV) override { H = AH, V = AV; }
  } toolbar;
  TEinzelEtikett other(&Ctx, &toolbar);
  auto copy = std::make_unique<StyledBox>(&Ctx, fkText);
  copy->Font = "Arial";
  copy->Size = 8;
  copy->Style = 1;
  copy->H = 2;
  other.AddFigure(std::move(copy), true);
  // The other design reads its single figure's style; Style 1 has bit 1 set, so bold is on.
  other.UpdateToolbar();
  EXPECT_EQ(toolbar.Name, "Arial");
  EXPECT_EQ(toolbar.Size, "8");
  EXPECT_TRUE(toolbar.Bold);
  EXPECT_EQ(toolbar.H, 2);

  // Cancel adds nothing; then a plain box at index 1 is selected, which takes neither dialog and
  // beeps once for each.
  Host.DialogOk = false;
  Design.EditFont();
  Design.EditTextAlignment();
  EXPECT_EQ(Design.UndoList.Count(), 2);
  AddBox(3);
  Select({1});
  Design.EditFont();
  Design.EditTextAlignment();
  EXPECT_EQ(Fakes.Messages->Beeps, 2);
}

TEST_F(DesignTest, TextAndPropertiesDialogs)
{
  struct EditableBox : KindBox, TTextEditable, TPropertiesEditable
  {
    using KindBox::KindBox;
    bool Ok = true;
    int Texts = 0, Properties = 0;
    // Each call is counted and the dialog answers Ok.
    bool EditText(TEinzelEtikettHost&) override { return ++Texts, Ok; }
    bool EditProperties() override { return ++Properties, Ok; }
  };
  auto text = std::make_unique<EditableBox>(&Ctx, fkRTFText);
  EditableBox* t = text.get();
  Design.AddFigure(std::move(text), true);
  auto code = std::make_unique<EditableBox>(&Ctx, fkBarcode);
  EditableBox* b = code.get();
  // The barcode is added with false, so the text box stays the selection for EditText.
  Design.AddFigure(std::move(code), false);
  Design.UndoList.Clear();

  Design.EditText();
  EXPECT_EQ(t->Texts, 1);
  EXPECT_EQ(Design.GetUndoCaption(), QStringLiteral("Text ändern"));
  t->Ok = false;
  Design.EditText();
  EXPECT_EQ(Design.UndoList.Count(), 1);

  Select({1});
  b->Ok = false;
  Design.EditProperties();
  EXPECT_EQ(b->Properties, 1);
  EXPECT_EQ(Design.UndoList.Count(), 1) << "cancelled barcode dialog leaves the list as it was";
  EXPECT_FALSE(Design.UndoSuspended);
  b->Ok = true;
  Design.EditProperties();
  EXPECT_EQ(Design.GetUndoCaption(), QStringLiteral("Eigenschaften"));

  // Two figures: no text dialog, no beep; properties beep.
  Select({0, 1});
  Design.EditText();
  // Texts stays at 2 from the cancelled call: with two figures no text dialog opens.
  EXPECT_EQ(t->Texts, 2);
  Design.EditProperties();
  EXPECT_EQ(Fakes.Messages->Beeps, 1);
}

} // namespace
} // namespace document_design_edit_test_cases
