#pragma once

#include "core/ui/LocalizerForm.h"

#include <memory>

class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;
class TCDInfo;

// "Tracks einlesen": the tracks of the audio CD in the drive with their
// lengths, titles from the cache at once and from the freedb server on
// request. After OK the caller takes the grid (number, title, length) and
// the disc's title and artist.
class TDlgTrackEinlesen : public TLocalizerForm
{
  Q_OBJECT
public:
  explicit TDlgTrackEinlesen(QWidget* Parent = nullptr);
  ~TDlgTrackEinlesen() override;

  QTableWidget* sg;
  QGroupBox* GroupBox1;
  QPushButton* BtnEinlesen;
  QPushButton* BtnOptionen;
  QPushButton* BtnfreedbHomepage;
  QLabel* Label1;
  QPushButton* BtnOK;
  QPushButton* BtnAbbrechen;
  QLabel* Image1;

  QString DiscTitle;
  QString DiscArtist;

  static QString HomePage();

  void FormShow();
  void BtnEinlesenClick();
  void ReadFromServer();
  void EnableControls(bool Enable);
  void BtnOptionenClick();
  void BtnfreedbHomepageClick();
  // Text of a cell, "" outside the grid.
  QString Cell(int Row, int Col) const;

  void BeforeLocalize() override;

  // Test hooks: where the options dialog fetches its server list, and a
  // chooser in place of the match dialog.
  QString SitesServer;
  QString SitesPath;

protected:
  void showEvent(QShowEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;

public:
  void reject() override;
  void done(int Result) override;

private:
  // Titles into the existing rows, from the first on.
  void SetTitles(const QStringList& Titles);
  std::unique_ptr<TCDInfo> CDInfo;
  // A lookup runs; Abbrechen, Escape and the close button stop its wait.
  bool FLookup = false;
  bool FStopLookup = false;
  bool FShown = false;
  bool FClosed = false;
};
