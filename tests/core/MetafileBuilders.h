#pragma once

// Metafiles written byte by byte from the published record layouts, for
// the player tests (independent of the program's own WMF writer).

#include <QByteArray>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace mftest {

inline void Put16(QByteArray& B, int V)
{
  B.append(char(V & 0xFF));
  B.append(char((V >> 8) & 0xFF));
}
inline void Put32(QByteArray& B, int64_t V)
{
  Put16(B, int(V & 0xFFFF));
  Put16(B, int((V >> 16) & 0xFFFF));
}

// A placeable WMF: Rec(function, words...) appends one record.
struct Wmf
{
  int Left = 0, Top = 0, Right = 1000, Bottom = 500;
  int Objects = 4;
  QByteArray Records;
  Wmf& Rec(int Function, std::initializer_list<int> Words)
  {
    Put32(Records, 3 + int64_t(Words.size()));
    Put16(Records, Function);
    for (int W : Words)
      Put16(Records, W);
    return *this;
  }
  // A record with its parameters as raw bytes (padded to whole words).
  Wmf& Raw(int Function, QByteArray Params)
  {
    if (Params.size() % 2)
      Params.append('\0');
    Put32(Records, 3 + Params.size() / 2);
    Put16(Records, Function);
    Records += Params;
    return *this;
  }
  QByteArray Bytes(bool GoodChecksum = true, bool WithEof = true) const
  {
    QByteArray H;
    Put32(H, 0x9AC6CDD7);
    Put16(H, 0);
    Put16(H, Left);
    Put16(H, Top);
    Put16(H, Right);
    Put16(H, Bottom);
    Put16(H, 1440);
    Put32(H, 0);
    uint16_t Sum = 0;
    for (int i = 0; i < 20; i += 2)
      Sum ^= uint16_t(uint8_t(H[i]) | uint8_t(H[i + 1]) << 8);
    Put16(H, GoodChecksum ? Sum : Sum ^ 1);
    QByteArray R = Records;
    if (WithEof) {
      Put32(R, 3);
      Put16(R, 0);
    }
    QByteArray M;
    Put16(M, 1);
    Put16(M, 9);
    Put16(M, 0x300);
    Put32(M, (18 + R.size()) / 2);
    Put16(M, Objects);
    Put32(M, 0);
    Put16(M, 0);
    return H + M + R;
  }
};

// An EMF: header with frame (hundredths of a millimetre) and reference
// device, records, EOF.
struct Emf
{
  int FrameL = 0, FrameT = 0, FrameR = 2540, FrameB = 2540;
  int PxW = 1280, PxH = 1280, MmW = 320, MmH = 320;
  int Handles = 8;
  QByteArray Records;
  // Type, then 32-bit parameters.
  Emf& Rec(int Type, std::initializer_list<int64_t> Params)
  {
    Put32(Records, Type);
    Put32(Records, 8 + 4 * int64_t(Params.size()));
    for (int64_t P : Params)
      Put32(Records, P);
    return *this;
  }
  // Type with its parameter bytes as given (padded to 4).
  Emf& Raw(int Type, QByteArray Params)
  {
    while (Params.size() % 4)
      Params.append('\0');
    Put32(Records, Type);
    Put32(Records, 8 + Params.size());
    Records += Params;
    return *this;
  }
  QByteArray Bytes(bool WithEof = true) const
  {
    QByteArray R = Records;
    if (WithEof)
      R += QByteArray::fromHex("0e000000140000000000000010000000"
                               "14000000");
    QByteArray H;
    Put32(H, 1);
    Put32(H, 108);
    for (int V : {0, 0, 100, 100})
      Put32(H, V); // bounds
    for (int V : {FrameL, FrameT, FrameR, FrameB})
      Put32(H, V);
    Put32(H, 0x464D4520);
    Put32(H, 0x10000);
    Put32(H, 108 + R.size());
    Put32(H, 0); // records: not read
    Put16(H, Handles);
    Put16(H, 0);
    Put32(H, 0);
    Put32(H, 0);
    Put32(H, 0);
    Put32(H, PxW);
    Put32(H, PxH);
    Put32(H, MmW);
    Put32(H, MmH);
    Put32(H, 0);
    Put32(H, 0);
    Put32(H, 0);
    Put32(H, 0);
    Put32(H, 0);
    return H + R;
  }
};

} // namespace mftest
