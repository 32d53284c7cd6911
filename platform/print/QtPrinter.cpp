#include "platform/print/QtPrinter.h"

#include "platform/Services.h"
#include "platform/SharedLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cups/cups.h>
#include <cups/ppd.h>

#include <cmath>
#include <utility>

namespace platform {

namespace {

// CUPS and its TLS, Kerberos and Avahi libraries are loaded with the first
// queue the program talks to, not at start.
struct CupsFunctions
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  decltype(&cupsSetServer) SetServer;
  decltype(&cupsGetPPD2) GetPPD2;
  decltype(&ppdOpenFile) OpenPpd;
  decltype(&ppdClose) ClosePpd;
#pragma GCC diagnostic pop
  decltype(&cupsAddOption) AddOption;
  decltype(&cupsFreeOptions) FreeOptions;
  decltype(&cupsPrintFile) PrintFile;
  decltype(&cupsLastErrorString) LastErrorString;
};

// SharedLibraryError when the library is missing.
const CupsFunctions& Cups()
{
  static SharedLibrary Library{"libcups.so.2"};
  static const CupsFunctions Functions = [] {
    CupsFunctions F;
    Library.Resolve(F.SetServer, "cupsSetServer");
    Library.Resolve(F.GetPPD2, "cupsGetPPD2");
    Library.Resolve(F.OpenPpd, "ppdOpenFile");
    Library.Resolve(F.ClosePpd, "ppdClose");
    Library.Resolve(F.AddOption, "cupsAddOption");
    Library.Resolve(F.FreeOptions, "cupsFreeOptions");
    Library.Resolve(F.PrintFile, "cupsPrintFile");
    Library.Resolve(F.LastErrorString, "cupsLastErrorString");
    return F;
  }();
  return Functions;
}

// The way the queue turns a portrait page into a landscape one, as its PPD
// tells the filters that rotate the job's landscape pages onto the paper:
// counter-clockwise (90) or clockwise (270).
int QueueLandscapeAngle(const QString& Queue)
{
  int Angle = 90;
  const CupsFunctions* C = nullptr;
  try {
    C = &Cups();
  } catch (const SharedLibraryError&) {
    return Angle; // without CUPS no queue turns pages
  }
  // The PPD interface is the only one that tells; it is marked as old.
  const char* File = C->GetPPD2(CUPS_HTTP_DEFAULT, Queue.toUtf8().constData());
  if (!File)
    return Angle;
  const QByteArray Path(File);
  if (ppd_file_t* Ppd = C->OpenPpd(Path.constData())) {
    if (Ppd->landscape < 0)
      Angle = 270;
    C->ClosePpd(Ppd);
  }
  QFile::remove(QFile::decodeName(Path));
  return Angle;
}

std::function<bool(QPrinter&)>& PageSetupDialog()
{
  static std::function<bool(QPrinter&)> Dialog;
  return Dialog;
}

PaperInfo PaperOf(const QPageSize& Size)
{
  const QSizeF MM = Size.size(QPageSize::Millimeter);
  PaperInfo P;
  P.Name = Size.name();
  P.Width = int(std::lround(MM.width() * 10));
  P.Height = int(std::lround(MM.height() * 10));
  const int Code = Size.windowsId();
  P.Paper = Size.id() == QPageSize::Custom || Code <= 0 ? DMPAPER_USER : Code;
  return P;
}

// What the PDF printer offers besides sizes of the program's own.
const QPageSize::PageSizeId PdfSizes[] = {
  QPageSize::A3,         QPageSize::A4,         QPageSize::A5,         QPageSize::A6,
  QPageSize::B5,         QPageSize::Letter,     QPageSize::Legal,      QPageSize::Executive,
  QPageSize::EnvelopeDL, QPageSize::EnvelopeC5, QPageSize::EnvelopeC6,
};

bool SameSize(const PaperInfo& A, const PaperInfo& B) { return A.Width == B.Width && A.Height == B.Height; }

int CapsOf(QPrinter& Printer, int Index)
{
  const int Dpi = Printer.resolution();
  const QPageLayout Layout = Printer.pageLayout();
  const QRect Full = Layout.fullRectPixels(Dpi);
  const QRect Paint = Layout.paintRectPixels(Dpi);
  switch (Index) {
  case TECHNOLOGY: return DT_RASPRINTER;
  case LOGPIXELSX:
  case LOGPIXELSY: return Dpi;
  case HORZRES: return Paint.width();
  case VERTRES: return Paint.height();
  case PHYSICALWIDTH: return Full.width();
  case PHYSICALHEIGHT: return Full.height();
  case PHYSICALOFFSETX: return Paint.left() - Full.left();
  case PHYSICALOFFSETY: return Paint.top() - Full.top();
  case HORZSIZE: return Dpi ? int(std::lround(Paint.width() * 25.4 / Dpi)) : 0;
  case VERTSIZE: return Dpi ? int(std::lround(Paint.height() * 25.4 / Dpi)) : 0;
  case BITSPIXEL: return 24;
  default: return 0;
  }
}

} // namespace

