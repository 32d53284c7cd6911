// The main window's menus and toolbar commands: how they are made, what
// each one runs, and the menus that change while they open.
#include "core/Localizer.h"
#include "core/RegIniFile.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/SpeedButton.h"
#include "core/ui/VXColorPopupButton.h"
#include "core/ui/ZRTTBComboBox.h"
#include "core/ui/ZRTValidateEdit.h"
#include "document/EinzelEtikett.h"
#include "editor/ui/Child.h"
#include "editor/ui/Master.h"
#include "printing/RSCatcher.h"

#include <QAction>
#include <QActionGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolButton>

#include <array>
#include <map>

namespace {

// Builds the main window's menu bar and command actions from the static tables below, binds each
// action by its object name to a handler, and keeps the menus in step with the active document and
// the current language. BuildMenus and BuildToolbar create actions that the window owns.
// BindCommands must run after both, because every handler key has to resolve to an existing
// action. Most handlers go through ForChild to the active document window and do nothing when no
// document is open. The Edit, Database, Window and Language menus refresh their items each time
// they open, ShowOpenMenus switches the document-dependent menus, and AfterLocalize reapplies the
// language-dependent texts.
enum TItemFlags : int {
  // Sets the action's visibility to false at build time; AfterLocalize can later show one such row
  // (mnuAECOC), and mnuSpracheClick sets the language items' visibility itself.
  ifHidden = 1,
  // Becomes QAction::setCheckable; ifChecked depends on it, since a Qt action that is not
  // checkable cannot be checked.
  ifCheckable = 2,
  ifChecked = 4,
  // A separator row ignores its Caption and Shortcut; a name, if given, makes CommandActions list
  // it, and ifHidden still applies.
  ifSeparator = 8,
  ifSubMenu = 16, // the item opens the menu named by the next rows' Menu
};

// One row of MenuItems; BuildMenus reads the rows in order, so the order of items inside each menu
// is the table's order.
struct TItemDef
{
  // Must name a menu that already exists: a TopMenus entry or an earlier ifSubMenu row, otherwise
  // the map lookup in BuildMenus throws std::out_of_range.
  const char* Menu;
  // Becomes the action's objectName, the key by which BindCommands attaches a handler.
  const char* Name; // separators may be unnamed
  const char* Caption;
  // Parsed by QKeySequence from its text form; an empty string gives no shortcut.
  const char* Shortcut;
  // Bitwise OR of TItemFlags values; ifSubMenu is tested before ifSeparator, and a submenu row
  // uses only its Caption and Name.
  int Flags;
};

// Every item of the main menu in its order. Captions are the German
// designed texts; the language texts replace them.
const TItemDef MenuItems[] = {
  {"mnuDatei", "mnuNeu", "&Neu...", "Ctrl+N", 0},
  {"mnuDatei", "mnuOeffnen", "&Öffnen...", "Ctrl+O", 0},
  {"mnuDatei", "mnuSpeichern", "&Speichern", "Ctrl+S", 0},
  {"mnuDatei", "mnuSpeichernUnter", "Speichern &unter...", "", 0},
  {"mnuDatei", "mnuSpeichernVorlage", "Speichern als &Vorlage ...", "", ifHidden},
  {"mnuDatei", "mnuSchliessen", "Sch&ließen", "Ctrl+F4", 0},
  {"mnuDatei", "mnuVorlagenVerwalten", "V&orlagen verwalten ...", "", ifHidden},
  {"mnuDatei", "mnuExportTrenn", "-", "", ifSeparator | ifHidden},
  {"mnuDatei", "mnuExport", "E&xport...", "", ifHidden},
  {"mnuDatei", "", "-", "", ifSeparator},
  {"mnuDatei", "mnuDrucken", "&Drucken...", "Ctrl+P", 0},
  {"mnuDatei", "mnuDruckereinrichtung", "Drucker&einrichtung...", "", 0},
  {"mnuDatei", "mnuDruckposition", "Druck&position...", "", 0},
  {"mnuDatei", "mnuSepLD", "-", "", ifSeparator | ifHidden},
  {"mnuDatei", "mnuLD1", "&1", "", ifHidden},
  {"mnuDatei", "mnuLD2", "&2", "", ifHidden},
  {"mnuDatei", "mnuLD3", "&3", "", ifHidden},
  {"mnuDatei", "mnuLD4", "&4", "", ifHidden},
  {"mnuDatei", "", "-", "", ifSeparator},
  {"mnuDatei", "mnuBeenden", "&Beenden", "Alt+F4", 0},

  {"mnuBearbeiten", "mnuRueckgaengig", "Rückgängig", "Ctrl+Z", 0},
  {"mnuBearbeiten", "", "-", "", ifSeparator},
  {"mnuBearbeiten", "mnuAusschneiden", "&Ausschneiden", "Ctrl+X", 0},
  {"mnuBearbeiten", "mnuKopieren", "&Kopieren", "Ctrl+C", 0},
  {"mnuBearbeiten", "mnuEinfuegen", "&Einfügen", "Ctrl+V", 0},
  {"mnuBearbeiten", "mnuLoeschen", "&Löschen", "Del", 0},
  {"mnuBearbeiten", "", "-", "", ifSeparator},
  {"mnuBearbeiten", "mnuAusrichten", "Elemente ausrichten...", "Shift+Ctrl+A", 0},
  {"mnuBearbeiten", "mnuAllesAuswaehlen", "A&lles auswählen", "Ctrl+A", 0},
  {"mnuBearbeiten", "mnuNeuZeichnen", "Neu zeichnen", "Ctrl+W", 0},
  {"mnuBearbeiten", "", "-", "", ifSeparator},
  {"mnuBearbeiten", "mnuEinsNachVorne", "Eins nach v&orne", "Ctrl+PgUp", 0},
  {"mnuBearbeiten", "mnuNachVorne", "Nach &vorne setzen", "Shift+PgUp", 0},
  {"mnuBearbeiten", "mnuEinsNachHinten", "Eins nach h&inten", "Ctrl+PgDown", 0},
  {"mnuBearbeiten", "mnuNachHinten", "Nach &hinten setzen", "Shift+PgDown", 0},
  {"mnuBearbeiten", "", "-", "", ifSeparator},
  {"mnuBearbeiten", "mnuEtikettUmbenennen", "Etikett &umbenennen...", "Ctrl+E", 0},
  {"mnuBearbeiten", "mnuGruppieren", "Gruppieren", "Ctrl+G", 0},
  {"mnuBearbeiten", "mnuUnGroup", "Gruppierung auflösen", "Ctrl+U", 0},
  {"mnuBearbeiten", "", "-", "", ifSeparator},
  {"mnuBearbeiten", "mnuBildEinfuegen", "Bild einfügen", "", 0},

  {"mnuAnsicht", "mnuAnsichtOriginal", "Originalgröße", "", 0},
  {"mnuAnsicht", "mnuAnsichtEtikettenbreite", "Vorlagenbreite", "", 0},
  {"mnuAnsicht", "mnuAnsichtEtikettenHoehe", "Vorlagenhöhe", "", 0},
  {"mnuAnsicht", "mnuAnsichtGanz", "Ganze Vorlage", "Shift+F4", 0},
  {"mnuAnsicht", "mnuAnsichtZoomAlleObjekte", "Auf alle Objekte zoomen", "F4", 0},
  {"mnuAnsicht", "mnuAnsichtZoomAuswahl", "Auf Auswahl zoomen", "Shift+F2", 0},
  {"mnuAnsicht", "mnuAnsichtZoom", "Zoom", "", ifSubMenu},
  {"mnuAnsichtZoom", "mnuAnsicht050", "50%", "", 0},
  {"mnuAnsichtZoom", "mnuAnsicht075", "75%", "", 0},
  {"mnuAnsichtZoom", "mnuAnsicht100", "100%", "", 0},
  {"mnuAnsichtZoom", "mnuAnsicht150", "150%", "", 0},
  {"mnuAnsichtZoom", "mnuAnsicht200", "200%", "", 0},
  {"mnuAnsichtZoom", "mnuAnsicht400", "400%", "", 0},
  {"mnuAnsicht", "", "-", "", ifSeparator},
  {"mnuAnsicht", "mnuVerwendungshinweis", "Verwendungshinweis", "", ifHidden},
  {"mnuAnsicht", "mnuAnsichtDruckrand", "Druckerränder", "", ifCheckable},
  {"mnuAnsicht", "mnuAnsichtGitter", "Gitter", "", ifCheckable},
  {"mnuAnsicht", "mnuClipRing", "Etiketten abgrenzen", "", ifHidden | ifCheckable | ifChecked},
  {"mnuAnsicht", "mnuBogenRueckseite", "Bogenrueckseite anzeigen", "", ifHidden | ifCheckable},
  {"mnuAnsicht", "mnuBogenGedreht", "Bogen gedreht anzeigen", "", ifHidden | ifCheckable},
  {"mnuAnsicht", "", "-", "", ifSeparator},
  {"mnuAnsicht", "mnuOffscreenBMP", "Im Hintergrund zeichnen", "", ifCheckable | ifChecked},

  {"mnuFormat", "mnuFormatGroesse", "Größe und Position...", "", 0},
  {"mnuFormat", "mnuFormatStiftfarbe", "Stiftfarbe...", "", 0},
  {"mnuFormat", "mnuFormatStiftdicke", "Stiftdicke...", "", 0},
  {"mnuFormat", "mnuFormatPinsel", "Füllung...", "", 0},
  {"mnuFormat", "mnuFormatText", "Text...", "Ctrl+T", 0},
  {"mnuFormat", "mnuFormatFont", "Font...", "Ctrl+F", 0},
  {"mnuFormat", "mnuFormatAusrichtung", "Ausrichtung...", "", 0},
  {"mnuFormat", "mnuFormatFeld", "Feld...", "", ifHidden},
  {"mnuFormat", "mnuFormatEigenschaften", "Eigenschaften...", "Alt+Return", 0},
  {"mnuFormat", "mnuEtikettentyp", "Etikettentyp...", "Ctrl+Q", ifHidden},
  {"mnuFormat", "mnuGitter", "Gitter...", "", ifHidden},

  {"mnuFelder", "mnuFelderBearbeiten", "&Bearbeiten", "Ctrl+B", 0},
  {"mnuFelder", "mnuFeldlisteAnzeigen", "Feldliste anzeigen", "", ifCheckable | ifChecked},
  {"mnuFelder", "mnuFeldnamenAnzeigen", "Feldnamen anzeigen", "", ifCheckable},

  {"mnuDatenbank", "mnuDatenbankOeffnen", "Datenbank öffnen...", "", 0},
  {"mnuDatenbank", "mnuDatenbankSchliessen", "Datenbank schliessen", "", 0},
  {"mnuDatenbank", "mnuDatenFiltern", "Daten filtern...", "", 0},

  {"mnuSprache", "mnuSpracheDeutsch", "Deutsch", "", ifCheckable},
  {"mnuSprache", "mnuSpracheEnglisch", "Englisch", "", ifCheckable},
  {"mnuSprache", "mnuSpracheFranzoesisch", "Französisch", "", ifCheckable},
  {"mnuSprache", "mnuSpracheItalienisch", "Italienisch", "", ifCheckable},
  {"mnuSprache", "mnuSpracheSpanisch", "Spanisch", "", ifCheckable},
  {"mnuSprache", "mnuSprachePortugisisch", "Portugisisch", "", ifCheckable},
  {"mnuSprache", "mnuSprachePolnisch", "Polnisch", "", ifCheckable},
  {"mnuSprache", "mnuSpracheUngarisch", "Ungarisch", "", ifCheckable},
  {"mnuSprache", "mnuSpracheTschechisch", "Tschechisch", "", ifCheckable},
  {"mnuSprache", "mnuSpracheHollaendisch", "Holländisch", "", ifCheckable},
  {"mnuSprache", "mnuSpracheFinnisch", "Finnisch", "", ifCheckable},
  {"mnuSprache", "mnuSpracheKroatisch", "Kroatisch", "", ifCheckable},
  {"mnuSprache", "mnuSpracheSerbisch", "Serbisch", "", ifCheckable},
  {"mnuSprache", "mnuSpracheRumaenisch", "Rumänisch", "", ifCheckable},
  {"mnuSprache", "mnuSpracheGriechisch", "Griechisch", "", ifCheckable},
  {"mnuSprache", "mnuSpracheRussisch", "Russisch", "", ifCheckable},

  {"mnuFenster", "mnuUebereinander", "&Übereinander", "", 0},
  {"mnuFenster", "mnuNebeneinander", "&Nebeneinander", "", 0},
  {"mnuFenster", "mnuUeberlappend", "&Überlappend", "", 0},
  {"mnuFenster", "mnuSymboleanordnen", "&Symbole anordnen", "", 0},

  {"mnuHilfe", "mnuAnleitung", "&Anleitung", "", 0},
  {"mnuHilfe", "mnuAnleitungFlash", "&Anleitung (Flash)", "", ifHidden},
  {"mnuHilfe", "mnuHandbuchDodaraduZevuSoftware", "Handbuch DodaraduZevu Software", "", ifHidden},
  {"mnuHilfe", "mnuMensorHandbuch", "Handbuch Mensor Designer plus", "", ifHidden},
  {"mnuHilfe", "mnuHilfeWizzard", "Hilfe-Wizzard", "", ifHidden | ifCheckable},
  {"mnuHilfe", "mnuZurmaNuetzlicheTipps", "Nützliche Tipps", "", ifHidden},
  {"mnuHilfe", "mnuZurmaKeineTippsAnzeigen", "Keine Tipps mehr anzeigen", "", ifHidden | ifCheckable},
  {"mnuHilfe", "mnuZurmaGesamtsortimentEtiketten", "Zurma Gesamtsortiment Etiketten", "", ifHidden},
  {"mnuHilfe", "mnuMensorKatalog", "Mensor Katalog Gastronomiebedarf", "", ifHidden},
  {"mnuHilfe", "mnuTorvikProduktuebersicht", "Torvik Produktübersicht", "", ifHidden},
  {"mnuHilfe", "mnuZurmaVisitenkarten", "Zurma Visitenkarten Katalog", "", ifHidden},
  {"mnuHilfe", "mnuZurmaVisitenkartenZubehoer", "Zurma Visitenkarten-Zubehör Katalog", "", ifHidden},
  {"mnuHilfe", "mnuZurmaLederaccessoires", "Zurma Lederaccessoires Katalog", "", ifHidden},
  {"mnuHilfe", "mnuZurmaEtiketten", "Zurma Etiketten Katalog", "", ifHidden},
  {"mnuHilfe", "mnuZurmaProspekthalter", "Zurma Prospekthalter Katalog", "", ifHidden},
  {"mnuHilfe", "mnuZurmaWeihnachtsartikel", "Zurma Weihnachtsartikel", "", ifHidden},
  {"mnuHilfe", "mnuZurmaHaftmarker", "Zurma Haftmarker", "", ifHidden},
  {"mnuHilfe", "mnuAECOC", "AECOC...", "", ifHidden},
  {"mnuHilfe", "mnuOnlineShop", "Online-Shop", "", ifHidden},
  {"mnuHilfe", "", "-", "", ifSeparator},
  {"mnuHilfe", "mnuUeberZurma", "Über Zurma", "", 0},
  {"mnuHilfe", "mnuUeber", "&Über", "", 0},
};

// A top-level menu of the bar; TopMenus lists them in menu bar order.
struct TMenuDef
{
  // Object name of the QMenu, and the key under which the MenuItems rows find it.
  const char* Name;
  const char* Caption;
};

// Built before any MenuItems row is placed, so each top menu exists and holds its place in the bar
// before its first row arrives.
const TMenuDef TopMenus[] = {
  {"mnuDatei", "&Datei"},    {"mnuBearbeiten", "&Bearbeiten"}, {"mnuAnsicht", "&Ansicht"},
  {"mnuFormat", "&Format"},  {"mnuFelder", "Fe&lder"},         {"mnuDatenbank", "Datenbank"},
  {"mnuSprache", "Sprache"}, {"mnuFenster", "&Fenster"},       {"mnuHilfe", "&Hilfe"},
};

// Toolbar commands: name, hint (tooltip | status text), toggle, start
// visibility. Their buttons are the toolbar's (MasterToolbar.cpp).
struct TButtonDef
{
  // Object name of the action; BindCommands keys the toolbar handlers by these names.
  const char* Name;
  // The text before the first '|' becomes the action's caption, and the whole string becomes both
  // tooltip and status tip until SplitHints divides it. A hint without '|', such as cmdZoomIn's,
  // stays whole in both.
  const char* Hint;
  // Maps to setCheckable, so the command keeps an on/off state.
  bool Toggle;
  bool Visible;
};

// BuildToolbar creates actions only; AddAction gets a null menu for each of them, so none is
// placed in a menu.
const TButtonDef ToolbarButtons[] = {
  {"cmdNeu", "Neu|Datei neu", false, true},
  {"cmdOeffnen", "Öffnen|Datei öffnen", false, true},
  {"cmdSpeichern", "Speichern|Datei speichern", false, true},
  {"cmdDrucken", "Drucken|Datei drucken", false, true},
  {"cmdAusschneiden", "Ausschneiden|Ausschneiden in Zwischenablage", false, true},
  {"cmdKopieren", "Kopieren|Kopieren in Zwischenablage", false, true},
  {"cmdEinfuegen", "Einfügen|Einfügen aus Zwischenablage", false, true},
  {"cmdZoomIn", "Ansicht vergrößern", false, true},
  {"cmdZoomOut", "Ansicht verkleinern", false, true},
  {"cmdZurueck", "Rückgängig", false, true},
  {"cmdEinsNachHinten", "Eins nach hinten|Selektion eine Schicht nach hinten setzen", false, true},
  {"cmdGanzNachHinten", "Ganz nach hinten|Auswahl ganz nach hinten setzen", false, true},
  {"cmdGanzNachVorn", "Ganz nach vorn|Selektion ganz nach vorn setzen", false, true},
  {"cmdEinsNachVorn", "Eins nach vorn|Selektion eine Schicht nach vorn setzen", false, true},
  {"cmdDruckerrand", "Druckerränder anzeigen|Nichtdruckbare Bereiche des Druckers anzeigen", true, true},
  {"cmdGitter", "Gitter anzeigen", true, true},
  {"cmdFeldliste", "Feldliste", true, false},
  {"cmdClipRing", "Etiketten abgrenzen", true, false},
  {"cmdZurmaHomepage", "Zurma Homepage", false, false},
  {"cmdDacelHomepage", "Dacel Homepage", false, false},
  {"BtnHTMLHelp", "Interaktive Hilfe", true, false},
};

// Commands that need a document window; disabled without one.
const char* const DocumentCommands[] = {
  "cmdSpeichern",      "cmdDrucken",        "cmdAusschneiden", "cmdKopieren",
  "cmdEinfuegen",      "cmdZoomIn",         "cmdZoomOut",      "cmdZurueck",
  "cmdEinsNachHinten", "cmdGanzNachHinten", "cmdGanzNachVorn", "cmdEinsNachVorn",
  "cmdDruckerrand",    "cmdGitter",         "cmdFeldliste",    "cmdClipRing",
};

// Commands whose targets the program does not have yet (none left).
constexpr std::array<const char*, 0> UnbuiltCommands{};

} // namespace

