#include "common/FakeServices.h"
#include "core/NumberEntry.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/LocalizerForm.h"
#include "core/ui/ZRTValidateEdit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace core_number_edits_test_cases {

namespace {

// Pins the default locale for the lifetime of the object.
class LocaleScope
{
public:
  explicit LocaleScope(QLocale::Language L) { QLocale::setDefault(QLocale(L)); }
  ~LocaleScope() { QLocale::setDefault(FOld); }

private:
  QLocale FOld;
};

// A dialog set up as the program's forms use number fields: two edits with
// range checks in the close query, and a button that takes the focus.
struct Dialog
{
  Dialog()
  {
    new QVBoxLayout(&Form);
    A = new TZRTIntegerEdit(&Form);
    A->setObjectName("edtA");
    B = new TZRTIntegerEdit(&Form);
    B->setObjectName("edtB");
    Other = new QPushButton("OK", &Form);
    for (TZRTIntegerEdit* E : {A, B}) {
      Form.layout()->addWidget(E);
      E->Validate = {veOnOwnerCloseQuery, veOnExit, veOnKeyPress};
      E->InvalidAction = {vaNormalize, vaIgnoreChar, vaFocusBack, vaOutOfRangeException};
      E->LowerLimit = 1;
      E->UpperLimit = 100;
      E->SetValue(50);
    }
    Form.layout()->addWidget(Other);
    Form.show();
    Form.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&Form));
  }
  // Puts Text into Edit and moves the focus on, as Tab would.
  void Leave(QLineEdit* Edit, const QString& Text)
  {
    Edit->setFocus(Qt::TabFocusReason);
    Edit->setText(Text);
    Other->setFocus(Qt::TabFocusReason);
  }
  // Presses OK; true when the dialog closed.
  bool Accept()
  {
    Form.show();
    Form.accept();
    return !Form.isVisible();
  }

  FakeServices Fakes;
  TLocalizerForm Form;
  TZRTIntegerEdit* A;
  TZRTIntegerEdit* B;
  QPushButton* Other;
};

QString Box(const char* Message) { return CommandErrorText(QString::fromUtf8(Message)); }

} // namespace

TEST(NumberEntry, TextToIntAndFloat)
{
  struct IntCase
  {
    const char* Text;
    bool Ok;
    int Value;
    int ErrorPos;
  };
  const IntCase Ints[] = {
    {"12", true, 12, 0},
    {"  -5", true, -5, 0},
    {"+7", true, 7, 0},
    {"abc", false, 0, 1},
    {"12x4", false, 0, 3},
    {"", false, 0, 1},
    {"-", false, 0, 2},
    {"5 ", false, 0, 2},
    {"2147483647", true, 2147483647, 0},
    {"2147483648", false, 0, 10},
    {"-2147483648", true, INT_MIN, 0},
  };
  for (const IntCase& C : Ints) {
    int V = 0, Pos = -1;
    EXPECT_EQ(TextToInt(C.Text, V, Pos), C.Ok) << C.Text;
    EXPECT_EQ(Pos, C.ErrorPos) << C.Text;
    if (C.Ok) {
      EXPECT_EQ(V, C.Value) << C.Text;
    }
  }
  struct FloatCase
  {
    const char* Text;
    bool Ok;
    double Value;
    int ErrorPos;
  };
  const FloatCase Floats[] = {
    {"1,5", true, 1.5, 0}, {",5", true, 0.5, 0},  {"-2,25e2", true, -225, 0}, {" 3 ", true, 3, 0},
    {"1.5", false, 0, 2},  {"1e", false, 0, 3},   {",", false, 0, 2},         {"1e999", false, 0, 1},
    {"abc", false, 0, 1},  {"1,5,", false, 0, 4},
  };
  for (const FloatCase& C : Floats) {
    double V = 0;
    int Pos = -1;
    EXPECT_EQ(TextToFloat(C.Text, u',', V, Pos), C.Ok) << C.Text;
    EXPECT_EQ(Pos, C.ErrorPos) << C.Text;
    if (C.Ok) {
      EXPECT_DOUBLE_EQ(V, C.Value) << C.Text;
    }
  }
}

