/*
 * Unit tests of the TFigure base and of its line, rectangle and group classes. They cover setter
 * normalisation, geometry, trackers and selection, undo at drag start, printing on turned sheets,
 * the print clip ring, the position dialog, template keys and Assign. BareFigure makes every
 * abstract method a no-op and counts Recalc calls, so base behaviour can be tested without
 * painting. ClipRingSuppressed is a shared global that tests set, and they must reset it
 * afterwards.
 */
#include "FakeDocumentContext.h"
#include "RecordBytes.h"

#include "common/FakeServices.h"
#include "core/Exception.h"
#include "core/FillData.h"
#include "core/MemIniFile.h"
#include "core/RegIniFile.h"
#include "core/ScaleCanvas.h"
#include "document/EtikettFiler.h"
#include "document/FigureGroup.h"
#include "document/Linie.h"
#include "document/Rechteck.h"
#include "document/UndoStream.h"
#include "platform/CanvasPainter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace document_figure_test_cases {

namespace {

// The smallest figure that can be made: everything the base leaves open
// does nothing.
class BareFigure : public TFigure
{
public:
  using TFigure::TFigure;
  int Recalcs = 0;
  // Counting calls lets a test check that a setter recalculates exactly once.
  void Recalc() override { ++Recalcs; }
  void SetDeviceRect(int, int, int, int) override {}
  void MoveByDevice(const TPoint&, const TPoint&) override {}
  void Paint() override {}
  void PaintTo(TScaleCanvas&) override {}
  bool HitTest(const TPoint&) override { return false; }

protected:
  void CreateTracker() override { FTracker = std::make_unique<TRectTracker>(); }
};

TEST(Figure, SetAngleNormalises)
{
  // Angles wrap into [0, 360): 725 gives 5, -90 gives 270 and -0.25 gives 359.75, while infinity
  // and NaN fall back to 0.
  const struct
  {
    double In, Out;
  } cases[] = {
    {725, 5},
    {-90, 270},
    {360, 0},
    {-720, 0},
    {0, 0},
    {359.5, 359.5},
    {-0.25, 359.75},
    {1e300, std::fmod(1e300, 360.0)},
    {std::numeric_limits<double>::infinity(), 0},
    {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) {
    BareFigure f(nullptr);
    f.SetAngle(c.In);
    EXPECT_DOUBLE_EQ(f.Angle, c.Out) << c.In;
    EXPECT_GE(f.Angle, 0);
    EXPECT_LT(f.Angle, 360);
    // Recalc runs once per SetAngle call, including calls whose input normalises to 0.
    EXPECT_EQ(f.Recalcs, 1);
  }
}

TEST(Figure, SizeSettersNeverGoNegative)
{
  BareFigure f(nullptr);
  f.SetWidth(-3);
  f.SetHeight(-3);
  EXPECT_EQ(f.Width, 0.0);
  EXPECT_EQ(f.Height, 0.0);
  f.SetWidth(4);
  // ResizeBy clamps too: width 4 - 10 gives 0, not -6.
  f.ResizeBy(-10, 2);
  EXPECT_EQ(f.Width, 0.0);
  EXPECT_EQ(f.Height, 2.0);
  // NaN also becomes 0.
  f.SetHeight(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(f.Height, 0.0);
}

TEST(Figure, MoveByChangesOnlyTheCentre)
{
  BareFigure f(nullptr);
  f.CenterX = 10;
  f.CenterY = 20;
  f.Width = 5;
  f.Height = 6;
  f.Angle = 30;
  // GetLeft is 12 - 5/2 = 9.5 and GetBottom is 19 + 6/2 = 22, so y grows downward.
  f.MoveBy(2, -1);
  EXPECT_EQ(f.CenterX, 12);
  EXPECT_EQ(f.CenterY, 19);
  EXPECT_EQ(f.Width, 5);
  EXPECT_EQ(f.Height, 6);
  EXPECT_EQ(f.Angle, 30);
  EXPECT_EQ(f.GetLeft(), 9.5);
  EXPECT_EQ(f.GetBottom(), 22);
  // SetRight keeps the width and moves the centre: 20 - 2.5 = 17.5.
  f.SetRight(20);
  EXPECT_EQ(f.CenterX, 17.5);
}

TEST(Figure, BaseTakesNoStyleAndCannotBeCloned)
{
  BareFigure f(nullptr);
  TFillData fill;
  // Each style setter returns false where the class has no such property, and Clone returns null
  // for the base.
  EXPECT_EQ(f.Clone(), nullptr);
  EXPECT_FALSE(f.SetPenColor(0));
  EXPECT_FALSE(f.SetPenWidth(1));
  EXPECT_FALSE(f.SetPenStyle(psDash));
  EXPECT_FALSE(f.SetFillColor(0));
  EXPECT_FALSE(f.SetFillStyle(bsSolid));
  EXPECT_FALSE(f.SetFontName(QStringLiteral("Arial")));
  EXPECT_FALSE(f.SetFontSize(10));
  EXPECT_FALSE(f.SetFontStyle(1));
  EXPECT_FALSE(f.SetFillData(fill));
  EXPECT_FALSE(f.SetFontColor(0));
  EXPECT_FALSE(f.SetAlignment(1, 1));
  TRect r(1, 2, 3, 4);
  // GetDeviceRect writes an empty rectangle over whatever r held.
  f.GetDeviceRect(GetCalcScaleCanvas(), r);
  EXPECT_EQ(r, TRect(0, 0, 0, 0));
}

TEST(Figure, KindOfTheClassActuallyMade)
{
  EXPECT_EQ(TLinie(nullptr).Kind, fkLinie);
  EXPECT_EQ(TRechteck(nullptr).Kind, fkRechteck);
  EXPECT_EQ(TFigureGroup(nullptr).Kind, fkFigureGroup);
  EXPECT_EQ(BareFigure(nullptr).Kind, fkFigure);
}

TEST(Figure, ConstructionClearsClipRingSuppression)
{
  // The flag is set first so that the constructor's reset can be observed.
  ClipRingSuppressed = true;
  TLinie l(nullptr);
  EXPECT_FALSE(ClipRingSuppressed);
}

// Reserved values pass through records, clones and undo unchanged.
TEST(Figure, ReservedValuesSurviveEveryCopy)
{
  FakeServices fakes;
  // A rectangle record without its code byte, since ReadData and WriteData handle only the fields;
  // 1.5 and -2 are the reserved values in Base.
  const QByteArray record = RecordBytes()
                              .Base(10, 20, 30, 40, 1.5, -2, 0)
                              .Line(false, double(0.1f), 0, 0xFF0000)
                              .Longint(-100)
                              .FillNone()
                              .Margins(1, 1, 1, 1)
                              .B;
  TMemoryStream in(record);
  TEtikettFiler r(nullptr, &in);
  TRechteck a(nullptr);
  a.ReadData(r);
  EXPECT_EQ(a.Reserved1, 1.5);
  EXPECT_EQ(a.Reserved2, -2);

  // Through a clone, an undo save and a load into a fresh figure, the final written bytes must
  // still equal the original record.
  auto clone = a.Clone();
  TVXUndoStream undo;
  clone->SaveToStream(undo);
  TRechteck b(nullptr);
  undo.seek(0);
  b.LoadFromStream(undo);

  TMemoryStream out;
  TEtikettFiler w(nullptr, &out);
  b.WriteData(w);
  EXPECT_EQ(out.Bytes(), record);
}

TEST(Figure, TrackerIsThatOfTheClass)
{
  TLinie l(nullptr);
  TRechteck r(nullptr);
  TFigureGroup g(nullptr);
  EXPECT_NE(dynamic_cast<TLineTracker*>(&l.Tracker()), nullptr);
  ASSERT_NE(dynamic_cast<TRectTracker*>(&r.Tracker()), nullptr);
  EXPECT_EQ(static_cast<TRectTracker&>(r.Tracker()).HandleFlags, 7);
  EXPECT_EQ(static_cast<TRectTracker&>(g.Tracker()).HandleFlags, 5);
}

TEST(Figure, SelectionShowsAndHidesTheTracker)
{
  TRechteck r(nullptr);
  r.CenterX = 5;
  r.SetSelected(true);
  EXPECT_TRUE(r.Selected);
  // SetSelected marks the figure and hands its geometry to the tracker; Select is what shows the
  // tracker.
  EXPECT_FALSE(r.Tracker().Visible());
  EXPECT_EQ(static_cast<TRectTracker&>(r.Tracker()).Rect().CenterX, 5.0f);
  r.Select();
  EXPECT_TRUE(r.Tracker().Visible());
  r.Deselect();
  EXPECT_FALSE(r.Selected);
  EXPECT_FALSE(r.Tracker().Visible());
}

// The begin-drag event records undo with the caption of the handle and
// keeps the drag start.
TEST(Figure, DragStartRecordsUndo)
{
  FakeDocumentContext ctx;
  TRechteck r(&ctx);
  r.SetCenterX(10);
  r.SetCenterY(20);
  r.SetWidth(8);
  r.SetHeight(4);
  r.SetAngle(30);
  auto& t = static_cast<TRectTracker&>(r.Tracker());
  TTrackerRect tr;
  tr.Handle = 2;
  t.SetRect(tr);
  // Each begin-track records one undo step captioned by its handle, so handle 2 and the rotation
  // handle give different captions.
  t.OnBeginTrack();
  tr.Handle = RotationHandle;
  t.SetRect(tr);
  t.OnBeginTrack();
  ASSERT_EQ(ctx.UndoCaptions.size(), 2);
  EXPECT_NE(ctx.UndoCaptions[0], ctx.UndoCaptions[1]);
  EXPECT_EQ(ctx.UndoCaptions[0], QStringLiteral("Größe ändern"));
  // DragStart holds the starting geometry as floats, with CenterX at index 0 and the angle at
  // index 4.
  EXPECT_EQ(r.DragStart[0], 10.0f);
  EXPECT_EQ(r.DragStart[4], 30.0f);
  TRect inv;
  r.GetInvalidRect(inv);
  // The bounds kept at drag start equal the invalid rectangle at that moment.
  EXPECT_EQ(r.DragStartBounds, inv);
}

// A recording rectangle: what PaintTo saw.
class PrintProbe : public TRechteck
{
public:
  using TRechteck::TRechteck;
  double SeenX = 0, SeenY = 0, SeenAngle = 0;
  bool Throw = false;
  // Records the geometry seen during the call, then throws if asked, so restoring can be tested
  // after a failure.
  void PaintTo(TScaleCanvas&) override
  {
    SeenX = CenterX;
    SeenY = CenterY;
    SeenAngle = Angle;
    if (Throw)
      throw Exception(QStringLiteral("printer gone"));
  }
};

TEST(Figure, PrintingOnATurnedSheetTurnsTheFigureForTheCall)
{
  platform::ImageCanvas image(10, 10);
  TRegionScaleCanvas canvas(&image);
  for (bool turned : {false, true})
    for (bool raise : {false, true}) {
      PrintProbe f(nullptr);
      f.SetCenterX(10.1);
      f.SetCenterY(20);
      f.SetWidth(5);
      f.SetHeight(3);
      f.SetAngle(30);
      f.Throw = raise;
      canvas.Turned = turned;
      if (raise)
        EXPECT_THROW(f.PrintTo(canvas), Exception);
      else
        f.PrintTo(canvas);
      // On a turned sheet the figure is turned 90 degrees for the call: (10.1, 20) becomes (20,
      // -10.1) and 30 - 90 wraps to 300.
      EXPECT_DOUBLE_EQ(f.SeenX, turned ? 20 : 10.1);
      EXPECT_DOUBLE_EQ(f.SeenY, turned ? -10.1 : 20);
      EXPECT_DOUBLE_EQ(f.SeenAngle, turned ? 300 : 30);
      // Restored exactly, also after a failure.
      EXPECT_EQ(f.CenterX, 10.1);
      EXPECT_EQ(f.CenterY, 20);
      EXPECT_EQ(f.Angle, 30);
      // The fill's angle follows the figure's and is restored with it.
      EXPECT_EQ(f.Fill->Winkel(), 30.0f);
    }
}

// Print canvases with regions: with the clip ring on, a figure is printed
// only when its centre lies in one of them.
TEST(Figure, PrintClipRing)
{
  FakeDocumentContext ctx;
  platform::ImageCanvas image(200, 200);
  TRegionScaleCanvas canvas(&image);
  canvas.Regions.push_back(platform::Region::CreateEllipticRgn(0, 0, 100, 100));
  TRechteck inside(&ctx), outside(&ctx);
  inside.SetCenterX(50);
  inside.SetCenterY(50);
  outside.SetCenterX(150);
  outside.SetCenterY(150);
  // Only when the ring is both visible and on, and not suppressed, is the figure outside the
  // elliptic region left out.
  const struct
  {
    bool Visible, On, Suppressed;
    bool InsideShown, OutsideShown;
  } cases[] = {
    {false, false, false, true, true}, {true, false, false, true, true}, {false, true, false, true, true},
    {true, true, false, true, false},  {true, true, true, true, true},
  };
  for (const auto& c : cases) {
    ctx.RingVisible = c.Visible;
    ctx.RingOn = c.On;
    ClipRingSuppressed = c.Suppressed;
    EXPECT_EQ(inside.InPrintClipRing(canvas), c.InsideShown);
    EXPECT_EQ(outside.InPrintClipRing(canvas), c.OutsideShown);
  }
  // The global is reset so that later tests are unaffected.
  ClipRingSuppressed = false;
  // Plain scaled canvases have no regions: always printed.
  ctx.RingVisible = ctx.RingOn = true;
  EXPECT_TRUE(outside.InPrintClipRing(ctx.Scaler));
}

TEST(Figure, EditPositionClampsPerClass)
{
  FakeDocumentContext ctx;
  PositionDialogGuard guard;
  guard.Dialog.UseResult = true;
  // The line ends at 1000 and -1000, while the rectangle keeps 1200, stops at -5000 and stores -30
  // degrees as 330.
  guard.Dialog.Result = {0, 1200, -7000, 30, 2, -30};
  TLinie line(&ctx);
  line.SetCenterX(12.34);
  line.SetWidth(10);
  TRechteck rect(&ctx);
  EXPECT_TRUE(line.EditPosition());
  EXPECT_TRUE(rect.EditPosition());
  ASSERT_EQ(guard.Dialog.Shown.size(), 2u);
  EXPECT_EQ(guard.Dialog.Shown[0].EnabledParts, 11);
  // The dialog is shown the centre rounded to one decimal: 12.34 becomes 12.3.
  EXPECT_EQ(guard.Dialog.Shown[0].CenterX, 12.3);
  EXPECT_EQ(line.CenterX, 1000);
  EXPECT_EQ(line.CenterY, -1000);
  EXPECT_EQ(rect.CenterX, 1200);
  EXPECT_EQ(rect.CenterY, -5000);
  EXPECT_EQ(rect.Angle, 330);
  // A confirmed dialog also selects the figure.
  EXPECT_TRUE(rect.Selected);

  // On cancel nothing changes and the figure stays deselected.
  guard.Dialog.Ok = false;
  rect.Deselect();
  EXPECT_FALSE(rect.EditPosition());
  EXPECT_EQ(rect.CenterX, 1200);
  EXPECT_FALSE(rect.Selected);
}

TEST(Figure, TemplateKeysRoundToTwoDecimals)
{
  TRechteck r(nullptr);
  r.SetCenterX(10);
  r.SetCenterY(-3.5);
  r.SetWidth(0.004);
  r.SetHeight(7.125);
  r.SetAngle(12.346);
  TMyMemIniFile ini;
  r.SaveToIni(ini, QStringLiteral("Element1"));
  // Values are written with two decimals, a comma and no trailing zeros: 7.125 gives 7,12, 12.346
  // gives 12,35 and 0.004 gives 0.
  EXPECT_EQ(ini.Lines(), (QStringList{QStringLiteral("[Element1]"), QStringLiteral("ClassName=TRechteck"),
                                      QStringLiteral("CenterX=10"), QStringLiteral("CenterY=-3,5"),
                                      QStringLiteral("Width=0"), QStringLiteral("Height=7,12"),
                                      QStringLiteral("Angle=12,35"), QString()}));
}

TEST(Figure, AssignChecksTheClass)
{
  TLinie line(nullptr);
  TRechteck rect(nullptr);
  rect.SetCenterX(3);
  // Assign accepts only a source of the target's class or a subclass; after the throw, rect is
  // unchanged.
  EXPECT_THROW(rect.Assign(line), Exception);
  EXPECT_EQ(rect.CenterX, 3);
  line.Assign(rect); // a rectangle is a line
  EXPECT_EQ(line.CenterX, 3);
}

} // namespace
} // namespace document_figure_test_cases
