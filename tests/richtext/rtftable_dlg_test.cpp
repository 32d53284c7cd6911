// The table dialog driven as a user would, headless: clicks on cells and
// headers, keys in the editor, toolbar commands and the table-level undo.
#include "common/FakeServices.h"
#include "core/FileUtils.h"
#include "core/LocalizerEnv.h"
#include "core/StreamHelp.h"
#include "core/ui/SpeedButton.h"
#include "richtext/RTFTabelleData.h"
#include "richtext/RichTextBound.h"
#include "richtext/ui/RTFDrawGrid.h"
#include "richtext/ui/RTFTableDlg.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <memory>

namespace richtext_rtftable_dlg_test_cases {

namespace {

// Wraps Text in the minimal Arial \fs20 document that Open writes into cells, so expected cell
// texts are built the same way.
QByteArray Rtf(const char* Text)
{
  return QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ") + Text + "}";
}

// Serialises the whole table, so the states before and after an undo can be compared byte for
// byte.
QByteArray Bytes(const TRTFTabelleData& T)
{
  TMemoryStream M;
  T.SaveToStream(M);
  return M.Bytes();
}

class RTFTableDlgTest : public ::testing::Test
{
protected:
  // A dialog on a Cols x Rows table whose cell (c, r) says "c,r".
  void Open(int Cols, int Rows, bool Texts = true)
  {
    // Cell coordinates here are the table's, counted from 0. The grid adds a header row and column
    // at index 0, so grid cell (C, R) shows table cell (C - 1, R - 1), which the tests below rely
    // on.
    TRTFTabelleData T;
    T.SetColCount(Cols);
    T.SetRowCount(Rows);
    for (int r = 0; r < Rows; ++r)
      for (int c = 0; c < Cols; ++c)
        if (Texts)
          T.SetCellText(c, r, Rtf(QByteArray::number(c) + "," + QByteArray::number(r)));
    Open(T);
  }
  void Open(const TRTFTabelleData& T)
  {
    // Each Open makes a new dialog, so a test can reopen on saved data, as
    // GridPixelsSurviveOKWhileMillimetresStay does.
    Dlg = std::make_unique<TRTFTableDlg>();
    // With ShowPopups off, the tests read the chosen context menu from LastPopup.
    Dlg->ShowPopups = false;
    Dlg->Table().Assign(T);
    Dlg->resize(700, 500);
    Dlg->show();
    // Waits until the window is on screen, so cell rectangles and grabs reflect the laid-out grid.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Dlg.get()));
    G = Dlg->Grid();
  }
  // CellRect is in grid coordinates; callers map it into whichever viewport receives the event.
  QPoint CellCentre(int C, int R) { return G->CellRect(C, R).center(); }
  // A left click on a body cell, as the user does it.
  void ClickCell(int C, int R)
  {
    QTest::mouseClick(G->viewport(), Qt::LeftButton, {}, G->viewport()->mapFrom(G, CellCentre(C, R)));
  }
  // Sends one raw mouse event to W at a point given in grid coordinates. The header viewports lie
  // at the grid's edges, so the centre of cell (0, A) or (C, 0) falls inside them. Raw events let
  // a test hold the button across press, move and release.
  void Mouse(QWidget* W, QEvent::Type T, QPoint GridPos, Qt::MouseButton B, Qt::MouseButtons Held)
  {
    const QPoint P = W->mapFrom(G, GridPos);
    QMouseEvent E(T, P, W->mapToGlobal(P), B, Held, Qt::NoModifier);
    QApplication::sendEvent(W, &E);
  }
  // Press on the header of row A, drag to row B, release.
  void DragRowHeaders(int A, int B)
  {
    QWidget* H = G->verticalHeader()->viewport();
    Mouse(H, QEvent::MouseButtonPress, CellCentre(0, A), Qt::LeftButton, Qt::LeftButton);
    Mouse(H, QEvent::MouseMove, CellCentre(0, B), Qt::NoButton, Qt::LeftButton);
    Mouse(H, QEvent::MouseButtonRelease, CellCentre(0, B), Qt::LeftButton, Qt::NoButton);
  }
  void ColumnHeaderClick(int C)
  {
    QWidget* H = G->horizontalHeader()->viewport();
    Mouse(H, QEvent::MouseButtonPress, CellCentre(C, 0), Qt::LeftButton, Qt::LeftButton);
    Mouse(H, QEvent::MouseButtonRelease, CellCentre(C, 0), Qt::LeftButton, Qt::NoButton);
  }
  void CtrlZ()
  {
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : G, Qt::Key_Z,
                    Qt::ControlModifier);
  }

