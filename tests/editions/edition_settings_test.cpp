// The three programs' settings, as the product table gives them.
#include "editions/EditionSettings.h"

#include <gtest/gtest.h>

namespace editions_edition_settings_test_cases {

TEST(EditionSettings, EachProgramHasItsOwnTable)
{
  const struct
  {
    TEditionSettings S;
    TEdition Edition;
    const char* Caption;
    const char* Extension;
    const char* RootKey;
    bool Counter, Barcode, RotateText, Database, Aecoc, ProductName;
    const char* InternetLabel;
    int AboutHeight;
  } rows[] = {
    {LabelEdition(), TEdition::Label, "QUIRA Label", "lzq", "Software\\QUIRA\\QUIRALabel", true, true, false,
     true, true, true, "Internet:", 297},
    {BusinessCardEdition(), TEdition::BusinessCard, "QUIRA Business Card Software", "qvb",
     "Software\\QUIRA\\DodaraduZevu", false, false, false, false, false, false,
     "Dirección en Internet:", 297},
    {CDLabelEdition(), TEdition::CDLabel, "QUIRA CD Label", "lab", "Software\\QUIRA\\ZODazar", false, false,
     true, false, false, false, "Dirección en Internet:", 307},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.Caption);
    EXPECT_EQ(r.S.Edition, r.Edition);
    EXPECT_EQ(r.S.Caption, QString::fromUtf8(r.Caption));
    EXPECT_EQ(r.S.FullCaption(), QString::fromUtf8(r.Caption) + " SE");
    EXPECT_EQ(r.S.DocumentExtension, r.Extension);
    EXPECT_EQ(r.S.ProductRootKey, r.RootKey);
    EXPECT_EQ(r.S.EnabledLanguagesMask, 0xFEF7); // all but Italian (3) and Czech (8)
    EXPECT_EQ(r.S.ShowCounterTool, r.Counter);
    EXPECT_EQ(r.S.ShowBarcodeTool, r.Barcode);
    EXPECT_EQ(r.S.ShowRotateTextTool, r.RotateText);
    EXPECT_EQ(r.S.DatabaseMenu, r.Database);
    EXPECT_EQ(r.S.AECOCItem, r.Aecoc);
    EXPECT_EQ(r.S.AboutShowsProductName, r.ProductName);
    EXPECT_EQ(r.S.AboutInternetLabel, QString::fromUtf8(r.InternetLabel));
    EXPECT_EQ(r.S.AboutClientHeight, r.AboutHeight);
  }
}
} // namespace editions_edition_settings_test_cases
