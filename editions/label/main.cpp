#include "editions/Program.h"
#include "editor/ui/LabelNewChooser.h"
#include "printing/ui/DataSourceUi.h"

int main(int argc, char** argv)
{
  // Only this edition attaches data sources to its documents.
  InstallLabelDataConnection();
  return RunProgram(argc, argv, LabelEdition(), std::make_shared<TLabelNewChooser>());
}
