// The 32 envelopes: default handles as the catalogue lists them and the
// images of the corners, the centre and (0.25, 0.25), worked out from the
// guide formulas (in double precision, outside this program), plus their
// edge cases.
#include "richtext/WATransforms.h"
#include "common/FakeServices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace richtext_wa_transforms_test_cases {

namespace {

// One expected hot-track handle: its Kind, then the current value and the allowed range on each
// axis. The test compares every field with exact equality, so a default must match to the last
// bit. Kind 1 appears only in the two circle rows, whose Y fields run from 0 to 360 around 180.
struct THandleRow
{
  int Kind;
  float XValue, XMin, XMax, YValue, YMin, YMax;
};

struct TImage
{
  float X, Y;
};

// One envelope: the class name the factory must produce, its default handles in record order, and
// the images of the six Probes. Each image is paired by index with a probe.
struct TEnvelopeRow
{
  const char* Name;
  std::vector<THandleRow> Handles;
  // Images of (0, 0), (1, 0), (0, 1), (1, 1), (0.5, 0.5), (0.25, 0.25).
  std::vector<TImage> Images;
};

// The table order is also the registration order, because RegisteredInPairsAfterTheIdentity
// compares Rows[i] with Mapping(i + 1). Adding or moving a row therefore means changing the
// factory as well. Example from TWAAchteck: a handle YValue of -0.25 moves the top corners to y
// 0.25 and the bottom corners to y 0.75.
const std::vector<TEnvelopeRow> Rows = {
  {"TWAScherung",
   {{0, 0, -0.2f, 0.2f, 0.5f, 0.5f, 0.5f}},
   {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0.5f, 0.5f}, {0.25f, 0.25f}}},
  {"TWAAchteck",
   {{0, -0.5f, -0.5f, -0.5f, -0.25f, -0.5f, 0}},
   {{0, 0.25f}, {1, 0.25f}, {0, 0.75f}, {1, 0.75f}, {0.5f, 0.5f}, {0.2475f, 0.28125f}}},
  {"TWADachOben",
   {{0, -0.5f, -0.5f, -0.5f, 0, -0.5f, 0.5f}},
   {{0, 0.5f}, {1, 0.5f}, {0, 1}, {1, 1}, {0.5f, 0.5f}, {0.25f, 0.4375f}}},
  {"TWADachUnten",
   {{0, -0.5f, -0.5f, -0.5f, 0, -0.5f, 0.5f}},
   {{0, 0}, {1, 0}, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.1875f}}},
  {"TWASchwalbenschwanzOben",
   {{0, -0.5f, -0.5f, -0.5f, -0.25f, -0.5f, 0}},
   {{0, 0.25f}, {1, 0.25f}, {0, 1}, {1, 1}, {0.5f, 0.375f}, {0.25f, 0.3125f}}},
  {"TWASchwalbenschwanzUnten",
   {{0, -0.5f, -0.5f, -0.5f, 0.25f, 0, 0.5f}},
   {{0, 0}, {1, 0}, {0, 0.75f}, {1, 0.75f}, {0.5f, 0.625f}, {0.25f, 0.3125f}}},
  {"TWARingRechts",
   {{0, 0, 0, 0, 0.25f, 0, 0.5f}},
   {{0, 0.375f}, {0, 0.375f}, {0, 0.625f}, {0, 0.625f}, {1, 0.5f}, {0.5f, 0.0625f}}},
  {"TWARingLinks",
   {{0, 0, 0, 0, 0.25f, 0, 0.5f}},
   {{0, 0.375f}, {0, 0.375f}, {0, 0.625f}, {0, 0.625f}, {1, 0.5f}, {0.5f, 0.8125f}}},
  {"TWAKreisRingOben",
   {{1, 0.3f, 0, 0.5f, 180, 0, 360}},
   {{0, 0.5f}, {1, 0.5f}, {0.2f, 0.5f}, {0.8f, 0.5f}, {0.5f, 0.1f}, {0.1818f, 0.1818f}}},
  {"TWAKreisRingUnten",
   {{1, 0.3f, 0, 0.5f, 0, 0, 360}},
   {{0.2f, 0.5f}, {0.8f, 0.5f}, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.9f}, {0.25251f, 0.74749f}}},
  {"TWAKrummNachOben",
   {{0, -0.5f, -0.5f, -0.5f, 0.05f, -0.5f, 0.05f}},
   {{0, 0.55f}, {1, 0}, {0, 0.78f}, {1, 0.78f}, {0.54036f, 0.72214f}, {0.28473f, 0.66075f}}},
  {"TWAKrummNachUnten",
   {{0, 0.5f, 0.5f, 0.5f, 0.05f, -0.5f, 0.05f}},
   {{0, 0}, {1, 0.55f}, {0, 0.78f}, {1, 0.78f}, {0.45946f, 0.72208f}, {0.20057f, 0.41406f}}},
  {"TWAZylinderVonUnten",
   {{0, 0, 0, 0, 0.25f, 0, 0.5f}},
   {{0, 0.25f}, {1, 0.25f}, {0, 1}, {1, 1}, {0.4999f, 0.375f}, {0.20282f, 0.2367f}}},
  {"TWAZylinderVonOben",
   {{0, 0, 0, 0, -0.25f, -0.5f, 0}},
   {{0, 0}, {1, 0}, {0, 0.75f}, {1, 0.75f}, {0.4999f, 0.625f}, {0.20282f, 0.3883f}}},
  {"TWASinusOben",
   {{0, -0.5f, -0.5f, -0.5f, -0.35f, -0.5f, -0.2f}, {0, 0, -0.2f, 0.2f, 0.5f, 0.5f, 0.5f}},
   {{0, 0.15f}, {1, 0.15f}, {0, 0.85f}, {1, 0.85f}, {0.49993f, 0.49993f}, {0.2499f, 0.17501f}}},
  {"TWASinusUnten",
   {{0, -0.5f, -0.5f, -0.5f, -0.35f, -0.5f, -0.2f}, {0, 0, -0.2f, 0.2f, 0.5f, 0.5f, 0.5f}},
   {{0, 0.15f}, {1, 0.15f}, {0, 0.85f}, {1, 0.85f}, {0.49993f, 0.50007f}, {0.2499f, 0.47499f}}},
  {"TWASinusDoppeltOben",
   {{0, -0.5f, -0.5f, -0.5f, -0.35f, -0.5f, -0.2f}, {0, 0, -0.2f, 0.2f, 0.5f, 0.5f, 0.5f}},
   {{0, 0.15f}, {1, 0.15f}, {0, 0.85f}, {1, 0.85f}, {0.49995f, 0.50009f}, {0.24995f, 0.32491f}}},
  {"TWASinusDoppeltUnten",
   {{0, -0.5f, -0.5f, -0.5f, -0.35f, -0.5f, -0.2f}, {0, 0, -0.2f, 0.2f, 0.5f, 0.5f, 0.5f}},
   {{0, 0.15f}, {1, 0.15f}, {0, 0.85f}, {1, 0.85f}, {0.49995f, 0.49991f}, {0.24995f, 0.32509f}}},
  {"TWAVergroessern",
   {{0, -0.5f, -0.5f, -0.5f, -0.25f, -0.5f, 0}},
   {{0, 0.25f}, {1, 0.25f}, {0, 0.75f}, {1, 0.75f}, {0.4999f, 0.5f}, {0.22616f, 0.28758f}}},
  {"TWAVerkleinern",
   {{0, -0.5f, -0.5f, -0.5f, -0.25f, -0.5f, 0}},
   {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0.4999f, 0.5f}, {0.22616f, 0.33742f}}},
  {"TWAVergroessernUnten",
   {{0, -0.5f, -0.5f, -0.5f, 0.25f, 0, 0.5f}},
   {{0, 0}, {1, 0}, {0, 0.75f}, {1, 0.75f}, {0.49995f, 0.5f}, {0.24404f, 0.23121f}}},
  {"TWAVerkleinernUnten",
   {{0, -0.5f, -0.5f, -0.5f, 0.25f, 0, 0.5f}},
   {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0.49995f, 0.375f}, {0.24404f, 0.20629f}}},
  {"TWAVergroessernOben",
   {{0, -0.5f, -0.5f, -0.5f, -0.25f, -0.5f, 0}},
   {{0, 0.25f}, {1, 0.25f}, {0, 1}, {1, 1}, {0.49995f, 0.5f}, {0.23212f, 0.30636f}}},
  {"TWAVerkleinernOben",
   {{0, -0.5f, -0.5f, -0.5f, -0.25f, -0.5f, 0}},
   {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0.49995f, 0.625f}, {0.23212f, 0.38114f}}},
  {"TWAAbnehmendRechts",
   {{0, 0.5f, 0.5f, 0.5f, -0.25f, -0.5f, 0}},
   {{0, 0}, {1, 0.25f}, {0, 1}, {1, 0.75f}, {0.5f, 0.5f}, {0.25f, 0.28125f}}},
  {"TWAAbnehmendLinks",
   {{0, -0.5f, -0.5f, -0.5f, -0.25f, -0.5f, 0}},
   {{0, 0.25f}, {1, 0}, {0, 0.75f}, {1, 1}, {0.5f, 0.5f}, {0.25f, 0.34375f}}},
  {"TWAAbnehmendOben",
   {{0, -0.25f, -0.5f, 0, -0.5f, -0.5f, -0.5f}},
   {{0.25f, 0}, {0.75f, 0}, {0, 1}, {1, 1}, {0.5f, 0.5f}, {0.34375f, 0.25f}}},
  {"TWAAbnehmendUnten",
   {{0, -0.25f, -0.5f, 0, 0.5f, 0.5f, 0.5f}},
   {{0, 0}, {1, 0}, {0.25f, 1}, {0.75f, 1}, {0.5f, 0.5f}, {0.28125f, 0.25f}}},
  {"TWASchraegOben",
   {{0, -0.5f, -0.5f, -0.5f, -0.25f, -0.5f, 0.4f}},
   {{0, 0.25f}, {1, 0}, {0, 1}, {1, 0.75f}, {0.5f, 0.5f}, {0.25f, 0.375f}}},
  {"TWASchraegUnten",
   {{0, -0.5f, -0.5f, -0.5f, 0.25f, -0.4f, 0.5f}},
   {{0, 0}, {1, 0.25f}, {0, 0.75f}, {1, 1}, {0.5f, 0.5f}, {0.25f, 0.25f}}},
  {"TWAUeberlappendOben",
   {{0, 0.5f, 0.5f, 0.5f, -0.2f, -0.4f, 0.5f}},
   {{0, 0.35f}, {1, 0}, {0, 1}, {1, 0.3f}, {0.5f, 0.4125f}, {0.25f, 0.40312f}}},
  {"TWAUeberlappendUnten",
   {{0, -0.5f, -0.5f, -0.5f, -0.2f, -0.4f, 0.5f}},
   {{0, 0}, {1, 0.35f}, {0, 0.3f}, {1, 1}, {0.5f, 0.4125f}, {0.25f, 0.18438f}}},
};

