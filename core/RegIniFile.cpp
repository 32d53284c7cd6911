#include "core/RegIniFile.h"

#include "core/Exception.h"
#include "core/FileUtils.h"
#include "core/Localizer.h"
#include "core/NumberEntry.h"
#include "platform/FolderLock.h"
#include "platform/RegularFile.h"
#include "platform/SaveFile.h"
#include "platform/Services.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QMutex>
#include <QStandardPaths>
#include <QtDebug>

#include <utility>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString DefaultRootKey = QStringLiteral("Software\\QUIRA\\QUIRALabel");

QString& RootKeyStore()
{
  static QString Key = DefaultRootKey;
  return Key;
}

QString& ProgramFolderOverride()
{
  static QString Folder;
  return Folder;
}

QString& ProgramFileNameOverride()
{
  static QString Name;
  return Name;
}

// A settings file is a few kilobytes; anything far larger is not ours.
constexpr qint64 MaxFileSize = 32 * 1024 * 1024;
// The registry allows 512 levels; deeper nesting means a damaged file.
constexpr int MaxKeyDepth = 512;

QString WithSlash(QString Path)
{
  if (!Path.endsWith(QLatin1Char('/')))
    Path += QLatin1Char('/');
  return Path;
}

// One registry key: subkeys and string values, names kept as first written
// and found without regard to case.
struct TKey
{
  QString Name;
  std::vector<std::unique_ptr<TKey>> Keys;
  std::vector<std::pair<QString, QString>> Values;

  TKey* Find(const QString& KeyName) const
  {
    for (const auto& k : Keys)
      if (k->Name.compare(KeyName, Qt::CaseInsensitive) == 0)
        return k.get();
    return nullptr;
  }

  TKey* FindOrAdd(const QString& KeyName)
  {
    if (TKey* k = Find(KeyName))
      return k;
    Keys.push_back(std::make_unique<TKey>());
    Keys.back()->Name = KeyName;
    return Keys.back().get();
  }

  int ValueIndex(const QString& ValueName) const
  {
    for (size_t i = 0; i < Values.size(); ++i)
      if (Values[i].first.compare(ValueName, Qt::CaseInsensitive) == 0)
        return static_cast<int>(i);
    return -1;
  }

  void Clear()
  {
    Keys.clear();
    Values.clear();
  }
};

// Empty parts ("a\\b", a trailing "\") are skipped, so a path always names
// the same key however it was spelled.
QStringList SplitPath(const QString& Path) { return Path.split(QLatin1Char('\\'), Qt::SkipEmptyParts); }

QJsonObject KeyToJson(const TKey& Key)
{
  QJsonObject o;
  o.insert(QStringLiteral("name"), Key.Name);
  if (!Key.Values.empty()) {
    QJsonArray values;
    for (const auto& v : Key.Values)
      values.append(QJsonArray{v.first, v.second});
    o.insert(QStringLiteral("values"), values);
  }
  if (!Key.Keys.empty()) {
    QJsonArray keys;
    for (const auto& k : Key.Keys)
      keys.append(KeyToJson(*k));
    o.insert(QStringLiteral("keys"), keys);
  }
  return o;
}

void KeyFromJson(const QJsonObject& Object, TKey& Key, int Depth)
{
  if (Depth > MaxKeyDepth)
    throw Exception(QStringLiteral("nested too deeply"));
  for (const QJsonValue& v : Object.value(QStringLiteral("values")).toArray()) {
    const QJsonArray pair = v.toArray();
    if (pair.size() != 2 || !pair[0].isString() || !pair[1].isString())
      continue;
    const QString name = pair[0].toString();
    const int i = Key.ValueIndex(name);
    if (i >= 0)
      Key.Values[i].second = pair[1].toString();
    else
      Key.Values.emplace_back(name, pair[1].toString());
  }
  for (const QJsonValue& v : Object.value(QStringLiteral("keys")).toArray()) {
    const QJsonObject sub = v.toObject();
    const QString name = sub.value(QStringLiteral("name")).toString();
    if (name.isEmpty() || name.contains(QLatin1Char('\\')))
      continue;
    KeyFromJson(sub, *Key.FindOrAdd(name), Depth + 1);
  }
}

} // namespace

