// A working session in every language: the main window with a document
// window and three dialogs open follows each switch, shows the language's
// own texts everywhere it has them, keeps every label's text readable in the
// fixed-size dialogs, and gives its designed German back at the end.
#include "EditorEnv.h"

#include "core/ui/LocalizerForm.h"
#include "core/ui/SpeedButton.h"
#include "editor/ui/DlgPosition.h"
#include "editor/ui/DlgStift.h"
#include "editor/ui/ElementAusrichtenDlg.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>

#include <iostream>
#include <map>

namespace editor_language_switch_test_cases {

namespace {

// Language index and menu item, in the menu's order; Italian and Czech are
// not offered.
const QList<QPair<int, const char*>> Offered = {
  {1, "mnuSpracheEnglisch"},     {2, "mnuSpracheFranzoesisch"}, {4, "mnuSpracheSpanisch"},
  {5, "mnuSprachePortugisisch"}, {6, "mnuSprachePolnisch"},     {7, "mnuSpracheUngarisch"},
  {9, "mnuSpracheHollaendisch"}, {10, "mnuSpracheFinnisch"},    {11, "mnuSpracheKroatisch"},
  {12, "mnuSpracheSerbisch"},    {13, "mnuSpracheRumaenisch"},  {14, "mnuSpracheGriechisch"},
  {15, "mnuSpracheRussisch"},    {0, "mnuSpracheDeutsch"},
};

// Loads the shipped file for a language index, 100 plus Index; index 15, for example, reads
// ":/lang/115.ini". If the file cannot be opened the result has no keys, and the per-language
// count check (more than 200) then fails.
TMyMemIniFile Shipped(int Index)
{
  TMyMemIniFile ini;
  QFile f(QStringLiteral(":/lang/%1.ini").arg(100 + Index));
  if (f.open(QIODevice::ReadOnly))
    ini.LoadFromStream(f);
  return ini;
}

// The component a key names inside Form ("lHori.Caption" -> lHori).
QObject* Component(QWidget* Form, const QString& Name)
{
  // The form itself is matched by its own object name first, because findChild searches only
  // descendants.
  if (Form->objectName() == Name)
    return Form;
  return Form->findChild<QObject*>(Name);
}

// Obj together with Key identifies one shown text across language switches. The objects live for
// the whole test, so the pointers stay valid as map keys.
struct TShown
{
  QObject* Obj;
  QString Key, Text;
};

// Every text of Section that Form shows now, as the localiser reads it back.
QList<TShown> ShownTexts(QWidget* Form, const QString& Section, const TMyMemIniFile& Keys)
{
  // Keys that name no component of Form are skipped, so a file may carry keys for other windows
  // without harm.
  TWidgetTextAccess access;
  // The pattern is applied to the property part: for "Items3", captured(2) is "Items" and
  // captured(3) is "3", so element 3 of the Items list is read.
  static const QRegularExpression listKey(QStringLiteral("^(.*)(Items|Tabs|Lines)(\\d+)$"));
  QStringList keys;
  Keys.ReadSection(Section, keys);
  QList<TShown> out;
  for (const QString& key : keys) {
    QObject* obj = Component(Form, key.section(QLatin1Char('.'), 0, 0));
    if (!obj)
      continue;
    // section(1) keeps everything after the first dot, so a property that itself contains a dot
    // stays whole.
    const QString prop = key.section(QLatin1Char('.'), 1);
    const auto m = listKey.match(prop);
    if (m.hasMatch()) {
      const QStringList items = access.ReadList(obj, m.captured(2));
      const int n = m.captured(3).toInt();
      // An index past the end of the list gives the "\x01" marker, which matches no stored text,
      // so a list that is too short shows up as a mismatch.
      out.append({obj, key, n < items.size() ? items[n] : QStringLiteral("\x01")});
    } else if (prop == QLatin1String("Hint")) {
      QString tip;
      // QAction and QWidget each have toolTip and statusTip but share no base that offers them,
      // hence two casts. The parts are joined with '\x02' so that HintShows can split them again.
      if (auto* a = qobject_cast<QAction*>(obj))
        tip = a->toolTip() + QLatin1Char('\x02') + a->statusTip();
      else if (auto* w = qobject_cast<QWidget*>(obj))
        tip = w->toolTip() + QLatin1Char('\x02') + w->statusTip();
      // An object that is neither an action nor a widget gives an empty hint here.
      out.append({obj, key, tip});
    } else {
      out.append({obj, key, access.ReadString(obj, prop)});
    }
  }
  return out;
}

// Whether a shown hint ("tooltip\x02statustip") is the stored "short|long".
bool HintShows(const QString& Shown, const QString& Stored)
{
  // Any one of four matches is enough. With Stored "Neu|Datei neu", brief is "Neu" and full is
  // "Datei neu", so a shown tooltip of "Neu" passes through brief.
  const QString tip = Shown.section(QLatin1Char('\x02'), 0, 0);
  const QString status = Shown.section(QLatin1Char('\x02'), 1);
  const QString brief = Stored.section(QLatin1Char('|'), 0, 0);
  // Without a '|', section(1) would be empty, so full falls back to the whole stored text. Either
  // shown part may then equal it.
  const QString full = Stored.contains(QLatin1Char('|')) ? Stored.section(QLatin1Char('|'), 1) : Stored;
  return tip == Stored || tip == brief || status == full || status == Stored;
}

// Labels, check boxes and radio buttons whose text does not fit.
QStringList CutTexts(QWidget* Dialog)
{
  // Only visible, named widgets are checked, because each report line starts with the widget's
  // object name.
  QStringList cut;
  for (QWidget* w : Dialog->findChildren<QWidget*>()) {
    // isVisibleTo judges visibility relative to the dialog, so a widget on a hidden page or in a
    // hidden frame is skipped.
    if (!w->isVisibleTo(Dialog) || w->objectName().isEmpty())
      continue;
    const QFontMetrics fm(w->font());
    if (auto* l = qobject_cast<QLabel*>(w)) {
      // Labels that show a picture are skipped, since their text is not what is drawn.
      if (l->text().isEmpty() || !l->pixmap().isNull())
        continue;
      // The '&' is stripped because it is drawn as an underline, not as a character, and would
      // widen the measured text.
      const QString t = QString(l->text()).remove(QLatin1Char('&'));
      // A word-wrapped label fits if the height it needs at its current width is no more than its
      // height. Any other label must fit its text on one line inside the contents rectangle.
      const bool fits = l->wordWrap() ? l->heightForWidth(l->width()) <= l->height()
                                      : fm.horizontalAdvance(t) <= l->contentsRect().width();
      if (!fits)
        cut << l->objectName() + QStringLiteral(" \"") + t + QLatin1Char('"');
    } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
      auto* b = static_cast<QAbstractButton*>(w);
      if (b->text().isEmpty())
        continue;
      const QString t = QString(b->text()).remove(QLatin1Char('&'));
      // The indicator width and the label spacing come from the current style, for check box or
      // radio button as the case may be. If they are, say, 13 and 4 pixels, an 80-pixel text needs
      // 97 pixels and is reported in a 90-pixel button.
      const int indicator = b->style()->pixelMetric(
        qobject_cast<QCheckBox*>(w) ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth);
      const int spacing = b->style()->pixelMetric(
        qobject_cast<QCheckBox*>(w) ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing);
      if (indicator + spacing + fm.horizontalAdvance(t) > b->width())
        cut << b->objectName() + QStringLiteral(" \"") + t + QLatin1Char('"');
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
      const QString t = QString(g->title()).remove(QLatin1Char('&'));
      // A group box title counts as cut when its width plus 16 pixels exceeds the box width.
      if (fm.horizontalAdvance(t) + 16 > g->width())
        cut << g->objectName() + QStringLiteral(" \"") + t + QLatin1Char('"');
    }
  }
  return cut;
}

// Alt+letter of the visible items of each menu of the main window.
QStringList AccessKeyClashes(TMaster& M)
{
  // match() finds only the first single '&' followed by another character, so each item
  // contributes at most one access letter.
  static const QRegularExpression accel(QStringLiteral("&([^&])"));
  QStringList clashes;
  // findChildren searches recursively, so submenus are checked too. Each menu has its own seen
  // map, so the same letter in two different menus is no clash.
  QList<QMenu*> menus = M.findChildren<QMenu*>();
  for (QMenu* menu : menus) {
    std::map<QString, QString> seen;
    for (QAction* a : menu->actions()) {
      if (!a->isVisible() || a->isSeparator())
        continue;
      const auto m = accel.match(a->text());
      if (!m.hasMatch())
        continue;
      // Upper-casing makes "&d" and "&D" clash.
      const QString key = m.captured(1).toUpper();
      // seen keeps the latest item for each letter, so a third item with the same letter is
      // reported against the second.
      if (seen.count(key))
        clashes << menu->objectName() + QStringLiteral(": ") + seen[key] + QStringLiteral(" / ") + a->text();
      seen[key] = a->text();
    }
  }
  return clashes;
}

// The main window, a document window and three dialogs stay open throughout. Every offered
// language is switched to through its menu item, and what is shown is compared with the shipped
// file. Access letters and cut texts are checked each time, and at the end the German baseline is
// compared again.
TEST(LanguageSwitch, EveryLanguageReachesEveryOpenWindowAndGermanComesBack)
{
  TEditorEnv env;
  // The folder is set before the main window is made, so every switch in this test reads the
  // shipped files.
  Localizer().SetLanguageFolder(QStringLiteral(":/lang/"));
  auto m = env.MakeMaster();
  m->resize(1000, 700);
  m->show();
  TChild* child = m->NewChild();
  ASSERT_NE(child, nullptr);
  // All three dialogs are parented to the main window and stay alive until the test ends.
  TDlgPosition position(m.get());
  TDlgStift pen(m.get());
  TElementAusrichtenDlg align(m.get());
  const QList<QPair<QWidget*, QString>> Forms = {{m.get(), QStringLiteral("TMaster")},
                                                 {child, QStringLiteral("TChild")},
                                                 {&position, QStringLiteral("TDlgPosition")},
                                                 {&pen, QStringLiteral("TDlgStift")},
                                                 {&align, QStringLiteral("TElementAusrichtenDlg")}};
  for (QWidget* d :
       {static_cast<QWidget*>(&position), static_cast<QWidget*>(&pen), static_cast<QWidget*>(&align)})
    d->show();
  // Pending show and layout events are handled first, so the sizes that CutTexts measures are
  // real.
  QCoreApplication::processEvents();

  // What the windows show before the first switch, for every key English has.
  const TMyMemIniFile english = Shipped(1);
  // The baseline is read through the English keys, so it covers every text English can replace.
  std::map<std::pair<QObject*, QString>, QString> german;
  for (const auto& [form, section] : Forms)
    for (const TShown& s : ShownTexts(form, section, english))
      german[{s.Obj, s.Key}] = s.Text;
  // The lower bound keeps the final German check from passing on an almost empty baseline.
  ASSERT_GT(german.size(), 200u);

  // Offered ends with German (index 0). The last iteration therefore switches back and leaves the
  // loop before the per-language checks.
  for (const auto& [lang, item] : Offered) {
    QAction* a = m->Action(QString::fromLatin1(item));
    // Each item must be visible in the menu, because the switch is made by triggering it the way a
    // user would.
    ASSERT_TRUE(a->isVisible()) << item;
    a->trigger();
    QCoreApplication::processEvents();
    // The index the localiser reports must equal the list's index for that item; the same index
    // then selects the language code and the shipped file.
    ASSERT_EQ(Localizer().LanguageIndex(), lang) << item;
    const char* code = LangData[lang].Code;
    // German has no shipped file to compare against. It is checked against the baseline after the
    // loop.
    if (lang == 0)
      break;
    const TMyMemIniFile texts = Shipped(lang);
    int checked = 0;
    for (const auto& [form, section] : Forms)
      for (const TShown& s : ShownTexts(form, section, texts)) {
        // The language menu names some languages in their own words.
        if (s.Key.startsWith(QLatin1String("mnuSprache")) && s.Key != QLatin1String("mnuSprache.Caption"))
          continue;
        // The stored text is passed through DecodeLangText before it is compared with the shown
        // one.
        const QString stored = DecodeLangText(texts.ReadString(section, s.Key, {}));
        const bool shows =
          s.Key.endsWith(QLatin1String(".Hint")) ? HintShows(s.Text, stored) : s.Text == stored;
        EXPECT_TRUE(shows) << code << " " << section.toStdString() << "/" << s.Key.toStdString() << ": shows "
                           << s.Text.toStdString() << " for " << stored.toStdString();
        ++checked;
      }
    // Guards against a language whose keys mostly name nothing on these windows.
    EXPECT_GT(checked, 200) << code;
    const QStringList clashes = AccessKeyClashes(*m);
    EXPECT_TRUE(clashes.isEmpty()) << code << ": " << clashes.join(QStringLiteral("; ")).toStdString();
    QStringList cut;
    // Cut texts are measured only in the three dialogs, not in the main or document window.
    for (QWidget* d :
         {static_cast<QWidget*>(&position), static_cast<QWidget*>(&pen), static_cast<QWidget*>(&align)})
      cut << CutTexts(d);
    std::cout << code << ": " << checked << " texts shown, "
              << (cut.isEmpty() ? QStringLiteral("no text cut")
                                : QStringLiteral("cut: ") + cut.join(QStringLiteral("; ")))
                   .toStdString()
              << "\n";
    EXPECT_TRUE(cut.isEmpty()) << code;
  }

  // Back in German: the designed texts, wherever a language had replaced
  // them, in every open window.
  for (const auto& [form, section] : Forms)
    for (const TShown& s : ShownTexts(form, section, english)) {
      // Language menu items are skipped here as well.
      if (s.Key.startsWith(QLatin1String("mnuSprache")))
        continue;
      // Forms and English keys are the same as for the baseline, so every pair looked up here was
      // recorded there.
      EXPECT_EQ(s.Text, (german[{s.Obj, s.Key}])) << section.toStdString() << "/" << s.Key.toStdString();
    }
}

// A design is named once, in the language of the moment: a switch renames
// no design and marks nothing modified.
TEST(LanguageSwitch, DesignNamesAreGivenOnceAndNoSwitchRenamesThem)
{
  TEditorEnv env;
  Localizer().SetLanguageFolder(QStringLiteral(":/lang/"));
  auto m = env.MakeMaster();
  TChild* c = m->NewChild();
  ASSERT_NE(c, nullptr);
  c->Session().AddDesignTab();
  c->Session().SetDesignCaption(1, QStringLiteral("Rückseite"));
  // The flag is cleared after the setup so that the Modified check below measures only the
  // language switch.
  c->SetModified(false);
  m->Action(QStringLiteral("mnuSpracheRussisch"))->trigger();
  // Captions given before the switch stay as they are, both the automatic one and the one set by
  // hand.
  EXPECT_EQ(c->Session().DesignCaption(0), QStringLiteral("Design 1"));
  EXPECT_EQ(c->Session().DesignCaption(1), QStringLiteral("Rückseite"));
  EXPECT_FALSE(c->Session().Modified);
  c->Session().AddDesignTab();
  // A tab added under Russian is named in Russian. It is the first with that word, so it gets 1.
  EXPECT_EQ(c->Session().DesignCaption(2), QStringLiteral("Дизайн 1"));
  m->Action(QStringLiteral("mnuSprachePolnisch"))->trigger();
  c->Session().AddDesignTab();
  EXPECT_EQ(c->Session().DesignCaption(3), QStringLiteral("Projekt 1"));
  m->Action(QStringLiteral("mnuSpracheDeutsch"))->trigger();
  EXPECT_EQ(c->Session().DesignCaption(0), QStringLiteral("Design 1"));
  EXPECT_EQ(c->Session().DesignCaption(1), QStringLiteral("Rückseite"));
  EXPECT_EQ(c->Session().DesignCaption(2), QStringLiteral("Дизайн 1"));
  EXPECT_EQ(c->Session().DesignCaption(3), QStringLiteral("Projekt 1"));
  c->Session().AddDesignTab();
  // Back in German, "Design 1" already exists, so the fifth tab gets "Design 2". The Russian and
  // Polish names keep their own numbers.
  EXPECT_EQ(c->Session().DesignCaption(4), QStringLiteral("Design 2"));
}

// The Language menu marks the language spoken from the start on: the one
// taken from the system's locale at the first start, the stored one later,
// the one picked after a switch.
TEST(LanguageSwitch, TheLanguageMenuMarksTheLanguageSpokenFromTheStart)
{
  // The default locale is saved and set to Russian, so a start with no stored language takes
  // Russian from it.
  const QLocale Saved;
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  const auto Checked = [](TMaster* M) {
    QStringList L;
    for (QAction* a : M->Menu(QStringLiteral("mnuSprache"))->actions())
      if (a->isChecked())
        L << a->objectName();
    return L;
  };
  {
    // With -1 and the Russian locale the localiser must end up at index 15, and exactly one menu
    // item is checked.
    TEditorEnv env(-1);
    Localizer().SetLanguageFolder(QStringLiteral(":/lang/"));
    auto m = env.MakeMaster();
    ASSERT_EQ(Localizer().LanguageIndex(), 15);
    EXPECT_EQ(Checked(m.get()), QStringList({"mnuSpracheRussisch"}));
    m->Action(QStringLiteral("mnuSpracheGriechisch"))->trigger();
    EXPECT_EQ(Checked(m.get()), QStringList({"mnuSpracheGriechisch"}));
  }
  {
    // With 2 the menu marks French although the locale is still Russian.
    TEditorEnv env(2);
    Localizer().SetLanguageFolder(QStringLiteral(":/lang/"));
    auto m = env.MakeMaster();
    EXPECT_EQ(Checked(m.get()), QStringList({"mnuSpracheFranzoesisch"}));
  }
  // Restores the default locale for the tests that run after this one.
  QLocale::setDefault(Saved);
}

// The four layer buttons each say in the status line what they do, in
// German and in every language: "Bring forward" is not "Bring to front".
TEST(LanguageSwitch, EachLayerButtonHasAStatusTextOfItsOwn)
{
  TEditorEnv env;
  Localizer().SetLanguageFolder(QStringLiteral(":/lang/"));
  auto m = env.MakeMaster();
  const QStringList Buttons = {QStringLiteral("cmdEinsNachHinten"), QStringLiteral("cmdGanzNachHinten"),
                               QStringLiteral("cmdGanzNachVorn"), QStringLiteral("cmdEinsNachVorn")};
  // German is checked first, then every offered language; Offered ends with German again.
  QList<QPair<int, const char*>> Languages = {{0, "mnuSpracheDeutsch"}};
  Languages << Offered;
  for (const auto& [lang, item] : Languages) {
    m->Action(QString::fromLatin1(item))->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(Localizer().LanguageIndex(), lang) << item;
    QStringList texts;
    for (const QString& b : Buttons) {
      TSpeedButton* button = m->SpeedButton(b);
      ASSERT_NE(button, nullptr) << b.toStdString();
      texts << button->statusTip();
    }
    // The set has four members only if all four status texts differ; two equal texts give 3.
    EXPECT_EQ(QSet<QString>(texts.begin(), texts.end()).size(), 4)
      << LangData[lang].Code << ": " << texts.join(QStringLiteral(" / ")).toStdString();
  }
}

// Pictures of the main window with its File menu open and of the position
// dialog, for a reader of each script to look at.
TEST(LanguageSwitch, PicturesOfTheFileMenuAndThePositionDialog)
{
  TEditorEnv env;
  Localizer().SetLanguageFolder(QStringLiteral(":/lang/"));
  auto m = env.MakeMaster();
  m->resize(900, 600);
  m->show();
  m->NewChild();
  for (const auto& [lang, item] : QList<QPair<int, const char*>>{{2, "mnuSpracheFranzoesisch"},
                                                                 {6, "mnuSprachePolnisch"},
                                                                 {14, "mnuSpracheGriechisch"},
                                                                 {15, "mnuSpracheRussisch"}}) {
    m->Action(QString::fromLatin1(item))->trigger();
    QCoreApplication::processEvents();
    QMenu* file = m->Menu(QStringLiteral("mnuDatei"));
    // actionGeometry is in menu-bar coordinates; its bottom-left corner is mapped to global
    // coordinates to open the menu under its title.
    const QRect title = m->menuBar()->actionGeometry(file->menuAction());
    file->popup(m->menuBar()->mapToGlobal(title.bottomLeft()));
    QCoreApplication::processEvents();
    // The popup is its own top-level window and is not part of the main window's grab. It is
    // grabbed separately and painted at its position mapped into the window.
    QImage shot = m->grab().toImage();
    {
      // The painter lives in its own scope so it has finished with the image before the image is
      // saved.
      QPainter p(&shot);
      p.drawPixmap(m->mapFromGlobal(file->pos()), file->grab());
    }
    // The menu is hidden before the next language, so each picture shows only one open menu.
    file->hide();
    const QString code = QString::fromLatin1(LangData[lang].Code);
    EXPECT_TRUE(shot.save(QStringLiteral(QUIRA_TEST_OUT "/language_file_menu_%1.png").arg(code)));
    TDlgPosition position(m.get());
    position.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(position.grab().save(QStringLiteral(QUIRA_TEST_OUT "/language_position_%1.png").arg(code)));
    // Each language's position dialog must show every text uncut, just as in the full session
    // test.
    EXPECT_TRUE(CutTexts(&position).isEmpty()) << code.toStdString();
  }
  // Switches back to German at the end of the test.
  m->Action(QStringLiteral("mnuSpracheDeutsch"))->trigger();
}

} // namespace
} // namespace editor_language_switch_test_cases
