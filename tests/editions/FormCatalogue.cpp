/*
 * Builds one list of every dialog, each with a factory that creates it under a main window the way
 * the program opens it, and picks from that list the dialogs to check in each edition. TFormWorld
 * prepares the folders and the card-words hook, then makes main windows, and each window carries a
 * document window because several factories read its sheet. A window's texts are gathered into a
 * map keyed by object path. Two such maps, taken before and after a change, are compared line by
 * line.
 */
#include "FormCatalogue.h"

#include "core/ui/CharMapDlg.h"
#include "core/ui/DlgInputQuery.h"
#include "core/ui/PropertyPageContainer.h"
#include "document/ui/DlgVideoFelder.h"
#include "editions/EditionSettings.h"
#include "editions/card_extras/CardWords.h"
#include "editions/card_extras/ui/QUIRAMeineDaten.h"
#include "editions/card_extras/ui/VKDesignWizzard.h"
#include "editor/ui/DlgAusrichtung.h"
#include "editor/ui/DlgInfo.h"
#include "editor/ui/DlgOutline.h"
#include "editor/ui/DlgPosition.h"
#include "editor/ui/DlgRTFRotText.h"
#include "editor/ui/DlgRTFText.h"
#include "editor/ui/DlgRotText.h"
#include "editor/ui/DlgSelPrinter.h"
#include "editor/ui/DlgStift.h"
#include "editor/ui/DlgTextField.h"
#include "editor/ui/DlgTextNeu.h"
#include "editor/ui/ElementAusrichtenDlg.h"
#include "editor/ui/ZaehlerfeldDlg.h"
#include "newdoc/ui/DlgDefEtikett.h"
#include "newdoc/ui/DlgSelEtikett.h"
#include "newdoc/ui/DlgVorlagenVerwalten.h"
#include "newdoc/ui/QUIRACDDesignWizzard.h"
#include "newdoc/ui/QuiraSoftDateiNeu.h"
#include "pictures/ui/DlgFilter.h"
#include "pictures/ui/DlgGrafikenDrucken.h"
#include "pictures/ui/DlgSelGrafik.h"
#include "pictures/ui/IndexPrint.h"
#include "printing/CardWords.h"
#include "printing/RSCatcher.h"
#include "printing/ui/CILDruckDlg.h"
#include "printing/ui/CatchFilterDlg.h"
#include "printing/ui/ChooseDataDlg.h"
#include "printing/ui/ColFormatDlg.h"
#include "printing/ui/DataLinkDlg.h"
#include "printing/ui/DatasetDruckDlg.h"
#include "printing/ui/DlgDruckAbbrechen.h"
#include "printing/ui/DlgDruckPosition2.h"
#include "printing/ui/DlgDruckauswahl.h"
#include "printing/ui/OpenDBVorAuswahl.h"
#include "printing/ui/PreviewProgressDlg.h"
#include "printing/ui/PrintPreviewDlg.h"
#include "printing/ui/TextFileOpenDlg.h"
#include "printing/ui/VXDruckDlg.h"
#include "richtext/ui/CharSymbolDlg.h"
#include "richtext/ui/DlgWordart.h"
#include "richtext/ui/RTFTableDlg.h"
#include "richtext/ui/TextbausteinDlg.h"
#include "specials/ui/BarcodeDlg.h"
#include "specials/ui/DlgDirTree.h"
#include "specials/ui/DlgFreeDBMultiMatch.h"
#include "specials/ui/DlgFreeDBOptionen.h"
#include "specials/ui/DlgTrackEinlesen.h"
#include "specials/ui/DlgTrackTabelle.h"

#include "core/ui/LocalizerForm.h"

#include <QAction>
#include <QDir>
#include <QHeaderView>

namespace {

// Creates an entry whose factory only constructs D with the main window as its parent.
// EditionTexts keeps its default of false, so outside its first edition the form is checked only
// if its bit rules allow.
template <class D>
TFormEntry Plain(const char* Name, unsigned Editions)
{
  // The lambda captures nothing, so each call creates a new, separate dialog.
  return {Name, Editions, [](TMaster& M) -> QWidget* { return new D(&M); }};
}

// The document window's sheet, for the dialogs that show one.
const TEtikett& ActiveSheet(TMaster& M) { return M.ActiveChild()->Etikett(); }

} // namespace

