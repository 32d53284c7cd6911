// Texts outside the document code page in the program's own records: undo
// steps and copies within the program keep every letter; the clipboard's
// document records for other programs stay in the code page.
#include "design_fixture.h"

#include "core/CodePage.h"
#include "core/StreamHelp.h"
#include "document/Barcode.h"
#include "document/Clipboard.h"
#include "document/EtikettFiler.h"
#include "document/FieldText.h"
#include "document/Zaehlerfeld.h"
#include "specials/VXBarcode.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace document_full_text_records_test_cases {

namespace {

const QString Prefix = QStringLiteral("Счёт ");
const QString Field = QStringLiteral("Город");

class FullTextRecords : public DesignTest
{
protected:
  FullTextRecords()
  {
    // A German system's code page.
    SetDocumentCodePage(1252);
    Ctx.ActiveDesignValue = &Design;
    QGuiApplication::clipboard()->clear();
    auto Z = std::make_unique<TZaehlerfeld>(&Ctx);
    Z->SetValues({Prefix, QStringLiteral(" №"), 7, 1, 2, false});
    Z->SetDeviceRect(10, 10, 200, 80);
    Counter = Z.get();
    Design.AddFigure(std::move(Z), false);
    auto B = std::make_unique<TBarcode>(&Ctx);
    B->SetDeviceRect(210, 10, 400, 120);
    B->Barcode().SetFieldName(Field);
    Code = B.get();
    Design.AddFigure(std::move(B), false);
    Design.UndoList.Clear();
  }
  ~FullTextRecords() override { SetDocumentCodePage(1252); }

