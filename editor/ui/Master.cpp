#include "editor/ui/Master.h"

#include "core/Debug.h"
#include "core/Exception.h"
#include "core/FileUtils.h"
#include "core/FillData.h"
#include "core/Localizer.h"
#include "core/PrinterSupport.h"
#include "core/RegIniFile.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/FormPlacement.h"
#include "core/ui/FormUtils.h"
#include "core/ui/ZRTTBComboBox.h"
#include "document/DocumentPreview.h"
#include "document/EtikettFiler.h"
#include "editor/FileInfo.h"
#include "editor/SnapGrid.h"
#include "editor/WindowArrange.h"
#include "editor/ui/Child.h"
#include "editor/ui/Last4Files.h"
#include "editor/ui/MdiSystemMenu.h"
#include "editor/ui/VXRastenButton2.h"
#include "platform/CanvasPrinter.h"
#include "platform/RegularFile.h"
#include "platform/Services.h"
#include "printing/ui/DlgDruckPosition2.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QRandomGenerator>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QUrl>

TMaster* Master = nullptr;

namespace {

const QEvent::Type DeferredEvent = QEvent::Type(TMaster::UM_DEFERRED);

// "0,5" and "0.5" both read as a half, whichever locale wrote them.
double ReadGridWidth()
{
  const QString text =
    GetRegIniFile().ReadString(QStringLiteral("Raster"), QStringLiteral("Gitterweite2"), QString()).trimmed();
  if (text.isEmpty())
    return 1.0;
  double v = 0;
  if (SettingsStrToFloat(text, v) && std::isfinite(v) && v > 0)
    return v;
  QString t = text;
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  v = t.toDouble(&ok);
  return ok && std::isfinite(v) && v > 0 ? v : 1.0;
}

} // namespace

// --- New choosers without their dialogs ------------------------------------------

bool TNewDocumentChooser::ExecuteDateiNeu(TMaster& M)
{
  M.NewChild();
  M.mnuAnsichtGanzClick();
  return true;
}

void TNewDocumentChooser::ExecuteCardChooser(TMaster& M) { M.NewChild(); }

int TNewDocumentChooser::ExecuteCDTemplateChooser(TMaster&, bool, TEtikett&, bool& HasSheet)
{
  HasSheet = false; // the default stock
  return mrOk;
}

bool TNewDocumentChooser::ExecuteCDDesignWizard(TMaster&, const TEtikett&) { return false; }

// --- creation and end --------------------------------------------------------------

TMaster::TMaster(const TMasterSetup& Setup, QWidget* Parent)
  : QMainWindow(Parent), TLocalizerFormBase(this), FSetup(Setup), FChooser(Setup.Chooser)
{
  if (!FChooser)
    FChooser = std::make_shared<TNewDocumentChooser>();
  setObjectName(QStringLiteral("Master"));
  setWindowTitle(FSetup.Edition.Caption);
  resize(747, 596);
  ::Master = this;
  // The print-position dialog shows the sheet of the active document.
  SetActiveSheetQuery([]() -> const TEtikett* {
    TChild* C = ::Master ? ::Master->ActiveChild() : nullptr;
    return C ? &C->Etikett() : nullptr;
  });
  BuildMenus();
  BuildToolbar();
  BuildPanels();
  BindCommands();
  WatchSettingsFailure();
  // The texts are put in when the start language has been read
  // (FormCreate): a pass before that would be done again at once.
  BeforeLocalize();
  FormCreate();
}

TMaster::~TMaster()
{
  // What the end writes and cannot save is told after the window is gone.
  GetRegIniFile().SetSaveFailureNotice(nullptr);
  // The boxes close their lists when the window hides them on its way out,
  // after this object is gone.
  for (TZRTTBComboBox* box : {static_cast<TZRTTBComboBox*>(cbFontName), cbFontSize})
    if (box)
      box->OnCloseUp = nullptr;
  FormDestroy();
  // Document windows go before the fields they read.
  for (QMdiSubWindow* w : FMdiArea->subWindowList())
    delete w;
  if (::Master == this)
    ::Master = nullptr;
}

