#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class QIODevice;
class TScaleCanvas;
class TDocumentContext;
class TWizzardTemplateTexts;

// A text layout file as the layout readers see it: sections and names found
// without regard to case, the first line of a name wins, numbers with the
// decimal comma whatever the user's locale. Layout files come from outside,
// so the text is size-capped and looked up through hashes (a file of many
// sections must not make the read quadratic).
class TWizzardLayoutIni
{
public:
  // Bigger files are no text layout and read as empty.
  static constexpr qint64 MaxFileSize = 1024 * 1024;

  // False (and empty) when the file is missing, unreadable or too big.
  bool LoadFromFile(const QString& FileName);
  // Ini text as the language files are read (UTF-16 by mark, else 8-bit).
  bool LoadFromStream(QIODevice& Stream);
  void Clear() { FSections.clear(); }

  QString ReadString(const QString& Section, const QString& Name, const QString& Default) const;
  // Decimal comma; Default for text that is no number, not finite or beyond
  // any size a layout can mean.
  double ReadFloat(const QString& Section, const QString& Name, double Default) const;
  int ReadInteger(const QString& Section, const QString& Name, int Default) const;
  // 0 = false, any other number true.
  bool ReadBool(const QString& Section, const QString& Name, bool Default) const;

private:
  QHash<QString, QHash<QString, QString>> FSections; // keys lower-cased
};

// Number text of a layout: optional sign, digits with one decimal comma,
// optional exponent. A decimal point is no number here.
bool WizzardStrToFloat(const QString& Text, double& Value);

// One text block of a layout, in the layout's own coordinates (mm).
class TWizzardElement
{
public:
  TWizzardElement() = default;
  virtual ~TWizzardElement() = default;
  TWizzardElement(const TWizzardElement&) = delete;
  TWizzardElement& operator=(const TWizzardElement&) = delete;

  float CenterX = 0;
  float CenterY = 0;
  float Width = 0;
  float Height = 0;
  float Angle = 0;

  void Paint(TScaleCanvas& Canvas) { PaintScaled(Canvas, 1, 1); }
  virtual void PaintScaled(TScaleCanvas& Canvas, float SX, float SY) = 0;
  // A figure on the active design of Child, scaled by SX/SY and moved by
  // DX/DY mm; not selected.
  virtual void AddToDocument(TDocumentContext* Child, float SX, float SY, float DX, float DY) = 0;
  virtual void LoadFromIni(const TWizzardLayoutIni& Ini, const QString& Section);
  virtual void ReplacePlaceholders(const TWizzardTemplateTexts& Texts) { (void)Texts; }
};

// A straight text block ("TRTFText").
class TWizzardText : public TWizzardElement
{
public:
  // More lines than this are not read.
  static constexpr int MaxLines = 1000;

  QStringList Lines;
  uint8_t HAlign = 1;
  uint8_t VAlign = 1;
  QString FontName = QStringLiteral("Arial");
  int FontSize = 8;
  bool FontBold = false;
  bool FontItalic = false;
  bool IsRTF = false;

  // The block's rich text: the lines as they stand (IsRTF), or a text in
  // the block's font. Plain lines get '\', '{' and '}' escaped; a text with
  // characters the Western code page lacks is written by the editing
  // control so that they survive.
  QByteArray GetRTF() const;

  void PaintScaled(TScaleCanvas& Canvas, float SX, float SY) override;
  void AddToDocument(TDocumentContext* Child, float SX, float SY, float DX, float DY) override;
  void LoadFromIni(const TWizzardLayoutIni& Ini, const QString& Section) override;
  void ReplacePlaceholders(const TWizzardTemplateTexts& Texts) override;
};

// Text along a circle ("TRotateRTFText") of radius Width / 2.
class TWizzardRotateText : public TWizzardText
{
public:
  uint8_t RotTextStyle = 0; // 1: along the bottom
  float Kerning = 1;

  void PaintScaled(TScaleCanvas& Canvas, float SX, float SY) override;
  void AddToDocument(TDocumentContext* Child, float SX, float SY, float DX, float DY) override;
  void LoadFromIni(const TWizzardLayoutIni& Ini, const QString& Section) override;
};

// One layout file: its elements on an area of Width x Height.
class TWizzardGroup
{
public:
  // More element sections than this are not read.
  static constexpr int MaxFigures = 1000;

  QString Name;
  std::vector<std::unique_ptr<TWizzardElement>> Elements;
  float Width = 1;
  float Height = 1;
  bool Landscape = false;

  // Empties the group, then reads the file. A missing, unreadable or
  // oversized file gives 1 x 1 and no elements.
  void LoadFromFile(const QString& FileName);
  void LoadFromIni(const TWizzardLayoutIni& Ini);
  // The layout's area fills a box of TargetWidth x TargetHeight at the
  // canvas origin.
  void PaintScaled(TScaleCanvas& Canvas, float TargetWidth, float TargetHeight);
  // The same box at (DX, DY) mm on Child's active design.
  void AddToDocument(TDocumentContext* Child, float TargetWidth, float TargetHeight, float DX, float DY);
  void ApplyTexts(const TWizzardTemplateTexts& Texts);
};

// Named field values ("name=value" lines) for the placeholders "{name}" of
// layout texts.
class TWizzardTemplateTexts
{
public:
  TWizzardTemplateTexts() = default;
  // The section of the current language's code ("deu"), else "eng".
  explicit TWizzardTemplateTexts(const QString& FileName);
  void LoadSection(const QString& FileName, const QString& Section);

  QStringList Values;
};

// S with every "{name}" of Texts replaced by its value, names in list order,
// case ignored; the first line of a name wins.
QString ReplaceTemplateTexts(const TWizzardTemplateTexts& Texts, const QString& S);
