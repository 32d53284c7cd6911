#include "Journey.h"

#include "core/Exception.h"
#include "core/PrinterSupport.h"
#include "core/ScaleCanvas.h"
#include "document/EinzelEtikett.h"
#include "document/EtikettFiler.h"
#include "editions/EditionSettings.h"
#include "editions/Program.h"
#include "editions/card_extras/ui/CardNewChooser.h"
#include "editor/DocumentSession.h"
#include "editor/ui/CDNewChooser.h"
#include "editor/ui/Child.h"
#include "editor/ui/LabelNewChooser.h"
#include "editor/ui/MMWindow.h"
#include "editor/ui/Master.h"
#include "platform/CanvasPrinter.h"
#include "printing/ui/DataSourceUi.h"
#include "printing/ui/Filtergrid.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSet>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

#include <cups/raster.h>

#include <memory>
#include <vector>

namespace journey {

namespace {

// Modal windows that a WithModal is waiting for; the watchdog leaves
// those alone.
int ArmedModals = 0;

// While ChooseMenu walks the menu bar its menus are on the screen; they are
// the way to the window a WithModal waits for, not that window.
QSet<const QWidget*> WalkedMenus;

// How long a window may take to get the keyboard focus after it was asked
// to (an X server under load answers late): an upper bound, not a pause.
constexpr int kFocusTimeoutMs = 5000;

QString OutFolder()
{
  const QString dir = QStringLiteral(QUIRA_JOURNEY_OUT) + QLatin1Char('/') +
                      QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
  QDir().mkpath(dir);
  return dir;
}

QString Describe(QWidget* W)
{
  if (!W)
    return QStringLiteral("(none)");
  QString s = QString::fromLatin1(W->metaObject()->className()) + QLatin1Char(' ') + W->objectName();
  if (!W->windowTitle().isEmpty())
    s += QStringLiteral(" \"") + W->windowTitle() + QLatin1Char('"');
  if (auto* box = qobject_cast<QMessageBox*>(W))
    s += QStringLiteral(": ") + box->text().remove(QChar(0x200B));
  return s;
}

void CloseWindow(QWidget* W)
{
  if (auto* d = qobject_cast<QDialog*>(W))
    d->reject();
  else
    W->close();
}

// A modal window that nobody expects would block the journey for good: after
// a while it is recorded as a failure and closed.
class Watchdog : public QObject
{
public:
  Watchdog()
  {
    connect(&FTimer, &QTimer::timeout, this, [this] { Check(); });
    FTimer.start(250);
  }

private:
  void Check()
  {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || ArmedModals > 0) {
      FSeen = nullptr;
      return;
    }
    if (w != FSeen) {
      FSeen = w;
      FSince.start();
      return;
    }
    if (FSince.elapsed() < 15000)
      return;
    ADD_FAILURE() << "an unexpected modal window stayed open: " << Describe(w).toStdString();
    SaveScreen(QStringLiteral("unexpected-window"));
    FSeen = nullptr;
    CloseWindow(w);
  }

