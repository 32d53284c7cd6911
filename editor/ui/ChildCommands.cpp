// The document window's commands: the context menu, the enabling of the
// main window's commands and the handlers the design does not carry out by
// itself.
#include "editor/ui/Child.h"

#include "core/Localizer.h"
#include "core/PrinterSupport.h"
#include "core/RegIniFile.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/SpeedButton.h"
#include "document/EinzelEtikett.h"
#include "document/FieldText.h"
#include "document/Figure.h"
#include "document/FigureGroup.h"
#include "document/RTFText.h"
#include "document/RingLayouts.h"
#include "document/Text.h"
#include "editor/ui/DlgSelPrinter.h"
#include "editor/ui/MMWindow.h"
#include "editor/ui/Master.h"
#include "platform/Services.h"

#include <QAction>
#include <QColorDialog>
#include <QMenu>

#include <algorithm>

// Empty means ChangeLabelType does nothing. Otherwise it gets the current label and a copy to
// change, and returns false when the choice was abandoned.
std::function<bool(const TEtikett& Current, TEtikett& Chosen)> TChild::LabelTypeChooser;

namespace {

// Gives the action an object name so that it can be found by name later, as SetPopupItemVisible
// does on the context menu.
QAction* AddItem(QMenu* Menu, const char* Name, const QString& Caption)
{
  QAction* a = Menu->addAction(Caption);
  a->setObjectName(QString::fromLatin1(Name));
  return a;
}

// Named like an item, so that SetPopupItemVisible can hide the separator too.
QAction* AddSeparator(QMenu* Menu, const char* Name)
{
  QAction* a = Menu->addSeparator();
  a->setObjectName(QString::fromLatin1(Name));
  return a;
}

// Returns the submenu so its items can be added to it; the name lets SetFeldtypMenu and
// SetPopupItemVisible find it.
QMenu* AddSub(QMenu* Menu, const char* Name, const QString& Caption)
{
  QMenu* m = Menu->addMenu(Caption);
  m->setObjectName(QString::fromLatin1(Name));
  return m;
}

} // namespace

