#include "document/DocumentFile.h"

#include "core/CodePage.h"
#include "core/Debug.h"
#include "core/Exception.h"
#include "core/FileUtils.h"
#include "core/Localizer.h"
#include "core/PictureBudget.h"
#include "core/StreamHelp.h"
#include "document/DocumentContext.h"
#include "document/EinzelEtikett.h"
#include "document/Etikett.h"
#include "document/EtikettFiler.h"
#include "document/Figure.h"
#include "document/FigureGroup.h"
#include "platform/RegularFile.h"
#include "platform/SaveFile.h"
#include "platform/Services.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>

namespace {

const QByteArray Magic = QByteArrayLiteral("DUVO_0101");
const QByteArray OldMagic = QByteArrayLiteral("DUVO_0196");
constexpr double WrittenVersion = 2.0;

// The smallest design: marker, an empty caption (tag and length) and the
// closing code.
constexpr qint64 MinDesignBytes = 7;

} // namespace

namespace {
TDataConnectionFactory GConnectionFactory = nullptr;
} // namespace

void SetDataConnectionFactory(TDataConnectionFactory Factory) { GConnectionFactory = Factory; }

std::unique_ptr<TDocumentDataConnection> NewDataConnection()
{
  if (GConnectionFactory)
    return GConnectionFactory();
  return std::make_unique<TDataSourcePlaceholder>();
}

void TDataSourcePlaceholder::SaveToFiler(TEtikettFiler& Filer)
{
  Filer.WriteByte(dsDataSource);
  Filer.WriteInteger(100);
  Filer.WriteInteger(int32_t(Definition.size()));
  if (!Definition.isEmpty()) {
    TMemoryStream S(Definition);
    Filer.WriteStream(S, Definition.size());
  }
}

void TDataSourcePlaceholder::LoadFromFiler(TEtikettFiler& Filer)
{
  Version = Filer.ReadInteger();
  const int32_t n = Filer.ReadInteger();
  Definition.clear();
  if (n > 0) {
    TMemoryStream S;
    Filer.ReadStream(S, n);
    Definition = S.buffer();
  }
  Present = true;
}

TEtikettFiler::TEtikettFiler(TDocumentWindow& Window) : TEtikettFiler(Window.Context()) { FWindow = &Window; }

TDocumentWindow& TEtikettFiler::Window() const
{
  if (!FWindow)
    throw Exception(QStringLiteral("The document filer has no document window."));
  return *FWindow;
}

void TEtikettFiler::WriteHeader()
{
  StreamWriteRaw(Stream(), Magic.constData(), Magic.size());
  WriteDouble(WrittenVersion);
}

bool TEtikettFiler::IsOtherKindOfFile(const QString& FileName)
{
  std::unique_ptr<QIODevice> File = platform::OpenRegularFile(FileName);
  if (!File)
    return false;
  const QByteArray Head = File->read(Magic.size());
  const auto BeginsAs = [&Head](const QByteArray& M) {
    return M.left(Head.size()).compare(Head, Qt::CaseInsensitive) == 0;
  };
  return !BeginsAs(Magic) && !BeginsAs(OldMagic);
}

bool TEtikettFiler::ReadHeader()
{
  QIODevice& S = Stream();
  S.seek(0);
  QByteArray Head(Magic.size(), Qt::Uninitialized);
  ReadRaw(Head.data(), Head.size());
  if (Head.compare(OldMagic, Qt::CaseInsensitive) == 0)
    OldLayout = true;
  else if (Head.compare(Magic, Qt::CaseInsensitive) == 0)
    OldLayout = false;
  else if (FFileName.isEmpty())
    throw Exception(GetLangText(QStringLiteral("IDS_INVALIDFILE")));
  else
    Damaged(GetLangText(QStringLiteral("IDS_INVALIDFILE")));
  ReadDouble();
  return true;
}

namespace {

// The designs a document of Stock may hold: one per label, and one on a
// sheet without labels.
int MostDesigns(const TEtikett& Stock) { return std::max(1, Stock.Positions()); }

QString DesignCountText(int32_t Count, const TEtikett& Stock)
{
  return FormatLangText(QStringLiteral("IDS_DAMAGEDDESIGNCOUNT"), {Count, MostDesigns(Stock)});
}

} // namespace

