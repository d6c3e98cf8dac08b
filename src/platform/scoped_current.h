// The object of a kind that is under way (a translation, a run), reached through a pointer
// that a ScopedCurrent sets for its own lifetime, so that the modules need not pass it
// through every call; at its end the object before it is current again.
#pragma once

namespace platform {

template <typename T>
class ScopedCurrent {
 public:
  ScopedCurrent(T*& current, T& object) : current_(current), previous_(current) { current = &object; }
  ~ScopedCurrent() { current_ = previous_; }
  ScopedCurrent(const ScopedCurrent&) = delete;
  ScopedCurrent& operator=(const ScopedCurrent&) = delete;

 private:
  T*& current_;
  T* previous_;
};

}  // namespace platform
