#include "platform/ui/QtServices.h"

#include "common/FakeServices.h"
#include "common/NotAFile.h"
#include "common/RawNames.h"
#include "platform/FileTypeNames.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QTreeView>

#include <climits>
#include <sys/inotify.h>
#include <unistd.h>

namespace platform_qt_services_test_cases {

using namespace platform;

namespace {

// Notes the text of every message box that opens while it lives, and
// closes the box (the dialog behind it would wait for it).
class MessageBoxCloser
{
public:
  explicit MessageBoxCloser(QStringList& Texts)
  {
    QObject::connect(&FTimer, &QTimer::timeout, [&Texts] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        Texts << box->text().remove(QChar(0x200B));
        box->reject();
      }
    });
    FTimer.start(20);
  }

private:
  QTimer FTimer;
};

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
    Seen.Text = box->text().remove(QChar(0x200B));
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

// A message's text is shown as it is written, also where it looks like
// markup (a server's reply, a file's name): the tags show, nothing becomes
// a link that opens.
TEST(QtServices, MessageTextIsShownAsWritten)
{
  // One word, so that the line does not wrap.
  const QString text = QStringLiteral("<b>Antwort</b><i>vom</i><u>Server</u>");
  QtMessageService m;
  int shownWidth = 0, writtenWidth = 0;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    shownWidth = label->sizeHint().width();
    writtenWidth = label->fontMetrics().horizontalAdvance(text);
    box->reject();
  });
  m.MessageBox(text, QString(), MsgType::Error, mbOK);
  // Read as markup it would show "AntwortvomServer", half as wide.
  EXPECT_GE(shownWidth, writtenWidth);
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

// The window of a work that takes seconds (a large save) shows its end and
// goes when the work ends, and not before (a work that ends before its
// window showed shows none): while it shows, the program's other windows
// take no input, and its bar lets every pending event through as it moves.
// Closed by Escape or its close button, it would let clicks and keys reach
// the document being written.
TEST(QtServices, ProgressWindowStaysUntilTheWorkEnds)
{
  const auto shownProgress = []() -> QProgressDialog* {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<QProgressDialog*>(w); d && d->isVisible())
        return d;
    return nullptr;
  };
  // The moments are the program's clock's.
  auto OwnClock = std::make_unique<FakeClock>();
  FakeClock& Clock = *OwnClock;
  SetClock(std::move(OwnClock));
  const auto RealClock = qScopeGuard([] { SetClock(nullptr); });
  QWidget main;
  main.show();
  QtCursorService c;
  c.ShowProgress(QStringLiteral("Speichern"), 0, 100);
  // Not before the work has taken a moment; then it comes up.
  Clock.Advance(650);
  c.ShowProgress(QStringLiteral("Speichern"), 5, 100);
  EXPECT_EQ(shownProgress(), nullptr);
  Clock.Advance(100);
  c.ShowProgress(QStringLiteral("Speichern"), 10, 100);
  QProgressDialog* shown = shownProgress();
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(QApplication::activeModalWidget() == shown);

  QTest::keyClick(shown, Qt::Key_Escape);
  EXPECT_FALSE(shown->close());
  c.ShowProgress(QStringLiteral("Speichern"), 20, 100);
  EXPECT_EQ(shownProgress(), shown);
  EXPECT_TRUE(QApplication::activeModalWidget() == shown);
  // The end is shown however soon it follows the step before: the
  // window's last words are those of the whole work.
  c.ShowProgress(QStringLiteral("Gespeichert: 21 Elemente"), 100, 100);
  EXPECT_EQ(shown->labelText(), QStringLiteral("Gespeichert: 21 Elemente"));
  EXPECT_EQ(shown->value(), 1000);

  c.EndProgress();
  EXPECT_EQ(shownProgress(), nullptr);

  // A work whose first step after the moment is its end shows no window,
  // which would only flash.
  QtCursorService quick;
  quick.ShowProgress(QStringLiteral("Laden"), 0, 100);
  Clock.Advance(800);
  quick.ShowProgress(QStringLiteral("Geladen"), 100, 100);
  EXPECT_EQ(shownProgress(), nullptr);
  quick.EndProgress();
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

