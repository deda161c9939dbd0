#pragma once
// The small implant STL library of StlLibraryFiles.h for the tests: Write asserts that every file
// was written.

#include "StlLibraryFiles.h"

#include <gtest/gtest.h>

namespace vltest {

struct StlLibraryFixture : StlLibraryFiles {
  void Write() { ASSERT_TRUE(WriteFiles()); }
};

}  // namespace vltest
