#include "Brennix/Network/AnnounceMessage.h"

#include "Brennix/World/World.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/XMLParser.h"

#include <boost/format.hpp>

namespace brennix::network {

void AnnounceMessage::serialize(ferun::core::Packet& packet) const
{
    packet.encode(arguments);
    packet.encode(key);
}

void AnnounceMessage::deserialize(ferun::core::Packet& packet)
{
    packet.decode(arguments);
    packet.decode(key);
}

std::string AnnounceMessage::getText() const { return getText(getWorld().getLanguage()); }

std::string AnnounceMessage::getText(const ferun::core::Language& language) const
{
    const std::string text = language.get(key, true);
    try {
        // Every error on: an argument left over is as wrong as one missing.
        boost::format format(text);
        format.exceptions(boost::io::all_error_bits);
        for (const std::string& argument : arguments) {
            format % argument;
        }
        return ferun::core::XMLParser::escape(format.str());
    } catch (const boost::io::format_error& error) {
        FERUN_LOG_WARNING("Announcement \"" + key + "\" with " + std::to_string(arguments.size()) +
                          " arguments does not fit its text \"" + text + "\": " + error.what());
        return ferun::core::XMLParser::escape(text);
    }
}

} // namespace brennix::network
