// A file system that records every name a translation hands to it, on the way to the
// host's, and every folder whose entries it lists: tests of where temporary files go
// read the names afterwards, tests of their cost the listings.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace test_support {

class RecordingFileSystem : public platform::FileSystem {
 public:
  std::vector<std::string> names;
  std::vector<std::string> listed;  // host folders, once per listing
  int OpenRead(std::string_view n) override { return Keep(n), FileSystem::OpenRead(n); }
  int OpenReadWrite(std::string_view n) override { return Keep(n), FileSystem::OpenReadWrite(n); }
  int Create(std::string_view n) override { return Keep(n), FileSystem::Create(n); }
  int CreateReadWrite(std::string_view n) override { return Keep(n), FileSystem::CreateReadWrite(n); }
  int CreateNew(std::string_view n) override { return Keep(n), FileSystem::CreateNew(n); }
  int OpenWriteInPlace(std::string_view n) override { return Keep(n), FileSystem::OpenWriteInPlace(n); }
  bool Exists(std::string_view n) override { return Keep(n), FileSystem::Exists(n); }
  bool Erase(std::string_view n) override { return Keep(n), FileSystem::Erase(n); }
  std::vector<std::string> Find(std::string_view n) override { return Keep(n), FileSystem::Find(n); }
  bool ListDirectory(const std::string& folder, std::vector<std::string>& entries) override {
    listed.push_back(folder);
    return FileSystem::ListDirectory(folder, entries);
  }

 private:
  void Keep(std::string_view name) { names.emplace_back(name); }
};

}  // namespace test_support
