/*
 * Lets the user pick a sheet template. The tab bar chooses a group from CDVorlagen, filtered by
 * language. Each list row's text is only its number; FSheets holds the owned TEtikett at the same
 * index, and every change keeps the two aligned. Code that changes the list blocks its signals,
 * then calls lbEtikettClick once, which sets the orientation buttons, the preview and the button
 * states. The preview box paints the selected sheet through PaintVorschau. OK and the wizard
 * button store the chosen orientation plus the last tab and row in the settings file, and
 * FormCreate restores them next time. Sheets numbered above 100 are user sheets stored under
 * "Vorlagen".
 */
#include "newdoc/ui/DlgSelEtikett.h"

#include "core/Localizer.h"
#include "core/RegIniFile.h"
#include "core/ScaleCanvas.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/FormUtils.h"
#include "document/Etikett.h"
#include "newdoc/CDVorlagen.h"
#include "newdoc/ui/DlgDefEtikett.h"
#include "platform/CanvasPainter.h"
#include "platform/Services.h"

#include <QAbstractItemDelegate>
#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHelpEvent>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

// The settings section that holds the last tab and row, and the section whose keys are user sheet
// numbers.
const QString SelEtikettSection = QStringLiteral("SelectTemplate");
const QString SelEtikettVorlagen = QStringLiteral("Vorlagen");

// Names the widget and hands it back, so creation, naming and assignment fit in one expression.
template <typename T>
T* SelEtikettNamed(T* W, const char* Name)
{
  W->setObjectName(QString::fromLatin1(Name));
  return W;
}

// The list draws each sheet's description; the item's own text (the row
// number) never shows.
class TSelEtikettDelegate : public QAbstractItemDelegate
{
public:
  TSelEtikettDelegate(TDlgSelEtikett* Dialog) : QAbstractItemDelegate(Dialog), FDialog(Dialog) {}

  void paint(QPainter* P, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
  {
    RunCommand([&] {
      const bool selected = Option.state & QStyle::State_Selected;
      const QPalette& pal = Option.palette;
      P->fillRect(Option.rect, selected ? pal.highlight() : pal.base());
      // EtikettAt is null for rows outside FSheets; such a row gets only its background.
      const TEtikett* e = FDialog->EtikettAt(Index.row());
      if (!e)
        return;
      // Clip, font and pen are restored after each row, so the next row's paint starts clean.
      P->save();
      P->setClipRect(Option.rect);
      P->setFont(FDialog->lbEtikett->font());
      P->setPen(selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::WindowText));
      // A name longer than the row ends in an ellipsis; its tool tip shows
      // all of it.
      const QRect r = Option.rect.adjusted(3, 1, -3, 0);
      P->drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                  P->fontMetrics().elidedText(e->Bezeichnung, Qt::ElideRight, r.width()));
      P->restore();
    });
  }

  // A fixed 16 px row, which together with setUniformItemSizes lets the list skip measuring each
  // item.
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return QSize(100, 16); }

  // The tool tip of a row whose name the row cuts: the whole name.
  bool helpEvent(QHelpEvent* Event, QAbstractItemView* View, const QStyleOptionViewItem& Option,
                 const QModelIndex& Index) override
  {
    // Only tool-tip events are handled here; everything else goes to the base delegate.
    if (!Event || Event->type() != QEvent::ToolTip)
      return QAbstractItemDelegate::helpEvent(Event, View, Option, Index);
    const TEtikett* e = FDialog->EtikettAt(Index.row());
    // Uses the same inset and font as paint, so the tip appears exactly when paint elided the
    // name. Example: a 200 px row leaves 194 px, so a name 210 px wide gets the tip.
    const int width = Option.rect.adjusted(3, 1, -3, 0).width();
    if (e && FDialog->lbEtikett->fontMetrics().horizontalAdvance(e->Bezeichnung) > width)
      QToolTip::showText(Event->globalPos(), e->Bezeichnung, View->viewport(), Option.rect);
    else
      QToolTip::hideText();
    // Also returns true after hiding, so the view never shows a default tip with the row number.
    return true;
  }