// Fills mnuPopUp once with every context item. Items are shown or hidden by name later, and the
// field-type submenu is filled separately.
void TChild::BuildPopupMenu()
{
  QMenu* p = mnuPopUp;
  // Every item's handler runs through RunCommand, so menu commands go the same way as other
  // commands.
  auto bind = [this](QAction* A, std::function<void()> Handler) {
    connect(A, &QAction::triggered, this, [Handler] { RunCommand(Handler); });
  };
  // Turns a design member into a handler. Without an active design it does nothing, not even a
  // refresh; otherwise it refreshes the commands after the edit.
  auto design = [this](void (TEinzelEtikett::*Op)()) {
    return [this, Op] {
      if (ActiveDesign()) {
        (ActiveDesign()->*Op)();
        RefreshCommands();
      }
    };
  };
  bind(AddItem(p, "mnuGroesse", QStringLiteral("Größe und Position...")),
       design(&TEinzelEtikett::EditPosition));
  bind(AddItem(p, "mnuStiftdicke", QStringLiteral("Stiftdicke...")), design(&TEinzelEtikett::EditPen));
  bind(AddItem(p, "mnuStiftfarbe", QStringLiteral("Stiftfarbe...")), design(&TEinzelEtikett::EditPenColor));
  bind(AddItem(p, "mnuPinsel", QStringLiteral("Füllung...")), design(&TEinzelEtikett::EditFill));
  bind(AddItem(p, "mnuText", QStringLiteral("Text...")), design(&TEinzelEtikett::EditText));
  bind(AddItem(p, "mnuFont", QStringLiteral("Font...")), design(&TEinzelEtikett::EditFont));
  bind(AddItem(p, "mnuAusrichtung", QStringLiteral("Ausrichtung...")),
       design(&TEinzelEtikett::EditTextAlignment));
  bind(AddItem(p, "mnuEigenschaften", QStringLiteral("Eigenschaften...")),
       [this] { mnuEigenschaftenClick(); });
  bind(AddItem(p, "mnuFeld", QStringLiteral("Feld...")), [this] { mnuFormatFeldClick(); });
  // Left empty here; SetFeldtypMenu fills it, looking it up by this name.
  AddSub(p, "mnuFeldtyp", QStringLiteral("Feldtyp wechseln"));
  AddSeparator(p, "mnuSep");
  // The picture filters stay hidden in every edition.
  bind(AddItem(p, "mnuHKIG", QStringLiteral("Helligkeit, Kontrast, Intensität, Gamma...")),
       design(&TEinzelEtikett::FilterHKIG));
  bind(AddItem(p, "mnuHSL", QStringLiteral("Farbton, Sättigung, Helligkeit...")),
       design(&TEinzelEtikett::FilterHSL));
  bind(AddItem(p, "mnuSWCol", QStringLiteral("Schwarz-Weiß, Kolorieren...")),
       design(&TEinzelEtikett::FilterSWCol));
  // The three items were added just above, so the lookup by name finds each of them.
  for (const char* name : {"mnuHKIG", "mnuHSL", "mnuSWCol"})
    p->findChild<QAction*>(QString::fromLatin1(name))->setVisible(false);
  AddSeparator(p, "mnuAuswahlTrenn");
  // The three rings are numbered 1 to 3 in the tags; the captions are shared by the copy, move and
  // centre submenus.
  static const char* const ringCaptions[] = {"Ring oben", "Ring mitte", "Ring unten"};
  QMenu* copy = AddSub(p, "mnuAuswahlkopieren", QStringLiteral("Auswahl kopieren auf"));
  QMenu* move = AddSub(p, "mnuAuswahlverschieben", QStringLiteral("Auswahl verschieben auf"));
  QMenu* centre = AddSub(p, "mnuZentrierenHaupt", QStringLiteral("Zentrieren auf"));
  static const char* const copyNames[] = {"mnuAuswahlkopieren1", "mnuAuswahlkopieren2",
                                          "mnuAuswahlkopieren3"};
  static const char* const moveNames[] = {"mnuAuswahlverschieben1", "mnuAuswahlverschieben2",
                                          "mnuAuswahlverschieben3"};
  static const char* const centreNames[] = {"mnuZentrierenOben", "mnuZentrierenMitte", "mnuZentrierenUnten"};
  for (int i = 0; i < 3; ++i) {
    const QString caption = QString::fromUtf8(ringCaptions[i]);
    // The tag is the ring number, not the index: ZentrierenAufRing reads X[Ring - 1], so "Ring
    // unten" (i = 2) gets tag 3 and uses X[2].
    const int tag = i + 1;
    QAction* c = AddItem(copy, copyNames[i], caption);
    c->setData(tag);
    bind(c, [this, tag] { mnuAuswahlkopierenClick(tag); });
    QAction* m = AddItem(move, moveNames[i], caption);
    m->setData(tag);
    bind(m, [this, tag] { mnuAuswahlverschiebenClick(tag); });
    QAction* z = AddItem(centre, centreNames[i], caption);
    z->setData(tag);
    bind(z, [this, tag] { ZentrierenAufRing(tag); });
  }
  bind(AddItem(p, "mnuZwZentrieren", QStringLiteral("Zentrieren")), [this] { mnuZwZentrierenClick(); });
  AddSeparator(p, "mnuSepRotate");
  bind(AddItem(p, "mnu90Clockwise", QStringLiteral("90° im Uhrzeigersinn drehen")),
       [this] { mnu90ClockwiseClick(); });
  bind(AddItem(p, "mnu90CounterClockwise", QStringLiteral("90° gegen Uhrzeigersinn drehen")),
       [this] { mnu90CounterClockwiseClick(); });
  bind(AddItem(p, "mnu180drehen", QStringLiteral("180° drehen")), [this] { mnu180drehenClick(); });
  AddSeparator(p, "mnuSepZoom");
  QMenu* zoom = AddSub(p, "mnuZoom", QStringLiteral("Zoom"));
  bind(AddItem(zoom, "mnuGanz", QStringLiteral("Ganzes Etikett")), [this] { mnuGanzClick(); });
  bind(AddItem(zoom, "mnuZoomBreite", QStringLiteral("Etikettenbreite")), [this] { mnuZoomBreiteClick(); });
  bind(AddItem(zoom, "mnuZoom050", QStringLiteral("50%")), [this] { mnuZoom050Click(); });
  bind(AddItem(zoom, "mnuZoom100", QStringLiteral("100%")), [this] { mnuZoom100Click(); });
  bind(AddItem(zoom, "mnuZoom200", QStringLiteral("200%")), [this] { mnuZoom200Click(); });
  // Never shown in any edition.
  QAction* gridColour = AddItem(p, "mnuGitterfarbe", QStringLiteral("Gitterfarbe..."));
  gridColour->setVisible(false);
  // Bound even though hidden, so the command still works when it is reached by name.
  bind(gridColour, [this] { mnuGitterfarbeClick(); });
}

