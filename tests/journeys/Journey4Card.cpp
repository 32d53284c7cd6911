// Journey 4, business-card edition: the card chooser at start (58631,
// 2 x 5 cards of 86 x 54 mm on A4); a name as rich text and a logo from the
// picture chooser; one sheet printed to the PDF printer: ten cards in their
// places. Then a second line typed with Enter into the text's dialog.
#include "Journey.h"

#include "core/ScaleCanvas.h"
#include "document/EinzelEtikett.h"
#include "document/Figure.h"
#include "document/RTFText.h"
#include "editor/ui/Child.h"
#include "editor/ui/MMWindow.h"
#include "editor/ui/Master.h"
#include "platform/RichEdit.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>

namespace journeys_journey4_card_cases {

using namespace journey;

namespace {

// Card Position (from 1, row by row) of 58631: 16.5 mm from the left,
// 7.96 mm from the top, 5 mm between the columns, 1.5 mm between the rows.
QRectF CardRect(int Position)
{
  const int row = (Position - 1) / 2, col = (Position - 1) % 2;
  return QRectF(16.5 + col * (86 + 5), 7.96 + row * (54 + 1.5), 86, 54);
}

QRect PixelsOf(const QRectF& MM, int Dpi)
{
  const double k = Dpi / 25.4;
  return QRectF(MM.left() * k, MM.top() * k, MM.width() * k, MM.height() * k).toRect();
}

QString PlainText(TRTFText* Text)
{
  platform::RichEdit edit;
  edit.LoadRTF(Text->RTFText());
  return edit.PlainText();
}

} // namespace

TEST(Journey4Card, TenCardsOnASheet)
{
  const QString pictures = HomeFolder() + QStringLiteral("/Bilder");
  ASSERT_TRUE(QDir().mkpath(pictures));
  ASSERT_TRUE(QFile::copy(DataFile(QStringLiteral("pictures/png_palette_8bit.png")),
                          pictures + QStringLiteral("/logo.png")));
  const QString pdf = HomeFolder() + QStringLiteral("/Karten.pdf");

  const std::vector<WindowHandler> start{[](QWidget* dlg) {
    EXPECT_EQ(dlg->objectName(), QStringLiteral("VKDesignWizzard"));
    ExpectOnScreen(dlg, QStringLiteral("card chooser"));
    auto* list = Find<QListWidget>(dlg, QStringLiteral("lbEtikett"));
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->count(), 0);
    ASSERT_TRUE(list->item(0)->text().startsWith(QStringLiteral("58631")))
      << list->item(0)->text().toStdString();
    Click(list->viewport(), list->visualItemRect(list->item(0)).center());
    ClickButton(dlg, QStringLiteral("BtnOK"));
  }};
  RunEdition(Edition::Card, {}, start, [&] {
    TMaster* m = MainWindow();
    ASSERT_NE(m, nullptr);
    ExpectOnScreen(m, QStringLiteral("main window"));
    TChild* c = ActiveDocument();
    ASSERT_NE(c, nullptr);
    // The name a new document is given lies in a folder that is there (this
    // home has no documents folder).
    EXPECT_TRUE(QFileInfo(QFileInfo(c->Session().FileName).absolutePath()).isDir())
      << c->Session().FileName.toStdString();
    QWidget* area = c->MMWin->viewport();

    WithModal(
      [&] {
        ClickButton(m, QStringLiteral("cmdRTF"));
        Drag(area, At(c, 5, 5), At(c, 55, 25));
      },
      [](QWidget* dlg) {
        ExpectOnScreen(dlg, QStringLiteral("text dialog"));
        auto* view = Find<QAbstractScrollArea>(dlg, QStringLiteral("ZoomView"));
        ASSERT_NE(view, nullptr);
        Click(view->viewport(), QPoint(30, 20));
        Type(QStringLiteral("Max Mustermann"));
        ClickButton(dlg, QStringLiteral("BtnOK"));
      });
    WithModal(
      [&] {
        ClickButton(m, QStringLiteral("cmdLumare"));
        Drag(area, At(c, 60, 5), At(c, 80, 20));
      },
      [](QWidget* dlg) { ChooseFirstPicture(dlg); });
    ASSERT_EQ(c->ActiveDesign()->GetFigureCount(), 2);
    SaveScreen(QStringLiteral("drawn"));

    // One whole sheet.
    Click(area, At(c, 85, 53));
    WithModals({[] { Key(Qt::Key_P, Qt::ControlModifier); }},
               {[](QWidget* dlg) {
                  EXPECT_EQ(dlg->objectName(), QStringLiteral("DlgDruckauswahl"));
                  ExpectOnScreen(dlg, QStringLiteral("print dialog"));
                  ChooseInCombo(Find<QComboBox>(dlg, QStringLiteral("cbDrucker")),
                                QStringLiteral("PDF Datei"));
                  ClickButton(dlg, QStringLiteral("cmdWeiter"));
                  ClickButton(dlg, QStringLiteral("rbNrBoegen"));
                  auto* sheets = Find<QLineEdit>(dlg, QStringLiteral("edNrBoegen"));
                  ASSERT_NE(sheets, nullptr);
                  auto* pages = Find<QStackedWidget>(dlg, QStringLiteral("nb"));
                  ASSERT_NE(pages, nullptr);
                  // 99,999,999 sheets are refused with the range, by Enter
                  // and by a click on "Weiter"; the page stays with the
                  // field focused.
                  const auto Range = [](const QString& Text) {
                    EXPECT_TRUE(Text.endsWith(QStringLiteral("Wert muß zwischen 1 und 1000 liegen")))
                      << Text.toStdString();
                  };
                  WithMessage(
                    [&] {
                      Retype(sheets, QStringLiteral("99999999"));
                      Key(Qt::Key_Return);
                    },
                    Range);
                  ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == sheets; }));
                  EXPECT_EQ(pages->currentIndex(), 2);
                  auto* next = Find<QPushButton>(dlg, QStringLiteral("cmdWeiter"));
                  ASSERT_NE(next, nullptr);
                  WithMessage([&] { XClick(next); }, Range);
                  ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == sheets; }));
                  Settle();
                  EXPECT_EQ(pages->currentIndex(), 2);
                  EXPECT_FALSE(next->isDown()) << "Weiter stays drawn pressed";
                  Retype(sheets, QStringLiteral("1"));
                  EXPECT_EQ(sheets->text(), QStringLiteral("1"));
                  ClickButton(dlg, QStringLiteral("cmdWeiter"));
                  ExpectOnScreen(dlg, QStringLiteral("print dialog, missing cards"));
                  ClickButton(dlg, QStringLiteral("cmdDrucken"));
                },
                [&](QWidget* name) {
                  ExpectOnScreen(name, QStringLiteral("PDF file dialog"));
                  // Titled, and the document's name proposed.
                  EXPECT_EQ(name->windowTitle(), QStringLiteral("PDF Datei"));
                  auto* edit = Find<QLineEdit>(name, QStringLiteral("fileNameEdit"));
                  ASSERT_NE(edit, nullptr);
                  EXPECT_EQ(edit->text(), QStringLiteral("Datei1.pdf"));
                  EnterFileName(name, pdf);
                }});
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(pdf); }, 20000));

    // A second line, typed with Enter into the text's dialog.
    WithModal([&] { DoubleClick(area, At(c, 10, 8)); },
              [](QWidget* dlg) {
                EXPECT_EQ(dlg->objectName(), QStringLiteral("DlgRTFText"));
                auto* view = Find<QAbstractScrollArea>(dlg, QStringLiteral("ZoomView"));
                ASSERT_NE(view, nullptr);
                Click(view->viewport(), QPoint(30, 20));
                Key(Qt::Key_End, Qt::ControlModifier);
                Key(Qt::Key_Return);
                Type(QStringLiteral("Hauptstraße 1"));
                ClickButton(dlg, QStringLiteral("BtnOK"));
              });
    auto* text = dynamic_cast<TRTFText*>(c->ActiveDesign()->GetFigure(0));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(PlainText(text), QStringLiteral("Max Mustermann\nHauptstraße 1"));
  });

  ASSERT_TRUE(QFile::exists(pdf));
  const int dpi = 50;
  const QImage page = PdfPage(pdf, dpi);
  for (int position = 1; position <= 10; ++position) {
    const QRectF card = CardRect(position);
    // The name at the top left, the logo at the top right.
    EXPECT_GT(InkIn(page, PixelsOf(QRectF(card.topLeft() + QPointF(5, 5), QSizeF(50, 20)), dpi)), 0.01)
      << "card " << position;
    EXPECT_GT(InkIn(page, PixelsOf(QRectF(card.topLeft() + QPointF(62, 7), QSizeF(16, 10)), dpi)), 0.5)
      << "card " << position;
    // The lower half of each card is empty.
    EXPECT_LT(InkIn(page, PixelsOf(QRectF(card.topLeft() + QPointF(2, 30), QSizeF(82, 22)), dpi)), 0.001)
      << "card " << position;
  }
  const QString text = PdfText(pdf);
  EXPECT_EQ(text.count(QStringLiteral("Max Mustermann")), 10) << text.toStdString();
}

} // namespace journeys_journey4_card_cases
