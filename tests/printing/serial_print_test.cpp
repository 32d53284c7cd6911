// Serial printing through the recording printer: which record lands on
// which sheet and position, record and page ranges with copies, the hooks,
// the data set afterwards, cancelling, and the records a figure refused.

#include "MergeFigures.h"
#include "PrintFixture.h"

#include "richtext/RTFMergeSource.h"

#include <QRegularExpression>

namespace printing_serial_print_test_cases {

namespace {

// A mark that writes down the record it was given and every hook.
class SerialMark : public TRechteck
{
public:
  // Places the mark as a 4 by 4 rectangle centred at 5,5. The log is not owned: it points at the
  // fixture's Log, which all hooks append to in call order.
  SerialMark(TDocumentContext* Ctx, QStringList* Log) : TRechteck(Ctx), FLog(Log)
  {
    SetCenterX(5);
    SetCenterY(5);
    SetWidth(4);
    SetHeight(4);
  }
  // Text of the "Nr" field of the record merged last; the fixture's OnLabel copies it per printed
  // label, so each label is attributed to the record merged before it.
  QString Record;
  // Empty by default; tests set it to move the record cursor between records.
  std::function<void()> OnAfter;
  // Empty by default; tests set it to abort or to report a refused value while a label is being
  // drawn.
  std::function<void()> OnPaint;

  // Logs "Merge N" once per merged record; Merged() filters these lines, so its size counts merged
  // records, not copies.
  void MergeRecord(const TRTFMergeSource& Source) override
  {
    Source.FieldText("Nr", Record);
    *FLog << "Merge " + Record;
  }
  void StartPrintJob() override { *FLog << "Start"; }
  void EndPrintJob(bool) override { *FLog << "End"; }
  void BeforePrintLabel() override { *FLog << "Before"; }
  // Logs before running OnAfter, so a record step done there comes after this record's "After"
  // entry.
  void AfterPrintLabel() override
  {
    *FLog << "After";
    if (OnAfter)
      OnAfter();
  }
  // Runs the hook before drawing, so an abort raised there comes after the label was merged but
  // before its rectangle is painted.
  void PaintTo(TScaleCanvas& Canvas) override
  {
    if (OnPaint)
      OnPaint();
    TRechteck::PaintTo(Canvas);
  }

private:
  QStringList* FLog;
};

class SerialPrintTest : public PrintJobTest
{
protected:
  // The context gets Child before the design is added under it. Mark stays a raw pointer to the
  // figure the design owns; OnLabel appends one entry per printed label, so LabelRecords runs in
  // step with Labels.
  SerialPrintTest()
  {
    SerialCtx.Child = &Child;
    Design = Child.AddDesign(&SerialCtx, "Adressen");
    auto M = std::make_unique<SerialMark>(&SerialCtx, &Log);
    Mark = M.get();
    Design->AddFigure(std::move(M), false);
    Child.Records = &Records;
    OnLabel = [this](const TPrintedLabel&) { LabelRecords << Mark->Record; };
  }

  // One integer field "Nr" holding 1 to Count, so a label's record number is also its value.
  void MakeRecords(int Count)
  {
    Records.Clear();
    Records.Fields = {{"Nr", TFieldType::Integer, 0}};
    for (int i = 1; i <= Count; ++i) {
      std::vector<QVariant> Row{qint64(i)};
      Records.AppendRow(Row);
    }
  }
  // From and To fill both the record range and the page range, so one call serves mode 1 (records)
  // and mode 2 (pages) alike.
  void Answer(int Mode, int From, int To, int Copies, const QString& Pattern = QString())
  {
    TSerialPrintAnswers& A = Answers->Dataset.Serial;
    A.RecordMode = Mode;
    A.RecordFrom = A.PageFrom = From;
    A.RecordTo = A.PageTo = To;
    A.Copies = Copies;
    A.Pattern = Pattern;
  }
  // "record@sheet/position" of every label.
  QStringList Placed() const
  {
    QStringList L;
    // QList::value gives an empty string where fewer records than labels were written down, so a
    // mismatch shows in the text instead of reading past the end.
    for (size_t i = 0; i < Labels.size(); ++i)
      L << QStringLiteral("%1@%2/%3")
             .arg(LabelRecords.value(qsizetype(i)))
             .arg(Labels[i].Sheet)
             .arg(Labels[i].Position);
    return L;
  }
  QStringList Merged() const { return Log.filter(QRegularExpression("^Merge ")); }

