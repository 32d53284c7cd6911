// A rich-text table's cells are held as figures are (each has its drawer),
// so they count against what a document may hold in figures, where a file
// is read and where a table is made; and a cell's rich text has the bound
// of a text figure's. Each bound at its figure and one past it.
#include "DocFileWindow.h"

#include "common/FakeServices.h"
#include "common/LoweredDocumentLimit.h"
#include "core/Exception.h"
#include "core/FileUtils.h"
#include "core/Localizer.h"
#include "document/EtikettFiler.h"
#include "document/FigureGroup.h"
#include "document/RTFTabelle.h"
#include "document/RTFTextCodePages.h"
#include "document/Rechteck.h"
#include "platform/RichEdit.h"
#include "richtext/RTFTabelleData.h"
#include "richtext/RichTextBound.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QtEndian>

#include <optional>

namespace document_table_bounds_test_cases {

namespace {

std::unique_ptr<TRTFTabelle> Table(TDocumentContext* C, int Cols, int Rows)
{
  auto F = std::make_unique<TRTFTabelle>(C);
  F->Table().SetColCount(Cols);
  F->Table().SetRowCount(Rows);
  F->Table().UpdateDrawers();
  F->SetWidth(F->Table().GetTotalWidth());
  F->SetHeight(F->Table().GetTotalHeight());
  F->SetCenterX(F->Width / 2);
  F->SetCenterY(F->Height / 2);
  F->Recalc();
  return F;
}

class TableBounds : public ::testing::Test
{
protected:
  TableBounds() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
  ~TableBounds() override { QLocale::setDefault(Before); }

  // The document Fill makes, written at a bound high enough for it; the
  // bound is Limit again afterwards.
  QString Save(const std::function<void(TestDocumentWindow&)>& Fill, qint64 Limit = 0)
  {
    struct Back
    {
      qint64 L;
      ~Back() { SetDocumentFigureLimit(L); }
    } back{Limit};
    SetDocumentFigureLimit(1000000);
    TestDocumentWindow W;
    Fill(W);
    const QString Path = Dir.filePath(QStringLiteral("Tabelle%1.lzq").arg(++Files));
    TEtikettFiler F(W);
    EXPECT_TRUE(F.Save(Path));
    return Path;
  }
  // The message the file is refused with; empty when it opened.
  std::optional<QString> Refusal(const QString& Path, TestDocumentWindow& Into)
  {
    try {
      TEtikettFiler(Into).Load(Path);
      return std::nullopt;
    } catch (const Exception& E) {
      return E.Message();
    }
  }

