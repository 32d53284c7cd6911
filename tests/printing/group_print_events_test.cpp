// A figure prints the same inside a group as alone. Each case prints five
// labels (a sheet print or five records) with the figure standing alone
// beside a frame, grouped with the frame, and grouped once more with a
// second frame; the texts each label shows are read from the recording
// printer, and the group's pages, on paper and in the preview, must be
// those of the figure alone.

#include "MergeFigures.h"
#include "PrintFixture.h"

#include "document/Zaehlerfeld.h"
#include "platform/CanvasPicture.h"
#include "printing/SerialPreview.h"
#include "printing/SheetPreview.h"

#include <QPainter>
#include <QPicture>

namespace printing_group_print_events_test_cases {

namespace {

enum class TWrap { Alone, Group, Nested };

const char* WrapName(TWrap W)
{
  return W == TWrap::Alone ? "alone" : W == TWrap::Group ? "in a group" : "in a group in a group";
}

std::unique_ptr<TZaehlerfeld> NewCounter(TDocumentContext* Ctx)
{
  auto Z = std::make_unique<TZaehlerfeld>(Ctx);
  Z->SetCenterX(45);
  Z->SetCenterY(30);
  Z->SetWidth(60);
  Z->SetHeight(12);
  Z->Prefix = QStringLiteral("Nr");
  Z->Value = 1;
  Z->Increment = 1;
  Z->Digits = 2;
  Z->KeepValue = true;
  Z->Recalc();
  return Z;
}

std::unique_ptr<TText> NewPlaceholderText(TDocumentContext* Ctx)
{
  auto T = std::make_unique<TText>(Ctx);
  T->Text = QStringLiteral("Etikett {lfdNr}");
  T->SetCenterX(45);
  T->SetCenterY(40);
  T->SetWidth(60);
  T->SetHeight(10);
  return T;
}

std::unique_ptr<TRechteck> NewFrame(TDocumentContext* Ctx, double Inset)
{
  auto R = std::make_unique<TRechteck>(Ctx);
  R->SetCenterX(45);
  R->SetCenterY(65);
  R->SetWidth(88 - 2 * Inset);
  R->SetHeight(128 - 2 * Inset);
  R->SetPenColor(clBlack);
  return R;
}

// The twelve digits of record i.
QString Digits(int i) { return QStringLiteral("4006381%1").arg(i * 11111, 5, 10, QLatin1Char('0')); }

// With the check digit the symbol shows under its bars.
QString WithCheck(const QString& Twelve)
{
  int Sum = 0;
  for (int k = 0; k < 12; ++k)
    Sum += Twelve[k].digitValue() * (k % 2 ? 3 : 1);
  return Twelve + QString::number((10 - Sum % 10) % 10);
}

enum class TEnd { Delivered, PrinterFails };

struct GroupCase
{
  const char* Name;
  // The figures of the design (the frame comes with every case).
  std::function<void(TEinzelEtikett&, TDocumentContext*)> Build;
  bool Serial;
  // The source lacks the column "Ort".
  bool WithoutOrt = false;
  TEnd End = TEnd::Delivered;
  // Each label's texts, one entry per label, blanks collapsed.
  QStringList Labels;
  // The question asked before the run ("" none).
  QString Question;
  // The counter's value after the job (-1: no counter) and whether the
  // document was marked changed.
  int CounterAfter = -1;
  bool Modified = false;
};

class GroupPrintEventsTest : public PrintJobTest
{
protected:
  GroupPrintEventsTest()
  {
    GCtx.Child = &Child;
    // 2 x 2 labels of 90 x 130 mm: the fifth label is on the second page.
    Child.SetSheet(2, 2, 90, 130, 10, 10, 10, 10);
  }