// --- enabling --------------------------------------------------------------------------

void TChild::UpdateCommands()
{
  // Without a design or a main window the commands keep whatever state they had.
  TEinzelEtikett* d = ActiveDesign();
  if (!d || !FMaster)
    return;
  TMaster& m = *FMaster;
  // Looks for an action first, then for a widget of that name; a name matching neither is skipped
  // without notice.
  auto set = [&](const char* Name, bool Enabled) {
    const QString n = QString::fromLatin1(Name);
    if (QAction* a = m.Action(n))
      a->setEnabled(Enabled);
    else if (QWidget* w = m.Control(n))
      w->setEnabled(Enabled);
  };
  // Only actions are shown or hidden; a widget of that name is left as it is.
  auto visible = [&](const char* Name, bool Visible) {
    if (QAction* a = m.Action(QString::fromLatin1(Name)))
      a->setVisible(Visible);
  };
  auto checked = [&](const char* Name, bool Checked) {
    if (QAction* a = m.Action(QString::fromLatin1(Name)))
      a->setChecked(Checked);
  };
  // s counts the selected figures and n all figures of the active design; most rules below rest on
  // these two.
  const int s = d->GetSelectedCount();
  const int n = d->GetFigureCount();
  const TEtikett& e = Etikett();
  // Always available while a design is active.
  for (const char* c :
       {"cmdSpeichern", "cmdDrucken",        "cmdZoomIn",   "cmdZoomOut",   "cmdGitter",  "RastenBtn",
        "colpopPen",    "VXPenWidthButton1", "colpopBrush", "cmdClipRing",  "cbFontName", "cbFontSize",
        "colpopFont",   "cmdFett",           "cmdKursiv",   "cmdUnderline", "cmdHLeft",   "cmdHCenter",
        "cmdHRight",    "cmdHFull",          "cmdVTop",     "cmdVCenter",   "cmdVBottom", "mnuNeuZeichnen"})
    set(c, true);
  for (const char* c : {"cmdAusschneiden", "cmdKopieren", "mnuLoeschen", "mnuAusrichten"})
    set(c, s > 0);
  // An unset ClipboardCanPaste counts as nothing to paste.
  const bool canPaste = m.ClipboardCanPaste && m.ClipboardCanPaste();
  set("cmdEinfuegen", canPaste);
  set("cmdZurueck", d->UndoList.Count() > 0);
  // Changing the stacking order needs a selection and at least one other figure, e.g. s = 1 and n
  // = 1 disables all eight.
  for (const char* c : {"cmdEinsNachHinten", "cmdGanzNachHinten", "cmdGanzNachVorn", "cmdEinsNachVorn",
                        "mnuEinsNachHinten", "mnuNachHinten", "mnuNachVorne", "mnuEinsNachVorne"})
    set(c, s > 0 && n > 1);
  set("mnuRueckgaengig", d->UndoList.Count() > 0);
  set("mnuAusschneiden", s > 0);
  set("mnuKopieren", s > 0);
  set("mnuEinfuegen", canPaste);
  set("mnuAllesAuswaehlen", n > 0);
  // Renaming only makes sense when there is more than one label to tell apart: several positions
  // or a multiple design.
  const bool rename = e.Positions() > 1 || e.MehrfachDesign;
  visible("mnuEtikettUmbenennen", rename);
  set("mnuEtikettUmbenennen", rename);
  set("mnuGruppieren", s > 1);
  set("mnuUnGroup", s == 1 && dynamic_cast<TFigureGroup*>(d->GetSelected(0)));
  // Clip-ring commands exist only for labels with clip regions; their check marks follow the
  // session's ClipRing.
  const bool clipRing = e.Regionen.HasClipRegions();
  visible("mnuClipRing", clipRing);
  checked("mnuClipRing", FSession->ClipRing);
  visible("cmdClipRing", clipRing);
  checked("cmdClipRing", FSession->ClipRing);
  // The database menu is off whenever the label has clip regions.
  if (QMenu* db = m.Menu(QStringLiteral("mnuDatenbank")))
    db->setEnabled(!clipRing);
  // Called after cmdClipRing may have appeared or disappeared, since that changes what the toolbar
  // holds.
  m.panToolbarResize();
  // The sheet options are shown only when the label's Optionen carry the matching bit, and checked
  // from the label's own flags.
  visible("mnuBogenRueckseite", e.Optionen & eoBogenRueckseite);
  checked("mnuBogenRueckseite", e.BogenRueckseite);
  visible("mnuBogenGedreht", e.Optionen & eoBogenGedreht);
  checked("mnuBogenGedreht", e.BogenGedreht);
  set("mnuFormatGroesse", s == 1);
  set("mnuFormatStiftdicke", d->CanSetPen());
  set("mnuFormatStiftfarbe", d->CanSetPen());
  set("mnuFormatPinsel", d->CanFill());
  set("mnuFormatText", s == 1 && d->CanEditText());
  set("mnuFormatFont", d->CanSetFont());
  set("mnuFormatAusrichtung", d->KindCount(fkText) + d->KindCount(fkFieldText) + d->KindCount(fkRTFText) > 0);
  set("mnuFormatFeld", s == 1 && dynamic_cast<TFieldText*>(d->GetSelected(0)));
  set("mnuFormatEigenschaften", d->CanEditProperties());
  // The printer margin commands apply only to a label with exactly one position.
  const bool single = e.Positions() == 1;
  set("cmdDruckerrand", single);
  set("mnuAnsichtDruckrand", single);
  // The design refreshes its own toolbar state last, after the main window's commands.
  d->UpdateToolbar();
}

