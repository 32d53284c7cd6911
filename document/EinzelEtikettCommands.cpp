// The editing commands of a design: style setters, geometry, dialogs,
// drawing order, delete, duplicate, group and ungroup.

#include "core/FillData.h"
#include "core/Localizer.h"
#include "document/Bild32.h"
#include "document/EinzelEtikett.h"
#include "document/EinzelEtikettHost.h"
#include "document/EtikettFiler.h"
#include "document/Figure.h"
#include "document/FigureGroup.h"
#include "document/FigureRegistry.h"
#include "document/Linie.h"
#include "document/RTFText.h"
#include "document/Rechteck.h"
#include "platform/Services.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace {

// Centre, size and angle of a figure and of the figures it groups, bit for
// bit: what a geometry command changes. Compared in place of the figures'
// records, which hold a picture's whole file.
std::vector<quint64> SelectionGeometryOf(TFigure& Figure)
{
  std::vector<quint64> Out;
  ForEachFigure(Figure, [&](TFigure& F) {
    for (const double V : {F.CenterX, F.CenterY, F.Width, F.Height, F.Angle})
      Out.push_back(std::bit_cast<quint64>(V));
  });
  return Out;
}

} // namespace

// --- style setters -------------------------------------------------------------

void TEinzelEtikett::ApplyStyle(const char* CaptionKey, bool Refresh,
                                const std::function<bool(TFigure&)>& Apply)
{
  const bool any = Selection.Count() > 0;
  if (any)
    SaveUndoProperty(QString::fromLatin1(CaptionKey));
  bool taken = false;
  try {
    for (TFigure* f : Selection)
      taken = Apply(*f) || taken;
  } catch (...) {
    // A figure refused the value (a rich text that would pass its bound):
    // those changed before it go back, and the step with them.
    if (any)
      Undo();
    throw;
  }
  if (taken) {
    SetModified(true);
  } else {
    platform::MessageBeep();
    // Also the item of a dialog command that suspended the recorders.
    if (any)
      DropLastUndo();
  }
  if (Refresh)
    RefreshCommands();
}

void TEinzelEtikett::SetPenColor(TColor Color)
{
  ApplyStyle("IDS_UNDOPENCOLOR", false, [&](TFigure& F) { return F.SetPenColor(Color); });
}

void TEinzelEtikett::SetPenWidth(float Width)
{
  ApplyStyle("IDS_UNDOPENWIDTH", false, [&](TFigure& F) { return F.SetPenWidth(Width); });
}

void TEinzelEtikett::SetFillColor(TColor Color)
{
  ApplyStyle("IDS_UNDOFILLCOLOR", false, [&](TFigure& F) { return F.SetFillColor(Color); });
}

void TEinzelEtikett::SetFillStyle(uint8_t Style)
{
  ApplyStyle("IDS_UNDOFILLSTYLE", false, [&](TFigure& F) { return F.SetFillStyle(Style); });
}

void TEinzelEtikett::SetFillData(const TFillData& Fill)
{
  ApplyStyle("IDS_UNDOFILL", false, [&](TFigure& F) { return F.SetFillData(Fill); });
}

void TEinzelEtikett::SetFontName(const QString& Name)
{
  ApplyStyle("IDS_UNDOFONTNAME", true, [&](TFigure& F) { return F.SetFontName(Name); });
}

void TEinzelEtikett::SetFontSize(int Size)
{
  ApplyStyle("IDS_UNDOFONTSIZE", true, [&](TFigure& F) { return F.SetFontSize(Size); });
}

void TEinzelEtikett::SetFontStyle(int Style, int Changed)
{
  ApplyStyle("IDS_UNDOFONTSTYLE", true, [&](TFigure& F) { return F.SetFontStyle(Style, Changed); });
}

void TEinzelEtikett::SetFontColor(TColor Color)
{
  ApplyStyle("IDS_UNDOFONTCOLOR", true, [&](TFigure& F) { return F.SetFontColor(Color); });
}

void TEinzelEtikett::SetAlignment(uint8_t H, uint8_t V)
{
  ApplyStyle("IDS_UNDOTEXTALIGN", true, [&](TFigure& F) { return F.SetAlignment(H, V); });
}

// --- geometry --------------------------------------------------------------------

