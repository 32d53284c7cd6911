// Serial printing of a generated address list: a CSV of 10,000 or 100,000
// records of six columns read into the snapshot, one label per record on a
// 3 x 8 A4 sheet with four rich texts of merged fields (DejaVu Sans and
// Liberation Sans), an EAN-13 barcode from a column and a field text,
// printed to PDF
// and, to separate our cost from the PDF engine, to a printer that keeps
// nothing of its pages. Counters: labels/s, PDF bytes per label, peak RSS.
// Settings and files go to a private folder.
#include "BenchMain.h"

#include "core/DefaultTexts.h"
#include "core/Localizer.h"
#include "core/PrinterSupport.h"
#include "core/RegIniFile.h"
#include "core/ScaleCanvas.h"
#include "document/Barcode.h"
#include "document/DocumentContext.h"
#include "document/EinzelEtikett.h"
#include "document/Etikett.h"
#include "document/FieldText.h"
#include "document/RTFText.h"
#include "platform/Canvas.h"
#include "platform/CanvasPrinter.h"
#include "platform/CanvasRecording.h"
#include "platform/HeapPolicy.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"
#include "platform/print/QtPrinter.h"
#include "printing/DataSet.h"
#include "printing/EtikettPrinter.h"
#include "printing/PrintAnswers.h"
#include "printing/PrintChild.h"
#include "printing/SourceConnection.h"
#include "specials/VXBarcode.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <functional>
#include <memory>

