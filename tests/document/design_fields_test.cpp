/*
 * Checks the design's field commands: running the installed field-list editor, the field-type
 * menu, the field-text dialog, and invalidating field texts when a field's value changes,
 * including inside nested groups. FieldBox stands in as a field text whose selection dialog picks
 * id 100005 on OK.
 */
#include "design_fixture.h"

namespace document_design_fields_test_cases {

namespace {

TEST_F(DesignTest, EditFelderRunsTheInstalledDialog)
{
  // The editor adds one field named Extra; it is reset to nullptr afterwards.
  SetFeldListeEditor([](TFeldListe& L) {
    QString id;
    L.Add("Extra", "", id);
  });
  Design.EditFelder();
  SetFeldListeEditor(nullptr);
  EXPECT_EQ(Design.FeldListe.Names.last(), "Extra");
  EXPECT_EQ(Host.FieldPanelUpdates, 1);
  EXPECT_TRUE(Design.Modified);
}

// A field text as the design sees it.
class FieldBox : public KindBox, public TFieldTextFigure
{
public:
  explicit FieldBox(TDocumentContext* Ctx) : KindBox(Ctx, fkFieldText) {}
  QString Id;
  bool Ok = true;
  QString GetFieldId() const override { return Id; }
  void SetFieldId(const QString& I) override { Id = I; }
  // Cancel keeps the old id and returns false.
  bool SelectField() override
  {
    if (Ok)
      Id = "100005";
    return Ok;
  }
};

TEST_F(DesignTest, FieldTextCommands)
{
  auto f = std::make_unique<FieldBox>(&Ctx);
  FieldBox* field = f.get();
  Design.AddFigure(std::move(f), true);
  AddBoxes(1);
  Design.Modified = false;

  Design.FillFeldtypMenu();
  EXPECT_EQ(Host.FeldtypNames, Design.FeldListe.Names);
  // Clicking menu entry 2 sets the field's id and marks the design modified, but adds no undo
  // item.
  Host.FeldtypClick(2);
  EXPECT_EQ(field->Id, "100003");
  EXPECT_TRUE(Design.Modified);
  EXPECT_EQ(Design.UndoList.Count(), 0);

  field->Ok = false;
  // The cancelled dialog adds no item, and the field panel count stays at one.
  Design.EditFieldText();
  EXPECT_EQ(Design.UndoList.Count(), 0);
  EXPECT_EQ(Host.FieldPanelUpdates, 1);
  field->Ok = true;
  Design.EditFieldText();
  EXPECT_EQ(field->Id, "100005");
  ASSERT_EQ(Design.UndoList.Count(), 1);
  EXPECT_EQ(Design.GetUndoCaption(), QString::fromUtf8("Feldtext ändern"));

  // A design without field texts keeps its flag.
  TEinzelEtikett plain(&Ctx, &Host);
  plain.AddFigure(std::make_unique<TRechteck>(&Ctx), false);
  plain.InvalidateFieldTexts("");
  EXPECT_FALSE(plain.Modified);
  Design.Modified = false;
  Ctx.Invalidated.clear();
  // A design holding a field text is marked modified for any id, but the context invalidates only
  // when the id matches the field's own.
  Design.InvalidateFieldTexts("100001");
  EXPECT_TRUE(Design.Modified);
  EXPECT_TRUE(Ctx.Invalidated.empty());
  Design.InvalidateFieldTexts("100005");
  EXPECT_FALSE(Ctx.Invalidated.empty());
}

// A field text grouped with a box, and that group grouped once more, shows
// its field's new value as one alone does.
TEST_F(DesignTest, FieldTextsInGroupsShowTheirFieldsChange)
{
  auto f = std::make_unique<FieldBox>(&Ctx);
  f->Id = "100005";
  Design.AddFigure(std::move(f), true);
  AddBoxes(1);
  Design.SelectAll();
  // The field and a box are grouped, then that group is grouped with another box, leaving one top
  // figure that invalidation must still reach.
  Design.GroupSelection();
  AddBoxes(1);
  Design.SelectAll();
  Design.GroupSelection();
  ASSERT_EQ(Design.GetFigureCount(), 1);
  Design.Modified = false;
  Ctx.Invalidated.clear();
  Design.InvalidateFieldTexts("100001");
  EXPECT_TRUE(Design.Modified);
  EXPECT_TRUE(Ctx.Invalidated.empty());
  Design.InvalidateFieldTexts("100005");
  EXPECT_FALSE(Ctx.Invalidated.empty());
}

} // namespace
} // namespace document_design_fields_test_cases
