#include "printing/OleStorage.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t CfbEndOfChain = 0xFFFFFFFE;
constexpr uint32_t CfbNoEntry = 0xFFFFFFFF;
constexpr int CfbHeaderFatEntries = 109;
constexpr int CfbEntryBytes = 128;
constexpr int CfbMiniBits = 6;
constexpr uint8_t CfbStreamEntry = 2;
constexpr uint8_t CfbRootEntry = 5;
const char CfbSignature[8] = {'\xD0', '\xCF', '\x11', '\xE0', '\xA1', '\xB1', '\x1A', '\xE1'};

} // namespace

bool TOleStorage::TStream::Read(qint64 Pos, qint64 N, char* Out) const
{
  if (Pos < 0 || N < 0 || N > FSize - Pos)
    return false;
  const qint64 Piece = qint64(1) << FChunkBits;
  while (N > 0) {
    const qint64 Off = Pos & (Piece - 1);
    const qint64 Take = std::min(N, Piece - Off);
    const qint64 From = FChunks[size_t(Pos >> FChunkBits)] + Off;
    if (From + Take > FData.size())
      throw EDamaged(); // the file ends before the stream
    std::memcpy(Out, FData.constData() + From, size_t(Take));
    Out += Take;
    Pos += Take;
    N -= Take;
  }
  return true;
}

void TOleStorage::Damaged() { throw EDamaged(); }

bool TOleStorage::HasSignature(const QByteArray& Data)
{
  return Data.size() >= 512 && std::memcmp(Data.constData(), CfbSignature, sizeof CfbSignature) == 0;
}

TOleStorage::TStream TOleStorage::Whole(const QByteArray& Data)
{
  TStream S;
  S.FData = Data;
  S.FSize = Data.size();
  S.FChunkBits = 31; // one piece: files are far smaller
  S.FChunks.push_back(0);
  return S;
}

