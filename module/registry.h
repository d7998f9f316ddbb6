// The module's table of windows: every window the layers build, registered by its class so that
// the tree and the windows that open others find it.
#pragma once

void registerModuleWindows();
