// The WordArt figure: its record written out by hand, the undo state, a
// document round trip, the style commands, the ini form, and an adjust
// handle dragged through the tracker's events and undone.
#include "DocFileWindow.h"
#include "RecordBytes.h"

#include "common/FakeServices.h"
#include "core/Exception.h"
#include "core/FillData.h"
#include "core/MemIniFile.h"
#include "core/StreamHelp.h"
#include "document/EtikettFiler.h"
#include "document/FigureDialogs.h"
#include "document/UndoStream.h"
#include "document/Wordart.h"
#include "richtext/PixelWordart.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstring>

namespace document_wordart_figure_test_cases {

namespace {

// Writes a float as tag byte 4 followed by its raw 32 bits, as in the hand-built records below.
RecordBytes& Single(RecordBytes& R, float V)
{
  uint32_t bits;
  // The bits are copied rather than read through a cast pointer, which would break strict
  // aliasing.
  std::memcpy(&bits, &V, 4);
  return R.Byte(4).Raw32(bits);
}

// The same bits with no tag, as in the handle block.
RecordBytes& RawSingle(RecordBytes& R, float V)
{
  uint32_t bits;
  std::memcpy(&bits, &V, 4);
  return R.Raw32(bits);
}

void Place(TFigure& F, double CX, double CY, double W, double H, double A)
{
  F.SetCenterX(CX);
  F.SetCenterY(CY);
  F.SetWidth(W);
  F.SetHeight(H);
  F.SetAngle(A);
}

// Assumes the figure's tracker is a TRectTracker; the cast is not checked.
TRectTracker& TrackerOf(TFigure& F) { return static_cast<TRectTracker&>(F.Tracker()); }

// Copies the renderer's handle data as it is at the moment of the call.
THotTrackData Handles(const TWordart& F)
{
  THotTrackData d;
  F.Renderer().GetHotTrackData(d);
  return d;
}

} // namespace

TEST(Wordart, NewFigureIsBoldArialTextWithTheShear)
{
  FakeServices fakes;
  FakeDocumentContext ctx;
  TWordart f(&ctx);
  EXPECT_EQ(f.Kind, fkWordart);
  EXPECT_EQ(int(f.Kind), 14);
  EXPECT_EQ(f.Renderer().Lines(), QStringList{"Text"});
  EXPECT_EQ(f.Renderer().Font().Name(), "Arial");
  EXPECT_EQ(f.Renderer().Font().Style(), platform::fsBold);
  EXPECT_EQ(f.Renderer().Effect(), "TWAScherung");
  EXPECT_EQ(f.Renderer().Transform().ClassName(), "TWAScherung");
  // The tracker's adjust handles start as a copy of the renderer's: one handle for the default
  // effect.
  EXPECT_EQ(TrackerOf(f).AdjustHandles, Handles(f));
  EXPECT_EQ(TrackerOf(f).AdjustHandles.HandleCount, 1);
  // Placed, it has letters inside its box.
  Place(f, 50, 40, 60, 20, 0);
  TRect r;
  f.Renderer().GetBounds(r);
  // A 60 millimetre box gives bounds more than 100 units wide.
  EXPECT_GT(r.Right - r.Left, 100);
  // Without a fill only the letters' outlines hit: the T's top left corner
  // does, a point beside the box does not.
  EXPECT_TRUE(f.HitTest(TPoint(r.Left + 1, r.Top + 1)));
  EXPECT_FALSE(f.HitTest(TPoint(r.Right + 20, r.Top)));
}

TEST(Wordart, RecordWrittenByHand)
{
  FakeServices fakes;
  // Writing and reading the record need no context.
  TWordart f(nullptr);
  Place(f, 20, 15, 40, 10, 0);
  f.Renderer().SetLines({"Zwei", "Zeilen"});
  f.Renderer().SetAlignment(2);
  f.Renderer().SetLineSpacing(1.5f);
  f.Renderer().SetVertical(true);
  TMemoryStream out;
  TEtikettFiler w(nullptr, &out);
  f.SaveToFiler(w);

  RecordBytes r;
  // The expected record, built field by field in the order the filer writes it.
  r.Byte(18)
    .Base(20, 15, 40, 10, 0, 0, 0)
    .Line(false, double(0.1f), 0, 0xFF0000)
    .Longint(-100)
    .FillNone()
    .Margins(1, 1, 1, 1);
  // The record version, the line count and both lines, then the alignment set above.
  r.Integer(100).Integer(2).String("Zwei").String("Zeilen").Integer(2);
  // Line spacing is written as a tagged single.
  Single(r, 1.5f);
  // Arial, 8 points (11 pixels at 96 dpi), black, bold only.
  r.String("Arial").Integer(8).Longint(0).Boolean(true).Boolean(false).Boolean(false).Boolean(false);
  // The effect's name, then the vertical flag set above.
  r.String("TWAScherung").Boolean(true);
  // The handle block without a tag: one cartesian handle, padding, its six
  // values; seven unused handles of zeros.
  r.Raw32(1).Byte(0).Byte(0).Byte(0).Byte(0);
  for (float v : {0.0f, -0.2f, 0.2f, 0.5f, 0.5f, 0.5f})
    RawSingle(r, v);
  // Seven unused handles of 28 zero bytes make 196 bytes; with the 32 before them the block is 228
  // bytes, the size the damage test counts back from.
  r.Append(QByteArray(7 * 28, '\0'));
  // Compared as hex so that a mismatch shows which byte differs.
  EXPECT_EQ(out.Bytes().toHex(' '), r.B.toHex(' '));

  out.seek(0);
  TEtikettFiler rd(nullptr, &out);
  std::unique_ptr<TFigure> back;
  ASSERT_TRUE(rd.ReadFigure(back));
  auto* a = dynamic_cast<TWordart*>(back.get());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Renderer().Lines(), (QStringList{"Zwei", "Zeilen"}));
  EXPECT_EQ(a->Renderer().Alignment(), 2);
  EXPECT_EQ(a->Renderer().LineSpacing(), 1.5f);
  EXPECT_TRUE(a->Renderer().Vertical());
  EXPECT_EQ(a->Renderer().Font().Style(), platform::fsBold);
  EXPECT_EQ(Handles(*a), Handles(f));
  // The read consumes the record exactly.
  EXPECT_EQ(out.pos(), out.size());
}

