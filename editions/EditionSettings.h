#pragma once

#include "editor/EditionSettings.h"

// The three programs' settings.
TEditionSettings LabelEdition();
TEditionSettings BusinessCardEdition();
TEditionSettings CDLabelEdition();
