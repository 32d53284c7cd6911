#pragma once

#include "core/ui/LocalizerForm.h"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

// "Meine Daten": the user's own card data (firm, name, address, phones,
// e-mail, web address), kept in "MeineDaten.ini" in the per-user data
// folder, where the card chooser's layouts take them as placeholder texts.
class TQUIRAMeineDaten : public TLocalizerForm
{
  Q_OBJECT
public:
  explicit TQUIRAMeineDaten(QWidget* Parent = nullptr);

  QLineEdit* edFirma;
  QLineEdit* edName;
  QLineEdit* edZusatz;
  QLineEdit* edStrasse;
  QLineEdit* edPLZOrt;
  QLineEdit* edLand;
  QLineEdit* edTelefon;
  QLineEdit* edFax;
  QLineEdit* edMobil;
  QLineEdit* edEMail;
  QLineEdit* edHomepage;
  QPushButton* BtnOK;
  QPushButton* BtnAbbrechen;

  // The edits in the order of the file's keys.
  std::array<QLineEdit*, 11> Edits() const;

  // Fills the edits, every time the dialog is shown.
  void FormShow();
  // Writes all eleven values, then ends with OK; a failed write keeps the
  // dialog open and the old file.
  void BtnOKClick();

protected:
  void showEvent(QShowEvent* Event) override;
};
