// Measuring of the rich-text tokens through the font service.
#include "richtext/RTFBasicDrawer.h"

#include "platform/FontService.h"

#include <QFontDatabase>
#include <QHash>

namespace {

platform::FontData FontOf(const TRTFToken& T, int PixelsPerInch)
{
  platform::FontData F;
  F.PixelsPerInch = PixelsPerInch;
  if (T.Kind == tkAlignment) {
    // No font of its own: the device's default height.
    F.Name = QStringLiteral("Arial");
    F.Height = 0;
    return F;
  }
  F.Name = T.Format.FontName;
  F.Height = -int((int64_t(T.Format.Size) * PixelsPerInch + 36) / 72);
  F.Style = T.Format.Style;
  F.Color = T.Format.Color;
  F.Charset = T.Format.Charset;
  return F;
}

} // namespace

QString TRTFBasicDrawer::InstalledFontName(const QString& Name)
{
  // Asking the font database is slow and every text repeats its font table.
  static QHash<QString, QString> Known;
  const auto It = Known.constFind(Name);
  if (It != Known.constEnd())
    return *It;
  auto& FS = platform::FontService::Instance();
  static const QString Fallback = FS.ResolveFamily(QStringLiteral("\x01"));
  QString Result = QStringLiteral("Arial");
  if (!Name.isEmpty() && (QFontDatabase::hasFamily(Name) || FS.ResolveFamily(Name) != Fallback ||
                          Name.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0))
    Result = Name;
  if (Known.size() < 1000) // font tables of damaged texts must not grow it without end
    Known.insert(Name, Result);
  return Result;
}

void TRTFBasicDrawer::MeasureTokens(int PixelsPerInch)
{
  if (PixelsPerInch <= 0) {
    HoldParsed();
    return;
  }
  auto& FS = platform::FontService::Instance();
  const double MM = 25.4 / PixelsPerInch;
  // Runs of tokens share a font: its metrics are asked once per run.
  platform::FontData Last;
  platform::TextMetric M;
  bool HaveMetrics = false;
  std::vector<int> A;
  for (TRTFToken& T : FTokens) {
    if (T.Kind != tkAlignment && T.Format.FontName == QLatin1String("Default"))
      T.Format.FontName = QStringLiteral("Arial");
    const platform::FontData F = FontOf(T, PixelsPerInch);
    if (!HaveMetrics || F.Height != Last.Height || F.Style != Last.Style || F.Name != Last.Name) {
      M = FS.Metrics(F);
      Last = F;
      HaveMetrics = true;
    }
    T.Height = float((M.Height + M.ExternalLeading) * MM);
    T.Ascent = float(M.Ascent * MM);
    T.Advances.clear();
    switch (T.Kind) {
    case tkParagraphEnd:
    case tkAlignment: T.Width = 0; break;
    case tkWord:
    case tkField: {
      FS.Advances(F, T.Text, A);
      T.Advances.resize(A.size());
      float Sum = 0;
      int Pixels = 0;
      for (size_t k = 0; k < A.size(); ++k) {
        Sum += float(A[k] * MM);
        T.Advances[k] = Sum;
        Pixels += A[k];
      }
      T.Width = float(Pixels * MM);
      break;
    }
    default: T.Width = float(FS.TextWidth(F, T.Text) * MM);
    }
  }
  HoldParsed();
}
