// The font command of the Format menu: the program's font dialog opens on
// the selected text's font and hands the chosen one to the figures.
#include "EditorEnv.h"

#include "core/ui/VXColorPopupButton.h"
#include "document/EinzelEtikett.h"
#include "document/Text.h"
#include "editor/ui/FontDlg.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>

namespace editor_font_dialog_test_cases {

TEST(FontDialog, FormatFontCommandSetsTheChosenFontOnTheSelectedText)
{
  TEditorEnv env;
  auto m = env.MakeMaster(TEdition::Label);
  TChild* c = m->NewChild();
  QCoreApplication::sendPostedEvents();
  auto t = std::make_unique<TText>(c->Context());
  TText* text = t.get();
  text->Text = QStringLiteral("Grüße");
  text->Font.SetSize(12);
  c->ActiveDesign()->AddFigure(std::move(t), true);
  // The menu follows the selection at the next refresh.
  c->RefreshCommands();
  QCoreApplication::sendPostedEvents();
  ASSERT_TRUE(m->Action(QStringLiteral("mnuFormatFont"))->isEnabled());

  // "Arial" is shown as the font that stands in for it; a new size keeps
  // the name.
  text->Font.SetName(QStringLiteral("Arial"));
  QString caption, shown, labels;
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<TFontDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    caption = d->windowTitle();
    shown = d->fdSchrift->currentFont().family();
    for (QLabel* l : d->fdSchrift->findChildren<QLabel*>())
      labels += l->text() + u'|';
    QFont f = d->fdSchrift->currentFont();
    EXPECT_EQ(f.pointSize(), 12);
    f.setPointSize(14);
    d->fdSchrift->setCurrentFont(f);
    d->cmdOK->click();
  });
  m->Action(QStringLiteral("mnuFormatFont"))->trigger();
  EXPECT_EQ(caption, QStringLiteral("Schriftart"));
  EXPECT_EQ(shown, QFontInfo(QFont(QStringLiteral("Arial"))).family());
  EXPECT_TRUE(labels.contains(QStringLiteral("Schriftschnitt"))) << labels.toStdString();
  EXPECT_EQ(text->Font.Name(), QStringLiteral("Arial"));
  EXPECT_EQ(text->Font.Size(), 14);
  EXPECT_TRUE(c->Session().Modified);

  // Another font, its style and colour.
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<TFontDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    QFont f(QStringLiteral("Liberation Serif"));
    f.setPointSize(14);
    f.setBold(true);
    f.setUnderline(true);
    d->fdSchrift->setCurrentFont(f);
    d->cpFarbe->SetColor(0x0000FF);
    d->cmdOK->click();
  });
  m->Action(QStringLiteral("mnuFormatFont"))->trigger();
  EXPECT_EQ(text->Font.Name(), QStringLiteral("Liberation Serif"));
  EXPECT_EQ(text->Font.Size(), 14);
  EXPECT_EQ(text->Font.Style() & 7, 1 | 4);
  EXPECT_EQ(text->Font.Color(), TColor(0x0000FF));

  // Cancel changes nothing.
  QTimer::singleShot(0, [] {
    if (auto* d = qobject_cast<TFontDlg*>(QApplication::activeModalWidget()))
      d->cmdAbbrechen->click();
  });
  m->Action(QStringLiteral("mnuFormatFont"))->trigger();
  EXPECT_EQ(text->Font.Name(), QStringLiteral("Liberation Serif"));
  c->SetModified(false);
  c->mnuSchliessenClick();
  QCoreApplication::sendPostedEvents();
}

// The font files name their styles in English; the chooser shows them in the
// program's language ("Any" of the writing systems too) and still finds the
// font by them.
TEST(FontDialog, StylesInTheProgramsLanguage)
{
  TEditorEnv env;
  Localizer().SetLanguage(0);
  const struct
  {
    const char* Style;
    const char* Shown;
  } cases[] = {
    {"Bold Italic", "Fett Kursiv"},
    {"Regular", "Normal"},
    {"Book", "Normal"},
    {"ExtraLight", "Sehr dünn"},
    {"Semi Bold", "Halbfett"},
    {"Bold Oblique", "Fett Schräggestellt"},
    {"Condensed Bold", "Condensed Fett"},
    {"Medium Italic", "Mittel Kursiv"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TranslatedFontStyle(QString::fromUtf8(c.Style)), QString::fromUtf8(c.Shown)) << c.Style;

  TFontDlg d;
  TFontDlgValues v;
  v.Name = QStringLiteral("Liberation Sans");
  v.Size = 12;
  d.SetValues(v);
  d.show();
  QCoreApplication::processEvents();
  // The style list: the list of the second label that names one (family,
  // style, size); the field above it: the second read-only one.
  QListView* styles = nullptr;
  int n = 0;
  for (QLabel* l : d.fdSchrift->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
    if (auto* v = qobject_cast<QListView*>(l->buddy()); v && ++n == 2)
      styles = v;
  ASSERT_NE(styles, nullptr);
  QLineEdit* styleEdit = nullptr;
  n = 0;
  for (QLineEdit* e : d.fdSchrift->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
    if (e->isReadOnly() && ++n == 2)
      styleEdit = e;
  ASSERT_NE(styleEdit, nullptr);
  QStringList shown;
  int boldItalic = -1;
  for (int r = 0; r < styles->model()->rowCount(); ++r) {
    const QModelIndex i = styles->model()->index(r, 0);
    shown
      << static_cast<QStyledItemDelegate*>(styles->itemDelegateForIndex(i))->displayText(i.data(), QLocale());
    if (i.data().toString() == QLatin1String("Bold Italic"))
      boldItalic = r;
  }
  EXPECT_TRUE(shown.contains(QStringLiteral("Fett Kursiv"))) << shown.join(" | ").toStdString();
  EXPECT_FALSE(shown.contains(QStringLiteral("Bold Italic")));
  ASSERT_GE(boldItalic, 0);
  styles->setCurrentIndex(styles->model()->index(boldItalic, 0));
  QCoreApplication::processEvents();
  EXPECT_EQ(styleEdit->text(), QStringLiteral("Fett Kursiv"));
  EXPECT_EQ(d.Values().Style & 3, 3);
  auto* writing = d.fdSchrift->findChild<QComboBox*>();
  ASSERT_NE(writing, nullptr);
  EXPECT_EQ(writing->itemText(0), QStringLiteral("Alle"));

  // English keeps the fonts' own names.
  Localizer().SetLanguage(1);
  EXPECT_EQ(TranslatedFontStyle(QStringLiteral("Bold Italic")), QStringLiteral("Bold Italic"));
  EXPECT_EQ(TranslatedFontStyle(QStringLiteral("Book")), QStringLiteral("Book"));
}

} // namespace editor_font_dialog_test_cases
