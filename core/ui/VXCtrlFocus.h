#pragma once

#include <QColor>
#include <QObject>
#include <QPalette>
#include <QPointer>

#include <functional>

class QWidget;

// Dropped on a dialog: paints the input control that has the focus in a
// highlight colour and gives it its own colour back when the focus moves
// on or the dialog is deactivated.
class TVXCtrlFocus : public QObject
{
  Q_OBJECT

public:
  using TNotifyColorChangeEvent =
    std::function<void(QObject* Sender, QObject* AComp, bool& bChangeColor, QColor& NewColor)>;

  // Form: the dialog (also the owner).
  explicit TVXCtrlFocus(QWidget* Form);
  ~TVXCtrlFocus() override;

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  QColor FocusedColor() const { return FFocusedColor; }
  void SetFocusedColor(const QColor& Value);
  TNotifyColorChangeEvent OnBeforeFocus;
  TNotifyColorChangeEvent OnAfterFocus;

  // Restores the last control, then colours the dialog's focused control.
  void Refresh();
  void Restore();

  // The colour of a control as painted here: its "EditColor" property,
  // else its base colour (input controls only); invalid for others.
  static QColor ControlColor(const QWidget* W);

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void Apply();
  QWidget* ActiveControl() const;
  static bool HasColor(const QWidget* W);
  static void SetControlColor(QWidget* W, const QColor& C);

  QPointer<QWidget> FForm;
  QPointer<QWidget> FLast;
  QColor FSavedColor;
  QPalette FSavedPalette;
  bool FEnabled = true;
  QColor FFocusedColor = QColor(0xD2, 0xEA, 0xFF); // $FFEAD2, blue green red
};
