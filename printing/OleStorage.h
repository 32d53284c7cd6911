#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

// The structured storage of the old Office files (OLE2): a small FAT file
// system inside one file (header, sector allocation table with its
// extension, directory, and a mini stream for streams below 4096 bytes). It
// finds a stream of the root storage and reads it through its chain of
// sectors where they lie, so the file is held once. Every count, size,
// offset and chain read from the file is checked before anything allocates
// or loops by it: a damaged storage raises EDamaged, which the reader of the
// file turns into its message.
class TOleStorage
{
public:
  struct EDamaged
  {};

  // The bytes of one stream, piece by piece where its sectors lie. It
  // shares the file's bytes, so it reads them for as long as it lives.
  class TStream
  {
  public:
    qint64 Size() const { return FSize; }
    // Copies N bytes from Pos into Out; false when they pass the stream's
    // end, EDamaged when they pass the file's.
    bool Read(qint64 Pos, qint64 N, char* Out) const;

  private:
    friend class TOleStorage;
    QByteArray FData;
    qint64 FSize = 0;
    int FChunkBits = 9;
    // Where each piece of the stream starts in the file.
    std::vector<qint64> FChunks;
  };

  // Shares Data (Qt's implicit sharing): the storage and its streams keep
  // the bytes alive whatever the caller does with its copy.
  explicit TOleStorage(const QByteArray& Data);

  static bool HasSignature(const QByteArray& Data);
  // All of Data as one stream (the worksheet files of Excel 2 to 4 are
  // their records alone, without a storage around them).
  static TStream Whole(const QByteArray& Data);
  // The stream of the root storage named Name (without regard to case);
  // false when there is none.
  bool FindStream(const QString& Name, TStream& Out) const;

private:
  [[noreturn]] static void Damaged();
  // The sectors of the chain that starts at First, at most MaxCount (a
  // longer chain runs in a loop).
  std::vector<uint32_t> Chain(const std::vector<uint32_t>& Table, uint32_t First, size_t MaxCount) const;
  uint32_t Word32(qint64 At) const;
  qint64 SectorOffset(uint32_t Sector) const { return (qint64(Sector) + 1) << FSectorBits; }

  QByteArray FData;
  int FSectorBits = 9;
  uint32_t FSectors = 0;       // whole or partial sectors in the file
  uint32_t FMiniCutoff = 4096; // smaller streams lie in the mini stream
  std::vector<uint32_t> FFat;
  std::vector<uint32_t> FMiniFat;
  // The root entry's stream: the mini sectors.
  TStream FMiniStream;
  struct TEntry
  {
    QString Name;
    uint8_t Type = 0;
    uint32_t Left = 0, Right = 0, Child = 0, Start = 0;
    qint64 Size = 0;
  };
  std::vector<TEntry> FEntries;
};