private:
  TDlgSelEtikett* FDialog;
};

class TSelEtikettPaintBox : public QWidget
{
public:
  TSelEtikettPaintBox(TDlgSelEtikett* Dialog, QWidget* Parent) : QWidget(Parent), FDialog(Dialog) {}

protected:
  void paintEvent(QPaintEvent*) override
  {
    RunCommand([&] { FDialog->PaintVorschau(this); });
  }

private:
  TDlgSelEtikett* FDialog;
};

// The localized diameter prefix followed by the size. The 76 mm entry is padded to three
// characters like the others, and a literal size uses the template's own text. Keine gives an
// empty string, so tabChange appends no " - " part.
QString SelEtikettGroesse(const TCDVorlage& V, const QString& Durchmesser)
{
  switch (V.Groesse) {
  case TCDGroesse::D114: return Durchmesser + QStringLiteral("114 mm");
  case TCDGroesse::D117: return Durchmesser + QStringLiteral("117 mm");
  case TCDGroesse::D76: return Durchmesser + QStringLiteral(" 76 mm");
  case TCDGroesse::Literal: return QString::fromUtf8(V.GroesseText);
  case TCDGroesse::Keine: break;
  }
  return {};
}

// The template name of a user sheet: its size.
QString SelEtikettUserVorlage(const TEtikett& E)
{
  // QString::number ignores the locale, so for example 60 x 40.5 becomes "60.0 x 40.5 mm".
  return QString::number(double(E.Breite), 'f', 1) + QStringLiteral(" x ") +
         QString::number(double(E.Hoehe), 'f', 1) + QStringLiteral(" mm");
}

} // namespace

