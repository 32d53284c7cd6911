#pragma once

#include "specials/VXBarcode.h"

// Code 39, Code 93 and Codabar: alphanumeric and numeric-with-punctuation
// symbologies. Lower-case letters are taken as upper case.
class TQDBarcodeImplCode39 : public TCustomVXBarcodeImpl
{
public:
  void GetCheckDigit(const QString& AText, QString& Digit) override;
  void SetText(const QString& Value) override;
  void Encode(const QString& FullText, std::string& Modules) override;
  void Draw(TScaleCanvas& Canvas) override;
  void GetBounds(TScaleCanvas& Canvas, TRect& R) override;
  void FilterKey(QChar& Key) override;

  QString GetFullText();
  // The row of a character, -1 when absent ("*" is row 43).
  static int Code39Value(QChar C);

private:
  void Layout(TScaleCanvas& Canvas, bool DoDraw, TRect& R);
};

class TVXBarcodeImplCode93 : public TCustomVXBarcodeImpl
{
public:
  // Two characters: C, then K.
  void GetCheckDigit(const QString& AText, QString& Digit) override;
  void SetText(const QString& Value) override;
  void Encode(const QString& FullText, std::string& Modules) override;
  void Draw(TScaleCanvas& Canvas) override;
  void GetBounds(TScaleCanvas& Canvas, TRect& R) override;
  void FilterKey(QChar& Key) override;

  // Text followed by C and K whenever Valid, whatever CheckDigit says.
  QString GetFullText();
  // The row of a character (the shift characters "[", "]", "{", "}" are
  // rows 43 to 46), -1 when absent.
  static int Code93Value(QChar C);

private:
  void Layout(TScaleCanvas& Canvas, bool DoDraw, TRect& R);
};

class TQDBarcodeImplCodeCodabar : public TCustomVXBarcodeImpl
{
public:
  void GetCheckDigit(const QString& AText, QString& Digit) override;
  void SetText(const QString& Value) override;
  // The check character goes in before the stop letter.
  void Encode(const QString& FullText, std::string& Modules) override;
  void Draw(TScaleCanvas& Canvas) override;
  void GetBounds(TScaleCanvas& Canvas, TRect& R) override;
  void FilterKey(QChar& Key) override;

  // The stored text with start and stop letters ("A" where missing).
  QString GetFullText();
  static int CodabarValue(QChar C);

private:
  void Layout(TScaleCanvas& Canvas, bool DoDraw, TRect& R);
};
