// The freedb client against a server the test runs on 127.0.0.1: request
// bodies byte for byte, the query-choose-read sequence with its replies
// written by hand, failures, entry parsing, settings and the cache.
#include "FakeCdRom.h"
#include "FreeDBServer.h"
#include "common/FakeServices.h"
#include "core/Exception.h"
#include "core/LocalizerEnv.h"
#include "core/RegIniFile.h"
#include "core/StringScrambler.h"
#include "platform/SecretStore.h"
#include "specials/CDInfo.h"
#include "specials/FreeDB.h"
#include "specials/FreeDBCache.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <functional>

namespace specials_free_db_test_cases {

namespace {

// Twelve tracks of 3:07 (14025 frames) from 0:02:00 on.
std::vector<int> TwelveTracks() { return std::vector<int>(12, 14025); }

class FreeDBTest : public ::testing::Test
{
protected:
  TLocalizerEnv Env;
  FakeCdRom::Install Cd;
  FreeDBServer Server;
  QTemporaryDir Dir;

  void SetUp() override
  {
    platform::SetSecrets(std::make_unique<platform::MemorySecrets>());
    Cd.S->Drives[QStringLiteral("/dev/sr0")].Toc = FakeCdRom::MakeToc(TwelveTracks());
    FreeDBCache().FileName = Dir.filePath(QStringLiteral("FreeDBCache.dat"));
  }
  void TearDown() override { platform::SetSecrets(nullptr); }

  TCDDBConnect Connect()
  {
    TCDDBConnect c;
    c.Server = QStringLiteral("http://127.0.0.1:%1").arg(Server.Port());
    c.ClientName = QStringLiteral("QUIRALabelSE");
    c.OnChooseMatch = [this](const QStringList& L) {
      Shown = L;
      return Choice;
    };
    return c;
  }

  // What the disc in the drive asks for, built from its table here.
  QString QueryBody(const QString& Id) const
  {
    QString s = QStringLiteral("cmd=cddb+query+%1+12").arg(Id);
    int pos = 150;
    for (int len : TwelveTracks()) {
      s += QStringLiteral("+%1").arg(pos);
      pos += len;
    }
    // The length: the lead-out's whole seconds.
    s += QStringLiteral("+%1").arg(pos / 75);
    return s + QStringLiteral("&hello=Unknown+Unknown+QUIRALabelSE+1.0&proto=4");
  }

  static QString DiscId()
  {
    TCDInfo i;
    return i.GetDiscID();
  }

  static QByteArray ReadReply(const QByteArray& Cat, const QByteArray& Id)
  {
    return "210 " + Cat + " " + Id +
           " CD database entry follows (until terminating `.')\r\n"
           "# xmcd\r\n#\r\nDISCID=" +
           Id +
           "\r\nDTITLE=Die Brise / Sommer am Meer\r\nDYEAR=1999\r\n"
           "TTITLE0=Morgen\r\nTTITLE1=Mittag am langen \r\nTTITLE1=Strand\r\nTTITLE2=Abend\r\nEXTD=\r\n.\r\n";
  }

