#include "core/PrinterSupport.h"

#include "core/Exception.h"
#include "core/FileUtils.h"
#include "core/FloatingPointGuard.h"
#include "core/Localizer.h"
#include "core/MemIniFile.h"
#include "core/Numerics.h"
#include "core/RegIniFile.h"
#include "platform/Services.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cstdlib>
#include <memory>

using platform::ApplicationPrinter;

namespace {

std::unique_ptr<TPrinterSupport>& Instance()
{
  static std::unique_ptr<TPrinterSupport> P;
  return P;
}

// Within 2 mm in both directions, not turned.
bool Near(int A, int B) { return std::abs(A - B) < 20; }

const QString BordersFile = QStringLiteral("PrinterBorders.ini");

} // namespace

TPrinterSupport& GetPrinterSupport()
{
  auto& P = Instance();
  if (!P)
    P = std::make_unique<TPrinterSupport>();
  return *P;
}

void FreePrinterSupport()
{
  Instance().reset();
  SetPrinterDpiQuery(nullptr);
}

TPrinterSupport::TPrinterSupport()
{
  SetPrinterDpiQuery([] {
    platform::PrinterDevice& P = ApplicationPrinter();
    return TPrinterDpi{P.GetDeviceCaps(platform::LOGPIXELSX), P.GetDeviceCaps(platform::LOGPIXELSY)};
  });
}
bool IsColorPrinting() { return ApplicationPrinter().Color(); }

QString TPrinterSupport::GetDeviceName() { return ApplicationPrinter().DeviceName(); }

QString TPrinterSupport::GetPortName() { return ApplicationPrinter().Description().Port; }

QString TPrinterSupport::GetPrinterKey() { return GetDeviceName().remove(QLatin1Char('\\')); }

int TPrinterSupport::GetLandscapeAngle() { return ApplicationPrinter().LandscapeAngle(); }

int TPrinterSupport::GetMaxCopies() { return ApplicationPrinter().MaxCopies(); }

void TPrinterSupport::GetPrinterInfo(TPrinterInfo& Info)
{
  const platform::PrinterDescription D = ApplicationPrinter().Description();
  if (D.Name.isEmpty())
    return;
  Info = TPrinterInfo();
  Info.PrinterName = D.Name;
  Info.PortName = D.Port;
  Info.DriverName = D.Driver;
  Info.Comment = D.Comment;
  Info.Location = D.Location;
  QString S;
  if (D.IsDefault)
    S += QStringLiteral("; ") + GetLangText(QStringLiteral("IDS_PRINTSUPP2"));
  if (D.Status != 0)
    S += QStringLiteral("; ") + FormatLangText(QStringLiteral("IDS_PRINTSUPP4"), {D.Status});
  else
    S += QStringLiteral("; ") + GetLangText(QStringLiteral("IDS_PRINTSUPP3"));
  Info.Status = S.mid(1);
}

bool TPrinterSupport::ShowProperties()
{
  if (GetDeviceName().isEmpty())
    throw Exception(GetLangText(QStringLiteral("IDS_PRINTSUPP1")));
  // The driver's dialog runs inside our process.
  FloatingPointGuard Guard;
  return ApplicationPrinter().ShowProperties();
}

