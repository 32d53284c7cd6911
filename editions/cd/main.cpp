/*
 * Starts the CD-label edition with its own new-document chooser.
 */
#include "editions/Program.h"
#include "editor/ui/CDNewChooser.h"

int main(int argc, char** argv)
{
  return RunProgram(argc, argv, CDLabelEdition(), std::make_shared<TCDNewChooser>());
}
