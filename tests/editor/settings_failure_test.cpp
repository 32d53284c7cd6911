// Settings that cannot be saved never stop the program: it starts, opens
// and makes documents, and ends, and says once, when the start is done and
// nothing else is open, that its settings could not be saved and why. A
// disk that fills while the program runs is told at the end.
#include "EditorEnv.h"
#include "common/FullDisk.h"

#include <gtest/gtest.h>

#include "document/EinzelEtikett.h"
#include "document/Rechteck.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>

namespace editor_settings_failure_test_cases {
namespace {

void Settle()
{
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::sendPostedEvents();
}

// Runs the event loop until Condition holds, at most a few seconds.
bool RunUntil(const std::function<bool()>& Condition)
{
  QElapsedTimer t;
  t.start();
  while (!Condition() && t.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  return Condition();
}

QString SettingsMessage(const QString& File, const QString& Reason)
{
  return QStringLiteral(
           "Die Einstellungen konnten nicht in %1 gespeichert werden. Sie können weiterarbeiten; "
           "was Sie an Einstellungen ändern, gilt aber vielleicht nur bis zum Ende des "
           "Programms.\r\n\r\n%2")
    .arg(File, Reason);
}

} // namespace

TEST(SettingsFailure, TheProgramStartsWorksAndEndsAndSaysItOnce)
{
  TEditorEnv env;
  // A file where the settings' folder should be: nothing below it is saved.
  const QString blocker = env.Settings.Config() + QStringLiteral("/QUIRA");
  {
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  ResetRegIniFile();
  std::unique_ptr<TMaster> m;
  ASSERT_NO_THROW(m = env.MakeMaster());
  m->show();
  // Nothing comes while the start is still going on.
  QCoreApplication::processEvents(QEventLoop::AllEvents, 300);
  EXPECT_TRUE(env.Fakes.Messages->Shown.isEmpty());
  m->StartDone = true;

  // New and Open both work, though each writes settings.
  m->Action(QStringLiteral("mnuNeu"))->trigger();
  Settle();
  ASSERT_EQ(m->ChildCount(), 1);
  TChild* c = m->ActiveChild();
  c->ActiveDesign()->AddFigure(std::make_unique<TRechteck>(c->Context()), false);
  const QString saved = env.Settings.Root() + QStringLiteral("/Adressen.lzq");
  env.Fakes.FileDialogs->SaveAnswers = {saved};
  m->Action(QStringLiteral("mnuSpeichernUnter"))->trigger();
  Settle();
  EXPECT_EQ(c->Session().FileName, saved);
  c->mnuSchliessenClick();
  Settle();
  env.Fakes.FileDialogs->OpenAnswers = {saved};
  m->Action(QStringLiteral("mnuOeffnen"))->trigger();
  Settle();
  ASSERT_EQ(m->ChildCount(), 1);
  EXPECT_EQ(m->ActiveChild()->Session().FileName, saved);
  EXPECT_EQ(m->LastOpenFolder, env.Settings.Root());

  ASSERT_TRUE(RunUntil([&] { return !env.Fakes.Messages->Shown.isEmpty(); }));
  QCoreApplication::processEvents(QEventLoop::AllEvents, 300);
  ASSERT_EQ(env.Fakes.Messages->Shown.size(), 1) << env.Fakes.Messages->Texts().join('\n').toStdString();
  EXPECT_EQ(env.Fakes.Messages->Shown[0].Text,
            SettingsMessage(env.Settings.SettingsFile(), blocker + QStringLiteral(" ist kein Ordner.")));
  EXPECT_EQ(env.Fakes.Messages->Shown[0].Type, platform::MsgType::Warning);

  // The end writes the window's place and the view switches: nothing more.
  for (TChild* open : m->Children())
    open->SetModified(false);
  EXPECT_NO_THROW(m.reset());
  ShowSettingsSaveFailure();
  EXPECT_EQ(env.Fakes.Messages->Shown.size(), 1);
  EXPECT_TRUE(QFileInfo(blocker).isFile());
}

TEST(SettingsFailure, ADiskThatFillsWhileTheProgramRunsIsToldAtTheEnd)
{
  TEditorEnv env;
  FullDisk disk;
  ASSERT_FALSE(disk.Path().isEmpty());
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(disk.Path()));
  ResetRegIniFile();
  auto m = env.MakeMaster();
  m->StartDone = true;
  Settle();
  const QString file = disk.Path() + QStringLiteral("/QUIRA/settings.json");
  const QByteArray before = [&] {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  ASSERT_FALSE(before.isEmpty());

  disk.Fill();
  // The view switches change and are written at the end.
  m->Action(QStringLiteral("cmdGitter"))->trigger();
  EXPECT_NO_THROW(m.reset());
  disk.Free();
  EXPECT_TRUE(env.Fakes.Messages->Shown.isEmpty()) << "told once the window is gone";
  ShowSettingsSaveFailure();
  ASSERT_EQ(env.Fakes.Messages->Shown.size(), 1);
  const QString folder = disk.Path() + QStringLiteral("/QUIRA");
  EXPECT_EQ(
    env.Fakes.Messages->Shown[0].Text,
    SettingsMessage(
      file, disk.IsReal()
              ? QStringLiteral("Auf dem Datenträger mit dem Ordner %1 ist kein Platz mehr "
                               "frei.")
                  .arg(folder)
              : QStringLiteral("Beim Schreiben in den Ordner %1 ist ein Fehler aufgetreten.").arg(folder)));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before) << "the file on disk is as it was";
  ShowSettingsSaveFailure();
  EXPECT_EQ(env.Fakes.Messages->Shown.size(), 1);
  ResetRegIniFile();
}

// A home on a write-protected drive: the settings' folder cannot be made,
// and the message names the drive, not a folder that does not exist.
TEST(SettingsFailure, AReadOnlyHomeIsNamedNotAMissingFolder)
{
  TEditorEnv env;
  FullDisk disk;
  if (!disk.IsReal() || !disk.MakeReadOnly())
    GTEST_SKIP() << "no write-protected medium can be made here: " << disk.Why().toStdString();
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(disk.Path() + QStringLiteral("/.config")));
  ResetRegIniFile();
  auto m = env.MakeMaster();
  m->show();
  m->StartDone = true;
  ASSERT_TRUE(RunUntil([&] { return !env.Fakes.Messages->Shown.isEmpty(); }));
  ASSERT_EQ(env.Fakes.Messages->Shown.size(), 1) << env.Fakes.Messages->Texts().join('\n').toStdString();
  EXPECT_EQ(env.Fakes.Messages->Shown[0].Text,
            SettingsMessage(
              disk.Path() + QStringLiteral("/.config/QUIRA/settings.json"),
              QStringLiteral("Der Datenträger mit dem Ordner %1 ist schreibgeschützt.").arg(disk.Path())));
  EXPECT_NO_THROW(m.reset());
  ResetRegIniFile();
}

} // namespace editor_settings_failure_test_cases