TDlgSelEtikett::TDlgSelEtikett(QWidget* Parent) : TLocalizerForm(Parent)
{
  setObjectName(QStringLiteral("DlgSelEtikett"));
  setWindowTitle(QStringLiteral("Vorlagentyp wählen"));
  setFixedSize(640, 334);

  tabPanel = SelEtikettNamed(new QWidget(this), "tabPanel");
  tabPanel->setGeometry(8, 8, 440, 282);
  tab = SelEtikettNamed(new QTabBar(tabPanel), "tab");
  tab->setDrawBase(false);
  tab->setExpanding(false);
  for (const char* t : {"CD-DVD", "Mini CD/Disc", "Video", "Diskette", "Andere", "Multimedia Belvo"})
    tab->addTab(QString::fromUtf8(t));
  // The bar's height comes from its size hint, so the frame and list below follow the font.
  tab->setGeometry(0, 0, 440, tab->sizeHint().height());
  auto* tabFrame = SelEtikettNamed(new QFrame(tabPanel), "tabFrame");
  tabFrame->setFrameShape(QFrame::StyledPanel);
  // The frame starts one pixel above the tab bar's bottom so the tabs overlap its top border.
  // lower() keeps it behind the list.
  tabFrame->setGeometry(0, tab->height() - 1, 440, 282 - tab->height() + 1);
  tabFrame->lower();
  lbEtikett = SelEtikettNamed(new QListWidget(tabPanel), "lbEtikett");
  lbEtikett->setItemDelegate(new TSelEtikettDelegate(this));
  lbEtikett->setUniformItemSizes(true);
  lbEtikett->setSelectionMode(QAbstractItemView::SingleSelection);
  // Stays hidden until FormCreate places and shows it; eventFilter repositions it only while it is
  // visible.
  lbEtikett->hide();

  rgAusrichtung = SelEtikettNamed(new QGroupBox(QStringLiteral("Ausrichtung"), this), "rgAusrichtung");
  rgAusrichtung->setGeometry(456, 8, 176, 70);
  rgAusrichtungItems = new QButtonGroup(rgAusrichtung);
  const char* const items[] = {"&Hochformat", "&Querformat"};
  for (int i = 0; i < 2; ++i) {
    auto* b = new QRadioButton(QString::fromUtf8(items[i]), rgAusrichtung);
    b->setObjectName(QStringLiteral("rgAusrichtung_%1").arg(i));
    b->setGeometry(10, 20 + 22 * i, 156, 20);
    rgAusrichtungItems->addButton(b, i);
  }
  // Portrait is checked from the start, so checkedId is not -1 before any sheet sets it.
  rgAusrichtungItems->button(0)->setChecked(true);

  GroupBox1 = SelEtikettNamed(new QGroupBox(QStringLiteral("Vorschau"), this), "GroupBox1");
  GroupBox1->setGeometry(456, 84, 176, 206);
  // The box is a child of the group box but paints through the dialog, which knows the selected
  // sheet.
  pbVorschau = SelEtikettNamed(new TSelEtikettPaintBox(this, GroupBox1), "pbVorschau");
  pbVorschau->setGeometry(13, 34, 150, 150);

  // As designed; the creation swaps the open and wizard buttons.
  BtnDesignWizzard =
    SelEtikettNamed(new QPushButton(QStringLiteral("Design Wizzard"), this), "BtnDesignWizzard");
  BtnDesignWizzard->setGeometry(8, 300, 110, 25);
  BtnOeffnen = SelEtikettNamed(new QPushButton(QStringLiteral("Öffnen..."), this), "BtnOeffnen");
  BtnOeffnen->setGeometry(124, 300, 110, 25);
  cmdNeu = SelEtikettNamed(new QPushButton(QStringLiteral("&Neu..."), this), "cmdNeu");
  cmdNeu->setGeometry(8, 300, 75, 25);
  cmdLoeschen = SelEtikettNamed(new QPushButton(QStringLiteral("&Löschen"), this), "cmdLoeschen");
  cmdLoeschen->setGeometry(88, 300, 75, 25);
  cmdAendern = SelEtikettNamed(new QPushButton(QStringLiteral("&Ändern..."), this), "cmdAendern");
  cmdAendern->setGeometry(168, 300, 75, 25);
  BtnOK = SelEtikettNamed(new QPushButton(QStringLiteral("OK"), this), "BtnOK");
  BtnOK->setGeometry(454, 300, 85, 25);
  BtnOK->setDefault(true);
  BtnAbbrechen = SelEtikettNamed(new QPushButton(QStringLiteral("Abbrechen"), this), "BtnAbbrechen");
  BtnAbbrechen->setGeometry(547, 300, 85, 25);
  // Open stays hidden unless the caller shows it (the first New of a run).
  BtnOeffnen->hide();

  connect(tab, &QTabBar::currentChanged, this, [this](int) { RunCommand([&] { tabChange(); }); });
  connect(lbEtikett, &QListWidget::itemClicked, this,
          [this](QListWidgetItem*) { RunCommand([&] { lbEtikettClick(); }); });
  // Keyboard moves act like clicks; code that selects blocks the signal and
  // runs the click itself where it should.
  connect(lbEtikett, &QListWidget::currentRowChanged, this,
          [this](int) { RunCommand([&] { lbEtikettClick(); }); });
  connect(lbEtikett, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem*) { RunCommand([&] { OKBtnClick(); }); });
  connect(rgAusrichtungItems, &QButtonGroup::idClicked, this,
          [this](int) { RunCommand([&] { rgAusrichtungClick(); }); });
  connect(BtnOK, &QPushButton::clicked, this, [this] { RunCommand([&] { OKBtnClick(); }); });
  connect(BtnAbbrechen, &QPushButton::clicked, this, [this] { RunCommand([&] { reject(); }); });
  connect(BtnOeffnen, &QPushButton::clicked, this, [this] { RunCommand([&] { BtnOeffnenClick(); }); });
  connect(BtnDesignWizzard, &QPushButton::clicked, this,
          [this] { RunCommand([&] { BtnDesignWizzardClick(); }); });
  connect(cmdNeu, &QPushButton::clicked, this, [this] { RunCommand([&] { cmdNeuClick(); }); });
  connect(cmdAendern, &QPushButton::clicked, this, [this] { RunCommand([&] { cmdAendernClick(); }); });
  connect(cmdLoeschen, &QPushButton::clicked, this, [this] { RunCommand([&] { cmdLoeschenClick(); }); });

  // FormCreate runs last, once every widget and connection exists.
  Loaded();
  FormCreate();
}

