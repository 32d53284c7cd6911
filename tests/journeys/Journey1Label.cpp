// Journey 1, label edition: a new document on article 58409 (2 x 7 labels of
// 70 x 38 mm); a rectangle, an ellipse, a line, a rich text with one bold red
// word, an auto shape, a WordArt, an EAN-13 barcode and a picture drawn with
// the palette; saved, closed, opened again from the recent files; printed to
// the PDF printer on two labels after three missing ones.
#include "Journey.h"

#include "core/ScaleCanvas.h"
#include "core/ui/VXColorPopupButton.h"
#include "document/EinzelEtikett.h"
#include "document/Figure.h"
#include "document/RTFText.h"
#include "editor/ui/AutoFormPopupButton.h"
#include "editor/ui/Child.h"
#include "editor/ui/MMWindow.h"
#include "editor/ui/Master.h"
#include "platform/RichEdit.h"
#include "printing/ui/PositionPreview.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTreeWidget>

namespace journeys_journey1_label_cases {

using namespace journey;

namespace {

// The work area's pixel of the point (X, Y) in millimetres on the label.
struct Figure
{
  QString Class;
  double CX, CY, W, H;
};

std::vector<Figure> Figures(TChild* C)
{
  std::vector<Figure> out;
  for (TFigure* f : C->ActiveDesign()->FigureList)
    out.push_back({f->ClassName(), f->CenterX, f->CenterY, f->Width, f->Height});
  return out;
}

// The colour cell of Popup that chooses Color.
QPoint CellOf(TVXColorPopupForm* Popup, TColor Color)
{
  for (int y = 0; y < Popup->height(); y += 2)
    for (int x = 0; x < Popup->width(); x += 2) {
      TColor c = 0;
      if (Popup->ChoiceAt(QPoint(x, y), c) == ccColor && c == Color)
        return QPoint(x, y);
    }
  return {};
}

template <class T>
T* OpenPopup()
{
  T* found = nullptr;
  WaitFor([&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<T*>(w); p && p->isVisible())
        found = p;
    return found != nullptr;
  });
  return found;
}

// Sheet of article 58409 in millimetres: 2 columns, 7 rows of 70 x 38 mm,
// 18 mm from the left and 14.175 mm from the top, 34 mm between columns.
QRectF LabelRect(int Position)
{
  const int row = (Position - 1) / 2, col = (Position - 1) % 2;
  return QRectF(18 + col * (70 + 34), 14.175 + row * 38, 70, 38);
}

QRect PixelsOf(const QRectF& MM, int Dpi, double Inset)
{
  const double k = Dpi / 25.4;
  return QRectF((MM.left() + Inset) * k, (MM.top() + Inset) * k, (MM.width() - 2 * Inset) * k,
                (MM.height() - 2 * Inset) * k)
    .toRect();
}

} // namespace

