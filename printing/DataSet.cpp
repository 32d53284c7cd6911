#include "printing/DataSet.h"

#include "core/Exception.h"
#include "core/Localizer.h"
#include "printing/ExactNumber.h"

#include <QSet>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <limits>

bool IsTextField(TFieldType T) { return T == TFieldType::String || T == TFieldType::Memo; }

bool IsNumberField(TFieldType T)
{
  return T == TFieldType::Integer || T == TFieldType::Float || T == TFieldType::Currency ||
         T == TFieldType::Bcd;
}

bool IsDateField(TFieldType T)
{
  return T == TFieldType::Date || T == TFieldType::Time || T == TFieldType::DateTime;
}

int TDataSet::FindField(const QString& Name) const
{
  for (int i = 0; i < FieldCount(); ++i)
    if (Fields[i].Name.compare(Name, Qt::CaseInsensitive) == 0)
      return i;
  return -1;
}

QString TDataSet::DisplayText(int Row, int Field) const
{
  if (Field < 0 || Field >= FieldCount())
    return QString();
  try {
    return GetDBValueFormatter().FormatField(TDBFieldValue{
      Cell(Row, Field), Fields[Field].Tag, CellFormat(Row, Field), IsNumberField(Fields[Field].DataType)});
  } catch (const Exception&) {
    // A number format on a value that is no number: show it as it stands.
    return TDBValueFormatter::FieldText(Cell(Row, Field));
  }
}

QString TDataSet::CellFormat(int Row, int Field) const
{
  if (Field < 0 || Field >= FieldCount())
    return QString();
  const int Id = CellFormatId(Row, Field);
  return Id > 0 && Id <= CellFormats.size() ? CellFormats[Id - 1] : Fields[Field].SheetFormat;
}

QStringList UniqueColumnNames(const QStringList& Given, const QList<int>& Places)
{
  QSet<QString> taken, used;
  for (const QString& n : Given)
    taken.insert(n.toCaseFolded());
  QStringList out;
  for (qsizetype c = 0; c < Given.size(); ++c) {
    const QString& n = Given[c];
    if (!n.isEmpty() && !used.contains(n.toCaseFolded())) {
      used.insert(n.toCaseFolded());
      out << n;
      continue;
    }
    const qsizetype place = c < Places.size() ? Places[c] : c;
    const QString base = n.isEmpty() ? QStringLiteral("F%1").arg(place + 1) : n;
    QString name = base;
    for (int k = 1; taken.contains(name.toCaseFolded()) || used.contains(name.toCaseFolded()); ++k)
      name = base + QString::number(k);
    used.insert(name.toCaseFolded());
    out << name;
  }
  return out;
}

namespace {

std::atomic<qint64> GRecordBytes{qint64(2) << 30};

// The kind of a cell in its three lowest bits; the rest holds the value, or
// the place of a value kept apart.
enum : uint64_t {
  ckNull = 0,
  ckInteger = 1, // a qint64 of 61 bits
  ckLatin1 = 2,  // 1 to 7 characters below 256: the count, then a byte each
  ckUtf16 = 3,   // 1 to 3 UTF-16 units: the count, then the units
  ckMoment = 4,  // yes/no, a date, a date-time or a time (two bits say which)
  ckDouble = 5,  // a double whose three lowest bits are 0
  ckDoubleApart = 6,
  ckApart = 7
};
enum : uint64_t { mkBool = 0, mkDate = 1, mkDateTime = 2, mkTime = 3 };
constexpr uint64_t KindMask = 7;

bool Fits(qint64 V, int Bits) { return V >= -(qint64(1) << (Bits - 1)) && V < (qint64(1) << (Bits - 1)); }

uint64_t Moment(uint64_t Kind, qint64 V) { return ckMoment | (Kind << 3) | (uint64_t(V) << 5); }

// The text of a value kept apart, and what it costs beside its place.
qint64 TextBytes(qsizetype Chars) { return 32 + 2 * qint64(Chars); }

} // namespace

qint64 TRecordStore::ByteLimit() { return GRecordBytes.load(); }

qint64 TRecordStore::SetByteLimit(qint64 Bytes) { return GRecordBytes.exchange(Bytes); }

