// Journey 7, business-card edition: keys where they belong and documents
// opened once. A text of two lines typed with Enter, its size typed whole
// into the dialog's size box; Ctrl+S with the toolbar's size list open; the
// picture chooser's first folder listing its picture at once; the saved
// card's damaged copy that leaves the window maximised, the card opened
// again (its window comes to the front); at the end the saved file read
// back.
#include "Journey.h"

#include "core/ScaleCanvas.h"
#include "core/ui/ZRTTBComboBox.h"
#include "core/ui/ZRTValidateEdit.h"
#include "document/EinzelEtikett.h"
#include "document/Figure.h"
#include "document/RTFText.h"
#include "document/RTFTextCodePages.h"
#include "editor/ui/Child.h"
#include "editor/ui/DlgRTFText.h"
#include "editor/ui/MMWindow.h"
#include "editor/ui/Master.h"
#include "pictures/PicFileList.h"
#include "pictures/ui/DlgSelGrafik.h"
#include "pictures/ui/VXDrawGrid.h"
#include "platform/RichEdit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>
#include <QWindow>

namespace journeys_journey7_card_text_cases {

using namespace journey;
using platform::RichEdit;

namespace {

// The work area's pixel of the point (X, Y) in millimetres on the sheet.
// The plain text of stored rich text and the size of its last character.
std::pair<std::string, int> Stored(const QByteArray& Rtf)
{
  RichEdit e(&DocumentRichTextCodePages());
  e.LoadRTF(Rtf);
  QTextCursor c(&e.Document());
  c.movePosition(QTextCursor::End);
  return {e.Document().toPlainText().toStdString(), RichEdit::FormatSize(c.charFormat())};
}

TRTFText* TextFigure(TChild* C)
{
  for (int i = 0; i < C->ActiveDesign()->GetFigureCount(); ++i)
    if (auto* t = dynamic_cast<TRTFText*>(C->ActiveDesign()->GetFigure(i)))
      return t;
  return nullptr;
}

bool HasPicture(TChild* C)
{
  for (int i = 0; i < C->ActiveDesign()->GetFigureCount(); ++i)
    if (C->ActiveDesign()->GetFigure(i)->ClassName().startsWith(QLatin1String("TBild")))
      return true;
  return false;
}

bool Maximised(TChild* C)
{
  auto* sub = qobject_cast<QMdiSubWindow*>(C->parentWidget());
  return sub && sub->isMaximized();
}

// Types Path into the open or save dialog that has the keyboard focus on
// its file name, and takes it with Enter.
void TakeFile(QWidget* Dialog, const QString& Path)
{
  ExpectOnScreen(Dialog, QStringLiteral("file dialog"));
  Key(Qt::Key_A, Qt::ControlModifier);
  Type(Path);
  Key(Qt::Key_Return);
}

// Ctrl+O with the main window active, Path typed into the open dialog.
// A message box that follows the dialog is answered with OK; its text goes
// to Message.
void OpenByKeys(TChild* C, const QString& Path, QString* Message = nullptr)
{
  Click(C->MMWin->viewport(), QPoint(4, 4)); // the main window takes the keys
  QTimer answer;
  if (Message)
    QObject::connect(&answer, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->windowHandle() || !box->windowHandle()->isExposed())
        return;
      answer.stop();
      ExpectOnScreen(box, QStringLiteral("message"));
      *Message = box->text().remove(QChar(0x200B));
      Click(box->defaultButton() ? static_cast<QWidget*>(box->defaultButton()) : box);
    });
  WithModal([] { Key(Qt::Key_O, Qt::ControlModifier); },
            [&](QWidget* w) {
              if (Message)
                answer.start(20);
              TakeFile(w, Path);
            });
  Settle();
}

} // namespace

