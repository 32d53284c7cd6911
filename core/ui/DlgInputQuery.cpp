/*
 * A small question dialog with a prompt, one line edit, and OK and "Abbrechen" wired to accept and
 * reject. ExecuteInputQueryDlg fills it, runs it modally and copies the text back only on OK.
 */
#include "core/ui/DlgInputQuery.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TDlgInputQuery::TDlgInputQuery(QWidget* Parent) : TLocalizerForm(Parent)
{
  setObjectName(QStringLiteral("DlgInputQuery"));
  setWindowTitle(QStringLiteral("Frage"));
  auto* v = new QVBoxLayout(this);
  lPrompt = new QLabel(this);
  lPrompt->setObjectName(QStringLiteral("lPrompt"));
  lPrompt->setWordWrap(true);
  edText = new QLineEdit(this);
  edText->setObjectName(QStringLiteral("edText"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  cmdOK = new QPushButton(QStringLiteral("OK"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  cmdAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  cmdAbbrechen->setObjectName(QStringLiteral("cmdAbbrechen"));
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdAbbrechen);
  v->addWidget(lPrompt);
  v->addWidget(edText);
  v->addLayout(buttons);
  connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(cmdAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  resize(330, 120);
  // The input line takes the focus, so typing goes there at once.
  edText->setFocus();
  Loaded();
}

bool ExecuteInputQueryDlg(const QString& Caption, const QString& Prompt, QString& Value)
{
  TDlgInputQuery d;
  d.setWindowTitle(Caption);
  d.lPrompt->setText(Prompt);
  d.edText->setText(Value);
  // Everything is selected so the first keystroke replaces the preset value.
  d.edText->selectAll();
  // On cancel or on closing the window, Value keeps what the caller passed.
  if (d.exec() != QDialog::Accepted)
    return false;
  Value = d.edText->text();
  return true;
}
