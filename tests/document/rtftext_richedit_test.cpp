// The rich-text editing control: what it writes must come back through the
// figures' drawer with the formats the control shows.
#include "core/CodePage.h"
#include "core/Exception.h"
#include "core/ScaleCanvas.h"
#include "document/RTFTextCodePages.h"
#include "platform/CanvasRecording.h"
#include "platform/RichEdit.h"
#include "richtext/RTFDrawer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>

namespace document_rtftext_richedit_test_cases {

using platform::RichEdit;

namespace {

// Tokens as one line; adjacent words in the same format are joined (where a
// text run ends is no part of what is drawn) and alignment changes are left
// out (the figures align the whole text themselves).
QStringList DescribeList(const std::vector<TRTFToken>& Tokens)
{
  QStringList Out;
  QString Word; // a word being joined, with its format
  QString WordFormat;
  auto EndWord = [&] {
    if (!Word.isNull())
      Out << "W(" + Word + ")" + WordFormat;
    Word = QString();
  };
  for (const auto& T : Tokens) {
    if (T.Kind == tkAlignment)
      continue;
    const QString Fmt = QStringLiteral("[%1 %2 s%3 #%4]")
                          .arg(T.Format.FontName)
                          .arg(T.Format.Size)
                          .arg(T.Format.Style)
                          .arg(T.Format.Color, 6, 16, QLatin1Char('0'));
    if (T.Kind == tkWord) {
      if (Word.isNull() || WordFormat != Fmt) {
        EndWord();
        Word = T.Text.isNull() ? QStringLiteral("") : T.Text;
        WordFormat = Fmt;
      } else {
        Word += T.Text;
      }
      continue;
    }
    EndWord();
    if (T.Kind == tkBreak) {
      Out << "B(" + T.Text + ")" + Fmt;
    } else if (T.Kind == tkParagraphEnd) {
      Out << "P" + Fmt;
    } else if (T.Kind == tkField) {
      // The drawer ends a name at a \u of the original; the control keeps it
      // whole and writes it as \'xx. Compared up to the first non-ASCII character.
      QString N = T.FieldName;
      for (qsizetype i = 0; i < N.size(); ++i)
        if (N[i].unicode() >= 0x80) {
          N.truncate(i);
          break;
        }
      Out << "F(" + N.trimmed() + ")" + Fmt;
    }
  }
  EndWord();
  return Out;
}

std::string Tokens(const QByteArray& Rtf)
{
  TRTFBasicDrawer D;
  D.SetRTF(Rtf);
  return DescribeList(D.Tokens()).join(QLatin1Char(' ')).toStdString();
}

// The first token where two texts differ, for the failure message.
std::string FirstDifference(const QByteArray& A, const QByteArray& B)
{
  TRTFBasicDrawer DA, DB;
  DA.SetRTF(A);
  DB.SetRTF(B);
  const QStringList LA = DescribeList(DA.Tokens()), LB = DescribeList(DB.Tokens());
  for (qsizetype i = 0; i < std::max(LA.size(), LB.size()); ++i)
    if (LA.value(i) != LB.value(i))
      return QStringLiteral("token %1: %2 | %3").arg(i).arg(LA.value(i), LB.value(i)).toStdString();
  return {};
}

QByteArray ReadData(const QString& Name)
{
  QFile F(QStringLiteral(QUIRA_TEST_DATA "/") + Name);
  EXPECT_TRUE(F.open(QIODevice::ReadOnly)) << Name.toStdString();
  return F.readAll();
}

class RichEditTest : public ::testing::Test
{
protected:
  RichEdit Edit{&DocumentRichTextCodePages()};