// The probe points in the same order as every row's Images: the four corners, the centre and
// (0.25, 0.25).
const TImage Probes[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0.5f, 0.5f}, {0.25f, 0.25f}};

// Transform changes its two arguments in place, and this copies them into a pair that can be
// compared. On a fresh transform the first call also clears Dirty, as
// HandleChangesRebuildTheGuides checks.
TImage Apply(TWordartTransform& T, float X, float Y)
{
  T.Transform(X, Y);
  return {X, Y};
}

} // namespace

// The global factory holds the identity at index 0, followed by the 32 envelopes in table order,
// for 33 mappings. WATransformNames lists only the 32 envelopes, without the identity.
TEST(WATransforms, RegisteredInPairsAfterTheIdentity)
{
  const TWATransformFactory& f = WATransformFactory();
  ASSERT_EQ(f.Count(), 33);
  EXPECT_EQ(f.Mapping(0).ClassName, "TWordartTransform");
  ASSERT_EQ(Rows.size(), 32u);
  for (int i = 0; i < 32; ++i)
    EXPECT_EQ(f.Mapping(i + 1).ClassName, QString::fromLatin1(Rows[size_t(i)].Name));
  EXPECT_EQ(WATransformNames().size(), 32);
}

TEST(WATransforms, DefaultHandlesAndImages)
{
  for (const TEnvelopeRow& row : Rows) {
    SCOPED_TRACE(row.Name);
    // Asserting the class name first stops this row before its handles are read if the lookup fell
    // back to the identity, which has no handles.
    std::unique_ptr<TWordartTransform> t = WATransformFactory().CreateTransform(row.Name);
    ASSERT_EQ(t->ClassName(), QString::fromLatin1(row.Name));
    // A freshly created transform starts Dirty, and its first Transform call clears the flag.
    EXPECT_TRUE(t->Dirty);
    const THotTrackData& d = t->HotTrackData;
    ASSERT_EQ(d.HandleCount, int(row.Handles.size()));
    for (size_t i = 0; i < row.Handles.size(); ++i) {
      const THotTrackHandle& h = d.Handles[i];
      const THandleRow& w = row.Handles[i];
      EXPECT_EQ(h.Kind, w.Kind) << i;
      EXPECT_EQ(h.XValue, w.XValue) << i;
      EXPECT_EQ(h.XMin, w.XMin) << i;
      EXPECT_EQ(h.XMax, w.XMax) << i;
      EXPECT_EQ(h.YValue, w.YValue) << i;
      EXPECT_EQ(h.YMin, w.YMin) << i;
      EXPECT_EQ(h.YMax, w.YMax) << i;
    }
    for (size_t i = 0; i < std::size(Probes); ++i) {
      const TImage p = Apply(*t, Probes[i].X, Probes[i].Y);
      // The expected images were worked out in double precision and rounded to about five digits,
      // so float results are allowed a 2e-4 difference.
      EXPECT_NEAR(p.X, row.Images[i].X, 2e-4) << "probe " << i;
      EXPECT_NEAR(p.Y, row.Images[i].Y, 2e-4) << "probe " << i;
    }
  }
}