void TPrinterSupport::GetPrinterBorders(TPrinterBorders& B)
{
  platform::PrinterDevice& P = ApplicationPrinter();
  const QString File = GetUserDataFile(BordersFile);
  const QString Section = GetDeviceName();
  TMyMemIniFile Ini;
  Ini.LoadFromFile(File);
  auto ReadInt = [&](const char* Name, int Default) {
    bool Ok = false;
    const int V = Ini.ReadString(Section, QLatin1String(Name), QString()).trimmed().toInt(&Ok);
    return Ok ? V : Default;
  };
  B.Width = ReadInt("Width", -1);
  // Pixels are the printer's dots: a section measured at another
  // resolution (or written before the resolution was kept with it, when
  // every queue counted 1200 dots per inch) is measured again.
  const int Dpi = GetPrinterDpiX();
  if (B.Width != -1 && ReadInt("Dpi", 0) != Dpi)
    B.Width = -1;
  if (B.Width == -1) {
    // Measured on the portrait page, without turning the user's printer.
    const platform::PageMetrics M = P.PortraitMetrics();
    B.Width = M.Width;
    B.Height = M.Height;
    B.Left = M.OffsetX;
    B.Top = M.OffsetY;
    B.Right = M.Width - M.OffsetX - M.HorzRes;
    B.Bottom = M.Height - M.OffsetY - M.VertRes;
    const std::pair<const char*, int> Values[] = {
      {"Width", B.Width}, {"Height", B.Height}, {"Left", B.Left}, {"Top", B.Top},
      {"Right", B.Right}, {"Bottom", B.Bottom}, {"Dpi", Dpi}};
    for (const auto& [Name, Value] : Values)
      Ini.WriteString(Section, QLatin1String(Name), QString::number(Value));
    // Only a cache: on a full disk the values measured now serve, and the
    // next call measures again.
    try {
      Ini.SaveToFile(File);
    } catch (const Exception&) {
    }
  } else {
    B.Height = ReadInt("Height", 0);
    B.Left = ReadInt("Left", 0);
    B.Top = ReadInt("Top", 0);
    B.Right = ReadInt("Right", 0);
    B.Bottom = ReadInt("Bottom", 0);
  }
  const long double DX = GetPrinterDpiX(), DY = GetPrinterDpiY();
  auto MM = [](int Px, long double Dpi) { return Dpi > 0 ? float(Px / Dpi * 25.4L) : 0.0f; };
  B.LeftMM = MM(B.Left, DX);
  B.RightMM = MM(B.Right, DX);
  B.WidthMM = MM(B.Width, DX);
  B.TopMM = MM(B.Top, DY);
  B.BottomMM = MM(B.Bottom, DY);
  B.HeightMM = MM(B.Height, DY);
}

QString TPrinterSupport::CustomPaperName(float Width, float Height)
{
  return Format(QStringLiteral("QX %.2f x %.2f"), {double(Width), double(Height)});
}

QString TPrinterSupport::PaperSizeText(float Width, float Height)
{
  return Format(QStringLiteral("%.2f x %.2f mm"), {double(Width), double(Height)});
}

void TPrinterSupport::ReadPapers() { Papers = ApplicationPrinter().Papers(); }

int TPrinterSupport::FindPaper(int W, int H) const
{
  for (size_t i = 0; i < Papers.size(); ++i)
    if (Near(Papers[i].Width, W) && Near(Papers[i].Height, H))
      return int(i);
  return -1;
}

bool TPrinterSupport::SelectPaper(const TPaperInfo& P, int W, int H)
{
  platform::PrinterDevice& D = ApplicationPrinter();
  if (!D.SetPaper(P))
    return false;
  const TPaperInfo Now = D.Paper();
  return Near(Now.Width, W) && Near(Now.Height, H);
}

bool TPrinterSupport::SetCustomPaperSize(float Width, float Height)
{
  // The driver is asked to change the paper.
  FloatingPointGuard Guard;
  return SetCustomPaperSizeOnce(Width, Height, true);
}

void TPrinterSupport::CheckInstalled()
{
  platform::PrinterDevice& D = ApplicationPrinter();
  if (D.Installed())
    return;
  const QString Gone = GetDeviceName();
  // The next job and dialog start on a printer that is there.
  D.RefreshPrinters();
  throw platform::PrinterError(platform::PrinterFault::PrinterGone, Gone,
                               Gone + QStringLiteral(": the printer is no longer installed"));
}

bool TPrinterSupport::SetCustomPaperSizeOnce(float Width, float Height, bool MayFallBack)
{
  const int W = Round((long double)Width * 10);
  const int H = Round((long double)Height * 10);
  try {
    ReadPapers();
    int i = FindPaper(W, H);
    if (i >= 0)
      return SelectPaper(Papers[size_t(i)], W, H);
    // No paper of the printer fits: a size of our own, when it takes one.
    platform::PrinterDevice& D = ApplicationPrinter();
    const QString Name = CustomPaperName(Width, Height);
    D.DeleteForm(Name);
    if (D.AddForm({Name, W, H, platform::DMPAPER_USER})) {
      ReadPapers();
      i = FindPaper(W, H);
      if (i >= 0)
        return SelectPaper(Papers[size_t(i)], W, H);
    }
  } catch (const std::exception&) {
    // The printer's troubles end in A4 like a refused size.
  }
  if (MayFallBack)
    SetCustomPaperSizeOnce(210, 297, false);
  return false;
}

