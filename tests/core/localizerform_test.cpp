/*
 * Checks that forms are translated by component name. TDlgSample builds a dialog the way the
 * program's forms are built, with German design texts and named components, then calls Loaded. A
 * language switch rewrites captions, hints, item lists, tab texts, memo lines and dynamic
 * properties from the form's own section of the language file, and switching back brings back the
 * designed texts. TMaster shows that a main window can mix in TLocalizerFormBase and keep its
 * section apart from a nested dialog. In dump mode, creating forms collects their texts and
 * FreeLocalizer writes them to a text file that a later run updates.
 */
#include "LocalizerEnv.h"

#include "core/MemIniFile.h"
#include "core/RegIniFile.h"
#include "core/ui/LocalizerForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Sets the component name that the file's keys use, as in "lblName.Caption", and adds the widget
// to the parent's layout if the parent has one. It returns the widget, so creating and storing it
// fit in one expression.
template <class W>
W* Named(QWidget* Parent, const char* Name, W* Widget)
{
  Widget->setObjectName(QString::fromLatin1(Name));
  if (Parent && Parent->layout())
    Parent->layout()->addWidget(Widget);
  return Widget;
}

// A dialog as the program's forms are built: component names, German texts.
class TDlgSample : public TLocalizerForm
{
  Q_OBJECT
public:
  explicit TDlgSample(QWidget* Parent = nullptr) : TLocalizerForm(Parent)
  {
    setObjectName("DlgSample");
    setWindowTitle("Beispiel");
    // The layout has to exist before the Named calls, because Named only adds widgets when a
    // layout is present.
    new QVBoxLayout(this);
    lblName = Named(this, "lblName", new QLabel("Name:", this));
    edName = Named(this, "edName", new QLineEdit("Muster", this));
    edName->setToolTip("Name des Etiketts");
    cmdOK = Named(this, "cmdOK", new QPushButton("Übernehmen", this));
    cmdOK->setToolTip("Werte übernehmen");
    cbArt = Named(this, "cbArt", new QComboBox(this));
    cbArt->addItems({"Adresse", "Versand", "CD"});
    cbForm = Named(this, "cbForm", new QComboBox(this));
    cbForm->addItems({"rund", "eckig", "oval"});
    cbSize = Named(this, "cbSize", new QComboBox(this));
    cbSize->addItems({"8", "10", "12"});
    grpOptionen = Named(this, "grpOptionen", new QGroupBox("Optionen", this));
    // The check box sits inside the group box and is named by hand, so the localizer has to reach
    // it as a nested child.
    chkVorschau = new QCheckBox("Vorschau zeigen", grpOptionen);
    chkVorschau->setObjectName("chkVorschau");
    pcSeiten = Named(this, "pcSeiten", new QTabWidget(this));
    // Tab pages are created without a parent; addTab reparents them into the tab widget.
    tsAllgemein = new QWidget;
    tsAllgemein->setObjectName("tsAllgemein");
    pcSeiten->addTab(tsAllgemein, "Allgemein");
    auto* erweitert = new QWidget;
    erweitert->setObjectName("tsErweitert");
    pcSeiten->addTab(erweitert, "Erweitert");
    tcAnsicht = Named(this, "tcAnsicht", new QTabBar(this));
    tcAnsicht->addTab("Vorne");
    tcAnsicht->addTab("Hinten");
    mmHinweis = Named(this, "mmHinweis", new QPlainTextEdit("Zeile 1\nZeile 2", this));
    lbListe = Named(this, "lbListe", new QListWidget(this));
    lbListe->addItems({"Eins", "Zwei"});
    actDrucken = new QAction("Drucken...", this);
    actDrucken->setObjectName("actDrucken");
    actDrucken->setStatusTip("Etiketten drucken");
    mnuDatei = new QMenu("Datei", this);
    mnuDatei->setObjectName("mnuDatei");
    layout()->addWidget(new QLabel("Ohne Namen", this)); // no component name
    // A text of only spaces is not written to the dump; lblZahl is left out there only through the
    // exclusion added in the dump test.
    Named(this, "lblLeer", new QLabel("   ", this));
    Named(this, "lblZahl", new QLabel("0,25", this));
    // A plain QObject with a dynamic "Title" property: the key "dlgOeffnen.Title" reaches a child
    // that is not a widget.
    dlgOeffnen = new QObject(this); // a non-visual component
    dlgOeffnen->setObjectName("dlgOeffnen");
    dlgOeffnen->setProperty("Title", QString("Datei wählen"));
    // Loaded comes last in the constructor, once every component exists. It runs the first
    // localization pass and one of the AfterLocalize calls.
    Loaded();
  }

