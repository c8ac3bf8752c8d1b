/*
 * Reads a form body with a parser independent of the engine: it writes the body and a small Python
 * script to a temporary folder, runs python3 on them and takes the field names from its output,
 * one a line.
 */
#include "tests/support/PythonForms.h"

#include "tests/support/TemporaryFolder.h"

#include <cstdio>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace Testing {

namespace {

/// The first line of the reader's output, so that a reader that did not run is not taken for an empty form.
constexpr const char* FIELDS = "fields";

// A part without a name prints as None, so it still takes its place in the list.
constexpr const char* READER = R"(import email.parser, email.policy, sys
with open(sys.argv[1], "rb") as form:
    message = email.parser.BytesParser(policy=email.policy.HTTP).parse(form)
print("fields")
for part in message.iter_parts():
    print(part.get_param("name", header="content-disposition"))
)";

std::string outputOf(const std::string& command)
{
    // Without python3 the shell still starts, so popen succeeds and only the empty output tells.
    // The exit status that pclose returns is dropped.
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        throw std::runtime_error("cannot run " + command);
    std::string output;
    char buffer[256];
    for (std::size_t length; (length = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        output.append(buffer, length);
    return output;
}

} // namespace

std::vector<std::string> formFieldsReadByPython(std::string_view boundary, std::string_view body)
{
    const TemporaryFolder folder;
    writeFile(folder.path() / "reader.py", READER);
    // The parser expects a whole message, so the body gets a header that names its boundary, and
    // the empty line that ends the headers.
    writeFile(folder.path() / "form", "Content-Type: multipart/form-data; boundary=\"" + std::string(boundary) +
                                          "\"\r\n\r\n" + std::string(body));
    const std::string output =
        outputOf("python3 " + (folder.path() / "reader.py").string() + ' ' + (folder.path() / "form").string());
    std::istringstream lines(output);
    std::string line;
    if (!std::getline(lines, line) || line != FIELDS)
        throw std::runtime_error("python3 could not read the form: " + output);

    std::vector<std::string> names;
    while (std::getline(lines, line))
        names.push_back(line);
    return names;
}

} // namespace Testing
