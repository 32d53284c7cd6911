// What figures make from what they hold to draw it (words and lines of rich
// texts, counters and table cells, the letters of arc texts, WordArt
// outlines, auto-shape and ellipse outlines) is held in the program's one
// bounded cache: counted there when it is made, let go beyond the bound,
// and made again alike when drawn. A record merged into a text stays until
// the print job ends.
#include "FakeDocumentContext.h"

#include "core/DrawingCache.h"
#include "core/FillData.h"
#include "document/AutoForm.h"
#include "document/Ellipse.h"
#include "document/RTFTabelle.h"
#include "document/RTFText.h"
#include "document/RotateRTFText.h"
#include "document/Wordart.h"
#include "document/Zaehlerfeld.h"
#include "platform/RichEdit.h"
#include "richtext/PixelWordart.h"
#include "richtext/RTFDrawer.h"
#include "richtext/RTFMergeSource.h"
#include "richtext/RTFTabelleData.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QMap>

#include <functional>
#include <memory>
#include <vector>

namespace document_figure_drawing_cache_test_cases {

namespace {

using TMake = std::function<std::unique_ptr<TFigure>(TDocumentContext*, int)>;

QByteArray PlainRtf(const QString& Text)
{
  platform::RichEdit E;
  E.InsertText(Text);
  return E.SaveRTF();
}

struct TKind
{
  const char* Name;
  TMake Make;
};

std::vector<TKind> Kinds()
{
  return {
    {"rich text",
     [](TDocumentContext* C, int i) -> std::unique_ptr<TFigure> {
       auto T = std::make_unique<TRTFText>(C);
       T->SetRTFText(PlainRtf(QStringLiteral("Artikel %1 mit Text").arg(i)));
       return T;
     }},
    {"counter",
     [](TDocumentContext* C, int i) -> std::unique_ptr<TFigure> {
       auto Z = std::make_unique<TZaehlerfeld>(C);
       Z->Value = i;
       Z->UpdateText();
       return Z;
     }},
    {"arc text",
     [](TDocumentContext* C, int i) -> std::unique_ptr<TFigure> {
       auto T = std::make_unique<TRotateRTFText>(C);
       T->SetRTFText(PlainRtf(QStringLiteral("Rund um %1").arg(i)));
       return T;
     }},
    {"table",
     [](TDocumentContext* C, int i) -> std::unique_ptr<TFigure> {
       auto T = std::make_unique<TRTFTabelle>(C);
       for (int r = 0; r < 3; ++r)
         for (int c = 0; c < 3; ++c)
           T->Table().SetCellText(c, r, PlainRtf(QStringLiteral("%1/%2").arg(i).arg(c + r)));
       T->Table().UpdateDrawers();
       return T;
     }},
    {"WordArt",
     [](TDocumentContext* C, int i) -> std::unique_ptr<TFigure> {
       auto W = std::make_unique<TWordart>(C);
       W->Renderer().SetLines({QStringLiteral("Wort %1").arg(i)});
       W->SetFillColor(clRed);
       return W;
     }},
    {"auto shape",
     [](TDocumentContext* C, int) -> std::unique_ptr<TFigure> {
       auto A = std::make_unique<TAutoForm>(C);
       A->SetFillColor(clBlue);
       return A;
     }},
    {"arrow",
     [](TDocumentContext* C, int) -> std::unique_ptr<TFigure> {
       auto A = std::make_unique<TAutoForm>(C);
       A->SetShapeClass(QStringLiteral("TPfeilLRShape"));
       A->SetFillColor(clBlue);
       return A;
     }},
    {"ellipse",
     [](TDocumentContext* C, int) -> std::unique_ptr<TFigure> {
       auto E = std::make_unique<TEllipse>(C);
       E->SetFillColor(clGreen);
       return E;
     }},
  };
}

class FigureDrawingCache : public ::testing::Test
{
protected:
  FigureDrawingCache() : Ctx(900, 700, 4) {}
  ~FigureDrawingCache() override
  {
    Figures.clear();
    Cache.SetLimit(0);
  }

