#include "specials/ui/DlgFreeDBOptionen.h"

#include "core/Exception.h"
#include "core/FileUtils.h"
#include "core/RegIniFile.h"
#include "core/ui/CommandWrapper.h"
#include "platform/SaveFile.h"
#include "platform/SecretStore.h"
#include "platform/Services.h"
#include "specials/DynWinInet.h"
#include "specials/FreeDB.h"
#include "specials/ui/FreeDBEmblem.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString Section = QStringLiteral("freedb");
const QString SitesSection = QStringLiteral("freedb\\Sites");

// Host and description of a site line; shorter lines whole.
QString SiteCaption(const QString& Line)
{
  const QStringList parts = Line.split(QLatin1Char(' '));
  if (parts.size() < 7)
    return Line;
  QString s = parts[0] + QLatin1Char(' ');
  for (int i = 6; i < parts.size(); ++i)
    s += parts[i] + QLatin1Char(' ');
  return s;
}

} // namespace

TDlgFreeDBOptionen::TDlgFreeDBOptionen(QWidget* Parent)
  : TLocalizerForm(Parent), SitesServer(TCDDBConnect::DefaultServer()),
    SitesPath(QString::fromLatin1(TCDDBConnect::DefaultCGIPath))
{
  setObjectName(QStringLiteral("DlgFreeDBOptionen"));
  setWindowTitle(QStringLiteral("Optionen"));
  auto label = [this](const char* Name, const char* Text, QWidget* P) {
    auto* l = new QLabel(QString::fromUtf8(Text), P);
    l->setObjectName(QString::fromLatin1(Name));
    return l;
  };
  auto edit = [](const char* Name, QWidget* P) {
    auto* e = new QLineEdit(P);
    e->setObjectName(QString::fromLatin1(Name));
    return e;
  };

  GroupBox2 = new QGroupBox(QStringLiteral("freedb"), this);
  GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
  Label1 = label("Label1", "freedb Server:", GroupBox2);
  cbServer = new QComboBox(GroupBox2);
  cbServer->setObjectName(QStringLiteral("cbServer"));
  Label1->setBuddy(cbServer);
  BtnServerliste = new QPushButton(QStringLiteral("Serverliste neu übertragen"), GroupBox2);
  BtnServerliste->setObjectName(QStringLiteral("BtnServerliste"));
  BtnServerliste->setAutoDefault(false);
  auto* g2 = new QVBoxLayout(GroupBox2);
  g2->addWidget(Label1);
  g2->addWidget(cbServer);
  auto* g2b = new QHBoxLayout;
  g2b->addStretch();
  g2b->addWidget(BtnServerliste);
  g2->addLayout(g2b);

  GroupBox1 = new QGroupBox(QStringLiteral(" "), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  chProxyserver = new QCheckBox(QStringLiteral("ProxyServer verwenden"), GroupBox1);
  chProxyserver->setObjectName(QStringLiteral("chProxyserver"));
  Label2 = label("Label2", "Proxyserver:", GroupBox1);
  edProxyServer = edit("edProxyServer", GroupBox1);
  Label3 = label("Label3", "Proxyport", GroupBox1);
  edProxyPort = edit("edProxyPort", GroupBox1);
  Label4 = label("Label4", "Username:", GroupBox1);
  edProxyUsername = edit("edProxyUsername", GroupBox1);
  Label5 = label("Label5", "Password:", GroupBox1);
  edProxyPassword = edit("edProxyPassword", GroupBox1);
  edProxyPassword->setEchoMode(QLineEdit::Password);
  lblPasswordNotKept = label("lblPasswordNotKept",
                             "Ohne Schlüsselbund des Desktops wird das Kennwort nur bis zum Ende des "
                             "Programms behalten.",
                             GroupBox1);
  lblPasswordNotKept->setObjectName(QStringLiteral("lblPasswordNotKept"));
  lblPasswordNotKept->setWordWrap(true);
  lblPasswordNotKept->setTextFormat(Qt::PlainText);
  lblPasswordNotKept->hide();
  Label2->setBuddy(edProxyServer);
  Label3->setBuddy(edProxyPort);
  Label4->setBuddy(edProxyUsername);
  Label5->setBuddy(edProxyPassword);
  auto* g1 = new QGridLayout(GroupBox1);
  g1->addWidget(chProxyserver, 0, 0, 1, 4);
  g1->addWidget(Label2, 1, 0);
  g1->addWidget(edProxyServer, 1, 1);
  g1->addWidget(Label3, 1, 2);
  g1->addWidget(edProxyPort, 1, 3);
  g1->addWidget(Label4, 2, 0);
  g1->addWidget(edProxyUsername, 2, 1);
  g1->addWidget(Label5, 3, 0);
  g1->addWidget(edProxyPassword, 3, 1);
  g1->addWidget(lblPasswordNotKept, 4, 0, 1, 4);
  g1->setColumnStretch(1, 1);

  BtnOK = new QPushButton(QStringLiteral("OK"), this);
  BtnOK->setObjectName(QStringLiteral("BtnOK"));
  BtnOK->setDefault(true);
  BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  BtnAbbrechen->setObjectName(QStringLiteral("BtnAbbrechen"));
  BtnAbbrechen->setAutoDefault(false);
  BtnZuruecksetzen = new QPushButton(QStringLiteral("Zurücksetzen"), this);
  BtnZuruecksetzen->setObjectName(QStringLiteral("BtnZuruecksetzen"));
  BtnZuruecksetzen->hide();
  Image1 = CreateFreeDBEmblem(this);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Image1);
  buttons->addStretch();
  buttons->addWidget(BtnZuruecksetzen);
  buttons->addWidget(BtnOK);
  buttons->addWidget(BtnAbbrechen);
  auto* main = new QVBoxLayout(this);
  main->addWidget(GroupBox2);
  main->addWidget(GroupBox1);
  main->addStretch();
  main->addLayout(buttons);
  resize(432, 367);

  connect(chProxyserver, &QCheckBox::toggled, this, [this] { RunCommand([this] { chProxyserverClick(); }); });
  connect(BtnOK, &QPushButton::clicked, this, [this] { RunCommand([this] { BtnOKClick(); }); });
  connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  connect(BtnZuruecksetzen, &QPushButton::clicked, this, &QDialog::reject);
  connect(BtnServerliste, &QPushButton::clicked, this,
          [this] { RunCommand([this] { BtnServerlisteClick(); }); });
  LoadFromSettings();
  chProxyserverClick();
  Loaded();
}

