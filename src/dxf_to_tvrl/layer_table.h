// The layer table, whose index is the TVRL level, and the resolution of an entity's layer,
// colour and line type against it.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "dxf_to_tvrl/dxf_entity.h"

namespace dxf_to_tvrl {

inline constexpr int kMaxLayers = 256;      // real layers, levels 1 to 256
inline constexpr int kOverflowLayer = 257;  // every LAYER entry beyond the 256th lands here

struct LayerEntry {
  std::string Name;          // LAYER group 2
  std::string LineTypeName;  // LAYER group 6
  int LineType = 0;          // TVRL line type derived from LineTypeName
  int Colour = 0;            // LAYER group 62, made positive once the table is read
};

struct LayerState {
  // Entry 0 as layer "0" is before the LAYER table defines it.
  LayerState();
  // Entries 1 to LayerCount are the layers in the order they were defined or first used.
  // Entry 0 holds the defaults of layer "0", the fallback of the colour and line-type
  // writers.
  std::array<LayerEntry, kOverflowLayer + 1> LayerTable;
  int LayerCount = 0;
  std::string CurrentLayerName;  // $CLAYER; empty when the header has none
  bool FillMode = true;          // false after $FILLMODE 0
  // Recent results of FindLayer, by a hash of the name: hints only, each checked against
  // the table before it is taken. Every entity looks its layer up, and a drawing has many
  // layers; the table only grows at its end once read, which never makes a hint wrong, and
  // reading a LAYER table forgets them.
  std::array<int, 32> RecentLayers{};
};

// CONTINUOUS 1; DASHED, HIDDEN 2; CENTER 3; PHANTOM, DASHDOT 4; any other name leaves the
// number as it is.
void LineTypeNumber(std::string_view name, int& number);

// Index 1 to LayerCount of the first layer of that name, 0 when there is none.
int FindLayer(std::string_view name);
// Forgets the hints of FindLayer; for whoever changes an entry's name.
void ForgetLayerLookups();

// Sets the entity's level and fills a colour or line type it does not give from its layer.
void ApplyLayerDefaults(std::string_view layer_name, DxfEntity& entity);
// Resolves an entity's own attributes: a known line-type name sets its line type; an
// undefined layer is reported and added to the table; then ApplyLayerDefaults with its
// layer, which is looked up once.
void ResolveEntityLayer(DxfEntity& entity);

}  // namespace dxf_to_tvrl