void TMaster::FormCreate()
{
  GetDebug().Log(QStringLiteral("Start TMaster.FormCreate"));
  // 1-2: random seed, status-bar font.
  QRandomGenerator::global()->generate();
  QFont f = font();
  AssignStatusFont(f);
  setFont(f);
  // Moving or sizing the window ends when it has rested a moment.
  FMoveSizeTimer = new QTimer(this);
  FMoveSizeTimer->setSingleShot(true);
  FMoveSizeTimer->setInterval(250);
  connect(FMoveSizeTimer, &QTimer::timeout, this, [this] { RunCommand([&] { EndMoveOrSize(); }); });
  // 3-4. Reading the start language translates every window, this one
  // included; it has a pass of its own only when no language was read.
  Localizer().SelectStartLanguage();
  if (!FLocalized) {
    Localizer().LocalizeForm(this);
    if (!FLocalized)
      AfterLocalize();
  }
  InitHelpPanel();
  // 5: without any printer the program shows why and ends after the start.
  // The desktop's printer list always holds the PDF printer, and is made
  // only when first used.
  if (!platform::ApplicationHasPrinter()) {
    platform::ShowError(GetLangText(QStringLiteral("IDS_NOPRINTER")));
    TerminateRequested = true;
    RequestApplicationTerminate();
  }
  // 6, the printer's borders: AskPrinterBorders, when the splash goes.
  // 7: edition switches.
  ApplyEditionSettings();
  // 8-10
  FirstNew = true;
  NewDocumentCounter = 1;
  FitToScreen();
  LoadFormPlacement(this, QStringLiteral("MDIFrame"));
  // 12: every activation of a document window refreshes the commands.
  connect(FMdiArea, &QMdiArea::subWindowActivated, this, [this] { ActiveFormChange(); });
  LoadCursors();
  GitterWeite = ReadGridWidth();
  SetGridStep(GitterWeite);
  RastenBtn->SetGitterWeite(GitterWeite);
  LoadViewSettings();
  setAcceptDrops(true);
  RecentFiles = std::make_unique<TLast4Files>(this);
  Closing = false;
  LastOpenFolder = GetPersonalFolder();
  Action(QStringLiteral("mnuExport"))->setVisible(false);
  Action(QStringLiteral("mnuExportTrenn"))->setVisible(false);
  Action(QStringLiteral("mnuFormatFeld"))->setVisible(false);
  Action(QStringLiteral("mnuOffscreenBMP"))
    ->setChecked(GetRegIniFile().ReadBool(QStringLiteral("Allgemein"), QStringLiteral("OffscreenBMP"), true));
  ToolbarFill = std::make_unique<TFillData>();
  GetRegIniFile().WriteString(QString(), QStringLiteral("Version"), VersionValue(GetFileInfo().FileVersion));
  platform::SetApplicationTitle(windowTitle());
  LayoutToolPalette();
  if (FSetup.RegisterDocumentType)
    FSetup.RegisterDocumentType(DocumentExtension);
  ShowOpenMenus(false);
  RefreshPalette();
  DisableUnbuiltCommands();
  UpdateDatabaseMenu();
  // The clipboard changes by our copies and by other programs: Paste
  // follows at once (its shortcut works only while the item is enabled).
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { UpdatePasteCommands(); });
  GetDebug().Log(QStringLiteral("Ende TMaster.FormCreate"));
}

// Settings that could not be saved are told once, when the user is in the
// middle of nothing: the start is done and no dialog or menu is open.
void TMaster::WatchSettingsFailure()
{
  FSettingsFailureTimer = new QTimer(this);
  FSettingsFailureTimer->setSingleShot(true);
  connect(FSettingsFailureTimer, &QTimer::timeout, this, [this] {
    if (!StartDone || !isVisible() || !isEnabled() || QApplication::activeModalWidget() ||
        QApplication::activePopupWidget()) {
      FSettingsFailureTimer->start(250);
      return;
    }
    ShowSettingsSaveFailure();
  });
  GetRegIniFile().SetSaveFailureNotice([this] {
    QMetaObject::invokeMethod(
      this, [this] { FSettingsFailureTimer->start(0); }, Qt::QueuedConnection);
  });
}

