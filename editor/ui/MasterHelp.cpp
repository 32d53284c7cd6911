// The main window's panels, the Help menu, manuals, catalogues and web
// links, and the help side panel.
#include "core/Debug.h"
#include "core/Exception.h"
#include "core/FileUtils.h"
#include "core/Localizer.h"
#include "core/RegIniFile.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/ScreenCursors.h"
#include "core/ui/ZRTColorToolbar.h"
#include "editor/HelpLinks.h"
#include "editor/ui/Child.h"
#include "editor/ui/DlgInfo.h"
#include "editor/ui/Master.h"
#include "editor/ui/ProgramCursors.h"
#include "editor/ui/VXStatusBar.h"
#include "platform/Services.h"

#include <QAction>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <map>

namespace {

// While the help view is hidden, the right panel shrinks to this width plus 2 pixels (18 in all)
// so that only the colour toolbar shows. With the view shown, the panel takes HelpPanelWidth
// (400).
constexpr int ColorToolbarWidth = 16;
constexpr int HelpPanelWidth = 400;

// Every panel frame gets its object name here, because the name is all that tells the frames apart
// for code that looks widgets up by name.
QFrame* Panel(QWidget* Parent, const char* Name)
{
  auto* p = new QFrame(Parent);
  p->setObjectName(QString::fromLatin1(Name));
  return p;
}

} // namespace

