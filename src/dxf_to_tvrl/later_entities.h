// How each entity is read, told by its name: the letters of the older kinds alone would
// take an IMAGE for an INSERT, a CAMERA for a CIRCLE and an LWPOLYLINE or a LEADER for a
// LINE. Of the kinds of later releases, MTEXT is drawn as its TEXT lines; the kinds that
// TVRL cannot draw at all are counted and reported once per kind and drawing.
#pragma once

#include <string_view>

#include "dxf_to_tvrl/dxf_entity.h"

namespace dxf_to_tvrl {

// How an entity is read, from its name and the kind its letters gave it.
enum class EntityReading {
  kByKind,         // the groups of the older kind its letters give (its own name or another)
  kLightPolyline,  // LWPOLYLINE: its vertices as a POLYLINE's
  kLeader,         // LEADER: its vertices as lines
  kCurve,          // ELLIPSE, SPLINE, HATCH
  kMText,          // its lines as TEXT records
  kNotTranslated,  // a kind that TVRL cannot draw: counted, nothing drawn
  kNotRecognised,  // no kind at all
};
EntityReading ReadingOf(std::string_view name, EntityKind kind);

// Read up to and including the next group code 0. An MTEXT hands each of its lines to
// `text_line` as a TEXT record; a kind not translated is counted under its name.
void ReadMTextEntity(DxfEntity& entity, void (*text_line)(DxfEntity& text));
void SkipNotTranslated(std::string_view name, DxfEntity& entity);

// An ATTRIB that a drawing of a later release shows: visible (bit 1 of its flags clear)
// and not empty; it is then made a TEXT record (the font asked as at the first TEXT).
// Release 9 drops attribute values, so its drawings show none.
struct TranslationState;
bool IsShownAttribute(const TranslationState& translation, DxfEntity& attribute);

// One message per kind of the drawing that was not translated, with its count
// ("Entity kind IMAGE not translated (3)"), in the order the kinds were first met.
void ReportNotTranslated();

}  // namespace dxf_to_tvrl
