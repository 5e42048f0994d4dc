#include "Ferun/Core/Tokenizer.h"

#include "Ferun/Core/LexicalCast.h"

namespace ferun::core {

Tokenizer::Tokenizer(const std::string& text, const std::string& delimiter)
{
    if (text.empty() || delimiter.empty()) {
        return;
    }
    this->text = text;
    this->delimiter = delimiter;
    if (this->text.compare(0, delimiter.size(), delimiter) == 0) {
        this->text.erase(0, delimiter.size());
    }
    if (this->text.size() >= delimiter.size() &&
        this->text.compare(this->text.size() - delimiter.size(), delimiter.size(), delimiter) == 0) {
        this->text.resize(this->text.size() - delimiter.size());
    }
}

std::string Tokenizer::getNext()
{
    if (text.empty()) {
        return {};
    }
    const std::size_t found = text.find(delimiter);
    if (found == std::string::npos) {
        std::string part;
        part.swap(text);
        return part;
    }
    std::string part = text.substr(0, found);
    text.erase(0, found + delimiter.size());
    return part;
}

int Tokenizer::getNextInt() { return toInt(getNext(), 10); }

} // namespace ferun::core