TEST(Journey1Label, DrawSaveOpenAndPrint)
{
  const QString pictures = HomeFolder() + QStringLiteral("/Bilder");
  ASSERT_TRUE(QDir().mkpath(pictures));
  ASSERT_TRUE(QFile::copy(DataFile(QStringLiteral("pictures/png_palette_8bit.png")),
                          pictures + QStringLiteral("/logo.png")));
  const QString saved = HomeFolder() + QStringLiteral("/Reise.lzq");
  const QString pdf = HomeFolder() + QStringLiteral("/Reise.pdf");

  // The start runs New: the article dialog.
  const std::vector<WindowHandler> start{
    [](QWidget* dlg) { ChooseArticleInNew(dlg, QStringLiteral("58409")); }};
  RunEdition(Edition::Label, {}, start, [&] {
    TMaster* m = MainWindow();
    ASSERT_NE(m, nullptr);
    ExpectOnScreen(m, QStringLiteral("main window"));
    TChild* c = ActiveDocument();
    ASSERT_NE(c, nullptr);
    QWidget* area = c->MMWin->viewport();

    DrawWith(m, c, "cmdRechteck", QRectF(QPointF(3, 3), QPointF(15, 12)));
    // A tool tip over the palette (the window is active since the first click).
    MoveMouse(Find(m, QStringLiteral("cmdRechteck")), QPoint(12, 12));
    QWidget* tip = nullptr;
    WaitFor([&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel") && w->isVisible())
          tip = w;
      return tip != nullptr;
    });
    ASSERT_NE(tip, nullptr) << "no tool tip";
    ExpectOnScreen(tip, QStringLiteral("tool tip"));

    DrawWith(m, c, "cmdKreis", QRectF(QPointF(17, 3), QPointF(29, 12)));
    DrawWith(m, c, "cmdLinie", QRectF(QPointF(31, 3), QPointF(45, 12)));

    // Rich text: "Hallo Welt", the second word bold and red.
    WithModal([&] { DrawWith(m, c, "cmdRTF", QRectF(QPointF(3, 14), QPointF(33, 22))); },
              [](QWidget* dlg) {
                ExpectOnScreen(dlg, QStringLiteral("text dialog"));
                auto* view = Find<QAbstractScrollArea>(dlg, QStringLiteral("ZoomView"));
                ASSERT_NE(view, nullptr);
                Click(view->viewport(), QPoint(30, 20));
                Type(QStringLiteral("Hallo Welt"));
                for (int i = 0; i < 4; ++i)
                  Key(Qt::Key_Left, Qt::ShiftModifier);
                ClickButton(dlg, QStringLiteral("BtnFett"));
                auto* colour = Find<TVXColorPopupButton>(dlg, QStringLiteral("colpopFont"));
                ASSERT_NE(colour, nullptr);
                // The arrow part opens the palette.
                Click(colour, QPoint(colour->width() - 5, colour->height() / 2));
                auto* palette = OpenPopup<TVXColorPopupForm>();
                ASSERT_NE(palette, nullptr) << "the colour palette did not open";
                ExpectOnScreen(palette, QStringLiteral("colour palette"));
                const QPoint red = CellOf(palette, 0x0000FF);
                ASSERT_FALSE(red.isNull()) << "no red in the palette";
                Click(palette, red);
                ClickButton(dlg, QStringLiteral("BtnOK"));
              });

    // A double click on the text opens its dialog at once.
    WithModal([&] { DoubleClick(area, At(c, 8, 18)); },
              [](QWidget* dlg) {
                EXPECT_EQ(dlg->objectName(), QStringLiteral("DlgRTFText"));
                ExpectOnScreen(dlg, QStringLiteral("text dialog after a double click"));
                ClickButton(dlg, QStringLiteral("BtnAbbrechen"));
              },
              100);
    // Its context menu.
    WithModal([&] { Click(area, At(c, 8, 18), Qt::RightButton); },
              [](QWidget* menu) {
                EXPECT_EQ(menu->objectName(), QStringLiteral("mnuPopUp"));
                ExpectOnScreen(menu, QStringLiteral("context menu"));
                Key(Qt::Key_Escape);
              });

    // Auto shape: the flyout's first shape.
    auto* shapes = Find<TAutoFormPopupButton>(m, QStringLiteral("cmdAutoForm"));
    ASSERT_NE(shapes, nullptr);
    Click(shapes);
    auto* flyout = OpenPopup<TAutoFormPopupForm>();
    ASSERT_NE(flyout, nullptr) << "the shape flyout did not open";
    ExpectOnScreen(flyout, QStringLiteral("shape flyout"));
    Click(flyout, QPoint(TAutoFormPopupForm::CellWidth / 2, TAutoFormPopupForm::CellHeight / 2));
    Drag(area, At(c, 47, 3), At(c, 58, 12));
    Settle();

    WithModal([&] { DrawWith(m, c, "cmdWordart", QRectF(QPointF(35, 14), QPointF(67, 22))); },
              [](QWidget* dlg) {
                ExpectOnScreen(dlg, QStringLiteral("WordArt dialog"));
                Retype(Find(dlg, QStringLiteral("meText")), QStringLiteral("Effekt"));
                ClickButton(dlg, QStringLiteral("BtnOK"));
              });

    WithModal([&] { DrawWith(m, c, "cmdBarcode", QRectF(QPointF(3, 24), QPointF(33, 36))); },
              [](QWidget* dlg) {
                ExpectOnScreen(dlg, QStringLiteral("barcode dialog"));
                ChooseInCombo(Find<QComboBox>(dlg, QStringLiteral("cbTyp")), QStringLiteral("EAN 13"));
                Retype(Find(dlg, QStringLiteral("edText")), QStringLiteral("400638133393"));
                ClickButton(dlg, QStringLiteral("BtnOK"));
              });

    WithModal([&] { DrawWith(m, c, "cmdLumare", QRectF(QPointF(47, 24), QPointF(60, 34))); },
              [](QWidget* dlg) { ChooseFirstPicture(dlg); });

    const std::vector<Figure> drawn = Figures(c);
    QStringList classes;
    for (const Figure& f : drawn)
      classes << f.Class;
    EXPECT_EQ(classes, (QStringList{"TRechteck", "TEllipse", "TLinie", "TRTFText", "TAutoForm", "TWordart",
                                    "TBarcode", "TBild32"}));
    SaveScreen(QStringLiteral("drawn"));

    // The text keeps its bold red word.
    if (drawn.size() > 3) {
      auto* text = dynamic_cast<TRTFText*>(c->ActiveDesign()->GetFigure(3));
      ASSERT_NE(text, nullptr);
      EXPECT_TRUE(text->RTFText().contains("\\b")) << text->RTFText().constData();
      EXPECT_TRUE(text->RTFText().contains("\\red255\\green0\\blue0")) << text->RTFText().constData();
    }

    // Save with Ctrl+S right after the picture chooser closed, no click in
    // between: the main window has the keyboard again (also without a
    // window manager). The save dialog asks for the name; closed, the
    // document opens again from the recent files.
    c = SaveCloseAndReopen(m, saved);
    ASSERT_NE(c, nullptr);
    const std::vector<Figure> opened = Figures(c);
    ASSERT_EQ(opened.size(), drawn.size());
    for (size_t i = 0; i < opened.size(); ++i) {
      EXPECT_EQ(opened[i].Class, drawn[i].Class);
      EXPECT_NEAR(opened[i].CX, drawn[i].CX, 1e-3) << i;
      EXPECT_NEAR(opened[i].CY, drawn[i].CY, 1e-3) << i;
      EXPECT_NEAR(opened[i].W, drawn[i].W, 1e-3) << i;
      EXPECT_NEAR(opened[i].H, drawn[i].H, 1e-3) << i;
    }

    // Print two labels; the first three of the sheet are gone.
    // OK of the print dialog leads to the PDF printer's file dialog.
    WithModals([] { Key(Qt::Key_P, Qt::ControlModifier); },
               {[&](QWidget* dlg) {
                  ExpectOnScreen(dlg, QStringLiteral("print dialog"));
                  ChooseInCombo(Find<QComboBox>(dlg, QStringLiteral("cbDrucker")),
                                QStringLiteral("PDF Datei"));
                  ClickButton(dlg, QStringLiteral("cmdWeiter"));
                  auto* count = Find<QLineEdit>(dlg, QStringLiteral("edNrLabel"));
                  Retype(count, QStringLiteral("2"));
                  EXPECT_EQ(count->text(), QStringLiteral("2"));
                  ClickButton(dlg, QStringLiteral("cmdWeiter"));
                  auto* sheet = dlg->findChild<TPositionPreview*>();
                  ASSERT_NE(sheet, nullptr);
                  for (int position = 1; position <= 3; ++position) {
                    QPoint p;
                    for (int y = 0; y < sheet->height() && p.isNull(); ++y)
                      for (int x = 0; x < sheet->width() && p.isNull(); ++x)
                        if (sheet->PositionAt(QPoint(x, y)) == position)
                          p = QPoint(x + 3, y + 3);
                    ASSERT_EQ(sheet->PositionAt(p), position);
                    Click(sheet, p);
                  }
                  ExpectOnScreen(dlg, QStringLiteral("print dialog, missing labels"));
                  ClickButton(dlg, QStringLiteral("cmdDrucken"));
                },
                [&](QWidget* name) {
                  ExpectOnScreen(name, QStringLiteral("PDF file dialog"));
                  EnterFileName(name, pdf);
                }});
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(pdf); }, 20000));

    // Ctrl+S right after the print dialog and its file dialog closed: the
    // document is written again under its name.
    ASSERT_TRUE(QFile::remove(saved));
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(WaitFor([&] { return QFile::exists(saved); })) << "Ctrl+S after printing saved nothing";
  });

  // The page: the design on labels 4 and 5, nothing elsewhere.
  ASSERT_TRUE(QFile::exists(pdf));
  const int dpi = 100;
  const QImage page = PdfPage(pdf, dpi);
  for (int position = 1; position <= 14; ++position) {
    const double ink = InkIn(page, PixelsOf(LabelRect(position), dpi, 1));
    if (position == 4 || position == 5)
      EXPECT_GT(ink, 0.02) << "label " << position;
    else
      EXPECT_LT(ink, 0.001) << "label " << position;
  }
  const QString text = PdfText(pdf);
  EXPECT_EQ(text.count(QStringLiteral("Hallo")), 2) << text.toStdString();
  EXPECT_EQ(text.count(QStringLiteral("Welt")), 2) << text.toStdString();
  const QImage fine = PdfPage(pdf, 300);
  for (int position : {4, 5})
    EXPECT_EQ(ReadBarcodes(fine.copy(PixelsOf(LabelRect(position), 300, 0))),
              (QStringList{"EAN-13:4006381333931"}))
      << "label " << position;
}

} // namespace journeys_journey1_label_cases