void TMaster::ApplyEditionSettings()
{
  const TEditionSettings& e = FSetup.Edition;
  Localizer().SetEnabledLanguages(e.EnabledLanguagesMask);
  DocumentExtension = e.DocumentExtension;
  setWindowTitle(e.FullCaption());
  if (!e.AECOCItem)
    Action(QStringLiteral("mnuAECOC"))->setVisible(false);
  for (const char* n :
       {"mnuEtikettentyp", "mnuAnleitungFlash", "mnuExport", "mnuExportTrenn", "mnuFormatFeld"})
    Action(QString::fromLatin1(n))->setVisible(false);
  for (const char* n : {"mnuBildEinfuegen", "mnuAnleitung"})
    Action(QString::fromLatin1(n))->setVisible(true);
  Menu(QStringLiteral("mnuSprache"))->menuAction()->setVisible(true);
  // The Fields menu is not shown, yet its keys work (Ctrl+B edits the
  // fields): its items belong to the window as well, which Qt asks about
  // shortcuts when their menu is hidden.
  QMenu* fields = Menu(QStringLiteral("mnuFelder"));
  fields->menuAction()->setVisible(false);
  addActions(fields->actions());
  Menu(QStringLiteral("mnuDatenbank"))->menuAction()->setVisible(false);
}

// Larger than the screen: the screen less 30 pixels on that axis; centred.
void TMaster::FitToScreen()
{
  const QSize screen = platform::Screen().ScreenSize();
  int w = width(), h = height();
  if (screen.width() < w)
    w = screen.width() - 30;
  if (screen.height() < h)
    h = screen.height() - 30;
  resize(w, h);
  move((screen.width() - w) / 2, (screen.height() - h) / 2);
}

void TMaster::LoadViewSettings()
{
  TVXRegIniFile& reg = GetRegIniFile();
  const bool grid = reg.ReadBool(QStringLiteral("Allgemein"), QStringLiteral("Gitter"), true);
  const bool margins = reg.ReadBool(QStringLiteral("Allgemein"), QStringLiteral("DruckerRand"), true);
  Action(QStringLiteral("cmdGitter"))->setChecked(grid);
  Action(QStringLiteral("mnuAnsichtGitter"))->setChecked(grid);
  Action(QStringLiteral("cmdDruckerrand"))->setChecked(margins);
  Action(QStringLiteral("mnuAnsichtDruckrand"))->setChecked(margins);
}

void TMaster::FormDestroy()
{
  Closing = true;
  ToolbarFill.reset();
  SaveFormPlacement(this, QStringLiteral("MDIFrame"));
  TVXRegIniFile& reg = GetRegIniFile();
  reg.WriteFloat(QStringLiteral("Raster"), QStringLiteral("Gitterweite2"), GitterWeite);
  reg.WriteBool(QStringLiteral("Allgemein"), QStringLiteral("OffscreenBMP"),
                Action(QStringLiteral("mnuOffscreenBMP"))->isChecked());
  reg.WriteBool(QStringLiteral("Allgemein"), QStringLiteral("Gitter"),
                Action(QStringLiteral("cmdGitter"))->isChecked());
  reg.WriteBool(QStringLiteral("Allgemein"), QStringLiteral("DruckerRand"),
                Action(QStringLiteral("cmdDruckerrand"))->isChecked());
  RecentFiles.reset();
}

// Closing asks every document window first; one refusal keeps everything.
void TMaster::closeEvent(QCloseEvent* Event)
{
  bool ok = true;
  RunCommand([&] {
    for (TChild* c : Children())
      if (!c->CloseQuery()) {
        ok = false;
        return;
      }
  });
  if (!ok) {
    Event->ignore();
    return;
  }
  Closing = true;
  Event->accept();
}

// --- document windows ---------------------------------------------------------------

TChild* TMaster::ActiveChild() const
{
  QMdiSubWindow* w = FMdiArea->currentSubWindow();
  if (!w)
    w = FMdiArea->activeSubWindow();
  return w ? qobject_cast<TChild*>(w->widget()) : nullptr;
}

QList<TChild*> TMaster::Children() const
{
  QList<TChild*> out;
  for (QMdiSubWindow* w : FMdiArea->subWindowList())
    if (auto* c = qobject_cast<TChild*>(w->widget()))
      out << c;
  return out;
}

