#pragma once

#include "Ferun/Core/Listenable.h"
#include "Ferun/Distribution/Steam/ModListener.h"
#include "Ferun/Distribution/Steam/ModMessage.h"
#include "Ferun/Distribution/Steam/SDK.h"

#include <memory>
#include <vector>

namespace ferun::distribution {
struct InstalledMod;
}

namespace ferun::distribution::steam {

class Steam;

// The workshop items the user subscribed to, the game's workshop page, and the listener list
// on which each mod's workshop link tells the mods screen what happened.
class Mods : public ferun::core::Listenable<ModListener> {
public:
    explicit Mods(Steam& steam);
    Mods(const Mods&) = delete;
    Mods& operator=(const Mods&) = delete;

    // One record per subscribed item that is installed, in the platform's order, each asking
    // for its workshop details. The count is the platform's word: past
    // limits::maxInstalledMods the others are skipped with a warning.
    std::vector<std::unique_ptr<InstalledMod>> getSubscribedMods();
    void showWorkshopPage() const;

    Steam& getSteam() const { return steam; }

private:
    Steam& steam;
    // The platform tells of installed items; the list is read anew at each scan instead.
    Callback<ItemInstalled> itemInstalled;
};

} // namespace ferun::distribution::steam
