#include "platform/PcxReader.h"

#include <QVector>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace platform {

namespace {

constexpr int kPcxHeaderSize = 128;
constexpr int kPcxEndPaletteSize = 769; // the marker 12 and 256 RGB triples

uint16_t PcxU16(const uint8_t* P) { return uint16_t(P[0] | P[1] << 8); }

// The run-length coded bytes of the picture: a byte with both top bits set
// repeats the next byte (its low six bits times); any other byte stands for
// itself. Runs may cross line ends, as some writers make them.
bool PcxDecode(const uint8_t* At, const uint8_t* End, std::vector<uint8_t>& Out)
{
  size_t N = 0;
  const size_t Total = Out.size();
  while (N < Total) {
    if (At >= End)
      return false;
    const uint8_t B = *At++;
    if ((B & 0xC0) == 0xC0) {
      if (At >= End)
        return false;
      const size_t Count = std::min<size_t>(B & 0x3F, Total - N);
      std::fill_n(Out.begin() + std::ptrdiff_t(N), Count, *At++);
      N += Count;
    } else {
      Out[N++] = B;
    }
  }
  return true;
}

} // namespace

bool LooksLikePcx(const QByteArray& Head)
{
  if (Head.size() < 4)
    return false;
  const auto* P = reinterpret_cast<const uint8_t*>(Head.constData());
  const bool Version = P[1] == 0 || (P[1] >= 2 && P[1] <= 5);
  const bool Depth = P[3] == 1 || P[3] == 2 || P[3] == 4 || P[3] == 8;
  return P[0] == 10 && Version && P[2] == 1 && Depth;
}

QImage ReadPcx(const QByteArray& Data, int64_t MaxPixels)
{
  if (Data.size() <= kPcxHeaderSize || !LooksLikePcx(Data))
    return QImage();
  const auto* H = reinterpret_cast<const uint8_t*>(Data.constData());
  const int Bits = H[3];
  const int Planes = H[65];
  const int XMin = PcxU16(H + 4), YMin = PcxU16(H + 6), XMax = PcxU16(H + 8), YMax = PcxU16(H + 10);
  const int64_t LineBytes = PcxU16(H + 66);
  if (XMax < XMin || YMax < YMin)
    return QImage();
  const int W = XMax - XMin + 1, H2 = YMax - YMin + 1;
  if (int64_t(W) * H2 > MaxPixels)
    return QImage();

  enum class Kind { Indexed, Planar, Rgb } K;
  if (Planes == 1)
    K = Kind::Indexed; // 1, 2, 4 or 8 bits packed
  else if (Bits == 1 && Planes >= 2 && Planes <= 4)
    K = Kind::Planar; // up to 16 colours, one bit of the index a plane
  else if (Bits == 8 && Planes == 3)
    K = Kind::Rgb;
  else
    return QImage();
  // A line must hold the picture's width in every plane; writers pad it to
  // an even count and no further, so a longer line is a lying header.
  const int64_t Needed = (int64_t(W) * Bits + 7) / 8;
  if (LineBytes < Needed || LineBytes > (Needed + 1) / 2 * 2)
    return QImage();

  const auto* DataEnd = H + Data.size();
  // 256 colours come after the picture, behind the marker 12.
  bool EndPalette = false;
  if (K == Kind::Indexed && Bits == 8 && Data.size() >= kPcxHeaderSize + kPcxEndPaletteSize &&
      H[Data.size() - kPcxEndPaletteSize] == 12) {
    EndPalette = true;
    DataEnd -= kPcxEndPaletteSize;
  }
  // Two coded bytes give at most 63 bytes: a header that promises more is
  // refused before anything is allocated. The lines need no bound of their
  // own: the line check above leaves at most a byte a pixel and one of
  // padding in every plane, so they stay within the pixel cap.
  const int64_t Total = LineBytes * Planes * H2;
  const int64_t Coded = int64_t(DataEnd - H - kPcxHeaderSize);
  if (Total > (Coded * 63 + 1) / 2)
    return QImage();
  std::vector<uint8_t> Raw(size_t(Total), 0);
  if (!PcxDecode(H + kPcxHeaderSize, DataEnd, Raw))
    return QImage();

  const size_t Stride = size_t(LineBytes) * size_t(Planes);
  if (K == Kind::Rgb) {
    QImage Img(W, H2, QImage::Format_RGB32);
    if (Img.isNull())
      return QImage();
    for (int Y = 0; Y < H2; ++Y) {
      const uint8_t* R = Raw.data() + Stride * size_t(Y);
      const uint8_t* G = R + LineBytes;
      const uint8_t* B = G + LineBytes;
      auto* Line = reinterpret_cast<QRgb*>(Img.scanLine(Y));
      for (int X = 0; X < W; ++X)
        Line[X] = qRgb(R[X], G[X], B[X]);
    }
    return Img;
  }

  QVector<QRgb> Palette;
  const int Colours = K == Kind::Planar ? 1 << Planes : 1 << Bits;
  if (EndPalette) {
    const uint8_t* P = DataEnd + 1;
    for (int i = 0; i < 256; ++i)
      Palette.append(qRgb(P[3 * i], P[3 * i + 1], P[3 * i + 2]));
  } else if (Bits == 8) {
    // No palette at the end: grey tones where the header says so; else the
    // file lost its end.
    if (PcxU16(H + 68) != 2)
      return QImage();
    for (int i = 0; i < 256; ++i)
      Palette.append(qRgb(i, i, i));
  } else {
    for (int i = 0; i < Colours; ++i)
      Palette.append(qRgb(H[16 + 3 * i], H[17 + 3 * i], H[18 + 3 * i]));
    // A two-colour picture whose header gives no colours is black on white.
    if (Colours == 2 && Palette[0] == Palette[1])
      Palette = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
  }

  QImage Img(W, H2, QImage::Format_Indexed8);
  if (Img.isNull())
    return QImage();
  Img.setColorTable(Palette);
  for (int Y = 0; Y < H2; ++Y) {
    const uint8_t* L = Raw.data() + Stride * size_t(Y);
    uint8_t* Out = Img.scanLine(Y);
    for (int X = 0; X < W; ++X) {
      int Index = 0;
      if (K == Kind::Planar) {
        for (int P = 0; P < Planes; ++P)
          Index |= ((L[size_t(P) * size_t(LineBytes) + size_t(X / 8)] >> (7 - X % 8)) & 1) << P;
      } else {
        const int Bit = X * Bits;
        Index = (L[Bit / 8] >> (8 - Bits - Bit % 8)) & (Colours - 1);
      }
      Out[X] = uint8_t(std::min(Index, int(Palette.size()) - 1));
    }
  }
  return Img;
}

PictureResolution PcxResolution(const QByteArray& Data)
{
  if (Data.size() < 16 || !LooksLikePcx(Data))
    return {};
  const auto* H = reinterpret_cast<const uint8_t*>(Data.constData());
  const int X = PcxU16(H + 12), Y = PcxU16(H + 14);
  // As the image readers make dots per metre of dots per inch.
  const auto PerMetre = [](int Dpi) { return int(std::lround(Dpi * 100 / 2.54)); };
  return {PerMetre(X), PerMetre(Y), X > 0 && Y > 0};
}

} // namespace platform