// A folder's name typed into the name field and Return go into that folder,
// as in any file dialog, instead of looking for a file of that name with
// the default extension.
TEST(QtServices, FileDialogsGoIntoAFolderTypedIntoTheNameField)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Ablage/Kunden")));
  QFile f(dir.filePath(QStringLiteral("Ablage/Kunden/a.lzq")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();

  QtFileDialogService dialogs;
  FileDialogOptions o;
  o.Title = QStringLiteral("Datei");
  o.Folder = dir.path();
  o.Filter = QStringLiteral("lzq-Datei (*.lzq)|*.lzq");
  o.DefaultExt = QStringLiteral("lzq");
  o.MustExist = true;
  for (const bool Save : {false, true}) {
    SCOPED_TRACE(Save ? "save" : "open");
    QStringList folders;
    QStringList messages;
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(name, nullptr);
      // A message the dialog might show is noted and closed.
      const MessageBoxCloser closer(messages);
      // Relative to the folder shown, then a whole path.
      for (const QString& typed : {QStringLiteral("Ablage"), dir.filePath(QStringLiteral("Ablage/Kunden"))}) {
        name->setFocus();
        name->setText(typed);
        QTest::keyClick(name, Qt::Key_Return);
        QTest::qWait(150);
        folders << d->directory().absolutePath();
        if (!d->isVisible())
          return;
      }
      name->setText(QStringLiteral("a"));
      QTest::keyClick(name, Qt::Key_Return);
      QTest::qWait(150);
    });
    const bool chosen = Save ? dialogs.SaveFile(o) : dialogs.OpenFile(o);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    EXPECT_EQ(folders.join(u'|').toStdString(),
              (dir.filePath(QStringLiteral("Ablage")) + u'|' + dir.filePath(QStringLiteral("Ablage/Kunden")))
                .toStdString());
    EXPECT_TRUE(chosen);
    EXPECT_EQ(o.FileName.toStdString(), dir.filePath(QStringLiteral("Ablage/Kunden/a.lzq")).toStdString());
    o.FileName.clear();
  }
}

// A file the program may not write is refused in the save dialog itself,
// before the question about replacing it: the reason is shown and the
// dialog stays open for another name.
TEST(QtServices, SaveDialogRefusesAFileBeforeAskingToReplaceIt)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile f(dir.filePath(QStringLiteral("offen.lzq")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  QtFileDialogService dialogs;
  QStringList refusals;
  FakeServices fakes;
  FileDialogOptions o;
  o.Title = QStringLiteral("Datei speichern");
  o.Folder = dir.path();
  o.Filter = QStringLiteral("lzq-Datei (*.lzq)|*.lzq");
  o.DefaultExt = QStringLiteral("lzq");
  o.OverwritePrompt = true;
  o.RefuseFile = [&](const QString& File) {
    refusals << File;
    return QFileInfo(File).fileName() == QLatin1String("offen.lzq") ? QStringLiteral("Schon offen.")
                                                                    : QString();
  };
  // Qt's own question about replacing a file would block: note and reject it.
  QStringList questions;
  const MessageBoxCloser guard(questions);
  bool stayedOpen = false;
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    d->selectFile(QStringLiteral("offen"));
    QMetaObject::invokeMethod(d, "accept");
    stayedOpen = d->isVisible();
    d->selectFile(QStringLiteral("anders"));
    QMetaObject::invokeMethod(d, "accept");
  });
  ASSERT_TRUE(dialogs.SaveFile(o));
  EXPECT_EQ(o.FileName, dir.filePath(QStringLiteral("anders.lzq")));
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(refusals, QStringList({dir.filePath(QStringLiteral("offen.lzq")),
                                   dir.filePath(QStringLiteral("anders.lzq"))}));
  ASSERT_EQ(fakes.Messages->Shown.size(), 1);
  EXPECT_EQ(fakes.Messages->Shown[0].Text, QStringLiteral("Schon offen."));
  EXPECT_EQ(fakes.Messages->Shown[0].Type, MsgType::Warning);
  EXPECT_TRUE(questions.isEmpty()) << questions.join('\n').toStdString();
}

