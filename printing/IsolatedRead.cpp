#include "printing/IsolatedRead.h"

#include "core/Localizer.h"
#include "platform/Isolated.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QIODevice>

#include <fcntl.h>
#include <unistd.h>

namespace datasource {

namespace {

TChildLimits GChildLimits;
bool GReadsInProcess = false;

// The child's messages: a kind byte, then its content.
constexpr char kProgress = 'P'; // qint64 done, qint64 total
constexpr char kError = 'E';    // the Exception's message
constexpr char kResult = 'R';   // the data set or the list

QByteArray PackMessage(char Kind, const std::function<void(QDataStream&)>& Fill)
{
  QByteArray b(1, Kind);
  QDataStream s(&b, QIODevice::Append);
  s.setVersion(QDataStream::Qt_6_4);
  Fill(s);
  return b;
}

class ChildProgress : public TReadProgress
{
public:
  explicit ChildProgress(platform::IsolatedPipe& Pipe) : FPipe(Pipe) {}
  bool Step(qint64 Done, qint64 Total) override
  {
    FPipe.Send(PackMessage(kProgress, [&](QDataStream& s) { s << Done << Total; }));
    return true;
  }

private:
  platform::IsolatedPipe& FPipe;
};

// In the child: the readers' libraries write their complaints about a file
// to stderr (mdbtools a line for every cell it cannot convert, hundreds of
// thousands for one table) and to stdout (mdbtools a hex dump of every
// property block it cannot read, megabytes for one file); the user gets the
// read's own message instead, and the program's output stays its own.
void QuietChildOutput()
{
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null >= 0) {
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    ::close(null);
  }
}

[[noreturn]] void FileDamaged(const QString& File)
{
  throw Exception(FormatLangText(QStringLiteral("IDS_CANNOTREADFILE"), {File}) + QStringLiteral("\r\n\r\n") +
                  GetLangText(QStringLiteral("IDS_DQ_BESCHAEDIGT")));
}

// Runs Work in the child; Result gets the content of its result message.
// Patience: the seconds the child may stay silent; 0 leaves that to the
// user of the progress display (without one there is no limit).
void RunReader(const QString& File, const std::function<void(platform::IsolatedPipe&)>& Work,
               const std::function<void(QDataStream&)>& Result, TReadProgress* Progress, int Patience,
               qint64 Total)
{
  QString error;
  bool got = false;
  bool readable = true;
  bool cancelled = false;
  // The last progress; the user is asked again with it while the child is quiet.
  qint64 done = 0, total = Total;
  QElapsedTimer quiet;
  quiet.start();
  const auto ask = [&] { return !(cancelled = !Progress->Step(done, total)); };
  const auto end = platform::RunIsolated(
    Work,
    [&](const QByteArray& M) {
      quiet.restart();
      if (M.isEmpty())
        return readable = false;
      QDataStream s(M.mid(1));
      s.setVersion(QDataStream::Qt_6_4);
      switch (M[0]) {
      case kProgress:
        s >> done >> total;
        if (s.status() != QDataStream::Ok)
          return readable = false;
        return !Progress || ask();
      case kError: s >> error; break;
      case kResult:
        Result(s);
        got = true;
        break;
      default: return readable = false;
      }
      return readable = s.status() == QDataStream::Ok;
    },
    [&] { return (!Progress || ask()) && (Patience <= 0 || quiet.elapsed() < qint64(Patience) * 1000); },
    GChildLimits.Memory);
  if (cancelled)
    throw EAbort();
  if (end != platform::IsolatedEnd::Done || !readable || (error.isEmpty() && !got))
    FileDamaged(File);
  if (!error.isEmpty())
    throw Exception(error);
}

} // namespace

void ReadIsolated(const QString& File, const std::function<void(TDataSet&, TReadProgress*)>& Read,
                  TDataSet& Out, TReadProgress* Progress)
{
  Out.Clear();
  if (GReadsInProcess) {
    Read(Out, Progress);
    Out.First();
    return;
  }
  RunReader(
    File,
    [&](platform::IsolatedPipe& Pipe) {
      QuietChildOutput();
      TDataSet d;
      ChildProgress p(Pipe);
      try {
        Read(d, Progress ? &p : nullptr);
      } catch (const Exception& E) {
        Pipe.Send(PackMessage(kError, [&](QDataStream& s) { s << E.Message(); }));
        return;
      }
      Pipe.Send(PackMessage(kResult, [&](QDataStream& s) {
        s << qint32(d.FieldCount());
        for (const TDataField& f : d.Fields)
          s << f.Name << qint32(f.DataType) << qint32(f.Tag) << qint32(f.Decimals)
            << qint32(f.SourcePosition) << f.SheetFormat;
        s << d.Incomplete << d.UnreadColumns << d.Warnings << qint32(d.RecordCount());
        for (int r = 0; r < d.RecordCount(); ++r)
          for (int c = 0; c < d.FieldCount(); ++c)
            s << d.Cell(r, c);
      }));
    },
    [&](QDataStream& s) {
      qint32 fields = 0, rows = 0;
      s >> fields;
      if (fields < 0 || fields > MaxColumns)
        return s.setStatus(QDataStream::ReadCorruptData);
      for (qint32 i = 0; i < fields; ++i) {
        TDataField f;
        qint32 type = 0, tag = 0, decimals = -1, position = -1;
        s >> f.Name >> type >> tag >> decimals >> position >> f.SheetFormat;
        f.DataType = TFieldType(type);
        f.Tag = tag;
        f.Decimals = decimals;
        f.SourcePosition = position;
        Out.Fields.append(f);
      }
      s >> Out.Incomplete >> Out.UnreadColumns >> Out.Warnings >> rows;
      if (rows < 0 || qint64(rows) * qMax(1, fields) > MaxCells)
        return s.setStatus(QDataStream::ReadCorruptData);
      std::vector<QVariant> row(static_cast<size_t>(fields));
      for (qint32 r = 0; r < rows && s.status() == QDataStream::Ok; ++r) {
        for (QVariant& v : row)
          s >> v;
        Out.AppendRow(row);
      }
      Out.First();
    },
    Progress, Progress ? 0 : GChildLimits.ReadSeconds, 1);
}

QStringList ListIsolated(const QString& File, const std::function<QStringList()>& List,
                         TReadProgress* Progress)
{
  if (GReadsInProcess)
    return List();
  QStringList out;
  RunReader(
    File,
    [&](platform::IsolatedPipe& Pipe) {
      QuietChildOutput();
      QStringList l;
      try {
        l = List();
      } catch (const Exception& E) {
        Pipe.Send(PackMessage(kError, [&](QDataStream& s) { s << E.Message(); }));
        return;
      }
      Pipe.Send(PackMessage(kResult, [&](QDataStream& s) { s << l; }));
    },
    // A listing that takes longer than this is a runaway library, watched
    // or not; the display counts without a total.
    [&](QDataStream& s) { s >> out; }, Progress, GChildLimits.ListSeconds, 0);
  return out;
}

TChildLimits ChildLimits() { return GChildLimits; }

void SetChildLimits(const TChildLimits& Limits) { GChildLimits = Limits; }

void SetReadsInProcess(bool InProcess) { GReadsInProcess = InProcess; }

} // namespace datasource
