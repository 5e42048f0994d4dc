#include "Ferun/Distribution/Steam/Mod.h"

#include "Ferun/Core/AtomicFileWriter.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Process.h"
#include "Ferun/Distribution/InstalledMod.h"
#include "Ferun/Distribution/Steam/ModMessage.h"
#include "Ferun/Distribution/Steam/Mods.h"
#include "Ferun/Distribution/Steam/Steam.h"

#include <charconv>
#include <fstream>
#include <system_error>

namespace ferun::distribution::steam {

using ferun::core::logger;
using ferun::core::toString;

namespace {

// The id of a link file's text: decimal digits, blanks around them allowed; nothing otherwise.
bool parseItemID(const std::string& text, PublishedFileID& id)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return false;
    }
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    PublishedFileID value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || stop != end) {
        return false;
    }
    id = value;
    return true;
}

} // namespace

Mod::Mod(InstalledMod& installedMod, Mods& mods, PublishedFileID id)
    : id(id),
      installedMod(installedMod),
      mods(mods),
      created(mods.getSteam().getSDK(), [this](const CreateItemResult& record, bool ioFailure) {
          onModCreated(record, ioFailure);
      }),
      uploaded(mods.getSteam().getSDK(), [this](const SubmitItemUpdateResult& record, bool ioFailure) {
          onModUploaded(record, ioFailure);
      }),
      detailsReceived(mods.getSteam().getSDK(), [this](const UGCQueryCompleted& record, bool ioFailure) {
          onRequestDetailsCompleted(record, ioFailure);
      })
{
}

SDK& Mod::getSDK() const { return mods.getSteam().getSDK(); }

std::filesystem::path Mod::getLinkFile() const { return installedMod.directory / "SteamID.txt"; }

void Mod::load()
{
    const std::filesystem::path file = getLinkFile();
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(file, error);
    if (error || !std::filesystem::exists(status)) {
        return;
    }
    const std::string warning = "[Steam] Ignored the link file \"" + file.string() + "\": ";
    if (!std::filesystem::is_regular_file(status)) {
        FERUN_LOG_WARNING(warning + "it is no plain file.");
        return;
    }
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        return;
    }
    std::string text(ferun::core::limits::maxWorkshopLinkFileSize + 1, '\0');
    stream.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(stream.gcount()));
    PublishedFileID value = 0;
    if (text.size() > ferun::core::limits::maxWorkshopLinkFileSize || !parseItemID(text, value)) {
        FERUN_LOG_WARNING(warning + "it holds no item id.");
        return;
    }
    id = value;
    // 0 is the file of a mod whose item went away: there is nothing to ask for.
    if (id != 0) {
        requestDetails();
    }
}

void Mod::save()
{
    const std::filesystem::path file = getLinkFile();
    std::error_code error;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(file, error))) {
        FERUN_LOG_WARNING("[Steam] Did not write the link file \"" + file.string() + "\": it is a symbolic link.");
        return;
    }
    const ferun::core::AtomicFileWriter::Result written = ferun::core::AtomicFileWriter::write(file, toString(id));
    if (!written) {
        FERUN_LOG_WARNING("[Steam] Could not write the link file \"" + file.string() + "\": " + written.describe());
    }
}

void Mod::upload(const std::string& changeNote)
{
    if (&changeNote != &installedMod.changeNote) {
        installedMod.changeNote = changeNote;
    }
    SDK& sdk = getSDK();
    const AppID appID = sdk.getAppID();
    if (id == 0) {
        logger.log("[Steam] Creating mod ...");
        const CallID call = sdk.createItem(appID, workshopFileTypeCommunity);
        if (call == noCall) {
            FERUN_LOG_WARNING("[Steam] Create mod failed: the platform took no call.");
        }
        created.set(call);
        return;
    }
    const std::filesystem::path preview = installedMod.getPreviewImage();
    logger.log("[Steam] Uploading mod " + toString(id) + " ...");
    logger.log("[Steam] title: " + installedMod.title);
    logger.log("[Steam] contentDirectory: " + installedMod.directory.string());
    logger.log("[Steam] previewImage: " + preview.string());
    const UGCUpdateHandle update = sdk.startItemUpdate(appID, id);
    // The submission tells whether the update as a whole went through; a part that the
    // platform refused is only worth a line.
    if (!sdk.setItemContent(update, installedMod.directory.string())) {
        FERUN_LOG_WARNING("[Steam] The mod's content was not set.");
    }
    if (!sdk.setItemTitle(update, installedMod.title)) {
        FERUN_LOG_WARNING("[Steam] The mod's title was not set.");
    }
    if (!preview.empty() && !sdk.setItemPreview(update, preview.string())) {
        FERUN_LOG_WARNING("[Steam] The mod's preview was not set.");
    }
    const CallID call = sdk.submitItemUpdate(update, installedMod.changeNote);
    uploaded.set(call);
    if (call == noCall) {
        // No result will come: the mods screen hears of the failure now rather than never.
        FERUN_LOG_WARNING("[Steam] Upload mod failed: the platform took no call.");
        mods.getListeners().send(ModUploadFailedMessage(this));
    }
}

