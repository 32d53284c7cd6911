#pragma once

#include "core/ui/LocalizerForm.h"

class QListWidget;
class QPushButton;

// "Spalte formatieren": the display formats a column of a kind may take.
// A double click in the list means OK.
class TColFormatDlg : public TLocalizerForm
{
  Q_OBJECT
public:
  explicit TColFormatDlg(QWidget* Parent = nullptr);

  QListWidget* lb;
  QPushButton* BtnOK;
  QPushButton* BtnAbbrechen;
};

// Kind 2 number, 3 text. On OK FormatId becomes the chosen format's id (0
// without a choice); anything else leaves it.
bool ExecuteColFormatDlg(int Kind, int& FormatId, QWidget* Owner = nullptr);