bool TPrinterSupport::HasPaper(float Width, float Height)
{
  const TPaperInfo Now = ApplicationPrinter().Paper();
  return Near(Now.Width, Round((long double)Width * 10)) && Near(Now.Height, Round((long double)Height * 10));
}

bool TPrinterSupport::TakeOverPaper()
{
  FloatingPointGuard Guard;
  platform::PrinterDevice& D = ApplicationPrinter();
  TPaperInfo Saved = D.Paper();
  int Orientation = D.Orientation();
  if (Saved.Width <= 0 || Saved.Height <= 0) {
    Saved = {QStringLiteral("A4"), 2100, 2970, platform::DMPAPER_A4};
    Orientation = platform::poPortrait;
  }
  D.ResetToDefaults();
  D.SetOrientation(Orientation);
  if (Saved.Paper > 0 && Saved.Paper <= platform::DMPAPER_LAST)
    return SelectPaper(Saved, Saved.Width, Saved.Height);
  if (!Saved.Name.trimmed().isEmpty())
    return SelectPaper(Saved, Saved.Width, Saved.Height);
  return SetCustomPaperSize(Saved.Width / 10.0f, Saved.Height / 10.0f);
}

QString PrinterDisplayName(const QString& DeviceName)
{
  return DeviceName == platform::PdfPrinterName() ? GetLangText(QStringLiteral("IDS_PDFPRINTER"))
                                                  : DeviceName;
}

namespace {

QString FullFolderText(const QString& Folder)
{
  return FormatLangText(QStringLiteral("IDS_SAVEDISKFULL"), {QDir::toNativeSeparators(Folder)});
}

QString FullMediumText(const QString& File) { return FullFolderText(QFileInfo(File).absolutePath()); }

// Why the job's file could not be written into the temporary folder: what
// a new file there meets.
QString TempFolderReason(const QString& Folder, bool Full)
{
  if (Full)
    return FullFolderText(QDir::cleanPath(Folder));
  return CannotWriteReason(QDir(Folder).filePath(QStringLiteral(".~quira-job")));
}

// The program's words for a queue that refused the job, then the print
// service's own.
QString RefusedText(const char* Key, const platform::PrinterError& E)
{
  QString Text = FormatLangText(QLatin1String(Key), {PrinterDisplayName(E.Subject())});
  if (!E.Message().trimmed().isEmpty())
    Text += QStringLiteral("\r\n\r\n") +
            FormatLangText(QStringLiteral("IDS_PRINTSERVICESAYS"), {E.Message().trimmed()});
  return Text;
}

} // namespace