  // The design of a case: its figures and a frame, grouped as told.
  void MakeDesign(const GroupCase& C, TWrap Wrap)
  {
    Child.Designs.clear();
    Child.Captions.clear();
    TEinzelEtikett* D = Child.AddDesign(&GCtx, "Gruppe");
    GCtx.ActiveDesignValue = D;
    C.Build(*D, &GCtx);
    D->AddFigure(NewFrame(&GCtx, 1), false);
    if (Wrap != TWrap::Alone) {
      D->SelectAll();
      D->GroupSelection();
      ASSERT_EQ(D->GetFigureCount(), 1);
    }
    // The outer frame is on the page in every form of the case.
    D->AddFigure(NewFrame(&GCtx, 0), false);
    if (Wrap == TWrap::Nested) {
      D->SelectAll();
      D->GroupSelection();
      ASSERT_EQ(D->GetFigureCount(), 1);
    }
    D->DeselectAll();
  }

  void Run(const GroupCase& C)
  {
    Labels.clear();
    Starts.clear();
    Env.Fakes.Messages->Shown.clear();
    Env.Fakes.Messages->Answers = {platform::mbYes};
    Printer->FailAtPage = C.End == TEnd::PrinterFails ? 1 : 0;
    GCtx.Modified = false;
    Records.Clear();
    Child.Records = nullptr;
    if (C.Serial) {
      Records.Fields = {{"Name", TFieldType::String, 0}, {"EAN", TFieldType::String, 0}};
      if (!C.WithoutOrt)
        Records.Fields.push_back({"Ort", TFieldType::String, 0});
      for (int i = 1; i <= 5; ++i) {
        std::vector<QVariant> Row{QStringLiteral("Name%1").arg(i), Digits(i), QStringLiteral("Ort%1").arg(i)};
        Row.resize(size_t(Records.FieldCount()));
        Records.AppendRow(Row);
      }
      Child.Records = &Records;
      Answers->Dataset.Serial.RecordMode = 0;
      Answers->Dataset.Serial.Copies = 1;
      Answers->Dataset.Serial.Pattern = "1111";
    } else {
      Answers->Auswahl.LabelCount = 5;
      Answers->Auswahl.Pattern = "1111";
    }
    OnLabel = [this](const TPrintedLabel&) { Starts.push_back(Printer->Page->Calls().size()); };
    Print([this](TEtikettPrinter& Job) { GCtx.Job = &Job; });
    GCtx.Job = nullptr;
  }

  // The texts of each label, as the printer was sent them.
  QStringList LabelTexts() const
  {
    QStringList Out;
    size_t From = 0;
    const auto& Calls = Printer->Page->Calls();
    for (size_t End : Starts) {
      QStringList Texts;
      for (size_t i = From; i < End && i < Calls.size(); ++i)
        if (Calls[i].Name.contains(QLatin1String("TextOut")))
          Texts << Calls[i].Text;
      Out << Texts.join(QString()).simplified();
      From = End;
    }
    return Out;
  }

  // The preview of the same labels, page by page as the preview window
  // shows them.
  std::vector<QImage> Preview(const GroupCase& C)
  {
    TPreviewPageFiles Pages;
    if (C.Serial) {
      TSerialPreviewGenerator G(Child.Sheet, *Child.Designs[0], Records, &Child);
      G.Answers = Answers->Dataset.Serial;
      G.Run(Pages);
      EXPECT_FALSE(G.Failed());
    } else {
      TSheetPreviewGenerator G(Child.Sheet, {Child.Designs[0].get()});
      G.Answers.LabelCount = 5;
      G.Answers.Pattern = QStringLiteral("1111");
      G.Run(Pages);
      EXPECT_FALSE(G.Failed());
    }
    std::vector<QImage> Out;
    for (const QString& File : Pages.Files()) {
      QPicture Pic;
      EXPECT_TRUE(platform::LoadPicture(File, Pic));
      QImage Img(Pic.boundingRect().size(), QImage::Format_RGB32);
      Img.fill(Qt::white);
      QPainter P(&Img);
      P.drawPicture(0, 0, Pic);
      P.end();
      Out.push_back(Img);
    }
    return Out;
  }

  QStringList AllPages() const
  {
    QStringList Out;
    for (int p = 1; p <= Printer->Pages; ++p)
      Out << Printer->PageLines(p);
    return Out;
  }