  QStringList Shown;
  int Choice = 0;
};

TEST_F(FreeDBTest, RequestBodyAndContentType)
{
  TCDDBConnect c = Connect();
  c.GetSites();
  ASSERT_EQ(Server.Requests.size(), 1);
  EXPECT_EQ(Server.Requests[0].Line, QByteArray("POST /~cddb/cddb.cgi HTTP/1.1"));
  EXPECT_EQ(Server.Requests[0].ContentType, QByteArray("application/x-www-form-urlencoded"));
  EXPECT_EQ(Server.Requests[0].Body, QByteArray("cmd=sites&hello=Unknown+Unknown+QUIRALabelSE+1.0&proto=4"));
  // Words that would add words or fields are escaped.
  c.UserName = QStringLiteral("Eva&cmd=x");
  c.HostName = QStringLiteral("pc 1+2");
  c.GetSites();
  EXPECT_EQ(Server.Requests[1].Body,
            QByteArray("cmd=sites&hello=Eva%26cmd%3Dx+pc%201%2B2+QUIRALabelSE+1.0&proto=4"));
}

TEST_F(FreeDBTest, ClientNameFromTheTitle)
{
  const QString old = platform::ApplicationTitle();
  platform::SetApplicationTitle(QStringLiteral("A & B Label"));
  TCDDBConnect c;
  platform::SetApplicationTitle(old);
  EXPECT_EQ(c.ClientName, QStringLiteral("ABLabel"));
  const QByteArray body = c.BuildRequest(QStringLiteral("sites"));
  const QByteArray hello = body.split('&')[1];
  EXPECT_EQ(hello.mid(6).split('+').size(), 4);
  EXPECT_EQ(body.split('&').size(), 3);
}

TEST_F(FreeDBTest, ExactMatchIsReadAndCached)
{
  const QString id = DiscId();
  Server.Reply("200 rock " + id.toLatin1() + " Die Brise / Sommer am Meer\r\n");
  // Blank lines after the end are no harm.
  Server.Reply(ReadReply("rock", id.toLatin1()) + "\r\n");
  TCDDBConnect c = Connect();
  TCDDBEntry e;
  ASSERT_TRUE(c.Lookup(e));
  ASSERT_EQ(Server.Requests.size(), 2);
  EXPECT_EQ(QString::fromLatin1(Server.Requests[0].Body), QueryBody(id));
  EXPECT_EQ(Server.Requests[1].Body,
            "cmd=cddb+read+rock+" + id.toLatin1() + "&hello=Unknown+Unknown+QUIRALabelSE+1.0&proto=4");
  EXPECT_EQ(e.Artist, QStringLiteral("Die Brise"));
  EXPECT_EQ(e.Title, QStringLiteral("Sommer am Meer"));
  EXPECT_EQ(e.TrackTitles, (QStringList{"Morgen", "Mittag am langen Strand", "Abend"}));
  EXPECT_EQ(e.Category, QStringLiteral("rock"));
  EXPECT_EQ(e.DiscID, id);
  QStringList cached;
  ASSERT_TRUE(FreeDBCache().Get(id, cached));
  EXPECT_EQ(cached.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"),
            QString::fromLatin1(ReadReply("rock", id.toLatin1())));
}

TEST_F(FreeDBTest, SeveralMatches)
{
  const QString id = DiscId();
  // With the closing "." and without it (the list then ends with the reply).
  for (const QByteArray& end : {QByteArray(".\r\n"), QByteArray()}) {
    Server.Requests.clear();
    Server.Reply("211 close matches found\r\nrock 0a0b0c0d Erste / Eins\r\nfolk 1a2b3c4d Zweite / Zwei\r\n" +
                 end);
    Server.Reply(ReadReply("folk", "1a2b3c4d"));
    Choice = 1;
    TCDDBConnect c = Connect();
    TCDDBEntry e;
    ASSERT_TRUE(c.Lookup(e));
    EXPECT_EQ(Shown, (QStringList{"rock 0a0b0c0d Erste / Eins", "folk 1a2b3c4d Zweite / Zwei"}));
    EXPECT_TRUE(Server.Requests[1].Body.startsWith("cmd=cddb+read+folk+1a2b3c4d&"));
    // Kept under the disc's own id.
    EXPECT_EQ(e.DiscID, id);
    QStringList cached;
    EXPECT_TRUE(FreeDBCache().Get(id, cached));
    EXPECT_FALSE(FreeDBCache().Get(QStringLiteral("1a2b3c4d"), cached));
  }
}

TEST_F(FreeDBTest, CancelledChoiceReadsNothing)
{
  Server.Reply("210 exact matches\r\nrock 0a0b0c0d Erste / Eins\r\n.\r\n");
  Choice = -1;
  TCDDBConnect c = Connect();
  TCDDBEntry e;
  EXPECT_FALSE(c.Lookup(e));
  EXPECT_EQ(Server.Requests.size(), 1);
  EXPECT_TRUE(e.TrackTitles.isEmpty());
}

TEST_F(FreeDBTest, ReadNotAnswered210CachesNothing)
{
  const QString id = DiscId();
  Server.Reply("200 rock " + id.toLatin1() + " Titel\r\n");
  Server.Reply("401 rock " + id.toLatin1() + " No such CD entry in database.\r\n");
  TCDDBConnect c = Connect();
  TCDDBEntry e;
  EXPECT_FALSE(c.Lookup(e));
  QStringList cached;
  EXPECT_FALSE(FreeDBCache().Get(id, cached));
  EXPECT_FALSE(QFile::exists(FreeDBCache().FileName));
}

TEST_F(FreeDBTest, FailingReplies)
{
  struct Case
  {
    QByteArray Reply;
    QString Message; // start of the message
  };
  const QString id = DiscId();
  const Case cases[] = {
    {"202 No match for disc ID " + id.toLatin1() + ".\r\n",
     QStringLiteral("Die CD wurde nicht in der Datenbank gefunden.")},
    {"403 Database entry is corrupt.\r\n",
     QStringLiteral("Unerwartete Antwort -403 Database entry is corrupt.")},
    {"<html>Not here</html>", QStringLiteral("Unerwartete Antwort -<html>Not here</html>")},
    {"200 ro/ck " + id.toLatin1() + " Titel\r\n", QStringLiteral("Unerwartete Antwort -200 ro/ck")},
    {"210 found\r\nrock ../../x Titel\r\n.\r\n", QStringLiteral("Unerwartete Antwort -210 found")},
    {"2" + QByteArray(70000, 'x') + "\r\n", QStringLiteral("Unerwartete Antwort -2xxx")},
    {"403 " + QByteArray(500, 'y') + "\r\n" + QByteArray(40, '\x01') + "\r\n" +
       QByteArray("z\r\n").repeated(40),
     QStringLiteral("Unerwartete Antwort -403 yyy")},
  };
  for (const Case& k : cases) {
    Server.Reply(k.Reply);
    TCDDBConnect c = Connect();
    TCDDBEntry e;
    try {
      c.Lookup(e);
      ADD_FAILURE() << k.Reply.left(40).toStdString();
    } catch (const Exception& ex) {
      EXPECT_TRUE(ex.Message().startsWith(k.Message)) << ex.Message().left(100).toStdString();
      // A few short lines, so that the box fits a small screen.
      const QStringList lines = ex.Message().split(QLatin1Char('\n'));
      EXPECT_LE(lines.size(), TCDDBConnect::MaxMessageLines + 1);
      for (const QString& l : lines)
        EXPECT_LE(l.size(), TCDDBConnect::MaxMessageLineLength + 30);
    }
  }
}

TEST_F(FreeDBTest, HugeAndSilentReplies)
{
  Server.Reply("210 " + QByteArray(2 * 1024 * 1024, 'a'));
  TCDDBConnect c = Connect();
  QString received;
  c.OnReceiveData = [&](const QString& S) { received = S; };
  EXPECT_THROW(c.GetSites(), Exception);
  EXPECT_LE(received.size(), 1024 * 1024);
  EXPECT_TRUE(c.Reply.isEmpty());

  Server.Silence();
  c.TimeoutMs = 200;
  try {
    c.GetSites();
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_FALSE(e.Message().isEmpty());
  }
  // The connection works again afterwards.
  Server.Reply("210 OK, site information follows (until terminating `.')\r\n.\r\n");
  c.GetSites();
  EXPECT_EQ(c.LastStatus, 210);
}

// The query for a disc of the public database, written out by hand from its
// table of contents (its entry has the id b30c340c and says "Disc length:
// 3126 seconds"): the id, the track count, each track's start in frames and
// the lead-out's whole seconds.
TEST_F(FreeDBTest, TheQueryOfADiscOfTheDatabase)
{
  platform::CdToc toc;
  const int starts[] = {150,    20960,  40285,  50642,  69452,  93747,
                        107746, 131372, 152700, 168724, 191753, 210746};
  for (int i = 0; i < 12; ++i)
    toc.Tracks.push_back({i + 1, true, starts[i]});
  toc.LeadOutFrames = 234500;
  Cd.S->Drives[QStringLiteral("/dev/sr0")].Toc = toc;
  Server.Reply("202 No match for disc ID b30c340c.\r\n");
  TCDDBConnect c = Connect();
  TCDDBEntry e;
  EXPECT_THROW(c.Lookup(e), Exception);
  ASSERT_EQ(Server.Requests.size(), 1);
  EXPECT_EQ(Server.Requests[0].Body,
            QByteArray("cmd=cddb+query+b30c340c+12+150+20960+40285+50642+69452+93747+107746+131372+152700+"
                       "168724+191753+210746+3126&hello=Unknown+Unknown+QUIRALabelSE+1.0&proto=4"));
}

// An entry has a title line for every track, and the line of a track
// without a title is empty: the titles after it are the later tracks', from
// the server and from the cache alike. The values' escapes are decoded (a
// line break and a tab show as blanks in a title), a value goes on in
// further lines of its name, and the disc's twelve tracks take twelve titles.
TEST_F(FreeDBTest, EveryTrackKeepsItsTitle)
{
  const QByteArray brise = "Die Brise / Sommer";
  const struct
  {
    const char* What;
    QByteArray Disc, Lines;
    const char* Artist;
    const char* Title;
    QStringList Tracks;
  } cases[] = {
    {"an empty title in the middle",
     brise,
     "TTITLE0=One\r\nTTITLE1=\r\nTTITLE2=Three\r\n",
     "Die Brise",
     "Sommer",
     {"One", "", "Three"}},
    {"empty titles at the end",
     brise,
     "TTITLE0=One\r\nTTITLE1=Two\r\nTTITLE2=\r\nTTITLE3=\r\n",
     "Die Brise",
     "Sommer",
     {"One", "Two", "", ""}},
    {"a first title empty", brise, "TTITLE0=\r\nTTITLE1=Two\r\n", "Die Brise", "Sommer", {"", "Two"}},
    {"each escape",
     brise,
     "TTITLE0=Trois \\n mit Backslash-n\r\nTTITLE1=Eins\\tZwei\r\nTTITLE2=C:\\\\neu\r\n"
     "TTITLE3=\\x bleibt\\\r\n",
     "Die Brise",
     "Sommer",
     {"Trois   mit Backslash-n", "Eins Zwei", "C:\\neu", "\\x bleibt\\"}},
    {"escapes in the disc title",
     "AC\\\\DC / Live\\tin\\nParis",
     "TTITLE0=x\r\n",
     "AC\\DC",
     "Live in Paris",
     {"x"}},
    {"a title over two lines",
     brise,
     "TTITLE0=Morgen\r\nTTITLE1=Mittag am langen \r\nTTITLE1=Strand\r\nTTITLE2=Abend\r\n",
     "Die Brise",
     "Sommer",
     {"Morgen", "Mittag am langen Strand", "Abend"}},
    {"an escape across the two lines",
     brise,
     "TTITLE0=Eins\\\r\nTTITLE0=nZwei\r\n",
     "Die Brise",
     "Sommer",
     {"Eins Zwei"}},
    {"more titles than the disc has tracks",
     brise,
     "TTITLE0=A\r\nTTITLE11=L\r\nTTITLE12=M\r\nTTITLE99=Z\r\nTTITLE100=zu viel\r\n",
     "Die Brise",
     "Sommer",
     {"A", "", "", "", "", "", "", "", "", "", "", "L"}},
  };
  const QString id = DiscId();
  for (const auto& k : cases) {
    SCOPED_TRACE(k.What);
    Server.Reply("200 rock " + id.toLatin1() + " Titel\r\n");
    Server.Reply("210 rock " + id.toLatin1() + " CD database entry follows (until terminating `.')\r\n" +
                 "DTITLE=" + k.Disc + "\r\n" + k.Lines + "EXTD=\r\n.\r\n");
    TCDDBConnect c = Connect();
    TCDDBEntry e;
    ASSERT_TRUE(c.Lookup(e));
    QStringList cached;
    ASSERT_TRUE(FreeDBCache().Get(id, cached));
    TCDDBEntry fromCache;
    fromCache.Parse(cached, id);
    for (const TCDDBEntry* entry : {&e, &fromCache}) {
      EXPECT_EQ(entry->TrackTitles, k.Tracks);
      EXPECT_EQ(entry->Artist, QString::fromLatin1(k.Artist));
      EXPECT_EQ(entry->Title, QString::fromLatin1(k.Title));
    }
  }
}

// A read reply without its closing "." or without its titles is no
// entry: the lookup says so, fills nothing and caches nothing.
TEST_F(FreeDBTest, CutShortEntriesAreRefused)
{
  const QByteArray id = DiscId().toLatin1();
  const QByteArray status = "210 rock " + id + " CD database entry follows (until terminating `.')\r\n";
  const struct
  {
    const char* Name;
    QByteArray Read;
  } cases[] = {
    {"a title, no track titles, no end", status + "DTITLE=Neu / Platte\r\n"},
    {"track titles, no end", status + "DTITLE=Neu / Platte\r\nTTITLE0=Eins\r\nTTITLE1=Zw"},
    {"an end, no track titles", status + "DTITLE=Neu / Platte\r\n.\r\n"},
    {"an end, no disc title", status + "TTITLE0=Eins\r\n.\r\n"},
    {"the status line only", status},
    {"a blank line, then the end cut off", status + "DTITLE=Neu / Platte\r\nTTITLE0=Eins\r\n\r\n"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Name);
    Server.Reply("200 rock " + id + " Neu / Platte\r\n");
    Server.Reply(k.Read);
    TCDDBConnect c = Connect();
    TCDDBEntry e;
    try {
      c.Lookup(e);
      ADD_FAILURE() << "taken";
    } catch (const Exception& ex) {
      EXPECT_TRUE(ex.Message().startsWith(QStringLiteral("Unerwartete Antwort -210 rock")))
        << ex.Message().toStdString();
    }
    EXPECT_TRUE(e.TrackTitles.isEmpty());
    EXPECT_TRUE(e.Title.isEmpty());
    QStringList cached;
    EXPECT_FALSE(FreeDBCache().Get(DiscId(), cached));
  }
}

// Titles from a server go into a table and onto labels: control
// characters become blanks and no title is longer than the bound, from the
// server and from the cache alike.
TEST_F(FreeDBTest, TitlesAreCleanedAndBounded)
{
  const QString id = DiscId();
  const QByteArray read = "210 rock " + id.toLatin1() +
                          "\r\nDTITLE=Die\tBrise / Som\x01mer\r\nTTITLE0=A\x02"
                          "B\x7F"
                          "C\x85"
                          "D\xE4\r\n"
                          "TTITLE1=" +
                          QByteArray(60000, 'x') + "\r\nTTITLE2=" + QByteArray(40000, 'y') +
                          "\r\nTTITLE2=" + QByteArray(40000, 'z') + "\r\n.\r\n";
  Server.Reply("200 rock " + id.toLatin1() + " Titel\r\n");
  Server.Reply(read);
  TCDDBConnect c = Connect();
  TCDDBEntry e;
  ASSERT_TRUE(c.Lookup(e));
  QStringList cached;
  ASSERT_TRUE(FreeDBCache().Get(id, cached));
  TCDDBEntry fromCache;
  fromCache.Parse(cached, id);
  for (const TCDDBEntry* entry : {&e, &fromCache}) {
    EXPECT_EQ(entry->Artist, QStringLiteral("Die Brise"));
    EXPECT_EQ(entry->Title, QStringLiteral("Som mer"));
    ASSERT_EQ(entry->TrackTitles.size(), 3);
    EXPECT_EQ(entry->TrackTitles[0], QStringLiteral("A B C D\u00E4"));
    EXPECT_EQ(entry->TrackTitles[1], QString(TCDDBEntry::MaxTitleLength, QLatin1Char('x')));
    EXPECT_EQ(entry->TrackTitles[2], QString(TCDDBEntry::MaxTitleLength, QLatin1Char('y')));
  }
}

// What goes wrong on the way is named in the user's language, and a server
// that closes at once is asked once.
TEST_F(FreeDBTest, FailuresOnTheWay)
{
  const QByteArray id = DiscId().toLatin1();
  const QByteArray entry = ReadReply("rock", id);
  const QByteArray length = "Content-Length: " + QByteArray::number(entry.size()) + "\r\n\r\n";
  const struct
  {
    const char* Name;
    std::function<void()> Prepare;
    QString Message;
  } cases[] = {
    {"a redirect with an entry",
     [&] { Server.ReplyRaw("HTTP/1.1 302 Found\r\nLocation: file:///etc/passwd\r\n" + length + entry); },
     QStringLiteral("Der Server verweist mit dem Status 302 auf eine andere Adresse.")},
    {"a redirect to another host",
     [&] {
       Server.ReplyRaw("HTTP/1.1 307 Temporary Redirect\r\nLocation: http://127.0.0.2/\r\n" + length + entry);
     },
     QStringLiteral("Der Server verweist mit dem Status 307 auf eine andere Adresse.")},
    {"an error page", [&] { Server.ReplyRaw("HTTP/1.1 503 Busy\r\nContent-Length: 0\r\n\r\n"); },
     QStringLiteral("Der Server meldet den Fehler 503.")},
    {"closed at once",
     [&] {
       for (int i = 0; i < 5; ++i)
         Server.CloseAtOnce();
     },
     QStringLiteral("Die Antwort des Servers ist unvollständig oder keine HTTP-Antwort.")},
    {"too large", [&] { Server.Reply("210 " + QByteArray(2 * 1024 * 1024, 'a')); },
     QStringLiteral("Die Antwort des Servers ist größer als 1048576 Bytes.")},
    {"no reply", [&] { Server.Silence(); },
     QStringLiteral("Der Server hat nicht innerhalb von 1 Sekunden geantwortet.")},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Name);
    Server.Requests.clear();
    Server.Answers.clear();
    k.Prepare();
    TCDDBConnect c = Connect();
    c.TimeoutMs = 300;
    TCDDBEntry e;
    try {
      c.Lookup(e);
      ADD_FAILURE() << "taken";
    } catch (const Exception& ex) {
      EXPECT_TRUE(ex.Message().startsWith(k.Message)) << ex.Message().toStdString();
    }
    EXPECT_TRUE(e.TrackTitles.isEmpty());
    EXPECT_EQ(Server.Requests.size(), 1);
  }
  QStringList cached;
  EXPECT_FALSE(FreeDBCache().Get(DiscId(), cached));
}

// The user stops the wait: the lookup ends without a message and reads
// nothing.
TEST_F(FreeDBTest, AStoppedWaitReadsNothing)
{
  Server.Silence();
  TCDDBConnect c = Connect();
  int asked = 0;
  c.Cancelled = [&] { return ++asked == 2; };
  TCDDBEntry e;
  EXPECT_FALSE(c.Lookup(e));
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(Server.Requests.size(), 1);
  EXPECT_TRUE(e.TrackTitles.isEmpty());
}

TEST_F(FreeDBTest, EntryParsing)
{
  struct Case
  {
    QStringList Lines;
    QString Artist, Title;
    QStringList Tracks;
  };
  const Case cases[] = {
    {{"210 jazz 12345678", "DTITLE=Die Brise / Sommer", "TTITLE0=Eins", "TTITLE1=Zwei",
      "TTITLE2=", "TTITLE3=Vier"},
     "Die Brise",
     "Sommer",
     {"Eins", "Zwei", "", "Vier"}},
    {{"210 jazz 12345678", "dtitle=Nur ein Titel", "ttitle0=A"}, "Nur ein Titel", "Nur ein Titel", {"A"}},
    // Lines of one name are one value: "Lang/er Name / Platte".
    {{"210 jazz 12345678", "DTITLE=Lang/", "DTITLE=er Name / Platte", "TTITLE0=x"},
     "Lang/er Name",
     "Platte",
     {"x"}},
    {{"210 jazz 12345678"}, "", "", {}},
  };
  for (const Case& k : cases) {
    TCDDBEntry e;
    e.TrackTitles << QStringLiteral("alt");
    e.Parse(k.Lines, QStringLiteral("12345678"));
    EXPECT_EQ(e.Artist, k.Artist);
    EXPECT_EQ(e.Title, k.Title);
    EXPECT_EQ(e.TrackTitles, k.Tracks);
    EXPECT_EQ(e.Category, QStringLiteral("jazz"));
  }
}

// The disc title's artist and album are parted at the first " / ", so that
// a slash in either stays in it; a title without " / " is parted at its
// first slash.
TEST_F(FreeDBTest, TheDiscTitleIsPartedAtItsSeparator)
{
  const struct
  {
    const char* Value;
    const char* Artist;
    const char* Title;
  } cases[] = {
    {"AC/DC / Highway to Hell", "AC/DC", "Highway to Hell"},
    {"AC/DC / Back/Black", "AC/DC", "Back/Black"},
    {"Die Brise / Sommer / Teil 2", "Die Brise", "Sommer / Teil 2"},
    {"  Die Brise   /   Sommer  ", "Die Brise", "Sommer"},
    {"Die Brise/Sommer", "Die Brise", "Sommer"},
    {"AC/DC", "AC", "DC"},
    {"Die Brise /Sommer", "Die Brise", "Sommer"},
    {"Die Brise/ Sommer / x", "Die Brise/ Sommer", "x"},
    {" / Sommer", "", "Sommer"},
    {"Die Brise / ", "Die Brise", ""},
    {"Ohne Schr\u00e4gstrich", "Ohne Schr\u00e4gstrich", "Ohne Schr\u00e4gstrich"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Value);
    TCDDBEntry e;
    e.Parse({QStringLiteral("210 rock 12345678"), QStringLiteral("DTITLE=") + QString::fromUtf8(c.Value)},
            QStringLiteral("12345678"));
    EXPECT_EQ(e.Artist, QString::fromUtf8(c.Artist));
    EXPECT_EQ(e.Title, QString::fromUtf8(c.Title));
  }
}

TEST_F(FreeDBTest, ExtractWordCases)
{
  EXPECT_EQ(ExtractWord(QStringLiteral("200 rock 1234 Titel"), 1), QStringLiteral("rock"));
  EXPECT_EQ(ExtractWord(QStringLiteral("rock 1234 Titel"), 0), QStringLiteral("rock"));
  EXPECT_EQ(ExtractWord(QStringLiteral("rock 1234"), 1), QString());
  EXPECT_EQ(ExtractWord(QStringLiteral("ohne"), 3), QString());
}

TEST_F(FreeDBTest, ServerFromTheSettings)
{
  TVXRegIniFile& ini = GetRegIniFile();
  // Too few fields, another protocol, bad ports or paths: the built-in server stays.
  for (const QString& bad :
       {QStringLiteral("host http 80 /cgi"), QStringLiteral("host cddbp 888 - N W x"),
        QStringLiteral("host http 99999 /cgi N W x"), QStringLiteral("host http 80 /a/../b N W x"),
        QStringLiteral("ho st http 80 /cgi N W x"), QStringLiteral("host http 80 cgi N W x")}) {
    ini.WriteString(QStringLiteral("freedb"), QStringLiteral("Server"), bad);
    TCDDBConnect c;
    c.LoadSettings();
    EXPECT_EQ(c.Server, TCDDBConnect::DefaultServer()) << bad.toStdString();
    EXPECT_EQ(c.CGIPath, QStringLiteral("/~cddb/cddb.cgi"));
  }
  TFreeDBSite site;
  ASSERT_TRUE(
    ParseSiteLine(QStringLiteral("freedb.example.org http 8880 /~cddb/cddb.cgi N0 W0 Port 8880"), site));
  EXPECT_EQ(site.Url(), QStringLiteral("http://freedb.example.org:8880/~cddb/cddb.cgi"));
  // The site line's port is the one reached.
  ini.WriteString(QStringLiteral("freedb"), QStringLiteral("Server"),
                  Server.Site(QStringLiteral("/db/cddb.cgi")));
  TCDDBConnect c;
  c.LoadSettings();
  Server.Reply("210 OK\r\n.\r\n");
  c.GetSites();
  ASSERT_EQ(Server.Requests.size(), 1);
  EXPECT_EQ(Server.Requests[0].Line, QByteArray("POST /db/cddb.cgi HTTP/1.1"));
}

TEST_F(FreeDBTest, ProxyPasswordLeavesTheSettings)
{
  // A scrambled form with a byte below 16 keeps its leading zero digit.
  QString pwd;
  for (int i = 0; i < 5000 && pwd.isEmpty(); ++i) {
    const QString p = QStringLiteral("pw%1").arg(i);
    const QString enc = EncodeProxyPassword(p);
    for (int k = 0; k < enc.size(); k += 2)
      if (enc[k] == QLatin1Char('0'))
        pwd = p;
  }
  ASSERT_FALSE(pwd.isEmpty());
  const QString enc = EncodeProxyPassword(pwd);
  EXPECT_EQ(enc.size(), 2 * pwd.size());
  EXPECT_EQ(DecodeProxyPassword(enc), pwd);
  EXPECT_EQ(DecodeProxyPassword(enc.left(enc.size() - 1)), QString());
  EXPECT_EQ(DecodeProxyPassword(QStringLiteral("zz")), QString());

  // An old stored password moves to the secret store once.
  TVXRegIniFile& ini = GetRegIniFile();
  ini.WriteBool(QStringLiteral("freedb"), QStringLiteral("UseProxy"), true);
  ini.WriteString(QStringLiteral("freedb"), QStringLiteral("Proxyserver"), QStringLiteral("proxy.local"));
  ini.WriteString(QStringLiteral("freedb"), QStringLiteral("Proxyport"), QStringLiteral("80a"));
  ini.WriteString(QStringLiteral("freedb"), QStringLiteral("ProxyPWD"), enc);
  TCDDBConnect c;
  c.LoadSettings();
  EXPECT_EQ(c.ProxyPassword, pwd);
  EXPECT_EQ(c.ProxyPort, 80);
  EXPECT_EQ(c.ProxyServer, QStringLiteral("proxy.local"));
  EXPECT_EQ(ini.ReadString(QStringLiteral("freedb"), QStringLiteral("ProxyPWD"), QStringLiteral("-")),
            QStringLiteral("-"));
  QFile f(Env.Settings.SettingsFile());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray text = f.readAll();
  EXPECT_FALSE(text.contains(enc.toLatin1()));
  EXPECT_FALSE(text.contains(pwd.toLatin1()));
  TCDDBConnect again;
  again.LoadSettings();
  EXPECT_EQ(again.ProxyPassword, pwd);
}

// Without a store that keeps it, the password older versions left in the
// settings stays there: it is used, and it is still there at the next start.
TEST_F(FreeDBTest, ProxyPasswordStaysWithoutAStore)
{
  platform::SetSecrets(std::make_unique<platform::MemorySecrets>(false));
  TVXRegIniFile& ini = GetRegIniFile();
  const QString enc = EncodeProxyPassword(QStringLiteral("Geheim#42"));
  ini.WriteBool(QStringLiteral("freedb"), QStringLiteral("UseProxy"), true);
  ini.WriteString(QStringLiteral("freedb"), QStringLiteral("Proxyserver"), QStringLiteral("proxy.local"));
  ini.WriteString(QStringLiteral("freedb"), QStringLiteral("ProxyPWD"), enc);
  for (int start = 0; start < 2; ++start) {
    platform::SetSecrets(std::make_unique<platform::MemorySecrets>(false));
    TCDDBConnect c;
    c.LoadSettings();
    EXPECT_EQ(c.ProxyPassword, QStringLiteral("Geheim#42"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("freedb"), QStringLiteral("ProxyPWD"), QString()), enc);
  }
}

TEST_F(FreeDBTest, Cache)
{
  TFreeDBCache& cache = FreeDBCache();
  QStringList lines;
  EXPECT_FALSE(cache.Get(QStringLiteral("0a0b0c0d"), lines));
  cache.Put(QStringLiteral("0a0b0c0d"), {"210 rock 0a0b0c0d", "DTITLE=A / B", "."});
  cache.Put(QStringLiteral("11111111"), {"210 jazz 11111111", "."});
  ASSERT_TRUE(cache.Get(QStringLiteral("0a0b0c0d"), lines));
  EXPECT_EQ(lines, (QStringList{"210 rock 0a0b0c0d", "DTITLE=A / B", "."}));
  cache.Put(QStringLiteral("0a0b0c0d"), {"210 rock 0a0b0c0d", "DTITLE=C / D", "."});
  ASSERT_TRUE(cache.Get(QStringLiteral("0a0b0c0d"), lines));
  EXPECT_EQ(lines[1], QStringLiteral("DTITLE=C / D"));
  ASSERT_TRUE(cache.Get(QStringLiteral("11111111"), lines));
  // Only disc ids name subfiles.
  for (const QString& bad : {QStringLiteral("../x1234567"), QStringLiteral("ABCDEF12"),
                             QStringLiteral("1234567"), QStringLiteral("a/b/c/d1")}) {
    cache.Put(bad, {"210 x"});
    EXPECT_FALSE(cache.Get(bad, lines)) << bad.toStdString();
  }
  // A damaged file is a miss, and the next write starts it anew.
  QFile f(cache.FileName);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  f.seek(0);
  f.write(QByteArray(64, '\xEE'));
  f.close();
  EXPECT_FALSE(cache.Get(QStringLiteral("0a0b0c0d"), lines));
  cache.Put(QStringLiteral("22222222"), {"210 rock 22222222", "."});
  EXPECT_TRUE(cache.Get(QStringLiteral("22222222"), lines));
}

} // namespace
} // namespace specials_free_db_test_cases
