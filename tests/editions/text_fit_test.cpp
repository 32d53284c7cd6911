// Every form and dialog of every program, opened in each language the
// programs offer: no caption, label, button, check box, radio button, tab,
// column header or list row needs more room than its control gives it.
#include "FormCatalogue.h"
#include "TextFit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <functional>
#include <map>

namespace editions_text_fit_test_cases {

namespace {

const char* EditionName(TEdition E)
{
  switch (E) {
  case TEdition::Label: return "label";
  case TEdition::BusinessCard: return "card";
  case TEdition::CDLabel: return "cd";
  }
  return "";
}

} // namespace

TEST(TextFit, EveryTextFitsItsControlInEveryLanguage)
{
  TFormWorld world;
  QStringList cut;
  // The rows at each window's right edge (its buttons, a bar above a
  // field) by window and language: a window grown for a language keeps
  // them at the edge, spaced as in German.
  std::map<QString, std::map<QString, QStringList>> edgeRows;
  for (TEdition e : {TEdition::Label, TEdition::BusinessCard, TEdition::CDLabel}) {
    auto m = world.MakeMaster(e);
    for (const auto& [lang, item] : OfferedLanguages()) {
      m->Action(QString::fromLatin1(item))->trigger();
      QCoreApplication::processEvents();
      const QString where =
        QStringLiteral("%1 %2 ").arg(QLatin1String(EditionName(e)), QLatin1String(LangData[lang].Code));
      for (const QString& c : CutTexts(m.get()))
        cut << where + QStringLiteral("TMaster: ") + c;
      for (const TFormEntry* f : FormsToCheck(e)) {
        std::unique_ptr<QWidget> w(f->Make(*m));
        w->show();
        QCoreApplication::processEvents();
        edgeRows[QLatin1String(EditionName(e)) + QLatin1Char(' ') + QLatin1String(f->Name)]
                [QLatin1String(LangData[lang].Code)] = RowsAtRightEdge(w.get());
        for (const QString& c : CutTexts(w.get()))
          cut << where + QLatin1String(f->Name) + QStringLiteral(": ") + c;
      }
    }
  }
  EXPECT_TRUE(cut.isEmpty()) << cut.size() << " texts cut:\n" << cut.join(QLatin1Char('\n')).toStdString();

  const QString german = QLatin1String(LangData[0].Code);
  QStringList moved;
  for (const auto& [form, byLanguage] : edgeRows) {
    const auto g = byLanguage.find(german);
    if (g == byLanguage.end())
      continue;
    for (const auto& [lang, rows] : byLanguage)
      for (const QString& row : g->second)
        if (!rows.contains(row))
          moved << QStringLiteral("%1 %2: \"%3\" is \"%4\"")
                     .arg(form, lang, row, rows.join(QStringLiteral("\", \"")));
  }
  EXPECT_TRUE(moved.isEmpty()) << moved.size() << " rows at a right edge moved or opened:\n"
                               << moved.join(QLatin1Char('\n')).toStdString();
}

// The test sees what a user sees: a text widened by hand is reported on
// every part of a window, also on a wizard's page not shown yet, on a
// button shown only at times and on a notebook's later page.
TEST(TextFit, ReportsEveryWidenedText)
{
  QWidget form;
  form.setFixedSize(400, 300);
  auto place = [](QWidget* W, const char* Name, const QRect& R) {
    W->setObjectName(QString::fromLatin1(Name));
    W->setGeometry(R);
    return W;
  };
  auto* first = place(new QWidget(&form), "pageFirst", {0, 0, 400, 200});
  auto* second = place(new QWidget(&form), "pageSecond", {0, 0, 400, 200});
  second->hide();
  auto* caption =
    static_cast<QLabel*>(place(new QLabel(QStringLiteral("Name:"), first), "lblName", {8, 8, 120, 20}));
  place(new QLineEdit(first), "edName", {132, 8, 120, 22});
  auto* check =
    static_cast<QCheckBox*>(place(new QCheckBox(QStringLiteral("Keep"), first), "cbKeep", {8, 40, 120, 20}));
  auto* pageButton = static_cast<QPushButton*>(
    place(new QPushButton(QStringLiteral("None"), second), "btnNone", {8, 8, 150, 26}));
  auto* laterButton = static_cast<QPushButton*>(
    place(new QPushButton(QStringLiteral("Field"), &form), "btnField", {8, 260, 150, 26}));
  laterButton->hide();
  auto* tabs = static_cast<QTabWidget*>(place(new QTabWidget(first), "tabs", {8, 70, 380, 120}));
  tabs->addTab(new QWidget, QStringLiteral("One"));
  auto* page2 = new QWidget;
  tabs->addTab(page2, QStringLiteral("Two"));
  auto* tabLabel =
    static_cast<QLabel*>(place(new QLabel(QStringLiteral("Size"), page2), "lblSize", {4, 4, 80, 20}));
  auto* table = static_cast<QTableWidget*>(place(new QTableWidget(2, 2, page2), "grid", {100, 4, 260, 80}));
  table->setHorizontalHeaderLabels({QStringLiteral("A"), QStringLiteral("B")});
  table->horizontalHeader()->setStretchLastSection(false);
  table->horizontalHeader()->resizeSection(0, 60);
  form.show();
  QCoreApplication::processEvents();
  ASSERT_EQ(CutTexts(&form), QStringList()) << "the short texts fit";
  ASSERT_TRUE(second->isHidden() && laterButton->isHidden() && tabs->currentIndex() == 0)
    << "the window is left as it was";

  const QString wide = QStringLiteral("A text much too wide for its control, widened by hand");
  const struct
  {
    const char* Control;
    std::function<void()> Widen;
    std::function<void()> Undo;
  } cases[] = {
    {"lblName", [&] { caption->setText(wide); }, [&] { caption->setText(QStringLiteral("Name:")); }},
    {"cbKeep", [&] { check->setText(wide); }, [&] { check->setText(QStringLiteral("Keep")); }},
    {"btnNone", [&] { pageButton->setText(wide); }, [&] { pageButton->setText(QStringLiteral("None")); }},
    {"btnField", [&] { laterButton->setText(wide); }, [&] { laterButton->setText(QStringLiteral("Field")); }},
    {"lblSize", [&] { tabLabel->setText(wide); }, [&] { tabLabel->setText(QStringLiteral("Size")); }},
    {"QHeaderView", [&] { table->setHorizontalHeaderItem(0, new QTableWidgetItem(wide)); },
     [&] { table->setHorizontalHeaderItem(0, new QTableWidgetItem(QStringLiteral("A"))); }},
  };
  for (const auto& c : cases) {
    c.Widen();
    const QStringList cut = CutTexts(&form);
    ASSERT_EQ(cut.size(), 1) << c.Control << ":\n" << cut.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(cut[0].startsWith(QLatin1String(c.Control))) << cut[0].toStdString();
    c.Undo();
    EXPECT_EQ(CutTexts(&form), QStringList()) << c.Control;
  }
}

} // namespace editions_text_fit_test_cases
