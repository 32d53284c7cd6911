#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QTranslator;

// Qt's own texts (file dialogs, the font chooser, message box buttons, the
// menus of text fields and scroll bars) in the program's language. The
// system's Qt ships them for most languages; for Serbian, Romanian and Greek
// the program carries its own (":/qtlang/").
class TQtTranslations
{
public:
  TQtTranslations();
  ~TQtTranslations();
  TQtTranslations(const TQtTranslations&) = delete;
  TQtTranslations& operator=(const TQtTranslations&) = delete;

  // The translation files of language Index (the localiser's numbering),
  // the one to ask last first; empty for English.
  static QStringList FilesOf(int Index);
  // Where the system's Qt keeps its translations.
  static QString SystemFolder();

  // Installs the translations of language Index in place of the previous
  // ones. A file that is missing or unreadable is left out (its texts stay
  // English). Returns the files installed.
  QStringList Install(int Index);
  void Remove();
  // Source in the installed translations alone, the last installed asked
  // first; empty when none has it.
  QString Translate(const char* Context, const char* Source) const;

private:
  std::vector<std::unique_ptr<QTranslator>> FTranslators;
};
