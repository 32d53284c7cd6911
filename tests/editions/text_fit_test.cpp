// Every form and dialog of every program, opened in each language the
// programs offer: no caption, label, button, check box, radio button, tab,
// column header or list row needs more room than its control gives it.
#include "TextFit.h"
#include "FormCatalogue.h"

#include <gtest/gtest.h>

#include <QApplication>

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
        for (const QString& c : CutTexts(w.get()))
          cut << where + QLatin1String(f->Name) + QStringLiteral(": ") + c;
      }
    }
  }
  EXPECT_TRUE(cut.isEmpty()) << cut.size() << " texts cut:\n" << cut.join(QLatin1Char('\n')).toStdString();
}

} // namespace editions_text_fit_test_cases