  // Adds form texts that are not properties of a component; MSG_HALLO is found under the form's
  // section both in the language file and in the dump. Before counts the calls.
  void BeforeLocalize() override
  {
    ++Before;
    AddDefaultText("MSG_HALLO", "Hallo");
  }
  // Reads the form text for the current language after each pass; Hello keeps the result and After
  // counts the calls.
  void AfterLocalize() override
  {
    ++After;
    Hello = GetFormText("MSG_HALLO");
  }

  QLabel* lblName;
  QLineEdit* edName;
  QPushButton* cmdOK;
  QComboBox *cbArt, *cbForm, *cbSize;
  QGroupBox* grpOptionen;
  QCheckBox* chkVorschau;
  QTabWidget* pcSeiten;
  QWidget* tsAllgemein;
  QTabBar* tcAnsicht;
  QPlainTextEdit* mmHinweis;
  QListWidget* lbListe;
  QAction* actDrucken;
  QMenu* mnuDatei;
  QObject* dlgOeffnen;
  int Before = 0, After = 0;
  QString Hello;
};

// A main window with the font lists the dump leaves out.
class TMaster : public QMainWindow, public TLocalizerFormBase
{
  Q_OBJECT
public:
  // The mixin is given the window itself as the object whose children it handles. FileMenu sets
  // the menu caption, so the dump test can change it between runs.
  explicit TMaster(const QString& FileMenu) : TLocalizerFormBase(this)
  {
    setObjectName("Master");
    setWindowTitle("QUIRA Label SE");
    // The font size list and the separator N1 are dropped from the dump by its global exclusions.
    auto* sizes = new QComboBox(this);
    sizes->setObjectName("cbFontSize");
    sizes->addItems({"8", "9", "10"});
    auto* file = new QMenu(FileMenu, this);
    file->setObjectName("mnuDatei");
    auto* sep = new QAction("-", this);
    sep->setObjectName("N1");
    Loaded();
  }
};

// Language 0 sets only a few texts, so everything else must come back from the design values when
// switching back.
const char* const German = "[TDlgSample]\n"
                           "DlgSample.Caption=Beispiel\n"
                           "cmdOK.Caption=Übernehmen\n"
                           "cbArt.Items0=Adresse\n"
                           "cbArt.Items1=Versand\n"
                           "cbArt.Items2=CD\n"
                           "cbForm.Items0=rund\n"
                           "cbForm.Items1=eckig\n"
                           "cbForm.Items2=oval\n";

// Language 1 has fewer, more and gapped item indexes: cbForm has Items3, lacks Items4, so Items5
// is never read. It also has a Lines1 without Lines0, a key under another form's section, and
// [Default] texts that Qt uses for shortcut names, dialog buttons and message captions.
const char* const English = "[TDlgSample]\n"
                            "DlgSample.Caption=Sample\n"
                            "lblName.Caption=Name:\n"
                            "edName.Hint=Label name\n"
                            "edName.Text=Sample\n"
                            "cmdOK.Caption=Apply\n"
                            "cmdOK.Hint=Take the values\n"
                            "cbArt.Items0=Address\n"
                            "cbArt.Items1=Shipping\n"
                            "cbForm.Items0=round\n"
                            "cbForm.Items1=square\n"
                            "cbForm.Items2=oval\n"
                            "cbForm.Items3=free form\n"
                            "cbForm.Items5=never read\n"
                            "grpOptionen.Caption=Options\n"
                            "chkVorschau.Caption=Show preview\n"
                            "tsAllgemein.Caption=General\n"
                            "tcAnsicht.Tabs0=Front\n"
                            "mmHinweis.Lines1=Line 2#13##10#continued\n"
                            "lbListe.Items0=One\n"
                            "lbListe.Items1=Two\n"
                            "lbListe.Items2=Three\n"
                            "actDrucken.Caption=Print...\n"
                            "actDrucken.Hint=Print labels\n"
                            "mnuDatei.Caption=File\n"
                            "dlgOeffnen.Title=Choose file\n"
                            "MSG_HALLO=Hello\n"
                            "[TDlgOther]\n"
                            "cmdOK.Caption=Wrong section\n"
                            "[Default]\n"
                            "IDS_mbYes=Yes\n"
                            "IDS_mbNo=No\n"
                            "IDS_mtError=Error\n"
                            "XSmkcCtrl=Ctrl+\n"
                            "XSmkcDel=Del\n";

QStringList ComboItems(QComboBox* C)
{
  QStringList out;
  for (int i = 0; i < C->count(); ++i)
    out.append(C->itemText(i));
  return out;
}

