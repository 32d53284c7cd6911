// A counter that keeps its value after printing keeps only the numbers that
// reached the printer: a job thrown away (the printer failing at a page
// change, or cancelled in the cancel window) leaves the counter and the
// document's changed flag as they were, in the sheet and the serial paths.
#include "PrintFixture.h"

#include "document/Zaehlerfeld.h"
#include "printing/ui/DlgDruckAbbrechen.h"

#include <QPushButton>
#include <QTest>

namespace printing_job_counters_test_cases {

namespace {

enum class TEnd { Delivered, PrinterFails, Cancelled };

class JobCountersTest : public PrintJobTest
{
protected:
  JobCountersTest()
  {
    // 2 x 2: a page change after every fourth label.
    Child.SetSheet(2, 2, 90, 130, 10, 10, 10, 10);
    TEinzelEtikett* D = Child.AddDesign(&Ctx, "Zähler");
    auto Z = std::make_unique<TZaehlerfeld>(&Ctx);
    Z->SetCenterX(45);
    Z->SetCenterY(30);
    Z->SetWidth(60);
    Z->SetHeight(12);
    Z->Value = 100;
    Z->Increment = 1;
    Z->KeepValue = true;
    Z->Recalc();
    Counter = Z.get();
    D->AddFigure(std::move(Z), false);
    Answers->MakeCancelWindow = [this] {
      auto W = std::make_unique<TDlgDruckAbbrechen>();
      Window = W.get();
      return W;
    };
  }

  // Prints 10 labels on the sheet path or 10 records on the serial path,
  // ending the job as told after the second label.
  void Run(bool Serial, TEnd End)
  {
    Labels.clear();
    Window = nullptr;
    Printer->Log.clear();
    Printer->FailAtPage = End == TEnd::PrinterFails ? 1 : 0;
    OnLabel = [this, End](const TPrintedLabel&) {
      if (End == TEnd::Cancelled && Labels.size() == 2) {
        ASSERT_NE(Window, nullptr);
        QTest::mouseClick(Window->cmdAbbrechen, Qt::LeftButton);
      }
    };
    Records.Clear();
    Child.Records = nullptr;
    if (Serial) {
      Records.Fields = {{"Nr", TFieldType::Integer, 0}};
      for (int i = 1; i <= 10; ++i) {
        std::vector<QVariant> Row{qint64(i)};
        Records.AppendRow(Row);
      }
      Child.Records = &Records;
      Answers->Dataset.Serial.RecordMode = 0;
      Answers->Dataset.Serial.Copies = 1;
      Answers->Dataset.Serial.Pattern = "1111";
    } else {
      Answers->Auswahl.LabelCount = 10;
      Answers->Auswahl.Pattern = "1111";
    }
    Print();
  }

  TZaehlerfeld* Counter = nullptr;
  TDlgDruckAbbrechen* Window = nullptr;
  TDataSet Records;
};

} // namespace

TEST_F(JobCountersTest, OnlyADeliveredJobKeepsItsNumbers)
{
  const struct
  {
    const char* Name;
    bool Serial;
    TEnd End;
    size_t Labels;
    const char* PrinterEnd;
    int Value;
    bool Modified;
  } Cases[] = {
    {"sheets, delivered", false, TEnd::Delivered, 10, "EndDoc", 110, true},
    {"sheets, printer fails at the page change", false, TEnd::PrinterFails, 4, "Abort", 100, false},
    {"sheets, cancelled", false, TEnd::Cancelled, 2, "Abort", 100, false},
    {"serial, delivered", true, TEnd::Delivered, 10, "EndDoc", 110, true},
    {"serial, printer fails at the page change", true, TEnd::PrinterFails, 4, "Abort", 100, false},
    {"serial, cancelled", true, TEnd::Cancelled, 2, "Abort", 100, false},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    Counter->Value = 100;
    Ctx.Modified = false;
    Run(C.Serial, C.End);
    EXPECT_EQ(Labels.size(), C.Labels);
    EXPECT_EQ(Printer->Log.last(), C.PrinterEnd) << Printer->Log.join(",").toStdString();
    EXPECT_EQ(Counter->Value, C.Value);
    EXPECT_EQ(Ctx.Modified, C.Modified);
  }
}

} // namespace printing_job_counters_test_cases