// Creates a named action owned by the window rather than by the menu, so findChildren in
// SplitHints and CommandActions reaches it whether or not it sits in a menu. With a null Menu it
// is only created, as for the toolbar commands.
QAction* TMaster::AddAction(QMenu* Menu, const char* Name, const QString& Caption,
                            const QKeySequence& Shortcut, bool Visible)
{
  auto* a = new QAction(Caption, this);
  a->setObjectName(QString::fromLatin1(Name));
  a->setShortcut(Shortcut);
  a->setVisible(Visible);
  if (Menu)
    Menu->addAction(a);
  return a;
}

// Creates the menu bar, then places every MenuItems row into the menu named by its Menu field,
// using a name-to-menu map that grows as submenus appear. Worked case: the mnuAnsichtZoom row
// creates a submenu under mnuAnsicht and stores it under its own name. The six rows that follow
// with Menu mnuAnsichtZoom land in it, and the separator after them goes back into mnuAnsicht.
void TMaster::BuildMenus()
{
  FMenuBar = new QMenuBar(this);
  FMenuBar->setObjectName(QStringLiteral("MasterMenu"));
  setMenuBar(FMenuBar);
  // Keyed by object name: the top menus first, then each submenu as its row is reached.
  std::map<QString, QMenu*> menus;
  for (const TMenuDef& m : TopMenus) {
    auto* menu = new QMenu(QString::fromUtf8(m.Caption), FMenuBar);
    menu->setObjectName(QString::fromLatin1(m.Name));
    FMenuBar->addMenu(menu);
    menus[menu->objectName()] = menu;
  }
  for (const TItemDef& d : MenuItems) {
    QMenu* parent = menus.at(QString::fromLatin1(d.Menu));
    const QString name = QString::fromLatin1(d.Name);
    if (d.Flags & ifSubMenu) {
      auto* sub = new QMenu(QString::fromUtf8(d.Caption), parent);
      sub->setObjectName(name);
      parent->addMenu(sub);
      menus[name] = sub;
      continue;
    }
    if (d.Flags & ifSeparator) {
      QAction* s = parent->addSeparator();
      // Gives the window ownership of the separator, as AddAction does for ordinary items;
      // addSeparator had made the menu its parent.
      s->setParent(this);
      // Unnamed separators keep an empty objectName, which CommandActions skips.
      if (!name.isEmpty())
        s->setObjectName(name);
      s->setVisible(!(d.Flags & ifHidden));
      continue;
    }
    QAction* a = AddAction(parent, d.Name, QString::fromUtf8(d.Caption),
                           QKeySequence(QString::fromLatin1(d.Shortcut)), !(d.Flags & ifHidden));
    // setCheckable must come before setChecked; otherwise the ifChecked start state would be
    // dropped.
    a->setCheckable(d.Flags & ifCheckable);
    a->setChecked(d.Flags & ifChecked);
  }

  // The language items are one group; the language spoken is checked
  // (CheckLanguageItem), also the one the start took from the system.
  FLanguageGroup = new QActionGroup(this);
  // Exclusive, so checking one language unchecks the one checked before.
  FLanguageGroup->setExclusive(true);
  int tag = 0;
  // The tag is the item's position in mnuSprache: 0 for the first row (mnuSpracheDeutsch) up to 15
  // for the last. This works because the menu holds only the sixteen language rows and no
  // separator. mnuSpracheClick and CheckLanguageItem compare this tag with the Localizer's
  // language index.
  for (QAction* a : menus.at(QStringLiteral("mnuSprache"))->actions()) {
    a->setData(tag++);
    FLanguageGroup->addAction(a);
  }
  // Added after all the table rows, so the document list that UpdateWindowList appends follows it
  // at the end of the Window menu. It stays hidden until a window exists.
  FWindowListSeparator = menus.at(QStringLiteral("mnuFenster"))->addSeparator();
  FWindowListSeparator->setVisible(false);
}

