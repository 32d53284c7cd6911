#pragma once

#include "core/ui/LocalizerForm.h"
#include "document/FeldListe.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

// "Felder bearbeiten": edits the names of a design's variable fields on a
// working copy. There is no cancel; what the user changed stays. With
// "diese Felder" ticked the names become the defaults of new designs when the
// dialog goes.
class TDlgVideoFelder : public TLocalizerForm
{
  Q_OBJECT
public:
  explicit TDlgVideoFelder(QWidget* Parent = nullptr);
  ~TDlgVideoFelder() override;

  void SetFeldListe(const TFeldListe& Liste);

  // The working copy.
  TFeldListe FeldListe;

  QListWidget* lbFelder;
  QLabel* Label1;
  QPushButton* BtnNeu;
  QPushButton* BtnUmbenennen;
  QPushButton* BtnLoeschen;
  QPushButton* BtnSchliessen;
  QToolButton* BtnUp;
  QToolButton* BtnDown;
  QCheckBox* cbStandard;
  QLabel* Label2;

  void BtnNeuClick();
  void BtnUmbenennenClick();
  void BtnLoeschenClick();
  void BtnUpClick();
  void BtnDownClick();
  void BtnSchliessenClick();

protected:
  // One-line text input; true and the text on OK. Tests answer it.
  virtual bool InputQuery(const QString& Caption, const QString& Prompt, QString& Value);

private:
  void FillList(int Selected);
  void MoveSelected(int Delta);
};

// Runs the dialog modally on List and takes its working copy back.
void ExecuteFeldListeDialog(TFeldListe& List);
// Makes the dialog the editor of every field list (TFeldListe::Edit).
void InstallFeldListeDialog();
