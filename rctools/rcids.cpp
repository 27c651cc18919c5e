// Build-time tool: reads the id headers of res/ids/ and writes a C++ source
// holding every name with its number, sorted by name, for the readers of the
// resource scripts to resolve names at run time (rctools/id_names.h).
//
//   rcids OUTPUT.cpp HEADER.h...
//
// A line the header reader does not accept or a name defined twice is an error:
// the tool names file and line, writes nothing and exits with 1.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "rctools/id_header.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: rcids OUTPUT.cpp HEADER.h...\n");
    return 1;
  }
  rctools::IdDefinitions names;
  std::string error;
  if (!rctools::ReadIdHeaderFiles(std::vector<std::string>(argv + 2, argv + argc), &names, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::string out =
      "// Generated from res/ids/*.h by rcids; do not edit.\n"
      "#include \"rctools/id_names.h\"\n\n"
      "namespace rctools::detail {\n\n"
      "const IdName kIdNames[] = {\n";
  for (const auto& [name, definition] : names)
    out += "    {\"" + name + "\", " + std::to_string(definition.value) + "},\n";
  out += "};\n\nconst size_t kIdNameCount = " + std::to_string(names.size()) + ";\n\n}  // namespace rctools::detail\n";
  if (!platform::WriteFileAtomic(argv[1], out)) {
    std::fprintf(stderr, "%s: error: cannot be written\n", argv[1]);
    return 1;
  }
  return 0;
}
