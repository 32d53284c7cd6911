#pragma once

#include "core/ui/LocalizerForm.h"

#include <QStringList>

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;

// "Vorlagen verwalten": renames and deletes the style templates of the
// catalogue. Every change is written at once.
class TDlgVorlagenVerwalten : public TLocalizerForm
{
  Q_OBJECT
public:
  explicit TDlgVorlagenVerwalten(QWidget* Parent = nullptr);

  QLabel* Label1;
  QListWidget* lbStyles;
  QFrame* Bevel1;
  QPushButton* BtnUmbenennen;
  QPushButton* BtnLoeschen;
  QPushButton* BtnOK;
  // Catalogue keys, index for index with lbStyles.
  QStringList FileNames;

  void BeforeLocalize() override;
  void BtnUmbenennenClick();
  void BtnLoeschenClick();
};
