/*
 * Tests the rich text figure TRTFText. They cover how its stored text carries a frame prefix and a
 * length bound, the byte layout of its record written through TEtikettFiler and read back, its
 * style setters and plain-text setters, the merging of record fields for printing, and its
 * screen-only frame, rounded corners and hit testing. They also cover stream, clone and assign,
 * ini keys and the text dialog. The RTFTextTest fixture paints on a white 600 × 400 canvas, builds
 * figures placed by Make, and counts pixels, while RecordBytes, FrameText and AnsiString build the
 * bytes a record is expected to hold.
 */
#include "FakeDocumentContext.h"
#include "RecordBytes.h"

#include "common/FakeServices.h"
#include "core/Exception.h"
#include "core/FillData.h"
#include "core/MemIniFile.h"
#include "document/EinzelEtikett.h"
#include "document/EtikettFiler.h"
#include "document/FigureDialogs.h"
#include "document/RTFText.h"
#include "document/RTFTextCodePages.h"
#include "platform/RichEdit.h"
#include "richtext/RTFDrawer.h"
#include "richtext/RTFMergeSource.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QMap>

#include <cstring>
#include <functional>

namespace document_rtftext_figure_test_cases {

namespace {

using platform::RichEdit;

// Builds a stored text: the seven bytes "RAHMEN1", one style byte, the four bytes of the float
// radius with the lowest byte first, then the RTF. Any text that carries the prefix has 12 bytes
// before its RTF.
QByteArray FrameText(uint8_t Style, float Radius, const QByteArray& Rtf)
{
  QByteArray S("RAHMEN1");
  S.append(char(Style));
  uint32_t Bits;
  std::memcpy(&Bits, &Radius, 4);
  for (int i = 0; i < 4; ++i)
    S.append(char((Bits >> (8 * i)) & 0xFF));
  return S + Rtf;
}

RecordBytes& AnsiString(RecordBytes& R, const QByteArray& S)
{
  // A tag byte of 6, the length as 32 bits, then the bytes themselves.
  return R.Byte(6).Raw32(uint32_t(S.size())).Append(S);
}

// The rectangle part of a figure that has no fill and no frame.
RecordBytes TextRecordHead()
{
  // The centre (30, 20) and size 40 × 16 equal Make's defaults, and the clear line of width 0.1
  // and margins of 1 match a new figure, so this head is what such a figure writes.
  RecordBytes R;
  R.Base(30, 20, 40, 16, 0, 0, 0).Line(false, double(0.1f), 5, 0).Longint(-100).FillNone().Margins(1, 1, 1, 1);
  return R;
}

std::vector<TRTFToken> Words(TRTFBasicDrawer& D)
{
  std::vector<TRTFToken> W;
  // Keeps only word and field tokens, in order, leaving out every other kind of token.
  for (const auto& T : D.Tokens())
    if (T.Kind == tkWord || T.Kind == tkField)
      W.push_back(T);
  return W;
}

class RTFTextTest : public ::testing::Test
{
protected:
  RTFTextTest() : Ctx(600, 400, 4)
  {
    Ctx.Scaler.GetBrush().Color = clWhite;
    Ctx.Scaler.GetBrush().Style = platform::BrushStyle::Solid;
    // A white canvas lets CountNonWhite see only what a test draws.
    Ctx.Scaler.Canvas->FillRect(TRect(0, 0, 600, 400));
  }

  std::unique_ptr<TRTFText> Make(double CX = 30, double CY = 20, double W = 40, double H = 16)
  {
    auto F = std::make_unique<TRTFText>(&Ctx);
    F->SetCenterX(CX);
    F->SetCenterY(CY);
    F->SetWidth(W);
    F->SetHeight(H);
    return F;
  }

