#include "specials/FreeDB.h"

#include "core/Exception.h"
#include "core/Localizer.h"
#include "core/RegIniFile.h"
#include "core/StringScrambler.h"
#include "platform/HttpPost.h"
#include "platform/SecretStore.h"
#include "platform/Services.h"
#include "specials/CDInfo.h"
#include "specials/FreeDBCache.h"

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <vector>

namespace {

const QString Section = QStringLiteral("freedb");

// The password scrambling of older settings.
constexpr uint16_t ScrambleKey = 0x4D2B;
constexpr uint16_t ScrambleMult = 0x6F35;
constexpr uint16_t ScrambleAdd = 0x2E59;

bool IsCategory(const QString& S)
{
  static const QRegularExpression re(QStringLiteral("^[A-Za-z]{1,64}$"));
  return re.match(S).hasMatch();
}

bool IsDiscId(const QString& S)
{
  static const QRegularExpression re(QStringLiteral("^[0-9A-Fa-f]{8}$"));
  return re.match(S).hasMatch();
}

// The entry's escapes decoded: \n a line break, \t a tab, \\ a backslash;
// a backslash before anything else stays as it is.
QString DecodeEntryValue(const QString& V)
{
  if (!V.contains(QLatin1Char('\\')))
    return V;
  QString out;
  out.reserve(V.size());
  for (qsizetype i = 0; i < V.size(); ++i) {
    const QChar c = V[i];
    if (c == QLatin1Char('\\') && i + 1 < V.size()) {
      const char16_t next = V[i + 1].unicode();
      if (next == u'n' || next == u't' || next == u'\\') {
        out += next == u'n' ? QChar(u'\n') : next == u't' ? QChar(u'\t') : QChar(u'\\');
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}

// The values of an entry that the program shows: the disc title and the
// track titles. A value too long for one line goes on in further lines of
// the same name, joined in their order; names are compared without regard
// to case.
struct TEntryValues
{
  QString DiscTitle;
  std::vector<QString> Tracks; // TTITLE0 first; as many as the highest number found
};

TEntryValues ReadEntryValues(const QStringList& Lines, int MaxTracks)
{
  TEntryValues values;
  for (const QString& line : Lines) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
      continue;
    const QStringView name = QStringView(line).left(eq);
    const QStringView value = QStringView(line).mid(eq + 1);
    if (name.compare(QLatin1String("DTITLE"), Qt::CaseInsensitive) == 0) {
      values.DiscTitle += value;
      continue;
    }
    if (!name.startsWith(QLatin1String("TTITLE"), Qt::CaseInsensitive))
      continue;
    // The track's number in decimal as the entry writes it: no sign, no
    // leading zero.
    const QStringView digits = name.mid(6);
    if (digits.isEmpty() || digits.size() > 2 || (digits.size() > 1 && digits[0] == QLatin1Char('0')) ||
        !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
      continue;
    const int n = digits.toInt();
    if (n >= MaxTracks)
      continue;
    if (int(values.Tracks.size()) <= n)
      values.Tracks.resize(size_t(n) + 1);
    values.Tracks[size_t(n)] += value;
  }
  return values;
}

// Outside text for a table cell or a message: control characters become
// blanks, and it is cut at Max characters.
QString CleanServerText(const QString& S, int Max)
{
  QString out;
  out.reserve(std::min<qsizetype>(S.size(), Max));
  for (const QChar c : S) {
    if (out.size() >= Max)
      break;
    const char16_t u = c.unicode();
    out += u < 0x20 || (u >= 0x7F && u < 0xA0) ? QChar(u' ') : c;
  }
  return out;
}

bool HasEntryLine(const QStringList& Lines, const QString& Name)
{
  for (const QString& line : Lines)
    if (line.size() > Name.size() && line[Name.size()] == QLatin1Char('=') &&
        line.startsWith(Name, Qt::CaseInsensitive))
      return true;
  return false;
}

// What the user reads of a failed request.
QString HttpFailureText(const platform::HttpError& E, const platform::HttpPostRequest& R)
{
  using platform::HttpFailure;
  switch (E.Failure) {
  case HttpFailure::Timeout:
    return FormatLangText(QStringLiteral("IDS_FREEDB_TIMEOUT"), {(R.TimeoutMs + 999) / 1000});
  case HttpFailure::TooLarge: return FormatLangText(QStringLiteral("IDS_FREEDB_TOOLARGE"), {R.MaxReplyBytes});
  case HttpFailure::HeadersTooLarge:
    return FormatLangText(QStringLiteral("IDS_FREEDB_HEADERS"), {R.MaxHeaderBytes});
  case HttpFailure::Status:
    if (E.Status >= 300 && E.Status < 400)
      return FormatLangText(QStringLiteral("IDS_FREEDB_REDIRECT"), {E.Status});
    return FormatLangText(QStringLiteral("IDS_FREEDB_STATUS"), {E.Status});
  case HttpFailure::Malformed: return GetLangText(QStringLiteral("IDS_FREEDB_MALFORMED"));
  case HttpFailure::Cancelled: return GetLangText(QStringLiteral("IDS_DQ_ABGEBROCHEN"));
  case HttpFailure::Network:
    return GetLangText(QStringLiteral("IDS_INTERNET2")) +
           (E.Text.isEmpty() ? QString() : QLatin1Char('\n') + E.Text);
  case HttpFailure::InvalidAddress: break;
  }
  return E.Text;
}

QString PercentWords(const QString& Words)
{
  QStringList out;
  for (const QString& w : Words.split(QLatin1Char('+')))
    out << QString::fromLatin1(QUrl::toPercentEncoding(w));
  return out.join(QLatin1Char('+'));
}

} // namespace

QString ExtractWord(const QString& S, int Skip)
{
  QString s = S;
  for (int i = 0; i < Skip; ++i) {
    const int b = s.indexOf(QLatin1Char(' '));
    if (b < 0)
      break;
    s = s.mid(b + 1);
  }
  const int b = s.indexOf(QLatin1Char(' '));
  return b < 0 ? QString() : s.left(b);
}

QString EncodeProxyPassword(const QString& Password)
{
  const QByteArray s = ScrambleText(Password.toLatin1(), ScrambleKey, ScrambleMult, ScrambleAdd);
  return QString::fromLatin1(s.toHex());
}

QString DecodeProxyPassword(const QString& Stored)
{
  if (Stored.size() % 2 != 0)
    return QString();
  static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]*$"));
  if (!hex.match(Stored).hasMatch())
    return QString();
  const QByteArray bytes = QByteArray::fromHex(Stored.toLatin1());
  return QString::fromLatin1(UnscrambleText(bytes, ScrambleKey, ScrambleMult, ScrambleAdd));
}

QString TFreeDBSite::Url() const { return QStringLiteral("http://%1:%2%3").arg(Host).arg(Port).arg(Path); }

bool ParseSiteLine(const QString& Line, TFreeDBSite& Site)
{
  const QStringList parts = Line.split(QLatin1Char(' '));
  if (parts.size() <= 4)
    return false;
  if (parts[1].compare(QLatin1String("http"), Qt::CaseInsensitive) != 0)
    return false;
  static const QRegularExpression host(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]{0,251}[A-Za-z0-9])?$"));
  static const QRegularExpression port(QStringLiteral("^[0-9]{1,5}$"));
  static const QRegularExpression path(QStringLiteral("^/[A-Za-z0-9~._/-]{0,250}$"));
  if (!host.match(parts[0]).hasMatch() || !port.match(parts[2]).hasMatch() ||
      !path.match(parts[3]).hasMatch())
    return false;
  const int p = parts[2].toInt();
  if (p < 1 || p > 65535 || parts[3].contains(QLatin1String("..")))
    return false;
  Site.Host = parts[0];
  Site.Port = p;
  Site.Path = parts[3];
  return true;
}

QString TCDDBEntry::GetTrackTitle(int Index) const
{
  if (Index < 0 || Index >= TrackTitles.size())
    throw Exception(QStringLiteral("List index out of bounds (%1)").arg(Index));
  return TrackTitles[Index];
}

void TCDDBEntry::Parse(const QStringList& Reply, const QString& ID)
{
  Category = Reply.isEmpty() ? QString() : ExtractWord(Reply[0], 1);
  DiscID = ID;
  const TEntryValues values = ReadEntryValues(Reply, TitleCount(ID));
  const QString d = DecodeEntryValue(values.DiscTitle);
  // The entry separates artist and title by " / ": a slash of the artist's
  // own name ("AC/DC") stays with it. Only where no " / " is there does the
  // first slash separate them.
  qsizetype slash = d.indexOf(QLatin1String(" / "));
  qsizetype after = slash + 3;
  if (slash < 0) {
    slash = d.indexOf(QLatin1Char('/'));
    after = slash + 1;
  }
  if (slash < 0) {
    Artist = CleanServerText(d, MaxTitleLength);
    Title = Artist;
  } else {
    Artist = CleanServerText(d.left(slash).trimmed(), MaxTitleLength);
    Title = CleanServerText(d.mid(after).trimmed(), MaxTitleLength);
  }
  // Every track has its line, and a track without a title (an interlude, a
  // data track) an empty one: the titles after it are the later tracks'.
  TrackTitles.clear();
  for (const QString& v : values.Tracks)
    TrackTitles << CleanServerText(DecodeEntryValue(v), MaxTitleLength);
}

int TCDDBEntry::TitleCount(const QString& DiscID)
{
  // The disc id's lowest byte is the disc's number of tracks.
  bool ok = false;
  const uint id = DiscID.size() == 8 ? DiscID.toUInt(&ok, 16) : 0;
  const int tracks = ok ? int(id & 0xFF) : 0;
  return tracks >= 1 && tracks <= MaxTracks ? tracks : MaxTracks;
}

TCDDBConnect::TCDDBConnect()
{
  QString title = platform::ApplicationTitle();
  title.remove(QLatin1Char('&'));
  title.remove(QLatin1Char(' '));
  ClientName = title.isEmpty() ? QStringLiteral("Unknown") : title;
  Server = DefaultServer();
}

QString TCDDBConnect::DefaultHost() { return QStringLiteral("gnudb.gnudb.org"); }

QString TCDDBConnect::DefaultServer()
{
  return QStringLiteral("http://") + DefaultHost() + QStringLiteral(":80");
}

QString TCDDBConnect::DefaultSiteLine()
{
  return DefaultHost() + QStringLiteral(" http 80 /~cddb/cddb.cgi N000.00 W000.00 Random freedb server");
}

QString ProxyPasswordKey() { return QStringLiteral("freedb/ProxyPassword"); }

void MigrateProxyPassword()
{
  TVXRegIniFile& ini = GetRegIniFile();
  const QString old = ini.ReadString(Section, QStringLiteral("ProxyPWD"), QString());
  if (old.isEmpty())
    return;
  const QString pwd = DecodeProxyPassword(old);
  // Without a store that keeps it, the old value is all there is of it.
  if (!pwd.isEmpty() && !platform::Secrets().Write(ProxyPasswordKey(), pwd))
    return;
  ini.DeleteKey(Section, QStringLiteral("ProxyPWD"));
}

void TCDDBConnect::LoadSettings()
{
  TVXRegIniFile& ini = GetRegIniFile();
  TFreeDBSite site;
  if (ParseSiteLine(ini.ReadString(Section, QStringLiteral("Server"), QString()), site)) {
    Server = QStringLiteral("http://%1:%2").arg(site.Host).arg(site.Port);
    CGIPath = site.Path;
  }
  if (!ini.ReadBool(Section, QStringLiteral("UseProxy"), false))
    return;
  ProxyServer = ini.ReadString(Section, QStringLiteral("Proxyserver"), QString());
  bool ok = false;
  const int port = ini.ReadString(Section, QStringLiteral("Proxyport"), QString()).trimmed().toInt(&ok);
  ProxyPort = ok && port > 0 && port <= 65535 ? port : 80;
  ProxyUser = ini.ReadString(Section, QStringLiteral("ProxyUser"), QString());
  MigrateProxyPassword();
  QString pwd;
  ProxyPassword = platform::Secrets().Read(ProxyPasswordKey(), pwd) ? pwd : QString();
}

QByteArray TCDDBConnect::BuildRequest(const QString& Cmd) const
{
  // Every word escaped on its own, so that no text of a word can add a
  // word or a form field.
  auto word = [](const QString& S) { return QString::fromLatin1(QUrl::toPercentEncoding(S)); };
  const QString hello = word(UserName) + QLatin1Char('+') + word(HostName) + QLatin1Char('+') +
                        word(ClientName) + QLatin1Char('+') + word(ClientVersion);
  const QString body = QStringLiteral("cmd=") + PercentWords(Cmd) + QStringLiteral("&hello=") + hello +
                       QStringLiteral("&proto=4");
  return body.toLatin1();
}

const QStringList& TCDDBConnect::SendCommand(const QString& Cmd)
{
  platform::WaitCursor wait;
  Reply.clear();
  ReplyText.clear();
  LastStatus = 0;
  QByteArray received;
  struct Done
  {
    TCDDBConnect& C;
    QByteArray& Received;
    ~Done()
    {
      if (C.OnReceiveData)
        C.OnReceiveData(QString::fromLatin1(Received));
    }
  } done{*this, received};

  const QByteArray body = BuildRequest(Cmd);
  if (OnSendData)
    OnSendData(QString::fromLatin1(body));
  platform::HttpPostRequest req;
  req.Url = Server + CGIPath;
  req.Body = body;
  req.Proxy.Host = ProxyServer;
  req.Proxy.Port = ProxyPort;
  req.Proxy.User = ProxyUser;
  req.Proxy.Password = ProxyPassword;
  req.TimeoutMs = TimeoutMs;
  req.Cancelled = Cancelled;
  try {
    received = platform::HttpPost().Post(req);
  } catch (const platform::HttpError& e) {
    received = e.Partial;
    if (e.Failure == platform::HttpFailure::Cancelled)
      throw ECDDBCancelled(HttpFailureText(e, req));
    throw Exception(HttpFailureText(e, req));
  }
  ReplyText = QString::fromLatin1(received);
  for (QString line : ReplyText.split(QLatin1Char('\n'))) {
    if (line.endsWith(QLatin1Char('\r')))
      line.chop(1);
    if (line.size() > MaxLineLength)
      Unexpected();
    Reply << line;
  }
  // The text's last line break ends no line.
  if (!Reply.isEmpty() && Reply.last().isEmpty() && ReplyText.endsWith(QLatin1Char('\n')))
    Reply.removeLast();
  bool ok = false;
  const int code = ReplyText.left(3).toInt(&ok);
  LastStatus =
    ok && ReplyText.size() >= 3 && ReplyText[0].isDigit() && ReplyText[1].isDigit() && ReplyText[2].isDigit()
      ? code
      : 0;
  return Reply;
}

void TCDDBConnect::Unexpected() const
{
  QStringList shown;
  const QStringList lines =
    ReplyText.left(MaxMessageLines * (MaxMessageLineLength + 2)).split(QLatin1Char('\n'));
  for (const QString& line : lines) {
    if (shown.size() == MaxMessageLines) {
      shown << QStringLiteral("…");
      break;
    }
    QString l = CleanServerText(line, MaxMessageLineLength + 1).trimmed();
    if (l.size() > MaxMessageLineLength)
      l = l.left(MaxMessageLineLength) + QStringLiteral("…");
    shown << l;
  }
  while (!shown.isEmpty() && shown.last().isEmpty())
    shown.removeLast();
  throw Exception(GetLangText(QStringLiteral("IDS_CDINFO4")) + shown.join(QLatin1Char('\n')));
}

int TCDDBConnect::ChooseMatch(const QStringList& Lines)
{
  QStringList matches;
  for (int i = 1; i < Lines.size() && Lines[i] != QLatin1String("."); ++i)
    matches << Lines[i];
  if (matches.isEmpty() || !OnChooseMatch)
    return -1;
  const int k = OnChooseMatch(matches);
  return k >= 0 && k < matches.size() ? k : -1;
}

bool TCDDBConnect::Lookup(TCDDBEntry& Entry)
{
  try {
    return LookupDisc(Entry);
  } catch (const ECDDBCancelled&) {
    return false;
  }
}

bool TCDDBConnect::LookupDisc(TCDDBEntry& Entry)
{
  TCDInfo info;
  const QString id = info.GetDiscID();
  const int n = info.GetTrackCount();
  QString cmd = QStringLiteral("cddb+query+%1+%2").arg(id).arg(n);
  for (int t = 1; t <= n; ++t) {
    TCDMSF p;
    info.GetTrackStart(t, p);
    cmd += QStringLiteral("+%1").arg(TCDInfo::MSFToFrames(p));
  }
  cmd += QStringLiteral("+%1").arg(info.GetLeadOutSeconds());
  SendCommand(cmd);
  switch (LastStatus) {
  case 200: {
    const QString category = ExtractWord(Reply.value(0), 1);
    if (!IsCategory(category))
      Unexpected();
    return Read(category, id, id, Entry);
  }
  case 202: throw Exception(GetLangText(QStringLiteral("IDS_CDINFO3")));
  case 210:
  case 211: {
    const int k = ChooseMatch(Reply);
    if (k < 0)
      return false;
    const QString line = Reply[k + 1];
    const QString category = ExtractWord(line, 0);
    const QString matchId = ExtractWord(line, 1);
    if (!IsCategory(category) || !IsDiscId(matchId))
      Unexpected();
    return Read(category, matchId.toLower(), id, Entry);
  }
  default: Unexpected();
  }
}

bool TCDDBConnect::Read(const QString& Category, const QString& ReadId, const QString& LocalId,
                        TCDDBEntry& Entry)
{
  SendCommand(QStringLiteral("cddb+read+") + Category + QLatin1Char('+') + ReadId);
  if (LastStatus != 210)
    return false;
  // A reply cut short (no closing ".") or without titles is no entry: it
  // would mix with what the grid shows, and the cache would keep it.
  qsizetype end = Reply.size();
  while (end > 0 && Reply[end - 1].trimmed().isEmpty())
    --end;
  if (end == 0 || Reply[end - 1] != QLatin1String(".") || !HasEntryLine(Reply, QStringLiteral("DTITLE")) ||
      !HasEntryLine(Reply, QStringLiteral("TTITLE0")))
    Unexpected();
  FreeDBCache().Put(LocalId, Reply.first(end));
  Entry.Parse(Reply, LocalId);
  return true;
}
