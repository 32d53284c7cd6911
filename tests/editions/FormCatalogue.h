#pragma once

// Every window of the three programs, made as the program makes it, for the
// tests that look at all of them at once (texts after language switches,
// texts that fit their controls).

#include "editor/EditorEnv.h"

#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

// Which programs show a window.
enum : unsigned {
  InLabel = 1u << int(TEdition::Label),
  InCard = 1u << int(TEdition::BusinessCard),
  InCD = 1u << int(TEdition::CDLabel),
  InEvery = InLabel | InCard | InCD,
};

struct TFormEntry
{
  const char* Name;
  unsigned Editions;
  // A new window owned by the main window, set up as the program opens it,
  // not yet shown.
  std::function<QWidget*(TMaster& Master)> Make;
  // Its texts depend on the program (the card edition's words, the
  // program's name).
  bool EditionTexts = false;
};

// Every dialog and form (the main and document windows aside).
const std::vector<TFormEntry>& FormCatalogue();
// The forms to look at in edition E: those only it shows, and those of
// several programs in the first of them, or in each where their texts
// differ.
std::vector<const TFormEntry*> FormsToCheck(TEdition E);

// A world for them: the shipped language texts of every language, the
// program folder with the programs' data (wizard layouts, catalogues), fake
// services, and the business-card edition's wording while its main window
// lives.
class TFormWorld
{
public:
  TFormWorld();
  ~TFormWorld();
  TFormWorld(const TFormWorld&) = delete;
  TFormWorld& operator=(const TFormWorld&) = delete;

  // A main window of the edition with one document window.
  std::unique_ptr<TMaster> MakeMaster(TEdition E);

  TEditorEnv Env;
};

// The languages the programs offer (all but Italian and Czech), German last,
// with their item of the Language menu.
struct TOfferedLanguage
{
  int Index;
  const char* MenuItem;
};
const std::vector<TOfferedLanguage>& OfferedLanguages();

// "Form/lblName.Caption" -> text, for every named component of every
// window, every column heading, and the tip and status text of every
// control and command as Qt holds them.
using TWindowTexts = std::map<QString, QString>;
// The texts of the windows; a window inside one of them that is a window of
// its own is left to its own turn.
TWindowTexts TextsOf(const std::vector<QWidget*>& Windows);
// Each text of Expected that Now lacks or shows otherwise, and each text
// only Now has, one line each.
QStringList TextDifferences(const TWindowTexts& Expected, const TWindowTexts& Now);
