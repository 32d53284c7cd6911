#include "specials/MMFontHelper.h"

#include "core/Numerics.h"
#include "platform/FontService.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Longest em height we measure with; sizes read from a file may be absurd.
constexpr int MaxEmUnits = 1 << 20;

} // namespace

platform::FontData TMMFontHelper::MeasureFont(const platform::Font& Font, int Units)
{
  platform::FontData F = Font.Data();
  const int em = MulDiv(Font.Size(), Units, 72);
  F.Height = -std::clamp(em, 1, MaxEmUnits);
  F.PixelsPerInch = Units;
  F.Escapement = 0;
  F.Orientation = 0;
  return F;
}

float TMMFontHelper::TextWidthMM(const platform::Font& Font, const QString& Text)
{
  const int w = platform::FontService::Instance().TextWidth(MeasureFont(Font, UnitsPerInch), Text);
  return float(w * 25.4 / UnitsPerInch);
}

float TMMFontHelper::TextHeightMM(const platform::Font& Font, const QString& /*Text*/)
{
  const int h = platform::FontService::Instance().Metrics(MeasureFont(Font, UnitsPerInch)).Height;
  return float(h * 25.4 / UnitsPerInch);
}

QString TMMFontHelper::FitText(const platform::Font& Font, const QString& Text, float WidthMM)
{
  if (!std::isfinite(WidthMM))
    return QString();
  // Very wide boxes are measured at a coarser resolution so that extents
  // stay in the range the measurement handles.
  int units = UnitsPerInch;
  double maxExtentD = std::trunc(double(units) * WidthMM / 25.4);
  while (maxExtentD > 32000 && units > 1) {
    units /= 2;
    maxExtentD = std::trunc(double(units) * WidthMM / 25.4);
  }
  if (maxExtentD <= 0 || maxExtentD > 32000)
    return QString();
  const int maxExtent = int(maxExtentD);

  platform::FontService& fs = platform::FontService::Instance();
  const platform::FontData f = MeasureFont(Font, units);
  std::vector<int> adv = fs.Advances(f, Text);
  // How many characters fit, and the whole extent.
  int fit = 0;
  long long sum = 0;
  for (int a : adv) {
    if (sum + a > maxExtent)
      break;
    sum += a;
    ++fit;
  }
  long long extent = 0;
  for (int a : adv)
    extent += a;

  QString candidate = Text.left(fit);
  while (extent > maxExtent && fit > 0) {
    candidate = Text.left(fit) + QStringLiteral("...");
    extent = fs.TextWidth(f, candidate);
    --fit;
    if (fit <= 0)
      return QString();
  }
  return candidate;
}

TMMFontHelper& MMFontHelper()
{
  static TMMFontHelper helper;
  return helper;
}