template <class T>
void TRecordStore::MakeRoom(std::vector<std::vector<T>>& Blocks)
{
  if (!Blocks.empty() && Blocks.back().size() < size_t(BlockMask + 1))
    return;
  Blocks.emplace_back();
  // The first block grows with a small set; the later ones are made whole.
  if (Blocks.size() > 1)
    Blocks.back().reserve(size_t(BlockMask + 1));
}

bool TRecordStore::Inline(const QVariant& V, TCell& C)
{
  switch (V.typeId()) {
  case QMetaType::LongLong: {
    const qint64 I = V.toLongLong();
    if (!Fits(I, 61))
      return false;
    C = ckInteger | (uint64_t(I) << 3);
    return true;
  }
  case QMetaType::QString: {
    const QString& S = *static_cast<const QString*>(V.constData());
    const qsizetype N = S.size();
    if (N < 1 || N > 7)
      return false;
    const char16_t* U = reinterpret_cast<const char16_t*>(S.utf16());
    if (std::all_of(U, U + N, [](char16_t Ch) { return Ch < 256; })) {
      C = ckLatin1 | (uint64_t(N) << 3);
      for (qsizetype i = 0; i < N; ++i)
        C |= uint64_t(U[i]) << (8 + 8 * i);
      return true;
    }
    if (N > 3)
      return false;
    C = ckUtf16 | (uint64_t(N) << 3);
    for (qsizetype i = 0; i < N; ++i)
      C |= uint64_t(U[i]) << (16 + 16 * i);
    return true;
  }
  case QMetaType::Bool: C = Moment(mkBool, V.toBool() ? 1 : 0); return true;
  case QMetaType::QDate: {
    const QDate D = V.toDate();
    if (!D.isValid() || !Fits(D.toJulianDay(), 59))
      return false;
    C = Moment(mkDate, D.toJulianDay());
    return true;
  }
  case QMetaType::QDateTime: {
    // The wall clocks of the sources (kept as UTC).
    const QDateTime D = V.toDateTime();
    if (!D.isValid() || D.timeSpec() != Qt::UTC || !Fits(D.toMSecsSinceEpoch(), 59))
      return false;
    C = Moment(mkDateTime, D.toMSecsSinceEpoch());
    return true;
  }
  case QMetaType::QTime: {
    const QTime T = V.toTime();
    if (!T.isValid())
      return false;
    C = Moment(mkTime, T.msecsSinceStartOfDay());
    return true;
  }
  case QMetaType::Double: {
    const uint64_t Bits = std::bit_cast<uint64_t>(V.toDouble());
    if ((Bits & KindMask) != 0)
      return false;
    C = Bits | ckDouble;
    return true;
  }
  default: return false;
  }
}

namespace {

// A value apart in a cell: its place in the list, and for texts whether
// the text is one that others hold too. A pooled text: whether its letters
// take two bytes, its length and where it begins in the pool.
constexpr uint64_t SharedBit = 8;
constexpr uint64_t PooledBit = 16;
constexpr uint64_t WideBit = 32;
constexpr int PooledLengthShift = 6;
constexpr uint64_t PooledLengthMask = 0xFFF;
constexpr int PooledOffsetShift = 18;
qint64 ApartIndex(uint64_t C) { return qint64(C >> ((C & KindMask) == ckApart ? 5 : 3)); }
bool IsPooled(uint64_t C) { return (C & KindMask) == ckApart && (C & PooledBit); }
qsizetype PooledLength(uint64_t C) { return qsizetype((C >> PooledLengthShift) & PooledLengthMask); }
qint64 PooledBytes(uint64_t C) { return PooledLength(C) * ((C & WideBit) ? 2 : 1); }
// The pool's pieces: a text never runs across two.
constexpr int PoolPieceBits = 20;
constexpr qint64 PoolPieceMask = (qint64(1) << PoolPieceBits) - 1;

// What a value apart takes beside its place.
qint64 HeapBytes(const QVariant& V)
{
  if (V.typeId() == QMetaType::QString)
    return TextBytes(static_cast<const QString*>(V.constData())->size());
  if (V.typeId() == QMetaType::QByteArray)
    return TextBytes(static_cast<const QByteArray*>(V.constData())->size() / 2);
  if (V.metaType() == QMetaType::fromType<TExactNumber>())
    return TextBytes(static_cast<const TExactNumber*>(V.constData())->CText().size());
  return 0;
}

// Texts from this length on are counted once when many cells hold them;
// shorter ones cost little more than their count would.
constexpr qsizetype SharedTextChars = 32;

// The characters of a long text that others hold too (the reader's list of
// a workbook's shared strings, other cells); null for any other value.
const void* SharedText(const QVariant& V)
{
  if (V.typeId() != QMetaType::QString)
    return nullptr;
  const QString& S = *static_cast<const QString*>(V.constData());
  return S.size() < SharedTextChars || S.isDetached() ? nullptr : S.constData();
}

// What the count of a shared text takes in the table of them, about.
constexpr qint64 SharedTextEntryBytes = 48;

} // namespace

