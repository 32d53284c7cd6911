/*
 * Collects a plain text of at most MaxLength characters in a memo. ExecuteTextInputDlg preloads
 * the caller's text, runs the dialog under an arrow cursor and copies the memo back only on OK.
 */
#include "editor/ui/DlgTextNeu.h"

#include "core/ui/FormUtils.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TDlgTextNeu::TDlgTextNeu(QWidget* Parent) : TLocalizerForm(Parent)
{
  setObjectName(QStringLiteral("DlgTextNeu"));
  setWindowTitle(QStringLiteral("Text eingeben"));
  auto* v = new QVBoxLayout(this);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  connect(Memo1, &QPlainTextEdit::textChanged, this, [this] {
    // At most MaxLength characters, as the memo took them.
    const QString t = Memo1->toPlainText();
    if (t.size() > MaxLength) {
      // Signals are blocked so the shortening does not run this handler again.
      const QSignalBlocker block(Memo1);
      Memo1->setPlainText(t.left(MaxLength));
      // The caret moves to the end, so pasting 1100 characters keeps the first 1024 with the caret
      // right after them.
      Memo1->moveCursor(QTextCursor::End);
    }
  });
  cmdOK = new QPushButton(QStringLiteral("OK"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  cmdAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  cmdAbbrechen->setObjectName(QStringLiteral("cmdAbbrechen"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdAbbrechen);
  v->addWidget(Memo1, 1);
  v->addLayout(buttons);
  connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(cmdAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  resize(360, 220);
  Memo1->setFocus();
  Loaded();
  // The dialog is centred against whichever window is active while it is being built.
  CenterFormOnMain(this, QApplication::activeWindow());
}

bool ExecuteTextInputDlg(QString& Text)
{
  // The default cursor while the dialog is open, whatever the tool's.
  QApplication::setOverrideCursor(Qt::ArrowCursor);
  bool ok = false;
  try {
    TDlgTextNeu d;
    d.Memo1->setPlainText(Text);
    if (d.exec() == QDialog::Accepted) {
      Text = d.Memo1->toPlainText();
      ok = true;
    }
  } catch (...) {
    QApplication::restoreOverrideCursor();
    throw;
  }
  QApplication::restoreOverrideCursor();
  return ok;
}