// Leaving a field in the forms' setting, range 1..100.
TEST(ZRTIntegerEdit, LeavingChecksTheField)
{
  LocaleScope Locale(QLocale::German);
  struct Case
  {
    const char* Text;
    bool FocusBack;
    const char* Selected;
    QStringList Boxes;
    int Value;
  };
  const Case Cases[] = {
    {"abc", true, "abc", {}, 1},
    {"12x4", true, "x4", {}, 1},
    {"250", true, "", {Box("Wert muß zwischen 1 und 100 liegen")}, 250},
    {"0", true, "", {Box("Wert muß zwischen 1 und 100 liegen")}, 0},
    {"+42", false, "", {}, 42},
    {"100", false, "", {}, 100},
  };
  for (const Case& C : Cases) {
    Dialog D;
    D.Leave(D.A, C.Text);
    EXPECT_EQ(D.A->hasFocus(), C.FocusBack) << C.Text;
    EXPECT_EQ(D.A->selectedText(), C.Selected) << C.Text;
    if (*C.Selected) {
      EXPECT_EQ(D.A->selectionStart(), D.A->text().indexOf(C.Selected)) << C.Text;
    }
    EXPECT_EQ(D.Fakes.Messages->Texts(), C.Boxes) << C.Text;
    EXPECT_EQ(D.A->GetValue(), C.Value) << C.Text;
    if (!C.FocusBack) {
      EXPECT_EQ(D.A->text(), QString::number(C.Value)) << "normalised";
    }
    // Whatever is still wrong keeps the dialog open.
    EXPECT_EQ(D.Accept(), !C.FocusBack) << C.Text;
  }
}

TEST(ZRTIntegerEdit, TypedCharacters)
{
  LocaleScope Locale(QLocale::German);
  Dialog D;
  D.A->setFocus();
  D.A->setText("5");
  D.A->end(false);
  QTest::keyClicks(D.A, "x7-");
  EXPECT_EQ(D.A->text(), "57-");
  QTest::keyClick(D.A, Qt::Key_Backspace);
  EXPECT_EQ(D.A->text(), "57");
  EXPECT_TRUE(D.Fakes.Messages->Shown.isEmpty());

  // The character handler may put a valid key in place of a wrong one.
  D.A->OnInvalidChar = [](QObject*, QChar& Key) {
    if (Key == u'o')
      Key = u'0';
  };
  D.A->end(false);
  QTest::keyClicks(D.A, "oq");
  EXPECT_EQ(D.A->text(), "570");

  // With the exception, a wrong key is reported.
  D.A->InvalidAction.Include(vaInvalidCharException);
  QTest::keyClicks(D.A, "q");
  EXPECT_EQ(D.A->text(), "570");
  EXPECT_EQ(D.Fakes.Messages->Texts(), QStringList{Box("Falscher Buchstabe q in der Eingabe!")});
}

