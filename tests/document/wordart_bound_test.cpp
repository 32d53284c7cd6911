// A WordArt holds at most MaxWordartLines lines of MaxWordartLetters
// letters together: one bound where a file or the clipboard holds it and
// where it is written (the dialog's side is the dialog test's). What its
// outline costs follows the pixels it is drawn on.
#include "DocFileWindow.h"
#include "RecordBytes.h"

#include "common/FakeServices.h"
#include "core/Exception.h"
#include "core/Localizer.h"
#include "document/EinzelEtikett.h"
#include "document/EtikettFiler.h"
#include "document/Wordart.h"
#include "richtext/PixelWordart.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <optional>

namespace document_wordart_bound_test_cases {

namespace {

QByteArray RecordOf(TFigure& F, TDocumentContext* Ctx)
{
  QBuffer B;
  B.open(QIODevice::WriteOnly);
  TEtikettFiler Filer(Ctx, &B);
  F.SaveToFiler(Filer);
  return B.data();
}

// The record of a WordArt of one line "X", its lines replaced by Lines:
// the version and the line count, then each line, as the file lays them
// out. No WordArt of this version writes more than its bounds.
QByteArray WithLines(const QByteArray& Record, const QStringList& Lines)
{
  const QByteArray One = RecordBytes().Integer(TWordart::RecordVersion).Integer(1).String("X").B;
  const qsizetype At = Record.indexOf(One);
  if (At < 0)
    return QByteArray();
  RecordBytes New;
  New.Integer(TWordart::RecordVersion).Integer(int32_t(Lines.size()));
  for (const QString& L : Lines)
    New.String(L.toLatin1());
  return Record.left(At) + New.B + Record.mid(At + One.size());
}

class WordartBound : public ::testing::Test
{
protected:
  WordartBound() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
  ~WordartBound() override { QLocale::setDefault(Before); }

  QByteArray Record(const QStringList& Lines)
  {
    TWordart W(&Doc.Ctx);
    W.Renderer().SetLines({QStringLiteral("X")});
    W.SetWidth(80);
    W.SetHeight(30);
    return WithLines(RecordOf(W, &Doc.Ctx), Lines);
  }
  QString Document(const QByteArray& Records)
  {
    TestDocumentWindow W;
    QBuffer Empty;
    Empty.open(QIODevice::WriteOnly);
    {
      TEtikettFiler F(W);
      F.SetStream(&Empty);
      F.WriteDocument();
    }
    const QString Path = Dir.filePath(QStringLiteral("Effekt%1.lzq").arg(++Files));
    QFile Out(Path);
    EXPECT_TRUE(Out.open(QIODevice::WriteOnly));
    Out.write(Empty.data().chopped(1) + Records + QByteArray(1, '\0'));
    return Path;
  }

