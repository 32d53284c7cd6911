/*
 * A dialog that edits its own TVXBarcode; EditBarcode copies a caller's barcode in, runs the
 * dialog modally and copies the values back only on OK. The constructor builds the widgets and
 * connects each control through RunCommand to a handler that writes the control's value into the
 * barcode and repaints the preview. FormShow fills the controls from the barcode on the first show
 * only. UpdateControls looks up a table row by barcode type to set the prompt, the valid
 * characters, the length limits, the add-on field and the check-digit controls. Key presses in the
 * two edits pass through eventFilter, which applies the barcode's key filter and the limits before
 * the edit sees them.
 */
#include "specials/ui/BarcodeDlg.h"

#include "core/Localizer.h"
#include "core/ScaleCanvas.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/FormUtils.h"
#include "core/ui/VXCtrlFocus.h"
#include "core/ui/kEnterAsTab.h"
#include "platform/CanvasPainter.h"
#include "platform/Services.h"
#include "specials/RecordSource.h"
#include "specials/VXBarcode.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

// The preview's paint box.
class TPaintBox : public QWidget
{
public:
  using QWidget::QWidget;
  // Called with a canvas over the QPainter at the screen's resolution.
  std::function<void(platform::Canvas&)> OnPaint;

protected:
  void paintEvent(QPaintEvent*) override
  {
    RunCommand([&] {
      QPainter p(this);
      platform::PainterCanvas c(&p, platform::DT_RASDISPLAY, platform::Screen().PixelsPerInchX(),
                                platform::Screen().PixelsPerInchY());
      if (OnPaint)
        OnPaint(c);
    });
  }
};

// Setting both WindowText and Text lets one call colour labels and line edits alike.
void SetTextColour(QWidget* W, const QColor& C)
{
  QPalette p = W->palette();
  p.setColor(QPalette::WindowText, C);
  p.setColor(QPalette::Text, C);
  W->setPalette(p);
}

} // namespace

