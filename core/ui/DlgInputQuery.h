#pragma once

#include "core/ui/LocalizerForm.h"

class QLabel;
class QLineEdit;
class QPushButton;

// A question with one input line.
class TDlgInputQuery : public TLocalizerForm
{
  Q_OBJECT
public:
  explicit TDlgInputQuery(QWidget* Parent = nullptr);

  QLabel* lPrompt;
  QLineEdit* edText;
  QPushButton* cmdOK;
  QPushButton* cmdAbbrechen;
};

// Caption and Prompt shown, Value edited; true on OK (an empty text is an
// answer like any other).
bool ExecuteInputQueryDlg(const QString& Caption, const QString& Prompt, QString& Value);
