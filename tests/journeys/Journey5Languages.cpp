// Journey 5, label edition: every language of the Language menu in turn and
// back to German. Each switch reaches the main and the document window on
// the screen; back in German every text of every open window is its German
// text again, and the document saved then names its design in German.
#include "Journey.h"

#include "core/Localizer.h"
#include "core/ui/LocalizerForm.h"
#include "editor/ui/Child.h"
#include "editor/ui/Master.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>

#include <map>

namespace journeys_journey5_languages_cases {

using namespace journey;

namespace {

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
    Click(Find(dlg, QStringLiteral("edSuchtext")));
    Type(QStringLiteral("58409"));
    auto* list = Find<QListWidget>(dlg, QStringLiteral("lbArtikel"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(WaitFor([&] { return list->count() == 1; }));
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

    for (const auto& [code, item] : Languages) {
      ChooseMenu({QStringLiteral("mnuSprache"), QString::fromLatin1(item)});
      Settle();
      ASSERT_EQ(Localizer().GetLanguageCode(), QString::fromLatin1(code));
      ExpectOnScreen(m, QStringLiteral("main window in %1").arg(QLatin1String(code)));
      // The program's own design name is the language's.
      EXPECT_EQ(c->Session().DesignCaption(0), GetLangText(QStringLiteral("IDS_CHILDMSG1")) + QStringLiteral(" 1"))
        << code;
      if (QLatin1String(code) != QLatin1String("deu")) {
        EXPECT_NE(m->Menu(QStringLiteral("mnuDatei"))->title(), fileMenu) << code;
      }
    }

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

    WithModal([] { Key(Qt::Key_S, Qt::ControlModifier); },
              [&](QWidget* dlg) {
                ExpectOnScreen(dlg, QStringLiteral("save dialog"));
                EnterFileName(dlg, saved);
              });
  });

  // The saved document names its design in German.
  QFile f(saved);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_TRUE(bytes.contains("Design 1"));
}

} // namespace journeys_journey5_languages_cases
