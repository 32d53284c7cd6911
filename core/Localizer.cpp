#include "core/Localizer.h"

#include "core/DefaultTexts.h"
#include "core/Exception.h"
#include "core/Numerics.h"
#include "core/QtTranslations.h"
#include "core/RegIniFile.h"
#include "platform/RegularFile.h"
#include "platform/Services.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QLocale>
#include <QTranslator>
#include <QVariantMap>

const TLangData LangData[LanguageCount] = {
  {"deu", 0x07}, {"eng", 0x09}, {"fra", 0x0C}, {"ita", 0x10}, {"spa", 0x0A}, {"por", 0x16},
  {"pol", 0x15}, {"ung", 0x0E}, {"cze", 0x05}, {"ned", 0x13}, {"fin", 0x0B}, {"cro", 0x1A},
  {"ser", 0x1A}, {"rum", 0x18}, {"gre", 0x08}, {"rus", 0x19},
};

namespace {

const QString Sentinel = QStringLiteral("ZE2001 kein String");
// What a component showed before the localiser first changed it, and which
// of its texts a language has set since: a language without a text of its
// own (German has none for windows) puts the designed one back, so that a
// window that lives through several switches shows what a window built in
// that language shows.
const char* const DesignedTextsProperty = "_quira_designed_texts";
const char* const TranslatedTextsProperty = "_quira_translated_texts";
const QString NoDefault = QStringLiteral("kein Defaultwert definiert");
const QString DefaultSection = QStringLiteral("Default");
constexpr int GlyphSize = 16;

// Key names of shortcuts, in the order of the class library's table.
struct TKeyNameDefault
{
  const char* Key;
  const char* Text;
};
const TKeyNameDefault KeyNameDefaults[] = {
  {"XSmkcBkSp", "Rück"},       {"XSmkcTab", "Tab"},      {"XSmkcEsc", "Esc"},      {"XSmkcEnter", "Enter"},
  {"XSmkcSpace", "Leertaste"}, {"XSmkcPgUp", "BildAuf"}, {"XSmkcPgDn", "BildAb"},  {"XSmkcEnd", "Ende"},
  {"XSmkcHome", "Pos1"},       {"XSmkcLeft", "Links"},   {"XSmkcUp", "Nach oben"}, {"XSmkcRight", "Rechts"},
  {"XSmkcDown", "Nach unten"}, {"XSmkcIns", "Einfg"},    {"XSmkcDel", "Entf"},     {"XSmkcShift", "Umsch+"},
  {"XSmkcCtrl", "Strg+"},      {"XSmkcAlt", "Alt+"},
};

const QImage& GlyphSheet()
{
  static const QImage Sheet = [] {
    // Read as the PNG it is: a reader left to guess asks every image plugin
    // first, which loads them all (and their libraries) during start-up.
    QImageReader Reader(QStringLiteral(":/glyphs/FETTKURSIVUNT.png"), "png");
    Reader.setAutoDetectImageFormat(false);
    return Reader.read().convertToFormat(QImage::Format_ARGB32);
  }();
  return Sheet;
}

QImage CutGlyph(int Row, int Column)
{
  const QImage& sheet = GlyphSheet();
  const QRect r(Column * GlyphSize, Row * GlyphSize, GlyphSize, GlyphSize);
  if (sheet.isNull() || !sheet.rect().contains(r)) {
    QImage blank(GlyphSize, GlyphSize, QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    return blank;
  }
  return sheet.copy(r);
}

} // namespace

// Answers the class library's own texts (shortcut key names, dialog buttons)
// from section "Default" of the current language.
class TLocalizer::TClassLibraryTexts : public QTranslator
{
public:
  explicit TClassLibraryTexts(const TLocalizer& Owner) : FOwner(Owner)
  {
    const auto add = [this](const char* Context, const char* Source, const char* Key) {
      FKeys.insert(QString::fromLatin1(Context) + QLatin1Char('\x04') + QString::fromLatin1(Source),
                   QString::fromLatin1(Key));
    };
    for (const char* ctx : {"QShortcut", "QKeySequence"}) {
      add(ctx, "Backspace", "XSmkcBkSp");
      add(ctx, "Tab", "XSmkcTab");
      add(ctx, "Esc", "XSmkcEsc");
      add(ctx, "Return", "XSmkcEnter");
      add(ctx, "Enter", "XSmkcEnter");
      add(ctx, "Space", "XSmkcSpace");
      add(ctx, "PgUp", "XSmkcPgUp");
      add(ctx, "PgDown", "XSmkcPgDn");
      add(ctx, "End", "XSmkcEnd");
      add(ctx, "Home", "XSmkcHome");
      add(ctx, "Left", "XSmkcLeft");
      add(ctx, "Up", "XSmkcUp");
      add(ctx, "Right", "XSmkcRight");
      add(ctx, "Down", "XSmkcDown");
      add(ctx, "Ins", "XSmkcIns");
      add(ctx, "Del", "XSmkcDel");
      add(ctx, "Shift", "XSmkcShift");
      add(ctx, "Ctrl", "XSmkcCtrl");
      add(ctx, "Alt", "XSmkcAlt");
    }
    add("QPlatformTheme", "OK", "IDS_mbOK");
    add("QPlatformTheme", "&Yes", "IDS_mbYes");
    add("QPlatformTheme", "&No", "IDS_mbNo");
    add("QPlatformTheme", "Cancel", "IDS_mbCancel");
    add("QPlatformTheme", "Help", "IDS_mbHelp");
    add("QPlatformTheme", "Abort", "IDS_mbAbort");
    add("QPlatformTheme", "Retry", "IDS_mbRetry");
    add("QPlatformTheme", "Ignore", "IDS_mbIgnore");
    add("QPlatformTheme", "Yes to &All", "IDS_mbYesToAll");
    add("QPlatformTheme", "N&o to All", "IDS_mbNoToAll");
    // The font chooser of the font dialog.
    add("QFontDialog", "Select Font", "IDS_FD_SCHRIFTART");
    add("QFontDialog", "&Font", "IDS_FD_SCHRIFTART");
    add("QFontDialog", "Font st&yle", "IDS_FD_SCHRIFTSCHNITT");
    add("QFontDialog", "&Size", "IDS_FD_GROESSE");
    add("QFontDialog", "Effects", "IDS_FD_EFFEKTE");
    add("QFontDialog", "Stri&keout", "IDS_FD_DURCHGESTRICHEN");
    add("QFontDialog", "&Underline", "IDS_FD_UNTERSTRICHEN");
    add("QFontDialog", "Sample", "IDS_FD_MUSTER");
    add("QFontDialog", "Wr&iting System", "IDS_FD_SCHRIFTSYSTEM");
    // A font's style words stay as the font files spell them: Qt's font
    // chooser looks a font's style up by the words Qt gives it among the
    // files' names ("Fett" is no style of any font). The chooser shows
    // them translated (QtText).
    for (const char* w : {"Normal", "Bold", "Demi Bold", "Extra Bold", "Black", "Demi", "Light",
                          "Extra Light", "Thin", "Medium", "Extra", "Italic", "Oblique"})
      FKept.insert(QString::fromLatin1(w));
    add("MsgDlg", "Warning", "IDS_mtWarning");
    add("MsgDlg", "Error", "IDS_mtError");
    add("MsgDlg", "Information", "IDS_mtInformation");
    add("MsgDlg", "Confirmation", "IDS_mtConfimation");
    add("MsgDlg", "All", "IDS_mbAll");
  }