// The static vector is built on the first call and shared after that. Entry order sets the order
// in which FormsToCheck returns forms.
const std::vector<TFormEntry>& FormCatalogue()
{
  static const std::vector<TFormEntry> Forms = {
    // Figures and their properties.
    Plain<TDlgPosition>("TDlgPosition", InEvery),
    Plain<TDlgStift>("TDlgStift", InEvery),
    Plain<TDlgAusrichtung>("TDlgAusrichtung", InEvery),
    Plain<TElementAusrichtenDlg>("TElementAusrichtenDlg", InEvery),
    Plain<TDlgTextNeu>("TDlgTextNeu", InEvery),
    Plain<TDlgRotText>("TDlgRotText", InEvery),
    Plain<TDlgRTFText>("TDlgRTFText", InEvery),
    Plain<TDlgRTFRotText>("TDlgRTFRotText", InEvery),
    Plain<TZaehlerfeldDlg>("TZaehlerfeldDlg", InEvery),
    Plain<TDlgTextField>("TDlgTextField", InEvery),
    Plain<TDlgOutline>("TDlgOutline", InEvery),
    Plain<TDlgSelPrinter>("TDlgSelPrinter", InEvery),
    {"TDlgInfo", InEvery, [](TMaster& M) -> QWidget* { return new TDlgInfo(M.Edition(), &M); }, true},
    {"TPropertyPageContainer", InEvery,
     [](TMaster& M) -> QWidget* {
       // The pages are chosen by flags before PreparePages, the same order in which the program
       // sets up this container.
       auto* d = new TPropertyPageContainer(&M);
       d->SetPages(ppNoColorButton | ppColorPage | ppGradientPage);
       d->PreparePages();
       return d;
     }},
    Plain<TCharMapDlg>("TCharMapDlg", InEvery),
    Plain<TDlgInputQuery>("TDlgInputQuery", InEvery),
    Plain<TRTFTableDlg>("TRTFTableDlg", InEvery),
    Plain<TDlgCharSymbol>("TDlgCharSymbol", InEvery),
    Plain<TTextbausteinDlg>("TTextbausteinDlg", InEvery),
    Plain<TDlgWordart>("TDlgWordart", InEvery),
    Plain<TBarcodeDlg>("TBarcodeDlg", InEvery),
    Plain<TDlgVideoFelder>("TDlgVideoFelder", InEvery),
    // Pictures.
    Plain<TDlgSelGrafik>("TDlgSelGrafik", InEvery),
    Plain<TDlgGrafikenDrucken>("TDlgGrafikenDrucken", InEvery),
    Plain<TDlgGrafikDruckAbbrechen>("TDlgGrafikDruckAbbrechen", InEvery),
    Plain<TIndexPrint>("TIndexPrint", InEvery),
    Plain<TDlgFilterHKIG>("TDlgFilterHKIG", InEvery),
    Plain<TDlgFilterHSL>("TDlgFilterHSL", InEvery),
    Plain<TDlgFilterSWCol>("TDlgFilterSWCol", InEvery),
    // Printing.
    {"TDlgDruckauswahl", InEvery,
     [](TMaster& M) -> QWidget* {
       auto* d = new TDlgDruckauswahl(&M);
       // ActiveSheet needs a document window, and MakeMaster creates one with NewChild before any
       // factory runs.
       d->SetEtikett(ActiveSheet(M));
       return d;
     },
     true},
    Plain<TDlgDruckPosition2>("TDlgDruckPosition2", InEvery),
    Plain<TDlgDruckAbbrechen>("TDlgDruckAbbrechen", InEvery),
    Plain<TPreviewProgressDlg>("TPreviewProgressDlg", InEvery),
    Plain<TPrintPreviewDlg>("TPrintPreviewDlg", InEvery),
    Plain<TVXDruckDlg>("TVXDruckDlg", InEvery),
    Plain<TCILDruckDlg>("TCILDruckDlg", InEvery),
    // New documents and label stock.
    Plain<TDlgSelEtikett>("TDlgSelEtikett", InEvery),
    Plain<TDlgDefEtikett>("TDlgDefEtikett", InEvery),
    Plain<TDlgVorlagenVerwalten>("TDlgVorlagenVerwalten", InEvery),
    Plain<TQuiraSoftDateiNeu>("TQuiraSoftDateiNeu", InLabel),
    {"TQUIRACDDesignWizzard", InCD,
     [](TMaster& M) -> QWidget* {
       // Like the print selection, the wizard gets the active document's sheet before it is shown.
       auto* d = new TQUIRACDDesignWizzard(&M);
       d->SetEtikett(ActiveSheet(M));
       return d;
     }},
    {"TVKDesignWizzard", InCard,
     [](TMaster& M) -> QWidget* { return new TVKDesignWizzard(&M, [](const TEtikett&) {}); }},
    Plain<TQUIRAMeineDaten>("TQUIRAMeineDaten", InCard),
    // Data sources (label edition).
    Plain<TOpenDBVorAuswahl>("TOpenDBVorAuswahl", InLabel),
    Plain<TTextFileOpenDlg>("TTextFileOpenDlg", InLabel),
    {"TChooseDataDlg", InLabel,
     [](TMaster& M) -> QWidget* {
       // One Request, kept for the whole run, serves every dialog made here.
       static TChooseDataRequest Request;
       return new TChooseDataDlg(Request, &M);
     }},
    Plain<TDataLinkDlg>("TDataLinkDlg", InLabel),
    {"TDatasetDruckDlg", InLabel,
     [](TMaster& M) -> QWidget* {
       auto* d = new TDatasetDruckDlg(&M);
       d->SetEtikett(ActiveSheet(M));
       return d;
     }},
    Plain<TCatchFilterDlg>("TCatchFilterDlg", InLabel),
    Plain<TColFormatDlg>("TColFormatDlg", InLabel),
    // CD track lists and folder listings.
    Plain<TDlgTrackEinlesen>("TDlgTrackEinlesen", InEvery),
    Plain<TDlgTrackTabelle>("TDlgTrackTabelle", InEvery),
    Plain<TDlgFreeDBMultiMatch>("TDlgFreeDBMultiMatch", InEvery),
    Plain<TDlgFreeDBOptionen>("TDlgFreeDBOptionen", InEvery),
    Plain<TDlgDirTree>("TDlgDirTree", InEvery),
  };
  return Forms;
}

