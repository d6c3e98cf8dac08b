// The ENTITIES section: each entity becomes its TVRL statements at once; polylines are
// bracketed by remarks and grouped, inserts open a group of their own.
#pragma once

#include <string>
#include <string_view>

namespace dxf_to_tvrl {

// Reads the section after its 2 "ENTITIES" group, up to and including its 0 "ENDSEC".
void ReadEntities();

// The group name of an insert: the block name, "_" and the group number, with the block
// name cut so that the whole is at most 8 characters.
std::string InsertGroupName(std::string_view block_name, int group_number);

}  // namespace dxf_to_tvrl