// Clears with the list's signals blocked, so no click handler runs while the dialog is being
// destroyed.
TDlgSelEtikett::~TDlgSelEtikett() { ClearList(); }

void TDlgSelEtikett::BeforeLocalize()
{
  AddDefaultKey(QStringLiteral("ID_Grusskarten"));
  AddDefaultKey(QStringLiteral("ID_Geschaeftskarten"));
}

// The list fills the area below the tabs with a 5 px inset. Example: a 440 x 282 panel with a 25
// px tab bar puts the list at (5, 30, 430, 247).
void TDlgSelEtikett::PlaceList()
{
  const QRect frame(0, tab->height(), tabPanel->width(), tabPanel->height() - tab->height());
  lbEtikett->setGeometry(frame.adjusted(5, 5, -5, -5));
}

bool TDlgSelEtikett::eventFilter(QObject* Watched, QEvent* Event)
{
  // The panel grows and shrinks with the texts of its tabs.
  if (Watched == tabPanel && Event->type() == QEvent::Resize && lbEtikett->isVisibleTo(this))
    PlaceList();
  return TLocalizerForm::eventFilter(Watched, Event);
}

void TDlgSelEtikett::FormCreate()
{
  QFont f = font();
  // The dialog's font becomes the status font; the delegate draws and measures row names with the
  // list's font inherited from it.
  AssignStatusFont(f);
  setFont(f);

  // Signals are blocked so that tabChange runs exactly once, explicitly, rather than also from the
  // signal.
  tab->blockSignals(true);
  tab->setCurrentIndex(0);
  tab->blockSignals(false);
  tabChange();
  BtnDesignWizzard->hide();

  // Language 2 renames tab 5, language 1 keeps it, and any other language removes it.
  const int language = Localizer().LanguageIndex();
  if (language == 2)
    tab->setTabText(5, QStringLiteral("Multimédia Belvo"));
  else if (language != 1)
    tab->removeTab(5);

  // Swaps the two buttons' x positions: with 8 and 124, the wizard moves to 124 and Open to 8.
  const int x = BtnDesignWizzard->x();
  BtnDesignWizzard->move(BtnOeffnen->x(), BtnDesignWizzard->y());
  BtnOeffnen->move(x, BtnOeffnen->y());
  cmdNeu->hide();
  cmdAendern->hide();
  cmdLoeschen->hide();

  lbEtikett->show();
  PlaceList();
  tabPanel->installEventFilter(this);

  TVXRegIniFile& ini = GetRegIniFile();
  const int defTab = ini.ReadInteger(SelEtikettSection, QStringLiteral("DefTab"), 0);
  // The saved tab is range-checked. When tab 5 has been removed, a stored 5 leaves the first tab
  // in place.
  if (defTab >= 0 && defTab < tab->count()) {
    tab->blockSignals(true);
    tab->setCurrentIndex(defTab);
    tab->blockSignals(false);
    tabChange();
  }
  const int defVorlage = ini.ReadInteger(SelEtikettSection, QStringLiteral("DefVorlage"), 0);
  // setCurrentRow emits nothing when the row is already 0, so the explicit click makes sure the
  // buttons and preview always match the restored row.
  if (defVorlage >= 0 && defVorlage < lbEtikett->count()) {
    lbEtikett->setCurrentRow(defVorlage);
    lbEtikettClick();
  }
  lbEtikett->setFocus();
}

void TDlgSelEtikett::ClearList()
{
  const QSignalBlocker block(lbEtikett);
  lbEtikett->clear();
  FSheets.clear();
}

