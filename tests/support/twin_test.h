#pragma once

// A test of the twin as a whole program: a fresh folder of its own, where the test writes
// its pictures and the twin runs.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <string>
#include <vector>

#include "twin_process.h"

namespace wavebench::test {

class TwinTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    std::filesystem::path path(const std::string& name) const {
        return std::filesystem::path(dir_.path().toStdString()) / name;
    }

    // Runs the twin in the test's folder, with these arguments exactly.
    TwinRun run(const std::vector<std::string>& arguments) const {
        return runTwin(arguments, path(""), path(""));
    }

  private:
    QTemporaryDir dir_;
};

}  // namespace wavebench::test
