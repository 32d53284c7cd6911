#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace platform {
struct SaveTarget;
}

// The settings store. Sections are keys below the edition's root key, the way
// the registry nests them ("freedb\Sites" is two levels down; the empty
// section is the root key itself). Key and value names are compared without
// regard to case, and every value is text: integers in decimal, Booleans "1"
// and "0", floats in the user's locale ("1,5" on a German system).
//
// The whole tree lives in one file under the user's config folder
// ($XDG_CONFIG_HOME/QUIRA/settings.json). Every write goes to a temporary
// file that replaces the old one, so an interrupted write never leaves a
// half-written file; every call first picks up changes another running
// program made to the file.
//
// A write that cannot be saved (a full disk, a read-only folder) changes the
// value in memory for this run and raises nothing: settings are never a
// reason to stop the user's work. The store keeps the first such failure,
// with its reason in the user's language, until the program shows it.

// Root key of the edition's settings; set once at start-up by the program.
QString ProductRootKey();
void SetProductRootKey(const QString& RootKey);

class TVXRegIniFile
{
public:
  // The file under the user's config folder.
  TVXRegIniFile();
  // Another file (tests, tools).
  explicit TVXRegIniFile(const QString& FileName);
  ~TVXRegIniFile();
  TVXRegIniFile(const TVXRegIniFile&) = delete;
  TVXRegIniFile& operator=(const TVXRegIniFile&) = delete;

  QString ReadString(const QString& Section, const QString& Ident, const QString& Default);
  void WriteString(const QString& Section, const QString& Ident, const QString& Value);
  int ReadInteger(const QString& Section, const QString& Ident, int Default);
  void WriteInteger(const QString& Section, const QString& Ident, int Value);
  bool ReadBool(const QString& Section, const QString& Ident, bool Default);
  void WriteBool(const QString& Section, const QString& Ident, bool Value);
  double ReadFloat(const QString& Section, const QString& Ident, double Default);
  void WriteFloat(const QString& Section, const QString& Ident, double Value);
  // Names of the section's values, in the order they were created.
  void ReadSection(const QString& Section, QStringList& Strings);
  void DeleteKey(const QString& Section, const QString& Ident);
  // Removes the section's key with everything below it.
  void EraseSection(const QString& Section);
  QString GetSectionPath(const QString& Section) const;

  QString FileName() const;

  // The message of the first write that could not be saved, once: empty
  // when none failed or it was taken before.
  QString TakeSaveFailure();
  // Called when that first failure happens (in the writing thread), or at
  // once when it waits already.
  void SetSaveFailureNotice(std::function<void()> Notice);
  // A per-user file or folder of the program (Name) that could not be made,
  // with the reason: told with this store's failure, once for each name.
  void NoteUserFileFailure(const QString& Name, const QString& Reason);

  // The default settings file: $XDG_CONFIG_HOME/QUIRA/settings.json.
  static QString DefaultFileName();

private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};

// The process-wide store, created on first use.
TVXRegIniFile& GetRegIniFile();
// Drops the process-wide store, so that the next call opens the file anew
// (tests that switch $XDG_CONFIG_HOME).
void ResetRegIniFile();
// Shows the process-wide store's waiting failure in a message box, once a
// run; nothing when there is none.
void ShowSettingsSaveFailure();

// Float text as the store writes it: the user's locale, up to 15 significant
// digits, no digit grouping.
QString SettingsFloatToStr(double Value);
// The reverse, with a point or a comma as the decimal sign (a setting
// written under another locale); false when Text is no number.
bool SettingsStrToFloat(const QString& Text, double& Value);

// Per-user folders. Paths end with '/'.
//
// The program's files of the user beside the settings (the data folder and
// its files, the style folders, the desktop's document-type files) are made
// as the settings are: every missing folder in the folder held before it,
// and never through a link another user put in a shared sticky folder. Such
// a link is told as a setting that could not be saved is.

// Where File goes (platform::ResolveSaveTarget, its missing folders made);
// a refused link is told.
platform::SaveTarget PlaceUserFile(const QString& File);
// The folder Folder, made where it is missing; a refused link is told.
platform::SaveTarget PlaceUserFolder(const QString& Folder);
// The reason the settings give for a link Where refused; empty for none.
QString RefusedLinkReason(const platform::SaveTarget& Where);

// $XDG_DATA_HOME plus the root key's path without "Software\"
// (".../QUIRA/QUIRALabel/"), made when missing (PlaceUserFolder); the
// program folder when it cannot be made.
QString GetUserDataFolder();
// The user's documents folder, with a trailing slash; the home folder when
// the desktop's documents folder does not exist (a new account, a desktop
// without such folders).
QString GetPersonalFolder();
// The folder the file dialogs used last (documents opened or saved, PDFs
// printed), as the settings keep it; empty when none is kept or the
// settings cannot be read. Keeping one that cannot be stored changes
// nothing else.
QString LastFileFolder();
void KeepLastFileFolder(const QString& Folder);
// GetUserDataFolder() + FileName. A copy that older versions kept beside the
// program is moved there first (copied, and removed from the program folder
// when that folder is writable); a failed move is not reported.
QString GetUserDataFile(const QString& FileName);

// The folder of the program file, ending with '/'. Tests may point it
// elsewhere; an empty text restores the real one.
QString ProgramFolder();
void SetProgramFolder(const QString& Folder);
// The program file's name without folder; tests may set another.
QString ProgramFileName();
void SetProgramFileName(const QString& Name);