// Reads the check mark of the main window's item; false when there is no main window or no such
// item.
bool TChild::ShowFieldNames()
{
  QAction* a = FMaster ? FMaster->Action(QStringLiteral("mnuFeldnamenAnzeigen")) : nullptr;
  return a && a->isChecked();
}

// --- editing ---------------------------------------------------------------------------

void TChild::mnuLoeschenClick()
{
  // Does nothing without an active design.
  if (!ActiveDesign())
    return;
  ActiveDesign()->DeleteSelection();
  // Rebuilds the table editor, which exists only for a single selected table; a deleted table must
  // not keep one.
  UpdateTableManipulator();
  RefreshCommands();
}

void TChild::mnuAllesAuswaehlenClick()
{
  if (!ActiveDesign())
    return;
  ActiveDesign()->SelectAll();
  RefreshCommands();
}

// The commands are refreshed even without a design.
void TChild::mnu90ClockwiseClick()
{
  if (ActiveDesign())
    ActiveDesign()->RotateSelection(90);
  RefreshCommands();
}

void TChild::mnu90CounterClockwiseClick()
{
  if (ActiveDesign())
    ActiveDesign()->RotateSelection(-90);
  RefreshCommands();
}

void TChild::mnu180drehenClick()
{
  if (ActiveDesign())
    ActiveDesign()->RotateSelection(180);
  RefreshCommands();
}

