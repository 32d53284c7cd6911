// The label printer on the fake printer: sheet layout, start mask, fill
// modes, copies, hooks, placeholders, errors and cancelling.
#include "PrintFixture.h"

#include "printing/ui/DlgDruckAbbrechen.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace printing_etikett_printer_test_cases {

namespace {

// A 3 x 8 sheet of 70 x 37 mm labels on A4 with one design.
class SheetTest : public PrintJobTest
{
protected:
  SheetTest()
  {
    Child.SetSheet(3, 8, 70, 37, 0, 0, 0, 0);
    Design = Child.AddDesign(&Ctx, "Design 1");
    Design->AddFigure(std::make_unique<HookFigure>(&Ctx, &Hooks, "A"), false);
  }
  TEinzelEtikett* Design;
  QStringList Hooks;
};

} // namespace

TEST_F(SheetTest, StartMaskAppliesToTheFirstSheetOnly)
{
  Answers->Auswahl.LabelCount = 30;
  Answers->Auswahl.Pattern = "00" + QString(22, '1');
  Print();
  ASSERT_EQ(Labels.size(), 30u);
  EXPECT_EQ(Places().first(), "1/3/0");
  EXPECT_EQ(Places()[21], "1/24/0");
  EXPECT_EQ(Places()[22], "2/1/0");
  EXPECT_EQ(Printer->Log, QStringList({"SetPaper A4", "BeginDoc", "NewPage", "EndDoc"}));
  // The dialog was shown the sheet and every design.
  ASSERT_EQ(Answers->AuswahlShown.size(), 1u);
  EXPECT_EQ(Answers->AuswahlShown[0].Designs, QStringList({"Design 1"}));
  EXPECT_EQ(Answers->AuswahlShown[0].Etikett, &Child.Sheet);
  EXPECT_EQ(Child.MainWindow, QStringList({"off", "on"}));
}