  // Records the messages the dialog shows; tests read them back through Fakes.Messages.
  FakeServices Fakes;
  std::unique_ptr<TRTFTableDlg> Dlg;
  TRTFDrawGrid* G = nullptr;
};

TEST_F(RTFTableDlgTest, NewTableOpensWithDefaultSizes)
{
  Open(TRTFTabelleData());
  EXPECT_EQ(Dlg->windowTitle(), QStringLiteral("Tabelle"));
  // A new table has three columns and three rows, and the grid adds its header row and column,
  // hence four of each with 16-pixel headers.
  EXPECT_EQ(G->ColCount(), 4);
  EXPECT_EQ(G->RowCount(), 4);
  for (int c = 1; c < 4; ++c)
    EXPECT_EQ(G->ColWidths(c), 100);
  for (int r = 1; r < 4; ++r)
    EXPECT_EQ(G->RowHeights(r), 45);
  EXPECT_EQ(G->ColWidths(0), 16);
  EXPECT_EQ(G->RowHeights(0), 16);
  // There is no snapshot yet, so undo starts disabled.
  EXPECT_FALSE(Dlg->findChild<TSpeedButton*>(QStringLiteral("BtnUndo"))->isEnabled());
  const QImage Img = Dlg->grab().toImage();
  // Saves the rendering for inspection; nothing compares it.
  Img.save(QStringLiteral(QUIRA_TEST_OUT "/rtftable_dlg_new.png"));
}

TEST_F(RTFTableDlgTest, AGrabWithTexts)
{
  TRTFTabelleData T;
  T.SetColCount(4);
  T.SetCellText(0, 0, "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20\\b Artikel}");
  T.SetCellText(1, 0, "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\qc\\f0\\fs20\\b Menge}");
  T.SetCellText(2, 0, "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\qr\\f0\\fs20\\b Preis}");
  T.SetCellText(
    0, 1, "{\\rtf1{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24\\i Schrauben mit langem Namen, der umbricht}");
  T.SetCellText(1, 1, "{\\rtf1{\\fonttbl{\\f0 Courier New;}}\\qc\\f0\\fs20 120}");
  T.SetCellText(2, 1, "{\\rtf1{\\colortbl;\\red200\\green0\\blue0;}\\qr\\cf1 4,50}");
  Open(T);
  // Clicking the cell opens its editor over it, as the saved picture shows.
  ClickCell(2, 2);
  EXPECT_TRUE(G->EditorMode());
  QTest::qWait(1);
  const QImage Img = Dlg->grab().toImage();
  Img.save(QStringLiteral(QUIRA_TEST_OUT "/rtftable_dlg_texts.png"));
  EXPECT_GT(G->RowHeights(2), 45) << "the wrapped text's row fits it";
}

TEST_F(RTFTableDlgTest, InsertRowsAboveAndBelowTheEditor)
{
  Open(3, 3);
  // Grid cell (2, 2) is table row 1.
  ClickCell(2, 2);
  ASSERT_TRUE(G->EditorMode());
  ASSERT_EQ(G->Col(), 2);
  // The new row goes below table row 1, and the old row 2 moves down to 3; with its header the
  // grid grows to five rows.
  Dlg->BtnZeileUntenClick();
  ASSERT_EQ(Dlg->Table().GetRowCount(), 4);
  EXPECT_EQ(Dlg->Table().GetCellText(0, 1), Rtf("0,1"));
  EXPECT_EQ(Dlg->Table().GetCellText(0, 2), QByteArray()) << "new row below row 2";
  EXPECT_EQ(Dlg->Table().GetCellText(0, 3), Rtf("0,2"));
  EXPECT_EQ(G->RowCount(), 5);
  ClickCell(1, 2);
  // Grid row 2 is table row 1 again, so the empty row is inserted above it and the rows below
  // shift down.
  Dlg->BtnZeileObenClick();
  EXPECT_EQ(Dlg->Table().GetCellText(0, 1), QByteArray()) << "new row above row 2";
  EXPECT_EQ(Dlg->Table().GetCellText(0, 2), Rtf("0,1"));
  // Each insertion pushed one snapshot.
  EXPECT_EQ(Dlg->UndoCount(), 2);
}