// Builds a standard Yes/No box and returns the Yes label without its '&' mnemonic, showing which
// translation Qt applies to standard buttons.
QString YesButtonText()
{
  QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::No);
  return box.button(QDialogButtonBox::Yes)->text().remove('&');
}

TEST(LocalizerForm, TranslatedSwitchedAndBack)
{
  TLocalizerEnv env;
  env.WriteLanguage(0, German);
  env.WriteLanguage(1, English);
  // The language is set before the dialog exists, so building the dialog translates it at once.
  Localizer().SetLanguage(0);

  TDlgSample dlg;
  EXPECT_EQ(dlg.Before, 1);
  EXPECT_EQ(dlg.After, 2); // once from the translation, once from Loaded
  EXPECT_EQ(dlg.Hello, "Hallo");
  EXPECT_EQ(dlg.windowTitle(), "Beispiel");
  // Qt's own texts follow the language as well: Ctrl+Del reads "Strg+Entf" under German.
  EXPECT_EQ(QKeySequence(Qt::CTRL | Qt::Key_Delete).toString(QKeySequence::NativeText), "Strg+Entf");
  EXPECT_EQ(YesButtonText(), "Ja");
  EXPECT_EQ(QCoreApplication::translate("MsgDlg", "Error"), "Fehler");
  EXPECT_EQ(QCoreApplication::translate("MsgDlg", "Confirmation"), "Frage");
  // A key with no entry passes through translate unchanged.
  EXPECT_EQ(QCoreApplication::translate("MsgDlg", "Unknown"), "Unknown");

  Localizer().SetLanguage(1);
  EXPECT_EQ(dlg.After, 3);
  EXPECT_EQ(dlg.Hello, "Hello");
  EXPECT_EQ(dlg.windowTitle(), "Sample");
  EXPECT_EQ(dlg.edName->toolTip(), "Label name");
  // One Hint key sets both the tooltip and the status tip.
  EXPECT_EQ(dlg.edName->statusTip(), "Label name");
  EXPECT_EQ(dlg.edName->text(), "Sample");
  EXPECT_EQ(dlg.cmdOK->text(), "Apply");
  EXPECT_EQ(dlg.cmdOK->toolTip(), "Take the values");
  // Two stored items for three designed ones: the third stays.
  EXPECT_EQ(ComboItems(dlg.cbArt), (QStringList{"Address", "Shipping", "CD"}));
  // Four stored items for three: one appended; reading stops at the gap.
  EXPECT_EQ(ComboItems(dlg.cbForm), (QStringList{"round", "square", "oval", "free form"}));
  // cbSize has no keys in the file and keeps its items as designed.
  EXPECT_EQ(ComboItems(dlg.cbSize), (QStringList{"8", "10", "12"}));
  EXPECT_EQ(dlg.grpOptionen->title(), "Options");
  EXPECT_EQ(dlg.chkVorschau->text(), "Show preview");
  EXPECT_EQ(dlg.pcSeiten->tabText(0), "General");
  // The second page has no key, so it keeps its German design text.
  EXPECT_EQ(dlg.pcSeiten->tabText(1), "Erweitert");
  EXPECT_EQ(dlg.tcAnsicht->tabText(0), "Front");
  EXPECT_EQ(dlg.tcAnsicht->tabText(1), "Hinten");
  // Lines0 is missing, so nothing is read past it.
  EXPECT_EQ(dlg.mmHinweis->toPlainText(), "Zeile 1\nZeile 2");
  // Items2 has no designed item to replace, so the list grows to three entries.
  ASSERT_EQ(dlg.lbListe->count(), 3);
  EXPECT_EQ(dlg.lbListe->item(2)->text(), "Three");
  EXPECT_EQ(dlg.actDrucken->text(), "Print...");
  EXPECT_EQ(dlg.actDrucken->toolTip(), "Print labels");
  EXPECT_EQ(dlg.mnuDatei->title(), "File");
  EXPECT_EQ(dlg.dlgOeffnen->property("Title").toString(), "Choose file");
  EXPECT_EQ(QKeySequence(Qt::CTRL | Qt::Key_Delete).toString(QKeySequence::NativeText), "Ctrl+Del");
  EXPECT_EQ(YesButtonText(), "Yes");
  EXPECT_EQ(QCoreApplication::translate("MsgDlg", "Error"), "Error");
  // Not in the English texts: the German default.
  EXPECT_EQ(QCoreApplication::translate("MsgDlg", "Confirmation"), "Frage");

  Localizer().SetLanguage(0);
  EXPECT_EQ(dlg.After, 4);
  EXPECT_EQ(dlg.Hello, "Hallo");
  EXPECT_EQ(dlg.windowTitle(), "Beispiel");
  EXPECT_EQ(dlg.cmdOK->text(), "Übernehmen");
  EXPECT_EQ(ComboItems(dlg.cbArt), (QStringList{"Adresse", "Versand", "CD"}));
  // No item is ever removed: the appended one stays.
  EXPECT_EQ(ComboItems(dlg.cbForm), (QStringList{"rund", "eckig", "oval", "free form"}));
  // Texts the German file lacks come back as designed, lists and hints too.
  EXPECT_EQ(dlg.grpOptionen->title(), "Optionen");
  EXPECT_EQ(dlg.lblName->text(), "Name:");
  EXPECT_EQ(dlg.edName->text(), "Muster");
  EXPECT_EQ(dlg.edName->toolTip(), "Name des Etiketts");
  EXPECT_EQ(dlg.cmdOK->toolTip(), "Werte übernehmen");
  EXPECT_EQ(dlg.pcSeiten->tabText(0), "Allgemein");
  EXPECT_EQ(dlg.tcAnsicht->tabText(0), "Vorne");
  EXPECT_EQ(dlg.lbListe->item(0)->text(), "Eins");
  // The item the English file added has no design text, so switching back leaves "Three".
  EXPECT_EQ(dlg.lbListe->item(2)->text(), "Three");
  EXPECT_EQ(dlg.actDrucken->text(), "Drucken...");
  EXPECT_EQ(dlg.actDrucken->statusTip(), "Etiketten drucken");
  EXPECT_EQ(dlg.mnuDatei->title(), "Datei");
  EXPECT_EQ(dlg.dlgOeffnen->property("Title").toString(), "Datei wählen");
  // A text that no language sets is the program's: it stays as the program
  // set it through every switch.
  auto* zahl = dlg.findChild<QLabel*>("lblZahl");
  // After the program changes lblZahl, neither switch below touches it, because no language file
  // ever set its caption.
  zahl->setText("0,50");
  Localizer().SetLanguage(1);
  Localizer().SetLanguage(0);
  EXPECT_EQ(zahl->text(), "0,50");
  EXPECT_EQ(QKeySequence(Qt::CTRL | Qt::Key_Delete).toString(QKeySequence::NativeText), "Strg+Entf");
}

