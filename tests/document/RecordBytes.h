#pragma once

#include <QByteArray>

#include <cstdint>
#include <cstring>
#include <initializer_list>

// Builds document records byte by byte as the file layout lays them out:
// each tagged value is its tag byte and its little-endian data.
class RecordBytes
{
public:
  RecordBytes& Byte(uint8_t V)
  {
    B.append(char(V));
    return *this;
  }
  RecordBytes& Raw32(uint32_t V)
  {
    for (int i = 0; i < 4; ++i)
      B.append(char((V >> (8 * i)) & 0xFF));
    return *this;
  }
  RecordBytes& RawDouble(double V)
  {
    uint64_t bits;
    std::memcpy(&bits, &V, 8);
    for (int i = 0; i < 8; ++i)
      B.append(char((bits >> (8 * i)) & 0xFF));
    return *this;
  }
  RecordBytes& RawSingle(float V)
  {
    uint32_t bits;
    std::memcpy(&bits, &V, 4);
    return Raw32(bits);
  }
  RecordBytes& Boolean(bool V) { return Byte(0).Byte(V ? 1 : 0); }
  RecordBytes& Single(float V) { return Byte(4).RawSingle(V); }
  RecordBytes& Integer(int32_t V) { return Byte(2).Raw32(uint32_t(V)); }
  RecordBytes& OldInteger(int16_t V)
  {
    return Byte(2).Byte(uint8_t(V & 0xFF)).Byte(uint8_t((uint16_t(V) >> 8) & 0xFF));
  }
  RecordBytes& Longint(int32_t V) { return Byte(3).Raw32(uint32_t(V)); }
  RecordBytes& Double(double V) { return Byte(5).RawDouble(V); }
  // 8-bit text with its 4-byte length.
  RecordBytes& String(const QByteArray& S) { return Byte(6).Raw32(uint32_t(S.size())).Append(S); }
  // The old layout's text: one length byte.
  RecordBytes& OldString(const QByteArray& S) { return Byte(6).Byte(uint8_t(S.size())).Append(S); }
  // The base record: centre, size, two reserved values, angle.
  RecordBytes& Base(double CX, double CY, double W, double H, double R1, double R2, double A)
  {
    for (double v : {CX, CY, W, H, R1, R2, A})
      Double(v);
    return *this;
  }
  // The line part after the base record.
  RecordBytes& Line(bool Falling, double PenWidth, int32_t PenStyle, uint32_t PenColor)
  {
    return Boolean(Falling).Double(PenWidth).Integer(PenStyle).Longint(int32_t(PenColor));
  }
  // Untagged fill records of version 101.
  RecordBytes& FillNone() { return Raw32(101).Raw32(0); }
  RecordBytes& FillSolid(uint32_t Color) { return Raw32(101).Raw32(1).Raw32(Color); }
  RecordBytes& Margins(double L, double T, double R, double Bo)
  {
    return Double(L).Double(T).Double(R).Double(Bo);
  }
  RecordBytes& Append(const QByteArray& More)
  {
    B.append(More);
    return *this;
  }

  QByteArray B;
};
