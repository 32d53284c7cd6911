// The auto-shape figure: its record written out by hand, documents with
// coupled, turned and unknown shapes, the shape class, hit tolerances, and
// an adjust-handle drag through the tracker's events as the editor runs it.
#include "DocFileWindow.h"
#include "RecordBytes.h"

#include "autoshapes/ArrowCalloutShapes.h"
#include "autoshapes/AutoShapeFactory.h"
#include "common/FakeServices.h"
#include "core/Exception.h"
#include "core/FillData.h"
#include "core/StreamHelp.h"
#include "document/AutoForm.h"
#include "document/EtikettFiler.h"
#include "document/UndoStream.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstring>

namespace document_auto_form_test_cases {

namespace {

// Builds a string field as the expected record holds it: tag byte 6, the byte count as a raw
// 32-bit value, then the bytes with no terminator. For example, "TPfeilShape" gives 6, then 11, 0,
// 0, 0, then its eleven characters.
RecordBytes& String(RecordBytes& R, const QByteArray& S)
{
  return R.Byte(6).Raw32(uint32_t(S.size())).Append(S);
}

RecordBytes& RawSingle(RecordBytes& R, float V)
{
  // memcpy moves the float's bit pattern unchanged into an integer without a pointer cast, so the
  // four bytes written are exactly the single-precision value.
  uint32_t bits;
  std::memcpy(&bits, &V, 4);
  return R.Raw32(bits);
}

// Units are millimetres for centre and size. A centre of 50 with a width of 40 puts the left edge
// at 30.
void Place(TFigure& F, double CX, double CY, double W, double H, double A)
{
  F.SetCenterX(CX);
  F.SetCenterY(CY);
  F.SetWidth(W);
  F.SetHeight(H);
  F.SetAngle(A);
}

// A static_cast has no run-time check. The tests rely on an auto-form's tracker being a
// TRectTracker to reach its AdjustHandles.
TRectTracker& TrackerOf(TFigure& F) { return static_cast<TRectTracker&>(F.Tracker()); }

} // namespace

TEST(AutoForm, NewFigureIsABannerOfKind13)
{
  FakeServices fakes;
  FakeDocumentContext ctx;
  TAutoForm f(&ctx);
  EXPECT_EQ(f.Kind, fkAutoForm);
  EXPECT_EQ(f.Shape->ClassName(), "TBanderoleShape");
  EXPECT_EQ(f.ShapeClassName(), "TBanderoleShape");
  // The tracker keeps its own copy of the adjust handles, and it must equal the shape's
  // HotTrackData.
  EXPECT_EQ(TrackerOf(f).AdjustHandles, f.Shape->HotTrackData);
  EXPECT_EQ(TrackerOf(f).AdjustHandles.HandleCount, 2);
}

TEST(AutoForm, ShapeClassComparesWithoutCase)
{
  FakeServices fakes;
  FakeDocumentContext ctx;
  TAutoForm f(&ctx);
  THotTrackHandle h = f.Shape->HotTrackData.Handles[0];
  h.XValue = -0.3f;
  f.Shape->SetHandle(0, h);
  // The moved handle value and the object's address show that a class name differing only in case
  // keeps the existing shape rather than building a new one.
  const TAbstractAutoShape* before = f.Shape.get();
  f.SetShapeClass("tbanderoleshape");
  EXPECT_EQ(f.Shape.get(), before);
  EXPECT_EQ(f.Shape->HotTrackData.Handles[0].XValue, -0.3f);

  // Another class starts with its own handles, also in the tracker.
  f.SetShapeClass("TLegendePfeilRShape");
  EXPECT_EQ(f.Shape->ClassName(), "TLegendePfeilRShape");
  EXPECT_EQ(f.ShapeClassName(), "TLegendePfeilRShape");
  EXPECT_EQ(f.Shape->HotTrackData.HandleCount, 3);
  EXPECT_EQ(TrackerOf(f).AdjustHandles, f.Shape->HotTrackData);
  EXPECT_TRUE(fakes.Messages->Shown.isEmpty());
}

TEST(AutoForm, RecordWrittenByHand)
{
  FakeServices fakes;
  TAutoForm f(nullptr);
  Place(f, 20, 15, 40, 10, 0);
  f.SetShapeClass("TPfeilShape");
  TMemoryStream out;
  TEtikettFiler w(nullptr, &out);
  f.SaveToFiler(w);

  RecordBytes r;
  // The expected record is built field by field in the order the filer writes it: the rectangle
  // part first, then the class name, then the handle block.
  r.Byte(17)
    .Base(20, 15, 40, 10, 0, 0, 0)
    .Line(false, double(0.1f), 0, 0xFF0000)
    .Longint(-100)
    .FillNone()
    .Margins(1, 1, 1, 1);
  String(r, "TPfeilShape");
  // The handle block: one cartesian handle, three zero padding bytes, its
  // six values; seven unused handles of zeros.
  r.Raw32(1).Byte(0).Byte(0).Byte(0).Byte(0);
  for (float v : {0.25f, -0.5f, 0.45f, -0.25f, -0.5f, -0.05f})
    RawSingle(r, v);
  // These are the seven unused slots after the single used handle, 7 × 28 zero bytes.
  r.Append(QByteArray(7 * 28, '\0'));
  // Comparing spaced hex strings makes a mismatch show the differing bytes readably.
  EXPECT_EQ(out.Bytes().toHex(' '), r.B.toHex(' '));

  // And back: the same figure from the same bytes.
  out.seek(0);
  TEtikettFiler rd(nullptr, &out);
  std::unique_ptr<TFigure> back;
  ASSERT_TRUE(rd.ReadFigure(back));
  auto* a = dynamic_cast<TAutoForm*>(back.get());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Shape->ClassName(), "TPfeilShape");
  EXPECT_EQ(a->Shape->HotTrackData, f.Shape->HotTrackData);
  // The read must consume every byte, so nothing of the block is left unread.
  EXPECT_EQ(out.pos(), out.size());
}

