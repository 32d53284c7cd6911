// The barcode figure: its record in both layouts, undo, copies, the
// document file, resizing with AECOC, hit tests, the properties dialog and
// serial printing of records.
#include "DocFileWindow.h"
#include "FakeDocumentContext.h"
#include "RecordBytes.h"

#include "common/FakeServices.h"
#include "core/PrinterDpi.h"
#include "core/StreamHelp.h"
#include "document/Barcode.h"
#include "document/EtikettFiler.h"
#include "document/UndoStream.h"
#include "platform/CanvasRecording.h"
#include "richtext/RTFMergeSource.h"
#include "specials/RecordSource.h"
#include "specials/VXBarcode.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QTemporaryDir>

namespace document_barcode_figure_test_cases {

namespace {

// The rectangle part of every record below: centre (30, 20), 40 x 30 mm,
// no angle, pen 0.1 mm in the new figure's colour, no fill, margins 1.
RecordBytes RectPart()
{
  return RecordBytes()
    .Byte(19)
    .Base(30, 20, 40, 30, 0, 0, 0)
    .Line(false, double(0.1f), 0, 0xFF0000)
    .Longint(-100)
    .FillNone()
    .Margins(1, 1, 1, 1);
}

std::unique_ptr<TBarcode> ReadRecord(const QByteArray& Bytes, TDocumentContext* Ctx, qint64* Left = nullptr)
{
  TMemoryStream s(Bytes);
  TEtikettFiler f(nullptr, &s);
  std::unique_ptr<TFigure> fig;
  EXPECT_TRUE(f.ReadFigure(fig));
  if (Left)
    *Left = s.size() - s.pos();
  auto* b = dynamic_cast<TBarcode*>(fig.get());
  if (!b)
    return nullptr;
  fig.release();
  std::unique_ptr<TBarcode> out(b);
  (void)Ctx;
  return out;
}

QByteArray Record(TBarcode& B)
{
  TMemoryStream out;
  TEtikettFiler w(nullptr, &out);
  B.SaveToFiler(w);
  return out.Bytes();
}

QByteArray UndoState(TBarcode& B)
{
  TVXUndoStream s;
  B.SaveToStream(s);
  return s.Bytes();
}

class BarcodeFigure : public ::testing::Test
{
protected:
  FakeServices Fakes;
  FakeDocumentContext Ctx{800, 600, 4};

