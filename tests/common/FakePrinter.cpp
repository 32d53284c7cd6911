/*
 * Stands in for the program's printer: fields the test sets decide its printers, papers, page size
 * and failures, and each request is appended to Log. BeginDoc snapshots the job's printer, paper
 * and copies and creates the recording canvas. NewPage records in PageStarts where each page's
 * calls begin, and PageLines uses that to cut the recording into pages.
 */
#include "common/FakePrinter.h"

#include "platform/PrintedPage.h"

#include <cmath>
#include <utility>

using namespace platform;

FakePrinterDevice::FakePrinterDevice()
{
  PaperList = {{QStringLiteral("Letter"), 2159, 2794, DMPAPER_LETTER},
               A4(),
               {QStringLiteral("A5"), 1480, 2100, 11},
               {QStringLiteral("Envelope C6"), 1140, 1620, 31}};
  CurrentPaper = A4();
  Desc.Driver = QStringLiteral("Fake driver");
  Desc.Port = QStringLiteral("ipp://localhost/printers/fake");
  Desc.Comment = QStringLiteral("A printer for tests");
}

QStringList FakePrinterDevice::PageLines(int N) const
{
  QStringList L;
  if (!Page || N < 1 || N > int(PageStarts.size()))
    return L;
  // Page N runs from its own start to the next page's start, and the last page runs to the end of
  // the recording; with PageStarts {0, 5} and 8 calls, page 2 is calls 5 to 7.
  const size_t From = PageStarts[size_t(N - 1)];
  const size_t To = N < int(PageStarts.size()) ? PageStarts[size_t(N)] : Page->Calls().size();
  for (size_t i = From; i < To; ++i)
    L << Page->Calls()[i].ToString();
  return L;
}

QStringList FakePrinterDevice::LogOf(const QString& Prefix) const
{
  QStringList L;
  for (const QString& S : Log)
    if (S.startsWith(Prefix))
      L << S;
  return L;
}

void FakePrinterDevice::SetPrinterIndex(int I)
{
  Log << QStringLiteral("SetPrinterIndex %1").arg(I);
  // An index outside the list is still logged, but the current printer stays as it was.
  if (I >= 0 && I < Printers.size())
    Index = I;
}

QString FakePrinterDevice::RefreshPrinters()
{
  const QString Current = DeviceName();
  for (const QString& Name : std::exchange(Deleted, {}))
    Printers.removeAll(Name);
  if (Current.isEmpty())
    return QString();
  // Example: with printers A, B and C, C current and C deleted, Index drops to 0 and "C" is
  // returned; a current printer that survives takes its new position and the result is empty.
  const int Now = int(Printers.indexOf(Current));
  Index = Now >= 0 ? Now : 0;
  return Now >= 0 ? QString() : Current;
}

PrinterDescription FakePrinterDevice::Description()
{
  PrinterDescription D = Desc;
  D.Name = DeviceName();
  return D;
}

std::vector<PaperInfo> FakePrinterDevice::Papers()
{
  if (const auto Own = OwnPapers.find(DeviceName()); Own != OwnPapers.end())
    return Own->second;
  std::vector<PaperInfo> L = PaperList;
  if (FormsListed)
    L.insert(L.end(), Forms.begin(), Forms.end());
  return L;
}

bool FakePrinterDevice::SetPaper(const PaperInfo& P)
{
  // The driver code runs before any check, so it also runs for papers that end up refused.
  if (DriverCode)
    DriverCode();
  if (Refused.contains(P.Name))
    return false;
  bool Known = false;
  // A paper counts as listed by its size alone, whatever its name.
  for (const PaperInfo& L : Papers())
    Known = Known || (L.Width == P.Width && L.Height == P.Height);
  // An unlisted size is taken only when the fake accepts own sizes and the current printer has no
  // papers of its own; a refusal is not logged.
  if (!Known && (!OwnSizes || OwnPapers.count(DeviceName())))
    return false;
  Log << QStringLiteral("SetPaper ") + P.Name;
  CurrentPaper = P;
  return true;
}

bool FakePrinterDevice::AddForm(const PaperInfo& P)
{
  if (!OwnSizes || OwnPapers.count(DeviceName()))
    return false;
  Log << QStringLiteral("AddForm ") + P.Name;
  PaperInfo F = P;
  // Forms carry the user-defined paper code, and Papers shows them only while FormsListed is set.
  F.Paper = DMPAPER_USER;
  Forms.push_back(F);
  return true;
}

void FakePrinterDevice::DeleteForm(const QString& Name)
{
  const auto Before = Forms.size();
  std::erase_if(Forms, [&](const PaperInfo& F) { return F.Name == Name; });
  if (Forms.size() != Before)
    Log << QStringLiteral("DeleteForm ") + Name;
}

void FakePrinterDevice::ResetToDefaults()
{
  Log << QStringLiteral("ResetToDefaults");
  const auto Own = OwnPapers.find(DeviceName());
  // Copies and orientation go back to their defaults too; margins, dpi and forms are left alone.
  CurrentPaper = Own != OwnPapers.end() && !Own->second.empty() ? Own->second.front() : A4();
  OrientationValue = poPortrait;
  CopiesValue = 1;
}