TEST(AutoForm, DamagedHandleBlockStopsTheRead)
{
  FakeServices fakes;
  TAutoForm f(nullptr);
  TMemoryStream out;
  TEtikettFiler w(nullptr, &out);
  f.SaveToFiler(w);
  // The handle block is the last 228 bytes of the record, so this offset points at its count.
  const qsizetype block = out.Bytes().size() - 228;
  struct Case
  {
    const char* Name;
    QByteArray Bytes;
  };
  QByteArray count = out.Bytes();
  // A count of nine is more than the block's eight slots.
  count[block] = 9; // nine handles
  QByteArray kind = out.Bytes();
  // The offset block + 4 is the first slot's kind byte.
  kind[block + 4] = 7; // no such kind in use
  QByteArray nan = out.Bytes();
  // The offset block + 8 is the first slot's first float. Four 0xFF bytes form a NaN bit pattern.
  for (int i = 0; i < 4; ++i)
    nan[block + 8 + i] = char(0xFF);
  const Case cases[] = {
    {"count", count}, {"kind", kind}, {"not a number", nan}, {"short", out.Bytes().left(block + 100)}};
  for (const Case& c : cases) {
    TMemoryStream in(c.Bytes);
    TEtikettFiler rd(nullptr, &in);
    std::unique_ptr<TFigure> back;
    EXPECT_THROW(rd.ReadFigure(back), Exception) << c.Name;
  }
}

