#include "platform/FontService.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMutex>
#include <QSet>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iterator>

namespace platform {

struct FontService::Face
{
  QRawFont Design; // pixel size = units per em, so advances are design units
  int UnitsPerEm = 2048;
  int WinAscent = 0;
  int WinDescent = 0;
  int HheaAscender = 0;
  int HheaDescender = 0;
  int HheaLineGap = 0;
  int AvgCharWidth = 0;
  int MaxAdvance = 0;
  QHash<char16_t, int> Advance;       // design units per UTF-16 unit
  QHash<char16_t, quint32> Glyphs;    // the glyph drawn per UTF-16 unit
  int Latin[256];                     // the same for the first 256; -1 until asked
  QHash<int, QRawFont> Sized;         // by em pixels
  QHash<quint64, QPainterPath> Paths; // by em pixels and glyph
};

namespace {

int16_t ReadS16(const QByteArray& Table, int Offset)
{
  if (Offset + 2 > Table.size())
    return 0;
  return qFromBigEndian<int16_t>(Table.constData() + Offset);
}

uint16_t ReadU16(const QByteArray& Table, int Offset)
{
  if (Offset + 2 > Table.size())
    return 0;
  return qFromBigEndian<uint16_t>(Table.constData() + Offset);
}

// Units * Em / UnitsPerEm rounded to the nearest, halves away from zero,
// exactly (in integers).
int ScaleRound(long long Units, long long Em, long long UnitsPerEm)
{
  const long long N = Units * Em;
  const long long D = UnitsPerEm;
  return int(N >= 0 ? (2 * N + D) / (2 * D) : -((2 * -N + D) / (2 * D)));
}

uint32_t ReadU32(const QByteArray& Table, int Offset)
{
  if (Offset < 0 || Offset + 4 > Table.size())
    return 0;
  return qFromBigEndian<uint32_t>(Table.constData() + Offset);
}

// The installed families, shared by every thread's service.
struct InstalledFamilyList
{
  QMutex Lock;
  QStringList Names;
  bool Read = false;
  QHash<QString, bool> Symbol; // by family, lower case
  std::atomic<int> Generation{0};
};

InstalledFamilyList& InstalledFamilies()
{
  static InstalledFamilyList List;
  return List;
}

QStringList InstalledFamilyNames()
{
  InstalledFamilyList& L = InstalledFamilies();
  QMutexLocker Hold(&L.Lock);
  if (!L.Read) {
    L.Names = QFontDatabase::families();
    L.Read = true;
  }
  return L.Names;
}

// The installed family (Qt's name, foundry included where Qt adds one)
// that Face names, without regard to case; empty when none does.
QString InstalledFamilyOf(const QString& Face)
{
  const QString Name = Face.trimmed();
  if (Name.isEmpty())
    return {};
  const QStringList Families = InstalledFamilyNames();
  QStringList Foundries;
  for (const QString& F : Families) {
    if (F.compare(Name, Qt::CaseInsensitive) == 0)
      return F;
    if (FontService::FamilyWithoutFoundry(F).compare(Name, Qt::CaseInsensitive) == 0)
      Foundries << F;
  }
  if (Foundries.isEmpty())
    return {};
  // The one Qt draws for the bare name, so that what a window shows in that
  // font and what is measured and drawn here is the same font.
  const QString Drawn = QFontInfo(QFont(Name)).family();
  for (const QString& F : Foundries)
    if (F.compare(Drawn, Qt::CaseInsensitive) == 0)
      return F;
  return Foundries.first();
}

// Characters that faces often lack, with the forms drawn instead, nearest
// first: a word processor's non-breaking hyphen and blank.
struct CharacterStandIn
{
  char16_t Char;
  char16_t Forms[2];
};
constexpr CharacterStandIn CharacterStandIns[] = {
  {0x2011, {0x2010, u'-'}},
  {0x00A0, {u' ', 0}},
};

quint32 RawGlyph(const QRawFont& Raw, char32_t Ch)
{
  if (!Raw.isValid())
    return 0;
  const QList<quint32> G = Raw.glyphIndexesForString(QString::fromUcs4(&Ch, 1));
  return G.isEmpty() ? 0 : G.first();
}

bool FontTablesSaySymbol(const QRawFont& Raw)
{
  const QByteArray Cmap = Raw.fontTable("cmap");
  const int Count = ReadU16(Cmap, 2);
  for (int i = 0; i < Count && 4 + 8 * i + 4 <= Cmap.size(); ++i)
    if (ReadU16(Cmap, 4 + 8 * i) == 3 && ReadU16(Cmap, 4 + 8 * i + 2) == 0)
      return true;
  const QByteArray Os2 = Raw.fontTable("OS/2");
  // The code-page ranges came with version 1 of the table.
  return ReadU16(Os2, 0) >= 1 && Os2.size() >= 82 && (ReadU32(Os2, 78) & 0x80000000u) != 0;
}

} // namespace

void FontService::RefreshFamilies()
{
  InstalledFamilyList& L = InstalledFamilies();
  QMutexLocker Hold(&L.Lock);
  L.Names = QFontDatabase::families();
  L.Read = true;
  L.Symbol.clear();
  ++L.Generation;
}

bool FontService::IsSymbolFamily(const QString& Family)
{
  const QString Key = Family.trimmed().toLower();
  if (Key.isEmpty())
    return false;
  InstalledFamilyList& L = InstalledFamilies();
  {
    QMutexLocker Hold(&L.Lock);
    auto It = L.Symbol.constFind(Key);
    if (It != L.Symbol.constEnd())
      return *It;
  }
  const QString Installed = InstalledFamilyOf(Family);
  bool Result = false;
  if (!Installed.isEmpty()) {
    QFont Q(Installed);
    Q.setPixelSize(100);
    const QRawFont Raw = QRawFont::fromFont(Q);
    Result = Raw.isValid() && Raw.familyName().compare(Installed, Qt::CaseInsensitive) == 0 &&
             FontTablesSaySymbol(Raw);
  }
  QMutexLocker Hold(&L.Lock);
  if (L.Symbol.size() >= 4096)
    L.Symbol.clear();
  L.Symbol.insert(Key, Result);
  return Result;
}

bool FontService::IsSymbolWritingSystem(const QString& Family)
{
  if (IsSymbolFamily(Family))
    return true;
  const QString Name = InstalledFamilyOf(Family);
  return !Name.isEmpty() && QFontDatabase::writingSystems(Name).contains(QFontDatabase::Symbol);
}

QString FontService::FamilyWithoutFoundry(const QString& Family)
{
  if (!Family.endsWith(QLatin1Char(']')))
    return Family;
  const qsizetype Open = Family.lastIndexOf(QLatin1String(" ["));
  return Open > 0 ? Family.left(Open) : Family;
}

QStringList FontService::UserFamilyNames(const QStringList& QtFamilies)
{
  // The makers of each family: foundries alike but for case and blanks are
  // one maker, "UKWN" (a font that names none) and none at all no maker.
  QHash<QString, QSet<QString>> Makers;
  for (const QString& F : QtFamilies) {
    const QString Base = FamilyWithoutFoundry(F);
    QSet<QString>& M = Makers[Base.toLower()];
    if (Base.size() == F.size())
      continue;
    QString Foundry = F.mid(Base.size() + 2);
    Foundry.chop(1);
    Foundry = Foundry.simplified().remove(QLatin1Char(' ')).toLower();
    if (!Foundry.isEmpty() && Foundry != QLatin1String("ukwn"))
      M.insert(Foundry);
  }
  QStringList Out;
  QSet<QString> Listed;
  for (const QString& F : QtFamilies) {
    const QString Base = FamilyWithoutFoundry(F);
    const QString Name = Makers.value(Base.toLower()).size() > 1 ? F : Base;
    if (Listed.contains(Name.toLower()))
      continue;
    Listed.insert(Name.toLower());
    Out << Name;
  }
  return Out;
}

FontService& FontService::Instance()
{
  // Qt's font engines belong to the thread that made them, so every thread
  // has its own service and caches. The main thread's is never destroyed:
  // its raw fonts must not outlive the application's font database at
  // exit. Worker threads free theirs when they end.
  struct Holder
  {
    FontService* Service = nullptr;
    bool Owned = false;
    ~Holder()
    {
      if (Owned)
        delete Service;
    }
  };
  thread_local Holder Local;
  if (!Local.Service) {
    Local.Service = new FontService;
    const QCoreApplication* app = QCoreApplication::instance();
    Local.Owned = app && QThread::currentThread() != app->thread();
  }
  return *Local.Service;
}

QString FontService::ResolveFamily(const QString& Face) const
{
  const QString Key = Face.trimmed().toLower();
  if (Key == QLatin1String("arial") || Key == QLatin1String("helvetica") ||
      Key == QLatin1String("ms sans serif") || Key == QLatin1String("microsoft sans serif") || Key.isEmpty())
    return QStringLiteral("Liberation Sans");
  if (Key == QLatin1String("times new roman") || Key == QLatin1String("times"))
    return QStringLiteral("Liberation Serif");
  if (Key == QLatin1String("courier new") || Key == QLatin1String("courier"))
    return QStringLiteral("Liberation Mono");
  if (Key == QLatin1String("arial narrow"))
    return QStringLiteral("Liberation Sans Narrow");
  const QString Installed = InstalledFamilyOf(Face);
  return Installed.isEmpty() ? QStringLiteral("Liberation Sans") : Installed;
}

FontService::Face& FontService::FaceOf(const FontData& F)
{
  const int Generation = InstalledFamilies().Generation.load();
  if (Generation != FGeneration) {
    // Fonts came or went: names may resolve to other families now.
    for (QHash<QString, Face*>& ByName : FacesByName)
      ByName.clear();
    Faces.clear();
    FLastFace = nullptr;
    FLastStyle = -1;
    FGeneration = Generation;
  }
  const int Styles = (F.Style & fsBold ? 1 : 0) | (F.Style & fsItalic ? 2 : 0);
  if (FLastFace && FLastStyle == Styles && FLastName == F.Name)
    return *FLastFace;
  QHash<QString, Face*>& ByName = FacesByName[Styles];
  Face* Found = ByName.value(F.Name);
  if (!Found) {
    Found = &ResolvedFace(F.Name, Styles & 1, Styles & 2);
    // Names come from documents: a damaged one must not grow this without end.
    if (ByName.size() >= 4096)
      ByName.clear();
    ByName.insert(F.Name, Found);
  }
  FLastName = F.Name;
  FLastStyle = Styles;
  FLastFace = Found;
  return *Found;
}

FontService::Face& FontService::ResolvedFace(const QString& Name, bool Bold, bool Italic)
{
  const QString Family = ResolveFamily(Name);
  const QString Key = Family + QLatin1Char('|') + QChar(Bold ? 'b' : '-') + QChar(Italic ? 'i' : '-');
  auto It = Faces.find(Key);
  if (It != Faces.end())
    return **It;

  auto Fc = std::make_shared<Face>();
  std::fill(std::begin(Fc->Latin), std::end(Fc->Latin), -1);
  QFont Q(Family);
  Q.setBold(Bold);
  Q.setItalic(Italic);
  Q.setPixelSize(100);
  QRawFont Raw = QRawFont::fromFont(Q);
  if (!Raw.isValid()) {
    QFont Fallback(QStringLiteral("DejaVu Sans"));
    Fallback.setPixelSize(100);
    Raw = QRawFont::fromFont(Fallback);
  }
  Fc->UnitsPerEm = Raw.isValid() && Raw.unitsPerEm() > 0 ? int(Raw.unitsPerEm()) : 2048;
  Fc->Design = Raw;
  if (Raw.isValid())
    Fc->Design.setPixelSize(Fc->UnitsPerEm);

  const QByteArray Os2 = Raw.isValid() ? Raw.fontTable("OS/2") : QByteArray();
  const QByteArray Hhea = Raw.isValid() ? Raw.fontTable("hhea") : QByteArray();
  Fc->AvgCharWidth = ReadS16(Os2, 2);
  Fc->WinAscent = ReadU16(Os2, 74);
  Fc->WinDescent = ReadU16(Os2, 76);
  Fc->HheaAscender = ReadS16(Hhea, 4);
  Fc->HheaDescender = ReadS16(Hhea, 6);
  Fc->HheaLineGap = ReadS16(Hhea, 8);
  Fc->MaxAdvance = ReadU16(Hhea, 10);
  if (Fc->WinAscent + Fc->WinDescent == 0) {
    // No Windows metrics: take the horizontal header's.
    Fc->WinAscent = Fc->HheaAscender > 0 ? Fc->HheaAscender : Fc->UnitsPerEm * 9 / 10;
    Fc->WinDescent = Fc->HheaDescender < 0 ? -Fc->HheaDescender : Fc->UnitsPerEm / 5;
  }
  // Newer fonts average over all their glyphs; the average width of a text
  // font is the weighted mean of the lower-case letters and the space, as
  // the older fonts these faces replace define it.
  static const int Weights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6,  35, 20, 56,
                                  56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2,  166};
  const std::vector<int> Lower = DesignAdvances(*Fc, QStringLiteral("abcdefghijklmnopqrstuvwxyz "));
  long Sum = 0;
  bool AllThere = true;
  for (int i = 0; i < 27; ++i) {
    Sum += long(Lower[size_t(i)]) * Weights[i];
    AllThere = AllThere && Lower[size_t(i)] > 0;
  }
  if (AllThere)
    Fc->AvgCharWidth = int(Sum / 1000);
  if (Fc->AvgCharWidth <= 0)
    Fc->AvgCharWidth = Fc->UnitsPerEm / 2;
  return *Faces.insert(Key, Fc).value();
}

