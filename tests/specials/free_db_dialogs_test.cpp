// The freedb dialogs driven as a user would: the track list of a fake disc,
// cached titles without the network, a lookup against the test server, the
// options with their server list, the match choice, reading a disc into the
// track-table editor; pictures of each.
#include "FakeCdRom.h"
#include "FreeDBServer.h"
#include "common/FakeServices.h"
#include "core/LocalizerEnv.h"
#include "core/RegIniFile.h"
#include "platform/NetLink.h"
#include "platform/SecretStore.h"
#include "specials/CDInfo.h"
#include "specials/FreeDB.h"
#include "specials/FreeDBCache.h"
#include "specials/VXTrackTabelleData.h"
#include "specials/ui/DlgFreeDBMultiMatch.h"
#include "specials/ui/DlgFreeDBOptionen.h"
#include "specials/ui/DlgTrackEinlesen.h"
#include "specials/ui/DlgTrackTabelle.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace specials_free_db_dialogs_test_cases {

namespace {

const QString Freedb = QStringLiteral("freedb");
const QString Sites = QStringLiteral("freedb\\Sites");

class FreeDBDialogs : public ::testing::Test
{
protected:
  TLocalizerEnv Env;
  FakeCdRom::Install Cd;
  FreeDBServer Server;
  QTemporaryDir Dir;

  void SetUp() override
  {
    platform::SetSecrets(std::make_unique<platform::MemorySecrets>());
    // Twelve tracks of 3:07 and a little more.
    Cd.S->Drives[QStringLiteral("/dev/sr0")].Toc = FakeCdRom::MakeToc(std::vector<int>(12, 14030));
    FreeDBCache().FileName = Dir.filePath(QStringLiteral("FreeDBCache.dat"));
    GetRegIniFile().WriteString(Freedb, QStringLiteral("Server"), Server.Site());
    // The machine's own connection plays no part: with nothing to tell its
    // state, it counts as there and nothing is asked before a lookup.
    platform::SetNetworkBus(QStringLiteral("unix:path=") + Dir.filePath(QStringLiteral("no-bus")), false);
  }
  void TearDown() override
  {
    platform::SetNetworkBus(QString(), true);
    platform::SetSecrets(nullptr);
  }

  static QString Id()
  {
    TCDInfo i;
    return i.GetDiscID();
  }
  static QStringList Entry(const QString& Id, int Titles)
  {
    QStringList l{QStringLiteral("210 rock %1 follows").arg(Id),
                  QStringLiteral("DTITLE=Die Brise / Sommer am Meer")};
    for (int i = 0; i < Titles; ++i)
      l << QStringLiteral("TTITLE%1=Lied %2").arg(i).arg(i + 1);
    l << QStringLiteral(".");
    return l;
  }
  template <class D>
  static void Show(D& Dlg)
  {
    Dlg.show();
    Dlg.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&Dlg));
  }
  void English()
  {
    QFile shipped(QStringLiteral(":/lang/101.ini"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray bytes = shipped.readAll();
    Env.WriteLanguage(1, QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                            (bytes.size() - 2) / 2));
  }
  static void Save(QWidget& W, const QString& Name)
  {
    W.grab().save(QStringLiteral(QUIRA_TEST_OUT "/") + Name);
  }
};

TEST_F(FreeDBDialogs, NewUserSeesTrackNamesAndLengths)
{
  TDlgTrackEinlesen d;
  Show(d);
  ASSERT_EQ(d.sg->rowCount(), 12);
  for (int r = 0; r < 12; ++r) {
    EXPECT_EQ(d.Cell(r, 0), QString::number(r + 1));
    EXPECT_EQ(d.Cell(r, 1), QStringLiteral("Track%1").arg(r + 1));
    EXPECT_EQ(d.Cell(r, 2), QStringLiteral("3:07"));
  }
  EXPECT_TRUE(d.DiscTitle.isEmpty());
  EXPECT_TRUE(Server.Requests.isEmpty());
}