void TEinzelEtikett::ChangeSelectionGeometry(const char* CaptionKey,
                                             const std::function<void(TFigure&)>& Change, bool UndoFirst)
{
  if (Selection.Count() == 0)
    return;
  if (!UndoFirst)
    ShowTrackers(false);
  const int items = UndoList.Count();
  SaveUndoProperty(QString::fromLatin1(CaptionKey));
  const bool recorded = UndoList.Count() > items;
  if (UndoFirst)
    ShowTrackers(false);
  std::vector<std::vector<quint64>> before;
  for (TFigure* f : Selection)
    before.push_back(SelectionGeometryOf(*f));
  bool changed = false;
  for (int i = 0; i < Selection.Count(); ++i) {
    Change(*Selection[i]);
    changed = changed || SelectionGeometryOf(*Selection[i]) != before[size_t(i)];
  }
  // A figure that cannot take the change (a group asked to grow, a
  // quarter-turn group turned by less than 45 degrees) leaves nothing to
  // undo and the document as it was.
  if (changed)
    SetModified(true);
  else if (recorded)
    DropLastUndo();
  ShowTrackers(true);
}

void TEinzelEtikett::SetSelectionCenter(double X, double Y)
{
  ChangeSelectionGeometry("IDS_UNDOPOSITION", [&](TFigure& F) {
    F.Invalidate();
    F.SetCenterX(X);
    F.SetCenterY(Y);
    F.Invalidate();
  });
}

void TEinzelEtikett::MoveSelection(double DX, double DY)
{
  ChangeSelectionGeometry("IDS_UNDOPOSITION", [&](TFigure& F) { F.MoveBy(DX, DY); });
}

void TEinzelEtikett::RotateSelection(double DAngle)
{
  ChangeSelectionGeometry("IDS_UNDOANGLE", [&](TFigure& F) { F.RotateBy(DAngle); });
}

void TEinzelEtikett::ResizeSelection(double DW, double DH)
{
  ChangeSelectionGeometry(
    "IDS_UNDOSIZE", [&](TFigure& F) { F.ResizeBy(DW, DH); }, true);
}

void TEinzelEtikett::MoveSelectionByDevice(const TPoint& From, const TPoint& To)
{
  SaveUndoProperty(QStringLiteral("IDS_UNDOPOSITION"));
  for (TFigure* f : Selection)
    f->MoveByDevice(To, From);
  SetModified(true);
}

// --- dialog-driven edits ---------------------------------------------------------

void TEinzelEtikett::EditText()
{
  if (Selection.Count() != 1 || !CanEditText())
    return;
  TFigure* f = Selection[0];
  SaveUndoProperty(QStringLiteral("IDS_UNDOCHANGETEXT"));
  auto* editable = dynamic_cast<TTextEditable*>(f);
  if (editable && editable->EditText(*FHost)) {
    SetModified(true);
    f->Invalidate();
  } else {
    DropLastUndo();
  }
}

void TEinzelEtikett::EditPosition()
{
  if (Selection.Count() != 1)
    return;
  TFigure* f = Selection[0];
  const int items = UndoList.Count();
  SaveUndoProperty(QStringLiteral("IDS_UNDOPOSITION"));
  const bool recorded = UndoList.Count() > items;
  TVXUndoStream before;
  f->SaveToStream(before);
  bool changed = false;
  if (f->EditPosition()) {
    TVXUndoStream after;
    f->SaveToStream(after);
    changed = after.Bytes() != before.Bytes();
  }
  // OK without a change counts as Cancel: the document stays unmodified and
  // there is nothing to undo.
  if (changed)
    SetModified(true);
  else if (recorded)
    DropLastUndo();
  FHost->SelectArrowTool();
  ShowTrackers(true);
}

void TEinzelEtikett::EditFill()
{
  if (!CanFill()) {
    platform::MessageBeep();
    return;
  }
  SaveUndoProperty(QStringLiteral("IDS_UNDOFILL"));
  TUndoSuspension quiet(UndoSuspended);
  TFillData fill;
  if (const TFillData* toolbar = FHost->ToolbarFill())
    fill.Assign(*toolbar);
  if (Selection.Count() == 1)
    if (auto* r = dynamic_cast<TRechteck*>(Selection[0]); r && r->Fill)
      fill.Assign(*r->Fill);
  if (FHost->ExecuteFillDlg(fill, fill.Kind() == fkGradient ? 1 : 0))
    SetFillData(fill);
  else
    DropLastUndo();
}

void TEinzelEtikett::EditPen()
{
  if (!CanSetPen()) {
    platform::MessageBeep();
    return;
  }
  SaveUndoProperty(QStringLiteral("IDS_UNDOPEN"));
  TUndoSuspension quiet(UndoSuspended);
  float width = 0.25f;
  if (Selection.Count() == 1)
    if (auto* l = dynamic_cast<TLinie*>(Selection[0]))
      width = l->PenWidth;
  if (FHost->ExecutePenWidthDlg(width)) {
    SetPenWidth(width);
    SetModified(true);
  } else {
    DropLastUndo();
  }
}

