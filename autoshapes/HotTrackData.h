#pragma once

#include <QByteArray>
#include <QIODevice>

#include <cstdint>

class TMyMemIniFile;
class QString;

// The adjust handles of an auto shape. Documents store the block raw (228
// bytes, little-endian) inside the figure record; the figure, its tracker
// and the shape copy it whole.

enum THotTrackKind : uint8_t {
  hkCartesian = 0, // values are fractions of width/height from the centre
  hkPolar = 1,     // XValue is the radius factor, YValue the angle in degrees
};

// 28 bytes as stored: kind, three padding bytes, six Singles.
struct THotTrackHandle
{
  uint8_t Kind = hkCartesian;
  uint8_t Pad[3] = {0, 0, 0};
  float XValue = 0;
  float XMin = 0;
  float XMax = 0;
  float YValue = 0;
  float YMin = 0;
  float YMax = 0;

  bool operator==(const THotTrackHandle&) const = default;
};

constexpr int MaxHotTrackHandles = 8;

struct THotTrackData
{
  int32_t HandleCount = 0;
  THotTrackHandle Handles[MaxHotTrackHandles];

  bool operator==(const THotTrackData&) const = default;

  static constexpr int HandleSize = 28;
  static constexpr int ByteSize = 4 + MaxHotTrackHandles * HandleSize; // 228

  // The stored form. Padding bytes are always written as zeros, so a
  // document never carries stray memory contents.
  QByteArray ToBytes() const;
  // Reads the stored form; padding is ignored. Raises Exception when Bytes
  // is not 228 bytes long, the handle count lies outside 0..8, a kind in use
  // is unknown or a value is not a finite number of sane size.
  static THotTrackData FromBytes(const QByteArray& Bytes);

  void WriteToStream(QIODevice& S) const;
  static THotTrackData ReadFromStream(QIODevice& S);
};

// Template ini form: "HotTrackDataAnzahl" and, for each handle of the count,
// its six values (not the kind) rounded to hundredths.
void WriteHotTrackDataIni(TMyMemIniFile& Ini, const QString& Section, const THotTrackData& Data);