TBarcodeDlg::TBarcodeDlg(QWidget* Parent) : TLocalizerForm(Parent), FBarcode(std::make_unique<TVXBarcode>())
{
  setObjectName(QStringLiteral("BarcodeDlg"));
  setWindowTitle(QStringLiteral("Barcode bearbeiten"));
  QFont f = font();
  AssignStatusFont(f);
  setFont(f);

  // Returns the widget, so a new widget can be named where it is made.
  auto named = [](QWidget* W, const char* Name) {
    W->setObjectName(QString::fromLatin1(Name));
    return W;
  };
  auto label = [&](const char* Name, const char* Text, QWidget* Parent) {
    auto* l = new QLabel(QString::fromUtf8(Text), Parent);
    named(l, Name);
    return l;
  };

  // Type.
  GroupBox1 = new QGroupBox(QStringLiteral("Barcodetyp"), this);
  named(GroupBox1, "GroupBox1");
  cbTyp = new QComboBox(GroupBox1);
  named(cbTyp, "cbTyp");
  auto* l1 = new QVBoxLayout(GroupBox1);
  l1->addWidget(cbTyp);

  // Text.
  GroupBox2 = new QGroupBox(QStringLiteral("Barcodetext"), this);
  named(GroupBox2, "GroupBox2");
  panDBFeld = new QFrame(GroupBox2);
  named(panDBFeld, "panDBFeld");
  Label1 = label("Label1", "Datenbankfeld:", panDBFeld);
  cbDatenbankfelder = new QComboBox(panDBFeld);
  named(cbDatenbankfelder, "cbDatenbankfelder");
  Label1->setBuddy(cbDatenbankfelder);
  auto* ldb = new QHBoxLayout(panDBFeld);
  ldb->setContentsMargins(0, 0, 0, 0);
  ldb->addWidget(Label1);
  ldb->addWidget(cbDatenbankfelder, 1);

  Panel1 = new QFrame(GroupBox2);
  named(Panel1, "Panel1");
  lblText = label("lblText", "", Panel1);
  edText = new QLineEdit(Panel1);
  named(edText, "edText");
  lblText->setBuddy(edText);
  lblZusatz = label("lblZusatz", "2 o. 5 Ziffern Zusatz", Panel1);
  edZusatz = new QLineEdit(Panel1);
  named(edZusatz, "edZusatz");
  lblZusatz->setBuddy(edZusatz);
  lblPruefzifferB = label("lblPruefzifferB", "Prüfziffer", Panel1);
  lblPruefziffer = label("lblPruefziffer", "", Panel1);
  lblValidEntriesB = label("lblValidEntriesB", "Gültige Eingabezeichen:", Panel1);
  lblValidEntries = label("lblValidEntries", "", Panel1);
  lblValidEntries->setWordWrap(true);
  auto* lt = new QGridLayout(Panel1);
  lt->setContentsMargins(0, 0, 0, 0);
  lt->addWidget(lblText, 0, 0, 1, 2);
  lt->addWidget(edText, 1, 0, 1, 2);
  lt->addWidget(lblZusatz, 2, 0);
  lt->addWidget(edZusatz, 2, 1);
  lt->addWidget(lblPruefzifferB, 3, 0);
  lt->addWidget(lblPruefziffer, 3, 1);
  lt->addWidget(lblValidEntriesB, 4, 0, 1, 2);
  lt->addWidget(lblValidEntries, 5, 0, 1, 2);
  lt->setColumnStretch(1, 1);
  auto* l2 = new QVBoxLayout(GroupBox2);
  l2->addWidget(panDBFeld);
  l2->addWidget(Panel1);
  l2->addStretch();

  // Options.
  GroupBox3 = new QGroupBox(QStringLiteral("Barcodeoptionen"), this);
  named(GroupBox3, "GroupBox3");
  chPruefziffer = new QCheckBox(QStringLiteral("Prüfziffer berechnen"), GroupBox3);
  named(chPruefziffer, "chPruefziffer");
  chPruefziffer->setChecked(true);
  chTextAnzeigen = new QCheckBox(QStringLiteral("Text anzeigen"), GroupBox3);
  named(chTextAnzeigen, "chTextAnzeigen");
  chTextAnzeigen->setChecked(true);
  chAECOCcompatible = new QCheckBox(QStringLiteral("AECOC compatible"), GroupBox3);
  named(chAECOCcompatible, "chAECOCcompatible");
  lblAECOC = label("lblAECOC", "(ver ayuda AECOC)", GroupBox3);
  // Hidden by default and shown in the constructor only when the language index is 4.
  chAECOCcompatible->hide();
  lblAECOC->hide();
  auto* l3 = new QGridLayout(GroupBox3);
  l3->addWidget(chPruefziffer, 0, 0, 1, 2);
  l3->addWidget(chTextAnzeigen, 1, 0, 1, 2);
  l3->addWidget(chAECOCcompatible, 2, 0);
  l3->addWidget(lblAECOC, 2, 1);
  l3->setColumnStretch(1, 1);

  // Preview: white, lowered bevel.
  panPreview = new QFrame(this);
  named(panPreview, "panPreview");
  panPreview->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panPreview->setAutoFillBackground(true);
  QPalette pp = panPreview->palette();
  pp.setColor(QPalette::Window, Qt::white);
  panPreview->setPalette(pp);
  panPreview->setMinimumSize(300, 150);
  auto* box = new TPaintBox(panPreview);
  pbPreview = box;
  named(pbPreview, "pbPreview");
  auto* lp = new QVBoxLayout(panPreview);
  lp->setContentsMargins(2, 2, 2, 2);
  lp->addWidget(pbPreview);
  FlattenPanelWhenThemed(panPreview);

  BtnOK = new QPushButton(QStringLiteral("OK"), this);
  named(BtnOK, "BtnOK");
  // OK is the default button; Abbrechen gets no auto-default, so it does not take that role when
  // it has the focus.
  BtnOK->setDefault(true);
  BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  named(BtnAbbrechen, "BtnAbbrechen");
  BtnAbbrechen->setAutoDefault(false);

  auto* left = new QVBoxLayout;
  left->addWidget(GroupBox1);
  left->addWidget(GroupBox2, 1);
  auto* right = new QVBoxLayout;
  right->addWidget(GroupBox3);
  right->addWidget(panPreview, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BtnOK);
  buttons->addWidget(BtnAbbrechen);
  right->addLayout(buttons);
  auto* main = new QHBoxLayout(this);
  main->addLayout(left, 1);
  main->addLayout(right, 1);
  resize(620, 380);

  kEnterAsTab1 = new TkEnterAsTab(this);
  kEnterAsTab1->setObjectName(QStringLiteral("kEnterAsTab1"));
  VXCtrlFocus1 = new TVXCtrlFocus(this);
  VXCtrlFocus1->setObjectName(QStringLiteral("VXCtrlFocus1"));
  // Check boxes keep their own colour.
  auto noCheckBoxes = [](QObject*, QObject* Comp, bool& Change, QColor&) {
    if (qobject_cast<QCheckBox*>(Comp))
      Change = false;
  };
  VXCtrlFocus1->OnBeforeFocus = noCheckBoxes;
  VXCtrlFocus1->OnAfterFocus = noCheckBoxes;

  // Create: the types, the barcode, the preview canvas.
  const QStringList& names = BarcodeTypeNames();
  // The item data equals the item's position; cbTypChange reads the position and FormShow searches
  // by data, and both give the same type.
  for (int i = 0; i < names.size(); ++i)
    cbTyp->addItem(names[i], i);
  FBarcode->SetWidth(70);
  FBarcode->SetHeight(20);
  // A 1×1 image keeps the scale canvas bound to a canvas outside painting; pbPreviewPaint swaps in
  // the paint box's canvas and then puts this one back.
  FScratch = std::make_unique<platform::ImageCanvas>(1, 1);
  FPreviewCanvas = std::make_unique<TScaleCanvas>(FScratch.get());
  FPreviewCanvas->Reset(sdScreen);
  FPreviewCanvas->SetZoom(0.8f);
  if (Localizer().LanguageIndex() == 4) {
    chAECOCcompatible->show();
    lblAECOC->show();
  }
  box->OnPaint = [this](platform::Canvas& C) { pbPreviewPaint(C); };

  // Wraps a handler so that, when the signal fires, it runs through RunCommand; the handler is
  // captured by value.
  auto cmd = [](auto F) { return [F] { RunCommand(F); }; };
  connect(cbTyp, &QComboBox::activated, this, cmd([this] { cbTypChange(); }));
  connect(edText, &QLineEdit::textChanged, this, cmd([this] { edTextChange(); }));
  connect(edZusatz, &QLineEdit::textChanged, this, cmd([this] { edZusatzChange(); }));
  connect(chPruefziffer, &QCheckBox::toggled, this, cmd([this] { chPruefzifferClick(); }));
  connect(chTextAnzeigen, &QCheckBox::toggled, this, cmd([this] { chTextAnzeigenClick(); }));
  connect(chAECOCcompatible, &QCheckBox::toggled, this, cmd([this] { chAECOCcompatibleClick(); }));
  connect(cbDatenbankfelder, &QComboBox::activated, this, cmd([this] { cbDatenbankfelderChange(); }));
  // What the user types or pastes stops at the limit, or at the length the
  // box had when that was longer.
  auto limit = [](QLineEdit* E, const int& Limit, const int& Before) {
    return [E, &Limit, &Before](const QString& T) {
      const int allowed = std::max(Limit, Before);
      if (Limit > 0 && T.size() > allowed)
        E->setText(T.left(allowed));
    };
  };
  connect(edText, &QLineEdit::textEdited, this, limit(edText, TextLimit, FTextBefore));
  connect(edZusatz, &QLineEdit::textEdited, this, limit(edZusatz, AddOnLimit, FAddOnBefore));
  // (After the edit signal: the length before the change is what it sees.)
  connect(edText, &QLineEdit::textChanged, this, [this](const QString& T) { FTextBefore = int(T.size()); });
  connect(edZusatz, &QLineEdit::textChanged, this,
          [this](const QString& T) { FAddOnBefore = int(T.size()); });
  connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  // Routes key presses in both edits through eventFilter below.
  edText->installEventFilter(this);
  edZusatz->installEventFilter(this);
  Loaded();
}

