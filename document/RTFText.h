#pragma once

#include "document/EinzelEtikettHost.h"
#include "document/Rechteck.h"
#include "platform/CanvasObjects.h"
#include "richtext/RichTextBound.h"

#include <QByteArray>
#include <QString>

#include <memory>

class TRTFBasicDrawer;
class TRTFDrawer;
class TRTFMergeSource;

namespace platform {
class RichEdit;
}

// The character format of a rich text as the editing control reports it:
// font, size in points, style bits (1 bold, 2 italic, 512 underline) and
// colour (-1: none).
struct TRTFProperty
{
  QString FontName;
  int32_t FontSize = 0;
  int32_t FontStyle = 0;
  TColor FontColor = 0;
  friend bool operator==(const TRTFProperty&, const TRTFProperty&) = default;
};

// What the text dialog shows and hands back.
struct TRTFTextDlgProperties
{
  QByteArray Text; // RTF
  TRTFProperty TextProperties;
  double MarginLeft = 0;
  double MarginTop = 0;
  double MarginRight = 0;
  double MarginBottom = 0;
  uint8_t FrameStyle = 0;
  TColor PenColor = 0;
  float PenWidth = 0;
  float CornerRadius = 0;
  bool FrameVisible = false;
};

// The text figure: rich text laid out in the figure's box less its margins,
// aligned both ways and turned with the figure, inside an optional frame
// (plain, chamfered or rounded) drawn with the figure's pen and fill. The
// text is kept as an RTF string and drawn by two drawers: one as stored and
// one with the merge fields replaced by a data record. Formatting changes go
// through a hidden editing control that rewrites the RTF.
//
// A text read from a file is rewritten by the control. When it keeps to the
// control's own form the drawers show it alike before and after, so the
// rewrite waits until the text is first needed (editing, merging, saving,
// the undo stream, RTFText()); the format it reports is taken from the
// drawer meanwhile. The merge drawer reads the text when it is first used.
class TRTFText : public TRechteck, public TTextEditable, public TToolbarStyleSource
{
public:
  enum TFrameStyle : uint8_t { fsPlain = 0, fsChamfered = 1, fsRounded = 2 };
  // Longest rich text a record may carry; a longer one is refused whole,
  // by the reader and wherever a text is made (the text dialogs, the font
  // commands), and it is not written.
  static constexpr qsizetype MaxRTFLength = MaxRichTextLength;
  // Why a rich text of Size bytes cannot be taken ("IDS_RTFTOOLONGMADE");
  // empty when it can.
  static QString RefusedLength(qsizetype Size);

  explicit TRTFText(TDocumentContext* Child);
  ~TRTFText() override;

  void Paint() override;
  void PaintTo(TScaleCanvas& Canvas) override;
  void PaintClipped(TScaleCanvas& Canvas) override;
  bool HitTest(const TPoint& P) override;
  void WriteData(TEtikettFiler& Filer) override;
  void ReadData(TEtikettFiler& Filer) override;
  void SaveToIni(TMyMemIniFile& Ini, const QString& Section) override;
  bool SetFontName(const QString& Name) override;
  bool SetFontSize(int Size) override;
  // Bit 0 bold, bit 1 italic, bit 2 underline; the whole text gets exactly these.
  bool SetFontStyle(int Styles) override { return SetFontStyle(Styles, 0); }
  bool SetFontColor(TColor Color) override;
  bool GetFont(QString& Name, int& Size, int& Style, TColor& Color) const override;
  // The parts of the font (TFontPart bits) that differ among the runs of
  // the text.
  int MixedFontParts() const;
  bool SetAlignment(uint8_t H, uint8_t V) override;
  std::unique_ptr<TFigure> Clone() const override;
  void Assign(const TFigure& Source) override;
  void SaveToStream(QIODevice& Stream) override;
  void LoadFromStream(QIODevice& Stream) override;
  void GetDeviceRect(TCustomScaler& Scaler, TRect& R) override;

  // Kind 0: exactly the given bits; 1 only bold, 2 only italic, 3 only
  // underline switched by its bit; another Kind changes nothing.
  bool SetFontStyle(int Styles, int Kind) override;
  // The record of a data set that serial printing merges into the copy drawn
  // while the record prints.
  void MergeRecord(const TRTFMergeSource& Source) override;
  void RecordFields(QStringList& Names) const override;
  // Raises Exception (with the reason) and keeps the text it had for a text
  // longer than MaxRTFLength or of more words than the drawer takes.
  virtual void SetRTFText(const QByteArray& Text);
  // The text, rewritten by the control if a file's text waits for it.
  const QByteArray& RTFText() const;
  // Whether the text read from a file still waits for its rewrite.
  bool RewritePending() const { return FRewritePending; }

