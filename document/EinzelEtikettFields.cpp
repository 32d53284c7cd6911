// Alignment of the selection and the design's variable-field commands.

#include "document/EinzelEtikett.h"
#include "document/EinzelEtikettHost.h"
#include "document/Figure.h"
#include "document/FigureGroup.h"

namespace {

// A figure lined up by its drawn box.
class TFigureAlignItem : public TAlignItem
{
public:
  // Holds the figure without owning it; centres are read and set on the figure itself, and the
  // sizes are the drawn extent rather than the stored one.
  explicit TFigureAlignItem(TFigure* F) : FFigure(F) {}
  double CenterX() override { return FFigure->CenterX; }
  double CenterY() override { return FFigure->CenterY; }
  double VisualWidth() override { return FFigure->GetVisualWidth(); }
  double VisualHeight() override { return FFigure->GetVisualHeight(); }
  void SetCenterX(double X) override { FFigure->SetCenterX(X); }
  void SetCenterY(double Y) override { FFigure->SetCenterY(Y); }

private:
  TFigure* FFigure;
};

} // namespace

void TEinzelEtikett::ShowAlignDialog()
{
  if (Selection.Count() == 0)
    return;
  // The dialog fills the flags, and they are applied only when it answers OK.
  TAlignFlags flags = 0;
  if (FHost->ExecuteAlignElementsDlg(flags, Selection.Count()))
    AlignSelection(flags);
}

void TEinzelEtikett::AlignSelection(TAlignFlags Flags)
{
  if (Selection.Count() == 0)
    return;
  double breite, hoehe, w, h;
  bool quer;
  FHost->GetLabelSize(breite, hoehe, quer);
  // The label's width, height and orientation give w and h, the extent that AlignItems lines the
  // figures up within.
  AlignLabelExtent(breite, hoehe, quer, w, h);

  ShowTrackers(false);
  // Saved before any figure moves, so an undo restores the positions the figures had before
  // alignment.
  SaveUndoProperty(QStringLiteral("IDS_UNDOPOSITION"));
  std::vector<TFigureAlignItem> figures;
  figures.reserve(size_t(Selection.Count()));
  std::vector<TAlignItem*> items;
  for (TFigure* f : Selection) {
    // Repaints each figure's old place; the second loop below repaints the new one.
    f->Invalidate();
    figures.emplace_back(f);
  }
  // The pointers are taken only once figures is complete, so no later growth can move the elements
  // they point to.
  for (TFigureAlignItem& i : figures)
    items.push_back(&i);
  AlignItems(items, Flags, w, h);
  for (TFigure* f : Selection)
    f->Invalidate();
  ShowTrackers(true);
  SetModified(true);
}

void TEinzelEtikett::EditFelder()
{
  FeldListe.Edit();
  FHost->UpdateFieldPanel();
  SetModified(true);
}

void TEinzelEtikett::EditFieldText()
{
  // Runs only when exactly one field text is among the selection; the loop then finds that figure.
  if (KindCount(fkFieldText) != 1)
    return;
  TFigure* figure = nullptr;
  for (TFigure* f : Selection)
    if (f->Kind == fkFieldText) {
      figure = f;
      break;
    }
  // Saved before the dialog can change the field; when the dialog is cancelled, or the figure is
  // not a field figure, this undo step is dropped again.
  SaveUndoProperty(QStringLiteral("Feldtext ändern"));
  auto* field = dynamic_cast<TFieldTextFigure*>(figure);
  if (field && field->SelectField()) {
    SetModified(true);
    figure->Invalidate();
  } else {
    DropLastUndo();
  }
  // The panel is refreshed whether or not anything changed.
  FHost->UpdateFieldPanel();
}

void TEinzelEtikett::FillFeldtypMenu()
{
  // Each menu item's tag is its index in FeldListe.Names, and a click hands that tag to
  // FeldtypMenuClick.
  FHost->SetFeldtypMenu(FeldListe.Names, [this](int Tag) { FeldtypMenuClick(Tag); });
}

void TEinzelEtikett::FeldtypMenuClick(int Tag)
{
  // The tag indexes FeldListe.Ids, so a tag out of range is ignored; only the first selected
  // figure is changed.
  if (Selection.Count() == 0 || Tag < 0 || Tag >= FeldListe.Count())
    return;
  TFigure* f = Selection[0];
  auto* field = dynamic_cast<TFieldTextFigure*>(f);
  if (f->Kind != fkFieldText || !field)
    return;
  field->SetFieldId(FeldListe.Ids[Tag]);
  f->Invalidate();
  SetModified(true);
}

// Field texts in groups show the field as well.
void TEinzelEtikett::InvalidateFieldTexts(const QString& Id)
{
  ForEachFigure(FigureList, [&](TFigure& f) {
    auto* field = dynamic_cast<TFieldTextFigure*>(&f);
    if (f.Kind != fkFieldText || !field)
      return;
    // An empty Id repaints every field text; otherwise only the ones showing that field are
    // repainted.
    if (Id.isEmpty() || Id == field->GetFieldId())
      f.Invalidate();
    SetModified(true);
  });
}