TBarcodeDlg::~TBarcodeDlg() = default;

void TBarcodeDlg::showEvent(QShowEvent* Event)
{
  TLocalizerForm::showEvent(Event);
  // Only the first show fills the controls, so showing the dialog again keeps the user's edits.
  if (!FShown) {
    FShown = true;
    RunCommand([this] { FormShow(); });
  }
}

bool TBarcodeDlg::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Event->type() == QEvent::KeyPress && (Watched == edText || Watched == edZusatz)) {
    auto* k = static_cast<QKeyEvent*>(Event);
    // Only keys that give exactly one character are filtered; all other keys pass on.
    if (k->text().size() != 1)
      return false;
    QChar key = k->text()[0];
    const QChar typed = key;
    bool refused = false;
    // FilterKey may replace the character or refuse it.
    RunCommand([&] { refused = !FilterKey(static_cast<QLineEdit*>(Watched), key); });
    if (refused)
      return true;
    auto* edit = static_cast<QLineEdit*>(Watched);
    const int limit = edit == edText ? TextLimit : AddOnLimit;
    // A printable key is refused when the text without its selection is already at the limit; with
    // a limit of 7 and 7 characters of which 2 are selected, 5 remain, so the key is let through
    // to replace the selection.
    if (key.unicode() >= 32 && limit > 0 && edit->text().size() - edit->selectedText().size() >= limit)
      return true;
    // When the filter changed the character, the new one is inserted and the original key press is
    // swallowed.
    if (key != typed) {
      static_cast<QLineEdit*>(Watched)->insert(QString(key));
      return true;
    }
  }
  return TLocalizerForm::eventFilter(Watched, Event);
}

