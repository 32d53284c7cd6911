#include "core/FileUtils.h"

#include "core/Exception.h"
#include "core/Localizer.h"
#include "core/RegIniFile.h"
#include "platform/RegularFile.h"
#include "platform/SaveFile.h"
#include "platform/Services.h"
#include "platform/UnreadableNames.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMutex>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <iterator>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <unistd.h>

QString DocumentExtension;

QString GetDocumentFileFilter()
{
  return FormatLangText(QStringLiteral("IDS_FILEFILTER"), {DocumentExtension});
}

QString ToQtFileFilter(const QString& Filter)
{
  const QStringList parts = Filter.split(QLatin1Char('|'));
  QStringList out;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString text = parts[i].trimmed();
    const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')).trimmed();
    // Qt reads the patterns from the last parentheses of each entry.
    const QString tail = QLatin1Char('(') + patterns + QLatin1Char(')');
    out << (text.endsWith(tail) ? text : text + QLatin1Char(' ') + tail);
  }
  return out.join(QStringLiteral(";;"));
}

double ScreenPixelsPerMM() { return platform::Screen().PixelsPerInchX() / 25.4; }

QString GetExeFolder() { return ProgramFolder(); }

QString HelpFileName() { return GetExeFolder() + QStringLiteral("veltolab.hlp"); }

QString JoinPath(const QString& Folder, const QString& FileName)
{
  if (Folder.isEmpty())
    return FileName;
  if (Folder.endsWith(QLatin1Char('/')))
    return Folder + FileName;
  return Folder + QLatin1Char('/') + FileName;
}

QString TempFolder()
{
  // Never a guessable name in the shared temp folder: another user could
  // have placed a file or link there first.
  static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/quira-XXXXXX"));
  if (!dir.isValid())
    throw Exception(QStringLiteral("Cannot create a temporary folder: %1").arg(dir.errorString()));
  return dir.path() + QLatin1Char('/');
}

QString MakeTempFileName(const QString& Ext)
{
  QString ext = Ext.toLower();
  if (!ext.startsWith(QLatin1Char('.')))
    ext.prepend(QLatin1Char('.'));
  const QString folder = TempFolder();
  // One caller at a time, so that two threads do not scan at once.
  static QMutex lock;
  QMutexLocker locker(&lock);
  for (int n = 1; n <= 99999; ++n) {
    const QString name = folder + QStringLiteral("~KV%1").arg(n, 4, 10, QLatin1Char('0')) + ext;
    if (!QFileInfo::exists(name))
      return name;
  }
  throw Exception(QStringLiteral("No free temporary file name in %1").arg(folder));
}

bool IsOnCDROMDrive(const QString& FileName)
{
  const QStorageInfo volume(QFileInfo(FileName).absolutePath());
  if (!volume.isValid())
    return false;
  const QByteArray type = volume.fileSystemType().toLower();
  return type == "iso9660" || type == "udf" || volume.device().startsWith("/dev/sr");
}

QString ExtractFileExt(const QString& FileName)
{
  const qsizetype sep =
    std::max(FileName.lastIndexOf(QLatin1Char('/')), FileName.lastIndexOf(QLatin1Char('\\')));
  const qsizetype dot = FileName.lastIndexOf(QLatin1Char('.'));
  return dot > sep ? FileName.mid(dot) : QString();
}

QString NotAFileMessage(const QString& Name)
{
  return FormatLangText(QStringLiteral("IDS_NOTAFILE"), {Name});
}

QString UnreadableNameMessage(const QString& Path)
{
  const QString folder = platform::FolderOfUnreadableName(Path);
  if (folder.isEmpty())
    return {};
  // The part of the path below the folder that holds it.
  QString part = QDir::cleanPath(QFileInfo(Path).absoluteFilePath()).mid(folder.size());
  if (part.startsWith(QLatin1Char('/')))
    part.remove(0, 1);
  part = part.section(QLatin1Char('/'), 0, 0);
  return FormatLangText(QStringLiteral("IDS_NAMEUNREADABLE"), {QDir::toNativeSeparators(folder), part});
}

QString UnreadableNamesNote(const QString& Folder, const QStringList& Names, int Count)
{
  if (Names.isEmpty() || Count <= 0)
    return {};
  constexpr int Shown = 3;
  QString list = QStringList(Names.mid(0, Shown)).join(QStringLiteral(", "));
  if (Count > Shown)
    list += QStringLiteral(", \u2026 (%1)").arg(Count);
  return FormatLangText(QStringLiteral("IDS_NAMESUNREADABLE"), {QDir::toNativeSeparators(Folder), list});
}