struct TVXRegIniFile::TImpl
{
  QString FileName;
  TKey Root; // HKEY_CURRENT_USER
  // The version Root was read from: every save renames a new file into
  // place, so it changes with every write.
  platform::FileStamp Loaded;
  bool Damaged = false;

  // Picks up the file when it changed since the last look.
  void Refresh()
  {
    const platform::FileStamp now = platform::FileStamp::Of(FileName);
    if (now == Loaded)
      return;
    Loaded = now;
    Root.Clear();
    Damaged = false;
    if (!now.Exists)
      return;
    try {
      QByteArray bytes;
      QString why;
      switch (platform::ReadRegularFile(FileName, MaxFileSize, bytes, &why)) {
      case platform::ReadResult::Done: break;
      case platform::ReadResult::TooLarge: throw Exception(QStringLiteral("file too large"));
      case platform::ReadResult::NotAFile: throw Exception(QStringLiteral("not a regular file"));
      default: throw Exception(why);
      }
      QJsonParseError err;
      const QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
      if (err.error != QJsonParseError::NoError || !doc.isObject())
        throw Exception(err.errorString());
      KeyFromJson(doc.object(), Root, 0);
    } catch (const Exception& e) {
      // Start from an empty tree; the damaged file is kept aside at the
      // next save so that it can still be looked at.
      qWarning().noquote() << "settings file" << FileName << "unreadable:" << e.Message();
      Root.Clear();
      Damaged = true;
    }
  }

  TKey* OpenKey(const QString& Path, bool Create)
  {
    TKey* k = &Root;
    for (const QString& part : SplitPath(Path)) {
      TKey* next = Create ? k->FindOrAdd(part) : k->Find(part);
      if (!next)
        return nullptr;
      k = next;
    }
    return k;
  }

  // The first failed save of this store and of each per-user file noted
  // with it, for the user; kept until taken. Per-user files are made on
  // other threads too (the thumbnail store's).
  QMutex FailureLock;
  QStringList FailuresSeen;
  QString Failure;
  std::function<void()> FailureNotice;

  // Reason is asked only for the first failure of a name: finding it looks
  // at the folder.
  template <class R>
  void Failed(const QString& Name, R Reason)
  {
    {
      QMutexLocker Lock(&FailureLock);
      if (FailuresSeen.contains(Name))
        return;
      FailuresSeen << Name;
    }
    const QString Text =
      FormatLangText(QStringLiteral("IDS_SETTINGSNOTSAVED"), {QDir::toNativeSeparators(Name)}) +
      QStringLiteral("\r\n\r\n") + Reason();
    std::function<void()> Notice;
    {
      QMutexLocker Lock(&FailureLock);
      Failure += (Failure.isEmpty() ? QString() : QStringLiteral("\r\n\r\n")) + Text;
      Notice = FailureNotice;
    }
    if (Notice)
      Notice();
  }
  template <class R>
  void Failed(R Reason)
  {
    Failed(FileName, Reason);
  }

  // Why the settings could not go where the save looked. A link of another
  // user that the save does not follow is named with what stays as it is:
  // there is no other name to choose for the settings.
  QString Reason(const platform::SaveTarget& Where, qint64 Needed = 0) const
  {
    if (!Where.Refused.isEmpty())
      return RefusedLinkReason(Where);
    return CannotWriteReason(FileName, Needed);
  }

