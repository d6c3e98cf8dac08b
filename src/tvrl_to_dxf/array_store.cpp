// Holding small arrays in memory within a budget.
#include "tvrl_to_dxf/array_store.h"

#include <algorithm>
#include <utility>

namespace tvrl_to_dxf {

namespace {

// Charged by capacity, not by the values stored, since the whole buffer takes memory: a capacity
// of 100 costs 100 * 8 + 64 = 864 bytes.
std::size_t ChargeOf(std::size_t capacity) { return capacity * sizeof(double) + kHeldArrayOverhead; }

}  // namespace

std::vector<double>* HoldArray(ArrayStore& store, const std::string& key, std::size_t count) {
  if (count > store.MostValues) return nullptr;
  auto held = store.Held.find(key);
  const bool known = held != store.Held.end();
  // An array being redefined gives up its old charge, so only the other arrays count against it.
  const std::size_t others = store.HeldBytes - (known ? held->second.Charge : 0);
  // The budget may have been set below what is already held; the unsigned difference would then
  // wrap to a huge room.
  const std::size_t room = store.Budget > others ? store.Budget - others : 0;

  // The buffer that would serve: the array's own, else a spare one; reserving grows it
  // to exactly count values when it is smaller.
  std::size_t capacity = 0;
  if (known) {
    capacity = held->second.Values.capacity();
  } else if (!store.Spare.empty()) {
    capacity = store.Spare.back().mapped().Values.capacity();
  }
  bool exact = false;  // a buffer larger than needed would not fit: one of count values
  // With 1000 bytes of room and 10 values wanted, a spare buffer of 8192 values (65600 bytes) is
  // too big, but one of 10 (144 bytes) fits.
  if (ChargeOf(std::max(capacity, count)) > room) {
    if (ChargeOf(count) > room) return nullptr;
    exact = true;
  }

  if (!known) {
    if (store.Spare.empty()) {
      held = store.Held.emplace(key, HeldArray{}).first;
    } else {
      // The moved node brings its buffer along; its key can be changed only while it is outside
      // the map.
      ArrayStore::HeldArrays::node_type node = std::move(store.Spare.back());
      store.Spare.pop_back();
      node.key() = key;
      held = store.Held.insert(std::move(node)).position;
    }
  }
  std::vector<double>& values = held->second.Values;
  // Clearing alone would keep the large capacity.
  if (exact && values.capacity() != count) std::vector<double>().swap(values);
  values.clear();
  values.reserve(count);
  // Taken from the real capacity, as reserve may give more than count.
  held->second.Charge = ChargeOf(values.capacity());
  store.HeldBytes = others + held->second.Charge;
  return &values;
}

const HeldArray* FindHeldArray(const ArrayStore& store, const std::string& key) {
  if (store.Held.empty()) return nullptr;
  const auto held = store.Held.find(key);
  return held == store.Held.end() ? nullptr : &held->second;
}

void ReleaseArray(ArrayStore& store, const std::string& key) {
  const auto held = store.Held.find(key);
  if (held == store.Held.end()) return;
  store.HeldBytes -= held->second.Charge;
  ArrayStore::HeldArrays::node_type node = store.Held.extract(held);
  // Spare buffers are outside HeldBytes; a node not kept here is freed on return.
  if (store.Spare.size() < kSpareHeldArrays) {
    node.mapped().Values.clear();
    node.mapped().Charge = 0;
    if (store.Spare.capacity() == 0) store.Spare.reserve(kSpareHeldArrays);
    store.Spare.push_back(std::move(node));
  }
}

}  // namespace tvrl_to_dxf
