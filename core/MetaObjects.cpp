#include "core/MetaObjects.h"

#include "core/CodePage.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace metafile {

void TObjectTable::MarkFree(size_t Index, bool Free)
{
  const size_t Word = Index / 64;
  const uint64_t Bit = uint64_t(1) << (Index % 64);
  FFree[Word] = Free ? FFree[Word] | Bit : FFree[Word] & ~Bit;
  const uint64_t Summary = uint64_t(1) << (Word % 64);
  uint64_t& S = FFreeWords[Word / 64];
  S = FFree[Word] ? S | Summary : S & ~Summary;
}

size_t TObjectTable::FirstFree() const
{
  for (size_t i = 0; i < std::size(FFreeWords); ++i)
    if (FFreeWords[i]) {
      const size_t Word = i * 64 + size_t(std::countr_zero(FFreeWords[i]));
      return Word * 64 + size_t(std::countr_zero(FFree[Word]));
    }
  return FEntries.size();
}

void TObjectTable::Clear()
{
  FEntries.clear();
  std::fill(FFree.begin(), FFree.end(), 0);
  std::fill(std::begin(FFreeWords), std::end(FFreeWords), 0);
}

void TObjectTable::Reset(size_t Count)
{
  Clear();
  FEntries.resize(std::min(Count, MaxEntries));
  for (size_t i = 0; i < FEntries.size(); ++i)
    MarkFree(i, true);
}

void TObjectTable::Add(std::unique_ptr<TMetaObject> Object)
{
  const size_t Index = FirstFree();
  if (Index < FEntries.size()) {
    FEntries[Index] = std::move(Object);
    MarkFree(Index, !FEntries[Index]);
    return;
  }
  if (FEntries.size() < MaxEntries) {
    FEntries.push_back(std::move(Object));
    MarkFree(FEntries.size() - 1, !FEntries.back());
  }
}

bool TObjectTable::Put(size_t Index, std::unique_ptr<TMetaObject> Object)
{
  if (Index >= FEntries.size())
    return false;
  FEntries[Index] = std::move(Object);
  MarkFree(Index, !FEntries[Index]);
  return true;
}

void TObjectTable::Delete(size_t Index)
{
  if (Index < FEntries.size()) {
    FEntries[Index].reset();
    MarkFree(Index, true);
  }
}

TPalette ReadPaletteEntries(const TRecordBytes& P, size_t At, size_t Count)
{
  if (At > P.Size())
    return {};
  Count = std::min({Count, (P.Size() - At) / 4, kMaxPaletteEntries});
  TPalette Entries(Count);
  for (size_t i = 0; i < Count; ++i)
    Entries[i] = P.U32(At + 4 * i);
  return Entries;
}

const TPalette& DefaultPalette()
{
  static const TPalette Colors = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000,
                                  0xC0C0C0, 0xC0DCC0, 0xF0CAA6, 0xF0FBFF, 0xA4A0A0, 0x808080, 0x0000FF,
                                  0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
  return Colors;
}

TColor ResolveColor(uint32_t Ref, const TPalette* Palette)
{
  if (IsPaletteIndex(Ref)) {
    const TPalette& P = Palette ? *Palette : DefaultPalette();
    if (P.empty())
      return clBlack;
    const size_t Index = Ref & 0xFFFF;
    return (Index < P.size() ? P[Index] : P[0]) & 0xFFFFFF;
  }
  return Ref & 0xFFFFFF;
}

QString DecodeText(std::span<const uint8_t> Bytes, int Charset)
{
  if (Charset == 2) {
    QString S(qsizetype(Bytes.size()), Qt::Uninitialized);
    for (size_t i = 0; i < Bytes.size(); ++i)
      S[qsizetype(i)] = Bytes[i] == ' ' ? QChar(u' ') : QChar(char16_t(0xF000 + Bytes[i]));
    return S;
  }
  return AnsiToUnicode(QByteArray(reinterpret_cast<const char*>(Bytes.data()), qsizetype(Bytes.size())),
                       FontCodePageOfCharset(Charset));
}

platform::Pen MakePen(uint32_t Style, int Width, TColor Color, bool AllowGeometric)
{
  using platform::PenStyle;
  platform::Pen P;
  P.Color = Color & 0xFFFFFF;
  P.Width = std::abs(Width);
  switch (Style & 0x0F) {
  case 1: P.Style = PenStyle::Dash; break;
  case 2: P.Style = PenStyle::Dot; break;
  case 3: P.Style = PenStyle::DashDot; break;
  case 4: P.Style = PenStyle::DashDotDot; break;
  case 5: P.Style = PenStyle::Clear; break;
  case 6: P.Style = PenStyle::InsideFrame; break;
  case 8: P.Style = PenStyle::Dot; break; // alternate
  default: P.Style = PenStyle::Solid; break;
  }
  const uint32_t Cap = Style & 0x0F00, Join = Style & 0xF000;
  if (AllowGeometric || ((Cap || Join) && P.Width > 1)) {
    P.Geometric = true;
    P.Cap = Cap == 0x100   ? platform::PenCap::Square
            : Cap == 0x200 ? platform::PenCap::Flat
                           : platform::PenCap::Round;
    P.Join = Join == 0x1000   ? platform::PenJoin::Bevel
             : Join == 0x2000 ? platform::PenJoin::Miter
                              : platform::PenJoin::Round;
  }
  return P;
}

platform::Brush MakeBrush(uint32_t Style, TColor Color, uint32_t Hatch)
{
  using platform::BrushStyle;
  platform::Brush B;
  B.Color = Color & 0xFFFFFF;
  switch (Style) {
  case 1: B.Style = BrushStyle::Clear; break;
  case 2:
    switch (Hatch) {
    case 0: B.Style = BrushStyle::Horizontal; break;
    case 1: B.Style = BrushStyle::Vertical; break;
    case 2: B.Style = BrushStyle::FDiagonal; break;
    case 3: B.Style = BrushStyle::BDiagonal; break;
    case 4: B.Style = BrushStyle::Cross; break;
    case 5: B.Style = BrushStyle::DiagCross; break;
    default: B.Style = BrushStyle::Solid; break;
    }
    break;
  default: B.Style = BrushStyle::Solid; break;
  }
  return B;
}

platform::FontData MakeFont(int Weight, uint8_t Italic, uint8_t Underline, uint8_t StrikeOut, uint8_t Charset,
                            const QString& FaceName)
{
  platform::FontData F;
  F.Name = FaceName.trimmed().isEmpty() ? QStringLiteral("Arial") : FaceName.trimmed();
  F.Style = (Weight >= 600 ? platform::fsBold : 0) | (Italic ? platform::fsItalic : 0) |
            (Underline ? platform::fsUnderline : 0) | (StrikeOut ? platform::fsStrikeOut : 0);
  F.Charset = Charset;
  return F;
}

void SelectObject(platform::Canvas& C, const TMetaObject& Object)
{
  switch (Object.K) {
  case TMetaObject::Kind::Pen: C.SetPen(Object.Pen); break;
  case TMetaObject::Kind::Brush: C.SetBrush(Object.Brush); break;
  case TMetaObject::Kind::Font: {
    platform::FontData F = Object.Font;
    F.Color = C.GetFont().Color();
    F.PixelsPerInch = C.GetFont().PixelsPerInch();
    C.GetFont().SetData(F);
    break;
  }
  default: break; // regions, palettes and placeholders change nothing
  }
}

} // namespace metafile