// The start mask in every way of filling sheets and in serial printing: a
// first sheet with every position used is a fresh sheet (printing starts at
// its position 1, no page is left empty); one used position is skipped;
// without used positions the sheet fills from 1.
TEST_F(PrintJobTest, FirstSheetAllUsedOneUsedNoneUsed)
{
  // One design on a 2 x 2 sheet; five records for serial printing.
  Child.SetSheet(2, 2, 90, 130, 10, 10, 10, 10);
  QStringList Hooks;
  Child.AddDesign(&Ctx, "Design 1")->AddFigure(std::make_unique<HookFigure>(&Ctx, &Hooks, "A"), false);
  TDataSet Records;
  Records.Fields = {{"Nr", TFieldType::Integer, 0}};
  for (int i = 1; i <= 5; ++i) {
    std::vector<QVariant> Row{qint64(i)};
    Records.AppendRow(Row);
  }
  enum Way { SheetsTogether, Sheets, LabelsTogether, Labels5, Serial };
  struct Case
  {
    Way How;
    const char* Mask;
    QStringList Places;
  } Cases[] = {
    // One sheet asked for.
    {SheetsTogether, "0000", {"1/1/0", "1/2/0", "1/3/0", "1/4/0"}},
    {SheetsTogether, "0111", {"1/2/0", "1/3/0", "1/4/0"}},
    {SheetsTogether, "1111", {"1/1/0", "1/2/0", "1/3/0", "1/4/0"}},
    {Sheets, "0000", {"1/1/0", "1/2/0", "1/3/0", "1/4/0"}},
    {Sheets, "0111", {"1/2/0", "1/3/0", "1/4/0"}},
    {Sheets, "1111", {"1/1/0", "1/2/0", "1/3/0", "1/4/0"}},
    // Five labels, five records.
    {LabelsTogether, "0000", {"1/1/0", "1/2/0", "1/3/0", "1/4/0", "2/1/0"}},
    {LabelsTogether, "0111", {"1/2/0", "1/3/0", "1/4/0", "2/1/0", "2/2/0"}},
    {LabelsTogether, "1111", {"1/1/0", "1/2/0", "1/3/0", "1/4/0", "2/1/0"}},
    {Labels5, "0000", {"1/1/0", "1/2/0", "1/3/0", "1/4/0", "2/1/0"}},
    {Labels5, "0111", {"1/2/0", "1/3/0", "1/4/0", "2/1/0", "2/2/0"}},
    {Labels5, "1111", {"1/1/0", "1/2/0", "1/3/0", "1/4/0", "2/1/0"}},
    {Serial, "0000", {"1/1/0", "1/2/0", "1/3/0", "1/4/0", "2/1/0"}},
    {Serial, "0111", {"1/2/0", "1/3/0", "1/4/0", "2/1/0", "2/2/0"}},
    {Serial, "1111", {"1/1/0", "1/2/0", "1/3/0", "1/4/0", "2/1/0"}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(QStringLiteral("way %1, mask %2").arg(int(C.How)).arg(C.Mask).toStdString());
    Labels.clear();
    Printer->Log.clear();
    Child.Records = C.How == Serial ? &Records : nullptr;
    Records.First();
    Answers->Auswahl.CountIsSheets = C.How == SheetsTogether || C.How == Sheets;
    Answers->Auswahl.KeepTogether = C.How == SheetsTogether || C.How == LabelsTogether;
    Answers->Auswahl.SheetCount = 1;
    Answers->Auswahl.LabelCount = 5;
    Answers->Auswahl.Pattern = C.Mask;
    Answers->Dataset.Serial = TSerialPrintAnswers{};
    Answers->Dataset.Serial.Pattern = C.Mask;
    Print();
    EXPECT_EQ(Places(), C.Places);
    // A page is turned only for a label of the second sheet.
    const int Sheets = C.Places.last().startsWith("2/") ? 2 : 1;
    EXPECT_EQ(Printer->Pages, Sheets);
    EXPECT_EQ(Printer->LogOf("NewPage").size(), Sheets - 1);
    EXPECT_EQ(Printer->LogOf("EndDoc").size(), 1);
    // The first page carries the labels of the first sheet.
    EXPECT_EQ(Printer->PageLines(1).filter("Polyline").size(),
              C.Places.filter(QRegularExpression("^1/")).size())
      << Printer->PageLines(1).join('\n').toStdString();
  }
  Child.Records = nullptr;
}

TEST_F(PrintJobTest, FillModes)
{
  // Two designs on a 2 x 2 sheet, the first position used.
  Child.SetSheet(2, 2, 90, 130, 10, 10, 10, 10);
  Child.AddDesign(&Ctx, "Vorne");
  Child.AddDesign(&Ctx, "Hinten");
  struct Case
  {
    const char* Name;
    bool Sheets;
    bool Together;
    int Count;
    QStringList Places;
    QString LastCounter;
    int Pages;
  } Cases[] = {
    {"A", true, true, 2, {"1/2/0", "1/3/0", "1/4/0", "2/1/1", "2/2/1", "2/3/1"}, "3/3", 2},
    {"B", true, false, 2, {"1/2/0", "1/3/1", "1/4/0", "2/1/1", "2/2/0", "2/3/1", "2/4/0"}, "4/4", 2},
    {"C", false, true, 3, {"1/2/0", "1/3/0", "1/4/0", "2/1/1", "2/2/1", "2/3/1"}, "3/3", 2},
    {"D", false, false, 3, {"1/2/0", "1/3/1", "1/4/0", "2/1/1", "2/2/0", "2/3/1"}, "3/3", 2},
    // Keep-together by sheets: 2 designs, 3 sheets, 2 positions used:
    // (2 + 2 x 4) / 2 = 5 of each.
    {"A3", true, true, 3, {}, "5/5", 3},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    Labels.clear();
    Printer->Log.clear();
    Answers->Auswahl.CountIsSheets = C.Sheets;
    Answers->Auswahl.KeepTogether = C.Together;
    Answers->Auswahl.SheetCount = C.Count;
    Answers->Auswahl.LabelCount = C.Count;
    Answers->Auswahl.Pattern = QString(C.Name) == "A3" ? "0011" : "0111";
    Print();
    if (!C.Places.isEmpty())
      EXPECT_EQ(Places(), C.Places);
    else
      EXPECT_EQ(Labels.size(), 10u);
    EXPECT_EQ(Counters().last(), C.LastCounter);
    EXPECT_EQ(Printer->Pages, C.Pages);
    EXPECT_EQ(Printer->LogOf("EndDoc").size(), 1);
    // Each design counts its own labels from 1, and the counters are reset
    // after the job.
    EXPECT_EQ(Counters().first().section('/', 0, 0), "1");
    for (auto& D : Child.Designs) {
      QString V;
      FindSuchValue(D->SuchTabelle.get(), "lfdNr", V);
      EXPECT_EQ(V, "1");
      FindSuchValue(D->SuchTabelle.get(), "GesNr", V);
      EXPECT_EQ(V, "##");
    }
  }
}

TEST_F(PrintJobTest, ClipsMeetMidGapAndLandscapeShiftsTheOrigin)
{
  GetRegIniFile().WriteFloat("Drucker", "OffsetX", 1.5);
  GetRegIniFile().WriteFloat("Drucker", "OffsetY", -0.5);
  Child.SetSheet(2, 2, 90, 130, 10, 12, 6, 8);
  Child.AddDesign(&Ctx, "D");
  Answers->Auswahl.LabelCount = 4;
  Answers->Auswahl.Pattern = "1111";
  for (bool Quer : {false, true}) {
    SCOPED_TRACE(Quer);
    Labels.clear();
    Child.Sheet.Quer = Quer;
    Print();
    ASSERT_EQ(Labels.size(), 4u);
    const double Shift = Quer ? 130 : 0;
    EXPECT_NEAR(Labels[0].OriginX, 1.5 + 10, 1e-4);
    EXPECT_NEAR(Labels[0].OriginY, -0.5 + 12 + Shift, 1e-4);
    EXPECT_NEAR(Labels[3].OriginX, 1.5 + 10 + 96, 1e-4);
    EXPECT_NEAR(Labels[3].OriginY, -0.5 + 12 + 138 + Shift, 1e-4);
    // The outer edges reach half the margin; neighbours meet mid-gap.
    EXPECT_NEAR(Labels[0].Clip.left(), 1.5 + 5, 1e-4);
    EXPECT_NEAR(Labels[0].Clip.top(), -0.5 + 6, 1e-4);
    EXPECT_NEAR(Labels[0].Clip.right(), 1.5 + 10 + 90 + 3, 1e-4);
    EXPECT_NEAR(Labels[1].Clip.left(), Labels[0].Clip.right(), 1e-4);
    EXPECT_NEAR(Labels[0].Clip.bottom(), Labels[2].Clip.top(), 1e-4);
    EXPECT_NEAR(Labels[1].Clip.right(), 1.5 + 10 + 90 + 6 + 90 + 5, 1e-4);
    EXPECT_NEAR(Labels[3].Clip.bottom(), -0.5 + 12 + 130 + 8 + 130 + 6, 1e-4);
  }
  // The clip of a label in device pixels of the 600-dpi page.
  const QStringList Clips = Printer->PageLines(1).filter("SelectClipRgn(");
  ASSERT_FALSE(Clips.isEmpty());
  const int L = qRound((1.5 + 5) * 600 / 25.4), T = qRound((-0.5 + 6) * 600 / 25.4);
  EXPECT_TRUE(Clips.first().startsWith(QStringLiteral("SelectClipRgn(%1,%2,").arg(L).arg(T)))
    << Clips.first().toStdString();
}

TEST_F(PrintJobTest, SingleLabelsCopiesRangesAndClipOnEveryPage)
{
  Child.SetSheet(1, 1, 100, 50, 5, 5, 0, 0, 110, 60);
  for (const char* N : {"Eins", "Zwei", "Drei"})
    Child.AddDesign(&Ctx, N)->AddFigure(std::make_unique<TRechteck>(&Ctx), false);
  struct Case
  {
    const char* Name;
    int MaxCopies;
    TPrintRange Range;
    int From, To, Copies;
    int Pages, JobCopies;
    QStringList Designs;
    QString Ges;
  } Cases[] = {
    // The driver makes the copies: one page each, GesNr 1.
    {"one design, driver copies", 4, prPages, 1, 1, 3, 1, 3, {"0"}, "1"},
    {"driver copies", 4, prAll, 1, 3, 3, 3, 3, {"0", "1", "2"}, "1"},
    // It cannot: the job repeats the pages.
    {"job copies", 1, prPages, 2, 3, 2, 4, 1, {"1", "2", "1", "2"}, "2"},
    {"selection", 1, prSelection, 1, 1, 2, 2, 1, {"1", "1"}, "2"},
  };
  Child.Active = 1;
  Child.Designs[1]->SelectFigure(0);
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    Labels.clear();
    Printer->Log.clear();
    Printer->MaxCopiesValue = C.MaxCopies;
    Answers->Druck = {};
    Answers->Druck.Range = C.Range;
    Answers->Druck.From = C.From;
    Answers->Druck.To = C.To;
    Answers->Druck.Copies = C.Copies;
    Print();
    EXPECT_EQ(Printer->Pages, C.Pages);
    EXPECT_EQ(Printer->JobCopies, C.JobCopies);
    QStringList D;
    for (const TPrintedLabel& L : Labels) {
      D << QString::number(L.Design);
      EXPECT_EQ(L.GesNr, C.Ges);
    }
    EXPECT_EQ(D, C.Designs);
    // The paper is the sheet's page, a size of our own.
    EXPECT_EQ(Printer->CurrentPaper.Width, 1100);
    // Every page is clipped to the label.
    for (int p = 1; p <= Printer->Pages; ++p)
      EXPECT_FALSE(Printer->PageLines(p).filter(QRegularExpression("^SelectClipRgn\\(\\d")).isEmpty()) << p;
  }
  // What the dialog was shown: the selection of the active design, the
  // range of three designs.
  EXPECT_TRUE(Answers->DruckShown[0].SelectionEnabled);
  EXPECT_TRUE(Answers->DruckShown[0].PagesEnabled);
  EXPECT_EQ(Answers->DruckShown[0].To, 3);
  // Cancel in the dialog: no job.
  Printer->Log.clear();
  Answers->Ok = false;
  Print();
  EXPECT_TRUE(Printer->LogOf("BeginDoc").isEmpty());
}

