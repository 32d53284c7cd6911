#pragma once

#include "core/NameKey.h"

#include <QHash>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <vector>

// An ini file held in memory: the language texts and their defaults.
//
// Sections keep the order they were first created in and are found without
// regard to case. A section's lines are kept as read: "name=value", where the
// name is the text before the first '=' (found without regard to case, no
// trimming) and the value everything after it. Lines without '=' have no name
// but stay in place.
//
// Reading takes UTF-16 with either byte-order mark, UTF-8 with or without
// its mark, else 8-bit text in the document code page. Texts stay Unicode in
// memory. Sections and names are found by hashing: reading a file and each
// of its values costs time linear in the file's size.
class TMyMemIniFile
{
public:
  QString ReadString(const QString& Section, const QString& Name, const QString& Default) const;
  void WriteString(const QString& Section, const QString& Name, const QString& Value);
  void DeleteKey(const QString& Section, const QString& Name);
  void EraseSection(const QString& Section);
  // Names of all lines of the section, in order (empty for lines without '=').
  void ReadSection(const QString& Section, QStringList& Strings) const;
  void ReadSections(QStringList& Strings) const;
  void ReadSectionValues(const QString& Section, QStringList& Strings) const;
  bool SectionExists(const QString& Section) const;
  void UpdateFile() {}
  void Clear();

  // Clears the store and reads ini text (see above).
  void LoadFromStream(QIODevice& Stream);
  // Clears the store and keeps one section of an ini text, as LoadFromStream
  // would find it, without the rest and without its lines that have no
  // name: what a settings file of many lines costs is its own section's.
  void LoadSectionFromStream(QIODevice& Stream, const QString& Section);
  // Clears the store when the file does not exist.
  void LoadFromFile(const QString& FileName);
  // Writes the store as ini text with CR LF line ends: 8-bit in the document
  // code page, or UTF-16LE with its byte-order mark when some text does not
  // fit that code page (a translator's Greek must not turn into '?').
  void SaveToStream(QIODevice& Stream) const;
  void SaveToFile(const QString& FileName) const;
  // Adds the sections and lines of an ini text to the store, without
  // clearing it first.
  void MergeFromStream(QIODevice& Stream);

  // Ini text as stored: "[section]", its lines, an empty line.
  QStringList Lines() const;

private:
  struct TSection
  {
    QString Name;
    QStringList Lines;
    // The first line of each name (case-folded): a file of many lines is
    // read in time linear in its size, not a scan per key.
    QHash<TNameKey, qsizetype> FirstLine;
    void AddLine(const QString& Line);
    void IndexLines();
  };
  std::vector<TSection> FSections;
  // The sections by their case-folded names.
  QHash<TNameKey, size_t> FSectionIndex;

  const TSection* Find(const QString& Section) const;
  TSection* Find(const QString& Section);
  TSection& FindOrAdd(const QString& Section);
  // Only: the one section kept (see LoadSectionFromStream).
  void Parse(QStringView Text, const QString* Only = nullptr);
};

// The name of an ini line: the text before its first '=', or empty.
QString IniLineName(const QString& Line);
// Ini text of a stream: UTF-16 or UTF-8 by byte-order mark, else 8-bit in the
// document code page; split at CR LF, CR or LF. Raises Exception for a stream larger
// than any ini text we read.
QStringList ReadIniTextLines(QIODevice& Stream);
// One value of an ini text, as LoadFromStream and ReadString would find it,
// without keeping the rest; Default when the section or name is missing.
// Raises Exception as ReadIniTextLines does.
QString ReadIniValue(QIODevice& Stream, const QString& Section, const QString& Name, const QString& Default);
