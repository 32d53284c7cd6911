#include "printing/ui/DlgDruckAbbrechen.h"

#include "core/ui/CommandWrapper.h"
#include "core/ui/FormUtils.h"
#include "platform/CanvasPrinter.h"
#include "platform/ui/ModalFocus.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

TDlgDruckAbbrechen::TDlgDruckAbbrechen(QWidget* Owner) : TLocalizerForm(nullptr), FOwner(Owner)
{
  setObjectName(QStringLiteral("DlgDruckAbbrechen"));
  setWindowTitle(QStringLiteral("Drucken"));
  setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(false);
  QFont F = font();
  AssignStatusFont(F);
  setFont(F);
  setFixedSize(320, 110);

  lText = new QLabel(this);
  lText->setObjectName(QStringLiteral("lText"));
  lText->setAlignment(Qt::AlignCenter);
  lText->setWordWrap(true);
  cmdAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  cmdAbbrechen->setObjectName(QStringLiteral("cmdAbbrechen"));
  cmdAbbrechen->setFixedWidth(90);
  auto* L = new QVBoxLayout(this);
  L->addWidget(lText, 1);
  L->addWidget(cmdAbbrechen, 0, Qt::AlignHCenter);
  cmdAbbrechen->setDefault(true);
  connect(cmdAbbrechen, &QPushButton::clicked, this, [this] { RunCommand([this] { cmdAbbrechenClick(); }); });
  Loaded();
  // A request for the keyboard is on its way until some window gets it.
  connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this] { FKeyboardAsked = false; });

  if (const QScreen* S = QGuiApplication::primaryScreen())
    move(S->availableGeometry().center() - rect().center());
  show();
  raise();
  // The print dialog has just closed and the main window is disabled while
  // the job runs: the keys (Escape, Return) belong here.
  cmdAbbrechen->setFocus();
  if (QWindow* Own = windowHandle()) {
    Own->requestActivate();
    FKeyboardAsked = true;
  }
  QCoreApplication::processEvents();
}

TDlgDruckAbbrechen::~TDlgDruckAbbrechen()
{
  // Without a window manager the keyboard would stay with no window once
  // this one is gone, until the user clicked one.
  // Also while the keyboard it asked for is still on its way: it would
  // arrive at a window that is gone.
  const QWindow* Own = windowHandle();
  // Or while a question of the job that had it is giving it back: the job
  // may end on the answer before it has arrived.
  const bool HadKeyboard = Own && (QGuiApplication::focusWindow() == Own || FKeyboardAsked ||
                                   platform::KeyboardOnItsWayTo(this));
  hide();
  QWidget* Target = FOwner && FOwner->isVisible() ? FOwner->window() : VisibleMainWindow();
  if (!HadKeyboard || !Target || !Target->isVisible() || !Target->isEnabled() || !Target->windowHandle())
    return;
  // A dialog of the job's end that is open now takes the keyboard itself.
  if (QWidget* Modal = QApplication::activeModalWidget(); Modal && Modal != Target)
    return;
  // A message of the job's end that opens before the keyboard has arrived
  // gives it back there too.
  platform::HandKeyboardTo(Target);
}

void TDlgDruckAbbrechen::AfterLocalize()
{
  // The program's own words for printing and cancelling, in every language.
  setWindowTitle(GetLangText(QStringLiteral("IDS_DLGDRUCKENCAPTION")));
  cmdAbbrechen->setText(GetLangText(QStringLiteral("IDS_mbCancel")));
}

void TDlgDruckAbbrechen::TakeKeyboard()
{
  // Only from another window of the program: the PDF file dialog hands the
  // keyboard back to the window it came from, which the job has disabled.
  // A keyboard the user took to another program stays there.
  QWindow* Own = windowHandle();
  const QWindow* Focus = QGuiApplication::focusWindow();
  if (FKeyboardAsked || !Own || !isVisible() || !Focus || Focus == Own || QApplication::activeModalWidget() ||
      QApplication::activePopupWidget())
    return;
  FKeyboardAsked = true;
  Own->requestActivate();
}

void TDlgDruckAbbrechen::reject()
{
  // Escape stops the job as the button does; the window stays until the
  // job has ended.
  if (cmdAbbrechen->isEnabled())
    cmdAbbrechenClick();
}

void TDlgDruckAbbrechen::closeEvent(QCloseEvent* Event)
{
  Event->ignore();
  reject();
}

void TDlgDruckAbbrechen::SetText(const QString& Text)
{
  TakeKeyboard();
  lText->setText(Text);
  lText->repaint();
  // The job runs on this thread: a click on Cancel arrives only here.
  QCoreApplication::processEvents();
}

void TDlgDruckAbbrechen::cmdAbbrechenClick()
{
  platform::ApplicationPrinter().Abort();
  cmdAbbrechen->setEnabled(false);
}

std::unique_ptr<TPrintCancelWindow> TPrintAnswersUi::CreateCancelWindow()
{
  // The print dialog has just closed: the keyboard may still be on its way
  // back to the program's main window.
  QWidget* Owner = QApplication::activeWindow();
  return std::make_unique<TDlgDruckAbbrechen>(Owner && Owner->isVisible() ? Owner : VisibleMainWindow());
}
