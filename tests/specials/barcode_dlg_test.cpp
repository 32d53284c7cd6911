// The barcode dialog driven as a user would: choosing types, typing,
// choosing data fields, OK and Cancel; and pictures of it for a look.
#include "BarcodeTestSupport.h"

#include "core/LocalizerEnv.h"
#include "core/ui/kEnterAsTab.h"
#include "specials/RecordSource.h"
#include "specials/ui/BarcodeDlg.h"

#include <gtest/gtest.h>

#include <QFile>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace specials_barcode_dlg_test_cases {

namespace {

// A data source of three records.
class FakeRecords : public TRecordSource
{
public:
  QList<TRecordField> Fields() const override
  {
    return {{"Artikel", TRecordFieldKind::String},
            {"Bild", TRecordFieldKind::Blob},
            {"EAN", TRecordFieldKind::LargeInt},
            {"Datum", TRecordFieldKind::Date},
            {"Menge", TRecordFieldKind::Integer}};
  }
  void First() override
  {
    Current = 0;
    ++FirstCalls;
  }
  bool FieldValue(const QString& Name, QString& Value) const override
  {
    static const QStringList ean = {"400638133393", "590123412345", "871125300120"};
    static const QStringList art = {"Schraube M4", "Mutter M4", "Scheibe"};
    if (Name == "EAN")
      Value = ean[Current];
    else if (Name == "Artikel")
      Value = art[Current];
    else if (Name == "Menge")
      Value = QString::number(100 * (Current + 1));
    else
      return false;
    return true;
  }
  int Current = 2;
  int FirstCalls = 0;
};

class BarcodeDlgTest : public ::testing::Test
{
protected:
  TLocalizerEnv Env;

  std::unique_ptr<TBarcodeDlg> Open(uint8_t Type, const QString& Text = {}, bool Check = true,
                                    TRecordSource* Records = nullptr, const QString& Field = {})
  {
    auto d = std::make_unique<TBarcodeDlg>();
    d->Barcode().SetBarcodeType(Type);
    d->Barcode().SetText(Text);
    d->Barcode().SetCheckDigit(Check);
    d->Barcode().SetFieldName(Field);
    d->DataSet = Records;
    d->show();
    d->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(d.get()));
    return d;
  }

  // Picks a type with the keyboard, as a user would in the drop-down list.
  static void ChooseType(TBarcodeDlg& D, int Type)
  {
    D.cbTyp->setFocus();
    QTest::keyClick(D.cbTyp, Qt::Key_Home);
    for (int i = 0; i < Type; ++i)
      QTest::keyClick(D.cbTyp, Qt::Key_Down);
    ASSERT_EQ(D.cbTyp->currentIndex(), Type);
  }

  // Types Keys; letters beyond ASCII come as key events with their text,
  // as a keyboard layout delivers them.
  static void TypeInto(QLineEdit* E, const QString& Keys)
  {
    E->setFocus();
    for (QChar c : Keys) {
      if (c.unicode() < 128) {
        QTest::keyClick(E, char(c.unicode()));
      } else {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(E, &press);
        QApplication::sendEvent(E, &release);
      }
    }
  }
};

} // namespace

