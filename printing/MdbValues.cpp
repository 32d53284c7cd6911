#include "printing/MdbValues.h"

#include "printing/ExactNumber.h"

#include <QDate>
#include <QStringList>
#include <QTime>
#include <QtEndian>

#include <charconv>
#include <cmath>

namespace datasource {

namespace {

// Access keeps days from 1.1.100 to 31.12.9999.
constexpr double FirstAccessDay = -657434;
constexpr double LastAccessDay = 2958465;

// The column type codes of the results that are read.
enum TAccessResultKind : int {
  arkBoolean = 0x01,
  arkByte = 0x02,
  arkInteger = 0x03,
  arkLong = 0x04,
  arkCurrency = 0x05,
  arkSingle = 0x06,
  arkDouble = 0x07,
  arkDateTime = 0x08,
  arkText = 0x0A,
  arkMemo = 0x0C,
  arkGuid = 0x0F,
  arkDecimal = 0x10,
  arkLargeNumber = 0x13,
};

// The offsets of a stored result's wrapper.
constexpr qsizetype CalcLengthAt = 16;
constexpr qsizetype CalcValueAt = 20;

// Access's Decimals hold at most 28 digits, and so at most 28 decimals.
constexpr int AccessMaxDecimalScale = 28;

// The digits of a whole number below 2^128.
QString CalculatedDecimalDigits(unsigned __int128 V)
{
  QString Digits;
  do {
    Digits.prepend(QChar(u'0' + int(V % 10)));
    V /= 10;
  } while (V != 0);
  return Digits;
}

// A Decimal result: its length (2 bytes), its scale, its sign (0x80 for a
// negative number), then the digits' whole number in groups of bytes, the
// most significant first and each little-endian: 4 bytes where the count
// is no multiple of 8, then 8 bytes at a time (12 bytes: the high 32 bits,
// then the low 64).
std::optional<QVariant> CalculatedDecimal(QByteArrayView R)
{
  if (R.size() < 4)
    return std::nullopt;
  const int Length = qFromLittleEndian<qint16>(R.data());
  int Bytes = (Length > 0 ? Length : int(R.size())) - 2;
  Bytes = std::min(Bytes / 4 * 4, 16);
  const int Scale = uint8_t(R[2]);
  const bool Negative = R[3] != 0;
  if (Bytes < 0 || R.size() < 4 + Bytes || Scale > AccessMaxDecimalScale)
    return std::nullopt;
  unsigned __int128 Whole = 0;
  qsizetype At = 4;
  const auto Group = [&](int Size) {
    unsigned __int128 G = 0;
    for (int i = Size - 1; i >= 0; --i)
      G = (G << 8) | uint8_t(R[At + i]);
    At += Size;
    Whole = (Whole << (8 * Size)) | G;
  };
  if (Bytes % 8 != 0)
    Group(4);
  while (At < 4 + Bytes)
    Group(8);
  QString Digits = CalculatedDecimalDigits(Whole);
  if (Scale > 0) {
    if (Digits.size() <= Scale)
      Digits.prepend(QString(Scale + 1 - Digits.size(), u'0'));
    Digits.insert(Digits.size() - Scale, u'.');
  }
  if (Negative && Whole != 0)
    Digits.prepend(u'-');
  const std::optional<TExactNumber> N = TExactNumber::FromCText(Digits);
  if (!N)
    return std::nullopt;
  return QVariant::fromValue(*N);
}

// A Currency: ten-thousandths in 64 bits, with its four decimals as a money
// column's values come ("83333.3333").
QVariant CalculatedCurrency(qint64 TenThousandths)
{
  const bool Negative = TenThousandths < 0;
  const quint64 Magnitude = Negative ? 0 - quint64(TenThousandths) : quint64(TenThousandths);
  const QString Text = QStringLiteral("%1%2.%3")
                         .arg(Negative ? QStringLiteral("-") : QString())
                         .arg(Magnitude / 10000)
                         .arg(Magnitude % 10000, 4, 10, QChar(u'0'));
  return NumberFromCText(Text);
}

// A GUID as Access shows it: {6F9619FF-8B86-D011-B42D-00C04FC964FF}, the
// first three groups stored little-endian.
QString AccessGuid(QByteArrayView G)
{
  const auto Hex = [&](qsizetype From, qsizetype Count, bool Reversed) {
    QString S;
    for (qsizetype i = 0; i < Count; ++i)
      S += QStringLiteral("%1").arg(uint8_t(G[From + (Reversed ? Count - 1 - i : i)]), 2, 16, QChar(u'0'));
    return S.toUpper();
  };
  return QStringLiteral("{%1-%2-%3-%4-%5}")
    .arg(Hex(0, 4, true), Hex(4, 2, true), Hex(6, 2, true), Hex(8, 2, false), Hex(10, 6, false));
}

} // namespace

QVariant AccessDate(double Days)
{
  // Before 30.12.1899 the whole days count back while the fraction (its
  // absolute value) is still the time of day, so -1.25 is 29.12.1899 06:00.
  // The last instants of 31.12.9999 stay on that day.
  double Whole = std::trunc(Days);
  if (!(Whole >= FirstAccessDay && Whole <= LastAccessDay))
    return Days;
  qint64 Seconds = std::llround(std::fabs(Days - Whole) * 86400);
  if (Seconds >= 86400) {
    if (Whole == LastAccessDay)
      Seconds = 86399;
    else {
      Whole += 1;
      Seconds = 0;
    }
  }
  const QTime Time = QTime(0, 0).addSecs(int(Seconds));
  if (Whole == 0)
    return Time;
  const QDate Day = QDate(1899, 12, 30).addDays(qint64(Whole));
  if (!Day.isValid() || Day.year() > 9999)
    return Days;
  return WallClock(Day, Time);
}

QVariant AccessSingle(float F)
{
  if (!std::isfinite(F))
    return double(F);
  char Text[32];
  const auto End = std::to_chars(Text, Text + sizeof Text, F).ptr;
  const QVariant N = NumberFromCText(QString::fromLatin1(Text, int(End - Text)));
  return N.isValid() ? N : QVariant(double(F));
}

QString AccessText(QByteArrayView Bytes)
{
  QString Out;
  if (Bytes.size() >= 2 && uint8_t(Bytes[0]) == 0xFF && uint8_t(Bytes[1]) == 0xFE) {
    Out.reserve(Bytes.size() - 2);
    bool Narrow = true;
    for (qsizetype i = 2; i < Bytes.size();) {
      if (Bytes[i] == 0) {
        Narrow = !Narrow;
        ++i;
      } else if (Narrow) {
        Out += QChar(uint8_t(Bytes[i++]));
      } else if (i + 1 < Bytes.size()) {
        Out += QChar(qFromLittleEndian<quint16>(Bytes.data() + i));
        i += 2;
      } else {
        break;
      }
    }
    return Out;
  }
  Out.resize(Bytes.size() / 2);
  for (qsizetype i = 0; i < Out.size(); ++i)
    Out[i] = QChar(qFromLittleEndian<quint16>(Bytes.data() + 2 * i));
  return Out;
}

std::optional<qint64> AccessColumnProperty(QByteArrayView Block, const QString& Column, const QString& Property)
{
  // Access 97 writes its names in one byte a character.
  const bool Jet3 = Block.startsWith(QByteArrayView("KKD\0", 4));
  if (!Jet3 && !Block.startsWith(QByteArrayView("MR2\0", 4)))
    return std::nullopt;
  const auto Name = [&](QByteArrayView B) { return Jet3 ? QString::fromLatin1(B) : AccessText(B); };
  QStringList Names;
  qsizetype At = 4;
  while (Block.size() - At >= 6) {
    const quint32 Length = qFromLittleEndian<quint32>(Block.data() + At);
    const int Kind = qFromLittleEndian<quint16>(Block.data() + At + 4);
    if (Length < 6 || Length > quint64(Block.size() - At))
      return std::nullopt;
    const QByteArrayView Chunk = Block.sliced(At + 6, qsizetype(Length) - 6);
    At += qsizetype(Length);
    if (Kind == 0x80) {
      for (qsizetype p = 0; Chunk.size() - p >= 2;) {
        const int n = qFromLittleEndian<quint16>(Chunk.data() + p);
        if (n > Chunk.size() - p - 2)
          return std::nullopt;
        Names << Name(Chunk.sliced(p + 2, n));
        p += 2 + n;
      }
      continue;
    }
    if (Kind != 1 || Chunk.size() < 6)
      continue;
    const int n = qFromLittleEndian<quint16>(Chunk.data() + 4);
    if (n > Chunk.size() - 6 || Name(Chunk.sliced(6, n)) != Column)
      continue;
    for (qsizetype p = 6 + n; Chunk.size() - p >= 8;) {
      const int Size = qFromLittleEndian<quint16>(Chunk.data() + p);
      const int Type = uint8_t(Chunk[p + 3]);
      const int Index = qFromLittleEndian<quint16>(Chunk.data() + p + 4);
      const int ValueSize = qFromLittleEndian<quint16>(Chunk.data() + p + 6);
      if (Size < 8 || Size > Chunk.size() - p || ValueSize > Size - 8)
        return std::nullopt;
      if (Index < Names.size() && Names[Index] == Property) {
        const char* V = Chunk.data() + p + 8;
        switch (Type) {
        case arkByte:
          if (ValueSize >= 1)
            return uint8_t(V[0]);
          break;
        case arkInteger:
          if (ValueSize >= 2)
            return qFromLittleEndian<qint16>(V);
          break;
        case arkLong:
          if (ValueSize >= 4)
            return qFromLittleEndian<qint32>(V);
          break;
        default: break;
        }
        return std::nullopt;
      }
      p += Size;
    }
  }
  return std::nullopt;
}

namespace calculated {

TFieldType FieldType(int ResultType)
{
  switch (ResultType) {
  case arkBoolean: return TFieldType::Boolean;
  case arkByte:
  case arkInteger:
  case arkLong:
  case arkLargeNumber: return TFieldType::Integer;
  case arkCurrency: return TFieldType::Currency;
  case arkSingle:
  case arkDouble: return TFieldType::Float;
  case arkDateTime: return TFieldType::DateTime;
  case arkText:
  case arkGuid: return TFieldType::String;
  case arkMemo: return TFieldType::Memo;
  case arkDecimal: return TFieldType::Bcd;
  default: return TFieldType::Other;
  }
}

std::optional<QByteArray> Unwrapped(QByteArrayView Stored)
{
  if (Stored.size() < CalcValueAt)
    return std::nullopt;
  const quint32 Length = qFromLittleEndian<quint32>(Stored.data() + CalcLengthAt);
  if (Length > quint64(Stored.size() - CalcValueAt))
    return std::nullopt;
  return Stored.sliced(CalcValueAt, qsizetype(Length)).toByteArray();
}

std::optional<QVariant> Value(QByteArrayView R, int ResultType)
{
  if (R.isEmpty())
    return QVariant();
  // The bytes a result of a fixed size needs; it is read from their start.
  const auto Has = [&](qsizetype Size) { return R.size() >= Size; };
  const char* B = R.data();
  switch (ResultType) {
  case arkBoolean: return QVariant(B[0] != 0);
  case arkByte: return QVariant(qint64(uint8_t(B[0])));
  case arkInteger:
    if (!Has(2))
      return std::nullopt;
    return QVariant(qint64(qFromLittleEndian<qint16>(B)));
  case arkLong:
    if (!Has(4))
      return std::nullopt;
    return QVariant(qint64(qFromLittleEndian<qint32>(B)));
  case arkLargeNumber:
    if (!Has(8))
      return std::nullopt;
    return QVariant(qFromLittleEndian<qint64>(B));
  case arkCurrency:
    if (!Has(8))
      return std::nullopt;
    return CalculatedCurrency(qFromLittleEndian<qint64>(B));
  case arkSingle:
    if (!Has(4))
      return std::nullopt;
    return AccessSingle(qFromLittleEndian<float>(B));
  case arkDouble:
    if (!Has(8))
      return std::nullopt;
    return QVariant(qFromLittleEndian<double>(B));
  case arkDateTime:
    if (!Has(8))
      return std::nullopt;
    return AccessDate(qFromLittleEndian<double>(B));
  case arkGuid:
    if (!Has(16))
      return std::nullopt;
    return AccessGuid(R);
  case arkText:
  case arkMemo: {
    const QString T = AccessText(R);
    return T.isEmpty() ? QVariant() : QVariant(T);
  }
  case arkDecimal: return CalculatedDecimal(R);
  default: return std::nullopt;
  }
}

} // namespace calculated

} // namespace datasource