int TMaster::ChildCount() const { return int(Children().size()); }

QAction* TMaster::Action(const QString& Name) const { return findChild<QAction*>(Name); }

QMenu* TMaster::Menu(const QString& Name) const { return findChild<QMenu*>(Name); }

namespace {

// The work space gives each window keys of its own (Ctrl+F4 closes it);
// where one is also a menu key, Qt fires neither. The menu owns such keys.
void LeaveMenuKeysToMenu(const TMaster* M, QMdiSubWindow* Sub)
{
  QList<QKeySequence> menuKeys;
  for (const QAction* a : M->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly))
    menuKeys += a->shortcuts();
  QList<QAction*> own = Sub->actions();
  if (QMenu* menu = Sub->systemMenu())
    own += menu->actions();
  for (QAction* a : own) {
    QList<QKeySequence> keep;
    for (const QKeySequence& k : a->shortcuts())
      if (!menuKeys.contains(k))
        keep += k;
    if (keep.size() != a->shortcuts().size())
      a->setShortcuts(keep);
  }
}

// A document window placed in the work space; it is freed when closed.
TChild* CreateChildWindow(TMaster* M, QMdiArea* Area)
{
  auto* child = new TChild(M);
  QMdiSubWindow* sub = Area->addSubWindow(child);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->setWindowIcon(child->windowIcon());
  KeepSystemMenuTranslated(sub);
  LeaveMenuKeysToMenu(M, sub);
  return child;
}

void ShowChildWindow(TMaster* M, TChild* Child)
{
  auto* sub = qobject_cast<QMdiSubWindow*>(Child->parentWidget());
  if (M->ChildCount() == 1)
    sub->showMaximized();
  else
    sub->show();
}

} // namespace

namespace {

// The names a path goes by: its cleaned absolute form, and the file it
// leads to through links while that is there. A file moved away keeps the
// first, so a new file of that name is still the window's.
QStringList FileIdentities(const QString& FileName)
{
  const QFileInfo info(FileName);
  QStringList names{QDir::cleanPath(info.absoluteFilePath())};
  const QString canonical = info.canonicalFilePath();
  if (!canonical.isEmpty() && canonical != names.first())
    names << canonical;
  return names;
}

} // namespace

TChild* TMaster::ChildOfFile(const QString& FileName, const TChild* Except) const
{
  if (FileName.isEmpty())
    return nullptr;
  const QStringList wanted = FileIdentities(FileName);
  for (TChild* c : Children()) {
    if (c == Except || !c->Session().FileNamed)
      continue;
    for (const QString& name : FileIdentities(c->Session().FileName))
      if (wanted.contains(name))
        return c;
  }
  return nullptr;
}

TChild* TMaster::NewChild(const TEtikett* Sheet)
{
  platform::WaitCursor wait;
  QString folder = LastFileFolder();
  // None kept, or a folder since removed: the documents folder.
  if (!QFileInfo(folder).isDir())
    folder = GetPersonalFolder();
  if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
    folder += QLatin1Char('/');
  const QString name = folder + GetLangText(QStringLiteral("IDS_DATEINAME")) +
                       QString::number(NewDocumentCounter) + QLatin1Char('.') + DocumentExtension;
  ++NewDocumentCounter;
  TChild* child = CreateChildWindow(this, FMdiArea);
  ShowChildWindow(this, child);
  child->SetFileName(name);
  if (Sheet)
    child->SetEtikett(*Sheet);
  child->mnuGanzClick();
  ActiveFormChange();
  if (!Sheet)
    child->NameUnreadDefaultStock();
  return child;
}