  bool isEmpty() const override { return false; }

  QString translate(const char* Context, const char* Source, const char*, int) const override
  {
    if (!Context || !Source)
      return {};
    if (qstrcmp(Context, "QFontDatabase") == 0 && FKept.contains(QString::fromLatin1(Source)))
      return QString::fromLatin1(Source);
    // The file dialogs' kinds of entries ("Folder", "Drive"): older
    // translations have them under the file dialog's name.
    if (qstrcmp(Context, "QAbstractFileIconProvider") == 0) {
      QString t = FOwner.QtText(Context, Source);
      if (t.isEmpty())
        t = FOwner.QtText("QFileDialog", Source);
      if (!t.isEmpty())
        return t;
    }
    const QString key =
      FKeys.value(QString::fromLatin1(Context) + QLatin1Char('\x04') + QString::fromLatin1(Source));
    if (key.isEmpty())
      return {};
    QString text = FOwner.ReadDefaultText(key);
    // Qt adds the '+' after a modifier itself.
    if (key == QLatin1String("XSmkcShift") || key == QLatin1String("XSmkcCtrl") ||
        key == QLatin1String("XSmkcAlt"))
      if (text.endsWith(QLatin1Char('+')))
        text.chop(1);
    return text;
  }

private:
  const TLocalizer& FOwner;
  QHash<QString, QString> FKeys;
  QSet<QString> FKept;
};

int PrimaryLangIdOf(const QLocale& Locale)
{
  switch (Locale.language()) {
  case QLocale::German: return 0x07;
  case QLocale::English: return 0x09;
  case QLocale::French: return 0x0C;
  case QLocale::Italian: return 0x10;
  case QLocale::Spanish: return 0x0A;
  case QLocale::Portuguese: return 0x16;
  case QLocale::Polish: return 0x15;
  case QLocale::Hungarian: return 0x0E;
  case QLocale::Czech: return 0x05;
  case QLocale::Dutch: return 0x13;
  case QLocale::Finnish: return 0x0B;
  case QLocale::Croatian:
  case QLocale::Serbian:
  case QLocale::Bosnian: return 0x1A;
  case QLocale::Romanian: return 0x18;
  case QLocale::Greek: return 0x08;
  case QLocale::Russian: return 0x19;
  default: return 0;
  }
}

QString EncodeLangText(const QString& Text)
{
  QString t = Text;
  t.replace(QLatin1Char('\r'), QLatin1String("#13#"));
  t.replace(QLatin1Char('\n'), QLatin1String("#10#"));
  return t;
}

QString DecodeLangText(const QString& Text)
{
  QString t = Text;
  t.replace(QLatin1String("#10#"), QLatin1String("\n"));
  t.replace(QLatin1String("#13#"), QLatin1String("\r"));
  return t;
}

// ---------------------------------------------------------------------------
// Plain objects: dynamic properties only.

QList<QObject*> TFormTextAccess::ApplicationForms() { return {}; }

bool TFormTextAccess::IsForm(QObject*) { return false; }

QString TFormTextAccess::FormSection(QObject* Form)
{
  return QString::fromLatin1(Form->metaObject()->className());
}

QString TFormTextAccess::ComponentName(QObject* Obj)
{
  const QString name = Obj->objectName();
  // Qt's own inner parts ("qt_tabwidget_stackedwidget" ...) are no components.
  if (name.startsWith(QLatin1String("qt_")))
    return {};
  return name;
}

QList<QObject*> TFormTextAccess::OwnedComponents(QObject* Obj) { return Obj->children(); }

namespace {
const char* const StringPropertyNames[] = {"Caption", "Hint", "Text", "Title"};
const char* const ListPropertyNames[] = {"Items", "Tabs", "Lines"};
} // namespace

QStringList TFormTextAccess::StringProperties(QObject* Obj)
{
  QStringList out;
  for (const char* p : StringPropertyNames) {
    const QVariant v = Obj->property(p);
    if (v.isValid() && v.typeId() == QMetaType::QString)
      out.append(QString::fromLatin1(p));
  }
  return out;
}

QString TFormTextAccess::ReadString(QObject* Obj, const QString& Property)
{
  return Obj->property(Property.toLatin1().constData()).toString();
}

void TFormTextAccess::WriteString(QObject* Obj, const QString& Property, const QString& Value)
{
  Obj->setProperty(Property.toLatin1().constData(), Value);
}

QStringList TFormTextAccess::ListProperties(QObject* Obj)
{
  QStringList out;
  for (const char* p : ListPropertyNames) {
    const QVariant v = Obj->property(p);
    if (v.isValid() && v.typeId() == QMetaType::QStringList)
      out.append(QString::fromLatin1(p));
  }
  return out;
}

QStringList TFormTextAccess::ReadList(QObject* Obj, const QString& Property)
{
  return Obj->property(Property.toLatin1().constData()).toStringList();
}

void TFormTextAccess::WriteListItem(QObject* Obj, const QString& Property, int Index, const QString& Value)
{
  const QByteArray name = Property.toLatin1();
  QStringList items = Obj->property(name.constData()).toStringList();
  if (Index < items.size())
    items[Index] = Value;
  else
    items.append(Value);
  Obj->setProperty(name.constData(), items);
}

void TFormTextAccess::AfterLocalize(QObject*) {}

// ---------------------------------------------------------------------------

TLocalizer::TLocalizer(bool ResWriteMode)
  : FResWriteMode(ResWriteMode), FPropertyNames{QStringLiteral("Caption"), QStringLiteral("Hint"),
                                                QStringLiteral("Text"), QStringLiteral("Title")},
    FAccess(std::make_unique<TFormTextAccess>())
{
  for (const TKeyNameDefault& d : KeyNameDefaults)
    StoreDefaultText(QString::fromLatin1(d.Key), QString::fromUtf8(d.Text));
  StoreDefault(QStringLiteral("Localizer"), QStringLiteral("NoLanguageFile"),
               QStringLiteral("Die Sprache wird nicht unterstützt"));
  CutGlyphs(0);
}

TLocalizer::~TLocalizer() = default;

QString TLocalizer::ReadText(const QString& Section, const QString& Key) const
{
  QString t = FLanguageTexts.ReadString(Section, Key, Sentinel);
  if (t == Sentinel)
    t = FDefaultTexts.ReadString(Section, Key, Sentinel);
  if (t == Sentinel)
    t = NoDefault;
  return DecodeLangText(t);
}

void TLocalizer::StoreDefault(const QString& Section, const QString& Key, const QString& Text)
{
  FDefaultTexts.WriteString(Section, Key, EncodeLangText(Text));
}

void TLocalizer::AddExclusion(const QString& Section, const QString& Component, const QString& Property)
{
  if (FResWriteMode)
    FExclusions.insert((Section + QLatin1Char('.') + Component + QLatin1Char('.') + Property).toLower());
}

bool TLocalizer::IsExcluded(const QString& Component, const QString& Property) const
{
  return FExclusions.contains(
    (FCurrentSection + QLatin1Char('.') + Component + QLatin1Char('.') + Property).toLower());
}

void TLocalizer::SetFormTextAccess(std::unique_ptr<TFormTextAccess> Access)
{
  FHasWidgetAccess = Access != nullptr;
  FAccess = Access ? std::move(Access) : std::make_unique<TFormTextAccess>();
}

void TLocalizer::LocalizeForm(QObject* Form)
{
  if (!Form)
    return;
  // Every designed text of the window is taken before any text changes: a
  // control may copy another's text (a toolbar button its command's hint).
  if (!FResWriteMode)
    TakeDesignedTexts(Form);
  const QString saved = FCurrentSection;
  FCurrentSection = FAccess->FormSection(Form);
  try {
    Walk(Form);
    if (!FResWriteMode)
      FAccess->AfterLocalize(Form);
  } catch (...) {
    FCurrentSection = saved;
    throw;
  }
  FCurrentSection = saved;
}

void TLocalizer::Walk(QObject* Obj)
{
  if (FResWriteMode)
    CollectComponent(Obj);
  else
    LocalizeComponent(Obj);
  for (QObject* c : FAccess->OwnedComponents(Obj)) {
    // A window of its own keeps its own section.
    if (FAccess->IsForm(c))
      LocalizeForm(c);
    else
      Walk(c);
  }
}

void TLocalizer::TakeDesignedTexts(QObject* Obj)
{
  const QString name = FAccess->ComponentName(Obj);
  if (!name.isEmpty()) {
    const QStringList strings = FAccess->StringProperties(Obj);
    const QStringList lists = FAccess->ListProperties(Obj);
    QVariantMap designed = Obj->property(DesignedTextsProperty).toMap();
    const qsizetype known = designed.size();
    for (const QString& p : strings)
      if (!designed.contains(p))
        designed.insert(p, FAccess->SaveString(Obj, p));
    for (const QString& p : lists)
      if (!designed.contains(p))
        designed.insert(p, FAccess->ReadList(Obj, p));
    if (designed.size() != known)
      Obj->setProperty(DesignedTextsProperty, designed);
  }
  for (QObject* c : FAccess->OwnedComponents(Obj))
    TakeDesignedTexts(c);
}

void TLocalizer::LocalizeComponent(QObject* Obj)
{
  const QString name = FAccess->ComponentName(Obj);
  if (name.isEmpty())
    return;
  const QStringList strings = FAccess->StringProperties(Obj);
  const QStringList lists = FAccess->ListProperties(Obj);
  if (strings.isEmpty() && lists.isEmpty())
    return;
  const QVariantMap designed = Obj->property(DesignedTextsProperty).toMap();
  const QStringList translatedBefore = Obj->property(TranslatedTextsProperty).toStringList();
  QStringList translated = translatedBefore;

  for (const QString& p : strings) {
    if (!FPropertyNames.contains(p, Qt::CaseInsensitive))
      continue;
    // Only the language's own texts; without one the designed text stays or
    // comes back.
    const QString t = FLanguageTexts.ReadString(FCurrentSection, name + QLatin1Char('.') + p, Sentinel);
    if (t != Sentinel) {
      FAccess->WriteString(Obj, p, DecodeLangText(t));
      if (!translated.contains(p))
        translated.append(p);
    } else if (translated.removeOne(p)) {
      FAccess->RestoreString(Obj, p, designed.value(p));
    }
  }
  for (const QString& p : lists) {
    int count = static_cast<int>(FAccess->ReadList(Obj, p).size());
    const QString prefix = name + QLatin1Char('.') + p;
    QSet<int> stored;
    for (int n = 0;; ++n) {
      const QString t = FLanguageTexts.ReadString(FCurrentSection, prefix + QString::number(n), Sentinel);
      if (t == Sentinel)
        break;
      FAccess->WriteListItem(Obj, p, std::min(n, count), DecodeLangText(t));
      if (n >= count)
        ++count;
      stored.insert(n);
      const QString item = p + QString::number(n);
      if (!translated.contains(item))
        translated.append(item);
    }
    // Items an earlier language set and this one does not: the designed
    // item again (an item a language appended stays; none is removed).
    const QStringList items = designed.value(p).toStringList();
    for (int i = static_cast<int>(translated.size()) - 1; i >= 0; --i) {
      const QString& key = translated[i];
      if (!key.startsWith(p) || key.size() == p.size() || !key.at(p.size()).isDigit())
        continue;
      const int n = key.mid(p.size()).toInt();
      if (stored.contains(n))
        continue;
      if (n < items.size() && n < count)
        FAccess->WriteListItem(Obj, p, n, items[n]);
      translated.removeAt(i);
    }
  }
  if (translated != translatedBefore)
    Obj->setProperty(TranslatedTextsProperty, translated);
}

void TLocalizer::CollectComponent(QObject* Obj)
{
  const QString name = FAccess->ComponentName(Obj);
  if (name.isEmpty())
    return;
  for (const QString& p : FAccess->StringProperties(Obj)) {
    if (!FPropertyNames.contains(p, Qt::CaseInsensitive) || IsExcluded(name, p))
      continue;
    const QString v = FAccess->ReadString(Obj, p);
    if (!v.trimmed().isEmpty())
      FLanguageTexts.WriteString(FCurrentSection, name + QLatin1Char('.') + p, EncodeLangText(v));
  }
  for (const QString& p : FAccess->ListProperties(Obj)) {
    if (IsExcluded(name, p))
      continue;
    const QStringList items = FAccess->ReadList(Obj, p);
    for (int n = 0; n < items.size(); ++n)
      FLanguageTexts.WriteString(FCurrentSection, name + QLatin1Char('.') + p + QString::number(n),
                                 EncodeLangText(items[n]));
  }
}

QString TLocalizer::LanguageFileName(int Index) const
{
  QString folder = FLanguageFolder;
  if (!folder.endsWith(QLatin1Char('/')))
    folder += QLatin1Char('/');
  return folder + QString::number(100 + Index) + QStringLiteral(".ini");
}

bool TLocalizer::IsLanguageAvailable(int Index) const
{
  return Index >= 0 && Index < LanguageCount && (FEnabledLanguages & (1u << Index)) &&
         QFileInfo::exists(LanguageFileName(Index));
}

void TLocalizer::SetLanguage(int Index)
{
  platform::WaitCursor wait;
  if (FResWriteMode) {
    platform::ShowMessage(
      QStringLiteral("Sprachumschaltung nicht möglich, da Resourcenschreibmodus aktiviert ist"));
    return;
  }
  if (!IsLanguageAvailable(Index)) {
    platform::ShowMessage(QStringLiteral("Ausgewählte Sprache steht nicht zur Verfügung"));
    return;
  }
  FLanguageIndex = Index;
  FLanguageTexts.Clear();
  try {
    QString why;
    const std::unique_ptr<QIODevice> f = platform::OpenRegularFile(LanguageFileName(Index), nullptr, &why);
    if (!f)
      throw Exception(why);
    FLanguageTexts.LoadFromStream(*f);
  } catch (const Exception&) {
    // The defaults stand in for the missing texts.
    FLanguageTexts.Clear();
    throw Exception(ReadText(QStringLiteral("Localizer"), QStringLiteral("NoLanguageFile")) +
                    QStringLiteral(": ") + QString::fromLatin1(LangData[Index].Code));
  }
  CutGlyphs(Index);
  ApplyClassLibraryTexts();
  // The designed texts of every window first: one window's controls may
  // copy another's texts.
  const QList<QObject*> forms = FAccess->ApplicationForms();
  for (QObject* form : forms)
    TakeDesignedTexts(form);
  for (QObject* form : forms)
    LocalizeForm(form);
}

void TLocalizer::SelectStartLanguage()
{
  const int stored = GetRegIniFile().ReadInteger(QString(), QStringLiteral("Sprache"), -99);
  int lang = -1;
  if (stored == -99) {
    const int id = PrimaryLangIdOf(QLocale());
    for (int i = 0; i < LanguageCount; ++i)
      if (LangData[i].PrimaryLangId == id) {
        lang = i;
        break;
      }
    if (lang < 0 || !(FEnabledLanguages & (1u << lang)))
      lang = 1;
    if (!IsLanguageAvailable(lang))
      return;
  } else if (stored < 0 || stored >= LanguageCount || !(FEnabledLanguages & (1u << stored))) {
    lang = 1;
  } else {
    lang = stored;
  }
  try {
    SetLanguage(lang);
  } catch (const Exception&) {
  }
}

void TLocalizer::SetEnabledLanguages(quint16 Mask)
{
  FEnabledLanguages = Mask;
  if (!(FEnabledLanguages & (1u << FLanguageIndex)))
    SelectStartLanguage();
}

const QList<QStringList>& TLocalizer::TextsOfEveryLanguage(const QStringList& Keys)
{
  const QString id = Keys.join(QLatin1Char('\n'));
  if (const auto it = FTextsOfEveryLanguage.constFind(id); it != FTextsOfEveryLanguage.constEnd())
    return *it;
  QList<QStringList> all(LanguageCount);
  for (int i = 0; i < LanguageCount; ++i) {
    // German is spoken by the defaults also without its file.
    TMyMemIniFile texts;
    const std::unique_ptr<QIODevice> f = platform::OpenRegularFile(LanguageFileName(i), nullptr, nullptr);
    try {
      if (f)
        texts.LoadFromStream(*f);
    } catch (const Exception&) {
      texts.Clear();
    }
    if (!f && i != 0)
      continue;
    for (const QString& key : Keys) {
      const QString t = texts.ReadString(DefaultSection, key, Sentinel);
      all[i] << DecodeLangText(t == Sentinel ? FDefaultTexts.ReadString(DefaultSection, key, QString()) : t);
    }
  }
  return *FTextsOfEveryLanguage.insert(id, all);
}

QString TLocalizer::QtText(const char* Context, const char* Source) const
{
  return FQtTranslations ? FQtTranslations->Translate(Context, Source) : QString();
}

QString TLocalizer::GetLanguageCode() const { return QString::fromLatin1(LangData[FLanguageIndex].Code); }

QString TLocalizer::GetManualFileName(int Index) const
{
  const int i = (Index >= 0 && Index < LanguageCount) ? Index : 1;
  const QString name = ProgramFileName();
  const int dot = name.indexOf(QLatin1Char('.'));
  return ProgramFolder() + (dot < 0 ? name : name.left(dot)) + QLatin1Char('_') +
         QString::fromLatin1(LangData[i].Code) + QStringLiteral(".pdf");
}

void TLocalizer::CutGlyphs(int Index)
{
  FBoldGlyph = CutGlyph(Index, 0);
  FItalicGlyph = CutGlyph(Index, 1);
  FUnderlineGlyph = CutGlyph(Index, 2);
}

void TLocalizer::ApplyClassLibraryTexts()
{
  if (!QCoreApplication::instance())
    return;
  if (!FClassLibraryTexts)
    FClassLibraryTexts = std::make_unique<TClassLibraryTexts>(*this);
  if (!FQtTranslations)
    FQtTranslations = std::make_unique<TQtTranslations>();
  // Qt's own texts of the language first: the translator installed last is
  // asked first, so the program's texts win where both have one. Installing
  // again tells every widget that the texts changed.
  QCoreApplication::removeTranslator(FClassLibraryTexts.get());
  FQtTranslations->Install(FLanguageIndex);
  QCoreApplication::installTranslator(FClassLibraryTexts.get());
}

QString TLocalizer::DumpFileName() const
{
  QString name = ProgramFileName();
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot > 0)
    name.truncate(dot);
  name += QStringLiteral(".txt");
  // The program folder of an installed program is read-only.
  const QFileInfo folder(ProgramFolder());
  if (folder.isDir() && folder.isWritable())
    return ProgramFolder() + name;
  return GetUserDataFolder() + name;
}