bool TBarcodeDlg::FilterKey(QLineEdit*, QChar& Key)
{
  // The barcode sets Key to null to refuse it, which the dialog answers with a beep.
  FBarcode->FilterKey(Key);
  if (Key.isNull()) {
    platform::MessageBeep();
    return false;
  }
  return true;
}

void TBarcodeDlg::FormShow()
{
  // A type that has no entry gives -1, which leaves no item selected.
  const int i = cbTyp->findData(int(FBarcode->BarcodeType()));
  cbTyp->setCurrentIndex(i);
  edText->setText(FBarcode->Text());
  edZusatz->setText(FBarcode->AddOn());
  chPruefziffer->setChecked(FBarcode->CheckDigit());
  chTextAnzeigen->setChecked(FBarcode->ShowText());
  chAECOCcompatible->setChecked(FBarcode->AECOC());
  panDBFeld->setVisible(DataSet != nullptr);
  if (DataSet) {
    cbDatenbankfelder->clear();
    // The blank first entry stands for "no field", so index 0 means typed text.
    cbDatenbankfelder->addItem(QStringLiteral(" "));
    for (const TRecordField& f : DataSet->Fields())
      if (IsBarcodeFieldKind(f.Kind))
        cbDatenbankfelder->addItem(f.Name);
    const QString name = FBarcode->FieldName();
    // k is -1 when no name is stored or the name is not in the list; text entry stays on for -1
    // and 0 and goes off only for a real field.
    const int k = name.isEmpty() ? -1 : cbDatenbankfelder->findText(name);
    cbDatenbankfelder->setCurrentIndex(k);
    EnableTextEntry(k <= 0);
  }
  // When UpdateControls forces the check digit on, the box's toggled signal also writes that into
  // the barcode.
  UpdateControls();
  // The keyboard where the code is typed (the type list would take the
  // digits as a search of its own); with a field chosen, in the field list.
  if (edText->isEnabled())
    edText->setFocus();
  else
    cbDatenbankfelder->setFocus();
}

void TBarcodeDlg::LoadFieldValue(const QString& Name)
{
  QString v;
  // A field that gives no value leaves the text empty.
  if (!DataSet->FieldValue(Name, v))
    v.clear();
  edText->setText(v);
}

void TBarcodeDlg::cbTypChange()
{
  // The position doubles as the type number, because the types were added in order.
  FBarcode->SetBarcodeType(uint8_t(cbTyp->currentIndex()));
  // Clearing fires textChanged, so the barcode's text and add-on are emptied too.
  edText->clear();
  edZusatz->clear();
  const QString name =
    DataSet && cbDatenbankfelder->currentIndex() >= 0 ? cbDatenbankfelder->currentText() : QString();
  if (!name.trimmed().isEmpty()) {
    FBarcode->SetFieldName(name);
    DataSet->First();
    LoadFieldValue(name);
  } else {
    FBarcode->SetFieldName(QString());
  }
  UpdateControls();
  pbPreview->update();
}

