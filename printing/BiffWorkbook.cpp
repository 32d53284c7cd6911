#include "printing/BiffWorkbook.h"

#include "core/CodePage.h"
#include "core/LittleEndian.h"
#include "printing/SheetNumberFormat.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace {

// Record types of the workbook stream.
enum : uint16_t {
  Biff2Integer = 0x0002,
  Biff2Number = 0x0003,
  Biff2Label = 0x0004,
  Biff2BoolErr = 0x0005,
  Biff2String = 0x0007,
  Biff2Bof = 0x0009,
  Biff3Format = 0x001E,
  Biff3Bof = 0x0209,
  Biff3Formula = 0x0206,
  Biff3Xf = 0x0243,
  Biff4Bof = 0x0409,
  Biff4Formula = 0x0406,
  Biff4Xf = 0x0443,
  BiffFormula = 0x0006,
  BiffEof = 0x000A,
  BiffDateMode = 0x0022,
  BiffFilePass = 0x002F,
  BiffContinue = 0x003C,
  Biff2Dimension = 0x0000,
  BiffDimension = 0x0200,
  BiffCodePage = 0x0042,
  BiffBoundSheet = 0x0085,
  BiffMulRk = 0x00BD,
  BiffRString = 0x00D6,
  BiffXf = 0x00E0,
  BiffSst = 0x00FC,
  BiffLabelSst = 0x00FD,
  BiffNumber = 0x0203,
  BiffLabel = 0x0204,
  BiffBoolErr = 0x0205,
  BiffString = 0x0207,
  BiffRk = 0x027E,
  BiffFormat = 0x041E,
  BiffBof = 0x0809,
};

// The error code of "#NUM!".
constexpr uint8_t BiffErrorNum = 0x24;
constexpr uint16_t BiffGlobalsBof = 0x0005;
constexpr uint16_t BiffWorksheetBof = 0x0010;
// Bytes of the stream read between two reports of progress.
constexpr qint64 BiffStepBytes = 256 << 10;
// Characters of number formats made sense of between two reports.
constexpr qint64 BiffStepFormatChars = 4096;

[[noreturn]] void BiffDamaged() { throw TOleStorage::EDamaged(); }

// One record's body: a read beyond it means the record is damaged.
struct TBiffBody
{
  const uint8_t* P = nullptr;
  int N = 0;
  TLittleEndianBytes Bytes(int At, int Count) const
  {
    if (At < 0 || At > N - Count)
      BiffDamaged();
    return TLittleEndianBytes(P, size_t(N));
  }
  uint8_t U8(int At) const { return Bytes(At, 1).U8(size_t(At)); }
  uint16_t U16(int At) const { return Bytes(At, 2).U16(size_t(At)); }
  uint32_t U32(int At) const { return Bytes(At, 4).U32(size_t(At)); }
  double F64(int At) const { return Bytes(At, 8).F64(size_t(At)); }
};

// Bytes of a text in a code page. One the program cannot read keeps its
// ASCII characters, the others become U+FFFD and Lost is set: the user is
// told, the text is never read as another code page's.
QString DecodeBytes(const QByteArray& Bytes, int CodePage, bool& Lost)
{
  // Vietnamese writes its tones as marks after the letters: composed, as
  // the letters are typed and filtered.
  if (CodePage == 1258)
    return AnsiToUnicode(Bytes, CodePage).normalized(QString::NormalizationForm_C);
  if (CodePage != 0 && CodePageKnown(CodePage))
    return AnsiToUnicode(Bytes, CodePage);
  QString S(Bytes.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < Bytes.size(); ++i) {
    const auto B = static_cast<unsigned char>(Bytes[i]);
    S[i] = B < 0x80 ? QChar(B) : QChar(QChar::ReplacementCharacter);
    Lost |= B >= 0x80;
  }
  return S;
}

// A text of the workbooks before Excel 97: its length in one or two bytes,
// then its bytes in the workbook's code page.
QString ByteString(const TBiffBody& Body, int At, int LengthBytes, int CodePage, bool& Lost)
{
  const int n = LengthBytes == 1 ? Body.U8(At) : Body.U16(At);
  const int from = At + LengthBytes;
  if (from + n > Body.N)
    BiffDamaged();
  return DecodeBytes(QByteArray(reinterpret_cast<const char*>(Body.P + from), n), CodePage, Lost);
}