TEST_F(SheetTest, HookOrderAndAThrowingHook)
{
  Answers->Auswahl.LabelCount = 2;
  Answers->Auswahl.Pattern = QString(24, '1');
  Print();
  EXPECT_EQ(Hooks, QStringList({"A:Start", "A:Before", "A:Paint", "A:After", "A:Before", "A:Paint", "A:After",
                                "A:End"}));
  EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty());

  // A failing job hook: the job goes on, and the cause is told once.
  auto* F = static_cast<HookFigure*>(Design->GetFigure(0));
  F->ThrowIn = "Start";
  auto* G = new HookFigure(&Ctx, &Hooks, "B");
  G->ThrowIn = "End";
  Design->AddFigure(std::unique_ptr<TFigure>(G), false);
  Hooks.clear();
  Labels.clear();
  Print();
  EXPECT_EQ(Labels.size(), 2u);
  EXPECT_EQ(Printer->LogOf("EndDoc").size(), 2);
  ASSERT_EQ(Env.Fakes.Messages->Shown.size(), 1);
  const QString Text = Env.Fakes.Messages->Shown[0].Text;
  EXPECT_TRUE(Text.contains("Der Zähler A ist kaputt")) << Text.toStdString();
  EXPECT_TRUE(Text.contains("Der Zähler B ist kaputt")) << Text.toStdString();
  EXPECT_TRUE(GetDebug().LastLine().contains("Fehler in TEtikettPrinter.EndPrintJob"));
}