void TBarcodeDlg::edTextChange()
{
  FBarcode->SetText(edText->text());
  pbPreview->update();
  // The check-digit label is refreshed only when the main text changes.
  lblPruefziffer->setText(FBarcode->GetCheckDigit());
}

void TBarcodeDlg::edZusatzChange()
{
  FBarcode->SetAddOn(edZusatz->text());
  pbPreview->update();
}

void TBarcodeDlg::chPruefzifferClick()
{
  FBarcode->SetCheckDigit(chPruefziffer->isChecked());
  pbPreview->update();
}

void TBarcodeDlg::chTextAnzeigenClick()
{
  FBarcode->SetShowText(chTextAnzeigen->isChecked());
  pbPreview->update();
}

void TBarcodeDlg::chAECOCcompatibleClick()
{
  FBarcode->SetAECOC(chAECOCcompatible->isChecked());
  pbPreview->update();
}

void TBarcodeDlg::cbDatenbankfelderChange()
{
  // Index 0 is the blank entry, which gives text entry back to the user.
  if (cbDatenbankfelder->currentIndex() > 0) {
    const QString name = cbDatenbankfelder->currentText();
    FBarcode->SetFieldName(name);
    if (DataSet)
      LoadFieldValue(name);
    EnableTextEntry(false);
  } else {
    FBarcode->SetFieldName(QString());
    EnableTextEntry(true);
  }
}

void TBarcodeDlg::pbPreviewPaint(platform::Canvas& Canvas)
{
  TScaleCanvas& c = *FPreviewCanvas;
  c.Canvas = &Canvas;
  // Offsets the scroll by half the box's width and height.
  c.SetScrollX(-(pbPreview->width() / 2));
  c.SetScrollY(-(pbPreview->height() / 2));
  // Only the low seven bits give the type number used to pick the zoom.
  const uint8_t t = FBarcode->BarcodeType() & 0x7F;
  if (t == btITF14)
    c.SetZoom(0.65f);
  else if (t == btEAN8 || t == btEAN13 || t == btUPC_A || t == btUPC_E)
    c.SetZoom(0.5f);
  else
    c.SetZoom(0.8f);
  // FontChanged runs after each canvas swap; restoring the scratch canvas keeps the scale canvas
  // from holding the paint box's canvas once painting ends.
  c.FontChanged();
  FBarcode->DrawOnScreen(c);
  c.Canvas = FScratch.get();
  c.FontChanged();
}

