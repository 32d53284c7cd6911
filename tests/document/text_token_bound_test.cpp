// A rich text is drawn from its words, blanks and paragraph ends (tokens),
// at most TRTFBasicDrawer::MaxTokens of them: a text of more would be shown
// and printed without its end. It is refused whole with the reason where a
// file or the clipboard holds it (in a text figure, an arc text, whose
// every letter is a token, or a table cell) and where a figure is given
// it; a text at the bound opens whole, its last word drawn from.
#include "DocFileWindow.h"

#include "common/FakeServices.h"
#include "core/Exception.h"
#include "core/Localizer.h"
#include "document/EinzelEtikett.h"
#include "document/EtikettFiler.h"
#include "document/RTFTabelle.h"
#include "document/RTFText.h"
#include "document/RotateRTFText.h"
#include "platform/RichEdit.h"
#include "richtext/RTFBasicDrawer.h"
#include "richtext/RTFDrawer.h"
#include "richtext/RTFEllipseDrawer.h"
#include "richtext/RTFTabelleData.h"
#include "richtext/RichTextBound.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QtEndian>

#include <functional>
#include <optional>

namespace document_text_token_bound_test_cases {

namespace {

constexpr int Max = TRTFBasicDrawer::MaxTokens;

// A text of Words one-letter words, the last one "Ende", as the editing
// control writes it: its tokens are the words, the blanks between them and
// the alignment the control sets at its start, 2 x Words in all.
QByteArray WordsRtf(int Words)
{
  QString Body;
  Body.reserve(2 * Words + 4);
  for (int i = 1; i < Words; ++i)
    Body += QStringLiteral("a ");
  Body += QStringLiteral("Ende");
  platform::RichEdit E;
  E.InsertText(Body);
  return E.SaveRTF();
}

// The tokens a box drawer and an arc drawer make of Rtf (-1: refused).
int BoxTokens(const QByteArray& Rtf)
{
  TRTFDrawer D;
  try {
    D.SetRTF(Rtf);
  } catch (const TRTFTooManyTokens&) {
    return -1;
  }
  return int(D.Tokens().size());
}

// Replaces the rich text of the text-figure record in Record (the String
// value that begins with the frame prefix) by Rtf, its length with it: a
// record no figure of this version would write.
QByteArray WithRtf(QByteArray Record, const QByteArray& Rtf)
{
  const qsizetype At = Record.indexOf("RAHMEN1");
  if (At < 5)
    return QByteArray();
  const quint32 Old = qFromLittleEndian<quint32>(Record.constData() + At - 4);
  const QByteArray Frame = Record.mid(At, 12);
  const QByteArray Value = Frame + Rtf;
  QByteArray Length(4, '\0');
  qToLittleEndian<quint32>(quint32(Value.size()), Length.data());
  return Record.left(At - 4) + Length + Value + Record.mid(At + qsizetype(Old));
}

QByteArray RecordOf(TFigure& F, TDocumentContext* Ctx)
{
  QBuffer B;
  B.open(QIODevice::WriteOnly);
  TEtikettFiler Filer(Ctx, &B);
  F.SaveToFiler(Filer);
  return B.data();
}

class TextTokenBound : public ::testing::Test
{
protected:
  TextTokenBound() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
  ~TextTokenBound() override { QLocale::setDefault(Before); }

  // A document of one design holding Record, written by hand around the
  // document's own header and label stock.
  QString Document(const QByteArray& Record)
  {
    TestDocumentWindow W;
    QBuffer Empty;
    Empty.open(QIODevice::WriteOnly);
    {
      TEtikettFiler F(W);
      F.SetStream(&Empty);
      F.WriteDocument();
    }
    const QString Path = Dir.filePath(QStringLiteral("Text%1.lzq").arg(++Files));
    QFile Out(Path);
    EXPECT_TRUE(Out.open(QIODevice::WriteOnly));
    Out.write(Empty.data().chopped(1) + Record + QByteArray(1, '\0'));
    return Path;
  }
  // The message the file is refused with; empty when it opened into Into.
  std::optional<QString> Refusal(const QString& Path, TestDocumentWindow& Into)
  {
    try {
      TEtikettFiler(Into).Load(Path);
      return std::nullopt;
    } catch (const Exception& E) {
      return E.Message();
    }
  }
  QString Refused(const QString& Path, const QString& Reason)
  {
    return FormatLangText(QStringLiteral("IDS_CANNOTREADFILE"), {Path}) + QStringLiteral("\r\n\r\n") + Reason;
  }

