#pragma once

#include <QByteArray>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

// Little-endian values of a byte range, read by their offset. A read that
// would pass the range's end gives 0, so a damaged length or offset from a
// file never reads beyond the bytes that are there; readers that must
// refuse such a record ask Has() first.
struct TLittleEndianBytes
{
  std::span<const uint8_t> B;

  TLittleEndianBytes() = default;
  explicit TLittleEndianBytes(std::span<const uint8_t> Bytes) : B(Bytes) {}
  TLittleEndianBytes(const uint8_t* Data, size_t Size) : B(Data, Size) {}
  explicit TLittleEndianBytes(const QByteArray& Bytes)
    : B(reinterpret_cast<const uint8_t*>(Bytes.constData()), size_t(Bytes.size()))
  {}

  size_t Size() const { return B.size(); }
  bool Has(size_t Offset, size_t Count) const { return Offset <= B.size() && Count <= B.size() - Offset; }
  uint8_t U8(size_t At) const { return At < B.size() ? B[At] : 0; }
  uint16_t U16(size_t At) const { return Has(At, 2) ? uint16_t(B[At] | B[At + 1] << 8) : 0; }
  int16_t S16(size_t At) const { return int16_t(U16(At)); }
  uint32_t U32(size_t At) const
  {
    return Has(At, 4) ? uint32_t(B[At]) | uint32_t(B[At + 1]) << 8 | uint32_t(B[At + 2]) << 16 |
                          uint32_t(B[At + 3]) << 24
                      : 0;
  }
  int32_t S32(size_t At) const { return int32_t(U32(At)); }
  uint64_t U64(size_t At) const { return Has(At, 8) ? uint64_t(U32(At)) | uint64_t(U32(At + 4)) << 32 : 0; }
  int64_t S64(size_t At) const { return int64_t(U64(At)); }
  float F32(size_t At) const { return std::bit_cast<float>(U32(At)); }
  double F64(size_t At) const { return std::bit_cast<double>(U64(At)); }
  std::span<const uint8_t> Sub(size_t At, size_t Count) const
  {
    return Has(At, Count) ? B.subspan(At, Count) : std::span<const uint8_t>();
  }
};
