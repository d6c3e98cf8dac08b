// Where a worker makes a target and how it is put in place: a scratch drive beside the
// target (so that the finished file is renamed into place, and a reader never meets half
// a target), marked as ours and locked while it is in use, so that a later run can tell a
// scratch drive left by a run that was killed from one that is in use and from anything
// else.
#pragma once

#include <filesystem>
#include <string>

namespace app {

// The name of every scratch drive: this prefix and six characters of mkdtemp.
inline constexpr std::string_view kScratchPrefix = ".vornix-";
// The marker file inside it, and the text it holds.
inline constexpr std::string_view kScratchMarker = ".vornix-scratch";
inline constexpr std::string_view kScratchMarkerText = "vornix scratch drive\n";

// A scratch drive in a folder, removed with everything in it when the object goes.
class ScratchDrive {
 public:
  ScratchDrive() = default;
  ~ScratchDrive() { Remove(); }
  ScratchDrive(const ScratchDrive&) = delete;
  ScratchDrive& operator=(const ScratchDrive&) = delete;

  // Makes it in the folder (which must exist); false with the errno of the failure.
  bool Make(const std::filesystem::path& folder, int& error);
  const std::filesystem::path& Path() const { return path_; }
  void Remove();

 private:
  std::filesystem::path path_;
  int lock_fd_ = -1;  // the marker, locked for as long as the drive is in use
};

// Puts a finished target in place. Without replace an existing file is kept (the reason
// says so); the rename is atomic either way. Empty when done, else the reason.
std::string PlaceTarget(const std::filesystem::path& made, const std::filesystem::path& target, bool replace);

// Removes the scratch drives in the folder that runs which ended without removing them
// left behind: folders of the scratch name holding our marker, which no running worker
// holds locked. Nothing else is touched. Returns how many went.
int RemoveLeftoverScratch(const std::filesystem::path& folder);

}  // namespace app
