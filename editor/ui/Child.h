#pragma once

#include "core/ScaleCanvas.h"
#include "core/ui/LocalizerForm.h"
#include "document/Etikett.h"
#include "editor/DocumentSession.h"
#include "editor/DrawState.h"
#include "editor/WorkAreaTracker.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QFrame;
class QLabel;
class QMenu;
class QAction;
class TMaster;
class TEinzelEtikett;
class TMMWindow;
class TKVLineal;
class TZRTTabSet;
class TSpeedButton;
class TMyScrollBox;
class TChildSplitter;
class TDataBaseConnector;
class TAbstractAutoShape;
class TElementManipulator;
class TMMWindowManipulatorArea;
class TFigure;
struct TTool;

// The printer's unprintable strips measured on the label, millimetres from
// its edges: left/top above 0.12 or right/bottom below -0.12 reach into the
// label by that much.
struct TPrinterMargins
{
  double Left = 0;
  double Top = 0;
  double Right = 0;
  double Bottom = 0;
};

// The strips for a sheet printed on a page whose unprintable strips are
// StripLeft .. StripBottom (millimetres) and whose size is PageWidth x
// PageHeight; a landscape sheet turns them onto its label.
TPrinterMargins ComputePrinterMargins(const TEtikett& E, double StripLeft, double StripTop, double StripRight,
                                      double StripBottom, double PageWidth, double PageHeight);

// The toolkit's cache of style pictures names each picture after the
// palette it was drawn with, and windows and dialogs with colours of their
// own bring new palettes: a closed one's pictures are never asked for
// again, yet they would fill the cache to its bound with every cycle of new,
// print and close. Emptied when a document window closes and after a
// print job.
void ForgetClosedWindowsPictures();

// The document window: one open document in a window of the main window's
// work space. The document itself (label stock, designs, data connection,
// file name, modified state) is its session's; the window shows the session
// (a tab of the design bar per design, the drawing surface with its rulers,
// the field side panel), paints the active design, carries out the commands
// the main window forwards to it and answers what the session asks of a
// widget.
class TChild : public QWidget, public TLocalizerFormBase, public TTrackerSite, public TDocumentSessionView
{
  Q_OBJECT
public:
  explicit TChild(TMaster* Master, QWidget* Parent = nullptr);
  ~TChild() override;

  // The document shown.
  TDocumentSession& Session() { return *FSession; }
  // Shorthands for the session's.
  TDocumentContext* Context() { return FSession.get(); }
  TEtikett& Etikett() { return FSession->Etikett(); }
  TEinzelEtikett* ActiveDesign() { return FSession->ActiveDesign(); }
  int DesignCount() { return FSession->DesignCount(); }
  TEinzelEtikett& Design(int Index) { return FSession->Design(Index); }
  void SetActiveDesign(int Index) { FSession->SetActiveDesign(Index); }
  void SetModified(bool Value) { FSession->SetModified(Value); }
  // The document's data connection in the label edition; null in the
  // editions without one.
  TDataBaseConnector* Connector() { return FSession->Connector(); }

  // Current tool.
  TDrawState DrawState = TDrawState::Select;
  // Colour of the 5-mm grid.
  TColor GridColor = 0xF0F0F0;
  // The auto shape the auto-shape tool draws; the main window's flyout
  // chooses it.
  QString AutoShapeClass = QStringLiteral("TPfeilShape");

  // Changes the tool: every tool but select and zoom box puts the selection
  // away, those two show its trackers again.
  virtual void SetDrawState(TDrawState State);
  // The row of the current tool.
  const TTool& Tool() const;
  TPrinterMargins PrinterMargins;
  // During a paint the update rectangle in millimetres, afterwards
  // (-1000, -1000, 1000, 1000).
  double PaintWorldRect[4] = {-1000, -1000, 1000, 1000};
  bool FieldListVisible = false;
  int FieldPanelWidth = 150;

