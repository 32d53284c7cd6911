// The font command of the Format menu: the program's font dialog opens on
// the selected text's font and hands the chosen one to the figures.
#include "EditorEnv.h"

#include "core/ui/VXColorPopupButton.h"
#include "document/EinzelEtikett.h"
#include "document/RTFText.h"
#include "document/Text.h"
#include "editor/ui/FontDlg.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTest>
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

// What a figure's font is, as the font command reads and sets it.
struct TFontSeen
{
  QString Name;
  int Size = 0;
  int Style = 0;
  TColor Color = 0;
  bool operator==(const TFontSeen&) const = default;
};

TFontSeen FontOfFigure(const TFigure& F)
{
  TFontSeen s;
  F.GetFont(s.Name, s.Size, s.Style, s.Color);
  return s;
}

struct TStartCase
{
  const char* Name;
  bool Rich;
  const char* Family;
  int Size;
  int Style;
  TColor Color;
};

// The dialog starts at the first selected figure's font, style and colour:
// OK without a change changes nothing, the text's stored form included.
TEST(FontDialog, StartsAtTheFiguresFontSoThatOKChangesNothing)
{
  TEditorEnv env;
  auto m = env.MakeMaster(TEdition::Label);
  TChild* c = m->NewChild();
  QCoreApplication::sendPostedEvents();
  const TStartCase cases[] = {
    {"PlainBoldBrown", false, "Arial", 18, 1, 0x2A5A8B},
    {"PlainItalicUnderlined", false, "Liberation Serif", 11, 2 | 4, 0x008000},
    {"PlainStruckOut", false, "DejaVu Sans", 9, 8, 0x0000FF},
    {"RichBoldBlue", true, "DejaVu Serif", 14, 1, 0xFF0000},
    {"RichRegular", true, "DejaVu Serif", 12, 0, 0x000000},
    {"RichBoldItalic", true, "Liberation Sans", 20, 1 | 2, 0x808000},
  };
  for (const TStartCase& k : cases) {
    SCOPED_TRACE(k.Name);
    TFigure* figure = nullptr;
    if (k.Rich) {
      auto t = std::make_unique<TRTFText>(c->Context());
      t->SetCenterX(30);
      t->SetCenterY(20);
      t->SetWidth(60);
      t->SetHeight(16);
      t->SetPlainText(QStringLiteral("Best of Sommer"));
      t->SetFontName(QLatin1String(k.Family));
      t->SetFontSize(k.Size);
      t->SetFontStyle(k.Style, 0);
      t->SetFontColor(k.Color);
      figure = t.get();
      c->ActiveDesign()->AddFigure(std::move(t), true);
    } else {
      auto t = std::make_unique<TText>(c->Context());
      t->Text = QStringLiteral("Best of Sommer");
      t->SetFontName(QLatin1String(k.Family));
      t->SetFontSize(k.Size);
      t->SetFontStyle(k.Style);
      t->SetFontColor(k.Color);
      figure = t.get();
      c->ActiveDesign()->AddFigure(std::move(t), true);
    }
    const TFontSeen before = FontOfFigure(*figure);
    ASSERT_EQ(before, (TFontSeen{QLatin1String(k.Family), k.Size, k.Style, k.Color}));
    const QString rtfBefore = k.Rich ? static_cast<TRTFText*>(figure)->RTFText() : QString();
    c->RefreshCommands();
    QCoreApplication::sendPostedEvents();
    bool bold = false, italic = false;
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<TFontDlg*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      bold = d->fdSchrift->currentFont().bold();
      italic = d->fdSchrift->currentFont().italic();
      d->cmdOK->click();
    });
    m->Action(QStringLiteral("mnuFormatFont"))->trigger();
    EXPECT_EQ(bold, (k.Style & 1) != 0);
    EXPECT_EQ(italic, (k.Style & 2) != 0);
    EXPECT_EQ(FontOfFigure(*figure), before);
    if (k.Rich) {
      EXPECT_EQ(static_cast<TRTFText*>(figure)->RTFText(), rtfBefore);
    }
    c->ActiveDesign()->SelectAll();
    c->ActiveDesign()->DeleteSelection();
  }
  c->SetModified(false);
  c->mnuSchliessenClick();
  QCoreApplication::sendPostedEvents();
}

