// The CD track-table figure: its record written by hand, undo state, the
// damaged-file error, style setters, painting with and without pen and
// fill, the hit test of the turned box and the properties dialog.
#include "document/Tracktabelle.h"
#include "FakeDocumentContext.h"
#include "RecordBytes.h"
#include "common/DamagedFile.h"
#include "common/FakeServices.h"
#include "core/CodePage.h"
#include "core/Exception.h"
#include "core/FillData.h"
#include "core/StreamHelp.h"
#include "document/EtikettFiler.h"
#include "document/FigureDialogs.h"
#include "document/UndoStream.h"
#include "platform/CanvasRecording.h"
#include "specials/VXTrackTabelleData.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>

#include "DocFileWindow.h"
#include "document/DocumentPreview.h"
#include <QDir>

namespace document_tracktabelle_test_cases {

namespace {

// The four bytes of V, lowest first: 2 gives 02 00 00 00, and -5 is cast to uint32_t first, so its
// bits are kept as FB FF FF FF.
QByteArray Le32(int32_t V)
{
  QByteArray b(4, 0);
  for (int i = 0; i < 4; ++i)
    b[i] = char((uint32_t(V) >> (8 * i)) & 0xff);
  return b;
}

// Centre (30, 20), 40 x 30 mm, pen 0.1 mm red, no fill, margins 1; Arial 10
// black; two tracks, numbers on, times off.
RecordBytes TableRecord()
{
  // The two flag bytes 1 and 0 read back as numbers shown and durations hidden. Then comes the
  // count 2, and for each track a title and a duration, each with its length in front; the second
  // track has a duration of length 0.
  QByteArray tracks;
  tracks += char(1);
  tracks += char(0);
  tracks += Le32(2);
  tracks += Le32(6) + QByteArray("Anfang") + Le32(4) + QByteArray("3:07");
  tracks += Le32(3) + QByteArray("End") + Le32(0);
  // 22 is the kind byte that starts the record; the preview reader further down is created from
  // the same code. The four booleans after the colour read back as italic alone, the second one
  // set.
  return RecordBytes()
    .Byte(22)
    .Base(30, 20, 40, 30, 0, 0, 0)
    .Line(false, double(0.1f), 0, 0xFF0000)
    .Longint(-100)
    .FillNone()
    .Margins(1, 1, 1, 1)
    .String("Arial")
    .Integer(10)
    .Longint(0)
    .Boolean(false)
    .Boolean(true)
    .Boolean(false)
    .Boolean(false)
    .Append(tracks);
}

// The record is read with no document context. The check on the position makes sure no trailing
// byte is left unread. The figure moves from the generic pointer to a typed one only after the
// cast succeeds, and release comes before the new unique_ptr, so only one owner holds it.
std::unique_ptr<TTracktabelle> ReadRecord(const QByteArray& Bytes)
{
  TMemoryStream s(Bytes);
  TEtikettFiler f(nullptr, &s);
  std::unique_ptr<TFigure> fig;
  EXPECT_TRUE(f.ReadFigure(fig));
  EXPECT_EQ(s.pos(), Bytes.size());
  auto* t = dynamic_cast<TTracktabelle*>(fig.get());
  if (!t)
    return nullptr;
  fig.release();
  return std::unique_ptr<TTracktabelle>(t);
}

// The file record written by the figure. It is compared with the hand-made bytes as hex, so a
// failure shows where they differ.
QByteArray Record(TTracktabelle& T)
{
  TMemoryStream out;
  TEtikettFiler w(nullptr, &out);
  T.SaveToFiler(w);
  return out.Bytes();
}

// The undo form of the figure, which differs from the file record and is checked on its own.
QByteArray UndoState(TTracktabelle& T)
{
  TVXUndoStream s;
  T.SaveToStream(s);
  return s.Bytes();
}

class TracktabelleFigure : public ::testing::Test
{
protected:
  FakeServices Fakes;
  FakeDocumentContext Ctx{800, 600, 4};

