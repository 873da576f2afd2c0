/*
 * Checks in which places findHelpDocument() looks for Hilfe.pdf and which one wins. Each test gets
 * a temporary tree with a work folder as the current one and a prefix holding bin and
 * share/kalvox. The current folder belongs to the whole process, so it is changed before each test
 * and put back after it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "HelpDocument.h"
#include "TempDir.h"

namespace kalvox::mainwindow {
namespace {

// Runs in a folder of its own, since the first place is the current folder.
class HelpDocument : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir.path() + "work");
    std::filesystem::create_directories(dir.path() + "prefix/bin");
    std::filesystem::create_directories(dir.path() + "prefix/share/kalvox");
    previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path() + "work");
  }
  // Runs before dir is destroyed, so the process is not left standing in a deleted folder.
  void TearDown() override { std::filesystem::current_path(previous); }
  std::string program() const { return dir.path() + "prefix/bin"; }
  // The document found is the file at expected (however the path is spelled).
  void expectFound(const std::string& expected) const {
    const auto found = findHelpDocument(program());
    ASSERT_TRUE(found.has_value()) << expected;
    EXPECT_TRUE(std::filesystem::path(*found).is_absolute()) << *found;
    EXPECT_TRUE(std::filesystem::equivalent(*found, expected)) << *found << " is not " << expected;
  }

  test::TempDir dir;
  std::filesystem::path previous;
};

TEST_F(HelpDocument, TriesTheCurrentFolderThenBesideTheProgramThenTheInstalledOne) {
  EXPECT_EQ(findHelpDocument(program()), std::nullopt);

  // Files are added from the last place to the first and none is removed, so each new find also
  // proves its precedence over the earlier ones.
  test::writeBytes(dir.path() + "prefix/share/kalvox/Hilfe.pdf", "%PDF");
  expectFound(dir.path() + "prefix/share/kalvox/Hilfe.pdf");

  test::writeBytes(dir.path() + "prefix/bin/Hilfe.pdf", "%PDF");
  expectFound(dir.path() + "prefix/bin/Hilfe.pdf");

  test::writeBytes(dir.path() + "work/Hilfe.pdf", "%PDF");
  expectFound(dir.path() + "work/Hilfe.pdf");
}

TEST_F(HelpDocument, FolderOfThatNameIsNoDocument) {
  std::filesystem::create_directories(dir.path() + "work/Hilfe.pdf");
  EXPECT_EQ(findHelpDocument(program()), std::nullopt);
}

}  // namespace
}  // namespace kalvox::mainwindow