// What each type shows: the hint, the valid characters, the check-digit box,
// the length limit, the add-on box and the check-digit labels.
TEST_F(BarcodeDlgTest, ControlsPerType)
{
  struct Row
  {
    QString Hint, Valid;
    bool Forced;
    int Limit;
    bool AddOn, CheckLabels;
  };
  const QString all = GetLangText("IDS_BARCODE2");
  const Row rows[BarcodeTypeCount] = {
    {GetLangText("IDS_BARCODE1"), all, true, 7, true, true},
    {GetLangText("IDS_BARCODE3"), all, true, 12, true, true},
    {GetLangText("IDS_BARCODE4"), all, true, 48, false, false},
    {GetLangText("IDS_BARCODE5"), all, false, 30, false, false},
    {GetLangText("IDS_BARCODE5"), all, false, 30, false, false},
    {GetLangText("IDS_BARCODE6"), u"0-9, A-Z, !\"#$%&`()*+,-./:;<=>?§"_qs, true, 70, false, false},
    {GetLangText("IDS_BARCODE7"), "0-9, A-Z, -.$/+%", false, 30, false, false},
    {GetLangText("IDS_BARCODE7"), "0-9, -$:/.+", true, 30, false, false},
    {GetLangText("IDS_BARCODE7"), "0-9, A-Z, -.$/+%", true, 30, false, false},
    {GetLangText("IDS_BARCODE11"), all, true, 13, false, true},
    {GetLangText("IDS_BARCODE9"), all, true, 11, true, true},
    {GetLangText("IDS_BARCODE10"), all, true, 7, true, true},
  };
  EXPECT_EQ(rows[0].Hint, "Bitte geben Sie 7 Ziffern ein:");
  auto d = Open(btCode39, "", false);
  for (int t = 0; t < BarcodeTypeCount; ++t) {
    ChooseType(*d, t);
    const Row& r = rows[t];
    SCOPED_TRACE(t);
    EXPECT_EQ(d->Barcode().BarcodeType(), t);
    EXPECT_EQ(d->lblText->text(), r.Hint);
    EXPECT_EQ(d->lblValidEntries->text(), r.Valid);
    EXPECT_EQ(d->chPruefziffer->isEnabled(), !r.Forced);
    if (r.Forced) {
      EXPECT_TRUE(d->chPruefziffer->isChecked());
    }
    EXPECT_EQ(d->TextLimit, r.Limit);
    EXPECT_EQ(d->edZusatz->isVisible(), r.AddOn);
    EXPECT_EQ(d->lblZusatz->isVisible(), r.AddOn);
    EXPECT_EQ(d->AddOnLimit, r.AddOn ? 5 : 0);
    EXPECT_EQ(d->lblPruefziffer->isVisible(), r.CheckLabels);
    EXPECT_EQ(d->lblPruefzifferB->isVisible(), r.CheckLabels);
    EXPECT_FALSE(d->panDBFeld->isVisible());
  }
}

// Code 39 with the check digit off keeps the box clear and free; Code 93
// ticks and locks it and turns the check digit on; back at Code 39 it stays
// ticked.
TEST_F(BarcodeDlgTest, CheckDigitBoxThroughTypeChanges)
{
  auto d = Open(btCode39, "ABC", false);
  EXPECT_FALSE(d->chPruefziffer->isChecked());
  EXPECT_TRUE(d->chPruefziffer->isEnabled());
  EXPECT_EQ(d->edText->text(), "ABC");
  ChooseType(*d, btCode93);
  EXPECT_TRUE(d->chPruefziffer->isChecked());
  EXPECT_FALSE(d->chPruefziffer->isEnabled());
  EXPECT_TRUE(d->Barcode().CheckDigit());
  ChooseType(*d, btCode39);
  EXPECT_TRUE(d->chPruefziffer->isChecked());
  EXPECT_TRUE(d->chPruefziffer->isEnabled());
  // The user clears it again.
  QTest::mouseClick(d->chPruefziffer, Qt::LeftButton, {}, QPoint(5, d->chPruefziffer->height() / 2));
  EXPECT_FALSE(d->Barcode().CheckDigit());
}

// A type change empties text and add-on (without a data source the field
// name stays empty); typing shows the check digit; a refused key beeps and
// is not taken; letters become capitals where the symbology wants them.
TEST_F(BarcodeDlgTest, TypingAndTypeChange)
{
  auto d = Open(btEAN13, "400638133393");
  EXPECT_EQ(d->lblPruefziffer->text(), "1");
  TypeInto(d->edZusatz, "12");
  EXPECT_EQ(d->Barcode().AddOn(), "12");
  ChooseType(*d, btEAN8);
  EXPECT_EQ(d->edText->text(), QString());
  EXPECT_EQ(d->edZusatz->text(), QString());
  EXPECT_EQ(d->Barcode().Text(), QString());
  EXPECT_EQ(d->Barcode().FieldName(), QString());

  TypeInto(d->edText, "12a34-567");
  EXPECT_EQ(d->edText->text(), "1234567");
  EXPECT_EQ(Env.Fakes.Messages->Beeps, 2);
  EXPECT_EQ(d->lblPruefziffer->text(), "0");
  // The eighth digit no longer goes in.
  TypeInto(d->edText, "8");
  EXPECT_EQ(d->edText->text(), "1234567");
  // The add-on box filters as the text box does.
  TypeInto(d->edZusatz, "x");
  EXPECT_EQ(Env.Fakes.Messages->Beeps, 3);

  ChooseType(*d, btCode39);
  TypeInto(d->edText, "lot 4*2");
  EXPECT_EQ(d->edText->text(), "LOT 42");
  EXPECT_EQ(Env.Fakes.Messages->Beeps, 4);
  ChooseType(*d, btCode128);
  TypeInto(d->edText, u"Größe €"_qs);
  EXPECT_EQ(d->edText->text(), u"Größe "_qs);
}