TChild* TMaster::OpenDocument(const QString& FileName)
{
  // A document that is open already is not read a second time: its window
  // comes to the front as it is.
  if (TChild* open = ChildOfFile(FileName)) {
    auto* sub = qobject_cast<QMdiSubWindow*>(open->parentWidget());
    if (sub->isMinimized())
      sub->showNormal();
    FMdiArea->setActiveSubWindow(sub);
    ActiveFormChange();
    return open;
  }
  platform::WaitCursor wait;
  // The others' states as they were: showing the new window may restore a
  // maximised one, and a failed read gives them back unchanged.
  QMdiSubWindow* wasActive = FMdiArea->activeSubWindow();
  const QList<QMdiSubWindow*> windows = FMdiArea->subWindowList();
  QList<Qt::WindowStates> states;
  for (QMdiSubWindow* w : windows)
    states << w->windowState();
  const auto restoreOthers = [&] {
    for (int i = 0; i < windows.size(); ++i)
      if (windows[i]->windowState() != states[i])
        windows[i]->setWindowState(states[i]);
    if (wasActive)
      FMdiArea->setActiveSubWindow(wasActive);
  };
  TChild* child = CreateChildWindow(this, FMdiArea);
  try {
    child->ShowWorkArea(false);
    // While it loads the window is named by its file, in every language,
    // not by the new document's default caption.
    child->setWindowTitle(QFileInfo(FileName).fileName());
    ShowChildWindow(this, child);
    child->PaintNow();
    platform::FileStamp read;
    {
      TEtikettFiler filer(child->Session());
      filer.Load(FileName);
      read = filer.Stamp();
    }
    child->SetFileName(FileName);
    child->Session().FileNamed = true;
    child->Session().FileVersion = read;
    child->SetEtikett(child->Etikett());
    child->SetModified(false);
    ActiveFormChange();
    child->ShowWorkArea(true);
    child->mnuGanzClick();
    ActiveFormChange();
    return child;
  } catch (const TLoadStopped&) {
    // Stopped by the user: no half document stays open, nothing to say.
    delete child->parentWidget();
    restoreOthers();
  } catch (const Exception& E) {
    delete child->parentWidget();
    restoreOthers();
    // A refusal is a failure, not a piece of information.
    platform::Messages().MessageBox(E.Message(), QString(), platform::MsgType::Error, platform::mbOK);
  } catch (const std::exception& E) {
    delete child->parentWidget();
    restoreOthers();
    platform::Messages().MessageBox(QString::fromLocal8Bit(E.what()), QString(), platform::MsgType::Error,
                                    platform::mbOK);
  }
  ActiveFormChange();
  return nullptr;
}

void TMaster::mnuNeuClick()
{
  // Ending without a printer: the choosers answer Cancel at once.
  const bool terminating = TerminateRequested;
  switch (FSetup.Edition.Edition) {
  case TEdition::Label:
    if (!terminating)
      FChooser->ExecuteDateiNeu(*this);
    break;
  case TEdition::BusinessCard:
    if (!terminating)
      FChooser->ExecuteCardChooser(*this);
    mnuAnsichtGanzClick();
    break;
  case TEdition::CDLabel: {
    const bool showOpen = FirstNew;
    FirstNew = false;
    TEtikett sheet;
    bool hasSheet = false;
    const int result = terminating ? TNewDocumentChooser::mrCancel
                                   : FChooser->ExecuteCDTemplateChooser(*this, showOpen, sheet, hasSheet);
    if (result == TNewDocumentChooser::mrOk) {
      NewChild(hasSheet ? &sheet : nullptr);
      mnuAnsichtGanzClick();
      if (TChild* a = ActiveChild())
        a->mnuNeuZeichnenClick();
    } else if (result == TNewDocumentChooser::mrOpen) {
      mnuOeffnenClick();
    } else if (result == TNewDocumentChooser::mrWizard) {
      FChooser->ExecuteCDDesignWizard(*this, sheet);
    }
    break;
  }
  }
}

void TMaster::mnuOeffnenClick()
{
  platform::FileDialogOptions o;
  o.MustExist = true;
  o.Title = GetLangText(QStringLiteral("IDS_MASTERMSG1"));
  o.DefaultExt = DocumentExtension;
  o.Filter = GetDocumentFileFilter();
  TVXRegIniFile& reg = GetRegIniFile();
  o.Preview = reg.ReadBool(QStringLiteral("Allgemein"), QStringLiteral("Preview"), true);
  o.OnPreview = &TMaster::OpenDialogPreview;
  // The folder of the last file dialog; none kept, unreadable settings or
  // a folder since removed: the one opened from last in this run, at first
  // the documents folder.
  o.Folder = LastFileFolder();
  if (o.Folder.isEmpty() || !QFileInfo(o.Folder).isDir())
    o.Folder = LastOpenFolder;
  if (!TerminateRequested && platform::FileDialogs().OpenFile(o)) {
    OpenDocument(o.FileName);
    LastOpenFolder = QFileInfo(o.FileName).absolutePath();
    KeepLastFileFolder(LastOpenFolder);
    reg.WriteBool(QStringLiteral("Allgemein"), QStringLiteral("Preview"), o.Preview);
  }
  if (TChild* c = ActiveChild())
    c->mnuNeuZeichnenClick();
}

