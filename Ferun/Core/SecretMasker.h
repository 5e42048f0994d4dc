#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ferun::core {

// Keeps secrets out of the log: values of environment variables whose names look secret,
// passwords written into addresses, and the exchange code given with "-AUTH_PASSWORD=" on
// the command line.
class SecretMasker {
public:
    static constexpr std::string_view mask = "********";
    static constexpr std::string_view authPasswordSwitch = "-AUTH_PASSWORD=";

    // True for names such as API_TOKEN, DB_PASSWORD, AWS_SECRET_ACCESS_KEY, GH_PAT,
    // SESSION_ID.
    static bool isSecretName(std::string_view name);
    // The value as it may be logged under that name: the mask for a secret name; otherwise
    // the value with the password of every "scheme://user:password@" replaced by the mask.
    static std::string maskValue(std::string_view name, std::string_view value);
    // The text with the password of every address "scheme://user:password@host" masked.
    static std::string maskAddressPasswords(std::string_view text);
    // The arguments as they may be logged, each followed by one blank: an argument that
    // starts with the switch (any letter case, one dash or two) keeps only the switch, followed
    // by the mask; the argument after a bare switch ("-AUTH_PASSWORD", "--AUTH_PASSWORD", with
    // or without "=") becomes the mask. Masking argument by argument keeps a value with blanks
    // whole.
    static std::string joinMaskedArguments(const std::vector<std::string>& arguments);
    // For texts already joined (an old log): the value after every "-AUTH_PASSWORD=" (any
    // letter case; "--AUTH_PASSWORD=" holds it too) up to the next blank or line end becomes
    // the mask.
    static std::string maskArguments(std::string_view text);
};

} // namespace ferun::core
