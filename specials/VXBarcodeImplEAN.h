#pragma once

#include "specials/VXBarcode.h"

// What EAN-13, EAN-8, UPC-A and UPC-E share: digits only, a check digit that
// is always part of the symbol, an optional 2- or 5-digit add-on, guard bars
// reaching below the others and fixed heights for AECOC.
class TEANUPCImpl : public TCustomVXBarcodeImpl
{
public:
  bool AddOnValid = false;

  void SetAddOn(const QString& Value) override;
  void Encode(const QString& FullText, std::string& Modules) override;
  void Draw(TScaleCanvas& Canvas) override;
  void GetBounds(TScaleCanvas& Canvas, TRect& R) override;
  void FilterKey(QChar& Key) override;

  // The text encoded and printed: with its check digit; empty unless Valid.
  virtual QString GetFullText() = 0;

protected:
  struct TPiece
  {
    int First; // 1-based character of the full text
    int Count;
    float Anchor; // modules from the symbol's left edge
    bool RightAligned;
  };
  struct TFamily
  {
    int FitLess;           // S less this is the text's fit width
    float AecocModules;    // bar length with AECOC in modules
    const int* Extended;   // pairs of element ranges that reach lower, 0-ended
    int AddOnFrom;         // first element of the add-on that starts lower
    bool AddOnLowerAlways; // also without text
    const TPiece* Pieces;
    int PieceCount;
    float AddOn2Anchor;
    float AddOn5Anchor;
    // The quiet zones of the standard in modules, before the first bar and
    // after the last one of the main symbol.
    int QuietLeft;
    int QuietRight;
  };
  virtual const TFamily& Family() const = 0;
  // The main symbol's element string of a valid full text.
  virtual void EncodeMain(const QString& FullText, std::string& Modules) = 0;
  // Texts the layout refuses besides invalid ones.
  virtual bool Rejected() const { return !Valid; }

  // Modulo-10 check digit with weights 3 and 1; Odd3 gives the first
  // (leftmost) digit the weight 3.
  static QString Mod10(const QString& Digits, bool Odd3);
  static bool AllDigits(const QString& S);
  static void AppendDigit(std::string& Modules, QChar Digit, char Set);

private:
  void Layout(TScaleCanvas& Canvas, bool DoDraw, TRect& R);
  void EncodeAddOn(std::string& Modules) const;
};

class TVXBarcodeImplCodeEAN13 : public TEANUPCImpl
{
public:
  void SetText(const QString& Value) override;
  void GetCheckDigit(const QString& AText, QString& Digit) override;
  QString GetFullText() override;

protected:
  const TFamily& Family() const override;
  void EncodeMain(const QString& FullText, std::string& Modules) override;
};

class TVXBarcodeImplCodeEAN8 : public TEANUPCImpl
{
public:
  void SetText(const QString& Value) override;
  void GetCheckDigit(const QString& AText, QString& Digit) override;
  QString GetFullText() override;

protected:
  const TFamily& Family() const override;
  void EncodeMain(const QString& FullText, std::string& Modules) override;
};

class TQDBarcodeImplCodeUPC_A : public TEANUPCImpl
{
public:
  void SetText(const QString& Value) override;
  void GetCheckDigit(const QString& AText, QString& Digit) override;
  QString GetFullText() override;

protected:
  const TFamily& Family() const override;
  void EncodeMain(const QString& FullText, std::string& Modules) override;
};

class TQDBarcodeImplCodeUPC_E : public TEANUPCImpl
{
public:
  void SetText(const QString& Value) override;
  void GetCheckDigit(const QString& AText, QString& Digit) override;
  QString GetFullText() override;
  // The 11-digit UPC-A number of a 7-digit UPC-E text (number system and six
  // digits) by the zero-suppression rules.
  static QString ExpandToUPCA(const QString& Seven);

protected:
  const TFamily& Family() const override;
  void EncodeMain(const QString& FullText, std::string& Modules) override;
  bool Rejected() const override;
};
