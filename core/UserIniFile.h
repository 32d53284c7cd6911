#pragma once

#include "core/NameKey.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// A small ini file for settings whose section names the user types: UTF-8,
// sections found without regard to case, keys kept in the order they were
// written. Names are stored as given; callers escape free text with
// EscapeIniName first. Lines that are no section and no "name=value" are
// skipped when reading, as are keys before the first section.
class TUserIniFile
{
public:
  explicit TUserIniFile(const QString& FileName = QString());

  // Reads the file again; a missing or unreadable file gives an empty store.
  void Reload();
  // Writes the whole store through a temporary file that replaces the old
  // one; on failure the old file stays and false comes back.
  bool UpdateFile();
  QString FileName() const { return FFileName; }

  bool SectionExists(const QString& Section) const;
  bool ValueExists(const QString& Section, const QString& Key) const;
  void ReadSections(QStringList& Names) const;
  QString ReadString(const QString& Section, const QString& Key, const QString& Default) const;
  // Default when the key is missing or no decimal number.
  int ReadInteger(const QString& Section, const QString& Key, int Default) const;
  void WriteString(const QString& Section, const QString& Key, const QString& Value);
  void WriteInteger(const QString& Section, const QString& Key, int Value);
  void EraseSection(const QString& Section);

  // The store as file text.
  QByteArray ToText() const;
  void FromText(const QByteArray& Text);

private:
  struct TSection
  {
    QString Name;
    std::vector<std::pair<QString, QString>> Keys;
    // Each key's place by its case-folded name: reading and writing cost
    // no scan of the section.
    QHash<TNameKey, size_t> KeyIndex;
    const QString* Value(const QString& Key) const;
    // Replaces the key's value, or adds the key at the end.
    void Put(const QString& Key, const QString& Value);
  };
  const TSection* Find(const QString& Section) const;
  TSection& Ensure(const QString& Section);

  QString FFileName;
  std::vector<TSection> FSections;
  // The sections by their case-folded names.
  QHash<TNameKey, size_t> FSectionIndex;
};

// Free text as a section or key name: '%', '[', ']', '=', ';' and control
// characters become "%XX" (two upper-case hex digits).
QString EscapeIniName(const QString& Name);
// The reverse; malformed escapes stay as they are.
QString UnescapeIniName(const QString& Name);