// Walks the records of the stream from an offset.
class TBiffRecords
{
public:
  TBiffRecords(const TOleStorage::TStream& Stream, qint64 Pos) : FStream(Stream), FPos(Pos) {}
  // The next record; false at the end of the stream.
  bool Next()
  {
    uint8_t Head[4];
    if (!FStream.Read(FPos, 4, reinterpret_cast<char*>(Head)))
      return false;
    Type = qFromLittleEndian<uint16_t>(Head);
    const uint16_t Length = qFromLittleEndian<uint16_t>(Head + 2);
    FBody.resize(std::max<size_t>(Length, 1));
    if (!FStream.Read(FPos + 4, Length, reinterpret_cast<char*>(FBody.data())))
      BiffDamaged(); // cut short
    FPos += 4 + qint64(Length);
    Body = TBiffBody{FBody.data(), int(Length)};
    return true;
  }
  // The type of the record after this one; 0 at the end.
  uint16_t PeekType() const
  {
    uint8_t Head[2];
    return FStream.Read(FPos, 2, reinterpret_cast<char*>(Head)) ? qFromLittleEndian<uint16_t>(Head) : 0;
  }
  qint64 Pos() const { return FPos; }

  uint16_t Type = 0;
  TBiffBody Body;

private:
  const TOleStorage::TStream& FStream;
  qint64 FPos;
  std::vector<uint8_t> FBody;
};

// The body of a record and of the CONTINUE records after it as one run of
// bytes. Strings run on across the seams: the characters of a string go on
// after a flag byte that gives their width anew; everything else runs on
// without one.
class TBiffTextRun
{
public:
  // Takes the current record and every CONTINUE record that follows it.
  explicit TBiffTextRun(TBiffRecords& Records, int From = 0)
  {
    const TBiffBody& B = Records.Body;
    if (From < B.N)
      FBytes.assign(B.P + From, B.P + B.N);
    while (Records.PeekType() == BiffContinue) {
      Records.Next();
      FSeams.push_back(qsizetype(FBytes.size()));
      FBytes.insert(FBytes.end(), Records.Body.P, Records.Body.P + Records.Body.N);
    }
  }
  bool AtEnd() const { return FPos >= qsizetype(FBytes.size()); }
  uint8_t U8()
  {
    if (AtEnd())
      BiffDamaged();
    return FBytes[size_t(FPos++)];
  }
  uint16_t U16()
  {
    const uint16_t Lo = U8();
    return uint16_t(Lo | U8() << 8);
  }
  uint32_t U32()
  {
    const uint32_t Lo = U16();
    return Lo | uint32_t(U16()) << 16;
  }
  void Skip(qint64 N)
  {
    if (N < 0 || N > qint64(FBytes.size()) - FPos)
      BiffDamaged();
    FPos += qsizetype(N);
  }
  // A string of Excel 97: its length (two bytes, or one in the short form),
  // flags, the characters in one or two bytes each, formatting runs and
  // phonetic data (skipped).
  QString UnicodeString(bool LongLength)
  {
    const uint32_t Count = LongLength ? U16() : U8();
    const uint8_t Flags = U8();
    const uint32_t Runs = (Flags & 0x08) ? U16() : 0;
    const uint32_t Phonetic = (Flags & 0x04) ? U32() : 0;
    QString S = Chars(Count, Flags & 0x01);
    Skip(qint64(Runs) * 4);
    Skip(Phonetic);
    return S;
  }

private:
  QString Chars(uint32_t Count, bool Wide)
  {
    QString S;
    S.reserve(qsizetype(std::min<qint64>(Count, qint64(FBytes.size()) - FPos)));
    while (Count > 0) {
      // Each record the characters go on in starts with their width; one of
      // its flags alone is followed by the next.
      for (auto Seam = std::lower_bound(FSeams.begin(), FSeams.end(), FPos);
           Seam != FSeams.end() && *Seam == FPos; Seam = std::lower_bound(FSeams.begin(), FSeams.end(), FPos))
        Wide = U8() & 0x01;
      const auto Next = std::upper_bound(FSeams.begin(), FSeams.end(), FPos);
      const qsizetype End = Next == FSeams.end() ? qsizetype(FBytes.size()) : *Next;
      const qsizetype Avail = (End - FPos) / (Wide ? 2 : 1);
      if (Avail <= 0) {
        // A byte left over before the next record: the characters go on
        // after its flag, as other readers read them. At the last record's
        // end the text is cut short.
        if (Next == FSeams.end())
          BiffDamaged();
        FPos = End;
        continue;
      }
      const qsizetype Take = std::min<qsizetype>(Count, Avail);
      const uint8_t* From = FBytes.data() + FPos;
      if (Wide) {
        const qsizetype At = S.size();
        S.resize(At + Take);
        qFromLittleEndian<char16_t>(From, Take, reinterpret_cast<char16_t*>(S.data() + At));
      } else
        S += QLatin1String(reinterpret_cast<const char*>(From), Take);
      FPos += Take * (Wide ? 2 : 1);
      Count -= uint32_t(Take);
    }
    return S;
  }