PageMetrics FakePrinterDevice::PortraitMetrics()
{
  // Tenths of a millimetre to pixels: A4 at 600 dpi gives 2100 / 254 * 600 = 4960.6, rounded to
  // 4961 pixels wide, and 7016 high.
  const int W = int(std::lround(CurrentPaper.Width / 254.0 * DpiX));
  const int H = int(std::lround(CurrentPaper.Height / 254.0 * DpiY));
  return {W, H, MarginLeft, MarginTop, W - MarginLeft - MarginRight, H - MarginTop - MarginBottom};
}

int FakePrinterDevice::GetDeviceCaps(int I)
{
  const PageMetrics M = PortraitMetrics();
  const bool Land = OrientationValue == poLandscape;
  // A landscape page: the portrait page turned, its top margin now on the
  // left.
  const int W = Land ? int(std::lround(CurrentPaper.Height / 254.0 * DpiX)) : M.Width;
  const int H = Land ? int(std::lround(CurrentPaper.Width / 254.0 * DpiY)) : M.Height;
  const int OX = Land ? MarginTop : MarginLeft;
  const int OY = Land ? MarginRight : MarginTop;
  const int RX = Land ? MarginBottom : MarginRight;
  const int RY = Land ? MarginLeft : MarginBottom;
  switch (I) {
  case TECHNOLOGY: return DT_RASPRINTER;
  case LOGPIXELSX: return DpiX;
  case LOGPIXELSY: return DpiY;
  case PHYSICALWIDTH: return W;
  case PHYSICALHEIGHT: return H;
  case PHYSICALOFFSETX: return OX;
  case PHYSICALOFFSETY: return OY;
  case HORZRES: return W - OX - RX;
  case VERTRES: return H - OY - RY;
  // Printable size in millimetres: A4 portrait at 600 dpi without margins gives 4961 * 25.4 / 600,
  // rounded to 210.
  case HORZSIZE: return int(std::lround((W - OX - RX) * 25.4 / DpiX));
  case VERTSIZE: return int(std::lround((H - OY - RY) * 25.4 / DpiY));
  case BITSPIXEL: return 24;
  default: return 0;
  }
}

void FakePrinterDevice::BeginDoc()
{
  // This check comes before logging, while a start refused through FailBeginDoc is logged and
  // leaves the job state unchanged.
  if (PrintingValue)
    throw PrinterError(QStringLiteral("Printing in progress"));
  Log << QStringLiteral("BeginDoc");
  if (FailBeginDoc)
    throw PrinterError(QStringLiteral("The fake refuses to start"));
  AbortedValue = false;
  Pages = 1;
  JobCopies = CopiesValue;
  JobPrinter = DeviceName();
  JobPaper = CurrentPaper;
  Page = std::make_unique<RecordingCanvas>(DT_RASPRINTER, DpiX, DpiY, GetDeviceCaps(HORZRES),
                                           GetDeviceCaps(VERTRES));
  for (int I : {PHYSICALWIDTH, PHYSICALHEIGHT, PHYSICALOFFSETX, PHYSICALOFFSETY, HORZSIZE, VERTSIZE})
    Page->SetDeviceCap(I, GetDeviceCaps(I));
  // As the program's printer: what is drawn counts against the page's room.
  Page->SetPrintedPage(true);
  PageStarts = {0};
  PrintingValue = true;
  // As the program's printer: a page's room is measured where it begins.
  BeginPrintedPage();
}

void FakePrinterDevice::NewPage()
{
  if (!PrintingValue)
    throw PrinterError(QStringLiteral("Printer is not currently printing"));
  if (OnNewPage)
    OnNewPage();
  // Pages still holds the count from before this call, so FailAtPage 1 fails the first NewPage;
  // the job then stays printing.
  if (FailAtPage > 0 && Pages == FailAtPage)
    throw PrinterError(QStringLiteral("Paper jam"));
  Log << QStringLiteral("NewPage");
  ++Pages;
  PageStarts.push_back(Page->Calls().size());
  BeginPrintedPage();
}

void FakePrinterDevice::EndDoc()
{
  if (!PrintingValue)
    throw PrinterError(QStringLiteral("Printer is not currently printing"));
  Log << QStringLiteral("EndDoc");
  PrintingValue = false;
}

void FakePrinterDevice::Abort()
{
  if (!PrintingValue)
    return;
  Log << QStringLiteral("Abort");
  PrintingValue = false;
  AbortedValue = true;
}

FakePrinterList::FakePrinterList()
{
  auto P = std::make_unique<FakePrinterDevice>();
  // The pointer is taken before ownership moves to SetApplicationPrinter.
  Device = P.get();
  SetApplicationPrinter(std::move(P));
}

FakePrinterList::FakePrinterList(std::initializer_list<QString> Printers) : FakePrinterList()
{
  Device->Printers = QStringList(Printers);
}

FakePrinterList::~FakePrinterList() { SetApplicationPrinter(nullptr); }
