// Text snippets: the reader on small files, and the chooser driven as a
// user would (tree, list, OK, double click, the hover hint).
#include "common/PeakMemory.h"
#include "core/Exception.h"
#include "core/Localizer.h"
#include "core/LocalizerEnv.h"
#include "core/RegIniFile.h"
#include "richtext/TextbausteinGruppe.h"
#include "richtext/ui/TextbausteinDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

namespace richtext_textbaustein_test_cases {

namespace {

const char* const NestedFile = R"(<?xml version="1.0" encoding="UTF-8"?>
<textbausteine>
  <baustein>Ganz oben</baustein>
  <group title="Außen">
    <baustein>Erster außen</baustein>
    <baustein>Zweiter außen</baustein>
    <group title="Innen">
      <baustein><![CDATA[)"
                               "\r\n"
                               R"(Erste Zeile)"
                               "\r\n"
                               R"(Zweite Zeile)"
                               "\r\n\r\n"
                               R"(]]></baustein>
      <baustein>Müller &amp; Söhne</baustein>
    </group>
    <group>
    </group>
  </group>
</textbausteine>
)";

using TRead = TTextbausteinGruppe::TReadResult;

TRead Read(TTextbausteinGruppe& Root, const QByteArray& Xml)
{
  QBuffer b;
  b.setData(Xml);
  b.open(QIODevice::ReadOnly);
  return Root.LoadFromStream(b);
}

QStringList Texts(const TTextbausteinGruppe& G)
{
  QStringList t;
  for (const auto& s : G.Snippets)
    t.append(s->Text);
  return t;
}

} // namespace

TEST(Textbausteine, GroupsNestAndTextsLoseTheirOuterLineBreaks)
{
  TTextbausteinGruppe root;
  Read(root, NestedFile);
  EXPECT_EQ(Texts(root), QStringList{"Ganz oben"});
  ASSERT_EQ(root.Groups.size(), 1u);
  const TTextbausteinGruppe& outer = *root.Groups[0];
  EXPECT_EQ(outer.Title, "Außen");
  EXPECT_EQ(outer.Parent, &root);
  EXPECT_EQ(Texts(outer), (QStringList{"Erster außen", "Zweiter außen"}));
  ASSERT_EQ(outer.Groups.size(), 2u);
  const TTextbausteinGruppe& inner = *outer.Groups[0];
  EXPECT_EQ(inner.Title, "Innen");
  // (XML reads every line end as a line feed.)
  EXPECT_EQ(Texts(inner), (QStringList{"Erste Zeile\nZweite Zeile", "Müller & Söhne"}));
  EXPECT_EQ(outer.Groups[1]->Title, "");
  EXPECT_TRUE(outer.Groups[1]->Snippets.empty());
  EXPECT_EQ(root.CurrentGroup, nullptr);

  // A later text part of a snippet replaces the earlier one.
  TTextbausteinGruppe r2;
  Read(r2, "<group><baustein>erst<![CDATA[\n\ndann\n]]></baustein></group>");
  EXPECT_EQ(Texts(*r2.Groups[0]), QStringList{"dann"});
}

TEST(Textbausteine, StrayTextRaisesStrayEndTagsStopTheReading)
{
  TTextbausteinGruppe root;
  try {
    Read(root, "<group title=\"a\">Lose Worte<baustein>x</baustein></group>");
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Kein aktueller Baustein: Lose Worte");
  }
  // An end tag too many ends the reading; what came before stays, and the
  // reader names the line.
  TTextbausteinGruppe r2;
  const TRead stopped =
    Read(r2, "<a><group title=\"g\"><baustein>x</baustein></group></group><baustein>y</baustein></a>");
  EXPECT_EQ(stopped.Stop, TRead::Broken);
  EXPECT_EQ(stopped.Line, 1);
  ASSERT_EQ(r2.Groups.size(), 1u);
  EXPECT_EQ(Texts(*r2.Groups[0]), QStringList{"x"});
  EXPECT_TRUE(r2.Snippets.empty());
  // Not XML at all, and no file: nothing.
  TTextbausteinGruppe r3;
  Read(r3, "\x00\xff garbage");
  EXPECT_TRUE(r3.Groups.empty());
  EXPECT_EQ(r3.LoadFromFile("/nonexistent/snippets.xml").Stop, TRead::Whole);
  EXPECT_TRUE(r3.Groups.empty());
  EXPECT_TRUE(r3.Snippets.empty());
}

// Elements nested deeper than the reader allows (a damaged or hostile file),
// groups or any other, end the reading where the first one too deep
// starts, as broken XML does; what was read stays and is freed again. The
// file's outermost element counts: MaxDepth - 2 groups hold a snippet.
QByteArray NestedGroups(int Depth)
{
  return "<textbausteine>\n" + QByteArray("<group title=\"g\">\n").repeated(Depth) +
         "<baustein>unten</baustein>\n" + QByteArray("</group>\n").repeated(Depth) + "</textbausteine>\n";
}

int GroupDepth(const TTextbausteinGruppe& Root, const TTextbausteinGruppe** Deepest)
{
  int depth = 0;
  const TTextbausteinGruppe* g = &Root;
  while (!g->Groups.empty()) {
    g = g->Groups.front().get();
    ++depth;
  }
  *Deepest = g;
  return depth;
}

TEST(Textbausteine, ElementsNestNoDeeperThanTheReaderAllows)
{
  constexpr int Max = TTextbausteinGruppe::MaxDepth;
  // Three groups, then other elements nested around a group and a snippet.
  auto Others = [](int Depth) {
    return "<textbausteine><group title=\"a\"><group title=\"b\"><group title=\"c\">\n" +
           QByteArray("<x>\n").repeated(Depth) +
           "<group title=\"tief\"><baustein>unten</baustein></group>\n" +
           QByteArray("</x>\n").repeated(Depth) + "</group></group></group></textbausteine>\n";
  };
  const struct
  {
    const char* What;
    QByteArray Xml;
    TRead::TStop Stop;
    int Line;   // where reading stopped
    int Groups; // the depth of the groups read
    bool Text;  // the deepest group holds the snippet
  } Cases[] = {
    {"groups that fit", NestedGroups(Max - 2), TRead::Whole, 0, Max - 2, true},
    {"a snippet one too deep", NestedGroups(Max - 1), TRead::TooDeep, Max + 1, Max - 1, false},
    {"200,000 groups", NestedGroups(200000), TRead::TooDeep, Max + 1, Max - 1, false},
    {"other elements that fit", Others(Max - 6), TRead::Whole, 0, 4, true},
    {"other elements one too many", Others(Max - 4), TRead::TooDeep, Max - 2, 3, false},
    {"200,000 other elements", Others(200000), TRead::TooDeep, Max - 2, 3, false},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    auto root = std::make_unique<TTextbausteinGruppe>();
    const TRead r = Read(*root, C.Xml);
    EXPECT_EQ(r.Stop, C.Stop);
    EXPECT_EQ(r.Line, C.Line);
    const TTextbausteinGruppe* deepest = nullptr;
    EXPECT_EQ(GroupDepth(*root, &deepest), C.Groups);
    EXPECT_EQ(Texts(*deepest), C.Text ? QStringList{"unten"} : QStringList{});
    root.reset();
  }
}

// 5,000,000 elements nested in 15 MB: the reader stops at the first one
// too deep instead of holding them all open (that took 900 MB).
TEST(Textbausteine, DeepNestingIsRefusedWithoutHoldingIt)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const QByteArray Xml = "<textbausteine>" + QByteArray("<a>").repeated(5000000);
  EXPECT_EXIT(peak_memory::ExitWithPeak(
                [&] {
                  TTextbausteinGruppe root;
                  return Read(root, Xml).Stop == TRead::TooDeep;
                },
                16 << 10),
              testing::ExitedWithCode(0), "");
}