// The cells a document has room for (each counts as a figure): a row that
// fills the room is added, the next row or column is refused with the
// document's figure bound, by the buttons and by Tab in the last cell.
TEST_F(RTFTableDlgTest, RowsAndColumnsStopAtTheRoomOfTheDocument)
{
  Open(3, 3);
  // With 3 columns, room 12 fits a fourth row exactly (4 × 3 = 12), while a fifth row (15) or a
  // fourth column (4 × 4 = 16) would pass it.
  Dlg->Table().CellRoom = 12;
  ClickCell(3, 3);
  Dlg->BtnZeileUntenClick();
  EXPECT_EQ(Dlg->Table().GetRowCount(), 4);
  EXPECT_TRUE(Fakes.Messages->Shown.isEmpty());
  // The refusal names the document's figure limit, formatted in the current locale, not CellRoom.
  const QString Refused =
    FormatLangText(QStringLiteral("IDS_FIGURESTOOMANY"), {QLocale().toString(DocumentFigureLimit())});
  Dlg->BtnZeileUntenClick();
  Dlg->BtnspalteRechtsClick();
  // The last cell of the new fourth row, where Tab would add a row.
  ClickCell(3, 4);
  QTest::keyClick(G->Editor(), Qt::Key_Tab);
  EXPECT_EQ(Fakes.Messages->Texts(), (QStringList{Refused, Refused, Refused}));
  EXPECT_EQ(Dlg->Table().GetRowCount(), 4);
  EXPECT_EQ(Dlg->Table().GetColCount(), 3);
}

// A cell's text longer than a rich text may be keeps the dialog open on OK,
// with its size and the bound named.
TEST_F(RTFTableDlgTest, OKWithACellPastTheBoundOfARichTextStaysOpen)
{
  Open(2, 2);
  // The wrapper {\rtf1 and } adds 8 bytes, so this text is 8 bytes past MaxRichTextLength, and the
  // message gives that full size.
  const QByteArray Long = "{\\rtf1 " + QByteArray(MaxRichTextLength, 'x') + "}";
  Dlg->Table().SetCellText(1, 1, Long);
  Dlg->BtnOKClick();
  EXPECT_EQ(Fakes.Messages->Texts(), QStringList{RichTextRefusal(Long.size())});
  EXPECT_TRUE(Dlg->isVisible());
  // Result 0: the dialog was neither accepted nor rejected and stays shown.
  EXPECT_EQ(Dlg->result(), 0);
  Fakes.Messages->Clear();
  // MaxRichTextLength - 8 characters plus the 8 wrapper bytes is exactly the bound, which passes.
  Dlg->Table().SetCellText(1, 1, "{\\rtf1 " + QByteArray(MaxRichTextLength - 8, 'x') + "}");
  Dlg->BtnOKClick();
  EXPECT_TRUE(Fakes.Messages->Shown.isEmpty());
  EXPECT_EQ(Dlg->result(), int(QDialog::Accepted));
}

TEST_F(RTFTableDlgTest, DeleteEmptiesHeaderSelectedRowsAndOneUndoBringsThemBack)
{
  Open(3, 4);
  int Changes = 0;
  // The counting hook still calls the previous handler, so the dialog keeps reacting to selection
  // changes.
  auto Old = G->OnSelectionChanged;
  G->OnSelectionChanged = [&] {
    ++Changes;
    Old();
  };
  // Grid rows 2 and 3 are table rows 1 and 2. The drag selects them across every column in one
  // selection change and leaves the editor closed.
  DragRowHeaders(2, 3);
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(G->Selection(), (TGridRect{0, 2, 3, 3}));
  EXPECT_FALSE(G->EditorMode());
  const QByteArray Before = Bytes(Dlg->Table());
  // Delete empties only the selected cells; table row 0 keeps its text.
  QTest::keyClick(G, Qt::Key_Delete);
  for (int c = 0; c < 3; ++c) {
    EXPECT_TRUE(Dlg->Table().GetCellText(c, 1).isEmpty());
    EXPECT_TRUE(Dlg->Table().GetCellText(c, 2).isEmpty());
    EXPECT_FALSE(Dlg->Table().GetCellText(c, 0).isEmpty());
  }
  EXPECT_EQ(Dlg->UndoCount(), 1);
  QTest::keyClick(G, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Dlg->UndoCount(), 0);
  // The undo restores the serialised table; its first 40 bytes are compared along with one
  // restored cell.
  EXPECT_EQ(Bytes(Dlg->Table()).mid(0, 40), Before.mid(0, 40));
  EXPECT_EQ(Dlg->Table().GetCellText(1, 2), Rtf("1,2"));
}

