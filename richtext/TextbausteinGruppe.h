#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

class QIODevice;

// Text snippets: ready-made texts grouped by theme, read from an XML file
// beside the program each time the chooser opens:
//
//   <group title="...">            groups nest in groups
//     <baustein>text</baustein>    a snippet (text or CDATA)
//   </group>
//
// Snippets outside every group belong to the root.

class TTextbaustein
{
public:
  QString Text;
};

class TTextbausteinGruppe;
using TTextbausteinGruppeList = std::vector<std::unique_ptr<TTextbausteinGruppe>>;
using TTextbausteinList = std::vector<std::unique_ptr<TTextbaustein>>;

class TTextbausteinGruppe
{
public:
  explicit TTextbausteinGruppe(TTextbausteinGruppe* AParent = nullptr) : Parent(AParent) {}
  TTextbausteinGruppe(const TTextbausteinGruppe&) = delete;
  TTextbausteinGruppe& operator=(const TTextbausteinGruppe&) = delete;

  // Empties the title, the groups and the snippets.
  void Clear();
  // Elements nest at most this deep, the file's outermost one counted; a
  // deeper one is damage. Groups thus nest less deep below the root.
  static constexpr int MaxDepth = 100;
  // Snippet files are a few kilobytes; a file larger than this is no
  // snippet file and is not read.
  static constexpr qint64 MaxFileSize = 16 * 1024 * 1024;

  // How reading the file ended.
  struct TReadResult
  {
    enum TStop {
      Whole,    // read to its end (also: missing, unreadable or empty)
      Broken,   // the XML breaks: an end tag too many, a file cut short
      TooDeep,  // an element nested deeper than MaxDepth
      TooLarge, // larger than MaxFileSize: nothing read
    };
    TStop Stop = Whole;
    int Line = 0;    // Broken, TooDeep: the line where reading stopped
    qint64 Size = 0; // TooLarge: the file's size in bytes
  };

  // Reads the snippet file into this group as the root. A missing or
  // unreadable file adds nothing. Where the XML breaks or nests too deep,
  // reading stops with what was read before that place. Text outside a
  // snippet raises "Kein aktueller Baustein: " followed by the text.
  TReadResult LoadFromFile(const QString& FileName);
  TReadResult LoadFromStream(QIODevice& Stream);

  // While reading (root only): where new elements go, and the snippet
  // whose text is read.
  TTextbausteinGruppe* CurrentGroup = nullptr;
  TTextbaustein* CurrentSnippet = nullptr;
  TTextbausteinGruppe* Parent;
  TTextbausteinGruppeList Groups;
  TTextbausteinList Snippets;
  QString Title;

private:
  void StartTag(const QString& Name, const QString& GroupTitle);
  void EndTag(const QString& Name);
  void TextRead(const QString& Text);
};

// The snippet file's name in the program's folder.
QString TextbausteinFileName();
