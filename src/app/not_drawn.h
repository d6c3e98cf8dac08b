// What a translation's messages say was not drawn: the kinds of entities (or of TVRL
// statements) that a message names, with their counts, so that a batch run can show at a
// glance what an archive lost.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace app {

// Kinds by name, each with the number of entities of it that were not drawn.
using NotDrawnKinds = std::map<std::string, long>;

// Adds what one message names to the kinds: a message naming a kind holds the word
// "entity" or "entry" (any letter case) followed by the kind in parentheses or after the
// word "kind" ("Invalid entity (MTEXT) in Entity Section", "Entity kind IMAGE not
// translated (3)"). A count in parentheses at the end of the message counts that many;
// otherwise the message counts one. Other messages add nothing. At most kMaxKinds names
// are kept; further kinds are counted under kOtherKinds.
void CountNotDrawn(std::string_view message, NotDrawnKinds& kinds);

// Adds the counts of one tally to another, under the same limit.
void AddNotDrawn(const NotDrawnKinds& from, NotDrawnKinds& to);

inline constexpr std::size_t kMaxKinds = 64;
inline constexpr std::string_view kOtherKinds = "other kinds";

}  // namespace app
