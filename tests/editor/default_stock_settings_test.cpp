// The default label stock a new document starts on comes from the settings,
// which the user takes from system to system: a stock saved where the
// decimal sign is a comma is read where it is a point, and one that cannot
// be read is named and stays in the settings as it is.
#include "EditorEnv.h"

#include "core/Localizer.h"
#include "core/RegIniFile.h"
#include "editor/ui/Child.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace editor_default_stock_settings_test_cases {

TEST(DefaultStockSettings, AStockOfEitherDecimalSignIsTakenAndOneUnreadableIsNamed)
{
  TEditorEnv Env;
  const QLocale Saved;
  auto M = Env.MakeMaster();
  struct Case
  {
    const char* Stored;
    QLocale::Language Reader;
    float Hoehe;
    bool Named;
  };
  const Case Cases[] = {
    {"210,297,70,\"37,13\",0,0,0,0,3,8,0,0,\"Adress, 3 x 8\",QUIRA58622", QLocale::English, 37.13f, false},
    {"210,297,70,37.13,0,0,0,0,3,8,0,0,\"Adress, 3 x 8\",QUIRA58622", QLocale::German, 37.13f, false},
    {"210,297,70,3x,0,0,0,0,3,8,0,0,\"Adress, 3 x 8\",QUIRA58622", QLocale::English, 297, true},
  };
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Stored);
    GetRegIniFile().WriteString(QStringLiteral("Standard"), QStringLiteral("Default"),
                                QString::fromUtf8(K.Stored));
    QLocale::setDefault(QLocale(K.Reader));
    Env.Fakes.Messages->Shown.clear();
    TChild* C = M->NewChild();
    EXPECT_EQ(C->Etikett().Hoehe, K.Hoehe);
    if (K.Named) {
      ASSERT_EQ(Env.Fakes.Messages->Shown.size(), 1);
      EXPECT_EQ(Env.Fakes.Messages->Shown[0].Text,
                FormatLangText(QStringLiteral("IDS_STANDARDETIKETTUNLESBAR"), {QString::fromUtf8(K.Stored)}));
    } else
      EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty());
    // The user's stock stays as it was stored.
    EXPECT_EQ(GetRegIniFile().ReadString(QStringLiteral("Standard"), QStringLiteral("Default"), QString()),
              QString::fromUtf8(K.Stored));
    C->SetModified(false);
    C->mnuSchliessenClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents();
  }
  QLocale::setDefault(Saved);
}

} // namespace editor_default_stock_settings_test_cases
