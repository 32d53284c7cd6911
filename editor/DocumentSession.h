#pragma once

#include "core/ScaleCanvas.h"
#include "document/DocumentContext.h"
#include "document/DocumentFile.h"
#include "document/EinzelEtikettHost.h"
#include "document/Etikett.h"
#include "platform/FileStamp.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TDataBaseConnector;
class TDataSetRecords;
class TEtikettPrinter;

// What a document session asks of the window that shows it: the work area
// (scaler, repaints, trackers, drag feedback), the main window's toolbar and
// dialogs (the design host's duties), and the notices of what changed. The
// defaults are those of a session without a window.
class TDocumentSessionView : public TEinzelEtikettHost
{
public:
  // Work area.
  virtual TScaleCanvas* WorkAreaScaler() { return nullptr; }
  virtual void InvalidateDeviceRect(const TRect& /*R*/) {}
  virtual TRect PaintRect() { return TRect(-100000, -100000, 100000, 100000); }
  virtual const std::vector<platform::Region>* ClipRegions() { return nullptr; }
  virtual void SetDragOverlay(const TDragOverlay& /*Overlay*/) {}
  virtual std::unique_ptr<TRectTracker> CreateRectTracker() { return std::make_unique<TRectTracker>(); }
  virtual std::unique_ptr<TLineTracker> CreateLineTracker() { return std::make_unique<TLineTracker>(); }
  // Main window: "show field names" and whether the clip-ring command is
  // shown (empty: no main window to ask).
  virtual bool ShowFieldNames() { return false; }
  virtual std::optional<bool> ClipRingCommandVisible() { return std::nullopt; }
  // The loading panel's caption, shown at once.
  virtual void SetLoadingCaption(const QString& /*Caption*/) {}
  // Whether another document window of the program shows the file Path.
  virtual bool FileOpenElsewhere(const QString& /*Path*/) { return false; }

  // Notices.
  virtual void FileNameChanged() {}
  // The document was written to FileName.
  virtual void DocumentSaved() {}
  // Designs were added, removed, reordered or renamed.
  virtual void DesignListChanged() {}
  // Another (or the same) design became the active one.
  virtual void ActiveDesignChanged() {}
};

// One open document without widgets: the label stock, the designs with
// their captions and the active one, the data connection, the file name and
// the modified state. It is the figures' document context and the designs'
// host; what needs a widget it asks of its view, and without a view it runs
// headless (a bitmap scaler, no repaints, every dialog answers Cancel). It
// starts with one design, as a new window does.
class TDocumentSession : public TDocumentWindow, public TDocumentContext, public TEinzelEtikettHost
{
public:
  TDocumentSession();
  ~TDocumentSession() override;
  TDocumentSession(const TDocumentSession&) = delete;
  TDocumentSession& operator=(const TDocumentSession&) = delete;

  // The window that shows the session; null for none. Not owned.
  void SetView(TDocumentSessionView* View) { FView = View; }
  TDocumentSessionView* View() const { return FView; }

  // Full path of the document; provisional for a new document.
  QString FileName;
  // The path was chosen by the user (opened or saved under it).
  bool FileNamed = false;
  // The version of FileName this window last read or wrote: Save asks
  // before it replaces another.
  platform::FileStamp FileVersion;
  bool Modified = false;
  // Set when the Save as dialog was cancelled; consumed by the close query.
  bool SaveCancelled = false;
  // Figures clip themselves to the clip region holding their centre.
  bool ClipRing = true;

  // Stores the path and tells the view.
  void SetFileName(const QString& Name);
  // Writes the document, asking for a path first when AskForName, when it
  // has none of the user's, when it lies on a read-only medium or when
  // another window holds the same file (the last two are told first); false when
  // the user cancelled the Save as dialog. The undo steps end with the write.
  // Texts that the document code page cannot hold are named first, each
  // as the file will give it back; No cancels the save as the Save as
  // dialog's Cancel does. A file another window shows is not written (the
  // user is told; the Save as dialog stays open for another name). The
  // window's own file, when another program changed it since this window
  // read or wrote it, is replaced only when the user says so; No keeps it
  // and the window's changes, as a cancelled Save as does. A document
  // larger than the program opens raises the save's message with its size
  // before anything is asked or written.
  bool Save(bool AskForName);
  // The document's texts that the code page cannot hold.
  QStringList LostTexts();
  // Names them and asks whether to write anyway; true when there are none.
  bool AcceptLostTexts();
  bool AcceptLostTexts(const QStringList& Lost);
  // Whether a path lies on a read-only medium or an optical file system;
  // replaceable for tests.
  static std::function<bool(const QString&)> ReadOnlyMediumTest;
  static bool IsReadOnlyMedium(const QString& Path);
  const TEtikett& Sheet() const { return FEtikett; }
  // The label's width and height on screen (swapped for a landscape sheet).
  void LabelSizeMM(float& W, float& H) const;

  // Designs.
  int ActiveIndex() const { return FActiveIndex; }
  // A new last design with the first free "Design n" caption, not active.
  TEinzelEtikett& AddDesign();
  // Removes a design; when it was the active one, the one now at its place
  // (or the last) becomes active.
  void RemoveDesign(int Index);
  // Swaps a design with its neighbour Delta tabs away and keeps it active.
  // False when there is no such neighbour.
  bool MoveDesign(int Index, int Delta);
  // Drops every design without telling the view (the window closes).
  void ClearDesigns();

