#pragma once

#include "core/MemIniFile.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

// The program's texts in its 16 languages.
//
// Code asks for a text by key (GetLangText("IDS_ERROR")); the answer comes
// from the current language's texts, else from the German defaults that the
// program registers at start, else "kein Defaultwert definiert". Windows are
// translated property by property (LocalizeForm) when they are built and
// again on every language switch.
//
// Started with "/RESWRITE" the program collects every window text and the
// defaults instead and writes them out at the end: the template from which
// language texts are made.

class TQtTranslations;

// One row of the language table; language n's texts are the resource 100 + n.
struct TLangData
{
  const char* Code;  // "deu", "eng", ...
  int PrimaryLangId; // the Windows primary language identifier
};
constexpr int LanguageCount = 16;
extern const TLangData LangData[LanguageCount];

// The primary language identifier of a locale's language (0 when the table
// has none for it).
int PrimaryLangIdOf(const QLocale& Locale);

// How the localiser reaches the texts of a window and its components. The
// widget layer installs the real one (core/ui/LocalizerForm.h); this base
// knows plain objects only: their dynamic properties "Caption", "Hint",
// "Text", "Title" (text) and "Items", "Tabs", "Lines" (text lists).
class TFormTextAccess
{
public:
  virtual ~TFormTextAccess() = default;

  // The open windows of the application.
  virtual QList<QObject*> ApplicationForms();
  // Whether Obj is a window of its own (translated under its own section).
  virtual bool IsForm(QObject* Obj);
  // The section of a window: its class name.
  virtual QString FormSection(QObject* Form);
  // The component name; empty for components that are not translated.
  virtual QString ComponentName(QObject* Obj);
  // The components directly below Obj, in creation order.
  virtual QList<QObject*> OwnedComponents(QObject* Obj);

  // Text properties of Obj among Caption, Hint, Text, Title.
  virtual QStringList StringProperties(QObject* Obj);
  virtual QString ReadString(QObject* Obj, const QString& Property);
  virtual void WriteString(QObject* Obj, const QString& Property, const QString& Value);
  // The property as it is, and putting that back exactly: a text that the
  // window was built with comes back as it was, where ReadString joins
  // parts (a hint's tip and status text).
  virtual QVariant SaveString(QObject* Obj, const QString& Property) { return ReadString(Obj, Property); }
  virtual void RestoreString(QObject* Obj, const QString& Property, const QVariant& Saved)
  {
    WriteString(Obj, Property, Saved.toString());
  }
  // Text-list properties of Obj among Items, Tabs, Lines.
  virtual QStringList ListProperties(QObject* Obj);
  virtual QStringList ReadList(QObject* Obj, const QString& Property);
  // Sets item Index; Index equal to the item count appends.
  virtual void WriteListItem(QObject* Obj, const QString& Property, int Index, const QString& Value);

  // The window's own hook after it was translated.
  virtual void AfterLocalize(QObject* Form);
};

class TLocalizer
{
public:
  explicit TLocalizer(bool ResWriteMode = false);
  ~TLocalizer();
  TLocalizer(const TLocalizer&) = delete;
  TLocalizer& operator=(const TLocalizer&) = delete;

  // The lookup chain, with "#13#"/"#10#" decoded.
  QString ReadText(const QString& Section, const QString& Key) const;
  QString ReadDefaultText(const QString& Key) const { return ReadText(QStringLiteral("Default"), Key); }
  void StoreDefault(const QString& Section, const QString& Key, const QString& Text);
  void StoreDefaultText(const QString& Key, const QString& Text)
  {
    StoreDefault(QStringLiteral("Default"), Key, Text);
  }
  // Leaves Section.Component.Property out of the dump (dump mode only).
  void AddExclusion(const QString& Section, const QString& Component, const QString& Property);

  // Translates a window and everything below it, or collects its texts in
  // dump mode.
  void LocalizeForm(QObject* Form);
  // Switches the language and translates every open window. A language that
  // is disabled or has no texts is refused with a message; texts that cannot
  // be read raise Exception.
  void SetLanguage(int Index);
  bool IsLanguageAvailable(int Index) const;
  // The saved choice ("Sprache"), else the language of the user's locale,
  // else English.
  void SelectStartLanguage();
  void SetEnabledLanguages(quint16 Mask);
  quint16 EnabledLanguages() const { return FEnabledLanguages; }
  int LanguageIndex() const { return FLanguageIndex; }
  QString GetLanguageCode() const;
  QString GetManualFileName(int Index) const;

