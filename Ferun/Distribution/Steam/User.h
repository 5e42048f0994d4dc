#pragma once

#include <optional>
#include <string>

namespace ferun::distribution::steam {

class Steam;

// The platform's user: the profile name and the rich presence friends see. Keeps nothing of
// its own; every read asks the platform.
class User {
public:
    // Logs the profile name in the line the crash reporter knows to redact.
    explicit User(Steam& steam);
    User(const User&) = delete;
    User& operator=(const User&) = delete;

    std::string getProfileName() const;
    // No value removes the key.
    void setRichPresence(const std::string& key, const std::optional<std::string>& value) const;
    void clearRichPresence();

    // The name as it goes into a log line: control characters become blanks, so a name
    // cannot break its line and leave part of itself outside the crash reporter's redaction.
    static std::string getLoggableName(std::string name);

private:
    Steam& steam;
};

} // namespace ferun::distribution::steam
