#pragma once

#include "specials/VXBarcode.h"

// The 2-of-5 family: digits only, narrow elements 2 units and wide ones 5.
class TVXBarcodeImpl25 : public TCustomVXBarcodeImpl
{
public:
  void SetText(const QString& Value) override;
  void Draw(TScaleCanvas& Canvas) override;
  void GetBounds(TScaleCanvas& Canvas, TRect& R) override;
  void FilterKey(QChar& Key) override;

  virtual QString GetFullText() = 0;

protected:
  virtual void Layout(TScaleCanvas& Canvas, bool DoDraw, TRect& R);
  // Check digit with weights 3, 1, 3, ... from the left.
  static QString Mod10Left3(const QString& Digits);
  static bool AllDigits(const QString& S);
  // Pairs of digits: the first as bars, the second as spaces.
  static void EncodeInterleaved(const QString& FullText, std::string& Modules);
};

// Standard (industrial) 2 of 5: only the bars carry data.
class TVXBarcodeImplCode25Standard : public TVXBarcodeImpl25
{
public:
  void GetCheckDigit(const QString& AText, QString& Digit) override;
  void Encode(const QString& FullText, std::string& Modules) override;
  QString GetFullText() override;
};

// Interleaved 2 of 5; a leading 0 makes the digit count even.
class TVXBarcodeImplCode25Interleaved : public TVXBarcodeImpl25
{
public:
  void GetCheckDigit(const QString& AText, QString& Digit) override;
  void Encode(const QString& FullText, std::string& Modules) override;
  QString GetFullText() override;
};

// ITF-14: 13 digits and the GTIN check digit, between bearer bars.
class TQDBarcodeImplCodeITF14 : public TVXBarcodeImpl25
{
public:
  void GetCheckDigit(const QString& AText, QString& Digit) override;
  void Encode(const QString& FullText, std::string& Modules) override;
  QString GetFullText() override;

protected:
  void Layout(TScaleCanvas& Canvas, bool DoDraw, TRect& R) override;
};
