// The number fields of the dialogs as a user types into them: a value
// outside the field's range is answered by the range message, the focus
// goes back to the field and the dialog stays open; an emptied field keeps
// the dialog open with the focus on it.
#include "EditorEnv.h"

#include "core/ui/CommandWrapper.h"
#include "core/ui/ZRTValidateEdit.h"
#include "editor/ui/DlgPosition.h"
#include "editor/ui/DlgRTFText.h"
#include "editor/ui/DlgStift.h"
#include "newdoc/ui/DlgDefEtikett.h"
#include "pictures/ui/DlgGrafikenDrucken.h"
#include "pictures/ui/IndexPrint.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace editor_number_field_checks_test_cases {

namespace {

struct FieldCase
{
  const char* Dialog;
  std::function<std::unique_ptr<QDialog>()> Make;
  const char* Field;
  const char* Typed;   // "" empties the field
  const char* Message; // "" for none
};

template <typename D>
std::function<std::unique_ptr<QDialog>()> Maker(std::function<void(D&)> Prepare = {})
{
  return [Prepare] {
    auto d = std::make_unique<D>();
    if (Prepare)
      Prepare(*d);
    return std::unique_ptr<QDialog>(std::move(d));
  };
}

QString Range(const char* Lower, const char* Upper)
{
  return CommandErrorText(
    QStringLiteral("Wert muß zwischen %1 und %2 liegen").arg(QLatin1String(Lower), QLatin1String(Upper)));
}

// Shows the dialog active, with the keyboard in its field Name, all of its
// text selected as Ctrl+A leaves it.
template <typename E>
E* ShowWithFieldSelected(QDialog& Dialog, const char* Name)
{
  auto* field = Dialog.findChild<E*>(QLatin1String(Name));
  if (!field)
    return nullptr;
  Dialog.show();
  QApplication::setActiveWindow(&Dialog);
  if (!QTest::qWaitForWindowActive(&Dialog))
    return nullptr;
  field->setFocus(Qt::TabFocusReason);
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  return field;
}

class NumberFieldChecksTest : public ::testing::Test
{
protected:
  NumberFieldChecksTest() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
  ~NumberFieldChecksTest() override { QLocale::setDefault(QLocale::c()); }
  TEditorEnv Env;
};

} // namespace

TEST_F(NumberFieldChecksTest, AValueOutsideItsRangeIsToldAndKeepsTheDialogOnTheField)
{
  auto PositionAll = [](TDlgPosition& d) { d.SetEnabledParts(1 | 2 | 8); };
  auto Rounded = [](TDlgRTFText& d) { d.SetCornerStyle(2); };
  const FieldCase Cases[] = {
    {"pen width", Maker<TDlgStift>(), "feDicke", "20", "0,001|10,00"},
    {"pen width", Maker<TDlgStift>(), "feDicke", "", ""},
    {"pen width", Maker<TDlgStift>(), "feDicke", "0", "0,001|10,00"},
    {"position", Maker<TDlgPosition>(PositionAll), "edWidth", "5000", "0,00|1000,00"},
    {"position", Maker<TDlgPosition>(PositionAll), "edHori", "-2000", "-1000,00|1000,00"},
    {"position", Maker<TDlgPosition>(PositionAll), "edWinkel", "400", "-360,00|360,00"},
    {"rich text", Maker<TDlgRTFText>(), "edRandLinks", "150", "0,00|100,00"},
    {"rich text", Maker<TDlgRTFText>(), "edRandUnten", "-1", "0,00|100,00"},
    {"rich text", Maker<TDlgRTFText>(Rounded), "edRadius", "101", "0,00|100,00"},
    {"custom sheet", Maker<TDlgDefEtikett>(), "edRX", "-3", "0,00|297,00"},
    {"custom sheet", Maker<TDlgDefEtikett>(), "edNX", "101", "0|100"},
    {"picture catalogue", Maker<TDlgGrafikenDrucken>(), "edRandli", "6", "0,00|5,00"},
  };
  for (const FieldCase& C : Cases) {
    SCOPED_TRACE(std::string(C.Dialog) + " " + C.Field + " " + C.Typed);
    Env.Fakes.Messages->Clear();
    std::unique_ptr<QDialog> D = C.Make();
    auto* E = ShowWithFieldSelected<TZRTValidateEdit>(*D, C.Field);
    ASSERT_NE(E, nullptr) << "no field, or the dialog did not become active";
    QTest::keyClick(E, Qt::Key_Backspace);
    QTest::keyClicks(E, QLatin1String(C.Typed));
    ASSERT_EQ(E->text(), QLatin1String(C.Typed));
    // Return: the dialog's OK, or the next field where Return moves on.
    QTest::keyClick(E, Qt::Key_Return);
    QStringList Expected;
    if (*C.Message) {
      const QStringList Limits = QString::fromLatin1(C.Message).split(QLatin1Char('|'));
      Expected << Range(qPrintable(Limits[0]), qPrintable(Limits[1]));
    }
    EXPECT_EQ(Env.Fakes.Messages->Texts(), Expected);
    EXPECT_TRUE(D->isVisible());
    EXPECT_NE(D->result(), QDialog::Accepted);
    EXPECT_EQ(QApplication::focusWidget(), E);
  }
}