void TDlgSelEtikett::AddSheet(int Nr, const QString& Bezeichnung, const QString& Vorlage, float Breite,
                              float Hoehe, float RandLinks, float RandOben, float AbstandX, float AbstandY,
                              int AnzahlX, int AnzahlY, float Eckradius)
{
  // Each sheet is appended to FSheets as the item is added, so row i always shows FSheets[i]. The
  // item text is Nr, which RowNumber and lbEtikettClick read back.
  auto e = std::make_unique<TEtikett>();
  e->SetBezeichnungMadeByProgram(Bezeichnung);
  e->SetVorlage(Vorlage);
  e->SetLayout({Breite, Hoehe, RandLinks, RandOben, AbstandX, AbstandY, AnzahlX, AnzahlY});
  e->SetEckradius(Eckradius);
  FSheets.push_back(std::move(e));
  const QSignalBlocker block(lbEtikett);
  lbEtikett->addItem(QString::number(Nr));
}

void TDlgSelEtikett::tabChange()
{
  ClearList();
  FDurchmesser = Localizer().ReadDefaultText(QStringLiteral("ID_DURCHMESSER"));
  const int language = Localizer().LanguageIndex();
  for (const TCDVorlage& V : CDVorlagen(tab->currentIndex())) {
    // Templates with a negative Sprache appear in every language; the rest appear only in their
    // own.
    if (V.Sprache >= 0 && V.Sprache != language)
      continue;
    QString text = GetLangSectionText(QStringLiteral("TemplateQUIRA"),
                                      QStringLiteral("ID_REF") + QString::fromLatin1(V.Artikel));
    const QString groesse = SelEtikettGroesse(V, FDurchmesser);
    if (!groesse.isEmpty())
      text += QStringLiteral(" - ") + groesse;
    AddSheet(V.Nr, text, QString::fromLatin1(V.Vorlage), V.Breite, V.Hoehe, V.RandLinks, V.RandOben,
             V.AbstandX, V.AbstandY, V.AnzahlX, V.AnzahlY, V.Eckradius);
    TEtikett& e = *FSheets.back();
    // Only templates with a positive page width override the page size.
    if (V.SeitenBreite > 0) {
      e.SetSeitenBreite(V.SeitenBreite);
      e.SetSeitenHoehe(V.SeitenHoehe);
    }
    if (V.Quer)
      e.SetQuer(true);
  }
  // Row 0 is selected silently. The single click afterwards also runs on an empty list, where
  // lbEtikettClick returns at once.
  if (lbEtikett->count() > 0) {
    const QSignalBlocker block(lbEtikett);
    lbEtikett->setCurrentRow(0);
  }
  lbEtikettClick();
}

TEtikett* TDlgSelEtikett::EtikettAt(int Index) const
{
  if (Index < 0 || Index >= int(FSheets.size()))
    return nullptr;
  // Returns null for -1 (no current row) and for any index past FSheets.
  return FSheets[size_t(Index)].get();
}

TEtikett* TDlgSelEtikett::GetSelectedEtikett() const { return EtikettAt(lbEtikett->currentRow()); }

// Returns -1 for a missing row or text that is not a number. cmdLoeschenClick's nr <= 100 test
// then rejects the row.
int TDlgSelEtikett::RowNumber(int Index) const
{
  const QListWidgetItem* item = lbEtikett->item(Index);
  bool ok = false;
  const int n = item ? item->text().toInt(&ok) : 0;
  return ok ? n : -1;
}

// checkedId is -1 when no button is checked; that counts as portrait (0).
int TDlgSelEtikett::Ausrichtung() const { return std::max(0, rgAusrichtungItems->checkedId()); }

void TDlgSelEtikett::SetAusrichtung(int Index)
{
  // An index without a button changes nothing.
  if (QAbstractButton* b = rgAusrichtungItems->button(Index))
    b->setChecked(true);
}

void TDlgSelEtikett::lbEtikettClick()
{
  TEtikett* e = GetSelectedEtikett();
  if (!e)
    return;
  // Each sheet carries its own orientation. eoKeinQuer locks the choice, and the wizard is enabled
  // only when the sheet has wizard data.
  SetAusrichtung(e->Quer ? 1 : 0);
  pbVorschau->update();
  rgAusrichtung->setEnabled(!(e->Optionen & eoKeinQuer));
  BtnDesignWizzard->setEnabled(e->WizDlgDaten.Count() > 0);
  // Only the user's own sheets can be changed or deleted.
  bool ok = false;
  const QListWidgetItem* item = lbEtikett->currentItem();
  const int nr = item ? item->text().toInt(&ok) : 0;
  // Numbers above 100 are the user's sheets; cmdNeuClick never hands out fewer than 101.
  cmdLoeschen->setEnabled(ok && nr > 100);
  cmdAendern->setEnabled(ok && nr > 100);
}