// Creates the toolbar command actions, attached to no menu, then hands over to BuildFormatToolbar.
void TMaster::BuildToolbar()
{
  FToolbar = new QWidget(this);
  FToolbar->setObjectName(QStringLiteral("panToolbar"));
  for (const TButtonDef& b : ToolbarButtons) {
    const QString hint = QString::fromUtf8(b.Hint);
    // Example: the hint 'Speichern|Datei speichern' gives the caption 'Speichern'; for a hint
    // without '|', section returns the whole hint.
    QAction* a = AddAction(nullptr, b.Name, hint.section(QLatin1Char('|'), 0, 0), QKeySequence(), b.Visible);
    a->setToolTip(hint);
    a->setStatusTip(hint);
    a->setCheckable(b.Toggle);
  }
  // The buttons at their places, with the formatting controls.
  BuildFormatToolbar();
  // The hints are split after each translation (AfterLocalize).
}

// A hint "short|long": the short part is the tooltip, the long one the
// status text. Split only once per text, so running it again changes nothing.
void TMaster::SplitHints()
{
  // Tests the status tip, which holds the joined 'short|long' text until this runs. For example,
  // 'Kopieren|Kopieren in Zwischenablage' becomes the tooltip 'Kopieren' and the status text
  // 'Kopieren in Zwischenablage'.
  for (QAction* a : findChildren<QAction*>()) {
    const QString tip = a->statusTip();
    if (!tip.contains(QLatin1Char('|')))
      continue;
    a->setToolTip(tip.section(QLatin1Char('|'), 0, 0));
    // section with start 1 and no end takes everything after the first '|', so any further '|'
    // stays in the status text.
    a->setStatusTip(tip.section(QLatin1Char('|'), 1));
  }
  // Applies the same split to every child widget, not only to actions.
  for (QWidget* w : findChildren<QWidget*>()) {
    const QString tip = w->statusTip();
    if (!tip.contains(QLatin1Char('|')))
      continue;
    w->setToolTip(tip.section(QLatin1Char('|'), 0, 0));
    w->setStatusTip(tip.section(QLatin1Char('|'), 1));
  }
}