  // Controls by their names.
  TMMWindow* MMWin = nullptr;
  TKVLineal* LinHori = nullptr;
  TKVLineal* LinVert = nullptr;
  QFrame* Panel1 = nullptr;
  QFrame* Panel2 = nullptr;
  QFrame* Panel3 = nullptr;
  QFrame* Panel4 = nullptr;
  QFrame* Shape1 = nullptr;
  TSpeedButton* cmdEtiPlus = nullptr;
  TSpeedButton* cmdEtiMinus = nullptr;
  TZRTTabSet* EtiTab = nullptr;
  TChildSplitter* pSplitter = nullptr;
  TMyScrollBox* scroboField = nullptr;
  QWidget* panField = nullptr;
  QMenu* mnuPopUp = nullptr;
  QMenu* pmTabset = nullptr;
  QAction* mnuDesignUmbenennen = nullptr;
  QAction* mnuTabLinks = nullptr;
  QAction* mnuTabRechts = nullptr;
  // Zoom bar of single-label sheets: key (number as text) and control.
  std::vector<std::pair<QString, QWidget*>> ZoomButtons;
  // The zoom in percent beside the bar's "Zoom:" caption (a child of it).
  QLabel* ZoomValue = nullptr;

  TMaster* Master() const { return FMaster; }

  // Stores the path; the window caption becomes the bare file name.
  void SetFileName(const QString& Name) { FSession->SetFileName(Name); }
  // Copies the label stock into the window's own and lays the window out
  // for it.
  virtual void SetEtikett(const TEtikett& Source);
  // The document keeps the default label stock of the settings: when that
  // stock could not be read, the user is told that it starts on the
  // program's own sheet. Once; a window given another stock, or a document
  // read from a file, says nothing.
  void NameUnreadDefaultStock();
  // Adds a design tab; Sender the button asks whether to copy the figures.
  void cmdEtiPlusClick(QObject* Sender);
  void cmdEtiMinusClick();
  void EtiTabClick();
  void EtiTabMouseDown(Qt::MouseButton Button, int X, int Y);
  void pmTabsetPopup();
  void MoveTab(int Delta);
  void RenameDesign();
  void LayoutDesignBar();
  void AfterLocalize() override;
  int TabIndex() const;

  // Work area.
  QWidget* WorkArea() const;
  double Zoom() const;
  // The work area's scaler (the off-screen canvas while it paints
  // off-screen).
  TScaleCanvas& GetScaler();
  virtual void SetZoom(double Value);
  // Hidden while a file loads (the panel shows "Datei wird geladen").
  void ShowWorkArea(bool Visible);
  // Repaints now.
  void PaintNow();
  void UpdateRulers();
  // Moves both rulers' pointer marks to a point of the work area (viewport
  // pixels).
  void ShowRulerMarks(int X, int Y);
  // Repaints both rulers; the repaint drops their pointer marks.
  void RepaintRulers();
  void UpdatePrinterMargins();
  // Called when the window becomes the active one.
  void FormActivate();

  // Painting steps (the canvas is Scaler's).
  void pbPaint(TScaleCanvas& Scaler);
  void PaintBackground(TScaleCanvas& Scaler);
  void PaintGrid(TScaleCanvas& Scaler);
  void PaintPrinterMargins(TScaleCanvas& Scaler);
  void RebuildClipRegions(TScaleCanvas& Scaler);
  // The main window's grid and printer-margin buttons; tests may set them.
  bool GridShown() const;
  bool PrinterMarginsShown() const;

  // Called by the main window's deferred refresh: enables the commands.
  virtual void UpdateCommands();
  // Whether the window may close: asks to save unsaved changes. No changes
  // nothing; the window closes with its changes unsaved.
  virtual bool CloseQuery();

  // Field side panel.
  void UpdateFieldPanel() override;
  void FieldLabelPressed(int Index);
  void FieldEditEnter(int Index);
  void FieldEditExit(int Index);

