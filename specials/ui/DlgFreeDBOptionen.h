#pragma once

#include "core/ui/LocalizerForm.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Optionen": the freedb server and the proxy. OK writes the settings
// (section "freedb"; the proxy password goes to the secret store).
class TDlgFreeDBOptionen : public TLocalizerForm
{
  Q_OBJECT
public:
  explicit TDlgFreeDBOptionen(QWidget* Parent = nullptr);

  QGroupBox* GroupBox2;
  QLabel* Label1;
  QComboBox* cbServer;
  QPushButton* BtnServerliste;
  QGroupBox* GroupBox1;
  QCheckBox* chProxyserver;
  QLabel* Label2;
  QLineEdit* edProxyServer;
  QLabel* Label3;
  QLineEdit* edProxyPort;
  QLabel* Label4;
  QLineEdit* edProxyUsername;
  QLabel* Label5;
  QLineEdit* edProxyPassword;
  // Shown when the desktop has no secret store that keeps the password.
  QLabel* lblPasswordNotKept;
  QPushButton* BtnOK;
  QPushButton* BtnAbbrechen;
  QPushButton* BtnZuruecksetzen;
  QLabel* Image1;

  // Where the server list is fetched from ("http://host:port" and path);
  // the built-in server unless a test points elsewhere.
  QString SitesServer;
  QString SitesPath;

  void LoadFromSettings();
  // False when the password lives in memory only (no secret store).
  bool SaveToSettings();
  void chProxyserverClick();
  void BtnOKClick();
  void BtnServerlisteClick();
  // The reply of "sites": kept as "sites.txt", its usable lines replace the
  // list (when there are any). A copy that could not be kept raises the
  // reason after the list was taken.
  void SetServerList(const QStringList& Reply);
  // The site line of item Index.
  QString ServerLine(int Index) const;

  // While the list is fetched, Abbrechen, Escape and the close button stop
  // the wait and nothing else can be pressed.
  void reject() override;

protected:
  void closeEvent(QCloseEvent* Event) override;

private:
  void TakeServerList(const QStringList& Reply);
  void AddServer(const QString& Line);
  bool FFetching = false;
  bool FStopFetching = false;
};