QtPrinterDevice::QtPrinterDevice(bool WithCups)
{
  if (WithCups) {
    // Read CUPS_SERVER again: the queues of the server named now. Without
    // the library Qt finds no queue either, and the PDF printer remains.
    try {
      Cups().SetServer(nullptr);
    } catch (const SharedLibraryError&) {
    }
    const QString Default = QPrinterInfo::defaultPrinterName();
    for (const QString& Name : QPrinterInfo::availablePrinterNames()) {
      if (Name == Default)
        FIndex = int(FList.size());
      FList.push_back({Name, false});
    }
    if (Default.isEmpty())
      FIndex = int(FList.size());
  }
  FList.push_back({PdfPrinterName(), true});
  MakeSettingsPrinter();
  ResetToDefaults();
}

QtPrinterDevice::~QtPrinterDevice()
{
  if (FPrinting)
    Abort();
  FCanvas.reset();
  FJobPrinter.reset();
}

void QtPrinterDevice::SetPageSetupDialog(std::function<bool(QPrinter&)> Dialog)
{
  PageSetupDialog() = std::move(Dialog);
}

bool QtPrinterDevice::IsPdf() const { return FList[size_t(FIndex)].Pdf; }

QString QtPrinterDevice::DeviceName() { return FList[size_t(FIndex)].Name; }

QStringList QtPrinterDevice::InstalledPrinters()
{
  QStringList L;
  for (const Entry& E : FList)
    L << E.Name;
  return L;
}

void QtPrinterDevice::SetPrinterIndex(int Index)
{
  if (Index < 0 || Index >= int(FList.size()) || Index == FIndex)
    return;
  FIndex = Index;
  MakeSettingsPrinter();
}

void QtPrinterDevice::MakeSettingsPrinter()
{
  FSettings = std::make_unique<QPrinter>(QPrinter::HighResolution);
  if (IsPdf()) {
    FSettings->setOutputFormat(QPrinter::PdfFormat);
    FSettings->setResolution(600);
  } else {
    FSettings->setPrinterName(DeviceName());
  }
  FSettings->setFullPage(false);
  ApplySettings(*FSettings);
}

