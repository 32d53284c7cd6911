/*
 * Keeps a fixed number of colour slots as int32 values, -1 marking an empty one, turns colour
 * literals into values, and holds the user's custom colours as one shared list. GetCustomColors
 * creates the 32-slot list and fills it from the file on its first call; FreeCustomColors writes
 * it back and drops it, ResetCustomColors drops it unwritten, and either way the next
 * GetCustomColors reads the file again. Loading packs accepted colours into the leading slots and
 * saving writes only filled slots, so gaps between colours close on the next load.
 */
#include "core/ColorList.h"

#include "core/Debug.h"
#include "core/RegIniFile.h"
#include "platform/RegularFile.h"
#include "platform/SaveFile.h"

#include <QFile>

#include <algorithm>

#include <memory>

namespace {

// The custom-colour file holds a few dozen short lines; anything past this
// is not read.
constexpr qint64 MaxColorFileBytes = 64 * 1024;
// How many slots GetCustomColors gives the list; LoadFromFile stops after that many accepted
// lines.
constexpr int CustomColorCount = 32;

// Sets the top bit, so each system colour is negative as int32_t: SystemColor(5) is 0x80000005,
// and LoadFromFile never takes it into a slot.
constexpr int32_t SystemColor(int Index) { return int32_t(0x80000000u | uint32_t(Index)); }

struct TColorIdent
{
  const char* Name;
  int32_t Value;
};

// The colour identifiers a colour file may name; system colours are
// negative and so never taken into a list.
const TColorIdent ColorIdents[] = {
  {"clBlack", 0x000000},
  {"clMaroon", 0x000080},
  {"clGreen", 0x008000},
  {"clOlive", 0x008080},
  {"clNavy", 0x800000},
  {"clPurple", 0x800080},
  {"clTeal", 0x808000},
  {"clGray", 0x808080},
  {"clSilver", 0xC0C0C0},
  {"clRed", 0x0000FF},
  {"clLime", 0x00FF00},
  {"clYellow", 0x00FFFF},
  {"clBlue", 0xFF0000},
  {"clFuchsia", 0xFF00FF},
  {"clAqua", 0xFFFF00},
  {"clWhite", 0xFFFFFF},
  {"clMoneyGreen", 0xC0DCC0},
  {"clSkyBlue", 0xF0CAA6},
  {"clCream", 0xF0FBFF},
  {"clMedGray", 0xA4A0A0},
  {"clNone", 0x1FFFFFFF},
  {"clDefault", 0x20000000},
  {"clScrollBar", SystemColor(0)},
  {"clBackground", SystemColor(1)},
  {"clActiveCaption", SystemColor(2)},
  {"clInactiveCaption", SystemColor(3)},
  {"clMenu", SystemColor(4)},
  {"clWindow", SystemColor(5)},
  {"clWindowFrame", SystemColor(6)},
  {"clMenuText", SystemColor(7)},
  {"clWindowText", SystemColor(8)},
  {"clCaptionText", SystemColor(9)},
  {"clActiveBorder", SystemColor(10)},
  {"clInactiveBorder", SystemColor(11)},
  {"clAppWorkSpace", SystemColor(12)},
  {"clHighlight", SystemColor(13)},
  {"clHighlightText", SystemColor(14)},
  {"clBtnFace", SystemColor(15)},
  {"clBtnShadow", SystemColor(16)},
  {"clGrayText", SystemColor(17)},
  {"clBtnText", SystemColor(18)},
  {"clInactiveCaptionText", SystemColor(19)},
  {"clBtnHighlight", SystemColor(20)},
  {"cl3DDkShadow", SystemColor(21)},
  {"cl3DLight", SystemColor(22)},
  {"clInfoText", SystemColor(23)},
  {"clInfoBk", SystemColor(24)},
  {"clHotLight", SystemColor(26)},
  {"clGradientActiveCaption", SystemColor(27)},
  {"clGradientInactiveCaption", SystemColor(28)},
  {"clMenuHighlight", SystemColor(29)},
  {"clMenuBar", SystemColor(30)},
};

// Null until GetCustomColors first runs, and again after FreeCustomColors or ResetCustomColors.
std::unique_ptr<TColorList> CustomColors;

} // namespace

