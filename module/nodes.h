// The tree's node table of the module: which window of the layers each node opens, and where.
#pragma once

#include "shell/frmmenuopt.h"

const Frmmenuopt::Nodes& moduleNodes();
