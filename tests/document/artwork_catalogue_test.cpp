// Every known article drawn by all three routines: nothing is drawn far
// outside its label, every article shows something, and a contact sheet of
// them all is written to look at.
#include "document/Wasserzeichen.h"
#include "document/WasserzeichenTables.h"
#include "platform/CanvasPainter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSet>

namespace document_artwork_catalogue_test_cases {

using namespace platform;

TEST(ArtworkCatalogue, EveryArticleDrawsInsideItsLabel)
{
  QStringList Codes;
  QSet<QString> Seen;
  for (const TArtikelSuche& R : ArtikelSuchliste()) {
    const QString Code = QString::fromLatin1(R.Code ? R.Code : R.Suchtext);
    if (!Seen.contains(Code)) {
      Seen.insert(Code);
      Codes << QString::fromLatin1(R.Suchtext);
    }
  }
  Codes << "Standard DIN A4 Seite";

  constexpr int Columns = 12, CellW = 150, CellH = 190, Margin = 12;
  const int Rows = (int(Codes.size()) + Columns - 1) / Columns;
  QImage Sheet(Columns * CellW, Rows * CellH, QImage::Format_ARGB32);
  Sheet.fill(qRgb(0xEF, 0xFB, 0xFB));

  for (int I = 0; I < Codes.size(); ++I) {
    TWasserzeichen W;
    W.SetArtikel(Codes[I]);
    if (W.Artikel == "none")
      W.SetCustomSize(60, 80, 4);
    // The label keeps the proportions of its box.
    const double Scale =
      std::min(double(CellW - 2 * Margin) / W.BoxBreite, double(CellH - 2 * Margin - 14) / W.BoxHoehe);
    const int Wd = int(W.BoxBreite * Scale), Ht = int(W.BoxHoehe * Scale);
    const TRect R(Margin, Margin, Margin + Wd, Margin + Ht);

    QImage Cell(CellW, CellH, QImage::Format_ARGB32);
    Cell.fill(qRgb(0xEF, 0xFB, 0xFB));
    {
      PainterCanvas C(&Cell, DT_RASDISPLAY, 96, 96);
      C.GetBrush().Color = clGray;
      C.GetPen().Color = clGray;
      W.DrawUmriss(C, TRect(R.Left + 2, R.Top + 2, R.Right + 2, R.Bottom + 2));
      W.FillShape(C, R);
      W.DrawLines(C, R);
    }
    int Ink = 0, Outside = 0;
    for (int Y = 0; Y < CellH; ++Y)
      for (int X = 0; X < CellW; ++X)
        if (Cell.pixel(X, Y) != qRgb(0xEF, 0xFB, 0xFB)) {
          ++Ink;
          // A few crop marks and shadows reach just past the label.
          if (X < R.Left - 3 || X > R.Right + 4 || Y < R.Top - 3 || Y > R.Bottom + 4)
            ++Outside;
        }
    EXPECT_GT(Ink, 50) << Codes[I].toStdString();
    EXPECT_EQ(Outside, 0) << Codes[I].toStdString();

    QPainter P(&Sheet);
    P.drawImage((I % Columns) * CellW, (I / Columns) * CellH, Cell);
    P.setFont(QFont(QStringLiteral("DejaVu Sans"), 7));
    P.drawText(QRect((I % Columns) * CellW, (I / Columns) * CellH + CellH - 16, CellW, 14), Qt::AlignCenter,
               W.Artikel == "none" ? QStringLiteral("none") : Codes[I]);
  }
  EXPECT_TRUE(Sheet.save(QStringLiteral(QUIRA_TEST_OUT "/artwork_catalogue.png")));
}
} // namespace document_artwork_catalogue_test_cases
