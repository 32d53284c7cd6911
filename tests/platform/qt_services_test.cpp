#include "platform/ui/QtServices.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

namespace platform_qt_services_test_cases {

using namespace platform;

namespace {

struct SeenBox
{
  QString Title, Text;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  QStringList Buttons;
  QString Default;
};

// Answers the next message box by pressing the button with text Press
// (nothing pressed: closes it with Escape).
void AnswerNextBox(SeenBox& Seen, const QString& Press)
{
  QTimer::singleShot(0, [&Seen, Press] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    Seen.Title = box->windowTitle();
    Seen.Text = box->text();
    Seen.Icon = box->icon();
    for (auto* b : box->buttons())
      Seen.Buttons << b->text().remove(QLatin1Char('&'));
    Seen.Default = box->defaultButton() ? box->defaultButton()->text().remove(QLatin1Char('&')) : QString();
    for (auto* b : box->buttons())
      if (b->text().remove(QLatin1Char('&')) == Press) {
        b->click();
        return;
      }
    box->reject();
  });
}

TEST(QtServices, MessageBoxShowsButtonsAndReturnsThePressedOne)
{
  QtMessageService m;
  SeenBox seen;
  AnswerNextBox(seen, QStringLiteral("No"));
  EXPECT_EQ(m.MessageBox(QStringLiteral("Save?"), QStringLiteral("Question"), MsgType::Confirmation,
                         mbYes | mbNo | mbCancel),
            mbNo);
  EXPECT_EQ(seen.Title, QStringLiteral("Question"));
  EXPECT_EQ(seen.Text, QStringLiteral("Save?"));
  EXPECT_EQ(seen.Icon, QMessageBox::Question);
  EXPECT_EQ(seen.Buttons.size(), 3);
  EXPECT_EQ(seen.Default, QStringLiteral("Yes"));
}

TEST(QtServices, EscapeAnswersCancel)
{
  QtMessageService m;
  SeenBox seen;
  AnswerNextBox(seen, QString());
  EXPECT_EQ(m.MessageBox(QStringLiteral("x"), QString(), MsgType::Error, mbOK | mbCancel), mbCancel);
  EXPECT_EQ(seen.Icon, QMessageBox::Critical);
  EXPECT_EQ(seen.Title, QStringLiteral("Error")); // the type's name when no caption is given
}

TEST(QtServices, LocalisedCaptionsAndButtons)
{
  SetMessageTexts({[](MsgType t) { return t == MsgType::Warning ? QStringLiteral("Warnung") : QString(); },
                   [](MsgButton b) { return b == mbOK ? QStringLiteral("Gut") : QString(); }});
  QtMessageService m;
  SeenBox seen;
  AnswerNextBox(seen, QStringLiteral("Gut"));
  EXPECT_EQ(m.MessageBox(QStringLiteral("Careful"), QString(), MsgType::Warning, mbOK), mbOK);
  SetMessageTexts({});
  EXPECT_EQ(seen.Title, QStringLiteral("Warnung"));
  EXPECT_EQ(seen.Buttons, QStringList{QStringLiteral("Gut")});
}

TEST(QtServices, WaitCursorIsTheOverrideCursor)
{
  QtCursorService c;
  c.PushWaitCursor();
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  c.PopWaitCursor();
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  c.PopWaitCursor(); // unbalanced pop is harmless
}

TEST(QtServices, ScreenComesFromThePrimaryScreen)
{
  QtScreenService s;
  EXPECT_EQ(s.ScreenSize(), QGuiApplication::primaryScreen()->size());
  EXPECT_GT(s.PixelsPerInchX(), 0);
  EXPECT_GT(s.PixelsPerInchY(), 0);
}

TEST(QtServices, InstallReplacesTheQuietDefaults)
{
  InstallQtServices();
  EXPECT_NE(dynamic_cast<QtMessageService*>(&Messages()), nullptr);
  EXPECT_NE(dynamic_cast<QtScreenService*>(&Screen()), nullptr);
  SetMessages(nullptr);
  SetCursors(nullptr);
  SetScreen(nullptr);
  EXPECT_EQ(dynamic_cast<QtMessageService*>(&Messages()), nullptr);
}

} // namespace

// The real dialog: it starts in the folder, offers the filter and hands back
// the file picked in it; a name typed without extension gets the default one.
TEST(QtServices, FileDialogsStartInTheFolderAndReturnTheChosenFile)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile f(dir.filePath(QStringLiteral("a.lzq")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();

  QtFileDialogService dialogs;
  QString seenFolder;
  QStringList seenFilters;
  auto pick = [&](const QString& Name) {
    QTimer::singleShot(0, [&, Name] {
      auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      seenFolder = d->directory().absolutePath();
      seenFilters = d->nameFilters();
      d->selectFile(Name);
      QMetaObject::invokeMethod(d, "accept");
    });
  };
  FileDialogOptions o;
  o.Title = QStringLiteral("Datei öffnen");
  o.Folder = dir.path();
  o.Filter = QStringLiteral("lzq-Datei (*.lzq)|*.lzq|alle Dateien (*.*)|*.*");
  o.DefaultExt = QStringLiteral("lzq");
  o.MustExist = true;
  pick(QStringLiteral("a.lzq"));
  ASSERT_TRUE(dialogs.OpenFile(o));
  EXPECT_EQ(o.FileName, dir.filePath(QStringLiteral("a.lzq")));
  EXPECT_EQ(seenFolder, dir.path());
  EXPECT_EQ(seenFilters,
            QStringList({QStringLiteral("lzq-Datei (*.lzq)"), QStringLiteral("alle Dateien (*.*)")}));

  pick(QStringLiteral("neu"));
  ASSERT_TRUE(dialogs.SaveFile(o));
  EXPECT_EQ(o.FileName, dir.filePath(QStringLiteral("neu.lzq")));

  QTimer::singleShot(0, [] {
    if (auto* d = QApplication::activeModalWidget())
      static_cast<QDialog*>(d)->reject();
  });
  EXPECT_FALSE(dialogs.OpenFile(o));
}
} // namespace platform_qt_services_test_cases