void TDlgSelEtikett::SelectEtikett(const TEtikett& Sheet)
{
  {
    const QSignalBlocker block(lbEtikett);
    // Row 0 is the fallback. When no sheet IsEqual to Sheet, row 0 stays selected without a click.
    lbEtikett->setCurrentRow(0);
  }
  for (int i = 0; i < int(FSheets.size()); ++i)
    if (FSheets[size_t(i)]->IsEqual(Sheet)) {
      const QSignalBlocker block(lbEtikett);
      lbEtikett->setCurrentRow(i);
      lbEtikettClick();
      return;
    }
}

void TDlgSelEtikett::rgAusrichtungClick()
{
  if (TEtikett* e = GetSelectedEtikett())
    e->SetQuer(Ausrichtung() == 1);
  pbVorschau->update();
}

void TDlgSelEtikett::SetVorschauScaling(TCustomScaler& Scaler, float W, float H, bool Quer, int BoxW,
                                        int BoxH)
{
  // A zero or negative size leaves the scaler untouched.
  if (W <= 0 || H <= 0)
    return;
  // The long side is fitted to the box side it lies along, and the other axis is offset by half
  // the difference between drawn size and box. Example: W 100, H 200, portrait, 150 x 150 box
  // gives a zoom of 149/200 = 0.745, a drawn width of about 74.5, and an X offset of about (74.5 -
  // 150) / 2. In landscape the long side spans the box width instead.
  if (H > W) {
    if (!Quer) {
      Scaler.SetZoom(float(BoxH - 1) / H);
      Scaler.SetPhysOffsetX((Scaler.XToDevice(W) - BoxW) / 2);
    } else {
      Scaler.SetZoom(float(BoxW - 1) / H);
      Scaler.SetPhysOffsetY((Scaler.YToDevice(W) - BoxH) / 2);
    }
  } else if (!Quer) {
    Scaler.SetZoom(float(BoxW - 1) / W);
    Scaler.SetPhysOffsetY((Scaler.YToDevice(H) - BoxH) / 2);
  } else {
    Scaler.SetZoom(float(BoxH - 1) / W);
    Scaler.SetPhysOffsetX((Scaler.XToDevice(H) - BoxW) / 2);
  }
}

void TDlgSelEtikett::PaintVorschau(QWidget* Device)
{
  TEtikett* e = GetSelectedEtikett();
  QPainter p(Device);
  if (!e)
    return;
  // The radio choice is applied before drawing, so the preview matches the buttons even before the
  // sheet is confirmed.
  e->SetQuer(Ausrichtung() == 1);
  platform::PainterCanvas c(&p, platform::DT_RASDISPLAY, platform::Screen().PixelsPerInchX(),
                            platform::Screen().PixelsPerInchY());
  TScaleCanvas canvas(&c);
  // Canvas units are millimetres, so the zoom below is device pixels per mm, based on the screen's
  // pixels per inch.
  canvas.Reset(sdMillimetre);
  c.GetBrush().Color = clWhite;
  // Scales by the page size (SeitenBreite/SeitenHoehe), so the whole page fits in the box and not
  // just one label.
  SetVorschauScaling(canvas, e->SeitenBreite, e->SeitenHoehe, e->Quer, Device->width(), Device->height());
  e->DrawBogen(canvas);
}

// Stores the orientation on the sheet, saves row and tab for FormCreate's next restore, then
// closes with Result.
void TDlgSelEtikett::Bestaetigen(int Result)
{
  if (TEtikett* e = GetSelectedEtikett())
    e->SetQuer(Ausrichtung() == 1);
  TVXRegIniFile& ini = GetRegIniFile();
  ini.WriteInteger(SelEtikettSection, QStringLiteral("DefVorlage"), lbEtikett->currentRow());
  ini.WriteInteger(SelEtikettSection, QStringLiteral("DefTab"), tab->currentIndex());
  done(Result);
}

