#pragma once

// Excel workbooks written byte by byte from the format's tables: the
// records of a BIFF8 (Excel 97) or BIFF5 (Excel 5) workbook stream, and the
// OLE structured storage around it. The layout of the container is fixed, so that a
// test can damage a known place: sector 0 holds the allocation table,
// sector 1 the directory (root, the stream, two empty entries); a stream
// below 4096 bytes follows in the mini stream (sector 2 the mini table,
// sectors 3... the mini stream), a larger one in sectors 2... .

#include "core/CodePage.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstring>

namespace xlsbook {

struct Bytes
{
  QByteArray B;
  Bytes& U8(uint32_t V)
  {
    B.append(char(V & 0xFF));
    return *this;
  }
  Bytes& U16(uint32_t V) { return U8(V).U8(V >> 8); }
  Bytes& U32(uint32_t V) { return U16(V & 0xFFFF).U16(V >> 16); }
  Bytes& F64(double V)
  {
    uint64_t Bits;
    std::memcpy(&Bits, &V, sizeof V);
    return U32(uint32_t(Bits)).U32(uint32_t(Bits >> 32));
  }
  Bytes& Raw(const QByteArray& R)
  {
    B.append(R);
    return *this;
  }
};

constexpr uint32_t FreeSect = 0xFFFFFFFF;
constexpr uint32_t EndOfChain = 0xFFFFFFFE;
constexpr uint32_t FatSect = 0xFFFFFFFD;
constexpr uint32_t NoStream = 0xFFFFFFFF;

inline QByteArray DirEntry(const QString& Name, uint8_t Type, uint32_t Child, uint32_t Start, uint32_t Size)
{
  Bytes e;
  QByteArray name(64, '\0');
  for (int i = 0; i < Name.size() && i < 31; ++i) {
    name[2 * i] = char(Name[i].unicode() & 0xFF);
    name[2 * i + 1] = char(Name[i].unicode() >> 8);
  }
  e.Raw(name).U16(Name.isEmpty() ? 0 : uint32_t(2 * (Name.size() + 1))).U8(Type).U8(1);
  e.U32(NoStream).U32(NoStream).U32(Child);
  e.Raw(QByteArray(16 + 4 + 16, '\0')).U32(Start).U32(Size).U32(0);
  return e.B;
}

// A structured storage holding one stream of the root storage.
inline QByteArray OleStorageFile(const QString& StreamName, const QByteArray& Stream, int SectorBits = 9)
{
  const int S = 1 << SectorBits;
  const int PerFat = S / 4;
  const bool Mini = Stream.size() < 4096;
  auto SectorsOf = [&](qsizetype Bytes) { return int((Bytes + S - 1) / S); };
  const int MiniBytes = int((Stream.size() + 63) / 64 * 64);
  const int DataSectors = Mini ? 1 + SectorsOf(MiniBytes) : SectorsOf(Stream.size());
  int FatSectors = 1;
  while (FatSectors * PerFat < FatSectors + 1 + DataSectors)
    ++FatSectors;
  // Sectors: the table, the directory, then the data.
  const int Dir = FatSectors;
  const int First = Dir + 1;
  std::vector<uint32_t> Fat(size_t(FatSectors * PerFat), FreeSect);
  for (int i = 0; i < FatSectors; ++i)
    Fat[size_t(i)] = FatSect;
  Fat[size_t(Dir)] = EndOfChain;
  if (Mini) {
    Fat[size_t(First)] = EndOfChain; // the mini table, one sector
    for (int i = First + 1; i < First + DataSectors; ++i)
      Fat[size_t(i)] = i + 1 < First + DataSectors ? uint32_t(i + 1) : EndOfChain;
  } else
    for (int i = First; i < First + DataSectors; ++i)
      Fat[size_t(i)] = i + 1 < First + DataSectors ? uint32_t(i + 1) : EndOfChain;

  Bytes H;
  H.Raw(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)).Raw(QByteArray(16, '\0'));
  H.U16(0x3E).U16(SectorBits == 9 ? 3 : 4).U16(0xFFFE).U16(SectorBits).U16(6).Raw(QByteArray(6, '\0'));
  H.U32(SectorBits == 9 ? 0 : 1).U32(FatSectors).U32(Dir).U32(0).U32(4096);
  H.U32(Mini ? uint32_t(First) : EndOfChain).U32(Mini ? 1 : 0).U32(EndOfChain).U32(0);
  for (int i = 0; i < 109; ++i)
    H.U32(i < FatSectors ? uint32_t(i) : FreeSect);
  QByteArray File = H.B;
  File.append(QByteArray(S - File.size(), '\0'));
  Bytes F;
  for (uint32_t v : Fat)
    F.U32(v);
  File.append(F.B);
  // The root's stream is the mini stream.
  QByteArray D = DirEntry(QStringLiteral("Root Entry"), 5, 1, Mini ? uint32_t(First + 1) : EndOfChain,
                          Mini ? uint32_t(MiniBytes) : 0);
  D += DirEntry(StreamName, 2, NoStream, Mini ? 0 : uint32_t(First), uint32_t(Stream.size()));
  while (D.size() < S)
    D += DirEntry(QString(), 0, NoStream, 0, 0);
  File.append(D);
  if (Mini) {
    Bytes M;
    const int Count = MiniBytes / 64;
    for (int i = 0; i < S / 4; ++i)
      M.U32(i < Count ? (i + 1 < Count ? uint32_t(i + 1) : EndOfChain) : FreeSect);
    File.append(M.B);
  }
  QByteArray Data = Stream;
  Data.append(QByteArray(DataSectors * S - (Mini ? S : 0) - Data.size(), '\0'));
  File.append(Data);
  return File;
}