  std::vector<uint8_t> FBytes;
  std::vector<qsizetype> FSeams;
  qsizetype FPos = 0;
};

// Excel's built-in number formats, which a workbook uses by their number
// without a FORMAT record: those that show numbers by their codes, dates
// and times by their kind (their codes follow the user's locale). The
// currency formats (5 to 8, 42, 44) follow the locale of the system that
// wrote the workbook, which it does not name: their numbers print plain.
TBiffNumberFormat BuiltInFormat(uint16_t Id)
{
  const char* Code = nullptr;
  switch (Id) {
  case 1: Code = "0"; break;
  case 2: Code = "0.00"; break;
  case 3: Code = "#,##0"; break;
  case 4: Code = "#,##0.00"; break;
  case 9: Code = "0%"; break;
  case 10: Code = "0.00%"; break;
  case 11: Code = "0.00E+00"; break;
  case 12: Code = "# ?/?"; break;
  case 13: Code = "# ?\?/?\?"; break;
  case 37: Code = "#,##0_);(#,##0)"; break;
  case 38: Code = "#,##0_);[Red](#,##0)"; break;
  case 39: Code = "#,##0.00_);(#,##0.00)"; break;
  case 40: Code = "#,##0.00_);[Red](#,##0.00)"; break;
  case 46: Code = "[h]:mm:ss"; break;
  case 48: Code = "##0.0E+0"; break;
  default: break;
  }
  if (Code)
    return TBiffWorkbook::NumberFormat(QLatin1String(Code));
  TBiffNumberFormat F;
  if ((Id >= 14 && Id <= 17) || (Id >= 27 && Id <= 31) || Id == 36 || (Id >= 50 && Id <= 58))
    F.Kind = TBiffNumberFormat::Date;
  else if ((Id >= 18 && Id <= 21) || (Id >= 32 && Id <= 35) || Id == 45 || Id == 47)
    F.Kind = TBiffNumberFormat::Time;
  else if (Id == 22)
    F.Kind = TBiffNumberFormat::DateTime;
  F.NegativeKind = F.ZeroKind = F.Kind;
  return F;
}

// The value of an RK number: 30 bits of an integer or the high bits of a
// double, either divided by 100 when the lowest bit says so.
double RkValue(uint32_t Rk)
{
  double V;
  if (Rk & 0x02)
    V = double(int32_t(Rk) >> 2);
  else {
    const uint64_t Bits = uint64_t(Rk & 0xFFFFFFFCu) << 32;
    std::memcpy(&V, &Bits, sizeof V);
  }
  return (Rk & 0x01) ? V / 100 : V;
}

static_assert(sizeof(TBiffCell) == 16, "cells are kept by the million");

bool IsBof(uint16_t Type) { return Type == BiffBof || Type == Biff2Bof || Type == Biff3Bof || Type == Biff4Bof; }

// Bytes before and after a sheet's offset searched for its BOF.
constexpr qint64 BiffBofReach = 256;

} // namespace

TBiffWorkbook::TBiffWorkbook(const TOleStorage::TStream& Stream, bool WithTexts, const TStep& Step)
  : FStream(Stream)
{
  ReadGlobals(WithTexts, Step);
}