  // The unreadable file the save will replace, kept aside beside it: a
  // second name of the same file, or where the file system has none, a
  // copy. Both in the folder the save holds.
  static void KeepAside(const platform::SaveTarget& Where)
  {
    if (!Where.Exists)
      return;
    const QByteArray aside = Where.Name + ".damaged";
    (void)::unlinkat(Where.Folder, aside.constData(), 0);
    if (::linkat(Where.Folder, Where.Name.constData(), Where.Folder, aside.constData(), 0) == 0)
      return;
    const int from =
      ::openat(Where.Folder, Where.Name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (from < 0)
      return;
    struct stat st;
    platform::SaveTarget to = Where.Duplicate();
    to.Name = aside;
    to.Exists = false;
    platform::SaveFile out(QFile::decodeName(aside));
    if (::fstat(from, &st) == 0 && S_ISREG(st.st_mode) && out.open(std::move(to), QIODevice::WriteOnly)) {
      QByteArray buffer(1 << 20, Qt::Uninitialized);
      bool ok = true;
      for (;;) {
        const ssize_t n = ::read(from, buffer.data(), size_t(buffer.size()));
        if (n < 0 && errno == EINTR)
          continue;
        if (n <= 0) {
          ok = n == 0;
          break;
        }
        if (out.write(buffer.constData(), n) != n) {
          ok = false;
          break;
        }
      }
      if (ok)
        (void)platform::CommitSaveFile(out);
    }
    ::close(from);
  }

  // Runs Change on the newest tree and saves the result, holding a lock so
  // that two programs writing at once do not lose each other's values. A
  // save that fails keeps the change in memory for this run: settings are
  // never a reason to stop the user's work. The path is looked at once: its
  // missing folders are made, the lock is taken and the file written in the
  // folder found then, so that a link changed on the way meanwhile leads
  // none of them elsewhere.
  template <class F>
  void Modify(F Change)
  {
    platform::SaveTarget where = platform::ResolveSaveTarget(FileName, true);
    if (where.Error != 0) {
      Refresh();
      Change();
      Failed([&] { return Reason(where); });
      return;
    }
    // A write takes milliseconds: a lock held for seconds is one another
    // program does not let go of. A program that died holds none.
    platform::FolderLock lock;
    const platform::FolderLock::Result locked = lock.Lock(where.Folder, where.Name + ".lock", 8000);
    if (locked != platform::FolderLock::Result::Locked) {
      Refresh();
      Change();
      // Only a lock held by another program is one; else the lock file
      // itself could not be written (a full disk, a read-only folder).
      Failed([&] {
        return locked == platform::FolderLock::Result::Busy
                 ? GetLangText(QStringLiteral("IDS_SETTINGSLOCKED"))
                 : Reason(where);
      });
      return;
    }
    Refresh();
    if (!Change())
      return;
    const QByteArray bytes = QJsonDocument(KeyToJson(Root)).toJson(QJsonDocument::Indented);
    // Only a file the save will replace is kept aside: not what a link the
    // save refuses to follow leads to.
    if (Damaged) {
      KeepAside(where);
      Damaged = false;
    }
    platform::SaveFile f(FileName);
    if (!f.open(where.Duplicate(), QIODevice::WriteOnly)) {
      Failed([&] { return Reason(where); });
      return;
    }
    f.write(bytes);
    if (!platform::CommitSaveFile(f)) {
      Failed([&] { return Reason(where, bytes.size()); });
      return;
    }
    Loaded = platform::FileStamp::Of(FileName);
  }
};

QString ProductRootKey() { return RootKeyStore(); }

void SetProductRootKey(const QString& RootKey)
{
  RootKeyStore() = RootKey.isEmpty() ? DefaultRootKey : RootKey;
}

TVXRegIniFile::TVXRegIniFile() : TVXRegIniFile(DefaultFileName()) {}

TVXRegIniFile::TVXRegIniFile(const QString& FileName) : FImpl(std::make_unique<TImpl>())
{
  FImpl->FileName = FileName;
}

TVXRegIniFile::~TVXRegIniFile() = default;

QString TVXRegIniFile::DefaultFileName()
{
  return WithSlash(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)) +
         QStringLiteral("QUIRA/settings.json");
}

QString TVXRegIniFile::FileName() const { return FImpl->FileName; }

QString TVXRegIniFile::TakeSaveFailure()
{
  QMutexLocker Lock(&FImpl->FailureLock);
  return std::exchange(FImpl->Failure, QString());
}

void TVXRegIniFile::SetSaveFailureNotice(std::function<void()> Notice)
{
  bool Waiting = false;
  {
    QMutexLocker Lock(&FImpl->FailureLock);
    FImpl->FailureNotice = std::move(Notice);
    Waiting = FImpl->FailureNotice && !FImpl->Failure.isEmpty();
  }
  if (Waiting)
    FImpl->FailureNotice();
}

void TVXRegIniFile::NoteUserFileFailure(const QString& Name, const QString& Reason)
{
  FImpl->Failed(Name, [&] { return Reason; });
}

