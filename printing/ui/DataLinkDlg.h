#pragma once

#include "core/ui/LocalizerForm.h"
#include "printing/SourceConnection.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

// The link to a database file or server: driver, host, port, database and
// user. The password is asked when connecting, never stored.
class TDataLinkDlg : public TLocalizerForm
{
  Q_OBJECT
public:
  explicit TDataLinkDlg(QWidget* Parent = nullptr);

  QLabel* laTreiber;
  QComboBox* cbTreiber;
  QLabel* laServer;
  QLineEdit* edServer;
  QLabel* laPort;
  QSpinBox* sePort;
  QLabel* laDatenbank;
  QLineEdit* edDatenbank;
  QToolButton* BtnDatei;
  QLabel* laBenutzer;
  QLineEdit* edBenutzer;
  QPushButton* BtnOK;
  QPushButton* BtnAbbrechen;

  TSqlLink Link() const;
  void SetLink(const TSqlLink& L);
  void DriverChanged();
  void BtnOKClick();

protected:
  virtual QString AskDatabaseFile();
};