// A name longer than its folder takes is named in the save dialog, which
// stays open for another: on Return, where Qt greys its Save button for
// the name's letters, and on Save, where the letters are few but their
// bytes too many.
TEST(QtServices, SaveDialogNamesANameTooLongForItsFolder)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  FakeServices fakes;
  SetNameTooLongNote([](const QString& Name, const QString& Folder, long Max) {
    return QStringLiteral("%1 Bytes in %2, höchstens %3")
      .arg(QFile::encodeName(Name).size())
      .arg(Folder)
      .arg(Max);
  });
  const auto forget = qScopeGuard([] { SetNameTooLongNote(nullptr); });
  QtFileDialogService dialogs;
  FileDialogOptions o;
  o.Title = QStringLiteral("Speichern unter");
  o.Folder = dir.path();
  o.Filter = QStringLiteral("lzq-Datei (*.lzq)|*.lzq");
  o.DefaultExt = QStringLiteral("lzq");
  bool greyed = false;
  QList<bool> stayedOpen;
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(QString(252, QLatin1Char('a'))); // 256 bytes with ".lzq"
    auto* box = d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(box, nullptr);
    greyed = box->button(QDialogButtonBox::Save) && !box->button(QDialogButtonBox::Save)->isEnabled();
    QTest::keyClick(name, Qt::Key_Return);
    stayedOpen << d->isVisible();
    name->setText(QString(127, QChar(0xE4))); // 131 letters, 258 bytes
    QMetaObject::invokeMethod(d, "accept");
    stayedOpen << d->isVisible();
    name->setText(QString(251, QLatin1Char('a'))); // 255 bytes
    QTest::keyClick(name, Qt::Key_Return);
  });
  ASSERT_TRUE(dialogs.SaveFile(o));
  EXPECT_EQ(o.FileName, dir.filePath(QString(251, QLatin1Char('a')) + QStringLiteral(".lzq")));
  EXPECT_TRUE(greyed) << "Qt's own check of the name's letters";
  EXPECT_EQ(stayedOpen, QList<bool>({true, true}));
  EXPECT_EQ(fakes.Messages->Texts(),
            QStringList({QStringLiteral("256 Bytes in %1, höchstens 255").arg(dir.path()),
                         QStringLiteral("258 Bytes in %1, höchstens 255").arg(dir.path())}));
  for (const auto& m : fakes.Messages->Shown)
    EXPECT_EQ(m.Type, MsgType::Warning);
}

// A word longer than a line of a message (a file name of 256 bytes) is
// broken within the box instead of running past its right edge; the text
// read from the box is the text given.
TEST(QtServices, AWordLongerThanALineOfAMessageStaysWithinTheBox)
{
  QtMessageService m;
  const QString name = QString(252, QLatin1Char('a')) + QStringLiteral(".lzq");
  const QString text = QStringLiteral("Der Dateiname %1 ist zu lang: Im Ordner /tmp/Ablage darf ein Name "
                                      "höchstens 255 Bytes lang sein.")
                         .arg(name);
  qreal widest = -1, room = 0;
  int right = 0, boxWidth = 0;
  QString shown;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    // The label's lines as it wraps them.
    room = label->contentsRect().width();
    QTextLayout layout(label->text(), label->font());
    QTextOption o;
    o.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(o);
    layout.beginLayout();
    for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
      l.setLineWidth(room);
      widest = std::max(widest, l.naturalTextWidth());
    }
    layout.endLayout();
    right = label->geometry().right();
    boxWidth = box->width();
    shown = box->text().remove(QChar(0x200B));
    box->accept();
  });
  m.MessageBox(text, QString(), MsgType::Warning, mbOK);
  EXPECT_GT(widest, 0);
  EXPECT_LE(widest, room);
  EXPECT_LT(right, boxWidth);
  EXPECT_EQ(shown, text);
}