// Lookup ignores case. An empty name, an unknown name and the base class name all give the
// identity, which has no handles and leaves points unchanged. Falling back this way must not show
// any message.
TEST(WATransforms, NamesIgnoreCaseAndUnknownNamesGiveTheIdentity)
{
  FakeServices fakes;
  for (const char* name : {"TWASinusOben", "twasinusoben", "TWASINUSOBEN", "tWaSiNuSoBeN"})
    EXPECT_EQ(WATransformFactory().CreateTransform(name)->ClassName(), "TWASinusOben") << name;
  for (const char* name : {"", "TWANichtDa", "TWAZweiLinien", "TWordartTransform"}) {
    std::unique_ptr<TWordartTransform> t = WATransformFactory().CreateTransform(name);
    EXPECT_EQ(t->ClassName(), "TWordartTransform") << name;
    EXPECT_EQ(t->HotTrackData.HandleCount, 0);
    const TImage p = Apply(*t, 0.3f, 0.7f);
    EXPECT_EQ(p.X, 0.3f);
    EXPECT_EQ(p.Y, 0.7f);
  }
  // FakeServices captures whatever would be shown to the user, so an empty list proves the
  // fallback is silent.
  EXPECT_TRUE(fakes.Messages->Shown.isEmpty());
}

// A fresh factory, not the global one, gets the full set and then a lowercase copy of an existing
// name. Because names are compared without case, this counts as a duplicate: it is reported once
// as an Information message that quotes the name as given. The count stays at 33, and the name
// still creates the original class rather than the identity the duplicate would have built.
TEST(WATransforms, ADuplicateIsReportedAndTheFirstKept)
{
  FakeServices fakes;
  TWATransformFactory f;
  RegisterWATransforms(f);
  f.RegisterTransform("twascherung", [] { return std::make_unique<TWordartTransform>(); });
  ASSERT_EQ(fakes.Messages->Shown.size(), 1);
  EXPECT_EQ(fakes.Messages->Shown[0].Text, "Doppelter WATransform Name registriert: <twascherung>");
  EXPECT_EQ(fakes.Messages->Shown[0].Type, platform::MsgType::Information);
  EXPECT_EQ(f.Count(), 33);
  EXPECT_EQ(f.CreateTransform("TWAScherung")->ClassName(), "TWAScherung");
}