  QTimer FTimer;
  QPointer<QWidget> FSeen;
  QElapsedTimer FSince;
};

QWindow* WindowOf(QWidget* W)
{
  QWidget* top = W->window();
  return top->windowHandle();
}

// A press on a window makes it the active one (the X platform does so for
// every window but popups and tool tips).
void ActivateForPress(QWidget* W)
{
  QWidget* top = W->window();
  if (top->windowType() == Qt::Popup || top->windowType() == Qt::ToolTip)
    return;
  QWindow* win = top->windowHandle();
  if (!win || QGuiApplication::focusWindow() == win)
    return;
  win->requestActivate();
  if (!QTest::qWaitForWindowActive(win, kFocusTimeoutMs))
    ADD_FAILURE() << "the window did not become active";
}

// The window that keys go to. Right after a window opened or closed, the X
// server's word on where the keyboard focus went arrives a moment later (a
// closed window keeps it until then): waits for a window on the screen to
// have it.
QWindow* KeyboardWindow()
{
  auto focused = [] {
    QWindow* w = QGuiApplication::focusWindow();
    return w && w->isVisible() && w->isExposed() ? w : nullptr;
  };
  WaitFor([&] { return focused() != nullptr; }, kFocusTimeoutMs);
  return focused();
}

QPoint InWindow(QWidget* W, QPoint Pos)
{
  if (Pos.isNull())
    Pos = W->rect().center();
  return W->mapTo(W->window(), Pos);
}

// Pixels that differ by more than a little in some channel.
int DifferentPixels(const QImage& A, const QImage& B)
{
  int n = 0;
  for (int y = 0; y < A.height(); ++y) {
    const auto* a = reinterpret_cast<const QRgb*>(A.constScanLine(y));
    const auto* b = reinterpret_cast<const QRgb*>(B.constScanLine(y));
    for (int x = 0; x < A.width(); ++x)
      if (std::abs(qRed(a[x]) - qRed(b[x])) > 24 || std::abs(qGreen(a[x]) - qGreen(b[x])) > 24 ||
          std::abs(qBlue(a[x]) - qBlue(b[x])) > 24)
        ++n;
  }
  return n;
}

QWidget* CurrentModal()
{
  QWidget* popup = QApplication::activePopupWidget();
  return popup ? popup : QApplication::activeModalWidget();
}

// Hands the modal windows or popups that open, one after the other, to
// Handlers, each once it is on the screen and (a popup aside) has the
// keyboard focus. A modal window that is open already when it is made (the
// one whose handler makes it) is none of these.
class ModalCatcher
{
public:
  explicit ModalCatcher(std::vector<WindowHandler> Handlers) : FHandlers(std::move(Handlers))
  {
    FBefore = CurrentModal();
    FPoll.setInterval(20);
    QObject::connect(&FPoll, &QTimer::timeout, [this] { Poll(); });
    if (!FHandlers.empty())
      ++ArmedModals;
    FPoll.start();
  }
  ~ModalCatcher()
  {
    FPoll.stop();
    if (!Done())
      --ArmedModals;
  }
  bool Done() const { return FHandled == FHandlers.size(); }
  // Waits until every handler ran; fails naming the window that did not open.
  void Wait(int TimeoutMs)
  {
    if (!Done())
      WaitFor([this] { return Done(); }, TimeoutMs);
    FPoll.stop();
    if (!Done()) {
      SaveScreen(QStringLiteral("no-modal-window"));
      ADD_FAILURE() << "modal window " << FHandled + 1 << " of " << FHandlers.size()
                    << " did not open (active: " << Describe(QApplication::activeModalWidget()).toStdString()
                    << ")";
    }
  }

private:
  void Poll()
  {
    QWidget* w = CurrentModal();
    if (FBusy || Done() || !w || w == FBefore || !w->isVisible() || !w->windowHandle() ||
        !w->windowHandle()->isExposed() || WalkedMenus.contains(w))
      return;
    // Each window is closed by its handler, so a visible one is the next.
    FBusy = true;
    --ArmedModals;
    QPointer<QWidget> window(w);
    // A dialog asks for the keyboard focus when it opens; the X server's
    // answer comes a moment after the window is on the screen, and keys
    // typed before it would go elsewhere. Popups take keys without it.
    if (w->windowType() != Qt::Popup &&
        !WaitFor([&] { return !window || QGuiApplication::focusWindow() == window->windowHandle(); },
                 kFocusTimeoutMs))
      ADD_FAILURE() << "the window did not get the keyboard focus: " << Describe(window).toStdString();
    if (window)
      FHandlers[FHandled](window);
    if (window && window->isVisible()) {
      ADD_FAILURE() << "the window stayed open: " << Describe(window).toStdString();
      SaveScreen(QStringLiteral("window-left-open"));
      CloseWindow(window);
    }
    ++FHandled;
    if (!Done())
      ++ArmedModals;
    FBusy = false;
  }

  std::vector<WindowHandler> FHandlers;
  QPointer<QWidget> FBefore;
  size_t FHandled = 0;
  bool FBusy = false;
  QTimer FPoll;
};

// What a run watches from the moment the application object exists, before
// the program's start opens its first window.
struct RunWatch
{
  std::vector<WindowHandler> Start;
  std::unique_ptr<Watchdog> Dog;
  std::unique_ptr<ModalCatcher> StartWindows;
};
RunWatch* CurrentRun = nullptr;

// Called by the application object's constructor.
void WatchRun()
{
  if (!CurrentRun)
    return;
  CurrentRun->Dog = std::make_unique<Watchdog>();
  CurrentRun->StartWindows = std::make_unique<ModalCatcher>(CurrentRun->Start);
}

} // namespace

// --- the program ---------------------------------------------------------------------

void RunEdition(Edition Which, const QStringList& Arguments, const std::function<void()>& Steps)
{
  RunEdition(Which, Arguments, {}, Steps);
}