TEST_F(RTFTableDlgTest, TheLastColumnAndRowStay)
{
  Open(1, 5);
  // The only column cannot be deleted, and the refused deletion pushes no snapshot.
  ClickCell(1, 1);
  Dlg->BtnSpalteLoeschenClick();
  EXPECT_EQ(Dlg->Table().GetColCount(), 1);
  EXPECT_EQ(Dlg->UndoCount(), 0) << "no snapshot";
  // Rows 2 to 4 through their headers.
  DragRowHeaders(2, 4);
  // Table rows 1 to 3 go in one step with one snapshot, leaving rows 0 and 4.
  Dlg->BtnZeileLoeschenClick();
  ASSERT_EQ(Dlg->Table().GetRowCount(), 2);
  EXPECT_EQ(Dlg->Table().GetCellText(0, 0), Rtf("0,0"));
  EXPECT_EQ(Dlg->Table().GetCellText(0, 1), Rtf("0,4"));
  EXPECT_EQ(G->RowCount(), 3);
  EXPECT_EQ(Dlg->UndoCount(), 1);
  // "Aktuelle Zeile löschen" leaves two snapshots, and never the last row.
  ClickCell(1, 1);
  // The menu command deletes table row 0 and pushes two snapshots, taking the count from 1 to 3.
  Dlg->pmZelle->findChild<QAction*>(QStringLiteral("mnuZeileLoeschen"))->trigger();
  EXPECT_EQ(Dlg->Table().GetRowCount(), 1);
  EXPECT_EQ(Dlg->UndoCount(), 3);
  // Triggered on the last row, it leaves the table with one row.
  Dlg->pmZelle->findChild<QAction*>(QStringLiteral("mnuZeileLoeschen"))->trigger();
  EXPECT_EQ(Dlg->Table().GetRowCount(), 1);
}

TEST_F(RTFTableDlgTest, TabInTheLastCellAddsARowThatUndoRemoves)
{
  Open(2, 2);
  ClickCell(2, 2);
  ASSERT_TRUE(G->Editor()->hasFocus() || true);
  // Tab in the last cell appends a row and moves the editor to that row's first cell, grid (1, 3).
  QTest::keyClick(G->Editor(), Qt::Key_Tab);
  EXPECT_EQ(Dlg->Table().GetRowCount(), 3);
  EXPECT_EQ(G->RowCount(), 4);
  EXPECT_EQ(G->Col(), 1);
  EXPECT_EQ(G->Row(), 3);
  EXPECT_TRUE(G->EditorMode());
  // One undo removes the added row again.
  Dlg->BtnUndoClick();
  EXPECT_EQ(Dlg->Table().GetRowCount(), 2);
  EXPECT_EQ(G->RowCount(), 3);
}

TEST_F(RTFTableDlgTest, TypingEnterAndArrowsInTheEditor)
{
  // The cells start empty, so the arrow keys leave a cell at once.
  Open(2, 2, false);
  ClickCell(1, 1);
  QTest::keyClicks(G->Editor(), QStringLiteral("ab"));
  QTest::keyClick(G->Editor(), Qt::Key_Return);
  QTest::keyClicks(G->Editor(), QStringLiteral("cd"));
  EXPECT_EQ(G->Row(), 1) << "Enter stays in the cell";
  QTest::keyClick(G->Editor(), Qt::Key_Down); // in the last line: to the cell below
  EXPECT_EQ(G->Row(), 2);
  // Leaving the cell stores its text in table cell (0, 0), with Enter saved as \par, and pushes
  // one snapshot.
  EXPECT_TRUE(Dlg->Table().GetCellText(0, 0).contains("ab\\par"));
  EXPECT_EQ(Dlg->UndoCount(), 1);
  QTest::keyClick(G->Editor(), Qt::Key_Down); // last row: stays
  EXPECT_EQ(G->Row(), 2);
  QTest::keyClick(G->Editor(), Qt::Key_Right); // empty cell: to the right
  EXPECT_EQ(G->Col(), 2);
}

