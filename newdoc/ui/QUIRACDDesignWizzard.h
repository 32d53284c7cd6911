#pragma once

#include "core/ui/LocalizerForm.h"

#include <functional>
#include <memory>
#include <vector>

class QPushButton;
class TDocumentContext;
class TEtikett;
class TQUIRACDDesignWizBgTxt;
class TQUIRACDDesignWizLayout;
class TScaleCanvas;

// "Design Wizzard": fills a new document for a media sheet. One page per
// region of the sheet (background picture and text layout), then the
// placements to fill; finishing stores the choices.
class TQUIRACDDesignWizzard : public TLocalizerForm
{
  Q_OBJECT
public:
  explicit TQUIRACDDesignWizzard(QWidget* Parent = nullptr);
  ~TQUIRACDDesignWizzard() override;

  QWidget* panBottom;
  QPushButton* BtnZurueck;
  QPushButton* BtnWeiter;
  QPushButton* BtnAbbrechen;
  QWidget* panContainer;

  std::vector<QWidget*> Pages; // owned: region pages, then the placement page
  int PageIndex = 0;
  std::unique_ptr<TEtikett> Etikett;

  // A copy of E (its regions rebuilt from its article) and new pages.
  void SetEtikett(const TEtikett& E);
  void BuildPages();
  void ShowPage(int Index);
  void StoreChoices();
  int RegionPageCount() const { return int(Pages.size()) - 1; }
  TQUIRACDDesignWizBgTxt* RegionPage(int Index) const;
  TQUIRACDDesignWizLayout* LayoutPage() const;

  // Builds the document after OK. NewChild opens a document window with
  // the sheet (whole-template zoom, painted) and returns it; every placement
  // left on gets the region's picture (2 mm beyond the region on every side)
  // and its layout.
  void CreateDocument(const std::function<TDocumentContext*(const TEtikett&)>& NewChild);

  void BeforeLocalize() override;
  void AfterLocalize() override;

private:
  void PaintRegion(QObject* Sender, TScaleCanvas& Canvas, int RegionIndex);
};

// The wizard for Sheet, shown modally; on OK the document is built through
// NewChild. True on OK.
bool ExecuteCDDesignWizzard(QWidget* Owner, const TEtikett& Sheet,
                            const std::function<TDocumentContext*(const TEtikett&)>& NewChild);
