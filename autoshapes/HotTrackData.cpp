/*
 * Converts the adjust-handle block to and from its stored form: a 32-bit handle count, then eight
 * 28-byte handles, all little-endian whatever the host order. Reading checks the size, the count,
 * the kinds in use and every value, and throws Exception through Damaged on the first failure. The
 * stream calls wrap these two, and the ini writer emits rounded text values.
 */
#include "autoshapes/HotTrackData.h"

#include "core/Exception.h"
#include "core/MemIniFile.h"
#include "core/Numerics.h"
#include "core/StreamHelp.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

void PutSingle(char* P, float V)
{
  // The float's bits are copied whole, so the stored Single keeps its exact value.
  uint32_t bits;
  std::memcpy(&bits, &V, 4);
  qToLittleEndian(bits, P);
}

float GetSingle(const char* P)
{
  const uint32_t bits = qFromLittleEndian<uint32_t>(P);
  float v;
  std::memcpy(&v, &bits, 4);
  return v;
}

constexpr float MaxHandleValue = 1.0e6f;

[[noreturn]] void Damaged() { throw Exception(QStringLiteral("Invalid shape handle data")); }

} // namespace

QByteArray THotTrackData::ToBytes() const
{
  // The buffer is zero-filled, so the three padding bytes after each kind stay zero.
  QByteArray b(ByteSize, '\0');
  char* p = b.data();
  qToLittleEndian(HandleCount, p);
  for (int i = 0; i < MaxHotTrackHandles; ++i) {
    const THotTrackHandle& h = Handles[i];
    // Handle i starts at 4 + 28·i, so handle 2 starts at 60; all eight are written, in use or not.
    char* q = p + 4 + i * HandleSize;
    q[0] = static_cast<char>(h.Kind);
    // q[1..3] stay zero
    PutSingle(q + 4, h.XValue);
    PutSingle(q + 8, h.XMin);
    PutSingle(q + 12, h.XMax);
    PutSingle(q + 16, h.YValue);
    PutSingle(q + 20, h.YMin);
    PutSingle(q + 24, h.YMax);
  }
  return b;
}

THotTrackData THotTrackData::FromBytes(const QByteArray& Bytes)
{
  if (Bytes.size() != ByteSize)
    Damaged();
  const char* p = Bytes.constData();
  THotTrackData d;
  d.HandleCount = qFromLittleEndian<int32_t>(p);
  if (d.HandleCount < 0 || d.HandleCount > MaxHotTrackHandles)
    Damaged();
  for (int i = 0; i < MaxHotTrackHandles; ++i) {
    THotTrackHandle& h = d.Handles[i];
    const char* q = p + 4 + i * HandleSize;
    h.Kind = static_cast<uint8_t>(q[0]);
    h.XValue = GetSingle(q + 4);
    h.XMin = GetSingle(q + 8);
    h.XMax = GetSingle(q + 12);
    h.YValue = GetSingle(q + 16);
    h.YMin = GetSingle(q + 20);
    h.YMax = GetSingle(q + 24);
    // Kinds are checked only for handles the count puts in use.
    if (i < d.HandleCount && h.Kind != hkCartesian && h.Kind != hkPolar)
      Damaged();
    // Shapes read their handles whatever the stored count says, so every
    // value must be a sane number (the editor keeps them within a few units).
    for (float v : {h.XValue, h.XMin, h.XMax, h.YValue, h.YMin, h.YMax})
      if (!std::isfinite(v) || std::fabs(v) > MaxHandleValue)
        Damaged();
  }
  return d;
}

void THotTrackData::WriteToStream(QIODevice& S) const
{
  const QByteArray b = ToBytes();
  StreamWriteRaw(S, b.constData(), b.size());
}

// Exactly 228 bytes are read, then validated by FromBytes.
THotTrackData THotTrackData::ReadFromStream(QIODevice& S) { return FromBytes(StreamReadBytes(S, ByteSize)); }

void WriteHotTrackDataIni(TMyMemIniFile& Ini, const QString& Section, const THotTrackData& Data)
{
  Ini.WriteString(Section, QStringLiteral("HotTrackDataAnzahl"), QString::number(Data.HandleCount));
  // The clamp keeps a count outside 0..8 from indexing past the handles.
  const int n = std::clamp(int(Data.HandleCount), 0, MaxHotTrackHandles);
  for (int i = 0; i < n; ++i) {
    const THotTrackHandle& h = Data.Handles[i];
    const struct
    {
      const char* Name;
      float Value;
    } keys[] = {{"XValue", h.XValue}, {"XMin", h.XMin}, {"XMax", h.XMax},
                {"YValue", h.YValue}, {"YMin", h.YMin}, {"YMax", h.YMax}};
    // Keys read as "HotTrackData0XValue"; a value of -0.347 becomes -34.7, rounds to -35 and is
    // written as -0.35.
    for (const auto& k : keys)
      Ini.WriteString(Section, QStringLiteral("HotTrackData%1%2").arg(i).arg(QLatin1String(k.Name)),
                      LayoutFloatToStr(double(Round((long double)k.Value * 100)) / 100.0));
  }
}
