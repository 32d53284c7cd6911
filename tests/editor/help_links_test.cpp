// Where the Help menu's links lead, and the query helpers of help links.
#include "EditorEnv.h"

#include "core/Exception.h"
#include "editor/HelpLinks.h"
#include "editor/UrlQuery.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>

namespace editor_help_links_test_cases {

namespace {

// Creates or truncates the file and writes a short PDF header, so the manual and catalogue lookups
// see it as present.
void Touch(const QString& Path)
{
  QFile f(Path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("%PDF-1.4\n");
}

} // namespace

TEST(UrlQuery, ParsesThePairsOfAQuery)
{
  const struct
  {
    const char* Query;
    const char* Name;
    bool Found;
    const char* Value;
  } cases[] = {
    {"a=1&ab=2", "ab", true, "2"}, {"a=1&ab=2", "a", true, "1"},
    {"ab=2&a=1", "a", true, "1"}, // "ab" does not end where "a" does
    {"N=7", "n", true, "7"},       {"v=%41+b", "v", true, "A b"},
    {"v=%4", "v", true, "%4"}, // "%" without both digits stays
    {"v=x%", "v", true, "x%"},     {"v=%4a%4A", "v", true, "JJ"},
    {"v=", "v", true, ""},         {"x=1", "v", false, ""},
    {"", "v", false, ""},          {"v", "v", false, ""},
    {"a=1&&v=2", "v", true, "2"},
  };
  for (const auto& c : cases) {
    // Each case starts from "old", so the cases that are not found also show that the output is
    // set to empty rather than left alone.
    QString v = "old";
    EXPECT_EQ(ParseQueryParam(c.Query, c.Name, v), c.Found) << c.Query;
    EXPECT_EQ(v, QString::fromUtf8(c.Value)) << c.Query;
  }
  QString v;
  // A link without "?" gives the default; a query that lacks the name gives empty, not the
  // default.
  GetQueryParam("redir.htm?n=3&dir=next", "dir", "none", v);
  EXPECT_EQ(v, "next");
  GetQueryParam("redir.htm", "dir", "none", v);
  EXPECT_EQ(v, "none");
  GetQueryParam("redir.htm?n=3", "dir", "none", v);
  EXPECT_EQ(v, ""); // a query without the name gives empty
  // A value that does not read as a number, or a link without a query, falls back to the given
  // default of 5.
  EXPECT_EQ(GetQueryParamInt("p?n=12", "n", 5), 12);
  EXPECT_EQ(GetQueryParamInt("p?n=x", "n", 5), 5);
  EXPECT_EQ(GetQueryParamInt("p", "n", 5), 5);
  // HexToInt reads at most the given count of characters: with a count of 1, "1F" stops after "1"
  // and gives 1, and an empty string gives 0.
  EXPECT_EQ(HexToInt("  1F", 4), 31);
  EXPECT_EQ(HexToInt("ff", 2), 255);
  EXPECT_EQ(HexToInt("1F", 1), 1);
  EXPECT_EQ(HexToInt("", 2), 0);
}

// A redir link moves n one page in the direction given, wrapping within Count pages: next from 5
// gives 1, prev from 1 gives 5. A missing dir keeps n, and a missing n counts as 0. The target is
// the folder plus "w", then n, then ".htm".
TEST(HelpLinks, HotSpotsOpenTheManualWebPagesOrHelpPages)
{
  const QString folder = "/p/HTMLHelp/deu/";
  const struct
  {
    const char* Link;
    int Count;
    THotSpotKind Kind;
    const char* Target;
  } cases[] = {
    {"Intern:manual", 5, THotSpotKind::Manual, ""},
    {"https://www.example.com/a", 5, THotSpotKind::WebPage, "https://www.example.com/a"},
    {"HTTP://www.example.com/", 5, THotSpotKind::WebPage, "HTTP://www.example.com/"},
    {"httpx:evil", 5, THotSpotKind::None, ""}, // only web addresses reach the desktop
    {"redir.htm?n=3&dir=next", 5, THotSpotKind::HelpPage, "/p/HTMLHelp/deu/w4.htm"},
    {"redir.htm?n=5&dir=NEXT", 5, THotSpotKind::HelpPage, "/p/HTMLHelp/deu/w1.htm"},
    {"redir.htm?n=1&dir=prev", 5, THotSpotKind::HelpPage, "/p/HTMLHelp/deu/w5.htm"},
    {"redir.htm?n=3", 5, THotSpotKind::HelpPage, "/p/HTMLHelp/deu/w3.htm"},
    {"redir.htm?n=3&dir=next", 0, THotSpotKind::HelpPage, "/p/HTMLHelp/deu/w3.htm"}, // no pages: n stays
    {"redir.htm?dir=next", 5, THotSpotKind::HelpPage, "/p/HTMLHelp/deu/w0.htm"},
    {"mailto:x@example.com", 5, THotSpotKind::None, ""},
  };
  for (const auto& c : cases) {
    // Only links whose scheme reads as http or https, in any case, come back as WebPage; mailto
    // and look-alikes give None with an empty target.
    const THotSpotAction a = HotSpotAction(c.Link, folder, c.Count);
    EXPECT_EQ(a.Kind, c.Kind) << c.Link;
    EXPECT_EQ(a.Target, QString::fromUtf8(c.Target)) << c.Link;
  }
}

TEST(HelpLinks, CatalogueNamesStayInTheProgramFolder)
{
  TEditorEnv env;
  // Only a bare file name resolves into the program folder; empty, blank, separated, dotted or
  // absolute names give an empty path.
  EXPECT_EQ(CatalogueFile("Katalog.pdf"), env.Settings.Bin() + "Katalog.pdf");
  for (const char* bad : {"", "  ", "../x.pdf", "a/b.pdf", "a\\b.pdf", "..pdf", "/etc/passwd"})
    EXPECT_TRUE(CatalogueFile(bad).isEmpty()) << bad;
}

// The manual: the language's file, then English (German for the business
// card manual), then the program's name with ".pdf", else an error.
TEST(HelpLinks, TheManualChainEndsInAnError)
{
  TEditorEnv env;
  SetProgramFileName("QUIRALabelSE");
  const QString bin = env.Settings.Bin();
  Localizer().SetLanguage(0);
  // The lambda turns the thrown error into text, so the error and the found paths compare the same
  // way.
  auto found = [] {
    try {
      return FindManualFile(Localizer(), 1);
    } catch (const Exception& E) {
      return "error: " + E.Message();
    }
  };
  EXPECT_EQ(found(), "error: " + GetLangText("IDS_NOPDFFILE"));
  Touch(bin + "QUIRALabelSE.pdf");
  // Each file touched here takes precedence over the ones touched before it: the plain name, then
  // "_eng", then "_deu" for language 0.
  EXPECT_EQ(found(), bin + "QUIRALabelSE.pdf");
  Touch(bin + "QUIRALabelSE_eng.pdf");
  EXPECT_EQ(found(), bin + "QUIRALabelSE_eng.pdf");
  // The business-card manual falls back to German, not English.
  EXPECT_EQ(FindManualFile(Localizer(), 0), bin + "QUIRALabelSE.pdf");
  Touch(bin + "QUIRALabelSE_deu.pdf");
  EXPECT_EQ(found(), bin + "QUIRALabelSE_deu.pdf");
  // Clears the global program name so that later tests start without it.
  SetProgramFileName(QString());
}

TEST(HelpLinks, ManualAndCataloguesGoThroughTheDesktop)
{
  TEditorEnv env;
  SetProgramFileName("QUIRALabelSE");
  auto m = env.MakeMaster();
  Touch(env.Settings.Bin() + "QUIRALabelSE_deu.pdf");
  m->Action("mnuAnleitung")->trigger();
  EXPECT_EQ(env.Fakes.Desktop->OpenedFiles, QStringList({env.Settings.Bin() + "QUIRALabelSE_deu.pdf"}));
  EXPECT_TRUE(env.Fakes.Messages->Shown.isEmpty());
  // No program for PDF files.
  env.Fakes.Desktop->Result = false;
  m->Action("mnuAnleitung")->trigger();
  ASSERT_EQ(env.Fakes.Messages->Shown.size(), 1);
  EXPECT_EQ(env.Fakes.Messages->Texts()[0], GetLangText("IDS_NOACROBAT"));
  env.Fakes.Messages->Clear();
  // A missing catalogue names its path.
  EXPECT_FALSE(m->OpenPdfFile(env.Settings.Bin() + "fehlt.pdf"));
  EXPECT_TRUE(env.Fakes.Messages->Texts()[0].contains("fehlt.pdf"));
  // Web links: only the online shop reports a failure.
  env.Fakes.Messages->Clear();
  // Even though opening fails, the company page shows no message and still records an https
  // address.
  m->Action("mnuUeberZurma")->trigger();
  EXPECT_TRUE(env.Fakes.Messages->Shown.isEmpty());
  EXPECT_TRUE(env.Fakes.Desktop->OpenedUrls.last().startsWith("https://"));
  // Of the two web links, only the online shop reports the failure to the user.
  m->Action("mnuOnlineShop")->trigger();
  EXPECT_EQ(env.Fakes.Messages->Texts(), QStringList({"Der Internet-Browser konnte nicht geöffnet werden"}));
  SetProgramFileName(QString());
}

TEST(HelpLinks, ZurmaHomePageByLanguage)
{
  // Languages 1 to 3 get their own page; every other number, such as 0, 4 or 15, falls back to the
  // German one.
  EXPECT_TRUE(ZurmaHomePage(1).endsWith("/en/"));
  EXPECT_TRUE(ZurmaHomePage(2).endsWith("/fr/"));
  EXPECT_TRUE(ZurmaHomePage(3).endsWith("/it/"));
  for (int l : {0, 4, 15})
    EXPECT_TRUE(ZurmaHomePage(l).endsWith("/de/")) << l;
  // Every language number from 0 to 15 must give an address that IsWebAddress accepts.
  for (int l = 0; l < 16; ++l)
    EXPECT_TRUE(IsWebAddress(ZurmaHomePage(l)));
}
} // namespace editor_help_links_test_cases
