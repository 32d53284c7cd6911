#pragma once

#include <QString>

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
  // Groups nest at most this deep below the root; a deeper one is damage.
  static constexpr int MaxDepth = 100;

  // Reads the snippet file into this group as the root. A missing or
  // unreadable file adds nothing; where the XML breaks (an end tag too many,
  // a file cut short, groups nested deeper than MaxDepth), reading stops
  // with what was read, and the line of that place comes back (0 when the
  // file was read whole). Text outside a snippet raises "Kein aktueller
  // Baustein: " followed by the text.
  int LoadFromFile(const QString& FileName);
  int LoadFromStream(QIODevice& Stream);

  // While reading (root only): where new elements go, and the snippet
  // whose text is read.
  TTextbausteinGruppe* CurrentGroup = nullptr;
  TTextbaustein* CurrentSnippet = nullptr;
  TTextbausteinGruppe* Parent;
  TTextbausteinGruppeList Groups;
  TTextbausteinList Snippets;
  QString Title;

private:
  // False for a group that would nest deeper than MaxDepth.
  bool StartTag(const QString& Name, const QString& GroupTitle);
  void EndTag(const QString& Name);
  void TextRead(const QString& Text);

  int FDepth = 0; // of CurrentGroup below the root, while reading
};

// The snippet file's name in the program's folder.
QString TextbausteinFileName();
