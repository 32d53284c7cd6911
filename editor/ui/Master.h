#pragma once

#include "core/ui/LocalizerForm.h"
#include "document/Clipboard.h"
#include "editor/EditionSettings.h"

#include "platform/CanvasTypes.h"

#include <QMainWindow>
#include <QString>

class QImage;

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QActionGroup;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMenuBar;
class QStatusBar;
class QTimer;
class QToolButton;
class QUrl;
class TAutoFormPopupButton;
class TChild;
class TSpeedButton;
class TVXColorPopupButton;
class TVXPenWidthButton;
class TVXRastenButton2;
class TVXStatusBar;
class TZRTColorToolbar;
class TZRTTBComboBox;
class TZRTTBFontComboBox;
class TEinzelEtikett;
class TEtikett;
class TFillData;
class TLast4Files;
class TMaster;

// What the New command opens in each edition. The default makes a document
// on the default label stock without asking.
class TNewDocumentChooser
{
public:
  virtual ~TNewDocumentChooser() = default;
  // Label edition: the article chooser; on OK it makes the document
  // (TMaster::NewChild), gives it the chosen stock and zooms it to the
  // whole label. True on OK.
  virtual bool ExecuteDateiNeu(TMaster& Master);
  // Business-card edition: the card chooser, which makes the document
  // itself when confirmed.
  virtual void ExecuteCardChooser(TMaster& Master);
  // CD-label edition: the template chooser, with its Open button when
  // ShowOpenButton. Results: 1 a stock was chosen (Sheet holds it; false
  // HasSheet when none is selected), 2 cancelled, 20 Open, 21 design wizard.
  enum : int { mrOk = 1, mrCancel = 2, mrOpen = 20, mrWizard = 21 };
  virtual int ExecuteCDTemplateChooser(TMaster& Master, bool ShowOpenButton, TEtikett& Sheet, bool& HasSheet);
  // The CD design wizard on Sheet; on OK it makes the document. True on OK.
  virtual bool ExecuteCDDesignWizard(TMaster& Master, const TEtikett& Sheet);
};

// What a program hands the main window besides its edition.
struct TMasterSetup
{
  TEditionSettings Edition;
  // Null: the plain chooser that makes documents on the default stock.
  std::shared_ptr<TNewDocumentChooser> Chooser;
  // Makes the desktop open the edition's documents with the program; tests
  // leave it empty.
  std::function<void(const QString& Extension)> RegisterDocumentType;
};

// The main window: a work space of document windows with the program's
// menus and toolbar commands. Most commands go to the active document
// window; the main window makes and opens documents, arranges the windows,
// switches the language and keeps the recent files, manuals and links.
class TMaster : public QMainWindow, public TLocalizerFormBase
{
  Q_OBJECT
public:
  explicit TMaster(const TMasterSetup& Setup, QWidget* Parent = nullptr);
  ~TMaster() override;

  const TEditionSettings& Edition() const { return FSetup.Edition; }

  // Fields the other windows read.
  std::unique_ptr<TFillData> ToolbarFill;
  std::unique_ptr<TLast4Files> RecentFiles;
  int NewDocumentCounter = 1;
  bool FirstNew = true;
  bool MovingOrSizing = false;
  bool Closing = false;
  QString LastOpenFolder;
  bool HelpPanelVisible = false;
  // Snap-grid width in millimetres (the toolbar's grid button).
  double GitterWeite = 1.0;
  // No printer: the program ends after the start instead of running.
  bool TerminateRequested = false;
  // The start document is open (or New has run): messages that wait for a
  // quiet moment may come now.
  bool StartDone = false;

  // The document windows.
  TChild* ActiveChild() const;
  QList<TChild*> Children() const;
  int ChildCount() const;
  QMdiArea* MdiArea() const { return FMdiArea; }
  QAction* Action(const QString& Name) const;
  QMenu* Menu(const QString& Name) const;

