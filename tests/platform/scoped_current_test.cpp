// The current object of a kind: set by a guard for its lifetime, the one before it current
// again after, each kind apart from the others.
#include "platform/scoped_current.h"

#include <gtest/gtest.h>

namespace {

struct Job {
  int number = 0;
};
struct Translation {
  int number = 0;
};

TEST(ScopedCurrentTest, NestedGuardsGiveBackTheObjectBeforeThem) {
  using CurrentJob = platform::ScopedCurrent<Job>;
  EXPECT_FALSE(CurrentJob::AnyCurrent());
  Job outer{1};
  Job inner{2};
  {
    const CurrentJob outer_guard(outer);
    EXPECT_EQ(CurrentJob::Object().number, 1);
    {
      const CurrentJob inner_guard(inner);
      EXPECT_EQ(CurrentJob::Object().number, 2);
      Translation translation{3};
      const platform::ScopedCurrent<Translation> other_kind(translation);
      EXPECT_EQ(CurrentJob::Object().number, 2);
      EXPECT_EQ(platform::ScopedCurrent<Translation>::Object().number, 3);
    }
    EXPECT_FALSE(platform::ScopedCurrent<Translation>::AnyCurrent());
    EXPECT_EQ(&CurrentJob::Object(), &outer);
  }
  EXPECT_FALSE(CurrentJob::AnyCurrent());
}

}  // namespace