  void Place(const TMake& Make, int Count)
  {
    for (int i = 0; i < Count; ++i) {
      std::unique_ptr<TFigure> F = Make(&Ctx, i);
      F->SetWidth(36);
      F->SetHeight(24);
      F->SetCenterX(20 + (i % 5) * 40);
      F->SetCenterY(15 + (i / 5) * 28);
      Figures.push_back(std::move(F));
    }
  }
  QImage Painted()
  {
    Ctx.Scaler.GetBrush().Color = clWhite;
    Ctx.Scaler.GetBrush().Style = platform::BrushStyle::Solid;
    Ctx.Scaler.Canvas->FillRect(TRect(0, 0, 900, 700));
    for (auto& F : Figures)
      F->Paint();
    return Ctx.Scaler.Bitmap->Image().copy();
  }

  FakeDocumentContext Ctx;
  TDrawingCache& Cache = TDrawingCache::Instance();
  std::vector<std::unique_ptr<TFigure>> Figures;
};

class FakeCacheRecord : public TRTFMergeSource
{
public:
  QMap<QString, QString> Values;
  bool IsOpen() const override { return true; }
  bool FieldText(const QString& Name, QString& Text) const override
  {
    if (!Values.contains(Name))
      return false;
    Text = Values[Name];
    return true;
  }
  bool FieldValue(const QString& Name, QString& Text) const override { return FieldText(Name, Text); }
};

} // namespace

// Each kind counts what it makes, keeps no more than the bound (here one
// byte: only the piece made last stays), and draws the same when all of it
// was let go and made again.
TEST_F(FigureDrawingCache, EveryKindIsHeldWithinTheBoundAndDrawsAlike)
{
  for (const TKind& K : Kinds()) {
    SCOPED_TRACE(K.Name);
    Figures.clear();
    Cache.SetLimit(0);
    Cache.LetGoAll();
    const int Before = Cache.Count();
    Place(K.Make, 20);
    Cache.LetGoAll();
    ASSERT_EQ(Cache.Count(), Before);
    // Drawing one figure makes what it draws from, and counts it.
    Figures.front()->Paint();
    EXPECT_GT(Cache.Count(), Before);
    const QImage Held = Painted();

    Cache.LetGoAll();
    Cache.SetLimit(1);
    const QImage Again = Painted();
    EXPECT_LE(Cache.Count() - Before, 1);
    EXPECT_TRUE(Again == Held);
    // Painted twice over within the bound, alike again.
    EXPECT_TRUE(Painted() == Held);
  }
}

// A record merged into a text cannot be read again from the text: it stays
// while the job prints, whatever the bound, and goes at the job's end.
TEST_F(FigureDrawingCache, AMergedRecordStaysUntilTheJobEnds)
{
  platform::RichEdit E;
  E.InsertText(QStringLiteral("An "));
  E.InsertField(QStringLiteral("Name"));
  auto T = std::make_unique<TRTFText>(&Ctx);
  T->SetRTFText(E.SaveRTF());
  FakeCacheRecord Rec;
  Rec.Values[QStringLiteral("Name")] = QStringLiteral("Erika Muster");
  T->StartPrintJob();
  T->MergeRecord(Rec);
  Cache.SetLimit(1);
  Place(Kinds().front().Make, 10);
  Painted();
  Cache.LetGoAll();
  QStringList Words;
  for (const TRTFToken& Tk : T->MergeDrawer().Tokens())
    if (Tk.Kind == tkWord)
      Words << Tk.Text;
  EXPECT_EQ(Words, QStringList({QStringLiteral("An"), QStringLiteral("Erika"), QStringLiteral("Muster")}));
  const int Held = Cache.Count();
  T->EndPrintJob(true);
  EXPECT_LT(Cache.Count(), Held);
}

} // namespace document_figure_drawing_cache_test_cases
