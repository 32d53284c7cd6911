#include "printing/ui/DlgDruckAbbrechen.h"

#include "core/ui/CommandWrapper.h"
#include "core/ui/FormUtils.h"
#include "platform/CanvasPrinter.h"

#include <QApplication>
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
  connect(cmdAbbrechen, &QPushButton::clicked, this, [this] { RunCommand([this] { cmdAbbrechenClick(); }); });
  Loaded();

  if (const QScreen* S = QGuiApplication::primaryScreen())
    move(S->availableGeometry().center() - rect().center());
  show();
  raise();
  QCoreApplication::processEvents();
}

TDlgDruckAbbrechen::~TDlgDruckAbbrechen()
{
  // Without a window manager the keyboard would stay with no window once
  // this one is gone, until the user clicked one.
  const QWindow* Own = windowHandle();
  const bool HadKeyboard = Own && QGuiApplication::focusWindow() == Own;
  hide();
  QWidget* Target = FOwner && FOwner->isVisible() ? FOwner->window() : VisibleMainWindow();
  if (!HadKeyboard || !Target || !Target->isVisible() || !Target->isEnabled() || !Target->windowHandle())
    return;
  // A dialog of the job's end that is open now takes the keyboard itself.
  if (QWidget* Modal = QApplication::activeModalWidget(); Modal && Modal != Target)
    return;
  Target->windowHandle()->requestActivate();
}

void TDlgDruckAbbrechen::AfterLocalize()
{
  // The program's own words for printing and cancelling, in every language.
  setWindowTitle(GetLangText(QStringLiteral("IDS_DLGDRUCKENCAPTION")));
  cmdAbbrechen->setText(GetLangText(QStringLiteral("IDS_mbCancel")));
}

void TDlgDruckAbbrechen::SetText(const QString& Text)
{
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