// A whole-number field refuses a character that is no part of a whole
// number with a word, typed or pasted, where it was dropped silently:
// "30.5" became 305 copies and "1e3" 13. The field keeps what it held; a
// paste of blanks and a line break around a number (a spreadsheet cell)
// takes the number. A field with decimals takes "30.5" and swallows a
// letter as before.
TEST(ZRTIntegerEdit, ACharacterNoWholeNumberHasIsRefusedWithAWord)
{
  const struct
  {
    const char* What;
    bool Paste;
    QString Input;
    const char* Text;    // the field's afterwards
    const char* Refused; // the character named; "" for no message
  } Cases[] = {
    {"30.5 typed", false, "30.5", "30", "."},
    {"30,5 typed", false, "30,5", "30", ","},
    {"1e3 typed", false, "1e3", "1", "e"},
    {"a blank typed", false, "1 ", "1", " "},
    {"digits typed", false, "-42", "-42", ""},
    {"30.5 pasted", true, "30.5", "", "."},
    {"1e3 pasted", true, "1e3", "", "e"},
    {"Arabic digits pasted", true, QString::fromUtf8("٣٠"), "", "٣"},
    {"a cell pasted", true, " 42\r\n", "42", ""},
    {"digits pasted", true, "+17", "+17", ""},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    LocaleScope Locale(QLocale::German);
    FakeServices Fakes;
    TLocalizerForm Form;
    new QVBoxLayout(&Form);
    auto* E = new TZRTIntegerEdit(&Form);
    Form.layout()->addWidget(E);
    SetFormChecks(*E, false);
    E->LowerLimit = 1;
    E->UpperLimit = 1000;
    Form.show();
    E->setFocus();
    E->setText("");
    if (C.Paste) {
      QApplication::clipboard()->setText(C.Input);
      QTest::keyClick(E, Qt::Key_V, Qt::ControlModifier);
      // The refusal is told once the paste is turned back.
      QApplication::processEvents();
    } else {
      for (QChar Ch : C.Input) {
        // As a keyboard sends it: the message stops the typing.
        if (!Fakes.Messages->Shown.isEmpty())
          break;
        QTest::keyClick(E, Ch.toLatin1());
      }
    }
    EXPECT_EQ(E->text(), QString::fromUtf8(C.Text));
    const QStringList Expected =
      *C.Refused
        ? QStringList{CommandErrorText(
            QStringLiteral("Falscher Buchstabe %1 in der Eingabe!").arg(QString::fromUtf8(C.Refused)))}
        : QStringList{};
    EXPECT_EQ(Fakes.Messages->Texts(), Expected);
    QApplication::processEvents();
    EXPECT_EQ(Fakes.Messages->Texts(), Expected) << "told once";
  }
  // The text the program sets is its own affair: no message.
  {
    FakeServices Fakes;
    TZRTIntegerEdit E;
    SetFormChecks(E, false);
    E.setText("x1");
    E.SetValue(3);
    QApplication::processEvents();
    EXPECT_TRUE(Fakes.Messages->Shown.isEmpty());
  }
  // A field with decimals in the same dialog setting.
  {
    LocaleScope Locale(QLocale::German);
    FakeServices Fakes;
    TZRTFloatEdit F;
    SetFormChecks(F, false);
    F.setText("");
    QTest::keyClicks(&F, "30.5x");
    QApplication::clipboard()->setText("2.5");
    F.selectAll();
    EXPECT_EQ(F.text(), "30,5");
    QTest::keyClick(&F, Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(F.text(), "2.5");
    EXPECT_TRUE(Fakes.Messages->Shown.isEmpty());
  }
}

// The edit keys work in a number field as in any text field, also where a
// typed character would be refused: a user who selects the "1" of a copies
// field with Ctrl+A and types 3 gets 3, not 13.
TEST(ZRTIntegerEdit, EditKeysWorkAsInAnyTextField)
{
  LocaleScope Locale(QLocale::German);
  struct Step
  {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    const char* Text;      // the field's text afterwards
    const char* Clipboard; // the clipboard's text afterwards
  };
  const Step Steps[] = {
    {Qt::Key_A, Qt::ControlModifier, "1", "x"},  // all selected ...
    {Qt::Key_3, Qt::NoModifier, "3", "x"},       // ... and replaced by the key typed
    {Qt::Key_A, Qt::ControlModifier, "3", "x"},  //
    {Qt::Key_C, Qt::ControlModifier, "3", "3"},  // copied
    {Qt::Key_End, Qt::NoModifier, "3", "3"},     //
    {Qt::Key_V, Qt::ControlModifier, "33", "3"}, // pasted
    {Qt::Key_Z, Qt::ControlModifier, "3", "3"},  // the paste undone
    {Qt::Key_A, Qt::ControlModifier, "3", "3"},  //
    {Qt::Key_X, Qt::ControlModifier, "", "3"},   // cut
    {Qt::Key_Z, Qt::ControlModifier, "3", "3"},  // the cut undone
  };
  Dialog D;
  auto* F = new TZRTFloatEdit(&D.Form);
  F->Validate = D.A->Validate;
  F->InvalidAction = D.A->InvalidAction;
  D.Form.layout()->addWidget(F);
  F->show();
  for (QLineEdit* E : std::initializer_list<QLineEdit*>{D.A, F}) {
    SCOPED_TRACE(E == D.A ? "integer field" : "float field");
    E->setFocus();
    E->setText("1");
    E->end(false);
    QApplication::clipboard()->setText("x");
    for (const Step& S : Steps) {
      QTest::keyClick(E, S.Key, S.Modifiers);
      EXPECT_EQ(E->text(), S.Text) << QKeySequence(S.Key | S.Modifiers).toString().toStdString();
      EXPECT_EQ(QApplication::clipboard()->text(), S.Clipboard)
        << QKeySequence(S.Key | S.Modifiers).toString().toStdString();
    }
  }
  // Nothing of this is a wrong entry.
  EXPECT_TRUE(D.Fakes.Messages->Shown.isEmpty());
}

// No float field groups thousands: a point or a comma typed (or pasted)
// the other language's way is the decimal sign, never dropped, so that
// "30.5" in German is no 305.
TEST(ZRTFloatEdit, EitherDecimalSignIsTheDecimalSign)
{
  struct Case
  {
    QLocale::Language Language;
    const char* Typed;
    const char* Text; // as the field shows it
    bool Valid;
    double Value;
  };
  const Case Cases[] = {
    {QLocale::German, "1,5", "1,5", true, 1.5},     {QLocale::German, "30.5", "30,5", true, 30.5},
    {QLocale::English, "1.5", "1.5", true, 1.5},    {QLocale::English, "12,5", "12.5", true, 12.5},
    {QLocale::German, "1.5,2", "1,5,2", false, -7}, {QLocale::English, "-.25e1", "-.25e1", true, -2.5},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Typed);
    LocaleScope Locale(C.Language);
    FakeServices Fakes;
    TZRTFloatEdit E;
    E.Validate = {veOnKeyPress};
    E.InvalidAction = {vaIgnoreChar, vaInvalidCharException};
    E.LowerLimit = -7;
    E.setText("");
    QTest::keyClicks(&E, C.Typed);
    EXPECT_EQ(E.text(), C.Text);
    EXPECT_TRUE(Fakes.Messages->Shown.isEmpty());
    EXPECT_EQ(E.IsValidEntry(), C.Valid);
    EXPECT_DOUBLE_EQ(E.GetValue(), C.Value);
    // Pasted as it stands.
    E.setText(QLatin1String(C.Typed));
    EXPECT_EQ(E.IsValidEntry(), C.Valid);
    EXPECT_DOUBLE_EQ(E.GetValue(), C.Value);
  }
}