// Tag is the ring number 1 to 3 set up in BuildPopupMenu.
void TChild::mnuAuswahlkopierenClick(int Tag)
{
  if (ActiveDesign())
    ActiveDesign()->CopySelectionToRing(Tag);
  RefreshCommands();
}

void TChild::mnuAuswahlverschiebenClick(int Tag)
{
  if (ActiveDesign())
    ActiveDesign()->MoveSelectionToRing(Tag);
  RefreshCommands();
}

void TChild::ZentrierenAufRing(int Ring)
{
  // The ring positions depend on the sheet's article code and on whether the sheet is shown
  // turned.
  const TRingLayout* l = FindRingLayout(FSession->SheetArticleCode(), FSession->SheetShownTurned());
  // Gives up when there is no design, the sheet has no known layout, or the layout lacks this
  // ring.
  if (!ActiveDesign() || !l || !HasRing(*l, Ring))
    return;
  // Ring is 1-based: ring 1 uses X[0] and Y[0].
  ActiveDesign()->SetSelectionCenter(l->X[Ring - 1], l->Y[Ring - 1]);
  RefreshCommands();
}

void TChild::mnuZwZentrierenClick()
{
  if (!ActiveDesign())
    return;
  // The centre of the label as shown. For a landscape label of Breite 100 and Hoehe 50, the sides
  // are swapped and the centre is (25, 50).
  double w = Etikett().Breite, h = Etikett().Hoehe;
  if (Etikett().Quer)
    std::swap(w, h);
  ActiveDesign()->SetSelectionCenter(w / 2, h / 2);
  RefreshCommands();
}

void TChild::mnuEigenschaftenClick()
{
  if (!ActiveDesign())
    return;
  // The properties dialog may change a table, so the table editor is rebuilt afterwards.
  ActiveDesign()->EditProperties();
  UpdateTableManipulator();
  RefreshCommands();
}

void TChild::mnuFormatFeldClick()
{
  if (!ActiveDesign())
    return;
  ActiveDesign()->EditFieldText();
  RefreshCommands();
}

void TChild::mnuFeldnamenAnzeigenClick()
{
  // The main window flips the item's check mark before calling.
  const bool on = ShowFieldNames();
  // Stored so the choice persists; then every field text of the design is redrawn.
  GetRegIniFile().WriteBool(QStringLiteral("Felder"), QStringLiteral("NamenZeigen"), on);
  if (ActiveDesign())
    ActiveDesign()->InvalidateFieldTexts(QString());
}

// --- document and view -------------------------------------------------------------------

void TChild::mnuDruckereinrichtungClick()
{
  // Nothing changes when the dialog is cancelled.
  TDlgSelPrinter dlg(FMaster);
  // The paper follows the sheet only once a printer was chosen.
  if (dlg.exec() != QDialog::Accepted)
    return;
  // The paper is set to the sheet's page size, then the margins are fetched anew for it.
  GetPrinterSupport().SetCustomPaperSize(Etikett().SeitenBreite, Etikett().SeitenHoehe);
  UpdatePrinterMargins();
  InvalidateWorkArea();
}

void TChild::mnuVerwendungshinweisClick()
{
  // The check mark is the main window's; nothing draws it.
  InvalidateWorkArea();
}

// Toggles the session's clip ring and keeps both the menu item and the toolbar button checked
// alike.
void TChild::mnuClipRingClick()
{
  FSession->ClipRing = !FSession->ClipRing;
  if (FMaster) {
    if (QAction* a = FMaster->Action(QStringLiteral("mnuClipRing")))
      a->setChecked(FSession->ClipRing);
    if (QAction* a = FMaster->Action(QStringLiteral("cmdClipRing")))
      a->setChecked(FSession->ClipRing);
  }
  InvalidateWorkArea();
}

