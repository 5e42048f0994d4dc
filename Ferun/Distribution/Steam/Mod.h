#pragma once

#include "Ferun/Distribution/Steam/SDK.h"

#include <filesystem>
#include <string>

namespace ferun::distribution {
struct InstalledMod;
}

namespace ferun::distribution::steam {

class Mods;

// The workshop side of one installed mod. The item id lives in "SteamID.txt" in the mod's
// folder (decimal, no line end), so a local mod stays linked to its item between runs; the
// first upload of an unlinked mod creates the item, later ones submit updates, and the
// workshop's title and description replace the record's when they are not empty. Every
// platform failure is a warning in the log; the mods screen hears of created, updated and
// uploaded mods and of failed uploads through Mods' listeners.
//
// The link file is outside input: anything but a plain file of a few decimal digits is
// ignored with a warning, and it is replaced through a temporary file, never written through
// a symbolic link.
class Mod {
public:
    Mod(InstalledMod& installedMod, Mods& mods, PublishedFileID id = 0);
    Mod(const Mod&) = delete;
    Mod& operator=(const Mod&) = delete;

    // Reads the link file and, when it names an item, asks for the item's details.
    void load();
    void save();
    // Creates the item when the mod has none, else submits the folder, title and preview
    // with the change note.
    void upload(const std::string& changeNote);
    void requestDetails();
    void showCommunityFilePage() const;

    PublishedFileID getID() const { return id; }
    InstalledMod& getInstalledMod() const { return installedMod; }
    std::filesystem::path getLinkFile() const;

private:
    void onModCreated(const CreateItemResult& record, bool ioFailure);
    void onModUploaded(const SubmitItemUpdateResult& record, bool ioFailure);
    void onRequestDetailsCompleted(const UGCQueryCompleted& record, bool ioFailure);
    // The workshop no longer has the item: the next upload makes a new one.
    void unlink();
    SDK& getSDK() const;

    PublishedFileID id;
    InstalledMod& installedMod;
    Mods& mods;
    CallResult<CreateItemResult> created;
    CallResult<SubmitItemUpdateResult> uploaded;
    CallResult<UGCQueryCompleted> detailsReceived;
};

} // namespace ferun::distribution::steam
