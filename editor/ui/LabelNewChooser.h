#pragma once

#include "editor/ui/Master.h"

// The label edition's New: the article dialog, then a document window on
// the chosen sheet, zoomed to the whole label.
class TLabelNewChooser : public TNewDocumentChooser
{
public:
  bool ExecuteDateiNeu(TMaster& Master) override;
};
