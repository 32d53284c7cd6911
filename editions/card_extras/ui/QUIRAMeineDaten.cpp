/*
 * Builds the "Meine Daten" dialog in code: one caption and one line edit per entry of the shared
 * field table, each edit named after the table's edit name, plus OK and Abbrechen. Each show
 * requested by the program refills the edits from ReadMeineDaten. OK gathers the texts in the same
 * order and hands them to WriteMeineDaten. Both handlers run inside RunCommand.
 */
#include "editions/card_extras/ui/QUIRAMeineDaten.h"

#include "core/ui/CommandWrapper.h"
#include "editions/card_extras/MeineDaten.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace {

// The captions are in field-table order: index i labels MeineDatenFields[i].
const char* const MeineDatenCaptions[MeineDatenFieldCount] = {
  "Firma:",   "Name:", "Zusatz:", "Straße:", "PLZ / Ort:", "Land:",
  "Telefon:", "Fax:",  "Mobil:",  "E-Mail:", "Homepage:",
};

} // namespace

TQUIRAMeineDaten::TQUIRAMeineDaten(QWidget* Parent) : TLocalizerForm(Parent)
{
  setObjectName(QStringLiteral("QUIRAMeineDaten"));
  setWindowTitle(QStringLiteral("Meine Daten"));
  setFixedSize(377, 345);
  std::array<QLineEdit*, MeineDatenFieldCount> edits{};
  for (int i = 0; i < MeineDatenFieldCount; ++i) {
    auto* l = new QLabel(QString::fromUtf8(MeineDatenCaptions[i]), this);
    l->setObjectName(QStringLiteral("Label%1").arg(i + 1));
    // Rows are 26 pixels apart, and each caption sits 3 pixels below its edit's top. Example:
    // field 10 has its edit from y 272 to 293, above the buttons at 310.
    l->setGeometry(12, 15 + 26 * i, 110, 17);
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(MeineDatenFields[i].Edit));
    e->setGeometry(124, 12 + 26 * i, 241, 21);
    l->setBuddy(e);
    edits[size_t(i)] = e;
  }
  edFirma = edits[0];
  edName = edits[1];
  edZusatz = edits[2];
  edStrasse = edits[3];
  edPLZOrt = edits[4];
  edLand = edits[5];
  edTelefon = edits[6];
  edFax = edits[7];
  edMobil = edits[8];
  edEMail = edits[9];
  edHomepage = edits[10];
  BtnOK = new QPushButton(QStringLiteral("OK"), this);
  BtnOK->setObjectName(QStringLiteral("BtnOK"));
  BtnOK->setDefault(true);
  BtnOK->setGeometry(206, 310, 75, 25);
  BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  BtnAbbrechen->setObjectName(QStringLiteral("BtnAbbrechen"));
  BtnAbbrechen->setGeometry(290, 310, 75, 25);
  connect(BtnOK, &QPushButton::clicked, this, [this] { RunCommand([&] { BtnOKClick(); }); });
  connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  Loaded();
}

std::array<QLineEdit*, 11> TQUIRAMeineDaten::Edits() const
{
  return {edFirma,   edName, edZusatz, edStrasse, edPLZOrt,  edLand,
          edTelefon, edFax,  edMobil,  edEMail,   edHomepage};
}

void TQUIRAMeineDaten::showEvent(QShowEvent* Event)
{
  TLocalizerForm::showEvent(Event);
  // Spontaneous shows come from the window system, such as restoring a minimized window. Only a
  // show the program asked for reloads, so typed text is not overwritten then.
  if (!Event->spontaneous())
    RunCommand([&] { FormShow(); });
}

void TQUIRAMeineDaten::FormShow()
{
  const QStringList values = ReadMeineDaten();
  const auto edits = Edits();
  for (size_t i = 0; i < edits.size(); ++i)
    edits[i]->setText(values.value(int(i)));
}

void TQUIRAMeineDaten::BtnOKClick()
{
  QStringList values;
  for (QLineEdit* e : Edits())
    values.append(e->text());
  WriteMeineDaten(values);
  accept();
}
