#include "core/GradientPalette.h"

#include "core/Localizer.h"
#include "core/UserIniFile.h"

#include "core/Exception.h"
#include "core/Numerics.h"
#include "core/StreamHelp.h"

#include <algorithm>
#include <utility>

namespace {

// More stops than this cannot come from the editor; a larger count in a
// stream or settings file means the data is damaged.
constexpr int MaxStops = TGradientpalette::MaxStops;

int RValue(TColor C) { return C & 0xFF; }
int GValue(TColor C) { return (C >> 8) & 0xFF; }
int BValue(TColor C) { return (C >> 16) & 0xFF; }
TColor MakeColor(int R, int G, int B)
{
  return static_cast<TColor>((R & 0xFF) | ((G & 0xFF) << 8) | ((B & 0xFF) << 16));
}

TColor Blend(TColor C1, TColor C2, double W)
{
  auto mix = [W](int a, int b) { return a + Round((b - a) * static_cast<long double>(W)); };
  return MakeColor(mix(RValue(C1), RValue(C2)), mix(GValue(C1), GValue(C2)), mix(BValue(C1), BValue(C2)));
}

} // namespace

void TGradientEntry::SetPosition(int Value)
{
  FPosition = Value;
  if (OnChange)
    OnChange();
}

void TGradientEntry::SetColor(TColor Value)
{
  FColor = Value;
  if (OnChange)
    OnChange();
}

TGradientpalette::TGradientpalette(TColor StartColor, TColor EndColor)
{
  // Two stops in their order: nothing to sort and no one to tell yet (every
  // figure makes a palette, whether it fills with a gradient or not).
  FEntries.reserve(2);
  for (const auto& [Position, Color] : {std::pair{0, StartColor}, std::pair{100, EndColor}}) {
    auto e = std::make_unique<TGradientEntry>(Position, Color);
    e->OnChange = [this] { Changed(); };
    FEntries.push_back(std::move(e));
  }
  FDirty = true;
}

TGradientpalette::~TGradientpalette() = default;

TGradientEntry* TGradientpalette::AddEntry(int Position, TColor Color)
{
  auto e = std::make_unique<TGradientEntry>(Position, Color);
  e->OnChange = [this] { Changed(); };
  TGradientEntry* p = e.get();
  FEntries.push_back(std::move(e));
  Changed();
  return p;
}

void TGradientpalette::DeleteEntry(TGradientEntry* Entry)
{
  auto it =
    std::find_if(FEntries.begin(), FEntries.end(), [Entry](const auto& e) { return e.get() == Entry; });
  if (it != FEntries.end())
    FEntries.erase(it);
  Changed();
}

TGradientEntry* TGradientpalette::GetEntry(int Index) const
{
  if (Index < 0 || Index >= Count())
    throw Exception(QStringLiteral("List index out of bounds (%1)").arg(Index));
  return FEntries[static_cast<size_t>(Index)].get();
}

int TGradientpalette::IndexOf(const TGradientEntry* Entry) const
{
  for (int i = 0; i < Count(); ++i)
    if (FEntries[static_cast<size_t>(i)].get() == Entry)
      return i;
  return -1;
}

void TGradientpalette::Sort()
{
  // Stable, so stops that share a position keep the order they were added in.
  std::stable_sort(FEntries.begin(), FEntries.end(),
                   [](const auto& a, const auto& b) { return a->Position() < b->Position(); });
}

void TGradientpalette::Changed()
{
  FDirty = true;
  // A stale table is let go: the painters build one for the bands they draw
  // and set the colour count back, and a document of many gradients would
  // otherwise keep a kilobyte in each fill that nothing reads.
  std::vector<TColor>().swap(FTable);
  Sort();
  if (!Updating && OnChange)
    OnChange(this);
}

void TGradientpalette::SetColorCount(int N)
{
  if (N != FColorCount) {
    FColorCount = N;
    Changed();
  }
}

void TGradientpalette::SetMargin(double M)
{
  if (M != FMargin) {
    FMargin = std::clamp(M, 0.0, 0.49);
    Changed();
  }
}

void TGradientpalette::Clear() { FEntries.clear(); }