// The central widget is a column: the toolbar on top, then a row of palette, work space and right
// panel, then the shop notice. The status bar goes below it. FToolbar must already be built when
// this runs, because it is added first.
void TMaster::BuildPanels()
{
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(FToolbar);

  auto* row = new QHBoxLayout;
  row->setSpacing(0);
  // BuildToolPalette fills this frame and must store it in FPalette, because the next line adds
  // FPalette to the row.
  BuildToolPalette(Panel(central, "panWerkzeug"));
  row->addWidget(FPalette);

  FMdiArea = new QMdiArea(central);
  FMdiArea->setObjectName(QStringLiteral("MdiArea"));
  FMdiArea->setBackground(palette().brush(QPalette::Dark));
  // The window list and next/previous switching follow the order in which windows were last
  // active, not the order in which they were made.
  FMdiArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
  // Stretch 1 lets the work space take all the width the palette and right panel leave over.
  row->addWidget(FMdiArea, 1);

  // Right: the colour toolbar and the help view.
  FRight = Panel(central, "panRight");
  auto* right = new QHBoxLayout(FRight);
  right->setContentsMargins(0, 0, 0, 0);
  right->setSpacing(2);
  ZRTColorToolbar1 = new TZRTColorToolbar(FRight);
  ZRTColorToolbar1->setObjectName(QStringLiteral("ZRTColorToolbar1"));
  const QString hint = QStringLiteral("Linke Maustaste - Füllung\nRechte Maustaste - Umriß\n"
                                      "Strg + linke Maustaste - Text");
  ZRTColorToolbar1->setToolTip(hint);
  ZRTColorToolbar1->setStatusTip(hint);
  // The height is fixed to the toolbar's preferred height. Together with AlignTop, this keeps the
  // toolbar from stretching when the help view makes the panel taller.
  ZRTColorToolbar1->setFixedHeight(ZRTColorToolbar1->sizeHint().height());
  // The sender is dropped. Typ carries which kind of click it was (fill, outline or text, as the
  // hint lists), and the handler decides what to colour.
  ZRTColorToolbar1->OnSelectColor = [this](QObject*, int Typ, TColor C) {
    ZRTColorToolbar1SelectColor(Typ, C);
  };
  FColorToolbar = ZRTColorToolbar1;
  right->addWidget(FColorToolbar, 0, Qt::AlignTop);
  auto* view = Panel(FRight, "panHTMLView");
  static_cast<QFrame*>(view)->setFrameStyle(QFrame::Box | QFrame::Plain);
  auto* viewColumn = new QVBoxLayout(view);
  viewColumn->setContentsMargins(1, 1, 1, 1);
  FHTMLHelpTitle = Panel(view, "panHTMLHelpTitle");
  // The title strip is 20 pixels high and filled with the highlight colour. The close button sits
  // at its right end.
  FHTMLHelpTitle->setFixedHeight(20);
  FHTMLHelpTitle->setAutoFillBackground(true);
  FHTMLHelpTitle->setBackgroundRole(QPalette::Highlight);
  auto* titleRow = new QHBoxLayout(FHTMLHelpTitle);
  titleRow->setContentsMargins(2, 2, 2, 2);
  titleRow->addStretch(1);
  auto* close = new QToolButton(FHTMLHelpTitle);
  close->setObjectName(QStringLiteral("ImgSchliessen"));
  close->setAutoRaise(true);
  close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
  close->setFixedSize(16, 16);
  titleRow->addWidget(close);
  viewColumn->addWidget(FHTMLHelpTitle);
  viewColumn->addStretch(1);
  FHTMLView = view;
  right->addWidget(view, 1);
  row->addWidget(FRight);
  column->addLayout(row, 1);
  // The close button does the same as switching help off in the menu: it hides the panel and
  // stores HelpVisible as false, so the choice holds at the next start.
  connect(close, &QToolButton::clicked, this, [this] {
    RunCommand([&] {
      ShowHelpPanel(false);
      GetRegIniFile().WriteBool(QString(), QStringLiteral("HelpVisible"), false);
    });
  });

  // The online-shop notice along the bottom; no edition shows it.
  FWerbung = Panel(central, "panWerbung");
  auto* shop = new QHBoxLayout(FWerbung);
  shop->setContentsMargins(2, 2, 2, 2);
  auto* bevel = Panel(FWerbung, "bvHomepage");
  shop->addWidget(bevel);
  auto* text = new QLabel(QStringLiteral("Besuchen Sie unseren Online-Shop unter:  "), FWerbung);
  text->setObjectName(QStringLiteral("Label1"));
  shop->addWidget(text);
  auto* link = new QLabel(FWerbung);
  link->setObjectName(QStringLiteral("lblHomepage"));
  // The shop address is both the link target and the shown text. Activating it passes the address
  // to OpenWebPage, with failures reported.
  link->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(OnlineShopPage()));
  link->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  connect(link, &QLabel::linkActivated, this,
          [this](const QString& Url) { RunCommand([&] { OpenWebPage(Url, true); }); });
  shop->addWidget(link);
  shop->addStretch(1);
  FWerbung->setVisible(false);
  column->addWidget(FWerbung);
  setCentralWidget(central);

  VXStatusBar1 = new TVXStatusBar(this);
  VXStatusBar1->setObjectName(QStringLiteral("VXStatusBar1"));
  FStatusBar = VXStatusBar1;
  setStatusBar(FStatusBar);
  // The button stays hidden from the start. A click on it reaches BtnVisiVorlageClick through
  // RunCommand.
  auto* visi = new QPushButton(QStringLiteral("Save Visi"), FStatusBar);
  visi->setObjectName(QStringLiteral("BtnVisiVorlage"));
  visi->setVisible(false);
  connect(visi, &QPushButton::clicked, this, [this] { RunCommand([&] { BtnVisiVorlageClick(); }); });
  auto* copy = new QPushButton(FStatusBar);
  copy->setObjectName(QStringLiteral("BtnZurmaDodaraduZevuVorlagenKopieren"));
  copy->setVisible(false);
}

// Catalogue files beside the program; a language names its own ones in its
// section "ZurmaKatalog", an empty text meaning none.
void TMaster::RegisterCatalogueNames()
{
  // Keys are plain ASCII, so they use fromLatin1. File names may carry umlauts and are decoded as
  // UTF-8.
  static const struct
  {
    const char* Key;
    const char* File;
  } names[] = {
    {"VisitenkartenPDF", "Zurma Visitenkarten.pdf"},
    {"VisitenkartenZubehoerPDF", "Zurma Visitenkarten-Zubehör.pdf"},
    {"LederaccessoiresPDF", "Zurma Lederaccessoires.pdf"},
    {"EtikettenPDF", "Zurma Etiketten.pdf"},
    {"ProspekthalterPDF", "Zurma Prospekthalter.pdf"},
    {"WeihnachtenPDF", "Zurma Weihnachtsartikel.pdf"},
  };
  // Each designed file name becomes the catalogue section's default text for its key.
  // OpenCatalogue later reads the language's text for the key back, so a language without its own
  // entry gets these names.
  for (const auto& n : names)
    RegisterSectionText(QStringLiteral("ZurmaKatalog"), QString::fromLatin1(n.Key),
                        QString::fromUtf8(n.File));
}