void TEinzelEtikett::EditPenColor()
{
  if (!CanSetPen()) {
    platform::MessageBeep();
    return;
  }
  SaveUndoProperty(QStringLiteral("IDS_UNDOPEN"));
  TUndoSuspension quiet(UndoSuspended);
  TColor color = FHost->PenButtonColor();
  if (Selection.Count() == 1)
    if (auto* l = dynamic_cast<TLinie*>(Selection[0]))
      color = l->PenColor;
  if (FHost->ExecuteColorDlg(color)) {
    SetPenColor(color);
    SetModified(true);
  } else {
    DropLastUndo();
  }
}

void TEinzelEtikett::EditFont()
{
  if (!CanSetFont()) {
    platform::MessageBeep();
    return;
  }
  SaveUndoProperty(QStringLiteral("IDS_UNDOFONTNAME"));
  // The dialog starts at the first figure's font; what the selected texts
  // (or the runs of one rich text) do not share is shown blank, and only
  // what the user sets is applied, so every figure and run keeps the rest.
  TFontDlgValues font;
  bool first = true;
  for (TFigure* f : Selection) {
    TFontParts parts;
    // A figure that cannot tell its font (WordArt, a table) still takes
    // what the user sets, but has no say in what the dialog shows.
    if (!f->GetFont(parts.Name, parts.Size, parts.Style, parts.Color))
      continue;
    int mixed = 0;
    // A rich text's runs may differ among themselves.
    if (auto* rich = dynamic_cast<const TRTFText*>(f))
      mixed = rich->MixedFontParts();
    if (first) {
      first = false;
      if (!parts.Name.isEmpty())
        font.Name = parts.Name;
      else
        mixed |= fpName;
      if (parts.Size > 0)
        font.Size = parts.Size;
      else
        mixed |= fpSize;
      font.Style = parts.Style;
      font.Color = parts.Color;
    } else {
      mixed |= DifferingFontParts(parts, {font.Name, font.Size, font.Style, font.Color});
    }
    font.Mixed |= mixed;
  }
  font.Changed = 0;
  if (!FHost->ExecuteFontDlg(font) || font.Changed == 0) {
    DropLastUndo();
    return;
  }
  // Style bits with the style setter's switch for each.
  static const struct
  {
    int Part;
    int Bit;
    int Kind;
  } FontStyleSwitches[] = {{fpBold, 1, 1}, {fpItalic, 2, 2}, {fpUnderline, 4, 3}};
  for (TFigure* f : Selection) {
    QString name;
    int size = 0;
    int style = 0;
    TColor color = 0;
    if (!f->GetFont(name, size, style, color))
      style = font.Style;
    SetModified(true);
    if (font.Changed & fpName)
      f->SetFontName(font.Name);
    if (font.Changed & fpSize)
      f->SetFontSize(font.Size);
    for (const auto& s : FontStyleSwitches)
      if (font.Changed & s.Part) {
        style = (style & ~s.Bit) | (font.Style & s.Bit);
        f->SetFontStyle(style, s.Kind);
      }
    if (font.Changed & fpColor)
      f->SetFontColor(font.Color);
  }
  RefreshCommands();
}

void TEinzelEtikett::EditTextAlignment()
{
  if (!CanAlignText()) {
    platform::MessageBeep();
    return;
  }
  SaveUndoProperty(QStringLiteral("IDS_UNDOTEXTALIGN"));
  uint8_t h = 0;
  uint8_t v = 0;
  if (Selection.Count() == 1)
    if (auto* source = dynamic_cast<TToolbarStyleSource*>(Selection[0])) {
      TToolbarTextStyle style;
      source->GetToolbarStyle(style);
      if (style.HAlign >= 0)
        h = uint8_t(style.HAlign);
      if (style.VAlign >= 0)
        v = uint8_t(style.VAlign);
    }
  if (!FHost->ExecuteTextAlignDlg(h, v)) {
    DropLastUndo();
    return;
  }
  SetModified(true);
  for (TFigure* f : Selection)
    f->SetAlignment(h, v);
}