void TDlgFreeDBOptionen::AddServer(const QString& Line) { cbServer->addItem(SiteCaption(Line), Line); }

QString TDlgFreeDBOptionen::ServerLine(int Index) const { return cbServer->itemData(Index).toString(); }

void TDlgFreeDBOptionen::LoadFromSettings()
{
  TVXRegIniFile& ini = GetRegIniFile();
  chProxyserver->setChecked(ini.ReadBool(Section, QStringLiteral("UseProxy"), false));
  edProxyServer->setText(ini.ReadString(Section, QStringLiteral("Proxyserver"), QString()));
  edProxyPort->setText(ini.ReadString(Section, QStringLiteral("Proxyport"), QString()));
  edProxyUsername->setText(ini.ReadString(Section, QStringLiteral("ProxyUser"), QString()));
  MigrateProxyPassword();
  QString pwd;
  edProxyPassword->setText(platform::Secrets().Read(ProxyPasswordKey(), pwd) ? pwd : QString());
  lblPasswordNotKept->setVisible(!platform::Secrets().Keeps());

  cbServer->clear();
  AddServer(TCDDBConnect::DefaultSiteLine());
  QStringList names;
  ini.ReadSection(SitesSection, names);
  for (const QString& n : names) {
    const QString line = ini.ReadString(SitesSection, n, QString());
    if (!line.contains(TCDDBConnect::DefaultHost()))
      AddServer(line);
  }
  const QString current = ini.ReadString(Section, QStringLiteral("Server"), QString());
  int sel = 0;
  for (int i = 0; i < cbServer->count(); ++i)
    if (ServerLine(i) == current) {
      sel = i;
      break;
    }
  cbServer->setCurrentIndex(sel);
}

void TDlgFreeDBOptionen::chProxyserverClick()
{
  const bool on = chProxyserver->isChecked();
  for (QLineEdit* e : {edProxyServer, edProxyPort, edProxyUsername, edProxyPassword}) {
    e->setEnabled(on);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, on ? palette().color(QPalette::Base) : palette().color(QPalette::Button));
    e->setPalette(p);
  }
}

