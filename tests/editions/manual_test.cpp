// The manuals shipped beside the programs: real PDF files (read back with
// poppler's tools) that the Help menu's chain finds in both languages.
#include "common/FakeServices.h"
#include "core/SettingsEnv.h"

#include "core/Localizer.h"
#include "core/RegIniFile.h"
#include "editor/HelpLinks.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

namespace editions_manual_test_cases {

namespace {

const QString ProgramDir = QDir::cleanPath(QStringLiteral(QUIRA_TEST_OUT "/../../editions")) + '/';

QString PdfText(const QString& File)
{
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {File, QStringLiteral("-")});
  if (!p.waitForFinished(10000) || p.exitCode() != 0)
    return QString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST(Manual, EachProgramFindsItsManualInGermanAndEnglish)
{
  if (QStandardPaths::findExecutable("pdftotext").isEmpty())
    GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  TSettingsEnv env;
  FakeServices fakes;
  SetProgramFolder(ProgramDir);
  for (const char* program : {"QUIRALabelSE", "QUIRA_DodaraduzevuSE", "QUIRAZODazarSE"}) {
    SetProgramFileName(QString::fromLatin1(program));
    Localizer().SetLanguage(0);
    const QString german = FindManualFile(Localizer(), 1);
    EXPECT_EQ(german, ProgramDir + program + "_deu.pdf");
    EXPECT_TRUE(PdfText(german).contains(QStringLiteral("Wählen Sie Datei > Neu."))) << program;
    Localizer().SetLanguage(1);
    const QString english = FindManualFile(Localizer(), 1);
    EXPECT_EQ(english, ProgramDir + program + "_eng.pdf");
    EXPECT_TRUE(PdfText(english).contains(QStringLiteral("Choose File > New."))) << program;
  }
  SetProgramFileName(QString());
  ResetLocalizer();
}
} // namespace editions_manual_test_cases