TGradientpalette::TWorkTable TGradientpalette::BuildWorkTable()
{
  Sort();
  TWorkTable work{};
  if (FEntries.empty())
    return work;
  const int a = Trunc(FMargin * 255);
  const int b = 255 - Trunc(FMargin * 255);
  const TColor first = FEntries.front()->Color();
  const TColor last = FEntries.back()->Color();
  for (int k = 0; k <= a && k < WorkTableSize; ++k)
    work[static_cast<size_t>(k)] = first;
  for (int k = std::max(b, 0); k < WorkTableSize; ++k)
    work[static_cast<size_t>(k)] = last;

  const int span = b - a;
  for (size_t i = 0; i + 1 < FEntries.size(); ++i) {
    const int h = MulDiv(span, FEntries[i]->Position(), 100) + a;
    const int l = std::min(254, MulDiv(span, FEntries[i + 1]->Position(), 100) + a);
    const TColor c1 = FEntries[i]->Color();
    const TColor c2 = FEntries[i + 1]->Color();
    if (h == l) {
      if (h >= 0 && h < WorkTableSize)
        work[static_cast<size_t>(h)] = Blend(c1, c2, 0.5);
    } else if (l > h) {
      // Positions outside 0 ... 100 (possible in damaged files) only ever
      // write inside the table.
      for (int k = std::max(h, 0); k <= l; ++k) {
        const double u = static_cast<double>(k - h) / (l - h);
        const double w = u * u * (3 - 2 * u);
        work[static_cast<size_t>(k)] = Blend(c1, c2, w);
      }
    }
  }
  return work;
}

void TGradientpalette::BuildTable()
{
  const TWorkTable work = BuildWorkTable();
  const int n = std::max(FColorCount, 0);
  FTable.assign(static_cast<size_t>(n), 0);
  for (int i = 0; i < n; ++i) {
    const int w = n == 1 ? 0 : MulDiv(254, i, n - 1);
    FTable[static_cast<size_t>(i)] = work[static_cast<size_t>(std::clamp(w, 0, WorkTableSize - 1))];
  }
  FDirty = false;
}

TColor TGradientpalette::GetColor(int Index)
{
  if (FDirty)
    BuildTable();
  if (FTable.empty())
    return FEntries.empty() ? 0 : FEntries.front()->Color();
  Index = std::clamp(Index, 0, static_cast<int>(FTable.size()) - 1);
  return FTable[static_cast<size_t>(Index)];
}

void TGradientpalette::Assign(const TGradientpalette& Source)
{
  if (&Source == this)
    return;
  FDirty = true;
  FColorCount = Source.FColorCount;
  Clear();
  Updating = true;
  for (const auto& e : Source.FEntries)
    AddEntry(e->Position(), e->Color());
  Updating = false;
}

void TGradientpalette::Normalize()
{
  while (Count() < 2)
    AddEntry(0, 0x000000);
  Sort();
  if (FEntries.front()->Position() != 0)
    FEntries.front()->SetPosition(0);
  if (FEntries.back()->Position() != 100)
    FEntries.back()->SetPosition(100);
  FDirty = true;
}

void TGradientpalette::LoadFromStream(QIODevice& Stream)
{
  Clear();
  const int32_t n = StreamReadInt(Stream);
  if (n > MaxStops || static_cast<qint64>(n) * 8 > StreamBytesLeft(Stream))
    throw Exception(FormatLangText(QStringLiteral("IDS_GRADIENTDAMAGED"), {n}));
  for (int32_t i = 0; i < n; ++i) {
    const int32_t pos = StreamReadInt(Stream);
    const int32_t color = StreamReadInt(Stream);
    AddEntry(pos, static_cast<TColor>(color));
  }
  Normalize();
}

void TGradientpalette::SaveToStream(QIODevice& Stream) const
{
  // What the reader refuses is not written.
  if (Count() > MaxStops)
    throw Exception(FormatLangText(QStringLiteral("IDS_GRADIENTTOOMANYSTOPS"), {MaxStops}));
  StreamWriteInt(Stream, Count());
  for (const auto& e : FEntries) {
    StreamWriteInt(Stream, e->Position());
    StreamWriteInt(Stream, static_cast<int32_t>(e->Color()));
  }
}

void TGradientpalette::LoadFromIni(const TUserIniFile& Ini, const QString& Section)
{
  Clear();
  const int n = Ini.ReadInteger(Section, QStringLiteral("PalNumColor"), -1);
  if (n > MaxStops)
    throw Exception(FormatLangText(QStringLiteral("IDS_GRADIENTINIDAMAGED"), {n}));
  for (int i = 0; i < n; ++i) {
    const int color = Ini.ReadInteger(Section, QStringLiteral("PalColor%1").arg(i), 0xFFFFFF);
    const int pos = Ini.ReadInteger(Section, QStringLiteral("PalPos%1").arg(i), 0);
    AddEntry(pos, static_cast<TColor>(color));
  }
  Normalize();
  Changed();
}

void TGradientpalette::SaveToIni(TUserIniFile& Ini, const QString& Section) const
{
  Ini.WriteInteger(Section, QStringLiteral("PalNumColor"), Count());
  for (int i = 0; i < Count(); ++i) {
    Ini.WriteInteger(Section, QStringLiteral("PalPos%1").arg(i),
                     FEntries[static_cast<size_t>(i)]->Position());
    Ini.WriteInteger(Section, QStringLiteral("PalColor%1").arg(i),
                     static_cast<int32_t>(FEntries[static_cast<size_t>(i)]->Color()));
  }
}
