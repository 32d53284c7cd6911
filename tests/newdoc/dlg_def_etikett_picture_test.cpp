// A picture of the custom sheet dialog, German and English.
#include "common/FakeServices.h"
#include "core/DefaultTexts.h"
#include "core/Localizer.h"
#include "core/ui/LocalizerForm.h"
#include "newdoc/ui/DlgDefEtikett.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace newdoc_dlg_def_etikett_picture_test_cases {

TEST(DlgDefEtikettPicture, GermanAndEnglish)
{
  FakeServices fakes;
  QTemporaryDir lang;
  // Both shipped text files go into a folder of the test's own, so one folder serves language 0
  // and language 1 in the loop below.
  QFile::copy(":/lang/100.ini", lang.filePath("100.ini"));
  QFile::copy(":/lang/101.ini", lang.filePath("101.ini"));
  for (int language : {0, 1}) {
    auto l = std::make_unique<TLocalizer>();
    RegisterGlobalDefaultTexts(*l);
    l->SetLanguageFolder(lang.path());
    ResetLocalizer(std::move(l));
    InstallWidgetTextAccess(Localizer());
    Localizer().SetLanguage(language);
    TDlgDefEtikett d;
    d.show();
    // Posted events run before the grab, so the picture shows the dialog after its show has been
    // handled.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(
      d.grab().save(QStringLiteral(QUIRA_TEST_OUT "/dlg_defetikett_%1.png").arg(language ? "en" : "de")));
  }
  // Resets the global localizer so the last language of the loop does not reach later tests.
  ResetLocalizer();
}
} // namespace newdoc_dlg_def_etikett_picture_test_cases