TEST(ZRTFloatEdit, RangeMessageAndValue)
{
  LocaleScope Locale(QLocale::German);
  Dialog D;
  auto* F = new TZRTFloatEdit(&D.Form);
  F->setObjectName("edtF");
  EXPECT_EQ(F->text(), "0");
  F->InvalidAction = {vaNormalize, vaIgnoreChar, vaFocusBack, vaOutOfRangeException};
  F->LowerLimit = 0;
  F->UpperLimit = 297;
  D.Form.layout()->addWidget(F);
  F->show();
  D.Leave(F, "297,5");
  EXPECT_EQ(D.Fakes.Messages->Texts(), QStringList{Box("Wert muß zwischen 0,00 und 297,00 liegen")});
  EXPECT_TRUE(F->hasFocus());
  D.Fakes.Messages->Clear();
  D.Leave(F, "12,50");
  EXPECT_TRUE(D.Fakes.Messages->Shown.isEmpty());
  EXPECT_EQ(F->text(), "12,5");
  F->SetValue(1.0 / 3);
  EXPECT_EQ(F->text(), "0,333333333333333");
  F->setText("x");
  EXPECT_EQ(F->GetValue(), 0);
}

TEST(ZRTIntegerEdit, NoRangeAcceptsAll)
{
  Dialog D;
  D.A->LowerLimit = D.A->UpperLimit = 0;
  for (const char* T : {"-99999", "0", "2147483647"}) {
    D.Leave(D.A, T);
    EXPECT_FALSE(D.A->hasFocus()) << T;
    EXPECT_EQ(D.A->text(), T);
  }
  EXPECT_TRUE(D.Fakes.Messages->Shown.isEmpty());
}

