#pragma once

#include "document/Align.h"
#include "document/FeldListe.h"
#include "document/Figure.h"
#include "document/FigureList.h"
#include "document/SuchTabelle.h"
#include "document/Undo.h"
#include "platform/CanvasTypes.h"
#include "platform/Dib.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TCustomScaler;
class TDocumentContext;
class TEinzelEtikettHost;
class TEtikettFiler;
class TExportCanvas;
class TFigure;
class TFillData;
class TMyMemIniFile;
class TRTFMergeSource;
class TScaleCanvas;

// 0 nothing selected, 1 one figure, 2 several.
enum TSelectionState { ssNone = 0, ssOne = 1, ssMany = 2 };

// One design of a document (one tab): its figures in drawing order, the
// user's selection with counters by figure kind, the undo list and the
// variable fields. Every editing command of the editor goes through here.
class TEinzelEtikett
{
public:
  // Child: the document window the figures belong to. Host: the editor's
  // side (null: a quiet stand-in, dialogs cancel). Neither is owned.
  explicit TEinzelEtikett(TDocumentContext* Child, TEinzelEtikettHost* Host = nullptr);
  ~TEinzelEtikett();
  TEinzelEtikett(const TEinzelEtikett&) = delete;
  TEinzelEtikett& operator=(const TEinzelEtikett&) = delete;

  std::function<void(TEinzelEtikett* Sender)> OnChange;
  TDocumentContext* Child;
  bool TrackersShown = false;
  bool Modified = false;
  // Drawing order: index 0 at the back. Owns the figures.
  TFigureList FigureList;
  // Oldest first; references into FigureList.
  TFigureList Selection;
  TVXUndoList UndoList;
  // Selected figures by kind, over the whole kind range (kind 0 unused).
  std::array<int32_t, FigureKindRange> SelectedKindCount{};
  TFeldListe FeldListe;
  // Print-time placeholders; the day is the design's creation (or loading).
  std::unique_ptr<TSuchTabelle> SuchTabelle;
  bool UndoSuspended = false;

  TEinzelEtikettHost& Host() const { return *FHost; }

  // Access and counts.
  TFigure* GetFigure(int Index) const { return FigureList[Index]; }
  TFigure* GetSelected(int Index) const { return Selection[Index]; }
  int GetFigureCount() const { return FigureList.Count(); }
  int GetSelectedCount() const { return Selection.Count(); }
  TSelectionState GetSelectionState() const;
  // Takes ownership and appends on top.
  void AddFigure(std::unique_ptr<TFigure> Figure, bool Select);
  // A figure read from a file, appended in bulk: no undo item, no selection;
  // the design is marked modified, as adding with selection leaves it.
  void AddLoadedFigure(std::unique_ptr<TFigure> Figure);

  // Selection.
  void SelectFigure(int Index);
  void DeselectAt(int SelIndex);
  void ToggleFigure(int Index);
  void DeselectAll();
  void SelectAll();
  // Device rectangle of the window: figures wholly inside change state.
  void SelectInRect(TRect Rect);
  void SelectNext();
  void SelectPrevious();
  bool IsSelected(const TFigure* Figure) const { return Selection.IndexOf(Figure) >= 0; }

  // What the selection allows.
  bool CanSetPen() const;
  bool CanFill() const;
  bool CanSetFont() const;
  bool CanEditText() const;
  bool CanAlignText() const;
  bool CanEditProperties() const;
  int KindCount(int Kind) const;

  // Hit tests in device pixels of the window.
  int HitTestSelection(int X, int Y);
  int HitTestFigure(int X, int Y);
  int HitTestFigureEx(int X, int Y, bool& IsSelected);

  // Trackers.
  void ShowTrackers(bool Show);
  bool TrackerHitTest(int X, int Y);
  void UpdateCursor(int X, int Y);
  void PaintTrackers();

  // Geometry of the selection.
  void GetSelectionInvalidRect(TRect& R);
  void GetSelectionBounds(TRect& R);
  void GetSelectionDeviceRect(TCustomScaler& Scaler, TRect& R);
  void GetSelectionRectMM(float& Left, float& Top, float& Right, float& Bottom);
  void GetFiguresRectMM(float& Left, float& Top, float& Right, float& Bottom);

  // Painting.
  void Paint();
  void DrawOutlines(TScaleCanvas& Canvas);
  void DrawSelectionOutline(TScaleCanvas& Canvas);
  // The figures whose Selected flag is set, bottom first.
  void PaintSelectionToExport(TExportCanvas& Canvas);

  void SetModified(bool Value);
  void DoChange();

  // Passes over all figures.
  void SaveToFiler(TEtikettFiler& Filer);
  void SaveSelectionToFiler(TEtikettFiler& Filer);
  // Both stop early once the canvas's print job is cancelled.
  void PrintAll(TScaleCanvas& Canvas);
  void PrintSelected(TScaleCanvas& Canvas);
  void StartPrintJob(bool IsPreview);
  void EndPrintJob(bool IsPreview);
  void BeforePrintLabel(bool IsPreview);
  void AfterPrintLabel(bool IsPreview);
  // The label state of every figure (TFigure::LabelState) and back; a state
  // taken from another list of figures changes nothing.
  std::vector<QByteArray> LabelState() const;
  void SetLabelState(const std::vector<QByteArray>& State);
  // Every figure takes the values of the data set's current record.
  void MergeRecord(const TRTFMergeSource& Source);
  // The record fields its figures merge, each once, in the figures' order.
  QStringList RecordFields() const;
  // The rich-text figures, for the design wizard.
  void SaveTemplateIni(TMyMemIniFile& Ini);

