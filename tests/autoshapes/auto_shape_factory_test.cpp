// The registry of shape classes: fixed order, look-up without regard to
// case, and what the user sees for unknown and duplicate names.
#include "autoshapes/AutoShapeFactory.h"
#include "autoshapes/AutoShapeClassNames.h"
#include "autoshapes/PfeilShape.h"

#include "common/FakeServices.h"

#include <gtest/gtest.h>

namespace autoshapes_auto_shape_factory_test_cases {

namespace {

// The framework's box, the basic shapes, then the catalogue, in the order
// documents and the editor rely on.
const QStringList AllNames = {
  "TDefaultShape",
  "TPfeilShape",
  "TRundPfeilShape",
  "TPfeilKerbeShape",
  "TBanderoleShape",
  "TSternShape",
  "TSternShape8",
  "TSternShape16",
  "TSternShape24",
  "TSternShape32",
  "THerzShape",
  "TPapierrolleShape",
  "TRoundRectShape",
  "TEllipseShape",
  "TRechteckShape",
  "TRundPfeilRShape",
  "TBandOGekrShape",
  "TBandUGekrShape",
  "TTrapezShape",
  "TSextettShape",
  "TParalleloGrammShape",
  "TDirectionArrowShape",
  "TDirectionArrowNotchShape",
  "TPfeilNotchShape",
  "TSternShape4",
  "TWelleShape",
  "TDoppelWelleShape",
  "TMondShape",
  "TSonneShape",
  "TGefalteteEckeShape",
  "TPfeilZebraShape",
  "TSmileyShape",
  "TExplosionShape1",
  "TDreieckGleichSeitigShape",
  "TDreieckRechtWShape",
  "TRauteShape",
  "TZylinderShape",
  "TSchmuckrahmenShape",
  "TRadShape",
  "THalbbogenShape",
  "TRegelQuintettShape",
  "TSternZackShape5",
  "TRechteckPfeilShape",
  "TGewitterblitzShape",
  "TWuerfelShape",
  "TRechtsGekrPfeilShape",
  "TPfeilLRShape",
  "TPfeilRechtWOShape",
  "TKreuzShape",
  "TRahmenShape",
  "TPfeilLOShape",
  "TLegendePfeilRShape",
  "TLegendePfeilLRShape",
  "TLegendePfeilLROUShape",
  "TPfeilLShape",
  "TPfeilOShape",
  "TPfeilUShape",
  "TLegendeRechteckShape",
  "TLegendeRechteckAbgerundetShape",
  "TLegendeOvalShape",
  "TLegendeWolkeShape",
  "TPfeilOUShape",
  "TPfeilLROUShape",
  "TPfeilLROShape",
  "TExplosionShape2",
  "TPfeilShape180",
  "TLegendePfeilLShape",
  "TLegendePfeilOShape",
  "TLegendePfeilUShape",
  "TLegendePfeilOUShape",
  "TBanderoleShape1",
  "TPapierrolleShape1",
  "TOctettShape",
  "TRundPfeilLShape",
  "TRundPfeilOShape",
  "TRundPfeilUShape",
};

// The factory must register exactly the names of AllNames, in this order; the tests below compare
// against this alias.
const QStringList& RegisteredNames = AllNames;

} // namespace

TEST(AutoShapeFactory, RegistryHoldsTheClassesInTheirFixedOrder)
{
  FakeServices fakes;
  EXPECT_EQ(AutoShapeFactory().Names(), RegisteredNames);
  // AutoShapeFactory hands out one shared factory, so two calls give the same address.
  EXPECT_EQ(&AutoShapeFactory(), &AutoShapeFactory());
  // Building and reading the registry must not raise any message, a duplicate report included.
  EXPECT_TRUE(fakes.Messages->Shown.isEmpty());
}

TEST(AutoShapeFactory, EveryRegisteredNameConstructsItsClass)
{
  FakeServices fakes;
  for (const QString& name : RegisteredNames) {
    // Each name is asked for as written, in lower case and in upper case, and ClassName must still
    // give the registered spelling.
    for (const QString& asked : {name, name.toLower(), name.toUpper()}) {
      auto shape = AutoShapeFactory().CreateShape(asked);
      ASSERT_TRUE(shape) << asked.toStdString();
      EXPECT_EQ(shape->ClassName(), name) << asked.toStdString();
    }
  }
  EXPECT_TRUE(fakes.Messages->Shown.isEmpty());
}

TEST(AutoShapeFactory, LookupIgnoresCase)
{
  FakeServices fakes;
  auto shape = AutoShapeFactory().CreateShape("tpfeilshape");
  EXPECT_NE(dynamic_cast<TPfeilShape*>(shape.get()), nullptr);
  EXPECT_TRUE(fakes.Messages->Shown.isEmpty());
}

TEST(AutoShapeFactory, EachCallMakesANewObject)
{
  auto a = AutoShapeFactory().CreateShape("TEllipseShape");
  auto b = AutoShapeFactory().CreateShape("TEllipseShape");
  // Each creation builds its own object, so two shapes of one class never share state.
  EXPECT_NE(a.get(), b.get());
}

TEST(AutoShapeFactory, UnknownNameIsReportedAndGivesThePlainBox)
{
  struct Case
  {
    QString Name;
    QString Message;
  };
  // An empty name and a name with a trailing space are unknown too: the look-up ignores case but
  // not spaces, and the message repeats the name as given.
  const Case cases[] = {
    {"TGibtEsNichtShape", "AutoShape ist nicht registriert: TGibtEsNichtShape"},
    {"", "AutoShape ist nicht registriert: "},
    {"TPfeilShape ", "AutoShape ist nicht registriert: TPfeilShape "},
  };
  for (const Case& c : cases) {
    // A fresh FakeServices per case, so each case sees only its own message.
    FakeServices fakes;
    auto shape = AutoShapeFactory().CreateShape(c.Name);
    ASSERT_TRUE(shape);
    // An unknown name falls back to the plain box, which declares no handles.
    EXPECT_EQ(shape->ClassName(), "TDefaultShape");
    EXPECT_EQ(shape->HotTrackData.HandleCount, 0);
    ASSERT_EQ(fakes.Messages->Shown.size(), 1);
    EXPECT_EQ(fakes.Messages->Shown[0].Text, c.Message);
    EXPECT_EQ(fakes.Messages->Shown[0].Buttons, platform::mbOK);
  }
}

TEST(AutoShapeFactory, DuplicateRegistrationIsReportedAndTheFirstStays)
{
  FakeServices fakes;
  const int before = AutoShapeFactory().Count();
  // Registering TPfeilShape a second time in the shared factory must leave the count unchanged and
  // show the name in angle brackets, as an information box with only OK.
  AutoShapeFactory().RegisterShape<TPfeilShape>();
  EXPECT_EQ(AutoShapeFactory().Count(), before);
  ASSERT_EQ(fakes.Messages->Shown.size(), 1);
  EXPECT_EQ(fakes.Messages->Shown[0].Text, "Doppelter ShapeName registriert: <TPfeilShape>");
  EXPECT_EQ(fakes.Messages->Shown[0].Type, platform::MsgType::Information);
  EXPECT_EQ(fakes.Messages->Shown[0].Buttons, platform::mbOK);

  // In a factory of its own: a second class under the same name in another
  // case does not replace the first.
  fakes.Messages->Clear();
  // A factory of its own, so this check leaves the shared registry untouched.
  TAutoShapeFactory f;
  f.RegisterShape<TPfeilShape>();
  // Registered under a name that differs only in case, with a maker of another class; the message
  // quotes the name as passed, not the stored one.
  f.RegisterShape("tpfeilSHAPE", [] { return std::unique_ptr<TAbstractAutoShape>(new TSternShape); });
  EXPECT_EQ(f.Count(), 1);
  EXPECT_EQ(fakes.Messages->Texts(), QStringList{"Doppelter ShapeName registriert: <tpfeilSHAPE>"});
  // Any letter case still builds the first class, and mapping 0 keeps the first spelling.
  EXPECT_EQ(f.CreateShape("TPFEILSHAPE")->ClassName(), "TPfeilShape");
  EXPECT_EQ(f.Mapping(0).Name, "TPfeilShape");
}

TEST(AutoShapeFactory, TheFlyoutOffersEveryShapeButFour)
{
  FakeServices fakes;
  const QStringList& offered = AutoShapeClassNames();
  // The flyout offers 72 names; together with the unoffered ones, their case-folded keys must give
  // 76 distinct entries, one per registered class.
  ASSERT_EQ(offered.size(), 72);
  QStringList keys;
  for (const QString& n : offered + UnofferedShapeClassNames())
    keys << TAutoShapeFactory::Key(n);
  // Removing duplicates makes a name listed twice, or listed in both lists, show up as a count
  // below 76.
  keys.removeDuplicates();
  EXPECT_EQ(keys.size(), 76);
  for (const QString& name : AllNames)
    EXPECT_TRUE(keys.contains(TAutoShapeFactory::Key(name))) << name.toStdString();
  // Every offered name makes its class, also the two in another letter case.
  for (const QString& name : offered) {
    // Compared in upper case because some offered names differ from their class names only in
    // letter case.
    EXPECT_EQ(AutoShapeFactory().CreateShape(name)->ClassName().toUpper(), name.toUpper());
  }
  EXPECT_TRUE(fakes.Messages->Shown.isEmpty());
}
} // namespace autoshapes_auto_shape_factory_test_cases