void Mod::requestDetails()
{
    SDK& sdk = getSDK();
    const UGCQueryHandle query = sdk.createQueryUGCDetailsRequest(&id, 1);
    if (query == 0) {
        FERUN_LOG_WARNING("[Steam] Mod request details failed.");
        return;
    }
    const CallID call = sdk.sendQueryUGCRequest(query);
    if (call == noCall) {
        FERUN_LOG_WARNING("[Steam] Mod request details failed.");
        sdk.releaseQueryUGCRequest(query);
        return;
    }
    detailsReceived.set(call);
}

void Mod::showCommunityFilePage() const
{
    ferun::core::Process::open("steam://url/CommunityFilePage/" + toString(id));
}

void Mod::onModCreated(const CreateItemResult& record, bool ioFailure)
{
    if (ioFailure || record.result != resultOK) {
        FERUN_LOG_WARNING("[Steam] Create mod failed: " + toString(record.result) + ".");
        return;
    }
    id = record.fileID;
    save();
    logger.log("[Steam] Created mod: " + toString(id) + ".");
    mods.getListeners().send(ModCreatedMessage(this));
    upload(installedMod.changeNote);
}

void Mod::onModUploaded(const SubmitItemUpdateResult& record, bool ioFailure)
{
    if (ioFailure || record.result != resultOK) {
        FERUN_LOG_WARNING("[Steam] Upload mod failed: " + toString(record.result) + ".");
        mods.getListeners().send(ModUploadFailedMessage(this));
        return;
    }
    logger.log("[Steam] Mod uploaded.");
    mods.getListeners().send(ModUploadCompletedMessage(this));
}

void Mod::onRequestDetailsCompleted(const UGCQueryCompleted& record, bool ioFailure)
{
    SDK& sdk = getSDK();
    if (ioFailure || record.result != resultOK) {
        FERUN_LOG_WARNING("[Steam] Request mod details failed: " + toString(record.result) + ".");
        // The handle is the query's, answered or not; holding it would leak it for the run.
        sdk.releaseQueryUGCRequest(record.handle);
        return;
    }
    if (record.resultCount == 0) {
        sdk.releaseQueryUGCRequest(record.handle);
        unlink();
        return;
    }
    if (record.resultCount > 1) {
        // One id was asked for; an answer with more is the platform's fault, not the mod's.
        FERUN_LOG_WARNING("[Steam] Request mod details failed: " + toString(record.resultCount) +
                          " results for one mod.");
        sdk.releaseQueryUGCRequest(record.handle);
        return;
    }
    UGCDetails details;
    if (!sdk.getQueryUGCResult(record.handle, 0, details)) {
        FERUN_LOG_WARNING("[Steam] Request mod details failed: the result could not be read.");
        sdk.releaseQueryUGCRequest(record.handle);
        return;
    }
    if (details.result != resultOK) {
        sdk.releaseQueryUGCRequest(record.handle);
        unlink();
        return;
    }
    if (!details.description.empty()) {
        installedMod.description = details.description;
    }
    if (!details.title.empty()) {
        installedMod.title = details.title;
    }
    sdk.releaseQueryUGCRequest(record.handle);
    mods.getListeners().send(ModUpdatedMessage(this));
}

void Mod::unlink()
{
    id = 0;
    save();
    mods.getListeners().send(ModUpdatedMessage(this));
}

} // namespace ferun::distribution::steam