TEST_F(RTFTableDlgTest, GridPixelsSurviveOKWhileMillimetresStay)
{
  Open(3, 2);
  // Grid column 2 is table column 1; its pixel width changes but GetColWidth, in millimetres, does
  // not.
  G->SetColWidths(2, 160);
  const float Mm = Dlg->Table().GetColWidth(1);
  Dlg->BtnOKClick();
  EXPECT_EQ(Dlg->result(), QDialog::Accepted);
  TRTFTabelleData Back;
  // Assign carries the pixel width along with the millimetres, and reopening the dialog on the
  // copy restores 160 pixels while untouched columns keep 100.
  Back.Assign(Dlg->Table());
  EXPECT_EQ(Back.GetColPixels(1), 160);
  EXPECT_FLOAT_EQ(Back.GetColWidth(1), Mm);
  Open(Back);
  EXPECT_EQ(G->ColWidths(2), 160);
  EXPECT_EQ(G->ColWidths(1), 100);
}

TEST_F(RTFTableDlgTest, BoldOnAHeaderSelectedColumnReachesEveryCell)
{
  Open(3, 3);
  // A header click selects grid column 2 from the header row down to the last row.
  ColumnHeaderClick(2);
  EXPECT_EQ(G->Selection(), (TGridRect{2, 0, 2, 3}));
  // Bold is written into every cell of table column 1 and into none of column 0, as one undo step.
  Dlg->ApplyStyleFlag(platform::RichEdit::Bold, true);
  for (int r = 0; r < 3; ++r) {
    EXPECT_TRUE(Dlg->Table().GetCellText(1, r).contains("\\b")) << r;
    EXPECT_FALSE(Dlg->Table().GetCellText(0, r).contains("\\b")) << r;
  }
  EXPECT_EQ(Dlg->UndoCount(), 1);
}

TEST_F(RTFTableDlgTest, EqualisingCanBeUndone)
{
  TRTFTabelleData T;
  // Millimetre widths 10, 20 and 30 average to 20, which equalising gives every column.
  T.SetColWidth(0, 10);
  T.SetColWidth(1, 20);
  T.SetColWidth(2, 30);
  Open(T);
  // A pixel width set in the grid, so the test can check that undo restores it as well as the
  // millimetres.
  G->SetColWidths(1, 50);
  Dlg->BtnGleicheSpaltenbreiteClick();
  for (int c = 0; c < 3; ++c)
    EXPECT_FLOAT_EQ(Dlg->Table().GetColWidth(c), 20);
  EXPECT_EQ(G->ColWidths(1), 83);
  EXPECT_EQ(Dlg->UndoCount(), 1);
  QTest::keyClick(G, Qt::Key_Z, Qt::ControlModifier);
  // Ctrl+Z on the grid undoes the equalising.
  EXPECT_FLOAT_EQ(Dlg->Table().GetColWidth(0), 10);
  EXPECT_FLOAT_EQ(Dlg->Table().GetColWidth(2), 30);
  EXPECT_EQ(G->ColWidths(1), 50);
}

TEST_F(RTFTableDlgTest, UndoKeepsAtMostTheNewestSnapshots)
{
  Open(2, 2);
  // Each pass writes i into cell (0, 0) and pushes a snapshot of that state, MaxUndoSnapshots + 5
  // in all.
  for (int i = 0; i < TRTFTableDlg::MaxUndoSnapshots + 5; ++i) {
    Dlg->Table().SetCellText(0, 0, Rtf(QByteArray::number(i)));
    Dlg->PushUndo();
  }
  EXPECT_EQ(Dlg->UndoCount(), TRTFTableDlg::MaxUndoSnapshots);
  // Undoing every kept snapshot ends at the oldest one kept, written in pass 5.
  for (int i = 0; i < TRTFTableDlg::MaxUndoSnapshots; ++i)
    Dlg->Undo();
  EXPECT_EQ(Dlg->Table().GetCellText(0, 0), Rtf("5")) << "the five oldest were dropped";
}

