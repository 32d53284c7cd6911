#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QImage>
#include <QPointer>

// A toolbar button that takes no focus (unless its owner gives it a focus
// policy; then it shows the focus): a glyph or a caption, flat (a frame
// only under the pointer) or raised. Buttons of one parent with the same
// GroupIndex (not 0) form a group in which at most one is down; without
// AllowAllUp a click on the down button leaves it down. Down is the state
// the group keeps; a button of group 0 is down only while pressed.
class TSpeedButton : public QAbstractButton
{
  Q_OBJECT
  Q_PROPERTY(int Tag READ Tag WRITE SetTag)
public:
  explicit TSpeedButton(QWidget* Parent = nullptr);

  int Tag() const { return FTag; }
  void SetTag(int Value) { FTag = Value; }

  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int Value);
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool Value) { FAllowAllUp = Value; }
  bool Down() const { return FGroupIndex != 0 && isChecked(); }
  // Setting a grouped button down puts the others of its group up.
  void SetDown(bool Value);

  bool Flat() const { return FFlat; }
  void SetFlat(bool Value);
  // Transparent: the parent shows through where the button draws nothing.
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  const QImage& Glyph() const { return FGlyph; }
  void SetGlyph(const QImage& Value);
  // Pixels from the left edge to the glyph; -1 centres it.
  void SetMargin(int Value);
  // Off: no tooltip (and no status text) is shown.
  void SetShowHint(bool Value) { FShowHint = Value; }
  bool ShowHint() const { return FShowHint; }
  // Under the pointer (hot) while enabled.
  bool Hot() const { return FHot; }

  // Follows Action (enabled, shown, checked as Down, hints) and triggers it
  // when clicked; the action decides whether the button stays down.
  void BindAction(QAction* Action);
  QAction* BoundAction() const { return FAction; }

  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* Event) override;
  void nextCheckState() override;
  bool event(QEvent* Event) override;
  void enterEvent(QEnterEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  void changeEvent(QEvent* Event) override;

private:
  void ReleaseOthers();

  int FTag = 0;
  int FGroupIndex = 0;
  bool FAllowAllUp = false;
  bool FFlat = false;
  bool FTransparent = true;
  bool FShowHint = true;
  bool FHot = false;
  int FMargin = -1;
  QImage FGlyph;
  QPointer<QAction> FAction;
};