  JobContext GCtx;
  TDataSet Records;
  std::vector<size_t> Starts;
};

TZaehlerfeld* TheCounter = nullptr;

void AddCounter(TEinzelEtikett& D, TDocumentContext* Ctx)
{
  auto Z = NewCounter(Ctx);
  TheCounter = Z.get();
  D.AddFigure(std::move(Z), false);
}

} // namespace

TEST_F(GroupPrintEventsTest, AFigurePrintsTheSameInAGroupAsAlone)
{
  const QStringList Numbers{"Nr01", "Nr02", "Nr03", "Nr04", "Nr05"};
  QStringList Customers, Eans, WithoutOrt, Placeholders;
  for (int i = 1; i <= 5; ++i) {
    Customers << QStringLiteral("Kunde: Name%1 in Ort%1").arg(i);
    WithoutOrt << QStringLiteral("Kunde: Name%1 in").arg(i);
    Placeholders << QStringLiteral("Etikett %1").arg(i);
    Eans << WithCheck(Digits(i));
  }
  const GroupCase Cases[] = {
    {"counter", AddCounter, false, false, TEnd::Delivered, Numbers, {}, 6, true},
    {"counter of a job thrown away",
     AddCounter,
     false,
     false,
     TEnd::PrinterFails,
     Numbers.mid(0, 4),
     {},
     1,
     false},
    {"counter in a serial print", AddCounter, true, false, TEnd::Delivered, Numbers, {}, 6, true},
    {"merged rich text",
     [](TEinzelEtikett& D, TDocumentContext* Ctx) {
       D.AddFigure(NewCustomerText(Ctx, 45, 20, 80, 10), false);
     },
     true,
     false,
     TEnd::Delivered,
     Customers,
     {}},
    {"a field the source lacks",
     [](TEinzelEtikett& D, TDocumentContext* Ctx) {
       D.AddFigure(NewCustomerText(Ctx, 45, 20, 80, 10), false);
     },
     true, true, TEnd::Delivered, WithoutOrt,
     "Die Datenquelle hat diese Felder des Designs nicht: Ort. Sie bleiben auf den Etiketten leer. "
     "Trotzdem drucken?"},
    {"placeholder",
     [](TEinzelEtikett& D, TDocumentContext* Ctx) { D.AddFigure(NewPlaceholderText(Ctx), false); },
     false,
     false,
     TEnd::Delivered,
     Placeholders,
     {}},
    {"barcode from a column",
     [](TEinzelEtikett& D, TDocumentContext* Ctx) { D.AddFigure(NewFieldEan(Ctx, 45, 60, 40, 20), false); },
     true,
     false,
     TEnd::Delivered,
     Eans,
     {}},
  };
  for (const GroupCase& C : Cases) {
    QStringList AlonePages;
    std::vector<QImage> AlonePreview;
    for (TWrap W : {TWrap::Alone, TWrap::Group, TWrap::Nested}) {
      SCOPED_TRACE(std::string(C.Name) + ", " + WrapName(W));
      TheCounter = nullptr;
      MakeDesign(C, W);
      Run(C);
      EXPECT_EQ(LabelTexts(), C.Labels);
      QStringList Questions;
      for (const ShownMessage& M : Env.Fakes.Messages->Shown)
        if (M.Type == platform::MsgType::Confirmation)
          Questions << M.Text;
      EXPECT_EQ(Questions, C.Question.isEmpty() ? QStringList() : QStringList{C.Question});
      if (C.CounterAfter >= 0) {
        ASSERT_NE(TheCounter, nullptr);
        EXPECT_EQ(TheCounter->Value, C.CounterAfter);
        EXPECT_EQ(GCtx.Modified, C.Modified);
      }
      const std::vector<QImage> Shown = Preview(C);
      EXPECT_EQ(Shown.size(), 2u);
      // A preview leaves the counter where the print left it.
      if (C.CounterAfter >= 0) {
        EXPECT_EQ(TheCounter->Value, C.CounterAfter);
      }
      if (W == TWrap::Alone) {
        AlonePages = AllPages();
        AlonePreview = Shown;
      } else {
        EXPECT_EQ(AllPages(), AlonePages) << "the group's pages differ from the figure's alone";
        EXPECT_TRUE(Shown == AlonePreview) << "the group's preview differs from the figure's alone";
      }
    }
  }
}

} // namespace printing_group_print_events_test_cases
