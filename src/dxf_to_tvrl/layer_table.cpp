// Layer table and attribute resolution.
#include "dxf_to_tvrl/layer_table.h"

#include <cstdlib>
#include <tuple>

#include "dxf_to_tvrl/error_reports.h"
#include "dxf_to_tvrl/translation_state.h"

#include "shell/error_window.h"

namespace dxf_to_tvrl {

namespace {

constexpr std::string_view kLayerZero = "0";
constexpr std::string_view kContinuous = "CONTINUOUS";

struct LineTypeName {
  std::string_view name;
  int number;
};
constexpr std::array<LineTypeName, 6> kLineTypes = {{
    {"CONTINUOUS", 1},
    {"DASHED", 2},
    {"HIDDEN", 2},
    {"CENTER", 3},
    {"PHANTOM", 4},
    {"DASHDOT", 4},
}};

}  // namespace

LayerState::LayerState() {
  LayerEntry& zero = LayerTable[0];
  zero.LineTypeName = kContinuous;
  zero.LineType = 1;
  zero.Colour = 7;
}

void LineTypeNumber(std::string_view name, int& number) {
  for (const LineTypeName& known : kLineTypes) {
    if (known.name == name) {
      number = known.number;
      return;
    }
  }
}

namespace {

std::size_t HintSlot(std::string_view name) {
  const std::size_t size = name.size();
  const std::size_t mixed = size == 0 ? 0 : size * 7 + static_cast<unsigned char>(name[0]) * 3 +
                                                static_cast<unsigned char>(name[size - 1]) * 5 +
                                                static_cast<unsigned char>(name[size / 2]);
  return mixed % std::tuple_size_v<decltype(LayerState::RecentLayers)>;
}

// Names are at most 12 characters: compared here, without a call of memcmp per lookup.
bool NameIs(const std::string& name, std::string_view text) {
  if (name.size() != text.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (name[i] != text[i]) return false;
  }
  return true;
}

// The body of FindLayer's scan. The first entry of the name is the one found, so a hint
// holds an index no earlier entry shares the name of; entries are only added after it.
int ScanLayers(std::string_view name) {
  const LayerState& layers = Current().layers;
  for (int i = 1; i <= layers.LayerCount; ++i) {
    if (NameIs(layers.LayerTable[static_cast<std::size_t>(i)].Name, name)) return i;
  }
  return 0;
}

// The layer's colour and line type for what the entity leaves open, and its level; index
// 0 for a layer the full table left out.
void ApplyLayer(int index, DxfEntity& entity) {
  if (index == 0) {
    // Only a full table leaves a layer out of it.
    if (entity.Colour == 0) entity.Colour = 15;
    if (entity.LineType == 0) entity.LineType = 1;
    entity.Level = 1;
    return;
  }
  const LayerEntry& layer = Current().layers.LayerTable[static_cast<std::size_t>(index)];
  if (entity.Colour == 0) entity.Colour = layer.Colour;
  if (entity.LineType == 0) entity.LineType = layer.LineType;
  entity.Level = index;
}

// A layer that no entry of the table names: reported, and added while there is room.
// Returns its index, or 0 when the table is full.
int AddEntityLayer(DxfEntity& entity);

}  // namespace

int FindLayer(std::string_view name) {
  LayerState& layers = Current().layers;
  int& hint = layers.RecentLayers[HintSlot(name)];
  if (hint > 0 && hint <= layers.LayerCount && NameIs(layers.LayerTable[static_cast<std::size_t>(hint)].Name, name)) {
    return hint;
  }
  const int index = ScanLayers(name);
  if (index != 0) hint = index;
  return index;
}

void ForgetLayerLookups() { Current().layers.RecentLayers.fill(0); }

void ResolveEntityLayer(DxfEntity& entity) {
  LineTypeNumber(entity.LineTypeName, entity.LineType);
  // Layer 0 keeps level 0 and the entity's own colour and line type.
  if (NameIs(entity.Layer, kLayerZero)) {
    entity.Level = 0;
    return;
  }
  int index = FindLayer(entity.Layer);
  if (index == 0) index = AddEntityLayer(entity);
  ApplyLayer(index, entity);
}

namespace {

int AddEntityLayer(DxfEntity& entity) {
  Report(shell::msg::kUndefinedLayer, entity.Layer, " ");
  if (Current().layers.LayerCount >= kMaxLayers) {
    Report(shell::msg::kTooManyLayers, entity.Layer, " ");
    return 0;
  }
  const int index = Current().layers.LayerCount + 1;
  LayerEntry& added = Current().layers.LayerTable[static_cast<std::size_t>(index)];
  added.Name = entity.Layer;
  if (entity.LineType > 0) {
    added.LineTypeName = entity.LineTypeName;
    added.LineType = entity.LineType;
  } else {
    added.LineTypeName = kContinuous;
    added.LineType = 1;
  }
  added.Colour = entity.Colour != 0 ? std::abs(entity.Colour) : index % 16 + 1;
  Current().layers.LayerCount = index;
  return index;
}

}  // namespace

void ApplyLayerDefaults(std::string_view layer_name, DxfEntity& entity) {
  if (layer_name == kLayerZero) return;
  ApplyLayer(FindLayer(layer_name), entity);
}

}  // namespace dxf_to_tvrl
