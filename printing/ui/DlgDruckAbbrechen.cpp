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

TDlgDruckAbbrechen::TDlgDruckAbbrechen(QWidget* Parent) : TLocalizerForm(Parent)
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

TDlgDruckAbbrechen::~TDlgDruckAbbrechen() = default;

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
  return std::make_unique<TDlgDruckAbbrechen>(QApplication::activeWindow());
}