void TBiffWorkbook::ReadGlobals(bool WithTexts, const TStep& Step)
{
  // Told at the start and after every piece of the stream: a workbook of
  // many or long records is a read the user may stop.
  qint64 nextStep = 0;
  const auto step = [&](qint64 Done) {
    if (Step && !Step(Done, FStream.Size()))
      throw ECancelled();
  };
  step(0);
  TBiffRecords R(FStream, 0);
  if (!R.Next())
    BiffDamaged();
  switch (R.Type) {
  case Biff2Bof: FVersion = 2; break;
  case Biff3Bof: FVersion = 3; break;
  case Biff4Bof: FVersion = 4; break;
  case BiffBof: FVersion = R.Body.U16(0) >= 0x0600 ? 8 : 5; break;
  default: BiffDamaged();
  }
  FBiff8 = FVersion == 8;
  const uint16_t kind = R.Body.U16(2);
  // A worksheet file: its own formats before its cells, in one stream.
  const bool oneSheet = kind == BiffWorksheetBof;
  if (!oneSheet && (FVersion < 5 || kind != BiffGlobalsBof))
    BiffDamaged(); // the workbooks of Excel 4, charts, macro sheets
  if (oneSheet)
    FSheets.push_back(TSheet{QStringLiteral("Worksheet"), 0});
  std::vector<uint16_t> xfFormats;
  std::map<uint16_t, QString> formats;
  for (;;) {
    if (!R.Next())
      BiffDamaged(); // no EOF: cut short
    if (R.Pos() >= nextStep) {
      nextStep = R.Pos() + BiffStepBytes;
      step(R.Pos());
    }
    if (R.Type == BiffEof)
      break;
    const TBiffBody& B = R.Body;
    // The sheet list needs the sheets' names alone.
    if (!WithTexts && R.Type != BiffFilePass && R.Type != BiffCodePage && R.Type != BiffBoundSheet)
      continue;
    switch (R.Type) {
    case BiffFilePass: throw EEncrypted();
    case BiffDateMode: FDate1904 = B.U16(0) == 1; break;
    case BiffCodePage: {
      // Texts before Excel 97 are bytes of the code page named here (the
      // texts of Excel 97 are Unicode whatever it says). 32769 is 1252 and
      // 32768 the Macintosh's; ASCII (367) is read as 1252.
      if (FBiff8)
        break;
      const int cp = B.U16(0);
      FCodePage = cp == 32769 || cp == 367 ? 1252 : cp == 32768 ? 10000 : cp;
      break;
    }
    case BiffBoundSheet: {
      if (oneSheet)
        break;
      TSheet S;
      S.Offset = B.U32(0);
      if (B.U8(5) != 0) // charts, macro sheets, modules
        break;
      if (FBiff8) {
        TBiffTextRun Run(R, 6);
        S.Name = Run.UnicodeString(false);
      } else {
        S.Name = ByteString(B, 6, 1, FCodePage, FLostLetters);
      }
      FSheets.push_back(S);
      break;
    }
    case BiffXf:
      if (FVersion >= 5)
        xfFormats.push_back(B.U16(2));
      break;
    case Biff3Xf:
    case Biff4Xf:
      if (FVersion == 3 || FVersion == 4)
        xfFormats.push_back(B.U8(1));
      break;
    case Biff3Format:
      // Excel 2 and 3 number their formats by their order.
      formats[uint16_t(formats.size())] = ByteString(B, 0, 1, FCodePage, FLostLetters);
      break;
    case BiffFormat:
      if (FBiff8) {
        // A format whose text cannot be read leaves the cells that use it
        // to the built-in meaning of its number, as other readers do.
        const uint16_t id = B.U16(0);
        TBiffTextRun Run(R, 2);
        try {
          formats[id] = Run.UnicodeString(true);
        } catch (const TOleStorage::EDamaged&) {
        }
      } else if (FVersion == 4) {
        // Excel 4's two leading bytes are unused: its formats are numbered
        // by their order, as Excel 2's and 3's.
        formats[uint16_t(formats.size())] = ByteString(B, 2, 1, FCodePage, FLostLetters);
      } else
        formats[B.U16(0)] = ByteString(B, 2, 1, FCodePage, FLostLetters);
      break;
    case BiffSst: {
      if (!FBiff8)
        break;
      const uint32_t unique = B.U32(4);
      TBiffTextRun Run(R, 8);
      // Each string takes three bytes at least: no room for more is reserved.
      FTexts.reserve(std::min<size_t>(unique, size_t(B.N) + 1));
      for (uint32_t i = 0; i < unique && !Run.AtEnd(); ++i)
        FTexts.push_back(Run.UnicodeString(true));
      break;
    }
    default: break;
    }
  }
  // Each number format once, however many cell formats name it; the user
  // hears of long ones as of the records' bytes.
  std::map<uint16_t, TBiffNumberFormat> byId;
  qint64 formatChars = 0;
  const auto formatOf = [&](uint16_t Id) -> const TBiffNumberFormat& {
    auto it = byId.find(Id);
    if (it == byId.end()) {
      const auto code = formats.find(Id);
      if (code != formats.end() && (formatChars += code->second.size()) >= BiffStepFormatChars) {
        formatChars = 0;
        step(R.Pos());
      }
      it = byId.emplace(Id, code == formats.end() ? BuiltInFormat(Id) : NumberFormat(code->second)).first;
    }
    return it->second;
  };
  // Excel 2 cells name their number format itself.
  if (FVersion == 2)
    for (const auto& f : formats) {
      if (f.first >= FFormats.size())
        FFormats.resize(size_t(f.first) + 1);
      FFormats[f.first] = formatOf(f.first);
    }
  FFormats.reserve(xfFormats.size());
  for (uint16_t f : xfFormats)
    FFormats.push_back(formatOf(f));
}

