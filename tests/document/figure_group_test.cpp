/*
 * Tests how a figure group passes moves, scaling, turns and style on to its children, nested
 * groups included, and how its rect tracker snaps rotation and replays drag steps. It also checks
 * reading a group from file records and writing it back, the undo-stream round trip, cloning, and
 * the position dialog. Most tests start from Scene, whose child positions give the expected
 * numbers.
 */
#include "FakeDocumentContext.h"
#include "RecordBytes.h"

#include "common/FakeServices.h"
#include "core/Exception.h"
#include "core/FillData.h"
#include "document/EtikettFiler.h"
#include "document/FigureGroup.h"
#include "document/Linie.h"
#include "document/UndoStream.h"

#include <gtest/gtest.h>

namespace document_figure_group_test_cases {

namespace {

std::unique_ptr<TRechteck> Box(TDocumentContext* Ctx, double CX, double CY, double W, double H, double A = 0)
{
  auto r = std::make_unique<TRechteck>(Ctx);
  r->SetCenterX(CX);
  r->SetCenterY(CY);
  r->SetWidth(W);
  r->SetHeight(H);
  r->SetAngle(A);
  return r;
}

// A group around (50, 50), 40 x 20: a box 10 mm right of the centre, a line
// left of it and a nested group holding one box below it.
struct Scene
{
  explicit Scene(TDocumentContext* Ctx = nullptr) : G(Ctx)
  {
    G.SetCenterX(50);
    G.SetCenterY(50);
    G.SetWidth(40);
    G.SetHeight(20);
    // A box 10 mm right of the group centre.
    G.AddChild(Box(Ctx, 60, 50, 4, 2));
    auto line = std::make_unique<TLinie>(Ctx);
    line->SetCenterX(40);
    line->SetCenterY(50);
    line->SetWidth(6);
    G.AddChild(std::move(line));
    auto inner = std::make_unique<TFigureGroup>(Ctx);
    inner->SetCenterX(50);
    inner->SetCenterY(55);
    inner->SetWidth(10);
    inner->SetHeight(6);
    inner->AddChild(Box(Ctx, 52, 55, 2, 2));
    G.AddChild(std::move(inner));
  }
  TFigure& C(int I) { return *G.Children[I]; }
  // The single box inside the nested group, which is child 2.
  TFigure& Nested() { return *static_cast<TFigureGroup&>(C(2)).Children[0]; }
  TFigureGroup G;
};

TEST(FigureGroup, MovingMovesEveryChild)
{
  Scene s;
  s.G.MoveBy(5, -2);
  EXPECT_EQ(s.G.CenterX, 55);
  EXPECT_EQ(s.C(0).CenterX, 65);
  EXPECT_EQ(s.C(1).CenterX, 45);
  EXPECT_EQ(s.C(2).CenterX, 55);
  EXPECT_EQ(s.Nested().CenterX, 57);
  EXPECT_EQ(s.Nested().CenterY, 53);
}

TEST(FigureGroup, ScalingScalesWidthsAndDistances)
{
  Scene s;
  // Doubling the width from 40 doubles horizontal offsets and widths: box offset 10 becomes 20
  // (centre 70) and width 4 becomes 8, while its height stays 2. The nested box's offset 2 becomes
  // 4 (centre 54).
  s.G.SetWidth(80);
  EXPECT_EQ(s.G.Width, 80);
  EXPECT_EQ(s.C(0).CenterX, 70);
  EXPECT_EQ(s.C(0).Width, 8);
  EXPECT_EQ(s.C(0).Height, 2);
  EXPECT_EQ(s.C(1).CenterX, 30);
  EXPECT_EQ(s.C(1).Width, 12);
  EXPECT_EQ(s.C(2).Width, 20);
  EXPECT_EQ(s.Nested().CenterX, 54);
  EXPECT_EQ(s.Nested().Width, 4);
  // Halving the height halves vertical offsets: the inner group's offset of 5 becomes 2.5 (centre
  // 52.5), and the nested box's height goes from 2 to 1.
  s.G.SetHeight(10);
  EXPECT_EQ(s.C(2).CenterY, 52.5);
  EXPECT_EQ(s.Nested().Height, 1);
  // A group of no width collapses its children onto its centre line.
  s.G.SetWidth(0);
  s.G.SetWidth(10);
  EXPECT_EQ(s.C(0).CenterX, 50);
  EXPECT_EQ(s.C(0).Width, 0);
}

// A quarter turn clockwise on the page: right of the centre goes below it.
TEST(FigureGroup, TurningTurnsChildrenAboutTheCentre)
{
  Scene s;
  // With y pointing down, an offset (x, y) becomes (-y, x): box (10, 0) goes to (50, 60), line
  // (-10, 0) to y 40, and nested box (2, 5) to (45, 52).
  s.G.SetAngle(90);
  EXPECT_EQ(s.G.Angle, 90);
  EXPECT_NEAR(s.C(0).CenterX, 50, 1e-4);
  EXPECT_NEAR(s.C(0).CenterY, 60, 1e-4);
  EXPECT_EQ(s.C(0).Angle, 90);
  EXPECT_NEAR(s.C(1).CenterY, 40, 1e-4);
  // A line keeps no angle: it becomes vertical.
  EXPECT_EQ(s.C(1).Angle, 0);
  // The line's former width of 6 becomes its height.
  EXPECT_NEAR(s.C(1).Height, 6, 1e-5);
  EXPECT_NEAR(s.Nested().CenterX, 45, 1e-4);
  EXPECT_NEAR(s.Nested().CenterY, 52, 1e-4);
  EXPECT_EQ(s.Nested().Angle, 90);
  s.G.RotateBy(-90);
  EXPECT_EQ(s.G.Angle, 0);
  EXPECT_NEAR(s.C(0).CenterX, 60, 1e-4);
  EXPECT_EQ(s.C(0).Angle, 0);
}

TEST(FigureGroup, RotationSnapsWithoutFreeRotation)
{
  const struct
  {
    bool Free;
    float Drag, Result;
  } cases[] = {{false, 45, 0}, {false, 50, 90}, {false, 135, 180}, {false, 320, 360}, {true, 50, 50}};
  for (const auto& c : cases) {
    FakeDocumentContext ctx;
    Scene s(&ctx);
    s.G.FreeRotation = c.Free;
    auto& t = static_cast<TRectTracker&>(s.G.Tracker());
    TTrackerRect r{50, 50, 40, 20, 0, RotationHandle};
    t.SetRect(r);
    t.OnBeginTrack();
    r.Angle = c.Drag;
    bool handled = false;
    // Drawing the outline already turns the group, and the canvas is left in copy mode.
    t.OnDrawOutline(r, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(r.Angle, c.Result) << c.Drag;
    // The group follows live; the outline pen is back to copy.
    EXPECT_DOUBLE_EQ(s.G.Angle, std::fmod(double(c.Result), 360.0)) << c.Drag;
    EXPECT_EQ(ctx.Scaler.Canvas->GetROP2(), platform::R2_COPYPEN);
    t.OnRectChange(r);
    EXPECT_DOUBLE_EQ(s.G.Angle, std::fmod(double(c.Result), 360.0)) << c.Drag;
  }
}

// Each drag step starts from the state at the drag start, so steps do not
// add up.
TEST(FigureGroup, DragStepsStartFromTheSnapshot)
{
  FakeDocumentContext ctx;
  Scene s(&ctx);
  auto& t = static_cast<TRectTracker&>(s.G.Tracker());
  // Beginning a track records exactly one undo step for the whole drag.
  t.OnBeginTrack();
  EXPECT_EQ(ctx.UndoCaptions.size(), 1);
  bool handled;
  for (float x : {52.f, 54.f, 56.f}) {
    TTrackerRect r{x, 50, 40, 20, 0, 100};
    t.OnDrawOutline(r, handled);
  }
  // Each step is applied from the snapshot, so the last step to 56 puts the box at 60 + 6 = 66;
  // summed steps would give 72.
  EXPECT_EQ(s.C(0).CenterX, 66);
  TTrackerRect end{51, 50, 40, 20, 0, 100};
  t.OnRectChange(end);
  EXPECT_EQ(s.G.CenterX, 51);
  EXPECT_EQ(s.C(0).CenterX, 61);
  EXPECT_EQ(s.Nested().CenterX, 53);
}

// Points are in device pixels at 4 per mm: (208, 220) is the nested box's centre (52, 55).
TEST(FigureGroup, HitOnlyWhereAChildIs)
{
  FakeDocumentContext ctx;
  Scene s(&ctx);
  static_cast<TRechteck&>(s.Nested()).SetFillColor(0x00FF00);
  // Inside the filled nested box (52, 55).
  EXPECT_TRUE(s.G.HitTest(TPoint(208, 220)));
  // The group's own box, far from every child.
  EXPECT_FALSE(s.G.HitTest(TPoint(4 * 66, 4 * 44)));
  EXPECT_FALSE(s.G.HitTest(TPoint(4 * 50, 4 * 42)));
}

// A figure that takes no pen and no fill (as text figures do).
class NoPenFigure : public TRechteck
{
public:
  using TRechteck::TRechteck;
  bool SetPenColor(TColor) override { return false; }
  bool SetPenWidth(float) override { return false; }
  bool SetFillColor(TColor) override { return false; }
};

// A style setter reports true only if some child accepts it, and it changes only the children: the
// group keeps its own pen colour 0xFF0000 and no fill.
TEST(FigureGroup, StyleReachesTheChildren)
{
  TFigureGroup g(nullptr);
  g.AddChild(std::make_unique<NoPenFigure>(nullptr));
  g.AddChild(std::make_unique<NoPenFigure>(nullptr));
  EXPECT_FALSE(g.SetPenColor(0x0000FF));
  EXPECT_FALSE(g.SetPenWidth(1));
  EXPECT_FALSE(g.SetFontName(QStringLiteral("Arial")));
  auto* r = new TRechteck(nullptr);
  g.AddChild(std::unique_ptr<TFigure>(r));
  EXPECT_TRUE(g.SetPenColor(0x0000FF));
  EXPECT_TRUE(g.SetFillColor(0x00FF00));
  EXPECT_EQ(r->PenColor, 0x0000FFu);
  EXPECT_EQ(r->Fill->Kind(), fkSolid);
  EXPECT_EQ(g.PenColor, 0xFF0000u);
  EXPECT_EQ(g.Fill->Kind(), fkNone);
}

QByteArray SceneRecord()
{
  // Code 9, the rectangle record of the group, its flags, three children:
  // a line, a base-class record (skipped) and a nested group with a box.
  return RecordBytes()
    .Byte(9)
    .Base(50, 50, 40, 20, 0, 0, 0)
    .Line(false, double(0.1f), 0, 0xFF0000)
    .Longint(-100)
    .FillNone()
    .Margins(1, 1, 1, 1)
    .Boolean(false)
    .Boolean(true)
    .Integer(3)
    .Byte(4)
    .Base(40, 50, 6, 0, 0, 0, 0)
    .Line(true, 0.5, 0, 0x0000FF)
    .Byte(2)
    .Byte(9)
    .Base(50, 55, 10, 6, 0, 0, 0)
    .Line(false, double(0.1f), 0, 0xFF0000)
    .Longint(-100)
    .FillNone()
    .Margins(1, 1, 1, 1)
    .Boolean(true)
    .Boolean(false)
    .Integer(1)
    .Byte(5)
    .Base(52, 55, 2, 2, 0.5, 0, 15)
    .Line(false, double(0.1f), 0, 0xFF0000)
    .Longint(-100)
    .FillSolid(0x00FF00)
    .Margins(1, 1, 1, 1)
    .B;
}

TEST(FigureGroup, ReadsNestedRecords)
{
  FakeServices fakes;
  TMemoryStream s(SceneRecord());
  TEtikettFiler f(nullptr, &s);
  std::unique_ptr<TFigure> fig;
  // The whole record is consumed without a message, and the skipped base-class child leaves two
  // children.
  ASSERT_TRUE(f.ReadFigure(fig));
  EXPECT_EQ(s.pos(), s.size());
  auto* g = dynamic_cast<TFigureGroup*>(fig.get());
  ASSERT_NE(g, nullptr);
  EXPECT_FALSE(g->FreeRotation);
  EXPECT_TRUE(g->Reserved);
  ASSERT_EQ(g->Children.Count(), 2);
  auto* line = dynamic_cast<TLinie*>(g->Children[0]);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->PenWidth, 0.5f);
  EXPECT_TRUE(line->Falling);
  auto* inner = dynamic_cast<TFigureGroup*>(g->Children[1]);
  ASSERT_NE(inner, nullptr);
  ASSERT_EQ(inner->Children.Count(), 1);
  auto* e = dynamic_cast<TRechteck*>(inner->Children[0]);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Angle, 15);
  EXPECT_EQ(e->Reserved1, 0.5);
  EXPECT_EQ(e->Fill->Color(), 0x00FF00u);
  EXPECT_TRUE(fakes.Messages->Shown.isEmpty());