TEST(AutoForm, UnknownClassShowsAPlainBoxAndKeepsNameAndHandles)
{
  FakeServices fakes;
  TAutoForm f(nullptr);
  Place(f, 20, 15, 40, 10, 0);
  TMemoryStream out;
  TEtikettFiler w(nullptr, &out);
  f.SaveToFiler(w);
  // The same record naming a class this program does not know.
  QByteArray bytes = out.Bytes();
  const QByteArray name = "TBanderoleShape";
  // The four bytes before the name are its length. "TGibtEsNicht" has 12 characters, hence 0x0c.
  // The explicit size 16 keeps the embedded zero bytes in the QByteArray.
  bytes.replace(bytes.indexOf(name) - 4, 4 + name.size(), QByteArray("\x0c\0\0\0TGibtEsNicht", 16));
  TMemoryStream in(bytes);
  TEtikettFiler rd(nullptr, &in);
  std::unique_ptr<TFigure> back;
  ASSERT_TRUE(rd.ReadFigure(back));
  auto* a = dynamic_cast<TAutoForm*>(back.get());
  ASSERT_NE(a, nullptr);
  // Exactly one message is shown, naming the class that was read.
  EXPECT_EQ(fakes.Messages->Texts(), QStringList{"AutoShape ist nicht registriert: TGibtEsNicht"});
  EXPECT_EQ(a->Shape->ClassName(), "TDefaultShape");
  // The figure draws with TDefaultShape but still reports the class name from the file.
  EXPECT_EQ(a->ShapeClassName(), "TGibtEsNicht");
  // No handles to drag on the stand-in.
  EXPECT_EQ(TrackerOf(*a).AdjustHandles.HandleCount, 0);
  // Written back as it was read, also by a copy.
  auto copy = a->Clone();
  // Both the read figure and its clone must write the record byte for byte as read, so the unknown
  // name and its handle block survive.
  for (TFigure* g : {static_cast<TFigure*>(a), copy.get()}) {
    TMemoryStream again;
    TEtikettFiler w2(nullptr, &again);
    g->SaveToFiler(w2);
    EXPECT_EQ(again.Bytes(), bytes);
  }
}

TEST(AutoForm, HitTolerancesFollowThePen)
{
  FakeServices fakes;
  // 15 pixels a millimetre: a 2 mm pen is 30 pixels wide.
  FakeDocumentContext ctx(2000, 2000, 15);
  TAutoForm f(&ctx);
  f.SetShapeClass("TRechteckShape");
  Place(f, 50, 50, 40, 20, 0);
  // The left edge lies at x = 30 mm = 450 px.
  const int y = 50 * 15;
  f.PenWidth = 2;
  // A 2 mm pen is 30 px wide. A point 14 px outside the edge hits, 15 px misses, so the tolerance
  // is half the pen.
  EXPECT_TRUE(f.HitTest(TPoint(450 - 14, y)));
  EXPECT_FALSE(f.HitTest(TPoint(450 - 15, y)));
  f.PenWidth = 0.1f;
  // A 0.1 mm pen is only 1.5 px, yet 4 px still hits and 5 px misses, so thin pens get a wider
  // minimum.
  EXPECT_TRUE(f.HitTest(TPoint(450 - 4, y)));
  EXPECT_FALSE(f.HitTest(TPoint(450 - 5, y)));
}

TEST(AutoForm, UnfilledStarIsHitOnlyNearItsOutline)
{
  FakeServices fakes;
  FakeDocumentContext ctx;
  TAutoForm f(&ctx);
  f.SetShapeClass("TSternShape8");
  Place(f, 50, 40, 40, 40, 0);
  // At the default 4 px per millimetre, the centre (50, 40) mm is at (200, 160) px.
  const TPoint middle(200, 160);
  EXPECT_FALSE(f.HitTest(middle));
  // Here x 280 px is 70 mm, the right edge of the 40 mm box, where the outline passes.
  EXPECT_TRUE(f.HitTest(TPoint(200 + 80, 160)));
  // With a fill, the interior hits as well.
  f.SetFillColor(0x00FF00);
  EXPECT_TRUE(f.HitTest(middle));
}

