// A landscape sheet prints every figure turned by a quarter and turns it
// back: the document is the same afterwards, byte for byte as saved, also
// for field texts whose field is gone or that sit on a design that is not
// the active one, and for figures in groups.
#include "PrintFixture.h"

#include "document/DocFileWindow.h"
#include "document/DocumentFile.h"
#include "document/EtikettFiler.h"
#include "document/FigureGroup.h"
#include "document/Zaehlerfeld.h"

#include <QFile>
#include <QTemporaryDir>

namespace printing_turned_print_test_cases {

namespace {

std::unique_ptr<TFieldText> NewFieldText(TDocumentContext* Ctx, const QString& Id, double X, double Y)
{
  auto F = std::make_unique<TFieldText>(Ctx);
  F->FieldId = Id;
  F->SetCenterX(X);
  F->SetCenterY(Y);
  F->SetWidth(40);
  F->SetHeight(8);
  F->SetAngle(30);
  return F;
}

class TurnedPrintTest : public PrintJobTest
{
protected:
  TurnedPrintTest()
  {
    // A landscape sheet of two labels of 60 x 40 mm.
    Child.SetSheet(2, 1, 60, 40, 10, 10, 5, 0);
    Child.Sheet.Quer = true;
  }

  QByteArray SaveBytes()
  {
    const QString File = Dir.filePath(QStringLiteral("quer.lzq"));
    TEtikettFiler F(W);
    EXPECT_TRUE(F.Save(File));
    QFile In(File);
    EXPECT_TRUE(In.open(QIODevice::ReadOnly));
    return In.readAll();
  }

  // Prints every design of the window on its sheet.
  void PrintAll()
  {
    for (auto& D : W.Designs) {
      Child.Designs.push_back(std::move(D));
      Child.Captions << QStringLiteral("Design");
    }
    Answers->Auswahl.LabelCount = 2;
    Answers->Auswahl.Pattern = "11";
    Print();
    for (size_t i = 0; i < W.Designs.size(); ++i)
      W.Designs[i] = std::move(Child.Designs[i]);
    Child.Designs.clear();
    Child.Captions.clear();
  }

  TestDocumentWindow W;
  QTemporaryDir Dir;
};

} // namespace

TEST_F(TurnedPrintTest, PrintingATurnedSheetLeavesTheDocumentAsItWas)
{
  W.Stock.Assign(Child.Sheet);
  // The first design, active: a field text whose field was deleted, and a
  // group of a field text, a counter and a turned box inside another group.
  TEinzelEtikett& First = W.Design(0);
  TFeldListe& Fields = First.FeldListe;
  QString Gone;
  Fields.Add(QStringLiteral("Bald weg"), QStringLiteral("Wert"), Gone);
  First.AddFigure(NewFieldText(&W.Ctx, Gone, 20, 12), false);
  Fields.Delete(Fields.Ids.indexOf(Gone));
  First.AddFigure(NewFieldText(&W.Ctx, Fields.Ids[0], 30, 20), false);
  auto Z = std::make_unique<TZaehlerfeld>(&W.Ctx);
  Z->SetCenterX(25);
  Z->SetCenterY(30);
  Z->SetWidth(20);
  Z->SetHeight(6);
  Z->SetAngle(12.345);
  Z->KeepValue = false;
  First.AddFigure(std::move(Z), false);
  auto Box = std::make_unique<TRechteck>(&W.Ctx);
  Box->SetCenterX(45.1);
  Box->SetCenterY(33.3);
  Box->SetWidth(7.7);
  Box->SetHeight(3.1);
  Box->SetAngle(47.9);
  First.AddFigure(std::move(Box), false);
  for (int Level = 0; Level < 2; ++Level) {
    for (int i = First.GetFigureCount() - 1; i >= 1; --i)
      First.SelectFigure(i);
    First.GroupSelection();
  }
  First.DeselectAll();
  ASSERT_EQ(First.GetFigureCount(), 2);

  // The second design, not active: a field text of a field only it has.
  W.AddDesignTab();
  TEinzelEtikett& Second = W.Design(1);
  QString Own;
  Second.FeldListe.Add(QStringLiteral("Nur hier"), QStringLiteral("Eigener Wert"), Own);
  Second.AddFigure(NewFieldText(&W.Ctx, Own, 30, 20), false);
  W.SetActiveDesign(0);

  const QByteArray Before = SaveBytes();
  const QStringList FirstNames = First.FeldListe.Names, SecondNames = Second.FeldListe.Names;
  for (int Run = 1; Run <= 2; ++Run) {
    SCOPED_TRACE(Run);
    PrintAll();
    ASSERT_EQ(Printer->Log.last(), "EndDoc");
    EXPECT_EQ(First.FeldListe.Names, FirstNames);
    EXPECT_EQ(Second.FeldListe.Names, SecondNames);
    EXPECT_EQ(static_cast<TFieldText*>(Second.GetFigure(0))->FieldId, Own);
    EXPECT_TRUE(SaveBytes() == Before) << "the saved document changed";
  }
}

} // namespace printing_turned_print_test_cases
