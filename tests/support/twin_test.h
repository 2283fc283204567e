#pragma once

// A test of the twin as a whole program: a fresh folder of its own, where the test writes
// its pictures and the twin runs.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "twin_process.h"

namespace wavebench::test {

// Removes a file when it goes out of scope: QTemporaryDir cannot remove a name it cannot
// spell as text (bytes that are no UTF-8), so a test that makes one removes it itself.
struct RemovedAtEnd {
    std::string file;
    ~RemovedAtEnd() {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
    }
};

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