QString TVXRegIniFile::GetSectionPath(const QString& Section) const
{
  if (Section.isEmpty())
    return ProductRootKey();
  return ProductRootKey() + QLatin1Char('\\') + Section;
}

QString TVXRegIniFile::ReadString(const QString& Section, const QString& Ident, const QString& Default)
{
  FImpl->Refresh();
  const TKey* k = FImpl->OpenKey(GetSectionPath(Section), false);
  if (!k)
    return Default;
  const int i = k->ValueIndex(Ident);
  return i >= 0 ? k->Values[i].second : Default;
}

void TVXRegIniFile::WriteString(const QString& Section, const QString& Ident, const QString& Value)
{
  const QString path = GetSectionPath(Section);
  FImpl->Modify([&] {
    TKey* k = FImpl->OpenKey(path, true);
    const int i = k->ValueIndex(Ident);
    if (i >= 0) {
      if (k->Values[i].second == Value)
        return false;
      k->Values[i].second = Value;
    } else {
      k->Values.emplace_back(Ident, Value);
    }
    return true;
  });
}

int TVXRegIniFile::ReadInteger(const QString& Section, const QString& Ident, int Default)
{
  const QString text = ReadString(Section, Ident, QString());
  bool ok = false;
  const int value = text.trimmed().toInt(&ok, 10);
  return ok ? value : Default;
}

void TVXRegIniFile::WriteInteger(const QString& Section, const QString& Ident, int Value)
{
  WriteString(Section, Ident, QString::number(Value));
}

