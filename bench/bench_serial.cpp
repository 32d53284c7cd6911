// Serial printing of a generated address list: a CSV of 10,000 or 100,000
// records read into the snapshot, one label per record on a 3 x 8 A4 sheet
// with a rich text of four merged fields and a field text, printed to PDF
// and, to separate our cost from the PDF engine, to a printer that keeps
// nothing of its pages. Counters: labels/s, PDF bytes per label, peak RSS.
// Settings and files go to a private folder.
#include "core/DefaultTexts.h"
#include "core/Localizer.h"
#include "core/PrinterSupport.h"
#include "core/RegIniFile.h"
#include "core/ScaleCanvas.h"
#include "document/DocumentContext.h"
#include "document/EinzelEtikett.h"
#include "document/Etikett.h"
#include "document/FieldText.h"
#include "document/RTFText.h"
#include "platform/CanvasPrinter.h"
#include "platform/CanvasRecording.h"
#include "platform/RichEdit.h"
#include "platform/Services.h"
#include "platform/print/QtPrinter.h"
#include "printing/DataSet.h"
#include "printing/EtikettPrinter.h"
#include "printing/PrintAnswers.h"
#include "printing/PrintChild.h"
#include "printing/SourceConnection.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>

namespace {

QTemporaryDir& Dir()
{
  static QTemporaryDir d;
  return d;
}

const char* const Towns[] = {"Köln", "Bremen", "Kassel", "Ulm", "Trier", "Gera", "Hof", "Passau"};

// Name;Vorname;Strasse;PLZ;Ort, Count rows.
QString AddressFile(int Count)
{
  const QString f = Dir().filePath(QStringLiteral("adressen%1.csv").arg(Count));
  if (QFile::exists(f))
    return f;
  QByteArray b = "Name;Vorname;Strasse;PLZ;Ort\r\n";
  b.reserve(Count * 60);
  for (int i = 0; i < Count; ++i)
    b += (QStringLiteral("Muster%1;Erika;Hauptstraße %2;%3;").arg(i).arg(i % 200 + 1).arg(10000 + i % 89999) +
          QString::fromUtf8(Towns[i % 8]) + QStringLiteral("\r\n"))
           .toUtf8();
  QFile o(f);
  o.open(QIODevice::WriteOnly);
  o.write(b);
  QFile s(Dir().filePath(QStringLiteral("schema.ini")));
  s.open(QIODevice::WriteOnly | QIODevice::Append);
  s.write(
    QStringLiteral("[adressen%1.csv]\r\nColNameHeader=true\r\nCharacterSet=65001\r\nFormat=Delimited(;)\r\n")
      .arg(Count)
      .toUtf8());
  return f;
}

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
    auto T = std::make_unique<TRTFText>(&Ctx);
    platform::RichEdit E;
    E.SetFontName(QStringLiteral("DejaVu Sans"));
    E.SetFontSize(10);
    E.InsertField(QStringLiteral("Vorname"));
    E.InsertText(QStringLiteral(" "));
    E.InsertField(QStringLiteral("Name"));
    E.InsertText(QStringLiteral("\n"));
    E.InsertField(QStringLiteral("Strasse"));
    E.InsertText(QStringLiteral("\n"));
    E.InsertField(QStringLiteral("PLZ"));
    E.InsertText(QStringLiteral(" "));
    E.InsertField(QStringLiteral("Ort"));
    T->SetRTFText(E.SaveRTF());
    T->SetCenterX(35);
    T->SetCenterY(16);
    T->SetWidth(60);
    T->SetHeight(22);
    Layout->AddFigure(std::move(T), false);
    // A field named "Absender" whose value is printed on every label.
    QString Id;
    Layout->FeldListe.Clear();
    Layout->FeldListe.Add(QStringLiteral("Absender"), QStringLiteral("Versand Nord"), Id);
    auto F = std::make_unique<TFieldText>(&Ctx);
    F->FieldId = Id;
    F->SetCenterX(35);
    F->SetCenterY(30);
    F->SetWidth(60);
    F->SetHeight(8);
    Layout->AddFigure(std::move(F), false);
  }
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
  void SetDataPrinting(bool Value) override { Ctx.Printing = Value; }
};