TEST_F(SheetTest, NoDesignLeftIsRefused)
{
  Answers->Auswahl.Selected = {false};
  Answers->Auswahl.LabelCount = 5;
  Print();
  EXPECT_TRUE(Printer->LogOf("BeginDoc").isEmpty());
  EXPECT_EQ(Env.Fakes.Messages->Texts(), QStringList({"Es ist kein Design zum Drucken ausgewählt."}));
}

TEST_F(SheetTest, PrinterErrorEndsTheJobWithItsCause)
{
  Answers->Auswahl.LabelCount = 30;
  Answers->Auswahl.Pattern = QString(24, '1');
  Printer->FailAtPage = 1;
  Print();
  EXPECT_EQ(Labels.size(), 24u);
  EXPECT_EQ(Printer->Log, QStringList({"SetPaper A4", "BeginDoc", "Abort"}));
  ASSERT_EQ(Env.Fakes.Messages->Shown.size(), 1);
  EXPECT_EQ(Env.Fakes.Messages->Shown[0].Type, platform::MsgType::Error);
  EXPECT_TRUE(Env.Fakes.Messages->Shown[0].Text.contains("Paper jam"));
  EXPECT_EQ(Child.MainWindow, QStringList({"off", "on"}));
  // Nothing reached the printer: the figures end the job as after a preview.
  EXPECT_EQ(Hooks.last(), "A:EndPreview");
  QString V;
  FindSuchValue(Design->SuchTabelle.get(), "lfdNr", V);
  EXPECT_EQ(V, "1");
}