// The open and save dialogs show every size of the folder whole: a file of
// a few hundred bytes ("975 Bytes") as much as one of megabytes.
TEST(QtServices, FileDialogsShowSizesWhole)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const auto& [name, size] :
       {std::pair{"klein.lzq", 975}, std::pair{"fast.lzq", 1023}, std::pair{"gross.lzq", 1048575}}) {
    QFile f(dir.filePath(QLatin1String(name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(size, 'x'));
  }
  QtFileDialogService dialogs;
  for (const bool saving : {false, true}) {
    SCOPED_TRACE(saving ? "save" : "open");
    FileDialogOptions o;
    o.Folder = dir.path();
    o.Filter = QStringLiteral("lzq-Datei (*.lzq)|*.lzq");
    int needed = 0, width = 0;
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      auto* tree = d->findChild<QTreeView*>(QStringLiteral("treeView"));
      ASSERT_NE(tree, nullptr);
      ASSERT_TRUE(tree->isVisible()) << "the list with its details";
      EXPECT_TRUE(QTest::qWaitFor([&] { return tree->model()->rowCount(tree->rootIndex()) == 3; }));
      QCoreApplication::processEvents();
      needed = static_cast<QAbstractItemView*>(tree)->sizeHintForColumn(1);
      width = tree->columnWidth(1);
      d->reject();
    });
    if (saving)
      EXPECT_FALSE(dialogs.SaveFile(o));
    else
      EXPECT_FALSE(dialogs.OpenFile(o));
    EXPECT_GT(needed, 0);
    EXPECT_LE(needed, width);
  }
}

namespace {

// The names of the entries of a folder opened (or read) since the watch
// began; folders themselves are left out.
class OpenWatch
{
public:
  explicit OpenWatch(const QString& Folder)
    : FFd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
      FWatch(inotify_add_watch(FFd, QFile::encodeName(Folder).constData(), IN_OPEN | IN_ACCESS))
  {}
  ~OpenWatch() { ::close(FFd); }
  bool Valid() const { return FFd >= 0 && FWatch >= 0; }
  QStringList Opened()
  {
    QStringList names;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(FFd, buffer, sizeof buffer);
      if (n <= 0)
        break;
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
        if (!(e->mask & IN_ISDIR) && e->len > 0 && !names.contains(QFile::decodeName(e->name)))
          names << QFile::decodeName(e->name);
        at += ssize_t(sizeof(inotify_event) + e->len);
      }
    }
    return names;
  }

private:
  int FFd;
  int FWatch;
};

} // namespace