// Each form reads only its own class section. The master's mnuDatei gets "File" from [TMaster],
// while the nested dialog's menu of the same name keeps "Datei".
TEST(LocalizerForm, MultiLineTextsAndNestedWindows)
{
  TLocalizerEnv env;
  env.WriteLanguage(
    1, "[TDlgSample]\nmmHinweis.Lines0=Line 1\nmmHinweis.Lines1=Line 2\nmmHinweis.Lines2=Line 3\n"
       "lblName.Caption=Your#13##10#name\n"
       "[TMaster]\nmnuDatei.Caption=File\nMaster.Caption=Label program\n");
  TMaster master("Datei");
  auto* dlg = new TDlgSample(&master); // a window inside the main window keeps its own section
  Localizer().SetLanguage(1);
  EXPECT_EQ(dlg->mmHinweis->toPlainText(), "Line 1\nLine 2\nLine 3");
  // #13##10# in a caption decodes to CR LF.
  EXPECT_EQ(dlg->lblName->text(), "Your\r\nname");
  EXPECT_EQ(master.windowTitle(), "Label program");
  EXPECT_EQ(master.findChild<QMenu*>("mnuDatei")->title(), "File");
  EXPECT_EQ(dlg->mnuDatei->title(), "Datei");
}

// Keys of a section of an ini file.
QStringList Keys(const TMyMemIniFile& Ini, const QString& Section)
{
  QStringList keys;
  // ReadSection fills the list in file order; the check that DlgSample.Caption comes first relies
  // on that.
  Ini.ReadSection(Section, keys);
  return keys;
}

