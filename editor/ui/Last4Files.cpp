/*
 * Keeps the recent-files list newest first with at most MaxFiles names, loaded from the settings
 * at construction and written back on destruction. AddFile moves a name to the front or prepends
 * it, BuildMenu writes the names into the mnuLD actions, and a click opens the file if it is a
 * regular file or warns otherwise.
 */
#include "editor/ui/Last4Files.h"

#include "core/FileUtils.h"
#include "core/Localizer.h"
#include "core/RegIniFile.h"
#include "core/ui/CommandWrapper.h"
#include "editor/ui/Master.h"
#include "platform/RegularFile.h"
#include "platform/Services.h"

#include <QAction>
#include <QFileInfo>

namespace {

const QString Section = QStringLiteral("RecentFiles");

QString ValueName(int Index) { return QStringLiteral("File%1").arg(Index); }

// Index is zero-based while the action names are one-based, so 0 gives mnuLD1, and callers check
// for a null result.
QAction* Item(TMaster* M, int Index) { return M->Action(QStringLiteral("mnuLD%1").arg(Index + 1)); }

} // namespace

TLast4Files::TLast4Files(TMaster* Master) : FMaster(Master)
{
  for (int i = 0; i < MaxFiles; ++i)
    if (QAction* a = Item(FMaster, i))
      QObject::connect(a, &QAction::triggered, FMaster, [this, a] { RunCommand([&] { MenuItemClick(a); }); });
  Load();
  UpdateMenus();
}

TLast4Files::~TLast4Files()
{
  try {
    Save();
  } catch (...) {
    // The list is not worth a failed end of the program.
  }
}

void TLast4Files::Load()
{
  FList.clear();
  TVXRegIniFile& reg = GetRegIniFile();
  for (int i = 0; i < MaxFiles; ++i)
    FList << reg.ReadString(Section, ValueName(i), QString());
  // Removing empty entries from the back keeps the unvisited indices valid, so an empty File0 with
  // File1 set to a name gives a list of just that name.
  for (qsizetype i = FList.size() - 1; i >= 0; --i)
    if (FList[i].isEmpty())
      FList.removeAt(i);
}

void TLast4Files::Save()
{
  TVXRegIniFile& reg = GetRegIniFile();
  for (int i = 0; i < FList.size(); ++i)
    reg.WriteString(Section, ValueName(i), FList[i]);
  // Deleting the slots past the list's end keeps a shorter list from leaving old names for Load to
  // read back.
  for (int i = int(FList.size()); i < MaxFiles; ++i)
    reg.DeleteKey(Section, ValueName(i));
}

void TLast4Files::Insert(const QString& FileName)
{
  // The name is matched exactly: a name already first changes nothing, one further down moves to
  // the front, and a new one is prepended while the oldest beyond MaxFiles drop off.
  const qsizetype found = FList.indexOf(FileName);
  if (found == 0)
    return;
  if (found > 0) {
    FList.move(found, 0);
    return;
  }
  FList.prepend(FileName);
  while (FList.size() > MaxFiles)
    FList.removeLast();
}

void TLast4Files::BuildMenu()
{
  if (!FList.isEmpty())
    if (QAction* sep = FMaster->Action(QStringLiteral("mnuSepLD")))
      sep->setVisible(true);
  for (int i = 0; i < MaxFiles && i < FList.size(); ++i) {
    QAction* a = Item(FMaster, i);
    if (!a)
      continue;
    QString shown = FList[i];
    // A single & marks a menu mnemonic, so doubling it shows it literally while the prefix makes
    // the digit the mnemonic, and the data keeps the unescaped name.
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    a->setText(QStringLiteral("&%1 ").arg(i + 1) + shown);
    a->setData(FList[i]);
    a->setVisible(true);
  }
}

void TLast4Files::AddFile(const QString& FileName)
{
  Insert(FileName);
  UpdateMenus();
}

void TLast4Files::MenuItemClick(QAction* Item)
{
  const QString name = Item->data().toString();
  // The state is checked at click time: a regular file opens, NotAFile gets its own message, and
  // any other state gets the IDS_LAST4DAT1 text with the name.
  const platform::FileState state = platform::CheckFile(name);
  if (state == platform::FileState::Regular)
    FMaster->OpenDocument(name);
  else
    platform::Messages().MessageBox(state == platform::FileState::NotAFile
                                      ? NotAFileMessage(name)
                                      : FormatLangText(QStringLiteral("IDS_LAST4DAT1"), {name}),
                                    QString(), platform::MsgType::Warning, platform::mbOK);
}