void TEtikettFiler::WriteDocument()
{
  TDocumentWindow& W = Window();
  WriteHeader();
  if (W.DataConnection().HasOpenDataSet())
    W.DataConnection().SaveToFiler(*this);
  W.Etikett().SaveToFiler(*this);
  const int n = W.DesignCount();
  // What the reader refuses is not written: more designs than the sheet
  // has labels (the program makes no more; a sheet with fewer is refused
  // while there are more).
  if (n > MostDesigns(W.Etikett()))
    throw Exception(GetLangText(QStringLiteral("IDS_CHILDMSG3")));
  const qint64 FiguresBefore = FiguresWritten;
  WriteLongint(n);
  for (int i = 0; i < n; ++i) {
    TEinzelEtikett& D = W.Design(i);
    CurrentDesign = &D;
    WriteByte(dsDesign);
    if (W.DesignCaptionMadeByProgram(i))
      WriteOwnString(W.DesignCaption(i));
    else
      WriteString(W.DesignCaption(i));
    D.SaveToFiler(*this);
    WriteByte(0);
  }
  CurrentDesign = nullptr;
  if (const qint64 Figures = FiguresWritten - FiguresBefore; Figures > DocumentFigureLimit()) {
    const QLocale Locale;
    throw Exception(FormatLangText(QStringLiteral("IDS_SAVEFIGURESTOOMANY"),
                                   {Locale.toString(Figures), Locale.toString(DocumentFigureLimit())}));
  }
}

TEtikettFiler::TMeasure TEtikettFiler::MeasureDocument()
{
  const TLostTexts Lost;
  TMeasure M;
  try {
    M.Bytes = CountWritten([this] { WriteDocument(); });
  } catch (...) {
    CurrentDesign = nullptr;
    throw;
  }
  M.LostTexts = Lost.Texts();
  return M;
}

void TEtikettFiler::CheckDocumentSize(const QString& FileName, qint64 Bytes)
{
  if (Bytes > DocumentLimit())
    throw Exception(FormatLangText(QStringLiteral("IDS_CANNOTSAVEFILE"), {FileName}) +
                    QStringLiteral("\r\n\r\n") +
                    SizeAndLimitText(QStringLiteral("IDS_SAVETOOLARGE"), Bytes, DocumentLimit()));
}

TEtikettFiler::TMeasure TEtikettFiler::MeasureForSave(const QString& FileName)
{
  TMeasure M;
  try {
    M = MeasureDocument();
  } catch (const Exception& E) {
    throw Exception(FormatLangText(QStringLiteral("IDS_CANNOTSAVEFILE"), {FileName}) +
                    QStringLiteral("\r\n\r\n") + E.Message());
  }
  CheckDocumentSize(FileName, M.Bytes);
  return M;
}

qint64 TEtikettFiler::ChildDocumentBytes() const { return FChild ? FChild->DocumentBytes() : 0; }

qint64 TEtikettFiler::SizeBeyondLimit(const std::function<void()>& WriteAdded)
{
  const qint64 Size = ChildDocumentBytes() + CountWritten(WriteAdded);
  return Size > DocumentLimit() ? Size : 0;
}

bool TEtikettFiler::RefuseFigures(qint64 Added)
{
  if (Added <= 0 || !FChild || FChild->DocumentFigures() + Added <= DocumentFigureLimit())
    return false;
  platform::Messages().MessageBox(
    FormatLangText(QStringLiteral("IDS_FIGURESTOOMANY"), {QLocale().toString(DocumentFigureLimit())}),
    QString(), platform::MsgType::Warning, platform::mbOK);
  return true;
}

bool TEtikettFiler::RefuseBeyondLimit(const QString& Key, const std::function<void()>& WriteAdded)
{
  // The records as the document would hold them, counted once: their
  // bytes, their figures, and every bound of the reader they raise.
  const qint64 FiguresBefore = FiguresWritten;
  qint64 Added = 0;
  try {
    Added = CountWritten(WriteAdded);
  } catch (const Exception& E) {
    platform::Messages().MessageBox(E.Message(), QString(), platform::MsgType::Warning, platform::mbOK);
    return true;
  }
  if (RefuseFigures(FiguresWritten - FiguresBefore))
    return true;
  const qint64 Size = ChildDocumentBytes() + Added;
  if (Size <= DocumentLimit())
    return false;
  platform::Messages().MessageBox(SizeAndLimitText(Key, Size, DocumentLimit()), QString(),
                                  platform::MsgType::Warning, platform::mbOK);
  return true;
}

