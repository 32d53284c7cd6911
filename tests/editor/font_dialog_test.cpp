// The font command of the Format menu: the program's font dialog opens on
// the selected text's font and hands the chosen one to the figures.
#include "EditorEnv.h"

#include "core/ui/VXColorPopupButton.h"
#include "document/EinzelEtikett.h"
#include "document/Text.h"
#include "editor/ui/FontDlg.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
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

} // namespace editor_font_dialog_test_cases