void QtPrinterDevice::ApplySettings(QPrinter& P)
{
  if (FPaper.Width > 0 && FPaper.Height > 0) {
    P.setPageSize(PageSizeOf(FPaper));
    if (IsPdf())
      P.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  }
  P.setPageOrientation(FOrientation == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  P.setCopyCount(1);
  P.setColorMode(FColor ? QPrinter::Color : QPrinter::GrayScale);
  P.setDocName(FTitle);
}

PrinterDescription QtPrinterDevice::Description()
{
  PrinterDescription D;
  D.Name = DeviceName();
  if (IsPdf()) {
    D.Port = QStringLiteral("FILE:");
    D.Driver = QStringLiteral("PDF");
    D.IsDefault = FList.size() == 1 || QPrinterInfo::defaultPrinterName().isEmpty();
    return D;
  }
  const QPrinterInfo Info(*FSettings);
  D.Port = QStringLiteral("ipp://localhost/printers/") + D.Name;
  D.Driver = Info.makeAndModel();
  D.Comment = Info.description();
  D.Location = Info.location();
  D.IsDefault = Info.isDefault();
  switch (Info.state()) {
  case QPrinter::Idle: D.Status = 0; break;
  case QPrinter::Active: D.Status = psPrinting; break;
  case QPrinter::Aborted: D.Status = psPaused; break;
  case QPrinter::Error: D.Status = psError; break;
  }
  return D;
}

std::vector<PaperInfo> QtPrinterDevice::DevicePapers()
{
  std::vector<PaperInfo> L;
  if (IsPdf()) {
    for (QPageSize::PageSizeId Id : PdfSizes)
      L.push_back(PaperOf(QPageSize(Id)));
  } else {
    for (const QPageSize& S : QPrinterInfo(*FSettings).supportedPageSizes())
      L.push_back(PaperOf(S));
  }
  return L;
}

bool QtPrinterDevice::TakesOwnSizes()
{
  return IsPdf() || QPrinterInfo(*FSettings).supportsCustomPageSizes();
}

std::vector<PaperInfo> QtPrinterDevice::Papers()
{
  std::vector<PaperInfo> L = DevicePapers();
  if (TakesOwnSizes())
    for (const PaperInfo& F : FForms[DeviceName()])
      L.push_back(F);
  return L;
}

QPageSize QtPrinterDevice::PageSizeOf(const PaperInfo& P)
{
  if (P.Paper > 0 && P.Paper <= DMPAPER_LAST) {
    const QPageSize::PageSizeId Id = QPageSize::id(P.Paper);
    if (Id != QPageSize::Custom) {
      const QPageSize S(Id);
      if (SameSize(PaperOf(S), P))
        return S;
    }
  }
  // The printer's own paper of that name and size keeps its key.
  if (!IsPdf())
    for (const QPageSize& S : QPrinterInfo(*FSettings).supportedPageSizes())
      if (S.name() == P.Name && SameSize(PaperOf(S), P))
        return S;
  return QPageSize(QSizeF(P.Width / 10.0, P.Height / 10.0), QPageSize::Millimeter, P.Name,
                   QPageSize::ExactMatch);
}

bool QtPrinterDevice::SetPaper(const PaperInfo& P)
{
  if (P.Width <= 0 || P.Height <= 0)
    return false;
  bool Listed = false;
  for (const PaperInfo& L : Papers())
    if (SameSize(L, P) && (L.Paper == P.Paper || L.Name == P.Name)) {
      Listed = true;
      break;
    }
  if (!Listed && !TakesOwnSizes())
    return false;
  FPaper = P;
  ApplySettings(*FSettings);
  return true;
}

bool QtPrinterDevice::AddForm(const PaperInfo& P)
{
  if (P.Name.isEmpty() || P.Width <= 0 || P.Height <= 0 || !TakesOwnSizes())
    return false;
  DeleteForm(P.Name);
  PaperInfo F = P;
  F.Paper = DMPAPER_USER;
  FForms[DeviceName()].push_back(F);
  return true;
}

void QtPrinterDevice::DeleteForm(const QString& Name)
{
  auto& L = FForms[DeviceName()];
  std::erase_if(L, [&](const PaperInfo& F) { return F.Name == Name; });
}

void QtPrinterDevice::ResetToDefaults()
{
  if (IsPdf()) {
    FPaper = PaperOf(QPageSize(QPageSize::A4));
    FColor = true;
  } else {
    const QPrinterInfo Info(*FSettings);
    const QPageSize S = Info.defaultPageSize();
    FPaper = S.isValid() ? PaperOf(S) : PaperOf(QPageSize(QPageSize::A4));
    FColor = Info.defaultColorMode() != QPrinter::GrayScale;
  }
  FOrientation = poPortrait;
  FCopies = 1;
  ApplySettings(*FSettings);
}

void QtPrinterDevice::SetOrientation(int Value)
{
  FOrientation = Value == poLandscape ? poLandscape : poPortrait;
  ApplySettings(*FSettings);
}

void QtPrinterDevice::SetCopies(int Value) { FCopies = std::max(1, Value); }

int QtPrinterDevice::MaxCopies()
{
  // CUPS makes up to 9999 copies of a job by default; the PDF file holds
  // each page once.
  return IsPdf() ? 1 : 9999;
}

int QtPrinterDevice::LandscapeAngle() { return IsPdf() ? 90 : QueueLandscapeAngle(DeviceName()); }

void QtPrinterDevice::SetColor(bool Value)
{
  FColor = Value;
  ApplySettings(*FSettings);
}

int QtPrinterDevice::GetDeviceCaps(int Index)
{
  if (FPrinting && FCanvas)
    return FCanvas->GetDeviceCaps(Index);
  return CapsOf(*FSettings, Index);
}

Canvas* QtPrinterDevice::GetCanvas() { return FCanvas.get(); }

PageMetrics QtPrinterDevice::PortraitMetrics()
{
  QPageLayout Layout = FSettings->pageLayout();
  Layout.setOrientation(QPageLayout::Portrait);
  const int Dpi = FSettings->resolution();
  const QRect Full = Layout.fullRectPixels(Dpi);
  const QRect Paint = Layout.paintRectPixels(Dpi);
  return {Full.width(),  Full.height(), Paint.left() - Full.left(), Paint.top() - Full.top(),
          Paint.width(), Paint.height()};
}

bool QtPrinterDevice::ShowProperties()
{
  if (!PageSetupDialog() || !PageSetupDialog()(*FSettings))
    return false;
  FPaper = PaperOf(FSettings->pageLayout().pageSize());
  FOrientation = FSettings->pageLayout().orientation() == QPageLayout::Landscape ? poLandscape : poPortrait;
  FColor = FSettings->colorMode() != QPrinter::GrayScale;
  ApplySettings(*FSettings);
  return true;
}

std::unique_ptr<QPrinter> QtPrinterDevice::MakeJobPrinter(const QString& FileName)
{
  // Every job becomes a PDF file with the page layout of the printer.
  auto P = std::make_unique<QPrinter>(QPrinter::HighResolution);
  P->setOutputFormat(QPrinter::PdfFormat);
  P->setResolution(FSettings->resolution());
  P->setFullPage(false);
  P->setPageLayout(FSettings->pageLayout());
  P->setColorMode(FColor ? QPrinter::Color : QPrinter::GrayScale);
  P->setDocName(FTitle);
  P->setCreator(QStringLiteral("QUIRA"));
  P->setOutputFileName(FileName);
  return P;
}

void QtPrinterDevice::SetPdfDialog(const QString& Title, const QString& DocumentPath, const QString& Folder)
{
  FPdfDialogTitle = Title;
  FPdfDocument = DocumentPath;
  FPdfStartFolder = Folder;
}

void QtPrinterDevice::BeginDoc()
{
  if (FPrinting)
    throw PrinterError(QStringLiteral("Printing in progress"));
  FCanvas.reset();
  FJobPrinter.reset();
  FSpool.reset();
  FAborted = false;
  FJobPdf = IsPdf();
  FJobQueue = DeviceName();
  // What the program said of this job's file dialog holds for this job only.
  const QString DialogTitle = std::exchange(FPdfDialogTitle, QString());
  const QString Document = std::exchange(FPdfDocument, QString());
  QString Folder = std::exchange(FPdfStartFolder, QString());
  if (FJobPdf) {
    // The folder the program named; else the folder of the last PDF, the
    // documents folder, or home where there is none.
    if (Folder.isEmpty() || !QFileInfo(Folder).isDir())
      Folder = FPdfFolder;
    if (Folder.isEmpty() || !QFileInfo(Folder).isDir())
      Folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (Folder.isEmpty() || !QFileInfo(Folder).isDir())
      Folder = QDir::homePath();
    QString Suggested = QFileInfo(Document).completeBaseName();
    if (Suggested.isEmpty())
      Suggested = FTitle.isEmpty() ? QStringLiteral("Etiketten") : FTitle;
    Suggested.replace(QLatin1Char('/'), QLatin1Char('_'));
    FileDialogOptions O;
    O.Title = DialogTitle.isEmpty() ? FTitle : DialogTitle;
    O.Folder = Folder;
    O.FileName = Suggested + QStringLiteral(".pdf");
    O.Filter = QStringLiteral("PDF (*.pdf)|*.pdf");
    O.DefaultExt = QStringLiteral("pdf");
    O.OverwritePrompt = true;
    if (!FileDialogs().SaveFile(O) || O.FileName.isEmpty()) {
      FAborted = true;
      return;
    }
    QString Name = O.FileName;
    if (QFileInfo(Name).suffix().isEmpty())
      Name += QStringLiteral(".pdf");
    FPdfFile = Name;
  }
  // The pages go to a private file first: the user's PDF is replaced, and a
  // queue gets its job, only when the job ends well.
  FSpool = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("quira-job-XXXXXX")));
  if (!FSpool->isValid())
    throw PrinterError(QStringLiteral("The print job could not be started: no temporary folder"));
  FJobFile = FSpool->filePath(QStringLiteral("job.pdf"));
  FJobPrinter = MakeJobPrinter(FJobFile);
  FCanvas = std::make_unique<PrinterCanvas>(FJobPrinter.get());
  if (!FCanvas->Painter())
    throw PrinterError(QStringLiteral("The print job could not be started"));
  FPrinting = true;
}