  // Style setters: one undo item, or a beep and none when no selected
  // figure takes the value.
  void SetPenColor(TColor Color);
  void SetPenWidth(float Width);
  void SetFillColor(TColor Color);
  void SetFillStyle(uint8_t Style);
  void SetFillData(const TFillData& Fill);
  void SetFontName(const QString& Name);
  void SetFontSize(int Size);
  // Style bits 1 bold, 2 italic, 4 underline; Changed the button that was
  // switched (1 bold, 2 italic, 3 underline), 0 for all of them.
  void SetFontStyle(int Style, int Changed = 0);
  void SetFontColor(TColor Color);
  void SetAlignment(uint8_t H, uint8_t V);

  // Geometry commands (millimetres, degrees).
  void SetSelectionCenter(double X, double Y);
  void MoveSelection(double DX, double DY);
  void RotateSelection(double DAngle);
  void ResizeSelection(double DW, double DH);
  void MoveSelectionByDevice(const TPoint& From, const TPoint& To);

  // Dialog-driven edits.
  void EditText();
  void EditPosition();
  void EditFill();
  void EditPen();
  void EditPenColor();
  void EditFont();
  void EditTextAlignment();
  void EditProperties();

  // Drawing order.
  void BringForward();
  void SendBackward();
  void BringToFront();
  void SendToBack();

  void DeleteSelection();
  // Copies of the selection, on top and selected; false, the design as it
  // was, when there is nothing to copy or the copies would make the
  // document more than it may hold (the user is told its size).
  bool DuplicateSelection();
  // Clipboard: one undo item for a cut (the delete) and for a paste that
  // added figures; a paste that added none leaves no item. A cut whose copy
  // was refused deletes nothing.
  bool CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();
  void GroupSelection();
  void UngroupSelection();

  // The toolbar shows the first selected figure's text style.
  void UpdateToolbar();

  // Alignment and distribution.
  void ShowAlignDialog();
  void AlignSelection(TAlignFlags Flags);

  // Picture filters on the one selected raster picture.
  bool IsBitmapSelected() const;
  void FilterHKIG();
  void FilterHSL();
  void FilterSWCol();
  void ApplyBitmapEffekt(const platform::Dib& DIB, TBild32& Figure);

  // Undo. A caption is the key of its language text (Undo.h).
  void SaveUndoBitmapEffekt(const QString& Caption);
  void SaveUndoProperty(const QString& Caption);
  void SaveUndoCreate(const QString& Caption);
  void SaveUndoSchichten(const QString& Caption);
  void DropLastUndo() { UndoList.DropLast(); }
  QString GetUndoCaption() const;
  void Undo();

  // Context menu and CD rings. Device pixels of the work area; ScreenX,
  // ScreenY screen pixels. Mode 0 nothing under the pointer, 1 a figure
  // just selected by the click, 2 the click on the selection.
  void RightClick(int X, int Y);
  void ShowPopupMenu(int ScreenX, int ScreenY, int Mode);
  // The ring of the sheet nearest to the point (ties to the higher number);
  // 0 on sheets without rings.
  int GetRingAt(int X, int Y);
  void UpdateRingMenus();
  // From the ring under the selection to ring Target (1..3).
  void MoveSelectionToRing(int Target);
  void CopySelectionToRing(int Target);

  // Variable fields.
  void EditFelder();
  void EditFieldText();
  void FillFeldtypMenu();
  void FeldtypMenuClick(int Tag);
  // Empty Id: every field text.
  void InvalidateFieldTexts(const QString& Id);

private:
  void IncKindCount(const TFigure* Figure);
  void DecKindCount(const TFigure* Figure);
  // Whether a selected figure's kind offers a command (TFigureOffer).
  bool SelectionOffers(unsigned Offer) const;
  void RefreshCommands();
  // The common shape of the style setters.
  void ApplyStyle(const char* CaptionKey, bool Refresh, const std::function<bool(TFigure&)>& Apply);
  // Hidden trackers and undo (UndoFirst: undo, then hidden trackers), the
  // operation on every selected figure, modified, trackers shown. When no
  // figure changed, the undo item goes again and nothing is modified.
  void ChangeSelectionGeometry(const char* CaptionKey, const std::function<void(TFigure&)>& Change,
                               bool UndoFirst = false);
  void ReorderSelection(const char* CaptionKey, const std::function<void()>& Reorder);
  // The integer centre of the selection's device bounds.
  TPoint SelectionCenterPoint();
  void UnionMM(bool SelectedOnly, float& Left, float& Top, float& Right, float& Bottom);

  void UndoProperty(TVXUndoPropertyItem& Item);
  void UndoCreate(TVXUndoCreateItem& Item);
  void UndoSchichten(TVXUndoSchichtenItem& Item);
  void UndoDelete(TVXUndoDeleteItem& Item);
  void UndoSelectionToGroup(TVXUndoSelectionToGroupItem& Item);
  void UndoGroupToSelection(TVXUndoGroupToSelectionItem& Item);
  void UndoBitmapEffekt(TVXUndoBitmapEffektItem& Item);
  void RunPictureFilter(int Kind);

  TEinzelEtikettHost* FHost;
};
