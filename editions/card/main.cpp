#include "editions/Program.h"
#include "editions/card_extras/ui/CardNewChooser.h"

int main(int argc, char** argv)
{
  // Only this edition speaks of cards and picks card stock for New.
  InstallCardWords();
  return RunProgram(argc, argv, BusinessCardEdition(), std::make_shared<TCardNewChooser>());
}