  // A new untitled document window, maximised when it is the only one, on
  // Sheet; without one on the default stock of the settings (and the user
  // is told when that could not be read).
  TChild* NewChild(const TEtikett* Sheet = nullptr);
  // Opens a document in a new window; null when it could not be read (the
  // reason was shown).
  TChild* OpenDocument(const QString& FileName);
  // The window that shows the file FileName, when one does (by the file's
  // real path, or by its cleaned path when the file is gone; windows of
  // documents not yet saved under a name of their own show no file).
  // Except is passed over (the window that asks).
  TChild* ChildOfFile(const QString& FileName, const TChild* Except = nullptr) const;
  void mnuNeuClick();
  void mnuOeffnenClick();
  // The open dialog's preview: the document's thumbnail centred on a white
  // Bitmap; false when FileName shows nothing.
  static bool OpenDialogPreview(QImage& Bitmap, const QString& FileName);
  void mnuAnsichtGanzClick();
  void cmdDruckerrandClick();
  void cmdGitterClick();
  // Files dropped on the window, each in a window of its own; files of
  // another kind are named, with what the window takes.
  void OpenDroppedFiles(const QList<QUrl>& Files);
  // The start: each file named on the command line opens in its own
  // window, the names that are no file are named; none a file: New.
  void OpenStartDocument(const QStringList& Arguments);
  // Measures the printer's borders once (cached in the user's data folder);
  // an unreadable cache file is reported. The start runs it when the splash
  // goes, before the start document that needs the printer anyway: asking
  // the print system for its queues does not hold up the first window.
  void AskPrinterBorders();

  // Every change of selection, tool, undo or clipboard ends here: one
  // deferred refresh of the commands.
  void ActiveFormChange();
  // The refresh itself (the deferred event's handler).
  void DeferredRefresh();

  // The error box of a command that failed.
  void ApplicationEvents1Exception(const QString& Message);

  // Language menu: the menu itself (Sender "mnuSprache") lists the
  // available languages; an item switches to its language.
  void mnuSpracheClick(QObject* Sender);
  // Checks the Language menu's item of the language spoken.
  void CheckLanguageItem();
  void AfterLocalize() override;

  // Window menu.
  // The four arrangement items are enabled exactly while a document window
  // is open (bound to no menu).
  void mnuFensterClick();
  void mnuUebereinanderClick();
  void mnuNebeneinanderClick();
  void mnuUeberlappendClick();
  void mnuSymboleanordnenClick();

  // Help.
  bool OpenPdfFile(const QString& Path);
  void ShowHelpPanel(bool Visible);
  void InitHelpPanel();
  void ShowTipsPage();
  int GetTipsPageCount() const { return 0; }
  // A link of a help page; true when it was recognised.
  bool HTMLViewerHotSpotClick(const QString& Link);
  void mnuAnleitungClick();
  void mnuHandbuchDodaraduZevuSoftwareClick();
  // Starts the order program beside this one; a box only when it cannot
  // be started (bound to no control).
  void mnuEZA2Click();
  // The status bar's hidden "Save Visi": the active document window's
  // design wizard layout file, to a file the user names.
  void BtnVisiVorlageClick();

  // Flips a toggle command and runs its handler.
  void ToggleAction(const QString& Name);

  void LoadCursors();
  void LoadViewSettings();

  // The menu and toolbar commands with their handlers (objectName, caption,
  // shortcut, start visibility are the window's).
  QList<QAction*> CommandActions() const;

  static constexpr int UM_DEFERRED = 1025;

  // --- tool palette, formatting toolbar and status bar ---
  // A control of the palette or the toolbar by its name.
  QWidget* Control(const QString& Name) const;
  TSpeedButton* SpeedButton(const QString& Name) const;
  TZRTTBFontComboBox* cbFontName = nullptr;
  TZRTTBComboBox* cbFontSize = nullptr;
  TVXColorPopupButton* colpopPen = nullptr;
  TVXColorPopupButton* colpopBrush = nullptr;
  TVXColorPopupButton* colpopFont = nullptr;
  TVXPenWidthButton* VXPenWidthButton1 = nullptr;
  TVXRastenButton2* RastenBtn = nullptr;
  TAutoFormPopupButton* cmdAutoForm = nullptr;
  TZRTColorToolbar* ZRTColorToolbar1 = nullptr;
  TVXStatusBar* VXStatusBar1 = nullptr;