TEST(LocalizerForm, DumpCollectsTextsAndAccumulates)
{
  // A temporary folder stands in as the program folder, so the dump file lands there and is
  // removed afterwards.
  QTemporaryDir programDir;
  const QString dumpFile = programDir.path() + "/QUIRALabelSE.txt";
  {
    TLocalizerEnv env(true);
    SetProgramFolder(programDir.path());
    SetProgramFileName("QUIRALabelSE");
    // Exclusions are added before any form is built, so the excluded properties never reach the
    // dump.
    Localizer().AddExclusion("TDlgSample", "cbSize", "Items");
    Localizer().AddExclusion("TDlgSample", "lblZahl", "Caption");
    {
      TDlgSample dlg;
      EXPECT_EQ(dlg.After, 1); // only from Loaded in this mode
      TMaster master("Datei");
    }
    // Freeing the localizer writes the dump file and shows the message naming it.
    FreeLocalizer();
    EXPECT_EQ(env.Fakes.Messages->Texts(), QStringList{"Die Texte wurden in " + dumpFile + " geschrieben."});
  }
  TMyMemIniFile dump;
  dump.LoadFromFile(dumpFile);
  // The window first, then its components (Qt keeps a raised tab page last
  // among its siblings, so compare without order).
  QStringList sampleKeys = Keys(dump, "TDlgSample");
  // ASSERT stops the test before first() is called on an empty list.
  ASSERT_FALSE(sampleKeys.isEmpty());
  EXPECT_EQ(sampleKeys.first(), "DlgSample.Caption");
  sampleKeys.sort();
  QStringList expectedKeys{"DlgSample.Caption",   "lblName.Caption",     "edName.Hint",
                           "edName.Text",         "cmdOK.Caption",       "cmdOK.Hint",
                           "cbArt.Items0",        "cbArt.Items1",        "cbArt.Items2",
                           "cbForm.Items0",       "cbForm.Items1",       "cbForm.Items2",
                           "grpOptionen.Caption", "chkVorschau.Caption", "tsAllgemein.Caption",
                           "tsErweitert.Caption", "tcAnsicht.Tabs0",     "tcAnsicht.Tabs1",
                           "mmHinweis.Lines0",    "mmHinweis.Lines1",    "lbListe.Items0",
                           "lbListe.Items1",      "actDrucken.Caption",  "actDrucken.Hint",
                           "mnuDatei.Caption",    "dlgOeffnen.Title",    "MSG_HALLO"};
  expectedKeys.sort();
  EXPECT_EQ(sampleKeys, expectedKeys);
  EXPECT_EQ(dump.ReadString("TDlgSample", "cmdOK.Caption", ""), "Übernehmen");
  EXPECT_EQ(dump.ReadString("TDlgSample", "mmHinweis.Lines1", ""), "Zeile 2");
  EXPECT_EQ(dump.ReadString("TDlgSample", "MSG_HALLO", ""), "Hallo");
  // The global exclusions: font sizes and separators of the main window.
  EXPECT_EQ(Keys(dump, "TMaster"), (QStringList{"Master.Caption", "mnuDatei.Caption"}));
  EXPECT_EQ(dump.ReadString("Default", "IDS_ERROR", ""), "Ein Problem ist aufgetreten:");
  EXPECT_EQ(Keys(dump, "Default").size(), 451 + 18);
  EXPECT_EQ(Keys(dump, "TemplateQUIRA").size(), 44);

  // The second run updates the file and keeps what it did not meet.
  {
    TLocalizerEnv env(true);
    SetProgramFolder(programDir.path());
    SetProgramFileName("QUIRALabelSE");
    {
      // Only the master is built in this run, with a new menu caption. Its key is overwritten,
      // while the dialog's section and [Default], which this run does not meet, stay as the first
      // run wrote them.
      TMaster master("Datei (neu)");
    }
    FreeLocalizer();
  }
  // Clearing the program name keeps it from reaching later tests.
  SetProgramFileName(QString());
  TMyMemIniFile second;
  second.LoadFromFile(dumpFile);
  EXPECT_EQ(Keys(second, "TDlgSample"), Keys(dump, "TDlgSample"));
  EXPECT_EQ(second.ReadString("TMaster", "mnuDatei.Caption", ""), "Datei (neu)");
  EXPECT_EQ(Keys(second, "Default"), Keys(dump, "Default"));
}

TEST(LocalizerForm, DumpGoesToTheDataFolderWhenTheProgramFolderIsNotWritable)
{
  TLocalizerEnv env(true);
  // The folder does not exist, so the dump cannot be written there.
  SetProgramFolder(env.Settings.Root() + "/missing/bin");
  SetProgramFileName("QUIRALabelSE");
  const QString expected = env.Settings.Data() + "/QUIRA/QUIRALabel/QUIRALabelSE.txt";
  // The dump path is fixed before FreeLocalizer writes, and it lies under the data folder at the
  // subpath shown.
  EXPECT_EQ(Localizer().DumpFileName(), expected);
  FreeLocalizer();
  SetProgramFileName(QString());
  EXPECT_TRUE(QFileInfo::exists(expected));
  EXPECT_EQ(env.Fakes.Messages->Texts(), QStringList{"Die Texte wurden in " + expected + " geschrieben."});
}

} // namespace

#include "localizerform_test.moc"