TEST(AutoForm, CoupledLimitsReachTheTracker)
{
  FakeServices fakes;
  FakeDocumentContext ctx;
  TAutoForm f(&ctx);
  f.SetShapeClass("TLegendePfeilRShape");
  Place(f, 50, 40, 50, 25, 0);
  // Painting rebuilds the shape. For this class the rebuild rewrites the first handle's limits
  // from the current size.
  f.Paint();
  // The shape rewrote its limits while it rebuilt, and the tracker heard.
  EXPECT_FLOAT_EQ(f.Shape->HotTrackData.Handles[0].XMax, 0.33f);
  EXPECT_EQ(TrackerOf(f).AdjustHandles, f.Shape->HotTrackData);
}

TEST(AutoForm, AdjustHandleDragThroughTheTrackerEvents)
{
  FakeServices fakes;
  FakeDocumentContext ctx;
  TAutoForm f(&ctx);
  f.SetShapeClass("TPfeilShape");
  Place(f, 50, 40, 50, 25, 30);
  // A snapshot is taken before the drag so the later load can act as the undo of it.
  f.Select();
  TVXUndoStream before;
  f.SaveToStream(before);
  TRectTracker& t = TrackerOf(f);

  // The press: the design records the undo step and the start bounds.
  t.OnBeginTrack();
  THotTrackHandle h = t.AdjustHandles.Handles[0];
  // The first drag event, with the handle unchanged, already sets the overlay once, in colour
  // 0xFF8080 with one outline.
  t.OnAdjustHandleDrag(0, h);
  EXPECT_EQ(ctx.OverlaySets, 1);
  EXPECT_EQ(ctx.Overlay.Color, TColor(0xFF8080));
  ASSERT_EQ(ctx.Overlay.Lines.size(), 1u);
  // A move: the old outline goes, the shape takes the new value, its new
  // outline is shown in the old one's place.
  t.OnAdjustHandleDrag(0, h);
  h.XValue = -0.2f;
  t.OnAdjustHandleDrag(0, h);
  EXPECT_EQ(f.Shape->HotTrackData.Handles[0].XValue, -0.2f);
  EXPECT_EQ(ctx.OverlaySets, 3);
  std::vector<TPoint> shown = ctx.Overlay.Lines[0];
  // SyncShape rebuilds the polygon at the current scale, so its points can be compared with the
  // outline shown in the overlay.
  f.SyncShape(ctx.GetScaler());
  EXPECT_EQ(shown, static_cast<TAbstractPolygonShape&>(*f.Shape).Points());
  // The drop: the overlay goes, the old and the new area are repainted.
  ctx.Invalidated.clear();
  t.OnAdjustHandleChange(0, h);
  EXPECT_TRUE(ctx.Overlay.IsEmpty());
  EXPECT_EQ(ctx.Invalidated.size(), 2u);
  // The first repainted area is the bounds recorded at the press.
  EXPECT_EQ(ctx.Invalidated[0], f.DragStartBounds);
  EXPECT_EQ(f.Shape->HotTrackData.Handles[0].XValue, -0.2f);
  EXPECT_EQ(t.AdjustHandles.Handles[0].XValue, -0.2f);
  // The whole drag leaves exactly one undo step.
  ASSERT_EQ(ctx.UndoCaptions.size(), 1);

  // Undo brings the handle back but never the class.
  f.SetShapeClass("TPfeilLShape");
  before.seek(0);
  f.LoadFromStream(before);
  EXPECT_EQ(f.Shape->ClassName(), "TPfeilLShape");
  // 0.25 is the first handle's X value that TPfeilShape had before the drag, the same value as in
  // the hand-written record.
  EXPECT_EQ(f.Shape->HotTrackData.Handles[0].XValue, 0.25f);
  EXPECT_EQ(t.AdjustHandles.Handles[0].XValue, 0.25f);
}

