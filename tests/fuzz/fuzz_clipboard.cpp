// libFuzzer target for what other programs may put on the clipboard: the
// first byte chooses the path (figure records, a metafile, a picture), the
// rest is the data. Nothing may crash, hang or run away with memory; figures
// that paste copy and paste again alike, and draw into the export bitmap.
#include "tests/document/FakeDocumentContext.h"

#include "core/Exception.h"
#include "core/StreamHelp.h"
#include "document/Clipboard.h"
#include "document/EinzelEtikett.h"
#include "document/EinzelEtikettHost.h"
#include "document/EtikettFiler.h"
#include "document/FigureGroup.h"
#include "document/Linie.h"
#include "document/RTFText.h"
#include "document/Rechteck.h"

#include <QDir>
#include <QFile>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

class LabelHost : public TEinzelEtikettHost
{
public:
  void GetLabelSize(double& B, double& H, bool& Q) override
  {
    B = 100;
    H = 50;
    Q = false;
  }
};

void Offer(const char* Type, const QByteArray& Bytes)
{
  auto* M = new QMimeData;
  M->setData(QString::fromLatin1(Type), Bytes);
  QGuiApplication::clipboard()->setMimeData(M);
}

// Figure blocks as a copy writes them, one file each, path byte first.
void MakeSeeds(const QString& Dir)
{
  FakeDocumentContext Ctx(200, 200, 1);
  TEinzelEtikett D(&Ctx);
  auto Box = std::make_unique<TRechteck>(&Ctx);
  Box->SetCenterX(20);
  Box->SetCenterY(15);
  Box->SetWidth(20);
  Box->SetHeight(10);
  Box->SetFillColor(clRed);
  auto Line = std::make_unique<TLinie>(&Ctx);
  Line->SetCenterX(30);
  Line->SetWidth(25);
  auto Text = std::make_unique<TRTFText>(&Ctx);
  Text->SetCenterX(40);
  Text->SetCenterY(30);
  Text->SetWidth(30);
  Text->SetHeight(10);
  Text->SetPlainText(QStringLiteral("Etikett"));
  auto Group = std::make_unique<TFigureGroup>(&Ctx);
  auto Inner = std::make_unique<TRechteck>(&Ctx);
  Inner->SetWidth(5);
  Inner->SetHeight(5);
  Group->AddChild(std::move(Inner));
  Group->SetWidth(5);
  Group->SetHeight(5);
  D.AddFigure(std::move(Box), false);
  D.AddFigure(std::move(Line), false);
  D.AddFigure(std::move(Text), false);
  D.AddFigure(std::move(Group), false);
  for (int i = 0; i <= D.GetFigureCount(); ++i) {
    D.DeselectAll();
    if (i < D.GetFigureCount())
      D.SelectFigure(i);
    else
      D.SelectAll();
    TMemoryStream S;
    TEtikettFiler W(&Ctx, &S);
    D.SaveSelectionToFiler(W);
    W.WriteByte(0);
    QFile F(QDir(Dir).filePath(QStringLiteral("figures-%1").arg(i)));
    if (F.open(QIODevice::WriteOnly))
      F.write(QByteArray(1, '\0') + S.Bytes());
  }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication App(*argc, *argv);
  if (const char* Dir = getenv("CLIP_MAKE_SEEDS")) {
    MakeSeeds(QString::fromLocal8Bit(Dir));
    std::exit(0);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
  if (Size < 1)
    return 0;
  const QByteArray Bytes(reinterpret_cast<const char*>(Data + 1), qsizetype(Size - 1));
  FakeDocumentContext Ctx(200, 200, 1);
  LabelHost Host;
  TEinzelEtikett Design(&Ctx, &Host);
  Ctx.ActiveDesignValue = &Design;
  TEtikettFiler F(&Ctx);
  F.CurrentDesign = &Design;
  bool Pasted = false;
  try {
    switch (Data[0] % 4) {
    case 0:
    case 1: Pasted = F.PasteFigures(Bytes); break;
    case 2:
      Offer(Data[0] & 4 ? "image/x-wmf" : "image/x-emf", Bytes);
      Pasted = F.PasteMetafile();
      break;
    default:
      Offer("image/png", Bytes);
      Pasted = F.PasteBitmap();
      break;
    }
  } catch (const Exception&) {
    // Errors of the picture objects pass to the caller.
  }
  if (!Pasted) {
    if (Design.GetFigureCount() != 0 || Design.UndoList.Count() != 0)
      __builtin_trap();
    return 0;
  }
  // The pasted selection copies and pastes again with the same count.
  TMemoryStream Out;
  {
    TEtikettFiler W(&Ctx, &Out);
    Design.SaveSelectionToFiler(W);
    W.WriteByte(0);
  }
  TEinzelEtikett Again(&Ctx, &Host);
  TEtikettFiler R(&Ctx);
  R.CurrentDesign = &Again;
  if (!R.PasteFigures(Out.Bytes()) || Again.GetFigureCount() != Design.GetSelectedCount())
    __builtin_trap();
  // Drawn alone, when the bitmap stays small.
  platform::ImageCanvas Probe(1, 1);
  TScaleCanvas S(&Probe);
  S.Reset(sdScreen);
  TRect Box;
  Design.GetSelectionDeviceRect(S, Box);
  if ((qint64(Box.Right) - Box.Left) * (qint64(Box.Bottom) - Box.Top) < 4000000) {
    platform::ImageCanvas B;
    try {
      F.RenderSelectionToBitmap(B);
    } catch (const Exception&) {
    }
  }
  return 0;
}