  std::unique_ptr<TTracktabelle> Make()
  {
    // The box spans 20 to 100 across and 30 to 70 down. The painting and hit tests below pick
    // their points from these numbers.
    auto t = std::make_unique<TTracktabelle>(&Ctx);
    t->CenterX = 60;
    t->CenterY = 50;
    t->Width = 80;
    t->Height = 40;
    t->Recalc();
    return t;
  }

  // The bitmap white, then painted by Paint (screen) or PaintTo (print).
  QImage Render(TTracktabelle& T, bool Screen)
  {
    // The bitmap is cleared to white before each paint, so NonWhite counts only what that paint
    // drew.
    Ctx.Scaler.Bitmap->GetBrush() = platform::Brush{clWhite, platform::BrushStyle::Solid};
    Ctx.Scaler.Bitmap->FillRect(TRect(0, 0, 800, 600));
    if (Screen)
      T.Paint();
    else
      T.PaintTo(Ctx.Scaler);
    return Ctx.Scaler.Bitmap->Snapshot();
  }
  // Alpha is masked off before each compare. Seen ends with the colour of the last non-white pixel
  // in row order.
  static int NonWhite(const QImage& I, QRgb* Seen = nullptr)
  {
    int n = 0;
    for (int y = 0; y < I.height(); ++y)
      for (int x = 0; x < I.width(); ++x)
        if ((I.pixel(x, y) & 0xffffff) != 0xffffff) {
          ++n;
          if (Seen)
            *Seen = I.pixel(x, y) & 0xffffff;
        }
    return n;
  }
};

TEST_F(TracktabelleFigure, NewFigure)
{
  TTracktabelle t(&Ctx);
  EXPECT_EQ(t.Kind, fkTracktabelle);
  EXPECT_EQ(t.Font.Name(), QStringLiteral("Arial"));
  EXPECT_EQ(t.Font.Size(), 10);
  EXPECT_EQ(t.Font.Color(), clBlack);
  EXPECT_EQ(t.Tracks().GetCount(), 0);
}

TEST_F(TracktabelleFigure, RecordByHandBothWays)
{
  const QByteArray bytes = TableRecord().B;
  auto t = ReadRecord(bytes);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->Font.Style(), platform::fsItalic);
  ASSERT_EQ(t->Tracks().GetCount(), 2);
  EXPECT_EQ(t->Tracks().GetTitle(0), QStringLiteral("Anfang"));
  EXPECT_EQ(t->Tracks().GetDuration(0), QStringLiteral("3:07"));
  EXPECT_EQ(t->Tracks().GetTitle(1), QStringLiteral("End"));
  EXPECT_TRUE(t->Tracks().ShowNumbers());
  EXPECT_FALSE(t->Tracks().ShowDurations());
  EXPECT_EQ(Record(*t).toHex(), bytes.toHex());
  // A copy writes the same record.
  auto c = t->Clone();
  // A clone writes the very same bytes, so copying keeps every field the record holds.
  EXPECT_EQ(Record(static_cast<TTracktabelle&>(*c)).toHex(), bytes.toHex());
}

TEST_F(TracktabelleFigure, DamagedRecordsRaiseTheFilersError)
{
  const QByteArray bytes = TableRecord().B;
  // The count and the first title's length are searched together as 8 bytes, so the offset found
  // is that of the count itself.
  const QByteArray tracksAt = Le32(2) + Le32(6);
  const int countPos = int(bytes.indexOf(tracksAt));
  ASSERT_GT(countPos, 0);
  // Every cut inside the track list.
  for (int len = countPos - 2; len < bytes.size(); ++len) {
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
  // Counts the record cannot hold.
  for (int32_t count : {3, 0x7fffffff, -5}) {
    QByteArray b = bytes;
    b.replace(countPos, 4, Le32(count));
    TMemoryStream s(b);
    TEtikettFiler f(nullptr, &s);
    std::unique_ptr<TFigure> fig;
    EXPECT_THROW(f.ReadFigure(fig), Exception) << count;
  }
}

TEST_F(TracktabelleFigure, UndoRoundTrip)
{
  auto t = Make();
  // One title has a letter outside ASCII and one title is empty, to test both edges of the string
  // writer.
  t->Tracks().AddTrack(QStringLiteral("Über"), QStringLiteral("1:02"));
  t->Tracks().AddTrack(QString(), QStringLiteral("9:59"));
  t->Tracks().SetShowNumbers(false);
  t->SetFontName(QStringLiteral("Times New Roman"));
  t->SetFontSize(14);
  t->SetFontStyle(platform::fsBold | platform::fsUnderline);
  t->SetFontColor(0x123456);
  const QByteArray before = UndoState(*t);

  auto u = Make();
  TMemoryStream in(before);
  // Loading into a fresh table must use every byte written and give equal tracks and font. Written
  // again, it must give the same bytes.
  u->LoadFromStream(in);
  EXPECT_EQ(in.pos(), before.size());
  EXPECT_EQ(u->Tracks(), t->Tracks());
  EXPECT_EQ(u->Font, t->Font);
  EXPECT_EQ(UndoState(*u).toHex(), before.toHex());

  // The undo state ends in the font and the track list, untagged, with
  // every letter of the titles.
  TMemoryStream tail;
  UndoWriteString(tail, QStringLiteral("Times New Roman"));
  UndoWriteInteger(tail, 14);
  UndoWriteInteger(tail, 0x123456);
  // true, false, true, false is the bold-and-underline style set above.
  for (bool b : {true, false, true, false})
    UndoWriteBoolean(tail, b);
  {
    const TFullTextRecords FullText;
    t->Tracks().SaveToStream(tail);
  }
  EXPECT_TRUE(before.endsWith(tail.Bytes()));
  // "Über" is stored as five UTF-8 bytes, C3 9C for Ü and then "ber", behind the length 5: 9 bytes
  // in all.
  EXPECT_TRUE(before.contains(QByteArray("\x05\x00\x00\x00\xC3\x9C"
                                         "ber",
                                         9)));
}

TEST_F(TracktabelleFigure, StyleSetters)
{
  auto t = Make();
  t->SetFontColor(0x00ff00);
  // Colour -1 is taken, so the call returns true, but the colour stays 0x00ff00.
  EXPECT_TRUE(t->SetFontColor(TColor(-1)));
  EXPECT_EQ(t->Font.Color(), TColor(0x00ff00));
  // 0xff sets exactly the four style bits.
  EXPECT_TRUE(t->SetFontStyle(0xff));
  EXPECT_EQ(t->Font.Style(),
            platform::fsBold | platform::fsItalic | platform::fsUnderline | platform::fsStrikeOut);
  EXPECT_TRUE(t->SetFontSize(18));
  EXPECT_EQ(t->Font.Size(), 18);
  EXPECT_TRUE(t->SetFontName(QStringLiteral("Courier New")));
  EXPECT_EQ(t->Font.Name(), QStringLiteral("Courier New"));
}

TEST_F(TracktabelleFigure, EmptyTableWithoutPenOrFill)
{
  auto t = Make();
  t->SetPenStyle(psClear);
  // With no pen and no fill an empty table prints nothing. On the screen it draws a silver
  // 0xc0c0c0 guide of more than 100 pixels, so the figure can still be seen.
  EXPECT_EQ(NonWhite(Render(*t, false)), 0);
  QRgb seen = 0;
  const int n = NonWhite(Render(*t, true), &seen);
  EXPECT_GT(n, 100);
  EXPECT_EQ(seen, QRgb(0xc0c0c0));
  // With tracks, the text prints in the font colour.
  t->Tracks().AddTrack(QStringLiteral("Titel"), QStringLiteral("3:07"));
  t->SetFontColor(0x0000ff); // red in BGR
  const int printed = NonWhite(Render(*t, false), &seen);
  // Seen is filled in, but only the pixel count is checked.
  EXPECT_GT(printed, 20);
}

TEST_F(TracktabelleFigure, FilledTablePrintsFillAndRules)
{
  auto t = Make();
  t->SetFillColor(0x00ffff);
  t->Tracks().AddTrack(QStringLiteral("Titel"), QStringLiteral("3:07"));
  const QImage img = Render(*t, false);
  // Inside the box: the fill (yellow) away from text and rules.
  EXPECT_EQ(img.pixel(Ctx.Scaler.XToDevice(95), Ctx.Scaler.YToDevice(40)) & 0xffffff, 0xffff00u);
  // The left rule in the pen's colour.
  EXPECT_EQ(img.pixel(Ctx.Scaler.XToDevice(20), Ctx.Scaler.YToDevice(50)) & 0xffffff, 0x0000ffu);
  // A filled table needs no dotted guide on the screen, even without a pen.
  t->SetPenStyle(psClear);
  const QImage screen = Render(*t, true);
  int silver = 0;
  for (int y = 0; y < screen.height(); ++y)
    for (int x = 0; x < screen.width(); ++x)
      silver += (screen.pixel(x, y) & 0xffffff) == 0xc0c0c0u;
  // Counting silver pixels over the whole screen tells the missing guide apart from the
  // anti-aliased edges of the text.
  EXPECT_LT(silver, 20); // a few text edges at most; the guide is hundreds
}

TEST_F(TracktabelleFigure, ClickInsideTheTurnedBoxHits)
{
  auto t = Make();
  t->SetAngle(30);
  t->Recalc();
  TScaleCanvas& s = Ctx.Scaler;
  const double a = 30 * M_PI / 180;
  // at turns an offset given along the box's own axes by 30° about the centre (60, 50). The
  // half-sizes are 40 and 20, so (35, 15) and (-35, -15) lie inside near opposite corners, and (0,
  // 26) is 6 mm past an edge. The last point, 38 and -18 from the centre, turns back to about
  // (23.9, -34.6), which is outside the half-height.
  auto at = [&](double dx, double dy) {
    return TPoint(s.XToDevice(float(60 + dx * std::cos(a) - dy * std::sin(a))),
                  s.YToDevice(float(50 + dx * std::sin(a) + dy * std::cos(a))));
  };
  EXPECT_TRUE(t->HitTest(at(0, 0)));
  EXPECT_TRUE(t->HitTest(at(35, 15)));
  EXPECT_TRUE(t->HitTest(at(-35, -15)));
  EXPECT_FALSE(t->HitTest(at(0, 26)));
  // Inside the unturned box but outside the turned one.
  EXPECT_FALSE(t->HitTest(TPoint(s.XToDevice(60 + 38), s.YToDevice(50 - 18))));
}

// Each call is counted; on OK the dialog adds the track "Neu" to the data it is given. The
// position dialog is always cancelled.
class FakeTrackDialog : public TFigureDialogs
{
public:
  bool Ok = true;
  int Shown = 0;
  bool ExecutePositionDlg(TPositionDlgValues&) override { return false; }
  bool ExecuteTrackTabelleDlg(TVXTrackTabelleData& Tracks) override
  {
    ++Shown;
    if (Ok)
      Tracks.AddTrack(QStringLiteral("Neu"), QStringLiteral("1:00"));
    return Ok;
  }
};

TEST_F(TracktabelleFigure, PropertiesDialog)
{
  auto t = Make();
  // Without the editor's dialogs: Cancel.
  EXPECT_FALSE(t->EditProperties());
  auto* d = new FakeTrackDialog;
  // The dialogs object is handed over whole. d stays as a pointer so the test can switch Ok; the
  // nullptr at the end clears the dialogs again.
  SetFigureDialogs(std::unique_ptr<TFigureDialogs>(d));
  Ctx.Invalidated.clear();
  EXPECT_TRUE(t->EditProperties());
  EXPECT_EQ(t->Tracks().GetCount(), 1);
  // A confirmed dialog invalidates the figure, so it is repainted.
  EXPECT_FALSE(Ctx.Invalidated.empty());
  d->Ok = false;
  EXPECT_FALSE(t->EditProperties());
  EXPECT_EQ(d->Shown, 2);
  SetFigureDialogs(nullptr);
}

} // namespace

// A document with track tables saves, loads and saves to the same bytes;
// the open dialog's preview reader reads and draws the same records.

namespace {

TEST(TracktabelleDocument, SavesLoadsAndSavesToTheSameBytes)
{
  FakeServices fakes;
  QTemporaryDir dir;
  TestDocumentWindow w;
  auto empty = std::make_unique<TTracktabelle>(&w.Ctx);
  empty->SetCenterX(40);
  empty->SetCenterY(30);
  empty->SetWidth(60);
  empty->SetHeight(20);
  empty->SetPenStyle(psClear);
  empty->Recalc();
  w.Design(0).AddFigure(std::move(empty), false);
  auto full = std::make_unique<TTracktabelle>(&w.Ctx);
  full->SetCenterX(60);
  full->SetCenterY(80);
  full->SetWidth(100);
  full->SetHeight(60);
  full->SetAngle(30);
  full->SetFillColor(0xccffff);
  full->SetFontName(QStringLiteral("Times New Roman"));
  full->SetFontStyle(platform::fsItalic);
  // Durations are i:(i*4 mod 60) in two digits, so track 14 gives "14:56". The titles hold ü, an
  // en dash and Ä to test the string writer.
  for (int i = 1; i <= 14; ++i)
    full->Tracks().AddTrack(QStringLiteral("Stück Nummer %1 – Ä").arg(i),
                            QStringLiteral("%1:%2").arg(i).arg(i * 4 % 60, 2, 10, QLatin1Char('0')));
  full->Tracks().SetShowDurations(false);
  full->Recalc();
  w.Design(0).AddFigure(std::move(full), false);
  auto save = [&](TestDocumentWindow& W, const QString& Name) {
    TEtikettFiler f(W);
    EXPECT_TRUE(f.Save(dir.filePath(Name)));
    QFile file(dir.filePath(Name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  };
  const QByteArray first = save(w, QStringLiteral("a.lzq"));
  // The earlier copy is removed first, since QFile::copy does not overwrite an existing file.
  QFile::remove(QStringLiteral(QUIRA_TEST_OUT "/tracktable.lzq"));
  QFile::copy(dir.filePath(QStringLiteral("a.lzq")), QStringLiteral(QUIRA_TEST_OUT "/tracktable.lzq"));
  TestDocumentWindow back;
  {
    TEtikettFiler f(back);
    ASSERT_TRUE(f.Load(dir.filePath(QStringLiteral("a.lzq"))));
  }
  ASSERT_EQ(back.Design(0).GetFigureCount(), 2);
  // Index 1 is the second figure added, the full table, as its 14 tracks show.
  auto* t = dynamic_cast<TTracktabelle*>(back.Design(0).GetFigure(1));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Tracks().GetCount(), 14);
  EXPECT_EQ(t->Tracks().GetTitle(13), QStringLiteral("Stück Nummer 14 – Ä"));
  EXPECT_FALSE(t->Tracks().ShowDurations());
  EXPECT_EQ(t->Font.Name(), QStringLiteral("Times New Roman"));
  EXPECT_EQ(t->Font.Style(), platform::fsItalic);
  // The loaded document must save to the same bytes as the first save.
  EXPECT_EQ(save(back, QStringLiteral("b.lzq")), first);

  // The preview reader: the record of code 22 read and drawn.
  TMemoryStream rec;
  {
    TEtikettFiler wr(nullptr, &rec);
    t->SaveToFiler(wr);
  }
  // seek(1) skips the kind byte 22, since the preview figure is made from that code and reads the
  // rest of the record.
  rec.seek(1);
  TEtikettFiler rd(nullptr, &rec);
  rd.Silent = true;
  auto pv = TpvFigure::Create(22, nullptr);
  ASSERT_TRUE(pv);
  pv->ReadFromStream(rd);
  ASSERT_TRUE(dynamic_cast<TTracktabelle*>(pv->Figure()));
  EXPECT_EQ(static_cast<TTracktabelle*>(pv->Figure())->Tracks(), t->Tracks());
  platform::RecordingCanvas rc;
  TScaleCanvas c(&rc);
  c.Reset(sdScreen);
  pv->Draw(c);
  // 28 is two TextOut calls for each of the 14 tracks.
  EXPECT_EQ(rc.CallsNamed(QStringLiteral("TextOut")).size(), 28u);
}

} // namespace
} // namespace document_tracktabelle_test_cases