void TEinzelEtikett::EditProperties()
{
  if (!CanEditProperties()) {
    platform::MessageBeep();
    return;
  }
  SaveUndoProperty(QStringLiteral("IDS_UNDOPROPERTIES"));
  {
    TUndoSuspension quiet(UndoSuspended);
    TFigure* f = Selection[0];
    auto* editable = dynamic_cast<TPropertiesEditable*>(f);
    if (!editable) {
      // A first figure without a dialog changes nothing: no item either.
      DropLastUndo();
    } else {
      if (f->Kind == fkTracktabelle)
        f->Invalidate();
      if (!editable->EditProperties()) {
        DropLastUndo();
      } else {
        SetModified(true);
        if (editable->PropertiesChangeSize()) {
          f->Deselect();
          f->Select();
        }
        f->Invalidate();
      }
    }
  }
  RefreshCommands();
}

// --- drawing order -----------------------------------------------------------------

void TEinzelEtikett::ReorderSelection(const char* CaptionKey, const std::function<void()>& Reorder)
{
  if (Selection.Count() == 0)
    return;
  SaveUndoSchichten(QString::fromLatin1(CaptionKey));
  SetModified(true);
  Reorder();
}

void TEinzelEtikett::BringForward()
{
  ReorderSelection("IDS_UNDOONEUP", [this] {
    int ceiling = FigureList.Count() - 1;
    for (int i = FigureList.Count() - 1; i >= 0; --i) {
      TFigure* f = FigureList[i];
      if (!IsSelected(f))
        continue;
      if (i == ceiling) {
        --ceiling;
      } else {
        FigureList.Move(i, i + 1);
        f->Invalidate();
      }
    }
  });
}

void TEinzelEtikett::SendBackward()
{
  ReorderSelection("IDS_UNDOONEDOWN", [this] {
    int floor = 0;
    for (int i = 0; i < FigureList.Count(); ++i) {
      TFigure* f = FigureList[i];
      if (!IsSelected(f))
        continue;
      if (i == floor) {
        ++floor;
      } else {
        FigureList.Move(i, i - 1);
        f->Invalidate();
      }
    }
  });
}

void TEinzelEtikett::BringToFront()
{
  ReorderSelection("IDS_UNDOTOFRONT", [this] {
    const int n = FigureList.Count();
    int k = 0;
    for (int i = n - 1; i >= 0; --i) {
      TFigure* f = FigureList[i];
      if (!IsSelected(f))
        continue;
      ++k;
      FigureList.Move(i, n - k);
      f->Invalidate();
    }
  });
}

void TEinzelEtikett::SendToBack()
{
  ReorderSelection("IDS_UNDOTOBACK", [this] {
    int k = 0;
    for (int i = 0; i < FigureList.Count(); ++i) {
      TFigure* f = FigureList[i];
      if (!IsSelected(f))
        continue;
      FigureList.Move(i, k);
      ++k;
      f->Invalidate();
    }
  });
}

// --- delete, duplicate, group ------------------------------------------------------

void TEinzelEtikett::DeleteSelection()
{
  if (Selection.Count() == 0) {
    platform::MessageBeep();
    return;
  }
  auto owned = std::make_unique<TVXUndoDeleteItem>(QStringLiteral("IDS_UNDODELETE"));
  TVXUndoDeleteItem& item = *owned;
  UndoList.Add(std::move(owned));
  SetModified(true);
  ShowTrackers(false);
  bool roomFreed = false;
  for (TFigure* f : Selection) {
    const int i = FigureList.IndexOf(f);
    if (i < 0)
      continue;
    f->Invalidate();
    TVXUndoFigureData& d = item.Figures.Add();
    d.Figure = f;
    d.Index = i;
    FigureList.Delete(i);
    // Kept for undo, but its pictures' room is free for the pictures that
    // had none: the whole design shows them at its next paint.
    roomFreed = TBild32::PutAwayPictures(*f) || roomFreed;
  }
  Selection.Clear();
  SelectedKindCount.fill(0);
  if (roomFreed)
    FHost->InvalidateWorkArea();
  RefreshCommands();
  DoChange();
}

bool TEinzelEtikett::DuplicateSelection()
{
  if (Selection.Count() == 0)
    return false;
  // The copies share their pictures' pixels here; what they take in the
  // file is counted from the copies themselves, as the file will hold them.
  std::vector<std::unique_ptr<TFigure>> copies;
  for (TFigure* f : Selection)
    if (std::unique_ptr<TFigure> c = f->Clone())
      copies.push_back(std::move(c));
  if (copies.empty()) {
    // Nothing could be copied.
    platform::MessageBeep();
    return false;
  }
  {
    TEtikettFiler filer(Child);
    filer.CurrentDesign = this;
    if (filer.RefuseBeyondLimit(QStringLiteral("IDS_DUPLICATETOOLARGE"), [&] {
          for (const std::unique_ptr<TFigure>& c : copies)
            c->SaveToFiler(filer);
        }))
      return false;
  }
  SaveUndoCreate(QStringLiteral("IDS_UNDODUPLICATE"));
  {
    TUndoSuspension quiet(UndoSuspended);
    const int first = FigureList.Count();
    for (std::unique_ptr<TFigure>& c : copies)
      FigureList.Add(c.release());
    DeselectAll();
    for (int i = first; i < FigureList.Count(); ++i)
      SelectFigure(i);
    ShowTrackers(true);
    SetModified(true);
  }
  DoChange();
  return true;
}