int FontService::EmPixels(const FontData& F)
{
  if (F.Height < 0)
    return -F.Height;
  if (F.Height == 0)
    return 12; // the device's default size
  Face& Fc = FaceOf(F);
  // A positive height is the cell height (ascent + descent).
  const int Cell = Fc.WinAscent + Fc.WinDescent;
  return std::max(1, int(std::lround(double(F.Height) * Fc.UnitsPerEm / Cell)));
}

FontService::AcrossScale FontService::Across(const Face& Fc, const FontData& F, int Em) const
{
  if (F.Width <= 0 || Fc.AvgCharWidth <= 0)
    return {Em, Fc.UnitsPerEm};
  // At most 256 times wider or narrower than the face's own.
  const long long Natural = (long long)Fc.AvgCharWidth * Em;
  const long long Lo = std::max<long long>(1, Natural / (256LL * Fc.UnitsPerEm));
  const long long Hi = std::max<long long>(Lo, Natural * 256 / Fc.UnitsPerEm);
  return {std::clamp<long long>(F.Width, Lo, Hi), Fc.AvgCharWidth};
}

double FontService::HorizontalScale(const FontData& F)
{
  if (F.Width <= 0)
    return 1.0;
  Face& Fc = FaceOf(F);
  const int Em = EmPixels(F);
  const AcrossScale A = Across(Fc, F, Em);
  return double(A.Num) * Fc.UnitsPerEm / (double(A.Den) * Em);
}