void TDlgSelEtikett::OKBtnClick() { Bestaetigen(Accepted); }

void TDlgSelEtikett::BtnDesignWizzardClick() { Bestaetigen(mrDesignWizzard); }

// Closes without storing orientation, row or tab.
void TDlgSelEtikett::BtnOeffnenClick() { done(mrOeffnen); }

void TDlgSelEtikett::cmdNeuClick()
{
  TDlgDefEtikett dlg(this);
  if (dlg.exec() != QDialog::Accepted)
    return;
  auto e = std::make_unique<TEtikett>();
  dlg.GetValues(*e);
  e->SetVorlage(SelEtikettUserVorlage(*e));
  // The new number follows the last row's number and is never below 101. Example: a last row of 12
  // gives 101, and a last row of 105 gives 106.
  const int last = lbEtikett->count() > 0 ? RowNumber(lbEtikett->count() - 1) : 0;
  const int nr = std::max(101, last + 1);
  // Saved under that number as key, so a later delete removes the same key.
  e->SaveToRegistry(SelEtikettVorlagen, QString::number(nr));
  FSheets.push_back(std::move(e));
  {
    // The row is added and selected silently, followed by a single click for the new sheet.
    const QSignalBlocker block(lbEtikett);
    lbEtikett->addItem(QString::number(nr));
    lbEtikett->setCurrentRow(lbEtikett->count() - 1);
  }
  lbEtikettClick();
}

void TDlgSelEtikett::cmdAendernClick()
{
  TEtikett* e = GetSelectedEtikett();
  if (!e)
    return;
  TDlgDefEtikett dlg(this);
  dlg.SetValues(*e);
  if (dlg.exec() != QDialog::Accepted)
    return;
  dlg.GetValues(*e);
  e->SetVorlage(SelEtikettUserVorlage(*e));
  // Saved under the row's existing number, replacing the stored sheet.
  e->SaveToRegistry(SelEtikettVorlagen, QString::number(RowNumber(lbEtikett->currentRow())));
  // The delegate draws the name from the sheet, so a repaint shows the edited name.
  lbEtikett->viewport()->update();
  pbVorschau->update();
}

void TDlgSelEtikett::cmdLoeschenClick()
{
  const int row = lbEtikett->currentRow();
  const int nr = RowNumber(row);
  // Only user sheets (numbers above 100) are deleted; the list's own templates never are.
  if (row < 0 || nr <= 100)
    return;
  if (platform::Messages().MessageBox(GetLangText(QStringLiteral("IDS_DLGSELETIKETTMSG1")), QString(),
                                      platform::MsgType::Confirmation,
                                      platform::mbYes | platform::mbNo) != platform::mbYes)
    return;
  // The settings key goes first. The list item and FSheets entry at the same row are removed
  // together so indices stay aligned, and selection falls back to row 0.
  GetRegIniFile().DeleteKey(SelEtikettVorlagen, QString::number(nr));
  {
    const QSignalBlocker block(lbEtikett);
    delete lbEtikett->takeItem(row);
    FSheets.erase(FSheets.begin() + row);
    if (lbEtikett->count() > 0)
      lbEtikett->setCurrentRow(0);
  }
  lbEtikettClick();
}

bool ExecuteEtikettentyp(QWidget* Parent, const TEtikett& Current, TEtikett& Chosen)
{
  TDlgSelEtikett dlg(Parent);
  dlg.SelectEtikett(Current);
  // Set after SelectEtikett, whose click took the orientation from the matching sheet, so
  // Current's orientation prevails.
  dlg.SetAusrichtung(Current.Quer ? 1 : 0);
  // Only Accepted copies a sheet; any other dialog result returns false and leaves Chosen
  // unchanged.
  if (dlg.exec() != QDialog::Accepted)
    return false;
  const TEtikett* e = dlg.GetSelectedEtikett();
  if (!e)
    return false;
  Chosen.Assign(*e);
  return true;
}