void TMaster::BeforeLocalize()
{
  RegisterCatalogueNames();
  // The caption is the edition's; the recent-file items carry paths, not
  // texts of the program.
  Localizer().AddExclusion(FormSection(), objectName(), QStringLiteral("Caption"));
  // The four recent-file items are named mnuLD1 to mnuLD4, one per entry the recent-files list
  // keeps.
  for (int i = 1; i <= 4; ++i)
    Localizer().AddExclusion(FormSection(), QStringLiteral("mnuLD%1").arg(i), QStringLiteral("Caption"));
}

void TMaster::InitHelpPanel()
{
  // Screen cursor slot 1 is the pointing hand. LoadCursors fills the slots from 2 upward.
  SetScreenCursor(1, QCursor(Qt::PointingHandCursor));
  ShowHelpPanel(false);
}

void TMaster::ShowHelpPanel(bool Visible)
{
  // HelpPanelVisible, the checks of the menu item and of the toolbar button, and the view's
  // visibility are set together. toggleHelp reads HelpPanelVisible back, so the field must be set
  // here. Both actions must exist, because they are used without a check.
  HelpPanelVisible = Visible;
  Action(QStringLiteral("mnuHilfeWizzard"))->setChecked(Visible);
  Action(QStringLiteral("BtnHTMLHelp"))->setChecked(Visible);
  FHTMLView->setVisible(Visible);
  // For example, hidden gives 16 + 2 = 18 pixels and shown gives 400.
  FRight->setFixedWidth(Visible ? HelpPanelWidth : ColorToolbarWidth + 2);
  // There is no viewer for the help pages: the view stays empty.
}

void TMaster::LoadCursors()
{
  // Each entry pairs a screen cursor slot with a program cursor resource number.
  static const struct
  {
    int Screen;
    int Resource;
  } table[] = {
    {2, 1},    {3, 4},    {4, 101},  {5, 102},  {6, 103},  {7, 104},  {8, 105},  {9, 106},
    {10, 107}, {11, 116}, {12, 109}, {13, 110}, {14, 111}, {15, 112}, {16, 113}, {17, 122},
    {18, 114}, {19, 115}, {20, 117}, {21, 118}, {22, 119}, {23, 120}, {24, 121},
  };
  // Each is drawn when it is first shown.
  for (const auto& t : table)
    SetScreenCursorMaker(t.Screen, [Resource = t.Resource] { return LoadProgramCursor(Resource); });
}

// --- manuals, catalogues and pages -------------------------------------------------------

bool TMaster::OpenPdfFile(const QString& Path)
{
  // The result tells only whether the file was found. A file that exists but that no program could
  // open still returns true, after the IDS_NOACROBAT message.
  if (QFileInfo(Path).isFile()) {
    if (!platform::Desktop().OpenFile(Path))
      platform::ShowError(GetLangText(QStringLiteral("IDS_NOACROBAT")));
    return true;
  }
  // A missing file is named in full in the reinstall message, and the result is false.
  platform::ShowError(
    QStringLiteral("Die Datei \"%1\" konnte nicht gefunden werden. Bitte installieren Sie das Programm neu.")
      .arg(Path));
  return false;
}

void TMaster::mnuAnleitungClick()
{
  // Index 1 picks this item's manual for the current language; the other manual item uses 0. Any
  // failure to open, including a missing file, gives the same IDS_NOACROBAT message, unlike
  // OpenPdfFile.
  const QString manual = FindManualFile(Localizer(), 1);
  if (!platform::Desktop().OpenFile(manual))
    platform::ShowError(GetLangText(QStringLiteral("IDS_NOACROBAT")));
}

