#include "shell/registry.h"

// Each layer adds its windows here as they are built.
void registerModuleWindows()
{
}
