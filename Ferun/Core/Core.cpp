#include "Ferun/Core/Core.h"

#include "Ferun/Core/Logger.h"

#include <boost/locale/generator.hpp>

#include <clocale>
#include <iostream>
#include <locale>
#include <stdexcept>

namespace ferun::core {

void Core::setUTF8Locale()
{
    // en_US.UTF-8 is not installed on every machine; C.UTF-8 gives the same encoding.
    if (std::setlocale(LC_ALL, "en_US.UTF-8") == nullptr) {
        std::setlocale(LC_ALL, "C.UTF-8");
    }
    // Numbers are written and read with a full stop whatever the user's language.
    std::setlocale(LC_NUMERIC, "C");

    try {
        boost::locale::generator generator;
        std::locale locale;
        try {
            locale = generator("en_US.UTF-8");
        } catch (const std::runtime_error&) {
            locale = generator("C.UTF-8");
        }
        std::locale::global(locale);
        std::cin.imbue(locale);
        std::cout.imbue(locale);
        std::cerr.imbue(locale);
        std::clog.imbue(locale);
        logger.getFileStream().imbue(locale);
    } catch (const std::runtime_error& error) {
        FERUN_LOG_WARNING(std::string("Could not set en_US.UTF-8 global locale: ") + error.what());
    }
    // The console takes UTF-8 as it is on this platform: no code page to switch.
}

} // namespace ferun::core