// A track that ends on a whole second shows that second: the lead-out of
// the kernel's table is where the last track ends.
TEST_F(FreeDBDialogs, ALastTrackOfWholeSecondsShowsThem)
{
  Cd.S->Drives[QStringLiteral("/dev/sr0")].Toc = FakeCdRom::MakeToc({29850, 15000});
  TDlgTrackEinlesen d;
  Show(d);
  ASSERT_EQ(d.sg->rowCount(), 2);
  EXPECT_EQ(d.Cell(0, 2), QStringLiteral("6:38"));
  EXPECT_EQ(d.Cell(1, 2), QStringLiteral("3:20"));
}

// An entry whose second track has no title: that row shows nothing, the
// later tracks their own titles with the escapes decoded, from the server
// and when the dialog opens again from the cache.
TEST_F(FreeDBDialogs, AnEmptyTitleKeepsTheLaterTitlesInTheirRows)
{
  const QByteArray id = Id().toLatin1();
  Server.Reply("200 rock " + id + " Die Brise / Sommer am Meer\r\n");
  Server.Reply("210 rock " + id +
               "\r\nDTITLE=Die Brise / Sommer\\tam Meer\r\nTTITLE0=Eins\r\nTTITLE1=\r\n"
               "TTITLE2=Trois \\n mit Backslash-n\r\nTTITLE3=Vier\\\\F\xfcnf\r\n.\r\n");
  for (const bool cached : {false, true}) {
    SCOPED_TRACE(cached ? "from the cache" : "from the server");
    TDlgTrackEinlesen d;
    Show(d);
    if (!cached)
      QTest::mouseClick(d.BtnEinlesen, Qt::LeftButton);
    EXPECT_EQ(Server.Requests.size(), 2);
    EXPECT_EQ(d.Cell(0, 1), QStringLiteral("Eins"));
    EXPECT_EQ(d.Cell(1, 1), QString());
    EXPECT_EQ(d.Cell(2, 1), QStringLiteral("Trois   mit Backslash-n"));
    EXPECT_EQ(d.Cell(3, 1), QStringLiteral("Vier\\F\u00fcnf"));
    EXPECT_EQ(d.Cell(4, 1), QStringLiteral("Track5"));
    EXPECT_EQ(d.DiscArtist, QStringLiteral("Die Brise"));
    EXPECT_EQ(d.DiscTitle, QStringLiteral("Sommer am Meer"));
  }
}

TEST_F(FreeDBDialogs, CachedDiscWithoutTheNetwork)
{
  FreeDBCache().Put(Id(), Entry(Id(), 15));
  TDlgTrackEinlesen d;
  Show(d);
  // Fifteen titles for twelve tracks: the rows stay the disc's.
  ASSERT_EQ(d.sg->rowCount(), 12);
  EXPECT_EQ(d.Cell(0, 1), QStringLiteral("Lied 1"));
  EXPECT_EQ(d.Cell(11, 1), QStringLiteral("Lied 12"));
  EXPECT_EQ(d.DiscArtist, QStringLiteral("Die Brise"));
  EXPECT_EQ(d.DiscTitle, QStringLiteral("Sommer am Meer"));
  QTest::qWait(20);
  EXPECT_TRUE(Server.Requests.isEmpty());
  Save(d, QStringLiteral("track_read_dlg_cached_de.png"));
}