TEST_F(SheetTest, RefusedPaperWarnsNamingBothSizes)
{
  Child.Sheet.SeitenBreite = 100;
  Child.Sheet.SeitenHoehe = 150;
  Printer->OwnSizes = false;
  Answers->Auswahl.LabelCount = 1;
  Env.Fakes.Messages->Answers = {platform::mbNo};
  Print();
  ASSERT_EQ(Env.Fakes.Messages->Shown.size(), 1);
  const ShownMessage M = Env.Fakes.Messages->Shown[0];
  EXPECT_EQ(M.Type, platform::MsgType::Confirmation);
  EXPECT_EQ(M.Text, "Der Drucker verwendet das Papierformat 210,00 x 297,00 mm statt 100,00 x 150,00 mm. "
                    "Trotzdem drucken?");
  EXPECT_TRUE(Printer->LogOf("BeginDoc").isEmpty());
  // Asked once the wizard, which may choose another printer, has closed.
  EXPECT_EQ(Answers->AuswahlShown.size(), 1u);
  Env.Fakes.Messages->Answers = {platform::mbYes};
  Print();
  EXPECT_EQ(Labels.size(), 1u);
}

TEST_F(PrintJobTest, EachDesignPrintsItsOwnFieldAndCount)
{
  // Two designs with a field text each and the running number; the first
  // design is the active one.
  Child.SetSheet(2, 2, 90, 130, 10, 10, 10, 10);
  for (const char* Value : {"Alpha", "Beta"}) {
    TEinzelEtikett* D = Child.AddDesign(&Ctx, Value);
    QString Id;
    D->FeldListe.Add("Name", Value, Id);
    auto F = std::make_unique<TFieldText>(&Ctx);
    F->FieldId = Id;
    auto T = std::make_unique<TText>(&Ctx);
    T->Text = "{lfdNr}/{GesNr}";
    for (TText* X : {static_cast<TText*>(F.get()), T.get()}) {
      X->SetCenterX(45);
      X->SetCenterY(X == T.get() ? 100 : 30);
      X->SetWidth(80);
      X->SetHeight(20);
    }
    D->AddFigure(std::move(F), false);
    D->AddFigure(std::move(T), false);
  }
  Ctx.ActiveDesignValue = Child.Designs[0].get();
  Answers->Auswahl.LabelCount = 2;
  Answers->Auswahl.Pattern = "1111";
  Print();
  QStringList Texts;
  for (const platform::CanvasCall& C : Printer->Page->Calls())
    if (C.Name.contains("TextOut"))
      Texts << C.Text;
  EXPECT_EQ(Texts.join(" "), "Alpha 1/2 Beta 1/2 Alpha 2/2 Beta 2/2");
}

