#pragma once

#include <sys/types.h>

#include <string>

namespace test_support {

// A fresh, empty directory in the test process's run directory, removed with everything in it
// when the object goes (and with the run directory should the process end without that).
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::string& path() const { return path_; }
  std::string PathOf(const std::string& name) const { return path_ + "/" + name; }

  void Write(const std::string& name, const std::string& content) const;
  std::string Read(const std::string& name) const;  // fails the test when missing
  bool Exists(const std::string& name) const;
  void Remove(const std::string& name) const;
  mode_t Permissions(const std::string& name) const;  // the 0777 bits

 private:
  std::string path_;
};

}  // namespace test_support