QStringList TBiffWorkbook::SheetNames() const
{
  QStringList Names;
  for (const TSheet& S : FSheets)
    Names.append(S.Name);
  return Names;
}

TBiffNumberFormat::TKind TBiffWorkbook::FormatKind(QStringView Format)
{
  bool date = false, time = false, month = false, elapsed = false, halfDay = false;
  const qsizetype n = Format.size();
  const auto at = [&](qsizetype i, const char* Word) {
    return Format.mid(i, qsizetype(std::strlen(Word))).compare(QLatin1String(Word), Qt::CaseInsensitive) == 0;
  };
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = Format[i].toLower();
    if (c == u';')
      break;
    if (c == u'"') {
      while (++i < n && Format[i] != u'"')
        ;
    } else if (c == u'\\' || c == u'_' || c == u'*')
      ++i;
    else if (c == u'[') {
      // Colours, conditions and locales; [h], [mm], [ss] are elapsed times.
      const qsizetype close = Format.indexOf(u']', i);
      elapsed = elapsed || (close > i && sheetformat::IsElapsedBracket(Format.mid(i + 1, close - i - 1)));
      i = close < 0 ? n : close;
    } else if (c == u'g' && at(i, "general"))
      i += 6;
    else if (c == u'e' && i + 1 < n && (Format[i + 1] == u'+' || Format[i + 1] == u'-'))
      ++i; // an exponent
    else if (c == u'd' || c == u'y' || c == u'e' || c == u'g' || c == u'b')
      date = true; // e the year, g the era, b the Buddhist year
    else if (c == u'h' || c == u's')
      time = true;
    else if (c == u'm')
      month = true;
    else if (c == u'a' && (at(i, "am/pm") || at(i, "a/p"))) {
      halfDay = true;
      i += at(i, "am/pm") ? 4 : 2;
    }
  }
  // An elapsed time counts days, hours or minutes beyond a day: a number.
  if (elapsed && !date)
    return TBiffNumberFormat::Plain;
  // "AM/PM" beside a date or a time is the time's; alone it names half a
  // day, which a number's pattern shows.
  time = time || (halfDay && (date || month));
  // "m" is the month beside days and years or alone, the minutes beside hours and seconds.
  if (month && !time && !elapsed)
    date = true;
  if (date && (time || elapsed))
    return TBiffNumberFormat::DateTime;
  return date ? TBiffNumberFormat::Date : time ? TBiffNumberFormat::Time : TBiffNumberFormat::Plain;
}

