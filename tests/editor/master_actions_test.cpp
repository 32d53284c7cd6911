// Every menu item and toolbar command of the main window against the
// program's menu tables: name, German caption, shortcut and whether it is
// shown right after the start (no document open yet).
#include "EditorEnv.h"

#include <gtest/gtest.h>

#include "core/MemIniFile.h"

#include <QAction>
#include <QFile>
#include <QKeySequence>
#include <QMenu>

namespace editor_master_actions_test_cases {

namespace {

// Only Shown means visible right after the start. Open and Hidden both mean invisible then; Open
// marks what appears once a document is open, and the second test checks that for some of them.
enum TStart { Shown, Open, Hidden };

struct TRow
{
  const char* Name;
  const char* Caption;
  const char* Shortcut;
  TStart Start;
};

// For names starting with "cmd" the caption is compared with the tooltip, for all others with the
// text. An empty shortcut string gives an empty QKeySequence, so it demands that no shortcut is
// set.
const TRow Items[] = {
  // File
  {"mnuNeu", "&Neu...", "Ctrl+N", Shown},
  {"mnuOeffnen", "&Öffnen...", "Ctrl+O", Shown},
  {"mnuSpeichern", "&Speichern", "Ctrl+S", Open},
  {"mnuSpeichernUnter", "Speichern &unter...", "", Open},
  {"mnuSpeichernVorlage", "Speichern als &Vorlage ...", "", Hidden},
  {"mnuSchliessen", "Sch&ließen", "Ctrl+F4", Open},
  {"mnuVorlagenVerwalten", "V&orlagen verwalten ...", "", Hidden},
  {"mnuExport", "E&xport...", "", Hidden},
  {"mnuDrucken", "&Drucken...", "Ctrl+P", Open},
  {"mnuDruckereinrichtung", "Drucker&einrichtung...", "", Open},
  {"mnuDruckposition", "Druck&position...", "", Open},
  {"mnuBeenden", "&Beenden", "Alt+F4", Shown},
  {"mnuLD1", "&1", "", Hidden},
  {"mnuLD2", "&2", "", Hidden},
  {"mnuLD3", "&3", "", Hidden},
  {"mnuLD4", "&4", "", Hidden},
  // Edit
  {"mnuRueckgaengig", "Rückgängig", "Ctrl+Z", Shown},
  {"mnuAusschneiden", "&Ausschneiden", "Ctrl+X", Shown},
  {"mnuKopieren", "&Kopieren", "Ctrl+C", Shown},
  {"mnuEinfuegen", "&Einfügen", "Ctrl+V", Shown},
  {"mnuLoeschen", "&Löschen", "Del", Shown},
  {"mnuAusrichten", "Elemente ausrichten...", "Shift+Ctrl+A", Shown},
  {"mnuAllesAuswaehlen", "A&lles auswählen", "Ctrl+A", Shown},
  {"mnuNeuZeichnen", "Neu zeichnen", "Ctrl+W", Shown},
  {"mnuEinsNachVorne", "Eins nach v&orne", "Ctrl+PgUp", Shown},
  {"mnuNachVorne", "Nach &vorne setzen", "Shift+PgUp", Shown},
  {"mnuEinsNachHinten", "Eins nach h&inten", "Ctrl+PgDown", Shown},
  {"mnuNachHinten", "Nach &hinten setzen", "Shift+PgDown", Shown},
  {"mnuEtikettUmbenennen", "Etikett &umbenennen...", "Ctrl+E", Shown},
  {"mnuGruppieren", "Gruppieren", "Ctrl+G", Shown},
  {"mnuUnGroup", "Gruppierung auflösen", "Ctrl+U", Shown},
  {"mnuBildEinfuegen", "Bild einfügen", "", Shown},
  // View
  {"mnuAnsichtOriginal", "Originalgröße", "", Shown},
  {"mnuAnsichtEtikettenbreite", "Vorlagenbreite", "", Shown},
  {"mnuAnsichtEtikettenHoehe", "Vorlagenhöhe", "", Shown},
  {"mnuAnsichtGanz", "Ganze Vorlage", "Shift+F4", Shown},
  {"mnuAnsichtZoomAlleObjekte", "Auf alle Objekte zoomen", "F4", Shown},
  {"mnuAnsichtZoomAuswahl", "Auf Auswahl zoomen", "Shift+F2", Shown},
  {"mnuAnsicht050", "50%", "", Shown},
  {"mnuAnsicht075", "75%", "", Shown},
  {"mnuAnsicht100", "100%", "", Shown},
  {"mnuAnsicht150", "150%", "", Shown},
  {"mnuAnsicht200", "200%", "", Shown},
  {"mnuAnsicht400", "400%", "", Shown},
  {"mnuVerwendungshinweis", "Verwendungshinweis", "", Hidden},
  {"mnuAnsichtDruckrand", "Druckerränder", "", Shown},
  {"mnuAnsichtGitter", "Gitter", "", Shown},
  {"mnuClipRing", "Etiketten abgrenzen", "", Hidden},
  {"mnuBogenRueckseite", "Bogenrueckseite anzeigen", "", Hidden},
  {"mnuBogenGedreht", "Bogen gedreht anzeigen", "", Hidden},
  {"mnuOffscreenBMP", "Im Hintergrund zeichnen", "", Shown},
  // Format
  {"mnuFormatGroesse", "Größe und Position...", "", Shown},
  {"mnuFormatStiftfarbe", "Stiftfarbe...", "", Shown},
  {"mnuFormatStiftdicke", "Stiftdicke...", "", Shown},
  {"mnuFormatPinsel", "Füllung...", "", Shown},
  {"mnuFormatText", "Text...", "Ctrl+T", Shown},
  {"mnuFormatFont", "Font...", "Ctrl+F", Shown},
  {"mnuFormatAusrichtung", "Ausrichtung...", "", Shown},
  {"mnuFormatFeld", "Feld...", "", Hidden},
  {"mnuFormatEigenschaften", "Eigenschaften...", "Alt+Return", Shown},
  {"mnuEtikettentyp", "Etikettentyp...", "Ctrl+Q", Hidden},
  {"mnuGitter", "Gitter...", "", Hidden},
  // Fields (the menu itself is hidden)
  {"mnuFelderBearbeiten", "&Bearbeiten", "Ctrl+B", Shown},
  {"mnuFeldlisteAnzeigen", "Feldliste anzeigen", "", Shown},
  {"mnuFeldnamenAnzeigen", "Feldnamen anzeigen", "", Shown},
  // Database
  {"mnuDatenbankOeffnen", "Datenbank öffnen...", "", Shown},
  {"mnuDatenbankSchliessen", "Datenbank schliessen", "", Shown},
  {"mnuDatenFiltern", "Daten filtern...", "", Shown},
  // Window
  {"mnuUebereinander", "&Übereinander", "", Shown},
  {"mnuNebeneinander", "&Nebeneinander", "", Shown},
  {"mnuUeberlappend", "&Überlappend", "", Shown},
  {"mnuSymboleanordnen", "&Symbole anordnen", "", Shown},
  // Help
  {"mnuAnleitung", "&Anleitung", "", Shown},
  {"mnuAnleitungFlash", "&Anleitung (Flash)", "", Hidden},
  {"mnuHandbuchDodaraduZevuSoftware", "Handbuch DodaraduZevu Software", "", Hidden},
  {"mnuMensorHandbuch", "Handbuch Mensor Designer plus", "", Hidden},
  {"mnuHilfeWizzard", "Hilfe-Wizzard", "", Hidden},
  {"mnuZurmaNuetzlicheTipps", "Nützliche Tipps", "", Hidden},
  {"mnuZurmaKeineTippsAnzeigen", "Keine Tipps mehr anzeigen", "", Hidden},
  {"mnuZurmaGesamtsortimentEtiketten", "Zurma Gesamtsortiment Etiketten", "", Hidden},
  {"mnuTorvikProduktuebersicht", "Torvik Produktübersicht", "", Hidden},
  {"mnuZurmaEtiketten", "Zurma Etiketten Katalog", "", Hidden},
  {"mnuZurmaProspekthalter", "Zurma Prospekthalter Katalog", "", Hidden},
  {"mnuZurmaWeihnachtsartikel", "Zurma Weihnachtsartikel", "", Hidden},
  {"mnuZurmaHaftmarker", "Zurma Haftmarker", "", Hidden},
  {"mnuAECOC", "AECOC...", "", Hidden}, // German: not Spanish
  {"mnuUeberZurma", "Über Zurma", "", Shown},
  {"mnuUeber", "&Über", "", Shown},
  // Toolbar: the tooltip is the hint's first part
  {"cmdNeu", "Neu", "", Shown},
  {"cmdOeffnen", "Öffnen", "", Shown},
  {"cmdSpeichern", "Speichern", "", Shown},
  {"cmdDrucken", "Drucken", "", Shown},
  {"cmdAusschneiden", "Ausschneiden", "", Shown},
  {"cmdKopieren", "Kopieren", "", Shown},
  {"cmdEinfuegen", "Einfügen", "", Shown},
  {"cmdZoomIn", "Ansicht vergrößern", "", Shown},
  {"cmdZoomOut", "Ansicht verkleinern", "", Shown},
  {"cmdZurueck", "Rückgängig", "", Shown},
  {"cmdEinsNachHinten", "Eins nach hinten", "", Shown},
  {"cmdGanzNachHinten", "Ganz nach hinten", "", Shown},
  {"cmdGanzNachVorn", "Ganz nach vorn", "", Shown},
  {"cmdEinsNachVorn", "Eins nach vorn", "", Shown},
  {"cmdDruckerrand", "Druckerränder anzeigen", "", Shown},
  {"cmdGitter", "Gitter anzeigen", "", Shown},
  {"cmdFeldliste", "Feldliste", "", Hidden},
  {"cmdClipRing", "Etiketten abgrenzen", "", Hidden},
};

// The status-bar part of the two-part hints.
const struct
{
  // Only these hints are checked for their status-bar part.
  const char* Name;
  const char* Status;
} StatusTexts[] = {
  {"cmdNeu", "Datei neu"},
  {"cmdSpeichern", "Datei speichern"},
  {"cmdAusschneiden", "Ausschneiden in Zwischenablage"},
  {"cmdEinsNachHinten", "Selektion eine Schicht nach hinten setzen"},
  {"cmdGanzNachHinten", "Auswahl ganz nach hinten setzen"},
  {"cmdDruckerrand", "Nichtdruckbare Bereiche des Druckers anzeigen"},
};

// Start applies to each menu's entry in the menu bar, the menu's own action.
const struct
{
  const char* Name;
  const char* Caption;
  TStart Start;
} Menus[] = {
  {"mnuDatei", "&Datei", Shown},    {"mnuBearbeiten", "&Bearbeiten", Open},
  {"mnuAnsicht", "&Ansicht", Open}, {"mnuFormat", "&Format", Open},
  {"mnuFelder", "Fe&lder", Hidden}, {"mnuDatenbank", "Datenbank", Open},
  {"mnuSprache", "Sprache", Shown}, {"mnuFenster", "&Fenster", Open},
  {"mnuHilfe", "&Hilfe", Shown},    {"mnuAnsichtZoom", "Zoom", Shown},
};

} // namespace

// Captions are UTF-8 because several contain umlauts. Shortcuts are built from portable text such
// as "Ctrl+PgUp" and compared as key sequences, not as strings.
TEST(MasterActions, EveryCommandHasItsNameCaptionShortcutAndStartVisibility)
{
  TEditorEnv env;
  auto m = env.MakeMaster();
  for (const TRow& r : Items) {
    SCOPED_TRACE(r.Name);
    QAction* a = m->Action(QString::fromLatin1(r.Name));
    ASSERT_NE(a, nullptr);
    // Toolbar commands are told apart only by the "cmd" prefix of their name.
    const bool toolbar = QByteArray(r.Name).startsWith("cmd");
    EXPECT_EQ(toolbar ? a->toolTip() : a->text(), QString::fromUtf8(r.Caption));
    EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(r.Shortcut)));
    EXPECT_EQ(a->isVisible(), r.Start == Shown);
  }
  for (const auto& s : StatusTexts)
    EXPECT_EQ(m->Action(QString::fromLatin1(s.Name))->statusTip(), QString::fromUtf8(s.Status)) << s.Name;
  for (const auto& mn : Menus) {
    SCOPED_TRACE(mn.Name);
    QMenu* menu = m->Menu(QString::fromLatin1(mn.Name));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), QString::fromUtf8(mn.Caption));
    // The menu action's visibility decides whether the menu appears in the menu bar at all.
    EXPECT_EQ(menu->menuAction()->isVisible(), mn.Start == Shown);
  }
  // The sixteen languages, tagged by their index. In German twelve of them
  // are named in their own words; Italian, Czech, Greek and Russian keep
  // the German name.
  const char* languages[] = {"Deutsch", "English",  "Français",    "Italienisch", "Español", "Português",
                             "Polski",  "Magyar",   "Tschechisch", "Nederlands",  "Suomi",   "Croatian",
                             "Serbian", "Romanian", "Griechisch",  "Russisch"};
  const QList<QAction*> items = m->Menu(QStringLiteral("mnuSprache"))->actions();
  // Exactly sixteen items, one per language index; each item's data must equal its position.
  ASSERT_EQ(items.size(), 16);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(items[i]->text(), QString::fromUtf8(languages[i]));
    EXPECT_EQ(items[i]->data().toInt(), i);
    // The language spoken is marked from the start on.
    EXPECT_EQ(items[i]->isChecked(), i == Localizer().LanguageIndex());
  }
}

