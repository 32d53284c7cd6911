/*
 * Stores the user's eleven card values in an ini file in the per-user data folder, and finds the
 * chooser's layout and background folders through the "VKWizzard" settings. The field table ties
 * each dialog edit to its key in the file. Reading and writing both walk the table in order, so a
 * value's position in the list is its field. Reading falls back to the layouts' placeholder file
 * while the user has saved nothing. Writing goes through a save file that is committed only after
 * the whole text was written.
 */
#include "editions/card_extras/MeineDaten.h"

#include "core/Exception.h"
#include "core/Localizer.h"
#include "core/MemIniFile.h"
#include "core/RegIniFile.h"
#include "platform/SaveFile.h"

#include <QFile>

// The order matters: ReadMeineDaten's list, WriteMeineDaten's Values and the dialog's edits all
// use this index.
const TMeineDatenField MeineDatenFields[MeineDatenFieldCount] = {
  {"edFirma", "Firma"},   {"edName", "Name"},   {"edZusatz", "Zusatz"}, {"edStrasse", "Strasse"},
  {"edPLZOrt", "PlzOrt"}, {"edLand", "Land"},   {"edTelefon", "Tel"},   {"edFax", "Fax"},
  {"edMobil", "Handy"},   {"edEMail", "EMail"}, {"edHomepage", "WWW"},
};

namespace {

const QString MeineDatenSection = QStringLiteral("MeineDaten");

QString CardWizzardFolder(const QString& Value, const QString& Default, bool WriteBack)
{
  TVXRegIniFile& reg = GetRegIniFile();
  const QString section = QStringLiteral("VKWizzard");
  const QString folder = reg.ReadString(section, Value, ProgramFolder() + Default);
  if (WriteBack)
    reg.WriteString(section, Value, folder);
  // The trailing '/' lets callers append a file or subfolder name directly, as
  // CardPlaceholderFileName does with "Namen.ini".
  return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

QString MeineDatenFileName() { return GetUserDataFile(QStringLiteral("MeineDaten.ini")); }

QString CardLayoutFolder(bool WriteBack)
{
  return CardWizzardFolder(QStringLiteral("Layouts"), QStringLiteral("Layouts"), WriteBack);
}

QString CardBackgroundFolder(bool WriteBack)
{
  return CardWizzardFolder(QStringLiteral("Backgrnd"), QStringLiteral("Backgrnd"), WriteBack);
}

QString CardPlaceholderFileName() { return CardLayoutFolder(false) + QStringLiteral("Namen.ini"); }

QStringList ReadMeineDaten()
{
  TMyMemIniFile ini;
  QString section = MeineDatenSection;
  const QString own = MeineDatenFileName();
  if (QFile::exists(own)) {
    ini.LoadFromFile(own);
  } else {
    ini.LoadFromFile(CardPlaceholderFileName());
    section = Localizer().GetLanguageCode();
    // A value that no real entry holds tells a missing "Firma" key apart from an empty one.
    const QString sentinel = QStringLiteral("a.a.a.a.a");
    if (ini.ReadString(section, QStringLiteral("Firma"), sentinel) == sentinel)
      section = QStringLiteral("eng");
  }
  QStringList values;
  for (const TMeineDatenField& f : MeineDatenFields)
    values.append(ini.ReadString(section, QLatin1String(f.Key), QString()));
  return values;
}

void WriteMeineDaten(const QStringList& Values)
{
  const QString file = MeineDatenFileName();
  TMyMemIniFile ini;
  // The existing file is loaded first so that its other sections survive the rewrite.
  if (QFile::exists(file))
    ini.LoadFromFile(file);
  for (int i = 0; i < MeineDatenFieldCount; ++i)
    ini.WriteString(MeineDatenSection, QLatin1String(MeineDatenFields[i].Key), Values.value(i));
  platform::SaveFile out(file);
  bool ok = out.open(QIODevice::WriteOnly);
  if (ok) {
    try {
      ini.SaveToStream(out);
    } catch (const Exception&) {
      ok = false;
    }
  }
  // The file is committed only after a full write; otherwise the pending output is cancelled.
  if (ok)
    ok = platform::CommitSaveFile(out);
  else
    out.cancelWriting();
  // The message carries the file name, and the device's error text on a second line.
  if (!ok)
    throw Exception(FormatLangText(QStringLiteral("IDS_CANNOTSAVEFILE"), {file}) + QLatin1Char('\n') +
                    out.errorString());
}
