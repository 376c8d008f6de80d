/*
 * Publishes four part pointers through getters alone and splits form text by indentation: two
 * spaces start an entry, deeper lines extend it.
 */
#include "PartsHolder.h"

#include <sstream>

#include "platform/rtl/PropInfo.h"

DEFINE_METACLASS(TPartsHolder)
BEGIN_PUBLISHED_TABLE(TPartsHolder)
  Prop("A", &Self::GetA, nullptr),
  Prop("B", &Self::GetB, nullptr),
  Prop("C", &Self::GetC, nullptr),
  Prop("D", &Self::GetD, nullptr),
END_PUBLISHED_TABLE

std::map<std::string, std::string> FormProperties(const std::string& Text) {
  std::map<std::string, std::string> out;
  std::istringstream in(Text);
  std::string line, name;
  std::getline(in, line);  // "object Name: TClass"
  while (std::getline(in, line)) {
    const size_t indent = line.find_first_not_of(' ');
    if (indent == std::string::npos) continue;
    // A child component's own properties land here too, joining its "object Bar1" entry.
    if (indent > 2) {  // a value going on over several lines
      out[name] += "\n" + line.substr(indent);
      continue;
    }
    if (indent < 2) continue;  // the object's "end"
    if (line.compare(2, std::string::npos, "end") == 0) {  // a child component's "end"
      out[name] += "\nend";
      continue;
    }
    const size_t eq = line.find(" = ");
    // Without " = ", eq - 2 stays huge and substr stops at the line's end, so the whole rest
    // becomes the name.
    name = line.compare(2, 7, "object ") == 0 ? line.substr(2, line.find(':') - 2) : line.substr(2, eq - 2);
    out[name] = eq == std::string::npos ? std::string() : line.substr(eq + 3);
  }
  return out;
}