bool TMaster::OpenDialogPreview(QImage& Bitmap, const QString& FileName)
{
  platform::WaitCursor Wait;
  QImage Thumb(std::max(1, Bitmap.width() - 20), std::max(1, Bitmap.height() - 20), QImage::Format_RGB32);
  if (!DrawDocumentThumbnail(Thumb, FileName))
    return false;
  Bitmap.fill(Qt::white);
  QPainter P(&Bitmap);
  P.drawImage((Bitmap.width() - Thumb.width()) / 2 - 1, (Bitmap.height() - Thumb.height()) / 2 - 1, Thumb);
  return true;
}

void TMaster::OpenStartDocument(const QStringList& Arguments)
{
  // "/RESWRITE" in front has the texts written at the end; it names no
  // document.
  QStringList Names = Arguments;
  if (!Names.isEmpty() && Names.front().compare(QLatin1String("/RESWRITE"), Qt::CaseInsensitive) == 0)
    Names.removeFirst();
  // Every document named opens in its own window, as dropped ones do (a
  // name with blanks typed without quotes arrives in pieces). A name that
  // is not there, or is a folder, device or pipe, is named to the user; a
  // name the system's character set cannot read is there, not missing. When
  // no name was a file, the program starts as without one.
  bool NamedAFile = false;
  QStringList NotOpened;
  for (const QString& Name : Names) {
    if (QFileInfo(Name).isFile()) {
      OpenDocument(Name);
      NamedAFile = true;
      continue;
    }
    QString Text = platform::CheckFile(Name) == platform::FileState::NotAFile ? NotAFileMessage(Name)
                                                                              : UnreadableNameMessage(Name);
    if (Text.isEmpty())
      Text = FormatLangText(QStringLiteral("IDS_STARTFILEMISSING"), {Name});
    NotOpened << Text;
  }
  if (!NotOpened.isEmpty())
    platform::Messages().MessageBox(NotOpened.join(QStringLiteral("\r\n")), QString(),
                                    platform::MsgType::Warning, platform::mbOK);
  if (!NamedAFile)
    mnuNeuClick();
}

void TMaster::AskPrinterBorders()
{
  // An unreadable cache file is reported and the start goes on.
  RunCommand([] {
    TPrinterBorders borders;
    GetPrinterSupport().GetPrinterBorders(borders);
  });
}

void TMaster::mnuAnsichtGanzClick()
{
  if (TChild* c = ActiveChild())
    c->mnuGanzClick();
}

void TMaster::cmdDruckerrandClick()
{
  Action(QStringLiteral("mnuAnsichtDruckrand"))
    ->setChecked(Action(QStringLiteral("cmdDruckerrand"))->isChecked());
  for (TChild* c : Children())
    c->InvalidateWorkArea();
}

void TMaster::cmdGitterClick()
{
  Action(QStringLiteral("mnuAnsichtGitter"))->setChecked(Action(QStringLiteral("cmdGitter"))->isChecked());
  for (TChild* c : Children())
    c->InvalidateWorkArea();
}

void TMaster::ToggleAction(const QString& Name)
{
  if (QAction* a = Action(Name))
    a->trigger();
}

// --- dropped files ------------------------------------------------------------------

void TMaster::dragEnterEvent(QDragEnterEvent* Event)
{
  if (Event->mimeData()->hasUrls())
    Event->acceptProposedAction();
}

void TMaster::dropEvent(QDropEvent* Event)
{
  const QList<QUrl> urls = Event->mimeData()->urls();
  Event->acceptProposedAction();
  RunCommand([&] { OpenDroppedFiles(urls); });
}