// File offset of sector N.
inline qsizetype SectorAt(int N, int SectorBits = 9) { return qsizetype(N + 1) << SectorBits; }
inline void Put32(QByteArray& File, qsizetype At, uint32_t V)
{
  for (int i = 0; i < 4; ++i)
    File[At + i] = char((V >> (8 * i)) & 0xFF);
}

inline QByteArray Record(uint16_t Type, const QByteArray& Body)
{
  return Bytes().U16(Type).U16(uint32_t(Body.size())).Raw(Body).B;
}

// An Excel 97 string: length, flags, characters in one byte each when all
// fit, else in two.
inline QByteArray Unicode(const QString& S, bool LongLength = true)
{
  bool Wide = false;
  for (QChar c : S)
    Wide |= c.unicode() > 0xFF;
  Bytes b;
  if (LongLength)
    b.U16(uint32_t(S.size()));
  else
    b.U8(uint32_t(S.size()));
  b.U8(Wide ? 1 : 0);
  for (QChar c : S)
    Wide ? b.U16(c.unicode()) : b.U8(c.unicode());
  return b.B;
}

struct SharedString
{
  QString Text;
  int Runs = 0;          // formatting runs (4 bytes each) after the characters
  int PhoneticBytes = 0; // phonetic data after them
};

struct Sheet
{
  QString Name;
  QByteArray Cells; // the sheet's cell records
  // Further sheet records that name the same sheet.
  QStringList MoreNames = {};
};

// RK values: an integer of 30 bits, or the high half of a double; either
// times 100.
inline uint32_t RkInt(int32_t V) { return (uint32_t(V) << 2) | 2; }
inline uint32_t RkDouble(double V)
{
  uint64_t Bits;
  std::memcpy(&Bits, &V, sizeof V);
  return uint32_t(Bits >> 32) & 0xFFFFFFFCu;
}
inline uint32_t RkInt100(int32_t Hundredths) { return RkInt(Hundredths) | 1; }

