#pragma once

#include <QColor>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <functional>

enum TVXFlatButtonStyle { fbButton, fbDropDown, fbCombo };
enum TVXPopupAlignment { paLeft, paRight, paCenter };

// A flat push button drawn in plain colours; as a drop-down button it opens
// its menu, as a combo it has a button part and a separate arrow part.
class TVXFlatButton : public QWidget
{
  Q_OBJECT
public:
  explicit TVXFlatButton(QWidget* Parent = nullptr);

  bool Flat = true;
  int DropDownWidth = 12;
  QColor Color;
  QColor BorderColor = Qt::black;
  QColor HighlightColor = QColor(0x80, 0x80, 0x80);
  QColor HighlightColorText = Qt::white;
  // Where the menu opens under the button.
  TVXPopupAlignment PopupAlignment = paLeft;
  std::function<void(QObject* Sender)> OnClick;

  TVXFlatButtonStyle Style() const { return FStyle; }
  void SetStyle(TVXFlatButtonStyle Value);
  QMenu* ComboPopupMenu() const { return FMenu; }
  void SetComboPopupMenu(QMenu* Menu);
  QString Caption() const { return FCaption; }
  void SetCaption(const QString& Value);
  bool TabStop() const { return focusPolicy() != Qt::NoFocus; }
  void SetTabStop(bool Value);

  // 1 pointer inside, 2 main part pressed, 4 drop-down part pressed, 8 focused.
  int State() const { return FState; }
  QRect MainRect() const;
  QRect DropDownRect() const;

  virtual void Click();
  virtual void DropDown();

protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;
  void enterEvent(QEnterEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  void focusInEvent(QFocusEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;
  void changeEvent(QEvent* Event) override;
  bool event(QEvent* Event) override;

private:
  void Press(const QPoint& P);
  void Release(const QPoint& P);
  void SetBit(int Bit, bool On);

  TVXFlatButtonStyle FStyle = fbButton;
  QPointer<QMenu> FMenu;
  QString FCaption;
  int FState = 0;
  int FPressedPart = 0;
  bool FMouseDown = false;
  int FShortcut = 0;
};
