/*
 * Makes a private directory for one test under the run directory, offers small file helpers on it,
 * and deletes the whole tree in the destructor. The helpers take names relative to that directory,
 * and those that write, read or stat a file record a test failure and carry on when that goes
 * wrong.
 */
#include "tests/support/scratch_directory.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/run_directory.hpp"

namespace test_support {

ScratchDirectory::ScratchDirectory() {
  std::string pattern = RunDirectory() + "/scratch-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
  path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  // Make any directory the test closed for writing removable again.
  for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
    // The iterator enters a directory only on its next step, so a closed one is opened here before
    // its entries are read.
    if (entry.is_directory(ignored)) chmod(entry.path().c_str(), 0700);
  }
  chmod(path_.c_str(), 0700);
  std::filesystem::remove_all(path_, ignored);
}

void ScratchDirectory::Write(const std::string& name, const std::string& content) const {
  std::ofstream out(PathOf(name), std::ios::binary | std::ios::trunc);
  out << content;
  if (!out) ADD_FAILURE() << "cannot write " << name;
}

std::string ScratchDirectory::Read(const std::string& name) const {
  std::ifstream in(PathOf(name), std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "cannot read " << name;
    return {};
  }
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

bool ScratchDirectory::Exists(const std::string& name) const {
  struct stat status;
  // Does not follow a symbolic link, so a dangling one still counts as existing.
  return lstat(PathOf(name).c_str(), &status) == 0;
}

void ScratchDirectory::Remove(const std::string& name) const {
  std::error_code ignored;
  std::filesystem::remove(PathOf(name), ignored);
}

mode_t ScratchDirectory::Permissions(const std::string& name) const {
  struct stat status;
  if (stat(PathOf(name).c_str(), &status) != 0) {
    ADD_FAILURE() << "cannot stat " << name;
    return 0;
  }
  return status.st_mode & 07777;
}

}  // namespace test_support