TEST_F(FreeDBDialogs, LookupFromTheServer)
{
  const QByteArray id = Id().toLatin1();
  Server.Reply("200 rock " + id + " Die Brise / Sommer am Meer\r\n");
  QByteArray read = "210 rock " + id + "\r\nDTITLE=Die Brise / Sommer am Meer\r\n";
  for (int i = 0; i < 5; ++i)
    read += "TTITLE" + QByteArray::number(i) + "=Welle " + QByteArray::number(i + 1) + "\r\n";
  Server.Reply(read + ".\r\n");
  TDlgTrackEinlesen d;
  Show(d);
  QTest::mouseClick(d.BtnEinlesen, Qt::LeftButton);
  EXPECT_EQ(Server.Requests.size(), 2);
  EXPECT_EQ(d.Cell(0, 1), QStringLiteral("Welle 1"));
  EXPECT_EQ(d.Cell(4, 1), QStringLiteral("Welle 5"));
  EXPECT_EQ(d.Cell(5, 1), QStringLiteral("Track6"));
  EXPECT_EQ(d.DiscTitle, QStringLiteral("Sommer am Meer"));
  EXPECT_TRUE(d.BtnOK->isEnabled());
  EXPECT_TRUE(d.BtnEinlesen->isEnabled());
  // A failing lookup shows its message and gives the controls back.
  Server.Reply("202 No match\r\n");
  QTest::mouseClick(d.BtnEinlesen, Qt::LeftButton);
  ASSERT_FALSE(Env.Fakes.Messages->Texts().isEmpty());
  EXPECT_TRUE(Env.Fakes.Messages->Texts().last().contains(QStringLiteral("nicht in der Datenbank")));
  EXPECT_TRUE(d.BtnOK->isEnabled());
  EXPECT_TRUE(d.DiscTitle.isEmpty());
  EXPECT_EQ(d.Cell(0, 1), QStringLiteral("Welle 1"));
}

TEST_F(FreeDBDialogs, NoClosingDuringALookup)
{
  TDlgTrackEinlesen d;
  Show(d);
  d.EnableControls(false);
  d.reject();
  d.close();
  EXPECT_TRUE(d.isVisible());
  d.EnableControls(true);
  d.reject();
  EXPECT_FALSE(d.isVisible());
}

