#include "core/DruckPositionData.h"

#include "core/Localizer.h"
#include "core/PrinterSupport.h"
#include "core/RegIniFile.h"

namespace {

const QString Section = QStringLiteral("Drucker");

QString OffsetText(double Value, const char* Positive, const char* Negative)
{
  if (Value > 0)
    return SettingsFloatToStr(Value) + QLatin1Char(' ') + GetLangText(QLatin1String(Positive));
  if (Value < 0)
    return SettingsFloatToStr(-Value) + QLatin1Char(' ') + GetLangText(QLatin1String(Negative));
  return GetLangText(QStringLiteral("IDS_DLGPOSDRUCKMSG3"));
}

} // namespace

TDruckPositionData::TDruckPositionData(bool ARotated) : Rotated(ARotated) { Load(); }

void TDruckPositionData::Load()
{
  TVXRegIniFile& R = GetRegIniFile();
  const double X = R.ReadFloat(Section, QStringLiteral("OffsetX"), 0);
  const double Y = R.ReadFloat(Section, QStringLiteral("OffsetY"), 0);
  if (!Rotated) {
    OffsetX = X;
    OffsetY = Y;
  } else if (GetPrinterSupport().GetLandscapeAngle() == 90) {
    OffsetX = -Y;
    OffsetY = X;
  } else {
    OffsetX = Y;
    OffsetY = -X;
  }
}

void TDruckPositionData::Save()
{
  double X = OffsetX, Y = OffsetY;
  if (Rotated) {
    if (GetPrinterSupport().GetLandscapeAngle() == 90) {
      X = OffsetY;
      Y = -OffsetX;
    } else {
      X = -OffsetY;
      Y = OffsetX;
    }
  }
  TVXRegIniFile& R = GetRegIniFile();
  R.WriteFloat(Section, QStringLiteral("OffsetX"), X);
  R.WriteFloat(Section, QStringLiteral("OffsetY"), Y);
}

QString TDruckPositionData::GetOffsetXText() const
{
  return OffsetText(OffsetX, "IDS_DLGPOSDRUCKMSG1", "IDS_DLGPOSDRUCKMSG2");
}

QString TDruckPositionData::GetOffsetYText() const
{
  return OffsetText(OffsetY, "IDS_DLGPOSDRUCKMSG4", "IDS_DLGPOSDRUCKMSG5");
}