// Traced with YValue 45 and r = 0.5 cos 45 ≈ 0.35355. The top-left corner lands at 45 degrees,
// (0.5 + r, 0.5 + r). The top middle lands at 90 degrees, (0.5, 1). The top-right corner lands at
// 135 degrees, (0.5 - r, 0.5 + r). At 90 degrees y is at its largest.
TEST(WATransforms, CircleSweeps)
{
  auto t = WATransformFactory().CreateTransform("TWAKreisRingOben");
  THotTrackHandle h = t->HotTrackData.Handles[0];
  h.YValue = 45;
  t->SetHandle(0, h);
  // From 45 to 135 degrees along the outer circle.
  const float r = 0.5f * std::sqrt(0.5f);
  TImage p = Apply(*t, 0, 0);
  EXPECT_NEAR(p.X, 0.5f + r, 1e-5);
  EXPECT_NEAR(p.Y, 0.5f + r, 1e-5);
  p = Apply(*t, 1, 0);
  EXPECT_NEAR(p.X, 0.5f - r, 1e-5);
  EXPECT_NEAR(p.Y, 0.5f + r, 1e-5);
  p = Apply(*t, 0.5f, 0);
  EXPECT_NEAR(p.X, 0.5f, 1e-5);
  EXPECT_NEAR(p.Y, 1.0f, 1e-5);

  // Angles far out of range (a damaged file) end in a finite sweep.
  for (float a : {1e6f, -1e6f, 3e38f, std::numeric_limits<float>::infinity()}) {
    for (const char* name : {"TWAKreisRingOben", "TWAKreisRingUnten"}) {
      auto u = WATransformFactory().CreateTransform(name);
      THotTrackHandle k = u->HotTrackData.Handles[0];
      k.YValue = a;
      u->SetHandle(0, k);
      Apply(*u, 0.5f, 0.5f); // returns
    }
  }
}

