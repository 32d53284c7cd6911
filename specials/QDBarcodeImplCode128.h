#pragma once

#include "specials/VXBarcode.h"

#include <vector>

// Code 128 over code sets B and C, with eight German letters standing for
// the characters they replace in the German 7-bit code. The modulo-103 check
// symbol is always there.
class TQDBarcodeImplCode128 : public TCustomVXBarcodeImpl
{
public:
  // The function character FNC1 inside an encoder input.
  static constexpr char16_t FNC1 = 0x1D;

  void SetText(const QString& Value) override;
  void Draw(TScaleCanvas& Canvas) override;
  void GetBounds(TScaleCanvas& Canvas, TRect& R) override;
  void FilterKey(QChar& Key) override;

  QString GetFullText() const { return Text; }
  // Symbol values of the text from the start symbol to the check symbol.
  std::vector<int> EncodeValues(const QString& FullText) const;
  // The element string in modules: symbols, check, stop and a 2-module space.
  std::string EncodeCode128(const QString& FullText) const;

  // The code-set-B value of a character, -1 when it has none.
  static int SetBValue(QChar Ch);

protected:
  virtual bool IsEAN128() const { return false; }
  virtual float MinModule() const { return 0.175f; }
  // What the encoder gets of the text.
  virtual QString EncoderInput(const QString& FullText) const { return FullText; }

private:
  void Layout(TScaleCanvas& Canvas, bool DoDraw, TRect& R);
  void EncodeNumeric(const QString& S, std::vector<int>& V) const;
  void EncodeMixed(const QString& S, std::vector<int>& V) const;
};

// GS1-128: FNC1 after the start symbol; "(" and ")" only frame application
// identifiers on the printed line. A field whose identifier has no
// predefined length is ended by FNC1 when another field follows.
class TQDBarcodeImplEAN128 : public TQDBarcodeImplCode128
{
public:
  void SetText(const QString& Value) override;
  // The text without parentheses, FNC1 between fields where needed.
  static QString StripParentheses(const QString& Text);

protected:
  bool IsEAN128() const override { return true; }
  float MinModule() const override { return 0.15f; }
  QString EncoderInput(const QString& FullText) const override { return StripParentheses(FullText); }
};
