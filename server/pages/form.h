// The fields of a form a browser posts (application/x-www-form-urlencoded): "+" is a space and
// "%XY" a byte; a malformed escape stays as it stands.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace server {

std::map<std::string, std::string> ParseForm(std::string_view body);

}  // namespace server