// A value in range closes the pen dialog with it.
TEST_F(NumberFieldChecksTest, AValueInRangeIsTaken)
{
  const struct
  {
    const char* Typed;
    float Width;
  } Cases[] = {{"10", 10.0f}, {"2,5", 2.5f}, {"0,35", 0.35f}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Typed);
    float Width = 0.25f;
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<TDlgStift*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      d->feDicke->setFocus(Qt::TabFocusReason);
      QTest::keyClick(d->feDicke, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(d->feDicke, QLatin1String(C.Typed));
      QTest::keyClick(d->feDicke, Qt::Key_Return);
      if (d->isVisible())
        d->reject();
    });
    EXPECT_TRUE(ExecutePenWidthDlg(Width));
    EXPECT_FLOAT_EQ(Width, C.Width);
    EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty());
  }
}

// A point or a comma typed into any float field of the dialogs is the
// decimal sign, in German as in English: "12.5" in a German position field
// is 12,5, not 125 off the label, and "12,5" in English no 125.
TEST_F(NumberFieldChecksTest, EitherDecimalSignIsTakenInEveryFloatField)
{
  auto PositionAll = [](TDlgPosition& d) { d.SetEnabledParts(1 | 2 | 8); };
  const struct
  {
    const char* Dialog;
    std::function<std::unique_ptr<QDialog>()> Make;
    const char* Field;
    const char* Whole;    // typed before the sign ...
    const char* Fraction; // ... and after it
    double Value;
  } Cases[] = {
    {"position", Maker<TDlgPosition>(PositionAll), "edHori", "12", "5", 12.5},
    {"position", Maker<TDlgPosition>(PositionAll), "edVert", "12", "5", 12.5},
    {"position", Maker<TDlgPosition>(PositionAll), "edWidth", "30", "5", 30.5},
    {"position", Maker<TDlgPosition>(PositionAll), "edWinkel", "7", "25", 7.25},
    {"pen width", Maker<TDlgStift>(), "feDicke", "0", "35", 0.35},
    {"rich text", Maker<TDlgRTFText>(), "edRandLinks", "2", "5", 2.5},
    {"custom sheet", Maker<TDlgDefEtikett>(), "edX", "63", "5", 63.5},
    {"picture catalogue", Maker<TDlgGrafikenDrucken>(), "edRandli", "1", "5", 1.5},
    {"picture index", Maker<TIndexPrint>(), "feBreite", "80", "5", 80.5},
  };
  for (const QLocale::Language Language : {QLocale::German, QLocale::English}) {
    QLocale::setDefault(QLocale(Language));
    for (const auto& C : Cases)
      for (const char* Sign : {".", ","}) {
        const QString Typed = QLatin1String(C.Whole) + QLatin1String(Sign) + QLatin1String(C.Fraction);
        SCOPED_TRACE(QLocale::languageToString(Language).toStdString() + " " + C.Dialog + " " + C.Field +
                     " " + Typed.toStdString());
        Env.Fakes.Messages->Clear();
        std::unique_ptr<QDialog> D = C.Make();
        auto* E = ShowWithFieldSelected<TZRTFloatEdit>(*D, C.Field);
        ASSERT_NE(E, nullptr) << "no field, or the dialog did not become active";
        QTest::keyClicks(E, Typed);
        QTest::keyClick(E, Qt::Key_Tab);
        EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty())
          << Env.Fakes.Messages->Texts().join('|').toStdString();
        EXPECT_DOUBLE_EQ(E->GetValue(), C.Value);
        EXPECT_EQ(E->text(), QString(Typed).replace(QLatin1Char(Sign[0]), QLocale().decimalPoint()));
      }
  }
}

} // namespace editor_number_field_checks_test_cases
