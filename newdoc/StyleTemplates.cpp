#include "newdoc/StyleTemplates.h"

#include "core/Exception.h"
#include "core/FileUtils.h"
#include "core/MemIniFile.h"
#include "core/RegIniFile.h"
#include "platform/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// "StyleDir"/"StyleDir" as it is now, ending with '/'.
QString ReadStyleDir()
{
  const QString def = GetUserDataFolder() + QStringLiteral("Styles");
  QString dir = GetRegIniFile().ReadString(QStringLiteral("StyleDir"), QStringLiteral("StyleDir"), def);
  // An empty value would put the templates into the root folder.
  if (dir.trimmed().isEmpty())
    dir = def;
  if (!dir.endsWith(QLatin1Char('/')))
    dir += QLatin1Char('/');
  return dir;
}

// The catalogue stays where the styles folder was when it was first needed.
QString& StyleCatalogue()
{
  static QString name;
  if (name.isEmpty())
    name = ReadStyleDir() + QStringLiteral("styles.ini");
  return name;
}

std::function<void()>& StyleWriteHook()
{
  static std::function<void()> h;
  return h;
}

const QString StyleSectionGeneral = QStringLiteral("Allgemein");
const QString StyleSectionStyles = QStringLiteral("Styles");

TMyMemIniFile LoadStyleCatalogue()
{
  TMyMemIniFile ini;
  ini.LoadFromFile(GetStyleCatalogueName());
  return ini;
}

// Through a temporary file that replaces the catalogue only when complete.
void SaveStyleCatalogue(const TMyMemIniFile& Ini)
{
  const QString name = GetStyleCatalogueName();
  // Its folder is made as the settings' are: not through a link another
  // user put in a shared folder (the message names it).
  platform::SaveFile f(name);
  if (!f.open(platform::ResolveSaveTarget(name, true), QIODevice::WriteOnly))
    throw Exception(CannotSaveMessage(name));
  Ini.SaveToStream(f);
  if (StyleWriteHook())
    StyleWriteHook()();
  if (!platform::CommitSaveFile(f))
    throw Exception(CannotSaveMessage(name));
}

int StyleCounter(const TMyMemIniFile& Ini)
{
  bool ok = false;
  const int n =
    Ini.ReadString(StyleSectionGeneral, QStringLiteral("Max"), QStringLiteral("0")).trimmed().toInt(&ok);
  return ok && n > 0 ? n : 0;
}

// The next free number after the counter.
int NextStyleNumber(const TMyMemIniFile& Ini)
{
  int n = StyleCounter(Ini) + 1;
  while (n < INT_MAX && QFileInfo::exists(GetStyleDir() + QStringLiteral("STIL%1.sty").arg(n)))
    ++n;
  return n;
}

// One line of the catalogue: no line breaks.
QString StyleOneLine(QString S)
{
  S.replace(QLatin1Char('\r'), QLatin1Char(' '));
  S.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return S;
}

} // namespace

QString GetStyleDir() { return ReadStyleDir(); }

QString GetStyleCatalogueName() { return StyleCatalogue(); }

void ResetStyleDir() { StyleCatalogue().clear(); }

QString NewStyleFileName()
{
  return GetStyleDir() + QStringLiteral("STIL%1.sty").arg(NextStyleNumber(LoadStyleCatalogue()));
}

void WriteStyleEntry(const QString& FileName, const QString& Description)
{
  TMyMemIniFile ini = LoadStyleCatalogue();
  ini.WriteString(StyleSectionStyles, FileName, StyleOneLine(Description));
  SaveStyleCatalogue(ini);
}

QString SaveStyleTemplate(const QString& Description,
                          const std::function<void(const QString&)>& WriteDocument)
{
  TMyMemIniFile ini = LoadStyleCatalogue();
  const int n = NextStyleNumber(ini);
  const QString path = GetStyleDir() + QStringLiteral("STIL%1.sty").arg(n);
  if (platform::MakeSaveFolder(GetStyleDir()).Error != 0)
    throw Exception(CannotSaveMessage(path));
  WriteDocument(path); // raises when the document cannot be written: nothing recorded
  ini.WriteString(StyleSectionGeneral, QStringLiteral("Max"), QString::number(n));
  ini.WriteString(StyleSectionStyles, QFileInfo(path).fileName(), StyleOneLine(Description));
  try {
    SaveStyleCatalogue(ini);
  } catch (...) {
    // A template without its entry would only take up a number.
    QFile::remove(path);
    throw;
  }
  return path;
}

QList<TStyleEntry> ReadStyleEntries()
{
  QList<TStyleEntry> out;
  TMyMemIniFile ini;
  try {
    ini = LoadStyleCatalogue();
  } catch (const Exception&) {
    return out; // an unreadable catalogue lists nothing
  }
  QStringList names;
  ini.ReadSection(StyleSectionStyles, names);
  for (const QString& n : names)
    if (!n.isEmpty())
      out.append({n, ini.ReadString(StyleSectionStyles, n, QString())});
  return out;
}

void DeleteStyleEntry(const QString& FileName)
{
  const bool plain = !FileName.isEmpty() && !FileName.contains(QLatin1Char('/')) &&
                     !FileName.contains(QLatin1Char('\\')) && !FileName.contains(QStringLiteral("..")) &&
                     !QDir::isAbsolutePath(FileName);
  if (plain) {
    const QFileInfo file(GetStyleDir() + FileName);
    const QString dir = QFileInfo(GetStyleDir()).canonicalFilePath();
    // Only a file that really lies in the styles folder (no link out of it).
    if (file.isFile() && !file.isSymLink() && !dir.isEmpty() && file.canonicalPath() == dir)
      QFile::remove(file.filePath());
  }
  TMyMemIniFile ini = LoadStyleCatalogue();
  ini.DeleteKey(StyleSectionStyles, FileName);
  SaveStyleCatalogue(ini);
}

void SetStyleCatalogueWriteHook(std::function<void()> Hook) { StyleWriteHook() = std::move(Hook); }
