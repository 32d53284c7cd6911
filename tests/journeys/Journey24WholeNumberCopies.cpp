// Journey 24, label edition in German: "30.5" typed as the number of labels
// in the print wizard is refused at the point with "Falscher Buchstabe .
// in der Eingabe!" and the field keeps "30", where the point was dropped
// and 305 labels printed; a pasted "30.5" is refused the same way. The
// labels, numbered by a counter, are printed to the PDF printer: Nr01 to
// Nr30.
#include "Journey.h"

#include "document/EinzelEtikett.h"
#include "editor/ui/Child.h"
#include "editor/ui/MMWindow.h"
#include "editor/ui/Master.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>

namespace journeys_journey24_whole_number_copies_cases {

using namespace journey;

TEST(Journey24WholeNumberCopies, APointInTheNumberOfLabelsIsRefusedWithAWord)
{
  const QString pdf = HomeFolder() + QStringLiteral("/Kopien.pdf");
  const auto Refused = [](const QString& Text) {
    EXPECT_TRUE(Text.endsWith(QStringLiteral("Falscher Buchstabe . in der Eingabe!"))) << Text.toStdString();
  };
  WithNewLabels([&](TMaster* m, TChild* c) {
    const double w = c->Etikett().Breite, h = c->Etikett().Hoehe;
    WithModal(
      [&] {
        ClickButton(m, QStringLiteral("cmdZaehlerfeld"));
        Click(c->MMWin->viewport(), At(c, w / 2, h / 2));
      },
      [](QWidget* dlg) {
        ExpectOnScreen(dlg, QStringLiteral("counter dialog"));
        Retype(Find(dlg, QStringLiteral("edPrefix")), QStringLiteral("Nr"));
        ClickButton(dlg, QStringLiteral("BtnOK"));
      });
    Settle();
    ASSERT_EQ(c->ActiveDesign()->GetFigureCount(), 1);

    WithModals([] { Key(Qt::Key_P, Qt::ControlModifier); },
               {[&](QWidget* dlg) {
                  ExpectOnScreen(dlg, QStringLiteral("print wizard"));
                  ChooseInCombo(Find<QComboBox>(dlg, QStringLiteral("cbDrucker")),
                                QStringLiteral("PDF Datei"));
                  ClickButton(dlg, QStringLiteral("cmdWeiter"));
                  auto* count = Find<QLineEdit>(dlg, QStringLiteral("edNrLabel"));
                  ASSERT_NE(count, nullptr);
                  ASSERT_TRUE(WaitFor([&] { return count->isVisible(); }));
                  Retype(count, QStringLiteral("30"));
                  WithMessage([] { Type(QStringLiteral(".")); }, Refused);
                  EXPECT_EQ(count->text(), QStringLiteral("30"));
                  ExpectOnScreen(dlg, QStringLiteral("print wizard after the message"));
                  // Pasted over the whole text: refused, the field keeps 30.
                  QApplication::clipboard()->setText(QStringLiteral("30.5"));
                  Key(Qt::Key_A, Qt::ControlModifier);
                  WithMessage([] { Key(Qt::Key_V, Qt::ControlModifier); }, Refused);
                  EXPECT_EQ(count->text(), QStringLiteral("30"));
                  ClickButton(dlg, QStringLiteral("cmdWeiter"));
                  ClickButton(dlg, QStringLiteral("cmdDrucken"));
                },
                [&](QWidget* name) { EnterFileName(name, pdf); }},
               60000);
    ASSERT_TRUE(QFile::exists(pdf));
    QStringList numbers;
    for (auto it = QRegularExpression(QStringLiteral("Nr\\d+"))
                     .globalMatch(RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
         it.hasNext();)
      numbers << it.next().captured();
    numbers.sort();
    QStringList expected;
    for (int i = 1; i <= 30; ++i)
      expected << QStringLiteral("Nr%1").arg(i, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(numbers, expected);
  });
}

} // namespace journeys_journey24_whole_number_copies_cases