namespace {

// Where the sections of a format code start (positive;negative;zero;text),
// split at the semicolons outside quotes, brackets and escapes; the fifth
// and later are not looked for. Ends holds where each ends.
void FormatSections(const QString& Format, std::vector<qsizetype>& Starts, std::vector<qsizetype>& Ends)
{
  Starts = {0};
  Ends.clear();
  const qsizetype n = Format.size();
  for (qsizetype i = 0; i < n && Starts.size() <= 4; ++i) {
    const QChar c = Format[i];
    if (c == u'"') {
      while (++i < n && Format[i] != u'"')
        ;
    } else if (c == u'\\' || c == u'_' || c == u'*')
      ++i;
    else if (c == u'[') {
      const qsizetype close = Format.indexOf(u']', i);
      i = close < 0 ? n : close;
    } else if (c == u';') {
      Ends.push_back(i);
      Starts.push_back(i + 1);
    }
  }
  if (Ends.size() < Starts.size())
    Ends.push_back(n);
}

} // namespace

TBiffNumberFormat TBiffWorkbook::NumberFormat(const QString& Format)
{
  TBiffNumberFormat F;
  // The sections of numbers: a fourth, or a last of two or three with "@",
  // is the text's; with more than four the first says it all.
  std::vector<qsizetype> starts, ends;
  FormatSections(Format, starts, ends);
  size_t numbers = starts.size() > 4 ? 1 : starts.size();
  const auto section = [&](size_t k) { return QStringView(Format).mid(starts[k], ends[k] - starts[k]); };
  if (numbers == 4 || (numbers > 1 && sheetformat::HasTextPlace(section(numbers - 1))))
    --numbers;
  const auto kindOf = [&](size_t k) { return FormatKind(QStringView(Format).mid(starts[k])); };
  F.Kind = kindOf(0);
  F.NegativeKind = numbers >= 2 ? kindOf(1) : F.Kind;
  F.ZeroKind = numbers >= 3 ? kindOf(2) : F.Kind;
  if (F.Kind != TBiffNumberFormat::Plain || F.NegativeKind != TBiffNumberFormat::Plain ||
      F.ZeroKind != TBiffNumberFormat::Plain) {
    if (F.Kind != TBiffNumberFormat::Plain && F.NegativeKind != TBiffNumberFormat::Plain &&
        F.ZeroKind != TBiffNumberFormat::Plain)
      return F;
    // The numbers of the other sections show through them; the days' own
    // sections are never asked for a number.
    QString pattern;
    for (size_t k = 0; k < starts.size() && k < 4; ++k) {
      if (k > 0)
        pattern += u';';
      const bool day = k < numbers && kindOf(k) != TBiffNumberFormat::Plain;
      pattern += day ? QStringLiteral("General") : section(k).toString();
    }
    F.Shown = sheetformat::ShownPattern(pattern);
    return F;
  }
  F.Shown = sheetformat::ShownPattern(Format);
  // An elapsed time of a form the program does not print keeps its days.
  // Each bracket is looked at once: the format's cost follows its length.
  for (qsizetype i = Format.indexOf(u'['); F.Shown.isEmpty() && i >= 0;) {
    const qsizetype close = Format.indexOf(u']', i + 1);
    if (close < 0)
      break;
    if (sheetformat::IsElapsedBracket(QStringView(Format).mid(i + 1, close - i - 1)))
      F.Shown = QStringLiteral("[h]:mm:ss");
    i = Format.indexOf(u'[', close + 1);
  }
  return F;
}

qint64 TBiffWorkbook::SheetStart(qint64 Offset) const
{
  // Some writers put a sheet's offset a little past its BOF (or before it):
  // the nearest BOF of a worksheet within reach is the sheet's, as other
  // readers find it.
  const auto bofAt = [&](qint64 At) {
    uint8_t Head[8];
    if (At < 0 || !FStream.Read(At, 8, reinterpret_cast<char*>(Head)))
      return false;
    const uint16_t Length = qFromLittleEndian<uint16_t>(Head + 2);
    return IsBof(qFromLittleEndian<uint16_t>(Head)) && Length >= 4 && Length <= 20 &&
           qFromLittleEndian<uint16_t>(Head + 6) == BiffWorksheetBof;
  };
  uint8_t Head[2];
  if (!FStream.Read(Offset, 2, reinterpret_cast<char*>(Head)) || IsBof(qFromLittleEndian<uint16_t>(Head)))
    return Offset;
  for (qint64 d = 1; d <= BiffBofReach; ++d) {
    if (bofAt(Offset - d))
      return Offset - d;
    if (bofAt(Offset + d))
      return Offset + d;
  }
  return Offset;
}