  const QLocale Before;
  FakeServices Fakes;
  QTemporaryDir Dir;
  int Files = 0;
};

} // namespace

// A table takes one figure and one for each cell: with a rectangle beside
// it, a table of 1 + 18 cells fills a document of 20 figures and opens; one
// more cell and the file is refused before the table's cells are made,
// with the table named (its design, place and cells) so that the user
// knows which one to split.
TEST_F(TableBounds, CellsCountAsFiguresWhereAFileIsRead)
{
  LoweredFigureLimit Limit(20);
  for (const int Cells : {18, 19}) {
    SCOPED_TRACE(Cells);
    const QString Path = Save(
      [&](TestDocumentWindow& W) {
        W.Design(0).AddFigure(std::make_unique<TRechteck>(&W.Ctx), false);
        W.Design(0).AddFigure(Table(&W.Ctx, Cells, 1), false);
      },
      20);
    TestDocumentWindow Back;
    const auto Why = Refusal(Path, Back);
    if (Cells == 18) {
      EXPECT_FALSE(Why) << Why->toStdString();
      EXPECT_EQ(Back.Ctx.DocumentFigures(), 20);
    } else {
      ASSERT_TRUE(Why);
      EXPECT_EQ(*Why, FormatLangText(QStringLiteral("IDS_CANNOTREADFILE"), {Path}) +
                        QStringLiteral("\r\n\r\n") +
                        QStringLiteral("Die Tabelle auf „%1“ (links oben bei 0,0 mm, 0,0 mm) hat 19 Zellen "
                                       "(Spalten: 19, Zeilen: 1). Jede Zelle zählt als ein Element, und ein "
                                       "Dokument kann höchstens 20 Elemente haben: Teilen Sie die Tabelle in "
                                       "kleinere auf.")
                          .arg(Back.Captions[0]));
    }
  }
}

// The program's own bound, not a lowered one: 399 rectangles and a table
// of 400 x 499 cells are a document of 200,000 figures and open; with one
// rectangle more the file is refused at the table's cells, the table's
// 199.600 cells and the bound of 200.000 named.
TEST_F(TableBounds, TheProgramsOwnFigureBoundIsTwoHundredThousand)
{
  constexpr int Bound = 200000;
  ASSERT_EQ(DocumentFigureLimit(), Bound);
  for (const int Boxes : {399, 400}) {
    SCOPED_TRACE(Boxes);
    const QString Path = Save([&](TestDocumentWindow& W) {
      for (int i = 0; i < Boxes; ++i)
        W.Design(0).AddFigure(std::make_unique<TRechteck>(&W.Ctx), false);
      W.Design(0).AddFigure(Table(&W.Ctx, 400, 499), false);
    });
    TestDocumentWindow Back;
    const auto Why = Refusal(Path, Back);
    if (Boxes == 399) {
      EXPECT_FALSE(Why) << Why->toStdString();
      EXPECT_EQ(Back.Ctx.DocumentFigures(), Bound);
    } else {
      ASSERT_TRUE(Why);
      EXPECT_TRUE(Why->endsWith(FormatLangText(
        QStringLiteral("IDS_FILETABLECELLSTOOMANY"),
        {Back.Captions[0], QStringLiteral("0,0"), QStringLiteral("0,0"), QStringLiteral("199.600"),
         QStringLiteral("400"), QStringLiteral("499"), QStringLiteral("200.000")})))
        << Why->toStdString();
    }
  }
}

// Where a table is made: a duplicate and a save count its cells as the
// reader does; the table dialog adds cells only within the room the other
// figures leave.
TEST_F(TableBounds, CellsCountWhereATableIsMade)
{
  TestDocumentWindow W;
  TEinzelEtikett& D = W.Design(0);
  D.AddFigure(Table(&W.Ctx, 3, 3), false); // 10 figures
  D.AddFigure(std::make_unique<TRechteck>(&W.Ctx), false);
  ASSERT_EQ(W.Ctx.DocumentFigures(), 11);
  const QString Refused =
    FormatLangText(QStringLiteral("IDS_FIGURESTOOMANY"), {QLocale().toString(qint64(20))});
  for (const qint64 Limit : {qint64(21), qint64(20)}) {
    SCOPED_TRACE(Limit);
    LoweredFigureLimit L(Limit);
    Fakes.Messages->Clear();
    D.DeselectAll();
    D.SelectFigure(0);
    const bool Made = D.DuplicateSelection();
    EXPECT_EQ(Made, Limit == 21);
    if (Made) {
      EXPECT_TRUE(Fakes.Messages->Shown.isEmpty());
      EXPECT_EQ(W.Ctx.DocumentFigures(), 21);
      // The save counts the cells too: at a bound one lower it is refused.
      LoweredFigureLimit Lower(20);
      TEtikettFiler F(W);
      try {
        F.Save(Dir.filePath(QStringLiteral("Doppelt.lzq")));
        ADD_FAILURE() << "saved";
      } catch (const Exception& E) {
        EXPECT_TRUE(E.Message().endsWith(FormatLangText(QStringLiteral("IDS_SAVEFIGURESTOOMANY"),
                                                        {QStringLiteral("21"), QStringLiteral("20")})))
          << E.Message().toStdString();
      }
      D.DeleteSelection();
      ASSERT_EQ(W.Ctx.DocumentFigures(), 11);
    } else {
      EXPECT_EQ(Fakes.Messages->Texts(), QStringList{Refused});
      EXPECT_EQ(W.Ctx.DocumentFigures(), 11);
    }
  }

  // The dialog's copy gets the room: 20 figures less the rectangle and the
  // table itself.
  LoweredFigureLimit L(20);
  int64_t Room = -2;
  TRTFTabelleData::SetEditHook([&](TRTFTabelleData& T) {
    Room = T.CellRoom;
    return false;
  });
  static_cast<TRTFTabelle*>(D.GetFigure(0))->EditProperties();
  TRTFTabelleData::SetEditHook(nullptr);
  EXPECT_EQ(Room, 18);
}

// A cell's rich text has the bound of a text figure's: a cell of exactly
// that many bytes opens, one more byte and the file is refused with the
// reason; a font command that would take a cell past it is refused with
// its message and changes nothing, the undo list included.
TEST_F(TableBounds, ACellHasTheBoundOfARichText)
{
  const QByteArray Head("{\\rtf1 ");
  const auto CellOf = [&](qsizetype Size) { return Head + QByteArray(Size - Head.size() - 1, 'x') + '}'; };
  const QString AtBound = Save([&](TestDocumentWindow& W) {
    auto T = Table(&W.Ctx, 1, 1);
    T->Table().SetCellText(0, 0, CellOf(MaxRichTextLength));
    W.Design(0).AddFigure(std::move(T), false);
  });
  {
    TestDocumentWindow Back;
    const auto Why = Refusal(AtBound, Back);
    EXPECT_FALSE(Why) << Why->toStdString();
  }
  // The same file with the cell one byte longer, its length too.
  QFile In(AtBound);
  ASSERT_TRUE(In.open(QIODevice::ReadOnly));
  QByteArray Bytes = In.readAll();
  In.close();
  const qint32 N = qToLittleEndian(qint32(MaxRichTextLength));
  const qsizetype At = Bytes.indexOf(QByteArray(reinterpret_cast<const char*>(&N), 4) + Head);
  ASSERT_GT(At, 0);
  const qint32 N1 = qToLittleEndian(qint32(MaxRichTextLength + 1));
  Bytes.replace(At, 4, QByteArray(reinterpret_cast<const char*>(&N1), 4));
  Bytes.insert(At + 4 + Head.size(), 'x');
  const QString Past = Dir.filePath(QStringLiteral("Lang.lzq"));
  QFile Out(Past);
  ASSERT_TRUE(Out.open(QIODevice::WriteOnly));
  Out.write(Bytes);
  Out.close();
  {
    TestDocumentWindow Back;
    const auto Why = Refusal(Past, Back);
    ASSERT_TRUE(Why);
    EXPECT_TRUE(Why->endsWith(RichTextTooLongRead(MaxRichTextLength + 1))) << Why->left(300).toStdString();
  }

  // Made: a colour on a cell just under the bound.
  TestDocumentWindow W;
  TEinzelEtikett& D = W.Design(0);
  D.AddFigure(Table(&W.Ctx, 2, 1), false);
  auto* T = static_cast<TRTFTabelle*>(D.GetFigure(0));
  T->Table().SetCellText(1, 0, "{\\rtf1 y}");
  T->Table().SetCellText(0, 0, CellOf(MaxRichTextLength - 10));
  T->Table().UpdateDrawers();
  // What the colour makes of the cell, as the command does it.
  platform::RichEdit E(&DocumentRichTextCodePages());
  E.LoadRTF(T->Table().GetCellText(0, 0));
  E.SelectAll();
  E.SetFontColor(RGB(200, 0, 0));
  const qsizetype Made = E.SaveRTF().size();
  ASSERT_GT(Made, MaxRichTextLength);
  D.SelectAll();
  const QByteArray Before0 = T->Table().GetCellText(0, 0), Before1 = T->Table().GetCellText(1, 0);
  const int Undo = D.UndoList.Count();
  try {
    D.SetFontColor(RGB(200, 0, 0));
    ADD_FAILURE() << "coloured";
  } catch (const Exception& Ex) {
    EXPECT_EQ(Ex.Message(), RichTextRefusal(Made));
  }
  EXPECT_EQ(T->Table().GetCellText(0, 0), Before0);
  EXPECT_EQ(T->Table().GetCellText(1, 0), Before1);
  EXPECT_EQ(D.UndoList.Count(), Undo);
}

// A cell past that bound (made by a path that did not ask) is not written:
// the save, and its measure before it, are refused with the cell's size
// named, and the file on disk keeps what it held; nothing is left beside
// it. The file written at the bound itself opens (above).
TEST_F(TableBounds, ACellPastTheBoundIsNotSaved)
{
  const QString Path =
    Save([&](TestDocumentWindow& W) { W.Design(0).AddFigure(std::make_unique<TRechteck>(&W.Ctx), false); });
  QFile Before(Path);
  ASSERT_TRUE(Before.open(QIODevice::ReadOnly));
  const QByteArray Old = Before.readAll();
  Before.close();
  TestDocumentWindow W;
  auto T = Table(&W.Ctx, 2, 1);
  const QByteArray Head("{\\rtf1 ");
  T->Table().SetCellText(1, 0, Head + QByteArray(MaxRichTextLength + 1 - Head.size() - 1, 'x') + '}');
  W.Design(0).AddFigure(std::move(T), false);
  const QString Size = QLocale().toString(qint64(MaxRichTextLength + 1));
  const QString Said = FormatLangText(QStringLiteral("IDS_CANNOTSAVEFILE"), {Path});
  for (const bool Measured : {false, true}) {
    SCOPED_TRACE(Measured ? "measured" : "saved");
    TEtikettFiler F(W);
    try {
      if (Measured)
        F.MeasureForSave(Path);
      else
        F.Save(Path);
      ADD_FAILURE() << "taken";
    } catch (const Exception& E) {
      EXPECT_TRUE(E.Message().startsWith(Said)) << E.Message().left(300).toStdString();
      EXPECT_TRUE(E.Message().contains(Size)) << E.Message().left(300).toStdString();
    }
    QFile After(Path);
    ASSERT_TRUE(After.open(QIODevice::ReadOnly));
    EXPECT_TRUE(After.readAll() == Old);
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QFileInfo(Path).fileName()});
  }
}

} // namespace document_table_bounds_test_cases