// Lists every named action the window holds at any depth: menu items, named separators, language
// items and toolbar commands. Unnamed separators and the window-list entries are left out because
// their objectName is empty.
QList<QAction*> TMaster::CommandActions() const
{
  QList<QAction*> out;
  for (QAction* a : findChildren<QAction*>())
    if (!a->objectName().isEmpty())
      out << a;
  return out;
}

// Runs Command on the active document window; with none open the command does nothing, so handlers
// built on it need no null check.
void TMaster::ForChild(const std::function<void(TChild&)>& Command)
{
  if (TChild* c = ActiveChild())
    Command(*c);
}

// Connects each handler in the name map to the action of that name, then wires the language items
// and the menus that refresh on opening. It must run after BuildMenus and BuildToolbar, because
// every key has to resolve to an existing action.
void TMaster::BindCommands()
{
  using F = std::function<void()>;
  // Runs a TEinzelEtikett member on the active design and repaints the work area; the repaint
  // happens even when the document has no active design.
  auto design = [this](void (TEinzelEtikett::*Op)()) -> F {
    return [this, Op] {
      ForChild([Op](TChild& c) {
        if (TEinzelEtikett* d = c.ActiveDesign())
          (d->*Op)();
        c.InvalidateWorkArea();
      });
    };
  };
  // Forwards to a TChild member of the active document window.
  auto child = [this](void (TChild::*Op)()) -> F {
    return [this, Op] { ForChild([Op](TChild& c) { (c.*Op)(); }); };
  };
  // Sets a fixed zoom factor, e.g. zoom(1.5) for the 150% item.
  auto zoom = [this](double Z) -> F { return [this, Z] { ForChild([Z](TChild& c) { c.SetZoom(Z); }); }; };
  // The Database menu works on the active document's data connection; the
  // figures show the new records at once. A source attached, filtered anew
  // or closed is a change of the document (its file section follows it).
  auto data = [this](const std::function<void(TDataBaseConnector&)>& Op) -> F {
    // Snapshots the record set pointer and the definition bytes before Op and compares them
    // afterwards. Only a changed pointer or a changed definition marks the document modified, so
    // an Op that leaves both as they were does not. The repaint and the command refresh run even
    // when there is no connector.
    return [this, Op] {
      // Capturing by reference is enough here because ForChild runs the lambda at once, while Op
      // is still alive.
      ForChild([&](TChild& c) {
        if (TDataBaseConnector* d = c.Connector()) {
          const TDataSet* records = d->DataSet();
          const QByteArray definition = d->Definition();
          Op(*d);
          if (d->DataSet() != records || d->Definition() != definition)
            c.SetModified(true);
        }
        c.InvalidateWorkArea();
        c.RefreshCommands();
      });
    };
  };
  // Keys are action object names from both tables. The menu and toolbar forms of a command, such
  // as mnuSpeichern and cmdSpeichern, call the same TChild member. cmdZoomIn and cmdZoomOut step
  // the current zoom by 0.3, e.g. from 1.0 to 1.3 or to 0.7.
  const std::map<QString, F> handlers = {
    {"mnuNeu", [this] { mnuNeuClick(); }},
    {"mnuOeffnen", [this] { mnuOeffnenClick(); }},
    {"mnuSpeichern", child(&TChild::mnuSpeichernClick)},
    {"mnuSpeichernUnter", child(&TChild::mnuSpeichernUnterClick)},
    {"mnuSpeichernVorlage", child(&TChild::mnuSpeichernVorlageClick)},
    {"mnuSchliessen", child(&TChild::mnuSchliessenClick)},
    {"mnuVorlagenVerwalten", child(&TChild::mnuVorlagenVerwaltenClick)},
    {"mnuExport", child(&TChild::mnuExportClick)},
    {"mnuDrucken", child(&TChild::mnuDruckenClick)},
    {"mnuDruckereinrichtung", child(&TChild::mnuDruckereinrichtungClick)},
    {"mnuDruckposition", child(&TChild::mnuDruckpositionClick)},
    {"mnuBeenden", [this] { close(); }},
    {"mnuRueckgaengig", child(&TChild::mnuRueckgaengigClick)},
    {"mnuAusschneiden", child(&TChild::mnuAusschneidenClick)},
    {"mnuKopieren", child(&TChild::mnuKopierenClick)},
    {"mnuEinfuegen", child(&TChild::mnuEinfuegenClick)},
    {"mnuLoeschen", design(&TEinzelEtikett::DeleteSelection)},
    {"mnuAusrichten", child(&TChild::mnuElementeAusrichtenClick)},
    {"mnuAllesAuswaehlen", design(&TEinzelEtikett::SelectAll)},
    {"mnuNeuZeichnen", child(&TChild::mnuNeuZeichnenClick)},
    {"mnuEinsNachVorne", child(&TChild::mnuEinsNachVorneClick)},
    {"mnuNachVorne", child(&TChild::mnuNachVorneClick)},
    {"mnuEinsNachHinten", child(&TChild::mnuEinsNachHintenClick)},
    {"mnuNachHinten", child(&TChild::mnuNachHintenClick)},
    {"mnuEtikettUmbenennen", child(&TChild::mnuEtikettUmbenennenClick)},
    {"mnuGruppieren", child(&TChild::mnuGruppierenClick)},
    {"mnuUnGroup", child(&TChild::mnuUnGroupClick)},
    {"mnuBildEinfuegen", child(&TChild::InsertPicture)},
    {"mnuAnsichtOriginal", child(&TChild::mnuZoom100Click)},
    {"mnuAnsichtEtikettenbreite", child(&TChild::mnuZoomBreiteClick)},
    {"mnuAnsichtEtikettenHoehe", child(&TChild::mnuAnsichtEtikettenHoeheClick)},
    {"mnuAnsichtGanz", [this] { mnuAnsichtGanzClick(); }},
    {"mnuAnsichtZoomAlleObjekte", child(&TChild::mnuAnsichtZoomAlleObjekteClick)},
    {"mnuAnsichtZoomAuswahl", child(&TChild::mnuAnsichtZoomAuswahlClick)},
    {"mnuAnsicht050", zoom(0.5)},
    {"mnuAnsicht075", zoom(0.75)},
    {"mnuAnsicht100", zoom(1)},
    {"mnuAnsicht150", zoom(1.5)},
    {"mnuAnsicht200", zoom(2)},
    {"mnuAnsicht400", zoom(4)},
    {"mnuVerwendungshinweis", child(&TChild::mnuVerwendungshinweisClick)},
    {"mnuAnsichtDruckrand", child(&TChild::mnuAnsichtDruckrandClick)},
    {"mnuAnsichtGitter", child(&TChild::mnuAnsichtGitterClick)},
    {"mnuClipRing", child(&TChild::mnuClipRingClick)},
    {"mnuBogenRueckseite", child(&TChild::mnuBogenRueckseiteClick)},
    {"mnuBogenGedreht", child(&TChild::mnuBogenGedrehtClick)},
    // Only its own check mark; the state is kept at the end of the run.
    {"mnuOffscreenBMP", [] {}},
    {"mnuFormatGroesse", design(&TEinzelEtikett::EditPosition)},
    {"mnuFormatStiftfarbe", design(&TEinzelEtikett::EditPenColor)},
    {"mnuFormatStiftdicke", design(&TEinzelEtikett::EditPen)},
    {"mnuFormatPinsel", design(&TEinzelEtikett::EditFill)},
    {"mnuFormatText", design(&TEinzelEtikett::EditText)},
    {"mnuFormatFont", design(&TEinzelEtikett::EditFont)},
    {"mnuFormatAusrichtung", design(&TEinzelEtikett::EditTextAlignment)},
    {"mnuFormatFeld", child(&TChild::mnuFormatFeldClick)},
    {"mnuFormatEigenschaften", design(&TEinzelEtikett::EditProperties)},
    {"mnuEtikettentyp", child(&TChild::ChangeLabelType)},
    {"mnuGitter", [] {}},
    {"mnuFelderBearbeiten", child(&TChild::mnuFelderBearbeitenClick)},
    {"mnuFeldlisteAnzeigen", child(&TChild::mnuFeldlisteAnzeigenClick)},
    {"mnuFeldnamenAnzeigen", child(&TChild::mnuFeldnamenAnzeigenClick)},
    {"mnuDatenbankOeffnen", data([](TDataBaseConnector& d) { d.OpenDataSource(); })},
    {"mnuDatenbankSchliessen", data([](TDataBaseConnector& d) { d.CloseDataSet(); })},
    {"mnuDatenFiltern", data([](TDataBaseConnector& d) { d.ChangeFilter(); })},
    {"mnuUebereinander", [this] { mnuUebereinanderClick(); }},
    {"mnuNebeneinander", [this] { mnuNebeneinanderClick(); }},
    {"mnuUeberlappend", [this] { mnuUeberlappendClick(); }},
    {"mnuSymboleanordnen", [this] { mnuSymboleanordnenClick(); }},
    {"cmdNeu", [this] { mnuNeuClick(); }},
    {"cmdOeffnen", [this] { mnuOeffnenClick(); }},
    {"cmdSpeichern", child(&TChild::mnuSpeichernClick)},
    {"cmdDrucken", child(&TChild::mnuDruckenClick)},
    {"cmdAusschneiden", child(&TChild::mnuAusschneidenClick)},
    {"cmdKopieren", child(&TChild::mnuKopierenClick)},
    {"cmdEinfuegen", child(&TChild::mnuEinfuegenClick)},
    {"cmdZoomIn", [this] { ForChild([](TChild& c) { c.SetZoom(c.Zoom() + 0.3); }); }},
    {"cmdZoomOut", [this] { ForChild([](TChild& c) { c.SetZoom(c.Zoom() - 0.3); }); }},
    {"cmdZurueck", child(&TChild::mnuRueckgaengigClick)},
    {"cmdEinsNachHinten", child(&TChild::mnuEinsNachHintenClick)},
    {"cmdGanzNachHinten", child(&TChild::mnuNachHintenClick)},
    {"cmdGanzNachVorn", child(&TChild::mnuNachVorneClick)},
    {"cmdEinsNachVorn", child(&TChild::mnuEinsNachVorneClick)},
    {"cmdDruckerrand", [this] { cmdDruckerrandClick(); }},
    {"cmdGitter", [this] { cmdGitterClick(); }},
    {"cmdFeldliste", child(&TChild::mnuFeldlisteAnzeigenClick)},
    {"cmdClipRing", child(&TChild::mnuClipRingClick)},
  };
  // Each handler is copied into its connection; with the window as context object, the connections
  // end when the window is destroyed.
  for (const auto& [name, handler] : handlers) {
    QAction* a = Action(name);
    // A key without an action stops debug builds here; release builds skip it silently.
    Q_ASSERT(a);
    if (!a)
      continue;
    connect(a, &QAction::triggered, this, [handler = handler] { RunCommand(handler); });
  }
  BindHelpCommands();
  // The language items are connected outside the map, because their handler needs the item that
  // was triggered.
  for (QAction* a : FLanguageGroup->actions())
    connect(a, &QAction::triggered, this, [this, a] { RunCommand([&] { mnuSpracheClick(a); }); });
  // mnuSpracheClick tells the two senders apart by objectName: the menu itself when it opens, a
  // language action when one is clicked.
  QMenu* language = Menu(QStringLiteral("mnuSprache"));
  connect(language, &QMenu::aboutToShow, this,
          [this, language] { RunCommand([&] { mnuSpracheClick(language); }); });
  // Edit, Database and Window refresh their items each time they open, so their state follows the
  // active document without being updated on every change.
  connect(Menu(QStringLiteral("mnuBearbeiten")), &QMenu::aboutToShow, this,
          [this] { RunCommand([&] { UpdateUndoCaption(); }); });
  connect(Menu(QStringLiteral("mnuDatenbank")), &QMenu::aboutToShow, this,
          [this] { RunCommand([&] { UpdateDatabaseMenu(); }); });
  connect(Menu(QStringLiteral("mnuFenster")), &QMenu::aboutToShow, this,
          [this] { RunCommand([&] { UpdateWindowList(); }); });
}

