#pragma once
#include <nlohmann/json.hpp>
#include <string_view>

// A quick reader for content JSON (comments allowed), giving the same tree the full parser gives.
namespace JsonReader {
// Reads the whole text into out, nested at most pMaxDepth lists and objects deep. False for any text it
// does not take (bad JSON, a byte-order mark, deeper nesting, a number out of range): the full parser
// reads those, and reports their faults.
bool Read(std::string_view pText, nlohmann::json& opOut, int pMaxDepth);
}  // namespace JsonReader