TextMetric FontService::Metrics(const FontData& F)
{
  Face& Fc = FaceOf(F);
  const int Em = EmPixels(F);
  TextMetric M;
  M.EmHeight = Em;
  M.Ascent = ScaleRound(Fc.WinAscent, Em, Fc.UnitsPerEm);
  M.Descent = ScaleRound(Fc.WinDescent, Em, Fc.UnitsPerEm);
  M.Height = M.Ascent + M.Descent;
  M.InternalLeading = std::max(0, M.Height - Em);
  const int Gap = Fc.HheaLineGap - ((Fc.WinAscent + Fc.WinDescent) - (Fc.HheaAscender - Fc.HheaDescender));
  M.ExternalLeading = std::max(0, ScaleRound(Gap, Em, Fc.UnitsPerEm));
  const AcrossScale A = Across(Fc, F, Em);
  M.AveCharWidth = ScaleRound(Fc.AvgCharWidth, A.Num, A.Den);
  M.MaxCharWidth = ScaleRound(Fc.MaxAdvance, A.Num, A.Den);
  return M;
}

quint32 FontService::FaceGlyph(Face& Fc, char16_t C)
{
  auto It = Fc.Glyphs.constFind(C);
  if (It != Fc.Glyphs.constEnd())
    return *It;
  quint32 G = RawGlyph(Fc.Design, C);
  for (const CharacterStandIn& S : CharacterStandIns)
    if (S.Char == C)
      for (char16_t Form : S.Forms)
        if (G == 0 && Form != 0)
          G = RawGlyph(Fc.Design, Form);
  Fc.Glyphs.insert(C, G);
  return G;
}

