#pragma once

#include "core/ScaleCanvas.h"
#include "core/ui/LocalizerForm.h"
#include "document/DocumentContext.h"
#include "document/DocumentFile.h"
#include "document/EinzelEtikettHost.h"
#include "document/Etikett.h"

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

// The document window: one open document in a window of the main window's
// work space. It holds the document's label stock, its designs (one per
// tab of the design bar), the drawing surface with its rulers, the field
// side panel and the document's data connection, paints the active design
// and carries out the commands the main window forwards to it.
class TChild : public QWidget,
               public TLocalizerFormBase,
               public TDocumentWindow,
               public TDocumentContext,
               public TEinzelEtikettHost
{
  Q_OBJECT
public:
  explicit TChild(TMaster* Master, QWidget* Parent = nullptr);
  ~TChild() override;

  // Full path of the document; provisional for a new document.
  QString FileName;
  // The path was chosen by the user (opened or saved under it).
  bool FileNamed = false;
  bool Modified = false;
  // Set when the Save as dialog was cancelled; consumed by the close query.
  bool SaveCancelled = false;
  // Current tool (0 select).
  uint8_t DrawState = 0;
  // Figures clip themselves to the clip region holding their centre.
  bool ClipRing = true;
  // Colour of the 5-mm grid.
  TColor GridColor = 0xF0F0F0;
  // The auto shape the auto-shape tool draws; the main window's flyout
  // chooses it.
  QString AutoShapeClass = QStringLiteral("TPfeilShape");

  // Changes the tool: every tool but select and zoom box puts the selection
  // away, those two show its trackers again.
  virtual void SetDrawState(uint8_t State);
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

  TMaster* Master() const { return FMaster; }

  // Stores the path; the window caption becomes the bare file name.
  void SetFileName(const QString& Name);
  // Copies the label stock into the window's own and lays the window out
  // for it.
  virtual void SetEtikett(const TEtikett& Source);
  // Adds a tab with a new design and selects it.
  void AddDesign();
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
  virtual void SetZoom(double Value);
  // Hidden while a file loads (the panel shows "Datei wird geladen").
  void ShowWorkArea(bool Visible);
  // Repaints now.
  void PaintNow();
  void UpdateRulers();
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
  // Whether the window may close: asks to save unsaved changes.
  virtual bool CloseQuery();
  // Whether a path lies on a read-only medium or an optical file system;
  // replaceable for tests.
  static std::function<bool(const QString&)> ReadOnlyMediumTest;
  static bool IsReadOnlyMedium(const QString& Path);

  // Field side panel.
  void UpdateFieldPanel() override;
  void FieldLabelPressed(int Index);
  void FieldEditEnter(int Index);
  void FieldEditExit(int Index);

  // Commands the main window forwards to the active document window.
  virtual void mnuSpeichernClick();
  virtual void mnuSpeichernUnterClick();
  virtual void mnuSpeichernVorlageClick() {}
  virtual void mnuSchliessenClick();
  virtual void mnuVorlagenVerwaltenClick() {}
  virtual void mnuExportClick() {}
  virtual void mnuDruckenClick();
  virtual void mnuDruckereinrichtungClick() {}
  virtual void mnuDruckpositionClick();
  virtual void mnuRueckgaengigClick();
  virtual void mnuAusschneidenClick() {}
  virtual void mnuKopierenClick() {}
  virtual void mnuEinfuegenClick() {}
  virtual void mnuElementeAusrichtenClick();
  virtual void mnuNeuZeichnenClick();
  virtual void mnuEinsNachVorneClick();
  virtual void mnuNachVorneClick();
  virtual void mnuEinsNachHintenClick();
  virtual void mnuNachHintenClick();
  virtual void mnuEtikettUmbenennenClick() { RenameDesign(); }
  virtual void mnuGruppierenClick();
  virtual void mnuUnGroupClick();
  virtual void InsertPicture() {}
  virtual void mnuZoom050Click();
  virtual void mnuZoom100Click();
  virtual void mnuZoom200Click();
  virtual void mnuZoomBreiteClick();
  virtual void mnuAnsichtEtikettenHoeheClick();
  virtual void mnuGanzClick();
  virtual void mnuAnsichtZoomAlleObjekteClick();
  virtual void mnuAnsichtZoomAuswahlClick();
  virtual void mnuVerwendungshinweisClick() {}
  virtual void mnuAnsichtDruckrandClick();
  virtual void mnuAnsichtGitterClick();
  virtual void mnuClipRingClick() {}
  virtual void mnuBogenRueckseiteClick() {}
  virtual void mnuBogenGedrehtClick() {}
  virtual void mnuFormatFeldClick() {}
  virtual void ChangeLabelType() {}
  virtual void mnuFelderBearbeitenClick();
  virtual void mnuFeldlisteAnzeigenClick();
  virtual void mnuFeldnamenAnzeigenClick() {}
  // Zoom bar: 0 the whole label, n the n-th zoom region.
  void ZoomButtonClick(int Tag);

  // TDocumentWindow
  TDocumentContext* Context() override { return this; }
  TEtikett& Etikett() override { return FEtikett; }
  TDocumentDataConnection& DataConnection() override { return *FData; }
  // The document's data connection in the label edition; null in the
  // editions without one.
  TDataBaseConnector* Connector();
  int DesignCount() override;
  TEinzelEtikett& Design(int Index) override;
  QString DesignCaption(int Index) override;
  void SetDesignCaption(int Index, const QString& Caption) override;
  void AddDesignTab() override { cmdEtiPlusClick(nullptr); }
  void SetActiveDesign(int Index) override;
  void SetLoadingCaption(const QString& Caption) override;

  // TDocumentContext
  TScaleCanvas& GetScaler() override;
  double SnapToGridX(double X) override;
  double SnapToGridY(double Y) override;
  void InvalidateDeviceRect(const TRect& R) override;
  TEinzelEtikett* ActiveDesign() override { return FActiveDesign; }
  void SaveUndoProperty(const QString& Caption) override;
  void SetModified(bool Value) override;
  TRect PaintRect() override { return FPaintRect; }
  bool DataPrinting() override { return FDataPrinting; }
  void SetDataPrinting(bool Value) { FDataPrinting = Value; }
  bool ClipRingVisible() override;
  bool ClipRingOn() override { return ClipRing; }
  const std::vector<platform::Region>& ClipRegions() override { return FClipRegions; }
  void SetDragOverlay(const TDragOverlay& Overlay) override;
  std::unique_ptr<TRectTracker> CreateRectTracker() override { return std::make_unique<TRectTracker>(); }
  std::unique_ptr<TLineTracker> CreateLineTracker() override { return std::make_unique<TLineTracker>(); }

  // TEinzelEtikettHost
  void RefreshCommands() override;
  void SelectArrowTool() override;
  TColor PenButtonColor() override;
  void SetToolbarFontName(const QString& Name) override;
  void SetToolbarFontSize(const QString& Size) override;
  void SetToolbarFontStyle(bool Bold, bool Italic, bool Underline) override;
  void SetToolbarAlignment(int H, int V) override;
  void InvalidateWorkArea() override;
  const TFillData* ToolbarFill() override;
  void GetLabelSize(double& Breite, double& Hoehe, bool& Quer) override;
  bool ExecuteTextInputDlg(QString& Text) override;
  bool ExecutePenWidthDlg(float& Width) override;
  bool ExecuteTextAlignDlg(uint8_t& H, uint8_t& V) override;
  bool ExecuteAlignElementsDlg(TAlignFlags& Flags, int Count) override;

  // Test hooks: forced states of the main window's buttons (-1 asks it).
  int ForceGrid = -1;
  int ForcePrinterMargins = -1;

protected:
  void closeEvent(QCloseEvent* Event) override;
  bool event(QEvent* Event) override;

private:
  // Writes the document; false when the user cancelled the Save as dialog.
  bool Save(bool AskForName);
  void SetButtonEnabling();
  void BuildZoomBar();
  void FreeZoomBar();
  void LabelSizeMM(float& W, float& H) const;
  void PaintOverlay();
  void DesignChange();
  void PrinterSymbol(platform::Canvas& C, int X, int Y);
  void FieldPanelResize();

  TMaster* FMaster;
  TEtikett FEtikett;
  std::unique_ptr<TDocumentDataConnection> FData;
  std::vector<std::unique_ptr<TEinzelEtikett>> FDesigns;
  TEinzelEtikett* FActiveDesign = nullptr;
  std::vector<platform::Region> FClipRegions;
  TDragOverlay FOverlay;
  TRect FPaintRect;
  QLabel* FLoadingLabel = nullptr;
  QWidget* FViewArea = nullptr;
  bool FDataPrinting = false;
  bool FDestroying = false;
  QString FFieldEditText;
};