  // The document's data connection in the label edition; null in the
  // editions without one.
  TDataBaseConnector* Connector();
  void SetDataPrinting(bool Value) { FDataPrinting = Value; }
  // The print job that runs; records a barcode refuses go to it.
  void SetPrintJob(TEtikettPrinter* Job) { FPrintJob = Job; }

  // TDocumentWindow
  TDocumentContext* Context() override { return this; }
  TEtikett& Etikett() override { return FEtikett; }
  TDocumentDataConnection& DataConnection() override { return *FData; }
  int DesignCount() override { return int(FDesigns.size()); }
  TEinzelEtikett& Design(int Index) override;
  QString DesignCaption(int Index) override;
  // A name that differs from the design's is the user's from then on.
  void SetDesignCaption(int Index, const QString& Caption) override;
  bool DesignCaptionMadeByProgram(int Index) override;
  // Adds a design, makes it active and marks the document modified when it
  // is not the first.
  void AddDesignTab() override;
  void SetActiveDesign(int Index) override;
  void SetLoadingCaption(const QString& Caption) override;
  // While a file's designs are read the view hears of them once, at the
  // end; added designs get no caption of their own (the file names them).
  void BeginLoadingDesigns() override { FLoadingDesigns = true; }
  void EndLoadingDesigns() override;

  // TDocumentContext
  TScaleCanvas& GetScaler() override;
  double SnapToGridX(double X) override;
  double SnapToGridY(double Y) override;
  void InvalidateDeviceRect(const TRect& R) override;
  TEinzelEtikett* ActiveDesign() override { return FActiveDesign; }
  // The whole document: label stock, data source and every design.
  qint64 DocumentBytes() override;
  qint64 DocumentFigures() override;
  void SaveUndoProperty(const QString& Caption) override;
  void SetModified(bool Value) override;
  TRect PaintRect() override;
  bool DataPrinting() override { return FDataPrinting; }
  TRecordSource* RecordSource() override;
  void RecordRejected(const QString& FieldName, const QString& Value) override;
  void RecordCut(const QString& FieldName, const QString& Value) override;
  bool ShowFieldNames() override;
  bool ClipRingVisible() override;
  bool ClipRingOn() override { return ClipRing; }
  const std::vector<platform::Region>& ClipRegions() override;
  void SetDragOverlay(const TDragOverlay& Overlay) override;
  std::unique_ptr<TRectTracker> CreateRectTracker() override;
  std::unique_ptr<TLineTracker> CreateLineTracker() override;

  // TEinzelEtikettHost: the sheet's own answers; the rest goes to the view.
  void GetLabelSize(double& Breite, double& Hoehe, bool& Quer) override;
  QString SheetArticleCode() override;
  bool SheetShownTurned() override { return FEtikett.BogenGedreht; }
  void RefreshCommands() override;
  void SelectArrowTool() override;
  void InvalidateWorkArea() override;
  void SetWorkAreaCursor(int Cursor) override;
  const TFillData* ToolbarFill() override;
  TColor PenButtonColor() override;
  void SetToolbarFontName(const QString& Name) override;
  void SetToolbarFontSize(const QString& Size) override;
  void SetToolbarFontStyle(bool Bold, bool Italic, bool Underline) override;
  void SetToolbarAlignment(int H, int V) override;
  void UpdateFieldPanel() override;
  void SetFeldtypMenu(const QStringList& Names, std::function<void(int Tag)> OnClick) override;
  TPoint WorkAreaToScreen(TPoint P) override;
  TPoint ScreenToWorkArea(TPoint P) override;
  void SetPopupItemVisible(const QString& Name, bool Visible) override;
  void PopupMenuAt(int X, int Y) override;
  bool ExecuteTextInputDlg(QString& Text) override;
  bool ExecutePenWidthDlg(float& Width) override;
  bool ExecuteColorDlg(TColor& Color) override;
  bool ExecuteFillDlg(TFillData& Fill, int StartPage) override;
  bool ExecuteTextAlignDlg(uint8_t& H, uint8_t& V) override;
  bool ExecuteFontDlg(TFontDlgValues& Font) override;
  bool ExecuteAlignElementsDlg(TAlignFlags& Flags, int Count) override;
  bool ExecutePictureFilterDlg(int Kind, platform::Dib& DIB) override;

private:
  // Why Path may not be written from here (another window shows it); empty
  // when it may.
  QString OpenElsewhereText(const QString& Path);
  // Why a save may not write Path, told before the write: another window
  // shows it, or the way to it goes through a link another user put in a
  // shared folder; empty when it may.
  QString RefusedNameText(const QString& Path);
  // Where Save as starts for a document on a read-only medium: the folder
  // the file dialogs used last (a document opened or saved, a PDF written)
  // when it takes files, else the documents folder.
  static QString WritableSaveFolder();

  struct TDesignTab
  {
    QString Caption;
    std::unique_ptr<TEinzelEtikett> Design;
    // The caption is the name the program gave the design.
    bool CaptionMadeByProgram = false;
  };

  TDocumentSessionView* FView = nullptr;
  TEtikett FEtikett;
  std::unique_ptr<TDocumentDataConnection> FData;
  std::unique_ptr<TDataSetRecords> FRecords;
  TEtikettPrinter* FPrintJob = nullptr;
  bool FDataPrinting = false;
  // The scaler of a session without a view.
  std::unique_ptr<TBmpScaleCanvas> FHeadlessScaler;
  std::vector<platform::Region> FNoClipRegions;
  // Last: the designs' figures may still ask the session while they go.
  std::vector<TDesignTab> FDesigns;
  TEinzelEtikett* FActiveDesign = nullptr;
  int FActiveIndex = -1;
  bool FLoadingDesigns = false;
};
