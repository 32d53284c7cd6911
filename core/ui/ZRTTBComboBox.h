#pragma once

#include <QComboBox>
#include <QStringList>
#include <QWidget>

#include <functional>

class QPainter;

// A flat combo box for toolbars: a thin frame and a drop-down button that
// light up under the pointer and while it has the focus.
class TZRTTBComboBox : public QComboBox
{
  Q_OBJECT
public:
  explicit TZRTTBComboBox(QWidget* Parent = nullptr);

  // 1 pointer over it, 2 drop-down button pressed, 4 focused.
  int State() const { return FState; }
  // Height of the list's items when drawn by the box itself.
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int Value);
  // Items drawn by DrawItem (the box's edit part too).
  bool OwnerDraw() const { return FOwnerDraw; }
  void SetOwnerDraw(bool Value);
  // Rectangle of the drop-down button.
  QRect ButtonRect() const;

  // Fired when the list closes again.
  std::function<void(QObject* Sender)> OnCloseUp;
  std::function<void(QObject* Sender)> OnDropDown;

  // While the list is open, a key of the box's window (a menu key such as
  // Ctrl+S) closes the list, as Escape does, and works as anywhere else.
  void showPopup() override;
  void hidePopup() override;

  // Draws item Index into R (the list's rows and, for owner-drawn boxes,
  // the edit part). Selected: in the highlight colours.
  virtual void DrawItem(QPainter& P, const QRect& R, int Index, bool Selected, bool Focused);

protected:
  void paintEvent(QPaintEvent* Event) override;
  void enterEvent(QEnterEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  void focusInEvent(QFocusEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void changeEvent(QEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

  void SetStateBit(int Bit, bool On);
  // The height that fits the font: its line height plus 6.
  void FitHeight();

private:
  int FState = 0;
  int FItemHeight = 14;
  // A window key that closed the list: its key press is not the list's.
  QKeyCombination FPassedKey;
  bool FOwnerDraw = false;
  // The closed list is laid out again when it next opens.
  bool FLayoutPending = false;
};

// The floating sample of the highlighted font while the font list is open.
// The mouse goes through it.
class TZRTTBFontWindow : public QWidget
{
  Q_OBJECT
public:
  explicit TZRTTBFontWindow(QWidget* Parent = nullptr);
  void SetText(const QString& Text, const QString& FontName);
  QString Text() const { return FText; }

protected:
  void paintEvent(QPaintEvent* Event) override;

private:
  QString FText;
};

// The installed font families: scalable ones only, and a name that equals
// the one before it (ignoring case) only once. The names documents use for
// the standard fonts are listed too where their stand-ins are installed.
void EnumScreenFonts(QStringList& List);

// A toolbar combo of the installed fonts, each with a small font sign, and
// a sample of the highlighted font beside the open list. Follows fonts
// installed while the program runs.
class TZRTTBFontComboBox : public TZRTTBComboBox
{
  Q_OBJECT
public:
  explicit TZRTTBFontComboBox(QWidget* Parent = nullptr);
  ~TZRTTBFontComboBox() override;

  QString PreviewText = QStringLiteral("Franz jagt im komplett ...");

  // The selected font's name; empty when none is selected.
  void GetFontName(QString& Name) const;
  QString GetFontName() const;
  // Selects Name (ignoring case) or nothing when it is not listed (the box
  // then shows Name as its placeholder text); fires no change event.
  void SetFontName(const QString& Name);
  const QStringList& FontList() const { return FFontList; }
  // The preview beside the open list; made when first needed, since it
  // loads a large font.
  TZRTTBFontWindow* PreviewWindow() const;

  // The installed fonts changed: list them again and keep the selection by
  // name (the first font when it is gone).
  void FontsChanged();

  // While the list is open, a key of the box's window (a menu key such as
  // Ctrl+S) closes the list, as Escape does, and works as anywhere else.
  void showPopup() override;
  void hidePopup() override;
  void DrawItem(QPainter& P, const QRect& R, int Index, bool Selected, bool Focused) override;

private:
  void SetItemsFromList(const QString& Previous);

  QStringList FFontList;
  mutable TZRTTBFontWindow* FPreview = nullptr;
};
