#include "printing/WorkbookFileKind.h"

#include "core/LittleEndian.h"
#include "platform/SharedLibrary.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <zlib.h>

namespace datasource {

namespace {

// Raw deflate (a zip entry's method 8) through the system's zlib, which the
// toolkit maps anyway; opened the first time a package is looked into.
struct TZlibFunctions
{
  decltype(&inflateInit2_) Init = nullptr;
  decltype(&inflate) Inflate = nullptr;
  decltype(&inflateEnd) End = nullptr;
};

const TZlibFunctions* ZlibFunctions()
{
  static platform::SharedLibrary Library{"libz.so.1"};
  static const TZlibFunctions* Functions = []() -> const TZlibFunctions* {
    static TZlibFunctions F;
    try {
      Library.Resolve(F.Init, "inflateInit2_");
      Library.Resolve(F.Inflate, "inflate");
      Library.Resolve(F.End, "inflateEnd");
    } catch (const platform::SharedLibraryError&) {
      return nullptr;
    }
    return &F;
  }();
  return Functions;
}

// At most MaxBytes of the raw deflate stream Packed; empty when it cannot
// be unpacked.
QByteArray InflateRaw(const QByteArray& Packed, qsizetype MaxBytes)
{
  const TZlibFunctions* Z = ZlibFunctions();
  if (!Z)
    return QByteArray();
  z_stream S{};
  if (Z->Init(&S, -MAX_WBITS, ZLIB_VERSION, int(sizeof(z_stream))) != Z_OK)
    return QByteArray();
  QByteArray Out(MaxBytes, Qt::Uninitialized);
  S.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Packed.constData()));
  S.avail_in = uInt(Packed.size());
  S.next_out = reinterpret_cast<Bytef*>(Out.data());
  S.avail_out = uInt(Out.size());
  const int R = Z->Inflate(&S, Z_FINISH);
  const qsizetype Made = qsizetype(S.total_out);
  Z->End(&S);
  // Cut at MaxBytes is as good as whole for looking into it.
  if (R != Z_STREAM_END && !(R == Z_BUF_ERROR && S.avail_out == 0))
    return QByteArray();
  Out.truncate(Made);
  return Out;
}

} // namespace

QByteArray ZipContentTypes(const QByteArray& Data, qsizetype MaxBytes)
{
  const TLittleEndianBytes B(Data);
  // The end record lies in the last 64 KiB and 22 bytes (its comment
  // before it is at most 65,535 bytes).
  const qsizetype Lowest = std::max<qsizetype>(0, Data.size() - 22 - 0xFFFF);
  qsizetype End = Data.size() - 22;
  while (End >= Lowest && B.U32(size_t(End)) != 0x06054b50)
    --End;
  if (End < Lowest)
    return QByteArray();
  const uint32_t Entries = B.U16(size_t(End) + 10);
  size_t At = B.U32(size_t(End) + 16);
  static const QByteArray Name("[Content_Types].xml");
  for (uint32_t i = 0; i < Entries && B.Has(At, 46); ++i) {
    if (B.U32(At) != 0x02014b50)
      return QByteArray();
    const size_t NameLength = B.U16(At + 28);
    const size_t Next = At + 46 + NameLength + B.U16(At + 30) + B.U16(At + 32);
    if (!B.Has(At + 46, NameLength))
      return QByteArray();
    if (Data.mid(qsizetype(At) + 46, qsizetype(NameLength)) == Name) {
      const uint16_t Method = B.U16(At + 10);
      const size_t Packed = B.U32(At + 20);
      const size_t Local = B.U32(At + 42);
      if (B.U32(Local) != 0x04034b50)
        return QByteArray();
      const size_t Start = Local + 30 + B.U16(Local + 26) + B.U16(Local + 28);
      if (!B.Has(Start, Packed))
        return QByteArray();
      const QByteArray Bytes = Data.mid(qsizetype(Start), qsizetype(Packed));
      if (Method == 0)
        return Bytes.left(MaxBytes);
      return Method == 8 ? InflateRaw(Bytes, MaxBytes) : QByteArray();
    }
    At = Next;
  }
  return QByteArray();
}

QString LaterWorkbookKind(const QByteArray& Data)
{
  if (!Data.startsWith(QByteArrayView("PK\x03\x04", 4)))
    return QString();
  // An OpenDocument package starts with its media type, stored as it is.
  if (Data.left(200).contains("application/vnd.oasis.opendocument.spreadsheet"))
    return QStringLiteral(".ods");
  // The part names stand in the package's directory at its end.
  if (Data.contains("xl/workbook.bin"))
    return QStringLiteral(".xlsb");
  if (Data.contains("xl/workbook.xml")) {
    // A workbook that may hold macros says so in its content types only.
    if (ZipContentTypes(Data).contains("application/vnd.ms-excel.sheet.macroEnabled.main+xml"))
      return QStringLiteral(".xlsm");
    return QStringLiteral(".xlsx");
  }
  return QString();
}

QString SheetTextKind(const QByteArray& Data)
{
  // The start is enough to tell them apart; in the text's own encoding.
  const QByteArray Head = Data.left(4096);
  QString T;
  if (Head.startsWith("\xFF\xFE") || Head.startsWith("\xFE\xFF")) {
    QStringDecoder D(Head.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    T = D.decode(Head.mid(2));
  } else if (Head.startsWith("\xEF\xBB\xBF"))
    T = QString::fromUtf8(Head.mid(3));
  else
    T = QString::fromLatin1(Head);
  // A spreadsheet program takes a text that starts with "ID" for a SYLK
  // file. SYLK writes a letter outside ASCII as an escape sequence (ESC,
  // "N", an accent and the letter: "\x1BNHu" for an u with umlaut), so an
  // escape is one of its characters.
  const bool Sylk = QStringView(T).trimmed().startsWith(QLatin1String("ID;"));
  // Text has no control characters but its line ends, tabs and form feeds
  // (a file cut in the middle of a letter still is text).
  for (const QChar c : std::as_const(T))
    if (c.unicode() < 0x20 && c != u'\t' && c != u'\r' && c != u'\n' && c != u'\f' && !(Sylk && c == u'\x1B'))
      return QString();
  if (Sylk)
    return QStringLiteral("SYLK");
  const QString Start = T.trimmed();
  if (Start.isEmpty())
    return QString();
  if (Start.startsWith(u'<')) {
    const QString Lower = Start.toLower();
    if (Lower.contains(QLatin1String("<html")) || Lower.contains(QLatin1String("<!doctype html")))
      return QStringLiteral("HTML");
    if (Start.contains(QLatin1String("urn:schemas-microsoft-com:office:spreadsheet")))
      return QStringLiteral("XML 2003 (SpreadsheetML)");
    if (Lower.contains(QLatin1String("<table")))
      return QStringLiteral("HTML");
    return QString();
  }
  // One whose first lines are "TABLE" and "0,1" it takes for a DIF file.
  static const QRegularExpression Dif(QStringLiteral("^TABLE\\r?\\n0,1\\r?\\n"));
  if (Dif.match(Start).hasMatch())
    return QStringLiteral("DIF");
  return QStringLiteral("CSV");
}

} // namespace datasource
