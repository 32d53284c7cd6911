#pragma once

#include <functional>

class QWidget;
class TDocumentContext;
class TEtikett;

// Makes a new document window on Sheet (whole-label zoom, repainted) and
// returns it; null when none could be made.
using TNewCDDocument = std::function<TDocumentContext*(const TEtikett& Sheet)>;

// The CD design wizard on Sheet (owner: Owner). On OK it builds the document
// through NewDocument and returns true.
bool RunCDDesignWizard(QWidget* Owner, const TEtikett& Sheet, const TNewCDDocument& NewDocument);