  // Written back: the same bytes without the skipped base record.
  TMemoryStream out;
  TEtikettFiler w(nullptr, &out);
  g->SaveToFiler(w);
  QByteArray expected = SceneRecord();
  // Finds the skipped child's code 2 just before the nested group's code 9, searching from offset
  // 200, and removes that byte.
  const int skipped = expected.indexOf(QByteArray::fromHex("02 09"), 200);
  ASSERT_GT(skipped, 0);
  expected.remove(skipped, 1);
  // The child count is now 2.
  const int count = expected.indexOf(QByteArray::fromHex("02 03 00 00 00 04"));
  expected[count + 1] = 2;
  EXPECT_EQ(out.Bytes().toHex(' '), expected.toHex(' '));
}

TEST(FigureGroup, UndoRoundTripWithNestedChildren)
{
  Scene s;
  s.G.FreeRotation = false;
  TVXUndoStream before;
  s.G.SaveToStream(before);
  s.G.MoveBy(3, 4);
  s.G.SetAngle(33);
  s.G.SetWidth(7);
  before.seek(0);
  // Loading the saved state undoes the move, turn and resize, down to the nested box.
  s.G.LoadFromStream(before);
  TVXUndoStream after;
  s.G.SaveToStream(after);
  EXPECT_EQ(after.Bytes(), before.Bytes());
  EXPECT_EQ(s.Nested().CenterX, 52);
  EXPECT_FALSE(s.G.FreeRotation);

  // A stream of another group does not fit.
  TFigureGroup other(nullptr);
  before.seek(0);
  // The childless group throws rather than reading the three children's data.
  EXPECT_THROW(other.LoadFromStream(before), Exception);
}

TEST(FigureGroup, CloneCopiesChildren)
{
  Scene s;
  auto c = s.G.Clone();
  auto* g = dynamic_cast<TFigureGroup*>(c.get());
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->Children.Count(), 3);
  // Children are new objects, yet they save the same bytes as the originals.
  EXPECT_NE(g->Children[0], s.G.Children[0]);
  TVXUndoStream a, b;
  s.G.SaveToStream(a);
  g->SaveToStream(b);
  EXPECT_EQ(a.Bytes(), b.Bytes());
}

TEST(FigureGroup, PositionDialogHidesTheAngleWithoutFreeRotation)
{
  FakeDocumentContext ctx;
  PositionDialogGuard guard;
  Scene s(&ctx);
  s.G.FreeRotation = false;
  guard.Dialog.UseResult = true;
  // Without free rotation the dialog's angle of 45 is ignored while the centre is taken: group
  // centre 60 moves the box to 70. With free rotation the angle applies.
  guard.Dialog.Result = {0, 60, 50, 40, 20, 45};
  EXPECT_TRUE(s.G.EditPosition());
  EXPECT_EQ(guard.Dialog.Shown.back().EnabledParts, 5);
  EXPECT_EQ(s.G.Angle, 0);
  EXPECT_EQ(s.C(0).CenterX, 70);
  s.G.FreeRotation = true;
  EXPECT_TRUE(s.G.EditPosition());
  EXPECT_EQ(guard.Dialog.Shown.back().EnabledParts, 13);
  EXPECT_EQ(s.G.Angle, 45);
}

} // namespace
} // namespace document_figure_group_test_cases