// The dialog opens with the keyboard where the code is typed: digits typed
// at once are the barcode's text, the type stays. With a field chosen the
// keyboard is in the field list.
TEST_F(BarcodeDlgTest, OpensWithTheKeyboardInTheText)
{
  for (const uint8_t Type : {uint8_t(btEAN13), uint8_t(btCode39), uint8_t(btCode128)}) {
    SCOPED_TRACE(Type);
    auto d = Open(Type, "");
    QWidget* focus = QApplication::focusWidget();
    ASSERT_EQ(focus, d->edText);
    QTest::keyClicks(focus, "4006381");
    EXPECT_EQ(d->edText->text(), "4006381");
    EXPECT_EQ(d->Barcode().Text(), "4006381");
    EXPECT_EQ(d->cbTyp->currentIndex(), Type);
  }
  FakeRecords rec;
  auto d = Open(btCode128, "Scheibe", true, &rec, "Artikel");
  EXPECT_EQ(QApplication::focusWidget(), d->cbDatenbankfelder);
}

// The prompts that name a largest length hold to it: 30 characters of
// Code 39 (and the others that share its prompt), whether typed or pasted;
// a longer text stored before is shown whole and keeps what the user does
// not delete.
TEST_F(BarcodeDlgTest, APromptsLengthIsTheLimit)
{
  const QString ThirtySix = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
  for (const uint8_t Type : {uint8_t(btCode39), uint8_t(btCode93), uint8_t(btCodabar)}) {
    SCOPED_TRACE(Type);
    const QString Typed = Type == btCodabar ? QStringLiteral("1234567890").repeated(4) : ThirtySix;
    auto d = Open(Type, "");
    EXPECT_EQ(d->lblText->text(), "Bitte geben Sie bis zu 30 Zeichen ein:");
    TypeInto(d->edText, Typed);
    EXPECT_EQ(d->edText->text(), Typed.left(30));
    // Pasted with Ctrl+V (its text the control character a keyboard gives
    // it): cut at the same length.
    d->edText->selectAll();
    QTest::keyClick(d->edText, Qt::Key_Backspace);
    ASSERT_EQ(d->edText->text(), QString());
    QApplication::clipboard()->setText(Typed);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QString(QChar(0x16)));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier, QString(QChar(0x16)));
    QApplication::sendEvent(d->edText, &press);
    QApplication::sendEvent(d->edText, &release);
    EXPECT_EQ(d->edText->text(), Typed.left(30));
  }
  auto d = Open(btCode39, ThirtySix);
  EXPECT_EQ(d->edText->text(), ThirtySix);
  d->edText->setFocus();
  d->edText->end(false);
  QTest::keyClick(d->edText, Qt::Key_Backspace);
  EXPECT_EQ(d->edText->text(), ThirtySix.left(35));
  TypeInto(d->edText, "X");
  EXPECT_EQ(d->edText->text(), ThirtySix.left(35));
  EXPECT_EQ(d->Barcode().Text(), ThirtySix.left(35));
}

// A 13-digit EAN-13 text is kept whole and has no computed check digit.
TEST_F(BarcodeDlgTest, ThirteenDigitsStay)
{
  auto d = Open(btEAN13, "4006381333931");
  EXPECT_EQ(d->edText->text(), "4006381333931");
  EXPECT_EQ(d->Barcode().Text(), "4006381333931");
  EXPECT_EQ(d->lblPruefziffer->text(), QString());
  EXPECT_TRUE(d->lblPruefziffer->isVisible());
}