QString ForeignLinkReason(const QString& FileName)
{
  bool toFolder = false;
  const QString link = platform::RefusedLink(FileName, &toFolder);
  if (link.isEmpty())
    return {};
  return FormatLangText(toFolder ? QStringLiteral("IDS_SAVEFOREIGNFOLDERLINK")
                                 : QStringLiteral("IDS_SAVEFOREIGNLINK"),
                        {QDir::toNativeSeparators(link)});
}

QString CannotWriteReason(const QString& FileName, qint64 Needed)
{
  // A save does not go through a link another user put in a shared folder,
  // nor through more links one after the other than the system follows.
  {
    const platform::SaveTarget where = platform::ResolveSaveTarget(FileName);
    if (!where.Refused.isEmpty())
      return FormatLangText(where.RefusedFolder ? QStringLiteral("IDS_SAVEFOREIGNFOLDERLINK")
                                                : QStringLiteral("IDS_SAVEFOREIGNLINK"),
                            {QDir::toNativeSeparators(where.Refused)});
    if (where.Error == ELOOP)
      return FormatLangText(QStringLiteral("IDS_SAVETOOMANYLINKS"),
                            {QDir::toNativeSeparators(FileName), platform::MaxFollowedLinks});
  }
  const QFileInfo info(FileName);
  if (info.isDir())
    return FormatLangText(QStringLiteral("IDS_SAVEISFOLDER"),
                          {QDir::toNativeSeparators(info.absoluteFilePath())});
  const QString folder = info.absolutePath();
  // The nearest part of the path that is there: a missing folder would be
  // made in it (the settings' folder is), so what it takes is the reason.
  QString there = folder;
  while (!QFileInfo::exists(there)) {
    const QString up = QFileInfo(there).absolutePath();
    if (up == there)
      break;
    there = up;
  }
  if (!QFileInfo(there).isDir())
    return FormatLangText(QStringLiteral("IDS_SAVENOTAFOLDER"), {QDir::toNativeSeparators(there)});
  const QString shown = QDir::toNativeSeparators(there);
  const long nameMax = pathconf(QFile::encodeName(there).constData(), _PC_NAME_MAX);
  if (nameMax > 0 && QFile::encodeName(info.fileName()).size() > nameMax)
    return FormatLangText(QStringLiteral("IDS_SAVENAMETOOLONG"),
                          {info.fileName(), shown, int(std::min<long>(nameMax, INT_MAX))});
  // What a save does first: a new file in the folder, found as the save
  // finds it and made in the folder found. The system's answer tells why it
  // is refused; a file that can be made leaves nothing there.
  const int error = platform::ProbeNewFile(there);
  if (error == 0) {
    if (MediumIsFull(there, Needed))
      return FormatLangText(QStringLiteral("IDS_SAVEDISKFULL"), {shown});
    if (there != folder)
      return FormatLangText(QStringLiteral("IDS_SAVENOFOLDER"), {QDir::toNativeSeparators(folder)});
    return FormatLangText(QStringLiteral("IDS_SAVEWRITEERROR"), {shown});
  }
  switch (error) {
  case EROFS: return FormatLangText(QStringLiteral("IDS_SAVEREADONLY"), {shown});
  case ENOSPC:
  case EDQUOT: return FormatLangText(QStringLiteral("IDS_SAVEDISKFULL"), {shown});
  default: return FormatLangText(QStringLiteral("IDS_SAVENOWRITE"), {shown});
  }
}

namespace {
constexpr qint64 OwnDocumentLimit = qint64(1) << 30;
qint64 GDocumentLimit = OwnDocumentLimit;
} // namespace

qint64 DocumentLimit() { return GDocumentLimit; }

void SetDocumentLimit(qint64 Bytes) { GDocumentLimit = Bytes > 0 ? Bytes : OwnDocumentLimit; }

namespace {
// Read into the program, a rectangle takes about 0.85 KB and a rich text
// about 4.6 KB: 200,000 figures take 0.2 GB as rectangles and 1 GB as rich
// texts, the order of the largest document file, and four times a sheet of
// 1,024 designs of 50 figures each.
constexpr qint64 OwnDocumentFigureLimit = 200000;
qint64 GDocumentFigureLimit = OwnDocumentFigureLimit;
} // namespace

qint64 DocumentFigureLimit() { return GDocumentFigureLimit; }

void SetDocumentFigureLimit(qint64 Figures)
{
  GDocumentFigureLimit = Figures > 0 ? Figures : OwnDocumentFigureLimit;
}

