/*
 * Runs the New dialog and opens a child window showing the returned label whole.
 */
#include "editor/ui/LabelNewChooser.h"

#include "editor/ui/Child.h"
#include "newdoc/ui/QuiraSoftDateiNeu.h"

bool TLabelNewChooser::ExecuteDateiNeu(TMaster& M)
{
  return ::ExecuteDateiNeu(&M, [&M](const TEtikett& Etikett) {
    if (TChild* c = M.NewChild(&Etikett))
      c->mnuGanzClick();
  });
}
