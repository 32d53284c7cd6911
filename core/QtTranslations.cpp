#include "core/QtTranslations.h"

#include "core/Localizer.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// Per language of the localiser's table: the files, lowest priority first.
// A name with a folder is the program's own; the others are the system's.
struct TQtLanguageFiles
{
  const char* Code;
  std::initializer_list<const char*> Files;
};

const TQtLanguageFiles QtLanguageFiles[] = {
  {"deu", {"qtbase_de"}},
  {"eng", {}},
  {"fra", {"qtbase_fr"}},
  {"ita", {"qtbase_it"}},
  {"spa", {"qtbase_es"}},
  // The system has Brazilian texts for everything and older European ones
  // for most dialogs; the European words win where both exist.
  {"por", {"qtbase_pt_BR", "qt_pt_PT"}},
  {"pol", {"qtbase_pl"}},
  {"ung", {"qtbase_hu"}},
  {"cze", {"qtbase_cs"}},
  {"ned", {"qtbase_nl"}},
  {"fin", {"qtbase_fi"}},
  {"cro", {"qtbase_hr"}},
  {"ser", {":/qtlang/qtbase_sr_Latn"}},
  {"rum", {":/qtlang/qtbase_ro"}},
  {"gre", {":/qtlang/qtbase_el"}},
  {"rus", {"qtbase_ru"}},
};
static_assert(std::size(QtLanguageFiles) == LanguageCount);

} // namespace

TQtTranslations::TQtTranslations() = default;

TQtTranslations::~TQtTranslations() { Remove(); }

QString TQtTranslations::SystemFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

QStringList TQtTranslations::FilesOf(int Index)
{
  QStringList out;
  if (Index < 0 || Index >= LanguageCount)
    return out;
  Q_ASSERT(qstrcmp(QtLanguageFiles[Index].Code, LangData[Index].Code) == 0);
  for (const char* f : QtLanguageFiles[Index].Files) {
    const QString name = QString::fromLatin1(f);
    out << (name.startsWith(QLatin1Char(':')) ? name : SystemFolder() + QLatin1Char('/') + name) +
             QStringLiteral(".qm");
  }
  return out;
}

QStringList TQtTranslations::Install(int Index)
{
  Remove();
  QStringList installed;
  if (!QCoreApplication::instance())
    return installed;
  for (const QString& file : FilesOf(Index)) {
    auto t = std::make_unique<QTranslator>();
    if (!t->load(file) || !QCoreApplication::installTranslator(t.get()))
      continue;
    FTranslators.push_back(std::move(t));
    installed << file;
  }
  return installed;
}

QString TQtTranslations::Translate(const char* Context, const char* Source) const
{
  for (auto it = FTranslators.rbegin(); it != FTranslators.rend(); ++it) {
    const QString t = (*it)->translate(Context, Source);
    if (!t.isEmpty())
      return t;
  }
  return {};
}

void TQtTranslations::Remove()
{
  if (QCoreApplication::instance())
    for (const auto& t : FTranslators)
      QCoreApplication::removeTranslator(t.get());
  FTranslators.clear();
}