uint32_t TOleStorage::Word32(qint64 At) const
{
  if (At < 0 || At + 4 > FData.size())
    Damaged();
  const auto* p = reinterpret_cast<const uint8_t*>(FData.constData() + At);
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

std::vector<uint32_t> TOleStorage::Chain(const std::vector<uint32_t>& Table, uint32_t First,
                                         size_t MaxCount) const
{
  std::vector<uint32_t> out;
  std::vector<bool> seen(Table.size());
  for (uint32_t s = First; s != CfbEndOfChain && out.size() < MaxCount; s = Table[s]) {
    if (s >= Table.size() || seen[s])
      Damaged(); // a free or special sector, one past the table, or a loop
    seen[s] = true;
    out.push_back(s);
  }
  return out;
}

TOleStorage::TOleStorage(const QByteArray& Data) : FData(Data)
{
  if (!HasSignature(Data))
    Damaged();
  const auto word16 = [&](int At) { return uint16_t(uint8_t(Data[At]) | uint8_t(Data[At + 1]) << 8); };
  // The byte-order mark at 0x1C is not looked at: every storage is little
  // endian, and writers that set the mark the wrong way round (0xFEFF) wrote
  // the rest as any other.
  FSectorBits = word16(0x1E);
  if ((FSectorBits != 9 && FSectorBits != 12) || word16(0x20) != CfbMiniBits)
    Damaged();
  const qint64 sectorBytes = qint64(1) << FSectorBits;
  const qint64 sectors = (qint64(Data.size()) + sectorBytes - 1) / sectorBytes - 1;
  if (sectors <= 0)
    Damaged();
  FSectors = uint32_t(sectors);
  const uint32_t perSector = uint32_t(sectorBytes / 4);

  // The sectors of the allocation table: 109 in the header, the rest in a
  // chain of extension sectors, each ending with the next one's number.
  // Writers leave this list longer than the file (its count, its entries,
  // its chain): as other readers read it, what lies past the file's end is
  // passed over, free entries too, and the sectors the file holds count.
  const uint32_t fatSectors = std::min(Word32(0x2C), FSectors);
  if (fatSectors == 0)
    Damaged();
  std::vector<uint32_t> fatList;
  fatList.reserve(fatSectors);
  const auto take = [&](uint32_t Sector) {
    if (Sector < FSectors)
      fatList.push_back(Sector);
  };
  uint32_t listed = 0;
  for (int i = 0; i < CfbHeaderFatEntries && listed < fatSectors; ++i, ++listed)
    take(Word32(0x4C + 4 * i));
  std::vector<bool> seenExtension(FSectors);
  for (uint32_t x = Word32(0x44); listed < fatSectors && x < FSectors;) {
    if (seenExtension[x])
      Damaged(); // a loop
    seenExtension[x] = true;
    const qint64 at = SectorOffset(x);
    if (at + sectorBytes > Data.size())
      break; // the last sector cut short
    for (uint32_t i = 0; i + 1 < perSector && listed < fatSectors; ++i, ++listed)
      take(Word32(at + 4 * qint64(i)));
    x = Word32(at + 4 * qint64(perSector - 1));
  }
  // Entries for the sectors the file holds; a last sector cut short leaves
  // the rest free.
  FFat.assign(FSectors, 0xFFFFFFFF);
  for (size_t k = 0; k < fatList.size(); ++k) {
    const qint64 at = SectorOffset(fatList[k]);
    for (uint32_t i = 0; i < perSector; ++i) {
      const qint64 entry = qint64(k) * perSector + i;
      if (entry >= FSectors || at + 4 * qint64(i) + 4 > Data.size())
        break;
      FFat[size_t(entry)] = Word32(at + 4 * qint64(i));
    }
  }

  // The directory: entries of 128 bytes in a chain of its own.
  const std::vector<uint32_t> dir = Chain(FFat, Word32(0x30), FSectors);
  const uint32_t perDirSector = uint32_t(sectorBytes / CfbEntryBytes);
  FEntries.reserve(dir.size() * perDirSector);
  for (uint32_t s : dir)
    for (uint32_t i = 0; i < perDirSector; ++i) {
      const qint64 at = SectorOffset(s) + qint64(i) * CfbEntryBytes;
      if (at + CfbEntryBytes > Data.size())
        Damaged();
      TEntry e;
      const int nameBytes = word16(int(at + 0x40));
      const auto* name = reinterpret_cast<const uint8_t*>(Data.constData() + at);
      for (int c = 0; c + 1 < std::min(nameBytes, 64) - 1; c += 2) {
        const char16_t ch = char16_t(name[c] | name[c + 1] << 8);
        if (ch == 0)
          break;
        e.Name += QChar(ch);
      }
      e.Type = uint8_t(Data[at + 0x42]);
      e.Left = Word32(at + 0x44);
      e.Right = Word32(at + 0x48);
      e.Child = Word32(at + 0x4C);
      e.Start = Word32(at + 0x74);
      // Version 3 files leave the high half of the size undefined.
      e.Size = qint64(Word32(at + 0x78));
      if (FSectorBits == 12)
        e.Size |= qint64(Word32(at + 0x7C)) << 32;
      FEntries.push_back(e);
    }
  if (FEntries.empty() || FEntries[0].Type != CfbRootEntry)
    Damaged();

  FMiniCutoff = Word32(0x38);
  if (FMiniCutoff != 4096)
    Damaged();
  // The mini stream is the root entry's stream; its table a chain of sectors.
  const TEntry& root = FEntries[0];
  if (root.Size > 0) {
    if (root.Size > qint64(FSectors) << FSectorBits)
      Damaged();
    FMiniStream.FData = Data;
    FMiniStream.FSize = root.Size;
    FMiniStream.FChunkBits = FSectorBits;
    for (uint32_t s : Chain(FFat, root.Start, size_t((root.Size + sectorBytes - 1) >> FSectorBits)))
      FMiniStream.FChunks.push_back(SectorOffset(s));
    if (FMiniStream.FChunks.size() * sectorBytes < size_t(root.Size))
      Damaged();
    const uint32_t miniSectors = uint32_t((root.Size + 63) >> CfbMiniBits);
    // The mini table's chain as far as the mini stream needs it; the count
    // of its sectors in the header is not trusted (writers leave it wrong,
    // larger than the file, as other readers read it).
    FMiniFat.assign(miniSectors, 0xFFFFFFFF);
    size_t k = 0;
    for (uint32_t s : Chain(FFat, Word32(0x3C), (miniSectors + perSector - 1) / perSector))
      for (uint32_t i = 0; i < perSector && k < miniSectors; ++i)
        FMiniFat[k++] = Word32(SectorOffset(s) + 4 * qint64(i));
  }
}

bool TOleStorage::FindStream(const QString& Name, TStream& Out) const
{
  // The root's children form a tree through their left and right links.
  std::vector<bool> seen(FEntries.size());
  std::vector<uint32_t> todo{FEntries[0].Child};
  const TEntry* found = nullptr;
  while (!todo.empty() && !found) {
    const uint32_t i = todo.back();
    todo.pop_back();
    if (i == CfbNoEntry)
      continue;
    if (i >= FEntries.size() || seen[i])
      Damaged();
    seen[i] = true;
    const TEntry& e = FEntries[i];
    if (e.Type == CfbStreamEntry && e.Name.compare(Name, Qt::CaseInsensitive) == 0)
      found = &e;
    todo.push_back(e.Left);
    todo.push_back(e.Right);
  }
  if (!found)
    return false;
  Out = TStream();
  Out.FData = FData;
  Out.FSize = found->Size;
  if (found->Size < FMiniCutoff) {
    // Pieces of 64 bytes in the mini stream.
    Out.FChunkBits = CfbMiniBits;
    const size_t needed = size_t((found->Size + 63) >> CfbMiniBits);
    if (needed > FMiniFat.size())
      Damaged();
    for (uint32_t m : Chain(FMiniFat, found->Start, needed)) {
      const qint64 at = qint64(m) << CfbMiniBits;
      if (at >= FMiniStream.FSize)
        Damaged();
      Out.FChunks.push_back(FMiniStream.FChunks[size_t(at >> FSectorBits)] +
                            (at & ((qint64(1) << FSectorBits) - 1)));
    }
  } else {
    if (found->Size > qint64(FSectors) << FSectorBits)
      Damaged();
    Out.FChunkBits = FSectorBits;
    for (uint32_t s :
         Chain(FFat, found->Start, size_t((found->Size + (qint64(1) << FSectorBits) - 1) >> FSectorBits)))
      Out.FChunks.push_back(SectorOffset(s));
  }
  if (qint64(Out.FChunks.size()) << Out.FChunkBits < Out.FSize)
    Damaged(); // the chain ended before the stream
  return true;
}