  QColor Pixel(int X, int Y) { return Ctx.Scaler.Bitmap->Image().pixelColor(X, Y); }
  // Pixels of exactly C inside the device rectangle.
  int Count(const TRect& R, const QColor& C)
  {
    int n = 0;
    // Unlike CountDark, the ranges are half open: Right and Bottom are not read.
    for (int y = R.Top; y < R.Bottom; ++y)
      for (int x = R.Left; x < R.Right; ++x)
        n += Pixel(x, y) == C;
    return n;
  }
  // The rectangle's area minus its pixels of exact white.
  int CountNonWhite(const TRect& R) { return R.Width() * R.Height() - Count(R, Qt::white); }

  FakeServices Fakes;
  FakeDocumentContext Ctx;
};

TEST_F(RTFTextTest, NewFigure)
{
  TRTFText T(&Ctx);
  EXPECT_EQ(T.Kind, fkRTFText);
  EXPECT_EQ(T.HAlign, 1);
  EXPECT_EQ(T.VAlign, 1);
  EXPECT_EQ(T.Fill->Kind(), fkNone);
  EXPECT_EQ(T.PenStyle, psClear);
  EXPECT_FLOAT_EQ(T.PenWidth, 0.1f);
  EXPECT_EQ(T.PenColor, 0u);
  EXPECT_EQ(T.FrameStyle, 0);
  EXPECT_FLOAT_EQ(T.CornerRadius, 2.0f);
  EXPECT_TRUE(T.RTFText().isEmpty());
  EXPECT_DOUBLE_EQ(T.MarginLeft, 1.0);
  EXPECT_DOUBLE_EQ(T.MarginBottom, 1.0);
}

TEST_F(RTFTextTest, FrameText)
{
  TRTFText T(&Ctx);
  const QByteArray Rtf = "{\\rtf1 Hallo}";
  EXPECT_EQ(T.DecodeFrameText(FrameText(2, 3.5f, Rtf)), Rtf);
  EXPECT_EQ(T.FrameStyle, 2);
  EXPECT_FLOAT_EQ(T.CornerRadius, 3.5f);
  // EncodeFrameText gives only the prefix with the current style and radius, with no RTF after it.
  EXPECT_EQ(T.EncodeFrameText(), FrameText(2, 3.5f, QByteArray()));

  TRTFText Plain(&Ctx);
  // Text without the prefix is returned whole, and style and radius keep their defaults.
  EXPECT_EQ(Plain.DecodeFrameText(Rtf), Rtf);
  EXPECT_EQ(Plain.FrameStyle, 0);
  EXPECT_FLOAT_EQ(Plain.CornerRadius, 2.0f);

  // A prefix without its style and radius is no frame text: nothing is read
  // past its end.
  const QByteArray Short = QByteArray("RAHMEN1") + char(1) + "ab";
  EXPECT_EQ(Plain.DecodeFrameText(Short), Short);
  EXPECT_EQ(Plain.FrameStyle, 0);

  // Too long a text is refused whole, not cut.
  const QByteArray Long = FrameText(0, 2, "{\\rtf1 " + QByteArray(TRTFText::MaxRTFLength, 'x') + "}");
  try {
    Plain.DecodeFrameText(Long);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& E) {
    EXPECT_TRUE(E.Message().contains(QStringLiteral("2000000"))) << E.Message().toStdString();
  }
  // Exactly MaxRTFLength bytes after the prefix are taken.
  const QByteArray Longest = FrameText(0, 2, QByteArray(TRTFText::MaxRTFLength, 'x'));
  EXPECT_EQ(Plain.DecodeFrameText(Longest).size(), TRTFText::MaxRTFLength);
}

// A style command on a rich text just under its bound (a font name, a
// colour: each grows the formatted text) is refused by the figure itself
// with the size it would have, and the text and the undo list stay as they
// were: the dialog's own check is not what holds the bound.
TEST_F(RTFTextTest, AStyleCommandThatWouldPassTheBoundIsRefused)
{
  const struct
  {
    const char* Name;
    std::function<void(RichEdit&)> Edit;
    std::function<void(TEinzelEtikett&)> Command;
  } Commands[] = {
    {"font name", [](RichEdit& E) { E.SetFontName(QStringLiteral("Liberation Serif")); },
     [](TEinzelEtikett& D) { D.SetFontName(QStringLiteral("Liberation Serif")); }},
    {"colour", [](RichEdit& E) { E.SetFontColor(RGB(0, 128, 0)); },
     [](TEinzelEtikett& D) { D.SetFontColor(RGB(0, 128, 0)); }},
  };
  for (const auto& C : Commands) {
    SCOPED_TRACE(C.Name);
    // The text as the control writes it, changed or not.
    const auto Written = [&](const QByteArray& Rtf, bool Changed) {
      RichEdit E(&DocumentRichTextCodePages());
      E.LoadRTF(Rtf);
      E.SelectAll();
      if (Changed)
        C.Edit(E);
      E.SelectAll();
      return E.SaveRTF().size();
    };
    // A text one byte under the bound as the control writes it.
    const QByteArray Small = "{\\rtf1 xxxx}";
    // The bytes the control adds to a small text. The body below is MaxRTFLength − 1 − Overhead −
    // 8 long, the wrapper adds 8, and the control adds Overhead again, so the written text ends
    // one byte under the bound.
    const qsizetype Overhead = Written(Small, false) - Small.size();
    const QByteArray Text = "{\\rtf1 " + QByteArray(TRTFText::MaxRTFLength - 1 - Overhead - 8, 'x') + "}";
    ASSERT_LT(Written(Text, false), TRTFText::MaxRTFLength);
    const qsizetype Made = Written(Text, true);
    ASSERT_GT(Made, TRTFText::MaxRTFLength);
    TEinzelEtikett D(&Ctx);
    // Set while the command runs and cleared at the end of each case.
    Ctx.ActiveDesignValue = &D;
    auto T = Make();
    T->SetRTFText(Text);
    // The raw pointer stays usable after AddFigure takes ownership, so the test can look at the
    // figure inside D.
    TRTFText* Raw = T.get();
    D.AddFigure(std::move(T), true);
    const QByteArray Before = Raw->RTFText();
    const int Undo = D.UndoList.Count();
    try {
      C.Command(D);
      ADD_FAILURE() << "taken: " << Raw->RTFText().size();
    } catch (const Exception& Ex) {
      // The message carries the size the text would have reached, Made, and not the bound.
      EXPECT_EQ(Ex.Message(), TRTFText::RefusedLength(Made));
    }
    EXPECT_TRUE(Raw->RTFText() == Before);
    EXPECT_EQ(D.UndoList.Count(), Undo);
    Ctx.ActiveDesignValue = nullptr;
  }
}

TEST_F(RTFTextTest, RecordWrittenAndReadAsLaidOut)
{
  auto T = Make();
  T->HAlign = 2;
  T->VAlign = 0;
  T->FrameStyle = 1;
  T->CornerRadius = 3.5f;
  T->SetPlainText(QStringLiteral("Preis"));
  const QByteArray Rtf = T->RTFText();
  TMemoryStream S;
  TEtikettFiler F(&Ctx, &S);
  T->SaveToFiler(F);
  RecordBytes Expected;
  // Leading byte of the record; reading starts after it, hence mid(1) below.
  Expected.Byte(14);
  // The two integers are HAlign 2 and VAlign 0, followed by the text string with its frame prefix.
  Expected.Append(TextRecordHead().B).Integer(2).Integer(0);
  AnsiString(Expected, FrameText(1, 3.5f, Rtf));
  EXPECT_EQ(S.Bytes().toHex(' ').toStdString(), Expected.B.toHex(' ').toStdString());

  // Read back: the control rewrites the text the same way and reports its format.
  TMemoryStream In(Expected.B.mid(1));
  TEtikettFiler R(&Ctx, &In);
  TRTFText Back(&Ctx);
  Back.ReadData(R);
  // The whole record is consumed, with nothing left over or read past.
  EXPECT_EQ(In.pos(), In.size());
  EXPECT_EQ(Back.RTFText(), Rtf);
  EXPECT_EQ(Back.HAlign, 2);
  EXPECT_EQ(Back.VAlign, 0);
  EXPECT_EQ(Back.FrameStyle, 1);
  EXPECT_FLOAT_EQ(Back.CornerRadius, 3.5f);
  EXPECT_EQ(Back.TextProperties.FontName, QStringLiteral("Arial"));
  EXPECT_EQ(Back.TextProperties.FontSize, RichEdit::DefaultFontSize);
}

TEST_F(RTFTextTest, ReadingRewritesForeignRtfThroughTheControl)
{
  RecordBytes Rec = TextRecordHead();
  // HAlign and VAlign of 1, and a string without a frame prefix.
  Rec.Integer(1).Integer(1);
  // Without the frame prefix: the whole string is the text.
  AnsiString(Rec, "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Courier New;}}{\\colortbl;\\red0\\green128\\blue0;}"
                  "\\f0\\fs30\\i\\cf1 Gr\\'fcn}");
  TMemoryStream In(Rec.B);
  TEtikettFiler R(&Ctx, &In);
  TRTFText T(&Ctx);
  T.ReadData(R);
  EXPECT_EQ(T.FrameStyle, 0);
  EXPECT_FLOAT_EQ(T.CornerRadius, 2.0f);
  // \fs30 is 30 half points, reported as size 15, and \i gives Italic.
  EXPECT_EQ(T.TextProperties, (TRTFProperty{QStringLiteral("Courier New"), 15, RichEdit::Italic, RGB(0, 128, 0)}));
  // The control rewrites the font table, so the \fswiss family word is gone from the stored text.
  EXPECT_FALSE(T.RTFText().contains("fswiss"));
  auto W = Words(T.Drawer());
  ASSERT_EQ(W.size(), 1u);
  EXPECT_EQ(W[0].Text, QStringLiteral("Gr\u00fcn"));
  EXPECT_EQ(W[0].Format.Size, 15);
  EXPECT_EQ(W[0].Format.Color, RGB(0, 128, 0));
}

TEST_F(RTFTextTest, StyleSetters)
{
  auto T = Make();
  T->SetPlainText(QStringLiteral("ab"));
  EXPECT_TRUE(T->SetFontName(QStringLiteral("Times New Roman")));
  EXPECT_TRUE(T->SetFontSize(20));
  EXPECT_TRUE(T->SetFontStyle(1 | 4, 0));
  // Underline is kept as 512 in TextProperties, while the word tokens carry it as 4 (see below).
  EXPECT_EQ(T->TextProperties, (TRTFProperty{QStringLiteral("Times New Roman"), 20, 1 | 512, 0}));

  // Kinds 1 to 3 switch one bit and keep the others.
  const struct
  {
    // The cases run one after another on the same figure. Starting from 513, kind 1 clears bold to
    // 512, kind 2 sets italic to 514, kind 3 clears underline to 2, kind 9 leaves 2 as it is, and
    // kind 0 sets exactly bold and underline, 513.
    int Styles, Kind, Expected;
  } Cases[] = {
      {0, 1, 512},  // bold off
      {2, 2, 514},  // italic on
      {0, 3, 2},    // underline off
      {7, 9, 2},    // another kind changes nothing
      {5, 0, 513},  // exactly bold and underline
  };
  for (const auto& C : Cases) {
    T->SetFontStyle(C.Styles, C.Kind);
    EXPECT_EQ(T->TextProperties.FontStyle, C.Expected) << C.Kind;
  }

  const QByteArray Before = T->RTFText();
  // A colour of −1 is refused, and the text is left unchanged.
  EXPECT_FALSE(T->SetFontColor(TColor(-1)));
  EXPECT_EQ(T->RTFText(), Before);
  EXPECT_TRUE(T->SetFontColor(clRed));
  EXPECT_EQ(T->TextProperties.FontColor, clRed);
  ASSERT_EQ(Words(T->Drawer()).size(), 1u);
  EXPECT_EQ(Words(T->Drawer())[0].Format.Color, clRed);
  EXPECT_EQ(Words(T->Drawer())[0].Format.Style, 1 | 4);

  EXPECT_TRUE(T->SetAlignment(3, 2));
  EXPECT_EQ(T->HAlign, 3);
  EXPECT_EQ(T->VAlign, 2);
}

TEST_F(RTFTextTest, PlainTextTakesTheStoredFormat)
{
  auto T = Make();
  T->TextProperties = {QStringLiteral("Courier New"), 14, RichEdit::Bold, clBlue};
  T->SetPlainText(QStringLiteral("0042 St\u00fcck"));
  auto W = Words(T->Drawer());
  // "0042 Stück" splits into two words, and both take the stored format.
  ASSERT_EQ(W.size(), 2u);
  EXPECT_EQ(W[1].Text, QStringLiteral("St\u00fcck"));
  EXPECT_EQ(W[0].Format.FontName, QStringLiteral("Courier New"));
  EXPECT_EQ(W[0].Format.Size, 14);
  EXPECT_EQ(W[0].Format.Style, 1);
  EXPECT_EQ(W[0].Format.Color, clBlue);

  platform::Font F;
  F.SetName(QStringLiteral("Times New Roman"));
  F.SetSize(18);
  F.SetStyle(platform::fsItalic | platform::fsUnderline);
  F.SetColor(clGreen);
  T->SetTextWithFont(QStringLiteral("eins\r\nzwei"), F);
  // Italic and underline become 2 | 512, and the CR LF in the text becomes a single paragraph end.
  EXPECT_EQ(T->TextProperties, (TRTFProperty{QStringLiteral("Times New Roman"), 18, 2 | 512, clGreen}));
  const auto& Tok = T->Drawer().Tokens();
  int Pars = 0;
  for (const auto& t : Tok)
    Pars += t.Kind == tkParagraphEnd;
  EXPECT_EQ(Pars, 1);
}

class FakeRecord : public TRTFMergeSource
{
public:
  // FieldText answers false for a name not in Values, and FieldValue gives the same answer.
  QMap<QString, QString> Values;
  bool IsOpen() const override { return true; }
  bool FieldText(const QString& Name, QString& Text) const override
  {
    if (!Values.contains(Name))
      return false;
    Text = Values[Name];
    return true;
  }
  bool FieldValue(const QString& Name, QString& Text) const override { return FieldText(Name, Text); }
};

TEST_F(RTFTextTest, MergedTextOnlyWhileARecordPrints)
{
  auto T = Make();
  RichEdit E;
  E.InsertText(QStringLiteral("An "));
  E.InsertField(QStringLiteral("Name"));
  T->SetRTFText(E.SaveRTF());
  FakeRecord Rec;
  Rec.Values[QStringLiteral("Name")] = QStringLiteral("Erika Muster");
  T->MergeRecord(Rec);
  auto D = Words(T->Drawer());
  auto M = Words(T->MergeDrawer());
  ASSERT_EQ(D.size(), 2u);
  // The design's own drawer shows the field as its name in angle brackets, while the merge drawer
  // splits the two-word value into two words of its own.
  EXPECT_EQ(D[1].Text, QStringLiteral("<Name>"));
  ASSERT_EQ(M.size(), 3u);
  EXPECT_EQ(M[2].Text, QStringLiteral("Muster"));

  // Drawn: the screen shows the field name, a record label the value.
  auto Ink = [&](bool Printing) {
    Ctx.Scaler.Canvas->FillRect(TRect(0, 0, 600, 400));
    Ctx.DataPrintingValue = Printing;
    TRect R;
    T->DrawTo(Ctx.Scaler, R);
    return CountNonWhite(TRect(0, 0, 600, 400));
  };
  const int Screen = Ink(false);
  const int Record = Ink(true);
  EXPECT_GT(Screen, 0);
  EXPECT_GT(Record, 0);
  EXPECT_NE(Screen, Record);
}

// A serial run merges record after record into the same figure: each merge
// starts from the design's text as it stands, also after the text changed,
// and equals the merge of a figure that never merged before.
TEST_F(RTFTextTest, EachRecordMergesIntoTheDesignTextAsItStands)
{
  // Builds a design RTF through RichEdit: a plain text followed by one field.
  auto Design = [](const QString& Before, const QString& Field) {
    RichEdit E;
    E.InsertText(Before);
    E.InsertField(Field);
    return E.SaveRTF();
  };
  // Words with their widths, so the layouts are compared and not only the letters.
  auto Texts = [](TRTFBasicDrawer& D) {
    QStringList L;
    for (const auto& W : Words(D))
      L << W.Text + QLatin1Char('@') + QString::number(W.Width);
    return L.join(QLatin1Char(' '));
  };
  auto T = Make();
  struct Step
  {
    QByteArray Text;
    QMap<QString, QString> Values;
    QStringList Merged; // the words merged
  };
  // A missing value merges as one empty word, and a value for a field the design lacks, such as
  // Name in the fourth step, is ignored.
  const Step Steps[] = {
    {Design("An ", "Name"), {{"Name", "Erika Muster"}}, {"An", "Erika", "Muster"}},
    {Design("An ", "Name"), {{"Name", "Otto"}}, {"An", "Otto"}},
    {Design("An ", "Name"), {}, {"An", ""}},
    {Design("Ort: ", "Ort"), {{"Name", "Otto"}, {"Ort", "Kassel"}}, {"Ort:", "Kassel"}},
    {Design("Ort: ", "Ort"), {{"Ort", "Bad Hersfeld"}}, {"Ort:", "Bad", "Hersfeld"}},
  };
  for (const Step& S : Steps) {
    T->SetRTFText(S.Text);
    FakeRecord Rec;
    Rec.Values = S.Values;
    T->MergeRecord(Rec);
    QStringList Merged;
    for (const auto& W : Words(T->MergeDrawer()))
      Merged << W.Text;
    EXPECT_EQ(Merged, S.Merged);
    // A fresh figure given the same text and record must lay out the same words with the same
    // widths as the one that merged before.
    auto Fresh = Make();
    Fresh->SetRTFText(S.Text);
    Fresh->MergeRecord(Rec);
    EXPECT_EQ(Texts(T->MergeDrawer()), Texts(Fresh->MergeDrawer()));
    // The design's own text keeps its field.
    EXPECT_EQ(Words(T->Drawer()).back().Kind, tkField);
  }
}

TEST_F(RTFTextTest, InvisibleFrameShowsOnTheScreenOnly)
{
  auto T = Make(30, 20, 40, 16);
  T->SetPlainText(QStringLiteral("Text"));
  // The figure spans 10 to 50 mm across and 12 to 28 mm down, its centre (30, 20) with half its
  // size on either side.
  const TRect Box(Ctx.Scaler.XToDevice(10), Ctx.Scaler.YToDevice(12), Ctx.Scaler.XToDevice(50),
                  Ctx.Scaler.YToDevice(28));
  // The top edge, away from the text.
  const TRect TopEdge(Box.Left + 4, Box.Top - 1, Box.Right - 4, Box.Top + 2);
  // PaintTo draws no invisible frame, while Paint, the screen path below, draws it in 0xD0D0D0 and
  // then puts the pen back.
  T->PaintTo(Ctx.Scaler);
  EXPECT_EQ(CountNonWhite(TopEdge), 0);
  EXPECT_GT(CountNonWhite(Box), 0);  // the text
  Ctx.Scaler.Canvas->FillRect(TRect(0, 0, 600, 400));
  T->Paint();
  EXPECT_GT(Count(TopEdge, QColor(0xD0, 0xD0, 0xD0)), 10);
  EXPECT_EQ(T->PenStyle, psClear);  // put back
  EXPECT_EQ(T->PenColor, 0u);
  // The text block is known in mm after the paint.
  EXPECT_GT(T->TextRight, T->TextLeft);
  // The text block lies inside the 1 mm margins of the 10 to 50 mm box, with half a millimetre of
  // tolerance.
  EXPECT_GE(T->TextLeft, 11.0 - 0.5);
  EXPECT_LE(T->TextRight, 49.0 + 0.5);
}

TEST_F(RTFTextTest, RoundedCornersNeverExceedHalfTheBox)
{
  // The box spans 20 to 60 mm across and 25 to 35 mm down, so its smaller side is 10 mm and its
  // radius can be at most 5 mm.
  auto T = Make(40, 30, 40, 10);
  T->PenStyle = psSolid;
  T->PenWidth = 0;
  T->FrameStyle = TRTFText::fsRounded;
  T->CornerRadius = 50;  // far more than half of either side
  TRect R;
  T->DrawTo(Ctx.Scaler, R);
  const int L = Ctx.Scaler.XToDevice(20), Tp = Ctx.Scaler.YToDevice(25), Rt = Ctx.Scaler.XToDevice(60),
            B = Ctx.Scaler.YToDevice(35);
  const int c = (B - Tp) / 2;  // 20 pixels: the half of the smaller side
  // The corner itself stays empty; the top edge runs between the two arcs;
  // the left and right ends are half circles touching the box sides at mid-height.
  EXPECT_EQ(CountNonWhite(TRect(L, Tp, L + c / 3, Tp + c / 3)), 0);
  EXPECT_GT(CountNonWhite(TRect(L + c + 2, Tp - 1, Rt - c - 2, Tp + 2)), 0);
  EXPECT_GT(CountNonWhite(TRect(L - 1, Tp + c - 2, L + 2, Tp + c + 2)), 0);
  EXPECT_EQ(CountNonWhite(TRect(L - 1, Tp + 2, L + 2, Tp + c / 2)), 0);
}

TEST_F(RTFTextTest, HitTestOfAnUnfilledTextWithAFrame)
{
  auto T = Make(30, 20, 40, 16);
  T->PenStyle = psSolid;
  T->HAlign = 0;
  T->VAlign = 0;
  T->SetPlainText(QStringLiteral("Wort"));
  // Paint comes first because the text block's millimetre bounds are known only after a paint;
  // with both alignments at 0 the block sits at the box's top left.
  T->Paint();
  // Converts millimetres to device pixels for HitTest.
  auto Dev = [&](double X, double Y) { return TPoint(Ctx.Scaler.XToDevice(float(X)), Ctx.Scaler.YToDevice(float(Y))); };
  // On the text block (top left of the box, inside the margins).
  EXPECT_TRUE(T->HitTest(Dev(T->TextLeft + 1, (T->TextTop + T->TextBottom) / 2)));
  // Near the frame.
  EXPECT_TRUE(T->HitTest(Dev(30, 12.2)));
  // Inside, away from text and frame: the rectangle decides (unfilled: no hit).
  EXPECT_FALSE(T->HitTest(Dev(42, 24)));
  // With a fill, the inside of the rectangle counts as a hit.
  T->SetFillColor(clYellow);
  EXPECT_TRUE(T->HitTest(Dev(42, 24)));

  // Without a frame, outside the text block nothing is hit.
  auto U = Make(30, 20, 40, 16);
  U->SetPlainText(QStringLiteral("Wort"));
  U->Paint();
  EXPECT_FALSE(U->HitTest(Dev(42, 24)));
}

TEST_F(RTFTextTest, UndoCloneAndAssign)
{
  auto T = Make(12, 34, 56, 7.5);
  T->FrameStyle = 2;
  T->CornerRadius = 1.25f;
  T->HAlign = 3;
  T->SetPlainText(QStringLiteral("Undo"));
  TMemoryStream S;
  T->SaveToStream(S);
  TRTFText Back(&Ctx);
  S.seek(0);
  Back.LoadFromStream(S);
  // Loading reads exactly what saving wrote.
  EXPECT_EQ(S.pos(), S.size());
  EXPECT_EQ(Back.RTFText(), T->RTFText());
  EXPECT_EQ(Back.FrameStyle, 2);
  EXPECT_FLOAT_EQ(Back.CornerRadius, 1.25f);
  EXPECT_EQ(Back.HAlign, 3);
  EXPECT_DOUBLE_EQ(Back.Height, 7.5);

  auto C = T->Clone();
  auto* R = dynamic_cast<TRTFText*>(C.get());
  ASSERT_NE(R, nullptr);
  EXPECT_EQ(R->RTFText(), T->RTFText());
  EXPECT_EQ(R->TextProperties, T->TextProperties);
  EXPECT_EQ(R->FrameStyle, 2);
  TRechteck Other(&Ctx);
  // Assigning from a figure of another class throws instead of copying.
  EXPECT_THROW(R->Assign(Other), Exception);
}

TEST_F(RTFTextTest, TemplateIniKeys)
{
  auto T = Make();
  T->SetPlainText(QStringLiteral("Zeile"));
  T->SetFontStyle(1, 0);
  TMyMemIniFile Ini;
  T->SaveToIni(Ini, QStringLiteral("E1"));
  const QString S = QStringLiteral("E1");
  EXPECT_EQ(Ini.ReadString(S, "ClassName", ""), QStringLiteral("TRTFText"));
  // The RTF is stored as TextCount lines named Text0 onwards, and joining them with CR LF gives
  // back the exact stored text.
  const int Lines = Ini.ReadString(S, "TextCount", "0").toInt();
  ASSERT_GT(Lines, 0);
  QStringList Rtf;
  for (int i = 0; i < Lines; ++i)
    Rtf << Ini.ReadString(S, QStringLiteral("Text%1").arg(i), "");
  EXPECT_EQ(Rtf.join(QStringLiteral("\r\n")).toLatin1(), T->RTFText());
  EXPECT_EQ(Ini.ReadString(S, "Fontname", ""), QStringLiteral("Arial"));
  EXPECT_EQ(Ini.ReadString(S, "FontBold", "0"), QStringLiteral("1"));
  // Italic is off, so no FontItalic key is written at all.
  EXPECT_EQ(Ini.ReadString(S, "FontItalic", "absent"), QStringLiteral("absent"));
  EXPECT_EQ(Ini.ReadString(S, "IsRTF", ""), QStringLiteral("1"));
}

class FakeTextDialog : public TFigureDialogs
{
public:
  // When false, ExecuteRTFTextDlg only records the properties it was shown and reports a cancel.
  bool Ok = true;
  TRTFTextDlgProperties Shown;
  bool ExecutePositionDlg(TPositionDlgValues&) override { return false; }
  bool ExecuteRTFTextDlg(TRTFTextDlgProperties& P, TRecordSource*) override
  {
    Shown = P;
    if (!Ok)
      return false;
    // On OK the dialog writes a new text, a visible frame of style 1, a left margin of 0 and a pen
    // width of 0.5.
    P.Text = "{\\rtf1 neu}";
    P.FrameVisible = true;
    P.FrameStyle = 1;
    P.MarginLeft = 0;
    P.PenWidth = 0.5f;
    return true;
  }
};

TEST_F(RTFTextTest, TextDialog)
{
  auto T = Make();
  auto* D = new FakeTextDialog;
  // The test keeps the raw pointer D while the dialogs object owns it, and uninstalls it at the
  // end.
  SetFigureDialogs(std::unique_ptr<TFigureDialogs>(D));
  D->Ok = false;
  EXPECT_FALSE(T->EditText());
  // The figure's clear pen shows in the dialog as an invisible frame.
  EXPECT_FALSE(D->Shown.FrameVisible);
  EXPECT_DOUBLE_EQ(D->Shown.MarginLeft, 1.0);
  EXPECT_TRUE(T->RTFText().isEmpty());
  D->Ok = true;
  EXPECT_TRUE(T->EditText());
  EXPECT_EQ(T->RTFText(), QByteArray("{\\rtf1 neu}"));
  // FrameVisible from the dialog turns into a solid pen.
  EXPECT_EQ(T->PenStyle, psSolid);
  EXPECT_EQ(T->FrameStyle, 1);
  EXPECT_DOUBLE_EQ(T->MarginLeft, 0.0);
  EXPECT_FLOAT_EQ(T->PenWidth, 0.5f);
  SetFigureDialogs(nullptr);
}

} // namespace
} // namespace document_rtftext_figure_test_cases
