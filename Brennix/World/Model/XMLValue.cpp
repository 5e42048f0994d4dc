#include "Brennix/World/Model/XMLValue.h"

#include <boost/property_tree/ptree.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

namespace brennix::world {

namespace {

std::string_view trim(std::string_view text)
{
    const auto blank = [](char character) {
        return character == ' ' || character == '\t' || character == '\n' || character == '\r' ||
               character == '\f' || character == '\v';
    };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

template <typename T>
std::optional<T> convert(std::string_view text)
{
    text = trim(text);
    if constexpr (std::is_same_v<T, bool>) {
        if (text == "true" || text == "1") {
            return true;
        }
        if (text == "false" || text == "0") {
            return false;
        }
        return std::nullopt;
    } else {
        // A stream takes a leading plus; from_chars does not.
        if (!text.empty() && text.front() == '+') {
            text.remove_prefix(1);
            if (!text.empty() && text.front() == '-') {
                return std::nullopt;
            }
        }
        if (std::is_unsigned_v<T> && !text.empty() && text.front() == '-') {
            return std::nullopt;
        }
        T value{};
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        if (error != std::errc() || stop != end || text.empty()) {
            return std::nullopt;
        }
        if constexpr (std::is_floating_point_v<T>) {
            // A stream reads neither "inf" nor "nan".
            if (!std::isfinite(value)) {
                return std::nullopt;
            }
        }
        return value;
    }
}

} // namespace

template <typename T>
T readValue(const boost::property_tree::ptree& node)
{
    if (const std::optional<T> value = convert<T>(node.data())) {
        return *value;
    }
    throw boost::property_tree::ptree_bad_data(
        std::string("conversion of data to type \"") + typeid(T).name() + "\" failed", node.data());
}

template <typename T>
T readAttribute(const boost::property_tree::ptree& element, const char* name, T fallback)
{
    const auto attributes = element.find("<xmlattr>");
    if (attributes == element.not_found()) {
        return fallback;
    }
    const auto attribute = attributes->second.find(name);
    if (attribute == attributes->second.not_found()) {
        return fallback;
    }
    return convert<T>(attribute->second.data()).value_or(fallback);
}

template <typename T>
T readAttribute(const boost::property_tree::ptree& element, const char* name)
{
    return readValue<T>(element.get_child(std::string("<xmlattr>.") + name));
}

template <typename T>
T readCount(const std::string& key, const boost::property_tree::ptree& node, std::uint32_t limit)
{
    const T value = readValue<T>(node);
    const std::int64_t wide = value;
    if (wide > static_cast<std::int64_t>(limit) || -wide > static_cast<std::int64_t>(limit)) {
        throw boost::property_tree::ptree_bad_data("\"" + key + "\" is " + node.data() + ", beyond the limit of " +
                                                       std::to_string(limit),
                                                   node.data());
    }
    return value;
}

template std::int32_t readCount<std::int32_t>(const std::string&, const boost::property_tree::ptree&, std::uint32_t);
template std::uint32_t readCount<std::uint32_t>(const std::string&, const boost::property_tree::ptree&, std::uint32_t);

#define BRENNIX_XML_VALUE(T)                                                                                           \
    template T readValue<T>(const boost::property_tree::ptree&);                                                      \
    template T readAttribute<T>(const boost::property_tree::ptree&, const char*, T);                                  \
    template T readAttribute<T>(const boost::property_tree::ptree&, const char*);
BRENNIX_XML_VALUE(bool)
BRENNIX_XML_VALUE(std::int32_t)
BRENNIX_XML_VALUE(std::uint32_t)
BRENNIX_XML_VALUE(float)
BRENNIX_XML_VALUE(double)
#undef BRENNIX_XML_VALUE

} // namespace brennix::world