TEST(Wordart, DamagedRecordsStopTheRead)
{
  FakeServices fakes;
  TWordart f(nullptr);
  f.Renderer().SetLines({"Eins", "Zwei"});
  TMemoryStream out;
  TEtikettFiler w(nullptr, &out);
  f.SaveToFiler(w);
  const QByteArray good = out.Bytes();
  // The line count follows the version (tag 2, four bytes).
  const qsizetype count = good.indexOf(QByteArray("\x02\x64\0\0\0", 5)) + 5 + 1;
  ASSERT_GT(count, 6);
  auto withCount = [&](uint32_t N) {
    QByteArray b = good;
    // Overwrites four bytes at that offset in a copy, leaving good as it was.
    std::memcpy(b.data() + count, &N, 4);
    return b;
  };
  // The handle block is the record's last 228 bytes, as laid out in the hand-built record above;
  // the short block case keeps 100 of them.
  const qsizetype block = good.size() - 228;
  QByteArray kind = good;
  kind[block + 4] = 7;
  struct Case
  {
    const char* Name;
    QByteArray Bytes;
  } cases[] = {{"negative count", withCount(uint32_t(-1))},
               {"huge count", withCount(0x7FFFFFFF)},
               {"handle kind", kind},
               {"short block", good.left(block + 100)}};
  for (const Case& c : cases) {
    TMemoryStream in(c.Bytes);
    TEtikettFiler rd(nullptr, &in);
    std::unique_ptr<TFigure> back;
    EXPECT_THROW(rd.ReadFigure(back), Exception) << c.Name;
  }
  // Cut anywhere: an error, never a crash.
  for (qsizetype n = 1; n < good.size(); n += 7) {
    // Every seventh prefix length, from one byte up to one byte short of the full record.
    TMemoryStream in(good.left(n));
    TEtikettFiler rd(nullptr, &in);
    std::unique_ptr<TFigure> back;
    EXPECT_THROW(rd.ReadFigure(back), Exception) << n;
  }
}

TEST(Wordart, UndoStateByHand)
{
  FakeServices fakes;
  TWordart f(nullptr);
  f.Renderer().SetLineSpacing(1.25f);
  TVXUndoStream s;
  f.SaveToStream(s);
  TVXUndoStream rect;
  // Only the part after the base class's state is compared, so the rectangle's own fields need not
  // be spelled out.
  f.TRechteck::SaveToStream(rect);
  RecordBytes r;
  // Untagged: each string has a 32-bit length before its bytes, and the line spacing is widened to
  // a double.
  r.Raw32(1).Raw32(4).Append("Text").Raw32(0).RawDouble(1.25);
  r.Raw32(5).Append("Arial").Raw32(8).Raw32(0).Byte(1).Byte(0).Byte(0).Byte(0);
  r.Raw32(11).Append("TWAScherung").Byte(0);
  THotTrackData d = Handles(f);
  // The handle data ends the state, in its own byte form.
  r.Append(d.ToBytes());
  EXPECT_EQ(s.Bytes().mid(rect.size()).toHex(' '), r.B.toHex(' '));
}