// The chooser inside the window answers Escape as Cancel and Enter as OK,
// wherever the keyboard is in it: the window closes, never only the chooser.
TEST(FontDialog, EscapeCancelsAndEnterConfirmsTheWholeWindow)
{
  TEditorEnv env;
  const struct
  {
    const char* Name;
    int Key;
    int Part; // 0 the family list, 1 the style list, 2 the size field
    bool Accepted;
  } cases[] = {
    {"EscapeInFamilies", Qt::Key_Escape, 0, false}, {"EscapeInSize", Qt::Key_Escape, 2, false},
    {"EnterInFamilies", Qt::Key_Return, 0, true},   {"EnterInStyles", Qt::Key_Return, 1, true},
    {"EnterInSize", Qt::Key_Enter, 2, true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Name);
    TFontDlg d;
    TFontDlgValues v;
    v.Name = QStringLiteral("Liberation Sans");
    v.Size = 12;
    v.Style = 1;
    v.Color = 0x0000FF;
    d.SetValues(v);
    bool closed = false;
    QTimer::singleShot(0, [&] {
      QWidget* target = nullptr;
      if (k.Part == 2) {
        for (QLineEdit* e : d.fdSchrift->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
          if (!e->isReadOnly())
            target = e;
      } else {
        int lists = 0;
        for (QLabel* l : d.fdSchrift->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
          if (auto* view = qobject_cast<QListView*>(l->buddy()); view && lists++ == k.Part)
            target = view;
      }
      ASSERT_NE(target, nullptr);
      target->setFocus();
      QTest::keyClick(target, Qt::Key(k.Key), k.Key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
      closed = !d.isVisible();
      // Without the window closing the loop would not end.
      if (!closed)
        d.reject();
    });
    const int result = d.exec();
    EXPECT_TRUE(closed);
    EXPECT_EQ(result, k.Accepted ? QDialog::Accepted : QDialog::Rejected);
    EXPECT_EQ(d.Values().Style & 7, 1);
  }
}

// Parts the selected texts do not share are shown blank; OK without a choice
// sets none of them, a choice in one part sets that part only, even at the
// value the blank part had behind it.
TEST(FontDialog, BlankPartsCountOnlyWhenChosen)
{
  TEditorEnv env;
  const struct
  {
    const char* Name;
    int Mixed;
    // 0 nothing, 1 type a size, 2 type the size the first text has, 3 the
    // first text's family clicked in the list, 4 underline clicked
    int Action;
    int Changed;
  } cases[] = {
    {"AllBlankPlainOK", fpAll, 0, 0},
    {"AllBlankSizeTyped", fpAll, 1, fpSize},
    {"BlankSizeTypedAsBefore", fpSize | fpColor, 2, fpSize},
    {"BlankFamilyChosenAsBefore", fpName, 3, fpName},
    {"BlankUnderlineClicked", fpUnderline, 4, fpUnderline},
    {"SharedPlainOK", 0, 0, 0},
    {"SharedSizeTyped", 0, 1, fpSize},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Name);
    TFontDlg d;
    TFontDlgValues v;
    v.Name = QStringLiteral("Liberation Serif");
    v.Size = 14;
    v.Style = 1;
    v.Color = 0x0000FF;
    v.Mixed = k.Mixed;
    d.SetValues(v);
    d.show();
    QCoreApplication::processEvents();
    QLineEdit* size = nullptr;
    QList<QLineEdit*> shown;
    for (QLineEdit* e : d.fdSchrift->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
      (e->isReadOnly() ? shown.append(e) : void(size = e));
    ASSERT_NE(size, nullptr);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(size->text().isEmpty(), (k.Mixed & fpSize) != 0);
    EXPECT_EQ(shown[0]->text().isEmpty(), (k.Mixed & fpName) != 0);
    EXPECT_EQ(shown[1]->text().isEmpty(), (k.Mixed & (fpBold | fpItalic)) != 0);
    QCheckBox* underline = nullptr;
    for (QCheckBox* b : d.fdSchrift->findChildren<QCheckBox*>())
      if (b->text() == QCoreApplication::translate("QFontDialog", "&Underline"))
        underline = b;
    ASSERT_NE(underline, nullptr);
    EXPECT_EQ(underline->checkState() == Qt::PartiallyChecked, (k.Mixed & fpUnderline) != 0);
    switch (k.Action) {
    case 1:
      size->setFocus();
      size->selectAll();
      QTest::keyClicks(size, QStringLiteral("20"));
      break;
    case 2:
      size->setFocus();
      size->selectAll();
      QTest::keyClicks(size, QStringLiteral("14"));
      break;
    case 3: {
      QListView* families = nullptr;
      for (QLabel* l : d.fdSchrift->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (auto* view = qobject_cast<QListView*>(l->buddy()); view && !families)
          families = view;
      ASSERT_NE(families, nullptr);
      const QModelIndexList rows =
        families->model()->match(families->model()->index(0, 0), Qt::DisplayRole,
                                 QStringLiteral("Liberation Serif"), 1, Qt::MatchExactly);
      ASSERT_EQ(rows.size(), 1);
      families->scrollTo(rows[0]);
      QTest::mouseClick(families->viewport(), Qt::LeftButton, {}, families->visualRect(rows[0]).center());
      break;
    }
    case 4: QTest::mouseClick(underline, Qt::LeftButton, {}, QPoint(8, underline->height() / 2)); break;
    default: break;
    }
    const TFontDlgValues out = d.Values();
    EXPECT_EQ(out.Changed, k.Changed);
    if (k.Changed & fpSize) {
      EXPECT_EQ(out.Size, k.Action == 2 ? 14 : 20);
    }
    if (k.Changed & fpName) {
      EXPECT_EQ(out.Name, QStringLiteral("Liberation Serif"));
    }
    if (k.Changed & fpUnderline) {
      EXPECT_EQ(out.Style & 4, 4);
    }
  }
}

} // namespace editor_font_dialog_test_cases
