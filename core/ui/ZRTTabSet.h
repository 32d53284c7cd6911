#pragma once

#include "core/TabLayout.h"

#include <QColor>
#include <QImage>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class TZRTTabSet;

// The two-arrow scroller at the right end of the tab set.
class TScroller : public QWidget
{
  Q_OBJECT

public:
  explicit TScroller(QWidget* Parent = nullptr);

  int Min() const { return FMin; }
  int Max() const { return FMax; }
  int Position() const { return FPosition; }
  // Only values below Max (above Min) are taken.
  void SetMin(int Value);
  void SetMax(int Value);
  // Limited to Min..Max; fires OnClick.
  void SetPosition(int Value);
  // Sets all three without firing OnClick (the tab set's layout).
  void SetRange(int Min, int Max, int Position);
  int Change = 1;
  std::function<void(QObject* Sender)> OnClick;

  // 0 left half, 1 right half, -1 none: the half shown pressed.
  int PressedHalf() const { return FDown ? FHalf : -1; }
  bool HalfEnabled(int Half) const { return Half == 0 ? FPosition > FMin : FPosition < FMax; }

protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

private:
  static QRect HalfRect(int Half);
  int FMin = 0;
  int FMax = 0;
  int FPosition = 0;
  bool FPressed = false; // captured by a press on a half that can move
  bool FDown = false;    // shown pressed (pointer inside that half)
  int FHalf = 0;
};

// The captions of a tab set, kept in step with it: adding and changing
// repaint; inserting before the selected tab moves the selection along;
// deleting keeps the index (limited to the new count) and fires OnClick when
// the selected tab went; clearing selects none.
class TTabList
{
public:
  explicit TTabList(TZRTTabSet* Owner) : FOwner(Owner) {}

  int Count() const { return int(FStrings.size()); }
  const QString& Strings(int Index) const { return FStrings.at(Index); }
  void* Objects(int Index) const { return FObjects.at(Index); }
  void SetObject(int Index, void* Object) { FObjects[Index] = Object; }
  QStringList ToStringList() const { return FStrings; }
  int IndexOf(const QString& S) const { return int(FStrings.indexOf(S)); }

  int Add(const QString& S, void* Object = nullptr);
  void Put(int Index, const QString& S);
  void Insert(int Index, const QString& S, void* Object = nullptr);
  void Delete(int Index);
  void Clear();
  void AddStrings(const QStringList& Strings);

private:
  TZRTTabSet* FOwner;
  QStringList FStrings;
  std::vector<void*> FObjects;
};

enum TTabStyle { tsStandard, tsOwnerDraw };

// The tab bar under the work area, one tab per design, painted by us.
class TZRTTabSet : public QWidget
{
  Q_OBJECT

public:
  explicit TZRTTabSet(QWidget* Parent = nullptr);
  ~TZRTTabSet() override;

  TTabList& Tabs() { return FTabs; }
  // Copies the captions, then selects tab 0 when there is one.
  void SetTabs(const QStringList& Value);
  int TabIndex() const { return FTabIndex; }
  // Raises Exception for an index below -1 or at or beyond the count.
  void SetTabIndex(int Value);
  int VisibleTabs() const { return int(FVisible.size()); }
  int FirstIndex() const { return FFirstIndex; }
  void SetFirstIndex(int Value);
  int StartMargin = 5;
  int EndMargin = 5;
  QColor SelectedColor;
  QColor UnselectedColor;
  QColor BackgroundColor;
  void SetSelectedColor(const QColor& C);
  void SetUnselectedColor(const QColor& C);
  bool DitherBackground = true;
  bool AutoScroll = true;
  TTabStyle Style() const { return FStyle; }
  void SetStyle(TTabStyle Value);
  int TabHeight() const { return FTabHeight; }
  void SetTabHeight(int Value);
  int RowHeight() const { return FRowHeight; }

  std::function<void(QObject* Sender, int NewTab, bool& AllowChange)> OnChange;
  std::function<void(QObject* Sender, QPainter& TabCanvas, QRect R, int Index, bool Selected)> OnDrawTab;
  std::function<void(QObject* Sender, int Index, int& TabWidth)> OnMeasureTab;
  std::function<void(QObject* Sender)> OnClick;
  std::function<void(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)>
    OnMouseDown;

  TScroller* Scroller() const { return FScroller; }
  // The visible tabs of the last layout.
  const std::vector<TTabPlace>& VisiblePlaces() const { return FVisible; }
  // Lays the tabs out as the next paint will (scroller included).
  void DoLayout();
  // The tab under a point, -1 for none.
  int ItemAtPos(QPoint P) const;
  // The four edge images (left selected, left unselected, right selected,
  // right unselected).
  const QImage& EdgeImage(int I) const { return FEdges[I]; }

  // Called by the tab list.
  void TabsChanged();
  void SetTabIndexDirect(int Value) { FTabIndex = Value; }
  void FireClick();

protected:
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void changeEvent(QEvent* Event) override;

private:
  // Each tab's width; the captions' text widths are measured once after
  // every change of the tabs or the font (a document may have thousands).
  std::vector<int> TabWidths();
  int RightLimit() const { return width() - EndMargin; }
  int ScrolledLimit() const;
  void MakeVisible();
  void BuildEdges();
  void ScrollerClick();

  TTabList FTabs;
  int FTabIndex = -1;
  int FFirstIndex = 0;
  TTabStyle FStyle = tsStandard;
  int FTabHeight = 20;
  int FRowHeight = 0;
  std::vector<TTabPlace> FVisible;
  QImage FEdges[4];
  TScroller* FScroller;
  bool FReveal = false;
  std::vector<int> FTextWidths;
  bool FTextWidthsValid = false;
};