// A file dialog lists a folder by the names in it alone: a document of ours
// holding a picture's bytes is named as our document, a file without an
// extension is not named after its content, and no file is opened for its
// type or icon (one that blocks on reading, as /proc/kmsg does, would stop
// the dialog for good).
TEST(QtServices, FileDialogsNameTypesByTheFileNameAlone)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QByteArray png;
  {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QBuffer b(&png);
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    ASSERT_TRUE(image.save(&b, "PNG"));
  }
  for (const char* name : {"Etiketten.lzq", "ohne", "notiz.txt"}) {
    QFile f(dir.filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(png);
  }
  ASSERT_TRUE(not_a_file::MakeNotAFile(not_a_file::TNotAFile::Pipe, dir.filePath("pipe.png")));
  ASSERT_TRUE(QDir(dir.path()).mkdir("Ordner"));
  platform::SetFileTypeNamer([](const QString& Suffix) {
    return Suffix.compare("lzq", Qt::CaseInsensitive) == 0 ? QStringLiteral("QUIRA Etikett") : QString();
  });
  OpenWatch watch(dir.path());
  ASSERT_TRUE(watch.Valid());

  QFileDialog d(nullptr, QString(), dir.path());
  d.setOption(QFileDialog::DontUseNativeDialog);
  d.setNameFilters({"Etiketten (*.lzq)", "alle Dateien (*)"});
  d.selectNameFilter("alle Dateien (*)");
  UseProgramFileTypeNames(&d);
  auto* model = d.findChild<QFileSystemModel*>();
  ASSERT_NE(model, nullptr);
  QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
  d.show();
  // The files and the folder (the pipe is listed or not, as Qt decides).
  const QModelIndex root = model->index(dir.path());
  for (int i = 0; i < 100 && model->rowCount(root) < 4; ++i)
    loaded.wait(100);
  ASSERT_GE(model->rowCount(root), 4);
  QHash<QString, QString> types;
  for (int r = 0; r < model->rowCount(root); ++r) {
    const QModelIndex name = model->index(r, 0, root);
    // The type and the icon as the list shows them.
    const QString type = model->index(r, 2, root).data().toString();
    const QIcon icon = name.data(Qt::DecorationRole).value<QIcon>();
    icon.pixmap(16, 16);
    types[name.data().toString()] = type;
  }
  // And asked of the provider itself.
  for (const QFileInfo& info :
       QDir(dir.path()).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
    d.iconProvider()->type(info);
    d.iconProvider()->icon(info).pixmap(16, 16);
  }
  d.hide();
  const QMimeDatabase db;
  const auto type = [&](const char* Name) { return types.value(Name).toStdString(); };
  EXPECT_EQ(type("Etiketten.lzq"), "QUIRA Etikett");
  EXPECT_EQ(type("notiz.txt"), db.mimeTypeForName("text/plain").comment().toStdString());
  EXPECT_NE(type("ohne"), db.mimeTypeForName("image/png").comment().toStdString());
  EXPECT_EQ(type("ohne"), db.mimeTypeForFile("ohne", QMimeDatabase::MatchExtension).comment().toStdString());
  EXPECT_EQ(watch.Opened().join(", ").toStdString(), "");
  platform::SetFileTypeNamer({});
}

// A file dialog names, under its list, the files of the chosen type and the
// folders whose names cannot be read (bytes that are no UTF-8): the list
// cannot show them. Other folders and types say nothing.
TEST(QtServices, FileDialogsNameWhatTheirListCannotShow)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  raw_names::EmptiedAtEnd clean(dir.path());
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sauber")));
  const QByteArray root = QFile::encodeName(dir.path());
  for (const QByteArray& name : {QByteArray("Gr\366\337e.lzq"), QByteArray("Notiz\344.txt")})
    ASSERT_TRUE(raw_names::MakeRawFile(root + '/' + name));
  ASSERT_TRUE(raw_names::MakeRawFolder(root + "/\304rger"));
  SetUnreadableNamesNote([](const QString& Folder, const QStringList& Names, int Count) {
    QStringList sorted = Names;
    sorted.sort();
    return QStringLiteral("%1|%2|%3").arg(Folder, sorted.join(QLatin1Char(',')), QString::number(Count));
  });

  QFileDialog d(nullptr, QString(), dir.path());
  d.setOption(QFileDialog::DontUseNativeDialog);
  d.setNameFilters({"Etiketten (*.lzq)", "alle Dateien (*)"});
  ShowUnreadableNames(&d);
  d.show();
  auto* line = d.findChild<QLabel*>(QStringLiteral("UnreadableNames"));
  ASSERT_NE(line, nullptr);
  const QString file = QFile::decodeName("Gr\366\337e.lzq");
  const QString folder = QFile::decodeName("\304rger");
  const QString text = QFile::decodeName("Notiz\344.txt");
  EXPECT_TRUE(line->isVisible());
  EXPECT_EQ(line->text(), QStringLiteral("%1|%2,%3|2").arg(dir.path(), file, folder));

  // All files: the text file too.
  auto* types = d.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
  ASSERT_NE(types, nullptr);
  types->setCurrentIndex(1);
  EXPECT_EQ(line->text(), QStringLiteral("%1|%2,%3,%4|3").arg(dir.path(), file, text, folder))
    << line->text().toStdString() << " / " << d.selectedNameFilter().toStdString();

  // A folder without such names.
  d.setDirectory(dir.filePath(QStringLiteral("sauber")));
  EXPECT_FALSE(line->isVisible());
  EXPECT_TRUE(line->text().isEmpty());
  d.setDirectory(dir.path());
  EXPECT_TRUE(line->isVisible());

  // Without a note from the program nothing is shown.
  SetUnreadableNamesNote(nullptr);
  d.setDirectory(dir.filePath(QStringLiteral("sauber")));
  d.setDirectory(dir.path());
  EXPECT_FALSE(line->isVisible());
  d.hide();
}