// Tries the identifiers first (case-insensitive, after trimming), then '$' hexadecimal, then
// decimal; Color is written only when true comes back.
bool StringToColorValue(const QString& Text, int32_t& Color)
{
  const QString t = Text.trimmed();
  if (t.isEmpty())
    return false;
  for (const TColorIdent& c : ColorIdents)
    if (t.compare(QLatin1String(c.Name), Qt::CaseInsensitive) == 0) {
      Color = c.Value;
      return true;
    }
  bool ok = false;
  if (t.startsWith(QLatin1Char('$'))) {
    // Eight hexadecimal digits at most; the top bit makes it negative.
    const QString digits = t.mid(1);
    // '$' alone or nine digits fail; '$FF' gives 255, and '$80000005' turns negative through the
    // cast.
    if (digits.isEmpty() || digits.size() > 8)
      return false;
    const uint32_t v = digits.toUInt(&ok, 16);
    if (!ok)
      return false;
    Color = int32_t(v);
    return true;
  }
  // toInt fails on values outside int rather than wrapping; a leading minus is taken and gives a
  // negative colour.
  const int v = t.toInt(&ok, 10);
  if (!ok)
    return false;
  Color = v;
  return true;
}

TColorList::TColorList(int Count) : FColors(size_t(std::max(Count, 0)), -1) {}

int32_t TColorList::GetColor(int Index) const
{
  if (Index < 0 || Index >= Count())
    return -1;
  return FColors[size_t(Index)];
}

void TColorList::SetColor(int Index, int32_t Color)
{
  if (Index >= 0 && Index < Count())
    FColors[size_t(Index)] = Color;
}

void TColorList::Clear() { std::fill(FColors.begin(), FColors.end(), -1); }

// Fallback matters only when Color is absent and no slot is empty; if it lies outside the list,
// SetColor ignores the write yet Fallback is still returned.
int TColorList::AddColor(int32_t Color, int Fallback)
{
  for (int i = 0; i < Count(); ++i)
    if (FColors[size_t(i)] == Color)
      return i;
  for (int i = 0; i < Count(); ++i)
    if (FColors[size_t(i)] == -1) {
      FColors[size_t(i)] = Color;
      return i;
    }
  SetColor(Fallback, Color);
  return Fallback;
}

// Source {5, -1, 7} gives {5, 7, -1}; the list takes Source's size whatever its own was.
void TColorList::Assign(const TColorList& Source)
{
  std::vector<int32_t> out;
  out.reserve(Source.FColors.size());
  for (int32_t c : Source.FColors)
    if (c != -1)
      out.push_back(c);
  out.resize(Source.FColors.size(), -1);
  FColors = std::move(out);
}

int TColorList::UsedCount() const
{
  return int(std::count_if(FColors.begin(), FColors.end(), [](int32_t C) { return C != -1; }));
}

// Reads no more than MaxColorFileBytes; lines split on '\n' only, and a trailing '\r' is dropped
// by the trimming in StringToColorValue.
void TColorList::LoadFromFile(const QString& FileName)
{
  Clear();
  const std::unique_ptr<QIODevice> f = platform::OpenRegularFile(FileName);
  if (!f)
    return;
  const QByteArray data = f->read(std::min(MaxColorFileBytes, f->size()));
  int slot = 0;
  for (const QByteArray& line : data.split('\n')) {
    if (slot >= Count())
      break;
    int32_t c = 0;
    // A skipped line takes no slot, so the next accepted colour fills the same one.
    if (!StringToColorValue(QString::fromLatin1(line), c) || c < 0)
      continue;
    FColors[size_t(slot++)] = c;
  }
}

bool TColorList::SaveToFile(const QString& FileName) const
{
  // 255 becomes '$000000FF'; a list with no filled slot writes an empty file.
  QByteArray out;
  for (int32_t c : FColors)
    if (c != -1)
      out += QByteArray("$") + QByteArray::number(uint32_t(c), 16).toUpper().rightJustified(8, '0') + "\r\n";
  platform::SaveFile f(FileName);
  if (!f.open(QIODevice::WriteOnly))
    return false;
  f.write(out);
  return platform::CommitSaveFile(f);
}

QString CustomColorFileName() { return GetUserDataFile(QStringLiteral("custcolo.dat")); }

TColorList& GetCustomColors()
{
  if (!CustomColors) {
    CustomColors = std::make_unique<TColorList>(CustomColorCount);
    CustomColors->LoadFromFile(CustomColorFileName());
  }
  return *CustomColors;
}

// A list never created was never used, so nothing is written then; the list is dropped even when
// writing fails.
void FreeCustomColors()
{
  if (!CustomColors)
    return;
  const QString name = CustomColorFileName();
  if (!CustomColors->SaveToFile(name))
    GetDebug().Log(QStringLiteral("custom colours not written: ") + name);
  CustomColors.reset();
}

void ResetCustomColors() { CustomColors.reset(); }
