#pragma once

#include "document/RTFText.h"

#include <QString>

#include <cstdint>

// The counter text: Prefix, Value in decimal (a minus sign before the
// zeros) padded with zeros to at least Digits digits, Postfix. Digits 0 or
// less: as many digits as the value needs. Padding stops at MaxCounterDigits.
QString FormatCounterText(int32_t Value, const QString& Prefix, const QString& Postfix, int32_t Digits);
constexpr int32_t MaxCounterDigits = 255;
// Value + Increment, wrapping round at the ends of the 32-bit range.
int32_t AddCounterIncrement(int32_t Value, int32_t Increment);

// What the counter dialog shows and hands back.
struct TZaehlerfeldValues
{
  QString Prefix;
  QString Postfix;
  int32_t Value = 1;
  int32_t Increment = 1;
  int32_t Digits = 2;
  bool KeepValue = true;
  friend bool operator==(const TZaehlerfeldValues&, const TZaehlerfeldValues&) = default;
};

// A running number on the label: rich text made from a prefix, the number
// and a postfix, in the character format last given to the figure. While a
// print job runs the number advances after every label (every record in
// serial printing); afterwards it goes back to where the job started,
// unless KeepValue is set and the job was a real print.
class TZaehlerfeld : public TRTFText, public TPropertiesEditable
{
public:
  explicit TZaehlerfeld(TDocumentContext* Child);
  ~TZaehlerfeld() override;

  void Recalc() override;
  void WriteData(TEtikettFiler& Filer) override;
  void ReadData(TEtikettFiler& Filer) override;
  std::unique_ptr<TFigure> Clone() const override;
  void Assign(const TFigure& Source) override;
  void SaveToStream(QIODevice& Stream) override;
  void LoadFromStream(QIODevice& Stream) override;
  void StartPrintJob() override;
  void EndPrintJob(bool IsPreview) override;
  void BeforePrintLabel() override {}
  void AfterPrintLabel() override;
  // The number.
  QByteArray LabelState() const override;
  void SetLabelState(const QByteArray& State) override;

  // The counter text set as the figure's plain text.
  void UpdateText();
  // The counter dialog; true on OK.
  bool EditProperties() override;

  TZaehlerfeldValues Values() const;
  void SetValues(const TZaehlerfeldValues& V);

  static constexpr int32_t RecordVersion = 100;

  QString Prefix;
  QString Postfix;
  int32_t Value = 1;
  int32_t SavedValue = 1;
  int32_t Increment = 1;
  int32_t Digits = 2;
  bool KeepValue = true;

private:
  // Prefix and Postfix from their stored bytes: in the document code page,
  // or in the code page the stored rich text names for them.
  void ReadAffixes(const QByteArray& PrefixBytes, const QByteArray& PostfixBytes);
  // Set while the rich-text part is read or assigned: its Recalc must not
  // make a text from fields that are not read yet.
  bool FHoldText = false;
};