TBiffSheet TBiffWorkbook::ReadSheet(int Sheet, const TStep& Step, qint64 MaxCells) const
{
  TBiffSheet Out;
  // The sheet's own texts follow the shared strings; the workbook's list
  // stays as it is, so that each read of a sheet gives the same.
  Out.Texts = FTexts;
  Out.Formats = FFormats;
  Out.Date1904 = FDate1904;
  bool lost = FLostLetters;
  std::vector<TBiffCell>& cells = Out.Cells;
  if (Sheet < 0 || Sheet >= int(FSheets.size()))
    return Out;
  TBiffRecords R(FStream, SheetStart(FSheets[size_t(Sheet)].Offset));
  if (!R.Next() || !IsBof(R.Type))
    BiffDamaged();
  if (R.Body.U16(2) != BiffWorksheetBof)
    return Out;
  // Excel 2 cells have three bytes of attributes (in an Excel 2 file the
  // second names the number format, else the first the cell format) where
  // later ones name a cell format.
  const bool biff2 = FVersion == 2;
  const qint64 end = FStream.Size();
  qint64 nextStep = R.Pos() + BiffStepBytes;
  bool ordered = true;
  int depth = 1; // charts on the sheet bring their own BOF and EOF
  // A formula whose text result comes in the STRING record after it.
  bool pending = false;
  TBiffCell pendingCell;
  const auto add = [&](TBiffCell C) {
    if (qint64(cells.size()) >= MaxCells)
      BiffDamaged();
    if (!cells.empty() && ordered) {
      const TBiffCell& L = cells.back();
      ordered = L.Row < C.Row || (L.Row == C.Row && L.Col < C.Col);
    }
    // NaN is no number a spreadsheet holds: where a writer put one, the
    // cell shows the error of a number that cannot be, "#NUM!", under
    // every format (a day, a time, an amount), not a number made of it.
    if (C.Kind == TBiffCell::Number && std::isnan(C.Value)) {
      C.Kind = TBiffCell::Error;
      C.Code = BiffErrorNum;
    }
    cells.push_back(C);
  };
  const auto addText = [&](TBiffCell C, QString Text) {
    if (Text.isEmpty())
      return;
    C.Kind = TBiffCell::Text;
    C.TextIndex = uint32_t(Out.Texts.size());
    Out.Texts.push_back(std::move(Text));
    add(C);
  };
  for (;;) {
    if (!R.Next())
      BiffDamaged(); // no EOF: cut short
    if (R.Pos() >= nextStep) {
      nextStep = R.Pos() + BiffStepBytes;
      if (Step && !Step(R.Pos(), end))
        break;
    }
    if (IsBof(R.Type)) {
      ++depth;
      continue;
    }
    if (R.Type == BiffEof) {
      if (--depth == 0)
        break;
      continue;
    }
    if (depth != 1)
      continue;
    const TBiffBody& B = R.Body;
    if ((R.Type == BiffDimension || (biff2 && R.Type == Biff2Dimension)) && cells.empty()) {
      // Room for the cells the sheet says it spans, as far as the bytes
      // left can hold them (six bytes a cell at the least).
      const bool wide = FVersion == 8;
      const qint64 rows = wide ? qint64(B.U32(4)) - B.U32(0) : qint64(B.U16(2)) - B.U16(0);
      const qint64 cols = wide ? qint64(B.U16(10)) - B.U16(8) : qint64(B.U16(6)) - B.U16(4);
      const qint64 room = std::min({rows * cols, (end - R.Pos()) / 6 + 1, MaxCells});
      if (rows > 0 && cols > 0)
        cells.reserve(size_t(room));
      continue;
    }
    TBiffCell C;
    // The records in the names of Excel 5's. Other programs write the cells
    // of Excel 2 and the formulas of Excel 3 and 4 into the sheets of later
    // versions too, each in its own layout: other readers read them there.
    uint16_t type = R.Type;
    bool oldCell = biff2;
    switch (type) {
    case Biff2Integer: oldCell = true; break;
    case Biff2Number: oldCell = true, type = BiffNumber; break;
    case Biff2Label: oldCell = true, type = BiffLabel; break;
    case Biff2BoolErr: oldCell = true, type = BiffBoolErr; break;
    case Biff2String: oldCell = true, type = BiffString; break;
    case BiffFormula: break;
    case Biff3Formula:
    case Biff4Formula: type = biff2 ? 0 : BiffFormula; break;
    default:
      if (biff2)
        type = 0;
    }
    const int at = oldCell ? 7 : 6;
    // Texts of cells and formula results: Excel 2 counts their bytes in one
    // byte, Excel 3 to 95 in two.
    const int lengthBytes = oldCell ? 1 : 2;
    switch (type) {
    case Biff2Integer:
    case BiffNumber:
    case BiffRk:
    case BiffLabelSst:
    case BiffLabel:
    case BiffRString:
    case BiffBoolErr:
    case BiffFormula:
    case BiffMulRk:
      pending = false;
      C.Row = B.U16(0);
      C.Col = B.U16(2);
      C.Xf = biff2 ? uint16_t(B.U8(5) & 0x3F) : oldCell ? uint16_t(B.U8(4) & 0x3F) : B.U16(4);
      break;
    default: break;
    }
    switch (type) {
    case Biff2Integer:
      C.Value = B.U16(at);
      add(C);
      break;
    case BiffNumber:
      C.Value = B.F64(at);
      add(C);
      break;
    case BiffRk:
      C.Value = RkValue(B.U32(6));
      add(C);
      break;
    case BiffMulRk: {
      // Row, first column, then format and value per column, last column.
      const int count = (B.N - 6) / 6;
      for (int k = 0; k < count; ++k) {
        TBiffCell M = C;
        M.Col = uint16_t(C.Col + k);
        M.Xf = B.U16(4 + 6 * k);
        M.Value = RkValue(B.U32(6 + 6 * k));
        add(M);
      }
      break;
    }
    case BiffLabelSst: {
      const uint32_t i = B.U32(6);
      if (!FBiff8 || i >= FTexts.size())
        BiffDamaged();
      if (!FTexts[i].isEmpty()) {
        C.Kind = TBiffCell::Text;
        C.TextIndex = i;
        add(C);
      }
      break;
    }
    case BiffLabel:
    case BiffRString:
      // Some writers leave out the flags of an Excel 97 LABEL and write its
      // characters a byte each, as Excel 5 did: its length then ends the
      // record.
      if (FBiff8 && !oldCell &&
          !(type == BiffLabel && B.N >= 8 && B.N == 8 + B.U16(6) && R.PeekType() != BiffContinue)) {
        TBiffTextRun Run(R, 6);
        addText(C, Run.UnicodeString(true));
      } else
        addText(C, ByteString(B, at, lengthBytes, FCodePage, lost));
      break;
    case BiffBoolErr:
      C.Kind = B.U8(at + 1) ? TBiffCell::Error : TBiffCell::Bool;
      C.Code = B.U8(at);
      if (C.Kind == TBiffCell::Bool)
        C.Code = C.Code ? 1 : 0;
      add(C);
      break;
    case BiffFormula:
      // The result saved with the formula: a number, or a kind and a value
      // when its last two bytes are 0xFFFF.
      if (B.U16(at + 6) != 0xFFFF) {
        C.Value = B.F64(at);
        add(C);
      } else
        switch (B.U8(at)) {
        case 0: // a text, in the STRING record that follows
          pending = true;
          pendingCell = C;
          break;
        case 1:
          C.Kind = TBiffCell::Bool;
          C.Code = B.U8(at + 2) ? 1 : 0;
          add(C);
          break;
        case 2:
          C.Kind = TBiffCell::Error;
          C.Code = B.U8(at + 2);
          add(C);
          break;
        default: break; // an empty text
        }
      break;
    case BiffString:
      if (pending) {
        pending = false;
        if (FBiff8 && !oldCell) {
          TBiffTextRun Run(R);
          addText(pendingCell, Run.UnicodeString(true));
        } else
          addText(pendingCell, ByteString(B, 0, lengthBytes, FCodePage, lost));
      }
      break;
    default: break;
    }
  }
  if (!ordered)
    std::stable_sort(cells.begin(), cells.end(), [](const TBiffCell& A, const TBiffCell& B) {
      return A.Row < B.Row || (A.Row == B.Row && A.Col < B.Col);
    });
  if (lost)
    Out.UnreadCodePage = FCodePage;
  return Out;
}