TEST(Journey7CardText, KeysStayWhereTheyBelongAndDocumentsOpenOnce)
{
  // The picture for later, in the home folder.
  QImage logo(120, 60, QImage::Format_RGB32);
  logo.fill(QColor(200, 30, 30));
  ASSERT_TRUE(logo.save(HomeFolder() + QStringLiteral("/logo.png")));

  const std::vector<WindowHandler> start{[](QWidget* dlg) {
    ExpectOnScreen(dlg, QStringLiteral("card chooser"));
    ClickButton(dlg, QStringLiteral("BtnOK"));
  }};
  RunEdition(Edition::Card, {}, start, [] {
    TMaster* m = MainWindow();
    ASSERT_NE(m, nullptr);
    TChild* c = ActiveDocument();
    ASSERT_NE(c, nullptr);
    QWidget* area = c->MMWin->viewport();

    // A text of two lines typed with Enter: the second line stays in the
    // text, not in the margin field. Then a size typed whole: "20" is
    // twenty, and Enter applies it without closing the dialog.
    ClickButton(m, QStringLiteral("cmdRTF"));
    WithModal([&] { Drag(area, At(c, 5, 5), At(c, 60, 25)); },
              [](QWidget* w) {
                auto* d = qobject_cast<TDlgRTFText*>(w);
                ASSERT_NE(d, nullptr);
                ExpectOnScreen(d, QStringLiteral("text dialog"));
                const QString margin = d->edRandLinks->text();
                Type(QStringLiteral("Zeile 1\nZeile 2"));
                EXPECT_EQ(d->rtf->toPlainText().toStdString(), "Zeile 1\nZeile 2");
                EXPECT_EQ(d->edRandLinks->text().toStdString(), margin.toStdString());
                Key(Qt::Key_A, Qt::ControlModifier); // the whole text
                Retype(d->cbSize, QStringLiteral("20"));
                EXPECT_EQ(QApplication::focusWidget(), d->cbSize);
                EXPECT_EQ(d->rtf->toPlainText().toStdString(), "Zeile 1\nZeile 2");
                Key(Qt::Key_Return);
                EXPECT_TRUE(d->isVisible());
                EXPECT_EQ(RichEdit::FormatSize(d->rtf->currentCharFormat()), 20);
                ExpectOnScreen(d, QStringLiteral("text dialog at size 20"));
                ClickButton(d, QStringLiteral("BtnOK"));
              });
    Settle();
    TRTFText* text = TextFigure(c);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(Stored(text->RTFText()), std::make_pair(std::string("Zeile 1\nZeile 2"), 20));

    // The picture chooser lists the picture of its first folder at once.
    QWidget* pictureTool = m->findChild<QWidget*>(QStringLiteral("cmdLumare"));
    if (!pictureTool || !pictureTool->isVisible())
      pictureTool = Find(m, QStringLiteral("cmdPicture"));
    Click(pictureTool);
    WithModal([&] { Click(area, At(c, 65, 35)); },
              [](QWidget* w) {
                auto* d = qobject_cast<TDlgSelGrafik*>(w);
                ASSERT_NE(d, nullptr);
                EXPECT_TRUE(WaitFor([d] { return d->Grid->isVisible(); }, 3000))
                  << d->GridCaption()->text().toStdString();
                ASSERT_EQ(d->PicList->Count(), 1);
                ExpectOnScreen(d, QStringLiteral("picture chooser"));
                Click(d->Grid->viewport(), d->Grid->CellRect(0, 0).center());
                ClickButton(d, QStringLiteral("BtnOK"));
              });
    Settle();
    EXPECT_TRUE(HasPicture(c));

    // Ctrl+S with the toolbar's size list open saves.
    auto* size = Find<TZRTTBComboBox>(m, QStringLiteral("cbFontSize"));
    ASSERT_NE(size, nullptr);
    Click(size);
    ASSERT_TRUE(WaitFor([size] { return size->view()->isVisible(); }));
    ExpectOnScreen(size->view(), QStringLiteral("size list"));
    Type(QStringLiteral("14"));
    const QString file = HomeFolder() + QStringLiteral("/karte.lzq");
    WithModal([] { Key(Qt::Key_S, Qt::ControlModifier); }, [&](QWidget* w) { TakeFile(w, file); });
    Settle();
    EXPECT_FALSE(size->view()->isVisible());
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(c->Session().FileName, file);

    // A damaged copy gives its message and leaves the window maximised;
    // opening the open card again brings its window to the front.
    ASSERT_TRUE(Maximised(c));
    QFile good(file);
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    QByteArray bytes = good.readAll();
    ASSERT_GT(bytes.size(), 18);
    bytes[18] = 7; // the marker of the label-stock section
    const QString bad = HomeFolder() + QStringLiteral("/kaputt.lzq");
    QFile damaged(bad);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(bytes);
    damaged.close();
    QString message;
    OpenByKeys(c, bad, &message);
    EXPECT_TRUE(message.contains(bad)) << message.toStdString();
    EXPECT_EQ(m->ChildCount(), 1);
    EXPECT_TRUE(Maximised(c));
    OpenByKeys(c, file);
    EXPECT_EQ(m->ChildCount(), 1);
    EXPECT_EQ(m->ActiveChild(), c);
    EXPECT_TRUE(Maximised(c));

    // The saved card, read back by the program: two lines at 20 points and
    // the picture.
    ChooseMenu({QStringLiteral("mnuDatei"), QStringLiteral("mnuSchliessen")});
    ASSERT_TRUE(WaitFor([m] { return m->ChildCount() == 0; }));
    WithModal([] { Key(Qt::Key_O, Qt::ControlModifier); }, [&](QWidget* w) { TakeFile(w, file); });
    Settle();
    TChild* again = ActiveDocument();
    ASSERT_NE(again, nullptr);
    ExpectOnScreen(m, QStringLiteral("main window with the card"));
    TRTFText* read = TextFigure(again);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Stored(read->RTFText()), std::make_pair(std::string("Zeile 1\nZeile 2"), 20));
    EXPECT_TRUE(HasPicture(again));
  });
}

} // namespace journeys_journey7_card_text_cases