void RunEdition(Edition Which, const QStringList& Arguments, const std::vector<WindowHandler>& Start,
                const std::function<void()>& Steps)
{
  // The program's command line; its folder is this test program's, which
  // lies beside the three programs and their data.
  QByteArrayList args{QByteArrayLiteral("journey")};
  for (const QString& a : Arguments)
    args << a.toLocal8Bit();
  std::vector<char*> argv;
  for (QByteArray& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  const int argc = int(args.size());

  QDir(OutFolder()).removeRecursively();
  RunWatch watch;
  watch.Start = Start;
  CurrentRun = &watch;
  static bool registered = false;
  if (!registered) {
    qAddPreRoutine(WatchRun);
    registered = true;
  }
  auto loop = [&Steps, &watch]() -> int {
    // The start's windows may have come and gone already.
    if (watch.StartWindows)
      watch.StartWindows->Wait(20000);
    watch.StartWindows.reset();
    Steps();
    Settle();
    // The end: the main window closes; unsaved work is not kept.
    if (TMaster* m = MainWindow()) {
      QTimer answer;
      QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
          if (QAbstractButton* no = box->button(QMessageBox::No))
            no->click();
          else
            box->reject();
        } else if (QWidget* w = QApplication::activeModalWidget()) {
          CloseWindow(w);
        }
      });
      answer.start(50);
      m->close();
      WaitFor([] { return !MainWindow() || !MainWindow()->isVisible(); }, 5000);
    }
    watch.Dog.reset();
    return 0;
  };

  switch (Which) {
  case Edition::Label:
    InstallLabelDataConnection();
    RunProgram(argc, argv.data(), LabelEdition(), std::make_shared<TLabelNewChooser>(), loop);
    break;
  case Edition::Card:
    InstallCardWords();
    RunProgram(argc, argv.data(), BusinessCardEdition(), std::make_shared<TCardNewChooser>(), loop);
    break;
  case Edition::CD:
    RunProgram(argc, argv.data(), CDLabelEdition(), std::make_shared<TCDNewChooser>(), loop);
    break;
  }
  CurrentRun = nullptr;
}

// --- finding ---------------------------------------------------------------------------

TMaster* MainWindow()
{
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* m = qobject_cast<TMaster*>(w))
      return m;
  return nullptr;
}

TChild* ActiveDocument()
{
  TMaster* m = MainWindow();
  TChild* c = m ? m->ActiveChild() : nullptr;
  EXPECT_NE(c, nullptr) << "no document window is active";
  return c;
}

QWidget* Find(QWidget* Parent, const QString& Name)
{
  QWidget* w = Parent ? Parent->findChild<QWidget*>(Name) : nullptr;
  EXPECT_NE(w, nullptr) << "no control " << Name.toStdString() << " in " << Describe(Parent).toStdString();
  return w;
}

QList<QWidget*> OpenWindows()
{
  QList<QWidget*> out;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && !qobject_cast<TMaster*>(w))
      out << w;
  return out;
}

// --- input -----------------------------------------------------------------------------

void Click(QWidget* W, QPoint Pos, Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers)
{
  ASSERT_NE(W, nullptr);
  ActivateForPress(W);
  QWindow* win = WindowOf(W);
  ASSERT_NE(win, nullptr);
  QTest::mouseClick(win, Button, Modifiers, InWindow(W, Pos));
}

void DoubleClick(QWidget* W, QPoint Pos)
{
  ASSERT_NE(W, nullptr);
  ActivateForPress(W);
  QWindow* win = WindowOf(W);
  ASSERT_NE(win, nullptr);
  QTest::mouseDClick(win, Qt::LeftButton, {}, InWindow(W, Pos));
}

void MoveMouse(QWidget* W, QPoint Pos)
{
  ASSERT_NE(W, nullptr);
  QTest::mouseMove(WindowOf(W), InWindow(W, Pos));
}

void Drag(QWidget* W, QPoint From, QPoint To, Qt::KeyboardModifiers Modifiers, int HoldMs)
{
  ASSERT_NE(W, nullptr);
  ActivateForPress(W);
  QWindow* win = WindowOf(W);
  ASSERT_NE(win, nullptr);
  QTest::mouseMove(win, InWindow(W, From));
  QTest::mousePress(win, Qt::LeftButton, Modifiers, InWindow(W, From));
  const int steps = 6;
  for (int i = 1; i <= steps; ++i) {
    // QTest's move carries the buttons that are held.
    QTest::mouseMove(win, InWindow(W, From + (To - From) * i / steps));
  }
  if (HoldMs > 0)
    QTest::qWait(HoldMs);
  QTest::mouseRelease(win, Qt::LeftButton, Modifiers, InWindow(W, To));
}

void ClickButton(QWidget* Parent, const QString& Name)
{
  QWidget* b = Find(Parent, Name);
  if (!b)
    return;
  // The command refresh runs after the event that changed the state.
  EXPECT_TRUE(WaitFor([b] { return b->isVisible() && b->isEnabled(); }, 2000))
    << Name.toStdString() << " cannot be clicked";
  // Check and radio boxes take clicks on their mark and caption only.
  if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b))
    Click(b, QPoint(8, b->height() / 2));
  else
    Click(b);
}

void ClickButtonCaptioned(QWidget* Parent, const QString& Caption)
{
  ASSERT_NE(Parent, nullptr);
  for (QAbstractButton* b : Parent->findChildren<QAbstractButton*>())
    if (b->isVisible() && b->text().remove(QLatin1Char('&')) == Caption) {
      Click(b);
      return;
    }
  ADD_FAILURE() << "no button " << Caption.toStdString() << " in " << Describe(Parent).toStdString();
}

void Key(int KeyCode, Qt::KeyboardModifiers Modifiers)
{
  QWindow* win = KeyboardWindow();
  ASSERT_NE(win, nullptr) << "no window has the keyboard focus";
  QTest::keyClick(win, Qt::Key(KeyCode), Modifiers);
}