// Opening the Edit menu: the Undo item names the step it would undo.
void TMaster::UpdateUndoCaption()
{
  // The base caption is fetched from the language texts each time, so no step name from an earlier
  // opening or an earlier language is carried over.
  QAction* undo = Action(QStringLiteral("mnuRueckgaengig"));
  TChild* c = ActiveChild();
  TEinzelEtikett* d = c ? c->ActiveDesign() : nullptr;
  const QString caption = GetLangText(QStringLiteral("IDS_MNURUECKGAENGIG"));
  // Disabled with the plain caption when there is no document, no active design or nothing to
  // undo. Otherwise the caption becomes the base text, ' - ' and the step text from
  // GetUndoCaption.
  if (!d || d->UndoList.Empty()) {
    undo->setEnabled(false);
    undo->setText(caption);
  } else {
    undo->setEnabled(true);
    undo->setText(caption + QStringLiteral(" - ") + d->GetUndoCaption());
  }
}

// Open while the active document has no records attached; close and
// filter while it has. A definition kept from a source that could not be
// reopened can be closed too (it is saved until then).
void TMaster::UpdateDatabaseMenu()
{
  // Cases: with no window or no connector, all three items are disabled. With a connector but no
  // records, Open is enabled, Filter is disabled and Close follows HasOpenDataSet. With records,
  // Open is disabled, Filter is enabled and Close again follows HasOpenDataSet.
  TChild* c = ActiveChild();
  const TDataBaseConnector* d = c ? c->Connector() : nullptr;
  const bool records = d && d->DataSet();
  Action(QStringLiteral("mnuDatenbankOeffnen"))->setEnabled(d && !records);
  Action(QStringLiteral("mnuDatenbankSchliessen"))->setEnabled(d && d->HasOpenDataSet());
  Action(QStringLiteral("mnuDatenFiltern"))->setEnabled(records);
}