  JobContext SerialCtx;
  TDataSet Records;
  TEinzelEtikett* Design;
  SerialMark* Mark;
  QStringList Log;
  QStringList LabelRecords;
};

TEST_F(SerialPrintTest, CopiesSitSideBySideFromTheFirstFreePosition)
{
  // 10 records x 3 copies on 2 x 4, positions 1 and 2 used.
  Child.SetSheet(2, 4, 90, 60, 10, 20, 10, 5);
  MakeRecords(10);
  Answer(0, 1, 1, 3, "00111111");
  Print();
  QStringList Expected;
  // Positions 1 and 2 are taken, so counting starts at 2 and the first label lands on 3. With 8 a
  // sheet, the 30 labels fill 6 on sheet 1 and 8 each on sheets 2 to 4.
  int Sheet = 1, Pos = 2;
  for (int r = 1; r <= 10; ++r)
    for (int c = 0; c < 3; ++c) {
      if (++Pos > 8) {
        Pos = 1;
        ++Sheet;
      }
      Expected << QStringLiteral("%1@%2/%3").arg(r).arg(Sheet).arg(Pos);
    }
  EXPECT_EQ(Placed(), Expected);
  EXPECT_EQ(Placed().first(), "1@1/3");
  EXPECT_EQ(Placed().filter(QRegularExpression("@1/")).size(), 6);
  EXPECT_EQ(Placed().filter(QRegularExpression("@4/")).size(), 8);
  // Four sheets need three page breaks after BeginDoc.
  EXPECT_EQ(Printer->Log, QStringList({"SetPaper A4", "BeginDoc", "NewPage", "NewPage", "NewPage", "EndDoc"}))
    << Printer->Log.join(",").toStdString();
  // Hooks once per record around its copies; the running number stays 1.
  EXPECT_EQ(Log.count("Before"), 10);
  EXPECT_EQ(Log.count("After"), 10);
  EXPECT_EQ(Log.count("Start"), 1);
  EXPECT_EQ(Log.count("End"), 1);
  EXPECT_EQ(Log.mid(0, 6), QStringList({"Start", "Merge 1", "Before", "After", "Merge 2", "Before"}));
  for (const TPrintedLabel& L : Labels)
    EXPECT_EQ(L.LfdNr, "1");
  // Data printing is switched on and off once per label: 10 records times 3 copies.
  EXPECT_EQ(Child.DataPrintingOn, 30);
  EXPECT_EQ(Child.DataPrintingOff, 30);
  EXPECT_EQ(Child.MainWindow, QStringList({"off", "on"}));
  // The dialog saw the document: one design, the count page offered.
  ASSERT_EQ(Answers->DatasetShown.size(), 1u);
  const TDatasetDruckAnswers& Shown = Answers->DatasetShown[0];
  EXPECT_EQ(Shown.RecordCount, 10);
  EXPECT_EQ(Shown.Designs, QStringList({"Adressen"}));
  EXPECT_EQ(Shown.Pages, TDatasetDruckAnswers::pgAnzahl | TDatasetDruckAnswers::pgPositionen);
  EXPECT_EQ(Shown.Child, &Child);
  EXPECT_TRUE(Records.Eof());
}

// A range that names no record prints nothing, not even an empty page, and
// says why.
TEST_F(SerialPrintTest, RecordAndPageRanges)
{
  // First and Count give the records expected on paper; RecNoAfter is the cursor afterwards;
  // Message is the warning shown when Count is 0.
  struct Case
  {
    const char* Name;
    int Columns, Rows, Records;
    int Mode, From, To, Copies;
    const char* Pattern;
    int First, Count; // records printed; Count 0: nothing at all
    int RecNoAfter;
    const char* Message; // why nothing is printed
  };
  // Worked numbers: 3 by 7 gives 21 labels a page, so page 2 starts at record 22 and pages 2 to 3
  // hold 42. With 3 copies a page holds 7 records, so page 2 starts at record 8 and two pages hold
  // 14. Pages 2 to 9 of 30 records print only 22 to 30, leaving the cursor at 31.
  const Case Cases[] = {
    {"all", 3, 7, 5, 0, 9, 9, 1, "", 1, 5, 6, ""},
    {"range", 3, 7, 10, 1, 3, 6, 1, "", 3, 4, 7, ""},
    {"range clamped", 3, 7, 5, 1, -4, 99, 2, "", 1, 5, 6, ""},
    {"reversed range", 3, 7, 5, 1, 4, 2, 1, "", 0, 0, 1,
     "Der Bereich von 4 bis 2 ist leer, denn sein Ende liegt vor seinem Anfang. Bitte geben Sie als Ende 4 "
     "oder eine größere Zahl ein."},
    {"range past the records", 3, 7, 5, 1, 7, 9, 1, "", 0, 0, 1,
     "Der Bereich von 7 bis 9 enthält keinen der 5 Datensätze der Datenquelle, es würde nichts gedruckt."},
    {"pages 2-3", 3, 7, 100, 2, 2, 3, 1, "", 22, 42, 64, ""},
    {"pages 2-3, 3 copies", 3, 7, 100, 2, 2, 3, 3, "", 8, 14, 22, ""},
    {"pages 2-3, 2 used", 3, 7, 100, 2, 2, 3, 1, "0101111111111111111111", 22, 40, 62, ""},
    {"pages beyond the records", 3, 7, 30, 2, 2, 9, 1, "", 22, 9, 31, ""},
    {"page 0 counts as 1", 2, 2, 9, 2, 0, 1, 1, "", 1, 4, 5, ""},
    {"reversed pages", 2, 2, 9, 2, 3, 1, 1, "", 0, 0, 1,
     "Der Bereich von 3 bis 1 ist leer, denn sein Ende liegt vor seinem Anfang. Bitte geben Sie als Ende 3 "
     "oder eine größere Zahl ein."},
    {"one page, more copies than labels", 2, 2, 9, 2, 1, 1, 5, "", 0, 0, 1,
     "Auf den Seiten 1 bis 1 hat kein Datensatz mit seinen 5 gleichen Etiketten Platz, es würde nichts "
     "gedruckt. Bitte wählen Sie mehr Seiten oder weniger gleiche Etiketten."},
  };
  // Every fixture log and message list is cleared so each case is judged on its own run.
  for (const Case& K : Cases) {
    SCOPED_TRACE(K.Name);
    Labels.clear();
    LabelRecords.clear();
    Log.clear();
    Printer->Log.clear();
    Answers->DatasetShown.clear();
    Env.Fakes.Messages->Clear();
    Child.SetSheet(K.Columns, K.Rows, 60, 30, 10, 10, 5, 5);
    MakeRecords(K.Records);
    // Each case starts at the first record; a RecNoAfter of 1 shows that a refused range did not
    // move the cursor.
    Records.SetRecNo(1);
    Answer(K.Mode, K.From, K.To, K.Copies, QString::fromLatin1(K.Pattern));
    Print();
    QStringList Expected;
    for (int r = K.First; r < K.First + K.Count; ++r)
      for (int c = 0; c < K.Copies; ++c)
        Expected << QString::number(r);
    EXPECT_EQ(LabelRecords, Expected);
    EXPECT_EQ(Merged().size(), K.Count);
    EXPECT_EQ(Records.RecNo(), K.RecNoAfter);
    // The cursor is at its end exactly when it has passed the last record.
    EXPECT_EQ(Records.Eof(), K.RecNoAfter > K.Records);
    if (K.Count == 0) {
      EXPECT_TRUE(Printer->LogOf("BeginDoc").isEmpty()) << "no empty page";
      ASSERT_EQ(Env.Fakes.Messages->Shown.size(), 1);
      EXPECT_EQ(Env.Fakes.Messages->Shown[0].Text, QString::fromUtf8(K.Message));
      EXPECT_EQ(Env.Fakes.Messages->Shown[0].Type, platform::MsgType::Warning);
    } else {
      EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty()) << Env.Fakes.Messages->Texts().join('|').toStdString();
    }
  }
}

// Print's own step plus the one in OnAfter skip every second record: 1, 3 and 5 are printed twice
// each, and the run ends once the set runs out, with one EndDoc.
TEST_F(SerialPrintTest, EarlyEndOfTheRecordsEndsTheRun)
{
  // The record set ends before the count: every second record vanishes.
  Child.SetSheet(3, 8, 70, 36, 0, 4.5f, 0, 0);
  MakeRecords(5);
  Mark->OnAfter = [this] { Records.Next(); };
  Answer(0, 1, 1, 2);
  Print();
  EXPECT_EQ(LabelRecords, QStringList({"1", "1", "3", "3", "5", "5"}));
  EXPECT_EQ(Merged().size(), 3);
  EXPECT_TRUE(Records.Eof());
  EXPECT_EQ(Printer->LogOf("EndDoc").size(), 1);
}

// On a 2 by 2 sheet with 2 copies, records 1 and 2 fill sheet 1, so the fifth paint is record 3's
// first copy on sheet 2. That explains the single NewPage and the five labels.
TEST_F(SerialPrintTest, CancelEndsTheRunAtOnce)
{
  Child.SetSheet(2, 2, 90, 130, 10, 10, 10, 10);
  MakeRecords(20);
  Answer(0, 1, 1, 2);
  int Painted = 0;
  Mark->OnPaint = [&] {
    if (++Painted == 5)
      Printer->Abort();
  };
  Print();
  // The fifth label (record 3, first copy) was drawn; nothing after it.
  EXPECT_EQ(Merged(), QStringList({"Merge 1", "Merge 2", "Merge 3"}));
  EXPECT_EQ(LabelRecords.size(), 5);
  EXPECT_EQ(Log.count("End"), 1);
  // An aborted run still calls the End hook once but never ends the printer document.
  EXPECT_TRUE(Printer->LogOf("EndDoc").isEmpty());
  EXPECT_EQ(Printer->Log.count("NewPage"), 1);
  EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty());
  EXPECT_EQ(Child.MainWindow, QStringList({"off", "on"}));
  EXPECT_FALSE(Child.DataPrinting);
}