void Type(const QString& Text)
{
  for (const QChar c : Text) {
    QWindow* win = KeyboardWindow();
    ASSERT_NE(win, nullptr) << "no window has the keyboard focus";
    if (c == QLatin1Char('\n')) {
      QTest::keyClick(win, Qt::Key_Return);
      continue;
    }
    // The key of an ASCII letter or digit, else a key that only carries text.
    int key = Qt::Key_unknown;
    const char16_t u = c.toUpper().unicode();
    if ((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == ' ')
      key = u;
    const Qt::KeyboardModifiers mods = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
    QTest::sendKeyEvent(QTest::Press, win, Qt::Key(key), QString(c), mods);
    QTest::sendKeyEvent(QTest::Release, win, Qt::Key(key), QString(c), mods);
  }
}

void Retype(QWidget* W, const QString& Text)
{
  Click(W);
  // Ctrl+A, as in any field (the number fields included).
  Key(Qt::Key_A, Qt::ControlModifier);
  Type(Text);
}

void ChooseMenu(const QStringList& Path)
{
  QList<const QWidget*> walked;
  const auto forget = qScopeGuard([&] {
    for (const QWidget* w : walked)
      WalkedMenus.remove(w);
  });
  TMaster* m = MainWindow();
  ASSERT_NE(m, nullptr);
  ASSERT_FALSE(Path.isEmpty());
  auto* menu = m->findChild<QMenu*>(Path.first());
  ASSERT_NE(menu, nullptr) << "no menu " << Path.first().toStdString();
  QMenuBar* bar = m->menuBar();
  walked << menu;
  WalkedMenus.insert(menu);
  const QRect title = bar->actionGeometry(menu->menuAction());
  ASSERT_TRUE(title.isValid()) << Path.first().toStdString() << " is not on the menu bar";
  Click(bar, title.center());
  ASSERT_TRUE(WaitFor([&] { return menu->isVisible(); })) << Path.first().toStdString() << " did not open";
  ExpectOnScreen(menu, Path.first());
  for (int i = 1; i < Path.size(); ++i) {
    QAction* item = nullptr;
    for (QAction* a : menu->actions())
      if (a->objectName() == Path[i] || (a->menu() && a->menu()->objectName() == Path[i]))
        item = a;
    ASSERT_NE(item, nullptr) << "no item " << Path[i].toStdString() << " in " << Describe(menu).toStdString();
    ASSERT_TRUE(item->isVisible() && item->isEnabled()) << Path[i].toStdString() << " cannot be chosen";
    const QRect r = menu->actionGeometry(item);
    if (item->menu()) {
      MoveMouse(menu, r.center());
      Click(menu, r.center());
      QMenu* sub = item->menu();
      walked << sub;
      WalkedMenus.insert(sub);
      ASSERT_TRUE(WaitFor([&] { return sub->isVisible(); })) << Path[i].toStdString() << " did not open";
      ExpectOnScreen(sub, Path[i]);
      menu = sub;
    } else {
      ASSERT_EQ(i, Path.size() - 1) << Path[i].toStdString() << " is no submenu";
      MoveMouse(menu, r.center());
      Click(menu, r.center());
    }
  }
}

void ChooseFromMenu(QMenu* Menu, const QString& Item)
{
  ASSERT_NE(Menu, nullptr);
  for (QAction* a : Menu->actions())
    if (a->objectName() == Item) {
      ASSERT_TRUE(a->isVisible() && a->isEnabled()) << Item.toStdString() << " cannot be chosen";
      const QRect r = Menu->actionGeometry(a);
      MoveMouse(Menu, r.center());
      Click(Menu, r.center());
      return;
    }
  ADD_FAILURE() << "no item " << Item.toStdString() << " in " << Describe(Menu).toStdString();
}

void ChooseInCombo(QComboBox* Combo, const QString& Text)
{
  ASSERT_NE(Combo, nullptr);
  const int index = Combo->findText(Text);
  ASSERT_GE(index, 0) << "no entry " << Text.toStdString() << " in " << Describe(Combo).toStdString();
  // An editable box opens its list at the arrow only.
  Click(Combo, Combo->isEditable() ? QPoint(Combo->width() - 8, Combo->height() / 2) : QPoint());
  QAbstractItemView* list = Combo->view();
  ASSERT_TRUE(WaitFor([&] { return list->isVisible(); })) << "the list did not open";
  ExpectOnScreen(list, QStringLiteral("list of ") + Combo->objectName());
  const QModelIndex item = list->model()->index(index, Combo->modelColumn(), list->rootIndex());
  list->scrollTo(item);
  Settle();
  Click(list->viewport(), list->visualRect(item).center());
  EXPECT_TRUE(WaitFor([&] { return !list->isVisible(); }));
  EXPECT_EQ(Combo->currentText(), Text);
}

void EnterFileName(QWidget* Dialog, const QString& Path)
{
  auto* name = Find<QLineEdit>(Dialog, QStringLiteral("fileNameEdit"));
  ASSERT_NE(name, nullptr);
  // The dialog reads its folder in the background and may put the name of
  // a file it selects into the field meanwhile (on a busy machine after
  // the typing): the name is typed again until the field holds it once the
  // dialog is quiet.
  for (int i = 0; i < 3; ++i) {
    Retype(name, Path);
    Settle();
    if (name->text() == Path)
      break;
  }
  EXPECT_EQ(name->text(), Path) << "the file dialog's field does not keep the name typed";
  Key(Qt::Key_Return);
}

// --- the document window ----------------------------------------------------------------

QPoint At(TChild* C, double X, double Y)
{
  TScaleCanvas& s = C->GetScaler();
  return QPoint(s.XToDevice(float(X)), s.YToDevice(float(Y)));
}

void DrawWith(TMaster* M, TChild* C, const char* Tool, QRectF MM)
{
  ClickButton(M, QString::fromLatin1(Tool));
  Drag(C->MMWin->viewport(), At(C, MM.left(), MM.top()), At(C, MM.right(), MM.bottom()));
  Settle();
}

// --- waiting and modal windows ---------------------------------------------------------

void Settle(int Turns)
{
  for (int i = 0; i < Turns; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
}

bool WaitFor(const std::function<bool()>& Condition, int TimeoutMs)
{
  return QTest::qWaitFor(Condition, TimeoutMs);
}

void WithModals(const std::function<void()>& Opens, const std::vector<WindowHandler>& Handlers, int TimeoutMs)
{
  ModalCatcher catcher(Handlers);
  Opens();
  catcher.Wait(TimeoutMs);
}

void WithModal(const std::function<void()>& Opens, const WindowHandler& Handle, int TimeoutMs)
{
  WithModals(Opens, {Handle}, TimeoutMs);
}

void InTurn(const std::function<void()>& Opens, const std::vector<WindowHandler>& Handles)
{
  size_t next = 0;
  bool busy = false;
  QList<QPointer<QWidget>> handled;
  QPointer<QWidget> before = QApplication::activeModalWidget();
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (busy || next >= Handles.size())
      return;
    QWidget* w = QApplication::activeModalWidget();
    if (!w || w == before || handled.contains(w) || !w->isVisible() || !w->windowHandle() ||
        !w->windowHandle()->isExposed())
      return;
    busy = true;
    handled << w;
    QPointer<QWidget> window(w);
    Handles[next++](w);
    if (window && window->isVisible()) {
      ADD_FAILURE() << "a window stayed open: " << window->objectName().toStdString();
      if (auto* d = qobject_cast<QDialog*>(window.data()))
        d->reject();
    }
    busy = false;
  });
  poll.start();
  Opens();
  WaitFor([&] { return next >= Handles.size(); }, 10000);
  poll.stop();
  EXPECT_EQ(next, Handles.size()) << "fewer windows came up than expected";
}