TEST(AutoForm, UndoStateIsTheRectangleAndTheBlock)
{
  FakeServices fakes;
  TAutoForm f(nullptr);
  f.SetShapeClass("TSonneShape");
  Place(f, 7, 8, 30, 20, 45);
  TVXUndoStream s;
  f.SaveToStream(s);
  TVXUndoStream rect;
  // The qualified call writes only the rectangle's part, bypassing the override.
  f.TRechteck::SaveToStream(rect);
  // The auto-form adds exactly the 228-byte handle block and no class name.
  EXPECT_EQ(s.size(), rect.size() + 228);
  EXPECT_EQ(s.Bytes().mid(rect.size()), f.Shape->HotTrackData.ToBytes());
}

TEST(AutoForm, CloneCopiesClassAndHandles)
{
  FakeServices fakes;
  FakeDocumentContext ctx;
  TAutoForm f(&ctx);
  f.SetShapeClass("TWuerfelShape");
  Place(f, 10, 10, 30, 20, 15);
  THotTrackHandle h = f.Shape->HotTrackData.Handles[0];
  h.YValue = 0.1f;
  f.Shape->SetHandle(0, h);
  f.SetFillColor(0x123456);
  auto c = f.Clone();
  auto* a = dynamic_cast<TAutoForm*>(c.get());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Shape->ClassName(), "TWuerfelShape");
  EXPECT_EQ(a->Shape->HotTrackData, f.Shape->HotTrackData);
  // The clone owns its own shape object, so later handle edits on one do not reach the other.
  EXPECT_NE(a->Shape.get(), f.Shape.get());
  TVXUndoStream x, y;
  f.SaveToStream(x);
  a->SaveToStream(y);
  EXPECT_EQ(x.Bytes(), y.Bytes());
}