qint64 TDocumentContext::DocumentBytes()
{
  TEinzelEtikett* D = ActiveDesign();
  if (!D)
    return 0;
  TEtikettFiler Filer(this);
  Filer.CurrentDesign = D;
  return Filer.CountWritten([&] { D->SaveToFiler(Filer); });
}

qint64 TDocumentContext::DocumentFigures()
{
  TEinzelEtikett* D = ActiveDesign();
  return D ? FigureCount(D->FigureList) : 0;
}

namespace {

// The hourglass of a save, with how far it got.
platform::WaitProgress& Waiting(std::optional<platform::WaitProgress>& Wait)
{
  if (!Wait)
    Wait.emplace(GetLangText(QStringLiteral("IDS_SAVEFILE")));
  return *Wait;
}

// Whether FileName may be replaced: it is the version Seen (or gone), or
// the user says so; the hourglass is put away while asking.
bool MayReplaceChangedFile(const QString& FileName, platform::FileStamp& Seen,
                           std::optional<platform::WaitProgress>& Wait)
{
  // Only touched, its bytes those read or written: as it was. Gone
  // meanwhile: nobody's work is lost by writing it again.
  platform::FileStamp Now;
  if (Seen.StillCurrent(FileName, &Now) || !Now.Exists)
    return true;
  Wait.reset();
  const bool Yes = platform::Confirm(FormatLangText(QStringLiteral("IDS_CHILDSAVE7"), {FileName}));
  if (Yes) {
    Seen = Now;
    Waiting(Wait);
  }
  return Yes;
}

} // namespace

// Written into a temporary file beside the target that replaces it only when
// everything was written: a failed or interrupted save leaves the previous
// file as it was, and no other file is touched.
bool TEtikettFiler::Save(const QString& FileName, const platform::FileStamp* Known)
{
  OldLayout = false;
  const QFileInfo Info(FileName);
  // The owner's write bit is the file's read-only attribute.
  if (Info.exists() && !(QFile::permissions(FileName) & QFileDevice::WriteOwner))
    throw Exception(FormatLangText(QStringLiteral("IDS_CANNOTSAVEFILE2"), {FileName}));
  // A document the program would not open again replaces nothing: its
  // file stops growing at what the program opens, and the document is
  // counted then for the message. It is not written twice for the bound
  // (a save of the document window counted it just before, for the texts
  // its code page lacks, and passes the size on in MeasuredBytes).
  // Another program (another copy of this one, a synchronised folder, a
  // colleague on a shared drive) may have written the file since the caller
  // read or wrote it: asked before the write, and again when it changed
  // while the document was written.
  platform::FileStamp Seen = Known ? *Known : platform::FileStamp();
  std::optional<platform::WaitProgress> Wait;
  if (Known && !MayReplaceChangedFile(FileName, Seen, Wait))
    return false;
  Waiting(Wait).Step(0, MeasuredBytes);
  QString Cause;
  platform::SaveFile File(FileName);
  File.SizeLimit = DocumentLimit();
  File.Progress = [&](qint64 Written) {
    if (Wait)
      Wait->Step(Written, std::max(Written, MeasuredBytes));
  };
  QIODevice* Previous = FStream;
  try {
    // The reason in the user's language, from a look at the folder: the
    // system's words may be in another language or say "not found" of a
    // folder that is there.
    if (!File.open(QIODevice::WriteOnly))
      throw Exception(CannotWriteReason(FileName));
    FStream = &File;
    WriteDocument();
    FStream = Previous;
    // What is left of the document is written out at the commit: a medium
    // with less room than the whole document is full. The file is looked at
    // again right before it is replaced.
    const qint64 Written = File.pos();
    bool Declined = false;
    const auto MayReplace = [&] {
      Declined = Known && !MayReplaceChangedFile(FileName, Seen, Wait);
      return !Declined;
    };
    if (!platform::CommitSaveFile(File, MayReplace)) {
      if (Declined)
        return false; // the file written is gone
      throw Exception(CannotWriteReason(FileName, Written));
    }
    FStamp = File.writtenStamp();
  } catch (const Exception& E) {
    FStream = Previous;
    CurrentDesign = nullptr;
    // A write into the file that failed is told by the folder's reason, not
    // by the stream's "write error"; looked at while the part written still
    // takes its room. A write that came up short sets no error: a medium
    // without room tells it.
    const bool WriteFailed =
      File.isOpen() && (File.error() != QFileDevice::NoError || MediumIsFull(Info.absolutePath()));
    Cause = File.BeyondLimit() ? QString() : WriteFailed ? CannotWriteReason(FileName) : E.Message();
    File.cancelWriting();
  }
  if (File.BeyondLimit()) {
    Wait.reset();
    qint64 Bytes = DocumentLimit() + 1;
    try {
      Bytes = std::max(Bytes, MeasureDocument().Bytes);
    } catch (const Exception&) {
      // The bound is named all the same.
    }
    CheckDocumentSize(FileName, Bytes);
  }
  if (!Cause.isEmpty())
    throw Exception(FormatLangText(QStringLiteral("IDS_CANNOTSAVEFILE"), {FileName}) +
                    QStringLiteral("\r\n\r\n") + Cause);
  return true;
}