void TChild::mnuBogenRueckseiteClick()
{
  // Toggles the back-side view through the label's setter, then makes the check mark match the new
  // value.
  Etikett().SetBogenRueckseite(!Etikett().BogenRueckseite);
  if (FMaster)
    if (QAction* a = FMaster->Action(QStringLiteral("mnuBogenRueckseite")))
      a->setChecked(Etikett().BogenRueckseite);
  InvalidateWorkArea();
}

void TChild::mnuBogenGedrehtClick()
{
  Etikett().SetBogenGedreht(!Etikett().BogenGedreht);
  if (FMaster)
    if (QAction* a = FMaster->Action(QStringLiteral("mnuBogenGedreht")))
      a->setChecked(Etikett().BogenGedreht);
  InvalidateWorkArea();
}

void TChild::mnuGitterfarbeClick()
{
  // Starts from the current grid colour.
  QColorDialog dialog(ToQColor(GridColor), this);
  dialog.setObjectName(QStringLiteral("GitterfarbeDialog"));
  // Ours, so that it looks the same everywhere and shows the custom colours.
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  // Custom slot 0 gets a fixed colour, slot 1 the current grid colour.
  QColorDialog::setCustomColor(0, ToQColor(0xF0F0F0));
  QColorDialog::setCustomColor(1, ToQColor(GridColor));
  if (dialog.exec() != QDialog::Accepted)
    return;
  // The colour is stored only on acceptance; a cancel leaves grid and settings untouched.
  GridColor = FromQColor(dialog.currentColor());
  InvalidateWorkArea();
  GetRegIniFile().WriteInteger(QStringLiteral("Allgemein"), QStringLiteral("Gitterfarbe"), int(GridColor));
}

// A double click on the status panel restores the main window to its normal state at a fixed 800
// by 580.
void TChild::Panel4DblClick()
{
  if (!FMaster)
    return;
  FMaster->showNormal();
  FMaster->resize(800, 580);
}

void TChild::mnuEtikettentypClick()
{
  // The redraw follows even when the chooser was cancelled or the change refused.
  ChangeLabelType();
  mnuNeuZeichnenClick();
}

void TChild::ChangeLabelType()
{
  // Without a chooser the label type cannot be changed.
  if (!LabelTypeChooser)
    return;
  // Changes go to a copy, so a cancelled or refused choice leaves the label as it was.
  TEtikett chosen;
  chosen.Assign(Etikett());
  if (!LabelTypeChooser(Etikett(), chosen))
    return;
  // Each design needs a position unless the label is a multiple design. With 3 designs and a
  // chosen label of 2 positions, a warning is shown and nothing changes.
  if (chosen.Positions() < DesignCount() && !Etikett().MehrfachDesign) {
    platform::Messages().MessageBox(GetLangText(QStringLiteral("IDS_CHILDMSG3")), QString(),
                                    platform::MsgType::Warning, platform::mbOK);
    return;
  }
  SetEtikett(chosen);
  if (ActiveDesign()) {
    // The new label type is a change of the document.
    ActiveDesign()->SetModified(true);
    if (ActiveDesign()->GetFigureCount() > 0) {
      float l, t, r, b;
      ActiveDesign()->GetFiguresRectMM(l, t, r, b);
      float w, h;
      FSession->LabelSizeMM(w, h);
      // The zoom covers both the label and all figures. For a 100 by 50 mm label with figures from
      // x = -5 to 90, the view spans x from -5 to 100.
      MMWin->ZoomToRect(std::min(0.0f, l), std::min(0.0f, t), std::max(w, r), std::max(h, b));
      UpdateRulers();
    } else {
      // With no figures the whole label is shown.
      mnuGanzClick();
    }
  }
  // The design bar and the button states are updated after the label change.
  LayoutDesignBar();
  SetButtonEnabling();
}