namespace {

// One temporary folder for the whole process, created on first call; every benchmark and size
// shares it, so a CSV written for one size is reused by later runs in the same process.
QTemporaryDir& Dir()
{
  static QTemporaryDir d;
  return d;
}

// Cycled by record index (i % 8), so each town repeats every eight rows; some names are not ASCII,
// so rows are converted with toUtf8 before writing.
const char* const Towns[] = {"Köln", "Bremen", "Kassel", "Ulm", "Trier", "Gera", "Hof", "Passau"};

// Name;Vorname;Strasse;PLZ;Ort;EAN, Count rows.
QString AddressFile(int Count)
{
  // For Count 10000 this is "adressen10000.csv"; an existing file is returned at once, which also
  // keeps schema.ini from getting a second section for the same file.
  const QString f = Dir().filePath(QStringLiteral("adressen%1.csv").arg(Count));
  if (QFile::exists(f))
    return f;
  QByteArray b = "Name;Vorname;Strasse;PLZ;Ort;EAN\r\n";
  b.reserve(Count * 75);
  // Row i = 5 becomes "Muster5;Erika;Hauptstraße 6;10005;Gera;400000000005": street number i % 200
  // + 1, postcode 10000 + i % 89999, and "400" followed by i zero-padded to nine digits, twelve
  // digits in all.
  for (int i = 0; i < Count; ++i)
    b += (QStringLiteral("Muster%1;Erika;Hauptstraße %2;%3;").arg(i).arg(i % 200 + 1).arg(10000 + i % 89999) +
          QString::fromUtf8(Towns[i % 8]) + QStringLiteral(";400%1\r\n").arg(i, 9, 10, QLatin1Char('0')))
           .toUtf8();
  QFile o(f);
  o.open(QIODevice::WriteOnly);
  o.write(b);
  // Opened in append mode so that each size adds its own section, named after its CSV, next to the
  // sections of earlier sizes; it declares a header row and ';' as delimiter.
  QFile s(Dir().filePath(QStringLiteral("schema.ini")));
  s.open(QIODevice::WriteOnly | QIODevice::Append);
  s.write(
    QStringLiteral("[adressen%1.csv]\r\nColNameHeader=true\r\nCharacterSet=65001\r\nFormat=Delimited(;)\r\n")
      .arg(Count)
      .toUtf8());
  return f;
}

// Document context with no editor behind it: undo, invalidation and grid snapping do nothing, and
// Printing is set only through BenchChild::SetDataPrinting.
class BenchContext : public TDocumentContext
{
public:
  BenchContext()
  {
    Scaler.SetSize(400, 400);
    Scaler.SetPixelsPerMMX(4);
    Scaler.SetPixelsPerMMY(4);
  }
  TBmpScaleCanvas Scaler;
  bool Printing = false;
  std::vector<platform::Region> Regions;
  TScaleCanvas& GetScaler() override { return Scaler; }
  double SnapToGridX(double X) override { return X; }
  double SnapToGridY(double Y) override { return Y; }
  void InvalidateDeviceRect(const TRect&) override {}
  TEinzelEtikett* ActiveDesign() override { return nullptr; }
  void SaveUndoProperty(const QString&) override {}
  void SetModified(bool) override {}
  // A rectangle far larger than any label, so it contains every coordinate the design uses.
  TRect PaintRect() override { return TRect(-100000, -100000, 100000, 100000); }
  bool DataPrinting() override { return Printing; }
  bool ClipRingVisible() override { return false; }
  bool ClipRingOn() override { return false; }
  const std::vector<platform::Region>& ClipRegions() override { return Regions; }
  std::unique_ptr<TRectTracker> CreateRectTracker() override { return std::make_unique<TRectTracker>(); }
  std::unique_ptr<TLineTracker> CreateLineTracker() override { return std::make_unique<TLineTracker>(); }
};

// The document: 3 x 8 labels of 70 x 36 mm on A4, one design.
class BenchChild : public TPrintChild
{
public:
  // Columns fill the page width exactly (3 x 70 = 210 mm); rows take 4.5 + 8 x 36 = 292.5 mm of
  // the 297 mm height.
  BenchChild()
  {
    Sheet.AnzahlX = 3;
    Sheet.AnzahlY = 8;
    Sheet.Breite = 70;
    Sheet.Hoehe = 36;
    Sheet.RandOben = 4.5f;
    Sheet.SeitenBreite = 210;
    Sheet.SeitenHoehe = 297;
    Layout = std::make_unique<TEinzelEtikett>(&Ctx);
    // Name, street, town and customer number, each a rich text of its own.
    struct Part
    {
      const char* Font;
      int Size;
      std::vector<const char*> Items; // "=Name" is a field, else text
      double CY, H;
    };
    const Part Parts[] = {{"DejaVu Sans", 10, {"=Vorname", " ", "=Name"}, 4, 6},
                          {"Liberation Sans", 9, {"=Strasse"}, 9.5, 5},
                          {"Liberation Sans", 9, {"=PLZ", " ", "=Ort"}, 14.5, 5},
                          {"DejaVu Sans", 7, {"Kd.-Nr. ", "=EAN"}, 19, 4}};
    // Every Part becomes one rich text 44 mm wide centred at x = 24, so from 2 to 46 mm; an item
    // such as "=Vorname" is inserted as the field "Vorname", any other item as literal text.
    for (const Part& P : Parts) {
      auto T = std::make_unique<TRTFText>(&Ctx);
      platform::RichEdit E;
      E.SetFontName(QString::fromLatin1(P.Font));
      E.SetFontSize(P.Size);
      for (const char* I : P.Items)
        if (I[0] == '=')
          E.InsertField(QString::fromLatin1(I + 1));
        else
          E.InsertText(QString::fromLatin1(I));
      T->SetRTFText(E.SaveRTF());
      T->SetCenterX(24);
      T->SetCenterY(P.CY);
      T->SetWidth(44);
      T->SetHeight(P.H);
      Layout->AddFigure(std::move(T), false);
    }
    // Centred at (35, 28) and 36 x 12 mm, the barcode spans 17 to 53 mm across and 22 to 34 mm
    // down, inside the 70 x 36 label; its text is fixed and its field name binds it to the EAN
    // column, and Recalc runs once all settings are made.
    auto B = std::make_unique<TBarcode>(&Ctx);
    B->SetCenterX(35);
    B->SetCenterY(28);
    B->SetWidth(36);
    B->SetHeight(12);
    B->Barcode().SetBarcodeType(btEAN13);
    B->Barcode().SetText(QStringLiteral("400638133393"));
    B->Barcode().SetFieldName(QStringLiteral("EAN"));
    B->Recalc();
    Layout->AddFigure(std::move(B), false);
    // A field named "Absender" whose value is printed on every label.
    QString Id;
    // Add hands back the new field's id in Id; the field text below refers to the field only
    // through that id.
    Layout->FeldListe.Clear();
    Layout->FeldListe.Add(QStringLiteral("Absender"), QStringLiteral("Versand Nord"), Id);
    auto F = std::make_unique<TFieldText>(&Ctx);
    F->FieldId = Id;
    F->SetCenterX(55);
    F->SetCenterY(5);
    F->SetWidth(26);
    F->SetHeight(4);
    Layout->AddFigure(std::move(F), false);
  }
  // Declared before Layout, so Ctx is built before the design that receives its address and
  // destroyed after it.
  BenchContext Ctx;
  TEtikett Sheet;
  std::unique_ptr<TEinzelEtikett> Layout;
  TDataSet* Records = nullptr;