  const QLocale Before;
  FakeServices Fakes;
  TestDocumentWindow Doc;
  QTemporaryDir Dir;
  int Files = 0;
};

} // namespace

// At the bounds a WordArt opens with all its lines; one line or one letter
// more and the file is refused with the reason.
TEST_F(WordartBound, AFilesWordArtBeyondTheBoundsIsRefused)
{
  const QStringList AtBounds(MaxWordartLines, QString(MaxWordartLetters / MaxWordartLines, QLatin1Char('a')));
  QStringList LetterMore = AtBounds;
  LetterMore.back() += QLatin1Char('a');
  struct
  {
    const char* Name;
    QStringList Lines;
    bool Opens;
  } Cases[] = {
    {"at the bounds", AtBounds, true},
    {"one line more", QStringList(MaxWordartLines + 1, QStringLiteral("a")), false},
    {"one letter more", LetterMore, false},
    {"one long line", {QString(MaxWordartLetters + 1, QLatin1Char('a'))}, false},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    const QString Path = Document(Record(C.Lines));
    TestDocumentWindow Back;
    std::optional<QString> Why;
    try {
      TEtikettFiler(Back).Load(Path);
    } catch (const Exception& E) {
      Why = E.Message();
    }
    if (C.Opens) {
      ASSERT_FALSE(Why) << Why->toStdString();
      auto& W = static_cast<TWordart&>(*Back.Design(0).FigureList[0]);
      EXPECT_EQ(W.Renderer().Lines(), C.Lines);
    } else {
      ASSERT_TRUE(Why);
      EXPECT_EQ(*Why, FormatLangText(QStringLiteral("IDS_CANNOTREADFILE"), {Path}) +
                        QStringLiteral("\r\n\r\n") + WordartTooLongRead());
    }
  }
  EXPECT_EQ(WordartTooLongRead(), QStringLiteral("Ein Texteffekt ist länger, als ein Texteffekt sein kann: Er "
                                                 "kann höchstens 100 Zeilen mit zusammen 2.000 Zeichen haben."));
}

// The clipboard's WordArt beyond the bounds is refused with the reason,
// and nothing is pasted.
TEST_F(WordartBound, APastedWordArtBeyondTheBoundsIsRefused)
{
  const QByteArray Block = Record({QString(MaxWordartLetters + 1, QLatin1Char('a'))}) + QByteArray(1, '\0');
  TEtikettFiler Paste(&Doc.Ctx);
  EXPECT_FALSE(Paste.PasteFigures(Block));
  EXPECT_EQ(Doc.Design(0).GetFigureCount(), 0);
  EXPECT_EQ(Fakes.Messages->Texts(), QStringList{GetLangText(QStringLiteral("IDS_DAMAGEDDATA")) +
                                                 QStringLiteral("\r\n\r\n") + WordartTooLongRead()});
}

// What the reader refuses is not written: the record raises the reason.
TEST_F(WordartBound, AWordArtBeyondTheBoundsIsNotWritten)
{
  TWordart W(&Doc.Ctx);
  const QStringList Long{QString(MaxWordartLetters + 1, QLatin1Char('a'))};
  W.Renderer().SetLines(Long);
  try {
    RecordOf(W, &Doc.Ctx);
    ADD_FAILURE() << "written";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), WordartRefusal(Long));
  }
}

// Drawn small, a WordArt's outline has no more points than the pixels it
// passes: no polygon repeats the point before it (but a polygon of a
// single pixel, which keeps two to show as a dot). Drawn in a single pixel,
// every outline is that dot, however many strokes the face gives its
// letters (a face may give a letter twice the strokes of another).
TEST_F(WordartBound, TheOutlinesPointsFollowThePixelsDrawn)
{
  TPixelWordart W;
  W.SetLines({QString(MaxWordartLetters / 20, QLatin1Char('W')), QStringLiteral("Zweite Zeile")});
  W.SetCenterX(20);
  W.SetCenterY(6);
  W.SetWidth(30);
  W.SetHeight(8);
  {
    const TPolyPolygonData& P = W.Polygons();
    const auto Points = P.GetPoints();
    size_t At = 0;
    int Repeats = 0;
    for (const int N : P.GetCounts()) {
      for (int k = 1; k < N; ++k) {
        const TPoint& A = Points[At + size_t(k) - 1];
        const TPoint& B = Points[At + size_t(k)];
        if (A.X == B.X && A.Y == B.Y && !(N == 2 && k == 1))
          ++Repeats;
      }
      At += size_t(N);
    }
    EXPECT_EQ(Repeats, 0);
    EXPECT_GT(Points.size(), size_t(2 * P.GetCounts().size())) << "not every outline is a dot at this size";
  }
  W.SetWidth(1);
  W.SetHeight(1);
  const TPolyPolygonData& P = W.Polygons();
  const auto Points = P.GetPoints();
  ASSERT_EQ(P.GetCounts().size(), size_t(W.Contours().GetCount()));
  size_t At = 0;
  for (const int N : P.GetCounts()) {
    ASSERT_EQ(N, 2) << "polygon at point " << At;
    EXPECT_EQ(Points[At].X, Points[At + 1].X);
    EXPECT_EQ(Points[At].Y, Points[At + 1].Y);
    At += 2;
  }
  EXPECT_EQ(Points.size(), At);
}

} // namespace document_wordart_bound_test_cases
