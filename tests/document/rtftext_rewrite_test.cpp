// A rich text read from a file is rewritten by the editing control; a text
// in the control's own form is rewritten only when it is first needed. What
// is drawn, reported and saved is the same as if the rewrite had run at once.
#include "FakeDocumentContext.h"
#include "RecordBytes.h"

#include "common/FakeServices.h"
#include "core/StreamHelp.h"
#include "document/EtikettFiler.h"
#include "document/RTFText.h"
#include "document/RTFTextCodePages.h"
#include "platform/RichEdit.h"
#include "richtext/RTFDrawer.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <iterator>
#include <random>

namespace document_rtftext_rewrite_test_cases {

namespace {

using platform::RichEdit;

// The record of a rich text whose string is Rtf.
QByteArray Record(const QByteArray& Rtf)
{
  RecordBytes R;
  R.Base(30, 20, 40, 16, 0, 0, 0)
    .Line(false, double(0.1f), 5, 0)
    .Longint(-100)
    .FillNone()
    .Margins(1, 1, 1, 1);
  R.Integer(1).Integer(1).Byte(6).Raw32(uint32_t(Rtf.size())).Append(Rtf);
  return R.B;
}

// What the control makes of Rtf, and what it reports of its first character.
struct Pass
{
  QByteArray Rtf;
  TRTFProperty Properties;
};

Pass RunControl(const QByteArray& Rtf)
{
  RichEdit E(&DocumentRichTextCodePages());
  E.Clear();
  E.LoadRTF(Rtf);
  E.SelectAll();
  return {E.SaveRTF(), {E.FontName(), E.FontSize(), E.FontStyle(), E.FontColor()}};
}

QString Describe(const TRTFDrawer& D)
{
  QStringList Out;
  for (const TRTFToken& T : D.Tokens())
    if (T.Kind != tkAlignment)
      Out << QStringLiteral("%1:%2[%3 %4 %5 %6]")
               .arg(T.Kind)
               .arg(T.Text, T.Format.FontName)
               .arg(T.Format.Size)
               .arg(T.Format.Style)
               .arg(T.Format.Color);
  return Out.join(QLatin1Char(' '));
}

class RTFTextRewrite : public ::testing::Test
{
protected:
  FakeServices Fakes;
  FakeDocumentContext Ctx{600, 400, 4};