// On this envelope the wave amplitude is 0.5 plus handle 0's YValue: the default -0.35 gives 0.15,
// and -0.2 gives 0.3.
TEST(WATransforms, HandleChangesRebuildTheGuides)
{
  auto t = WATransformFactory().CreateTransform("TWASinusOben");
  const TImage before = Apply(*t, 0.25f, 0);
  // The first Apply rebuilt the guides and cleared Dirty. SetHandle sets it again, so the next
  // Transform rebuilds with the new value.
  EXPECT_FALSE(t->Dirty);
  THotTrackHandle h = t->HotTrackData.Handles[0];
  h.YValue = -0.2f; // amplitude 0.3
  t->SetHandle(0, h);
  EXPECT_TRUE(t->Dirty);
  const TImage after = Apply(*t, 0.25f, 0);
  // At a quarter the wave is at its top: (1 - sin 90) a = 0.
  EXPECT_NEAR(before.Y, 0, 1e-3);
  EXPECT_NEAR(after.Y, 0, 1e-3);
  // At the start it stands at a: 0.15 before, 0.3 after.
  EXPECT_NEAR(Apply(*t, 0, 0).Y, 0.3f, 1e-5);
  // SetHotTrackData replaces the whole record. Putting -0.35 back returns the start of the wave to
  // 0.15.
  THotTrackData d = t->HotTrackData;
  d.Handles[0].YValue = -0.35f;
  t->SetHotTrackData(d);
  EXPECT_NEAR(Apply(*t, 0, 0).Y, 0.15f, 1e-5);
  // The slant handle moves the bottom guide sideways.
  d.Handles[1].XValue = 0.1f;
  t->SetHotTrackData(d);
  EXPECT_NEAR(Apply(*t, 0, 1).X, 0.2f, 1e-5);
  EXPECT_NEAR(Apply(*t, 1, 0).X, 0.8f, 1e-5);
  // Indexes outside the record are ignored.
  t->SetHandle(8, h);
  t->SetHandle(-1, h);
  EXPECT_EQ(t->HotTrackData.HandleCount, 2);
}

TEST(WATransforms, EdgeCases)
{
  // No shear is the identity.
  auto s = WATransformFactory().CreateTransform("TWAScherung");
  // With the default shear handle at 0, every probe must come back exactly unchanged.
  for (const TImage& p : Probes) {
    const TImage q = Apply(*s, p.X, p.Y);
    EXPECT_EQ(q.X, p.X);
    EXPECT_EQ(q.Y, p.Y);
  }
  // A flat bottom parabola is the identity too (the resampled guide's
  // points lie 0.0001 short of their even places).
  auto v = WATransformFactory().CreateTransform("TWAVergroessernUnten");
  // 0.5 is this handle's YMax in Rows. The wider X tolerance allows for the resampled guide's
  // points lying 0.0001 short of their even places, while Y is held to 1e-5.
  THotTrackHandle h = v->HotTrackData.Handles[0];
  h.YValue = 0.5f;
  v->SetHandle(0, h);
  for (float x : {0.0f, 0.1f, 0.37f, 0.5f, 0.9f, 1.0f})
    for (float y : {0.0f, 0.5f, 1.0f}) {
      const TImage q = Apply(*v, x, y);
      EXPECT_NEAR(q.X, x, 2e-4);
      EXPECT_NEAR(q.Y, y, 1e-5);
    }
  // Points a hair outside the square (curve rounding) stay on the guides'
  // ends.
  for (const TEnvelopeRow& row : Rows) {
    auto t = WATransformFactory().CreateTransform(row.Name);
    for (float x : {-1e-6f, 1.000001f, -0.5f, 1.5f}) {
      const TImage q = Apply(*t, x, 0.5f);
      EXPECT_TRUE(std::isfinite(q.X) && std::isfinite(q.Y)) << row.Name;
    }
  }
}
} // namespace richtext_wa_transforms_test_cases
