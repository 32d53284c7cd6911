#include "core/DocumentType.h"

#include "core/Localizer.h"
#include "core/MemIniFile.h"
#include "core/Numerics.h"
#include "core/RegIniFile.h"
#include "platform/FileTypeNames.h"
#include "platform/RegularFile.h"
#include "platform/SaveFile.h"
#include "platform/Services.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

void RunDesktopTools(const QString& DataFolder)
{
  // Fixed commands and arguments, no shell.
  const struct
  {
    const char* Tool;
    const char* Folder;
  } tools[] = {{"update-mime-database", "mime"}, {"update-desktop-database", "applications"}};
  for (const auto& t : tools) {
    const QString exe = QStandardPaths::findExecutable(QString::fromLatin1(t.Tool));
    if (!exe.isEmpty())
      QProcess::startDetached(exe, {DataFolder + QString::fromLatin1(t.Folder)});
  }
}

std::function<void(const QString&)>& Notifier()
{
  static std::function<void(const QString&)> n = RunDesktopTools;
  return n;
}

// Writes Contents unless the file holds them already; true when written.
// The file and its folders are made as the settings are (a link another
// user put in a shared folder is told, and nothing goes through it).
// Raises nothing: a failure counts as "not written".
bool WriteIfChanged(const QString& Path, const QByteArray& Contents, bool& Failed)
{
  QByteArray current;
  if (platform::ReadRegularFile(Path, Contents.size(), current) == platform::ReadResult::Done &&
      current == Contents)
    return false;
  platform::SaveTarget where = PlaceUserFile(Path);
  if (where.Error != 0) {
    Failed = true;
    return false;
  }
  platform::SaveFile f(Path);
  if (!f.open(std::move(where), QIODevice::WriteOnly) || f.write(Contents) != Contents.size() ||
      !platform::CommitSaveFile(f)) {
    Failed = true;
    return false;
  }
  return true;
}

// A value of a desktop entry: the escapes of the string type.
QString DesktopValue(QString Text)
{
  Text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  Text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
  Text.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
  Text.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
  return Text;
}

QString Title()
{
  const QString t = platform::ApplicationTitle();
  return t.isEmpty() ? QStringLiteral("QUIRA") : t;
}

// The language tags of the shared MIME database, by language index.
const char* const MimeLanguages[LanguageCount] = {"de", "en", "fr", "it", "es", "pt", "pl", "hu",
                                                  "cs", "nl", "fi", "hr", "sr", "ro", "el", "ru"};

const QString DocumentNameKey = QStringLiteral("IDS_DOKUMENTTYP");

QString DocumentName(const QString& Pattern)
{
  try {
    return Format(DecodeLangText(Pattern), {Title()});
  } catch (const std::exception&) {
    return {};
  }
}

// The document type's name in each language the program has texts for:
// the English one for every other language first, then one per language.
QString MimeComments()
{
  QString english;
  QString tagged;
  for (int i = 0; i < LanguageCount; ++i) {
    const std::unique_ptr<QIODevice> f = platform::OpenRegularFile(Localizer().LanguageFileName(i));
    if (!f)
      continue;
    // Only the one text: parsing every language file whole slowed the start.
    const QString name =
      DocumentName(ReadIniValue(*f, QStringLiteral("Default"), DocumentNameKey, QString()));
    if (name.trimmed().isEmpty())
      continue;
    if (i == 1)
      english = name;
    tagged += QStringLiteral("    <comment xml:lang=\"%1\">%2</comment>\n")
                .arg(QLatin1String(MimeLanguages[i]), name.toHtmlEscaped());
  }
  if (english.isEmpty())
    english = DocumentTypeName();
  return QStringLiteral("    <comment>%1</comment>\n").arg(english.toHtmlEscaped()) + tagged;
}

} // namespace

QString DocumentTypeName()
{
  const QString name = DocumentName(GetLangText(DocumentNameKey));
  return name.isEmpty() ? Title() : name;
}

QString DocumentMimeType(const QString& Ext)
{
  return QStringLiteral("application/x-quira-") + Ext.toLower();
}

QString DesktopExecLine(const QString& Program)
{
  // Quoting rules of the Exec key first, then the string escapes.
  QString quoted;
  for (const QChar c : Program) {
    if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
      quoted += QLatin1Char('\\');
    quoted += c;
  }
  quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
  return DesktopValue(QLatin1Char('"') + quoted + QLatin1Char('"')) + QStringLiteral(" %f");
}

void SetDocumentTypeNotifier(std::function<void(const QString&)> N)
{
  Notifier() = N ? std::move(N) : RunDesktopTools;
}

bool RegisterDocumentType(const QString& Ext)
{
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]{1,16}$"));
  if (!plain.match(Ext).hasMatch())
    return false;
  // The program's own file dialogs follow the language chosen in it, which
  // need not be the desktop's.
  platform::SetFileTypeNamer([Ext](const QString& Suffix) {
    return Suffix.compare(Ext, Qt::CaseInsensitive) == 0 ? DocumentTypeName() : QString();
  });
  const QString program = QCoreApplication::applicationFilePath();
  if (program.isEmpty() || program.contains(QLatin1Char('\n')) || program.contains(QLatin1Char('\r')))
    return false;
  QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (data.isEmpty())
    return false;
  if (!data.endsWith(QLatin1Char('/')))
    data += QLatin1Char('/');

  const QString ext = Ext.toLower();
  const QString mime = DocumentMimeType(ext);
  const QString base = QStringLiteral("quira-") + ext;

  const QString mimeXml =
    QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                   "  <mime-type type=\"%1\">\n"
                   "%2"
                   "    <glob pattern=\"*.%3\"/>\n"
                   "  </mime-type>\n"
                   "</mime-info>\n")
      .arg(mime, MimeComments(), ext);
  const QString desktop = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=%1\n"
                                         "Exec=%2\n"
                                         "MimeType=%3;\n"
                                         "NoDisplay=true\n"
                                         "Terminal=false\n")
                            .arg(DesktopValue(Title()), DesktopExecLine(program), mime);

  bool failed = false;
  const bool typeChanged = WriteIfChanged(
    data + QStringLiteral("mime/packages/") + base + QStringLiteral(".xml"), mimeXml.toUtf8(), failed);
  if (failed)
    return false;
  const bool entryChanged = WriteIfChanged(
    data + QStringLiteral("applications/") + base + QStringLiteral(".desktop"), desktop.toUtf8(), failed);
  if (failed || !(typeChanged || entryChanged))
    return false;
  Notifier()(data);
  return true;
}
