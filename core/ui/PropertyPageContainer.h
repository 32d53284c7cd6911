#pragma once

#include "core/FillData.h"
#include "core/ui/LocalizerForm.h"

#include <memory>

class QPushButton;
class QTabBar;
class QWidget;
class TTabFrame;
class TTabFrameColor;
class TTabFrameGradient;

// Page flags of TPropertyPageContainer::SetPages.
enum : uint8_t {
  ppNoColorButton = 1,
  ppColorPage = 2,
  ppGradientPage = 4,
};

// "Farbe und Füllung": the colour page and the gradient page in one tabbed
// window, with an optional button for no colour at all.
class TPropertyPageContainer : public TLocalizerForm
{
  Q_OBJECT
public:
  explicit TPropertyPageContainer(QWidget* Parent = nullptr);
  ~TPropertyPageContainer() override;

  QTabBar* tab;
  QWidget* panContainer;
  QPushButton* BtnOK;
  QPushButton* BtnAbbrechen;
  QPushButton* BtnOhneFarbe;

  // Flags 0 throw.
  void SetPages(uint8_t Flags);
  TFillData& Fill() { return FFill; }
  // The page of tab Index (nullptr outside).
  TTabFrame* Page(int Index) const;
  TTabFrameColor* ColorPage() const;
  TTabFrameGradient* GradientPage() const;
  void SelectPage(int Index);

  // Hands the fill and the shared custom colours to the pages (done by exec).
  void PreparePages();
  int exec() override;

  void tabChange();
  void BtnOKClick();
  void BtnOhneFarbeClick();

private:
  void AddPage(const QString& Caption, TTabFrame* Page);

  TFillData FFill;
  uint8_t FFlags = 0;
  std::vector<TTabFrame*> FPages;
};

// The colour dialog: true on OK with Color changed.
bool ExecuteColorDlg(TColor& Color);
// The same with a button for no pen, which gives Color 1.
bool ExecutePenColorDlg(TColor& Color);
// The fill dialog opened on page StartPage (0 colour, 1 gradient); true on
// OK with Fill changed.
bool ExecuteFillDlg(TFillData& Fill, int StartPage);