qint64 TRecordStore::TextCost(qsizetype Chars, bool Wide)
{
  if (Chars == 0 || (!Wide && Chars <= 7) || (Wide && Chars <= 3))
    return 0;
  if (Chars <= PooledTextChars)
    return Wide ? 2 * qint64(Chars) : qint64(Chars);
  return qint64(sizeof(QVariant)) + TextBytes(Chars);
}

bool TRecordStore::Poolable(const QVariant& V)
{
  if (V.typeId() != QMetaType::QString)
    return false;
  const qsizetype N = static_cast<const QString*>(V.constData())->size();
  return N > 0 && N <= PooledTextChars && !SharedText(V);
}

TRecordStore::TCell TRecordStore::Pool(const QString& S)
{
  const qsizetype N = S.size();
  const char16_t* U = reinterpret_cast<const char16_t*>(S.utf16());
  const bool Wide = std::any_of(U, U + N, [](char16_t Ch) { return Ch >= 256; });
  const qint64 Bytes = Wide ? 2 * qint64(N) : qint64(N);
  // Wide letters stand at even places of a piece.
  qint64 At = FPool.empty() ? 0 : qint64(FPool.back().size());
  At += Wide ? (At & 1) : 0;
  if (FPool.empty() || At + Bytes > PoolPieceMask + 1) {
    FPool.emplace_back();
    // The first piece grows with a small set; the later ones are made whole.
    if (FPool.size() > 1)
      FPool.back().reserve(size_t(PoolPieceMask + 1));
    At = 0;
  }
  std::vector<char>& Piece = FPool.back();
  Piece.resize(size_t(At));
  if (Wide) {
    const char* From = reinterpret_cast<const char*>(U);
    Piece.insert(Piece.end(), From, From + Bytes);
  } else
    for (qsizetype i = 0; i < N; ++i)
      Piece.push_back(char(U[i]));
  FPoolBytes += Bytes;
  FBytes += Bytes;
  const uint64_t Offset = (uint64_t(FPool.size() - 1) << PoolPieceBits) | uint64_t(At);
  return ckApart | PooledBit | (Wide ? WideBit : 0) | (uint64_t(N) << PooledLengthShift) |
         (Offset << PooledOffsetShift);
}

QString TRecordStore::Pooled(TCell C) const
{
  const uint64_t Offset = C >> PooledOffsetShift;
  const char* P = FPool[size_t(Offset >> PoolPieceBits)].data() + (Offset & PoolPieceMask);
  const qsizetype N = PooledLength(C);
  if (C & WideBit)
    return QString(reinterpret_cast<const QChar*>(P), N);
  return QString::fromLatin1(P, N);
}

bool TRecordStore::PooledEquals(TCell C, const QString& S) const
{
  if (!IsPooled(C) || PooledLength(C) != S.size())
    return false;
  const uint64_t Offset = C >> PooledOffsetShift;
  const char* P = FPool[size_t(Offset >> PoolPieceBits)].data() + (Offset & PoolPieceMask);
  if (C & WideBit)
    return QStringView(reinterpret_cast<const QChar*>(P), S.size()) == S;
  return QLatin1String(P, S.size()) == S;
}

qint64 TRecordStore::ApartCost(const QVariant& V) const
{
  if (V.typeId() == QMetaType::Double)
    return qint64(sizeof(double));
  if (Poolable(V)) {
    const QString& S = *static_cast<const QString*>(V.constData());
    const char16_t* U = reinterpret_cast<const char16_t*>(S.utf16());
    const bool Wide = std::any_of(U, U + S.size(), [](char16_t Ch) { return Ch >= 256; });
    return Wide ? 2 * qint64(S.size()) : qint64(S.size());
  }
  const void* Text = SharedText(V);
  if (Text && FSharedTexts.count(Text))
    return qint64(sizeof(QVariant));
  return qint64(sizeof(QVariant)) + HeapBytes(V) + (Text ? SharedTextEntryBytes : 0);
}