inline QByteArray Cell(uint16_t Type, int Row, int Col, int Xf, const QByteArray& Rest)
{
  return Record(Type, Bytes().U16(Row).U16(Col).U16(Xf).Raw(Rest).B);
}
inline QByteArray Number(int Row, int Col, int Xf, double V)
{
  return Cell(0x0203, Row, Col, Xf, Bytes().F64(V).B);
}
inline QByteArray Rk(int Row, int Col, int Xf, uint32_t V)
{
  return Cell(0x027E, Row, Col, Xf, Bytes().U32(V).B);
}
inline QByteArray MulRk(int Row, int FirstCol, int Xf, const QList<uint32_t>& Values)
{
  Bytes b;
  b.U16(Row).U16(FirstCol);
  for (uint32_t v : Values)
    b.U16(Xf).U32(v);
  b.U16(uint32_t(FirstCol + Values.size() - 1));
  return Record(0x00BD, b.B);
}
inline QByteArray LabelSst(int Row, int Col, int Xf, uint32_t Index)
{
  return Cell(0x00FD, Row, Col, Xf, Bytes().U32(Index).B);
}
// LABEL of an Excel 5 sheet with the bytes of its text as they stand.
inline QByteArray LabelBytes(int Row, int Col, int Xf, const QByteArray& Text)
{
  return Cell(0x0204, Row, Col, Xf, Bytes().U16(uint32_t(Text.size())).Raw(Text).B);
}
// LABEL: an Excel 97 string, or for Excel 5 bytes of the code page.
inline QByteArray Label(int Row, int Col, int Xf, const QString& Text, int CodePage = 0)
{
  if (CodePage == 0)
    return Cell(0x0204, Row, Col, Xf, Unicode(Text));
  const QByteArray t = UnicodeToAnsi(Text, CodePage);
  return Cell(0x0204, Row, Col, Xf, Bytes().U16(uint32_t(t.size())).Raw(t).B);
}
inline QByteArray BoolErr(int Row, int Col, int Xf, int Value, bool Error)
{
  return Cell(0x0205, Row, Col, Xf, Bytes().U8(Value).U8(Error ? 1 : 0).B);
}
inline QByteArray Blank(int Row, int Col, int Xf) { return Cell(0x0201, Row, Col, Xf, QByteArray()); }
// A FORMULA record with its saved result (8 bytes) and the formula "=1".
inline QByteArray Formula(int Row, int Col, int Xf, const QByteArray& Result)
{
  return Cell(0x0006, Row, Col, Xf, Bytes().Raw(Result).U16(0).U32(0).U16(3).U8(0x1E).U16(1).B);
}
inline QByteArray NumberResult(double V) { return Bytes().F64(V).B; }
// A result of another kind: 0 text (in the STRING record after it), 1 yes/no, 2 error, 3 empty text.
inline QByteArray KindResult(int Kind, int Value = 0)
{
  return Bytes().U8(Kind).U8(0).U8(Value).U8(0).U16(0).U16(0xFFFF).B;
}
inline QByteArray StringRecord(const QString& Text, int CodePage = 0)
{
  if (CodePage == 0)
    return Record(0x0207, Unicode(Text));
  const QByteArray t = UnicodeToAnsi(Text, CodePage);
  return Record(0x0207, Bytes().U16(uint32_t(t.size())).Raw(t).B);
}

// A workbook stream: globals (code page, date mode, number formats, cell
// formats, sheets, shared strings) and its sheets. Biff5 writes an Excel 5
// stream ("Book"): texts as bytes of CodePage, no shared strings.
struct Book
{
  bool Biff5 = false;
  int CodePage = 1200;
  bool Date1904 = false;
  QList<QPair<int, QString>> Formats;
  QList<int> XfFormats{0};
  QList<SharedString> Shared;
  // The bytes an SST or CONTINUE record holds at most.
  int SstLimit = 8224;
  QList<Sheet> Sheets;
  // Records right after the globals' BOF (a FILEPASS).
  QByteArray AfterBof;

