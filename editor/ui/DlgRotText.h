#pragma once

#include "core/ui/LocalizerForm.h"

#include <cstdint>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

// "kreisförmigerText": the text, letter spacing and side of a plain text on
// a circle.
class TDlgRotText : public TLocalizerForm
{
  Q_OBJECT
public:
  explicit TDlgRotText(QWidget* Parent = nullptr);

  // Clamped to 0.1 .. 5, shown in the shortest decimal form of the locale.
  void SetKerning(double Value);
  double Kerning() const { return FKerning; }
  // 0 text above on the circle, 1 below; other values change nothing.
  void SetTextStyle(uint8_t Value);
  uint8_t TextStyle() const { return FTextStyle; }

  QLabel* Label1;
  QLineEdit* edText;
  QLabel* Label2;
  QLabel* panKerning;
  QWidget* Spin1;
  QToolButton* Spin1Up;
  QToolButton* Spin1Down;
  QGroupBox* rgStyle;
  QButtonGroup* rgStyleButtons;
  QPushButton* BtnOK;
  QPushButton* BtnAbbrechen;

private:
  double FKerning = 1;
  uint8_t FTextStyle = 0;
};

// The dialog on the three values; true on OK with them changed.
bool ExecuteRotTextDlg(QString& Text, double& Kerning, uint8_t& Style, QWidget* Owner = nullptr);
