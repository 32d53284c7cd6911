/*
 * Turns the Help menu's entries into file paths and web addresses and decides what a link inside a
 * help page should do. The manual is looked for in three places in turn and an exception is raised
 * when none exists. Home, shop and tutorial pages are fixed addresses or paths chosen by language
 * index. HotSpotAction sorts a link by its prefix and, for "redir.htm" links, reads the n and dir
 * parameters through the query helpers, stepping the page number round PageCount pages.
 */
#include "editor/HelpLinks.h"

#include "core/Exception.h"
#include "core/FileUtils.h"
#include "core/Localizer.h"
#include "core/RegIniFile.h"
#include "editor/UrlQuery.h"

#include <QFileInfo>

QString FindManualFile(const TLocalizer& Localizer, int FallbackLanguage)
{
  // Each later candidate is tried only when the one before does not exist, so the order is current
  // language, then FallbackLanguage, then a PDF named after the program.
  QString name = Localizer.GetManualFileName(Localizer.LanguageIndex());
  if (!QFileInfo::exists(name))
    name = Localizer.GetManualFileName(FallbackLanguage);
  if (!QFileInfo::exists(name)) {
    const QString program = ProgramFileName();
    // Only the text after the last dot is cut off, so a name such as "editor.exe" gives
    // "editor.pdf" in the program folder; a name without a dot simply gets ".pdf" appended.
    const qsizetype dot = program.lastIndexOf(QLatin1Char('.'));
    name = ProgramFolder() + (dot < 0 ? program : program.left(dot)) + QStringLiteral(".pdf");
  }
  // Checked once more because the program-named PDF may be missing too; the exception carries the
  // localised "IDS_NOPDFFILE" text.
  if (!QFileInfo::exists(name))
    throw Exception(GetLangText(QStringLiteral("IDS_NOPDFFILE")));
  return name;
}

QString ZurmaHomePage(int Language)
{
  // Any index other than 1, 2 or 3, negative ones included, falls to the default page.
  switch (Language) {
  case 1: return QStringLiteral("https://zurma.example.com/en/");
  case 2: return QStringLiteral("https://zurma.example.com/fr/");
  case 3: return QStringLiteral("https://zurma.example.com/it/");
  default: return QStringLiteral("https://zurma.example.com/de/");
  }
}

QString ZurmaLabelRangePage() { return QStringLiteral("https://zurma.example.com/de/etiketten/"); }
QString DacelHomePage() { return QStringLiteral("https://dacel.example.org/"); }
QString OnlineShopPage() { return QStringLiteral("https://shop.quira.example.net/"); }

QString FlashTutorialPage(int Language, bool BusinessCard)
{
  const char* page = nullptr;
  // The business-card table has a French page (2) that the other table lacks, so French falls to
  // English there; both tables use the same Russian page for 15.
  if (BusinessCard) {
    switch (Language) {
    case 0: page = "Flash/deu/contenidor_business_deu.html"; break;
    case 2: page = "Flash/fra/contenidor_business_fra.html"; break;
    case 4: page = "Flash/cast/contenidor_business_es.html"; break;
    case 5: page = "Flash/por/contenidor_business_port.html"; break;
    case 15: page = "Flash/rus/contenidor_zodazar_rus.html"; break;
    default: page = "Flash/eng/contenidor_business_en.html"; break;
    }
  } else {
    switch (Language) {
    case 0: page = "Flash/deu/contenidor_zodazar_deu.html"; break;
    case 4: page = "Flash/spa/contenidor_zodazar_es.html"; break;
    case 5: page = "Flash/por/contenidor_zodazar_port.html"; break;
    case 15: page = "Flash/rus/contenidor_zodazar_rus.html"; break;
    default: page = "Flash/eng/contenidor_zodazar_en.html"; break;
    }
  }
  // fromLatin1 is enough because every path in the tables is plain ASCII.
  return GetExeFolder() + QString::fromLatin1(page);
}

QString CatalogueFile(const QString& Name)
{
  // Blanks are trimmed first, so a name of only blanks counts as empty. A name with a separator or
  // with ".." anywhere, such as "../x.pdf" or "a..b.pdf", gives an empty result.
  const QString n = Name.trimmed();
  if (n.isEmpty() || n.contains(QLatin1Char('/')) || n.contains(QLatin1Char('\\')) ||
      n.contains(QStringLiteral("..")))
    return QString();
  return GetExeFolder() + n;
}

bool IsWebAddress(const QString& Link)
{
  return Link.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
         Link.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive);
}

THotSpotAction HotSpotAction(const QString& Link, const QString& HelpFolder, int PageCount)
{
  THotSpotAction a;
  // The prefixes are tested in this order; a link shorter than a prefix fails that test because
  // left() then returns the whole link. Any link matching none of them keeps Kind None.
  if (Link.left(6).compare(QStringLiteral("intern"), Qt::CaseInsensitive) == 0) {
    a.Kind = THotSpotKind::Manual;
  } else if (Link.left(4).compare(QStringLiteral("http"), Qt::CaseInsensitive) == 0) {
    // Other schemes that merely start with "http" are not handed on.
    if (IsWebAddress(Link)) {
      a.Kind = THotSpotKind::WebPage;
      a.Target = Link;
    }
  } else if (Link.left(9).compare(QStringLiteral("redir.htm"), Qt::CaseInsensitive) == 0) {
    // n is 0 when the parameter is missing or not a whole number; then no stepping happens and the
    // target is "w0.htm".
    int n = GetQueryParamInt(Link, QStringLiteral("n"), 0);
    // Without pages there is nothing to step through.
    if (n != 0 && PageCount > 0) {
      QString dir;
      GetQueryParam(Link, QStringLiteral("dir"), QString(), dir);
      // Pages are numbered 1..PageCount. With PageCount 5: "next" from 5 gives 5 % 5 + 1 = 1,
      // "prev" from 1 gives (1 + 3) % 5 + 1 = 5, "prev" from 3 gives (3 + 3) % 5 + 1 = 2.
      if (dir.compare(QStringLiteral("next"), Qt::CaseInsensitive) == 0)
        n = n % PageCount + 1;
      else if (dir.compare(QStringLiteral("prev"), Qt::CaseInsensitive) == 0)
        n = (n + PageCount - 2) % PageCount + 1;
    }
    a.Kind = THotSpotKind::HelpPage;
    // Without a dir of "next" or "prev" (any case) the page n itself is opened.
    a.Target = HelpFolder + QStringLiteral("w%1.htm").arg(n);
  }
  return a;
}
