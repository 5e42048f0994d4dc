#pragma once

#include <string>

namespace ferun::core {

// Splits a text at a delimiter of any length. One delimiter at either end is ignored;
// two delimiters in a row give an empty part.
class Tokenizer {
public:
    Tokenizer(const std::string& text, const std::string& delimiter);

    bool hasNext() const { return !text.empty(); }
    std::string getNext();
    int getNextInt();

private:
    std::string text;
    std::string delimiter;
};

} // namespace ferun::core