// With a document open the "open" menus and items show; the Database menu
// only in the label edition.
TEST(MasterActions, OpenMenusFollowTheDocumentWindows)
{
  // Each edition gets a new environment, so one edition's state cannot carry into the next.
  for (TEdition e : {TEdition::Label, TEdition::BusinessCard, TEdition::CDLabel}) {
    TEditorEnv env;
    auto m = env.MakeMaster(e);
    m->NewChild();
    // Posted events are delivered first, because the menus are shown or hidden after the new
    // document window is in place.
    QCoreApplication::sendPostedEvents();
    for (const char* n : {"mnuBearbeiten", "mnuAnsicht", "mnuFormat", "mnuFenster"})
      EXPECT_TRUE(m->Menu(QString::fromLatin1(n))->menuAction()->isVisible()) << n;
    // The Database menu is shown only in the label edition, while the Fields menu stays hidden in
    // all three.
    EXPECT_EQ(m->Menu(QStringLiteral("mnuDatenbank"))->menuAction()->isVisible(), e == TEdition::Label);
    EXPECT_FALSE(m->Menu(QStringLiteral("mnuFelder"))->menuAction()->isVisible());
    for (const char* n : {"mnuSpeichern", "mnuSpeichernUnter", "mnuSchliessen", "mnuDrucken"})
      EXPECT_TRUE(m->Action(QString::fromLatin1(n))->isVisible()) << n;
    EXPECT_TRUE(m->Action(QStringLiteral("cmdSpeichern"))->isEnabled());
    EXPECT_TRUE(m->Action(QStringLiteral("mnuDrucken"))->isEnabled());
    EXPECT_TRUE(m->Action(QStringLiteral("mnuDruckposition"))->isEnabled());
    EXPECT_TRUE(m->Action(QStringLiteral("mnuDruckereinrichtung"))->isEnabled());

    // Closing the only document must return the menus and commands to their start state.
    m->ActiveChild()->mnuSchliessenClick();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(m->Menu(QStringLiteral("mnuBearbeiten"))->menuAction()->isVisible());
    EXPECT_FALSE(m->Action(QStringLiteral("mnuSpeichern"))->isVisible());
    EXPECT_FALSE(m->Action(QStringLiteral("cmdSpeichern"))->isEnabled());
  }
}

