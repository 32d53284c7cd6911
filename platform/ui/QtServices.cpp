#include "platform/ui/QtServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace platform {
namespace {

MessageTexts& Texts()
{
  static MessageTexts t;
  return t;
}

const struct
{
  MsgButton Ours;
  QMessageBox::StandardButton Qt;
} kButtons[] = {
  {mbYes, QMessageBox::Yes},       {mbNo, QMessageBox::No},       {mbOK, QMessageBox::Ok},
  {mbCancel, QMessageBox::Cancel}, {mbAbort, QMessageBox::Abort}, {mbRetry, QMessageBox::Retry},
  {mbIgnore, QMessageBox::Ignore},
};

QMessageBox::Icon IconOf(MsgType Type)
{
  switch (Type) {
  case MsgType::Warning: return QMessageBox::Warning;
  case MsgType::Error: return QMessageBox::Critical;
  case MsgType::Confirmation: return QMessageBox::Question;
  default: return QMessageBox::Information;
  }
}

// The caption of a message without one; the localiser translates these
// source texts in the context "MsgDlg".
const char* TypeName(MsgType Type)
{
  switch (Type) {
  case MsgType::Warning: return "Warning";
  case MsgType::Error: return "Error";
  case MsgType::Confirmation: return "Confirmation";
  default: return "Information";
  }
}

} // namespace

int QtMessageService::MessageBox(const QString& Text, const QString& Caption, MsgType Type, int Buttons)
{
  if (Buttons == 0)
    Buttons = mbOK;
  QString caption = Caption;
  if (caption.isEmpty() && Texts().CaptionText)
    caption = Texts().CaptionText(Type);
  if (caption.isEmpty())
    caption = QCoreApplication::translate("MsgDlg", TypeName(Type));

  QMessageBox box(IconOf(Type), caption, Text, QMessageBox::NoButton, QApplication::activeWindow());
  QPushButton* first = nullptr;
  for (const auto& b : kButtons) {
    if (!(Buttons & b.Ours))
      continue;
    QPushButton* button = box.addButton(b.Qt);
    if (Texts().ButtonText) {
      const QString t = Texts().ButtonText(b.Ours);
      if (!t.isEmpty())
        button->setText(t);
    }
    if (!first)
      first = button;
  }
  box.setDefaultButton(first);
  box.exec();

  const QMessageBox::StandardButton pressed = box.standardButton(box.clickedButton());
  for (const auto& b : kButtons)
    if (b.Qt == pressed && (Buttons & b.Ours))
      return b.Ours;
  // Closed without a button: the answer of Escape.
  for (int b : {mbCancel, mbNo, mbAbort, mbIgnore, mbOK})
    if (Buttons & b)
      return b;
  return mbCancel;
}

void QtMessageService::Beep() { QApplication::beep(); }

void QtCursorService::PushWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }

void QtCursorService::PopWaitCursor()
{
  if (QGuiApplication::overrideCursor())
    QGuiApplication::restoreOverrideCursor();
}

QSize QtScreenService::ScreenSize()
{
  const QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->size() : QSize(1920, 1080);
}

int QtScreenService::PixelsPerInchX()
{
  const QScreen* s = QGuiApplication::primaryScreen();
  return s ? qRound(s->logicalDotsPerInchX()) : 96;
}

int QtScreenService::PixelsPerInchY()
{
  const QScreen* s = QGuiApplication::primaryScreen();
  return s ? qRound(s->logicalDotsPerInchY()) : 96;
}

void SetMessageTexts(MessageTexts T) { Texts() = std::move(T); }

void InstallQtServices()
{
  SetMessages(std::make_unique<QtMessageService>());
  SetCursors(std::make_unique<QtCursorService>());
  SetScreen(std::make_unique<QtScreenService>());
}

} // namespace platform