bool TVXRegIniFile::ReadBool(const QString& Section, const QString& Ident, bool Default)
{
  return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TVXRegIniFile::WriteBool(const QString& Section, const QString& Ident, bool Value)
{
  WriteString(Section, Ident, Value ? QStringLiteral("1") : QStringLiteral("0"));
}

double TVXRegIniFile::ReadFloat(const QString& Section, const QString& Ident, double Default)
{
  double value = Default;
  try {
    const QString text = ReadString(Section, Ident, SettingsFloatToStr(Default));
    if (!SettingsStrToFloat(text, value))
      return Default;
  } catch (...) {
    return Default;
  }
  return value;
}

void TVXRegIniFile::WriteFloat(const QString& Section, const QString& Ident, double Value)
{
  WriteString(Section, Ident, SettingsFloatToStr(Value));
}

void TVXRegIniFile::ReadSection(const QString& Section, QStringList& Strings)
{
  Strings.clear();
  FImpl->Refresh();
  if (const TKey* k = FImpl->OpenKey(GetSectionPath(Section), false))
    for (const auto& v : k->Values)
      Strings.append(v.first);
}

void TVXRegIniFile::DeleteKey(const QString& Section, const QString& Ident)
{
  const QString path = GetSectionPath(Section);
  FImpl->Modify([&] {
    TKey* k = FImpl->OpenKey(path, false);
    if (!k)
      return false;
    const int i = k->ValueIndex(Ident);
    if (i < 0)
      return false;
    k->Values.erase(k->Values.begin() + i);
    return true;
  });
}

void TVXRegIniFile::EraseSection(const QString& Section)
{
  const QStringList parts = SplitPath(GetSectionPath(Section));
  if (parts.isEmpty())
    return;
  FImpl->Modify([&] {
    TKey* parent = FImpl->OpenKey(QStringList(parts.mid(0, parts.size() - 1)).join(QLatin1Char('\\')), false);
    if (!parent)
      return false;
    for (auto it = parent->Keys.begin(); it != parent->Keys.end(); ++it)
      if ((*it)->Name.compare(parts.last(), Qt::CaseInsensitive) == 0) {
        parent->Keys.erase(it);
        return true;
      }
    return false;
  });
}

namespace {
std::unique_ptr<TVXRegIniFile>& RegIniFileInstance()
{
  static std::unique_ptr<TVXRegIniFile> Instance;
  return Instance;
}
} // namespace

TVXRegIniFile& GetRegIniFile()
{
  auto& instance = RegIniFileInstance();
  if (!instance)
    instance = std::make_unique<TVXRegIniFile>();
  return *instance;
}

void ResetRegIniFile() { RegIniFileInstance().reset(); }

void ShowSettingsSaveFailure()
{
  if (!RegIniFileInstance())
    return;
  const QString text = RegIniFileInstance()->TakeSaveFailure();
  if (!text.isEmpty())
    platform::Messages().MessageBox(text, QString(), platform::MsgType::Warning, platform::mbOK);
}

namespace {
QLocale SettingsLocale()
{
  QLocale l;
  l.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
  return l;
}
} // namespace

QString SettingsFloatToStr(double Value) { return SettingsLocale().toString(Value, 'g', 15); }

bool SettingsStrToFloat(const QString& Text, double& Value)
{
  // The settings travel with the user between systems: "1,5" written under
  // German is read under English too, as the number fields read either sign.
  double v = 0;
  int errorPos = 0;
  bool ok = TextToFloatEitherSign(Text.trimmed(), v, errorPos);
  if (!ok)
    v = SettingsLocale().toDouble(Text.trimmed(), &ok);
  if (ok)
    Value = v;
  return ok;
}

QString ProgramFolder()
{
  if (!ProgramFolderOverride().isEmpty())
    return WithSlash(ProgramFolderOverride());
  return WithSlash(QCoreApplication::applicationDirPath());
}

void SetProgramFolder(const QString& Folder) { ProgramFolderOverride() = Folder; }

QString ProgramFileName()
{
  if (!ProgramFileNameOverride().isEmpty())
    return ProgramFileNameOverride();
  return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

void SetProgramFileName(const QString& Name) { ProgramFileNameOverride() = Name; }

QString RefusedLinkReason(const platform::SaveTarget& Where)
{
  if (Where.Refused.isEmpty())
    return QString();
  return FormatLangText(Where.RefusedFolder ? QStringLiteral("IDS_SETTINGSFOREIGNFOLDERLINK")
                                            : QStringLiteral("IDS_SETTINGSFOREIGNLINK"),
                        {QDir::toNativeSeparators(Where.Refused)});
}

namespace {
void NoteRefusedUserFile(const QString& Name, const platform::SaveTarget& Where)
{
  if (!Where.Refused.isEmpty())
    GetRegIniFile().NoteUserFileFailure(Name, RefusedLinkReason(Where));
}
} // namespace

platform::SaveTarget PlaceUserFile(const QString& File)
{
  platform::SaveTarget Where = platform::ResolveSaveTarget(File, true);
  NoteRefusedUserFile(File, Where);
  return Where;
}

platform::SaveTarget PlaceUserFolder(const QString& Folder)
{
  platform::SaveTarget Where = platform::MakeSaveFolder(Folder);
  NoteRefusedUserFile(Folder, Where);
  return Where;
}

QString GetUserDataFolder()
{
  const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (base.isEmpty())
    return ProgramFolder();
  QString sub = ProductRootKey();
  if (sub.startsWith(QStringLiteral("Software\\"), Qt::CaseInsensitive))
    sub = sub.mid(9);
  const QString folder = WithSlash(base) + SplitPath(sub).join(QLatin1Char('/'));
  if (PlaceUserFolder(folder).Error != 0)
    return ProgramFolder();
  return WithSlash(folder);
}

QString GetPersonalFolder()
{
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty() || !QFileInfo(folder).isDir())
    folder = QDir::homePath();
  return WithSlash(folder);
}

QString LastFileFolder()
{
  try {
    return GetRegIniFile().ReadString(QStringLiteral("Allgemein"), QStringLiteral("SaveDir"), QString());
  } catch (const std::exception&) {
    return QString();
  }
}

void KeepLastFileFolder(const QString& Folder)
{
  try {
    GetRegIniFile().WriteString(QStringLiteral("Allgemein"), QStringLiteral("SaveDir"), Folder);
  } catch (const std::exception&) {
    // The work is done; a folder that cannot be remembered takes nothing
    // from it.
  }
}

QString GetUserDataFile(const QString& FileName)
{
  const QString target = GetUserDataFolder() + FileName;
  if (QFileInfo::exists(target))
    return target;
  const QString old = ProgramFolder() + FileName;
  if (old != target && QFileInfo(old).isFile()) {
    // Copy first: the old file goes only once the new one is complete, and
    // stays when the program folder is read-only.
    if (QFile::copy(old, target) && QFileInfo(ProgramFolder()).isWritable())
      QFile::remove(old);
  }
  return target;
}
