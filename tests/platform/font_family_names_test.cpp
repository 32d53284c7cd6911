// The names under which installed font families are offered, and how such
// a name finds its family again.
#include "platform/FontService.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace platform_font_family_names_test_cases {

using platform::FontService;

// Qt names a family that several foundries make once per foundry.
TEST(FontFamilyNames, AFamilyIsOfferedByItsOwnNameUnlessItsMakersDiffer)
{
  const struct
  {
    const char* What;
    QStringList Qt;
    QStringList Offered;
  } Cases[] = {
    {"one maker, spelled two ways (a Type 1 and an OpenType file)",
     {"D050000L [urw]", "D050000L [URW ]", "DejaVu Sans"},
     {"D050000L", "DejaVu Sans"}},
    {"a file that names no maker", {"C059 [UKWN]", "C059 [urw]"}, {"C059"}},
    {"three files of one maker",
     {"Nimbus Sans [urw]", "Nimbus Sans [URW ]", "Nimbus Sans [UKWN]"},
     {"Nimbus Sans"}},
    {"two makers: each stays a choice",
     {"Helvetica [Adobe]", "Helvetica [Linotype]", "Helvetica [UKWN]"},
     {"Helvetica [Adobe]", "Helvetica [Linotype]", "Helvetica [UKWN]"}},
    {"a family of one foundry",
     {"Liberation Sans", "Liberation Serif"},
     {"Liberation Sans", "Liberation Serif"}},
    {"a lone foundry name", {"Foo [bar]"}, {"Foo"}},
    {"brackets inside a name", {"Old [Style] Sans"}, {"Old [Style] Sans"}},
    {"letter case of the family", {"Z003 [urw]", "z003 [URW ]"}, {"Z003"}},
    {"nothing installed", {}, {}},
  };
  for (const auto& c : Cases)
    EXPECT_EQ(FontService::UserFamilyNames(c.Qt), c.Offered) << c.What;
  EXPECT_EQ(FontService::FamilyWithoutFoundry(QStringLiteral("Standard Symbols PS [URW ]")),
            QStringLiteral("Standard Symbols PS"));
  EXPECT_EQ(FontService::FamilyWithoutFoundry(QStringLiteral("DejaVu Sans")), QStringLiteral("DejaVu Sans"));
}

// A family offered without its foundry is measured and drawn in the file
// Qt shows for that name, not in the sans face that stands in for unknown
// names; a name with its foundry keeps that foundry's file.
TEST(FontFamilyNames, ANameWithoutFoundryFindsTheFamilyQtShows)
{
  int Checked = 0;
  for (const QString& F : QFontDatabase::families()) {
    const QString Base = FontService::FamilyWithoutFoundry(F);
    if (Base == F)
      continue;
    SCOPED_TRACE(F.toStdString());
    EXPECT_EQ(FontService::Instance().ResolveFamily(F), F);
    const QString Shown = QFontInfo(QFont(Base)).family();
    EXPECT_EQ(FontService::Instance().ResolveFamily(Base), Shown);
    EXPECT_EQ(FontService::Instance().ResolveFamily(Base.toLower()), Shown);
    ++Checked;
  }
  if (Checked == 0)
    GTEST_SKIP() << "no family of several foundries is installed (fonts-urw-base35 has some)";
}

} // namespace platform_font_family_names_test_cases
