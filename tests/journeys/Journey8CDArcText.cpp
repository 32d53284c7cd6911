// Journey 8, CD edition: an arc text whose size is typed into its dialog.
// "20" typed into the size box stays there as twenty (the "0" does not go
// over the text), Enter applies it and leaves the dialog open, and the text
// typed on after it keeps the size; the label is saved and read back.
#include "Journey.h"

#include "core/ScaleCanvas.h"
#include "core/ui/ZRTTBComboBox.h"
#include "document/EinzelEtikett.h"
#include "document/Figure.h"
#include "document/RTFTextCodePages.h"
#include "document/RotateRTFText.h"
#include "editor/ui/Child.h"
#include "editor/ui/DlgRTFRotText.h"
#include "editor/ui/DlgRTFText.h"
#include "editor/ui/MMWindow.h"
#include "editor/ui/Master.h"
#include "platform/RichEdit.h"

#include <QApplication>
#include <QFile>
#include <QTextCursor>
#include <QTextEdit>

namespace journeys_journey8_cd_arc_text_cases {

using namespace journey;
using platform::RichEdit;

namespace {

// The plain text of stored rich text and the size of its last character.
std::pair<std::string, int> Stored(const QByteArray& Rtf)
{
  RichEdit e(&DocumentRichTextCodePages());
  e.LoadRTF(Rtf);
  QTextCursor c(&e.Document());
  c.movePosition(QTextCursor::End);
  return {e.Document().toPlainText().toStdString(), RichEdit::FormatSize(c.charFormat())};
}

TRotateRTFText* ArcText(TChild* C)
{
  for (int i = 0; i < C->ActiveDesign()->GetFigureCount(); ++i)
    if (auto* t = dynamic_cast<TRotateRTFText*>(C->ActiveDesign()->GetFigure(i)))
      return t;
  return nullptr;
}

// Types Path into the file dialog's name and takes it with Enter.
void TakeFile(QWidget* Dialog, const QString& Path)
{
  ExpectOnScreen(Dialog, QStringLiteral("file dialog"));
  Key(Qt::Key_A, Qt::ControlModifier);
  Type(Path);
  Key(Qt::Key_Return);
}

} // namespace

TEST(Journey8CDArcText, SizeTypedInTheArcTextDialog)
{
  const std::vector<WindowHandler> start{[](QWidget* dlg) {
    ExpectOnScreen(dlg, QStringLiteral("template chooser"));
    ClickButton(dlg, QStringLiteral("BtnOK"));
  }};
  RunEdition(Edition::CD, {}, start, [] {
    TMaster* m = MainWindow();
    ASSERT_NE(m, nullptr);
    TChild* c = ActiveDocument();
    ASSERT_NE(c, nullptr);

    QWidget* tool = Find(m, QStringLiteral("cmdRotateText"));
    ASSERT_NE(tool, nullptr);
    ASSERT_TRUE(WaitFor([tool] { return tool->isVisible() && tool->isEnabled(); }))
      << "visible " << tool->isVisible() << ", enabled " << tool->isEnabled();
    Click(tool);
    WithModal([&] { Click(c->MMWin->viewport(), At(c, 60, 30)); },
              [](QWidget* w) {
                auto* d = qobject_cast<TDlgRTFRotText*>(w);
                ASSERT_NE(d, nullptr);
                ExpectOnScreen(d, QStringLiteral("arc text dialog"));
                Type(QStringLiteral("Rundtext"));
                Key(Qt::Key_A, Qt::ControlModifier); // the whole text
                Retype(d->cbSize, QStringLiteral("20"));
                EXPECT_EQ(QApplication::focusWidget(), d->cbSize);
                EXPECT_EQ(d->cbSize->currentText().toStdString(), "20");
                EXPECT_EQ(d->rtf->toPlainText().toStdString(), "Rundtext");
                Key(Qt::Key_Return);
                EXPECT_TRUE(d->isVisible());
                ExpectOnScreen(d, QStringLiteral("arc text dialog at size 20"));
                Key(Qt::Key_End);
                Type(QStringLiteral(" CD"));
                EXPECT_EQ(d->rtf->toPlainText().toStdString(), "Rundtext CD");
                ClickButton(d, QStringLiteral("BtnOK"));
              });
    Settle();
    TRotateRTFText* arc = ArcText(c);
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(Stored(arc->RTFText()), std::make_pair(std::string("Rundtext CD"), 20));

    // Saved, closed and read back by the program.
    const QString file = HomeFolder() + QStringLiteral("/rundtext.lzq");
    Click(c->MMWin->viewport(), QPoint(4, 4)); // the main window takes the keys
    WithModal([] { Key(Qt::Key_S, Qt::ControlModifier); }, [&](QWidget* w) { TakeFile(w, file); });
    Settle();
    ASSERT_TRUE(QFile::exists(file));
    ChooseMenu({QStringLiteral("mnuDatei"), QStringLiteral("mnuSchliessen")});
    ASSERT_TRUE(WaitFor([m] { return m->ChildCount() == 0; }));
    WithModal([] { Key(Qt::Key_O, Qt::ControlModifier); }, [&](QWidget* w) { TakeFile(w, file); });
    Settle();
    TChild* again = ActiveDocument();
    ASSERT_NE(again, nullptr);
    ExpectOnScreen(m, QStringLiteral("main window with the arc text"));
    TRotateRTFText* read = ArcText(again);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Stored(read->RTFText()), std::make_pair(std::string("Rundtext CD"), 20));
  });
}

} // namespace journeys_journey8_cd_arc_text_cases