// Returns pointers into the static catalogue, so they stay valid for the whole run.
std::vector<const TFormEntry*> FormsToCheck(TEdition E)
{
  std::vector<const TFormEntry*> out;
  // Gives the edition's own bit, the same bit the In* flags use.
  const unsigned bit = 1u << int(E);
  for (const TFormEntry& f : FormCatalogue()) {
    // bit - 1 masks every lower-numbered edition. For example, with Editions = 0b110 and E at
    // index 1, the mask is 0b001 and the AND is 0, so E is first. At index 2 the mask is 0b011 and
    // the AND is 0b010, so E is not first.
    const bool first = (f.Editions & (bit - 1)) == 0;
    if ((f.Editions & bit) && (first || f.EditionTexts))
      out.push_back(&f);
  }
  return out;
}

// The indices skip some values (3 and 8). Index 0 is also the language MakeMaster sets, and it
// comes last in the list.
const std::vector<TOfferedLanguage>& OfferedLanguages()
{
  static const std::vector<TOfferedLanguage> Languages = {
    {1, "mnuSpracheEnglisch"},     {2, "mnuSpracheFranzoesisch"}, {4, "mnuSpracheSpanisch"},
    {5, "mnuSprachePortugisisch"}, {6, "mnuSprachePolnisch"},     {7, "mnuSpracheUngarisch"},
    {9, "mnuSpracheHollaendisch"}, {10, "mnuSpracheFinnisch"},    {11, "mnuSpracheKroatisch"},
    {12, "mnuSpracheSerbisch"},    {13, "mnuSpracheRumaenisch"},  {14, "mnuSpracheGriechisch"},
    {15, "mnuSpracheRussisch"},    {0, "mnuSpracheDeutsch"},
  };
  return Languages;
}

// QUIRA_TEST_OUT comes from the build. cleanPath resolves the ".." steps but drops the trailing
// slash, so the slash is added back.
TFormWorld::TFormWorld()
{
  // The programs' data lie beside them in the build tree.
  SetProgramFolder(QDir::cleanPath(QStringLiteral(QUIRA_TEST_OUT "/../../editions")) + QLatin1Char('/'));
  // The language texts are read from Qt's resource system rather than from disk.
  Localizer().SetLanguageFolder(QStringLiteral(":/lang/"));
}

// Clears the hook so that card wording does not outlive the world that installed it.
TFormWorld::~TFormWorld() { SetCardWordsHook(nullptr); }