  std::unique_ptr<TBarcode> Make(uint8_t Type, const QString& Text)
  {
    auto b = std::make_unique<TBarcode>(&Ctx);
    b->SetCenterX(30);
    b->SetCenterY(20);
    b->SetWidth(40);
    b->SetHeight(30);
    b->Barcode().SetBarcodeType(Type);
    b->Barcode().SetText(Text);
    b->Recalc();
    return b;
  }
};

} // namespace

TEST_F(BarcodeFigure, NewFigure)
{
  TBarcode b(&Ctx);
  EXPECT_EQ(b.Kind, fkBarcode);
  EXPECT_EQ(b.Barcode().BarcodeType(), btEAN13);
  EXPECT_TRUE(b.Barcode().CheckDigit());
  EXPECT_TRUE(b.Barcode().ShowText());
  EXPECT_EQ(b.Barcode().Width, 10);
}

// Both layouts written by hand: -1, the type, text, add-on, three flags and
// the field name; the older one starts with the type and stops after the
// show-text flag.
TEST_F(BarcodeFigure, ReadsBothRecordLayouts)
{
  qint64 left = -1;
  auto cur = ReadRecord(RectPart()
                          .Integer(-1)
                          .Integer(btCode39)
                          .String("ABC")
                          .String("")
                          .Boolean(false)
                          .Boolean(true)
                          .Boolean(true)
                          .String("Artikel")
                          .B,
                        &Ctx, &left);
  ASSERT_NE(cur, nullptr);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(cur->Barcode().BarcodeType(), btCode39);
  EXPECT_EQ(cur->Barcode().Text(), "ABC");
  EXPECT_FALSE(cur->Barcode().CheckDigit());
  EXPECT_TRUE(cur->Barcode().ShowText());
  EXPECT_TRUE(cur->Barcode().AECOC());
  EXPECT_EQ(cur->Barcode().FieldName(), "Artikel");
  EXPECT_EQ(cur->Barcode().Width, 40);
  EXPECT_EQ(cur->Barcode().CenterX, 30);

  auto old = ReadRecord(
    RectPart().Integer(1).String("400638133393").String("12").Boolean(true).Boolean(false).B, &Ctx, &left);
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(old->Barcode().BarcodeType(), btEAN13);
  EXPECT_EQ(old->Barcode().Text(), "400638133393");
  EXPECT_EQ(old->Barcode().AddOn(), "12");
  EXPECT_TRUE(old->Barcode().CheckDigit());
  EXPECT_FALSE(old->Barcode().ShowText());
  EXPECT_FALSE(old->Barcode().AECOC());
  EXPECT_EQ(old->Barcode().FieldName(), QString());
  EXPECT_TRUE(old->Barcode().IsValid());
}

TEST_F(BarcodeFigure, WritesTheCurrentLayout)
{
  auto b = Make(btUPC_A, "03600029145");
  b->Barcode().SetAddOn("52495");
  b->Barcode().SetShowText(false);
  b->Barcode().SetFieldName(u"Größe"_qs);
  const QByteArray expected = RectPart()
                                .Integer(-1)
                                .Integer(btUPC_A)
                                .String("03600029145")
                                .String("52495")
                                .Boolean(true)
                                .Boolean(false)
                                .Boolean(false)
                                .String("Gr\xf6\xdf"
                                        "e")
                                .B;
  EXPECT_EQ(Record(*b).toHex(' ').toStdString(), expected.toHex(' ').toStdString());
}

// Undo: the rectangle's fields, then the type as 4 bytes, the strings, the
// three flag bytes and the field name; loading it back, cloning and
// assigning give the same record and state.
TEST_F(BarcodeFigure, UndoCloneAndAssign)
{
  auto b = Make(btCodabar, "B12D");
  b->Barcode().SetCheckDigit(false);
  b->Barcode().SetAECOC(true);
  b->Barcode().SetFieldName("Nr");
  b->MergedText = "4711";
  TVXUndoStream rect;
  static_cast<TRechteck&>(*b).TRechteck::SaveToStream(rect);
  const QByteArray state = UndoState(*b);
  EXPECT_EQ(state.left(rect.Bytes().size()), rect.Bytes());
  QByteArray tail;
  {
    TVXUndoStream s;
    UndoWriteInteger(s, btCodabar);
    UndoWriteString(s, "B12D");
    UndoWriteString(s, "");
    UndoWriteBoolean(s, false);
    UndoWriteBoolean(s, true);
    UndoWriteBoolean(s, true);
    UndoWriteString(s, "Nr");
    tail = s.Bytes();
  }
  EXPECT_EQ(state.mid(rect.Bytes().size()).toHex(' '), tail.toHex(' '));

  auto other = Make(btEAN13, "1");
  TVXUndoStream s;
  s.write(state);
  s.seek(0);
  other->LoadFromStream(s);
  EXPECT_EQ(Record(*other), Record(*b));
  EXPECT_EQ(other->Barcode().BarcodeType(), btCodabar);

  std::unique_ptr<TFigure> c = b->Clone();
  auto* clone = dynamic_cast<TBarcode*>(c.get());
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(Record(*clone), Record(*b));
  EXPECT_EQ(UndoState(*clone), state);
  EXPECT_TRUE(clone->MergedText.isEmpty());
  EXPECT_EQ(clone->Barcode().CenterX, 30);
}

// Saved in a document, loaded and saved again: the same bytes.
TEST_F(BarcodeFigure, DocumentRoundTrip)
{
  QTemporaryDir dir;
  TestDocumentWindow w;
  const std::pair<uint8_t, const char*> kinds[] = {
    {btEAN13, "400638133393"}, {btCode128, "Lot 42 \xc3\x84"}, {btITF14, "1540014128876"}, {77, "?"}};
  double y = 10;
  for (const auto& [type, text] : kinds) {
    auto b = std::make_unique<TBarcode>(&w.Ctx);
    b->SetCenterX(40);
    b->SetCenterY(y += 25);
    b->SetWidth(50);
    b->SetHeight(20);
    b->SetAngle(type == btITF14 ? 90 : 0);
    b->Barcode().SetBarcodeType(type);
    b->Barcode().SetText(QString::fromUtf8(text));
    b->Barcode().SetFieldName(type == btCode128 ? "Los" : "");
    b->Recalc();
    w.Design(0).AddFigure(std::move(b), false);
  }
  auto save = [&](TestDocumentWindow& W, const QString& Name) {
    TEtikettFiler f(W);
    EXPECT_TRUE(f.Save(dir.filePath(Name)));
    QFile file(dir.filePath(Name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  };
  const QByteArray first = save(w, "a.lzq");
  TestDocumentWindow back;
  {
    TEtikettFiler f(back);
    ASSERT_TRUE(f.Load(dir.filePath("a.lzq")));
  }
  ASSERT_EQ(back.Design(0).GetFigureCount(), 4);
  auto* code128 = dynamic_cast<TBarcode*>(back.Design(0).GetFigure(1));
  ASSERT_NE(code128, nullptr);
  EXPECT_EQ(code128->Barcode().Text(), u"Lot 42 Ä"_qs);
  EXPECT_EQ(code128->Barcode().FieldName(), "Los");
  EXPECT_EQ(dynamic_cast<TBarcode*>(back.Design(0).GetFigure(3))->Barcode().BarcodeType(), 77);
  EXPECT_EQ(save(back, "b.lzq"), first);
}

// AECOC on an EAN 13 of 40 x 30 mm: dragging the right edge to 60 mm makes
// the rubber band 60 x 45; without AECOC, or on another handle or type,
// only the width follows the pointer.
TEST_F(BarcodeFigure, AecocDragKeepsProportions)
{
  struct Case
  {
    uint8_t Type;
    bool Aecoc;
    int Handle;
    float Height;
  };
  const Case cases[] = {{btEAN13, true, 5, 45}, {btEAN13, true, 7, 45},  {btITF14, true, 5, 45},
                        {btUPC_E, true, 7, 45}, {btEAN13, false, 5, 30}, {btEAN13, true, 4, 30},
                        {btEAN13, true, 1, 30}, {btCode128, true, 5, 30}};
  for (const Case& c : cases) {
    auto b = Make(c.Type, "1");
    b->Barcode().SetAECOC(c.Aecoc);
    TTrackerRect r;
    r.CenterX = 40;
    r.CenterY = 20;
    r.Width = 60;
    r.Height = 30;
    r.Handle = c.Handle;
    bool handled = true;
    b->TrackerDragging(r, handled);
    EXPECT_FALSE(handled);
    EXPECT_FLOAT_EQ(r.Width, 60);
    EXPECT_FLOAT_EQ(r.Height, c.Height) << int(c.Type) << " " << c.Handle;
  }
}

// A click inside the box hits without giving the figure a fill (the saved
// record stays as it was); outside the box the symbol itself hits.
TEST_F(BarcodeFigure, HitTestLeavesTheRecordAlone)
{
  auto b = Make(btCode128, "A LONG CODE 128 TEXT");
  b->SetWidth(10); // the symbol is wider than the box
  b->SetHeight(10);
  b->Recalc();
  const QByteArray before = Record(*b);
  TScaleCanvas& s = Ctx.GetScaler();
  EXPECT_TRUE(b->HitTest(TPoint(s.XToDevice(30), s.YToDevice(20))));
  EXPECT_EQ(Record(*b), before);
  TRect symbol;
  b->Barcode().GetBounds(s, symbol);
  ASSERT_GT(symbol.Right, s.XToDevice(36));
  EXPECT_TRUE(b->HitTest(TPoint(symbol.Right - 3, s.YToDevice(20))));
  EXPECT_FALSE(b->HitTest(TPoint(symbol.Right + 20, s.YToDevice(20))));
  // The device rectangle holds the symbol too.
  TRect r;
  b->GetDeviceRect(s, r);
  EXPECT_LE(r.Left, symbol.Left);
  EXPECT_GE(r.Right, symbol.Right);
}

namespace {

// A dialog that edits the barcode as a user would, or cancels.
class FakeBarcodeDialog : public TFigureDialogs
{
public:
  struct State
  {
    bool Ok = true;
    int Calls = 0;
    TRecordSource* DataSet = nullptr;
  };
  explicit FakeBarcodeDialog(State* S) : FState(S) {}
  bool ExecutePositionDlg(TPositionDlgValues&) override { return false; }
  bool ExecuteBarcodeDlg(TVXBarcode& B, TRecordSource* DataSet) override
  {
    ++FState->Calls;
    FState->DataSet = DataSet;
    if (!FState->Ok)
      return false;
    B.SetBarcodeType(btEAN8);
    B.SetText("1234567");
    return true;
  }

private:
  State* FState;
};

class NoRecords : public TRecordSource
{
public:
  QList<TRecordField> Fields() const override { return {}; }
  void First() override {}
  bool FieldValue(const QString&, QString&) const override { return false; }
};

} // namespace

// OK: the figure takes the symbol's size; Cancel leaves figure and barcode
// as they were. The dialog gets the document's records.
TEST_F(BarcodeFigure, PropertiesDialog)
{
  FakeBarcodeDialog::State st;
  SetFigureDialogs(std::make_unique<FakeBarcodeDialog>(&st));
  NoRecords records;
  Ctx.RecordSourceValue = &records;
  auto b = Make(btEAN13, "400638133393");
  const QByteArray before = Record(*b);
  st.Ok = false;
  EXPECT_FALSE(b->EditProperties());
  EXPECT_EQ(Record(*b), before);
  EXPECT_EQ(st.DataSet, &records);

  st.Ok = true;
  EXPECT_TRUE(b->EditProperties());
  EXPECT_EQ(b->Barcode().BarcodeType(), btEAN8);
  TRect r;
  b->Barcode().GetBounds(Ctx.GetScaler(), r);
  EXPECT_NEAR(b->Width, (r.Right - r.Left + 1) / 4.0, 1e-4);
  EXPECT_NEAR(b->Height, (r.Bottom - r.Top + 1) / 4.0, 1e-4);
  // Editing again does not change the size any more.
  const double w = b->Width, h = b->Height;
  EXPECT_TRUE(b->EditProperties());
  EXPECT_NEAR(b->Width, w, 1e-4);
  EXPECT_NEAR(b->Height, h, 1e-4);
  SetFigureDialogs(nullptr);
}

namespace {

class FakeRecord : public TRTFMergeSource
{
public:
  QMap<QString, QString> Values;
  bool IsOpen() const override { return true; }
  bool FieldText(const QString& Name, QString& Text) const override
  {
    // The column format: what a barcode must not take.
    if (!Values.contains(Name))
      return false;
    Text = QStringLiteral("EUR ") + Values[Name];
    return true;
  }
  bool FieldValue(const QString& Name, QString& Text) const override
  {
    if (!Values.contains(Name))
      return false;
    Text = Values[Name];
    return true;
  }
};

} // namespace

// Serial printing: each record's plain value in place of the own text; a
// value the symbology refuses prints no barcode and is reported; a missing
// field gives an empty value, refused as well; the own text is back after
// each label, and the screen always shows it.
TEST_F(BarcodeFigure, SerialPrintOfRecords)
{
  auto b = Make(btEAN13, "400638133393");
  b->Barcode().SetFieldName("EAN");
  platform::RecordingCanvas rc(platform::DT_RASDISPLAY, 300, 300, 3000, 3000);
  TScaleCanvas c(&rc);
  c.Reset(sdScreen);
  struct Case
  {
    QString Value; // null: no such field
    bool Drawn;
    QString Reported;
  };
  const Case cases[] = {{"590123412345", true, ""},
                        {"59012341234X", false, "EAN=59012341234X"},
                        {QString(), false, "EAN="},
                        {"9780201379624", true, ""}};
  Ctx.DataPrintingValue = true;
  for (const Case& k : cases) {
    FakeRecord rec;
    if (!k.Value.isNull())
      rec.Values["EAN"] = k.Value;
    b->MergeRecord(rec);
    EXPECT_EQ(b->MergedText, k.Value.isNull() ? QString() : k.Value);
    Ctx.Rejected.clear();
    rc.Clear();
    b->PaintTo(c);
    EXPECT_EQ(!rc.CallsNamed("Polygon").empty(), k.Drawn) << k.Value.toStdString();
    EXPECT_EQ(Ctx.Rejected.join(","), k.Reported);
    EXPECT_EQ(b->Barcode().Text(), "400638133393");
  }
  // The printed text of a valid record is the record's.
  FakeRecord rec;
  rec.Values["EAN"] = "590123412345";
  b->MergeRecord(rec);
  rc.Clear();
  b->PaintTo(c);
  const auto texts = rc.CallsNamed("TextOut");
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[1].Text, "901234");
  // Not while no record prints, and never on the screen.
  Ctx.DataPrintingValue = false;
  rc.Clear();
  b->PaintTo(c);
  EXPECT_EQ(rc.CallsNamed("TextOut")[1].Text, "006381");
  Ctx.DataPrintingValue = true;
  b->Paint();
  EXPECT_EQ(b->Barcode().Text(), "400638133393");
}

// A barcode fed from a record field shows its box with "<Field>" on the
// screen, as rich text shows a field, whether or not it holds a sample of
// the field's value; paper never gets the box: a record's value prints as
// the symbol, no value prints nothing.
TEST_F(BarcodeFigure, FieldFedBarcodeShowsItsFieldOnScreenOnly)
{
  // Centre (30, 20), 40 x 30 mm at 4 pixels a millimetre: the box spans
  // x 40 to 200 and y 20 to 140.
  auto render = [&](TBarcode& B, bool Screen) {
    Ctx.Scaler.Bitmap->GetBrush() = platform::Brush{clWhite, platform::BrushStyle::Solid};
    Ctx.Scaler.Bitmap->FillRect(TRect(0, 0, 800, 600));
    if (Screen)
      B.Paint();
    else
      B.PaintTo(Ctx.Scaler);
    return Ctx.Scaler.Bitmap->Snapshot();
  };
  auto dark = [](const QImage& I, int X, int Y) { return qGray(I.pixel(X, Y)) < 128; };
  // Dark pixels in a rectangle of the image.
  auto darkIn = [&](const QImage& I, int X1, int Y1, int X2, int Y2) {
    int n = 0;
    for (int y = Y1; y < Y2; ++y)
      for (int x = X1; x < X2; ++x)
        n += dark(I, x, y);
    return n;
  };
  // A black edge pixel within one pixel of where it should be (the error
  // box of a refused text is red).
  auto edge = [&](const QImage& I, int X, int Y, bool Vertical) {
    for (int d = -1; d <= 1; ++d) {
      const QColor c = I.pixelColor(Vertical ? X + d : X, Vertical ? Y : Y + d);
      if (c.red() < 80 && c.green() < 80 && c.blue() < 80)
        return true;
    }
    return false;
  };
  struct Case
  {
    const char* Own; // the sample the dialog took from the first record
    uint8_t Type;
  };
  const Case cases[] = {{"", btEAN13}, {"400638133393", btEAN13}, {"M\u00fcller", btEAN13}, {"", btCode128}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Own);
    auto b = Make(k.Type, QString::fromUtf8(k.Own));
    b->Barcode().SetFieldName("Artikelnummer");
    Ctx.DataPrintingValue = false;
    const QImage screen = render(*b, true);
    if (&k == &cases[0])
      screen.save(QStringLiteral(QUIRA_TEST_OUT "/barcode_field_screen.png"));
    EXPECT_TRUE(edge(screen, 120, 20, false));
    EXPECT_TRUE(edge(screen, 120, 140, false));
    EXPECT_TRUE(edge(screen, 40, 80, true));
    EXPECT_TRUE(edge(screen, 200, 80, true));
    // The name in the middle, the rest of the box white.
    EXPECT_GT(darkIn(screen, 50, 60, 190, 100), 40);
    EXPECT_EQ(darkIn(screen, 45, 25, 195, 55), 0);
    EXPECT_EQ(darkIn(screen, 45, 105, 195, 135), 0);
    // Nothing outside the box.
    EXPECT_EQ(darkIn(screen, 0, 0, 800, 18) + darkIn(screen, 202, 0, 800, 600), 0);

    // Printing without a record: the box never; the sample as the symbol
    // (or the error box of a refused one), no sample nothing.
    const QImage paper = render(*b, false);
    EXPECT_FALSE(edge(paper, 120, 20, false) && edge(paper, 40, 80, true) && edge(paper, 200, 80, true));
    if (QString::fromUtf8(k.Own).isEmpty()) {
      EXPECT_EQ(darkIn(paper, 0, 0, 800, 600), 0);
    }

    // Printing records: the record's value as the symbol, no value nothing.
    Ctx.DataPrintingValue = true;
    FakeRecord rec;
    rec.Values["Artikelnummer"] = k.Type == btEAN13 ? "590123412345" : "Lot 0815";
    b->MergeRecord(rec);
    const QImage merged = render(*b, false);
    EXPECT_GT(darkIn(merged, 0, 0, 800, 600), 500);
    EXPECT_FALSE(edge(merged, 120, 20, false) && edge(merged, 40, 80, true) && edge(merged, 200, 80, true));
    b->MergeRecord(FakeRecord());
    EXPECT_EQ(darkIn(render(*b, false), 0, 0, 800, 600), 0);
    Ctx.DataPrintingValue = false;
  }
  // What the box says.
  auto b = Make(btEAN13, "");
  b->Barcode().SetFieldName("Artikelnummer");
  platform::RecordingCanvas rc(platform::DT_RASDISPLAY, 300, 300, 3000, 3000);
  TScaleCanvas c(&rc);
  c.Reset(sdScreen);
  b->Barcode().DrawOnScreen(c);
  const auto texts = rc.CallsNamed("TextOut");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Text, "<Artikelnummer>");
  // Without a field the screen draws as paper does.
  b->Barcode().SetFieldName(QString());
  b->Barcode().SetText("400638133393");
  rc.Clear();
  b->Barcode().DrawOnScreen(c);
  EXPECT_EQ(rc.CallsNamed("TextOut").size(), 3u);
}

// Through the design's properties command: OK leaves one undo item that
// brings the old barcode back; Cancel leaves the undo list as it was.
TEST_F(BarcodeFigure, DesignPropertiesCommand)
{
  FakeBarcodeDialog::State st;
  SetFigureDialogs(std::make_unique<FakeBarcodeDialog>(&st));
  TestDocumentWindow w;
  auto owned = std::make_unique<TBarcode>(&w.Ctx);
  TBarcode* b = owned.get();
  b->Barcode().SetText("400638133393");
  w.Design(0).AddFigure(std::move(owned), true);
  const QByteArray before = Record(*b);
  const QString caption = w.Design(0).GetUndoCaption();
  st.Ok = false;
  w.Design(0).EditProperties();
  EXPECT_EQ(w.Design(0).GetUndoCaption(), caption);
  EXPECT_EQ(Record(*b), before);
  st.Ok = true;
  w.Design(0).EditProperties();
  EXPECT_EQ(b->Barcode().BarcodeType(), btEAN8);
  EXPECT_NE(w.Design(0).GetUndoCaption(), caption);
  w.Design(0).Undo();
  EXPECT_EQ(Record(*b), before);
  SetFigureDialogs(nullptr);
}
} // namespace document_barcode_figure_test_cases