  QByteArray RoundTrip(const QByteArray& Rtf)
  {
    Edit.LoadRTF(Rtf);
    return Edit.SaveRTF();
  }
};

// Real files from other programs: the drawer reads the same text in the same
// formats before and after the control rewrote it, and a second pass writes
// the same bytes.
TEST_F(RichEditTest, RewrittenRealFilesDrawTheSame)
{
  const QStringList Files = QDir(QStringLiteral(QUIRA_TEST_DATA "/rtf")).entryList({"*.rtf"});
  ASSERT_GE(Files.size(), 8);
  for (const QString& Name : Files) {
    const QByteArray Original = ReadData("rtf/" + Name);
    const QByteArray Written = RoundTrip(Original);
    std::string Expected;
    try {
      Expected = Tokens(Original);
    } catch (const Exception&) {
      // The drawer refuses the original (an unbalanced brace); the control
      // read it as far as it goes and wrote it balanced.
      EXPECT_NO_THROW(Tokens(Written)) << Name.toStdString();
      continue;
    }
    EXPECT_EQ(Tokens(Written), Expected) << Name.toStdString() << ": " << FirstDifference(Written, Original);
    EXPECT_EQ(RoundTrip(Written), Written) << Name.toStdString();
    for (char C : Written)
      ASSERT_TRUE(uchar(C) < 0x80) << Name.toStdString() << ": 8-bit byte written";
  }
}

TEST_F(RichEditTest, WritesTheSubsetTheDrawersRead)
{
  Edit.SetFontName(QStringLiteral("Times New Roman"));
  Edit.SetFontSize(14);
  Edit.SetFontStyle(RichEdit::Bold | RichEdit::Underline);
  Edit.SetFontColor(RGB(200, 10, 20));
  Edit.InsertText(QStringLiteral("Erste Zeile\r\nzweite\ndritte {x}\\"));
  Edit.InsertField(QStringLiteral("Kunde"));
  const QByteArray Rtf = Edit.SaveRTF();

  // One font-table entry, even sizes, a \par per line break, the field form.
  EXPECT_EQ(Rtf.count("\\fcharset"), 1) << Rtf.constData();
  EXPECT_EQ(Rtf.count("\\par\r\n"), 2) << Rtf.constData();
  EXPECT_TRUE(Rtf.contains("{\\field{\\*\\fldinst Kunde}{\\fldrslt <Kunde>}}")) << Rtf.constData();
  const QRegularExpression Fs(QStringLiteral("\\\\fs(\\d+)"));
  for (const auto& M : Fs.globalMatch(QString::fromLatin1(Rtf)))
    EXPECT_EQ(M.captured(1).toInt() % 2, 0);

  const QString F = QStringLiteral("[Times New Roman 14 s5 #140ac8]");
  EXPECT_EQ(QString::fromStdString(Tokens(Rtf)), "W(Erste)" + F + " B( )" + F + " W(Zeile)" + F + " P" + F +
                                                   " W(zweite)" + F + " P" + F + " W(dritte)" + F + " B( )" +
                                                   F + " W({x}\\)" + F + " F(Kunde)" + F);

  // The control reports what it holds, also after reading its own text back.
  RichEdit Back(&DocumentRichTextCodePages());
  Back.LoadRTF(Rtf);
  Back.SelectAll();
  EXPECT_EQ(Back.FontName(), QStringLiteral("Times New Roman"));
  EXPECT_EQ(Back.FontSize(), 14);
  EXPECT_EQ(Back.FontStyle(), RichEdit::Bold | RichEdit::Underline);
  EXPECT_EQ(Back.FontColor(), RGB(200, 10, 20));
  EXPECT_EQ(Back.PlainText(), QStringLiteral("Erste Zeile\nzweite\ndritte {x}\\<Kunde>"));
}

TEST_F(RichEditTest, KeepsTextOutsideTheCodePage)
{
  SetDocumentCodePage(1252);
  // Latin, Central European, Cyrillic, Greek, and characters no code page holds.
  const QString Text =
    QStringLiteral("Gr\u00fc\u00dfe \u0141\u00f3d\u017a \u041f\u0440\u0438\u0432\u0435\u0442 "
                   "\u0395\u03bb\u03bb\u03ac\u03b4\u03b1 \u65e5\u672c \u20ac5");
  Edit.SetFontName(QStringLiteral("Arial"));
  Edit.SetFontSize(12);
  Edit.InsertText(Text);
  const QByteArray Rtf = Edit.SaveRTF();
  for (char C : Rtf)
    ASSERT_LT(uchar(C), 0x80);

  // The drawer decodes each word through the charset of its font entry; what
  // no code page holds it reads as \u.
  TRTFBasicDrawer D;
  D.SetRTF(Rtf);
  QStringList Words;
  bool Joined = false;
  for (const auto& T : D.Tokens()) {
    if (T.Kind == tkWord && Joined) {
      Words.back() += T.Text;
    } else if (T.Kind == tkWord) {
      Words << T.Text;
    }
    // (a field or break ends the word)
    Joined = T.Kind == tkWord;
  }
  EXPECT_EQ(Words.join(QLatin1Char('|')),
            QStringLiteral("Gr\u00fc\u00dfe|\u0141\u00f3d\u017a|\u041f\u0440\u0438\u0432\u0435\u0442|"
                           "\u0395\u03bb\u03bb\u03ac\u03b4\u03b1|\u65e5\u672c|\u20ac5"));
  for (const auto& T : D.Tokens()) {
    if (T.Kind != tkAlignment) {
      EXPECT_EQ(T.Format.FontName, QStringLiteral("Arial"));
    }
  }

  // The control itself keeps every character.
  RichEdit Back(&DocumentRichTextCodePages());
  Back.LoadRTF(Rtf);
  EXPECT_EQ(Back.PlainText(), Text);
  EXPECT_EQ(Back.SaveRTF(), Rtf);
}

TEST_F(RichEditTest, SymbolFontsKeepTheirCharset)
{
  Edit.LoadRTF(
    "{\\rtf1{\\fonttbl{\\f0\\fcharset2 Wingdings;}{\\f1\\fcharset0 Arial;}}\\f0\\fs20 J\\'4a \\f1 J}");
  const QByteArray Rtf = Edit.SaveRTF();
  EXPECT_TRUE(Rtf.contains("\\fcharset2 Wingdings;")) << Rtf.constData();
  EXPECT_EQ(Edit.PlainText(), QStringLiteral("\uF04A\uF04A J"));
  TRTFBasicDrawer D;
  D.SetRTF(Rtf);
  std::vector<TRTFToken> T;
  for (const auto& t : D.Tokens())
    if (t.Kind != tkAlignment)
      T.push_back(t);
  ASSERT_EQ(T.size(), 3u);
  EXPECT_EQ(T[0].Text, QStringLiteral("\uF04A\uF04A"));
  EXPECT_EQ(T[0].Format.Charset, 2);
  EXPECT_EQ(T[2].Text, QStringLiteral("J"));
}

TEST_F(RichEditTest, SettersChangeTheWholeSelection)
{
  Edit.LoadRTF("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}{\\colortbl;\\red255\\green0\\blue0;}"
               "\\f0\\fs20 one {\\f1\\fs30\\b\\cf1 two}\\par\\fs40\\par three}");
  Edit.SelectAll();
  EXPECT_EQ(Edit.FontName(), QStringLiteral("Arial")); // the first selected character
  EXPECT_EQ(Edit.FontSize(), 10);
  Edit.SetFontName(QStringLiteral("Courier New"));
  Edit.SetFontSize(9);
  Edit.SetFontStyle(RichEdit::Italic);
  Edit.SetFontColor(RGB(0, 0, 255));
  const QString F = QStringLiteral("[Courier New 9 s2 #ff0000]");
  // Paragraph ends (the empty line's height) follow too.
  EXPECT_EQ(QString::fromStdString(Tokens(Edit.SaveRTF())),
            "W(one)" + F + " B( )" + F + " W(two)" + F + " P" + F + " P" + F + " W(three)" + F);
}

TEST_F(RichEditTest, EmptyTextKeepsItsFormat)
{
  Edit.SetFontName(QStringLiteral("Courier New"));
  Edit.SetFontSize(22);
  Edit.SetFontStyle(RichEdit::Bold);
  const QByteArray Rtf = Edit.SaveRTF();
  EXPECT_TRUE(Tokens(Rtf).empty());
  RichEdit Back(&DocumentRichTextCodePages());
  Back.LoadRTF(Rtf);
  Back.SelectAll();
  EXPECT_EQ(Back.FontName(), QStringLiteral("Courier New"));
  EXPECT_EQ(Back.FontSize(), 22);
  EXPECT_EQ(Back.FontStyle(), RichEdit::Bold);
}

TEST_F(RichEditTest, OddSizesAreWholePoints)
{
  Edit.LoadRTF("{\\rtf1\\fs25 x}");
  EXPECT_EQ(Edit.FontSize(), 12);
  EXPECT_TRUE(Edit.SaveRTF().contains("\\fs24 x")) << Edit.SaveRTF().constData();
}

// The characters a drawer puts on a canvas, in order.
class DrawnText : public platform::RecordingCanvas
{
public:
  QString Text;

protected:
  void Log(const char* Name, std::initializer_list<int> Args, const QString& T) override
  {
    RecordingCanvas::Log(Name, Args, T);
    if (qstrcmp(Name, "TextOut") == 0 || qstrcmp(Name, "ExtTextOut") == 0)
      Text += T;
  }
};

QString Drawn(const QByteArray& Rtf)
{
  TRTFDrawer D;
  D.SetRTF(Rtf);
  DrawnText Canvas;
  TScaleCanvas SC(&Canvas);
  SC.Reset(sdScreen);
  TRect R;
  D.Draw(SC, raLeft, 100, 100, 190, 190, 0, 0, R);
  return Canvas.Text;
}

// Characters that no charset holds are written as \uN with a fallback that
// can never join the number; loading, saving and loading again keeps them,
// and the drawer draws them.
TEST_F(RichEditTest, UnicodeCharactersSurviveSavingAndDraw)
{
  const QByteArray Fonts = "{\\rtf1{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset0 Times New Roman;}}";
  const struct
  {
    const char* Name;
    QByteArray Rtf;
    QString Text;
  } Cases[] = {
    {"digit fallback", Fonts + "CO\\u8322\\'32 x}", QStringLiteral(u"CO\u2082 x")},
    {"negative number", Fonts + "a\\u-4064?b}", QStringLiteral(u"a\uF020b")},
    {"followed by digits", Fonts + "x\\u8322\\'325}", QStringLiteral(u"x\u20825")},
    {"end of a run, digit run after", Fonts + "x\\u8322\\'32{\\b 12}}", QStringLiteral(u"x\u208212")},
    {"across a font change", Fonts + "\\f0 a\\u8322\\'32\\f1\\u8323\\'334b}",
     QStringLiteral(u"a\u2082\u20834b")},
    {"surrogate pair", Fonts + "\\u-10179?\\u-9047?1}", QStringLiteral(u"\U0001F4A91")},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    Edit.LoadRTF(C.Rtf);
    EXPECT_EQ(Edit.PlainText(), C.Text);
    const QByteArray First = Edit.SaveRTF();
    RichEdit Back(&DocumentRichTextCodePages());
    Back.LoadRTF(First);
    EXPECT_EQ(Back.PlainText(), C.Text) << First.constData();
    EXPECT_EQ(Back.SaveRTF(), First);
    EXPECT_EQ(Drawn(First), C.Text) << First.constData();
  }
}

// Font names that the font table gives back alike (a control character, a
// ";" or blanks at the ends dropped, a character the code page lacks) share
// one entry; else the second reading numbered the fonts differently.
TEST_F(RichEditTest, FontNamesThatReadBackAlikeShareAnEntry)
{
  SetDocumentCodePage(1252);
  Edit.LoadRTF("{\\rtf1{\\fonttbl{\\f0 Times;}{\\f1 Times\\'01;}{\\f2 Arial;}{\\f3 Times\\'3b;}}"
               "\\f0 a\\f2 b\\f1 c\\f2 d\\f3 e}");
  Edit.InsertText(QStringLiteral("x"));
  Edit.SelectAll();
  Edit.SetFontName(QStringLiteral(" Arial "));
  Edit.LoadRTF(Edit.SaveRTF());
  const QByteArray First = Edit.SaveRTF();
  RichEdit Back(&DocumentRichTextCodePages());
  Back.LoadRTF(First);
  EXPECT_EQ(Back.SaveRTF(), First);
  EXPECT_EQ(First.count("\\fcharset"), 1) << First.constData();

  Edit.LoadRTF("{\\rtf1{\\fonttbl{\\f0 Times;}{\\f1 Times\\'01;}{\\f2 Arial;}}\\f0 a\\f2 b\\f1 c\\f2 d}");
  const QByteArray Second = Edit.SaveRTF();
  Back.LoadRTF(Second);
  EXPECT_EQ(Back.SaveRTF(), Second);
  EXPECT_EQ(Second.count("\\fcharset"), 2) << Second.constData();
  EXPECT_EQ(QString::fromStdString(Tokens(Second)),
            QStringLiteral("W(a)[Times 8 s0 #000000] W(b)[Arial 8 s0 #000000] "
                           "W(c)[Times 8 s0 #000000] W(d)[Arial 8 s0 #000000]"));
}

TEST_F(RichEditTest, DamagedTextLoadsWhatItCan)
{
  const QByteArray Cases[] = {
    "}}}{{{x",
    QByteArray(5000, '{') + "deep" + QByteArray(100, '}'),
    "{\\rtf1 a\\'zzb\\'4",
    "{\\rtf1 \\u",
    "{\\rtf1 \\u-",
    "{\\rtf1 \\u99999999999999999999? x}",
    "{\\rtf1{\\fonttbl{\\f0\\fcharset2 S",
    "{\\rtf1{\\field{\\*\\fldinst",
    "{\\rtf1\\fs-40 x\\fs99999999 y}",
    QByteArray("\0\x01\x02\\\0{\\\x80}", 10),
  };
  for (const QByteArray& C : Cases) {
    Edit.LoadRTF(C);
    const QByteArray Out = Edit.SaveRTF();
    // The drawer reads whatever the control wrote.
    EXPECT_NO_THROW(Tokens(Out)) << C.toHex().constData();
  }
  Edit.LoadRTF(QByteArray(5000, '{') + "deep" + QByteArray(100, '}'));
  EXPECT_EQ(Edit.PlainText(), QStringLiteral("deep"));
}

// Only a field's own character is the field: text carrying a field's name
// in its format is written as text, nothing of it is lost, and two fields
// side by side stay two.
TEST_F(RichEditTest, FieldsAreTheirCharacterAndNothingElse)
{
  const QTextCharFormat Look = Edit.InsertFormat();
  QTextCursor C(&Edit.Document());
  RichEdit::InsertField(C, QStringLiteral("Vorname"), Look);
  // Typed next to the field with its name still in the format.
  QTextCharFormat Named = Look;
  Named.setProperty(RichEdit::FieldNameProperty, QStringLiteral("Vorname"));
  C.insertText(QStringLiteral(" Test "), Named);
  RichEdit::InsertField(C, QStringLiteral("Name"), Look);
  RichEdit::InsertField(C, QStringLiteral("Name"), Look);
  // An object character that is no field shows nothing and is no text.
  C.insertText(QString(QChar::ObjectReplacementCharacter), Look);
  C.insertText(QStringLiteral(","), Look);
  EXPECT_EQ(Edit.PlainText(), QStringLiteral("<Vorname> Test <Name><Name>,"));
  const QByteArray Rtf = Edit.SaveRTF();
  const std::string F = "[Arial 8 s0 #000000]";
  EXPECT_EQ(Tokens(Rtf), "F(Vorname)" + F + " B( )" + F + " W(Test)" + F + " B( )" + F + " F(Name)" + F +
                           " F(Name)" + F + " W(,)" + F)
    << Rtf.constData();
  RichEdit Back(&DocumentRichTextCodePages());
  Back.LoadRTF(Rtf);
  EXPECT_EQ(Back.SaveRTF(), Rtf);

  // Read back, each field is one character of the text.
  int Fields = 0;
  for (QTextBlock B = Back.Document().begin(); B.isValid(); B = B.next())
    for (auto It = B.begin(); !It.atEnd(); ++It)
      if (RichEdit::IsFieldFormat(It.fragment().charFormat()))
        Fields += int(It.fragment().text().count(QChar::ObjectReplacementCharacter));
  EXPECT_EQ(Fields, 3);
  EXPECT_EQ(Back.TextLength(), 10);

  // An object character in a text read is the text's fallback, as drawn.
  Edit.LoadRTF("{\\rtf1\\uc1 a\\u-4?b}");
  EXPECT_EQ(Edit.PlainText(), QStringLiteral("a?b"));
}

} // namespace
} // namespace document_rtftext_richedit_test_cases