void QtPrinterDevice::NewPage()
{
  if (!FPrinting)
    throw PrinterError(QStringLiteral("Printer is not currently printing"));
  if (!FCanvas->NewPage())
    throw PrinterError(QStringLiteral("The page could not be sent to the printer"));
}

void QtPrinterDevice::EndDoc()
{
  if (!FPrinting)
    throw PrinterError(QStringLiteral("Printer is not currently printing"));
  FPrinting = false;
  FCanvas->End();
  if (FJobPrinter->printerState() == QPrinter::Error || !QFile::exists(FJobFile))
    throw PrinterError(QStringLiteral("The print job could not be written"));
  if (FJobPdf) {
    QFile In(FJobFile);
    QSaveFile Out(FPdfFile);
    if (!In.open(QIODevice::ReadOnly) || !Out.open(QIODevice::WriteOnly))
      throw PrinterError(QStringLiteral("%1: %2").arg(FPdfFile, Out.errorString()));
    // In pieces: a long serial run makes a file of many megabytes.
    QByteArray Piece;
    while (!In.atEnd()) {
      Piece = In.read(1 << 20);
      if (Piece.isEmpty() || Out.write(Piece) != Piece.size()) {
        Out.cancelWriting();
        break;
      }
    }
    if (!Out.commit())
      throw PrinterError(QStringLiteral("%1: %2").arg(FPdfFile, Out.errorString()));
    // The next PDF is proposed beside this one only once this one is there.
    FPdfFolder = QFileInfo(FPdfFile).absolutePath();
  } else {
    SubmitToCups();
  }
  FSpool.reset();
}