bool TDlgFreeDBOptionen::SaveToSettings()
{
  TVXRegIniFile& ini = GetRegIniFile();
  ini.WriteBool(Section, QStringLiteral("UseProxy"), chProxyserver->isChecked());
  ini.WriteString(Section, QStringLiteral("Proxyserver"), edProxyServer->text());
  ini.WriteString(Section, QStringLiteral("Proxyport"), edProxyPort->text());
  ini.WriteString(Section, QStringLiteral("ProxyUser"), edProxyUsername->text());
  // The password never goes into the settings file. One older versions
  // left there goes once the store keeps the password, or once it no
  // longer is the password.
  const QString pwd = edProxyPassword->text();
  bool kept = true;
  if (pwd.isEmpty())
    platform::Secrets().Erase(ProxyPasswordKey());
  else
    kept = platform::Secrets().Write(ProxyPasswordKey(), pwd);
  if (kept || DecodeProxyPassword(ini.ReadString(Section, QStringLiteral("ProxyPWD"), QString())) != pwd)
    ini.DeleteKey(Section, QStringLiteral("ProxyPWD"));
  ini.WriteString(Section, QStringLiteral("Server"), ServerLine(cbServer->currentIndex()));
  ini.EraseSection(SitesSection);
  for (int i = 0; i < cbServer->count(); ++i)
    ini.WriteString(SitesSection, QString::number(i + 101), ServerLine(i));
  return kept;
}

void TDlgFreeDBOptionen::BtnOKClick()
{
  if (!SaveToSettings() && lblPasswordNotKept->isHidden())
    platform::ShowMessage(lblPasswordNotKept->text());
  accept();
}

void TDlgFreeDBOptionen::BtnServerlisteClick()
{
  if (!InternetEnsureConnected(this))
    return;
  TCDDBConnect c;
  c.LoadSettings();
  // The list always comes from the built-in server.
  c.Server = SitesServer;
  c.CGIPath = SitesPath;
  c.Cancelled = [this] { return FStopFetching; };
  const QList<QWidget*> controls{GroupBox2, GroupBox1, BtnOK};
  // Disabling the button with the keyboard leaves the dialog without one:
  // it comes back afterwards.
  const QPointer<QWidget> focus = focusWidget();
  for (QWidget* w : controls)
    w->setEnabled(false);
  FFetching = true;
  FStopFetching = false;
  struct Enable
  {
    TDlgFreeDBOptionen* D;
    const QList<QWidget*>& Controls;
    QPointer<QWidget> Focus;
    ~Enable()
    {
      D->FFetching = false;
      for (QWidget* w : Controls)
        w->setEnabled(true);
      D->chProxyserverClick();
      if (Focus && Focus->isEnabled() && (!D->focusWidget() || D->focusWidget() == D->BtnAbbrechen))
        Focus->setFocus(Qt::OtherFocusReason);
    }
  } enable{this, controls, focus};
  try {
    SetServerList(c.GetSites());
  } catch (const ECDDBCancelled&) {
    // Stopped by the user: the list stays as it was.
  }
}

void TDlgFreeDBOptionen::reject()
{
  if (FFetching) {
    FStopFetching = true;
    return;
  }
  TLocalizerForm::reject();
}

void TDlgFreeDBOptionen::closeEvent(QCloseEvent* Event)
{
  if (FFetching) {
    FStopFetching = true;
    Event->ignore();
    return;
  }
  TLocalizerForm::closeEvent(Event);
}

void TDlgFreeDBOptionen::SetServerList(const QStringList& Reply)
{
  const QString name = GetUserDataFolder() + QStringLiteral("sites.txt");
  platform::SaveFile f(name);
  bool saved = f.open(QIODevice::WriteOnly);
  if (saved) {
    for (const QString& l : Reply)
      f.write(l.toLatin1() + "\r\n");
    saved = platform::CommitSaveFile(f);
  }
  // The list the server sent is taken all the same; the copy that was not
  // kept is told afterwards, as for the program's other files.
  TakeServerList(Reply);
  if (!saved)
    throw Exception(CannotSaveMessage(name));
}

void TDlgFreeDBOptionen::TakeServerList(const QStringList& Reply)
{
  QStringList lines = Reply;
  if (lines.size() < 2)
    return;
  lines.removeFirst();
  if (lines.last() == QLatin1String("."))
    lines.removeLast();
  QStringList usable;
  for (const QString& l : lines) {
    TFreeDBSite site;
    if (ParseSiteLine(l, site))
      usable << l;
  }
  if (usable.isEmpty())
    return;
  cbServer->clear();
  for (const QString& l : usable)
    AddServer(l);
  cbServer->setCurrentIndex(0);
}
