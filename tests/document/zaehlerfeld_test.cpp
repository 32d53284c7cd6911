// The counter figure: its text rule, the print hooks, the record written by
// hand, the undo stream, copies and the properties dialog.
#include "DocFileWindow.h"
#include "FakeDocumentContext.h"
#include "RecordBytes.h"
#include "common/FakeServices.h"
#include "core/CodePage.h"
#include "core/StreamHelp.h"
#include "document/DocumentPreview.h"
#include "document/EinzelEtikett.h"
#include "document/EtikettFiler.h"
#include "document/FigureDialogs.h"
#include "document/FigureRegistry.h"
#include "document/Rechteck.h"
#include "document/Zaehlerfeld.h"
#include "platform/CanvasRecording.h"
#include "richtext/RTFDrawer.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <climits>
#include <cstring>

namespace document_zaehlerfeld_test_cases {

namespace {

// The characters the figure's drawer shows.
QString Shown(TZaehlerfeld& Z)
{
  QString s;
  // Tokens of other kinds add nothing, so the expected strings in these tests hold only the text
  // of these three kinds.
  for (const TRTFToken& T : Z.Drawer().Tokens())
    if (T.Kind == tkWord || T.Kind == tkBreak || T.Kind == tkField)
      s += T.Text;
  return s;
}

// Builds the stored text block: a tag, a zero byte, then the float radius 2.0 as four bytes lowest
// first whatever the host order, then the RTF.
QByteArray FrameText(const QByteArray& Rtf)
{
  QByteArray S("RAHMEN1");
  S.append(char(0));
  const float Radius = 2.0f;
  uint32_t Bits;
  std::memcpy(&Bits, &Radius, 4);
  for (int i = 0; i < 4; ++i)
    S.append(char((Bits >> (8 * i)) & 0xFF));
  return S + Rtf;
}

// A counter record: the rich-text part (no fill, no frame, centred), then
// version 100 and the fields.
QByteArray CounterRecord(const QByteArray& Prefix, const QByteArray& Postfix, int32_t Value,
                         int32_t Increment, int32_t Digits, bool Keep,
                         const QByteArray& Rtf = "{\\rtf1\\ansi x\\par }")
{
  // The text block's length goes in as a raw 32-bit count before it; everything after the block is
  // the counter's own tail, which a test below compares byte by byte.
  const QByteArray Text = FrameText(Rtf);
  RecordBytes R;
  R.Byte(25)
    .Base(30, 20, 40, 16, 0, 0, 0)
    .Line(false, double(0.1f), 5, 0)
    .Longint(-100)
    .FillNone()
    .Margins(1, 1, 1, 1)
    .Integer(1)
    .Integer(1)
    .Byte(6)
    .Raw32(uint32_t(Text.size()))
    .Append(Text)
    .Integer(100)
    .String(Prefix)
    .String(Postfix)
    .Integer(Value)
    .Integer(Increment)
    .Integer(Digits)
    .Boolean(Keep);
  return R.B;
}

// Reads one figure and expects the stream used up exactly; a record that makes another kind of
// figure gives nullptr. release() comes only after the cast succeeds, so the figure has exactly
// one owner.
std::unique_ptr<TZaehlerfeld> ReadCounter(const QByteArray& Bytes, TDocumentContext* Ctx)
{
  TMemoryStream s(Bytes);
  TEtikettFiler f(Ctx, &s);
  std::unique_ptr<TFigure> fig;
  EXPECT_TRUE(f.ReadFigure(fig));
  EXPECT_EQ(s.pos(), Bytes.size());
  auto* z = dynamic_cast<TZaehlerfeld*>(fig.get());
  if (!z)
    return nullptr;
  fig.release();
  return std::unique_ptr<TZaehlerfeld>(z);
}

// The record as the document filer writes it, including the leading code byte.
QByteArray Saved(TFigure& F, TDocumentContext* Ctx)
{
  TMemoryStream s;
  TEtikettFiler f(Ctx, &s);
  F.SaveToFiler(f);
  return s.Bytes();
}

// The undo form, written to a QIODevice and separate from the filer record.
QByteArray UndoBytes(TFigure& F)
{
  QBuffer b;
  b.open(QIODevice::ReadWrite);
  F.SaveToStream(b);
  return b.data();
}

// Records the values the figure hands in; on OK replaces them with Answer and returns true, on
// cancel leaves them and returns false. The position dialog always cancels.
class CounterDialog : public TFigureDialogs
{
public:
  bool Ok = true;
  TZaehlerfeldValues Shown;
  TZaehlerfeldValues Answer;
  bool ExecutePositionDlg(TPositionDlgValues&) override { return false; }
  bool ExecuteZaehlerfeldDlg(TZaehlerfeldValues& V) override
  {
    Shown = V;
    if (Ok)
      V = Answer;
    return Ok;
  }
};

class ZaehlerfeldTest : public ::testing::Test
{
protected:
  // Clears the global dialogs so a CounterDialog installed by one test is gone before the next
  // runs.
  ~ZaehlerfeldTest() override { SetFigureDialogs(nullptr); }
  FakeServices Fakes;
  FakeDocumentContext Ctx;
};

} // namespace

TEST(FormatCounterText, PaddingSignAndWrap)
{
  // Places count digits only: −5 with 3 places is "-005", the sign outside them. Zero or negative
  // places pad nothing, and fewer places than digits never truncates (1234 stays whole). INT_MIN
  // gives its full magnitude padded to 12.
  const struct
  {
    int32_t Value;
    const char* Prefix;
    int32_t Digits;
    const char* Expected;
  } Cases[] = {
    {7, "Nr. ", 3, "Nr. 007"}, {-5, "", 3, "-005"}, {1234, "", 0, "1234"}, {7, "N", 0, "N7"},
    {1234, "N", 2, "N1234"},   {7, "N", 3, "N007"}, {42, "", -3, "42"},    {INT_MIN, "", 12, "-002147483648"},
    {0, "", 1, "0"},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(FormatCounterText(C.Value, QString::fromUtf8(C.Prefix), QString(), C.Digits),
              QString::fromLatin1(C.Expected))
      << C.Value << " " << C.Digits;
  EXPECT_EQ(FormatCounterText(3, "[", "]", 2), QStringLiteral("[03]"));
  // A huge place count from a file pads no further than the cap.
  EXPECT_EQ(FormatCounterText(1, "", "", INT_MAX).size(), MaxCounterDigits);
  // Adding wraps in 32 bits instead of overflowing: INT_MAX+1 is INT_MIN and INT_MIN−1 is INT_MAX.
  EXPECT_EQ(AddCounterIncrement(INT_MAX, 1), INT_MIN);
  EXPECT_EQ(AddCounterIncrement(INT_MIN, -1), INT_MAX);
  EXPECT_EQ(AddCounterIncrement(10, 5), 15);
}

TEST_F(ZaehlerfeldTest, NewCounterReadsZaehlerfeldUntilItsFirstRecalc)
{
  TZaehlerfeld Z(&Ctx);
  EXPECT_EQ(Z.Kind, fkZaehlerfeld);
  EXPECT_EQ(Z.Value, 1);
  EXPECT_EQ(Z.Increment, 1);
  EXPECT_EQ(Z.Digits, 2);
  EXPECT_TRUE(Z.KeepValue);
  // Until the first recalculation the figure shows a placeholder; SetDeviceRect triggers one,
  // giving Value 1 padded to 2 places.
  EXPECT_EQ(Shown(Z), QStringLiteral("Zählerfeld"));
  Z.SetDeviceRect(40, 40, 200, 100);
  EXPECT_EQ(Shown(Z), QStringLiteral("01"));
}

TEST_F(ZaehlerfeldTest, TextKeepsTheCharacterFormat)
{
  TZaehlerfeld Z(&Ctx);
  Z.SetFontName(QStringLiteral("Courier New"));
  Z.SetFontSize(20);
  Z.SetFontStyle(1);
  Z.Prefix = "A";
  // UpdateText rebuilds the text after the prefix changes; the first word token must still carry
  // the font name and bold bit set before.
  Z.UpdateText();
  EXPECT_EQ(Shown(Z), QStringLiteral("A01"));
  const TRTFToken* W = nullptr;
  for (const TRTFToken& T : Z.Drawer().Tokens())
    if (T.Kind == tkWord && !W)
      W = &T;
  ASSERT_NE(W, nullptr);
  const TRTFToken& T = *W;
  EXPECT_EQ(T.Format.FontName, QStringLiteral("Courier New"));
  EXPECT_EQ(T.Format.Style & 1, 1);
}

// A print job as the label printer runs it: start, the labels (or records
// with their copies), end.
struct PrintRun
{
  TEinzelEtikett& D;
  std::vector<QString> Printed;
  TZaehlerfeld* Z;
  // Every copy of a record is taken between the same Before and After hooks, so copies share one
  // number.
  void Run(int Records, int Copies, bool Preview)
  {
    D.StartPrintJob(Preview);
    for (int r = 0; r < Records; ++r) {
      D.BeforePrintLabel(Preview);
      for (int c = 0; c < Copies; ++c)
        Printed.push_back(Shown(*Z));
      D.AfterPrintLabel(Preview);
    }
    D.EndPrintJob(Preview);
  }
};

TEST_F(ZaehlerfeldTest, PrintHooksNumberTheLabelsAndKeepOrRestoreTheStart)
{
  // Traced: Keep, not preview, start 10, step 5, three labels prints 10, 15, 20 and keeps 25,
  // marking the document modified. Without Keep, or in preview, the start 10 comes back
  // unmodified. Step 0 with Keep still marks modified though the value stays.
  const struct
  {
    bool Keep;
    bool Preview;
    int Records, Copies, Increment;
    std::vector<QString> Printed;
    int After;
    bool Modified;
  } Cases[] = {
    {true, false, 3, 1, 5, {"10", "15", "20"}, 25, true},
    {false, false, 3, 1, 5, {"10", "15", "20"}, 10, false},
    {true, true, 3, 1, 5, {"10", "15", "20"}, 10, false},
    {false, true, 3, 1, 5, {"10", "15", "20"}, 10, false},
    {false, false, 4, 2, 5, {"10", "10", "15", "15", "20", "20", "25", "25"}, 10, false},
    {true, false, 3, 1, 0, {"10", "10", "10"}, 10, true},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Keep << C.Preview << C.Records << C.Copies << C.Increment);
    TEinzelEtikett D(&Ctx, nullptr);
    auto z = std::make_unique<TZaehlerfeld>(&Ctx);
    z->Value = 10;
    z->Increment = C.Increment;
    z->Digits = 0;
    z->KeepValue = C.Keep;
    // Recalc so the text matches Value before the first label.
    z->Recalc();
    TZaehlerfeld* Z = z.get();
    D.AddFigure(std::move(z), false);
    // Cleared after adding the figure, so only the print hooks can set it.
    Ctx.Modified = false;
    PrintRun R{D, {}, Z};
    R.Run(C.Records, C.Copies, C.Preview);
    EXPECT_EQ(R.Printed, C.Printed);
    EXPECT_EQ(Z->Value, C.After);
    EXPECT_EQ(Shown(*Z), QString::number(C.After));
    EXPECT_EQ(Ctx.Modified, C.Modified);
  }
}

// A label's state taken in a run draws that label again later: the number
// and its text come back, the rest of the design keeps no state, and a
// state of another list of figures changes nothing.
TEST_F(ZaehlerfeldTest, LabelStateBringsBackTheNumberOfALabel)
{
  TEinzelEtikett D(&Ctx, nullptr);
  auto z = std::make_unique<TZaehlerfeld>(&Ctx);
  z->Value = 10;
  z->Increment = 5;
  z->Digits = 3;
  z->Recalc();
  TZaehlerfeld* Z = z.get();
  D.AddFigure(std::move(z), false);
  D.AddFigure(std::make_unique<TRechteck>(&Ctx), false);
  D.StartPrintJob(false);
  D.BeforePrintLabel(false);
  // One entry per figure, in figure order; the rectangle's entry is empty.
  const std::vector<QByteArray> First = D.LabelState();
  ASSERT_EQ(First.size(), 2u);
  EXPECT_TRUE(First[1].isEmpty());
  D.AfterPrintLabel(false);
  // Two advances: 10 to 15 to 20, shown with 3 places as "020".
  D.AfterPrintLabel(false);
  EXPECT_EQ(Shown(*Z), "020");
  D.SetLabelState(First);
  EXPECT_EQ(Z->Value, 10);
  EXPECT_EQ(Shown(*Z), "010");
  // Advances the restored 10 to 15; a state with one entry for two figures, and an empty state,
  // both leave 15 untouched.
  D.AfterPrintLabel(false);
  D.SetLabelState({First[0]});
  D.SetLabelState({});
  EXPECT_EQ(Z->Value, 15);
  D.EndPrintJob(false);
}

TEST_F(ZaehlerfeldTest, HandWrittenRecordReadsAndWritesBackByteForByte)
{
  // Prefix "Nr. ", postfix "/26", value 7, step 3, 3 places, no keep; expected text "Nr. 007/26".
  const QByteArray Bytes = CounterRecord("Nr. ", "/26", 7, 3, 3, false);
  auto Z = ReadCounter(Bytes, &Ctx);
  ASSERT_TRUE(Z);
  EXPECT_EQ(Z->Prefix, QStringLiteral("Nr. "));
  EXPECT_EQ(Z->Postfix, QStringLiteral("/26"));
  EXPECT_EQ(Z->Value, 7);
  EXPECT_EQ(Z->Increment, 3);
  EXPECT_EQ(Z->Digits, 3);
  EXPECT_FALSE(Z->KeepValue);
  EXPECT_EQ(Shown(*Z), QStringLiteral("Nr. 007/26"));
  // What is written back is read back to the same bytes.
  const QByteArray Once = Saved(*Z, &Ctx);
  auto Again = ReadCounter(Once, &Ctx);
  ASSERT_TRUE(Again);
  EXPECT_EQ(Saved(*Again, &Ctx), Once);
  // The tail after the rich text is exactly the hand-written one.
  const QByteArray Tail =
    RecordBytes().Integer(100).String("Nr. ").String("/26").Integer(7).Integer(3).Integer(3).Boolean(false).B;
  EXPECT_TRUE(Once.endsWith(Tail));
  // The first byte is the figure code, the same code the preview reader is created with below.
  EXPECT_EQ(uint8_t(Once[0]), 25);
}

TEST_F(ZaehlerfeldTest, NegativePlacesLoadAndSaveUnchanged)
{
  // Negative places stay as read: 42 shows unpadded, and −3 is written back unchanged.
  auto Z = ReadCounter(CounterRecord("", "", 42, 1, -3, true), &Ctx);
  ASSERT_TRUE(Z);
  EXPECT_EQ(Z->Digits, -3);
  EXPECT_EQ(Shown(*Z), QStringLiteral("42"));
  const QByteArray Once = Saved(*Z, &Ctx);
  auto Again = ReadCounter(Once, &Ctx);
  ASSERT_TRUE(Again);
  EXPECT_EQ(Again->Digits, -3);
  EXPECT_EQ(Saved(*Again, &Ctx), Once);
}

TEST_F(ZaehlerfeldTest, TruncatedRecordsRaiseAndNeverCrash)
{
  const QByteArray Bytes = CounterRecord("A", "B", 1, 1, 2, true);
  // Cuts 1 to 39 bytes off the end; every shortened record must throw instead of returning a
  // figure.
  for (int n = int(Bytes.size()) - 1; n > int(Bytes.size()) - 40; --n) {
    TMemoryStream s(Bytes.left(n));
    TEtikettFiler f(&Ctx, &s);
    std::unique_ptr<TFigure> fig;
    EXPECT_ANY_THROW(f.ReadFigure(fig)) << n;
  }
}

TEST_F(ZaehlerfeldTest, UndoStreamRoundTripAndCopies)
{
  TZaehlerfeld Z(&Ctx);
  // Values in order: prefix, postfix, value, step, places, keep; −4 with 3 places gives "-004".
  Z.SetValues({"Los ", " von 99", -4, 2, 3, false});
  Z.SetDeviceRect(10, 10, 200, 80);
  EXPECT_EQ(Shown(Z), QStringLiteral("Los -004 von 99"));
  const QByteArray U = UndoBytes(Z);
  TZaehlerfeld R(&Ctx);
  QBuffer b;
  b.setData(U);
  b.open(QIODevice::ReadOnly);
  R.LoadFromStream(b);
  // Loading uses exactly the bytes the save wrote, no more and no fewer.
  EXPECT_EQ(b.pos(), U.size());
  EXPECT_EQ(R.Values(), Z.Values());
  EXPECT_EQ(UndoBytes(R), U);
  EXPECT_EQ(Shown(R), Shown(Z));

  // A clone carries the same values, text and undo bytes as its source.
  auto C = Z.Clone();
  auto* Copy = dynamic_cast<TZaehlerfeld*>(C.get());
  ASSERT_NE(Copy, nullptr);
  EXPECT_EQ(Copy->Values(), Z.Values());
  EXPECT_EQ(Shown(*Copy), QStringLiteral("Los -004 von 99"));
  EXPECT_EQ(UndoBytes(*Copy), U);
}

TEST_F(ZaehlerfeldTest, PropertiesDialogCancelChangesNothingOkWritesBack)
{
  auto Dlg = std::make_unique<CounterDialog>();
  CounterDialog* d = Dlg.get();
  SetFigureDialogs(std::move(Dlg));
  TZaehlerfeld Z(&Ctx);
  // Recalc first so the undo bytes compared after cancelling hold the computed text.
  Z.Recalc();
  d->Ok = false;
  const QByteArray Before = UndoBytes(Z);
  EXPECT_FALSE(Z.EditProperties());
  EXPECT_EQ(d->Shown, Z.Values());
  EXPECT_EQ(UndoBytes(Z), Before);
  d->Ok = true;
  d->Answer = {"A", "", 98, 1, 3, false};
  // Cleared so the check below sees only invalidations caused by the accepted edit.
  Ctx.Invalidated.clear();
  EXPECT_TRUE(Z.EditProperties());
  EXPECT_EQ(Z.Values(), d->Answer);
  EXPECT_EQ(Shown(Z), QStringLiteral("A098"));
  EXPECT_FALSE(Ctx.Invalidated.empty());
}

TEST_F(ZaehlerfeldTest, WithoutAnEditorTheDialogCancels)
{
  TZaehlerfeld Z(&Ctx);
  // The fixture cleared the dialogs, so there is no editor and the edit reports no change.
  EXPECT_FALSE(Z.EditProperties());
}

TEST_F(ZaehlerfeldTest, DocumentSavesLoadsAndSavesToTheSameBytesAndPreviews)
{
  QTemporaryDir dir;
  TestDocumentWindow w;
  // The second counter shows −7 padded to 4 places with the sign outside: "-0007 Stück".
  const TZaehlerfeldValues vals[] = {{"Nr. ", "", 10, 5, 0, true}, {"", " Stück", -7, -1, 4, false}};
  for (int i = 0; i < 2; ++i) {
    auto z = std::make_unique<TZaehlerfeld>(&w.Ctx);
    z->SetCenterX(30 + 40 * i);
    z->SetCenterY(20);
    z->SetWidth(36);
    z->SetHeight(12);
    z->SetAngle(15 * i);
    z->SetValues(vals[i]);
    z->Recalc();
    w.Design(0).AddFigure(std::move(z), false);
  }
  // Saves through the window's filer and returns the file's bytes for comparison.
  auto save = [&](TestDocumentWindow& W, const QString& Name) {
    TEtikettFiler f(W);
    EXPECT_TRUE(f.Save(dir.filePath(Name)));
    QFile file(dir.filePath(Name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  };
  const QByteArray first = save(w, QStringLiteral("a.lzq"));
  QFile::remove(QStringLiteral(QUIRA_TEST_OUT "/counter.lzq"));
  // Keeps a copy of the saved file in the test output directory after the temporary directory is
  // gone.
  QFile::copy(dir.filePath(QStringLiteral("a.lzq")), QStringLiteral(QUIRA_TEST_OUT "/counter.lzq"));
  TestDocumentWindow back;
  {
    TEtikettFiler f(back);
    ASSERT_TRUE(f.Load(dir.filePath(QStringLiteral("a.lzq"))));
  }
  ASSERT_EQ(back.Design(0).GetFigureCount(), 2);
  auto* z = dynamic_cast<TZaehlerfeld*>(back.Design(0).GetFigure(1));
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(z->Values(), vals[1]);
  EXPECT_EQ(Shown(*z), QStringLiteral("-0007 Stück"));
  // A loaded document saved again must give the same bytes as the first save.
  EXPECT_EQ(save(back, QStringLiteral("b.lzq")), first);

  // The open dialog's preview reader reads and draws code 25.
  const QByteArray rec = Saved(*z, nullptr);
  TMemoryStream s(rec);
  // Skips the code byte, since TpvFigure::Create takes the code as an argument.
  s.seek(1);
  TEtikettFiler rd(nullptr, &s);
  rd.Silent = true;
  auto pv = TpvFigure::Create(25, nullptr);
  ASSERT_TRUE(pv);
  pv->ReadFromStream(rd);
  auto* pz = dynamic_cast<TZaehlerfeld*>(pv->Figure());
  ASSERT_NE(pz, nullptr);
  EXPECT_EQ(pz->Values(), vals[1]);
  // The recording canvas only records calls; a non-empty list shows Draw painted something.
  platform::RecordingCanvas rc;
  TScaleCanvas c(&rc);
  c.Reset(sdScreen);
  pv->Draw(c);
  EXPECT_FALSE(rc.Calls().empty());
}

} // namespace document_zaehlerfeld_test_cases

namespace document_zaehlerfeld_test_cases {

// Prefix and postfix are 8-bit strings of the code page of the system that
// saved the document. The counter's stored rich text shows the same text
// in the code pages its fonts name: a document opened under another code
// page reads its counter's strings in the one of them that gives that text;
// a rich text that names none leaves them in the opening system's.
TEST_F(ZaehlerfeldTest, PrefixAndPostfixReadInTheCodePageTheirRichTextNames)
{
  const QByteArray German = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}"
                            "\\f0 Gr\\'f6\\'dfe 07 T\\'fcte\\par }";
  const QByteArray Russian =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}"
    "{\\f1\\fnil\\fcharset204 Arial;}}"
    "\\f1\\'d0\\'e0\\'e7\\'ec\\'e5\\'f0 \\f0 07\\f1  \\'cf\\'e0\\'ea\\'e5\\'f2\\par }";
  const QByteArray Unnamed = "{\\rtf1\\ansi x\\par }";
  // "Größe " and " Tüte" in cp1252, "Размер " and " Пакет" in cp1251.
  const QByteArray Size = QByteArray::fromHex("4772f6df6520"), Bag = QByteArray::fromHex("2054fc7465");
  const QByteArray Razmer = QByteArray::fromHex("d0e0e7ece5f020"),
                   Paket = QByteArray::fromHex("20cfe0eae5f2");
  const struct
  {
    int OpenedUnder;
    QByteArray Prefix, Postfix, Rtf;
    const char16_t *WantPrefix, *WantPostfix;
  } Cases[] = {
    // A German counter under Russian, and at home.
    {1251, Size, Bag, German, u"Größe ", u" Tüte"},
    {1252, Size, Bag, German, u"Größe ", u" Tüte"},
    // A Russian counter under German, and at home.
    {1252, Razmer, Paket, Russian, u"Размер ", u" Пакет"},
    {1251, Razmer, Paket, Russian, u"Размер ", u" Пакет"},
    // Nothing names the code page: the opening system's.
    {1251, "", Bag, Unnamed, u"", u" Tьte"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(QString::fromUtf16(C.WantPostfix).toStdString() + " under " + std::to_string(C.OpenedUnder));
    // Restored to 1252 straight after reading and before any ASSERT, so a failing case cannot
    // leave later cases or tests under 1251.
    SetDocumentCodePage(C.OpenedUnder);
    auto Z = ReadCounter(CounterRecord(C.Prefix, C.Postfix, 7, 1, 2, true, C.Rtf), &Ctx);
    SetDocumentCodePage(1252);
    ASSERT_TRUE(Z);
    EXPECT_EQ(Z->Prefix, QString::fromUtf16(C.WantPrefix));
    EXPECT_EQ(Z->Postfix, QString::fromUtf16(C.WantPostfix));
    // Value 7 with 2 places gives "07" between the decoded prefix and postfix; in the last case
    // the cp1252 byte of ü read in cp1251 becomes ь.
    EXPECT_EQ(Shown(*Z), QString::fromUtf16(C.WantPrefix) + "07" + QString::fromUtf16(C.WantPostfix));
  }
}

} // namespace document_zaehlerfeld_test_cases
