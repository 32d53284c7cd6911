#pragma once

#include "FakeDocumentContext.h"

#include "common/FakeServices.h"
#include "core/FillData.h"
#include "core/SettingsEnv.h"
#include "document/EinzelEtikett.h"
#include "document/EinzelEtikettHost.h"
#include "document/Rechteck.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <vector>

// A rectangle that reports another figure kind, for the kind counters and
// the predicates.
class KindBox : public TRechteck
{
public:
  KindBox(TDocumentContext* Ctx, uint8_t K) : TRechteck(Ctx) { Kind = K; }
};

// The editor's side of a design: what was asked for, and scripted answers
// for the dialogs.
class FakeDesignHost : public TEinzelEtikettHost
{
public:
  int Refreshes = 0;
  int ArrowTool = 0;
  int WorkAreaInvalidated = 0;
  int FieldPanelUpdates = 0;
  int Cursor = -1;
  double Breite = 100, Hoehe = 50;
  bool Quer = false;
  TColor PenButton = 0x123456;
  TFillData Fill;

  // Dialog answers: OK or Cancel, and the value handed back on OK.
  bool DialogOk = true;
  float PenWidth = 1.5f;
  TColor Color = 0x00FF00;
  uint8_t HAlign = 1, VAlign = 2;
  TFontDlgValues Font;
  // When set, the font dialog's user: what it sets it marks in Changed.
  std::function<void(TFontDlgValues&)> EditFont;
  std::vector<TFontDlgValues> FontShown;
  TAlignFlags AlignFlags = afLeft | afRelLabel;
  std::function<void(TFillData&)> EditFill;
  // What the dialogs were opened with.
  std::vector<float> PenWidthShown;
  std::vector<TColor> ColorShown;
  std::vector<int> FillPageShown;
  std::vector<int> AlignCountShown;
  QStringList FeldtypNames;
  std::function<void(int)> FeldtypClick;

  // The label stock's article code (its CD rings).
  QString ArticleCode;

  QString SheetArticleCode() override { return ArticleCode; }
  void RefreshCommands() override { ++Refreshes; }
  void SelectArrowTool() override { ++ArrowTool; }
  void InvalidateWorkArea() override { ++WorkAreaInvalidated; }
  void SetWorkAreaCursor(int C) override { Cursor = C; }
  const TFillData* ToolbarFill() override { return &Fill; }
  TColor PenButtonColor() override { return PenButton; }
  void GetLabelSize(double& B, double& H, bool& Q) override
  {
    B = Breite;
    H = Hoehe;
    Q = Quer;
  }
  void UpdateFieldPanel() override { ++FieldPanelUpdates; }
  void SetFeldtypMenu(const QStringList& Names, std::function<void(int)> OnClick) override
  {
    FeldtypNames = Names;
    FeldtypClick = std::move(OnClick);
  }
  bool ExecutePenWidthDlg(float& W) override
  {
    PenWidthShown.push_back(W);
    if (DialogOk)
      W = PenWidth;
    return DialogOk;
  }
  bool ExecuteColorDlg(TColor& C) override
  {
    ColorShown.push_back(C);
    if (DialogOk)
      C = Color;
    return DialogOk;
  }
  bool ExecuteFillDlg(TFillData& F, int Page) override
  {
    FillPageShown.push_back(Page);
    if (DialogOk && EditFill)
      EditFill(F);
    return DialogOk;
  }
  bool ExecuteTextAlignDlg(uint8_t& H, uint8_t& V) override
  {
    if (DialogOk) {
      H = HAlign;
      V = VAlign;
    }
    return DialogOk;
  }
  bool ExecuteFontDlg(TFontDlgValues& F) override
  {
    FontShown.push_back(F);
    if (!DialogOk)
      return false;
    if (EditFont) {
      EditFont(F);
      return true;
    }
    // Font as a whole: its parts that differ from what was shown count as set.
    const TFontDlgValues shown = F;
    F = Font;
    if (F.Changed == 0) {
      const int style = shown.Style ^ F.Style;
      F.Changed = (shown.Name != F.Name ? fpName : 0) | (shown.Size != F.Size ? fpSize : 0) |
                  (style & 1 ? fpBold : 0) | (style & 2 ? fpItalic : 0) | (style & 4 ? fpUnderline : 0) |
                  (shown.Color != F.Color ? fpColor : 0);
    }
    return true;
  }
  bool ExecuteAlignElementsDlg(TAlignFlags& Flags, int Count) override
  {
    AlignCountShown.push_back(Count);
    if (DialogOk)
      Flags = AlignFlags;
    return DialogOk;
  }
};

// A design on a fake window (4 pixels per mm, 150 x 100 mm) with a private
// settings store and fake services.
class DesignTest : public ::testing::Test
{
protected:
  TSettingsEnv Env;
  FakeServices Fakes;
  FakeDocumentContext Ctx;
  FakeDesignHost Host;
  TEinzelEtikett Design{&Ctx, &Host};
  // Figure -> the number it was made with.
  std::map<const TFigure*, int> Ids;

  // Box I: centre (10 + 20 I, 20), 10 x 8 mm, white, so none overlaps
  // another.
  TRechteck* AddBox(int Id, uint8_t Kind = fkRechteck)
  {
    auto r = std::make_unique<KindBox>(&Ctx, Kind);
    r->SetCenterX(10 + 20.0 * Id);
    r->SetCenterY(20);
    r->SetWidth(10);
    r->SetHeight(8);
    // Filled, so that the whole box takes hits.
    r->SetFillColor(clWhite);
    TRechteck* raw = r.get();
    Ids[raw] = Id;
    Design.AddFigure(std::move(r), false);
    return raw;
  }
  void AddBoxes(int N)
  {
    for (int i = 0; i < N; ++i)
      AddBox(i);
    Design.UndoList.Clear();
  }
  // The made numbers in drawing order.
  std::vector<int> Order() const
  {
    std::vector<int> out;
    for (TFigure* f : Design.FigureList)
      out.push_back(Ids.count(f) ? Ids.at(f) : -1);
    return out;
  }
  std::vector<int> SelectedIds() const
  {
    std::vector<int> out;
    for (TFigure* f : Design.Selection)
      out.push_back(Ids.count(f) ? Ids.at(f) : -1);
    return out;
  }
  // Selects figures by their current index, in the order given.
  void Select(std::initializer_list<int> Indexes)
  {
    Design.DeselectAll();
    for (int i : Indexes)
      Design.SelectFigure(i);
    Design.ShowTrackers(true);
  }
  // The device box of a figure on the window.
  TRect Bounds(TFigure* F)
  {
    TRect r;
    F->GetBoundsRect(r);
    return r;
  }
};