// Abbrechen and Escape stop the wait for a server that does not answer:
// the dialog stays, says nothing, keeps its titles and is asked once; then
// Abbrechen closes it.
TEST_F(FreeDBDialogs, AbbrechenStopsTheWait)
{
  const std::function<void(TDlgTrackEinlesen&)> stops[] = {
    [](TDlgTrackEinlesen& D) { QTest::mouseClick(D.BtnAbbrechen, Qt::LeftButton); },
    [](TDlgTrackEinlesen& D) { QTest::keyClick(&D, Qt::Key_Escape); },
  };
  for (const auto& stop : stops) {
    Server.Requests.clear();
    Server.Silence();
    TDlgTrackEinlesen d;
    Show(d);
    bool waiting = false;
    QTimer::singleShot(200, &d, [&] {
      waiting = !d.BtnOK->isEnabled();
      stop(d);
    });
    QTest::mouseClick(d.BtnEinlesen, Qt::LeftButton);
    EXPECT_TRUE(waiting);
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(Env.Fakes.Messages->Texts().isEmpty());
    EXPECT_EQ(d.Cell(0, 1), QStringLiteral("Track1"));
    EXPECT_TRUE(d.BtnOK->isEnabled());
    EXPECT_EQ(Server.Requests.size(), 1);
    QTest::mouseClick(d.BtnAbbrechen, Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
  }
}

// A read cut short leaves no titles of the disc read before beside the new
// disc's name, and an entry with fewer titles than tracks gives the rest
// their placeholders back.
TEST_F(FreeDBDialogs, NoTitlesOfTheDiscBefore)
{
  const QByteArray id = Id().toLatin1();
  TDlgTrackEinlesen d;
  Show(d);
  Server.Reply("200 rock " + id + " Alt\r\n");
  QByteArray read = "210 rock " + id + "\r\nDTITLE=Die Alten / Platte\r\n";
  for (int i = 0; i < 12; ++i)
    read += "TTITLE" + QByteArray::number(i) + "=Alt " + QByteArray::number(i + 1) + "\r\n";
  Server.Reply(read + ".\r\n");
  QTest::mouseClick(d.BtnEinlesen, Qt::LeftButton);
  ASSERT_EQ(d.Cell(11, 1), QStringLiteral("Alt 12"));
  // Cut short: refused, the titles stay together with no new name.
  Server.Reply("200 rock " + id + " Neu\r\n");
  Server.Reply("210 rock " + id + "\r\nDTITLE=Die Neuen / Platte\r\n");
  QTest::mouseClick(d.BtnEinlesen, Qt::LeftButton);
  ASSERT_FALSE(Env.Fakes.Messages->Texts().isEmpty());
  EXPECT_TRUE(Env.Fakes.Messages->Texts().last().contains(QStringLiteral("Unerwartete Antwort -")));
  EXPECT_TRUE(d.DiscArtist.isEmpty());
  // Three titles for twelve tracks.
  Server.Reply("200 rock " + id + " Neu\r\n");
  Server.Reply("210 rock " + id +
               "\r\nDTITLE=Die Neuen / Platte\r\nTTITLE0=N1\r\nTTITLE1=N2\r\nTTITLE2=N3\r\n.\r\n");
  QTest::mouseClick(d.BtnEinlesen, Qt::LeftButton);
  EXPECT_EQ(d.DiscArtist, QStringLiteral("Die Neuen"));
  EXPECT_EQ(d.Cell(2, 1), QStringLiteral("N3"));
  EXPECT_EQ(d.Cell(3, 1), QStringLiteral("Track4"));
  EXPECT_EQ(d.Cell(11, 1), QStringLiteral("Track12"));
}

// Without a store that keeps it, the options say so, and the password
// older versions left in the settings is not lost on OK.
TEST_F(FreeDBDialogs, OptionsSayWhenThePasswordIsNotKept)
{
  TVXRegIniFile& ini = GetRegIniFile();
  for (const bool keeps : {true, false}) {
    SCOPED_TRACE(keeps);
    platform::SetSecrets(std::make_unique<platform::MemorySecrets>(keeps));
    ini.WriteBool(Freedb, QStringLiteral("UseProxy"), true);
    ini.WriteString(Freedb, QStringLiteral("ProxyPWD"), EncodeProxyPassword(QStringLiteral("Alt#1")));
    TDlgFreeDBOptionen d;
    Show(d);
    EXPECT_EQ(d.lblPasswordNotKept->isVisible(), !keeps);
    EXPECT_EQ(
      d.lblPasswordNotKept->text(),
      QStringLiteral(
        "Ohne Schlüsselbund des Desktops wird das Kennwort nur bis zum Ende des Programms behalten."));
    EXPECT_EQ(d.edProxyPassword->text(), QStringLiteral("Alt#1"));
    if (!keeps)
      Save(d, QStringLiteral("freedb_options_not_kept_de.png"));
    QTest::mouseClick(d.BtnOK, Qt::LeftButton);
    EXPECT_EQ(ini.ReadString(Freedb, QStringLiteral("ProxyPWD"), QString()).isEmpty(), keeps);
  }
}

TEST_F(FreeDBDialogs, HomePageThroughTheDesktop)
{
  TDlgTrackEinlesen d;
  Show(d);
  QTest::mouseClick(d.BtnfreedbHomepage, Qt::LeftButton);
  EXPECT_EQ(Env.Fakes.Desktop->OpenedUrls, QStringList{TDlgTrackEinlesen::HomePage()});
  Env.Fakes.Desktop->Result = false;
  QTest::mouseClick(d.BtnfreedbHomepage, Qt::LeftButton);
  EXPECT_EQ(Env.Fakes.Messages->Texts().last(),
            QStringLiteral("Der Internet-Browser konnte nicht geöffnet werden"));
}

TEST_F(FreeDBDialogs, OptionsServerList)
{
  TVXRegIniFile& ini = GetRegIniFile();
  ini.EraseSection(Sites);
  ini.WriteString(Sites, QStringLiteral("101"), TCDDBConnect::DefaultSiteLine());
  ini.WriteString(Sites, QStringLiteral("102"),
                  QStringLiteral("a.example http 80 /~cddb/cddb.cgi N1 E1 Erster Server"));
  ini.WriteString(Sites, QStringLiteral("103"), Server.Site());
  for (int i = 104; i <= 108; ++i)
    ini.WriteString(Sites, QString::number(i), QStringLiteral("x%1.example http 80 /cgi N0 E0 alt").arg(i));
  ini.WriteString(Freedb, QStringLiteral("Server"), Server.Site());
  {
    TDlgFreeDBOptionen d;
    EXPECT_EQ(d.cbServer->count(), 8);
    EXPECT_EQ(d.ServerLine(0), TCDDBConnect::DefaultSiteLine());
    EXPECT_EQ(d.cbServer->currentIndex(), 2);
    EXPECT_EQ(d.cbServer->itemText(1), QStringLiteral("a.example Erster Server "));
    EXPECT_FALSE(d.edProxyServer->isEnabled());
    // A new list from the server: only usable http lines.
    d.SitesServer = QStringLiteral("http://127.0.0.1:%1").arg(Server.Port());
    Server.Reply("210 OK, site information follows (until terminating `.')\r\n"
                 "s1.example http 80 /~cddb/cddb.cgi N000.00 W000.00 Eins\r\n"
                 "s1.example cddbp 8880 - N000.00 W000.00 Eins\r\n"
                 "s2.example HTTP 8880 /~cddb/cddb.cgi N000.00 W000.00 Zwei mit Port\r\n"
                 "s3.example http 80a /~cddb/cddb.cgi N000.00 W000.00 kaputt\r\n"
                 "s4.example http 80 /../etc/passwd N000.00 W000.00 kaputt\r\n"
                 "s5.example http 80 /cgi\r\n"
                 ".\r\n");
    QTest::mouseClick(d.BtnServerliste, Qt::LeftButton);
    ASSERT_EQ(d.cbServer->count(), 2);
    EXPECT_TRUE(d.ServerLine(1).startsWith(QStringLiteral("s2.example HTTP 8880")));
    EXPECT_TRUE(QFile::exists(GetUserDataFolder() + QStringLiteral("sites.txt")));
    // A reply of one line leaves the list.
    Server.Reply("210 OK\r\n");
    QTest::mouseClick(d.BtnServerliste, Qt::LeftButton);
    EXPECT_EQ(d.cbServer->count(), 2);
    d.cbServer->setCurrentIndex(1);
    QTest::mouseClick(d.chProxyserver, Qt::LeftButton);
    EXPECT_TRUE(d.edProxyServer->isEnabled());
    QTest::keyClicks(d.edProxyServer, QStringLiteral("proxy.local"));
    QTest::keyClicks(d.edProxyPort, QStringLiteral("3128"));
    QTest::keyClicks(d.edProxyPassword, QStringLiteral("Geheim#42"));
    QTest::mouseClick(d.BtnOK, Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
  }
  QStringList names;
  ini.ReadSection(Sites, names);
  EXPECT_EQ(names, (QStringList{"101", "102"}));
  EXPECT_TRUE(
    ini.ReadString(Sites, QStringLiteral("102"), QString()).startsWith(QStringLiteral("s2.example")));
  EXPECT_TRUE(
    ini.ReadString(Freedb, QStringLiteral("Server"), QString()).startsWith(QStringLiteral("s2.example")));
  QFile f(Env.Settings.SettingsFile());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray text = f.readAll();
  EXPECT_FALSE(text.contains("Geheim"));
  EXPECT_FALSE(text.contains(EncodeProxyPassword(QStringLiteral("Geheim#42")).toLatin1()));
  QString pwd;
  EXPECT_TRUE(platform::Secrets().Read(ProxyPasswordKey(), pwd));
  EXPECT_EQ(pwd, QStringLiteral("Geheim#42"));
  // Reopened: the built-in server first and once, then the saved ones.
  TDlgFreeDBOptionen again;
  EXPECT_EQ(again.cbServer->count(), 3);
  EXPECT_EQ(again.ServerLine(0), TCDDBConnect::DefaultSiteLine());
  EXPECT_EQ(again.cbServer->currentIndex(), 2);
  EXPECT_EQ(again.edProxyPassword->text(), QStringLiteral("Geheim#42"));
  EXPECT_EQ(again.edProxyPort->text(), QStringLiteral("3128"));
}

// Keyboard only: the button that started a lookup (or the server list)
// has the keyboard again afterwards, not Abbrechen, which alone stayed
// enabled meanwhile and where a Space would throw the result away.
// A server list whose copy cannot be kept (a folder where "sites.txt"
// should be) is taken all the same, and the user is told why the copy was
// not kept, as for the program's other files.
TEST_F(FreeDBDialogs, AServerListThatCannotBeKeptIsTold)
{
  const QString copy = GetUserDataFolder() + QStringLiteral("sites.txt");
  ASSERT_TRUE(QDir().mkpath(copy));
  TDlgFreeDBOptionen d;
  d.SitesServer = QStringLiteral("http://127.0.0.1:%1").arg(Server.Port());
  Server.Reply("210 OK, site information follows (until terminating `.')\r\n"
               "s1.example http 80 /~cddb/cddb.cgi N000.00 W000.00 Eins\r\n.\r\n");
  QTest::mouseClick(d.BtnServerliste, Qt::LeftButton);
  ASSERT_EQ(d.cbServer->count(), 1);
  EXPECT_TRUE(d.ServerLine(0).startsWith(QStringLiteral("s1.example http 80")));
  ASSERT_EQ(Env.Fakes.Messages->Texts().size(), 1);
  EXPECT_EQ(
    Env.Fakes.Messages->Texts().last(),
    QStringLiteral("Ein Problem ist aufgetreten:\r\nDie Datei %1 konnte nicht gespeichert werden.\r\n\r\n"
                   "%1 ist ein Ordner.")
      .arg(QDir::toNativeSeparators(copy)));
  EXPECT_TRUE(QFileInfo(copy).isDir());
}

TEST_F(FreeDBDialogs, TheKeyboardGoesBackToTheButtonThatStartedTheWait)
{
  const QByteArray id = Id().toLatin1();
  Server.Reply("200 rock " + id + " Die Brise / Sommer am Meer\r\n");
  Server.Reply("210 rock " + id + "\r\nDTITLE=Die Brise / Sommer am Meer\r\nTTITLE0=Welle 1\r\n.\r\n");
  TDlgTrackEinlesen d;
  Show(d);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
  d.BtnEinlesen->setFocus(Qt::TabFocusReason);
  QTest::keyClick(d.BtnEinlesen, Qt::Key_Space);
  EXPECT_EQ(d.Cell(0, 1), QStringLiteral("Welle 1"));
  EXPECT_EQ(QApplication::focusWidget(), d.BtnEinlesen);

  Server.Silence();
  TDlgFreeDBOptionen o;
  o.SitesServer = QStringLiteral("http://127.0.0.1:%1").arg(Server.Port());
  Show(o);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&o));
  o.BtnServerliste->setFocus(Qt::TabFocusReason);
  QTimer::singleShot(200, &o, [&] { QTest::keyClick(&o, Qt::Key_Escape); });
  QTest::keyClick(o.BtnServerliste, Qt::Key_Space);
  EXPECT_TRUE(o.isVisible());
  EXPECT_EQ(QApplication::focusWidget(), o.BtnServerliste);
}

