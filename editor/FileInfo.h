#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <memory>

// Major, minor, release and build of a version; each keeps the low 8 bits
// of its 16-bit part.
struct TProjVersion
{
  uint8_t vv = 0;
  uint8_t rr = 0;
  uint8_t mm = 0;
  uint8_t pp = 0;

  // From the four 16-bit parts of a fixed version record.
  void SetParts(uint16_t Major, uint16_t Minor, uint16_t Release, uint16_t Build);
};

// The program file's version record. The version and its texts are built
// into the program; the file date is the program file's.
class TFileInfo
{
public:
  // Reads FileName (the program file when empty).
  explicit TFileInfo(const QString& FileName = QString());
  virtual ~TFileInfo() = default;
  TFileInfo(const TFileInfo&) = delete;
  TFileInfo& operator=(const TFileInfo&) = delete;

  QString FileName;
  QDateTime FileDate; // invalid when the file cannot be opened
  TProjVersion FileVersion;
  TProjVersion ProductVersion;
  QString Translation;
  QString CompanyName, FileDescription, FileVersionText, InternalName, LegalCopyright, OriginalFilename,
    ProductName, ProductVersionText;
  bool Found = false;

  // Run once after construction (the constructor cannot call overrides).
  void Read();

protected:
  virtual void ReadFileInfo(const QString& FileName);
  // False and Value untouched without version information; "Nicht
  // gefunden" for a key it does not have.
  virtual bool GetVersionString(const QString& Key, QString& Value);
};

// The process-wide record, made on first use.
TFileInfo& GetFileInfo();
// Replaces it (tests); nullptr: the next use reads the program again.
void SetFileInfo(std::unique_ptr<TFileInfo> Info);

// "Version 2.04" for major 2, minor 4.
QString VersionValue(const TProjVersion& V);
// "2.04.0004 Build 0115".
QString VersionLabel(const TProjVersion& V);