bool TEtikettFiler::Load(const QString& FileName)
{
  // Read a piece at a time, the records' many small values straight from
  // memory: a picture's bytes go from the file into its own memory, and a
  // document of a gigabyte is not held twice while it is read.
  std::unique_ptr<platform::FilePieces> Data = OpenFileInPieces(
    FileName, DocumentLimit(), FormatLangText(QStringLiteral("IDS_CANNOTREADFILE"), {FileName}));
  QIODevice* Previous = FStream;
  const QString PreviousName = FFileName;
  FStream = Data.get();
  SetSpan(*Data);
  FFileName = FileName;
  // Progress by the bytes read; the user may stop it.
  FLoadTotal = Data->size();
  FLoadStepped = -1;
  FLoadDone = 0;
  FLoadStopAsked = false;
  Data->OnRead = [this](qint64 Read) { StepLoading(Read, -1); };
  struct EndProgress
  {
    platform::FilePieces& D;
    ~EndProgress()
    {
      D.OnRead = nullptr;
      platform::Cursors().EndProgress();
    }
  } endProgress{*Data};
  // What a document may hold in memory, as in figures made.
  FiguresRead = 0;
  FigureRoom = DocumentFigureLimit();
  struct Restore
  {
    TEtikettFiler& F;
    QIODevice* S;
    QString N;
    ~Restore()
    {
      F.SetStream(S);
      F.FFileName = N;
    }
  } restore{*this, Previous, PreviousName};
  ReadHeader();
  // Whatever stops the body, the user's one word is that the file could
  // not be loaded, with the reason below it.
  bool Read = false;
  QString Damage;
  try {
    Read = ReadBody();
  } catch (const TLoadStopped&) {
    throw;
  } catch (const Exception& E) {
    Damage = E.Message().startsWith(DamagedMessage())
               ? E.Message()
               : DamagedMessage() + QStringLiteral("\r\n\r\n") + E.Message();
  }
  ReportWithheldPictures(Read);
  Data->OnRead = nullptr;
  if (Read)
    FStamp = Data->Stamp();
  if (!Read)
    throw Exception(Damage.isEmpty() ? FormatLangText(QStringLiteral("IDS_CANNOTREADFILE"), {FileName})
                                     : Damage);
  return true;
}

void TEtikettFiler::ReportWithheldPictures(bool Report)
{
  if (!FChild)
    return;
  TPictureBudget& Budget = *FChild->PictureBudget();
  if (Budget.TakeRefusals() > 0 && Report && !Silent)
    platform::Messages().MessageBox(PictureBudgetText(QStringLiteral("IDS_PICTURESWITHHELD"), Budget),
                                    QString(), platform::MsgType::Warning, platform::mbOK);
  // Pictures that cannot be read at all are held back the same way.
  if (const int Unreadable = Budget.TakeUnreadable(); Unreadable > 0 && Report && !Silent)
    platform::Messages().MessageBox(FormatLangText(QStringLiteral("IDS_PICTURESUNREADABLE"), {Unreadable}),
                                    QString(), platform::MsgType::Warning, platform::mbOK);
}

