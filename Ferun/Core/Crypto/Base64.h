#pragma once

#include <string>

namespace ferun::crypto {

// Standard Base64 on one line, without line breaks.
std::string encodeBase64(const std::string& bytes);
// The decoded bytes; input that does not decode gives an empty or shortened result, and
// input with line breaks does not decode.
std::string decodeBase64(const std::string& text);

} // namespace ferun::crypto
