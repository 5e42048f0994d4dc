#include "Brennix/Network/PlayerName.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Logger.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/uspoof.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace brennix::network {

namespace {

bool isBlank(char character) { return character == ' '; }

// A character that takes no place on screen, or changes how the others around it are shown.
bool isUnseen(UChar32 character)
{
    const auto kind = static_cast<UCharCategory>(u_charType(character));
    return kind == U_FORMAT_CHAR || kind == U_CONTROL_CHAR ||
           u_hasBinaryProperty(character, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

void appendNameCharacter(std::string& text, UChar32 character)
{
    char bytes[U8_MAX_LENGTH];
    std::int32_t length = 0;
    UBool failed = false;
    U8_APPEND(bytes, length, U8_MAX_LENGTH, character, failed);
    if (!failed) {
        text.append(bytes, static_cast<std::size_t>(length));
    }
}

// The first characters of the text, at most count of them.
std::string firstCharacters(const std::string& text, std::size_t count)
{
    std::int32_t end = 0;
    const auto size = static_cast<std::int32_t>(text.size());
    for (std::size_t characters = 0; end < size && characters < count; ++characters) {
        U8_FWD_1(text.data(), end, size);
    }
    return text.substr(0, static_cast<std::size_t>(end));
}

std::size_t countCharacters(const std::string& text)
{
    std::size_t count = 0;
    std::int32_t index = 0;
    const auto size = static_cast<std::int32_t>(text.size());
    while (index < size) {
        U8_FWD_1(text.data(), index, size);
        ++count;
    }
    return count;
}

std::string trimEnd(std::string text)
{
    while (!text.empty() && isBlank(text.back())) {
        text.pop_back();
    }
    return text;
}

// The visible characters as UTF-16, each blank of another kind a plain one.
std::u16string visibleCharacters(const std::string& name)
{
    std::u16string visible;
    std::int32_t index = 0;
    const auto size = static_cast<std::int32_t>(name.size());
    while (index < size) {
        UChar32 character = 0;
        U8_NEXT(name.data(), index, size, character);
        if (character < 0 || isUnseen(character)) {
            continue;
        }
        if (u_charType(character) == U_SPACE_SEPARATOR) {
            character = U' ';
        }
        UChar units[U16_MAX_LENGTH];
        std::int32_t length = 0;
        UBool failed = false;
        U16_APPEND(units, length, U16_MAX_LENGTH, character, failed);
        if (!failed) {
            visible.append(reinterpret_cast<const char16_t*>(units), static_cast<std::size_t>(length));
        }
    }
    return visible;
}

std::string utf16ToUTF8(const std::u16string& text)
{
    std::string result;
    std::int32_t index = 0;
    const auto size = static_cast<std::int32_t>(text.size());
    while (index < size) {
        UChar32 character = 0;
        U16_NEXT(text.data(), index, size, character);
        appendNameCharacter(result, character);
    }
    return result;
}

// Runs an ICU transformation that writes UTF-16, sized by a first call that only measures.
template <typename Transform>
std::u16string runICUTransform(const std::u16string& text, Transform run, bool& failed)
{
    UErrorCode status = U_ZERO_ERROR;
    const auto length = static_cast<std::int32_t>(text.size());
    const std::int32_t needed = run(reinterpret_cast<const UChar*>(text.data()), length, nullptr, 0, status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) {
        failed = true;
        return text;
    }
    std::u16string result(static_cast<std::size_t>(needed), u'\0');
    status = U_ZERO_ERROR;
    run(reinterpret_cast<const UChar*>(text.data()), length, reinterpret_cast<UChar*>(result.data()), needed, status);
    if (U_FAILURE(status)) {
        failed = true;
        return text;
    }
    return result;
}

struct SpoofCheckerClose {
    void operator()(USpoofChecker* checker) const { uspoof_close(checker); }
};

// One checker for the program: once made, its skeletons may be asked for from any thread.
const USpoofChecker* getSpoofChecker()
{
    static const std::unique_ptr<USpoofChecker, SpoofCheckerClose> checker = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<USpoofChecker, SpoofCheckerClose> made(uspoof_open(&status));
        if (U_FAILURE(status)) {
            // Without the library's data names still compare folded.
            FERUN_LOG_WARNING(std::string("The names' spoof checker is missing: ") + u_errorName(status) + ".");
            made.reset();
        }
        return made;
    }();
    return checker.get();
}

} // namespace

std::string PlayerName::bound(const std::string& name)
{
    const std::string visible = utf16ToUTF8(visibleCharacters(name));
    std::size_t begin = 0;
    while (begin < visible.size() && isBlank(visible[begin])) {
        ++begin;
    }
    // Cut, a blank the cut leaves at the end goes too.
    return trimEnd(firstCharacters(trimEnd(visible.substr(begin)), ferun::core::limits::maxPlayerNameCharacters));
}

std::string PlayerName::getSkeleton(const std::string& name)
{
    bool failed = false;
    const USpoofChecker* checker = getSpoofChecker();
    const auto skeleton = [checker, &failed](const std::u16string& text) {
        if (checker == nullptr) {
            return text;
        }
        return runICUTransform(
            text,
            [checker](const UChar* source, std::int32_t length, UChar* target, std::int32_t capacity, UErrorCode& status) {
                return uspoof_getSkeleton(checker, 0, source, length, target, capacity, &status);
            },
            failed);
    };
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* caseFolding = unorm2_getNFKCCasefoldInstance(&status);
    // Full case folding with the compatibility forms (a full-width letter is the letter, "ß" is
    // "ss"), between two skeletons: the first maps the capitals that look like another script's
    // (a Greek "Η" is "H") before folding would take them apart ("η" looks like "n"), the second
    // the folded letters.
    std::u16string folded = skeleton(visibleCharacters(name));
    if (U_SUCCESS(status)) {
        folded = runICUTransform(
            folded,
            [caseFolding](const UChar* source, std::int32_t length, UChar* target, std::int32_t capacity,
                          UErrorCode& result) { return unorm2_normalize(caseFolding, source, length, target, capacity, &result); },
            failed);
    }
    return utf16ToUTF8(skeleton(folded));
}

bool PlayerName::isSameName(const std::string& first, const std::string& second)
{
    return getSkeleton(first) == getSkeleton(second);
}

std::string PlayerName::makeUnique(const std::string& name, const world::PlayerManager& players, std::uint32_t seat)
{
    const std::string base = bound(name);
    // Each other player's name is reduced once, each candidate once.
    std::vector<std::string> taken;
    players.forEach([&](const world::Player& player) {
        if (player.getID() != seat) {
            taken.push_back(getSkeleton(player.getName()));
        }
    });
    const auto isTaken = [&](const std::string& candidate) {
        return std::find(taken.begin(), taken.end(), getSkeleton(candidate)) != taken.end();
    };
    if (base.empty() || !isTaken(base)) {
        return base;
    }
    // A game has at most a few dozen players, so a free number comes within as many tries.
    for (std::uint32_t number = 2;; ++number) {
        const std::string suffix = " (" + std::to_string(number) + ")";
        const std::size_t room = ferun::core::limits::maxPlayerNameCharacters - countCharacters(suffix);
        const std::string candidate = trimEnd(firstCharacters(base, room)) + suffix;
        if (!isTaken(candidate)) {
            return candidate;
        }
    }
}

} // namespace brennix::network
