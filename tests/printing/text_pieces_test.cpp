// A text source read in pieces of a few bytes gives the records it gives
// when read at once: lines, quoted fields over several lines, CR LF pairs,
// a quote never closed and byte-order marks run across the pieces' ends.
#include "DataSourceSupport.h"

#include "printing/DataSources.h"

namespace printing_text_pieces_test_cases {

using namespace datasource;

namespace {

// The cells of every record, a record a line, for comparing.
QStringList Records(const TDataSet& D)
{
  QStringList Out;
  QStringList Names;
  for (const TDataField& F : D.Fields)
    Names << F.Name + u':' + QString::number(int(F.DataType));
  Out << Names.join(u'|');
  for (int r = 0; r < D.RecordCount(); ++r) {
    QStringList Cells;
    for (int c = 0; c < D.FieldCount(); ++c)
      Cells << D.Cell(r, c).toString();
    Out << Cells.join(u'|');
  }
  Out << (D.Incomplete ? QStringLiteral("incomplete") : QStringLiteral("whole"));
  return Out;
}

// Text in UTF-16, with its byte-order mark or without.
QByteArray Utf16(const char16_t* Text, bool LittleEndian, bool Mark)
{
  QByteArray Out;
  if (Mark)
    Out += LittleEndian ? "\xFF\xFE" : "\xFE\xFF";
  for (const char16_t* p = Text; *p; ++p) {
    const char Low = char(*p & 0xFF), High = char(*p >> 8);
    Out += LittleEndian ? Low : High;
    Out += LittleEndian ? High : Low;
  }
  return Out;
}

struct PiecesCase
{
  const char* Name;
  QByteArray Text;
  int CodePage;
};

} // namespace

TEST(TextPieces, AnySizeOfPiecesReadsTheSameRecords)
{
  const PiecesCase Cases[] = {
    {"quoted lines", "Name,Notiz\r\nAnna,\"erste\r\nzweite\r\n\"\"dritte\"\"\"\r\nOtto,x\r\n", 0},
    {"quote never closed", "a,b\n1,\"offen\n2,zu\n3,\"\"\n", 0},
    {"byte-order mark of the file", "\xEF\xBB\xBFOrt,Zahl\nK\xC3\xB6ln,1\n", 0},
    // A mark at a line's start inside the text is a character of it.
    {"byte-order mark inside", "\xEF\xBB\xBFOrt,Zahl\n\xEF\xBB\xBFK\xC3\xB6ln,1\n\xEF\xBB\xBF,2\n", 65001},
    {"code page", "Ulica;Miejscowo\x9C\xE6\r\n\x8Cwi\xEAtokrzyska;\xA3\xF3\x64\x9F\r\n", 1250},
    {"bare carriage returns", "a,b\r1,2\r\r3,4", 0},
    // Line ends, quotes and commas as bytes inside characters of UTF-16:
    // U+010A, U+010D, U+0122 and U+012C, and a pair of surrogates.
    {"UTF-16 LE by its mark", Utf16(u"Name,Ort\r\n\u010Ca\u010Dak,\u010A\u0122\u012C\r\n", true, true), 0},
    {"UTF-16 BE by its mark", Utf16(u"Name,Ort\n\u010Ca\u010Dak,\U0001D11E x\n", false, true), 0},
    {"UTF-16 LE named", Utf16(u"a,b\n\u010D,\"\u0122\"\n", true, false), 1200},
    {"UTF-16 BE named", Utf16(u"a,b\r\u010D,\u0122", false, false), 1201},
    // UTF-8 where the bytes are UTF-8, the others in the system's code page.
    {"UTF-8 letters beside foreign bytes", "Ort\nK\xC3\xB6ln\nM\xFCnchen\n\xE2\x82\xAC\n", 0},
    {"a first line naming the delimiter, after a mark", "\xEF\xBB\xBFsep=;\r\nName;Ort\r\nAnna;Ulm\r\n", 0},
  };
  for (const PiecesCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TTextOptions O;
    O.CodePage = C.CodePage;
    if (C.CodePage == 1250)
      O.Delimiter = u';';
    TDataSet Whole;
    ReadText(C.Text, O, Whole);
    ASSERT_GE(Whole.RecordCount(), 1);
    for (qsizetype Piece = 1; Piece <= 9; ++Piece) {
      SCOPED_TRACE(Piece);
      TDataSet InPieces;
      ReadText(C.Text, O, InPieces, nullptr, Piece);
      EXPECT_EQ(Records(InPieces), Records(Whole));
    }
  }
  // The mark inside the text stays where it stands, read either way.
  TTextOptions Utf8;
  Utf8.CodePage = 65001;
  TDataSet D;
  ReadText("Ort\n\xEF\xBB\xBFK\n", Utf8, D, nullptr, 1);
  EXPECT_EQ(ColumnTexts(D, 0), QStringList{QString(QChar(0xFEFF)) + u'K'});
}

} // namespace printing_text_pieces_test_cases
