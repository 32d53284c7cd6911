#include "printing/PrinterChoice.h"

#include "core/Localizer.h"
#include "core/PrinterSupport.h"
#include "core/RegIniFile.h"

TPrinterChoice::TPrinterChoice()
{
  platform::PrinterDevice& P = platform::ApplicationPrinter();
  Name = P.DeviceName();
  Paper = P.Paper();
  Orientation = P.Orientation();
  Copies = P.Copies();
  Color = P.Color();
}

void TPrinterChoice::Restore() const
{
  platform::PrinterDevice& P = platform::ApplicationPrinter();
  const int Index = int(P.InstalledPrinters().indexOf(Name));
  if (Index >= 0 && Index != P.PrinterIndex())
    P.SetPrinterIndex(Index);
  if (!(P.Paper() == Paper) && Paper.Width > 0)
    P.SetPaper(Paper);
  P.SetOrientation(Orientation);
  P.SetCopies(Copies);
  P.SetColor(Color);
}

QString PrinterOptionSection()
{
  return QStringLiteral("Druckoption\\") + GetPrinterSupport().GetPrinterKey();
}

bool ReadUseScanlines()
{
  return GetRegIniFile().ReadBool(PrinterOptionSection(), QStringLiteral("UseBMPScanlines"), false);
}

void WriteUseScanlines(bool Value)
{
  GetRegIniFile().WriteBool(PrinterOptionSection(), QStringLiteral("UseBMPScanlines"), Value);
}

int ReadDruckstil()
{
  return GetRegIniFile().ReadInteger(PrinterOptionSection(), QStringLiteral("Druckstil"), 2);
}

void WriteDruckstil(int Value)
{
  GetRegIniFile().WriteInteger(PrinterOptionSection(), QStringLiteral("Druckstil"), Value);
}

QString PrintDialogCaption()
{
  // French sets a blank before the colon.
  const QString Colon = Localizer().LanguageIndex() == 2 ? QStringLiteral(" : ") : QStringLiteral(": ");
  return GetLangText(QStringLiteral("IDS_DLGDRUCKENCAPTION")) + Colon +
         PrinterDisplayName(GetPrinterSupport().GetDeviceName());
}