void TEinzelEtikett::GroupSelection()
{
  if (Selection.Count() < 2)
    return;
  // What the reader takes holds here: a figure in no more groups than a
  // file may nest, and no more figures than a document may hold (the group
  // is one more).
  int levels = 0;
  for (const TFigure* f : Selection)
    levels = std::max(levels, FigureLevels(*f));
  if (levels >= TEtikettFiler::MaxNesting) {
    platform::Messages().MessageBox(
      FormatLangText(QStringLiteral("IDS_GROUPTOODEEP"), {TEtikettFiler::MaxGroupDepth}), QString(),
      platform::MsgType::Warning, platform::mbOK);
    return;
  }
  if (TEtikettFiler(Child).RefuseFigures(1))
    return;
  auto owned = std::make_unique<TVXUndoSelectionToGroupItem>(QStringLiteral("IDS_UNDOGROUP"));
  TVXUndoSelectionToGroupItem& item = *owned;
  UndoList.Add(std::move(owned));

  float l, t, r, b;
  GetSelectionRectMM(l, t, r, b);
  auto* group = new TFigureGroup(Child);
  group->SetCenterX((double(l) + r) / 2);
  group->SetCenterY((double(t) + b) / 2);
  group->SetWidth(double(r) - l);
  group->SetHeight(double(b) - t);
  group->FreeRotation = true;
  item.Group = group;

  int top = -1;
  for (int i = 0; i < FigureList.Count(); ++i) {
    TFigure* f = FigureList[i];
    if (!IsSelected(f))
      continue;
    group->Children.Add(f);
    TVXUndoFigureData& d = item.Figures.Add();
    d.Figure = f;
    d.Index = i;
    top = i;
    if (f->Kind == fkBild)
      group->FreeRotation = false;
    if (auto* g = dynamic_cast<TFigureGroup*>(f); g && !g->FreeRotation)
      group->FreeRotation = false;
  }
  FigureList.Insert(top + 1, group);
  for (int i = group->Children.Count() - 1; i >= 0; --i)
    FigureList.Remove(group->Children[i]);

  DeselectAll();
  SelectFigure(FigureList.IndexOf(group));
  group->Invalidate();
  ShowTrackers(true);
  SetModified(true);
  DoChange();
}

void TEinzelEtikett::UngroupSelection()
{
  if (Selection.Count() != 1)
    return;
  auto* group = dynamic_cast<TFigureGroup*>(Selection[0]);
  if (!group)
    return;
  const int i = FigureList.IndexOf(group);
  if (i < 0)
    return;
  auto owned = std::make_unique<TVXUndoGroupToSelectionItem>(QStringLiteral("IDS_UNDOUNGROUP"));
  owned->Group = group;
  owned->Index = i;
  UndoList.Add(std::move(owned));

  DeselectAll();
  for (int k = 0; k < group->Children.Count(); ++k) {
    FigureList.Insert(i + 1 + k, group->Children[k]);
    SelectFigure(i + 1 + k);
  }
  FigureList.Delete(i);
  // The children may draw where the group drew nothing (a group whose
  // centre lies between two clip regions is clipped away).
  group->Invalidate();
  SetModified(true);
  ShowTrackers(true);
  DoChange();
}

// --- toolbar mirror ------------------------------------------------------------------

void TEinzelEtikett::UpdateToolbar()
{
  if (Selection.Count() == 0)
    return;
  auto* source = dynamic_cast<TToolbarStyleSource*>(Selection[0]);
  if (!source)
    return;
  TToolbarTextStyle s;
  source->GetToolbarStyle(s);
  FHost->SetToolbarFontName(s.FontName);
  FHost->SetToolbarFontStyle(s.Bold, s.Italic, s.Underline);
  if (!s.FontSize.isEmpty())
    FHost->SetToolbarFontSize(s.FontSize);
  FHost->SetToolbarAlignment(s.HAlign, s.VAlign);
}