  const QLocale Before;
  FakeServices Fakes;
  TestDocumentWindow Doc;
  QTemporaryDir Dir;
  int Files = 0;
};

} // namespace

// The texts below: at the bound, and one word (two tokens) past it.
const int AtBound = Max / 2, PastBound = Max / 2 + 1;

TEST_F(TextTokenBound, TheWordsOfTheTestTextsAreCountedRight)
{
  EXPECT_EQ(BoxTokens(WordsRtf(AtBound)), Max);
  EXPECT_EQ(BoxTokens(WordsRtf(PastBound)), -1);
  EXPECT_TRUE(TRTFBasicDrawer::FitsTokens(WordsRtf(AtBound)));
  EXPECT_FALSE(TRTFBasicDrawer::FitsTokens(WordsRtf(PastBound)));
}

// A file's text figure of one token more than a drawer takes is refused
// with the reason; at the bound it opens whole, "Ende" its last word.
TEST_F(TextTokenBound, AFilesTextOfTooManyWordsIsRefusedAndOneAtTheBoundOpensWhole)
{
  TRTFText Text(&Doc.Ctx);
  Text.SetRTFText("{\\rtf1 x}");
  const QByteArray Record = RecordOf(Text, &Doc.Ctx);
  for (const int Words : {AtBound, PastBound}) {
    SCOPED_TRACE(Words);
    const QString Path = Document(WithRtf(Record, WordsRtf(Words)));
    TestDocumentWindow Back;
    const auto Why = Refusal(Path, Back);
    if (Words == AtBound) {
      ASSERT_FALSE(Why) << Why->toStdString();
      auto& T = static_cast<TRTFText&>(*Back.Design(0).FigureList[0]);
      ASSERT_EQ(T.Drawer().Tokens().size(), size_t(Max));
      EXPECT_EQ(T.Drawer().Tokens().back().Text, QStringLiteral("Ende"));
    } else {
      ASSERT_TRUE(Why);
      EXPECT_EQ(*Why, Refused(Path, RichTextTokensRead()));
    }
  }
  EXPECT_EQ(RichTextTokensRead(),
            QStringLiteral("Ein Text besteht aus mehr als 50.000 Wörtern, Leerzeichen und Absätzen, und ein Text "
                           "kann höchstens 50.000 davon haben: Er würde ohne sein Ende gezeigt und gedruckt."));
}

// An arc text draws every letter alone: its bound counts letters.
TEST_F(TextTokenBound, AFilesArcTextOfTooManyLettersIsRefused)
{
  TRotateRTFText Arc(&Doc.Ctx);
  Arc.SetRTFText("{\\rtf1 x}");
  const QByteArray Record = RecordOf(Arc, &Doc.Ctx);
  const QByteArray Letters = "{\\rtf1\\ansi " + QByteArray(Max + 1, 'a') + "}";
  const QString Path = Document(WithRtf(Record, Letters));
  TestDocumentWindow Back;
  const auto Why = Refusal(Path, Back);
  ASSERT_TRUE(Why);
  EXPECT_EQ(*Why, Refused(Path, ArcTextCharactersRead()));
  // The same letters make one word of a box text: it takes them.
  EXPECT_EQ(BoxTokens(Letters), 1);
}

// A table cell has the bound of a text figure's text.
TEST_F(TextTokenBound, AFilesTableCellOfTooManyWordsIsRefused)
{
  TRTFTabelle Table(&Doc.Ctx);
  Table.Table().SetCellText(1, 1, "{\\rtf1 Platz}");
  QByteArray Record = RecordOf(Table, &Doc.Ctx);
  // The cell's length and text, written over by hand.
  const QByteArray Cell = "{\\rtf1 Platz}";
  const qsizetype At = Record.indexOf(Cell);
  ASSERT_GT(At, 4);
  const QByteArray Long = WordsRtf(PastBound);
  QByteArray Length(4, '\0');
  qToLittleEndian<quint32>(quint32(Long.size()), Length.data());
  Record = Record.left(At - 4) + Length + Long + Record.mid(At + Cell.size());
  const QString Path = Document(Record);
  TestDocumentWindow Back;
  const auto Why = Refusal(Path, Back);
  ASSERT_TRUE(Why);
  EXPECT_EQ(*Why, Refused(Path, RichTextTokensRead()));
}

// The clipboard's record of such a text is refused with the reason, and
// nothing is pasted.
TEST_F(TextTokenBound, APastedTextOfTooManyWordsIsRefusedWithTheReason)
{
  TRTFText Text(&Doc.Ctx);
  Text.SetRTFText("{\\rtf1 x}");
  const QByteArray Block = WithRtf(RecordOf(Text, &Doc.Ctx), WordsRtf(PastBound)) + QByteArray(1, '\0');
  TEtikettFiler Paste(&Doc.Ctx);
  EXPECT_FALSE(Paste.PasteFigures(Block));
  EXPECT_EQ(Doc.Design(0).GetFigureCount(), 0);
  EXPECT_EQ(Fakes.Messages->Texts(),
            QStringList{GetLangText(QStringLiteral("IDS_DAMAGEDDATA")) + QStringLiteral("\r\n\r\n") +
                        RichTextTokensRead()});
}

// A figure given such a text (a font command's rewrite, the undo stream, a
// dialog past its own check) refuses it and keeps the text it had; the
// table's font commands and a counter's prefix likewise.
TEST_F(TextTokenBound, AFigureGivenTooManyWordsKeepsItsText)
{
  TRTFText Text(&Doc.Ctx);
  Text.SetRTFText("{\\rtf1 vorher}");
  try {
    Text.SetRTFText(WordsRtf(PastBound));
    ADD_FAILURE() << "taken";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), RichTextTokensRefusal());
  }
  EXPECT_EQ(Text.RTFText(), QByteArray("{\\rtf1 vorher}"));
  EXPECT_EQ(Text.Drawer().Tokens().back().Text, QStringLiteral("vorher"));

  TRotateRTFText Arc(&Doc.Ctx);
  Arc.SetRTFText("{\\rtf1 rund}");
  try {
    Arc.SetRTFText("{\\rtf1 " + QByteArray(Max + 1, 'a') + "}");
    ADD_FAILURE() << "taken";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), ArcTextCharactersRefusal());
  }
  EXPECT_EQ(Arc.ArcDrawer().Tokens().size(), 4u);
  EXPECT_EQ(ArcTextCharactersRefusal(),
            QStringLiteral("Der Rundtext ist zu lang: Er hat mehr als 50.000 Zeichen, und ein Rundtext kann "
                           "höchstens 50.000 haben. Kürzen Sie ihn, oder verteilen Sie ihn auf mehrere "
                           "Rundtexte."));
}

} // namespace document_text_token_bound_test_cases