  // Commands the main window forwards to the active document window.
  virtual void mnuSpeichernClick();
  virtual void mnuSpeichernUnterClick();
  virtual void mnuSpeichernVorlageClick();
  virtual void mnuSchliessenClick();
  virtual void mnuVorlagenVerwaltenClick();
  // The label's size and orientation and the active design's rich texts as
  // a layout file of the design wizard.
  void SaveTemplateIni(const QString& FileName);
  virtual void mnuExportClick();
  virtual void mnuDruckenClick();
  virtual void mnuDruckereinrichtungClick();
  virtual void mnuDruckpositionClick();
  virtual void mnuRueckgaengigClick();
  virtual void mnuAusschneidenClick();
  virtual void mnuKopierenClick();
  virtual void mnuEinfuegenClick();
  virtual void mnuElementeAusrichtenClick();
  virtual void mnuNeuZeichnenClick();
  virtual void mnuEinsNachVorneClick();
  virtual void mnuNachVorneClick();
  virtual void mnuEinsNachHintenClick();
  virtual void mnuNachHintenClick();
  virtual void mnuEtikettUmbenennenClick() { RenameDesign(); }
  virtual void mnuGruppierenClick();
  virtual void mnuUnGroupClick();
  virtual void InsertPicture();
  virtual void mnuZoom050Click();
  virtual void mnuZoom100Click();
  virtual void mnuZoom200Click();
  virtual void mnuZoomBreiteClick();
  virtual void mnuAnsichtEtikettenHoeheClick();
  virtual void mnuGanzClick();
  virtual void mnuAnsichtZoomAlleObjekteClick();
  virtual void mnuAnsichtZoomAuswahlClick();
  virtual void mnuVerwendungshinweisClick();
  virtual void mnuAnsichtDruckrandClick();
  virtual void mnuAnsichtGitterClick();
  virtual void mnuClipRingClick();
  virtual void mnuBogenRueckseiteClick();
  virtual void mnuBogenGedrehtClick();
  virtual void mnuFormatFeldClick();
  virtual void ChangeLabelType();
  virtual void mnuFelderBearbeitenClick();
  virtual void mnuFeldlisteAnzeigenClick();
  virtual void mnuFeldnamenAnzeigenClick();
  // Zoom bar: 0 the whole label, n the n-th zoom region.
  void ZoomButtonClick(int Tag);

  // Commands of the context menu and the ones the design carries out.
  void mnuLoeschenClick();
  void mnuAllesAuswaehlenClick();
  void mnu90ClockwiseClick();
  void mnu90CounterClockwiseClick();
  void mnu180drehenClick();
  void mnuAuswahlkopierenClick(int Tag);
  void mnuAuswahlverschiebenClick(int Tag);
  // Ring 1 top, 2 middle, 3 bottom.
  void ZentrierenAufRing(int Ring);
  void mnuZwZentrierenClick();
  void mnuEigenschaftenClick();
  void Panel4DblClick();
  // The snap grid's colour (its menu item is never shown).
  void mnuGitterfarbeClick();
  void mnuEtikettentypClick();
  // The label-stock chooser of the label-type change: true on OK with the
  // chosen sheet in Chosen. Without one the change does nothing.
  static std::function<bool(const TEtikett& Current, TEtikett& Chosen)> LabelTypeChooser;