quint32 FontService::Glyph(const FontData& F, char32_t Ch)
{
  Face& Fc = FaceOf(F);
  return Ch < 0x10000 ? FaceGlyph(Fc, char16_t(Ch)) : RawGlyph(Fc.Design, Ch);
}

int FontService::DesignAdvance(Face& Fc, char16_t C)
{
  if (C < 256 && Fc.Latin[C] >= 0)
    return Fc.Latin[C];
  auto It = Fc.Advance.constFind(C);
  int Adv = 0;
  if (It != Fc.Advance.constEnd()) {
    Adv = *It;
  } else if (Fc.Design.isValid()) {
    QList<quint32> Glyphs = Fc.Design.glyphIndexesForString(QString(QChar(C)));
    if (!Glyphs.isEmpty()) {
      // Measured as drawn: a character the face lacks by the form drawn for it.
      if (Glyphs.first() == 0)
        Glyphs.first() = FaceGlyph(Fc, C);
      const QList<QPointF> A = Fc.Design.advancesForGlyphIndexes(Glyphs, QRawFont::UseDesignMetrics);
      if (!A.isEmpty())
        Adv = int(std::lround(A.first().x()));
    }
    Fc.Advance.insert(C, Adv);
  }
  if (C < 256)
    Fc.Latin[C] = Adv;
  return Adv;
}