// Enables the four arrangement items only while at least one document window exists.
void TMaster::mnuFensterClick()
{
  const bool open = ChildCount() > 0;
  for (const char* n : {"mnuUebereinander", "mnuNebeneinander", "mnuUeberlappend", "mnuSymboleanordnen"})
    Action(QString::fromLatin1(n))->setEnabled(open);
}

// The document windows listed at the end of the Window menu.
void TMaster::UpdateWindowList()
{
  QMenu* menu = Menu(QStringLiteral("mnuFenster"));
  // Deletes the entries from the previous opening first; without this, each opening would append
  // the list again.
  qDeleteAll(FWindowList);
  FWindowList.clear();
  const QList<QMdiSubWindow*> windows = FMdiArea->subWindowList();
  FWindowListSeparator->setVisible(!windows.isEmpty());
  QMdiSubWindow* current = FMdiArea->currentSubWindow();
  int n = 1;
  for (QMdiSubWindow* w : windows) {
    QString title = w->windowTitle();
    // Doubles each '&', so a title such as 'A&B' shows literally instead of making B a mnemonic.
    title.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // The first nine windows get the accelerators &1 to &9; for example, a third window titled
    // 'Etikett' reads '&3 Etikett'. From the tenth window on, only the title is shown.
    auto* a = new QAction(n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(title) : title, menu);
    a->setCheckable(true);
    a->setChecked(w == current);
    // The window pointer is checked against the current list, so an entry whose window is no
    // longer in the area activates nothing.
    connect(a, &QAction::triggered, this, [this, w] {
      if (FMdiArea->subWindowList().contains(w))
        FMdiArea->setActiveSubWindow(w);
    });
    menu->addAction(a);
    FWindowList << a;
    ++n;
  }
}