class AutoFormDocument : public ::testing::Test
{
protected:
  // Saves through the filer into the temporary directory and returns the file's bytes as written.
  // The directory is removed with the fixture.
  QByteArray Save(TestDocumentWindow& W, const QString& Name)
  {
    TEtikettFiler f(W);
    EXPECT_TRUE(f.Save(Dir.filePath(Name)));
    QFile file(Dir.filePath(Name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  }
  void Load(TestDocumentWindow& W, const QString& Name)
  {
    TEtikettFiler f(W);
    EXPECT_TRUE(f.Load(Dir.filePath(Name)));
  }

  FakeServices Fakes;
  QTemporaryDir Dir;
};

TEST_F(AutoFormDocument, SavesLoadsAndSavesToTheSameBytes)
{
  TestDocumentWindow w;
  TDocumentContext* c = &w.Ctx;
  auto callout = std::make_unique<TAutoForm>(c);
  callout->SetShapeClass("TLegendePfeilLROUShape");
  Place(*callout, 30, 40, 40, 30, 0);
  THotTrackHandle h = callout->Shape->HotTrackData.Handles[1];
  h.XValue = 0.4f;
  callout->Shape->SetHandle(1, h);
  callout->SetFillColor(RGB(255, 240, 200));
  w.Design(0).AddFigure(std::move(callout), false);

  auto turned = std::make_unique<TAutoForm>(c);
  turned->SetShapeClass("TRechtsGekrPfeilShape");
  Place(*turned, 80, 50, 50, 30, 30);
  turned->Fill->SetFillKind(fkGradient);
  w.Design(0).AddFigure(std::move(turned), false);
  const QByteArray known = Save(w, "Known.lzq");

  // A class the program does not know, put into the file by hand.
  QByteArray withUnknown = known;
  const QByteArray name = "TRechtsGekrPfeilShape";
  const qsizetype at = withUnknown.indexOf(name);
  ASSERT_GT(at, 0);
  // "TKeinShape" has 10 characters, hence the length 0x0a and 4 + 10 = 14 bytes. This keeps the
  // record's layout intact.
  withUnknown.replace(at - 4, 4 + name.size(), QByteArray("\x0a\0\0\0TKeinShape", 14));
  {
    QFile file(Dir.filePath("Unknown.lzq"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(withUnknown);
  }

  // Each file must load to two figures and save again to its own bytes, so the unknown name comes
  // back unchanged.
  for (const auto& [file, bytes] : {std::pair{QStringLiteral("Known.lzq"), known},
                                    std::pair{QStringLiteral("Unknown.lzq"), withUnknown}}) {
    TestDocumentWindow back;
    Load(back, file);
    ASSERT_EQ(back.Design(0).GetFigureCount(), 2);
    auto* first = dynamic_cast<TAutoForm*>(back.Design(0).GetFigure(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Shape->HotTrackData.Handles[1].XValue, 0.4f);
    const QByteArray again = Save(back, "Again.lzq");
    EXPECT_TRUE(again == bytes) << file.toStdString();
  }
  // Only the file with the unknown class produces a message, and it produces one.
  EXPECT_EQ(Fakes.Messages->Texts(), QStringList{"AutoShape ist nicht registriert: TKeinShape"});
}

TEST_F(AutoFormDocument, BubblesRibbonsAndCurvedArrowsSaveLoadAndSaveAlike)
{
  TestDocumentWindow w;
  const char* names[] = {"TLegendeRechteckShape", "TLegendeRechteckAbgerundetShape",
                         "TLegendeOvalShape",     "TLegendeWolkeShape",
                         "TBanderoleShape1",      "TPapierrolleShape1",
                         "TExplosionShape2",      "TOctettShape",
                         "TBandOGekrShape",       "TBandUGekrShape",
                         "TRundPfeilLShape",      "TRundPfeilOShape",
                         "TRundPfeilUShape"};
  int i = 0;
  for (const char* name : names) {
    auto f = std::make_unique<TAutoForm>(&w.Ctx);
    f->SetShapeClass(name);
    // The shapes sit on a grid of six per row, 25 mm apart across and 30 mm down. For example, i =
    // 7 gives the centre (45, 50).
    Place(*f, 20 + 25 * (i % 6), 20 + 30 * (i / 6), 22, 14, 30);
    // Each handle moved a third of the way from its value to its maximum,
    // as a drag would: coupled limits follow.
    for (int k = 0; k < f->Shape->HotTrackData.HandleCount; ++k) {
      THotTrackHandle h = f->Shape->HotTrackData.Handles[k];
      // Each value moves a third of the way toward its maximum. A value of −0.5 with maximum 0.4
      // becomes −0.5 + 0.9 / 3 = −0.2.
      h.XValue += (h.XMax - h.XValue) / 3;
      h.YValue += (h.YMax - h.YValue) / 3;
      f->Shape->SetHandle(k, h);
    }
    f->SetFillColor(RGB(200, 220, 255));
    w.Design(0).AddFigure(std::move(f), false);
    ++i;
  }
  const QByteArray first = Save(w, "First.lzq");
  TestDocumentWindow back;
  Load(back, "First.lzq");
  ASSERT_EQ(back.Design(0).GetFigureCount(), 13);
  for (int k = 0; k < 13; ++k) {
    auto* a = dynamic_cast<TAutoForm*>(back.Design(0).GetFigure(k));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Shape->ClassName(), names[k]);
    // The loaded handles must equal the ones the originals hold after the moves, including any
    // limits the moves rewrote.
    EXPECT_EQ(a->Shape->HotTrackData, static_cast<TAutoForm*>(w.Design(0).GetFigure(k))->Shape->HotTrackData);
    a->Paint(); // a rebuild after loading changes nothing that is saved
  }
  // Repainting after the load must not change the saved bytes.
  EXPECT_TRUE(Save(back, "Second.lzq") == first);
  EXPECT_TRUE(Fakes.Messages->Shown.isEmpty());
}
} // namespace document_auto_form_test_cases
