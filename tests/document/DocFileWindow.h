#pragma once

#include "FakeDocumentContext.h"

#include "core/Localizer.h"
#include "document/DocumentFile.h"
#include "document/EinzelEtikett.h"
#include "document/Etikett.h"

#include <QStringList>

#include <memory>
#include <vector>

// A document window without widgets: the label stock, the data-source
// placeholder and the design tabs, with one design to start with as a new
// window has. The loading panel's captions are kept.
class TestDocumentWindow : public TDocumentWindow
{
public:
  explicit TestDocumentWindow(int Width = 1000, int Height = 1300, float PixelsPerMM = 4)
      : Ctx(Width, Height, PixelsPerMM)
  {
    AddDesignTab();
    SetActiveDesign(0);
  }

  FakeDocumentContext Ctx;
  TEtikett Stock;
  TDataSourcePlaceholder Data;
  std::vector<std::unique_ptr<TEinzelEtikett>> Designs;
  QStringList Captions;
  QStringList LoadingCaptions;
  int Active = 0;

  TDocumentContext* Context() override { return &Ctx; }
  TEtikett& Etikett() override { return Stock; }
  // Another data connection in place of the placeholder (not owned).
  TDocumentDataConnection* Connection = nullptr;
  TDocumentDataConnection& DataConnection() override { return Connection ? *Connection : Data; }
  int DesignCount() override { return int(Designs.size()); }
  TEinzelEtikett& Design(int Index) override { return *Designs.at(size_t(Index)); }
  QString DesignCaption(int Index) override { return Captions.at(Index); }
  void SetDesignCaption(int Index, const QString& Caption) override { Captions[Index] = Caption; }
  void AddDesignTab() override
  {
    Designs.push_back(std::make_unique<TEinzelEtikett>(&Ctx));
    // The first free number after the design text.
    int n = 1;
    while (Captions.contains(GetLangText(QStringLiteral("IDS_CHILDMSG1")) + QStringLiteral(" %1").arg(n)))
      ++n;
    Captions << GetLangText(QStringLiteral("IDS_CHILDMSG1")) + QStringLiteral(" %1").arg(n);
    SetActiveDesign(DesignCount() - 1);
  }
  void SetActiveDesign(int Index) override
  {
    Active = Index;
    Ctx.ActiveDesignValue = Designs.at(size_t(Index)).get();
  }
  void SetLoadingCaption(const QString& Caption) override { LoadingCaptions << Caption; }
};
