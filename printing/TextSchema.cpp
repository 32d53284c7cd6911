#include "core/CodePage.h"
#include "core/Exception.h"
#include "core/Localizer.h"
#include "core/MemIniFile.h"
#include "platform/RegularFile.h"
#include "printing/DataSources.h"

#include <QDir>
#include <QFileInfo>

namespace datasource {

int CharacterSetCodePage(const QString& Value)
{
  const QString V = Value.trimmed();
  if (V.compare(QStringLiteral("ANSI"), Qt::CaseInsensitive) == 0)
    return 0;
  if (V.compare(QStringLiteral("OEM"), Qt::CaseInsensitive) == 0)
    return 850;
  if (V.compare(QStringLiteral("UTF-8"), Qt::CaseInsensitive) == 0 ||
      V.compare(QStringLiteral("UTF8"), Qt::CaseInsensitive) == 0)
    return 65001;
  bool ok = false;
  const int cp = V.toInt(&ok);
  if (!ok)
    return -1;
  if (cp == 65001)
    return 65001;
  try {
    AnsiToUnicode(QByteArray(), cp);
    return cp;
  } catch (const Exception&) {
    return -1;
  }
}

QString SchemaIniFailure(const QString& Path, const QString& Reason)
{
  return FormatLangText(QStringLiteral("IDS_DQ_SCHEMAINI"), {QDir::toNativeSeparators(Path)}) +
         QStringLiteral("\r\n\r\n") + Reason;
}

QString NamedCharacterSet(const QString& File)
{
  const QFileInfo fi(File);
  const std::unique_ptr<QIODevice> f =
    platform::OpenRegularFile(fi.absoluteDir().filePath(QStringLiteral("schema.ini")));
  if (!f)
    return QString();
  QString named;
  try {
    named = ReadIniValue(*f, fi.fileName(), QStringLiteral("CharacterSet"), QString()).trimmed();
  } catch (const Exception& E) {
    throw Exception(SchemaIniFailure(fi.absoluteDir().filePath(QStringLiteral("schema.ini")), E.Message()));
  }
  return CharacterSetCodePage(named) >= 0 ? named : QString();
}

QString DetectCharacterSet(const QByteArray& Data)
{
  if (Data.startsWith("\xEF\xBB\xBF"))
    return QStringLiteral("65001");
  bool high = false;
  const qsizetype n = Data.size();
  for (qsizetype i = 0; i < n;) {
    const uchar c = uchar(Data[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    high = true;
    // Lead byte, its length and the smallest code point it may carry.
    int len = 0;
    char32_t cp = 0, min = 0;
    if ((c & 0xE0) == 0xC0)
      len = 2, cp = c & 0x1F, min = 0x80;
    else if ((c & 0xF0) == 0xE0)
      len = 3, cp = c & 0x0F, min = 0x800;
    else if ((c & 0xF8) == 0xF0)
      len = 4, cp = c & 0x07, min = 0x10000;
    else
      return QStringLiteral("ANSI");
    if (i + len > n)
      return QStringLiteral("ANSI");
    for (int k = 1; k < len; ++k) {
      const uchar t = uchar(Data[i + k]);
      if ((t & 0xC0) != 0x80)
        return QStringLiteral("ANSI");
      cp = (cp << 6) | (t & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
      return QStringLiteral("ANSI");
    i += len;
  }
  return high ? QStringLiteral("65001") : QStringLiteral("ANSI");
}

void WriteSchemaSection(const QString& File, const TSchemaChoice& C)
{
  const QFileInfo fi(File);
  const QString path = fi.absoluteDir().filePath(QStringLiteral("schema.ini"));
  const QString section = fi.fileName();
  TMyMemIniFile ini;
  try {
    ini.LoadFromFile(path);
  } catch (const Exception& E) {
    throw Exception(SchemaIniFailure(path, E.Message()));
  }
  const QStringList own = {QStringLiteral("ColNameHeader"), QStringLiteral("CharacterSet"),
                           QStringLiteral("DecimalSymbol"), QStringLiteral("Format"),
                           QStringLiteral("Textdelimiter")};
  QStringList others;
  ini.ReadSectionValues(section, others);
  ini.EraseSection(section);
  ini.WriteString(section, own[0], C.ColNameHeader);
  ini.WriteString(section, own[1], C.CharacterSet);
  ini.WriteString(section, own[2], C.DecimalSymbol);
  ini.WriteString(section, own[3], C.Format);
  ini.WriteString(section, own[4], C.TextDelimiter);
  for (const QString& line : others) {
    const QString name = IniLineName(line);
    if (name.isEmpty() || own.contains(name, Qt::CaseInsensitive))
      continue;
    ini.WriteString(section, name, line.mid(name.size() + 1));
  }
  ini.SaveToFile(path);
}

} // namespace datasource
