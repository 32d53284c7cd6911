#pragma once

#include "core/CodePage.h"
#include "core/Exception.h"
#include "document/EinzelEtikettHost.h"
#include "document/EtikettFiler.h"
#include "document/FontBoxFigure.h"

#include <QIODevice>

#include <memory>

// A font box that carries a payload saving itself to a stream (a folder
// listing, a track list): its record and its undo state are the rectangle's
// part, the font's and then the payload's stream, untagged. A payload that
// cannot be read means a damaged file (reading on would take its rest for
// the next figure); it is emptied first. The font starts as Arial 10 pt in
// black at 72 per inch.
//
// Payload offers SaveToStream, LoadFromStream (raising Exception), Clear and Assign.
template <class Derived, class Payload>
class TPayloadFigure : public TFontBoxFigure, public TPropertiesEditable
{
public:
  explicit TPayloadFigure(TDocumentContext* Child)
    : TFontBoxFigure(Child), FPayload(std::make_unique<Payload>())
  {
    Font.SetPixelsPerInch(72);
    Font.SetName(QStringLiteral("Arial"));
    Font.SetSize(10);
    Font.SetColor(clBlack);
  }

  void WriteData(TEtikettFiler& Filer) override
  {
    TRechteck::WriteData(Filer);
    WriteFontData(Filer);
    FPayload->SaveToStream(Filer.Stream());
  }

  void ReadData(TEtikettFiler& Filer) override
  {
    TRechteck::ReadData(Filer);
    ReadFontData(Filer);
    try {
      FPayload->LoadFromStream(Filer.Stream());
    } catch (const Exception&) {
      FPayload->Clear();
      Filer.Damaged();
    }
    Recalc();
  }

  // The undo state keeps every letter of the payload's texts.
  void SaveToStream(QIODevice& Stream) override
  {
    TRechteck::SaveToStream(Stream);
    SaveFontToStream(Stream);
    const TFullTextRecords FullText;
    FPayload->SaveToStream(Stream);
  }

  void LoadFromStream(QIODevice& Stream) override
  {
    TRechteck::LoadFromStream(Stream);
    LoadFontFromStream(Stream);
    {
      const TFullTextRecords FullText;
      FPayload->LoadFromStream(Stream);
    }
    Recalc();
  }

  std::unique_ptr<TFigure> Clone() const override
  {
    auto f = std::make_unique<Derived>(Child());
    f->Assign(*this);
    return f;
  }

  void Assign(const TFigure& Source) override
  {
    const Derived& s = CheckClass<Derived>(Source);
    TRechteck::Assign(Source);
    AssignFont(s);
    FPayload->Assign(s.Data());
    Recalc();
  }

protected:
  Payload& Data() const { return *FPayload; }

private:
  std::unique_ptr<Payload> FPayload;
};
