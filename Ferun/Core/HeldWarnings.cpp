#include "Ferun/Core/HeldWarnings.h"

#include "Ferun/Core/Logger.h"

#include <set>
#include <utility>

namespace ferun::core {

namespace {

thread_local HeldWarnings* holding = nullptr;

} // namespace

HeldWarnings::~HeldWarnings() = default;

HeldWarnings::Scope::Scope(HeldWarnings& list) : previous(holding) { holding = &list; }

HeldWarnings::Scope::~Scope() { holding = previous; }

bool HeldWarnings::isHolding() { return holding != nullptr && !Logger::isInCrashPath(); }

bool HeldWarnings::hold(const std::string& file, int line, const std::string& function, const std::string& text)
{
    if (!isHolding()) {
        return false;
    }
    holding->warnings.push_back(Warning{file, line, function, text, std::string(), false});
    return true;
}

void HeldWarnings::warnOnce(const std::string& key, bool first, const std::string& file, int line,
                            const std::string& function, const std::string& text)
{
    if (isHolding()) {
        holding->warnings.push_back(Warning{file, line, function, text, key, first});
    } else if (first) {
        logger.logWarning(file, line, function, text);
    }
}

void HeldWarnings::write(std::vector<HeldWarnings>& lists) { write(lists.data(), lists.size()); }

void HeldWarnings::write() { write(this, 1); }

void HeldWarnings::write(HeldWarnings* lists, std::size_t count)
{
    // The keys new to this work: one of their warnings is written, at the earliest item's place.
    std::set<std::string> fresh;
    for (std::size_t index = 0; index < count; ++index) {
        for (const Warning& warning : lists[index].warnings) {
            if (!warning.onceKey.empty() && warning.first) {
                fresh.insert(warning.onceKey);
            }
        }
    }
    for (std::size_t index = 0; index < count; ++index) {
        std::vector<Warning> warnings = std::move(lists[index].warnings);
        lists[index].warnings.clear();
        for (const Warning& warning : warnings) {
            if (!warning.onceKey.empty()) {
                if (fresh.erase(warning.onceKey) == 0) {
                    continue;
                }
                // Written as given once: a hold around the caller takes it as the first of its key.
                warnOnce(warning.onceKey, true, warning.file, warning.line, warning.function, warning.text);
            } else {
                logger.logWarning(warning.file, warning.line, warning.function, warning.text);
            }
        }
    }
}

} // namespace ferun::core