void WithMessage(const std::function<void()>& Opens, const std::function<void(const QString&)>& Handle,
                 const QString& Button)
{
  WithModal(Opens, [&](QWidget* W) {
    auto* box = qobject_cast<QMessageBox*>(W);
    ASSERT_NE(box, nullptr) << "no message box but " << Describe(W).toStdString();
    ExpectOnScreen(box, QStringLiteral("message"));
    // The text as the program gave it: without the places where the box
    // may break a long word.
    Handle(box->text().remove(QChar(0x200B)));
    if (Button.isEmpty())
      Key(Qt::Key_Return);
    else
      ClickButtonCaptioned(box, Button);
  });
}

// --- the screen ------------------------------------------------------------------------

void ExpectOnScreen(QWidget* Window, const QString& What)
{
  ASSERT_NE(Window, nullptr) << What.toStdString();
  QWidget* top = Window->window();
  ASSERT_TRUE(top->isVisible()) << What.toStdString() << " is not shown";
  QScreen* screen = top->screen();
  ASSERT_NE(screen, nullptr);
  QImage shown, drawn;
  int different = 0;
  const bool ok = WaitFor(
    [&] {
      const QRect r(top->mapToGlobal(QPoint(0, 0)), top->size());
      drawn = top->grab().toImage().convertToFormat(QImage::Format_RGB32);
      shown = screen->grabWindow(0, r.x(), r.y(), r.width(), r.height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
      if (shown.size() != drawn.size())
        return false;
      different = DifferentPixels(shown, drawn);
      // A blinking caret or a tracker's dotted line may differ.
      return different <= std::max(40, drawn.width() * drawn.height() / 500);
    },
    3000);
  if (!ok) {
    static int n = 0;
    const QString base = OutFolder() + QStringLiteral("/mismatch%1-").arg(++n);
    shown.save(base + QStringLiteral("screen.png"));
    drawn.save(base + QStringLiteral("window.png"));
    ADD_FAILURE() << What.toStdString() << ": the screen does not show the window as drawn (" << different
                  << " of " << drawn.width() * drawn.height() << " pixels differ; see " << base.toStdString()
                  << "*.png)";
  }
}

void SaveScreen(const QString& Name)
{
  if (QScreen* s = QGuiApplication::primaryScreen())
    s->grabWindow(0).save(OutFolder() + QLatin1Char('/') + Name + QStringLiteral(".png"));
}

// --- files -----------------------------------------------------------------------------

QString DataFile(const QString& Name) { return QStringLiteral(QUIRA_TEST_DATA "/") + Name; }

QString HomeFolder() { return QDir::homePath(); }

QByteArray FileBytes(const QString& Path)
{
  QFile f(Path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int FiguresInFile(const QString& Path)
{
  TDocumentSession s;
  TEtikettFiler f(s);
  try {
    f.Load(Path);
  } catch (const Exception&) {
    return -1;
  }
  return s.Design(0).GetFigureCount();
}

QString RunTool(const QString& Program, const QStringList& Arguments, int* ExitCode)
{
  QProcess p;
  p.start(Program, Arguments);
  const bool finished = p.waitForFinished(60000);
  EXPECT_TRUE(finished) << Program.toStdString() << " did not finish";
  if (ExitCode)
    *ExitCode = p.exitCode();
  else
    EXPECT_EQ(p.exitCode(), 0) << Program.toStdString() << ": " << p.readAllStandardError().toStdString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

void XKeys(const QString& Keys) { RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), Keys}); }

void XClick(QWidget* W)
{
  ASSERT_NE(W, nullptr);
  XClick(W, W->rect().center());
}

void XClick(QWidget* W, QPoint Pos)
{
  ASSERT_NE(W, nullptr);
  const QPoint p = W->mapToGlobal(Pos);
  RunTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(p.x()),
                                      QString::number(p.y()), QStringLiteral("click"), QStringLiteral("1")});
}

