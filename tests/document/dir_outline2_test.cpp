// The folder-listing figure: its record written by hand, a damaged listing,
// undo state, the screen-only outline, the hit test of the turned box, the
// properties dialog, a document round trip and the preview reader.
#include "document/DirOutline2.h"
#include "DocFileWindow.h"
#include "FakeDocumentContext.h"
#include "RecordBytes.h"
#include "common/DamagedFile.h"
#include "common/FakeServices.h"
#include "core/Exception.h"
#include "core/StreamHelp.h"
#include "document/DocumentPreview.h"
#include "document/EtikettFiler.h"
#include "document/FigureDialogs.h"
#include "document/UndoStream.h"
#include "platform/CanvasRecording.h"
#include "specials/VXTreeData.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cmath>

namespace document_dir_outline2_test_cases {

namespace {

// A listing of three lines with one green icon, two columns.
void FillListing(TVXTreeData& D)
{
  // Three items on levels 0, 1 and 2. The first two have children and are expanded, the last two
  // are marked IsLast, and only the third gets a line mask and a file size.
  QImage icon(16, 16, QImage::Format_ARGB32);
  icon.fill(qRgba(0, 160, 0, 255));
  D.Images().Add(icon);
  const char* names[] = {"D:", "Fotos", "Urlaub.jpg"};
  for (int i = 0; i < 3; ++i) {
    TVXTreeItem* it = D.AddItem();
    it->Name = QString::fromLatin1(names[i]);
    it->Level = i;
    it->Shown = true;
    it->HasChildren = i < 2;
    it->Expanded = i < 2;
    it->IsLast = i > 0;
    it->LineMask = i == 2 ? 0x2 : 0;
  }
  D.GetItem(2)->FileSize = QStringLiteral("1.234 KB");
  D.SetColumnCount(2);
}

// The listing on its own; its size locates where the listing starts inside the full record.
QByteArray ListingBytes()
{
  TVXTreeData d;
  FillListing(d);
  TMemoryStream s;
  d.SaveToStream(s);
  return s.Bytes();
}

// Centre (30, 20), 40 x 30 mm, pen 0.1 mm red, no fill, margins 1; Arial 9
// blue, bold; then the listing, untagged.
RecordBytes OutlineRecord()
{
  // The leading byte 20 is the figure's kind tag, the same number the preview reader is created
  // with in the document test.
  return RecordBytes()
    .Byte(20)
    .Base(30, 20, 40, 30, 0, 0, 0)
    .Line(false, double(0.1f), 0, 0xFF0000)
    .Longint(-100)
    .FillNone()
    .Margins(1, 1, 1, 1)
    .String("Arial")
    .Integer(9)
    .Longint(0xFF0000)
    .Boolean(true)
    .Boolean(false)
    .Boolean(false)
    .Boolean(false)
    .Append(ListingBytes());
}

// Reads one figure without a context and expects the whole record to be consumed. The base pointer
// releases ownership only after the cast succeeds; otherwise it deletes the figure and the helper
// returns null.
std::unique_ptr<TDirOutline2> ReadRecord(const QByteArray& Bytes)
{
  TMemoryStream s(Bytes);
  TEtikettFiler f(nullptr, &s);
  std::unique_ptr<TFigure> fig;
  EXPECT_TRUE(f.ReadFigure(fig));
  EXPECT_EQ(s.pos(), Bytes.size());
  auto* t = dynamic_cast<TDirOutline2*>(fig.get());
  if (!t)
    return nullptr;
  fig.release();
  return std::unique_ptr<TDirOutline2>(t);
}

QByteArray Record(TDirOutline2& T)
{
  TMemoryStream out;
  TEtikettFiler w(nullptr, &out);
  T.SaveToFiler(w);
  return out.Bytes();
}

// The figure's undo state, as written to a TVXUndoStream.
QByteArray UndoState(TDirOutline2& T)
{
  TVXUndoStream s;
  T.SaveToStream(s);
  return s.Bytes();
}

class DirOutline2Figure : public ::testing::Test
{
protected:
  FakeServices Fakes;
  FakeDocumentContext Ctx{800, 600, 4};

