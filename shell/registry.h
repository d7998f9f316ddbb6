// Registers every window the layers build with the window table, so the tree can open them.
#pragma once

void registerModuleWindows();