TEST(Wordart, CloneAndUndoKeepEverything)
{
  FakeServices fakes;
  FakeDocumentContext ctx;
  TWordart f(&ctx);
  Place(f, 30, 20, 50, 25, 15);
  f.Renderer().SetLines({"Oben", "Unten"});
  f.Renderer().SetVertical(true);
  f.Renderer().SetEffect("TWASinusDoppeltOben");
  THotTrackHandle h = Handles(f).Handles[0];
  // The first handle is moved to the bottom of its range, so the state differs from a new
  // figure's.
  h.YValue = h.YMin;
  f.Renderer().SetHandle(0, h);
  f.SetFontColor(0x3060C0);

  auto c = f.Clone();
  auto* a = dynamic_cast<TWordart*>(c.get());
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->Renderer().Vertical());
  EXPECT_EQ(a->Renderer().Effect(), "TWASinusDoppeltOben");
  EXPECT_EQ(Handles(*a), Handles(f));
  EXPECT_EQ(TrackerOf(*a).AdjustHandles, Handles(f));
  TVXUndoStream x, y;
  f.SaveToStream(x);
  a->SaveToStream(y);
  // Equal undo bytes show that the clone kept every field the undo state holds.
  EXPECT_EQ(x.Bytes(), y.Bytes());

  // Undo into a fresh figure restores the same state.
  TWordart g(&ctx);
  x.seek(0);
  // Loading must also refresh the tracker's copy of the handles, which is checked just below.
  g.LoadFromStream(x);
  TVXUndoStream z;
  g.SaveToStream(z);
  EXPECT_EQ(z.Bytes(), x.Bytes());
  EXPECT_EQ(TrackerOf(g).AdjustHandles, Handles(f));
}

TEST(Wordart, StyleCommands)
{
  FakeServices fakes;
  FakeDocumentContext ctx;
  TWordart f(&ctx);
  Place(f, 30, 20, 50, 25, 0);
  // Centre and right swap places in the renderer; justified changes nothing.
  struct Case
  {
    uint8_t H;
    uint8_t Want;
  } cases[] = {{1, 2}, {2, 1}, {0, 0}, {3, 0}};
  for (const Case& c : cases) {
    // Each call reports a change, even where the renderer's value stays 0.
    EXPECT_TRUE(f.SetAlignment(c.H, 1));
    EXPECT_EQ(f.Renderer().Alignment(), c.Want) << int(c.H);
  }
  // The font colour is the fill; 1 and -1 take it away.
  EXPECT_TRUE(f.SetFontColor(0x00FF00));
  EXPECT_EQ(f.Fill->Kind(), fkSolid);
  EXPECT_EQ(f.Fill->Color(), TColor(0x00FF00));
  // The colour is set again first, so each value is seen clearing a fill that is present.
  for (TColor none : {TColor(1), TColor(-1)}) {
    f.SetFontColor(0x00FF00);
    EXPECT_TRUE(f.SetFontColor(none));
    EXPECT_EQ(f.Fill->Kind(), fkNone);
  }
  EXPECT_TRUE(f.SetFontName("Courier New"));
  EXPECT_EQ(f.Renderer().Font().Name(), "Courier New");
  EXPECT_TRUE(f.SetFontStyle(platform::fsItalic, 2));
  EXPECT_EQ(f.Renderer().Font().Style(), platform::fsItalic);
  // For a WordArt the font size command reports no change.
  EXPECT_FALSE(f.SetFontSize(40));
}

TEST(Wordart, IniKeys)
{
  FakeServices fakes;
  TWordart f(nullptr);
  Place(f, 20, 15, 40, 10, 0);
  f.Renderer().SetLines({"A", "B"});
  f.Renderer().SetAlignment(2);
  THotTrackHandle h = Handles(f).Handles[0];
  h.XValue = 0.123f;
  f.Renderer().SetHandle(0, h);
  TMyMemIniFile ini;
  f.SaveToIni(ini, "Figur1");
  // A missing key reads as "-", so "-" below means the key was not written.
  auto key = [&](const char* K) { return ini.ReadString("Figur1", K, "-"); };
  EXPECT_EQ(key("ClassName"), "TWordart");
  EXPECT_EQ(key("TextCount"), "2");
  EXPECT_EQ(key("Text0"), "A");
  EXPECT_EQ(key("Text1"), "B");
  EXPECT_EQ(key("Alignment"), "2");
  // The default line spacing, written as 1.
  EXPECT_EQ(key("Zeilenabstand"), "1");
  EXPECT_EQ(key("Fontname"), "Arial");
  EXPECT_EQ(key("Fontsize"), "8");
  EXPECT_EQ(key("FontBold"), "1");
  EXPECT_EQ(key("FontItalic"), "-");
  EXPECT_EQ(key("Effekt"), "TWAScherung");
  EXPECT_EQ(key("TextVertikal"), "0");
  EXPECT_EQ(key("HotTrackDataAnzahl"), "1");
  // 0.123 is written with two decimals and a decimal comma.
  EXPECT_EQ(key("HotTrackData0XValue"), "0,12");
  EXPECT_EQ(key("HotTrackData0XMin"), "-0,2");
  // Only as many handles as HotTrackDataAnzahl gives are written.
  EXPECT_EQ(key("HotTrackData1XValue"), "-");
}