// Every record once, from the first position.
class BenchAnswers : public TPrintAnswers
{
public:
  bool ExecuteDatasetDruckDlg(TDatasetDruckAnswers& A) override
  {
    A.Design = 0;
    A.Serial.RecordMode = 0;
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
  bool SaveFile(platform::FileDialogOptions& O) override
  {
    O.FileName = Name;
    return true;
  }
};

// A 600-dpi A4 printer whose pages are dropped as soon as the next begins
// (the job keeps the canvas it was given, so it is one canvas cleared).
class DroppingPrinter : public platform::PrinterDevice
{
public:
  static constexpr int Dpi = 600;
  platform::PaperInfo A4{QStringLiteral("A4"), 2100, 2970, platform::DMPAPER_A4};
  std::unique_ptr<platform::RecordingCanvas> Page;
  bool Busy = false;
  long long Calls = 0;
  int Pages = 0;

  int GetDeviceCaps(int I) override
  {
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
  platform::Canvas* GetCanvas() override { return Page.get(); }
  std::vector<platform::PaperInfo> Papers() override { return {A4}; }
  platform::PaperInfo Paper() override { return A4; }
  bool SetPaper(const platform::PaperInfo& P) override
  {
    return P.Width == A4.Width && P.Height == A4.Height;
  }
  platform::PageMetrics PortraitMetrics() override
  {
    const int W = GetDeviceCaps(platform::HORZRES), H = GetDeviceCaps(platform::VERTRES);
    return {W, H, 0, 0, W, H};
  }
  void BeginDoc() override
  {
    if (!Page)
      NewCanvas();
    Page->Clear();
    Busy = true;
    Pages = 1;
  }
  void NewPage() override
  {
    Calls += static_cast<long long>(Page->Calls().size());
    Page->Clear();
    ++Pages;
  }
  void EndDoc() override
  {
    Calls += static_cast<long long>(Page->Calls().size());
    Busy = false;
  }

private:
  void NewCanvas()
  {
    Page = std::make_unique<platform::RecordingCanvas>(
      platform::DT_RASPRINTER, Dpi, Dpi, GetDeviceCaps(platform::HORZRES), GetDeviceCaps(platform::VERTRES));
    for (int I : {platform::PHYSICALWIDTH, platform::PHYSICALHEIGHT, platform::HORZSIZE, platform::VERTSIZE})
      Page->SetDeviceCap(I, GetDeviceCaps(I));
  }
};

double PeakRssMiB()
{
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_maxrss) / 1024.0;
}

void Run(benchmark::State& State, bool ToPdf)
{
  const int Count = int(State.range(0));
  const QString File = AddressFile(Count);
  auto* Names = new PdfName;
  Names->Name = Dir().filePath(QStringLiteral("serial%1.pdf").arg(Count));
  platform::SetFileDialogs(std::unique_ptr<platform::FileDialogService>(Names));
  SetPrintAnswers(std::make_unique<BenchAnswers>());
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
  auto C = OpenSourceConnection(dskText, File, QString(), nullptr);
  C->Run(TQuerySpec{QFileInfo(File).fileName().replace(QLatin1Char('.'), QLatin1Char('#')), QString(), 0},
         Records, nullptr);
  if (Records.RecordCount() != Count) {
    State.SkipWithError("wrong record count");
    return;
  }
  const double SnapshotRss = PeakRssMiB();
  Child.Records = &Records;
  for (auto _ : State) {
    Records.First();
    TEtikettPrinter Job(&Child);
    Job.Print();
  }
  State.counters["labels/s"] =
    benchmark::Counter(double(Count) * double(State.iterations()), benchmark::Counter::kIsRate);
  State.counters["peak_rss_MiB"] = PeakRssMiB();
  State.counters["rss_after_load_MiB"] = SnapshotRss;
  if (ToPdf)
    State.counters["pdf_bytes/label"] = double(QFileInfo(Names->Name).size()) / Count;
  else
    State.counters["calls/label"] = double(Dropping->Calls) / (double(Count) * double(State.iterations()));
  if (!Records.Eof())
    State.SkipWithError("not every record was printed");
  // QUIRA_BENCH_KEEP=folder keeps the PDF there, to look at it.
  if (const QString Keep = qEnvironmentVariable("QUIRA_BENCH_KEEP"); !Keep.isEmpty() && ToPdf)
    QFile::rename(Names->Name, Keep + QLatin1Char('/') + QFileInfo(Names->Name).fileName());
  QFile::remove(Names->Name);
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
BENCHMARK(BM_SerialToDroppingPrinter)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
  qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
  QApplication App(argc, argv);
  ResetLocalizer();
  RegisterGlobalDefaultTexts(Localizer());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ResetLocalizer();
  return 0;
}
