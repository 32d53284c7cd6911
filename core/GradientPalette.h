#pragma once

#include "platform/CanvasTypes.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class TUserIniFile;

// Gradient types; the numbers are stored in fill records.
enum TGradienttyp : uint8_t {
  gtLinear = 0,
  gtRadial = 1,
  gtKegel = 2,         // conical
  gtRect = 3,          // square
  gtLinearDoppelt = 4, // no painter: draws nothing
};

// One colour stop of a palette.
class TGradientEntry
{
public:
  TGradientEntry(int Position, TColor Color) : FPosition(Position), FColor(Color) {}

  int Position() const { return FPosition; }
  TColor Color() const { return FColor; }
  void SetPosition(int Value);
  void SetColor(TColor Value);

  // Set by the palette that holds the stop.
  std::function<void()> OnChange;

private:
  int FPosition; // 0 ... 100
  TColor FColor;
};

// Colour stops turned into a table of ColorCount colours with smooth
// transitions. The table is built lazily: every change only marks it dirty.
class TGradientpalette
{
public:
  static constexpr int WorkTableSize = 255;
  // The most colour stops a palette read from a stream may have; none are
  // added past them, and a palette of more is not written.
  static constexpr int MaxStops = 10000;
  using TWorkTable = std::array<TColor, WorkTableSize>;

  explicit TGradientpalette(TColor StartColor = 0x000000, TColor EndColor = 0xFFFFFF);
  ~TGradientpalette();
  TGradientpalette(const TGradientpalette&) = delete;
  TGradientpalette& operator=(const TGradientpalette&) = delete;

  TGradientEntry* AddEntry(int Position, TColor Color);
  void DeleteEntry(TGradientEntry* Entry);
  TGradientEntry* GetEntry(int Index) const;
  int Count() const { return static_cast<int>(FEntries.size()); }
  int IndexOf(const TGradientEntry* Entry) const;

  void Changed();
  TColor GetColor(int Index);

  int ColorCount() const { return FColorCount; }
  void SetColorCount(int N);
  double Margin() const { return FMargin; }
  void SetMargin(double M);

  // Copies the stops and the colour count; not the margin, no OnChange.
  void Assign(const TGradientpalette& Source);

  void LoadFromStream(QIODevice& Stream);
  void SaveToStream(QIODevice& Stream) const;
  void LoadFromIni(const TUserIniFile& Ini, const QString& Section);
  void SaveToIni(TUserIniFile& Ini, const QString& Section) const;

  // The 255 colours between the stops, before they are spread over
  // ColorCount entries.
  TWorkTable BuildWorkTable();
  bool Dirty() const { return FDirty; }

  bool Updating = false;
  std::function<void(TGradientpalette*)> OnChange;

private:
  void Clear();
  void Sort();
  void BuildTable();
  // At least two stops, the ends at 0 and 100.
  void Normalize();

  std::vector<TColor> FTable;
  bool FDirty = true;
  std::vector<std::unique_ptr<TGradientEntry>> FEntries;
  int FColorCount = 256;
  double FMargin = 0;
};