// With one record the count page is not offered; the design page is, since the document holds two
// designs.
TEST_F(SerialPrintTest, DialogCancelPrintsNothingAndOneRecordDropsTheCountPage)
{
  Child.SetSheet(1, 1, 100, 50, 0, 0, 0, 0, 100, 50);
  Child.AddDesign(&SerialCtx, "Zweites");
  MakeRecords(1);
  Answers->Ok = false;
  Print();
  ASSERT_EQ(Answers->DatasetShown.size(), 1u);
  EXPECT_EQ(Answers->DatasetShown[0].Pages,
            TDatasetDruckAnswers::pgDesign | TDatasetDruckAnswers::pgPositionen);
  EXPECT_EQ(Answers->DatasetShown[0].Designs, QStringList({"Adressen", "Zweites"}));
  EXPECT_TRUE(Printer->LogOf("BeginDoc").isEmpty());
  EXPECT_TRUE(Merged().isEmpty());
  EXPECT_TRUE(Child.MainWindow.isEmpty());
}

TEST_F(SerialPrintTest, RecordsAFigureRefusedAreListedOnce)
{
  Child.SetSheet(3, 8, 70, 36, 0, 4.5f, 0, 0);
  MakeRecords(4);
  Answer(0, 1, 1, 2);
  // The callback gets the job before the run, so RecordRejected in OnPaint can reach it. Job is
  // reset afterwards so the context does not keep a pointer to a finished job.
  Print([this](TEtikettPrinter& Job) {
    SerialCtx.Job = &Job;
    Mark->OnPaint = [this] {
      if (Mark->Record == "2" || Mark->Record == "4")
        SerialCtx.RecordRejected("EAN", "12" + Mark->Record);
      if (Mark->Record == "3")
        SerialCtx.RecordRejected("Name", "Schmidt, 4 (EAN=124)");
    };
  });
  SerialCtx.Job = nullptr;
  ASSERT_EQ(Env.Fakes.Messages->Shown.size(), 1);
  // One record a line: a value with commas in it cannot be taken for the
  // next record.
  EXPECT_EQ(Env.Fakes.Messages->Shown[0].Text,
            "Bei diesen Datensätzen konnte ein Feld nicht gedruckt werden (Datensatz, Feld und Wert): \n"
            "2 (EAN=122)\n3 (Name=Schmidt, 4 (EAN=124))\n4 (EAN=124)");
  EXPECT_EQ(LabelRecords.size(), 8);
}