// With records: the field list holds a blank entry and the text and number
// fields; choosing a field shows its value in the disabled text box; a type
// change reloads the first record; the blank entry frees the box again.
TEST_F(BarcodeDlgTest, DataFields)
{
  FakeRecords rec;
  auto d = Open(btEAN13, "400638133393", true, &rec);
  ASSERT_TRUE(d->panDBFeld->isVisible());
  QStringList items;
  for (int i = 0; i < d->cbDatenbankfelder->count(); ++i)
    items << d->cbDatenbankfelder->itemText(i);
  EXPECT_EQ(items, (QStringList{" ", "Artikel", "EAN", "Menge"}));
  EXPECT_EQ(d->cbDatenbankfelder->currentIndex(), -1);
  EXPECT_TRUE(d->edText->isEnabled());

  d->cbDatenbankfelder->setFocus();
  QTest::keyClick(d->cbDatenbankfelder, Qt::Key_Down); // " "
  QTest::keyClick(d->cbDatenbankfelder, Qt::Key_Down); // Artikel
  QTest::keyClick(d->cbDatenbankfelder, Qt::Key_Down); // EAN
  ASSERT_EQ(d->cbDatenbankfelder->currentText(), "EAN");
  EXPECT_EQ(d->Barcode().FieldName(), "EAN");
  EXPECT_EQ(d->edText->text(), "871125300120"); // the current record
  EXPECT_FALSE(d->edText->isEnabled());
  EXPECT_FALSE(d->edZusatz->isEnabled());
  EXPECT_NE(d->lblText->palette().color(QPalette::WindowText),
            d->palette().color(QPalette::Active, QPalette::WindowText));

  ChooseType(*d, btUPC_A);
  EXPECT_GE(rec.FirstCalls, 1);
  EXPECT_EQ(rec.Current, 0);
  EXPECT_EQ(d->edText->text(), "400638133393"); // the first record
  EXPECT_EQ(d->Barcode().FieldName(), "EAN");

  d->cbDatenbankfelder->setFocus();
  QTest::keyClick(d->cbDatenbankfelder, Qt::Key_Home);
  EXPECT_EQ(d->Barcode().FieldName(), QString());
  EXPECT_TRUE(d->edText->isEnabled());
  const int firsts = rec.FirstCalls;
  ChooseType(*d, btEAN13);
  EXPECT_EQ(d->edText->text(), QString());
  EXPECT_EQ(rec.FirstCalls, firsts);
}

// A barcode bound to a field opens with that field chosen and its text box
// locked.
TEST_F(BarcodeDlgTest, OpensOnItsField)
{
  FakeRecords rec;
  auto d = Open(btCode128, "Scheibe", true, &rec, "Artikel");
  EXPECT_EQ(d->cbDatenbankfelder->currentText(), "Artikel");
  EXPECT_FALSE(d->edText->isEnabled());
  auto e = Open(btCode128, "Scheibe", true, &rec, "Gibt es nicht");
  EXPECT_EQ(e->cbDatenbankfelder->currentIndex(), -1);
  EXPECT_TRUE(e->edText->isEnabled());
}

// Enter moves on like Tab.
TEST_F(BarcodeDlgTest, EnterMovesToTheNextControl)
{
  auto d = Open(btEAN13, "");
  d->edText->setFocus();
  QTest::keyClick(d->edText, Qt::Key_Return);
  EXPECT_NE(QApplication::focusWidget(), d->edText);
  EXPECT_TRUE(d->isVisible());
  EXPECT_TRUE(d->kEnterAsTab1->EnterAsTab());
}

namespace {

// Runs Script on the dialog once it is up (from the dialog's own event loop).
void WhenShown(std::function<void(TBarcodeDlg&)> Script)
{
  QTimer::singleShot(0, [Script] {
    auto* d = qobject_cast<TBarcodeDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    Script(*d);
  });
}

struct Settings
{
  uint8_t Type;
  QString Text, AddOn;
  bool Check, Show, Aecoc;
  QString Field;
  float W, H, CX, Angle;
  friend bool operator==(const Settings&, const Settings&) = default;
};

Settings Of(const TVXBarcode& B)
{
  return {B.BarcodeType(), B.Text(), B.AddOn(), B.CheckDigit(), B.ShowText(), B.AECOC(),
          B.FieldName(),   B.Width,  B.Height,  B.CenterX,      B.Angle()};
}

} // namespace