TEST(Wordart, AdjustHandleDragShowsTheEnvelopeAndUndoBringsItBack)
{
  FakeServices fakes;
  FakeDocumentContext ctx;
  TWordart f(&ctx);
  Place(f, 50, 40, 50, 25, 0);
  f.Select();
  TVXUndoStream before;
  // The state before the drag, loaded again at the end.
  f.SaveToStream(before);
  TRectTracker& t = TrackerOf(f);

  t.OnBeginTrack();
  THotTrackHandle h = t.AdjustHandles.Handles[0];
  h.XValue = 0.15f;
  // Dragging sets the renderer's handle at once and draws the envelope in an overlay.
  t.OnAdjustHandleDrag(0, h);
  EXPECT_EQ(Handles(f).Handles[0].XValue, 0.15f);
  EXPECT_EQ(ctx.Overlay.Color, TColor(0xFF8080));
  ASSERT_EQ(ctx.Overlay.Lines.size(), 1u);
  // The overlay is the sheared frame: its top starts right of the box's
  // left edge (2 x 0.15 of the width), closed on itself.
  const std::vector<TPoint>& env = ctx.Overlay.Lines[0];
  ASSERT_GT(env.size(), 6u);
  EXPECT_EQ(env.front(), env.back());
  // The box's left edge is 50 − 50/2 = 25 and its top is 40 − 25/2 = 27.5, each times the factor 4
  // these expectations use.
  const int left = 25 * 4, top = int(27.5 * 4);
  EXPECT_NEAR(env.front().X, left, 1);
  EXPECT_NEAR(env.front().Y, top, 1);
  TPolyPolygonData shown;
  f.Renderer().RenderEnvelope(shown);
  EXPECT_EQ(f.Renderer().EnvelopeBounds().Left, left);

  // Cleared so that only the change's invalidations are seen.
  ctx.Invalidated.clear();
  t.OnAdjustHandleChange(0, h);
  // Ending the change removes the overlay, repaints an area that includes the bounds at the drag's
  // start, and records one undo caption.
  EXPECT_TRUE(ctx.Overlay.IsEmpty());
  ASSERT_GE(ctx.Invalidated.size(), 2u);
  EXPECT_EQ(ctx.Invalidated[1], f.DragStartBounds);
  EXPECT_EQ(Handles(f).Handles[0].XValue, 0.15f);
  EXPECT_EQ(ctx.UndoCaptions.size(), 1);

  before.seek(0);
  // Loading the earlier state puts the handle back and refreshes the tracker's copy as well.
  f.LoadFromStream(before);
  EXPECT_EQ(Handles(f).Handles[0].XValue, 0.0f);
  EXPECT_EQ(t.AdjustHandles.Handles[0].XValue, 0.0f);
}

namespace {

// Takes the dialog's place: changes the text and effect as a user would.
class ScriptedDialogs : public TFigureDialogs
{
public:
  // The position dialog is always cancelled; only the WordArt dialog is scripted.
  bool ExecutePositionDlg(TPositionDlgValues&) override { return false; }
  bool ExecuteWordartDlg(TPixelWordart& W) override
  {
    ++Calls;
    // Answer false acts as Cancel and leaves the figure unchanged.
    if (!Answer)
      return false;
    W.SetLines({"Neu"});
    W.SetEffect("TWAKreisRingOben");
    return true;
  }
  bool Answer = true;
  int Calls = 0;
};

} // namespace

