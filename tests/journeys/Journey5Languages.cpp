// Journey 5, label edition: every language of the Language menu in turn and
// back to German. Each switch reaches the main and the document window on
// the screen; in each language the save dialog and its file-name field's
// context menu, Qt's own windows, show no English text where the language
// has its own; back in German every text of every open window is its German
// text again. No switch renames the design: the document saved after a last
// switch to Russian (under the German system's code page) names its design
// "Design 1", as it was named.
#include "Journey.h"

#include "core/Localizer.h"
#include "core/QtTranslations.h"
#include "core/ui/LocalizerForm.h"
#include "editor/ui/Child.h"
#include "editor/ui/Master.h"
#include "newdoc/QuirasoftArtikel.h"
#include "newdoc/ui/QuirasoftDateiNeuForm.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QToolTip>
#include <QTranslator>

#include <map>
#include <memory>
#include <vector>

namespace journeys_journey5_languages_cases {

using namespace journey;

namespace {

// Counts the tool-tip events (Qt's tip time after the mouse stopped) that
// reach a widget, before its own filters handle them.
class ToolTipEvents : public QObject
{
public:
  explicit ToolTipEvents(QObject* Target) { Target->installEventFilter(this); }
  int Seen = 0;

protected:
  bool eventFilter(QObject*, QEvent* Event) override
  {
    if (Event->type() == QEvent::ToolTip)
      ++Seen;
    return false;
  }
};

// The Language menu's items in their order, German last.
const char* const Languages[][2] = {
  {"eng", "mnuSpracheEnglisch"},     {"fra", "mnuSpracheFranzoesisch"}, {"spa", "mnuSpracheSpanisch"},
  {"por", "mnuSprachePortugisisch"}, {"pol", "mnuSprachePolnisch"},     {"ung", "mnuSpracheUngarisch"},
  {"ned", "mnuSpracheHollaendisch"}, {"fin", "mnuSpracheFinnisch"},     {"cro", "mnuSpracheKroatisch"},
  {"ser", "mnuSpracheSerbisch"},     {"rum", "mnuSpracheRumaenisch"},   {"gre", "mnuSpracheGriechisch"},
  {"rus", "mnuSpracheRussisch"},     {"deu", "mnuSpracheDeutsch"},
};

// Every text of a window's named components and column headings, by the
// component's path ("TChild/mnuPopUp/mnuZoom.Caption").
std::map<QString, QString> TextsOf(QWidget* Window)
{
  std::map<QString, QString> out;
  TWidgetTextAccess access;
  QList<QObject*> all = Window->findChildren<QObject*>();
  all.prepend(Window);
  for (QObject* o : all) {
    bool inner = false; // a window of its own inside this one
    QStringList path;
    for (QObject* p = o; p && p != Window; p = p->parent()) {
      if (p->isWidgetType() && static_cast<QWidget*>(p)->isWindow())
        inner = true;
      if (!p->objectName().isEmpty())
        path.prepend(p->objectName());
    }
    if (inner)
      continue;
    const QString key =
      QString::fromLatin1(Window->metaObject()->className()) + QLatin1Char('/') + path.join(QLatin1Char('/'));
    if (auto* h = qobject_cast<QHeaderView*>(o); h && h->model())
      for (int i = 0; i < h->count(); ++i)
        out[key + QStringLiteral(".Heading%1").arg(i)] =
          h->model()->headerData(i, h->orientation()).toString();
    if (access.ComponentName(o).isEmpty())
      continue;
    for (const QString& p : access.StringProperties(o))
      out[key + QLatin1Char('.') + p] = access.ReadString(o, p);
    for (const QString& p : access.ListProperties(o))
      out[key + QLatin1Char('.') + p] = access.ReadList(o, p).join(QLatin1Char('\n'));
  }
  return out;
}

// The contexts of Qt's texts that a file dialog and a text field's menu show.
const char* const QtContexts[] = {
  "QFileDialog",      "QFileSystemModel", "QAbstractFileIconProvider",    "QPlatformTheme",
  "QDialogButtonBox", "QLineEdit",        "QUnicodeControlCharacterMenu", "QWidgetTextControl",
};

// Language Index's translations of Qt's texts, read from the files the
// program loads them from.
struct TQtLanguage
{
  std::vector<std::unique_ptr<QTranslator>> Files;
  bool Own = false; // the program's own files, not the system's

