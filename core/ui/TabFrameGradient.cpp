/*
 * Runs the gradient page: a preview (gp) edited through a type list, offset, angle and stripe spin
 * edits, and a stop editor (dgp) with start, middle and end colour buttons. Named gradients are
 * kept in Gradient.ini in the user data folder. Spin edits and dgp push their values into gp,
 * while gpChange copies gp's offsets and angle back into the spins with FUpdating set, so edChange
 * returns early instead of feeding them back. Each name gets its own ini section, and GetFill also
 * writes the settings to the reserved LastGradient section that the Letzter button reloads.
 */
#include "core/ui/TabFrameGradient.h"

#include "core/Debug.h"
#include "core/Exception.h"
#include "core/Localizer.h"
#include "core/RegIniFile.h"
#include "core/UserIniFile.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/DlgInputQuery.h"
#include "core/ui/GradientPreview.h"
#include "core/ui/GradientStopEditor.h"
#include "core/ui/KVSpinEdit.h"
#include "core/ui/PropertyPageContainer.h"
#include "core/ui/SpeedButton.h"
#include "core/ui/VXColorPopupButton.h"
#include "platform/Services.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

// Reserved section for the gradient last returned by GetFill; SectionOf keeps user names from
// mapping onto it, and FillGradientList hides it.
const QString TTabFrameGradient::LastGradientSection = QStringLiteral("LastGradient");

