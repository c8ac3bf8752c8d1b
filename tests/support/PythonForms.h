#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Testing {

/// The names of the fields of a multipart/form-data body, in order, as Python's email parser (python3, whose
/// `email.parser.BytesParser` with the HTTP policy reads the parts) finds them. Throws when python3 cannot run.
std::vector<std::string> formFieldsReadByPython(std::string_view boundary, std::string_view body);

} // namespace Testing
