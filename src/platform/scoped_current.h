// The object of a kind that is under way (a translation, a run), made current by a
// ScopedCurrent for its own lifetime and reached through Object(), so that the modules need
// not pass it through every call; at its end the object before it is current again.
#pragma once

namespace platform {

template <typename T>
class ScopedCurrent {
 public:
  explicit ScopedCurrent(T& object) : previous_(current_) { current_ = &object; }
  ~ScopedCurrent() { current_ = previous_; }
  ScopedCurrent(const ScopedCurrent&) = delete;
  ScopedCurrent& operator=(const ScopedCurrent&) = delete;

  // The current object; one must be current.
  static T& Object() { return *current_; }
  static bool AnyCurrent() { return current_ != nullptr; }

 private:
  // The one pointer of the kind: only the guards set it.
  static inline T* current_ = nullptr;
  T* previous_;
};

}  // namespace platform
