// A document window's system menu (Qt's own) follows every language switch,
// each item with an access key of its own.

#include "EditorEnv.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
#include <QRegularExpression>

namespace editor_mdi_system_menu_test_cases {

namespace {

// Lists the system menu's captions without separators, so a count of 7 means seven commands.
QStringList Items(QMdiSubWindow* W)
{
  QStringList out;
  for (QAction* a : W->systemMenu()->actions())
    if (!a->isSeparator())
      out << a->text();
  return out;
}

// Takes from each caption the lower-cased character that follows an ampersand and is not itself
// one; a caption without a key adds nothing, so a shorter result shows a missing key.
QString AccessKeys(const QStringList& Items)
{
  static const QRegularExpression key(QStringLiteral("&([^&])"));
  QString out;
  for (const QString& t : Items)
    out += key.match(t).captured(1).toLower();
  return out;
}

} // namespace

TEST(MdiSystemMenu, FollowsTheLanguageWithKeysOfItsOwn)
{
  TEditorEnv env;
  // The language texts come from the resource folder ":/lang/".
  Localizer().SetLanguageFolder(QStringLiteral(":/lang/"));
  auto m = env.MakeMaster();
  TChild* child = m->NewChild();
  ASSERT_NE(child, nullptr);
  // The document window's parent is the subwindow that owns the system menu.
  auto* sub = qobject_cast<QMdiSubWindow*>(child->parentWidget());
  ASSERT_NE(sub, nullptr);

  const struct
  {
    int Language;
    const char* Restore;
    const char* Close;
  } steps[] = {
    {1, "&Restore", "&Close"},
    {15, "&Восстановить", "&Закрыть"},
    {14, "&Επαναφορά", "&Κλείσιμο"},
    {0, "Wieder&herstellen", nullptr},
  };
  for (const auto& s : steps) {
    Localizer().SetLanguage(s.Language);
    // Events are processed after the switch so the menu is updated before its captions are read.
    QCoreApplication::processEvents();
    const QStringList items = Items(sub);
    ASSERT_EQ(items.size(), 7) << items.join(" | ").toStdString();
    EXPECT_EQ(items.first(), QString::fromUtf8(s.Restore));
    if (s.Close) {
      EXPECT_EQ(items.last(), QString::fromUtf8(s.Close));
    }
    // German gives "Minimieren" and "Schließen" the same key: one moves.
    const QString keys = AccessKeys(items);
    EXPECT_EQ(keys.size(), 7) << items.join(" | ").toStdString();
    for (const QChar k : keys)
      EXPECT_EQ(keys.count(k), 1) << s.Language << ": " << items.join(" | ").toStdString();
  }
  // The document is marked unmodified, so closing it needs no answer.
  child->SetModified(false);
  child->mnuSchliessenClick();
  QCoreApplication::processEvents();
}

} // namespace editor_mdi_system_menu_test_cases
