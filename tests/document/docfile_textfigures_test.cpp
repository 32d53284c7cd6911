// The plain, field and circle text figures of older documents.
#include "DocFileWindow.h"
#include "RecordBytes.h"

#include "common/FakeServices.h"
#include "core/Exception.h"
#include "core/StreamHelp.h"
#include "document/EtikettFiler.h"
#include "document/FieldText.h"
#include "document/FigureDialogs.h"
#include "document/FigureRegistry.h"
#include "document/RotateRTFText.h"
#include "document/RotateText.h"
#include "document/Text.h"

#include <gtest/gtest.h>

#include <QImage>

namespace document_docfile_textfigures_test_cases {

namespace {

// Appends a length-prefixed string: a byte 6, the byte count as a 32-bit value, then the bytes
// unchanged with no terminator, so an empty string writes only the byte and a zero count.
RecordBytes& String(RecordBytes& R, const QByteArray& S)
{
  return R.Byte(6).Raw32(uint32_t(S.size())).Append(S);
}

// The text part after the rectangle record.
RecordBytes TextRecord(const QByteArray& Text)
{
  // The geometry matches what the plain-text test sets up: centre 40,25, width 30, height 12. The
  // circle test reads the same centre back, which shows the order of the Base arguments.
  RecordBytes R;
  R.Base(40, 25, 30, 12, 0, 0, 0)
    .Line(false, double(0.1f), 0, 0xFF0000)
    .Longint(-100)
    .FillNone()
    .Margins(1, 1, 1, 1);
  // Font name, size 12, colour 0 and the four flags, written as a new TText with its default font
  // writes them.
  String(R, "Arial").Integer(12).Longint(0).Boolean(true).Boolean(true).Boolean(false).Boolean(false);
  // The horizontal and vertical alignment; both are 1, as in a new text, so their order does not
  // show in these bytes.
  R.Integer(1).Integer(1);
  String(R, Text);
  return R;
}

TEST(TextFigures, NewPlainText)
{
  TText T(nullptr);
  EXPECT_EQ(T.Kind, fkText);
  EXPECT_EQ(T.Font.Name(), QStringLiteral("Arial"));
  EXPECT_EQ(T.Font.Size(), 12);
  EXPECT_EQ(T.Font.Color(), 0u);
  EXPECT_EQ(T.Font.Style(), platform::fsBold | platform::fsItalic);
  EXPECT_EQ(T.HAlign, 1);
  EXPECT_EQ(T.VAlign, 1);
  // A plain text has no pen, so each pen setter reports no change.
  EXPECT_FALSE(T.SetPenColor(clRed));
  EXPECT_FALSE(T.SetPenWidth(1));
  EXPECT_FALSE(T.SetPenStyle(psDot));
  const struct
  {
    uint8_t H, V;
    int Flags;
  } Cases[] = {{0, 0, 0x11}, {1, 1, 0x22}, {2, 2, 0x44}, {3, 2, 0x48}, {4, 1, 0x20}, {1, 7, 0x02}};
  for (const auto& C : Cases) {
    T.SetAlignment(C.H, C.V);
    EXPECT_EQ(T.WrapFlags(), C.Flags) << int(C.H) << "," << int(C.V);
  }
}

TEST(TextFigures, PlainTextRecordAndUndo)
{
  TText T(nullptr);
  T.SetCenterX(40);
  T.SetCenterY(25);
  T.SetWidth(30);
  T.SetHeight(12);
  T.Text = QStringLiteral("Zeile\r\nzwei");
  TMemoryStream S;
  TEtikettFiler F(nullptr, &S);
  T.SaveToFiler(F);
  // Filer output is the byte 7 followed by the text record.
  RecordBytes Expected = RecordBytes().Byte(7);
  Expected.Append(TextRecord("Zeile\r\nzwei").B);
  EXPECT_EQ(S.Bytes().toHex(' ').toStdString(), Expected.B.toHex(' ').toStdString());

  TMemoryStream U;
  // The stream form is checked separately. Loading it must consume exactly what was saved and
  // restore the text and the font style.
  T.SaveToStream(U);
  U.seek(0);
  TText Back(nullptr);
  Back.LoadFromStream(U);
  EXPECT_EQ(U.pos(), U.size());
  EXPECT_EQ(Back.Text, T.Text);
  EXPECT_EQ(Back.Font.Style(), T.Font.Style());
  auto C = T.Clone();
  EXPECT_EQ(static_cast<TText&>(*C).Text, T.Text);
}

// An old-layout text is a length, one skipped byte and the characters up to
// the first zero byte among them.
TEST(TextFigures, OldLayoutText)
{
  const struct
  {
    int32_t N;
    QByteArray Bytes;
    const char* Text;
  } Cases[] = {{5, QByteArray("Hi\0xx", 5), "Hi"}, {3, "abc", "abc"}, {0, "", ""}, {-4, "", ""}};
  for (const auto& C : Cases) {
    RecordBytes R;
    // The older layout uses OldInteger fields and a double line width where the newer record uses
    // Integer fields.
    R.Base(1, 2, 3, 4, 0, 0, 0).Boolean(false).Double(0.1).OldInteger(0).Longint(0).Longint(0).OldInteger(1);
    R.Byte(6).Byte(5).Append("Arial").OldInteger(12).Longint(0);
    R.Boolean(false).Boolean(false).Boolean(false).Boolean(false).OldInteger(0).OldInteger(0);
    // The byte 0x7F is the one skipped between the length and the characters.
    R.Longint(C.N).Byte(0x7F).Append(C.Bytes);
    TMemoryStream S(R.B);
    TEtikettFiler F(nullptr, &S);
    // OldLayout has to be set before ReadData, or the OldInteger fields would be read in the newer
    // layout.
    F.OldLayout = true;
    TText T(nullptr);
    T.ReadData(F);
    EXPECT_EQ(T.Text, QString::fromLatin1(C.Text)) << C.N;
    EXPECT_EQ(S.pos(), S.size()) << C.N;
  }
  // A length beyond the record is damage, not a read past the end.
  RecordBytes R;
  R.Base(1, 2, 3, 4, 0, 0, 0).Boolean(false).Double(0.1).OldInteger(0).Longint(0).Longint(0).OldInteger(1);
  R.Byte(6).Byte(5).Append("Arial").OldInteger(12).Longint(0);
  R.Boolean(false).Boolean(false).Boolean(false).Boolean(false).OldInteger(0).OldInteger(0);
  // A length of 0x7FFFFFFF with only one byte left must raise Exception rather than read on or
  // allocate that much.
  R.Longint(0x7FFFFFFF).Byte(0).Append("x");
  TMemoryStream S(R.B);
  TEtikettFiler F(nullptr, &S);
  F.OldLayout = true;
  TText T(nullptr);
  EXPECT_THROW(T.ReadData(F), Exception);
}

TEST(TextFigures, PlainTextHitBeforeAndAfterItsFirstPaint)
{
  FakeDocumentContext Ctx(400, 300, 4);
  TText T(&Ctx);
  T.SetCenterX(40);
  T.SetCenterY(25);
  T.SetWidth(40);
  T.SetHeight(20);
  T.Text = QStringLiteral("Mitte");
  const TPoint Middle(Ctx.Scaler.XToDevice(40), Ctx.Scaler.YToDevice(25));
  // The x-coordinate 20 is the left edge of a box centred at 40 with width 40.
  const TPoint Edge(Ctx.Scaler.XToDevice(20), Ctx.Scaler.YToDevice(25));
  // Before the first paint the text extent is unknown, so only the box outline counts as a hit.
  // Paint makes the drawn text the hit area instead.
  EXPECT_FALSE(T.HitTest(Middle)); // like an unfilled box
  EXPECT_TRUE(T.HitTest(Edge));
  T.Paint();
  EXPECT_TRUE(T.HitTest(Middle)); // on its text
  EXPECT_FALSE(T.HitTest(Edge));
}

class FieldTexts : public ::testing::Test
{
protected:
  FieldTexts() { ResetLocalizer(); }
  QByteArray FieldRecord(const QByteArray& Id, const QByteArray& Name, const QByteArray& Value)
  {
    // A field text is an empty plain-text record followed by three strings: the id, the name and
    // the value.
    RecordBytes R = TextRecord("");
    String(R, Id);
    String(R, Name);
    String(R, Value);
    return R.B;
  }
  // Fakes is declared before W, so it is constructed first and destroyed last.
  FakeServices Fakes;
  TestDocumentWindow W;
};

TEST_F(FieldTexts, BindByNameNotById)
{
  TFeldListe& L = W.Design(0).FeldListe;
  ASSERT_GT(L.Count(), 1);
  const QString Name = L.Names[1];
  // Cleared so the first block can show that an empty value is filled from the record.
  L.Values[1].clear();
  {
    // A known name (in other case): the stored id is replaced, the empty value filled.
    TMemoryStream S(FieldRecord("999999", Name.toUpper().toLatin1(), "Wert"));
    TEtikettFiler F(&W.Ctx, &S);
    TFieldText T(&W.Ctx);
    T.ReadData(F);
    // The name matches regardless of case, and the stored id 999999 is discarded in favour of the
    // list's id.
    EXPECT_EQ(T.FieldId, L.Ids[1]);
    EXPECT_EQ(L.Values[1], QStringLiteral("Wert"));
  }
  {
    // The value of a field that has one stays.
    TMemoryStream S(FieldRecord("1", Name.toLatin1(), "Anders"));
    TEtikettFiler F(&W.Ctx, &S);
    TFieldText T(&W.Ctx);
    T.ReadData(F);
    // The id "1" and the value "Anders" have no effect, because the field already holds "Wert"
    // from the block above.
    EXPECT_EQ(L.Values[1], QStringLiteral("Wert"));
  }
  {
    // An unknown name adds a field with the stored value and a new id.
    const int Before = L.Count();
    TMemoryStream S(FieldRecord(L.Ids[0].toLatin1(), "Sonderfeld", "Dr."));
    TEtikettFiler F(&W.Ctx, &S);
    TFieldText T(&W.Ctx);
    T.ReadData(F);
    ASSERT_EQ(L.Count(), Before + 1);
    EXPECT_EQ(L.Names.back(), QStringLiteral("Sonderfeld"));
    EXPECT_EQ(L.Values.back(), QStringLiteral("Dr."));
    EXPECT_EQ(T.FieldId, L.Ids.back());
    // The stored id belongs to field 0, but the new field gets a fresh id rather than reusing it.
    EXPECT_NE(T.FieldId, L.Ids[0]);
  }
}

TEST_F(FieldTexts, WritesNameAndValueOfTheDesignBeingWritten)
{
  TFeldListe& L = W.Design(0).FeldListe;
  L.Values[0] = QStringLiteral("Inhalt");
  TFieldText T(&W.Ctx);
  T.FieldId = L.Ids[0];
  TMemoryStream S;
  TEtikettFiler F(&W.Ctx, &S);
  // The name and value come from CurrentDesign, which must be set before WriteData.
  F.CurrentDesign = &W.Design(0);
  T.WriteData(F);
  RecordBytes Expected;
  String(Expected, L.Ids[0].toLatin1());
  String(Expected, L.Names[0].toLatin1());
  String(Expected, "Inhalt");
  // Only the tail is compared: the record ends with the id, name and value strings.
  EXPECT_TRUE(S.Bytes().endsWith(Expected.B));
}

TEST_F(FieldTexts, LongValueShowsARedFrameAndNoPrintWithoutAJob)
{
  TFeldListe& L = W.Design(0).FeldListe;
  L.Values[0] = QStringLiteral("Ein sehr langer Wert, der nicht in den Kasten passt, ganz und gar nicht");
  TFieldText T(&W.Ctx);
  T.FieldId = L.Ids[0];
  T.SetCenterX(30);
  T.SetCenterY(20);
  T.SetWidth(20);
  T.SetHeight(6);
  W.Ctx.Scaler.GetBrush().Color = clWhite;
  W.Ctx.Scaler.Canvas->FillRect(TRect(0, 0, 1000, 1300));
  T.Paint();
  const QImage& Img = W.Ctx.Scaler.Bitmap->Image();
  int Red = 0;
  // This scans the top edge of the box, y = 20 − 6/2 = 17, across x from 30 − 10 to 30 + 10. Red
  // pixels there mean the value did not fit.
  for (int x = W.Ctx.Scaler.XToDevice(20); x < W.Ctx.Scaler.XToDevice(40); ++x)
    Red += Img.pixelColor(x, W.Ctx.Scaler.YToDevice(17)) == QColor(Qt::red);
  EXPECT_GT(Red, 5);
  // On a canvas of no print job a field text paints nothing.
  W.Ctx.Scaler.GetBrush().Style = platform::BrushStyle::Solid;
  W.Ctx.Scaler.Canvas->FillRect(TRect(0, 0, 1000, 1300));
  T.PaintTo(W.Ctx.Scaler);
  int Ink = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x)
      Ink += Img.pixelColor(x, y) != QColor(Qt::white);
  EXPECT_EQ(Ink, 0);
}

// A circle text of an older document arrives as an arc text: the style
// as the reading, the kerning 0.2 less, the box made square (the height
// is set last), the text in its font, margins left at 1 mm.
TEST(TextFigures, CircleTextBecomesAnArcText)
{
  FakeServices Fakes;
  RecordBytes R = RecordBytes().Byte(10);
  // The kind byte 10 and the text record are followed by an Integer, which becomes Inverted, and a
  // Double, which becomes the kerning after 0.2 is subtracted.
  R.Append(TextRecord("Rund herum").B).Integer(1).Double(1.2);
  TMemoryStream S(R.B);
  TEtikettFiler F(nullptr, &S);
  std::unique_ptr<TFigure> Fig;
  ASSERT_TRUE(F.ReadFigure(Fig));
  EXPECT_EQ(S.pos(), S.size());
  auto* T = dynamic_cast<TRotateRTFText*>(Fig.get());
  ASSERT_NE(T, nullptr);
  EXPECT_EQ(T->Kind, fkRotateRTFText);
  EXPECT_EQ(T->Inverted, 1);
  EXPECT_DOUBLE_EQ(T->Kerning, 1.2 - 0.2);
  EXPECT_DOUBLE_EQ(T->CenterX, 40);
  EXPECT_DOUBLE_EQ(T->CenterY, 25);
  // The record's box was 30 by 12. Setting the height last makes both sides 12.
  EXPECT_DOUBLE_EQ(T->Width, 12);
  EXPECT_DOUBLE_EQ(T->Height, 12);
  for (double M : {T->MarginLeft, T->MarginTop, T->MarginRight, T->MarginBottom})
    EXPECT_DOUBLE_EQ(M, 1.0);
  EXPECT_EQ(T->TextProperties.FontName, QStringLiteral("Arial"));
  EXPECT_EQ(T->TextProperties.FontSize, 12);
  QString Drawn;
  for (const TRTFToken& Tok : T->ArcDrawer().Tokens())
    Drawn += Tok.Text;
  EXPECT_EQ(Drawn, QStringLiteral("Rund herum"));
  EXPECT_EQ(static_cast<TRectTracker&>(T->Tracker()).HandleFlags, thCorners | thRotation);
  // Saved as an arc text; read and saved again, byte for byte the same.
  TMemoryStream Out;
  TEtikettFiler W(nullptr, &Out);
  T->SaveToFiler(W);
  // The converted figure is written with the arc-text kind byte 15, not the circle byte 10, so it
  // is not converted again on reading.
  ASSERT_EQ(uchar(Out.Bytes()[0]), 15);
  TMemoryStream In(Out.Bytes());
  TEtikettFiler F2(nullptr, &In);
  std::unique_ptr<TFigure> Again;
  ASSERT_TRUE(F2.ReadFigure(Again));
  TMemoryStream Out2;
  TEtikettFiler W2(nullptr, &Out2);
  Again->SaveToFiler(W2);
  // Reading back and saving again must reproduce the same bytes, which means the conversion
  // happens only once.
  EXPECT_EQ(Out2.Bytes(), Out.Bytes());
}

} // namespace

