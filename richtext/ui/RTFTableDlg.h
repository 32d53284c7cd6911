#pragma once

#include "core/ui/LocalizerForm.h"
#include "platform/CanvasTypes.h"

#include <QByteArray>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QMenu;
class QAction;
class QWidget;
class TInplaceEdit;
class TRTFCellRenderer;
class TRTFDrawGrid;
class TRTFTabelleData;
class TSpeedButton;
class TVXColorPopupButton;
class TZRTTBComboBox;
class TZRTTBFontComboBox;
class QPushButton;
namespace platform {
class RichEdit;
}

// "Tabelle": edits a rich-text table in a grid of cells, with its own undo
// of table snapshots. The grid's pixel sizes are the dialog's layout only;
// millimetre sizes change through inserting, deleting and equalising.
class TRTFTableDlg : public TLocalizerForm
{
  Q_OBJECT
public:
  // Snapshots kept at most; the oldest go first.
  static constexpr int MaxUndoSnapshots = 100;
  static constexpr qint64 MaxUndoBytes = 64 * 1024 * 1024;

  explicit TRTFTableDlg(QWidget* Parent = nullptr);
  ~TRTFTableDlg() override;

  TRTFTabelleData& Table() { return *FTable; }
  TRTFDrawGrid* Grid() const { return FGrid; }
  int UndoCount() const { return int(FUndoStack.size()); }

  void PushUndo();
  void Undo();
  void ApplyTableToGrid();
  void FitRowHeights();
  // Whether the table takes one more column (row); else the user is told.
  bool RoomFor(bool Column);
  void InsertColumnAt(int A);
  void InsertRowAt(int A);
  void DeleteColumnAt(int A);
  void DeleteRowAt(int A);
  void SetCellAlignment(int C, int R, int A);
  // The grid's pixel sizes into the table.
  void StoreGridPixels();

  // Toolbar, menus and buttons (public for tests).
  void BtnUndoClick();
  void BtnSpalteLinksClick();
  void BtnspalteRechtsClick();
  void BtnSpalteLoeschenClick();
  void BtnGleicheSpaltenbreiteClick();
  void BtnZeileObenClick();
  void BtnZeileUntenClick();
  void BtnZeileLoeschenClick();
  void BtnGleicheZeilenhoeheClick();
  void BtnOKClick();
  void ApplyStyleFlag(int Bit, bool On);
  void ApplyAlignment(int A);
  void ApplyToCells(const std::function<void(platform::RichEdit&)>& Change);
  void DeleteSelectedCells();

  QMenu* pmZelle = nullptr;
  QMenu* pmSpalte = nullptr;
  QMenu* pmZeile = nullptr;
  // The menu shown last by a right click (tests read it instead of opening it).
  QMenu* LastPopup = nullptr;
  // False in tests: menus are remembered, not opened.
  bool ShowPopups = true;

protected:
  void showEvent(QShowEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

private:
  void BuildControls();
  void BuildMenus();
  void LoadPlacement();
  void SavePlacement();
  void GridDrawCell(QPainter& P, int C, int R, const QRect& Rect, bool Selected);
  void GridEditorCreated();
  void GridMouseDown(Qt::MouseButton B, int X, int Y);
  void GridSelectionChanged();
  void EditorCharacterAttrChange();
  void EditorParagraphAttrChange();
  void Popup(QMenu* Menu, const QPoint& GlobalPos);
  void UpdateUndoButton();
  // Left and Top of the selection raised past the headers.
  void ForSelectedCells(const std::function<void(int C, int R)>& F);
  void panBottomResize();
  bool EditorShown() const;

  std::unique_ptr<TRTFTabelleData> FTable;
  std::vector<QByteArray> FUndoStack;
  std::unique_ptr<TRTFCellRenderer> FCellRenderer;
  TInplaceEdit* FCellEditor = nullptr;
  TRTFDrawGrid* FGrid = nullptr;
  bool FUpdating = false;
  bool FUndoSuppressed = false;

  QWidget* panTop = nullptr;
  QWidget* panBottom = nullptr;
  QLabel* Label1 = nullptr;
  QPushButton* BtnOK = nullptr;
  QPushButton* BtnAbbrechen = nullptr;
  TSpeedButton* BtnAusschneiden = nullptr;
  TSpeedButton* BtnKopieren = nullptr;
  TSpeedButton* BtnEinfuegen = nullptr;
  TSpeedButton* BtnUndo = nullptr;
  TSpeedButton* BtnFett = nullptr;
  TSpeedButton* BtnKursiv = nullptr;
  TSpeedButton* BtnUnderline = nullptr;
  TSpeedButton* BtnHAlign[4] = {};
  TZRTTBFontComboBox* cbFont = nullptr;
  TZRTTBComboBox* cbSize = nullptr;
  TVXColorPopupButton* colpopFont = nullptr;
};

// Makes TRTFTabelleData::Edit open this dialog.
void InstallRTFTableDlg();