  TZaehlerfeld* Counter = nullptr;
  TBarcode* Code = nullptr;
};

// Moved and moved back by Undo: the texts are those from before the move.
TEST_F(FullTextRecords, UndoOfAMoveKeepsEveryLetter)
{
  Select({0, 1});
  Design.MoveSelection(5, 3);
  ASSERT_EQ(Design.UndoList.Count(), 1);
  Design.Undo();
  ASSERT_EQ(Design.GetFigureCount(), 2);
  auto* Z = dynamic_cast<TZaehlerfeld*>(Design.GetFigure(0));
  auto* B = dynamic_cast<TBarcode*>(Design.GetFigure(1));
  ASSERT_NE(Z, nullptr);
  ASSERT_NE(B, nullptr);
  EXPECT_EQ(Z->Prefix, Prefix);
  EXPECT_EQ(Z->Values().Postfix, QStringLiteral(" №"));
  EXPECT_EQ(B->Barcode().FieldName(), Field);
}

// Copy and paste within the program: the pasted figures carry every letter;
// the document records beside them hold the code page's bytes, as a file
// would, for other programs of the kind.
TEST_F(FullTextRecords, CopyAndPasteWithinTheProgramKeepEveryLetter)
{
  Select({0, 1});
  Design.CopyToClipboard();
  const QMimeData* M = QGuiApplication::clipboard()->mimeData();
  ASSERT_TRUE(M->hasFormat(FigureMimeType));
  ASSERT_TRUE(M->hasFormat(FigureFullTextMimeType));
  const QByteArray Records = M->data(FigureMimeType);
  // Length 5 and the bytes "???? " of the code page.
  EXPECT_TRUE(Records.contains(QByteArray::fromHex("06050000003f3f3f3f20"))) << Records.toHex().constData();
  EXPECT_FALSE(Records.contains(Prefix.toUtf8()));
  EXPECT_TRUE(M->data(FigureFullTextMimeType).contains(Prefix.toUtf8()));

  Design.PasteFromClipboard();
  ASSERT_EQ(Design.GetFigureCount(), 4);
  auto* Z = dynamic_cast<TZaehlerfeld*>(Design.GetFigure(2));
  auto* B = dynamic_cast<TBarcode*>(Design.GetFigure(3));
  ASSERT_NE(Z, nullptr);
  ASSERT_NE(B, nullptr);
  EXPECT_EQ(Z->Prefix, Prefix);
  EXPECT_EQ(Z->Values().Postfix, QStringLiteral(" №"));
  EXPECT_EQ(B->Barcode().FieldName(), Field);
  EXPECT_TRUE(Fakes.Messages->Shown.isEmpty());
}

// Figures whose texts the code page holds travel as the document records
// alone: a second copy would read back the same.
TEST_F(FullTextRecords, TextsTheCodePageHoldsNeedNoSecondCopy)
{
  Counter->SetValues({QStringLiteral("Nr. "), QStringLiteral(" Stück"), 7, 1, 2, false});
  Select({0});
  Design.CopyToClipboard();
  const QMimeData* M = QGuiApplication::clipboard()->mimeData();
  ASSERT_TRUE(M->hasFormat(FigureMimeType));
  EXPECT_FALSE(M->hasFormat(FigureFullTextMimeType));
  Design.PasteFromClipboard();
  ASSERT_EQ(Design.GetFigureCount(), 3);
  auto* Z = dynamic_cast<TZaehlerfeld*>(Design.GetFigure(2));
  ASSERT_NE(Z, nullptr);
  EXPECT_EQ(Z->Values().Postfix, QStringLiteral(" Stück"));
}

// A name of the program's that the records hold in a closer form (the
// default field "Kassettenlänge" on a Cyrillic system) travels with every
// letter too: the pasted field text is bound to that field, not to a new
// "Kassettenlange".
TEST_F(FullTextRecords, AProgramsNameInItsCloserFormTravelsWithEveryLetter)
{
  SetDocumentCodePage(1251);
  const int Length = int(Design.FeldListe.Names.indexOf(QStringLiteral("Kassettenlänge")));
  ASSERT_GE(Length, 0);
  auto F = std::make_unique<TFieldText>(&Ctx);
  F->FieldId = Design.FeldListe.Ids[Length];
  F->SetDeviceRect(10, 100, 200, 140);
  Design.AddFigure(std::move(F), false);
  const int Fields = Design.FeldListe.Count();
  Select({2});
  Design.CopyToClipboard();
  const QMimeData* M = QGuiApplication::clipboard()->mimeData();
  EXPECT_TRUE(M->data(FigureMimeType).contains("Kassettenlange"));
  ASSERT_TRUE(M->hasFormat(FigureFullTextMimeType));
  Design.PasteFromClipboard();
  ASSERT_EQ(Design.GetFigureCount(), 4);
  auto* Pasted = dynamic_cast<TFieldText*>(Design.GetFigure(3));
  ASSERT_NE(Pasted, nullptr);
  EXPECT_EQ(Pasted->FieldId, Design.FeldListe.Ids[Length]);
  EXPECT_EQ(Design.FeldListe.Count(), Fields);
}

// Another program offers the document records alone: they read in the
// code page, as a file does.
TEST_F(FullTextRecords, RecordsAloneReadInTheCodePage)
{
  Select({0});
  Design.CopyToClipboard();
  auto* Only = new QMimeData;
  Only->setData(FigureMimeType, QGuiApplication::clipboard()->mimeData()->data(FigureMimeType));
  QGuiApplication::clipboard()->setMimeData(Only);
  Design.PasteFromClipboard();
  ASSERT_EQ(Design.GetFigureCount(), 3);
  auto* Z = dynamic_cast<TZaehlerfeld*>(Design.GetFigure(2));
  ASSERT_NE(Z, nullptr);
  EXPECT_EQ(Z->Prefix, QStringLiteral("???? "));
}

// A damaged companion block falls back on the records, without a message.
TEST_F(FullTextRecords, DamagedCompanionFallsBackOnTheRecords)
{
  Select({0});
  Design.CopyToClipboard();
  auto* Both = new QMimeData;
  Both->setData(FigureMimeType, QGuiApplication::clipboard()->mimeData()->data(FigureMimeType));
  Both->setData(FigureFullTextMimeType, QByteArray::fromHex("19 06 ff ff ff 7f"));
  QGuiApplication::clipboard()->setMimeData(Both);
  Design.PasteFromClipboard();
  ASSERT_EQ(Design.GetFigureCount(), 3);
  auto* Z = dynamic_cast<TZaehlerfeld*>(Design.GetFigure(2));
  ASSERT_NE(Z, nullptr);
  EXPECT_EQ(Z->Prefix, QStringLiteral("???? "));
  EXPECT_TRUE(Fakes.Messages->Shown.isEmpty());
}

// What a save would lose: the texts the code page cannot hold, once each.
TEST_F(FullTextRecords, TheLostTextsAreCollectedWhileWriting)
{
  const TLostTexts Lost;
  TMemoryStream S;
  TEtikettFiler F(&Ctx, &S);
  Design.SaveToFiler(F);
  Design.SaveToFiler(F);
  EXPECT_EQ(Lost.Texts(), QStringList({Prefix, QStringLiteral(" №"), Field}));
  {
    // Records that keep every letter lose nothing.
    const TLostTexts Inner;
    const TFullTextRecords Full;
    TMemoryStream T;
    TEtikettFiler G(&Ctx, &T);
    Design.SaveToFiler(G);
    EXPECT_TRUE(Inner.Texts().isEmpty());
  }
  SetDocumentCodePage(1251);
  const TLostTexts Cyrillic;
  TMemoryStream U;
  TEtikettFiler H(&Ctx, &U);
  Design.SaveToFiler(H);
  EXPECT_TRUE(Cyrillic.Texts().isEmpty()) << Cyrillic.Texts().join(QLatin1Char('|')).toStdString();
}

} // namespace
} // namespace document_full_text_records_test_cases
