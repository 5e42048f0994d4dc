#pragma once

#include "Ferun/Video/Font.h"
#include "Ferun/Video/FontForward.h"
#include "Ferun/Video/ResourceManager.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace ferun::video {

// Every ".ttf" and ".otf" file of "Video/Fonts" as a font, the one font-engine library of the
// program, and the ordered fallback fonts that labels try for a character their font lacks.
class FontManager : public ResourceManager<Font> {
public:
    explicit FontManager(Video& video);
    // Every font (and with it every face) goes before the library.
    ~FontManager() override;

    // The fallback text is a comma-separated list of font names (quotes and backslash escapes
    // allowed); each is looked up with the manager's fallback.
    void onBlueprintBuilt() override;

    // A copy: the loading thread replaces the list while the main thread lays out labels.
    std::vector<Font*> getFallbackFonts() const;
    // How many font loads have finished; labels measured before their font was there lay
    // themselves out again once it changes.
    std::uint64_t getLoadCount() const { return loadCount.load(std::memory_order_acquire); }
    void countLoad() { loadCount.fetch_add(1, std::memory_order_acq_rel); }
    FT_Library getLibrary() const { return library; }
    // The font engine creates and destroys the faces of one library one at a time; loader
    // threads open faces in parallel, so both steps go under this lock.
    std::mutex& getFaceMutex() { return faceMutex; }

private:
    std::vector<Font*> fallbackFonts;
    mutable std::mutex fallbackMutex;
    std::atomic<std::uint64_t> loadCount{0};
    FT_Library library = nullptr;
    std::mutex faceMutex;
};

} // namespace ferun::video