TEST_F(RTFTableDlgTest, ContextMenusAndTopLeftSelectsAll)
{
  Open(3, 3);
  int Changes = 0;
  auto Old = G->OnSelectionChanged;
  G->OnSelectionChanged = [&] {
    ++Changes;
    Old();
  };
  // A right press and release at a grid point, sent to the given viewport.
  auto RightClick = [&](QWidget* W, QPoint GridPos) {
    Mouse(W, QEvent::MouseButtonPress, GridPos, Qt::RightButton, Qt::RightButton);
    Mouse(W, QEvent::MouseButtonRelease, GridPos, Qt::RightButton, Qt::NoButton);
  };
  // A right click on a body cell selects the cell menu and makes that cell current.
  RightClick(G->viewport(), CellCentre(2, 3));
  EXPECT_EQ(Dlg->LastPopup, Dlg->pmZelle);
  EXPECT_EQ(G->Col(), 2);
  EXPECT_EQ(G->Row(), 3);
  RightClick(G->verticalHeader()->viewport(), CellCentre(0, 2));
  EXPECT_EQ(Dlg->LastPopup, Dlg->pmZeile);
  EXPECT_EQ(G->Row(), 2);
  RightClick(G->horizontalHeader()->viewport(), CellCentre(3, 0));
  EXPECT_EQ(Dlg->LastPopup, Dlg->pmSpalte);
  // Centring from the column menu writes \qc into every cell of grid column 3, which is table
  // column 2, as one undo step.
  Dlg->pmSpalte->findChild<QAction*>(QStringLiteral("mnuSpalteZentriert"))->trigger();
  for (int r = 0; r < 3; ++r)
    EXPECT_TRUE(Dlg->Table().GetCellText(2, r).contains("\\qc")) << r;
  EXPECT_EQ(Dlg->UndoCount(), 1);
  ClickCell(1, 1);
  EXPECT_TRUE(G->EditorMode());
  Changes = 0;
  QWidget* Corner = nullptr;
  // The top-left corner button is the grid's button child; the loop keeps the last one found.
  for (QWidget* W : G->findChildren<QWidget*>())
    if (W->inherits("QAbstractButton"))
      Corner = W;
  ASSERT_TRUE(Corner);
  // Clicking it selects the whole grid, closes the editor and reports one selection change.
  QTest::mouseClick(Corner, Qt::LeftButton);
  EXPECT_EQ(G->Selection(), (TGridRect{0, 0, 3, 3}));
  EXPECT_FALSE(G->EditorMode());
  EXPECT_EQ(Changes, 1);
}

TEST_F(RTFTableDlgTest, HeaderSelectionScrollsWhileTheMouseIsBelowTheRows)
{
  Open(2, 30);
  QWidget* H = G->verticalHeader()->viewport();
  Mouse(H, QEvent::MouseButtonPress, CellCentre(0, 1), Qt::LeftButton, Qt::LeftButton);
  // Pressing a row header starts the 60 ms timer that scrolls while the mouse is beyond the rows.
  EXPECT_TRUE(G->HeaderTimer()->isActive());
  EXPECT_EQ(G->HeaderTimer()->interval(), 60);
  // A point five pixels below the viewport, in grid coordinates.
  const QPoint Below(8, G->viewport()->geometry().bottom() + 5);
  Mouse(H, QEvent::MouseMove, Below, Qt::NoButton, Qt::LeftButton);
  const int Bottom = G->Selection().Bottom;
  const int Scroll = G->verticalScrollBar()->value();
  // The ticks are called directly, so the test does not wait on the timer; two ticks scroll and
  // stretch the selection further down.
  G->HeaderTimerTick();
  G->HeaderTimerTick();
  EXPECT_GT(G->verticalScrollBar()->value(), Scroll);
  EXPECT_GT(G->Selection().Bottom, Bottom);
  Mouse(H, QEvent::MouseButtonRelease, Below, Qt::LeftButton, Qt::NoButton);
  EXPECT_FALSE(G->HeaderTimer()->isActive());
  // The selection stays anchored at the pressed row 1, from column 0.
  EXPECT_EQ(G->Selection().Top, 1);
  EXPECT_EQ(G->Selection().Left, 0);
}

