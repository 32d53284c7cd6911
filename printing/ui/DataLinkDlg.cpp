#include "printing/ui/DataLinkDlg.h"

#include "core/ui/CommandWrapper.h"
#include "core/ui/FormUtils.h"
#include "platform/ui/FittedFileDialog.h"
#include "platform/ui/QtServices.h"
#include "printing/ui/OpenDBVorAuswahl.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

TDataLinkDlg::TDataLinkDlg(QWidget* Parent) : TLocalizerForm(Parent)
{
  setObjectName(QStringLiteral("DataLinkDlg"));
  setWindowTitle(QStringLiteral("Datenverknüpfung"));
  QFont f = font();
  AssignStatusFont(f);
  setFont(f);

  auto label = [this](QLabel*& L, const char* Name, const char* Text) {
    L = new QLabel(QString::fromUtf8(Text), this);
    L->setObjectName(QString::fromLatin1(Name));
  };
  label(laTreiber, "laTreiber", "&Treiber:");
  label(laServer, "laServer", "&Server:");
  label(laPort, "laPort", "&Port:");
  label(laDatenbank, "laDatenbank", "&Datenbank:");
  label(laBenutzer, "laBenutzer", "&Benutzer:");

  cbTreiber = new QComboBox(this);
  cbTreiber->setObjectName(QStringLiteral("cbTreiber"));
  cbTreiber->addItems({QStringLiteral("SQLite-Datenbankdatei"), QStringLiteral("PostgreSQL-Server")});
  edServer = new QLineEdit(this);
  edServer->setObjectName(QStringLiteral("edServer"));
  sePort = new QSpinBox(this);
  sePort->setObjectName(QStringLiteral("sePort"));
  sePort->setRange(0, 65535);
  sePort->setValue(5432);
  edDatenbank = new QLineEdit(this);
  edDatenbank->setObjectName(QStringLiteral("edDatenbank"));
  BtnDatei = new QToolButton(this);
  BtnDatei->setObjectName(QStringLiteral("BtnDatei"));
  BtnDatei->setText(QStringLiteral("..."));
  edBenutzer = new QLineEdit(this);
  edBenutzer->setObjectName(QStringLiteral("edBenutzer"));
  laTreiber->setBuddy(cbTreiber);
  laServer->setBuddy(edServer);
  laPort->setBuddy(sePort);
  laDatenbank->setBuddy(edDatenbank);
  laBenutzer->setBuddy(edBenutzer);

  BtnOK = new QPushButton(QStringLiteral("OK"), this);
  BtnOK->setObjectName(QStringLiteral("BtnOK"));
  BtnOK->setDefault(true);
  BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  BtnAbbrechen->setObjectName(QStringLiteral("BtnAbbrechen"));
  BtnAbbrechen->setAutoDefault(false);

  auto* form = new QFormLayout;
  form->addRow(laTreiber, cbTreiber);
  form->addRow(laServer, edServer);
  form->addRow(laPort, sePort);
  auto* db = new QHBoxLayout;
  db->addWidget(edDatenbank, 1);
  db->addWidget(BtnDatei);
  form->addRow(laDatenbank, db);
  form->addRow(laBenutzer, edBenutzer);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BtnOK);
  buttons->addWidget(BtnAbbrechen);
  auto* main = new QVBoxLayout(this);
  main->addLayout(form);
  main->addStretch();
  main->addLayout(buttons);
  setMinimumWidth(380);

  connect(cbTreiber, &QComboBox::currentIndexChanged, this, [this] { RunCommand([&] { DriverChanged(); }); });
  connect(BtnDatei, &QToolButton::clicked, this, [this] {
    RunCommand([&] {
      const QString f = AskDatabaseFile();
      if (!f.isEmpty())
        edDatenbank->setText(f);
    });
  });
  connect(BtnOK, &QPushButton::clicked, this, [this] { RunCommand([&] { BtnOKClick(); }); });
  connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  DriverChanged();
  Loaded();
}

TSqlLink TDataLinkDlg::Link() const
{
  TSqlLink L;
  L.Driver = TSqlLink::Drivers().value(cbTreiber->currentIndex());
  L.Database = edDatenbank->text().trimmed();
  if (L.Driver != QStringLiteral("QSQLITE")) {
    L.Host = edServer->text().trimmed();
    L.Port = sePort->value();
    L.User = edBenutzer->text().trimmed();
  }
  return L;
}

void TDataLinkDlg::SetLink(const TSqlLink& L)
{
  cbTreiber->setCurrentIndex(qMax(0, int(TSqlLink::Drivers().indexOf(L.Driver))));
  edServer->setText(L.Host);
  sePort->setValue(L.Port > 0 ? L.Port : 5432);
  edDatenbank->setText(L.Database);
  edBenutzer->setText(L.User);
}

void TDataLinkDlg::DriverChanged()
{
  const bool server = cbTreiber->currentIndex() != 0;
  for (QWidget* w :
       {static_cast<QWidget*>(laServer), static_cast<QWidget*>(edServer), static_cast<QWidget*>(laPort),
        static_cast<QWidget*>(sePort), static_cast<QWidget*>(laBenutzer), static_cast<QWidget*>(edBenutzer)})
    w->setEnabled(server);
  BtnDatei->setEnabled(!server);
}

void TDataLinkDlg::BtnOKClick()
{
  // Without a database there is nothing to link.
  if (edDatenbank->text().trimmed().isEmpty()) {
    edDatenbank->setFocus();
    return;
  }
  accept();
}

QString TDataLinkDlg::AskDatabaseFile()
{
  platform::FittedFileDialog d(this, windowTitle(), TOpenDBVorAuswahl::StartFolder(),
                               QStringLiteral("SQLite (*.sqlite *.sqlite3 *.db);;* (*)"));
  d.setOption(QFileDialog::DontUseNativeDialog);
  d.setFileMode(QFileDialog::ExistingFile);
  platform::FitFileDialogSidebar(&d);
  platform::UseProgramFileTypeNames(&d);
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
    return QString();
  return d.selectedFiles().constFirst();
}
