#pragma once
// The campaign cache: the last good /campaigns answer kept in the application
// data folder, so that a start without the back end still shows campaigns.
//
//   campaigns.dat       the answer text as received, gzip + Base64, one line
//   campaigns.dat.hash  lower-case hex MD5 of that Base64 text + the integrity
//                       salt of the save files, no line end
//
// The hash is written before the data, so a save cut short between the two
// leaves a pair that fails the check; each file is written to "<name>.tmp"
// and renamed over the old one, so neither is ever half written. A pair that
// is missing, empty, does not match or does not unzip reads as no cache (with
// a warning for the damaged cases). Without a profile folder nothing is
// written and nothing is read.
//
// The routines take one step per frame (the zip routine spreads itself over
// frames too). Main thread only.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/Routine.h"

namespace kaz {

class KazCampaignCache {
public:
    static constexpr const char* LOCAL_CAMPAIGNS = "campaigns.dat";
    static constexpr const char* LOCAL_CAMPAIGNS_HASH = "campaigns.dat.hash";

    using TextCallback = std::function<void(std::optional<std::string>)>;

    // The application data folder joined with name; empty without a profile.
    static std::filesystem::path getLocalPath(const std::string& name);

    // The whole text of the file, or null. A missing file is null without a
    // word; any other failure logs "Local file $<path> load error: <reason>".
    static std::optional<std::string> loadLocalFile(const std::filesystem::path& filename);
    // Replaces the file with the text (through "<name>.tmp" and a rename).
    // False, with the warning "Local file $<path> save error: <reason>", when
    // it could not; the old file is then left as it was.
    static bool saveLocalFile(const std::filesystem::path& filename, const std::string& data);

    // Compresses the answer text and writes the pair (hash first).
    static engine::Routine saveLocalCampaigns(std::string newCampaigns, std::string prefix);
    // Reads and checks the pair; the callback is called once, with the answer
    // text or null.
    static engine::Routine loadLocalCampaigns(TextCallback callback, std::string prefix);

    // Starts saveLocalCampaigns with the empty prefix on the current engine
    // and does not wait for it (the fetch goes on at once).
    static void StartSavingLocalCampaigns(std::string newCampaigns);

    // Deletes both files, saying for each whether it was there.
    static void DeleteLocalCampaigns();
};

}  // namespace kaz