// A file larger than a snippet file can be is not read at all.
TEST(Textbausteine, AFileTooLargeIsNotRead)
{
  QTemporaryDir dir;
  const QString name = dir.filePath("gross.xml");
  QFile f(name);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("<textbausteine><group title=\"g\"><baustein>x</baustein></group>");
  ASSERT_TRUE(f.resize(TTextbausteinGruppe::MaxFileSize + 1));
  f.close();
  TTextbausteinGruppe root;
  const TRead r = root.LoadFromFile(name);
  EXPECT_EQ(r.Stop, TRead::TooLarge);
  EXPECT_EQ(r.Size, TTextbausteinGruppe::MaxFileSize + 1);
  EXPECT_TRUE(root.Groups.empty());
  ASSERT_TRUE(QFile::resize(name, TTextbausteinGruppe::MaxFileSize));
  EXPECT_EQ(root.LoadFromFile(name).Stop, TRead::Broken); // read: the NULs after the text break it
  EXPECT_EQ(root.Groups.size(), 1u);
}

TEST(Textbausteine, TheShippedFileReads)
{
  TTextbausteinGruppe root;
  root.LoadFromFile(
    QStringLiteral(QUIRA_TEST_DATA "/../../editions/data/Zurma Lumarel Darozerud Textbausteine.xml"));
  ASSERT_GE(root.Groups.size(), 3u);
  int snippets = 0;
  std::function<void(const TTextbausteinGruppe&)> count = [&](const TTextbausteinGruppe& g) {
    for (const auto& s : g.Snippets) {
      EXPECT_FALSE(s->Text.isEmpty());
      EXPECT_FALSE(s->Text.startsWith('\n'));
      ++snippets;
    }
    for (const auto& c : g.Groups)
      count(*c);
  };
  count(root);
  EXPECT_GT(snippets, 20);
}

class TextbausteinDlgTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    QFile f(Dir.path() + "/Zurma Lumarel Darozerud Textbausteine.xml");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(NestedFile);
    f.close();
    SetProgramFolder(Dir.path());
  }
  void TearDown() override { SetProgramFolder(QString()); }

  std::unique_ptr<TTextbausteinDlg> Open()
  {
    auto d = std::make_unique<TTextbausteinDlg>();
    d->show();
    QApplication::setActiveWindow(d.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(d.get()));
    return d;
  }

  static QTreeWidgetItem* Node(TTextbausteinDlg& D, const QString& Title)
  {
    const auto found = D.tv->findItems(Title, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
  }

  // The list lays its items out on the next round of events.
  static QRect ItemRect(TTextbausteinDlg& D, int Row)
  {
    D.ListBox1->doItemsLayout();
    return D.ListBox1->visualItemRect(D.ListBox1->item(Row));
  }

  static void Click(TTextbausteinDlg& D, QTreeWidgetItem* Item)
  {
    const QRect r = D.tv->visualItemRect(Item);
    QTest::mouseClick(D.tv->viewport(), Qt::LeftButton, {}, r.center());
  }

  TLocalizerEnv Env;
  QTemporaryDir Dir;
};

TEST_F(TextbausteinDlgTest, TreeListAndOK)
{
  auto d = Open();
  EXPECT_EQ(d->size(), QSize(672, 446));
  EXPECT_EQ(d->tv->width(), 180);
  // The root, localised, with every group below it, expanded.
  ASSERT_EQ(d->tv->topLevelItemCount(), 1);
  QTreeWidgetItem* root = d->tv->topLevelItem(0);
  EXPECT_EQ(root->text(0), "Textbausteine");
  ASSERT_EQ(root->childCount(), 1);
  EXPECT_TRUE(root->isExpanded());
  EXPECT_TRUE(root->child(0)->isExpanded());
  EXPECT_EQ(root->child(0)->childCount(), 2);
  // Nothing chosen yet.
  EXPECT_FALSE(d->BtnOK->isEnabled());
  EXPECT_TRUE(d->panInfo->isVisible());

  Click(*d, Node(*d, "Innen"));
  ASSERT_EQ(d->ListBox1->count(), 2);
  EXPECT_EQ(d->ListBox1->currentRow(), 0);
  EXPECT_FALSE(d->panInfo->isVisible());
  EXPECT_TRUE(d->BtnOK->isEnabled());
  EXPECT_EQ(d->SelectedText(), "Erste Zeile\nZweite Zeile");

  // A group without snippets (and without a title): the panel, and OK off.
  d->tv->setCurrentItem(Node(*d, "Außen")->child(1));
  EXPECT_EQ(d->ListBox1->count(), 0);
  EXPECT_TRUE(d->panInfo->isVisible());
  EXPECT_FALSE(d->BtnOK->isEnabled());
  EXPECT_EQ(d->SelectedText(), "");

  // The root's own snippet, picked with the mouse; the picture shows the
  // selected row's bar.
  Click(*d, Node(*d, "Außen"));
  ASSERT_EQ(d->ListBox1->count(), 2);
  const QRect second = ItemRect(*d, 1);
  QTest::mouseClick(d->ListBox1->viewport(), Qt::LeftButton, {}, second.center());
  EXPECT_EQ(d->SelectedText(), "Zweiter außen");
  EXPECT_TRUE(d->BtnOK->isEnabled());
  const QImage img = d->ListBox1->viewport()->grab().toImage();
  d->grab().save(QUIRA_TEST_OUT "/textbausteine_de.png");
  const QRect first = ItemRect(*d, 0);
  EXPECT_EQ(img.pixelColor(first.right() - 2, first.top() + 2), d->ListBox1->palette().color(QPalette::Base));
  EXPECT_EQ(img.pixelColor(second.right() - 2, second.top() + 2), QColor(231, 245, 231));
  EXPECT_EQ(img.pixelColor(second.left() + 4, second.center().y()),
            d->ListBox1->palette().color(QPalette::Highlight));
  EXPECT_NE(img.pixelColor(first.left() + 4, first.center().y()),
            d->ListBox1->palette().color(QPalette::Highlight));
}

