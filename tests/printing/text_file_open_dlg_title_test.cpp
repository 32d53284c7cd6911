// The text-file dialog's title in the language chosen, also after a switch
// while it is open.
#include "common/FakeServices.h"
#include "core/Localizer.h"
#include "core/SettingsEnv.h"
#include "printing/ui/TextFileOpenDlg.h"

#include <gtest/gtest.h>

namespace printing_text_file_open_dlg_title_test_cases {

TEST(TextFileOpenDlgTitle, SpeaksTheLanguageChosen)
{
  FakeServices Fakes;
  TSettingsEnv Settings;
  ResetLocalizer();
  const struct
  {
    int Language;
    const char* Title;
  } Cases[] = {{0, "CSV/Text"}, {1, "CSV/Text"}, {2, "CSV/Texte"}, {14, "CSV/Κείμενο"}, {15, "CSV/Текст"}};
  for (const auto& K : Cases) {
    Localizer().SetLanguage(K.Language);
    TTextFileOpenDlg D;
    EXPECT_EQ(D.windowTitle(), QString::fromUtf8(K.Title)) << K.Language;
  }
  TTextFileOpenDlg Open;
  Localizer().SetLanguage(14);
  EXPECT_EQ(Open.windowTitle(), QStringLiteral("CSV/Κείμενο"));
  ResetLocalizer();
}

} // namespace printing_text_file_open_dlg_title_test_cases
