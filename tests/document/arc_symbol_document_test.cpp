// A document holding an old circle text, an arc text and a symbol: it
// loads, the circle text as an arc text, and saves to the same bytes from
// then on. Its first file is a seed of the document-reader fuzz target.
#include "DocFileWindow.h"
#include "common/FakeServices.h"
#include "document/CharSymbol.h"
#include "document/EinzelEtikett.h"
#include "document/EtikettFiler.h"
#include "document/RotateRTFText.h"
#include "document/RotateText.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace document_arc_symbol_document_test_cases {

TEST(ArcSymbolDocument, CircleTextBecomesArcTextAndThenSavesTheSame)
{
  FakeServices fakes;
  QTemporaryDir dir;
  TestDocumentWindow w;
  auto circle = std::make_unique<TRotateText>(&w.Ctx);
  circle->SetCenterX(40);
  circle->SetCenterY(40);
  circle->SetWidth(50);
  circle->SetHeight(50);
  circle->Style = 1;
  circle->Text = QStringLiteral("Rund um die Scheibe – Ä");
  circle->Recalc();
  w.Design(0).AddFigure(std::move(circle), false);
  auto arc = std::make_unique<TRotateRTFText>(&w.Ctx);
  arc->SetCenterX(60);
  arc->SetCenterY(60);
  arc->SetWidth(70);
  arc->Kerning = 1.5;
  arc->Inverted = 1;
  arc->HAlign = 2;
  arc->SetRTFText("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0 Arial;}}\\f0\\fs28\\b Bogen\\par zwei}");
  arc->Recalc();
  w.Design(0).AddFigure(std::move(arc), false);
  auto symbol = std::make_unique<TCharSymbol>(&w.Ctx);
  symbol->SetCenterX(30);
  symbol->SetCenterY(90);
  symbol->SetWidth(20);
  symbol->SetHeight(10);
  symbol->SetFillColor(0x0000ff);
  // A single contour of lines and one quadratic curve, closed back at the origin; the reload
  // checks that it survives as one contour.
  TKontur& k = symbol->Contours.Add();
  k.MoveTo(0, 0);
  k.LineTo(1, 0);
  k.QuadTo(1, 1, 0, 1);
  k.LineTo(0, 0);
  symbol->Recalc();
  w.Design(0).AddFigure(std::move(symbol), false);

  // The helper saves through the filer and returns the bytes written; it uses EXPECT, so a failed
  // save still returns what was read.
  auto save = [&](TestDocumentWindow& W, const QString& Name) {
    TEtikettFiler f(W);
    EXPECT_TRUE(f.Save(dir.filePath(Name)));
    QFile file(dir.filePath(Name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  };
  // ASSERT_TRUE inside a lambda returning void only leaves the lambda; the checks after each load
  // catch what it missed.
  auto load = [&](TestDocumentWindow& W, const QString& Name) {
    TEtikettFiler f(W);
    ASSERT_TRUE(f.Load(dir.filePath(Name)));
  };
  const QByteArray first = save(w, QStringLiteral("a.lzq"));
  // QFile::copy does not overwrite, so the old output copy is removed first.
  QFile::remove(QStringLiteral(QUIRA_TEST_OUT "/arc_symbol.lzq"));
  QFile::copy(dir.filePath(QStringLiteral("a.lzq")), QStringLiteral(QUIRA_TEST_OUT "/arc_symbol.lzq"));
  TestDocumentWindow back;
  load(back, QStringLiteral("a.lzq"));
  ASSERT_EQ(back.Design(0).GetFigureCount(), 3);
  // Figure order is kept: the circle text is figure 0 and comes back as an arc text.
  auto* converted = dynamic_cast<TRotateRTFText*>(back.Design(0).GetFigure(0));
  ASSERT_NE(converted, nullptr);
  EXPECT_EQ(converted->Inverted, 1);
  // The converted figure's kerning is read as 1.0; the 1.5 set earlier belongs to figure 1.
  EXPECT_NEAR(converted->Kerning, 1.0, 1e-9);
  auto* symbolBack = dynamic_cast<TCharSymbol*>(back.Design(0).GetFigure(2));
  ASSERT_NE(symbolBack, nullptr);
  EXPECT_EQ(symbolBack->Contours.GetCount(), 1);
  const QByteArray second = save(back, QStringLiteral("b.lzq"));
  // The first file still held the circle text; from the second save on it is stored as an arc
  // text.
  EXPECT_NE(second, first);
  TestDocumentWindow again;
  load(again, QStringLiteral("b.lzq"));
  // Loading and saving the converted document again must reproduce the second file's bytes
  // exactly.
  EXPECT_EQ(save(again, QStringLiteral("c.lzq")), second);
}

} // namespace document_arc_symbol_document_test_cases