TEST(Wordart, EditPropertiesTakesTheDialogsAnswer)
{
  FakeServices fakes;
  FakeDocumentContext ctx;
  TWordart f(&ctx);
  Place(f, 50, 40, 50, 25, 0);
  // Without an installed dialog: Cancel.
  EXPECT_FALSE(f.EditProperties());
  auto owned = std::make_unique<ScriptedDialogs>();
  ScriptedDialogs* d = owned.get();
  // Ownership passes to SetFigureDialogs; d is used only until the dialogs are removed at the end.
  SetFigureDialogs(std::move(owned));
  d->Answer = false;
  EXPECT_FALSE(f.EditProperties());
  EXPECT_EQ(f.Renderer().Lines(), QStringList{"Text"});
  d->Answer = true;
  EXPECT_TRUE(f.EditProperties());
  EXPECT_EQ(f.Renderer().Lines(), QStringList{"Neu"});
  // The tracker shows the new effect's handles.
  EXPECT_EQ(TrackerOf(f).AdjustHandles, Handles(f));
  // The ring effect's first handle is polar, unlike the default effect's cartesian one.
  EXPECT_EQ(TrackerOf(f).AdjustHandles.Handles[0].Kind, hkPolar);
  // Removed so that later tests run without the scripted dialogs.
  SetFigureDialogs(nullptr);
}

class WordartDocument : public ::testing::Test
{
protected:
  // Saves through the filer and returns the file's bytes, for comparing byte by byte.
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

TEST_F(WordartDocument, SavesLoadsAndSavesToTheSameBytes)
{
  TestDocumentWindow w;
  auto a = std::make_unique<TWordart>(&w.Ctx);
  Place(*a, 30, 40, 60, 20, 0);
  a->SetFontColor(RGB(200, 30, 30));
  a->Renderer().SetLines({"Sommer", "Fest"});
  // Alignment 1 reaches the renderer as 2, the swap the style test shows, and the loaded figure is
  // checked for 2.
  a->SetAlignment(1, 0);
  a->Renderer().SetEffect("TWAKreisRingOben");
  THotTrackHandle h = Handles(*a).Handles[0];
  h.XValue = 0.4f;
  a->Renderer().SetHandle(0, h);
  w.Design(0).AddFigure(std::move(a), false);

  auto b = std::make_unique<TWordart>(&w.Ctx);
  Place(*b, 70, 60, 30, 50, 30);
  b->Renderer().SetVertical(true);
  b->SetFontName("Times New Roman");
  b->SetFontStyle(platform::fsItalic, 2);
  b->Renderer().SetEffect("TWAGibtEsNicht");
  w.Design(0).AddFigure(std::move(b), false);
  const QByteArray bytes = Save(w, "Wordart.lzq");

  TestDocumentWindow back;
  Load(back, "Wordart.lzq");
  ASSERT_EQ(back.Design(0).GetFigureCount(), 2);
  auto* first = dynamic_cast<TWordart*>(back.Design(0).GetFigure(0));
  auto* second = dynamic_cast<TWordart*>(back.Design(0).GetFigure(1));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->Renderer().Alignment(), 2);
  EXPECT_EQ(first->Renderer().Lines(), (QStringList{"Sommer", "Fest"}));
  EXPECT_TRUE(second->Renderer().Vertical());
  // An effect this program does not know keeps its name in the file.
  EXPECT_EQ(second->Renderer().Effect(), "TWAGibtEsNicht");
  // Writing the loaded document again must give the bytes of the first save.
  EXPECT_TRUE(Save(back, "Again.lzq") == bytes);
  // QFile::copy does not overwrite an existing file, so any earlier copy in the output folder is
  // removed first.
  QFile::remove(QStringLiteral(QUIRA_TEST_OUT "/docfile_wordart.lzq"));
  QFile::copy(Dir.filePath("Wordart.lzq"), QStringLiteral(QUIRA_TEST_OUT "/docfile_wordart.lzq"));
}

// The fuzzer's seed, written by this test earlier, still reads and writes
// back unchanged.
TEST_F(WordartDocument, StoredSeedReadsAndWritesBackUnchanged)
{
  QFile seed(QStringLiteral(QUIRA_TEST_DATA "/docfile/wordart.lzq"));
  ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
  const QByteArray bytes = seed.readAll();
  // Copied into the temporary folder because Load opens names inside it.
  ASSERT_TRUE(QFile::copy(seed.fileName(), Dir.filePath("Seed.lzq")));
  TestDocumentWindow w;
  Load(w, "Seed.lzq");
  ASSERT_EQ(w.Design(0).GetFigureCount(), 2);
  EXPECT_NE(dynamic_cast<TWordart*>(w.Design(0).GetFigure(0)), nullptr);
  // The new save must equal the stored file's bytes.
  EXPECT_TRUE(Save(w, "Again.lzq") == bytes);
}
} // namespace document_wordart_figure_test_cases
