#pragma once

#include "specials/VXOutlDataList.h"

#include <QImage>
#include <QListWidget>

#include <functional>
#include <memory>

class QPainter;
class TFolderScanner;

// The small pictures of the outline views by resource number: 9801 closed
// folder, 9802 open folder, 9803 plus box, 9804 minus box, 9805/9807/9806
// selection marks of the states 0/1/2, 9808 the preview's plus sign.
QImage OutlineBitmap(int Id);

// An owner-drawn list of folder lines: each row shows one line of Data,
// columns of 18 pixels per level.
class TVXBaseOutline : public QListWidget
{
public:
  static constexpr int RowHeight = 18;
  static constexpr int ColWidth = 18;

  explicit TVXBaseOutline(QWidget* Parent = nullptr);
  ~TVXBaseOutline() override;

  TVXOutlDataList& Data() const { return *FData; }
  // Replaces the list by a copy of List and rebuilds the rows.
  void SetData(const TVXOutlDataList& List);
  // The line index of a row; -1 outside.
  int LineOfRow(int Row) const;

  // Paints one row (the item delegate calls it).
  void PaintRow(QPainter& Painter, const QRect& Rect, int Row, bool Selected);

  virtual void DrawVLine(int Col, int Y1, int Y2);
  virtual void DrawShortVLine(int Col, int Y);
  virtual void DrawHLine(int Col, const QRect& Rect);
  virtual void DrawText(int Col, const QRect& Rect, bool Selected, const QString& Text);
  virtual void DrawPlusMinus(int Col, const QRect& Rect, bool Plus);
  virtual void DrawFolder(int Col, const QRect& Rect, bool Closed);
  virtual void DrawRow(int Index, const QRect& Rect, bool Selected) = 0;
  virtual void RebuildRows() = 0;
  void DrawMark(int Col, const QRect& Rect, int State);

protected:
  // The rows of the lines for which Shown holds, in list order.
  void FillRows(const std::function<bool(const TVXOutlData&)>& Shown);
  // Draws a picture centred vertically in Rect at X.
  void DrawPicture(int X, const QRect& Rect, const QImage& Picture);
  // Lines as the layout view draws them: judged by IsLast, or by
  // IsLastShown in the preview.
  void DrawBranchLines(int Line, const QRect& Rect, bool ByLastShown);

  QPainter* FCanvas = nullptr;
  QImage FPlus, FMinus, FClosed, FOpen, FMarks[3];

private:
  std::unique_ptr<TVXOutlDataList> FData;
};

// Opens and closes folders; reads a drive on the folder scanner's thread.
class TVXLayoutOutline : public TVXBaseOutline
{
public:
  explicit TVXLayoutOutline(QWidget* Parent = nullptr);
  ~TVXLayoutOutline() override;

  // Starts reading the folder tree of Drive (its mount point, or "C" for
  // "/"); OnProgress reports the count, OnReadDone the end. The list and
  // rows change only when the scan ends. False while a scan runs.
  bool ReadDrive(const QString& Drive);
  void CancelRead();
  bool Reading() const;
  // The count text of the last progress, saying so when the folders did not
  // all fit into the list.
  QString ProgressText() const;

  void Expand(int Line);
  void Collapse(int Line);
  // The row's line opens or closes when X falls into its plus/minus box.
  bool HitExpander(int Row, int X) const;

  void DrawRow(int Index, const QRect& Rect, bool Selected) override;
  void RebuildRows() override;

  std::function<void()> OnExpand;
  std::function<void()> OnCollapse;
  std::function<void(TVXLayoutOutline* Sender, uint32_t Count)> OnProgress;
  std::function<void()> OnReadDone;

protected:
  void mousePressEvent(QMouseEvent* E) override;
  void mouseDoubleClickEvent(QMouseEvent* E) override;
  void keyPressEvent(QKeyEvent* E) override;

private:
  void Toggle(int Line);
  void RebuildKeeping();
  std::unique_ptr<TFolderScanner> FScanner;
  uint32_t FCount = 0;
};

// Ticks the folders to print.
class TVXSelectOutline : public TVXBaseOutline
{
public:
  explicit TVXSelectOutline(QWidget* Parent = nullptr);

  // The line and every folder above it get Selection 2.
  void Select(int Line);
  // The line and every folder below it get Selection 0.
  void Deselect(int Line);
  bool HitMark(int Row, int X) const;

  void DrawRow(int Index, const QRect& Rect, bool Selected) override;
  void RebuildRows() override;

protected:
  void mousePressEvent(QMouseEvent* E) override;
  void keyPressEvent(QKeyEvent* E) override;

private:
  void ToggleSelection(int Line);
};

// The listing as it will print: the selected shown folders, with lines,
// plus signs and folder icons switched on or off.
class TVXPreviewOutline : public TVXBaseOutline
{
public:
  explicit TVXPreviewOutline(QWidget* Parent = nullptr);

  bool ShowPlusMinus() const { return FShowPlusMinus; }
  bool ShowFolders() const { return FShowFolders; }
  bool ShowLines() const { return FShowLines; }
  void SetShowPlusMinus(bool Value);
  void SetShowFolders(bool Value);
  void SetShowLines(bool Value);
  // Marks each row that is the last of its parent's children among the rows.
  void ComputeLastShown();

  void DrawVLine(int Col, int Y1, int Y2) override;
  void DrawShortVLine(int Col, int Y) override;
  void DrawHLine(int Col, const QRect& Rect) override;
  void DrawPlusMinus(int Col, const QRect& Rect, bool Plus) override;
  void DrawRow(int Index, const QRect& Rect, bool Selected) override;
  void RebuildRows() override;

private:
  QImage FPreviewPlus;
  bool FShowPlusMinus = true;
  bool FShowFolders = true;
  bool FShowLines = true;
};