void TMaster::DisableUnbuiltCommands()
{
  // With UnbuiltCommands empty the loop runs zero times; a listed name without an action would be
  // skipped.
  for (const char* n : UnbuiltCommands)
    if (QAction* a = Action(QString::fromLatin1(n)))
      a->setEnabled(false);
}

// The menus and items shown only while a document window is open.
void TMaster::ShowOpenMenus(bool Open)
{
  // Hides whole top menus through their menuAction, which keeps the menus and their items for the
  // next open document.
  for (const char* n : {"mnuBearbeiten", "mnuAnsicht", "mnuFormat", "mnuFenster"})
    Menu(QString::fromLatin1(n))->menuAction()->setVisible(Open);
  // The Database menu needs both an open document and the edition's DatabaseMenu flag.
  Menu(QStringLiteral("mnuDatenbank"))->menuAction()->setVisible(Open && Edition().DatabaseMenu);
  for (const char* n : {"mnuSpeichern", "mnuSpeichernUnter", "mnuSchliessen", "mnuDrucken",
                        "mnuDruckereinrichtung", "mnuDruckposition"})
    Action(QString::fromLatin1(n))->setVisible(Open);
  // The toolbar commands stay visible and are only disabled, unlike the File items above, which
  // are hidden.
  for (const char* n : DocumentCommands)
    Action(QString::fromLatin1(n))->setEnabled(Open);
}