  // The status bar's text: a blank and Text.
  void SetStatusText(const QString& Text);
  // A palette button's Tag to the active document window's tool.
  void UpdateDrawState(QObject* Sender);
  // A picture from the chooser in the middle of the label, 90 % of its size
  // in the picture's proportions, added selected (bound to no control).
  void cmdLumareClick();
  // The order-form notice (bound to no control).
  void mnuVordruckeClick();
  // A press on the palette's background: with Shift the window takes
  // 800 x 600 pixels.
  void panWerkzeugMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift);
  // The select tool: cmdPfeil down and its tool set.
  void SelectArrowTool();
  // The keyboard goes to the active document window again.
  void FocusActiveChild();
  void LayoutToolPalette();
  void panToolbarResize();
  // The pen colour for new figures.
  TColor PenButtonColor() const;
  // The toolbar shows the first selected figure's text style.
  void SetToolbarFontName(const QString& Name);
  void SetToolbarFontSize(const QString& Size);
  void SetToolbarFontStyle(bool Bold, bool Italic, bool Underline);
  void SetToolbarAlignment(int H, int V);

  // Formatting handlers: each applies to the selection of the active design.
  void cbFontNameChange();
  void cbFontSizeClick();
  void cbFontNameFontChange(const QString& Name);
  void FontStyleClick(QObject* Sender);
  void TextAlignClick();
  void ccbStiftColorChange(TColor Color);
  void ccbBrushColorChange(TColor Color);
  void ccbFontColorChange(TColor Color);
  void colpopPenMenuButtonClick(int BtnIndex);
  void colpopBrushMenuButtonClick(int BtnIndex);
  void colpopFontMenuButtonClick(int BtnIndex);
  void VXPenWidthButton1PenWidthChange(double Width);
  void ZRTColorToolbar1SelectColor(int Typ, TColor Color);
  void GitterweiteChange(double Value);
  void VXRastenButton1WinkelChange(double Value);
  void cbFuellungMusterMusterChange(uint8_t Style);
  void cmdAutoFormAutoFormSelect(const QString& ClassName);
  void cmdAutoFormCancelSelect();

  // Whether the clipboard holds something to paste; tests replace it.
  std::function<bool()> ClipboardCanPaste = [] { return ::ClipboardCanPaste(); };
  // The main window stopped moving: every work area repaints in full.
  void EndMoveOrSize();
  QTimer* MoveSizeTimer() const { return FMoveSizeTimer; }

protected:
  void closeEvent(QCloseEvent* Event) override;
  bool event(QEvent* Event) override;
  void dragEnterEvent(QDragEnterEvent* Event) override;
  void dropEvent(QDropEvent* Event) override;
  void moveEvent(QMoveEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void FormCreate();
  void FormDestroy();
  void BuildMenus();
  void BuildToolbar();
  void BuildPanels();
  void BindCommands();
  void BindHelpCommands();
  void BuildToolPalette(QWidget* Parent);
  void BuildFormatToolbar();
  void BindFormatControls();
  void RefreshPalette();
  void FormActivate();
  // The Paste button and the Edit menu's Paste item follow the clipboard.
  void UpdatePasteCommands();
  // Runs Op on the active design of the active document window.
  void ForDesign(const std::function<void(TEinzelEtikett&)>& Op);
  void BeforeLocalize() override;
  void ApplyEditionSettings();
  void WatchSettingsFailure();
  void FitToScreen();
  void UpdateUndoCaption();
  void UpdateDatabaseMenu();
  void UpdateWindowList();
  void ShowOpenMenus(bool Open);
  void DisableUnbuiltCommands();
  void SplitHints();
  // The designed (German) texts of the window's commands and menus, put
  // back after a translation wherever the language has no text of its own.
  void RegisterCatalogueNames();
  void OpenCatalogue(const QString& Key);
  void OpenWebPage(const QString& Url, bool ReportFailure);
  // Runs Command on the active document window, when there is one.
  void ForChild(const std::function<void(TChild&)>& Command);
  QAction* AddAction(QMenu* Menu, const char* Name, const QString& Caption, const QKeySequence& Shortcut,
                     bool Visible);

  TMasterSetup FSetup;
  std::shared_ptr<TNewDocumentChooser> FChooser;
  QMdiArea* FMdiArea = nullptr;
  QMenuBar* FMenuBar = nullptr;
  QWidget* FToolbar = nullptr;
  QWidget* FPalette = nullptr;
  QStatusBar* FStatusBar = nullptr;
  QWidget* FRight = nullptr;
  QWidget* FColorToolbar = nullptr;
  QWidget* FHTMLView = nullptr;
  QWidget* FWerbung = nullptr;
  QWidget* FHTMLHelpTitle = nullptr;
  QActionGroup* FLanguageGroup = nullptr;
  QAction* FWindowListSeparator = nullptr;
  QList<QAction*> FWindowList;
  bool FDeferredPending = false;
  QTimer* FMoveSizeTimer = nullptr;
  QTimer* FSettingsFailureTimer = nullptr;
  // Set by every translation of the window (AfterLocalize).
  bool FLocalized = false;
};

// The process-wide main window; null while there is none.
extern TMaster* Master;