QString TLocalizer::WriteDump()
{
  // Defaults after the collected texts: where both hold a key, the window's
  // text is found first.
  QByteArray bytes;
  {
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    FDefaultTexts.SaveToStream(b);
  }
  QBuffer b(&bytes);
  b.open(QIODevice::ReadOnly);
  FLanguageTexts.MergeFromStream(b);

  const QString fileName = DumpFileName();
  TMyMemIniFile dump;
  dump.LoadFromFile(fileName);
  QStringList sections, names;
  FLanguageTexts.ReadSections(sections);
  for (const QString& section : std::as_const(sections)) {
    FLanguageTexts.ReadSection(section, names);
    for (const QString& name : std::as_const(names))
      if (!name.isEmpty())
        dump.WriteString(section, name, FLanguageTexts.ReadString(section, name, QString()));
  }
  dump.SaveToFile(fileName);
  platform::ShowMessage(QStringLiteral("Die Texte wurden in %1 geschrieben.").arg(fileName));
  return fileName;
}

// ---------------------------------------------------------------------------

namespace {
std::unique_ptr<TLocalizer>& LocalizerInstance()
{
  static std::unique_ptr<TLocalizer> Instance;
  return Instance;
}

bool ResWriteArgument()
{
  if (!QCoreApplication::instance())
    return false;
  const QStringList args = QCoreApplication::arguments();
  return args.size() > 1 && args[1].compare(QLatin1String("/RESWRITE"), Qt::CaseInsensitive) == 0;
}
} // namespace

