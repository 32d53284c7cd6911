#pragma once

#include "core/ui/LocalizerForm.h"
#include "platform/Dib.h"

#include <functional>
#include <vector>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class TFilterPic;
class TFilterSlider;

// What the three picture filter dialogs share: the picture before and after
// side by side, the sliders, OK, cancel and reset. The preview is computed
// on a copy the size of its panel 40 ms after a slider rests; OK filters the
// whole picture handed to SetDIB.
class TDlgFilterBase : public TLocalizerForm
{
  Q_OBJECT
public:
  // Takes the picture (the caller hands over a copy).
  void SetDIB(platform::Dib DIB);
  // The picture, filtered after OK; owned by the dialog.
  platform::Dib& GetDIB() { return FDIB; }

  TFilterPic* PicOld = nullptr;
  TFilterPic* PicNew = nullptr;
  std::vector<TFilterSlider*> Sliders;
  QPushButton* BtnOK = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* BtnZuruecksetzen = nullptr;
  QFrame* panAlt = nullptr;
  QFrame* panNeu = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  // Previews computed so far.
  int PreviewCount = 0;

  void SliderChange();
  void BtnOKClick();
  void BtnZuruecksetzenClick();

protected:
  struct SliderDef
  {
    const char* Label;
    int Top;
    bool Expo;
    float Initial;
  };
  TDlgFilterBase(QWidget* Parent, const std::vector<SliderDef>& Defs);
  // The dialog's filter with the sliders' arguments.
  virtual void ApplyFilter(platform::Dib& DIB, const std::function<void(int)>& OnProgress) = 0;
  // The full filter shows the hourglass.
  virtual bool SlowFilter() const { return false; }
  // The preview starts filtered (the tint dialog) rather than as it is.
  virtual bool PreviewFilteredAtStart() const { return false; }
  // Sets the sliders to their initial values (through SetPosition, which
  // starts the delay timers) unless they already stand there.
  void StartSliders(bool Always);
  float Pos(int I) const;

private:
  std::vector<SliderDef> FDefs;
  platform::Dib FDIB;
};

class TDlgFilterHKIG : public TDlgFilterBase
{
  Q_OBJECT
public:
  explicit TDlgFilterHKIG(QWidget* Parent = nullptr);

protected:
  void ApplyFilter(platform::Dib& DIB, const std::function<void(int)>& OnProgress) override;
};

class TDlgFilterHSL : public TDlgFilterBase
{
  Q_OBJECT
public:
  explicit TDlgFilterHSL(QWidget* Parent = nullptr);

protected:
  void ApplyFilter(platform::Dib& DIB, const std::function<void(int)>& OnProgress) override;
  bool SlowFilter() const override { return true; }
};

class TDlgFilterSWCol : public TDlgFilterBase
{
  Q_OBJECT
public:
  explicit TDlgFilterSWCol(QWidget* Parent = nullptr);
  QPushButton* BtnSchwarzWeiss = nullptr;
  void BtnSchwarzWeissClick();

protected:
  void ApplyFilter(platform::Dib& DIB, const std::function<void(int)>& OnProgress) override;
  bool SlowFilter() const override { return true; }
  bool PreviewFilteredAtStart() const override { return true; }
};

enum class TPictureFilter { HKIG, HSL, SWCol };

// Runs the filter's dialog on a copy of DIB; on OK DIB becomes the filtered
// picture and the answer is true.
bool ExecuteFilterDlg(TPictureFilter Kind, platform::Dib& DIB, QWidget* Owner = nullptr);
