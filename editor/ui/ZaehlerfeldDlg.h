#pragma once

#include "core/ui/LocalizerForm.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TZRTIntegerEdit;
class TkEnterAsTab;
struct TZaehlerfeldValues;

// "Zählerfeld": prefix, postfix, start value, increment, fixed places and
// the keep flag of a counter, with the first five numbers it will print.
class TZaehlerfeldDlg : public TLocalizerForm
{
  Q_OBJECT
public:
  explicit TZaehlerfeldDlg(QWidget* Parent = nullptr);

  void SetValues(const TZaehlerfeldValues& V);
  // Non-integer edits give their lower limit.
  void GetValues(TZaehlerfeldValues& V) const;
  // Five lines from the start value on, each the previous plus the increment.
  void UpdatePreview();

  QGroupBox* GroupBox1;
  QLabel* lblPrefix;
  QLineEdit* edPrefix;
  QLabel* lblPostfix;
  QLineEdit* edPostfix;
  QLabel* lblStartwert;
  TZRTIntegerEdit* edStartwert;
  QGroupBox* GroupBox2;
  QLabel* lblInkrement;
  TZRTIntegerEdit* edInkrement;
  QLabel* lblStellenzahl;
  TZRTIntegerEdit* edStellenzahl;
  QLabel* lblAutomatisch;
  QCheckBox* cbStartwertAktualisieren;
  QGroupBox* GroupBox3;
  QPlainTextEdit* meVorschau = nullptr;
  QPushButton* BtnOK;
  QPushButton* BtnAbbrechen;
  TkEnterAsTab* kEnterAsTab1;

protected:
  void changeEvent(QEvent* Event) override;

private:
  void FitPreviewHeight();
};

// The dialog on V; true on OK with V changed.
bool ExecuteZaehlerfeldDlg(TZaehlerfeldValues& V, QWidget* Owner = nullptr);
