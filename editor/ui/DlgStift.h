#pragma once

#include "core/ui/LocalizerForm.h"

class QGroupBox;
class QLabel;
class QPushButton;
class TSpeedButton;
class TZRTFloatEdit;

// "Stiftdicke": the pen width in millimetres.
class TDlgStift : public TLocalizerForm
{
  Q_OBJECT
public:
  explicit TDlgStift(QWidget* Parent = nullptr);

  QGroupBox* GroupBox1;
  TSpeedButton* Buttons[9];
  TZRTFloatEdit* feDicke;
  QLabel* lMM;
  QPushButton* cmdOK;
  QPushButton* cmdAbbrechen;
};

// Width shown and returned rounded to two decimals; true on OK.
bool ExecutePenWidthDlg(float& Width);
