#pragma once

// The window-less toolkit lives with the core, which the command-line tool shares.
#include "core/editor/headlesstoolkit.h"
