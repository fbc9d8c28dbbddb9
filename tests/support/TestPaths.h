#pragma once

#include <string>

// Folders a test program reads from and writes to, defined once for the whole build
// (TestPaths.cpp), so test sources carry no paths of their own tree and build alike in every
// checkout.

// The source tree's tests/fixtures.
std::string FixturesDir();
// The source tree's samples.
std::string SamplesDir();
// The program's folder for what it leaves for people to look at (screenshots, written files):
// test-artifacts/<program> in the build tree, bench-artifacts/<program> for a benchmark.
std::string ArtifactsDir();