void TMaster::mnuHandbuchDodaraduZevuSoftwareClick()
{
  const QString manual = FindManualFile(Localizer(), 0);
  if (!platform::Desktop().OpenFile(manual))
    platform::ShowError(GetLangText(QStringLiteral("IDS_NOACROBAT")));
}

// The order assistant is a program of its own beside this one, started
// directly (no shell) and left running.
void TMaster::mnuEZA2Click()
{
  // The file name is appended straight to ProgramFolder(), so that folder must end in a separator.
  const QString program = ProgramFolder() + QStringLiteral("bestell.exe");
  // A missing program file gives the same message without any try to start it. The program runs
  // with the program folder as its working folder.
  if (!QFileInfo(program).isFile() || !QProcess::startDetached(program, QStringList(), ProgramFolder()))
    platform::ShowMessage(QStringLiteral("Bestellassistent konnte nicht ausgeführt werden"));
}

void TMaster::BtnVisiVorlageClick()
{
  // Without a document window there is nothing to write.
  TChild* child = ActiveChild();
  if (!child)
    return;
  // The dialog adds .ini when no extension is typed and asks before overwriting. If the user
  // cancels, nothing is written. SaveFile fills o.FileName.
  platform::FileDialogOptions o;
  o.DefaultExt = QStringLiteral("ini");
  o.Filter = QStringLiteral("*.ini|*.ini|*.*|*.*");
  o.OverwritePrompt = true;
  if (!platform::FileDialogs().SaveFile(o))
    return;
  child->SaveTemplateIni(o.FileName);
}

void TMaster::OpenCatalogue(const QString& Key)
{
  // An empty result opens nothing and shows no message. Otherwise OpenPdfFile reports a missing
  // file.
  const QString file = CatalogueFile(GetLangSectionText(QStringLiteral("ZurmaKatalog"), Key));
  if (!file.isEmpty())
    OpenPdfFile(file);
}

void TMaster::OpenWebPage(const QString& Url, bool ReportFailure)
{
  // Anything IsWebAddress rejects is passed over silently, whatever ReportFailure says.
  if (!IsWebAddress(Url))
    return;
  // ReportFailure only decides whether a browser that fails to start is reported. The shop link
  // and the shop menu item pass true; the other page items pass false.
  if (!platform::Desktop().OpenUrl(Url) && ReportFailure)
    platform::ShowMessage(QStringLiteral("Der Internet-Browser konnte nicht geöffnet werden"));
}

void TMaster::ShowTipsPage()
{
  // The page would be shown in the help panel, which has no viewer.
  const QString page = GetExeFolder() + QStringLiteral("HTMLHelp/") + Localizer().GetLanguageCode() +
                       QStringLiteral("/w%1.htm").arg(0);
  GetDebug().Log(page);
}

bool TMaster::HTMLViewerHotSpotClick(const QString& Link)
{
  // The folder ends in a slash. HotSpotAction sorts Link against it and against the tips page
  // count, which is 0.
  const QString folder = GetExeFolder() + QStringLiteral("HTMLHelp/") + Localizer().GetLanguageCode() + '/';
  const THotSpotAction a = HotSpotAction(Link, folder, GetTipsPageCount());
  switch (a.Kind) {
  case THotSpotKind::Manual: mnuAnleitungClick(); break;
  // A web link opens without checking the result or showing a message. A help page is only logged.
  case THotSpotKind::WebPage: platform::Desktop().OpenUrl(a.Target); break;
  case THotSpotKind::HelpPage: GetDebug().Log(a.Target); break;
  // An unrecognised link returns false, so the caller can treat it as it likes.
  case THotSpotKind::None: return false;
  }
  return true;
}

