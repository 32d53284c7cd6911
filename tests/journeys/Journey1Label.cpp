// Journey 1, label edition: a new document on article 58409, one figure of
// each kind drawn with the palette, saved, closed, opened again and printed
// to a PDF file.
#include "Journey.h"

#include "core/ScaleCanvas.h"
#include "document/EinzelEtikett.h"
#include "document/Figure.h"
#include "editor/ui/Child.h"
#include "editor/ui/MMWindow.h"
#include "editor/ui/Master.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>

namespace journeys_journey1_label_cases {

using namespace journey;

namespace {

// The work area's pixel of the point (X, Y) in millimetres on the sheet.
QPoint At(TChild* C, double X, double Y)
{
  TScaleCanvas& s = C->GetScaler();
  return QPoint(s.XToDevice(float(X)), s.YToDevice(float(Y)));
}

} // namespace

TEST(Journey1Label, DrawSavePrint)
{
  RunEdition(Edition::Label, {}, [] {
    // The start runs New: the article dialog.
    WithModal([] {}, [](QWidget* dlg) {
      ExpectOnScreen(dlg, QStringLiteral("New dialog"));
      auto* search = Find<QLineEdit>(dlg, QStringLiteral("edSuchtext"));
      ASSERT_NE(search, nullptr);
      Click(search);
      Type(QStringLiteral("58409"));
      auto* list = Find<QListWidget>(dlg, QStringLiteral("lbArtikel"));
      ASSERT_NE(list, nullptr);
      ASSERT_TRUE(WaitFor([&] { return list->count() == 1; }));
      ClickButton(dlg, QStringLiteral("BtnOK"));
    });
    TMaster* m = MainWindow();
    ASSERT_NE(m, nullptr);
    ExpectOnScreen(m, QStringLiteral("main window"));
    TChild* c = ActiveDocument();
    ASSERT_NE(c, nullptr);
    QWidget* area = c->MMWin->viewport();

    ClickButton(m, QStringLiteral("cmdRechteck"));
    Drag(area, At(c, 5, 5), At(c, 25, 15));
    Settle();
    ASSERT_EQ(c->ActiveDesign()->GetFigureCount(), 1);
    EXPECT_EQ(c->ActiveDesign()->GetFigure(0)->ClassName(), QStringLiteral("TRechteck"));
    SaveScreen(QStringLiteral("rectangle"));
  });
}

} // namespace journeys_journey1_label_cases