// Cancel leaves the barcode as it was; OK takes the seven settings and
// nothing of the geometry. The AECOC setting travels although its box is
// hidden outside Spanish.
TEST_F(BarcodeDlgTest, EditBarcodeOkAndCancel)
{
  TVXBarcode b;
  b.SetBarcodeType(btCode39);
  b.SetText("ABC");
  b.SetCheckDigit(false);
  b.SetAECOC(true);
  b.SetWidth(33);
  b.SetHeight(12);
  b.SetCenterX(7);
  b.SetAngle(90);
  const Settings before = Of(b);
  WhenShown([](TBarcodeDlg& D) {
    EXPECT_FALSE(D.chAECOCcompatible->isVisible());
    EXPECT_TRUE(D.Barcode().AECOC());
    EXPECT_EQ(D.Barcode().Width, 70);
    D.edText->setFocus();
    QTest::keyClicks(D.edText, "DEF");
    QTest::mouseClick(D.BtnAbbrechen, Qt::LeftButton);
  });
  EXPECT_FALSE(EditBarcode(b, nullptr));
  EXPECT_TRUE(Of(b) == before);

  WhenShown([](TBarcodeDlg& D) {
    D.cbTyp->setFocus();
    QTest::keyClick(D.cbTyp, Qt::Key_Down); // Code 39 -> Codabar
    D.edText->setFocus();
    QTest::keyClicks(D.edText, "a12b");
    QTest::mouseClick(D.chTextAnzeigen, Qt::LeftButton, {}, QPoint(5, D.chTextAnzeigen->height() / 2));
    QTest::mouseClick(D.BtnOK, Qt::LeftButton);
  });
  EXPECT_TRUE(EditBarcode(b, nullptr));
  Settings after = before;
  after.Type = btCodabar;
  after.Text = "A12B";
  after.Check = true; // forced for Codabar
  after.Show = false;
  EXPECT_TRUE(Of(b) == after);
}

// Only in Spanish the AECOC box is offered.
TEST_F(BarcodeDlgTest, AecocOnlyInSpanish)
{
  Env.WriteLanguage(1, "[Default]\nIDS_BARCODE1=Please enter 7 digits:\n");
  Env.WriteLanguage(4, "[Default]\nIDS_BARCODE1=Introduzca 7 cifras:\n");
  for (int lang : {0, 1, 4}) {
    Localizer().SetLanguage(lang);
    ASSERT_EQ(Localizer().LanguageIndex(), lang);
    auto d = Open(btEAN8, "1234567");
    EXPECT_EQ(d->chAECOCcompatible->isVisible(), lang == 4) << lang;
    EXPECT_EQ(d->lblAECOC->isVisible(), lang == 4) << lang;
    if (lang == 4) {
      QTest::mouseClick(d->chAECOCcompatible, Qt::LeftButton, {},
                        QPoint(5, d->chAECOCcompatible->height() / 2));
      EXPECT_TRUE(d->Barcode().AECOC());
      EXPECT_EQ(d->lblText->text(), "Introduzca 7 cifras:");
    }
  }
}

// The preview draws the symbol in the middle of the paint box at the zoom
// of its type.
TEST_F(BarcodeDlgTest, PreviewZoomAndPicture)
{
  const std::pair<uint8_t, float> zooms[] = {
    {btEAN13, 0.5f}, {btUPC_E, 0.5f}, {btITF14, 0.65f}, {btCode128, 0.8f}, {btCodabar, 0.8f}};
  for (const auto& [type, zoom] : zooms) {
    auto d = Open(type, "1");
    d->pbPreview->grab();
    EXPECT_FLOAT_EQ(d->PreviewCanvas().Zoom, zoom) << int(type);
    EXPECT_EQ(d->PreviewCanvas().ScrollX, -(d->pbPreview->width() / 2));
  }
  auto d = Open(btEAN13, "400638133393");
  TypeInto(d->edZusatz, "12");
  const QImage img = d->pbPreview->grab().toImage();
  // Bars left and right of the middle, white at the edges.
  int dark = 0;
  const int y = img.height() / 2;
  for (int x = 0; x < img.width(); ++x)
    dark += IsDark(img.pixel(x, y));
  EXPECT_GT(dark, 20);
  EXPECT_FALSE(IsDark(img.pixel(2, 2)));
}

