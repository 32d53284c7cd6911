#pragma once

#include "editor/ui/Master.h"

// The CD-label edition's New: the media-sheet chooser (with its Open button
// on the first New of a run), and the CD design wizard.
class TCDNewChooser : public TNewDocumentChooser
{
public:
  int ExecuteCDTemplateChooser(TMaster& Master, bool ShowOpenButton, TEtikett& Sheet,
                               bool& HasSheet) override;
  bool ExecuteCDDesignWizard(TMaster& Master, const TEtikett& Sheet) override;
};

// Every edition changes a document's label type with the media-sheet
// chooser.
void InstallEtikettentypChooser();