  // --- tools and mouse editing of the drawing surface ---
  // Left or right press; Double for the second press of a double click.
  void pbMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y, bool Double = false);
  void pbMouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
  void pbMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
  void sbKeyDown(int& Key, Qt::KeyboardModifiers Shift);
  void sbKeyUp(int& Key, Qt::KeyboardModifiers Shift);
  // True when the key was taken.
  bool FormKeyDown(int Key, Qt::KeyboardModifiers Shift);
  void FormKeyUp(int Key, Qt::KeyboardModifiers Shift);
  // A field label of the side panel dropped at (X, Y).
  void pbDragDrop(int FieldIndex, int X, int Y);
  bool pbDragOver(QObject* Source);
  // Rebuilds the rich-text table editor for the selection.
  void UpdateTableManipulator();
  TElementManipulator* TableManipulator() const { return FTableManipulator.get(); }
  // The cursor of the state when no drag runs.
  int StateCursor(Qt::KeyboardModifiers Shift) const;
  // A tool's figure, made and added as a release with the rubber band
  // from From to To would; false when nothing was added.
  bool CreateFigure(TPoint From, TPoint To);
  // The tracker drag running now, if any.
  TCustomTracker* DragTracker() const { return FDragTracker; }

  bool Dragging = false;
  // 0 none, 1 rubber band, 2 moving the selection, 4 a tracker took the
  // press.
  int SelectMode = 0;
  TPoint PressPoint;
  TPoint CurrentPoint;
  TPoint RubberFrom;
  TPoint RubberTo;
  // The band of the last release was a click (no drag), made 100 pixels.
  bool BandClicked = false;
  bool OutlineDrawn = false;
  bool MovedBeyondThreshold = false;
  // Device rectangle repainted after a release.
  TRect RefreshRect;
  // The modifiers the document window sees; tests may fix them.
  std::function<Qt::KeyboardModifiers()> ModifierSource;
  // Test hook: shows the context menu instead of QMenu::exec.
  std::function<void(QMenu* Menu, const QPoint& ScreenPos)> PopupHook;

  // TDocumentSessionView: the work area and the main window.
  TScaleCanvas* WorkAreaScaler() override { return &GetScaler(); }
  void InvalidateDeviceRect(const TRect& R) override;
  TRect PaintRect() override { return FPaintRect; }
  const std::vector<platform::Region>* ClipRegions() override { return &FClipRegions; }
  void SetDragOverlay(const TDragOverlay& Overlay) override;
  std::unique_ptr<TRectTracker> CreateRectTracker() override;
  std::unique_ptr<TLineTracker> CreateLineTracker() override;
  bool ShowFieldNames() override;
  std::optional<bool> ClipRingCommandVisible() override;
  void SetLoadingCaption(const QString& Caption) override;
  void FileNameChanged() override;
  void DocumentSaved() override;
  bool FileOpenElsewhere(const QString& Path) override;
  void DesignListChanged() override;
  void ActiveDesignChanged() override;

  // TTrackerSite
  TScaleCanvas& TrackerScaler() override { return GetScaler(); }
  void InvalidateTrackerRect(const TRect& R) override { InvalidateDeviceRect(R); }
  double TrackerSnapX(double X) override { return FSession->SnapToGridX(X); }
  double TrackerSnapY(double Y) override { return FSession->SnapToGridY(Y); }
  int TrackerScreenWidth() override;
  Qt::KeyboardModifiers TrackerModifiers() override;
  int TrackerCursor() override { return FCursor; }
  void SetTrackerCursor(int Cursor) override { SetWorkAreaCursor(Cursor); }
  void TrackerStarted(TCustomTracker& Tracker) override;
  void TrackerEnded(TCustomTracker& Tracker) override;

  // TEinzelEtikettHost: what needs a widget.
  void RefreshCommands() override;
  void SelectArrowTool() override;
  TColor PenButtonColor() override;
  void SetToolbarFontName(const QString& Name) override;
  void SetToolbarFontSize(const QString& Size) override;
  void SetToolbarFontStyle(bool Bold, bool Italic, bool Underline) override;
  void SetToolbarAlignment(int H, int V) override;
  void InvalidateWorkArea() override;
  void SetWorkAreaCursor(int Cursor) override;
  const TFillData* ToolbarFill() override;
  bool ExecuteTextInputDlg(QString& Text) override;
  bool ExecutePenWidthDlg(float& Width) override;
  bool ExecuteColorDlg(TColor& Color) override;
  bool ExecuteFillDlg(TFillData& Fill, int StartPage) override;
  bool ExecuteTextAlignDlg(uint8_t& H, uint8_t& V) override;
  bool ExecuteFontDlg(TFontDlgValues& Font) override;
  bool ExecuteAlignElementsDlg(TAlignFlags& Flags, int Count) override;
  void SetFeldtypMenu(const QStringList& Names, std::function<void(int Tag)> OnClick) override;
  TPoint WorkAreaToScreen(TPoint P) override;
  TPoint ScreenToWorkArea(TPoint P) override;
  void SetPopupItemVisible(const QString& Name, bool Visible) override;
  void PopupMenuAt(int X, int Y) override;
  bool ExecutePictureFilterDlg(int Kind, platform::Dib& DIB) override;

  // Test hooks: forced states of the main window's buttons (-1 asks it).
  int ForceGrid = -1;
  int ForcePrinterMargins = -1;