  // A figure centred at (60, 50) mm, 80 x 40 mm, with its fields set directly and then Recalc
  // called.
  std::unique_ptr<TDirOutline2> Make()
  {
    auto t = std::make_unique<TDirOutline2>(&Ctx);
    t->CenterX = 60;
    t->CenterY = 50;
    t->Width = 80;
    t->Height = 40;
    t->Recalc();
    return t;
  }
  // Clears the canvas to white, then draws either the screen form (Paint) or the printed form
  // (PaintTo), and takes a snapshot.
  QImage Render(TDirOutline2& T, bool Screen)
  {
    Ctx.Scaler.Bitmap->GetBrush() = platform::Brush{clWhite, platform::BrushStyle::Solid};
    Ctx.Scaler.Bitmap->FillRect(TRect(0, 0, 800, 600));
    if (Screen)
      T.Paint();
    else
      T.PaintTo(Ctx.Scaler);
    return Ctx.Scaler.Bitmap->Snapshot();
  }
  // Compares only the RGB part of each pixel, so alpha does not affect the count.
  static int Count(const QImage& I, QRgb Colour)
  {
    int n = 0;
    for (int y = 0; y < I.height(); ++y)
      for (int x = 0; x < I.width(); ++x)
        if ((I.pixel(x, y) & 0xffffff) == Colour)
          ++n;
    return n;
  }
  static int NonWhite(const QImage& I) { return I.width() * I.height() - Count(I, 0xffffff); }
};

TEST_F(DirOutline2Figure, NewFigure)
{
  TDirOutline2 t(&Ctx);
  EXPECT_EQ(t.Kind, fkDirOutline2);
  EXPECT_EQ(t.Font.Name(), QStringLiteral("Arial"));
  EXPECT_EQ(t.Font.Size(), 10);
  EXPECT_EQ(t.Font.Color(), clBlack);
  EXPECT_EQ(t.Tree().GetCount(), 0);
}

// The record is read back from the hand-built bytes, written again byte for byte, and a clone
// writes the same bytes.
TEST_F(DirOutline2Figure, RecordByHandBothWays)
{
  const QByteArray bytes = OutlineRecord().B;
  auto t = ReadRecord(bytes);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->Font.Style(), platform::fsBold);
  EXPECT_EQ(t->Font.Size(), 9);
  ASSERT_EQ(t->Tree().GetCount(), 3);
  EXPECT_EQ(t->Tree().GetItem(2)->Name, QStringLiteral("Urlaub.jpg"));
  EXPECT_EQ(t->Tree().GetItem(2)->LineMask, 0x2u);
  EXPECT_EQ(t->Tree().Images().Count(), 1);
  EXPECT_EQ(t->Tree().ColumnCount(), 2);
  EXPECT_EQ(Record(*t).toHex(), bytes.toHex());
  auto c = t->Clone();
  EXPECT_EQ(Record(static_cast<TDirOutline2&>(*c)).toHex(), bytes.toHex());
}

TEST_F(DirOutline2Figure, DamagedListingRaisesTheFilersError)
{
  const QByteArray bytes = OutlineRecord().B;
  // Every cut from the start of the listing up to one byte short of the end, in steps of 7, must
  // raise an Exception whose message names the file set on the filer.
  const int listAt = int(bytes.size() - ListingBytes().size());
  // Cuts inside the listing, its image block included (every 7th byte).
  for (int len = listAt; len < bytes.size(); len += 7) {
    TMemoryStream s(bytes.left(len));
    TEtikettFiler f(nullptr, &s);
    f.SetFileName(QStringLiteral("kaputt.lzq"));
    std::unique_ptr<TFigure> fig;
    try {
      f.ReadFigure(fig);
      ADD_FAILURE() << "read a record cut at " << len;
    } catch (const Exception& e) {
      EXPECT_TRUE(IsDamagedFileMessage(e.Message(), QStringLiteral("kaputt.lzq"))) << len;
    }
  }
  // Overwriting the first four bytes of the listing must raise an Exception as well.
  QByteArray b = bytes;
  b.replace(listAt, 4, QByteArray("\x00\x00\x00\x80", 4));
  TMemoryStream s(b);
  TEtikettFiler f(nullptr, &s);
  std::unique_ptr<TFigure> fig;
  EXPECT_THROW(f.ReadFigure(fig), Exception);
}

// The undo state loads into a second figure, consuming all its bytes and reproducing the font and
// the state. It ends with the font name, size and colour, four style flags with italic second, and
// the listing. The colour in it is still 0x123456 after the call with -1.
TEST_F(DirOutline2Figure, UndoRoundTripAndIndependentCopy)
{
  auto t = Make();
  FillListing(t->Tree());
  t->SetFontName(QStringLiteral("Times New Roman"));
  t->SetFontSize(14);
  t->SetFontStyle(platform::fsItalic);
  t->SetFontColor(0x123456);
  EXPECT_TRUE(t->SetFontColor(TColor(-1)));
  const QByteArray before = UndoState(*t);
  auto u = Make();
  TMemoryStream in(before);
  u->LoadFromStream(in);
  EXPECT_EQ(in.pos(), before.size());
  EXPECT_EQ(u->Font, t->Font);
  EXPECT_EQ(UndoState(*u).toHex(), before.toHex());
  TMemoryStream tail;
  UndoWriteString(tail, QStringLiteral("Times New Roman"));
  UndoWriteInteger(tail, 14);
  UndoWriteInteger(tail, 0x123456);
  for (bool b : {false, true, false, false})
    UndoWriteBoolean(tail, b);
  t->Tree().SaveToStream(tail);
  EXPECT_TRUE(before.endsWith(tail.Bytes()));

  // Clearing the original's listing leaves the clone's three items and its icon, so the clone
  // holds a listing of its own.
  auto c = t->Clone();
  t->Tree().Clear();
  EXPECT_EQ(static_cast<TDirOutline2&>(*c).Tree().GetCount(), 3);
  EXPECT_EQ(static_cast<TDirOutline2&>(*c).Tree().Images().Count(), 1);
}

// With an empty listing and no pen, printing draws nothing, while the screen shows only the silver
// frame of more than 100 pixels.
TEST_F(DirOutline2Figure, OutlineOnTheScreenOnly)
{
  auto t = Make();
  t->SetPenStyle(psClear);
  // Empty listing: nothing printed; on the screen the dotted silver frame.
  EXPECT_EQ(NonWhite(Render(*t, false)), 0);
  const QImage screen = Render(*t, true);
  EXPECT_GT(Count(screen, 0xc0c0c0), 100);
  EXPECT_EQ(NonWhite(screen), Count(screen, 0xc0c0c0));
  // With a pen and a listing: still the frame on the screen, never in print.
  t->SetPenStyle(psSolid);
  FillListing(t->Tree());
  const QImage printed = Render(*t, false);
  EXPECT_LT(Count(printed, 0xc0c0c0), 20); // a few text edges, no frame
  EXPECT_GT(Count(printed, 0x00a000), 20); // the icon
  EXPECT_GT(Count(Render(*t, true), 0xc0c0c0), 100);
}

// The box is 80 x 40 mm, turned by 30 degrees around (60, 50). The lambda maps an offset along the
// turned axes to device coordinates: (35, 15) lies inside the half sizes 40 and 20, while (0, 26)
// is beyond the half height.
TEST_F(DirOutline2Figure, ClickInsideTheTurnedBoxHits)
{
  auto t = Make();
  t->SetAngle(30);
  t->Recalc();
  TScaleCanvas& s = Ctx.Scaler;
  const double a = 30 * M_PI / 180;
  auto at = [&](double dx, double dy) {
    return TPoint(s.XToDevice(float(60 + dx * std::cos(a) - dy * std::sin(a))),
                  s.YToDevice(float(50 + dx * std::sin(a) + dy * std::cos(a))));
  };
  EXPECT_TRUE(t->HitTest(at(0, 0)));
  EXPECT_TRUE(t->HitTest(at(35, 15)));
  EXPECT_FALSE(t->HitTest(at(0, 26)));
  // The offset (38, -18) lies inside the unturned box but about -35 mm along the turned height, so
  // it misses.
  EXPECT_FALSE(t->HitTest(TPoint(s.XToDevice(60 + 38), s.YToDevice(50 - 18))));
}

// Fake properties dialogs: it counts directory dialogs, adds an item named "neu" when Ok is set
// and returns Ok. The position dialog always reports a cancel.
class FakeDirDialog : public TFigureDialogs
{
public:
  bool Ok = true;
  int Shown = 0;
  bool ExecutePositionDlg(TPositionDlgValues&) override { return false; }
  bool ExecuteDirTreeDlg(TVXTreeData& Tree) override
  {
    ++Shown;
    if (Ok)
      Tree.AddItem()->Name = QStringLiteral("neu");
    return Ok;
  }
};

TEST_F(DirOutline2Figure, PropertiesDialog)
{
  auto t = Make();
  // Before any dialogs are installed EditProperties returns false. The fake only counts the two
  // later calls, which is why Shown ends at 2.
  EXPECT_FALSE(t->EditProperties());
  auto* d = new FakeDirDialog;
  // SetFigureDialogs takes ownership; d stays usable until the final reset to nullptr, which keeps
  // the fake out of later tests.
  SetFigureDialogs(std::unique_ptr<TFigureDialogs>(d));
  Ctx.Invalidated.clear();
  EXPECT_TRUE(t->EditProperties());
  EXPECT_EQ(t->Tree().GetCount(), 1);
  EXPECT_FALSE(Ctx.Invalidated.empty());
  d->Ok = false;
  EXPECT_FALSE(t->EditProperties());
  EXPECT_EQ(d->Shown, 2);
  SetFigureDialogs(nullptr);
}

TEST(DirOutline2Document, SavesLoadsAndPreviews)
{
  FakeServices fakes;
  QTemporaryDir dir;
  TestDocumentWindow w;
  auto f = std::make_unique<TDirOutline2>(&w.Ctx);
  f->SetCenterX(50);
  f->SetCenterY(40);
  f->SetWidth(80);
  f->SetHeight(50);
  f->SetAngle(30);
  FillListing(f->Tree());
  f->SetFontStyle(platform::fsItalic);
  f->Recalc();
  w.Design(0).AddFigure(std::move(f), false);
  // Saves the window through a filer and returns the file's bytes, so two saves can be compared.
  auto save = [&](TestDocumentWindow& W, const QString& Name) {
    TEtikettFiler fl(W);
    EXPECT_TRUE(fl.Save(dir.filePath(Name)));
    QFile file(dir.filePath(Name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  };
  const QByteArray first = save(w, QStringLiteral("a.lzq"));
  TestDocumentWindow back;
  {
    TEtikettFiler fl(back);
    ASSERT_TRUE(fl.Load(dir.filePath(QStringLiteral("a.lzq"))));
  }
  ASSERT_EQ(back.Design(0).GetFigureCount(), 1);
  auto* t = dynamic_cast<TDirOutline2*>(back.Design(0).GetFigure(0));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Tree().GetCount(), 3);
  EXPECT_EQ(t->Font.Style(), platform::fsItalic);
  // Loading and saving again must give the very same file.
  EXPECT_EQ(save(back, QStringLiteral("b.lzq")), first);

  TMemoryStream rec;
  {
    TEtikettFiler wr(nullptr, &rec);
    t->SaveToFiler(wr);
  }
  // Skips the kind byte at the start of the record, since the preview reader is created for kind
  // 20 and reads only what follows.
  rec.seek(1);
  TEtikettFiler rd(nullptr, &rec);
  rd.Silent = true;
  auto pv = TpvFigure::Create(20, nullptr);
  ASSERT_TRUE(pv);
  pv->ReadFromStream(rd);
  auto* pf = dynamic_cast<TDirOutline2*>(pv->Figure());
  ASSERT_TRUE(pf);
  EXPECT_EQ(pf->Tree().GetCount(), 3);
  // Draws the preview at screen scale onto a recording canvas; a TextOut call shows that the
  // listing's text was drawn.
  platform::RecordingCanvas rc;
  TScaleCanvas c(&rc);
  c.Reset(sdScreen);
  pv->Draw(c);
  EXPECT_FALSE(rc.CallsNamed(QStringLiteral("TextOut")).empty());
}

} // namespace
} // namespace document_dir_outline2_test_cases