void TMaster::BindHelpCommands()
{
  using F = std::function<void()>;
  // Name is captured by value, so each handler keeps its own file name after the helper returns.
  auto pdf = [this](const QString& Name) -> F {
    return [this, Name] { OpenPdfFile(GetExeFolder() + Name); };
  };
  auto catalogue = [this](const char* Key) -> F {
    // Key points at a string literal, which lasts as long as the program, so capturing the pointer
    // keeps it valid.
    return [this, Key] { OpenCatalogue(QString::fromLatin1(Key)); };
  };
  // The menu item and the toolbar button share this handler. ShowHelpPanel sets both checks, so a
  // flip from either keeps the other in step, and the new state is stored as HelpVisible.
  auto toggleHelp = [this] {
    ShowHelpPanel(!HelpPanelVisible);
    GetRegIniFile().WriteBool(QString(), QStringLiteral("HelpVisible"), HelpPanelVisible);
  };
  const std::map<QString, F> handlers = {
    {"mnuAnleitung", [this] { mnuAnleitungClick(); }},
    {"mnuAnleitungFlash",
     [this] {
       platform::Desktop().OpenFile(
         FlashTutorialPage(Localizer().LanguageIndex(), Edition().Edition == TEdition::BusinessCard));
     }},
    {"mnuHandbuchDodaraduZevuSoftware", [this] { mnuHandbuchDodaraduZevuSoftwareClick(); }},
    {"mnuMensorHandbuch", pdf(QStringLiteral("Handbuch.pdf"))},
    {"mnuHilfeWizzard", toggleHelp},
    {"BtnHTMLHelp", toggleHelp},
    {"mnuZurmaNuetzlicheTipps", [this] { ShowTipsPage(); }},
    {"mnuZurmaKeineTippsAnzeigen",
     [this] {
       // A checkable action has already changed its check when triggered fires, so the stored
       // value is the new state.
       GetRegIniFile().WriteBool(QString(), QStringLiteral("Keine Tipps Anzeigen"),
                                 Action(QStringLiteral("mnuZurmaKeineTippsAnzeigen"))->isChecked());
     }},
    {"mnuZurmaGesamtsortimentEtiketten", [this] { OpenWebPage(ZurmaLabelRangePage(), false); }},
    {"mnuMensorKatalog", pdf(QStringLiteral("Mensor Gastronomiebedarf.pdf"))},
    {"mnuTorvikProduktuebersicht", pdf(QStringLiteral("Torvik Produktübersicht.pdf"))},
    {"mnuZurmaVisitenkarten", catalogue("VisitenkartenPDF")},
    {"mnuZurmaVisitenkartenZubehoer", catalogue("VisitenkartenZubehoerPDF")},
    {"mnuZurmaLederaccessoires", catalogue("LederaccessoiresPDF")},
    {"mnuZurmaEtiketten", catalogue("EtikettenPDF")},
    {"mnuZurmaProspekthalter", catalogue("ProspekthalterPDF")},
    {"mnuZurmaWeihnachtsartikel", catalogue("WeihnachtenPDF")},
    {"mnuZurmaHaftmarker", pdf(QStringLiteral("Zurma Haftmarker.pdf"))},
    {"mnuAECOC", pdf(QStringLiteral("Recomendaciones sobre simbología.pdf"))},
    {"mnuOnlineShop", [this] { OpenWebPage(OnlineShopPage(), true); }},
    {"mnuUeberZurma", [this] { OpenWebPage(ZurmaHomePage(Localizer().LanguageIndex()), false); }},
    {"cmdZurmaHomepage", [this] { OpenWebPage(ZurmaHomePage(Localizer().LanguageIndex()), false); }},
    {"cmdDacelHomepage", [this] { OpenWebPage(DacelHomePage(), false); }},
    {"mnuUeber",
     [this] {
       // After the About box closes, the active document window, if there is one, redraws.
       ShowAboutBox(Edition(), this);
       if (TChild* c = ActiveChild())
         c->mnuNeuZeichnenClick();
     }},
  };
  for (const auto& [name, handler] : handlers) {
    QAction* a = Action(name);
    // Every name here must name an action that BuildMenus or BuildToolbar made. A debug build
    // stops on a missing one; other builds skip it.
    Q_ASSERT(a);
    if (!a)
      continue;
    // Each connection gets its own copy of the handler, and every trigger runs it through
    // RunCommand.
    connect(a, &QAction::triggered, this, [handler = handler] { RunCommand(handler); });
  }
}