  TEtikett& GetEtikett() override { return Sheet; }
  int DesignCount() override { return 1; }
  QString DesignCaption(int) override { return QStringLiteral("Adressen"); }
  TEinzelEtikett* Design(int) override { return Layout.get(); }
  int ActiveTabIndex() override { return 0; }
  bool ClipRingChecked() override { return false; }
  TDataSet* DataSet() override { return Records; }
  // Forwards to Ctx, so the figures read the printing state through DataPrinting.
  void SetDataPrinting(bool Value) override { Ctx.Printing = Value; }
};

// Every record once, from the first position; BENCH_SERIAL_LIMIT=n prints
// only the first n records (to profile a short run under callgrind).
class BenchAnswers : public TPrintAnswers
{
public:
  // Design 0 and record mode 0 print every record; a positive BENCH_SERIAL_LIMIT switches to mode
  // 1, ending at that record. Pattern has 24 characters, as many as the sheet has positions (3 x
  // 8).
  bool ExecuteDatasetDruckDlg(TDatasetDruckAnswers& A) override
  {
    A.Design = 0;
    A.Serial.RecordMode = 0;
    if (const int Limit = qEnvironmentVariableIntValue("BENCH_SERIAL_LIMIT"); Limit > 0) {
      A.Serial.RecordMode = 1;
      A.Serial.RecordTo = Limit;
    }
    A.Serial.Copies = 1;
    A.Serial.Pattern = QString(24, QLatin1Char('1'));
    return true;
  }
};

class PdfName : public platform::FileDialogService
{
public:
  QString Name;
  bool OpenFile(platform::FileDialogOptions&) override { return false; }
  // Answers every save dialog with the preset PDF path and never cancels; OpenFile always cancels.
  bool SaveFile(platform::FileDialogOptions& O) override
  {
    O.FileName = Name;
    return true;
  }
};

// A canvas that draws nothing and keeps nothing: it counts the drawing and
// state calls, so that a run measures the program's own cost per label.
class CountingCanvas : public platform::Canvas
{
public:
  long long Calls = 0;
  std::function<int(int)> Caps;
  int GetDeviceCaps(int I) const override { return Caps(I); }

protected:
  // Each drawing or state call adds one, so Calls divided by the labels printed gives calls per
  // label.
  void Log(const char*, std::initializer_list<int>, const QString&) override { ++Calls; }
  void LogPoints(const char*, std::span<const TPoint>, std::span<const int>) override { ++Calls; }
};

// A 600-dpi A4 printer that keeps nothing of its pages.
class DroppingPrinter : public platform::PrinterDevice
{
public:
  static constexpr int Dpi = 600;
  platform::PaperInfo A4{QStringLiteral("A4"), 2100, 2970, platform::DMPAPER_A4};
  CountingCanvas Page;
  bool Busy = false;
  int Pages = 0;

