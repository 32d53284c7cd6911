#pragma once

#include "core/Exception.h"

#include <QString>
#include <QStringList>

#include <functional>

// Titles of audio CDs from a freedb server (the CDDB protocol, level 4,
// over an HTTP POST): the query for the disc in the drive, the choice among
// several matches, the read of the entry and the list of servers.

// The word after Skip blanks, up to the next blank; empty when no blank
// follows it.
QString ExtractWord(const QString& S, int Skip);

// The proxy password as older versions kept it in the settings: scrambled,
// two lower-case hex digits per byte. Decode gives "" for anything else.
QString EncodeProxyPassword(const QString& Password);
QString DecodeProxyPassword(const QString& Stored);

// One site line: host, protocol, port, CGI path, latitude, longitude and a
// description. False for lines this program cannot use: not "http", or a
// host, port or path that is no plain name, number or absolute path.
struct TFreeDBSite
{
  QString Host;
  int Port = 80;
  QString Path;
  // "http://host:port/path".
  QString Url() const;
};
bool ParseSiteLine(const QString& Line, TFreeDBSite& Site);

// The user stopped the wait for the server.
class ECDDBCancelled : public Exception
{
public:
  using Exception::Exception;
};

// A disc's entry.
class TCDDBEntry
{
public:
  virtual ~TCDDBEntry() = default;
  virtual QString GetTrackTitle(int Index) const;
  virtual int GetTrackCount() const { return int(TrackTitles.size()); }

  // The reply of a read (status line first) for the disc DiscID: a title
  // for every track up to the last one the entry names, an empty one for a
  // track without a title, at most as many as the disc has tracks (the
  // id's lowest byte). Escapes are decoded, control characters become
  // blanks and each title is cut at MaxTitleLength.
  void Parse(const QStringList& Reply, const QString& DiscID);
  static constexpr int MaxTitleLength = 256;
  static constexpr int MaxTracks = 99;
  // The titles an entry for the disc DiscID may give: its tracks.
  static int TitleCount(const QString& DiscID);

  QString Title;
  QString Artist;
  QStringList TrackTitles;
  QString Category;
  QString DiscID;
};

class TCDDBConnect
{
public:
  TCDDBConnect();

  QString UserName = QStringLiteral("Unknown");
  QString HostName = QStringLiteral("Unknown");
  QString ClientName;
  QString ClientVersion = QStringLiteral("1.0");
  // Scheme, host and port.
  QString Server;
  QString CGIPath = QStringLiteral("/~cddb/cddb.cgi");
  QString ProxyServer;
  int ProxyPort = 80;
  QString ProxyUser;
  QString ProxyPassword;
  int TimeoutMs = 30000;
  std::function<void(const QString&)> OnSendData;
  std::function<void(const QString&)> OnReceiveData;
  // Shows the match lines and returns the chosen index, -1 on cancel.
  // Without it every choice is a cancel.
  std::function<int(const QStringList&)> OnChooseMatch;
  // Asked while a reply is awaited; true stops the wait (ECDDBCancelled,
  // and a lookup returns false).
  std::function<bool()> Cancelled;

  static QString DefaultHost();
  static QString DefaultServer();
  static QString DefaultSiteLine();
  static constexpr const char* DefaultCGIPath = "/~cddb/cddb.cgi";
  static constexpr qint64 MaxLineLength = 64 * 1024;
  // What a message shows of an unexpected reply: so many lines, each cut
  // at so many characters, so that the box fits a small screen.
  static constexpr int MaxMessageLines = 6;
  static constexpr int MaxMessageLineLength = 100;

  // Server and proxy from the settings section "freedb".
  void LoadSettings();
  QByteArray BuildRequest(const QString& Cmd) const;
  // Runs one command; the reply lines stay valid until the next one.
  const QStringList& SendCommand(const QString& Cmd);
  const QStringList& GetSites() { return SendCommand(QStringLiteral("sites")); }
  // The disc in the drive looked up and read into Entry (and the cache).
  // False when the user cancelled the choice or the wait, or the read was
  // not answered 210; an entry cut short or without titles is refused.
  bool Lookup(TCDDBEntry& Entry);
  int ChooseMatch(const QStringList& Reply);

  int LastStatus = 0;
  QStringList Reply;
  // The whole reply text of the last command.
  QString ReplyText;

private:
  [[noreturn]] void Unexpected() const;
  bool LookupDisc(TCDDBEntry& Entry);
  bool Read(const QString& Category, const QString& ReadId, const QString& LocalId, TCDDBEntry& Entry);
};

// Where the proxy password lives (the desktop's secret store).
QString ProxyPasswordKey();
// Moves a password older versions left in the settings into the secret
// store, and erases it there once the store has kept it.
void MigrateProxyPassword();