// Refused and shortened values are named after a run that came out; a run
// the user cancelled names none, since nothing of it is on paper.
TEST_F(SerialPrintTest, ACancelledRunNamesNoRecord)
{
  for (const bool Cancel : {false, true}) {
    SCOPED_TRACE(Cancel ? "cancelled" : "printed");
    Env.Fakes.Messages->Clear();
    Printer->Log.clear();
    Child.SetSheet(2, 2, 90, 130, 10, 10, 10, 10);
    MakeRecords(6);
    Answer(0, 1, 1, 1);
    // As above, the job is handed to the context for the run. Record 2 is refused and record 3 is
    // shortened; when cancelling, the abort comes after record 3 was reported.
    Print([&](TEtikettPrinter& Job) {
      SerialCtx.Job = &Job;
      Mark->OnPaint = [&] {
        if (Mark->Record == "2")
          SerialCtx.RecordRejected("EAN", "122");
        if (Mark->Record == "3") {
          SerialCtx.RecordCut("Name", "Schmidt");
          if (Cancel)
            Printer->Abort();
        }
      };
    });
    SerialCtx.Job = nullptr;
    Mark->OnPaint = nullptr;
    // EndDoc is missing exactly in the cancelled pass.
    EXPECT_EQ(Printer->LogOf("EndDoc").isEmpty(), Cancel);
    if (Cancel) {
      EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty()) << Env.Fakes.Messages->Texts().join("; ").toStdString();
      continue;
    }
    // A printed run gives two separate messages, one for refused values and one for shortened
    // ones, each naming its record.
    EXPECT_EQ(Env.Fakes.Messages->Texts(),
              QStringList({"Bei diesen Datensätzen konnte ein Feld nicht gedruckt werden (Datensatz, Feld und "
                           "Wert): \n2 (EAN=122)",
                           "Bei diesen Datensätzen war ein Wert zu lang und wurde gekürzt gedruckt (Datensatz, "
                           "Feld und Wert): \n3 (Name=Schmidt)"}));
  }
}

} // namespace
} // namespace printing_serial_print_test_cases