void TBarcodeDlg::UpdateControls()
{
  // Everything is first set back to the defaults (hidden, enabled, no limits), and the row for the
  // type then turns on what that type needs.
  lblPruefziffer->hide();
  lblPruefzifferB->hide();
  lblZusatz->hide();
  edZusatz->hide();
  chPruefziffer->setEnabled(true);
  TextLimit = 0;
  AddOnLimit = 0;

  struct TRow
  {
    const char* Hint;
    // Read through GetLangText when ValidIsKey is set, otherwise shown as UTF-8 text.
    const char* Valid; // a text key, or a literal list
    bool ValidIsKey;
    bool ForceCheck;
    int Limit; // 0: none
    bool AddOn;
    bool CheckLabels;
  };
  static const char* const Code128Chars = "0-9, A-Z, !\"#$%&`()*+,-./:;<=>?\xc2\xa7";
  // One row per type number, in type order, as the trailing comments name them.
  static const TRow rows[BarcodeTypeCount] = {
    {"IDS_BARCODE1", "IDS_BARCODE2", true, true, 7, true, true},    // EAN 8
    {"IDS_BARCODE3", "IDS_BARCODE2", true, true, 12, true, true},   // EAN 13
    {"IDS_BARCODE4", "IDS_BARCODE2", true, true, 48, false, false}, // EAN 128
    // The prompts that name a largest length ("bis zu 30 Zeichen") hold to it.
    {"IDS_BARCODE5", "IDS_BARCODE2", true, false, 30, false, false},      // 2/5 standard
    {"IDS_BARCODE5", "IDS_BARCODE2", true, false, 30, false, false},      // 2/5 interleaved
    {"IDS_BARCODE6", Code128Chars, false, true, 70, false, false},        // Code 128
    {"IDS_BARCODE7", "0-9, A-Z, -.$/+%", false, false, 30, false, false}, // Code 39
    {"IDS_BARCODE7", "0-9, -$:/.+", false, true, 30, false, false},       // Codabar
    {"IDS_BARCODE7", "0-9, A-Z, -.$/+%", false, true, 30, false, false},  // Code 93
    {"IDS_BARCODE11", "IDS_BARCODE2", true, true, 13, false, true},       // ITF-14
    {"IDS_BARCODE9", "IDS_BARCODE2", true, true, 11, true, true},         // UPC-A
    {"IDS_BARCODE10", "IDS_BARCODE2", true, true, 7, true, true},         // UPC-E
  };
  const uint8_t t = FBarcode->BarcodeType() & 0x7F;
  // An unknown type keeps the reset state, in which limits of 0 mean no limit.
  if (t >= BarcodeTypeCount)
    return;
  const TRow& r = rows[t];
  lblText->setText(GetLangText(QString::fromLatin1(r.Hint)));
  lblValidEntries->setText(r.ValidIsKey ? GetLangText(QString::fromLatin1(r.Valid))
                                        : QString::fromUtf8(r.Valid));
  // The check box is ticked and then locked, so these types always compute a check digit.
  if (r.ForceCheck) {
    chPruefziffer->setChecked(true);
    chPruefziffer->setEnabled(false);
  }
  TextLimit = r.Limit;
  if (r.AddOn) {
    lblZusatz->show();
    edZusatz->show();
    // Five characters, the longer of the two lengths the add-on label offers.
    AddOnLimit = 5;
  }
  if (r.CheckLabels) {
    lblPruefziffer->show();
    lblPruefzifferB->show();
  }
}

void TBarcodeDlg::EnableTextEntry(bool Value)
{
  edText->setEnabled(Value);
  edZusatz->setEnabled(Value);
  const QPalette& app = palette();
  // Disabled edits take the button colour as their background; enabled ones take the active base
  // colour.
  const QColor background = Value ? app.color(QPalette::Active, QPalette::Base) : app.color(QPalette::Button);
  for (QLineEdit* e : {edText, edZusatz}) {
    QPalette p = e->palette();
    p.setColor(QPalette::Base, background);
    e->setPalette(p);
  }
  const QColor text =
    Value ? app.color(QPalette::Active, QPalette::Text) : app.color(QPalette::Disabled, QPalette::Text);
  // The labels take the same text colour, so the whole text section looks disabled together.
  for (QWidget* w : {static_cast<QWidget*>(edText), static_cast<QWidget*>(edZusatz),
                     static_cast<QWidget*>(lblPruefziffer), static_cast<QWidget*>(lblPruefzifferB),
                     static_cast<QWidget*>(lblText), static_cast<QWidget*>(lblZusatz),
                     static_cast<QWidget*>(lblValidEntriesB), static_cast<QWidget*>(lblValidEntries)})
    SetTextColour(w, text);
}

bool EditBarcode(TVXBarcode& Barcode, TRecordSource* DataSet, QWidget* Parent)
{
  TBarcodeDlg dlg(Parent);
  // The settings are copied through the setters one by one; the dialog's barcode keeps its own 70
  // × 20 size for the preview.
  TVXBarcode& b = dlg.Barcode();
  b.SetBarcodeType(Barcode.BarcodeType());
  b.SetText(Barcode.Text());
  b.SetAddOn(Barcode.AddOn());
  b.SetCheckDigit(Barcode.CheckDigit());
  b.SetShowText(Barcode.ShowText());
  b.SetAECOC(Barcode.AECOC());
  b.SetFieldName(Barcode.FieldName());
  dlg.DataSet = DataSet;
  // On cancel the caller's barcode is left as it was.
  if (dlg.exec() != QDialog::Accepted)
    return false;
  Barcode.SetBarcodeType(b.BarcodeType());
  Barcode.SetText(b.Text());
  Barcode.SetAddOn(b.AddOn());
  Barcode.SetCheckDigit(b.CheckDigit());
  Barcode.SetShowText(b.ShowText());
  Barcode.SetAECOC(b.AECOC());
  Barcode.SetFieldName(b.FieldName());
  return true;
}
