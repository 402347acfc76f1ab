#include "memory/translationmemory.h"
#include "testfiles.h"

#include <gtest/gtest.h>
