/*
 * Keeps a design's variable fields as three parallel lists of id, name and value, plus the set of
 * ids whose name the program made. Only the names are stored, in section "Felder" of the settings
 * store, together with a comma list of the positions holding the program's names; values are never
 * saved. Loading falls back to the twelve default names when no count is stored. The field dialog
 * is installed from outside and held in a function-local static.
 */
#include "document/FeldListe.h"

#include "core/RegIniFile.h"

#include <algorithm>

namespace {

const QString Section = QStringLiteral("Felder");
const QString CountKey = QStringLiteral("Anzahl");
// The positions of the names the program made, "0,1,2". Older stores lack
// it: there a default name counts as the program's, as it then always did.
const QString ProgramNamesKey = QStringLiteral("VomProgramm");
// Read back for a numbered value that is missing.
const QString MissingName = QStringLiteral("sy96");
// A damaged count must not make us read values for ever.
constexpr int MaxStoredNames = 1000;

TFeldListeEditor& Editor()
{
  // The static is built on first use, so installing an editor works whenever it happens.
  static TFeldListeEditor editor;
  return editor;
}

} // namespace

void SetFeldListeEditor(TFeldListeEditor E) { Editor() = std::move(E); }

QStringList DefaultFieldNames()
{
  return {
    QStringLiteral("Titel1"),           QStringLiteral("Spieldauer1"),    QStringLiteral("Kategorie1"),
    QStringLiteral("Hauptdarsteller1"), QStringLiteral("Beschreibung1"),  QStringLiteral("Titel2"),
    QStringLiteral("Spieldauer2"),      QStringLiteral("Kategorie2"),     QStringLiteral("Hauptdarsteller2"),
    QStringLiteral("Beschreibung2"),    QStringLiteral("Kassettenlänge"), QStringLiteral("Kassettennummer")};
}

TFeldListe::TFeldListe() { LoadFromRegistry(); }

void TFeldListe::Clear()
{
  Ids.clear();
  Names.clear();
  Values.clear();
  FIdsNamedByProgram.clear();
  NextId = FirstId;
}

void TFeldListe::Add(const QString& Name, const QString& Value, QString& Id)
{
  // The first field after Clear gets the id "100001", the next "100002"; ids are never reused.
  Id = QString::number(NextId);
  Ids.append(Id);
  ++NextId;
  Names.append(Name);
  Values.append(Value);
}

void TFeldListe::AddProgrammName(const QString& Name)
{
  QString id;
  Add(Name, QString(), id);
  FIdsNamedByProgram.insert(id);
}

void TFeldListe::Rename(int Index, const QString& Name)
{
  // Renaming to the same name keeps the field marked as the program's; any other name makes it the
  // user's.
  if (Index < 0 || Index >= Count() || Names[Index] == Name)
    return;
  Names[Index] = Name;
  FIdsNamedByProgram.remove(Ids[Index]);
}

QString TFeldListe::GetValue(const QString& Id) const
{
  const int i = Ids.indexOf(Id);
  return i < 0 ? NotFoundText : Values[i];
}

bool TFeldListe::SetValue(const QString& Id, const QString& Value)
{
  const int i = Ids.indexOf(Id);
  if (i < 0)
    return false;
  Values[i] = Value;
  return true;
}

QString TFeldListe::GetName(const QString& Id) const
{
  const int i = Ids.indexOf(Id);
  return i < 0 ? NotFoundText : Names[i];
}

void TFeldListe::Assign(const TFeldListe& Source)
{
  Ids = Source.Ids;
  Names = Source.Names;
  Values = Source.Values;
  FIdsNamedByProgram = Source.FIdsNamedByProgram;
  NextId = Source.NextId;
}

void TFeldListe::Exchange(int A, int B)
{
  // The program's marks are keyed by id, so they follow their fields without being swapped.
  Ids.swapItemsAt(A, B);
  Names.swapItemsAt(A, B);
  Values.swapItemsAt(A, B);
}

void TFeldListe::Delete(int Index)
{
  // The mark is removed while the id can still be read.
  FIdsNamedByProgram.remove(Ids[Index]);
  Ids.removeAt(Index);
  Names.removeAt(Index);
  Values.removeAt(Index);
}

void TFeldListe::LoadDefaults()
{
  Clear();
  for (const QString& name : DefaultFieldNames())
    AddProgrammName(name);
}

void TFeldListe::LoadFromRegistry()
{
  TVXRegIniFile& ini = GetRegIniFile();
  const int n = ini.ReadInteger(Section, CountKey, -1);
  // A missing count (-1) or a count of zero gives the defaults.
  if (n <= 0) {
    LoadDefaults();
    return;
  }
  Clear();
  // The sentinel tells an older store that lacks the key apart from a saved empty list, which
  // marks no name as the program's.
  const QString marked = ini.ReadString(Section, ProgramNamesKey, MissingName);
  QSet<int> programm;
  for (const QString& i : marked.split(QLatin1Char(','), Qt::SkipEmptyParts))
    programm.insert(i.trimmed().toInt());
  const QStringList defaults = DefaultFieldNames();
  QString id;
  for (int i = 0; i < std::min(n, MaxStoredNames); ++i) {
    const QString name = ini.ReadString(Section, QString::number(i), MissingName);
    // A missing entry is skipped, but the positions in the marks still count stored positions.
    if (name == MissingName)
      continue;
    // With "VomProgramm" = "0,2", only stored entries 0 and 2 are the program's. Without the key,
    // any default name, such as "Titel1", is the program's.
    if (marked == MissingName ? defaults.contains(name) : programm.contains(i))
      AddProgrammName(name);
    else
      Add(name, QString(), id);
  }
}

void TFeldListe::SaveToRegistry() const
{
  TVXRegIniFile& ini = GetRegIniFile();
  // Erasing the section first drops numbered entries beyond the new count.
  ini.EraseSection(Section);
  ini.WriteInteger(Section, CountKey, Count());
  QStringList programm;
  for (int i = 0; i < Count(); ++i) {
    ini.WriteString(Section, QString::number(i), Names[i]);
    if (NameMadeByProgram(Ids[i]))
      programm << QString::number(i);
  }
  ini.WriteString(Section, ProgramNamesKey, programm.join(QLatin1Char(',')));
}

bool TFeldListe::Edit()
{
  // Without an installed editor nothing changes, yet true is still returned.
  if (Editor())
    Editor()(*this);
  return true;
}
