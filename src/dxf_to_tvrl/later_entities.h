// Entities of later releases met by name before the letters of the older kinds classify
// them: the letters would take an IMAGE for an INSERT or a CAMERA for a CIRCLE. MTEXT is
// drawn as its TEXT lines; the kinds that TVRL cannot draw at all are counted and reported
// once per kind and drawing.
#pragma once

#include <string_view>

#include "dxf_to_tvrl/dxf_entity.h"

namespace dxf_to_tvrl {

enum class LaterEntity {
  kNone,           // a name of the older kinds, or of a later kind read elsewhere: not read here
  kDrawn,          // read and drawn
  kNotTranslated,  // read, counted, nothing drawn
};

// Reads an entity of a later kind, its name just read and classified by its letters into
// entity.Kind, up to and including the next group code 0: MTEXT hands each of its lines
// to `text_line` as a TEXT record; a kind that TVRL cannot draw is counted. kNone, and
// nothing read, for every other name.
LaterEntity ReadLaterEntity(std::string_view name, DxfEntity& entity, void (*text_line)(DxfEntity& text));

// An ATTRIB that a drawing of a later release shows: visible (bit 1 of its flags clear)
// and not empty; it is then made a TEXT record (the font asked as at the first TEXT).
// Release 9 drops attribute values, so its drawings show none.
struct TranslationState;
bool IsShownAttribute(const TranslationState& translation, DxfEntity& attribute);

// One message per kind of the drawing that was not translated, with its count
// ("Entity kind IMAGE not translated (3)"), in the order the kinds were first met.
void ReportNotTranslated();

}  // namespace dxf_to_tvrl