// Fetching the server list can be stopped too; meanwhile OK is not there
// to press, and afterwards the list is as it was.
TEST_F(FreeDBDialogs, AbbrechenStopsTheServerList)
{
  Server.Silence();
  TDlgFreeDBOptionen d;
  d.SitesServer = QStringLiteral("http://127.0.0.1:%1").arg(Server.Port());
  Show(d);
  const int before = d.cbServer->count();
  bool okWhileWaiting = true;
  QTimer::singleShot(200, &d, [&] {
    okWhileWaiting = d.BtnOK->isEnabled();
    QTest::mouseClick(d.BtnAbbrechen, Qt::LeftButton);
  });
  QTest::mouseClick(d.BtnServerliste, Qt::LeftButton);
  EXPECT_FALSE(okWhileWaiting);
  EXPECT_TRUE(d.isVisible());
  EXPECT_TRUE(Env.Fakes.Messages->Texts().isEmpty());
  EXPECT_EQ(d.cbServer->count(), before);
  EXPECT_TRUE(d.BtnOK->isEnabled());
  EXPECT_EQ(Server.Requests.size(), 1);
  QTest::mouseClick(d.BtnAbbrechen, Qt::LeftButton);
  EXPECT_FALSE(d.isVisible());
}

TEST_F(FreeDBDialogs, MatchChoice)
{
  QTimer::singleShot(0, [] {
    auto* d = qobject_cast<TDlgFreeDBMultiMatch*>(QApplication::activeModalWidget());
    ASSERT_TRUE(d);
    EXPECT_EQ(d->lbTreffer->currentRow(), 0);
    d->lbTreffer->setCurrentRow(1);
    Save(*d, QStringLiteral("freedb_match_dlg.png"));
    QTest::mouseClick(d->BtnOK, Qt::LeftButton);
  });
  EXPECT_EQ(TDlgFreeDBMultiMatch::Choose({"rock 0a0b0c0d Erste / Eins", "folk 1a2b3c4d Zweite / Zwei"}), 1);
  QTimer::singleShot(0, [] {
    auto* d = qobject_cast<TDlgFreeDBMultiMatch*>(QApplication::activeModalWidget());
    ASSERT_TRUE(d);
    QTest::mouseClick(d->BtnAbbrechen, Qt::LeftButton);
  });
  EXPECT_EQ(TDlgFreeDBMultiMatch::Choose({"rock 0a0b0c0d Erste / Eins"}), -1);
}

