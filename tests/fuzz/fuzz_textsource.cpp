// libFuzzer target for text sources: the bytes before the first NUL are a
// "schema.ini", the rest the text file. Any input must read or fail with a
// message, never crash or run away with memory; and it reads the same
// when it comes in pieces of a few bytes (1 to 61, by the input's size), so
// that lines, quoted fields and the byte-order mark run across the pieces'
// ends as they do across the 256 KiB pieces of a long file, and so do the
// characters of UTF-8 and UTF-16 and a first line "sep=;".
#include "core/Exception.h"
#include "core/MemIniFile.h"
#include "core/StreamHelp.h"
#include "printing/DataSources.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// What a read gave: the message of its failure, or its fields and cells.
struct TextSourceOutcome
{
  QString Failure;
  TDataSet Data;
};

TextSourceOutcome ReadTextSource(const QByteArray& Text, const datasource::TTextOptions& O, qsizetype Piece)
{
  TextSourceOutcome R;
  try {
    datasource::ReadText(Text, O, R.Data, nullptr, Piece);
  } catch (const Exception& E) {
    R.Failure = E.Message();
  }
  return R;
}

bool SameTextSource(const TextSourceOutcome& A, const TextSourceOutcome& B)
{
  if (A.Failure != B.Failure)
    return false;
  if (!A.Failure.isEmpty())
    return true;
  const TDataSet& X = A.Data;
  const TDataSet& Y = B.Data;
  if (X.FieldCount() != Y.FieldCount() || X.RecordCount() != Y.RecordCount() ||
      X.Incomplete != Y.Incomplete || X.Warnings != Y.Warnings)
    return false;
  for (int f = 0; f < X.FieldCount(); ++f)
    if (X.Fields[f].Name != Y.Fields[f].Name || X.Fields[f].DataType != Y.Fields[f].DataType ||
        X.Fields[f].Decimals != Y.Fields[f].Decimals)
      return false;
  for (int r = 0; r < X.RecordCount(); ++r) {
    const int n = std::max(X.CellCount(r), Y.CellCount(r));
    for (int c = 0; c < n; ++c)
      if (X.Cell(r, c) != Y.Cell(r, c))
        return false;
  }
  return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
  const QByteArray All(reinterpret_cast<const char*>(Data), qsizetype(Size));
  const qsizetype cut = All.indexOf('\0');
  const QByteArray Ini = cut < 0 ? QByteArray() : All.left(cut);
  const QByteArray Text = cut < 0 ? All : All.mid(cut + 1);
  datasource::TTextOptions O;
  try {
    TMyMemIniFile ini;
    TMemoryStream S(Ini);
    ini.LoadFromStream(S);
    O = datasource::TextOptionsFromIni(ini, QStringLiteral("f.csv"), datasource::DefaultTextOptions());
  } catch (const Exception&) {
    return 0;
  }
  const TextSourceOutcome Whole = ReadTextSource(Text, O, datasource::TextPieceBytes);
  const TextSourceOutcome Pieces = ReadTextSource(Text, O, 1 + qsizetype(Size % 61));
  if (!SameTextSource(Whole, Pieces)) {
    std::fprintf(stderr, "read in pieces of %d bytes, the text gives other records\n", int(1 + Size % 61));
    std::abort();
  }
  // The values as the grid and the labels show them: the cells the rows
  // hold (the fields after them are empty and show nothing).
  const TDataSet& D = Whole.Data;
  for (int r = 0; r < D.RecordCount(); ++r)
    for (int c = 0; c < D.CellCount(r); ++c)
      (void)D.DisplayText(r, c);
  (void)datasource::DetectCharacterSet(Text);
  return 0;
}
