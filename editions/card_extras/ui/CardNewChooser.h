#pragma once

#include "editor/ui/Master.h"

// The business-card edition's New: the card chooser over the main window;
// it makes the document itself when confirmed.
class TCardNewChooser : public TNewDocumentChooser
{
public:
  void ExecuteCardChooser(TMaster& Master) override;
};

// Makes the business-card program speak of cards where the print dialogs
// speak of labels.
void InstallCardWords();