namespace {

// Records the name and value the dialog was opened with. When Ok is set it replaces them with
// Choose and Enter and reports acceptance.
class FakeFieldDialog : public TFigureDialogs
{
public:
  bool Ok = true;
  QString ShownName, ShownValue, Choose, Enter;
  bool ExecutePositionDlg(TPositionDlgValues&) override { return false; }
  bool ExecuteFieldSelectDlg(const TFeldListe&, QString& Name, QString& Value) override
  {
    ShownName = Name;
    ShownValue = Value;
    if (!Ok)
      return false;
    Name = Choose;
    Value = Enter;
    return true;
  }
};

TEST_F(FieldTexts, SelectFieldRebindsAndSetsTheValue)
{
  TFeldListe& L = W.Design(0).FeldListe;
  auto* D = new FakeFieldDialog;
  // SetFigureDialogs takes ownership; D stays usable only while it is installed.
  SetFigureDialogs(std::unique_ptr<TFigureDialogs>(D));
  // The figure is added to a design so that SelectField can mark that design Modified.
  W.Design(0).AddFigure(std::make_unique<TFieldText>(&W.Ctx), false);
  TFieldText& T = static_cast<TFieldText&>(*W.Design(0).GetFigure(0));
  T.FieldId = L.Ids[0];
  L.Values[0] = QStringLiteral("alt");
  D->Ok = false;
  EXPECT_FALSE(T.SelectField());
  EXPECT_EQ(D->ShownName, L.Names[0]);
  // Even when cancelled, the dialog was shown the current field's name and value.
  EXPECT_EQ(D->ShownValue, QStringLiteral("alt"));
  D->Ok = true;
  D->Choose = L.Names[2];
  D->Enter = QStringLiteral("neu");
  EXPECT_TRUE(T.SelectField());
  EXPECT_EQ(T.FieldId, L.Ids[2]);
  EXPECT_EQ(L.Values[2], QStringLiteral("neu"));
  EXPECT_TRUE(W.Design(0).Modified);
  // A name that is not in the list changes nothing.
  D->Choose = QStringLiteral("gibt es nicht");
  // The dialog was accepted, so SelectField returns true even though the unknown name leaves the
  // binding unchanged.
  EXPECT_TRUE(T.SelectField());
  EXPECT_EQ(T.FieldId, L.Ids[2]);
  // Uninstalls the fake dialog so that later tests do not use it.
  SetFigureDialogs(nullptr);
}

TEST_F(FieldTexts, NameLabelOnlyWhenAsked)
{
  TFeldListe& L = W.Design(0).FeldListe;
  TFieldText T(&W.Ctx);
  T.FieldId = L.Ids[0];
  T.SetCenterX(30);
  T.SetCenterY(20);
  T.SetWidth(40);
  T.SetHeight(20);
  L.Values[0].clear();
  auto Label = [&] {
    W.Ctx.Scaler.GetBrush().Color = clWhite;
    W.Ctx.Scaler.GetBrush().Style = platform::BrushStyle::Solid;
    W.Ctx.Scaler.Canvas->FillRect(TRect(0, 0, 1000, 1300));
    T.Paint();
    const QImage& Img = W.Ctx.Scaler.Bitmap->Image();
    int N = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 300; ++x)
        N += Img.pixelColor(x, y).blue() > Img.pixelColor(x, y).red() + 50;
    return N;
  };
  EXPECT_EQ(Label(), 0);
  // The name label appears only while ShowFieldNamesValue is set.
  W.Ctx.ShowFieldNamesValue = true;
  EXPECT_GT(Label(), 10);
}

} // namespace
} // namespace document_docfile_textfigures_test_cases
