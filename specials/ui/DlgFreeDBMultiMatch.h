#pragma once

#include "core/ui/LocalizerForm.h"

class QLabel;
class QListWidget;
class QPushButton;

// "Treffer auswählen": one of several freedb matches.
class TDlgFreeDBMultiMatch : public TLocalizerForm
{
  Q_OBJECT
public:
  explicit TDlgFreeDBMultiMatch(QWidget* Parent = nullptr);

  QLabel* Label1;
  QListWidget* lbTreffer;
  QPushButton* BtnOK;
  QPushButton* BtnAbbrechen;
  QLabel* Image1;

  // The chosen line's index, -1 on cancel.
  static int Choose(const QStringList& Matches, QWidget* Parent = nullptr);
};