qint64 TRecordStore::Keep(const QVariant& V, bool& Shared)
{
  if (V.typeId() == QMetaType::Double)
    return qint64(sizeof(double));
  const void* Text = SharedText(V);
  Shared = Text != nullptr;
  if (!Shared)
    return qint64(sizeof(QVariant)) + HeapBytes(V);
  const qint64 Holders = ++FSharedTexts[Text];
  return qint64(sizeof(QVariant)) + (Holders == 1 ? HeapBytes(V) + SharedTextEntryBytes : 0);
}

qint64 TRecordStore::Let(const QVariant& V, bool Shared)
{
  if (V.typeId() == QMetaType::Double)
    return qint64(sizeof(double));
  if (!Shared)
    return qint64(sizeof(QVariant)) + HeapBytes(V);
  const auto It = FSharedTexts.find(static_cast<const QString*>(V.constData())->constData());
  if (It == FSharedTexts.end() || --It->second > 0)
    return qint64(sizeof(QVariant));
  FSharedTexts.erase(It);
  return qint64(sizeof(QVariant)) + HeapBytes(V) + SharedTextEntryBytes;
}

QVariant TRecordStore::Decode(TCell C) const
{
  const qint64 Index = ApartIndex(C);
  switch (C & KindMask) {
  case ckNull: return QVariant();
  case ckInteger: return QVariant(qint64(C) >> 3);
  case ckLatin1: {
    const int N = int((C >> 3) & 7);
    char B[7];
    for (int i = 0; i < N; ++i)
      B[i] = char((C >> (8 + 8 * i)) & 0xFF);
    return QVariant(QString::fromLatin1(B, N));
  }
  case ckUtf16: {
    const int N = int((C >> 3) & 3);
    char16_t U[3];
    for (int i = 0; i < N; ++i)
      U[i] = char16_t((C >> (16 + 16 * i)) & 0xFFFF);
    return QVariant(QString(reinterpret_cast<const QChar*>(U), N));
  }
  case ckMoment: {
    const qint64 V = qint64(C) >> 5;
    switch ((C >> 3) & 3) {
    case mkBool: return QVariant(V != 0);
    case mkDate: return QVariant(QDate::fromJulianDay(V));
    case mkDateTime: return QVariant(QDateTime::fromMSecsSinceEpoch(V, Qt::UTC));
    default: return QVariant(QTime::fromMSecsSinceStartOfDay(int(V)));
    }
  }
  case ckDouble: return QVariant(std::bit_cast<double>(C & ~KindMask));
  case ckApart:
    if (C & PooledBit)
      return QVariant(Pooled(C));
    return FApart[size_t(Index >> BlockBits)][size_t(Index & BlockMask)];
  case ckDoubleApart: return QVariant(FDoubles[size_t(Index >> BlockBits)][size_t(Index & BlockMask)]);
  default: return QVariant();
  }
}

void TRecordStore::Vacate(TCell C)
{
  const qint64 Index = ApartIndex(C);
  if (IsPooled(C)) {
    FBytes -= PooledBytes(C);
    FPoolFree += PooledBytes(C);
  } else if ((C & KindMask) == ckApart) {
    QVariant& Old = FApart[size_t(Index >> BlockBits)][size_t(Index & BlockMask)];
    FBytes -= Let(Old, C & SharedBit);
    Old = QVariant();
    ++FApartFree;
  } else if ((C & KindMask) == ckDoubleApart) {
    FBytes -= qint64(sizeof(double));
    ++FDoubleFree;
  }
}

