#pragma once

// A printer for tests: its printers, papers and capabilities are fields the
// test sets; what the program asked of it and every job are written down.
//
//   FakePrinterList printer;                  // installs it as the program's printer
//   FakePrinterList none({});                 // a machine without any printer
//   printer->DpiX = 300;
//   ... print ...
//   EXPECT_EQ(printer->Log, QStringList({"BeginDoc", "NewPage", "EndDoc"}));
//   printer->Page->Lines();                  // the drawing calls of the job
//
// The guard's destructor puts the default printer back.

#include "platform/CanvasPrinter.h"
#include "platform/CanvasRecording.h"

#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class FakePrinterDevice : public platform::PrinterDevice
{
public:
  FakePrinterDevice();

  // Installed printers; Index is the current one. ListCalls counts the
  // times the list was asked for.
  QStringList Printers{QStringLiteral("Fake Printer"), QStringLiteral("Other Printer")};
  int Index = 0;
  int ListCalls = 0;
  // Printers deleted meanwhile: the next RefreshPrinters takes them off the
  // list; the current one among them gives its place to the first printer.
  QStringList Deleted;
  // Description of the current printer (the name comes from Printers).
  platform::PrinterDescription Desc;

  // Papers the driver lists, and whether it takes sizes of our own
  // (AddForm) and lists them among its papers afterwards.
  std::vector<platform::PaperInfo> PaperList;
  bool OwnSizes = true;
  bool FormsListed = true;
  std::vector<platform::PaperInfo> Forms;
  // Printers of their own papers: one named here lists only these, starts
  // on the first of them and takes no size of the program's own.
  std::map<QString, std::vector<platform::PaperInfo>> OwnPapers;
  // Papers SetPaper refuses although they are listed.
  QStringList Refused;
  platform::PaperInfo CurrentPaper;

  // The device: dpi and unprintable margins in pixels of the portrait page.
  int DpiX = 600;
  int DpiY = 600;
  int MarginLeft = 0;
  int MarginTop = 0;
  int MarginRight = 0;
  int MarginBottom = 0;
  int OrientationValue = platform::poPortrait;
  int LandscapeAngleValue = 90;
  int CopiesValue = 1;
  int MaxCopiesValue = 1;
  bool ColorValue = true;
  QString TitleValue;
  bool PropertiesOk = false;
  // Runs inside the properties dialog and every paper change, as a
  // driver's code would.
  std::function<void()> DriverCode;

  // The job: NewPage number FailAtPage (1 = the first NewPage) raises a
  // printer error; BeginDoc raises one when FailBeginDoc is set.
  int FailAtPage = 0;
  bool FailBeginDoc = false;
  // Called at every NewPage, before it is written down.
  std::function<void()> OnNewPage;

  // What happened, in order: "BeginDoc", "NewPage", "EndDoc", "Abort",
  // "SetPaper <name>", "AddForm <name>", "DeleteForm <name>",
  // "ResetToDefaults", "SetPrinterIndex <i>".
  QStringList Log;
  // Pages of the last job (1 after BeginDoc, one more per NewPage).
  int Pages = 0;
  // Copies asked for when the last job began, and its printer and paper.
  int JobCopies = 0;
  QString JobPrinter;
  platform::PaperInfo JobPaper;
  // The drawing of the last job; PageStarts[i] is the index of the first
  // call of page i + 1.
  std::unique_ptr<platform::RecordingCanvas> Page;
  std::vector<size_t> PageStarts;
  bool PrintingValue = false;
  bool AbortedValue = false;

  // The calls of page N (from 1) as text.
  QStringList PageLines(int N) const;
  // Log entries that start with Prefix.
  QStringList LogOf(const QString& Prefix) const;

  int GetDeviceCaps(int Index) override;
  bool Printing() override { return PrintingValue; }
  platform::Canvas* GetCanvas() override { return Page.get(); }

  QStringList InstalledPrinters() override
  {
    ++ListCalls;
    return Printers;
  }
  QString RefreshPrinters() override;
  int PrinterIndex() override { return Index; }
  void SetPrinterIndex(int I) override;
  QString DeviceName() override { return Printers.value(Index); }
  platform::PrinterDescription Description() override;

  std::vector<platform::PaperInfo> Papers() override;
  platform::PaperInfo Paper() override { return CurrentPaper; }
  bool SetPaper(const platform::PaperInfo& P) override;
  bool AddForm(const platform::PaperInfo& P) override;
  void DeleteForm(const QString& Name) override;
  void ResetToDefaults() override;

  int Orientation() override { return OrientationValue; }
  void SetOrientation(int V) override { OrientationValue = V; }
  int LandscapeAngle() override { return LandscapeAngleValue; }
  int Copies() override { return CopiesValue; }
  void SetCopies(int V) override { CopiesValue = V; }
  int MaxCopies() override { return MaxCopiesValue; }
  bool Color() override { return ColorValue; }
  void SetColor(bool V) override { ColorValue = V; }
  platform::PageMetrics PortraitMetrics() override;
  bool ShowProperties() override
  {
    if (DriverCode)
      DriverCode();
    return PropertiesOk;
  }

  QString Title() override { return TitleValue; }
  void SetTitle(const QString& V) override { TitleValue = V; }
  void BeginDoc() override;
  void NewPage() override;
  void EndDoc() override;
  void Abort() override;
  bool Aborted() override { return AbortedValue; }

  static platform::PaperInfo A4() { return {QStringLiteral("A4"), 2100, 2970, platform::DMPAPER_A4}; }
};

class FakePrinterList
{
public:
  // The fake's own two printers.
  FakePrinterList();
  explicit FakePrinterList(std::initializer_list<QString> Printers);
  ~FakePrinterList();
  FakePrinterList(const FakePrinterList&) = delete;
  FakePrinterList& operator=(const FakePrinterList&) = delete;
  FakePrinterDevice* operator->() const { return Device; }
  FakePrinterDevice* Device;
};