WId XKeyboardWindow()
{
  // With the keyboard on no window (PointerRoot) xdotool fails: none.
  int exitCode = 0;
  const QString focus = RunTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}, &exitCode);
  return exitCode == 0 ? focus.trimmed().toULongLong() : 0;
}

QImage PdfPage(const QString& Pdf, int Dpi, int Page)
{
  QTemporaryDir dir;
  const QString base = dir.path() + QStringLiteral("/page");
  RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(Dpi),
                                       QStringLiteral("-f"), QString::number(Page), QStringLiteral("-l"),
                                       QString::number(Page), QStringLiteral("-singlefile"), Pdf, base});
  QImage page(base + QStringLiteral(".png"));
  EXPECT_FALSE(page.isNull()) << "page " << Page << " of " << Pdf.toStdString();
  return page.convertToFormat(QImage::Format_RGB32);
}

QString PdfText(const QString& Pdf, int Page)
{
  return RunTool(QStringLiteral("pdftotext"),
                 {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(Page),
                  QStringLiteral("-l"), QString::number(Page), Pdf, QStringLiteral("-")});
}

QImage QueueRasterPage(const QString& File, int& Dpi)
{
  QFile F(File);
  if (!F.open(QIODevice::ReadOnly))
    return {};
  cups_raster_t* R = cupsRasterOpen(F.handle(), CUPS_RASTER_READ);
  if (!R)
    return {};
  QImage Img;
  cups_page_header2_t H;
  if (cupsRasterReadHeader2(R, &H) && H.cupsBitsPerPixel == 1) {
    Dpi = int(H.HWResolution[0]);
    Img = QImage(int(H.cupsWidth), int(H.cupsHeight), QImage::Format_Grayscale8);
    std::vector<unsigned char> Line(H.cupsBytesPerLine);
    for (unsigned Y = 0; Y < H.cupsHeight; ++Y) {
      if (cupsRasterReadPixels(R, Line.data(), H.cupsBytesPerLine) == 0)
        break;
      uchar* D = Img.scanLine(int(Y));
      for (unsigned X = 0; X < H.cupsWidth; ++X)
        D[X] = Line[X / 8] & (0x80 >> (X % 8)) ? 0 : 255;
    }
  }
  cupsRasterClose(R);
  return Img;
}

