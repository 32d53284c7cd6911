// libFuzzer target for the files that hold the user's settings: the first
// byte chooses the file, the rest is its content.
//   0 the settings file (settings.json): values are read, one is written,
//     and what was read is still there, read by another store;
//   1 a per-user ini file (UTF-8): read, written and read again unchanged;
//   2 the custom-colour file: read, written and read again unchanged.
// Nothing may crash, hang or run away with memory.
#include "core/ColorList.h"
#include "core/Exception.h"
#include "core/RegIniFile.h"
#include "core/UserIniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

QTemporaryDir* Folder = nullptr;

QString Path(const char* Name) { return Folder->filePath(QLatin1String(Name)); }

void Write(const QString& Name, const QByteArray& Bytes)
{
  QFile F(Name);
  if (!F.open(QIODevice::WriteOnly | QIODevice::Truncate) || F.write(Bytes) != Bytes.size())
    std::abort();
}

// Every value of the section as text, in order.
std::vector<std::pair<QString, QString>> Values(TVXRegIniFile& R, const QString& Section)
{
  std::vector<std::pair<QString, QString>> Out;
  QStringList Names;
  R.ReadSection(Section, Names);
  for (const QString& N : Names) {
    Out.emplace_back(N, R.ReadString(Section, N, QStringLiteral("-")));
    (void)R.ReadInteger(Section, N, 0);
    (void)R.ReadBool(Section, N, false);
    (void)R.ReadFloat(Section, N, 0);
  }
  return Out;
}

void Settings(const QByteArray& Bytes)
{
  const QString Name = Path("settings.json");
  QFile::remove(Name + QStringLiteral(".damaged"));
  Write(Name, Bytes);
  TVXRegIniFile R(Name);
  const auto Root = Values(R, QString());
  const auto Options = Values(R, QStringLiteral("Optionen"));
  (void)Values(R, QStringLiteral("freedb\\Sites"));
  try {
    R.WriteString(QStringLiteral("Optionen"), QStringLiteral("Zoom"), QStringLiteral("1,5"));
  } catch (const Exception&) {
    return;
  }
  // Another store reads the file written: the new value and, beside it,
  // every value that was there (a damaged file starts empty).
  TVXRegIniFile Back(Name);
  if (Back.ReadString(QStringLiteral("Optionen"), QStringLiteral("Zoom"), QString()) != QStringLiteral("1,5"))
    __builtin_trap();
  if (Values(Back, QString()) != Root)
    __builtin_trap();
  for (const auto& [N, V] : Options)
    if (N.compare(QLatin1String("Zoom"), Qt::CaseInsensitive) != 0 &&
        Back.ReadString(QStringLiteral("Optionen"), N, QStringLiteral("-")) != V)
      __builtin_trap();
  Back.EraseSection(QStringLiteral("Optionen"));
  Back.DeleteKey(QString(), QStringLiteral("Sprache"));
}

void UserIni(const QByteArray& Bytes)
{
  const QString Name = Path("user.ini");
  Write(Name, Bytes);
  TUserIniFile Ini(Name);
  QStringList Sections;
  Ini.ReadSections(Sections);
  for (const QString& S : Sections) {
    (void)Ini.ReadString(S, QStringLiteral("Name"), QString());
    (void)Ini.ReadInteger(S, QStringLiteral("Anzahl"), 0);
  }
  const QByteArray Text = Ini.ToText();
  if (!Ini.UpdateFile())
    std::abort();
  TUserIniFile Back(Name);
  if (Back.ToText() != Text)
    __builtin_trap();
}

void Colours(const QByteArray& Bytes)
{
  const QString Name = Path("custcolo.dat");
  Write(Name, Bytes);
  TColorList L(32);
  L.LoadFromFile(Name);
  if (!L.SaveToFile(Name))
    std::abort();
  TColorList Back(32);
  Back.LoadFromFile(Name);
  for (int i = 0; i < L.Count(); ++i)
    if (Back.GetColor(i) != L.GetColor(i))
      __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
  static QCoreApplication App(*argc, *argv);
  static QTemporaryDir Dir;
  Folder = &Dir;
  SetProductRootKey(QStringLiteral("Software\\QUIRA\\QUIRALabel"));
  // The store names each damaged file it starts afresh from.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
  if (Size < 1 || Size > (size_t(1) << 20))
    return 0;
  const QByteArray Bytes(reinterpret_cast<const char*>(Data + 1), qsizetype(Size - 1));
  switch (Data[0] % 3) {
  case 0: Settings(Bytes); break;
  case 1: UserIni(Bytes); break;
  default: Colours(Bytes); break;
  }
  return 0;
}
