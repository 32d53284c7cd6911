#pragma once

#include "core/ui/LocalizerForm.h"

class QPlainTextEdit;
class QPushButton;

// "Text eingeben": the text of a plain text figure.
class TDlgTextNeu : public TLocalizerForm
{
  Q_OBJECT
public:
  explicit TDlgTextNeu(QWidget* Parent = nullptr);

  static constexpr int MaxLength = 1024;
  QPlainTextEdit* Memo1;
  QPushButton* cmdOK;
  QPushButton* cmdAbbrechen;
};

// True on OK with Text the memo's text.
bool ExecuteTextInputDlg(QString& Text);