// A click on "Abbrechen", Escape and closing the window each stop the job at
// its next look at the window's events: no more labels, the job thrown
// away; the window stays to the job's end.
TEST_F(SheetTest, CancelClickedStopsAtTheNextCheckPoint)
{
  const struct
  {
    const char* What;
    std::function<void(TDlgDruckAbbrechen*)> Stop;
  } Ways[] = {
    {"click", [](TDlgDruckAbbrechen* W) { QTest::mouseClick(W->cmdAbbrechen, Qt::LeftButton); }},
    {"Escape", [](TDlgDruckAbbrechen* W) { QTest::keyClick(W, Qt::Key_Escape); }},
    {"close", [](TDlgDruckAbbrechen* W) { W->close(); }},
  };
  for (const auto& Way : Ways) {
    SCOPED_TRACE(Way.What);
    Labels.clear();
    Hooks.clear();
    Printer->Log.clear();
    TDlgDruckAbbrechen* Window = nullptr;
    Answers->MakeCancelWindow = [&] {
      auto W = std::make_unique<TDlgDruckAbbrechen>();
      Window = W.get();
      return W;
    };
    bool StayedOpen = true;
    OnLabel = [&](const TPrintedLabel& L) {
      ASSERT_NE(Window, nullptr);
      StayedOpen &= Window->isVisible();
      if (L.Position == 2) {
        EXPECT_EQ(Window->lText->text(), "Drucke Etikett 2 auf Seite 1");
        Way.Stop(Window);
      }
    };
    Answers->Auswahl.LabelCount = 40;
    Answers->Auswahl.Pattern = QString(24, '1');
    Print();
    EXPECT_TRUE(StayedOpen) << "the window went while the job printed";
    EXPECT_EQ(Labels.size(), 2u);
    EXPECT_EQ(Printer->Log, QStringList({"SetPaper A4", "BeginDoc", "Abort"}));
    EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty());
    EXPECT_EQ(Hooks.last(), "A:EndPreview");
  }
}
// Cancel arriving while the window says that the page goes to the printer
// (the text lets it through) stops a run of single labels there, without
// a message: the page that was to follow is not asked of a job that is gone.
TEST_F(PrintJobTest, CancelAtThePageTurnOfSingleLabelsEndsTheJobQuietly)
{
  Child.SetSheet(1, 1, 100, 50, 5, 5, 0, 0, 110, 60);
  Child.AddDesign(&Ctx, "Eins")->AddFigure(std::make_unique<TRechteck>(&Ctx), false);
  // Escape reaches the window among the events its text lets through.
  class EscapeAtPageTurn : public TDlgDruckAbbrechen
  {
  public:
    void SetText(const QString& Text) override
    {
      if (Text == GetLangText(QStringLiteral("IDS_DLGDRUCKABBRECHENMSG3")) && !Sent) {
        Sent = true;
        QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
      }
      TDlgDruckAbbrechen::SetText(Text);
    }
    bool Sent = false;
  };
  Answers->MakeCancelWindow = [] { return std::make_unique<EscapeAtPageTurn>(); };
  Printer->MaxCopiesValue = 1;
  Answers->Druck = {};
  Answers->Druck.Copies = 5;
  Print();
  EXPECT_EQ(Labels.size(), 1u);
  EXPECT_EQ(Printer->LogOf("NewPage"), QStringList());
  EXPECT_EQ(Printer->Log.mid(Printer->Log.indexOf("BeginDoc")), QStringList({"BeginDoc", "Abort"}));
  EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty()) << Env.Fakes.Messages->Texts().join('\n').toStdString();
}

} // namespace printing_etikett_printer_test_cases