QStringList ReadBarcodes(const QImage& Image)
{
  QTemporaryDir dir;
  const QString file = dir.path() + QStringLiteral("/codes.png");
  Image.save(file);
  int exit = 0;
  const QString out =
    RunTool(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--nodbus"), file}, &exit);
  return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

double InkIn(const QImage& Image, const QRect& Rect)
{
  const QRect r = Rect.intersected(Image.rect());
  if (r.isEmpty())
    return 0;
  int ink = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const QRgb p = Image.pixel(x, y);
      if (qRed(p) < 200 || qGreen(p) < 200 || qBlue(p) < 200)
        ++ink;
    }
  return double(ink) / (r.width() * r.height());
}

void WithNewAddressLabels(const std::function<void(TMaster* M, TChild* C)>& Steps)
{
  const std::vector<WindowHandler> start{
    [](QWidget* dlg) { ChooseArticleInNew(dlg, QStringLiteral("58409")); }};
  RunEdition(Edition::Label, {}, start, [&] {
    TMaster* m = MainWindow();
    ASSERT_NE(m, nullptr);
    TChild* c = ActiveDocument();
    ASSERT_NE(c, nullptr);
    Steps(m, c);
  });
}

void TakeFirstLabel(QWidget* Dialog)
{
  ExpectOnScreen(Dialog, QStringLiteral("New dialog"));
  ClickButton(Dialog, QStringLiteral("BtnOK"));
}

void WithNewLabels(const std::function<void(TMaster* M, TChild* C)>& Steps)
{
  RunEdition(Edition::Label, {}, {TakeFirstLabel}, [&] {
    TMaster* m = MainWindow();
    ASSERT_NE(m, nullptr);
    TChild* c = ActiveDocument();
    ASSERT_NE(c, nullptr);
    Steps(m, c);
  });
}

TChild* SaveCloseAndReopen(TMaster* M, const QString& Path)
{
  WithModal([] { Key(Qt::Key_S, Qt::ControlModifier); },
            [&](QWidget* dlg) {
              ExpectOnScreen(dlg, QStringLiteral("save dialog"));
              EnterFileName(dlg, Path);
            });
  if (!QFile::exists(Path)) {
    ADD_FAILURE() << "Ctrl+S saved nothing";
    return nullptr;
  }
  ChooseMenu({QStringLiteral("mnuDatei"), QStringLiteral("mnuSchliessen")});
  Settle();
  if (M->ChildCount() != 0) {
    ADD_FAILURE() << "File > Close left " << M->ChildCount() << " windows";
    return nullptr;
  }
  ChooseMenu({QStringLiteral("mnuDatei"), QStringLiteral("mnuLD1")});
  Settle();
  return ActiveDocument();
}

void ChooseFirstPicture(QWidget* Chooser)
{
  ExpectOnScreen(Chooser, QStringLiteral("picture chooser"));
  auto* tree = Find<QTreeWidget>(Chooser, QStringLiteral("tv"));
  ASSERT_NE(tree, nullptr);
  const QList<QTreeWidgetItem*> items =
    tree->findItems(QStringLiteral("Bilder"), Qt::MatchExactly | Qt::MatchRecursive);
  ASSERT_EQ(items.size(), 1);
  Click(tree->viewport(), tree->visualItemRect(items[0]).center());
  QWidget* grid = Find(Chooser, QStringLiteral("Grid"));
  ASSERT_TRUE(WaitFor([&] { return grid->isVisible(); })) << "no pictures shown";
  Click(grid, QPoint(50, 50));
  ClickButton(Chooser, QStringLiteral("BtnOK"));
}

void WaitForDatabaseMenu(TMaster* M)
{
  ASSERT_TRUE(WaitFor([&] {
    auto* menu = M->findChild<QMenu*>(QStringLiteral("mnuDatenbank"));
    return menu && menu->menuAction()->isVisible();
  }))
    << "the Database menu did not come";
}

WindowHandler FileSourceStep(const QString& Button, const QString& File)
{
  return [Button, File](QWidget* Chooser) {
    ExpectOnScreen(Chooser, QStringLiteral("source chooser"));
    WithModal([&] { ClickButton(Chooser, Button); }, [&](QWidget* Files) { EnterFileName(Files, File); });
  };
}

void CloseFieldsNote(QWidget* Note)
{
  ExpectOnScreen(Note, QStringLiteral("fields note"));
  XKeys(QStringLiteral("Return"));
  EXPECT_TRUE(WaitFor([&] { return !Note->isVisible(); })) << "Enter did not close the note";
}

void ChooseArticleInNew(QWidget* Dialog, const QString& Ref)
{
  ExpectOnScreen(Dialog, QStringLiteral("New dialog"));
  auto* search = Find<QLineEdit>(Dialog, QStringLiteral("edSuchtext"));
  ASSERT_NE(search, nullptr);
  Click(search);
  Type(Ref);
  auto* list = Find<QListWidget>(Dialog, QStringLiteral("lbArtikel"));
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(WaitFor([&] { return list->count() == 1; }));
  ClickButton(Dialog, QStringLiteral("BtnOK"));
}

// --- data sources and serial prints ------------------------------------------------------

namespace {

// Clicks the item captioned Text of the popup Menu.
void ChooseMenuText(QMenu* Menu, const QString& Text)
{
  ASSERT_NE(Menu, nullptr);
  ASSERT_TRUE(WaitFor([&] { return Menu->isVisible(); })) << "the menu did not open";
  ExpectOnScreen(Menu, QStringLiteral("field menu"));
  for (QAction* a : Menu->actions())
    if (a->text() == Text) {
      const QRect r = Menu->actionGeometry(a);
      MoveMouse(Menu, r.center());
      Click(Menu, r.center());
      return;
    }
  ADD_FAILURE() << "no item " << Text.toStdString();
}

} // namespace

void InsertField(QWidget* Dialog, const QString& Name)
{
  auto* insert = Find<QPushButton>(Dialog, QStringLiteral("BtnDBFeldEinfuegen"));
  ASSERT_NE(insert, nullptr);
  Click(insert);
  ChooseMenuText(Dialog->findChild<QMenu*>(QStringLiteral("pmDBFelder")), Name);
  ASSERT_TRUE(WaitFor([&] { return !Dialog->findChild<QMenu*>(QStringLiteral("pmDBFelder"))->isVisible(); }));
}

void AttachTextFile(const QString& File, int Rows, const std::function<void(QTableView*)>& LookAtGrid)
{
  InTurn(
    [] {
      ChooseMenu({QStringLiteral("mnuDatenbank"), QStringLiteral("mnuDatenbankOeffnen")});
    },
    {[&](QWidget* chooser) {
       ExpectOnScreen(chooser, QStringLiteral("source chooser"));
       WithModal([&] { ClickButton(chooser, QStringLiteral("BtnText")); },
                 [&](QWidget* files) {
                   ExpectOnScreen(files, QStringLiteral("text file dialog"));
                   auto* name = Find<QLineEdit>(files, QStringLiteral("fileNameEdit"));
                   ASSERT_NE(name, nullptr);
                   auto* delimiter = Find<QComboBox>(files, QStringLiteral("cbFeldtrenner"));
                   ASSERT_NE(delimiter, nullptr);
                   EXPECT_EQ(delimiter->currentText(), QStringLiteral(";"));
                   Retype(name, File);
                   XKeys(QStringLiteral("Return"));
                   EXPECT_TRUE(WaitFor([&] { return !files->isVisible(); }))
                     << "Enter did not close the text file dialog";
                 });
     },
     [&](QWidget* choice) {
       ExpectOnScreen(choice, QStringLiteral("data choice"));
       auto* grid = Find<QTableView>(choice, QStringLiteral("grid"));
       ASSERT_NE(grid, nullptr);
       ASSERT_TRUE(WaitFor([&] { return grid->model() && grid->model()->rowCount() == Rows; }))
         << "the grid shows the " << Rows << " records";
       if (LookAtGrid)
         LookAtGrid(grid);
       XClick(Find<QPushButton>(choice, QStringLiteral("BtnOK")));
       EXPECT_TRUE(WaitFor([&] { return !choice->isVisible(); })) << "OK did not close the data choice";
     },
     CloseFieldsNote});
}

void ClickThroughSerialDialog(QWidget* Dialog)
{
  ExpectOnScreen(Dialog, QStringLiteral("serial print dialog"));
  auto* printers = Find<QComboBox>(Dialog, QStringLiteral("cbDrucker"));
  ASSERT_NE(printers, nullptr);
  // Named in the language chosen ("PDF file" in English).
  if (const QString pdf = PrinterDisplayName(platform::PdfPrinterName()); printers->currentText() != pdf)
    ChooseInCombo(printers, pdf);
  auto* next = Find<QPushButton>(Dialog, QStringLiteral("BtnWeiter"));
  ASSERT_NE(next, nullptr);
  for (int i = 0; i < 5 && Dialog->isVisible(); ++i) {
    Click(next);
    Settle();
  }
}

void PrintSerialToPdf(TMaster* M, const QString& Pdf)
{
  ASSERT_TRUE(WaitFor([&] { return XKeyboardWindow() == M->winId(); }));
  InTurn([] { XKeys(QStringLiteral("ctrl+p")); }, {[](QWidget* Dialog) { ClickThroughSerialDialog(Dialog); },
                                                   [&](QWidget* Save) {
                                                     ExpectOnScreen(Save, QStringLiteral("PDF file dialog"));
                                                     EnterFileName(Save, Pdf);
                                                   }});
  ASSERT_TRUE(
    WaitFor([&] { return QFile::exists(Pdf) && QFileInfo(Pdf).size() > 0 && M->isEnabled(); }, 60000));
  Settle();
}

QWidget* OpenFilterCell(TFiltergrid* Grid, int Row, int Column)
{
  const QModelIndex index = Grid->model()->index(Row, Column);
  Click(Grid->viewport(), Grid->visualRect(index).center());
  QWidget* editor = nullptr;
  EXPECT_TRUE(WaitFor([&] { return (editor = Grid->indexWidget(index)) != nullptr && editor->isVisible(); }))
    << "cell " << Row << "/" << Column << " did not open";
  return editor;
}

void FilterRow(TFiltergrid* Grid, int Row, const QString& Field, const QString& Comparison,
               const QString& Value)
{
  ChooseInCombo(qobject_cast<QComboBox*>(OpenFilterCell(Grid, Row, 0)), Field);
  ChooseInCombo(qobject_cast<QComboBox*>(OpenFilterCell(Grid, Row, 1)), Comparison);
  ASSERT_NE(qobject_cast<QLineEdit*>(OpenFilterCell(Grid, Row, 2)), nullptr);
  Type(Value);
}

} // namespace journey