  // Frame and text; DrawnRect receives the device rectangle of the text block.
  void DrawTo(TScaleCanvas& Canvas, TRect& DrawnRect);
  // "RAHMEN1", the frame style and the 4 bytes of the corner radius.
  QByteArray EncodeFrameText() const;
  // Splits a stored frame text into frame style, radius and RTF. Raises
  // Exception for an RTF longer than MaxRTFLength.
  QByteArray DecodeFrameText(const QByteArray& Stored);

  // The editing control exists between these two; EndEdit takes the text
  // and its format back from it.
  void BeginEdit();
  void EndEdit();
  // The text replaced by Text in the stored format.
  void SetPlainText(const QString& Text);
  // The text replaced by Text in Font (legacy text figures).
  void SetTextWithFont(const QString& Text, const platform::Font& Font);
  // The text dialog; true on OK.
  bool EditText();
  bool EditText(TEinzelEtikettHost&) override { return EditText(); }
  void GetToolbarStyle(TToolbarTextStyle& Style) override;

  // The text box: the figure's box less the margins.
  float BoxCenterX() const { return float(CenterX + (MarginLeft - MarginRight) / 2); }
  float BoxCenterY() const { return float(CenterY + (MarginTop - MarginBottom) / 2); }
  float BoxWidth() const { return float(Width - MarginLeft - MarginRight); }
  float BoxHeight() const { return float(Height - MarginTop - MarginBottom); }

  TRTFDrawer& Drawer() { return *FDrawer; }
  TRTFDrawer& MergeDrawer();
  platform::RichEdit* EditControl() { return FEditControl.get(); }

  // The text block as the last paint on the window reported it, mm.
  double TextLeft = 0;
  double TextTop = 0;
  double TextRight = 0;
  double TextBottom = 0;
  uint8_t FrameStyle = fsPlain;
  float CornerRadius = 2.0f;
  uint8_t HAlign = 1;
  uint8_t VAlign = 1;
  TRTFProperty TextProperties;

  // Frees the copy drawn while records print.
  void EndPrintJob(bool IsPreview) override;

protected:
  // A new text goes to the drawers (figures that draw otherwise follow it):
  // raises TRTFTooManyTokens, changing nothing, for a text their drawer
  // cannot take whole.
  virtual void TextLoaded(const QByteArray& /*Text*/) {}
  // Why a text of more tokens than the drawer takes is refused where it is
  // made and where it is read.
  virtual QString TooManyTokensText() const;
  virtual QString TooManyTokensReadText() const;

private:
  // Gives Text to a drawer; a text the drawer cannot read whole is drawn as
  // far as it was read (false then).
  static bool Load(TRTFDrawer& Drawer, const QByteArray& Text);
  // SetRTFText without the bound: the rewrite of a text read from a file.
  void TakeRTFText(const QByteArray& Text);
  // The edit pass without a change: the control's format and its rewrite.
  void RewriteNow();
  // Runs the rewrite a file's text waits for.
  void ApplyPendingRewrite();
  // Whether the rewrite of the text just read may wait: the drawer read it
  // whole, it keeps to the control's form, its fonts are installed and it
  // begins with text. TextProperties then come from the drawer.
  bool TakePropertiesFromDrawer();
  // TextProperties as the control reports them for the whole text.
  void TakePropertiesFromControl();
  // The format of the whole text loaded into E.
  void TakePropertiesFrom(platform::RichEdit& E);
  void EnsureMergeDrawer();

  std::unique_ptr<platform::RichEdit> FEditControl;
  std::unique_ptr<TRTFDrawer> FDrawer;
  // Made when records are first merged or drawn (null until then).
  std::unique_ptr<TRTFDrawer> FMergeDrawer;
  QByteArray FRTFText;
  bool FRewritePending = false;
  bool FMergeLoaded = true; // the merge drawer holds FRTFText (or a merge of it)
  // The text as read for merging: each record starts from a copy of it, so
  // that a serial run reads the design's text once.
  std::unique_ptr<TRTFBasicDrawer> FMergeTemplate;
};