  explicit TQtLanguage(int Index)
  {
    for (const QString& f : TQtTranslations::FilesOf(Index)) {
      auto t = std::make_unique<QTranslator>();
      EXPECT_TRUE(t->load(f)) << f.toStdString();
      Own = Own || f.startsWith(QLatin1Char(':'));
      Files.push_back(std::move(t));
    }
  }
  // Every translation of Source, in any of the contexts.
  QStringList Translations(const QString& Source) const
  {
    QStringList out;
    const QByteArray s = Source.toUtf8();
    for (const auto& t : Files)
      for (const char* c : QtContexts) {
        const QString x = t->translate(c, s.constData());
        if (!x.isEmpty())
          out << x;
      }
    return out;
  }
};

// What Qt's save dialog shows: labels, buttons and their tips, column
// headings, the places and the folder's entries; and the items of a menu.
void AddText(std::map<QString, QString>& Out, const QString& Key, const QString& Text)
{
  // A menu item's shortcut is no text of its own.
  const QString t = Text.section(QLatin1Char('\t'), 0, 0);
  if (!t.trimmed().isEmpty())
    Out[Key] = t;
}

std::map<QString, QString> DialogTexts(QWidget* Dialog)
{
  std::map<QString, QString> out;
  AddText(out, QStringLiteral("title"), Dialog->windowTitle());
  const QList<QWidget*> all = Dialog->findChildren<QWidget*>();
  for (int i = 0; i < all.size(); ++i) {
    QWidget* w = all[i];
    if (!w->isVisibleTo(Dialog))
      continue;
    const QString key =
      QStringLiteral("%1 %2 %3").arg(QLatin1String(w->metaObject()->className()), w->objectName()).arg(i);
    if (auto* l = qobject_cast<QLabel*>(w))
      AddText(out, key, l->text());
    if (auto* b = qobject_cast<QAbstractButton*>(w))
      AddText(out, key, b->text());
    AddText(out, key + QStringLiteral(".tip"), w->toolTip());
    if (auto* h = qobject_cast<QHeaderView*>(w); h && h->model())
      for (int c = 0; c < h->count(); ++c)
        AddText(out, key + QStringLiteral(".heading%1").arg(c),
                h->model()->headerData(c, h->orientation()).toString());
    if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model()) {
      const QModelIndex root = v->rootIndex();
      // A folder's entry by its name: they come in their own time.
      const bool folder = qobject_cast<QFileSystemModel*>(v->model()) != nullptr;
      for (int r = 0; r < v->model()->rowCount(root); ++r) {
        const QString row = folder ? v->model()->index(r, 0, root).data().toString() : QString::number(r);
        for (int c = 0; c < v->model()->columnCount(root); ++c)
          AddText(out, key + QStringLiteral(".%1.%2").arg(row).arg(c),
                  v->model()->index(r, c, root).data().toString());
      }
    }
  }
  return out;
}

std::map<QString, QString> MenuTexts(QMenu* Menu)
{
  std::map<QString, QString> out;
  const QList<QAction*> actions = Menu->actions();
  for (int i = 0; i < actions.size(); ++i)
    if (actions[i]->isVisible())
      AddText(out, QStringLiteral("menu %1").arg(i), actions[i]->text());
  return out;
}

// Opens the save dialog and its file-name field's context menu; their texts.
std::map<QString, QString> SaveDialogTexts(const QString& Lang)
{
  std::map<QString, QString> texts;
  WithModal([] { Key(Qt::Key_S, Qt::ControlModifier); },
            [&](QWidget* dlg) {
              ExpectOnScreen(dlg, QStringLiteral("save dialog in %1").arg(Lang));
              auto* fd = qobject_cast<QFileDialog*>(dlg);
              ASSERT_NE(fd, nullptr);
              // A folder in the list shows its type.
              QDir(fd->directory()).mkpath(QStringLiteral("Etiketten"));
              auto* view = Find<QAbstractItemView>(dlg, QStringLiteral("treeView"));
              WaitFor([&] {
                const QModelIndex root = view->rootIndex();
                for (int r = 0; r < view->model()->rowCount(root); ++r)
                  if (view->model()->index(r, 0, root).data().toString() == QLatin1String("Etiketten"))
                    return true;
                return false;
              });
              Settle();
              texts = DialogTexts(dlg);
              auto* name = Find<QLineEdit>(dlg, QStringLiteral("fileNameEdit"));
              Click(name, {}, Qt::RightButton);
              QMenu* menu = nullptr;
              ASSERT_TRUE(WaitFor(
                [&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }));
              ExpectOnScreen(menu, QStringLiteral("context menu in %1").arg(Lang));
              texts.merge(MenuTexts(menu));
              Key(Qt::Key_Escape);
              ASSERT_TRUE(WaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
              Key(Qt::Key_Escape);
            });
  return texts;
}

std::map<QString, QString> OpenTexts()
{
  std::map<QString, QString> out = TextsOf(MainWindow());
  for (QWidget* w : OpenWindows())
    out.merge(TextsOf(w));
  out.merge(TextsOf(ActiveDocument()));
  return out;
}

} // namespace

TEST(Journey5Languages, EveryLanguageAndBackToGerman)
{
  const QString saved = HomeFolder() + QStringLiteral("/Sprachen.lzq");

  const std::vector<WindowHandler> start{[](QWidget* dlg) {
    // The search page: the one with the search field.
    QWidget* search = Find(dlg, QStringLiteral("edSuchtext"));
    TQuirasoftDateiNeuForm* page = nullptr;
    for (QObject* p = search; p && !page; p = p->parent())
      page = qobject_cast<TQuirasoftDateiNeuForm*>(p);
    ASSERT_NE(page, nullptr);
    QListWidget* all = page->lbArtikel;
    // The feature column cuts a long feature; the mouse over it shows it
    // whole.
    Click(search);
    Type(QStringLiteral("Photoqualität"));
    int longest = -1;
    ASSERT_TRUE(WaitFor([&] {
      for (int r = 0; r < all->count() && longest < 0; ++r)
        if (page->ArtikelOfRow(r)->Besonderheit.contains(QLatin1Char(',')))
          longest = r;
      return longest >= 0;
    }));
    const QString feature = page->ArtikelOfRow(longest)->Besonderheit;
    const QRect row = all->visualItemRect(all->item(longest));
    // The column from x = 380 to the row's end cannot show it.
    EXPECT_GT(all->fontMetrics().horizontalAdvance(feature), row.right() - 380 - 6) << feature.toStdString();
    ToolTipEvents tips(all->viewport());
    MoveMouse(all->viewport(), QPoint(row.left() + 420, row.center().y() - 2));
    MoveMouse(all->viewport(), QPoint(row.left() + 424, row.center().y()));
    EXPECT_TRUE(WaitFor([&] { return QToolTip::isVisible() && QToolTip::text() == feature; }))
      << QToolTip::text().toStdString();
    // It stays when Qt's own tip time has come: the list's tool-tip event
    // has reached the list and been handled.
    EXPECT_TRUE(WaitFor([&] { return tips.Seen > 0; }));
    Settle();
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), feature);
    SaveScreen(QStringLiteral("feature-hint"));
    // The search field passes Home and End to the list: the text goes with
    // Backspace.
    Click(search);
    Key(Qt::Key_End);
    for (int i = 0; i < QStringLiteral("Photoqualität").size(); ++i)
      Key(Qt::Key_Backspace);
    Type(QStringLiteral("58409"));
    ASSERT_TRUE(
      WaitFor([&] { return all->currentItem() && all->currentItem()->text() == QStringLiteral("58409"); }))
      << qobject_cast<QLineEdit*>(search)->text().toStdString();
    ClickButton(dlg, QStringLiteral("BtnOK"));
  }};
  RunEdition(Edition::Label, {}, start, [&] {
    TMaster* m = MainWindow();
    ASSERT_NE(m, nullptr);
    TChild* c = ActiveDocument();
    ASSERT_NE(c, nullptr);
    Settle();
    ASSERT_EQ(Localizer().LanguageIndex(), 0);
    const std::map<QString, QString> german = OpenTexts();
    ASSERT_GT(german.size(), 400u);
    const QString fileMenu = m->Menu(QStringLiteral("mnuDatei"))->title();
    EXPECT_EQ(c->Session().DesignCaption(0), QStringLiteral("Design 1"));
    // The title the window system shows names the program once.
    const QString title =
      RunTool(QStringLiteral("xprop"),
              {QStringLiteral("-id"), QString::number(m->winId()), QStringLiteral("_NET_WM_NAME")});
    EXPECT_TRUE(m->windowTitle().startsWith(QStringLiteral("QUIRA Label SE")))
      << m->windowTitle().toStdString();
    EXPECT_EQ(title.trimmed(), QStringLiteral("_NET_WM_NAME(UTF8_STRING) = \"%1\"").arg(m->windowTitle()));
    EXPECT_EQ(title.count(QStringLiteral("QUIRA Label SE")), 1) << title.toStdString();

    // Qt's own texts: those of the English dialog are the reference; the
    // system's German translations tell which of them are Qt's.
    QTranslator qtGerman;
    ASSERT_TRUE(qtGerman.load(TQtTranslations::SystemFolder() + QStringLiteral("/qtbase_de.qm")));
    auto isQtText = [&](const QString& T) {
      const QByteArray t = T.toUtf8();
      for (const char* ctx : QtContexts)
        if (!qtGerman.translate(ctx, t.constData()).isEmpty())
          return true;
      return false;
    };
    std::map<QString, QString> english;
    QStringList leftInEnglish;

    for (const auto& [code, item] : Languages) {
      ChooseMenu({QStringLiteral("mnuSprache"), QString::fromLatin1(item)});
      Settle();
      ASSERT_EQ(Localizer().GetLanguageCode(), QString::fromLatin1(code));
      ExpectOnScreen(m, QStringLiteral("main window in %1").arg(QLatin1String(code)));
      // The design keeps the name it was given.
      EXPECT_EQ(c->Session().DesignCaption(0), QStringLiteral("Design 1")) << code;
      if (QLatin1String(code) != QLatin1String("deu")) {
        EXPECT_NE(m->Menu(QStringLiteral("mnuDatei"))->title(), fileMenu) << code;
      }

      const std::map<QString, QString> dialog = SaveDialogTexts(QLatin1String(code));
      if (QLatin1String(code) == QLatin1String("eng")) {
        for (const auto& [key, text] : dialog)
          if (isQtText(text))
            english[key] = text;
        // The reference holds the dialog's labels and the menu's items.
        QStringList seen;
        for (const auto& [key, text] : english)
          seen << text;
        for (const char* t : {"File &name:", "Files of type:", "Look in:", "Cu&t", "&Copy", "Select All"})
          EXPECT_TRUE(seen.contains(QLatin1String(t))) << t << " in " << seen.join(" | ").toStdString();
        continue;
      }
      const TQtLanguage lang(Localizer().LanguageIndex());
      for (const auto& [key, text] : english) {
        const auto it = dialog.find(key);
        if (it == dialog.end()) {
          leftInEnglish << QStringLiteral("%1: %2 gone").arg(QLatin1String(code), key);
          continue;
        }
        const QStringList own = lang.Translations(text);
        // The program's own translations cover every text the dialogs show.
        if (lang.Own && own.isEmpty())
          leftInEnglish << QStringLiteral("%1: no translation of \"%2\"").arg(QLatin1String(code), text);
        bool differs = false;
        for (const QString& o : own)
          differs = differs || o != text;
        if (it->second == text && differs)
          leftInEnglish << QStringLiteral("%1: \"%2\" (%3)").arg(QLatin1String(code), text, key);
      }
    }
    EXPECT_TRUE(leftInEnglish.isEmpty()) << leftInEnglish.join(QLatin1Char('\n')).toStdString();

    // German again, everywhere.
    QStringList differ;
    const std::map<QString, QString> now = OpenTexts();
    for (const auto& [key, text] : german) {
      // The status line shows the hint of what the mouse went over last.
      if (key == QLatin1String("TMaster/VXStatusBar1/SimpleText.Caption"))
        continue;
      const auto it = now.find(key);
      if (it == now.end())
        differ << key + QStringLiteral(": gone");
      else if (it->second != text)
        differ << key + QStringLiteral(": \"") + it->second + QStringLiteral("\" for \"") + text + '"';
    }
    EXPECT_TRUE(differ.isEmpty()) << differ.join(QLatin1Char('\n')).toStdString();
    SaveScreen(QStringLiteral("german-again"));

    // Saved in Russian: nothing to warn about, the name is the document's.
    ChooseMenu({QStringLiteral("mnuSprache"), QStringLiteral("mnuSpracheRussisch")});
    Settle();
    ASSERT_EQ(Localizer().GetLanguageCode(), QStringLiteral("rus"));
    EXPECT_EQ(c->Session().DesignCaption(0), QStringLiteral("Design 1"));
    WithModal([] { Key(Qt::Key_S, Qt::ControlModifier); },
              [&](QWidget* dlg) {
                ExpectOnScreen(dlg, QStringLiteral("save dialog"));
                EnterFileName(dlg, saved);
              });
  });

  // The saved document names its design as it was named: a String value
  // of 8 bytes.
  QFile f(saved);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  const QByteArray name("\x06\x08\x00\x00\x00"
                        "Design 1",
                        13);
  EXPECT_TRUE(bytes.contains(name)) << bytes.toHex().constData();
  EXPECT_FALSE(bytes.contains("??????"));
}

} // namespace journeys_journey5_languages_cases
