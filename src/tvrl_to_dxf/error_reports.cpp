// Reports of problems in the source.
#include "tvrl_to_dxf/error_reports.h"

namespace tvrl_to_dxf {

std::string NumberText(long long n, std::size_t length) { return std::to_string(n).substr(0, length); }

}  // namespace tvrl_to_dxf