// The line under the list reads the folder once for each change of folder
// or type the user makes, though each reaches it by two signals (the
// dialog's and its model's, the type box's and the dialog's); showing the
// dialog again reads it anew.
TEST(QtServices, FileDialogsReadAFolderOncePerChange)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  raw_names::EmptiedAtEnd clean(dir.path());
  const QByteArray root = QFile::encodeName(dir.path());
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("andere")));
  ASSERT_TRUE(raw_names::MakeRawFile(root + "/Gr\366\337e.lzq"));
  ASSERT_TRUE(raw_names::MakeRawFile(root + "/andere/Notiz\344.lzq"));
  int reads = 0;
  SetUnreadableNamesNote([&reads](const QString& Folder, const QStringList&, int) {
    ++reads;
    return Folder;
  });
  const auto forget = qScopeGuard([] { SetUnreadableNamesNote(nullptr); });

  QFileDialog d(nullptr, QString(), dir.path());
  d.setOption(QFileDialog::DontUseNativeDialog);
  d.setNameFilters({"Etiketten (*.lzq)", "alle Dateien (*)"});
  ShowUnreadableNames(&d);
  d.show();
  QApplication::processEvents();
  auto* line = d.findChild<QLabel*>(QStringLiteral("UnreadableNames"));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->text(), dir.path());
  EXPECT_EQ(reads, 1) << "shown";

  // The folder picked in the view shown (the list or the details) and
  // entered with Return.
  QAbstractItemView* list = nullptr;
  for (auto* v : d.findChildren<QAbstractItemView*>())
    if ((v->objectName() == QLatin1String("listView") || v->objectName() == QLatin1String("treeView")) &&
        v->isVisible())
      list = v;
  auto* model = d.findChild<QFileSystemModel*>();
  ASSERT_NE(list, nullptr);
  ASSERT_NE(model, nullptr);
  const QString other = dir.filePath(QStringLiteral("andere"));
  QRect at;
  ASSERT_TRUE(QTest::qWaitFor([&] {
    at = list->visualRect(model->index(other));
    return at.isValid() && !at.isEmpty();
  }));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at.center());
  QTest::keyClick(list, Qt::Key_Return);
  QApplication::processEvents();
  ASSERT_EQ(QDir(d.directory()).absolutePath().toStdString(), other.toStdString());
  EXPECT_EQ(line->text(), other);
  EXPECT_EQ(reads, 2) << "a change of folder";

  // Another type, chosen with the keyboard.
  auto* types = d.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
  ASSERT_NE(types, nullptr);
  QTest::keyClick(types, Qt::Key_Down);
  QApplication::processEvents();
  ASSERT_EQ(types->currentIndex(), 1);
  EXPECT_EQ(reads, 3) << "a change of type";

  d.hide();
  d.show();
  QApplication::processEvents();
  EXPECT_EQ(reads, 4) << "shown again";
  d.hide();
}

} // namespace platform_qt_services_test_cases