void FontService::DesignAdvances(Face& Fc, const QString& Text, std::vector<int>& Result)
{
  Result.assign(size_t(Text.size()), 0);
  for (int i = 0; i < Text.size(); ++i) {
    const char16_t C = Text[i].unicode();
    if (QChar::isLowSurrogate(C))
      continue;
    if (QChar::isHighSurrogate(C) && i + 1 < Text.size() && Fc.Design.isValid()) {
      // Outside the basic plane: measure the pair (rare; not cached).
      const QList<quint32> Glyphs = Fc.Design.glyphIndexesForString(Text.mid(i, 2));
      const QList<QPointF> A = Fc.Design.advancesForGlyphIndexes(Glyphs, QRawFont::UseDesignMetrics);
      Result[size_t(i)] = A.isEmpty() ? 0 : int(std::lround(A.first().x()));
      continue;
    }
    Result[size_t(i)] = DesignAdvance(Fc, C);
  }
}

std::vector<int> FontService::DesignAdvances(Face& Fc, const QString& Text)
{
  std::vector<int> Result;
  DesignAdvances(Fc, Text, Result);
  return Result;
}

void FontService::Advances(const FontData& F, const QString& Text, std::vector<int>& Result)
{
  Face& Fc = FaceOf(F);
  const AcrossScale S = Across(Fc, F, EmPixels(F));
  DesignAdvances(Fc, Text, Result);
  for (int& A : Result)
    A = ScaleRound(A, S.Num, S.Den);
}

std::vector<int> FontService::Advances(const FontData& F, const QString& Text)
{
  std::vector<int> Result;
  Advances(F, Text, Result);
  return Result;
}

int FontService::TextWidth(const FontData& F, const QString& Text)
{
  Face& Fc = FaceOf(F);
  const AcrossScale S = Across(Fc, F, EmPixels(F));
  int Sum = 0;
  for (QChar Ch : Text) {
    if (Ch.isSurrogate()) {
      // Outside the basic plane: the general way.
      Sum = 0;
      for (int A : Advances(F, Text))
        Sum += A;
      return Sum;
    }
    Sum += ScaleRound(DesignAdvance(Fc, Ch.unicode()), S.Num, S.Den);
  }
  return Sum;
}

QRawFont FontService::RawFont(const FontData& F)
{
  Face& Fc = FaceOf(F);
  const int Em = EmPixels(F);
  auto It = Fc.Sized.find(Em);
  if (It != Fc.Sized.end())
    return *It;
  QRawFont Raw = Fc.Design;
  if (Raw.isValid())
    Raw.setPixelSize(Em);
  if (Fc.Sized.size() > 64)
    Fc.Sized.clear();
  Fc.Sized.insert(Em, Raw);
  return Raw;
}

QPainterPath FontService::GlyphPath(const FontData& F, quint32 Glyph)
{
  Face& Fc = FaceOf(F);
  const int Em = EmPixels(F);
  const quint64 Key = (quint64(quint32(Em)) << 32) | Glyph;
  auto It = Fc.Paths.find(Key);
  if (It != Fc.Paths.end())
    return *It;
  if (Fc.Paths.size() > 8192)
    Fc.Paths.clear();
  QRawFont Raw = RawFont(F);
  QPainterPath P = Raw.isValid() ? Raw.pathForGlyph(Glyph) : QPainterPath();
  Fc.Paths.insert(Key, P);
  return P;
}

QFont FontService::QtFont(const FontData& F)
{
  QFont Q(ResolveFamily(F.Name));
  Q.setPixelSize(std::max(1, EmPixels(F)));
  Q.setBold(F.Style & fsBold);
  Q.setItalic(F.Style & fsItalic);
  Q.setUnderline(F.Style & fsUnderline);
  Q.setStrikeOut(F.Style & fsStrikeOut);
  Q.setKerning(false);
  Q.setHintingPreference(QFont::PreferNoHinting);
  if (F.Width > 0)
    Q.setStretch(std::clamp(int(std::lround(HorizontalScale(F) * 100)), 1, 4000));
  return Q;
}

} // namespace platform