// As GNOME Files (GLib's g_format_size) writes sizes: decimal units, the
// largest whose factor the size reaches, one decimal in the user's form,
// a non-breaking space before the unit; under 1000 the bytes.
QString FileSizeText(qint64 Bytes)
{
  static const char* const Units[] = {"IDS_SIZEKB", "IDS_SIZEMB", "IDS_SIZEGB",
                                      "IDS_SIZETB", "IDS_SIZEPB", "IDS_SIZEEB"};
  const QLocale Locale;
  if (Bytes < 1000)
    return FormatLangText(Bytes == 1 ? QStringLiteral("IDS_SIZEBYTE") : QStringLiteral("IDS_SIZEBYTES"),
                          {Locale.toString(std::max<qint64>(Bytes, 0))});
  qint64 Factor = 1000;
  int Unit = 0;
  while (Unit + 1 < int(std::size(Units)) && Bytes / 1000 >= Factor) {
    Factor *= 1000;
    ++Unit;
  }
  return Locale.toString(double(Bytes) / double(Factor), 'f', 1) + QChar(0x00A0) +
         GetLangText(QString::fromLatin1(Units[Unit]));
}

QString FileSizeLongText(qint64 Bytes)
{
  if (Bytes < 1000)
    return FileSizeText(Bytes);
  return QStringLiteral("%1 (%2)").arg(
    FileSizeText(Bytes), FormatLangText(QStringLiteral("IDS_SIZEBYTES"), {QLocale().toString(Bytes)}));
}

QString SizeAndLimitText(const QString& Key, qint64 Bytes, qint64 Limit)
{
  QString Size = FileSizeText(Bytes), Bound = FileSizeText(Limit);
  // A size past the limit never reads as the limit: both then with their
  // bytes, as the file manager's properties show them.
  if (Size == Bound && Bytes != Limit) {
    Size = FileSizeLongText(Bytes);
    Bound = FileSizeLongText(Limit);
  }
  return FormatLangText(Key, {Size, Bound});
}

QString CannotSaveMessage(const QString& FileName)
{
  return FormatLangText(QStringLiteral("IDS_CANNOTSAVEFILE"), {FileName}) + QStringLiteral("\r\n\r\n") +
         CannotWriteReason(FileName);
}

namespace {

[[noreturn]] void CannotRead(const QString& Name, bool NotAFile, const QString& Why)
{
  if (NotAFile)
    throw Exception(NotAFileMessage(Name));
  QString text = FormatLangText(QStringLiteral("IDS_CANNOTREADFILE"), {Name});
  // Not "not found" of a file that is there under a name that cannot be read.
  const QString unreadable = UnreadableNameMessage(Name);
  if (!unreadable.isEmpty())
    text += QStringLiteral("\r\n\r\n") + unreadable;
  else if (!Why.isEmpty())
    text += QStringLiteral("\r\n\r\n") + Why;
  throw Exception(text);
}

} // namespace

std::unique_ptr<QIODevice> OpenFileForReading(const QString& Name)
{
  platform::FileState state = platform::FileState::Regular;
  QString why;
  std::unique_ptr<QIODevice> file = platform::OpenRegularFile(Name, &state, &why);
  if (!file)
    CannotRead(Name, state == platform::FileState::NotAFile, why);
  return file;
}

namespace {

[[noreturn]] void CannotReadFor(platform::ReadResult Result, const QString& Name, qint64 MaxBytes,
                                const QString& TooLarge, const QString& Why)
{
  switch (Result) {
  case platform::ReadResult::TooLarge: {
    // The size as the file has it now: only for the message.
    const QString size =
      SizeAndLimitText(QStringLiteral("IDS_FILETOOLARGE"), QFileInfo(Name).size(), MaxBytes);
    throw Exception(TooLarge.isEmpty() ? size : TooLarge + QStringLiteral("\r\n\r\n") + size);
  }
  case platform::ReadResult::NotAFile: CannotRead(Name, true, Why);
  default: CannotRead(Name, false, Why);
  }
}

} // namespace

QByteArray ReadFileForReading(const QString& Name, qint64 MaxBytes, const QString& TooLarge,
                              platform::FileStamp* Stamp)
{
  QByteArray data;
  QString why;
  const platform::ReadResult result = platform::ReadRegularFile(Name, MaxBytes, data, &why, Stamp);
  if (result != platform::ReadResult::Done)
    CannotReadFor(result, Name, MaxBytes, TooLarge, why);
  return data;
}

std::unique_ptr<platform::FilePieces> OpenFileInPieces(const QString& Name, qint64 MaxBytes,
                                                       const QString& TooLarge)
{
  QString why;
  platform::ReadResult result = platform::ReadResult::Done;
  std::unique_ptr<platform::FilePieces> file = platform::FilePieces::Open(Name, MaxBytes, result, &why);
  if (!file)
    CannotReadFor(result, Name, MaxBytes, TooLarge, why);
  return file;
}
