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
#include <QDialog>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include "platform/ui/ModalFocus.h"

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
// A question of the job (the printer is stopped: print anyway?) opens over
// the cancel window and takes the keyboard; "Nein" ends the job at once, so
// the cancel window goes while the keyboard is still on its way back to it
// from the question. It ends on the main window all the same, not on no
// window at all (without a window manager nothing else would give it back).
TEST(DlgDruckAbbrechen, TheKeyboardGoesBackToTheMainWindowAfterAQuestionEndedTheJob)
{
  platform::InstallModalFocusReturn();
  const auto HasKeyboard = [](QWidget& W) {
    return QTest::qWaitFor([&W] { return QGuiApplication::focusWindow() == W.windowHandle(); }, 2000);
  };
  QWidget Main;
  Main.resize(300, 200);
  Main.show();
  Main.activateWindow();
  ASSERT_TRUE(HasKeyboard(Main));
  auto Progress = std::make_unique<TDlgDruckAbbrechen>(&Main);
  ASSERT_TRUE(HasKeyboard(*Progress));
  QDialog Question;
  QTimer::singleShot(0, &Question, [&] {
    Question.windowHandle()->requestActivate();
    EXPECT_TRUE(HasKeyboard(Question));
    Question.reject();
  });
  Question.exec();
  // The job ends right after the answer, before any event is handled.
  Progress.reset();
  EXPECT_TRUE(HasKeyboard(Main)) << "no window has the keyboard after the job";
}

} // namespace printing_dlg_druck_abbrechen_test_cases
