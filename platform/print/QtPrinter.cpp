#include "platform/print/QtPrinter.h"

#include "platform/PrintedPage.h"
#include "platform/SaveFile.h"
#include "platform/Services.h"
#include "platform/print/CupsQueue.h"
#include "platform/print/WholePdf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <utility>

namespace platform {

namespace {

std::function<bool(QPrinter&)>& PageSetupDialog()
{
  static std::function<bool(QPrinter&)> Dialog;
  return Dialog;
}

std::function<bool(const QString&)>& StoppedQueueQuestion()
{
  static std::function<bool(const QString&)> Question;
  return Question;
}

std::function<QString(const QString&)>& PdfFileRefusal()
{
  static std::function<QString(const QString&)> Refusal;
  return Refusal;
}

constexpr int PdfPrinterDpi = FallbackQueueDpi;

// The folder a job's file is written in first, named when it could not be.
QString JobTempFolder() { return QDir::tempPath(); }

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

QtPrinterDevice::QtPrinterDevice(bool WithCups) : FWithCups(WithCups)
{
  // Read CUPS_SERVER again: the queues of the server named now. Without the
  // library Qt finds no queue either, and the PDF printer remains.
  if (FWithCups)
    ResetCupsServer();
  ReadPrinterList();
  MakeSettingsPrinter();
  ResetToDefaults();
}

void QtPrinterDevice::ReadPrinterList()
{
  FList.clear();
  FIndex = 0;
  if (FWithCups) {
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
}

bool QtPrinterDevice::Installed() { return IsPdf() || StateOfQueue(DeviceName()) != QueueState::Gone; }

QString QtPrinterDevice::RefreshPrinters()
{
  if (!FWithCups || FPrinting)
    return QString();
  const QString Current = DeviceName();
  ReadPrinterList();
  for (size_t I = 0; I < FList.size(); ++I)
    if (FList[I].Name == Current) {
      FIndex = int(I);
      return QString();
    }
  MakeSettingsPrinter();
  return Current;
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

void QtPrinterDevice::SetStoppedQueueQuestion(std::function<bool(const QString&)> Question)
{
  StoppedQueueQuestion() = std::move(Question);
}

void QtPrinterDevice::SetPdfFileRefusal(std::function<QString(const QString&)> Refusal)
{
  PdfFileRefusal() = std::move(Refusal);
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
    FSetup = QueueSetup();
    FSettings->setOutputFormat(QPrinter::PdfFormat);
    FSettings->setResolution(PdfPrinterDpi);
  } else {
    FSettings->setPrinterName(DeviceName());
    // The job is laid out on the queue's own dots (bars of a barcode are
    // whole dots wide), not on the toolkit's 1200 dpi.
    FSetup = ReadQueueSetup(DeviceName());
    // A queue whose driver names no usable resolution gets the fallback.
    FSettings->setResolution(FSetup.Dpi > 0 ? FSetup.Dpi : FallbackQueueDpi);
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

int QtPrinterDevice::LandscapeAngle() { return IsPdf() ? 90 : FSetup.LandscapeAngle; }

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
  FJobResolution = FSetup.ResolutionChoice;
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
    O.RefuseFile = PdfFileRefusal();
    if (!FileDialogs().SaveFile(O) || O.FileName.isEmpty()) {
      FAborted = true;
      return;
    }
    QString Name = O.FileName;
    if (QFileInfo(Name).suffix().isEmpty())
      Name += QStringLiteral(".pdf");
    FPdfFile = Name;
  } else {
    // Said before the pages are drawn, not found out when they are sent.
    switch (StateOfQueue(FJobQueue)) {
    case QueueState::Gone:
      // The next job and dialog start on a printer that is there.
      RefreshPrinters();
      throw PrinterError(PrinterFault::PrinterGone, FJobQueue,
                         QStringLiteral("%1: the printer is no longer installed").arg(FJobQueue));
    case QueueState::Stopped:
      if (StoppedQueueQuestion() && !StoppedQueueQuestion()(FJobQueue)) {
        FAborted = true;
        return;
      }
      break;
    case QueueState::Ready:
    case QueueState::Unknown: break;
    }
  }
  // The pages go to a private file first: the user's PDF is replaced, and a
  // queue gets its job, only when the job ends well.
  FSpool = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("quira-job-XXXXXX")));
  if (!FSpool->isValid()) {
    const QString Why = FSpool->errorString();
    FSpool.reset();
    throw PrinterError(PrinterFault::TempNotWritten, JobTempFolder(),
                       QStringLiteral("No folder for the print job in %1: %2").arg(JobTempFolder(), Why));
  }
  FJobFile = FSpool->filePath(QStringLiteral("job.pdf"));
  FJobPrinter = MakeJobPrinter(FJobFile);
  FCanvas = std::make_unique<PrinterCanvas>(FJobPrinter.get());
  if (!FCanvas->Painter()) {
    FSpool.reset();
    throw PrinterError(PrinterFault::TempNotWritten, JobTempFolder(),
                       QStringLiteral("The print job's file could not be made in %1").arg(JobTempFolder()));
  }
  FPrinting = true;
  BeginPrintedPage();
}

void QtPrinterDevice::NewPage()
{
  if (!FPrinting)
    throw PrinterError(QStringLiteral("Printer is not currently printing"));
  if (!FCanvas->NewPage())
    throw PrinterError(QStringLiteral("The page could not be sent to the printer"));
  // The page before is in the job's file now, and its memory free.
  BeginPrintedPage();
}

void QtPrinterDevice::EndDoc()
{
  if (!FPrinting)
    throw PrinterError(QStringLiteral("Printer is not currently printing"));
  FPrinting = false;
  FCanvas->End();
  // However the job ends, its file goes.
  struct DropSpool
  {
    std::unique_ptr<QTemporaryDir>& Spool;
    ~DropSpool() { Spool.reset(); }
  } Drop{FSpool};
  // The PDF writer does not tell a write that failed (a full temporary
  // folder): the file must prove whole before it is handed on.
  if (FJobPrinter->printerState() == QPrinter::Error || !IsWholePdfFile(FJobFile))
    throw PrinterError(PrinterFault::TempNotWritten, JobTempFolder(),
                       QStringLiteral("The print job could not be written whole"),
                       MediumIsFull(FSpool->path()));
  if (FJobPdf) {
    CopyToPdfFile();
    // The next PDF is proposed beside this one only once this one is there.
    FPdfFolder = QFileInfo(FPdfFile).absolutePath();
  } else {
    SubmitToCups();
  }
}

void QtPrinterDevice::CopyToPdfFile()
{
  QFile In(FJobFile);
  if (!In.open(QIODevice::ReadOnly))
    throw PrinterError(PrinterFault::TempNotWritten, JobTempFolder(), In.errorString());
  SaveFile Out(FPdfFile);
  auto Failed = [&] {
    // The reason before cancelWriting, which forgets it and frees the disk.
    const QString Why = Out.errorString();
    const bool Full = MediumIsFull(QFileInfo(FPdfFile).absolutePath());
    Out.cancelWriting();
    return PrinterError(PrinterFault::FileNotWritten, FPdfFile, QStringLiteral("%1: %2").arg(FPdfFile, Why),
                        Full);
  };
  if (!Out.open(QIODevice::WriteOnly))
    throw Failed();
  // In pieces: a long serial run makes a file of many megabytes.
  while (!In.atEnd()) {
    const QByteArray Piece = In.read(1 << 20);
    if (Piece.isEmpty() || Out.write(Piece) != Piece.size())
      throw Failed();
  }
  if (!CommitSaveFile(Out))
    throw Failed();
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

  QueueOptions Options{{"media", Media.toUtf8()}, {"print-scaling", "none"}};
  // The queue prints at the resolution the job was laid out for.
  if (!FJobResolution.isEmpty())
    Options.append(qMakePair(QByteArray("Resolution"), FJobResolution));
  if (FCopies > 1)
    Options.append(qMakePair(QByteArray("copies"), QByteArray::number(FCopies)));
  if (!FColor)
    Options.append(qMakePair(QByteArray("print-color-mode"), QByteArray("monochrome")));
  QString Error;
  QueueRefusal Why = QueueRefusal::Other;
  if (SubmitToQueue(FJobQueue, FJobFile, FTitle.isEmpty() ? QStringLiteral("QUIRA") : FTitle, Options, Error,
                    Why) > 0)
    return;
  const QueueState State = Why == QueueRefusal::NotFound ? QueueState::Gone : StateOfQueue(FJobQueue);
  if (State == QueueState::Gone) {
    RefreshPrinters();
    throw PrinterError(PrinterFault::PrinterGone, FJobQueue, QStringLiteral("%1: %2").arg(FJobQueue, Error));
  }
  // A server that cannot be reached fails the job as an error of its own
  // ("No such file or directory" for a local socket that is gone).
  if (Why == QueueRefusal::Other && State == QueueState::Unknown)
    Why = QueueRefusal::NoService;
  // The user reads the reason in the program's words; the print service's
  // (in English, mostly) may follow.
  PrinterFault Fault = PrinterFault::QueueRefused;
  switch (Why) {
  case QueueRefusal::NotAccepting: Fault = PrinterFault::QueueNotAccepting; break;
  case QueueRefusal::NotAllowed: Fault = PrinterFault::QueueNotAllowed; break;
  case QueueRefusal::NoService: Fault = PrinterFault::NoPrintService; break;
  case QueueRefusal::NotFound:
  case QueueRefusal::Other: break;
  }
  throw PrinterError(Fault, FJobQueue, Error);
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