  QByteArray Bof(int Type) const
  {
    Bytes b;
    b.U16(Biff5 ? 0x0500 : 0x0600).U16(Type).U16(0x0DBB).U16(0x07CC);
    if (!Biff5)
      b.U32(0).U32(6);
    return Record(0x0809, b.B);
  }
  QByteArray Text8(const QString& S, bool LongLength) const
  {
    if (!Biff5)
      return Unicode(S, LongLength);
    // Names of ASCII alone in a code page the program cannot write.
    const QByteArray t = UnicodeToAnsi(S, CodePageKnown(CodePage) ? CodePage : 1252);
    return LongLength ? Bytes().U16(uint32_t(t.size())).Raw(t).B : Bytes().U8(uint32_t(t.size())).Raw(t).B;
  }
  // SST and its CONTINUE records: a string's characters go on after a flag
  // byte of their own width; its runs and phonetic data without one.
  QByteArray Sst() const
  {
    QList<QByteArray> Recs;
    Bytes Cur;
    Cur.U32(uint32_t(Shared.size())).U32(uint32_t(Shared.size()));
    const auto Room = [&] { return SstLimit - int(Cur.B.size()); };
    const auto Cont = [&] {
      Recs << Cur.B;
      Cur = Bytes();
    };
    const auto WideFrom = [](const QString& S, int From) {
      for (int i = From; i < S.size(); ++i)
        if (S[i].unicode() > 0xFF)
          return true;
      return false;
    };
    for (const SharedString& s : Shared) {
      bool Wide = WideFrom(s.Text, 0);
      Bytes Head;
      Head.U16(uint32_t(s.Text.size())).U8((Wide ? 1 : 0) | (s.Runs ? 8 : 0) | (s.PhoneticBytes ? 4 : 0));
      if (s.Runs)
        Head.U16(uint32_t(s.Runs));
      if (s.PhoneticBytes)
        Head.U32(uint32_t(s.PhoneticBytes));
      if (Room() < Head.B.size() + (Wide ? 2 : 1))
        Cont();
      Cur.Raw(Head.B);
      for (int i = 0; i < s.Text.size();) {
        const int n = Room() / (Wide ? 2 : 1);
        if (n == 0) {
          Cont();
          Wide = WideFrom(s.Text, i);
          Cur.U8(Wide ? 1 : 0);
          continue;
        }
        for (int k = 0; k < n && i < s.Text.size(); ++k, ++i)
          Wide ? Cur.U16(s.Text[i].unicode()) : Cur.U8(s.Text[i].unicode());
      }
      for (int k = 0; k < s.Runs * 4 + s.PhoneticBytes; ++k) {
        if (Room() == 0)
          Cont();
        Cur.U8(0x40 + k % 7);
      }
    }
    Recs << Cur.B;
    QByteArray Out;
    for (int i = 0; i < Recs.size(); ++i)
      Out += Record(i == 0 ? 0x00FC : 0x003C, Recs[i]);
    return Out;
  }
  QByteArray Stream() const
  {
    QByteArray Head = Bof(0x0005) + AfterBof;
    Head += Record(0x0042, Bytes().U16(uint32_t(CodePage)).B);
    Head += Record(0x0022, Bytes().U16(Date1904 ? 1 : 0).B);
    for (const auto& f : Formats)
      Head += Record(0x041E, Bytes().U16(uint32_t(f.first)).Raw(Text8(f.second, !Biff5)).B);
    for (int f : XfFormats)
      Head += Record(0x00E0, Bytes().U16(0).U16(uint32_t(f)).Raw(QByteArray(Biff5 ? 12 : 16, '\0')).B);
    QByteArray Tail = Biff5 || Shared.isEmpty() ? QByteArray() : Sst();
    Tail += Record(0x000A, QByteArray());
    qsizetype Bound = 0;
    for (const Sheet& s : Sheets)
      for (const QString& n : QStringList{s.Name} + s.MoreNames)
        Bound += 4 + 6 + Text8(n, false).size();
    QByteArray Globals = Head;
    QByteArray Bodies;
    qsizetype At = Head.size() + Bound + Tail.size();
    for (const Sheet& s : Sheets) {
      for (const QString& n : QStringList{s.Name} + s.MoreNames)
        Globals += Record(0x0085, Bytes().U32(uint32_t(At)).U8(0).U8(0).Raw(Text8(n, false)).B);
      const QByteArray Body = Bof(0x0010) + s.Cells + Record(0x000A, QByteArray());
      Bodies += Body;
      At += Body.size();
    }
    return Globals + Tail + Bodies;
  }
  QByteArray File(int SectorBits = 9) const
  {
    return OleStorageFile(Biff5 ? QStringLiteral("Book") : QStringLiteral("Workbook"), Stream(), SectorBits);
  }
};

} // namespace xlsbook