// Every English text of the main window names one of its components.
TEST(MasterActions, EnglishTextsNameExistingComponents)
{
  TEditorEnv env;
  auto m = env.MakeMaster();
  TMyMemIniFile english;
  QFile f(":/lang/101.ini");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  english.LoadFromStream(f);
  QStringList keys;
  english.ReadSection("TMaster", keys);
  // The lower bound fails the test if the TMaster section is missing or nearly empty.
  EXPECT_GT(keys.size(), 130);
  for (const QString& key : keys) {
    // The component name is the key's part before the first dot, so "mnuNeu.Caption" must name an
    // object "mnuNeu" somewhere below the main window.
    const QString name = key.section('.', 0, 0);
    QObject* o = m->findChild<QObject*>(name);
    EXPECT_NE(o, nullptr) << key.toStdString();
  }
  // And every named command has its English caption or hint.
  for (QAction* a : m->CommandActions()) {
    const QString n = a->objectName();
    // Recent-file items, two named separators and the percentage zooms are exempt. "mnuAnsicht0"
    // catches 050 and 075, "mnuAnsicht1" catches 100 and 150, and the named zoom items are not
    // caught, since a letter follows "mnuAnsicht".
    if (n.startsWith("mnuLD") || n == "mnuSepLD" || n == "mnuExportTrenn" || n.startsWith("mnuAnsicht0") ||
        n.startsWith("mnuAnsicht1") || n.startsWith("mnuAnsicht2") || n.startsWith("mnuAnsicht4"))
      continue;
    // Either a Caption or a Hint key is enough for a command.
    EXPECT_TRUE(keys.contains(n + ".Caption") || keys.contains(n + ".Hint")) << n.toStdString();
  }
}
} // namespace editor_master_actions_test_cases