QString PageRoomText(const platform::PrinterError& E, int Preview, const QStringList& Others)
{
  const platform::PageRefusal R = E.Refusal().value_or(platform::PageRefusal{});
  const QLocale L;
  QStringList Said;
  auto Say = [&Said](const char* Key, const QVariantList& Args = {}) {
    Said << (Args.isEmpty() ? GetLangText(QLatin1String(Key)) : FormatLangText(QLatin1String(Key), Args));
  };
  if (E.Fault() == platform::PrinterFault::PageMemoryTaken) {
    // The page alone would fit: what holds the rest is elsewhere.
    Say("IDS_PAGEROOMELSEWHERE",
        {FileSizeText(std::max<qint64>(0, R.Free)), FileSizeText(R.Held), FileSizeText(R.Room)});
    if (!Preview)
      Say("IDS_PAGEROOMNOTHING");
    if (!Others.isEmpty())
      Say("IDS_PAGEROOMOTHERS", {Others.join(QStringLiteral(", "))});
    Say("IDS_PAGEROOMCLOSE");
    return Said.join(QLatin1Char(' '));
  }
  const QString Room = FileSizeText(R.Room > 0 ? R.Room : E.Subject().toLongLong());
  if (Preview)
    Say("IDS_PREVIEWPAGEROOM", {Preview, Room});
  else
    Say("IDS_PAGEROOM", {Room});
  // What the page holds that costs: one label of many elements, or many
  // labels of which each fits.
  const bool OneLabel = R.LabelAlone();
  if (OneLabel && R.LabelElements > 0)
    Say("IDS_PAGEROOMLABEL", {L.toString(std::max(1, R.Elements)), L.toString(R.LabelElements)});
  else if (!OneLabel)
    Say("IDS_PAGEROOMLABELS",
        {L.toString(R.Labels), FileSizeText(R.LabelBytes), L.toString(R.LabelsThatFit())});
  Say(R.Gradients ? "IDS_PAGEROOMGRADIENTS" : "IDS_PAGEROOMHELD");
  if (!Preview)
    Say("IDS_PAGEROOMNOTHING");
  if (OneLabel)
    Say(R.Gradients ? "IDS_PAGEROOMSPREADGRADIENTS" : "IDS_PAGEROOMSPREAD");
  else
    Say(R.Gradients ? "IDS_PAGEROOMFEWERGRADIENTS" : "IDS_PAGEROOMFEWER");
  return Said.join(QLatin1Char(' '));
}

QString PrinterErrorText(const platform::PrinterError& E)
{
  switch (E.Fault()) {
  case platform::PrinterFault::FileNotWritten:
    if (E.MediumFull())
      return FormatLangText(QStringLiteral("IDS_CANNOTSAVEFILE"), {E.Subject()}) +
             QStringLiteral("\r\n\r\n") + FullMediumText(E.Subject());
    return CannotSaveMessage(E.Subject());
  case platform::PrinterFault::TempNotWritten: return TempFolderReason(E.Subject(), E.MediumFull());
  case platform::PrinterFault::PrinterGone:
    return FormatLangText(QStringLiteral("IDS_PRINTERGONE"), {PrinterDisplayName(E.Subject())});
  case platform::PrinterFault::QueueNotAccepting: return RefusedText("IDS_PRINTERREJECTS", E);
  case platform::PrinterFault::QueueNotAllowed: return RefusedText("IDS_PRINTERNOTALLOWED", E);
  case platform::PrinterFault::NoPrintService: return RefusedText("IDS_PRINTSERVICEDOWN", E);
  case platform::PrinterFault::QueueRefused: return RefusedText("IDS_PRINTERREFUSED", E);
  case platform::PrinterFault::PageTooLarge:
  case platform::PrinterFault::PageFiguresTooLarge:
  case platform::PrinterFault::PageMemoryTaken: return PageRoomText(E);
  case platform::PrinterFault::Other: break;
  }
  return E.Message();
}

void RefreshPrinterList()
{
  platform::PrinterDevice& D = ApplicationPrinter();
  const QString Gone = D.RefreshPrinters();
  if (!Gone.isEmpty())
    platform::ShowMessage(FormatLangText(QStringLiteral("IDS_PRINTERREPLACED"),
                                         {PrinterDisplayName(Gone), PrinterDisplayName(D.DeviceName())}));
}

bool ConfirmStoppedPrinter(const QString& DeviceName)
{
  return platform::Confirm(
    FormatLangText(QStringLiteral("IDS_PRINTERSTOPPED"), {PrinterDisplayName(DeviceName)}));
}

bool TakeSheetPaper(float Width, float Height)
{
  TPrinterSupport& S = GetPrinterSupport();
  if (S.HasPaper(Width, Height) || S.SetCustomPaperSize(Width, Height))
    return true;
  S.CheckInstalled();
  const platform::PaperInfo Now = ApplicationPrinter().Paper();
  return platform::Confirm(
    FormatLangText(QStringLiteral("IDS_ETIKETTPRINTER4"),
                   {TPrinterSupport::PaperSizeText(Now.Width / 10.0f, Now.Height / 10.0f),
                    TPrinterSupport::PaperSizeText(Width, Height)}));
}
