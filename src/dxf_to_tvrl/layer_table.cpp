// Layer table and attribute resolution.
#include "dxf_to_tvrl/layer_table.h"

#include <cstdlib>

#include "dxf_to_tvrl/error_reports.h"

#include "shell/error_window.h"

namespace dxf_to_tvrl {

LayerState layers;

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

void ResetLayers() {
  layers = LayerState{};
  LayerEntry& zero = layers.LayerTable[0];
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

int FindLayer(std::string_view name) {
  for (int i = 1; i <= layers.LayerCount; ++i) {
    if (layers.LayerTable[static_cast<std::size_t>(i)].Name == name) return i;
  }
  return 0;
}

void CheckEntityLayer(DxfEntity& entity) {
  LineTypeNumber(entity.LineTypeName, entity.LineType);
  if (entity.Layer == kLayerZero) {
    entity.Level = 0;
    return;
  }
  if (FindLayer(entity.Layer) != 0) return;
  Report(shell::msg::kUndefinedLayer, entity.Layer, " ");
  if (layers.LayerCount >= kMaxLayers) {
    Report(shell::msg::kTooManyLayers, entity.Layer, " ");
    return;
  }
  const int index = layers.LayerCount + 1;
  LayerEntry& added = layers.LayerTable[static_cast<std::size_t>(index)];
  added.Name = entity.Layer;
  if (entity.LineType > 0) {
    added.LineTypeName = entity.LineTypeName;
    added.LineType = entity.LineType;
  } else {
    added.LineTypeName = kContinuous;
    added.LineType = 1;
  }
  added.Colour = entity.Colour != 0 ? std::abs(entity.Colour) : index % 16 + 1;
  layers.LayerCount = index;
}

void ApplyLayerDefaults(std::string_view layer_name, DxfEntity& entity) {
  if (layer_name == kLayerZero) return;
  const int index = FindLayer(layer_name);
  if (index == 0) {
    // Only a full table leaves a layer out of it.
    if (entity.Colour == 0) entity.Colour = 15;
    if (entity.LineType == 0) entity.LineType = 1;
    entity.Level = 1;
    return;
  }
  const LayerEntry& layer = layers.LayerTable[static_cast<std::size_t>(index)];
  if (entity.Colour == 0) entity.Colour = layer.Colour;
  if (entity.LineType == 0) entity.LineType = layer.LineType;
  entity.Level = index;
}

}  // namespace dxf_to_tvrl