  DroppingPrinter()
  {
    // Captures this; Page is a member, so the lambda cannot outlive the printer.
    Page.Caps = [this](int I) { return GetDeviceCaps(I); };
  }
  int GetDeviceCaps(int I) override
  {
    // Paper sizes are in tenths of a millimetre, 254 to the inch: W = round(2100 / 254 x 600) =
    // 4961 and H = round(2970 / 254 x 600) = 7016 device pixels.
    const int W = int(std::lround(A4.Width / 254.0 * Dpi)), H = int(std::lround(A4.Height / 254.0 * Dpi));
    switch (I) {
    case platform::TECHNOLOGY: return platform::DT_RASPRINTER;
    case platform::LOGPIXELSX:
    case platform::LOGPIXELSY: return Dpi;
    case platform::PHYSICALWIDTH:
    case platform::HORZRES: return W;
    case platform::PHYSICALHEIGHT:
    case platform::VERTRES: return H;
    case platform::HORZSIZE: return 210;
    case platform::VERTSIZE: return 297;
    case platform::BITSPIXEL: return 24;
    default: return 0;
    }
  }
  bool Printing() override { return Busy; }
  platform::Canvas* GetCanvas() override { return &Page; }
  std::vector<platform::PaperInfo> Papers() override { return {A4}; }
  platform::PaperInfo Paper() override { return A4; }
  bool SetPaper(const platform::PaperInfo& P) override
  {
    // Accepts only A4 dimensions and changes nothing either way.
    return P.Width == A4.Width && P.Height == A4.Height;
  }
  platform::PageMetrics PortraitMetrics() override
  {
    const int W = GetDeviceCaps(platform::HORZRES), H = GetDeviceCaps(platform::VERTRES);
    // Zero offsets and a printable area equal to the page: the whole sheet is printable.
    return {W, H, 0, 0, W, H};
  }
  void BeginDoc() override
  {
    Busy = true;
    // The first page exists as soon as the document starts; each NewPage adds one.
    Pages = 1;
  }
  void NewPage() override { ++Pages; }
  void EndDoc() override { Busy = false; }
};

double PeakRssMiB()
{
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  // ru_maxrss is in kilobytes on Linux, so dividing by 1024 gives MiB; being a peak, it never
  // falls between calls.
  return double(u.ru_maxrss) / 1024.0;
}

void Run(benchmark::State& State, bool ToPdf)
{
  const int Count = int(State.range(0));
  const QString File = AddressFile(Count);
  // Ownership passes to SetFileDialogs; Names is still read after the loop, before the reset at
  // the end of Run.
  auto* Names = new PdfName;
  Names->Name = Dir().filePath(QStringLiteral("serial%1.pdf").arg(Count));
  platform::SetFileDialogs(std::unique_ptr<platform::FileDialogService>(Names));
  SetPrintAnswers(std::make_unique<BenchAnswers>());
  // Stays null for the PDF run; it is read only in the branch taken when ToPdf is false.
  DroppingPrinter* Dropping = nullptr;
  if (ToPdf)
    platform::SetApplicationPrinter(std::make_unique<platform::QtPrinterDevice>(false));
  else {
    auto P = std::make_unique<DroppingPrinter>();
    Dropping = P.get();
    platform::SetApplicationPrinter(std::move(P));
  }
  BenchChild Child;
  TDataSet Records;
  // The table is the file name with '.' replaced by '#', e.g. "adressen10000#csv".
  auto C = OpenSourceConnection(dskText, File, QString(), nullptr);
  C->Run(TQuerySpec{QFileInfo(File).fileName().replace(QLatin1Char('.'), QLatin1Char('#')), QString(), 0},
         Records, nullptr);
  if (Records.RecordCount() != Count) {
    State.SkipWithError("wrong record count");
    return;
  }
  // Taken after the snapshot is loaded and before any printing, so the difference to peak_rss_MiB
  // is the printing's own growth.
  const double SnapshotRss = PeakRssMiB();
  Child.Records = &Records;
  for (auto _ : State) {
    // Printing moves the cursor to the end (checked with Eof below), so each iteration starts
    // again from the first record.
    Records.First();
    TEtikettPrinter Job(&Child);
    Job.Print();
  }
  // A rate over the measured time: 10000 labels in 2 s gives 5000 labels/s.
  State.counters["labels/s"] =
    benchmark::Counter(double(Count) * double(State.iterations()), benchmark::Counter::kIsRate);
  State.counters["peak_rss_MiB"] = PeakRssMiB();
  State.counters["rss_after_load_MiB"] = SnapshotRss;
  if (ToPdf)
    State.counters["pdf_bytes/label"] = double(QFileInfo(Names->Name).size()) / Count;
  else
    State.counters["calls/label"] =
      double(Dropping->Page.Calls) / (double(Count) * double(State.iterations()));
  // With a limit set, stopping before the end is expected and not an error.
  if (!Records.Eof() && !qEnvironmentVariableIsSet("BENCH_SERIAL_LIMIT"))
    State.SkipWithError("not every record was printed");
  // QUIRA_BENCH_KEEP=folder keeps the PDF there, to look at it.
  if (const QString Keep = qEnvironmentVariable("QUIRA_BENCH_KEEP"); !Keep.isEmpty() && ToPdf)
    QFile::rename(Names->Name, Keep + QLatin1Char('/') + QFileInfo(Names->Name).fileName());
  // After a rename this finds nothing; otherwise it deletes the PDF.
  QFile::remove(Names->Name);
  // Clears the printer, dialogs and answers installed above, so the next benchmark in the process
  // installs its own.
  platform::SetApplicationPrinter(nullptr);
  platform::SetFileDialogs(nullptr);
  SetPrintAnswers(nullptr);
  FreePrinterSupport();
}

void BM_SerialToPdf(benchmark::State& S) { Run(S, true); }
void BM_SerialToDroppingPrinter(benchmark::State& S) { Run(S, false); }

// One size per process run (--benchmark_filter), so that the peak RSS
// belongs to that size.
BENCHMARK(BM_SerialToPdf)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
// Iterations(1): each measurement is exactly one complete print of all records.
BENCHMARK(BM_SerialToDroppingPrinter)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
  // The heap as the program sets it.
  platform::KeepLargeBlocksInHeap();
  bench::UseOffscreen();
  // Kept alive until main returns, through QApplication and every benchmark.
  const bench::TPrivateHome Home;
  QApplication App(argc, argv);
  // The localizer is reset before the default texts are registered and again after the benchmarks.
  ResetLocalizer();
  RegisterGlobalDefaultTexts(Localizer());
  const int Result = bench::RunBenchmarks(argc, argv);
  ResetLocalizer();
  return Result;
}
