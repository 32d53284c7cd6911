// The cancel window: its controls, its words in German and English, and a
// picture of it to look at.
#include "core/LocalizerEnv.h"
#include "platform/CanvasPrinter.h"
#include "printing/ui/DlgDruckAbbrechen.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace printing_dlg_druck_abbrechen_test_cases {

TEST(DlgDruckAbbrechen, WordsAndLook)
{
  TLocalizerEnv Env;
  QFile English(":/lang/101.ini");
  ASSERT_TRUE(English.open(QIODevice::ReadOnly));
  {
    QFile Out(Env.LanguageFile(1));
    ASSERT_TRUE(Out.open(QIODevice::WriteOnly));
    Out.write(English.readAll());
  }
  struct Case
  {
    int Language;
    const char* Caption;
    const char* Button;
    const char* Text;
  } Cases[] = {{0, "Drucken", "Abbrechen", "Drucke Etikett 3 auf Seite 2"},
               {1, "Print", "Cancel", "Print label 3 on page 2"}};
  for (const Case& C : Cases) {
    Localizer().SetLanguage(C.Language);
    TDlgDruckAbbrechen W;
    EXPECT_EQ(W.objectName(), "DlgDruckAbbrechen");
    EXPECT_EQ(W.windowTitle(), C.Caption);
    EXPECT_EQ(W.cmdAbbrechen->objectName(), "cmdAbbrechen");
    EXPECT_EQ(W.cmdAbbrechen->text(), C.Button);
    EXPECT_EQ(W.lText->objectName(), "lText");
    EXPECT_TRUE(W.isVisible());
    EXPECT_FALSE(W.isModal());
    EXPECT_TRUE(W.windowFlags() & Qt::WindowStaysOnTopHint);
    W.SetText(FormatLangText("IDS_DLGDRUCKABBRECHENMSG2", {3, 2}));
    EXPECT_EQ(W.lText->text(), C.Text);
    W.grab().save(QStringLiteral(QUIRA_TEST_OUT "/dlgdruckabbrechen_%1.png").arg(C.Language));
  }
}
} // namespace printing_dlg_druck_abbrechen_test_cases