void QtPrinterDevice::SubmitToCups()
{
  const QSizeF MM = FJobPrinter->pageLayout().pageSize().size(QPageSize::Millimeter);
  const QString Key = FJobPrinter->pageLayout().pageSize().key();
  QString Media;
  for (const QPageSize& S : QPrinterInfo(*FSettings).supportedPageSizes())
    if (S.key() == Key && S.isEquivalentTo(FJobPrinter->pageLayout().pageSize()))
      Media = Key;
  if (Media.isEmpty())
    Media = QStringLiteral("Custom.%1x%2mm").arg(MM.width(), 0, 'f', 2).arg(MM.height(), 0, 'f', 2);

  const CupsFunctions* C = nullptr;
  try {
    C = &Cups();
  } catch (const SharedLibraryError& E) {
    throw PrinterError(QStringLiteral("%1: %2").arg(FJobQueue, E.Text));
  }
  cups_option_t* Options = nullptr;
  int Count = 0;
  const QByteArray MediaBytes = Media.toUtf8();
  Count = C->AddOption("media", MediaBytes.constData(), Count, &Options);
  Count = C->AddOption("print-scaling", "none", Count, &Options);
  const QByteArray CopiesBytes = QByteArray::number(FCopies);
  if (FCopies > 1)
    Count = C->AddOption("copies", CopiesBytes.constData(), Count, &Options);
  if (!FColor)
    Count = C->AddOption("print-color-mode", "monochrome", Count, &Options);
  const QByteArray Queue = FJobQueue.toUtf8();
  const QByteArray File = QFile::encodeName(FJobFile);
  const QByteArray Title = (FTitle.isEmpty() ? QStringLiteral("QUIRA") : FTitle).toUtf8();
  const int Job = C->PrintFile(Queue.constData(), File.constData(), Title.constData(), Count, Options);
  C->FreeOptions(Count, Options);
  if (Job <= 0)
    throw PrinterError(QStringLiteral("%1: %2").arg(FJobQueue, QString::fromUtf8(C->LastErrorString())));
}

void QtPrinterDevice::Abort()
{
  if (!FPrinting)
    return;
  FPrinting = false;
  FAborted = true;
  // The canvas stays (drawing nothing) for whoever still holds it; the
  // unfinished file is thrown away.
  FCanvas->End();
  FSpool.reset();
}

namespace {

// The printer library is linked in whole (platform/CMakeLists.txt), so every
// program that has it prints on the PDF printer until it installs the
// desktop's printers.
[[maybe_unused]] const bool PdfPrinterIsDefault = [] {
  SetDefaultPrinterMaker([] { return std::make_unique<QtPrinterDevice>(false); });
  return true;
}();

} // namespace

} // namespace platform