void TRecordStore::Store(TCell& C, QVariant&& V)
{
  const qint64 Index = ApartIndex(C);
  const uint64_t Kind = C & KindMask;
  TCell Cell = 0;
  if (!V.isValid() || Inline(V, Cell)) {
    // A value that stood apart gives its place up.
    Vacate(C);
    C = Cell;
    return;
  }
  if (Poolable(V)) {
    const QString& S = *static_cast<const QString*>(V.constData());
    // The text it held (a walk over the cells hands each back): as it was.
    if (PooledEquals(C, S))
      return;
    Vacate(C);
    C = Pool(S);
    return;
  }
  const bool Double = V.typeId() == QMetaType::Double;
  if (Double && Kind == ckDoubleApart) {
    FDoubles[size_t(Index >> BlockBits)][size_t(Index & BlockMask)] = V.toDouble();
    return;
  }
  bool Shared = false;
  if (!Double && Kind == ckApart && !IsPooled(C)) {
    QVariant& Old = FApart[size_t(Index >> BlockBits)][size_t(Index & BlockMask)];
    // The text it held (a walk over the cells hands each back): as it was.
    if (V.typeId() == QMetaType::QString && Old.typeId() == QMetaType::QString &&
        static_cast<const QString*>(V.constData())
          ->isSharedWith(*static_cast<const QString*>(Old.constData()))) {
      Old = std::move(V);
      return;
    }
    FBytes += Keep(V, Shared) - Let(Old, C & SharedBit);
    Old = std::move(V);
    C = ckApart | (Shared ? SharedBit : 0) | (uint64_t(Index) << 5);
    return;
  }
  // A place of its own at the end of the list.
  Vacate(C);
  FBytes += Keep(V, Shared);
  if (Double) {
    MakeRoom(FDoubles);
    FDoubles.back().push_back(V.toDouble());
    C = ckDoubleApart | (uint64_t(FDoubleCount++) << 3);
  } else {
    MakeRoom(FApart);
    FApart.back().push_back(std::move(V));
    C = ckApart | (Shared ? SharedBit : 0) | (uint64_t(FApartCount++) << 5);
  }
}

void TRecordStore::ReleaseFreedPlaces()
{
  if (2 * FApartFree <= FApartCount && 2 * FDoubleFree <= FDoubleCount && 2 * FPoolFree <= FPoolBytes)
    return;
  // The values that stay, in new lists in the order of their cells.
  std::vector<std::vector<QVariant>> Apart;
  std::vector<std::vector<double>> Doubles;
  qint64 ApartCount = 0, DoubleCount = 0;
  TRecordStore Texts;
  for (qint64 i = 0, End = Cells(); i < End; ++i) {
    TCell& C = CellAt(i);
    const qint64 Index = ApartIndex(C);
    if (IsPooled(C)) {
      C = Texts.Pool(Pooled(C));
    } else if ((C & KindMask) == ckApart) {
      MakeRoom(Apart);
      Apart.back().push_back(std::move(FApart[size_t(Index >> BlockBits)][size_t(Index & BlockMask)]));
      C = (C & (KindMask | SharedBit)) | (uint64_t(ApartCount++) << 5);
    } else if ((C & KindMask) == ckDoubleApart) {
      MakeRoom(Doubles);
      Doubles.back().push_back(FDoubles[size_t(Index >> BlockBits)][size_t(Index & BlockMask)]);
      C = ckDoubleApart | (uint64_t(DoubleCount++) << 3);
    }
  }
  FApart = std::move(Apart);
  FDoubles = std::move(Doubles);
  FApartCount = ApartCount;
  FDoubleCount = DoubleCount;
  FApartFree = FDoubleFree = 0;
  FPool = std::move(Texts.FPool);
  FPoolBytes = Texts.FPoolBytes;
  FPoolFree = 0;
}

namespace {
// The cells a row keeps: from its first non-null one up to its last.
std::pair<size_t, size_t> KeptCells(const std::vector<QVariant>& Row)
{
  size_t Width = Row.size();
  while (Width > 0 && !Row[Width - 1].isValid())
    --Width;
  size_t Lead = 0;
  while (Lead < Width && Lead < std::numeric_limits<uint16_t>::max() && !Row[Lead].isValid())
    ++Lead;
  return {Lead, Width};
}
} // namespace

qint64 TRecordStore::CostOf(const std::vector<QVariant>& Row) const
{
  const auto [Lead, Width] = KeptCells(Row);
  qint64 Cost = RowCost + qint64(Width - Lead) * CellCost;
  TCell Cell = 0;
  for (size_t i = Lead; i < Width; ++i)
    if (Row[i].isValid() && !Inline(Row[i], Cell))
      Cost += ApartCost(Row[i]);
  return Cost;
}

