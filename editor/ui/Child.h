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

#include <memory>
#include <vector>

class TMaster;
class TEinzelEtikett;
class TChildWorkArea;

// The document window: one open document in a window of the main window's
// work space. It holds the document's label stock, its designs (one per
// tab) and its data connection, draws the active design and carries out
// the commands the main window forwards to the active document window.
//
// The work area, the design tabs and most commands are still plain: the
// forwarded commands are virtual, so that each can grow on its own.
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
  // The auto shape the auto-shape tool draws; the main window's flyout
  // chooses it.
  QString AutoShapeClass = QStringLiteral("TPfeilShape");

  // Changes the tool: every tool but select and zoom box puts the selection
  // away, those two show its trackers again.
  virtual void SetDrawState(uint8_t State);

  TMaster* Master() const { return FMaster; }

  // Stores the path; the window caption becomes the bare file name.
  void SetFileName(const QString& Name);
  // Copies the label stock into the window's own.
  virtual void SetEtikett(const TEtikett& Source);
  // Adds a tab with a new design and selects it.
  void AddDesign();

  // Work area.
  QWidget* WorkArea() const;
  double Zoom() const { return FZoom; }
  virtual void SetZoom(double Value);
  // Hidden while a file loads.
  void ShowWorkArea(bool Visible);
  // Repaints now.
  void PaintNow();

  // Called by the main window's deferred refresh: enables the commands.
  virtual void UpdateCommands();
  // Whether the window may close: asks to save unsaved changes.
  virtual bool CloseQuery();

  // Commands the main window forwards to the active document window.
  virtual void mnuSpeichernClick();
  virtual void mnuSpeichernUnterClick();
  virtual void mnuSpeichernVorlageClick() {}
  virtual void mnuSchliessenClick();
  virtual void mnuVorlagenVerwaltenClick() {}
  virtual void mnuExportClick() {}
  virtual void mnuDruckenClick() {}
  virtual void mnuDruckereinrichtungClick() {}
  virtual void mnuDruckpositionClick() {}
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
  virtual void mnuEtikettUmbenennenClick() {}
  virtual void mnuGruppierenClick();
  virtual void mnuUnGroupClick();
  virtual void InsertPicture() {}
  virtual void mnuZoom100Click();
  virtual void mnuZoomBreiteClick();
  virtual void mnuAnsichtEtikettenHoeheClick();
  virtual void mnuGanzClick();
  virtual void mnuAnsichtZoomAlleObjekteClick() {}
  virtual void mnuAnsichtZoomAuswahlClick() {}
  virtual void mnuVerwendungshinweisClick() {}
  virtual void mnuAnsichtDruckrandClick();
  virtual void mnuAnsichtGitterClick();
  virtual void mnuClipRingClick() {}
  virtual void mnuBogenRueckseiteClick() {}
  virtual void mnuBogenGedrehtClick() {}
  virtual void mnuFormatFeldClick() {}
  virtual void ChangeLabelType() {}
  virtual void mnuFelderBearbeitenClick();
  virtual void mnuFeldlisteAnzeigenClick() {}
  virtual void mnuFeldnamenAnzeigenClick() {}

  // TDocumentWindow
  TDocumentContext* Context() override { return this; }
  TEtikett& Etikett() override { return FEtikett; }
  TDocumentDataConnection& DataConnection() override { return FData; }
  int DesignCount() override { return int(FDesigns.size()); }
  TEinzelEtikett& Design(int Index) override;
  QString DesignCaption(int Index) override { return FCaptions.value(Index); }
  void SetDesignCaption(int Index, const QString& Caption) override;
  void AddDesignTab() override { AddDesign(); }
  void SetActiveDesign(int Index) override;
  void SetLoadingCaption(const QString& Caption) override;

  // TDocumentContext
  TScaleCanvas& GetScaler() override { return FScaler; }
  double SnapToGridX(double X) override;
  double SnapToGridY(double Y) override;
  void InvalidateDeviceRect(const TRect& R) override;
  TEinzelEtikett* ActiveDesign() override;
  void SaveUndoProperty(const QString& Caption) override;
  void SetModified(bool Value) override;
  TRect PaintRect() override;
  bool DataPrinting() override { return FDataPrinting; }
  void SetDataPrinting(bool Value) { FDataPrinting = Value; }
  bool ClipRingVisible() override { return false; }
  bool ClipRingOn() override { return false; }
  const std::vector<platform::Region>& ClipRegions() override { return FClipRegions; }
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

  // Draws the work area into the window's bitmap (also used by tests).
  void PaintWorkArea();
  const QImage& WorkAreaImage() const;

protected:
  void closeEvent(QCloseEvent* Event) override;

private:
  friend class TChildWorkArea;
  // Writes the document; false when the user cancelled the Save as dialog.
  bool Save(bool AskForName);
  void ResizeWorkArea(int Width, int Height);
  void PlaceLabel();
  // The label's size on the screen at zoom 1, landscape turned.
  void LabelSizeMM(float& W, float& H) const;

  TMaster* FMaster;
  TEtikett FEtikett;
  TDataSourcePlaceholder FData;
  std::vector<std::unique_ptr<TEinzelEtikett>> FDesigns;
  QStringList FCaptions;
  int FActive = -1;
  TBmpScaleCanvas FScaler;
  std::vector<platform::Region> FClipRegions;
  TChildWorkArea* FWorkArea = nullptr;
  double FZoom = 1;
  bool FDataPrinting = false;
};