void TMaster::OpenDroppedFiles(const QList<QUrl>& Files)
{
  // Files of another kind (a picture, a table) are no documents: they are
  // named once, with what the window takes, instead of as damaged ones.
  QStringList Others;
  for (const QUrl& u : Files) {
    if (!u.isLocalFile())
      continue;
    const QString Name = u.toLocalFile();
    if (TEtikettFiler::IsOtherKindOfFile(Name))
      Others << Name;
    else
      OpenDocument(Name);
  }
  if (Others.isEmpty())
    return;
  const QString Text =
    Others.size() == 1
      ? FormatLangText(QStringLiteral("IDS_DROPKEINDOKUMENT"), {Others.front(), DocumentExtension})
      : FormatLangText(QStringLiteral("IDS_DROPKEINEDOKUMENTE"),
                       {Others.join(QStringLiteral(", ")), DocumentExtension});
  platform::Messages().MessageBox(Text, QString(), platform::MsgType::Warning, platform::mbOK);
}

// --- command refresh -----------------------------------------------------------------

void TMaster::ActiveFormChange()
{
  if (Closing || FDeferredPending)
    return;
  FDeferredPending = true;
  QCoreApplication::postEvent(this, new QEvent(DeferredEvent));
}

bool TMaster::event(QEvent* Event)
{
  if (Event->type() == DeferredEvent) {
    FDeferredPending = false;
    RunCommand([&] { DeferredRefresh(); });
    return true;
  }
  // The long part of the hint under the pointer goes to the status bar.
  if (Event->type() == QEvent::StatusTip) {
    SetStatusText(static_cast<QStatusTipEvent*>(Event)->tip());
    return true;
  }
  if (Event->type() == QEvent::WindowActivate)
    RunCommand([&] { FormActivate(); });
  return QMainWindow::event(Event);
}

void TMaster::DeferredRefresh()
{
  if (Closing)
    return;
  const bool open = ChildCount() > 0;
  ShowOpenMenus(open);
  RefreshPalette();
  if (TChild* c = ActiveChild())
    c->UpdateCommands();
  DisableUnbuiltCommands();
  UpdateDatabaseMenu();
  for (const char* n : {"cmdZurmaHomepage", "cmdDacelHomepage"}) {
    Action(QString::fromLatin1(n))->setVisible(false);
    Action(QString::fromLatin1(n))->setEnabled(false);
  }
}

void TMaster::ApplicationEvents1Exception(const QString& Message) { ShowCommandError(Message); }

// --- windows --------------------------------------------------------------------------

namespace {

// The document windows that are not minimised share the work space, one
// after another in Direction.
void TileSubWindows(QMdiArea* Area, Qt::Orientation Direction)
{
  QList<QMdiSubWindow*> windows;
  for (QMdiSubWindow* w : Area->subWindowList())
    if (!w->isMinimized() && w->isVisible())
      windows << w;
  const std::vector<QRect> rects = TileRects(Area->viewport()->rect(), int(windows.size()), Direction);
  for (int i = 0; i < windows.size(); ++i) {
    windows[i]->showNormal();
    windows[i]->setGeometry(rects[size_t(i)]);
  }
}

// Minimised windows in a row along the bottom of the work space.
void ArrangeIcons(QMdiArea* Area)
{
  QList<QMdiSubWindow*> icons;
  for (QMdiSubWindow* w : Area->subWindowList())
    if (w->isMinimized())
      icons << w;
  if (icons.isEmpty())
    return;
  const QSize size = icons.first()->size();
  const std::vector<QRect> rects = IconRects(Area->viewport()->rect(), int(icons.size()), size);
  for (int i = 0; i < icons.size(); ++i)
    icons[i]->move(rects[size_t(i)].topLeft());
}

} // namespace

void TMaster::mnuUebereinanderClick() { TileSubWindows(FMdiArea, Qt::Vertical); }

void TMaster::mnuNebeneinanderClick() { TileSubWindows(FMdiArea, Qt::Horizontal); }

void TMaster::mnuUeberlappendClick() { FMdiArea->cascadeSubWindows(); }

void TMaster::mnuSymboleanordnenClick() { ArrangeIcons(FMdiArea); }