TEST_F(FreeDBDialogs, AudioCdIntoTheTrackTable)
{
  FreeDBCache().Put(Id(), Entry(Id(), 12));
  TDlgTrackTabelle t;
  Show(t);
  QTimer::singleShot(0, [] {
    auto* d = qobject_cast<TDlgTrackEinlesen*>(QApplication::activeModalWidget());
    ASSERT_TRUE(d);
    QTest::mouseClick(d->BtnOK, Qt::LeftButton);
  });
  QTest::mouseClick(t.BtnAudioCD, Qt::LeftButton);
  EXPECT_EQ(t.sgTracks->item(0, 1)->text(), QStringLiteral("Lied 1"));
  EXPECT_EQ(t.sgTracks->item(11, 2)->text(), QStringLiteral("3:07"));
  t.GetData();
  EXPECT_EQ(t.Data().GetCount(), 12);
  // Without an audio CD: the message, and the grid as it was.
  Cd.S->Drives[QStringLiteral("/dev/sr0")].Present = false;
  QTest::mouseClick(t.BtnAudioCD, Qt::LeftButton);
  EXPECT_EQ(Env.Fakes.Messages->Texts().last(),
            QStringLiteral("Es befindet sich keine Audio-CD im Laufwerk."));
  EXPECT_EQ(t.sgTracks->item(0, 1)->text(), QStringLiteral("Lied 1"));
}

TEST_F(FreeDBDialogs, Pictures)
{
  English();
  FreeDBCache().Put(Id(), Entry(Id(), 7));
  for (int lang : {0, 1}) {
    Localizer().SetLanguage(lang);
    const QString sfx = lang == 0 ? QStringLiteral("de") : QStringLiteral("en");
    {
      TDlgTrackEinlesen d;
      Show(d);
      Save(d, QStringLiteral("track_read_dlg_%1.png").arg(sfx));
    }
    {
      TDlgFreeDBOptionen d;
      d.chProxyserver->setChecked(true);
      Show(d);
      Save(d, QStringLiteral("freedb_options_dlg_%1.png").arg(sfx));
    }
  }
}

} // namespace
} // namespace specials_free_db_dialogs_test_cases