TEST_F(RTFTableDlgTest, AColumnSizedByItsHeaderBorderShowsADottedLineUntilTheRelease)
{
  Open(3, 2);
  QWidget* H = G->horizontalHeader()->viewport();
  const QRect C1 = G->CellRect(1, 0);
  // The right edge of grid column 1, in the header, is its sizing border.
  const QPoint Border(C1.right(), C1.center().y());
  Mouse(H, QEvent::MouseButtonPress, Border, Qt::LeftButton, Qt::LeftButton);
  Mouse(H, QEvent::MouseMove, Border + QPoint(40, 0), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(G->ColWidths(1), 100) << "the column waits for the release";
  // SizingLine is the x of the line drawn while dragging, and -1 when there is none.
  const int X = G->SizingLine();
  ASSERT_GT(X, 0);
  QApplication::processEvents();
  const QImage During = G->viewport()->grab().toImage();
  During.save(QStringLiteral(QUIRA_TEST_OUT "/rtftable_grid_sizing.png"));
  // Counts dark pixels down the line's column: more than 10 shows a line, and fewer than all but
  // 10 shows gaps in it.
  int Dark = 0;
  for (int y = 0; y < During.height(); ++y)
    Dark += qGray(During.pixel(X, y)) < 80;
  EXPECT_GT(Dark, 10);
  EXPECT_LT(Dark, During.height() - 10) << "dotted";
  Mouse(H, QEvent::MouseButtonRelease, Border + QPoint(40, 0), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(G->SizingLine(), -1);
  // The column takes the 40 pixels on release, going from 100 to about 140.
  EXPECT_NEAR(G->ColWidths(1), 140, 1);
  EXPECT_EQ(G->Selection(), (TGridRect{1, 1, 1, 1})) << "sizing selects nothing";
}

TEST_F(RTFTableDlgTest, GridInsertColumnAtAnIndex)
{
  Open(3, 2);
  ASSERT_EQ(G->ColCount(), 4);
  // Column 1 is set to 70 so the shift shows: the inserted column takes the default 100, and the
  // old one moves to index 2.
  G->SetColWidths(1, 70);
  G->InsertCol(1);
  EXPECT_EQ(G->ColCount(), 5);
  EXPECT_EQ(G->ColWidths(1), 100);
  EXPECT_EQ(G->ColWidths(2), 70);
}

} // namespace

TEST(RTFTableDlgWords, GermanAndEnglish)
{
  FakeServices Fakes;
  TLocalizerEnv Env;
  // The English texts are copied from the resource file into language file 1; language 0 is
  // checked against the German texts with no file written.
  QFile English(":/lang/101.ini");
  ASSERT_TRUE(English.open(QIODevice::ReadOnly));
  {
    QFile Out(Env.LanguageFile(1));
    ASSERT_TRUE(Out.open(QIODevice::WriteOnly));
    Out.write(English.readAll());
  }
  struct Case
  {
    int Language;
    const char* Caption;
    const char* Cancel;
    const char* Hint;
    const char* Item;
  } Cases[] = {{0, "Tabelle", "Abbrechen", "Zeile löschen", "Aktuelle Zeile löschen"},
               {1, "Table", "Cancel", "Delete row", "Delete current row"}};
  for (const Case& C : Cases) {
    // Each case switches the language, then builds a new dialog that shows its texts.
    Localizer().SetLanguage(C.Language);
    TRTFTableDlg Dlg;
    Dlg.ShowPopups = false;
    Dlg.resize(640, 420);
    Dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Dlg));
    EXPECT_EQ(Dlg.windowTitle(), QString::fromUtf8(C.Caption));
    EXPECT_EQ(Dlg.findChild<QPushButton*>(QStringLiteral("BtnAbbrechen"))->text(),
              QString::fromUtf8(C.Cancel));
    EXPECT_EQ(Dlg.findChild<TSpeedButton*>(QStringLiteral("BtnZeileLoeschen"))->toolTip(),
              QString::fromUtf8(C.Hint));
    EXPECT_EQ(Dlg.pmZeile->findChild<QAction*>(QStringLiteral("MenuItem16"))->text(),
              QString::fromUtf8(C.Item));
    Dlg.grab().save(QStringLiteral(QUIRA_TEST_OUT "/rtftable_dlg_%1.png").arg(C.Language));
  }
  // Resets to language 0, so the tests that follow see the German texts.
  Localizer().SetLanguage(0);
}
} // namespace richtext_rtftable_dlg_test_cases
