/*
 * Lists the catalogue's style templates and lets the user rename or delete them, one at a time.
 * The constructor reads the catalogue once and keeps each entry's key in FileNames at the same
 * index as its description row in lbStyles. Both click handlers rely on that pairing and keep it
 * by changing the key and the row together. Whenever the list is empty, at start or after the last
 * delete, the rename and delete buttons are disabled.
 */
#include "newdoc/ui/DlgVorlagenVerwalten.h"

#include "core/ui/CommandWrapper.h"
#include "core/ui/DlgInputQuery.h"
#include "core/ui/FormUtils.h"
#include "newdoc/StyleTemplates.h"
#include "platform/Services.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

TDlgVorlagenVerwalten::TDlgVorlagenVerwalten(QWidget* Parent) : TLocalizerForm(Parent)
{
  setObjectName(QStringLiteral("DlgVorlagenVerwalten"));
  setWindowTitle(QStringLiteral("Vorlagen verwalten"));
  setFixedSize(358, 262);
  QFont f = font();
  AssignStatusFont(f);
  setFont(f);
  Label1 = new QLabel(QStringLiteral("Vorlagen:"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(8, 8, 240, 16);
  lbStyles = new QListWidget(this);
  lbStyles->setObjectName(QStringLiteral("lbStyles"));
  lbStyles->setGeometry(8, 26, 246, 186);
  Label1->setBuddy(lbStyles);
  BtnUmbenennen = new QPushButton(QStringLiteral("&Umbenennen"), this);
  BtnUmbenennen->setObjectName(QStringLiteral("BtnUmbenennen"));
  BtnUmbenennen->setGeometry(261, 26, 90, 25);
  BtnLoeschen = new QPushButton(QStringLiteral("&Löschen"), this);
  BtnLoeschen->setObjectName(QStringLiteral("BtnLoeschen"));
  BtnLoeschen->setGeometry(261, 58, 90, 25);
  Bevel1 = new QFrame(this);
  Bevel1->setObjectName(QStringLiteral("Bevel1"));
  Bevel1->setFrameShape(QFrame::HLine);
  Bevel1->setFrameShadow(QFrame::Sunken);
  Bevel1->setGeometry(8, 220, 342, 2);
  BtnOK = new QPushButton(QStringLiteral("Schließen"), this);
  BtnOK->setObjectName(QStringLiteral("BtnOK"));
  BtnOK->setDefault(true);
  BtnOK->setGeometry(261, 230, 90, 25);
  connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BtnUmbenennen, &QPushButton::clicked, this, [this] { RunCommand([&] { BtnUmbenennenClick(); }); });
  connect(BtnLoeschen, &QPushButton::clicked, this, [this] { RunCommand([&] { BtnLoeschenClick(); }); });

  // Keys and rows are appended in the same read order, which sets up the index pairing between
  // FileNames and lbStyles.
  for (const TStyleEntry& e : ReadStyleEntries()) {
    FileNames.append(e.FileName);
    lbStyles->addItem(e.Description);
  }
  // An empty catalogue leaves only Close usable. The handlers still guard the index themselves.
  if (FileNames.isEmpty()) {
    BtnUmbenennen->setEnabled(false);
    BtnLoeschen->setEnabled(false);
  }
  Loaded();
}

void TDlgVorlagenVerwalten::BeforeLocalize()
{
  AddDefaultText(QStringLiteral("RenameCaption"), QStringLiteral("Vorlage umbenennen"));
  AddDefaultText(QStringLiteral("RenamePrompt"),
                 QStringLiteral("Bitte geben Sie die neue Bezeichnung der Vorlage ein."));
  // The delete question is built from two texts with the template's name between them, so a
  // translation can phrase the text around the name.
  AddDefaultText(QStringLiteral("DeleteAsk1"), QStringLiteral("Soll die markierte Vorlage"));
  AddDefaultText(QStringLiteral("DeleteAsk2"), QStringLiteral("wirklich gelöscht werden?"));
}

void TDlgVorlagenVerwalten::BtnUmbenennenClick()
{
  // Nothing is renamed in three cases: there is no current row, the row lies beyond FileNames, or
  // the current item is not selected.
  const int i = lbStyles->currentRow();
  if (i < 0 || i >= FileNames.size() || !lbStyles->currentItem()->isSelected())
    return;
  // The current description is the preset answer. A cancelled query leaves both the catalogue and
  // the row unchanged.
  QString text = lbStyles->item(i)->text();
  if (!ExecuteInputQueryDlg(GetFormText(QStringLiteral("RenameCaption")),
                            GetFormText(QStringLiteral("RenamePrompt")), text))
    return;
  // The catalogue is written first, and then the visible row is given the same text.
  WriteStyleEntry(FileNames[i], text);
  lbStyles->item(i)->setText(text);
  lbStyles->setFocus();
}

void TDlgVorlagenVerwalten::BtnLoeschenClick()
{
  const int i = lbStyles->currentRow();
  if (i < 0 || i >= FileNames.size() || !lbStyles->currentItem()->isSelected())
    return;
  // The message reads DeleteAsk1, a blank line, the quoted name, a blank line, then DeleteAsk2.
  const QString ask = GetFormText(QStringLiteral("DeleteAsk1")) + QStringLiteral("\r\n\r\n\"") +
                      lbStyles->item(i)->text() + QStringLiteral("\"\r\n\r\n") +
                      GetFormText(QStringLiteral("DeleteAsk2"));
  // Only a Yes answer deletes. Any other answer leaves everything as it is.
  if (platform::Messages().MessageBox(ask, windowTitle(), platform::MsgType::Confirmation,
                                      platform::mbYes | platform::mbNo) != platform::mbYes)
    return;
  // The entry, its key and its row are removed at the same index, so the pairing still holds for
  // later clicks. takeItem gives up ownership of the item, which is why it is deleted here.
  DeleteStyleEntry(FileNames[i]);
  FileNames.removeAt(i);
  delete lbStyles->takeItem(i);
  // Once the last entry is gone, focus moves to Close and both buttons are disabled, as at
  // construction with an empty catalogue.
  if (FileNames.isEmpty()) {
    BtnOK->setFocus();
    BtnUmbenennen->setEnabled(false);
    BtnLoeschen->setEnabled(false);
  } else {
    lbStyles->setFocus();
  }
}
