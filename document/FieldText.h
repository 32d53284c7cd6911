#pragma once

#include "document/Text.h"

class TFeldListe;

// A plain text bound to a variable field of its design: it shows the
// field's value, and on a print job the value in the design being printed.
class TFieldText : public TText, public TFieldTextFigure
{
public:
  explicit TFieldText(TDocumentContext* Child);
  ~TFieldText() override;

  void Paint() override;
  void PaintTo(TScaleCanvas& Canvas) override;
  void PaintClipped(TScaleCanvas& Canvas) override;
  void WriteData(TEtikettFiler& Filer) override;
  void ReadData(TEtikettFiler& Filer) override;
  void SaveToStream(QIODevice& Stream) override;
  void LoadFromStream(QIODevice& Stream) override;
  std::unique_ptr<TFigure> Clone() const override;
  void Assign(const TFigure& Source) override;

  // The field dialog; true on OK.
  bool SelectField() override;
  QString GetFieldId() const override { return FieldId; }
  void SetFieldId(const QString& Id) override { FieldId = Id; }

  QString FieldId = QStringLiteral("100001");

private:
  // The field list of the window's active design (null without one).
  TFeldListe* Fields() const;
  QString FieldValue() const;
  QString FieldName() const;
  // Binds to the field of Name (adding it with Value when the list lacks it).
  void Bind(const QString& Name, const QString& Value);
};