TLocalizer& Localizer()
{
  auto& instance = LocalizerInstance();
  if (!instance) {
    instance = std::make_unique<TLocalizer>(ResWriteArgument());
    RegisterGlobalDefaultTexts(*instance);
  }
  return *instance;
}

void ResetLocalizer(std::unique_ptr<TLocalizer> New) { LocalizerInstance() = std::move(New); }

void FreeLocalizer()
{
  auto& instance = LocalizerInstance();
  if (!instance)
    return;
  std::unique_ptr<TLocalizer> l = std::move(instance);
  if (l->ResWriteMode())
    l->WriteDump();
}

QString GetLangText(const QString& Key) { return Localizer().ReadText(DefaultSection, Key); }

QString FormatLangText(const QString& Key, const QVariantList& Args)
{
  const QString pattern = GetLangText(Key);
  try {
    return Format(pattern, Args);
  } catch (const std::exception&) {
    return pattern;
  }
}

QString GetLangSectionText(const QString& Section, const QString& Key)
{
  return Localizer().ReadText(Section, Key);
}

void RegisterDefaultText(const QString& Key, const QString& Text) { Localizer().StoreDefaultText(Key, Text); }

void RegisterSectionText(const QString& Section, const QString& Key, const QString& Text)
{
  Localizer().StoreDefault(Section, Key, Text);
}