TEST(ZRTIntegerEdit, SetValueIsStoredAndReportedAtTheNextExit)
{
  Dialog D;
  D.A->SetValue(500);
  EXPECT_EQ(D.A->text(), "500");
  EXPECT_EQ(D.A->GetValue(), 500);
  EXPECT_TRUE(D.Fakes.Messages->Shown.isEmpty());
  D.A->setFocus(Qt::TabFocusReason);
  D.Other->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(D.Fakes.Messages->Texts(), QStringList{Box("Wert muß zwischen 1 und 100 liegen")});
  EXPECT_TRUE(D.A->hasFocus());
}

// Each edit of a dialog takes part in its close query, in creation order;
// Cancel always closes.
TEST(ZRTIntegerEdit, CloseQueryChain)
{
  Dialog D;
  int OwnHandler = 0;
  D.B->SetOnOwnerCloseQuery([&](QObject*, bool&) { ++OwnHandler; });
  EXPECT_TRUE(D.B->Validate.Contains(veOnOwnerCloseQuery));
  EXPECT_EQ(D.A->OwnerForm(), &D.Form);

  D.B->setText("abc");
  EXPECT_FALSE(D.Accept());
  EXPECT_TRUE(D.B->hasFocus());
  EXPECT_EQ(OwnHandler, 1);

  D.B->SetValue(7);
  D.A->SetValue(101);
  D.Other->setFocus();
  EXPECT_FALSE(D.Accept());
  EXPECT_TRUE(D.A->hasFocus());
  EXPECT_EQ(D.Fakes.Messages->Texts(), QStringList{Box("Wert muß zwischen 1 und 100 liegen")});
  // The range exception ends the close query before the later edits.
  EXPECT_EQ(OwnHandler, 1);

  D.A->SetValue(1);
  EXPECT_TRUE(D.Accept());
  EXPECT_EQ(D.Form.result(), QDialog::Accepted);

  D.A->SetValue(101);
  D.Form.show();
  D.Form.reject();
  EXPECT_FALSE(D.Form.isVisible());

  // Without the handler the edit leaves the close query.
  D.B->SetOnOwnerCloseQuery(nullptr);
  EXPECT_FALSE(D.B->Validate.Contains(veOnOwnerCloseQuery));
}

TEST(ZRTIntegerEdit, EntryExceptionAndMessageFormats)
{
  Dialog D;
  D.A->InvalidAction.Include(vaFocusException);
  D.Leave(D.A, "abc");
  EXPECT_EQ(D.Fakes.Messages->Texts(), QStringList{Box("Falscher Eintrag abc im Feld edtA")});
  EXPECT_TRUE(D.A->hasFocus());

  const TValidationMessages Old = ValidationMessages();
  SetValidationMessages(
    {"Wrong entry %s in field %s", "Value must be between %f and %f", "Wrong character %s"});
  D.Fakes.Messages->Clear();
  D.Leave(D.A, "300");
  EXPECT_EQ(D.Fakes.Messages->Texts(), QStringList{Box("Value must be between 1 and 100")});
  // A broken translation is shown as it stands.
  SetValidationMessages({"", "Range %s %x", ""});
  D.Fakes.Messages->Clear();
  D.Leave(D.A, "300");
  EXPECT_EQ(D.Fakes.Messages->Texts(), QStringList{Box("Range %s %x")});
  SetValidationMessages(Old);
}

// An edit that does not act (vaIgnore) reports nothing and keeps its text.
TEST(ZRTIntegerEdit, IgnoreActsOnNothing)
{
  Dialog D;
  D.A->InvalidAction = {vaIgnore, vaFocusBack, vaOutOfRangeException};
  D.Leave(D.A, "250");
  EXPECT_FALSE(D.A->hasFocus());
  EXPECT_TRUE(D.Fakes.Messages->Shown.isEmpty());
  QChar Key;
  EXPECT_FALSE(D.A->ValidateInput(Key));
}

TEST(ZRTIntegerEdit, EditInErrorPicture)
{
  LocaleScope Locale(QLocale::German);
  Dialog D;
  D.Form.resize(220, 120);
  D.Leave(D.A, "12x4");
  QCoreApplication::processEvents();
  const QImage Img = D.Form.grab().toImage();
  ASSERT_FALSE(Img.isNull());
  Img.save(QStringLiteral(QUIRA_TEST_OUT "/number_edit_error.png"));
}
} // namespace core_number_edits_test_cases