  // The texts of Keys (section "Default") in every language the program
  // has texts of, as that language shows them (a key it lacks in German):
  // one list per language index, in the order of Keys, empty for a language
  // without texts. Read once per list of keys; for reading what a document
  // stores in the words of the language it was saved in.
  const QList<QStringList>& TextsOfEveryLanguage(const QStringList& Keys);

  // Qt's own translation of Source in the current language, also of the
  // texts the program keeps Qt from translating (a font's style words);
  // empty when the language has none.
  QString QtText(const char* Context, const char* Source) const;

  QImage GetBoldGlyph() const { return FBoldGlyph; }
  QImage GetItalicGlyph() const { return FItalicGlyph; }
  QImage GetUnderlineGlyph() const { return FUnderlineGlyph; }

  bool ResWriteMode() const { return FResWriteMode; }
  const TMyMemIniFile& LanguageTexts() const { return FLanguageTexts; }
  const TMyMemIniFile& DefaultTexts() const { return FDefaultTexts; }
  QString CurrentSection() const { return FCurrentSection; }
  const QStringList& PropertyNames() const { return FPropertyNames; }

  // Dump mode: merges the defaults into the collected texts and updates the
  // dump file with them (keys of earlier runs stay). The file lies beside
  // the program when that folder is writable, else in the per-user data
  // folder; the user is told which. Returns its path.
  QString WriteDump();
  // Where WriteDump writes.
  QString DumpFileName() const;

  // Where the language texts are found (":/lang/" in the program; tests
  // point it elsewhere). Texts of language n are the file "<100 + n>.ini".
  void SetLanguageFolder(const QString& Folder) { FLanguageFolder = Folder; }
  QString LanguageFileName(int Index) const;

  void SetFormTextAccess(std::unique_ptr<TFormTextAccess> Access);
  bool HasFormTextAccess() const { return FHasWidgetAccess; }

private:
  void LocalizeComponent(QObject* Obj);
  // Remembers the texts a component and those below it were built with,
  // once.
  void TakeDesignedTexts(QObject* Obj);
  void CollectComponent(QObject* Obj);
  void Walk(QObject* Obj);
  void CutGlyphs(int Index);
  void ApplyClassLibraryTexts();
  bool IsExcluded(const QString& Component, const QString& Property) const;

  bool FResWriteMode;
  TMyMemIniFile FLanguageTexts;
  TMyMemIniFile FDefaultTexts;
  QStringList FPropertyNames;
  QString FCurrentSection;
  QSet<QString> FExclusions; // lower case
  QImage FBoldGlyph, FItalicGlyph, FUnderlineGlyph;
  int FLanguageIndex = 0;
  quint16 FEnabledLanguages = 0xFFFF;
  QString FLanguageFolder = QStringLiteral(":/lang/");
  std::unique_ptr<TFormTextAccess> FAccess;
  bool FHasWidgetAccess = false;
  class TClassLibraryTexts;
  std::unique_ptr<TClassLibraryTexts> FClassLibraryTexts;
  std::unique_ptr<TQtTranslations> FQtTranslations;
  QHash<QString, QList<QStringList>> FTextsOfEveryLanguage;
};

// The process-wide localiser, created on first use with the built-in
// defaults registered; dump mode when the first program argument is
// "/RESWRITE".
TLocalizer& Localizer();
// Replaces the process-wide localiser (tests); nullptr drops it, so that the
// next use creates the standard one. No dump is written.
void ResetLocalizer(std::unique_ptr<TLocalizer> New = nullptr);
// At program end: writes the dump in dump mode, then frees the localiser.
// Errors writing the dump are raised.
void FreeLocalizer();

QString GetLangText(const QString& Key);
// The localised pattern formatted with Args; the pattern as it stands when
// the arguments do not fit it.
QString FormatLangText(const QString& Key, const QVariantList& Args);
QString GetLangSectionText(const QString& Section, const QString& Key);
void RegisterDefaultText(const QString& Key, const QString& Text);
void RegisterSectionText(const QString& Section, const QString& Key, const QString& Text);

// Stored texts carry line breaks as "#13#" (CR) and "#10#" (LF).
QString EncodeLangText(const QString& Text);
QString DecodeLangText(const QString& Text);

// The class library's own texts (key names in shortcuts, message box buttons)
// are answered from section "Default" through Qt's translation hook, ahead of
// Qt's own translations of the language (TQtTranslations), which the
// localiser installs with every language. Message
// box captions of the platform layer are asked for in the context "MsgDlg"
// with the source texts "Warning", "Error", "Information", "Confirmation";
// the button "All" there as well.