bool TEtikettFiler::ReadBody()
{
  TDocumentWindow& W = Window();
  uint8_t B = ReadByte();
  if (B == dsDataSource) {
    W.DataConnection().LoadFromFiler(*this);
    try {
      W.DataConnection().Reopen();
    } catch (const Exception& E) {
      platform::ShowMessage(GetLangText(QStringLiteral("IDS_CANNOTOPENDATABASE")) +
                            QStringLiteral("\r\n\r\n") + E.Message());
    }
    B = ReadByte();
  }
  if (B != dsLabelStock) {
    if (FSpan)
      --FSpanPos; // the byte that is no label stock is where reading stops
    Damaged();
  }
  W.Etikett().ReadFromFiler(*this);
  const int32_t n = ReadLongint();
  GetDebug().LogFmt(QStringLiteral("Anzahl: %d"), {n});
  // Every design takes some bytes: a count beyond them is damage. So are
  // more designs than the sheet has labels: the program makes no more (its
  // new-design command stops there, a sheet with fewer labels is refused
  // while there are more designs), and each costs its tab, field list and
  // placeholders before any figure is read. A count below 0 is no count.
  if (n < 0 || n > MostDesigns(W.Etikett()))
    Damaged(DesignCountText(n, W.Etikett()));
  if (qint64(n) > BytesLeft() / MinDesignBytes)
    Damaged(); // the file ends before its designs
  W.BeginLoadingDesigns();
  bool Read = false;
  try {
    Read = ReadDesigns(n);
    if (Read)
      W.SetActiveDesign(0);
  } catch (...) {
    W.EndLoadingDesigns();
    throw;
  }
  W.EndLoadingDesigns();
  // Nothing follows the last design: bytes after what the header counts are
  // designs or figures the count lost, and the next save would drop them.
  if (Read && BytesLeft() > 0)
    Damaged(FormatLangText(QStringLiteral("IDS_DAMAGEDTRAILING"),
                           {n, QLocale().toString(BytesLeft()), QLocale().toString(ReadPosition())}));
  return Read;
}

void TEtikettFiler::StepLoading(qint64 Read, qint64 Now, bool Last)
{
  if (FLoadTotal <= 0 || FLoadStopAsked)
    return;
  FLoadDone = std::max(FLoadDone, Read);
  if (Now < 0)
    Now = platform::Clock().TickCount();
  if (!Last && FLoadStepped >= 0 && Now - FLoadStepped < LoadingCaptionInterval)
    return;
  FLoadStepped = Now;
  FLoadStopAsked = platform::Cursors().ShowStoppableProgress(
    FormatLangText(QStringLiteral("IDS_LOADFILE"), {ElementCount}), FLoadDone, FLoadTotal);
}

bool TEtikettFiler::ReadDesigns(int32_t n)
{
  TDocumentWindow& W = Window();
  ElementCount = 0;
  // The loading counter is shown at most every few milliseconds (and once
  // more at the end): formatting its caption per figure cost more than the
  // figures.
  qint64 Shown = -1;
  int ShownCount = -1;
  auto ShowCount = [&](bool Always, qint64 Now) {
    if (ShownCount == ElementCount || (!Always && Shown >= 0 && Now - Shown < LoadingCaptionInterval))
      return;
    W.SetLoadingCaption(FormatLangText(QStringLiteral("IDS_LOADFILE"), {ElementCount}));
    Shown = Now;
    ShownCount = ElementCount;
  };
  const qint64 FiguresBefore = FiguresRead;
  for (int i = 0; i < n; ++i) {
    if (i > 0)
      W.AddDesignTab();
    W.SetActiveDesign(i);
    if (ReadByte() != dsDesign) {
      if (FSpan)
        --FSpanPos; // the byte that is no design is where reading stops
      Damaged();
    }
    ReadingDesignCaption = ReadString();
    W.SetDesignCaption(i, ReadingDesignCaption);
    TEinzelEtikett& D = W.Design(i);
    for (;;) {
      std::unique_ptr<TFigure> Figure;
      const bool More = ReadFigure(Figure);
      // Added in bulk: the design ends up as adding each with selection,
      // then deselecting and emptying the undo list, left it.
      if (Figure)
        D.AddLoadedFigure(std::move(Figure));
      if (InvalidElement) {
        InvalidElement = 0;
        return false;
      }
      // The figures read, each figure of a group too; not the codes that
      // end a list.
      ElementCount = int(std::min<qint64>(FiguresRead - FiguresBefore, INT_MAX));
      const qint64 Now = platform::Clock().TickCount();
      ShowCount(false, Now);
      StepLoading(ReadPosition(), Now);
      if (FLoadStopAsked)
        throw TLoadStopped();
      if (!More)
        break;
    }
    D.DeselectAll();
    D.UndoList.Clear();
  }
  const qint64 Now = platform::Clock().TickCount();
  ShowCount(true, Now);
  // The progress window too ends on the whole count, not on the count of a
  // step a moment before the last figures.
  StepLoading(ReadPosition(), Now, true);
  return true;
}