TEST_F(TextbausteinDlgTest, DoubleClickChoosesAndCancelDoesNot)
{
  QString text = "unchanged";
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<TTextbausteinDlg*>(QApplication::activeModalWidget());
    ASSERT_TRUE(d);
    Click(*d, Node(*d, "Innen"));
    const QRect r = ItemRect(*d, 1);
    // The first click of the two, then the double click.
    QTest::mouseClick(d->ListBox1->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(d->ListBox1->viewport(), Qt::LeftButton, {}, r.center());
    if (d->isVisible()) {
      ADD_FAILURE() << "still open";
      d->reject();
    }
  });
  EXPECT_TRUE(ChooseTextbaustein(nullptr, text));
  EXPECT_EQ(text, "Müller & Söhne");

  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<TTextbausteinDlg*>(QApplication::activeModalWidget());
    ASSERT_TRUE(d);
    Click(*d, Node(*d, "Innen"));
    QTest::mouseClick(d->BtnAbbrechen, Qt::LeftButton);
  });
  EXPECT_FALSE(ChooseTextbaustein(nullptr, text));
  EXPECT_EQ(text, "Müller & Söhne");
}

TEST_F(TextbausteinDlgTest, ABrokenFileStopsTheChooserBeforeItShows)
{
  QFile f(Dir.path() + "/Zurma Lumarel Darozerud Textbausteine.xml");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("<group title=\"x\">lose</group>");
  f.close();
  QString text;
  EXPECT_THROW(ChooseTextbaustein(nullptr, text), Exception);
}