void TRecordStore::Append(std::vector<QVariant>& Row)
{
  const auto [Lead, Width] = KeptCells(Row);
  // The cells, and what the row costs, before any of it is kept.
  thread_local std::vector<TCell> Encoded;
  Encoded.assign(Width, 0);
  const qint64 Own = RowCost + qint64(Width - Lead) * CellCost;
  qint64 Cost = Own;
  for (size_t i = Lead; i < Width; ++i)
    if (Row[i].isValid() && !Inline(Row[i], Encoded[i]))
      Cost += ApartCost(Row[i]);
  const qint64 Limit = ByteLimit();
  if (FBytes + Cost > Limit)
    throw Exception(FormatLangText(QStringLiteral("IDS_DQ_SPEICHER"), {Limit >> 20}));
  FBytes += Own;
  for (size_t i = Lead; i < Width; ++i) {
    MakeRoom(FBlocks);
    FBlocks.back().push_back(Encoded[i]);
    if (Row[i].isValid() && Encoded[i] == 0)
      Store(FBlocks.back().back(), std::move(Row[i]));
    Row[i] = QVariant();
  }
  const qint64 End = Cells() + qint64(Width - Lead);
  MakeRoom(FStarts);
  FStarts.back().push_back(End);
  MakeRoom(FFirsts);
  FFirsts.back().push_back(uint16_t(Lead));
  ++FRows;
}

void TRecordStore::SetLastRowFormats(const std::vector<uint16_t>& Ids)
{
  if (FRows == 0)
    return;
  const qint64 From = Start(FRows - 1), To = Start(FRows), Field0 = First(FRows - 1);
  const auto IdOf = [&](qint64 Cell) {
    const size_t Field = size_t(Field0 + Cell - From);
    return Field < Ids.size() ? Ids[Field] : uint16_t(0);
  };
  qint64 Last = From - 1;
  for (qint64 i = From; i < To; ++i)
    if (IdOf(i) != 0)
      Last = i;
  if (Last < From)
    return;
  for (; FFormatCount <= Last; ++FFormatCount) {
    MakeRoom(FFormatIds);
    FFormatIds.back().push_back(0);
    FBytes += qint64(sizeof(uint16_t));
  }
  for (qint64 i = From; i <= Last; ++i)
    FFormatIds[size_t(i >> BlockBits)][size_t(i & BlockMask)] = IdOf(i);
}

TRecordStore& TDataSet::OwnRecords()
{
  if (FRecords.use_count() > 1)
    FRecords = std::make_shared<TRecordStore>(*FRecords);
  return *FRecords;
}

void TDataSet::ReserveBlockIndex(int Rows) { OwnRecords().ReserveBlockIndex(Rows); }

void TDataSet::AppendRow(std::vector<QVariant>& Row)
{
  // Only values past the fields are cut: filling a short row up to a wide
  // set's fields would cost every row a cell per field.
  if (Row.size() > size_t(FieldCount()))
    Row.resize(size_t(FieldCount()));
  OwnRecords().Append(Row);
  ++FRows;
}

void TDataSet::AppendRow(std::vector<QVariant>& Row, const std::vector<uint16_t>& FormatIds)
{
  AppendRow(Row);
  FRecords->SetLastRowFormats(FormatIds);
}

void TDataSet::AdoptRecords(TRecordStore&& Records)
{
  FRecords = std::make_shared<TRecordStore>(std::move(Records));
  FRows = FRecords->Rows();
}

void TDataSet::Clear()
{
  Fields.clear();
  Incomplete = false;
  IncompleteNamed = false;
  UnreadColumns.clear();
  Warnings.clear();
  CellFormats.clear();
  FRecords = std::make_shared<TRecordStore>();
  FRows = 0;
  FCurrent = 0;
}

void TDataSet::CurrentValues(TDBRecordValues& Values) const
{
  Values.Open = true;
  Values.Fields.clear();
  for (int i = 0; i < FieldCount(); ++i)
    Values.Fields.append({Fields[i].Name, TDBFieldValue{Value(i), Fields[i].Tag, CellFormat(FCurrent, i),
                                                        IsNumberField(Fields[i].DataType)}});
}