std::unique_ptr<TMaster> TFormWorld::MakeMaster(TEdition E)
{
  // The hook is set again for each master, so a business-card master made earlier does not change
  // the texts of a later edition.
  SetCardWordsHook(E == TEdition::BusinessCard ? ReplaceCardWords : nullptr);
  // Each master starts from language 0, so text snapshots are compared against the same starting
  // point.
  Env.SetLanguage(0);
  auto m = Env.MakeMaster(E);
  // A fixed size keeps layout-dependent results the same from run to run.
  m->resize(1000, 700);
  m->show();
  m->NewChild();
  // Lets the posted show and layout events run before any dialog is created.
  QCoreApplication::processEvents();
  return m;
}

namespace {

// Joins the names from Obj up to Form, skipping unnamed objects, after Form's class name. For
// example, button btnOK inside an unnamed frame inside grpLine of TDlgStift gives
// "TDlgStift/grpLine/btnOK". Form itself gives "TDlgStift/".
QString PathOf(QObject* Obj, QObject* Form)
{
  QStringList parts;
  for (QObject* o = Obj; o && o != Form; o = o->parent())
    if (!o->objectName().isEmpty())
      parts.prepend(o->objectName());
  return QString::fromLatin1(Form->metaObject()->className()) + QLatin1Char('/') +
         parts.join(QLatin1Char('/'));
}

void CollectTexts(QWidget* Form, TWindowTexts& Out)
{
  TWidgetTextAccess access;
  QList<QObject*> all = Form->findChildren<QObject*>();
  // Puts the form first so its own texts, such as its caption, are collected too.
  all.prepend(Form);
  for (QObject* o : all) {
    bool inner = false;
    // The walk starts at o itself, so a nested form is skipped along with everything inside it.
    // The walk stops before reaching Form.
    for (QObject* p = o; p && p != Form; p = p->parent())
      if (p->isWidgetType() && access.IsForm(p))
        inner = true;
    if (inner)
      continue;
    const QString path = PathOf(o, Form);
    // Headers are read before the name check, so an unnamed header still gives one ".HeadingN"
    // entry per section.
    if (auto* h = qobject_cast<QHeaderView*>(o); h && h->model())
      for (int i = 0; i < h->count(); ++i)
        Out[path + QStringLiteral(".Heading%1").arg(i)] =
          h->model()->headerData(i, h->orientation(), Qt::DisplayRole).toString();
    // Only objects that TWidgetTextAccess treats as named components contribute tips and
    // properties.
    if (access.ComponentName(o).isEmpty())
      continue;
    // What the mouse shows: the tip, and the status bar's text.
    if (auto* w = qobject_cast<QWidget*>(o)) {
      Out[path + QStringLiteral(".toolTip")] = w->toolTip();
      Out[path + QStringLiteral(".statusTip")] = w->statusTip();
    } else if (auto* a = qobject_cast<QAction*>(o)) {
      Out[path + QStringLiteral(".toolTip")] = a->toolTip();
      Out[path + QStringLiteral(".statusTip")] = a->statusTip();
    }
    for (const QString& p : access.StringProperties(o))
      Out[path + QLatin1Char('.') + p] = access.ReadString(o, p);
    for (const QString& p : access.ListProperties(o))
      Out[path + QLatin1Char('.') + p] = access.ReadList(o, p).join(QLatin1Char('\n'));
  }
}

} // namespace

// All windows go into one map, and each key carries its form's class name.
TWindowTexts TextsOf(const std::vector<QWidget*>& Windows)
{
  TWindowTexts out;
  for (QWidget* w : Windows)
    CollectTexts(w, out);
  return out;
}

// Std::map iterates in key order, so the lines for changed or missing keys come out sorted. New
// keys follow them in sorted order. In a changed line, the current text comes first and the
// expected text follows "for".
QStringList TextDifferences(const TWindowTexts& Expected, const TWindowTexts& Now)
{
  QStringList out;
  for (const auto& [key, text] : Expected) {
    const auto it = Now.find(key);
    if (it == Now.end())
      out << key + QStringLiteral(": gone");
    else if (it->second != text)
      out << key + QStringLiteral(": \"") + it->second + QStringLiteral("\" for \"") + text +
               QLatin1Char('"');
  }
  for (const auto& [key, text] : Now)
    if (!Expected.count(key))
      out << key + QStringLiteral(": new \"") + text + QLatin1Char('"');
  return out;
}
