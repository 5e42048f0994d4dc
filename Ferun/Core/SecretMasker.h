#pragma once

#include <string>
#include <string_view>

namespace ferun::core {

// Keeps secrets out of the log: values of environment variables whose names look secret
// and the exchange code that follows "-AUTH_PASSWORD=" on the command line.
class SecretMasker {
public:
    static constexpr std::string_view mask = "********";
    static constexpr std::string_view authPasswordSwitch = "-AUTH_PASSWORD=";

    // True for names such as API_TOKEN, DB_PASSWORD, AWS_SECRET_ACCESS_KEY.
    static bool isSecretName(std::string_view name);
    // The value as it may be logged under that name.
    static std::string maskValue(std::string_view name, std::string_view value);
    // The text with the value after every "-AUTH_PASSWORD=" replaced by the mask, up to
    // the next blank or the end of the text.
    static std::string maskArguments(std::string_view text);
};

} // namespace ferun::core
