/*
 * Supplies the program's version and file details from values built into the code, not from a
 * version resource. ReadFileInfo sets both version parts from the Version constants, fills each
 * text field through GetVersionString, then takes the file's modification time. GetFileInfo builds
 * one shared instance on its first call, for the running executable, and SetFileInfo replaces that
 * instance. VersionValue and VersionLabel turn a version into display text.
 */
#include "editor/FileInfo.h"

#include "core/Numerics.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace {

// The program's version as it is built.
constexpr uint16_t VersionMajor = 2;
constexpr uint16_t VersionMinor = 5;
constexpr uint16_t VersionRelease = 0;
constexpr uint16_t VersionBuild = 17;

std::unique_ptr<TFileInfo>& Instance()
{
  static std::unique_ptr<TFileInfo> Info;
  return Info;
}

} // namespace

void TProjVersion::SetParts(uint16_t Major, uint16_t Minor, uint16_t Release, uint16_t Build)
{
  // Only the low byte of each part is kept, so a build number of 300 would be stored as 44 (300 &
  // 0xFF).
  vv = uint8_t(Major & 0xFF);
  rr = uint8_t(Minor & 0xFF);
  mm = uint8_t(Release & 0xFF);
  pp = uint8_t(Build & 0xFF);
}

TFileInfo::TFileInfo(const QString& Name) : FileName(Name) {}

void TFileInfo::Read()
{
  // An empty name stands for the running executable's own path.
  if (FileName.isEmpty())
    FileName = QCoreApplication::applicationFilePath();
  ReadFileInfo(FileName);
}

void TFileInfo::ReadFileInfo(const QString& Name)
{
  Found = true;
  Translation = QStringLiteral("040704E4");
  FileVersion.SetParts(VersionMajor, VersionMinor, VersionRelease, VersionBuild);
  ProductVersion.SetParts(VersionMajor, VersionMinor, VersionRelease, VersionBuild);
  GetVersionString(QStringLiteral("CompanyName"), CompanyName);
  GetVersionString(QStringLiteral("FileDescription"), FileDescription);
  GetVersionString(QStringLiteral("FileVersion"), FileVersionText);
  GetVersionString(QStringLiteral("InternalName"), InternalName);
  GetVersionString(QStringLiteral("LegalCopyright"), LegalCopyright);
  GetVersionString(QStringLiteral("OriginalFilename"), OriginalFilename);
  GetVersionString(QStringLiteral("ProductName"), ProductName);
  GetVersionString(QStringLiteral("ProductVersion"), ProductVersionText);
  const QFileInfo file(Name);
  // FileDate is left unchanged when Name is not a regular file.
  if (file.isFile())
    FileDate = file.lastModified();
}

// Returns true for every key: an unknown key gets a fixed fallback text instead of failing.
bool TFileInfo::GetVersionString(const QString& Key, QString& Value)
{
  const QString program = QFileInfo(FileName).fileName();
  const QString version =
    QStringLiteral("%1.%2.%3.%4").arg(VersionMajor).arg(VersionMinor).arg(VersionRelease).arg(VersionBuild);
  if (Key == QLatin1String("CompanyName"))
    Value = QStringLiteral("QUIRA Etiketten GmbH");
  else if (Key == QLatin1String("FileDescription"))
    Value = QStringLiteral("Etiketten gestalten und drucken");
  else if (Key == QLatin1String("FileVersion") || Key == QLatin1String("ProductVersion"))
    Value = version;
  else if (Key == QLatin1String("InternalName") || Key == QLatin1String("OriginalFilename"))
    Value = program;
  else if (Key == QLatin1String("LegalCopyright"))
    Value = QStringLiteral("Copyright © QUIRA Etiketten GmbH");
  else if (Key == QLatin1String("ProductName"))
    Value = QCoreApplication::applicationName();
  else
    Value = QStringLiteral("Nicht gefunden");
  return true;
}

TFileInfo& GetFileInfo()
{
  auto& i = Instance();
  // The instance is made only once. If SetFileInfo has already installed one, Read is not called
  // on it.
  if (!i) {
    i = std::make_unique<TFileInfo>();
    i->Read();
  }
  return *i;
}

void SetFileInfo(std::unique_ptr<TFileInfo> Info) { Instance() = std::move(Info); }

QString VersionValue(const TProjVersion& V)
{
  // Uses printf-style widths. With vv 2 and rr 5 the result is "Version 2.05".
  return Format(QStringLiteral("Version %d.%.2d"), {int(V.vv), int(V.rr)});
}

QString VersionLabel(const TProjVersion& V)
{
  // For the built constants the result is "2.05.0000 Build 0017".
  return Format(QStringLiteral("%d.%.2d.%.4d Build %.4d"), {int(V.vv), int(V.rr), int(V.mm), int(V.pp)});
}