namespace {

QImage NewGlyph()
{
  // Transparent 16 x 16 canvas for the speed button glyphs.
  QImage img(16, 16, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  return img;
}

// Inserts Name into the sorted list (no copies, case ignored); its index.
int AddSorted(QComboBox* Box, const QString& Name)
{
  // Scans linearly to the first item not less than Name, ignoring case, so the list stays sorted:
  // with Blau and Rot, grün goes in at index 1. Duplicates are not checked here; callers use
  // FindName first.
  int i = 0;
  while (i < Box->count() && Box->itemText(i).compare(Name, Qt::CaseInsensitive) < 0)
    ++i;
  Box->insertItem(i, Name);
  return i;
}

int FindName(QComboBox* Box, const QString& Name)
{
  // Case is ignored, so rot and Rot count as the same gradient.
  for (int i = 0; i < Box->count(); ++i)
    if (Box->itemText(i).compare(Name, Qt::CaseInsensitive) == 0)
      return i;
  return -1;
}

} // namespace

// A floppy disk.
QImage GradientSaveGlyph()
{
  QImage img = NewGlyph();
  QPainter p(&img);
  p.setPen(QColor(0, 0, 0));
  p.setBrush(QColor(0, 0, 128));
  p.drawRect(1, 1, 13, 13);
  p.setBrush(QColor(255, 255, 255));
  p.drawRect(4, 2, 7, 5);
  p.setBrush(QColor(192, 192, 192));
  p.drawRect(4, 10, 7, 4);
  p.fillRect(8, 11, 2, 2, QColor(0, 0, 128));
  return img;
}

// A red cross.
QImage GradientDeleteGlyph()
{
  QImage img = NewGlyph();
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(QColor(192, 0, 0), 2.5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
  p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
  return img;
}

TTabFrameGradient::TTabFrameGradient(QWidget* Owner) : TTabFrame(Owner)
{
  setObjectName(QStringLiteral("TabFrameGradient"));
  setFixedSize(461, 400);

  // Wide enough for the translations too.
  auto label = [](QWidget* Parent, const char* Name, const QString& Caption, int X, int Y, int W) {
    auto* l = new QLabel(Caption, Parent);
    l->setObjectName(QString::fromLatin1(Name));
    l->setGeometry(X, Y, W, 16);
    return l;
  };
  // Every spin edit made here reports to edChange, which tells them apart by Sender.
  auto spin = [this](QWidget* Parent, const char* Name, int Min, int Max, int X, int Y) {
    auto* e = new TKVSpinEdit(Parent);
    e->setObjectName(QString::fromLatin1(Name));
    e->MinValue = Min;
    e->MaxValue = Max;
    e->setGeometry(X, Y, 50, 21);
    e->OnChange = [this](QObject* Sender) { RunCommand([&] { edChange(Sender); }); };
    return e;
  };
  auto speed = [this](const char* Name, const QString& Caption, const QRect& Geometry) {
    auto* b = new TSpeedButton(this);
    b->setObjectName(QString::fromLatin1(Name));
    b->SetFlat(true);
    b->setText(Caption);
    b->setGeometry(Geometry);
    return b;
  };

  gp = new TGradientPreview(this);
  gp->setObjectName(QStringLiteral("gp"));
  gp->setGeometry(8, 8, 140, 140);
  gp->SetTyp(gtLinear);
  // Dragging in the preview comes back through gpChange, which updates the spins.
  connect(gp, &TGradientPreview::OnChange, this, [this] { RunCommand([this] { gpChange(); }); });

  cbGradienttyp = new QComboBox(this);
  cbGradienttyp->setObjectName(QStringLiteral("cbGradienttyp"));
  // The item order gives the index that cbGradienttypChange casts to TGradienttyp and WriteSection
  // stores as Typ.
  cbGradienttyp->addItems({QStringLiteral("Linear"), QStringLiteral("Radial"), QStringLiteral("Konisch"),
                           QStringLiteral("Quadratisch")});
  cbGradienttyp->setGeometry(156, 8, 140, 22);
  connect(cbGradienttyp, &QComboBox::currentIndexChanged, this,
          [this] { RunCommand([this] { cbGradienttypChange(); }); });

  gbAbstand = new QGroupBox(QStringLiteral("Abstand zur Mitte"), this);
  gbAbstand->setObjectName(QStringLiteral("gbAbstand"));
  gbAbstand->setGeometry(156, 38, 297, 54);
  lblAbstandX = label(gbAbstand, "lblAbstandX", QStringLiteral("Horizontal"), 8, 26, 78);
  // Offsets are kept in hundredths, so -50 to 50 here is -0.5 to 0.5 in gp.
  edAbstandX = spin(gbAbstand, "edAbstandX", -50, 50, 88, 23);
  lblAbstandY = label(gbAbstand, "lblAbstandY", QStringLiteral("Vertikal"), 144, 26, 95);
  edAbstandY = spin(gbAbstand, "edAbstandY", -50, 50, 241, 23);

  gbOptionen = new QGroupBox(QStringLiteral("Optionen"), this);
  gbOptionen->setObjectName(QStringLiteral("gbOptionen"));
  gbOptionen->setGeometry(156, 96, 297, 54);
  lblWinkel = label(gbOptionen, "lblWinkel", QStringLiteral("Winkel"), 8, 26, 78);
  edWinkel = spin(gbOptionen, "edWinkel", 0, 359, 88, 23);
  lblStreifen = label(gbOptionen, "lblStreifen", QStringLiteral("Streifenanzahl"), 144, 26, 95);
  edStreifen = spin(gbOptionen, "edStreifen", 2, 255, 241, 23);
  // FUpdating makes edChange ignore this initial value instead of pushing it to gp.
  FUpdating = true;
  edStreifen->SetValue(255);
  FUpdating = false;

  gbFarbAuswahl = new QGroupBox(QStringLiteral("Farbauswahl"), this);
  gbFarbAuswahl->setObjectName(QStringLiteral("gbFarbAuswahl"));
  gbFarbAuswahl->setGeometry(8, 160, 445, 120);
  dgp = new TDefGradientPanel(gbFarbAuswahl);
  dgp->setObjectName(QStringLiteral("dgp"));
  dgp->move(10, 24);
  dgp->SetStartColor(0xFFFFFF);
  dgp->SetEndColor(0x000000);
  connect(dgp, &TDefGradientPanel::OnChange, this, [this] { RunCommand([this] { dgpChange(); }); });
  connect(dgp, &TDefGradientPanel::OnSelectionChange, this,
          [this] { RunCommand([this] { dgpSelectionChange(); }); });
  auto colour = [this](const char* Name, int X) {
    auto* b = new TVXColorPopupButton(gbFarbAuswahl);
    b->setObjectName(QString::fromLatin1(Name));
    b->SetColorButtonStyle(cbsColor);
    b->move(X, 82);
    b->OnColorChange = [this](QObject* Sender, TColor C) { RunCommand([&] { cpColorChange(Sender, C); }); };
    b->OnMenuButtonClick = [this](QObject* Sender, int I) {
      RunCommand([&] { cpMenuButtonClick(Sender, I); });
    };
    return b;
  };
  cpStart = colour("cpStart", 10);
  // By this arithmetic the middle and end buttons sit at x = 119 and x = 229.
  cpMitte = colour("cpMitte", 10 + 255 / 2 - 18);
  cpEnde = colour("cpEnde", 10 + 255 - 36);
  BtnNeueFarbe = new TSpeedButton(gbFarbAuswahl);
  BtnNeueFarbe->setObjectName(QStringLiteral("BtnNeueFarbe"));
  BtnNeueFarbe->SetFlat(true);
  BtnNeueFarbe->setText(QStringLiteral("Farbe hinzufügen"));
  BtnNeueFarbe->setGeometry(280, 24, 150, 24);
  connect(BtnNeueFarbe, &QAbstractButton::clicked, this,
          [this] { RunCommand([this] { BtnNeueFarbeClick(); }); });
  BtnFarbeLoeschen = new TSpeedButton(gbFarbAuswahl);
  BtnFarbeLoeschen->setObjectName(QStringLiteral("BtnFarbeLoeschen"));
  BtnFarbeLoeschen->SetFlat(true);
  BtnFarbeLoeschen->setText(QStringLiteral("Farbe löschen"));
  BtnFarbeLoeschen->setGeometry(280, 52, 150, 24);
  connect(BtnFarbeLoeschen, &QAbstractButton::clicked, this,
          [this] { RunCommand([this] { BtnFarbeLoeschenClick(); }); });

  cbVerlaeufe = new QComboBox(this);
  cbVerlaeufe->setObjectName(QStringLiteral("cbVerlaeufe"));
  cbVerlaeufe->setGeometry(8, 296, 250, 22);
  // activated fires only on a user choice, not when the code calls setCurrentIndex, so filling or
  // clearing the list loads nothing.
  connect(cbVerlaeufe, &QComboBox::activated, this, [this] { RunCommand([this] { cbVerlaeufeClick(); }); });
  BtnVerlaufSpeichern = speed("BtnVerlaufSpeichern", QString(), QRect(264, 295, 24, 24));
  BtnVerlaufSpeichern->SetGlyph(GradientSaveGlyph());
  BtnVerlaufSpeichern->setToolTip(QStringLiteral("Farbverlauf speichern"));
  BtnVerlaufLoeschen = speed("BtnVerlaufLoeschen", QString(), QRect(290, 295, 24, 24));
  BtnVerlaufLoeschen->SetGlyph(GradientDeleteGlyph());
  BtnVerlaufLoeschen->setToolTip(QStringLiteral("Farbverlauf löschen"));
  BtnVerlaufZurueck = speed("BtnVerlaufZurueck", QStringLiteral("Zurücksetzen"), QRect(8, 328, 110, 24));
  BtnLetzterVerlauf = speed("BtnLetzterVerlauf", QStringLiteral("Letzter"), QRect(124, 328, 110, 24));
  connect(BtnVerlaufSpeichern, &QAbstractButton::clicked, this,
          [this] { RunCommand([this] { BtnVerlaufSpeichernClick(); }); });
  connect(BtnVerlaufLoeschen, &QAbstractButton::clicked, this,
          [this] { RunCommand([this] { BtnVerlaufLoeschenClick(); }); });
  connect(BtnVerlaufZurueck, &QAbstractButton::clicked, this,
          [this] { RunCommand([this] { BtnVerlaufZurueckClick(); }); });
  connect(BtnLetzterVerlauf, &QAbstractButton::clicked, this,
          [this] { RunCommand([this] { BtnLetzterVerlaufClick(); }); });

  // Loaded runs once all named children exist; the syncing below follows it.
  Loaded();

  cbGradienttyp->setCurrentIndex(0);
  // After addItems the index is already 0, so setCurrentIndex emits nothing; the explicit call
  // sets the enabled state for the linear type.
  cbGradienttypChange();
  // No stop is selected yet, so this disables the middle colour button and the delete button.
  dgpSelectionChange();
  cpStart->SetColor(dgp->GetStartColor());
  cpEnde->SetColor(dgp->GetEndColor());
  FillGradientList();
}

TTabFrameGradient::~TTabFrameGradient() = default;

QString TTabFrameGradient::GradientFileName() { return GetUserDataFile(QStringLiteral("Gradient.ini")); }

QString TTabFrameGradient::SectionOf(const QString& Name)
{
  const QString s = EscapeIniName(Name);
  // Only a name that escapes to LastGradient, ignoring case, is altered: its first character
  // becomes % plus two upper-case hex digits, so LastGradient is stored as %4CastGradient. Every
  // other escaped name, and the empty one, is returned unchanged.
  if (s.compare(LastGradientSection, Qt::CaseInsensitive) != 0 || s.isEmpty())
    return s;
  // A user's "LastGradient" must not take the place of the last one used.
  return QStringLiteral("%%1").arg(unsigned(s[0].unicode()), 2, 16, QLatin1Char('0')).toUpper() + s.mid(1);
}

void TTabFrameGradient::FillGradientList()
{
  cbVerlaeufe->clear();
  const TUserIniFile ini(GradientFileName());
  QStringList sections;
  ini.ReadSections(sections);
  // The reserved section is skipped. Because different sections can unescape to names equal but
  // for case, only the first of them is listed.
  for (const QString& s : sections) {
    if (s.compare(LastGradientSection, Qt::CaseInsensitive) == 0)
      continue;
    const QString name = UnescapeIniName(s);
    if (FindName(cbVerlaeufe, name) < 0)
      AddSorted(cbVerlaeufe, name);
  }
  // No entry is selected after filling, so the delete button has nothing to act on until the user
  // picks one.
  cbVerlaeufe->setCurrentIndex(-1);
}

void TTabFrameGradient::SetFill(const TFillData& Fill)
{
  // Assign keeps the fields of Fill that the page does not show, and GetFill later returns them
  // alongside the edited ones.
  FFill.Assign(Fill);
  gp->SetTyp(Fill.Typ());
  gp->SetPalette(Fill.Palette());
  gp->SetAbstandX(Fill.AbstandX());
  gp->SetAbstandY(Fill.AbstandY());
  gp->SetWinkel(Fill.Winkel());
  // gpChange copies gp's offsets and angle into the spins.
  gpChange();
  FUpdating = true;
  // Guarded so the stripe count goes into the spin without edChange resetting gp's palette count.
  edStreifen->SetValue(Fill.Palette().ColorCount());
  FUpdating = false;
  dgp->SetPalette(gp->Palette());
  dgp->ClearSelection();
  cpStart->SetColor(dgp->GetStartColor());
  cpEnde->SetColor(dgp->GetEndColor());
  // The signal from setCurrentIndex fires only on a real change, so cbGradienttypChange is also
  // called directly.
  cbGradienttyp->setCurrentIndex(std::clamp(int(Fill.Typ()), 0, 3));
  cbGradienttypChange();
  // The editor's palette is sized to the panel width, separately from the stripe count gp uses.
  dgp->Palette().SetColorCount(TDefGradientPanel::PanelWidth);
  dgpSelectionChange();
}

TFillData& TTabFrameGradient::GetFill()
{
  // Every call also writes the settings to LastGradient so the Letzter button can bring them back;
  // the result is a reference to the page's own FFill.
  FFill.SetFillKind(fkGradient);
  FFill.SetTyp(gp->Typ());
  FFill.SetPalette(gp->Palette());
  FFill.SetAbstandX(float(gp->AbstandX()));
  FFill.SetAbstandY(float(gp->AbstandY()));
  FFill.SetWinkel(float(gp->Winkel()));
  FFill.SetRandabstand(float(gp->Randabstand()));
  SaveLastGradient();
  return FFill;
}

void TTabFrameGradient::WriteSection(TUserIniFile& Ini, const QString& Section)
{
  // Erasing first drops keys that a previous save left behind.
  Ini.EraseSection(Section);
  // Offsets, angle and stripes are stored as the spins show them, with offsets in hundredths.
  Ini.WriteInteger(Section, QStringLiteral("Typ"), cbGradienttyp->currentIndex());
  Ini.WriteInteger(Section, QStringLiteral("AbstandX"), edAbstandX->GetValue());
  Ini.WriteInteger(Section, QStringLiteral("AbstandY"), edAbstandY->GetValue());
  Ini.WriteInteger(Section, QStringLiteral("Winkel"), edWinkel->GetValue());
  Ini.WriteInteger(Section, QStringLiteral("Streifen"), edStreifen->GetValue());
  dgp->Palette().SaveToIni(Ini, Section);
}

void TTabFrameGradient::SaveGradient(const QString& Name)
{
  // The old item is removed so AddSorted re-adds the name once, in sorted place.
  const int old = FindName(cbVerlaeufe, Name);
  if (old >= 0)
    cbVerlaeufe->removeItem(old);
  TUserIniFile ini(GradientFileName());
  WriteSection(ini, SectionOf(Name));
  // A failed write is an error here, unlike in SaveLastGradient.
  if (!ini.UpdateFile())
    throw Exception(FormatLangText(QStringLiteral("IDS_CANNOTSAVEFILE"), {ini.FileName()}));
  cbVerlaeufe->setCurrentIndex(AddSorted(cbVerlaeufe, Name));
}

void TTabFrameGradient::SaveLastGradient()
{
  TUserIniFile ini(GradientFileName());
  WriteSection(ini, LastGradientSection);
  // The fill chosen stands even when the last one cannot be remembered.
  if (!ini.UpdateFile())
    GetDebug().Log(QStringLiteral("Gradient.ini not written: %1").arg(ini.FileName()));
}

void TTabFrameGradient::LoadGradient(const QString& Section)
{
  const TUserIniFile ini(GradientFileName());
  // -999 marks a missing section or Typ key; then nothing on the page changes.
  const int typ = ini.ReadInteger(Section, QStringLiteral("Typ"), -999);
  if (typ == -999)
    return;
  TGradientpalette pal;
  pal.LoadFromIni(ini, Section);
  // The type is clamped to the four list entries.
  cbGradienttyp->setCurrentIndex(std::clamp(typ, 0, 3));
  cbGradienttypChange();
  dgp->SetPalette(pal);
  dgp->Palette().SetColorCount(TDefGradientPanel::PanelWidth);
  dgp->ClearSelection();
  dgpSelectionChange();
  cpStart->SetColor(dgp->GetStartColor());
  cpEnde->SetColor(dgp->GetEndColor());
  // The spins are filled with FUpdating set so edChange does not push half-loaded values to gp; gp
  // gets them all at once below, with offsets divided by 100.
  FUpdating = true;
  edAbstandX->SetValue(ini.ReadInteger(Section, QStringLiteral("AbstandX"), 0));
  edAbstandY->SetValue(ini.ReadInteger(Section, QStringLiteral("AbstandY"), 0));
  edWinkel->SetValue(ini.ReadInteger(Section, QStringLiteral("Winkel"), 0));
  // The stripe count defaults to 255 when the key is missing.
  edStreifen->SetValue(ini.ReadInteger(Section, QStringLiteral("Streifen"), 255));
  FUpdating = false;
  gp->SetPalette(dgp->Palette());
  gp->SetAbstandX(edAbstandX->GetValue() / 100.0);
  gp->SetAbstandY(edAbstandY->GetValue() / 100.0);
  gp->SetWinkel(edWinkel->GetValue());
  gp->Palette().SetColorCount(edStreifen->GetValue());
  gp->update();
}

void TTabFrameGradient::cbGradienttypChange()
{
  const int i = std::clamp(cbGradienttyp->currentIndex(), 0, 3);
  gp->SetTyp(TGradienttyp(i));
  // Linear gradients ignore the offsets and radial ones ignore the angle; conic and square types
  // keep all three edits enabled.
  const bool offsets = i != gtLinear;
  const bool angle = i != gtRadial;
  edAbstandX->setEnabled(offsets);
  edAbstandY->setEnabled(offsets);
  edWinkel->setEnabled(angle);
  lblAbstandX->setEnabled(offsets);
  lblAbstandY->setEnabled(offsets);
  lblWinkel->setEnabled(angle);
}

void TTabFrameGradient::cpColorChange(QObject* Sender, TColor Color)
{
  // The start and end buttons set the palette ends; the middle button recolours the selected stop.
  if (Sender == cpStart)
    dgp->SetStartColor(Color);
  else if (Sender == cpMitte)
    dgp->SetSelectedColor(Color);
  else if (Sender == cpEnde)
    dgp->SetEndColor(Color);
}

void TTabFrameGradient::cpMenuButtonClick(QObject* Sender, int BtnIndex)
{
  auto* b = qobject_cast<TVXColorPopupButton*>(Sender);
  // Only the ccOther menu entry opens the colour dialog, and a cancelled dialog changes nothing.
  if (BtnIndex != ccOther || !b)
    return;
  TColor c = b->Color();
  if (!ExecuteColorDlg(c))
    return;
  b->SetColor(c);
  // A colour chosen in the dialog is applied as if it had been picked from the button.
  cpColorChange(b, c);
}

void TTabFrameGradient::dgpChange()
{
  gp->SetPalette(dgp->Palette());
  // The editor's palette arrives with its own count, so the stripe count from the spin is applied
  // after it.
  gp->Palette().SetColorCount(edStreifen->GetValue());
  gp->update();
}

void TTabFrameGradient::dgpSelectionChange()
{
  TGradientEntry* sel = dgp->Selected();
  // The middle colour and delete buttons act on the selected stop, so both are off without one.
  cpMitte->setEnabled(sel != nullptr);
  if (sel)
    cpMitte->SetColor(sel->Color());
  BtnFarbeLoeschen->setEnabled(sel != nullptr);
}

void TTabFrameGradient::gpChange()
{
  FUpdating = true;
  edAbstandX->SetValue(int(std::lround(gp->AbstandX() * 100)));
  edAbstandY->SetValue(int(std::lround(gp->AbstandY() * 100)));
  // The angle is reduced to 0 to 359 for the spin: -30 gives -30 % 360 = -30, and adding 360 gives
  // 330; 725 gives 5.
  int w = int(std::lround(gp->Winkel())) % 360;
  if (w < 0)
    w += 360;
  edWinkel->SetValue(w);
  FUpdating = false;
}

void TTabFrameGradient::edChange(QObject* Sender)
{
  // FUpdating is set while code fills the spins, so only user edits reach gp.
  if (FUpdating)
    return;
  // Offsets go from hundredths to fractions, so 25 becomes 0.25; the stripe count is clamped to
  // the spin's range of 2 to 255.
  if (Sender == edAbstandX)
    gp->SetAbstandX(edAbstandX->GetValue() / 100.0);
  else if (Sender == edAbstandY)
    gp->SetAbstandY(edAbstandY->GetValue() / 100.0);
  else if (Sender == edWinkel)
    gp->SetWinkel(edWinkel->GetValue());
  else if (Sender == edStreifen)
    gp->Palette().SetColorCount(std::clamp(edStreifen->GetValue(), 2, 255));
  gp->update();
}

void TTabFrameGradient::cbVerlaeufeClick()
{
  // An index of -1 means no entry; the section is found through the same escaping used to save it.
  if (cbVerlaeufe->currentIndex() >= 0)
    LoadGradient(SectionOf(cbVerlaeufe->currentText()));
}

void TTabFrameGradient::BtnNeueFarbeClick() { dgp->AddEntry(50, TDefGradientPanel::MidColor); }

void TTabFrameGradient::BtnFarbeLoeschenClick() { dgp->DeleteSelected(); }

void TTabFrameGradient::BtnVerlaufSpeichernClick()
{
  QString value;
  // Loops until a name is saved or the dialog is cancelled. An empty or blank name shows a message
  // and asks again, and an existing name asks again unless overwriting is confirmed.
  for (;;) {
    if (!ExecuteInputQueryDlg(GetLangText(QStringLiteral("IDS_GRADIENT1")),
                              GetLangText(QStringLiteral("IDS_GRADIENT2")), value))
      return;
    // Surrounding spaces are trimmed, so " Blau " is saved as Blau.
    const QString name = value.trimmed();
    if (name.isEmpty()) {
      platform::ShowMessage(GetLangText(QStringLiteral("IDS_GRADIENT4")));
      continue;
    }
    if (FindName(cbVerlaeufe, name) >= 0 &&
        !platform::Confirm(FormatLangText(QStringLiteral("IDS_GRADIENT3"), {name})))
      continue;
    SaveGradient(name);
    return;
  }
}

void TTabFrameGradient::BtnVerlaufLoeschenClick()
{
  const int i = cbVerlaeufe->currentIndex();
  if (i < 0)
    return;
  // The name is read before the item is removed, for the confirmation text and the section lookup.
  const QString name = cbVerlaeufe->itemText(i);
  if (!platform::Confirm(FormatLangText(QStringLiteral("IDS_GRADIENT5"), {name})))
    return;
  cbVerlaeufe->removeItem(i);
  cbVerlaeufe->setCurrentIndex(-1);
  TUserIniFile ini(GradientFileName());
  // The section is found through SectionOf, the same mapping SaveGradient uses; a failed write
  // raises an exception.
  ini.EraseSection(SectionOf(name));
  if (!ini.UpdateFile())
    throw Exception(FormatLangText(QStringLiteral("IDS_CANNOTSAVEFILE"), {ini.FileName()}));
}

void TTabFrameGradient::BtnVerlaufZurueckClick()
{
  // A default TFillData resets every control through SetFill.
  TFillData fresh;
  SetFill(fresh);
}

// Reads the section GetFill last wrote; if there is none, LoadGradient leaves the page as it is.
void TTabFrameGradient::BtnLetzterVerlaufClick() { LoadGradient(LastGradientSection); }