protected:
  void closeEvent(QCloseEvent* Event) override;
  bool event(QEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void SetButtonEnabling();
  void BuildZoomBar();
  void FreeZoomBar();
  void UpdateZoomValue();
  void PaintOverlay();
  // A design changed its selection or figures.
  void DesignChange();
  void PrinterSymbol(platform::Canvas& C, int X, int Y);
  void FieldPanelResize();

  TMaster* FMaster;
  std::unique_ptr<TDocumentSession> FSession;
  // Set while the design bar follows the session: its clicks are not the
  // user's.
  bool FSyncingTabs = false;
  std::vector<platform::Region> FClipRegions;
  TDragOverlay FOverlay;
  TRect FPaintRect;
  QLabel* FLoadingLabel = nullptr;
  QWidget* FViewArea = nullptr;
  bool FDestroying = false;
  // The stored default stock that could not be read; empty when it was read.
  QString FUnreadDefaultStock;
  QString FFieldEditText;

  // Tools and mouse editing (ChildTools.cpp).
  void BuildPopupMenu();
  void WireWorkArea();
  void SelectPress(Qt::KeyboardModifiers Shift, int X, int Y);
  void SelectMove(Qt::KeyboardModifiers Shift, int X, int Y);
  void SelectRelease(Qt::KeyboardModifiers Shift, int X, int Y);
  void PrepareRubberShape();
  void BandCorners(Qt::KeyboardModifiers Shift);
  // The rubber band, the dotted selection band or the moving outline now
  // shown; the old and the new area are repainted.
  void ShowBand(int Kind);
  TRect BandBounds() const;
  void PaintBand();
  TPoint MoveTarget(Qt::KeyboardModifiers Shift, TPoint P) const;
  void ZoomBoxRelease(Qt::KeyboardModifiers Shift);
  void EndTool();
  void ShowBandStatus(bool On);
  // The view moved (OnScroll): a running drag's device points follow it.
  void FollowView();
  // The pointer held still while the view moved under it: a move there.
  void ReplayPointer();
  // The styles of press, drag and release (CreationModes.cpp).
  friend class TSelectMode;
  friend class TBandMode;
  friend class TLineMode;
  friend class TAreaMode;
  friend class TZoomBoxMode;

  std::unique_ptr<TElementManipulator> FTableManipulator;
  std::unique_ptr<TMMWindowManipulatorArea> FManipulatorArea;
  TCustomTracker* FDragTracker = nullptr;
  int FCursor = 0;
  std::unique_ptr<TAbstractAutoShape> FRubberShape;
  THotTrackData FRubberHandles;
  // 0 none, 1 line, 2 area shape, 3 selection band, 4 moving outline.
  int FBandKind = 0;
  TRect FBandRect;
  TRect FSelectionBounds;
  TRect FSelectionInvalid;
  TPoint FMoveTarget;
  bool FFirstMove = true;
  // The button of a double click whose second press is still held: its
  // release runs the double click.
  Qt::MouseButton FDoubleClickButton = Qt::NoButton;
  // The mapping the drag's device points were taken in.
  TScaler FDragView;
  // A move at the pointer is due since the view moved during the drag.
  bool FPointerReplayPending = false;
};