// A file whose XML breaks (an end tag too many, a file cut short, no XML at
// all) or nests too deep offers the snippets before the fault, and the user
// is told which file could not be read whole, why and where; a file too
// large is not read, and the user is told its size and the limit. A whole
// or an empty file says nothing.
TEST_F(TextbausteinDlgTest, AFileReadInPartOrNotAtAllIsNamedWithTheReason)
{
  const QString Name = Dir.path() + "/Zurma Lumarel Darozerud Textbausteine.xml";
  const QString Broken =
    QStringLiteral("Die Datei %1 konnte nicht ganz gelesen werden (Fehler in Zeile %2). Es "
                   "werden nur die Textbausteine vor dieser Stelle angezeigt.");
  const QString Deep =
    QStringLiteral("Die Datei %1 konnte nicht ganz gelesen werden: In Zeile %2 sind ihre Elemente tiefer als "
                   "100 Ebenen ineinander verschachtelt. Es werden nur die Textbausteine vor dieser Stelle "
                   "angezeigt.");
  const QString Large = QStringLiteral("Die Datei %1 wurde nicht gelesen: Sie ist 17 MB groß, eine Datei mit "
                                       "Textbausteinen darf höchstens 16 MB groß sein. Es werden keine "
                                       "Textbausteine angezeigt.");
  const QByteArray Front = "<textbausteine>\n<group title=\"Vorn\"><baustein>x</baustein></group>\n";
  const struct
  {
    const char* What;
    QByteArray Xml;
    qint64 Size;        // the file made this large (0: as written)
    QString Message;    // empty: none
    QStringList Groups; // below the root
  } Cases[] = {
    {"an end tag too many",
     Front + "</group>\n<group title=\"Hinten\"><baustein>y</baustein></group>\n</textbausteine>\n",
     0,
     Broken.arg(Name).arg(3),
     {"Vorn"}},
    {"cut short", Front + "<group title=\"Hi", 0, Broken.arg(Name).arg(3), {"Vorn"}},
    {"no XML", QByteArray("\x00\xff Liste", 8), 0, Broken.arg(Name).arg(1), {}},
    {"whole",
     "<textbausteine><group title=\"Vorn\"><baustein>x</baustein></group></textbausteine>",
     0,
     {},
     {"Vorn"}},
    {"empty", "", 0, {}, {}},
    {"groups nested too deep",
     Front + QByteArray("<group>\n").repeated(200000),
     0,
     Deep.arg(Name).arg(TTextbausteinGruppe::MaxDepth + 2),
     {"Vorn", ""}},
    {"other elements nested too deep",
     Front + QByteArray("<absatz>\n").repeated(200000),
     0,
     Deep.arg(Name).arg(TTextbausteinGruppe::MaxDepth + 2),
     {"Vorn"}},
    {"too large", Front, TTextbausteinGruppe::MaxFileSize + 1, Large.arg(Name), {}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    QFile f(Name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(C.Xml);
    if (C.Size) {
      ASSERT_TRUE(f.resize(C.Size));
    }
    f.close();
    Env.Fakes.Messages->Clear();
    auto d = Open();
    QTest::qWait(20);
    QStringList Shown;
    for (int i = 0; i < d->tv->topLevelItem(0)->childCount(); ++i)
      Shown << d->tv->topLevelItem(0)->child(i)->text(0);
    EXPECT_EQ(Shown, C.Groups);
    EXPECT_EQ(Env.Fakes.Messages->Texts(), C.Message.isEmpty() ? QStringList{} : QStringList{C.Message});
  }
}

// The reasons in English, with no German word.
TEST_F(TextbausteinDlgTest, TheReasonIsInTheUsersLanguage)
{
  QFile English(":/lang/101.ini");
  ASSERT_TRUE(English.open(QIODevice::ReadOnly));
  {
    QFile Out(Env.LanguageFile(1));
    ASSERT_TRUE(Out.open(QIODevice::WriteOnly));
    Out.write(English.readAll());
  }
  Localizer().SetLanguage(1);
  const QString Name = Dir.path() + "/Zurma Lumarel Darozerud Textbausteine.xml";
  const struct
  {
    QByteArray Xml;
    qint64 Size;
    QString Message;
  } Cases[] = {
    {"<textbausteine>\n" + QByteArray("<a>\n").repeated(200), 0,
     QStringLiteral("The file %1 could not be read completely: in line 101 its elements are nested more than "
                    "100 levels deep. Only the text snippets before that point are shown.")
       .arg(Name)},
    {"<textbausteine/>", TTextbausteinGruppe::MaxFileSize + 1,
     QStringLiteral(
       "The file %1 was not read: it is 17 MB in size, and a text snippet file may be at most 16 "
       "MB. No text snippets are shown.")
       .arg(Name)},
  };
  for (const auto& C : Cases) {
    QFile f(Name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(C.Xml);
    if (C.Size) {
      ASSERT_TRUE(f.resize(C.Size));
    }
    f.close();
    Env.Fakes.Messages->Clear();
    auto d = Open();
    QTest::qWait(20);
    EXPECT_EQ(Env.Fakes.Messages->Texts(), QStringList{C.Message});
  }
  Localizer().SetLanguage(0);
}

TEST_F(TextbausteinDlgTest, HintFollowsTheMouse)
{
  auto d = Open();
  Click(*d, Node(*d, "Innen"));
  const QRect r = ItemRect(*d, 0);
  const QPoint inList = d->ListBox1->viewport()->mapTo(d->ListBox1, r.center());
  QCursor::setPos(d->ListBox1->mapToGlobal(inList));
  d->ListBox1MouseMove(inList);
  EXPECT_TRUE(d->HintTimer()->isActive());
  EXPECT_EQ(d->HintTimer()->interval(), 800);
  d->HintTimerTick();
  ASSERT_TRUE(d->HintWindow());
  EXPECT_EQ(d->HintWindow()->text(), "Erste Zeile\nZweite Zeile");
  EXPECT_LE(d->HintWindow()->width(), 300);
  EXPECT_EQ(d->HintTimer()->interval(), 100);
  // Out of the list: gone at the next tick.
  QCursor::setPos(d->mapToGlobal(QPoint(5, 5)));
  d->HintTimerTick();
  EXPECT_FALSE(d->HintWindow());
  EXPECT_FALSE(d->HintTimer()->isActive());
  EXPECT_EQ(d->HintTimer()->interval(), 800);
  // The wheel hides it too.
  QCursor::setPos(d->ListBox1->mapToGlobal(inList));
  d->ListBox1MouseMove(inList);
  d->HintTimerTick();
  ASSERT_TRUE(d->HintWindow());
  QWheelEvent wheel(QPointF(inList), QPointF(d->ListBox1->mapToGlobal(inList)), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(d->ListBox1->viewport(), &wheel);
  EXPECT_FALSE(d->HintWindow());
}

// The mouse moved over the list through the window system, as a real mouse
// moves: each row's snippet becomes the hint's text, and the hint shows the
// row under the mouse.
TEST_F(TextbausteinDlgTest, MovingTheMouseOverTheListHintsTheRowUnderIt)
{
  auto d = Open();
  Click(*d, Node(*d, "Außen"));
  ASSERT_EQ(d->ListBox1->count(), 2);
  QWindow* window = d->windowHandle();
  ASSERT_TRUE(window);
  const struct
  {
    int Row;
    const char* Text;
  } Rows[] = {{1, "Zweiter außen"}, {0, "Erster außen"}};
  for (const auto& R : Rows) {
    SCOPED_TRACE(R.Row);
    // Near the row's bottom edge: a point taken in the wrong widget's
    // coordinates would fall into the next row or none.
    const QRect r = ItemRect(*d, R.Row);
    const QPoint inViewport(r.center().x(), r.bottom() - 2);
    const QPoint inWindow = d->ListBox1->viewport()->mapTo(d.get(), inViewport);
    QCursor::setPos(window->mapToGlobal(inWindow));
    QTest::mouseMove(window, inWindow);
    QApplication::processEvents();
    EXPECT_TRUE(d->HintTimer()->isActive() || d->HintWindow());
    if (!d->HintWindow())
      d->HintTimerTick();
    ASSERT_TRUE(d->HintWindow());
    EXPECT_EQ(d->HintWindow()->text(), R.Text);
  }
  d->HideHint();
}
} // namespace richtext_textbaustein_test_cases