// Checks the item whose tag equals the Localizer's current index, and the exclusive group clears
// the others. If nothing matches, the current check stays as it is. Before BuildMenus has made the
// group, the call returns at once.
void TMaster::CheckLanguageItem()
{
  if (!FLanguageGroup)
    return;
  for (QAction* a : FLanguageGroup->actions())
    if (a->data().toInt() == Localizer().LanguageIndex())
      a->setChecked(true);
}

// Serves two senders. When the Language menu opens, only the available languages are shown and the
// current one is checked. When a language item is clicked, the language is switched and
// remembered.
void TMaster::mnuSpracheClick(QObject* Sender)
{
  if (Sender && Sender->objectName() == QLatin1String("mnuSprache")) {
    for (QAction* a : FLanguageGroup->actions())
      a->setVisible(Localizer().IsLanguageAvailable(a->data().toInt()));
    CheckLanguageItem();
    return;
  }
  auto* item = qobject_cast<QAction*>(Sender);
  // Ignores any other sender, including null.
  if (!item || !FLanguageGroup->actions().contains(item))
    return;
  const int tag = item->data().toInt();
  Localizer().SetLanguage(tag);
  // The index is read back after SetLanguage; if the Localizer did not switch to the tag, the
  // change counts as refused.
  if (Localizer().LanguageIndex() != tag) {
    // Refused: the check mark stays where it was.
    item->setChecked(false);
    CheckLanguageItem();
    return;
  }
  item->setChecked(true);
  // Only an accepted language is stored, as an integer under the key Sprache.
  GetRegIniFile().WriteInteger(QString(), QStringLiteral("Sprache"), tag);
}

// Runs after each language change and reapplies what the base localization does not cover.
void TMaster::AfterLocalize()
{
  // FormCreate asks whether the start language reached the window.
  FLocalized = true;
  // The steps below run after the base localization, so the fixed language names set at the end
  // take precedence over whatever captions it gave those items.
  TLocalizerFormBase::AfterLocalize();
  CheckLanguageItem();
  SplitHints();
  // The number fields' messages in the new language.
  LocalizeValidationMessages();
  // The colour buttons' rows, the style buttons' letters and the font
  // sample of the new language.
  TColorPopupCaptions captions;
  captions.NoColor = GetLangText(QStringLiteral("cCaptionNoColor"));
  captions.MoreColor = GetLangText(QStringLiteral("cCaptionMoreColor"));
  captions.Gradient = GetLangText(QStringLiteral("cCaptionGradient"));
  captions.Texture = GetLangText(QStringLiteral("cCaptionStruktur"));
  SetColorPopupCaptions(captions);
  SpeedButton(QStringLiteral("cmdFett"))->SetGlyph(Localizer().GetBoldGlyph());
  SpeedButton(QStringLiteral("cmdKursiv"))->SetGlyph(Localizer().GetItalicGlyph());
  SpeedButton(QStringLiteral("cmdUnderline"))->SetGlyph(Localizer().GetUnderlineGlyph());
  const int language = Localizer().LanguageIndex();
  // Index 0 gets one sample sentence; every other index gets the neutral letters-and-digits
  // sample.
  cbFontName->PreviewText =
    language == 0 ? QStringLiteral("Franz jagt im komplett ...") : QStringLiteral("AaBbYyZz 123");
  // Without the edition's AECOCItem flag the item is left untouched; with it, the item is shown
  // only for language index 4.
  if (Edition().AECOCItem)
    Action(QStringLiteral("mnuAECOC"))->setVisible(language == 4);
  // For these language indices the language items get the fixed names below in place of their
  // translated captions; for any other index the translated captions stay.
  static const int OwnNameLanguages[] = {0, 1, 2, 4, 5, 7, 9};
  if (std::find(std::begin(OwnNameLanguages), std::end(OwnNameLanguages), language) !=
      std::end(OwnNameLanguages)) {
    static const struct
    {
      const char* Item;
      const char* Name;
    } own[] = {
      {"mnuSpracheDeutsch", "Deutsch"},        {"mnuSpracheEnglisch", "English"},
      {"mnuSpracheFranzoesisch", "Français"},  {"mnuSpracheSpanisch", "Español"},
      {"mnuSprachePortugisisch", "Português"}, {"mnuSprachePolnisch", "Polski"},
      {"mnuSpracheUngarisch", "Magyar"},       {"mnuSpracheHollaendisch", "Nederlands"},
      {"mnuSpracheFinnisch", "Suomi"},         {"mnuSpracheKroatisch", "Croatian"},
      {"mnuSpracheSerbisch", "Serbian"},       {"mnuSpracheRumaenisch", "Romanian"},
    };
    // The table has twelve entries; Italienisch, Tschechisch, Griechisch and Russisch are not in
    // it and keep their translated captions even here.
    for (const auto& o : own)
      Action(QString::fromLatin1(o.Item))->setText(QString::fromUtf8(o.Name));
  }
}