// With a field chosen the preview shows the box with "<Field>", also when
// the current record holds no value for it; the blank entry brings the
// typed symbol back.
TEST_F(BarcodeDlgTest, PreviewShowsTheChosenField)
{
  // The records with a text field that is empty in every record.
  class RecordsWithNote : public FakeRecords
  {
  public:
    QList<TRecordField> Fields() const override
    {
      return FakeRecords::Fields() << TRecordField{"Notiz", TRecordFieldKind::String};
    }
    bool FieldValue(const QString& Name, QString& Value) const override
    {
      if (Name != "Notiz")
        return FakeRecords::FieldValue(Name, Value);
      Value.clear();
      return true;
    }
  } rec;
  auto d = Open(btEAN13, "", true, &rec);
  auto darkRow = [&](const QImage& I, int Y) {
    int n = 0;
    for (int x = 0; x < I.width(); ++x)
      n += IsDark(I.pixel(x, Y));
    return n;
  };
  auto darkAll = [&](const QImage& I) {
    int n = 0;
    for (int y = 0; y < I.height(); ++y)
      n += darkRow(I, y);
    return n;
  };
  EXPECT_EQ(darkAll(d->pbPreview->grab().toImage()), 0);
  d->cbDatenbankfelder->setFocus();
  for (int i = 0; i < 5; ++i)
    QTest::keyClick(d->cbDatenbankfelder, Qt::Key_Down);
  ASSERT_EQ(d->cbDatenbankfelder->currentText(), "Notiz");
  EXPECT_EQ(d->edText->text(), QString());
  QImage img = d->pbPreview->grab().toImage();
  img.save(QStringLiteral(QUIRA_TEST_OUT "/barcode_dlg_field_preview.png"));
  // EAN 13 at zoom 0.5: the 70 x 20 mm box is about 132 x 38 pixels about
  // the middle; its top and bottom edges cross the middle column, the name
  // lies between them.
  const int cx = img.width() / 2, cy = img.height() / 2;
  int edges = 0;
  for (int y = 0; y < img.height(); ++y)
    edges += IsDark(img.pixel(cx - 50, y));
  EXPECT_GE(edges, 2);
  EXPECT_LE(edges, 6);
  EXPECT_GT(darkRow(img, cy) + darkRow(img, cy - 2) + darkRow(img, cy + 2), 10);
  EXPECT_FALSE(IsDark(img.pixel(2, 2)));

  // A field with a value: still the box (the value is only the first
  // record's).
  QTest::keyClick(d->cbDatenbankfelder, Qt::Key_Up);
  QTest::keyClick(d->cbDatenbankfelder, Qt::Key_Up);
  ASSERT_EQ(d->cbDatenbankfelder->currentText(), "EAN");
  EXPECT_EQ(d->edText->text(), "871125300120");
  const QImage ean = d->pbPreview->grab().toImage();
  edges = 0;
  for (int y = 0; y < ean.height(); ++y)
    edges += IsDark(ean.pixel(cx - 50, y));
  EXPECT_LE(edges, 6);

  // The blank entry: the text is the barcode's own again.
  QTest::keyClick(d->cbDatenbankfelder, Qt::Key_Home);
  ASSERT_TRUE(d->edText->isEnabled());
  TypeInto(d->edText, "400638133393");
  const QImage own = d->pbPreview->grab().toImage();
  // Bars: columns dark over most of the symbol's height.
  int bars = 0;
  for (int x = cx - 40; x <= cx + 40; ++x) {
    int n = 0;
    for (int y = 0; y < own.height(); ++y)
      n += IsDark(own.pixel(x, y));
    bars += n > 20;
  }
  EXPECT_GT(bars, 10);
}

// Pictures of the dialog for a look, in German and English.
TEST_F(BarcodeDlgTest, Pictures)
{
  // The English texts as the program ships them, form captions included.
  QFile shipped(QStringLiteral(":/lang/101.ini"));
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
  const QByteArray bytes = shipped.readAll();
  Env.WriteLanguage(1, QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                          (bytes.size() - 2) / 2));
  FakeRecords rec;
  struct Shot
  {
    int Lang;
    uint8_t Type;
    const char* Text;
    const char* AddOn;
    TRecordSource* Records;
    const char* Name;
  };
  const Shot shots[] = {{0, btEAN13, "400638133393", "12", nullptr, "barcode_dlg_ean13_de.png"},
                        {0, btCode128, "Lot 0815", "", &rec, "barcode_dlg_code128_fields_de.png"},
                        {1, btEAN13, "40063813339", "", nullptr, "barcode_dlg_invalid_en.png"},
                        {1, btCode128, "Lot 0815", "", &rec, "barcode_dlg_code128_fields_en.png"}};
  for (const Shot& s : shots) {
    Localizer().SetLanguage(s.Lang);
    auto d = Open(s.Type, QString::fromLatin1(s.Text), true, s.Records);
    TypeInto(d->edZusatz, QString::fromLatin1(s.AddOn));
    d->grab().save(QStringLiteral(QUIRA_TEST_OUT "/") + QLatin1String(s.Name));
  }
}
} // namespace specials_barcode_dlg_test_cases