  std::unique_ptr<TRTFText> Read(const QByteArray& Rtf)
  {
    TMemoryStream S(Record(Rtf));
    TEtikettFiler F(&Ctx, &S);
    auto T = std::make_unique<TRTFText>(&Ctx);
    T->ReadData(F);
    EXPECT_EQ(S.pos(), S.size());
    return T;
  }
};

const QByteArray MixedFonts =
  "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f3\\fnil\\fcharset204 "
  "Arial;}{\\f4\\fnil\\fcharset2 "
  "Arial;}{\\f5\\fnil\\fcharset238 Courier New;}}{\\colortbl;\\red1\\green2\\blue3;}";
const QByteArray Fonts =
  "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil\\fcharset0 Times New "
  "Roman;}}{\\colortbl;\\red200\\green0\\blue0;\\red0\\green0\\blue128;}";

// Texts in the control's own form that it still rewrites: the format the
// figure reports before the rewrite is the control's, and what the drawer
// shows does not change when the rewrite comes.
TEST_F(RTFTextRewrite, OwnFormWaitsAndReportsWhatTheControlReports)
{
  const QByteArray Texts[] = {
    Fonts + "\\pard\\plain\\fs20\\b\\cf2 Artikel 0815 \\'96 1 kg}",
    Fonts + "\\f1\\fs31\\i\\ul\\cf1 Gr\\'fc\\'dfe\\par\\f0\\ulnone zweite Zeile}",
    Fonts + " {\\field{\\*\\fldinst Kunde}{\\fldrslt <Kunde>}} Text}",
    Fonts + "\\fs28\\strike\\qc Mitte \\qr rechts\\tab x}",
    Fonts + "{\\b\\i a}\\b0 b{\\cf1 c}}",
    Fonts + "\\plain\\uc1 CO\\u8322\\'32 \\u1055?\\u1088?}",
    "{\\rtf1 ohne Schrifttabelle}",
    Fonts + "\\f0 eins\\line zwei\\par drei}",
  };
  for (const QByteArray& Rtf : Texts) {
    SCOPED_TRACE(Rtf.constData());
    ASSERT_TRUE(RichEdit::IsOwnForm(Rtf));
    auto T = Read(Rtf);
    EXPECT_TRUE(T->RewritePending());
    const Pass P = RunControl(Rtf);
    EXPECT_EQ(T->TextProperties, P.Properties);
    const QString Before = Describe(T->Drawer());
    // Needed now: the rewrite runs and nothing seen changes.
    EXPECT_EQ(T->RTFText(), P.Rtf);
    EXPECT_FALSE(T->RewritePending());
    EXPECT_EQ(T->TextProperties, P.Properties);
    EXPECT_EQ(Describe(T->Drawer()), Before);
  }
}

// Random texts in the control's own form (its words with random numbers,
// groups, fields, escapes, \u characters, words, blanks and hyphens): every
// one whose rewrite waits is drawn and reported alike after the rewrite.
TEST_F(RTFTextRewrite, RandomOwnFormTextsDrawAlikeAfterTheRewrite)
{
  std::mt19937 Rng(20240315);
  auto Pick = [&](int N) { return int(Rng() % unsigned(N)); };
  const char* Words[] = {"b",    "b0",    "i",    "i0",  "ul",  "ulnone", "strike", "strike0", "plain",
                         "pard", "par",   "tab",  "qc",  "qr",  "qj",     "ql",     "f0",      "f1",
                         "f2",   "fs20",  "fs31", "fs0", "cf0", "cf1",    "cf2",    "cf7",     "uc0",
                         "uc2",  "deff1", "f3",   "f4",  "f5",  "line"};
  const char* Runs[] = {
    "Wort",         " ",        "ab-cd", "x",    "  ", "-",          "\\'e4", "\\'96",
    "\\u8322\\'32", "\\u1055?", "\\{",   "\\\\", "9",  "\\'cf\\'f0", "\\'b7", "\\u-10179?\\u-9047?",
    "\\u-4064?",    "\\u9?"};
  int Deferred = 0;
  for (int n = 0; n < 2000; ++n) {
    QByteArray Rtf = Pick(2) ? Fonts : MixedFonts;
    int Depth = 0;
    for (int k = Pick(24) + 1; k > 0; --k) {
      switch (Pick(6)) {
      case 0:
      case 1: Rtf += QByteArray("\\") + Words[Pick(int(std::size(Words)))] + ' '; break;
      case 2:
        if (Depth < 3) {
          Rtf += '{';
          ++Depth;
        } else {
          Rtf += '}';
          --Depth;
        }
        break;
      case 3:
        if (Depth > 0) {
          Rtf += '}';
          --Depth;
        }
        break;
      case 4: Rtf += "{\\field{\\*\\fldinst Feld" + QByteArray::number(Pick(3)) + "}{\\fldrslt x}}"; break;
      default: Rtf += Runs[Pick(int(std::size(Runs)))];
      }
    }
    Rtf += QByteArray(Depth, '}') + '}';
    if (!RichEdit::IsOwnForm(Rtf))
      continue;
    auto T = Read(Rtf);
    if (!T->RewritePending())
      continue;
    ++Deferred;
    SCOPED_TRACE(Rtf.constData());
    const Pass P = RunControl(Rtf);
    EXPECT_EQ(T->TextProperties, P.Properties);
    const QString Before = Describe(T->Drawer());
    EXPECT_EQ(T->RTFText(), P.Rtf);
    ASSERT_EQ(Describe(T->Drawer()).toStdString(), Before.toStdString());
  }
  EXPECT_GT(Deferred, 500);
}

// A loaded text that is never edited is saved as the control rewrites it;
// its undo state and a copy carry the rewrite too.
TEST_F(RTFTextRewrite, SavedAsTheControlRewritesIt)
{
  const QByteArray Rtf = Fonts + "\\f0\\fs20\\b Hallo {\\b0 Welt}}";
  const QByteArray Rewritten = RunControl(Rtf).Rtf;
  ASSERT_NE(Rewritten, Rtf);

  auto T = Read(Rtf);
  ASSERT_TRUE(T->RewritePending());
  TMemoryStream Out;
  TEtikettFiler W(&Ctx, &Out);
  T->WriteData(W);
  EXPECT_EQ(Out.Bytes().toHex(' ').toStdString(),
            Record(T->EncodeFrameText() + Rewritten).toHex(' ').toStdString());

  auto U = Read(Rtf);
  TMemoryStream Undo;
  U->SaveToStream(Undo);
  EXPECT_TRUE(Undo.Bytes().endsWith(Rewritten));

  auto V = Read(Rtf);
  auto C = V->Clone();
  EXPECT_EQ(dynamic_cast<TRTFText&>(*C).RTFText(), Rewritten);
  EXPECT_EQ(dynamic_cast<TRTFText&>(*C).TextProperties, RunControl(Rtf).Properties);
}

// Editing a loaded text starts from the rewrite, as when it ran at loading.
TEST_F(RTFTextRewrite, EditingRunsThePass)
{
  const QByteArray Rtf = Fonts + "\\f1\\fs20 Hallo\\par Welt}";
  auto T = Read(Rtf);
  ASSERT_TRUE(T->RewritePending());
  EXPECT_TRUE(T->SetFontSize(14));
  EXPECT_FALSE(T->RewritePending());

  RichEdit E(&DocumentRichTextCodePages());
  E.Clear();
  E.LoadRTF(RunControl(Rtf).Rtf);
  E.SelectAll();
  E.SetFontSize(14);
  EXPECT_EQ(T->RTFText(), E.SaveRTF());
  EXPECT_EQ(T->TextProperties.FontSize, 14);
  EXPECT_EQ(T->TextProperties.FontName, QStringLiteral("Times New Roman"));
  for (const TRTFToken& Tok : T->Drawer().Tokens()) {
    if (Tok.Kind == tkWord) {
      EXPECT_EQ(Tok.Format.Size, 14);
    }
  }
}

// Texts of other programs, or texts the control would show otherwise than
// the drawer, are rewritten at once, as the drawers then show them.
TEST_F(RTFTextRewrite, OtherTextsAreRewrittenAtOnce)
{
  const QByteArray Texts[] = {
    "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\f0 eins\\line zwei}", // \fswiss: a word the control
                                                                          // does not write
    Fonts + "\\f0 ab\\b0 cd}",                                            // one word in two runs
    Fonts + "\\par x}",                                                   // no text first
    "{\\rtf1{\\fonttbl{\\f0 No Such Font;}}\\f0 x}",                      // a font that is not installed
    "{\\rtf1 a}b",                                                        // text after the end
    Fonts + "a\\'01b}",                                                   // a control character
    "",
  };
  for (const QByteArray& Rtf : Texts) {
    SCOPED_TRACE(Rtf.constData());
    auto T = Read(Rtf);
    EXPECT_FALSE(T->RewritePending());
    const Pass P = RunControl(Rtf);
    EXPECT_EQ(T->RTFText(), P.Rtf);
    EXPECT_EQ(T->TextProperties, P.Properties);
  }
  // The line break shows at once and stays a line break.
  auto T = Read(Texts[0]);
  int Ends = 0;
  for (const TRTFToken& Tok : T->Drawer().Tokens())
    Ends += Tok.Kind == tkParagraphEnd;
  EXPECT_EQ(Ends, 1);
  EXPECT_TRUE(T->RTFText().contains("eins\\line zwei")) << T->RTFText().constData();
}

// What the control saves is in its own form, so that it waits with its
// rewrite when the document is read again; a DEL among the text (raw or
// escaped) is written escaped.
TEST_F(RTFTextRewrite, WhatTheControlSavesIsInItsOwnForm)
{
  const QByteArray Texts[] = {
    Fonts + "\\f0 a\x7f"
            "b\\par c}",
    Fonts + "\\f1 a\\'7fb}",
    "{\\rtf1{\\fonttbl{\\f0 Ari\x7f"
    "al;}}\\f0 x}",
    Fonts + "\\f0 Artikel \\'96 {\\b fett}}",
  };
  for (const QByteArray& Rtf : Texts) {
    SCOPED_TRACE(Rtf.constData());
    const QByteArray Saved = RunControl(Rtf).Rtf;
    EXPECT_TRUE(RichEdit::IsOwnForm(Saved)) << Saved.constData();
    EXPECT_FALSE(Saved.contains('\x7f'));
    EXPECT_EQ(RunControl(Saved).Rtf, Saved);
  }
  // The character itself survives.
  RichEdit E(&DocumentRichTextCodePages());
  E.Clear();
  E.LoadRTF(RunControl(Texts[1]).Rtf);
  EXPECT_TRUE(E.PlainText().contains(QChar(0x7F)));
}

// The merge drawer reads the text when it is first used.
TEST_F(RTFTextRewrite, MergeDrawerReadsWhenFirstUsed)
{
  auto T = Read(Fonts + "\\f0 Sehr geehrte {\\field{\\*\\fldinst Name}{\\fldrslt <Name>}}}");
  EXPECT_TRUE(T->RewritePending());
  EXPECT_EQ(Describe(T->MergeDrawer()), Describe(T->Drawer()));
  EXPECT_FALSE(T->RewritePending());
}

} // namespace
} // namespace document_rtftext_rewrite_test_cases
